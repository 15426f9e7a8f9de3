// Sarn, the terminal-server protocol of Ethernet protocol type 0x6004: the
// virtual-circuit messages (Run with its slots, Start, Stop) and the
// multicast service announcements and solicitations. The variable tails that
// a field list cannot describe are walked by four field functions; each stops
// at the last item that lies wholly in the data.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/sarn.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_SARN = 3005;
constexpr std::uint32_t QUOTE = '"';
constexpr int SLOT_HEADER_SIZE = 4;
constexpr int SLOT_TEXT_LIMIT = 80;

constexpr const char* STOP_REASON_NAMES[] = {
    "Stop reason",
    "unknown",
    "no slots on virtual circuit",
    "illegal message received",
    "VC_halt from user",
    "No progress",
    "Time limit expired",
    "Retransmit limit exceeded",
    "Insufficient resources",
    "Circuit timer out of range",
    "Maximum VCs exceeded",
    "illegal",
};
constexpr name_list_t stop_reasons = make_name_list(STOP_REASON_NAMES);

constexpr const char* PARITY_NAMES[] = {
    " Parity", "Disabled", "space", "Disabled", "odd", "Disabled", "even", "Disabled", "mark", "illegal",
};
constexpr name_list_t parities = make_name_list(PARITY_NAMES);

constexpr flag_entry_t CHANGED_FIELD_FLAGS[] = {
    {0, "Changed fields"},     {0x01, "node groups"},        {0x02, "node descriptor"},
    {0x04, "service names"},   {0x08, "service ratings"},    {0x10, "service descriptors"},
    {0x20, "service classes"}, {0x80, "parameters changed"}, {0xFF, "?"},
};
constexpr flag_table_t changed_fields = make_flag_table(CHANGED_FIELD_FLAGS);

constexpr flag_entry_t CONTROL_FLAGS[] = {
    {0, "Control flags"},          {0x01, "Input flow control"},     {0x02, "Input passthru"},
    {0x04, "Output flow control"}, {0x08, "Output passthru"},        {0x10, "Break"},
    {0x20, "SET CHARACTERISTICS"}, {0x40, "REPORT CHARACTERISTICS"}, {0xFF, "?"},
};
constexpr flag_table_t control_flags = make_flag_table(CONTROL_FLAGS);

// Slot types by the high nibble of the slot's fourth byte.
constexpr const char* SLOT_TYPE_NAMES[16] = {
    "DatA",    "DatA", "DatA", "DatA", "DatA", "DatA", "DatA",    "DatA",
    "illegal", "Strt", "DatB", "Attn", "Rjct", "Stop", "illegal", "illegal",
};

// Reject and stop reasons by the low nibble of the slot's fourth byte.
constexpr const char* SLOT_REASON_NAMES[16] = {
    "Unknown",
    "User request",
    "System Shutdown",
    "invalid slot",
    "invalid service class",
    "insufficient resources",
    "In use",
    "No such service",
    "Disabled",
    "Not on this port",
    "Unknown port",
    "invalid password",
    "Not in queue",
    "immediate access rejected",
    "access denied",
    "Corrupted solicit",
};

#define CIRCUIT_HEADER(circuitDetail)                                                                        \
    {0, fmt_u8_hex_nonzero, ~0x01u, "Requires Response", DETAIL_VERBOSE},                                    \
        {0, fmt_u8_hex_nonzero, ~0x02u, "Master", DETAIL_VERBOSE},                                           \
        {1, fmt_u8_decimal, 0, "Number of Slots", DETAIL_VERBOSE},                                           \
        {2, fmt_u16le_decimal, 0, "Destination circuit", circuitDetail},                                     \
        {4, fmt_u16le_decimal, 0, "Source circuit", circuitDetail},                                          \
        {6, fmt_u8_decimal, 0, "Sequence number", circuitDetail},                                            \
    {                                                                                                        \
        7, fmt_u8_decimal, 0, "Acknowledge number", circuitDetail                                            \
    }

constexpr decode_field_t RUN_FIELDS[] = {
    CIRCUIT_HEADER(DETAIL_BRIEF),
    {8, sarn_run_slots, 0, nullptr, DETAIL_BRIEF},
};
constexpr decode_field_t START_FIELDS[] = {
    CIRCUIT_HEADER(DETAIL_VERBOSE),
    {8, fmt_u16le_decimal, 0, "Minimum datagram", DETAIL_VERBOSE},
    {10, fmt_version2, 'V', nullptr, DETAIL_VERBOSE},
    {12, fmt_u8_decimal, 0, "Simultaneous slot limit", DETAIL_VERBOSE},
    {13, fmt_u8_decimal, 0, "Datalink buffer count", DETAIL_VERBOSE},
    {14, fmt_u8_decimal, 0, "Server service timer (10ms)", DETAIL_VERBOSE},
    {15, fmt_u8_decimal, 0, "Keep alive timer (seconds)", DETAIL_VERBOSE},
    {16, fmt_u16le_hex, 0, "Facility number", DETAIL_VERBOSE},
    {18, fmt_u8_decimal, 0, "Product code", DETAIL_VERBOSE},
    {19, fmt_u8_decimal, 0, "Product version", DETAIL_VERBOSE},
    {20, sarn_start_names, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t STOP_FIELDS[] = {
    CIRCUIT_HEADER(DETAIL_VERBOSE),
    {8, fmt_list_u8, stop_reasons.count, stop_reasons, DETAIL_VERBOSE},
    {9, fmt_counted_text, 0, "Reason text", DETAIL_VERBOSE},
};
#undef CIRCUIT_HEADER

constexpr decode_field_t ANNOUNCEMENT_FIELDS[] = {
    {1, fmt_u8_decimal, 0, "Server service timer (10ms)", DETAIL_VERBOSE},
    {2, fmt_u8_decimal, 0, "Maximum version supported", DETAIL_VERBOSE},
    {3, fmt_u8_decimal, 0, "Minimum version supported", DETAIL_VERBOSE},
    {4, fmt_version2, 'V', nullptr, DETAIL_VERBOSE},
    {6, fmt_u8_decimal, 0, "Message incarnation", DETAIL_VERBOSE},
    {7, fmt_flags8, 0, changed_fields, DETAIL_VERBOSE},
    {8, fmt_u16le_decimal, 0, "Data link frame size", DETAIL_VERBOSE},
    {10, fmt_u8_decimal, 0, "Hello timer", DETAIL_VERBOSE},
    {11, fmt_u8_hex_nonzero, 0, "No new sessions", DETAIL_VERBOSE},
    {12, sarn_announcement_tail, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t SOLICIT_FIELDS[] = {
    {1, fmt_expect_u8, 0, "Protocol format", DETAIL_VERBOSE},
    {2, fmt_u8_decimal, 0, "Maximum version supported", DETAIL_VERBOSE},
    {3, fmt_u8_decimal, 0, "Minimum version supported", DETAIL_VERBOSE},
    {4, fmt_version2, 'V', nullptr, DETAIL_VERBOSE},
    {6, fmt_u16le_decimal, 0, "Data link frame size", DETAIL_VERBOSE},
    {8, fmt_u16le_decimal, 0, "Identifier", DETAIL_VERBOSE},
    {10, fmt_u16le_decimal, 0, "Response timer", DETAIL_VERBOSE},
    {12, sarn_solicit_tail, 0, nullptr, DETAIL_VERBOSE},
};

constexpr decode_entry_t TYPE_ENTRIES[] = {
    {0, "Run", RUN_FIELDS, {len_rest, 0}, nullptr, LEVEL_SARN},
    {1, "Start", START_FIELDS, {len_rest, 0}, nullptr, LEVEL_SARN},
    {2, "Stop", STOP_FIELDS, {len_rest, 0}, nullptr, LEVEL_SARN},
    {10, "Announcement", ANNOUNCEMENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_SARN},
    {12, "Command", {}, {sel_const, 0}, nullptr, LEVEL_SARN},
    {13, "Status", {}, {sel_const, 0}, nullptr, LEVEL_SARN},
    {14, "Solicit", SOLICIT_FIELDS, {len_rest, 0}, nullptr, LEVEL_SARN},
    {15, "Response", {}, {sel_const, 0}, nullptr, LEVEL_SARN},
};

} // namespace

constexpr decode_table_t sarn_type_table = {0, sel_shr2, TYPE_ENTRIES, "Sarn type"};

namespace
{

// True when nothing of the message lies at or after position.
bool AtEnd(const decode_ctx_t* context, int position)
{
    return context->remaining(position) <= 0;
}

// The counted text at position between double quotes; gives the position after it.
int QuotedText(decode_ctx_t* context, const char* label, int position)
{
    fmt_counted_text(context, QUOTE, label, position);
    return position + 1 + context->u8(position);
}

// A parameter list of {code, length, value} from position, each parameter on
// a line of its own, up to a code of 0, the limit, the end of the data or a
// parameter that runs past the data. print shows one parameter; the default
// is fmt_option without a label.
template <typename Print> void ParameterList(decode_ctx_t* context, int position, int limit, Print print)
{
    while (!AtEnd(context, position) && position < limit)
    {
        int code = context->u8(position);
        if (code == 0 || !context->has(position, 2) || !context->has(position, 2 + context->u8(position + 1)))
        {
            break;
        }
        context->flush_line();
        print(code, position);
        position += context->u8(position + 1) + 2;
    }
}

void UnknownParameter(decode_ctx_t* context, int position)
{
    fmt_option(context, 0, nullptr, position);
}

void PlainParameters(decode_ctx_t* context, int position)
{
    ParameterList(context, position, context->end - context->base,
                  [context](int, int at) { UnknownParameter(context, at); });
}

// The value of a start slot: service class and slot sizes, the slot names, the parameters.
void StartSlot(decode_ctx_t* context, int data, int limit)
{
    if (!context->has(data, 3))
    {
        return;
    }
    fmt_u8_decimal(context, 0, "Service class", data);
    fmt_u8_decimal(context, 0, " Attention slot size", data + 1);
    fmt_u8_decimal(context, 0, " Data slot size", data + 2);
    int position = data + 3;
    for (const char* label : {"Strt destination slot", "Strt source slot"})
    {
        if (AtEnd(context, position))
        {
            return;
        }
        if (context->u8(position) != 0)
        {
            context->flush_line();
            fmt_counted_text(context, QUOTE, label, position);
        }
        position += 1 + context->u8(position);
    }
    ParameterList(context, position, limit,
                  [context](int code, int at)
                  {
                      switch (code)
                      {
                      case 1:
                          fmt_option(context, 0, "Flags", at);
                          break;
                      case 4:
                          fmt_counted_text(context, QUOTE, "Dest port", at + 1);
                          break;
                      case 5:
                          fmt_counted_text(context, QUOTE, "Source port", at + 1);
                          break;
                      case 6:
                          fmt_bit_ranges(context, 0, "Groups", at + 1);
                          break;
                      default:
                          UnknownParameter(context, at);
                          break;
                      }
                  });
}

// The value of a data-B slot: control flags, flow-control characters and the port settings.
void PortSettingsSlot(decode_ctx_t* context, int data, int limit)
{
    if (!context->has(data, 5))
    {
        fmt_flags8(context, 0, control_flags, data);
        return;
    }
    fmt_flags8(context, 0, control_flags, data);
    context->flush_line();
    field_begin(context, "Flow control");
    fmt_u8_hex(context, 0, "Output XOFF", data + 1);
    fmt_u8_hex(context, 0, " XON", data + 2);
    fmt_u8_hex(context, 0, " Input XOFF", data + 3);
    fmt_u8_hex(context, 0, " XON", data + 4);
    ParameterList(context, data + 5, limit,
                  [context](int code, int at)
                  {
                      switch (code)
                      {
                      case 1:
                          fmt_u8_decimal(context, 0xF0, "Bits per char", at + 2);
                          fmt_list_bits4_7(context, parities.count, parities, at + 2);
                          break;
                      case 2:
                          fmt_u16le_decimal(context, 0, "input speed", at + 2);
                          break;
                      case 3:
                          fmt_u16le_decimal(context, 0, "output speed", at + 2);
                          break;
                      case 4:
                          fmt_u8_decimal(context, 0, "Discard bell", at + 2);
                          break;
                      case 5:
                          fmt_u8_decimal(context, 0, "Passthru", at + 2);
                          break;
                      default:
                          UnknownParameter(context, at);
                          break;
                      }
                  });
}

// The data of a data-A slot as text: at most 80 characters, control characters as ".".
void SlotText(decode_ctx_t* context, int data, int length)
{
    int shown = std::min({length, SLOT_TEXT_LIMIT, std::max(0, context->remaining(data))});
    const std::uint8_t* text = context->bytes(data, shown);
    if (text == nullptr)
    {
        return;
    }
    context->append_char('"');
    for (int index = 0; index < shown; ++index)
    {
        context->append_char(text[index] < 0x20 ? '.' : static_cast<char>(text[index]));
    }
    context->append_char('"');
}

} // namespace

// The slots of a Run message: one summary per slot, and in verbose output the
// slot's data by its type. The walk ends when the slot count is used up or
// fewer bytes remain than a slot header: a final slot without data (a reject
// or stop slot) is whole with its four header bytes and is shown.
DECODE_FORMATTER(sarn_run_slots)
{
    (void)param;
    (void)arg;
    int slots = context->u8(1);
    int position = offset;
    for (int slot = 0; slot < slots && context->remaining(position) >= SLOT_HEADER_SIZE; ++slot)
    {
        const std::uint8_t* header = context->bytes(position, SLOT_HEADER_SIZE);
        if (header == nullptr)
        {
            break;
        }
        int kind = header[3] >> 4;
        int low = header[3] & 15;
        int length = header[2];
        char summary[64];
        std::snprintf(summary, sizeof summary, "%s %d %d %+d (%d bytes)", SLOT_TYPE_NAMES[kind], header[0],
                      header[1], low, length);
        context->flush_line();
        if (context->brief())
        {
            context->append(summary);
        }
        else
        {
            field_begin(context, summary);
            int data = position + SLOT_HEADER_SIZE;
            int limit = data + length;
            switch (kind)
            {
            case 0:
                SlotText(context, data, length);
                break;
            case 9:
                StartSlot(context, data, limit);
                break;
            case 10:
                PortSettingsSlot(context, data, limit);
                break;
            case 12:
            case 13:
                context->append(SLOT_REASON_NAMES[low]);
                break;
            default:
                fmt_hex_data(context, static_cast<std::uint32_t>(length), nullptr, data);
                break;
            }
        }
        position += SLOT_HEADER_SIZE + ((length + 1) & ~1);
    }
    // A cut slot shows what it has: the walk itself stops at the end of the data.
    context->short_read = false;
    return 0;
}

// The names and parameters of a Start message, from the slave node name.
DECODE_FORMATTER(sarn_start_names)
{
    (void)param;
    (void)arg;
    int position = QuotedText(context, "Slave node name", offset);
    if (AtEnd(context, position))
    {
        return 0;
    }
    context->flush_line();
    position = QuotedText(context, "Master node name", position);
    if (AtEnd(context, position))
    {
        return 0;
    }
    if (context->u8(position) != 0)
    {
        context->flush_line();
        fmt_counted_text(context, QUOTE, "Location text", position);
    }
    position += 1 + context->u8(position);
    PlainParameters(context, position);
    return 0;
}

// A Solicit from the destination node name: the source's groups and name,
// the destination service and the parameters.
DECODE_FORMATTER(sarn_solicit_tail)
{
    (void)param;
    (void)arg;
    int position = QuotedText(context, "Destination node name", offset);
    if (AtEnd(context, position))
    {
        return 0;
    }
    context->flush_line();
    fmt_bit_ranges(context, 0, "Source node groups", position);
    position += 1 + context->u8(position);
    if (AtEnd(context, position))
    {
        return 0;
    }
    context->flush_line();
    position = QuotedText(context, "Source node name", position);
    if (AtEnd(context, position))
    {
        return 0;
    }
    if (context->u8(position) != 0)
    {
        context->flush_line();
        fmt_counted_text(context, QUOTE, "Destination service name", position);
    }
    position += 1 + context->u8(position);
    PlainParameters(context, position);
    return 0;
}

// An Announcement from the node groups: the node's name and description, the
// services with their ratings, and the service classes.
DECODE_FORMATTER(sarn_announcement_tail)
{
    (void)param;
    (void)arg;
    fmt_bit_ranges(context, 0, "Node groups", offset);
    int position = offset + 1 + context->u8(offset);
    if (AtEnd(context, position))
    {
        return 0;
    }
    context->flush_line();
    position = QuotedText(context, "Node name", position);
    if (AtEnd(context, position))
    {
        return 0;
    }
    if (context->u8(position) != 0)
    {
        fmt_counted_text(context, QUOTE, " description", position);
    }
    position += 1 + context->u8(position);
    if (AtEnd(context, position))
    {
        return 0;
    }
    context->flush_line();
    int services = context->u8(position);
    fmt_u8_decimal(context, 0, "Number of services", position);
    ++position;
    for (int service = 0; service < services; ++service)
    {
        if (AtEnd(context, position))
        {
            return 0;
        }
        context->flush_line();
        field_begin(context, "Service");
        fmt_u8_decimal(context, 0, "Rating", position);
        ++position;
        for (const char* label : {" name", " description "})
        {
            // A text whose final byte would lie at or past the end stops the walk.
            if (context->remaining(position) <= context->u8(position))
            {
                return 0;
            }
            position = QuotedText(context, label, position);
        }
    }
    if (context->remaining(position) > context->u8(position))
    {
        context->flush_line();
        fmt_counted_hex(context, 0, "Service classes", position);
    }
    return 0;
}

namespace
{

const decode_table_t* const TABLES[] = {&sarn_type_table};
const name_list_t* const LISTS[] = {&stop_reasons, &parities};
const flag_table_t* const FLAG_TABLES[] = {&changed_fields, &control_flags};

} // namespace

const decoder_catalogue_t sarn_catalogue = {
    "Sarn",  TABLES, std::size(TABLES), LISTS, std::size(LISTS), FLAG_TABLES, std::size(FLAG_TABLES),
    nullptr, 0,
};
