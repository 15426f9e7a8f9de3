// Tracepoint slots and their events. The tracepoint definitions file turns a
// tracepoint name into the identifier and item list that TRACE_ON sends (and a
// record's tracepoint word back into a name); the event definitions file and
// the router type's events file name each tracepoint's events and the packet
// types that decode them; the source filters pick the events to trace.
#include "oxet/engine/oxet_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Longest class name kept; the buffers it is copied into hold one more byte for the terminator.
constexpr int CLASS_NAME_MAXIMUM = 32;
// A full name is kept below this many characters; a word that would reach it is left out.
constexpr int FULL_NAME_MAXIMUM = 132;
// The rewritten filter text is kept below this many characters in the same way.
constexpr int FILTER_TEXT_MAXIMUM = 129;

bool Quiet(const oxet_context_t* context)
{
    return (context->flags & OXET_FLAG_QUIET) != 0;
}

bool Debug(const oxet_context_t* context)
{
    return (context->flags & OXET_FLAG_DEBUG) != 0;
}

// Words of the text separated by any of the separators.
std::vector<std::string> SplitWords(const char* text, const char* separators)
{
    // Runs of separators count as one, so no empty word is produced, and empty or all-separator
    // text gives no words.
    std::vector<std::string> words;
    std::string word;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (std::strchr(separators, *p) != nullptr)
        {
            if (!word.empty())
            {
                words.push_back(word);
                word.clear();
            }
        }
        else
        {
            word += *p;
        }
    }
    if (!word.empty())
    {
        words.push_back(word);
    }
    return words;
}

void CopyText(char* target, std::size_t room, const char* text, std::size_t maximum)
{
    // room counts the terminator, so at most room - 1 characters are copied and the target is
    // always terminated.
    std::size_t length = std::min(std::strlen(text), std::min(maximum, room - 1));
    std::memcpy(target, text, length);
    target[length] = '\0';
}

oxet_event_t& Event(oxet_tracepoint_t& tracepoint, int number)
{
    // Events live in tables of OXET_EVENTS_PER_TABLE; the quotient picks the table and the
    // remainder the entry.
    return tracepoint.events[number / OXET_EVENTS_PER_TABLE][number % OXET_EVENTS_PER_TABLE];
}

void SetSelectorBit(oxet_tracepoint_t& tracepoint, int number, bool on)
{
    // Event number n maps to bit n % 32 of selector word n / 32.
    std::uint32_t bit = 1u << (number % 32);
    std::uint32_t& word = tracepoint.selector[number / 32];
    word = on ? (word | bit) : (word & ~bit);
}

// The section name of a "[ name ]" line, or false for another line.
bool EventsHeader(const char* line, std::string& name)
{
    // Any line starting with '[' counts as a header, even if its name comes out empty.
    if (line[0] != '[')
    {
        return false;
    }
    const char* p = line + 1;
    // Blanks after '[' are skipped and the name ends at the next blank or line end; a ']' stuck to
    // it is dropped, so "[common]" and "[ common ]" both give "common".
    while (*p == ' ' || *p == '\t')
    {
        ++p;
    }
    const char* end = p;
    while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r')
    {
        ++end;
    }
    name.assign(p, end);
    if (!name.empty() && name.back() == ']')
    {
        name.pop_back();
    }
    return true;
}

void FailedConverting(oxet_context_t* context, const std::string& fullName)
{
    if (!Quiet(context))
    {
        oxet_display_string(
            oxet_format("\n-OXET Error - failed converting tracepoint name \"%s ...\"", fullName.c_str())
                .c_str());
        oxet_check_stop();
    }
    // oxet_exit is reached whether or not the message was shown; quiet mode only suppresses the
    // text.
    oxet_exit(context, nullptr);
}

} // namespace

// ---- Tracepoint definitions ----------------------------------------------------

std::uint32_t tp_open(oxet_context_t* context, const char* name, std::FILE** file)
{
    *file = nullptr;
    // The name is only checked for being non-empty; the same definitions file is opened for every
    // name.
    if (name == nullptr || *name == '\0')
    {
        return OXET_BAD_ARGUMENT;
    }
    std::string path;
    oxet_tracepoints_file(path);
    *file = oxet_open_data_file(path);
    if (*file == nullptr)
    {
        if (!Quiet(context))
        {
            oxet_error_text("error opening file ", path.c_str());
        }
        return OXET_FILE_NOT_OPENED;
    }
    return OXET_OK;
}

std::uint32_t tp_read_record(std::FILE* file, tp_definition_t* definition)
{
    char line[NAMES_LINE_PIECE + 1];
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        std::size_t length = std::strcspn(line, "\r\n");
        // Comment lines and lines with fewer than six characters before the line end are skipped.
        if (line[0] == '#' || length < 6)
        {
            continue;
        }
        // Defaults are set first, so a record without the class part gets an empty class and value
        // 1, and a line whose identifier was not read keeps -1 and is skipped below.
        definition->class_name[0] = '\0';
        definition->class_value = 1;
        definition->identifier = -1;
        // The expected form is "level , name = identifier , class = value"; %s stops only at
        // whitespace, so the name and class must be followed by a blank before '='.
        int fields = std::sscanf(line, " %d , %131s = %d , %131s = %d", &definition->level, definition->name,
                                 &definition->identifier, definition->class_name, &definition->class_value);
        if (fields < 3 || definition->identifier == -1)
        {
            continue;
        }
        if (fields < 4)
        {
            definition->class_name[0] = '\0';
        }
        if (fields < 5)
        {
            definition->class_value = 1;
        }
        return OXET_OK;
    }
    return OXET_END_OF_INPUT;
}

std::uint32_t tp_find(const char* name, int level, std::FILE* file, int* identifier, char* class_name,
                      int* class_value, char* full_name)
{
    tp_definition_t definition{};
    int length = static_cast<int>(std::strlen(name));
    // Reading continues from where the file stands, so a child is found only if its record follows
    // its parent's, which tp_convert_name relies on.
    while (tp_read_record(file, &definition) == OXET_OK)
    {
        // A shallower record ends the parent's subtree; deeper records are passed over.
        if (definition.level < level)
        {
            return OXET_END_OF_INPUT; // left the parent's subtree
        }
        // Matching ignores case and covers only the length of the given name, so an abbreviation
        // matches the first record starting with it.
        if (definition.level != level || oxet_strnicmp(definition.name, name, length) != 0)
        {
            continue;
        }
        *identifier = definition.identifier;
        // Without its own class a top-level record names its class after itself with value 1; a
        // deeper record leaves class_name and class_value as the parent set them.
        if (definition.class_name[0] != '\0')
        {
            CopyText(class_name, CLASS_NAME_MAXIMUM + 1, definition.class_name, CLASS_NAME_MAXIMUM);
            *class_value = definition.class_value;
        }
        else if (level == 1)
        {
            CopyText(class_name, CLASS_NAME_MAXIMUM + 1, definition.name, CLASS_NAME_MAXIMUM);
            *class_value = 1;
        }
        std::strcpy(full_name, definition.name);
        return OXET_OK;
    }
    return OXET_END_OF_INPUT;
}

std::uint32_t tp_convert_name(std::FILE* file, const char* name, std::uint8_t* items, int capacity,
                              int* length, char* class_name, std::string& full_name,
                              std::uint32_t* identifier)
{
    // The words are a top-level name followed by pairs of a level name and an instance, e.g. "net
    // port 3".
    std::vector<std::string> words = SplitWords(name, "\t, ");
    // The first four bytes hold the list's length and type word, written once the items are in.
    int offset = 4;
    int classValue = 1;
    std::uint32_t word = 0;
    std::uint32_t status = OXET_OK;
    full_name.clear();
    // Joins accepted words with single spaces; a word that would make the name FULL_NAME_MAXIMUM
    // characters or longer is left out while conversion goes on.
    auto append = [&full_name](const char* text)
    {
        std::string next = full_name.empty() ? std::string(text) : full_name + " " + text;
        if (static_cast<int>(next.size()) < FULL_NAME_MAXIMUM)
        {
            full_name = next;
        }
    };
    std::size_t next = 0;
    for (int level = 1;; ++level)
    {
        // Running out of words is accepted only after a complete level; with no words at all the
        // name is invalid.
        if (next >= words.size())
        {
            status = level == 1 ? OXET_BAD_ARGUMENT : OXET_OK;
            break;
        }
        int found = 0;
        char written[NAMES_LINE_PIECE + 1];
        // Each level searches on from the previous match, inside its subtree.
        if (tp_find(words[next].c_str(), level, file, &found, class_name, &classValue, written) != OXET_OK)
        {
            status = OXET_END_OF_INPUT;
            break;
        }
        // When the list is full the item is left out, but the name is still converted.
        if (offset + 8 <= capacity)
        {
            std::uint8_t value[4];
            put_u32le(value, static_cast<std::uint32_t>(found));
            offset = oxet_put_item(1, 4, value, items, offset);
        }
        if (level == 1)
        {
            // The top-level identifier fills bits 16 and up; bits 8 to 15 carry the class value of
            // the latest level, and the low byte is left for the slot. Example: identifier 3 with
            // class value 2 gives 0x00030200.
            word = static_cast<std::uint32_t>(found) << 16;
        }
        word = (word & 0xFFFF00FFu) | ((static_cast<std::uint32_t>(classValue) & 0xFF) << 8);
        append(written);
        ++next;
        if (level == 1)
        {
            continue;
        }
        if (next >= words.size())
        {
            status = OXET_BAD_ARGUMENT; // a level name without its instance
            break;
        }
        // Instances are uppercased both in the item and in the full name.
        std::string instance = words[next++];
        oxet_strupr(instance.data());
        int size = static_cast<int>(instance.size());
        if (offset + 4 + size <= capacity)
        {
            offset = oxet_put_item(2, size, instance.data(), items, offset);
        }
        append(instance.c_str());
    }
    // The header is written even on failure, covering whatever items were added.
    put_u16le(items, static_cast<std::uint16_t>(offset));
    put_u16le(items + 2, 25);
    *length = offset;
    *identifier = word;
    return status;
}

std::uint32_t tp_name_to_items(oxet_context_t* context, int slot)
{
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    if (tracepoint.item_list == nullptr)
    {
        // The list is allocated on first use and reused after that, at a fixed capacity.
        tracepoint.item_capacity = OXET_ITEM_CAPACITY;
        tracepoint.item_list = static_cast<std::uint8_t*>(
            oxet_alloc(context, static_cast<std::size_t>(tracepoint.item_capacity)));
    }
    // The list starts empty and the id holds the slot, so these stand when the name cannot be
    // opened.
    put_u16le(tracepoint.item_list, 4);
    put_u16le(tracepoint.item_list + 2, 25);
    tracepoint.id = static_cast<std::uint32_t>(slot);

    const char* name = tracepoint.name != nullptr ? tracepoint.name : "";
    std::FILE* file = nullptr;
    std::uint32_t status = tp_open(context, name, &file);
    if (status != OXET_OK)
    {
        if (!Quiet(context))
        {
            oxet_error(status == OXET_BAD_ARGUMENT ? "invalid tracepoint" : "error opening tracepoint file");
        }
        FailedConverting(context, name);
        return status;
    }
    int length = 0;
    std::string fullName;
    std::uint32_t identifier = 0;
    status = tp_convert_name(file, name, tracepoint.item_list, tracepoint.item_capacity, &length,
                             tracepoint.class_name, fullName, &identifier);
    std::fclose(file);
    // The slot's low byte completes the word: with 0x00030200 from the example and slot 5 the id
    // is 0x00030205.
    tracepoint.id = identifier | static_cast<std::uint32_t>(slot & 0xFF);
    if (status != OXET_OK)
    {
        FailedConverting(context, fullName);
        return status;
    }
    // On success the stored name becomes the normalized one: with "NETWORK" at level 1 and "PORT"
    // at level 2 in the definitions, "net port 3" becomes "NETWORK PORT 3".
    tracepoint.name = oxet_strdup(context, fullName.c_str(), fullName.size());
    return OXET_OK;
}

std::uint32_t tp_name_from_word(oxet_context_t* context, std::uint32_t word, std::string& name,
                                char* class_name)
{
    std::FILE* file = nullptr;
    // Any non-empty name passes tp_open, which opens the definitions file.
    std::uint32_t status = tp_open(context, "word", &file);
    if (status != OXET_OK)
    {
        return status;
    }
    // Bits 8 to 15 select the class value and bits 16 and up the top-level identifier, as
    // tp_convert_name builds them; the slot byte is ignored.
    int wantedClass = static_cast<int>((word >> 8) & 0xFF);
    int wantedTop = static_cast<int>(word >> 16);
    int top = -1;
    std::string currentClass;
    tp_definition_t definition{};
    status = OXET_BAD_ARGUMENT;
    while (tp_read_record(file, &definition) == OXET_OK)
    {
        // top follows the latest top-level identifier; currentClass follows the class in effect,
        // taken from a record's own class or a top-level name and otherwise carried over.
        if (definition.level == 1)
        {
            top = definition.identifier;
        }
        if (definition.class_name[0] != '\0')
        {
            currentClass = definition.class_name;
        }
        else if (definition.level == 1)
        {
            currentClass = definition.name;
        }
        // The first record matching both wins, and only its own name is returned, not the names
        // above it.
        if ((definition.class_value & 0xFF) == wantedClass && (top & 0xFFFF) == wantedTop)
        {
            name = definition.name;
            CopyText(class_name, CLASS_NAME_MAXIMUM + 1, currentClass.c_str(), CLASS_NAME_MAXIMUM);
            status = OXET_OK;
            break;
        }
    }
    std::fclose(file);
    if (status != OXET_OK)
    {
        if (!Quiet(context))
        {
            oxet_error_hex("tp itemlist badly formated", word);
        }
        // A word that matches no record goes to oxet_exit, with a message only when not quiet.
        oxet_exit(context, Quiet(context) ? nullptr : "failed converting tracepoint itemlist");
    }
    return status;
}

std::uint32_t tp_setup_slot(oxet_context_t* context, int slot, std::uint32_t word)
{
    // A zero word means the slot is set up from its name; any other word is turned back into a
    // name.
    if (word == 0)
    {
        return tp_name_to_items(context, slot);
    }
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    tracepoint.id = word;
    std::string name;
    std::uint32_t status = tp_name_from_word(context, word, name, tracepoint.class_name);
    if (status != OXET_OK)
    {
        // Without a definition the tracepoint is known by its word.
        name = oxet_format("%08X", word);
        // The hex text also becomes the class name, which tp_load_events then looks up as an
        // events section.
        CopyText(tracepoint.class_name, sizeof tracepoint.class_name, name.c_str(), CLASS_NAME_MAXIMUM);
    }
    tracepoint.name = oxet_strdup(context, name.c_str(), name.size());
    return status;
}

// ---- Events -----------------------------------------------------------------------

std::uint32_t events_open(oxet_context_t* context, std::FILE** file)
{
    *file = nullptr;
    std::string path;
    oxet_events_file(path);
    bool found = false;
    // The definitions file maps router type numbers to names in lines "number name"; the first
    // line with this router's number sets router_type_name.
    if (std::FILE* definitions = oxet_open_data_file(path))
    {
        char line[NAMES_LINE_PIECE + 1];
        while (!found && std::fgets(line, sizeof line, definitions) != nullptr)
        {
            int number = 0;
            char name[NAMES_LINE_PIECE + 1];
            if (line[0] == '#' || line[0] == '!' || std::sscanf(line, "%d %131s", &number, name) != 2 ||
                number != context->router_type)
            {
                continue;
            }
            context->router_type_name = oxet_strdup(context, name, CLASS_NAME_MAXIMUM);
            found = true;
        }
        std::fclose(definitions);
    }
    // A missing router type only gives a message; the router type's own events file is opened
    // either way, and only that opening decides the result.
    if (!found && !Quiet(context))
    {
        oxet_error_int("badly formatted event file, couldn't find router id ", context->router_type);
    }
    oxet_router_events_file(path, context->router_type);
    *file = oxet_open_data_file(path);
    return *file != nullptr ? OXET_OK : OXET_FILE_NOT_OPENED;
}

void events_clear(oxet_context_t* context, int slot)
{
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    // Every event starts named by its number, right-aligned in 15 characters; since filter words
    // cannot contain blanks, such an event can only be chosen by "*".
    for (int number = 0; number < 2 * OXET_EVENTS_PER_TABLE; ++number)
    {
        oxet_event_t& event = Event(tracepoint, number);
        std::snprintf(event.name, sizeof event.name, "%15d", number);
        std::memset(event.choices, 0, sizeof event.choices);
        // An event the events file does not define is dumped (or decoded by
        // the -T packet type) rather than dropped.
        event.choices[0].table = packet_type_lookup("UNKNOWN", nullptr);
    }
}

std::uint32_t events_find_section(oxet_context_t* context, std::FILE* file, const char* section)
{
    char line[NAMES_LINE_PIECE + 1];
    std::string name;
    // Reading stops just after the matching header, so events_read_section then reads that
    // section's lines.
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        bool header = EventsHeader(line, name);
        if (Debug(context))
        {
            oxet_printf(context, "\n-OXET Debug- read record class '%s'\n", header ? name.c_str() : "");
        }
        if (header && oxet_stricmp(name.c_str(), section) == 0)
        {
            return OXET_OK;
        }
    }
    // If no header matches, the file is left at its end.
    if (!Quiet(context))
    {
        oxet_error_text("specific events file does not contain section ", section);
    }
    return OXET_BAD_ARGUMENT;
}

std::uint32_t events_read_section(oxet_context_t* context, int slot, std::FILE* file)
{
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    char line[NAMES_LINE_PIECE + 1];
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        // The next header ends the section; that line is consumed.
        if (line[0] == '[')
        {
            break;
        }
        if (line[0] == '#' || line[0] == '!')
        {
            continue;
        }
        std::vector<std::string> fields = SplitWords(line, "\t, \r\n");
        if (fields.size() < 2)
        {
            continue;
        }
        int number = -1;
        // A line starting with '*' defines all 64 events alike; otherwise the first field must be
        // a whole decimal number from 0 to 63, or the line is skipped.
        bool all = line[0] == '*';
        if (!all)
        {
            char* end = nullptr;
            long value = std::strtol(fields[0].c_str(), &end, 10);
            if (end == fields[0].c_str() || *end != '\0' || value < 0 || value > 63)
            {
                continue;
            }
            number = static_cast<int>(value);
        }
        if (Debug(context))
        {
            oxet_printf(context, "\n-OXET Debug- read event record '%s'\n", fields[1].c_str());
        }
        // Each line builds one definition: a name and up to four choices, each written
        // "mask=TYPE".
        oxet_event_t defined{};
        CopyText(defined.name, sizeof defined.name, fields[1].c_str(), sizeof defined.name - 1);
        for (std::size_t i = 2; i < fields.size() && i < 6; ++i)
        {
            const std::string& choice = fields[i];
            std::size_t equals = choice.find('=');
            // The mask is the decimal number before '='; a choice without '=' keeps a null table,
            // as does one whose type name is empty or unknown.
            defined.choices[i - 2].mask =
                static_cast<std::uint32_t>(std::strtoul(choice.c_str(), nullptr, 10));
            if (equals != std::string::npos)
            {
                const char* typeName = choice.c_str() + equals + 1;
                int index = *typeName != '\0' ? packet_type_index(typeName, nullptr) : -1;
                defined.choices[i - 2].table = index >= 0 ? packet_type_root(index) : nullptr;
                if (Debug(context))
                {
                    oxet_printf(context, "-OXET Debug- decode_id = %X\n", static_cast<unsigned>(index));
                }
            }
        }
        // A later line for the same event replaces the earlier one, so the class section overrides
        // "common".
        for (int n = all ? 0 : number; n <= (all ? 63 : number); ++n)
        {
            oxet_event_t& event = Event(tracepoint, n);
            std::memcpy(event.name, defined.name, sizeof event.name);
            std::memcpy(event.choices, defined.choices, sizeof event.choices);
        }
    }
    return OXET_OK;
}

std::uint32_t source_filter_match(oxet_context_t* context, int slot, const char* pattern, int include,
                                  std::string& matched)
{
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    // "*" sets or clears every event's selector bit and shown flag.
    if (pattern[0] == '*')
    {
        for (int number = 0; number < 2 * OXET_EVENTS_PER_TABLE; ++number)
        {
            SetSelectorBit(tracepoint, number, include != 0);
            Event(tracepoint, number).shown = include;
        }
        matched = "*";
        return OXET_OK;
    }
    // Otherwise only the first event whose name starts with the pattern, ignoring case, is
    // changed, and its full name is returned in matched.
    int length = static_cast<int>(std::strlen(pattern));
    // The second table first: events 32 to 63, then 0 to 31.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int index = 0; index < OXET_EVENTS_PER_TABLE; ++index)
        {
            int number = (pass == 0 ? OXET_EVENTS_PER_TABLE : 0) + index;
            oxet_event_t& event = Event(tracepoint, number);
            if (event.name[0] == '\0' || oxet_strnicmp(event.name, pattern, length) != 0)
            {
                continue;
            }
            SetSelectorBit(tracepoint, number, include != 0);
            event.shown = include;
            matched = event.name;
            return OXET_OK;
        }
    }
    return OXET_BAD_ARGUMENT;
}

std::uint32_t source_filters_apply(oxet_context_t* context, int slot)
{
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    // Without filters every event is shown and the selector is left as it was.
    if (tracepoint.source_filters == nullptr || tracepoint.source_filters[0] == '\0')
    {
        for (int number = 0; number < 2 * OXET_EVENTS_PER_TABLE; ++number)
        {
            Event(tracepoint, number).shown = 1;
        }
        return OXET_OK;
    }
    // With filters nothing is shown and both selector words are cleared, then the words apply in
    // order, so a later word overrides an earlier one: "*;-rx" shows every event but the first
    // named like "rx".
    for (int number = 0; number < 2 * OXET_EVENTS_PER_TABLE; ++number)
    {
        Event(tracepoint, number).shown = 0;
    }
    tracepoint.selector[0] = 0;
    tracepoint.selector[1] = 0;
    std::uint32_t status = OXET_OK;
    std::string normal;
    for (const std::string& word : SplitWords(tracepoint.source_filters, "\t ;"))
    {
        // A leading '-' or '!' excludes the matched event; it is written back as '!'.
        bool exclude = word[0] == '-' || word[0] == '!';
        std::string matched;
        // The first unrecognised word stops the scan; words before it stay applied and stay in the
        // rewritten text.
        if (source_filter_match(context, slot, word.c_str() + (exclude ? 1 : 0), exclude ? 0 : 1, matched) !=
            OXET_OK)
        {
            if (!Quiet(context))
            {
                oxet_display_string(
                    oxet_format("\n-OXET Error- unrecognised filter %s", word.c_str()).c_str());
                oxet_check_stop();
            }
            status = OXET_BAD_ARGUMENT;
            break;
        }
        // The text is rebuilt from the matched names, e.g. "rx;-tx" with events RXPKT and TXPKT
        // becomes "RXPKT; !TXPKT"; a piece that would reach FILTER_TEXT_MAXIMUM is applied but
        // left out of the text.
        std::string next = normal + (normal.empty() ? "" : "; ") + (exclude ? "!" : "") + matched;
        if (static_cast<int>(next.size()) < FILTER_TEXT_MAXIMUM)
        {
            normal = next;
        }
    }
    // The stored filters are replaced by the rewritten text even when a word failed.
    tracepoint.source_filters = oxet_strdup(context, normal.c_str(), normal.size());
    return status;
}

void tp_load_events(oxet_context_t* context, int slot)
{
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    // Clearing first means events that neither section defines keep their number names and the
    // UNKNOWN packet type.
    events_clear(context, slot);
    std::FILE* file = nullptr;
    std::uint32_t status = events_open(context, &file);
    if (status != OXET_OK)
    {
        if (!Quiet(context))
        {
            oxet_error("error opening event file");
        }
    }
    else
    {
        // "common" is read first and the class section after it, so class definitions override
        // shared ones; without "common" the class section is not read.
        status = events_find_section(context, file, "common");
        if (status == OXET_OK)
        {
            events_read_section(context, slot, file);
            if (tracepoint.name != nullptr)
            {
                // Rewinding lets the class section be found wherever it stands relative to
                // "common".
                std::rewind(file);
                status = events_find_section(context, file, tracepoint.class_name);
                if (status == OXET_OK)
                {
                    events_read_section(context, slot, file);
                }
            }
        }
        std::fclose(file);
    }
    // Failing to open the file or to find either section goes to oxet_exit.
    if (status != OXET_OK)
    {
        oxet_exit(context, Quiet(context) ? nullptr : "failed reading event file");
    }
    // Filters are applied after the events are loaded because they match event names.
    if (source_filters_apply(context, slot) != OXET_OK)
    {
        oxet_exit(context, Quiet(context) ? nullptr : "invalid filter specified");
    }
    // Set only once the events and filters are in place.
    tracepoint.events_loaded = 1;
}
