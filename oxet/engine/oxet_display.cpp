// Display of trace records: lost-record counting, the record header (brief
// or verbose), the decoded lines laid out in the record's text buffer, the
// search expressions, the display counters and the page prompt.
#include "oxet/engine/oxet_internal.h"

#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/kolbe.h"
#include "platform/afx/afxclock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// One node per stream seen on a tracepoint, linked from that tracepoint's lost_list; previous
// holds the last sequence number read on the stream, so gaps can be counted.
struct oxet_lost_node_t
{
    oxet_lost_node_t* next;
    std::uint32_t stream;
    std::uint32_t previous;
};

namespace
{

// The text limit sits below the buffer size so that Append's terminating NUL and the overflow
// notice of oxet_emit_verbose always fit behind the text.
constexpr int DISPLAY_BUFFER_SIZE = 32769;
constexpr int DISPLAY_TEXT_LIMIT = 32720;
// Brief records per page when page_length is 0.
constexpr int DEFAULT_PAGE = 22;
// Each new verbose row begins with this newline and six blanks; display_column counts all seven
// characters.
const char* const NEW_OUTPUT_LINE = "\n      ";

bool Has(const oxet_context_t* context, std::uint32_t flag)
{
    return (context->flags & flag) != 0;
}

// Appends up to the text limit; returns the characters copied.
int Append(oxet_context_t* context, const char* text, std::size_t length)
{
    // Copies the shorter of length and the room left, and always terminates. Example: with 32700
    // used and 50 asked for, room is 20 and only 20 are copied.
    int room = DISPLAY_TEXT_LIMIT - context->display_used;
    if (room <= 0)
    {
        return 0;
    }
    int copied = length < static_cast<std::size_t>(room) ? static_cast<int>(length) : room;
    std::memcpy(context->display_buffer + context->display_used, text, static_cast<std::size_t>(copied));
    context->display_used += copied;
    context->display_buffer[context->display_used] = '\0';
    return copied;
}

int AppendText(oxet_context_t* context, const std::string& text)
{
    return Append(context, text.data(), text.size());
}

// Strips a line's marker ("~~" width letter, or "~" letter); tells whether it is a heading.
const char* StripMarker(const char* line, bool* heading)
{
    *heading = false;
    // The two-tilde form needs both a width character and a type letter, so "~~5Htitle" gives a
    // heading with text "title". A shorter "~~x" falls through to the one-tilde form and gives "x"
    // with no heading.
    if (line[0] == '~' && line[1] == '~' && line[2] != '\0' && line[3] != '\0')
    {
        *heading = line[3] == 'H';
        return line + 4;
    }
    if (line[0] == '~' && line[1] != '\0')
    {
        *heading = line[1] == 'H';
        return line + 2;
    }
    return line;
}

// Formats one conversion of the brief template with the value of its code.
std::string BriefValue(const std::string& directive, char conversion, int code, const char* timeText,
                       std::uint32_t sequence, const char* eventName, int slot, const char* name,
                       int totalLength)
{
    // Codes 0, 2 and 4 are text (time, event name, tracepoint name); 1, 3 and 5 are numbers
    // (sequence, slot, total length).
    bool isText = code == 0 || code == 2 || code == 4;
    const char* text = code == 0 ? timeText : code == 2 ? eventName : name;
    // The sequence goes through int, so a value above INT_MAX shows as negative.
    long number = code == 1 ? static_cast<long>(static_cast<int>(sequence)) : code == 3 ? slot : totalLength;
    std::string format = directive;
    // An 's' conversion shows a number as its decimal text; any other conversion letter is
    // replaced by "ld", and a text code then shows 0.
    if (conversion == 's')
    {
        std::string value = isText ? text : std::to_string(number);
        format += 's';
        return oxet_format(format.c_str(), value.c_str());
    }
    format += "ld";
    return oxet_format(format.c_str(), isText ? 0L : number);
}

// Field names accepted in OXET_BRIEF_FORMAT, matched without regard to case; code selects the
// value in BriefValue, and conversion is the letter written into the template.
const struct
{
    const char* name;
    std::uint8_t code;
    char conversion;
} BRIEF_FIELDS[] = {
    {"time", 0, 's'},   {"sequence", 1, 'd'}, {"event", 2, 's'},
    {"number", 3, 'd'}, {"name", 4, 's'},     {"size", 5, 'd'},
};

} // namespace

// ---- Brief-line description -----------------------------------------------------------

void oxet_brief_format(oxet_context_t* context)
{
    // The default codes follow the conversions of the default templates: the pipe line shows time
    // then size (0, 5); the live line shows time, slot, event and name (0, 3, 2, 4). The codes
    // after those are never reached.
    const std::uint8_t pipeCodes[6] = {0, 5, 2, 3, 4, 1};
    const std::uint8_t liveCodes[6] = {0, 3, 2, 4, 5, 1};
    bool pipe = Has(context, OXET_FLAG_PIPE);
    std::memcpy(context->brief_codes, pipe ? pipeCodes : liveCodes, sizeof context->brief_codes);
    std::snprintf(context->brief_template, sizeof context->brief_template, "%s",
                  pipe ? "\n%s|%4d|" : "\n%s|%d|%-8s|%-8s|");

    // An unset or empty variable keeps the defaults set above.
    const char* value = std::getenv("OXET_BRIEF_FORMAT");
    if (value == nullptr || *value == '\0')
    {
        return;
    }
    std::string text = value;
    std::string built;
    int accepted = 0;
    std::size_t start = 0;
    // Items are split on '|'. The start <= size test lets the last item, after the final bar, be
    // read; setting start past the end stops the loop. At most six fields are kept, and the loop
    // stops once 40 characters are built, so the copy into the 52-byte template is not cut short.
    while (start <= text.size() && accepted < 6 && built.size() < 40)
    {
        std::size_t bar = text.find('|', start);
        std::string item = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        start = bar == std::string::npos ? text.size() + 1 : bar + 1;

        // An item is "name", "name=width" or "name:width". Empty and unknown names are skipped and
        // use up no code position.
        std::size_t split = item.find_first_of("=:");
        std::string name = item.substr(0, split);
        if (name.empty())
        {
            continue;
        }
        const auto* field =
            std::find_if(std::begin(BRIEF_FIELDS), std::end(BRIEF_FIELDS),
                         [&](const auto& entry) { return oxet_stricmp(entry.name, name.c_str()) == 0; });
        if (field == std::end(BRIEF_FIELDS))
        {
            continue;
        }
        int width = 0;
        // Only a width that parses and lies within ±255 is used. Example: "event=-8" writes
        // "%-8.8s|", which pads and also cuts to eight characters.
        bool hasWidth = split != std::string::npos &&
                        std::sscanf(item.c_str() + split + 1, "%d", &width) == 1 && width >= -255 &&
                        width <= 255;
        // The code is stored at the same position as its conversion, which oxet_brief_header
        // counts. Example: "time|size=6" gives codes {0, 5} and the template "\n%s|%6.6d|".
        context->brief_codes[accepted] = field->code;
        if (accepted == 0)
        {
            built.assign(1, '\n');
        }
        built += '%';
        if (hasWidth)
        {
            built += oxet_format("%d.%d", width, std::abs(width));
        }
        built += field->conversion;
        built += '|';
        ++accepted;
    }
    // If no item is accepted, the default template and codes stay in place.
    if (accepted > 0)
    {
        std::snprintf(context->brief_template, sizeof context->brief_template, "%s", built.c_str());
    }
}

// Copies the template's literal characters and expands each conversion in order. The n-th
// conversion uses brief_codes[n], and any after the sixth shows the time. A '%' at the end of the
// template ends the output. The result is cut to room - 1 characters and NUL-terminated, so room
// must be at least 1; the return value is the length written.
int oxet_brief_header(oxet_context_t* context, char* place, std::size_t room, const char* time_text,
                      std::uint32_t sequence, const char* event_name, int slot, const char* name,
                      int total_length)
{
    std::string out;
    const char* p = context->brief_template;
    int position = 0;
    while (*p != '\0')
    {
        if (*p != '%')
        {
            out += *p++;
            continue;
        }
        std::string directive = "%";
        ++p;
        while (*p != '\0' && std::strchr("-+ #0123456789.", *p) != nullptr)
        {
            directive += *p++;
        }
        if (*p == '\0')
        {
            break;
        }
        char conversion = *p++;
        int code = position < 6 ? context->brief_codes[position] : 0;
        ++position;
        out += BriefValue(directive, conversion, code, time_text, sequence, event_name, slot, name,
                          total_length);
    }
    std::size_t length = out.size() < room ? out.size() : room - 1;
    std::memcpy(place, out.data(), length);
    place[length] = '\0';
    return static_cast<int>(length);
}

// ---- Emit functions ------------------------------------------------------------------------

int oxet_emit_verbose(void* sink, const char* line)
{
    // The sink is the run context, passed as options.sink by oxet_display_record. Lines arriving
    // before a buffer exists are dropped, and 1 is always returned.
    auto* context = static_cast<oxet_context_t*>(sink);
    if (context == nullptr || context->display_buffer == nullptr)
    {
        return 1;
    }
    // Once the text reaches the limit, the notice goes into the spare bytes behind it, clipped to
    // what is left. display_used does not advance, so later lines rewrite the same notice rather
    // than repeating it.
    if (context->display_used > DISPLAY_TEXT_LIMIT - 1)
    {
        const char* overflow = "\n      *** Output buffer overflow ***";
        std::size_t room = static_cast<std::size_t>(DISPLAY_BUFFER_SIZE - 1 - context->display_used);
        std::size_t length = std::strlen(overflow);
        std::memcpy(context->display_buffer + context->display_used, overflow, length < room ? length : room);
        context->display_buffer[context->display_used + static_cast<int>(length < room ? length : room)] =
            '\0';
        return 1;
    }
    bool heading = false;
    const char* text = StripMarker(line, &heading);
    std::size_t length = std::strlen(text);
    std::size_t leadingBlanks = std::strspn(text, " ");
    bool narrow = Has(context, OXET_FLAG_NARROW);

    // A line stays on the current row only when it is short, is not a heading or ruler, and has no
    // shallow indent. This lets short fields pair up as "left, bar, right". Example: "Source: x"
    // starts a row at column 7, ends at 16, is padded to 66 and gets "|  " (column 69). A
    // following "Dest: y" joins that row, and at column 76 the row closes.
    bool newLine = narrow || length > 62 || context->display_column == 0 || length == 0 || text[0] == '\n' ||
                   (text[0] == ' ' && leadingBlanks < 8) || std::strncmp(text, "---", 3) == 0 || heading ||
                   std::strstr(text, " ...") != nullptr;
    if (newLine)
    {
        Append(context, NEW_OUTPUT_LINE, std::strlen(NEW_OUTPUT_LINE));
        context->display_column = static_cast<int>(std::strlen(NEW_OUTPUT_LINE));
    }
    context->display_column += Append(context, text, length);

    // Padding up to column 66 and the bar are added only when they fit below the text limit. A row
    // at column 67 or beyond, a heading, and narrow output end the row instead.
    if (!narrow && context->display_column < 67 && !heading)
    {
        int padding = 66 - context->display_column;
        if (context->display_used + padding + 3 < DISPLAY_TEXT_LIMIT)
        {
            std::string bar(static_cast<std::size_t>(padding > 0 ? padding : 0), ' ');
            bar += "|  ";
            AppendText(context, bar);
            context->display_column += static_cast<int>(bar.size());
        }
        // An empty line shows as a row holding only the bar, and the next line starts a fresh row.
        if (length == 0)
        {
            context->display_column = 0;
        }
    }
    else
    {
        context->display_column = 0;
    }
    return 1;
}

int oxet_emit_brief(void* sink, const char* line)
{
    auto* context = static_cast<oxet_context_t*>(sink);
    if (context == nullptr || context->display_buffer == nullptr)
    {
        return 1;
    }
    bool heading = false;
    const char* text = StripMarker(line, &heading);
    std::size_t length = std::strlen(text);
    // The limit covers the whole buffer, the header included. A line that does not fit is cut to
    // the room left and ends with '$'. Once the buffer reaches the limit, later lines are dropped.
    int limit = context->width - 1; // 0 or less: no width limit
    bool cut = false;
    if (limit > 0)
    {
        if (context->display_used >= limit)
        {
            return 1;
        }
        std::size_t room = static_cast<std::size_t>(limit - context->display_used);
        if (length > room)
        {
            length = room;
            cut = true;
        }
    }
    Append(context, text, length);
    Append(context, cut ? "$" : " ", 1);
    return 1;
}

// ---- One record --------------------------------------------------------------------------

std::uint32_t oxet_lost_records(oxet_context_t* context, int slot, std::uint32_t stream,
                                std::uint32_t sequence)
{
    // Looks up the stream's node, creating it with previous 0 on first sight. A first record with
    // sequence 5 therefore reports 4 lost, and one with sequence 1 reports none. Example: previous
    // 10 and sequence 14 give 3 lost. Nodes come from oxet_alloc and are not freed here.
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    oxet_lost_node_t* node = tracepoint.lost_list;
    while (node != nullptr && node->stream != stream)
    {
        node = node->next;
    }
    if (node == nullptr)
    {
        node = static_cast<oxet_lost_node_t*>(oxet_alloc(context, sizeof(oxet_lost_node_t)));
        node->stream = stream;
        node->previous = 0;
        node->next = tracepoint.lost_list;
        tracepoint.lost_list = node;
    }
    // A sequence number that does not go forward (a router restart) starts the
    // stream again: nothing is lost.
    std::uint32_t lost = sequence > node->previous ? sequence - node->previous - 1 : 0;
    node->previous = sequence;
    return lost;
}

// Handles three stamp forms. Both words zero means the wall clock. A nonzero second word is a UTC
// stamp. Otherwise the first word is a plain counter. In relative mode each is shown as the
// difference from previous_stamp, and text must hold 32 bytes.
void oxet_record_time(oxet_context_t* context, std::uint32_t* stamp, char* text)
{
    bool relative = Has(context, OXET_FLAG_RELATIVE_TIME);
    if (stamp[0] == 0 && stamp[1] == 0)
    {
        std::time_t now = AfxGetWallTime();
        if (!relative)
        {
            std::tm local{};
            localtime_r(&now, &local);
            std::snprintf(text, 32, "%02d:%02d:%02dL", local.tm_hour, local.tm_min, local.tm_sec);
        }
        else
        {
            // The relative wall-clock case stores now in stamp[0], so the caller's write-back and
            // previous_stamp carry the time that was shown.
            std::uint32_t previous = context->previous_stamp[0];
            long seconds = previous != 0 ? static_cast<long>(static_cast<std::uint32_t>(now) - previous) : 0;
            std::snprintf(text, 32, "+%lds", seconds);
            stamp[0] = static_cast<std::uint32_t>(now);
        }
        return;
    }
    if (stamp[1] != 0)
    {
        std::uint32_t shown[2] = {stamp[0], stamp[1]};
        if (relative)
        {
            utc_subtract(stamp, context->previous_stamp, shown);
        }
        char full[32];
        utc_format_short(utc_from_words(shown), full);
        std::size_t length = std::strlen(full);
        if (length > 0)
        {
            full[length - 1] = '\0'; // hundredths of a second
        }
        // Skips the first 11 characters of the shortened text; a string of 11 characters or fewer
        // gives empty text.
        std::snprintf(text, 32, "%s", length > 11 ? full + 11 : "");
        return;
    }
    if (!relative)
    {
        std::snprintf(text, 32, "%d", static_cast<int>(stamp[0]));
    }
    else
    {
        std::uint32_t previous = context->previous_stamp[0];
        // The unsigned difference is shown as int, so a smaller stamp shows a negative step; with
        // no previous stamp the step is "+0".
        std::snprintf(text, 32, "+%d", previous != 0 ? static_cast<int>(stamp[0] - previous) : 0);
    }
}

// Matches the decoders' resolve callback, which passes the sink as void*.
int oxet_address_to_name(void* context, const std::uint8_t* address, char* name)
{
    return oxet_peer_name(static_cast<oxet_context_t*>(context), address, name);
}

// Checks the whole formatted record, header included. It passes when it matches the search
// expression (if one is set) and does not match the exclude expression (if one is set).
int oxet_search_check(oxet_context_t* context)
{
    const char* text = context->display_buffer != nullptr ? context->display_buffer : "";
    if (context->search_regexp != nullptr && regexec(context->search_regexp, text, 0, nullptr, 0) != 0)
    {
        return 0;
    }
    if (context->exclude_regexp != nullptr && regexec(context->exclude_regexp, text, 0, nullptr, 0) == 0)
    {
        return 0;
    }
    return 1;
}

// Reads the 68-byte little-endian header, then decodes the captured bytes that follow it. The word
// at offset 4 selects the slot only when its second byte is nonzero: 0x0102 gives slot 2, while
// 0x0002 gives slot 0. Slots of 4 or more are dropped silently.
void oxet_display_record(oxet_context_t* context, std::uint8_t* record)
{
    std::uint32_t word = get_u32le(record + 4);
    int slot = ((word >> 8) & 0xFF) != 0 ? static_cast<int>(word & 0xFF) : 0;
    if (slot >= OXET_MAX_TRACEPOINTS)
    {
        return;
    }
    std::uint32_t stream = get_u32le(record + 8);
    std::uint32_t stamp[2] = {get_u32le(record + 12), get_u32le(record + 16)};
    int nameLength = record[28] < 16 ? record[28] : 16;
    std::uint32_t sequence = get_u32le(record + 45);
    int totalLength = get_u16le(record + 49);
    int capturedLength = get_u16le(record + 51);
    int eventNumber = record[53] > 63 ? 63 : record[53];
    std::uint32_t statusWord = get_u32le(record + 56);
    std::uint32_t contextWord = get_u32le(record + 60);
    std::uint32_t functionWord = get_u32le(record + 64);

    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    if (!tracepoint.events_loaded)
    {
        tp_load_events(context, slot);
    }
    // Event numbers are capped at 63 and split over the two tables of 32. Example: event 40 reads
    // events[1][8].
    const oxet_event_t& event =
        tracepoint.events[eventNumber / OXET_EVENTS_PER_TABLE][eventNumber % OXET_EVENTS_PER_TABLE];

    // The event's first choice whose mask the Context word satisfies.
    for (const oxet_event_choice_t& choice : event.choices)
    {
        if ((choice.mask & contextWord) == choice.mask)
        {
            tracepoint.current_table = choice.table;
            break;
        }
    }
    if ((tracepoint.current_table == nullptr || tracepoint.current_table == &unknown_table) &&
        context->packet_type_name != nullptr)
    {
        tracepoint.current_table = context->pipe_type;
    }

    // Lost records are counted even for hidden events, so each stream's sequence stays current.
    std::uint32_t lost = oxet_lost_records(context, slot, stream, sequence);
    if (lost != 0)
    {
        context->packets_lost += lost;
        if (Has(context, OXET_FLAG_DISPLAY))
        {
            oxet_printf(context, "\n\n-OXET- %d trace records lost on tracepoint %d\n",
                        static_cast<int>(lost), slot);
        }
    }

    // The buffer is allocated once and emptied for every record. A hidden or filtered record
    // therefore leaves display_used at 0, which oxet_page_prompt tests.
    if (context->display_buffer == nullptr)
    {
        context->display_buffer = static_cast<char*>(oxet_alloc(context, DISPLAY_BUFFER_SIZE));
    }
    context->display_used = 0;
    context->display_column = 0;
    context->display_buffer[0] = '\0';

    if (!event.shown || !Has(context, OXET_FLAG_DISPLAY))
    {
        return;
    }

    char name[17];
    std::memcpy(name, record + 29, static_cast<std::size_t>(nameLength));
    name[nameLength] = '\0';
    char timeText[32];
    oxet_record_time(context, stamp, timeText);
    // Writes back stamp[0], which oxet_record_time may have set from the wall clock.
    put_u32le(record + 12, stamp[0]);

    bool verbose = Has(context, OXET_FLAG_VERBOSE);
    if (Has(context, OXET_FLAG_HEADERS))
    {
        if (verbose)
        {
            AppendText(context,
                       oxet_format("\n\n-OXET- %d %-10s %4d of %-4d at %12s  %16s %8d", slot, event.name,
                                   capturedLength, totalLength, timeText, name, static_cast<int>(sequence)));
            AppendText(context,
                       oxet_format("\n      Status: %08X         Context: %08X        Function: %08X",
                                   statusWord, contextWord, functionWord));
        }
        else
        {
            char header[256];
            int length = oxet_brief_header(context, header, sizeof header, timeText, sequence, event.name,
                                           slot, name, totalLength);
            Append(context, header, static_cast<std::size_t>(length));
        }
    }
    else if (!verbose)
    {
        Append(context, "\n", 1);
    }
    // The first decoded verbose line must start its own row; headerLength marks where the decoded
    // text begins.
    context->display_column = 0;
    int headerLength = context->display_used;

    if (tracepoint.current_table != nullptr)
    {
        decode_options_t options;
        options.table = tracepoint.current_table;
        options.alternate = context->extra_type;
        options.emit = verbose ? oxet_emit_verbose : oxet_emit_brief;
        options.sink = context;
        options.resolve = oxet_address_to_name;
        options.names = context->decode_names;
        options.verbose = verbose;
        options.fill = context->separator;
        options.level_low = tracepoint.level_low;
        options.level_high = tracepoint.level_high;
        options.flags = context->display_flags;
        decode_record({record + OXET_RECORD_HEADER, static_cast<std::size_t>(capturedLength), contextWord,
                       functionWord, statusWord},
                      options);
    }

    // A record that adds no decoded text is dropped. The exception is a zero captured length with
    // a level range open at the top (level_high 65534 or more): then the header alone is kept.
    bool added = context->display_used > headerLength;
    if (!added && (capturedLength != 0 || tracepoint.level_high < 65534))
    {
        context->display_used = 0;
        context->display_buffer[0] = '\0';
        return;
    }
    // The search runs only after the full text is built, so an expression can match header fields
    // as well as decoded lines.
    if (oxet_search_check(context) == 0)
    {
        context->display_used = 0;
        context->display_buffer[0] = '\0';
        return;
    }
    // The counters and stamps cover only records that pass the filters; first_stamp is set once,
    // by the first such record.
    ++context->packets_displayed;
    context->bytes_displayed += static_cast<std::uint32_t>(totalLength);
    context->last_stamp[0] = stamp[0];
    context->last_stamp[1] = stamp[1];
    if (context->first_stamp[0] == 0 && context->first_stamp[1] == 0)
    {
        context->first_stamp[0] = stamp[0];
        context->first_stamp[1] = stamp[1];
    }
    // In pipe mode a header-only record is counted and advances the relative time, but it is not
    // printed.
    if (Has(context, OXET_FLAG_PIPE) && !added)
    {
        context->previous_stamp[0] = stamp[0];
        context->previous_stamp[1] = stamp[1];
        return;
    }
    oxet_set_display_required(1);
    oxet_printf(context, "%s", context->display_buffer);
    oxet_set_display_required(0);
    context->previous_stamp[0] = stamp[0];
    context->previous_stamp[1] = stamp[1];
}

// Prompts only when the page option is set and the last record produced text. Verbose output asks
// after every such record; brief output asks once page_count reaches the page length, for example
// on the 22nd record by default. Answering 'q' or 'Q' returns 0; anything else returns 1 and
// starts a new page.
int oxet_page_prompt(oxet_context_t* context)
{
    if (!Has(context, OXET_FLAG_PAGE_PROMPT) || context->display_used == 0)
    {
        return 1;
    }
    ++context->page_count;
    bool verbose = Has(context, OXET_FLAG_VERBOSE);
    int length = context->page_length != 0 ? context->page_length : DEFAULT_PAGE;
    if (!verbose && context->page_count < length)
    {
        return 1;
    }
    oxet_stdout("\n\nPress 'RETURN' to continue, 'q' to quit: ");
    int answer = std::getchar();
    context->page_count = 0;
    return (answer == 'q' || answer == 'Q') ? 0 : 1;
}
