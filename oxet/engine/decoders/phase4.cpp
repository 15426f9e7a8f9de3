// The routing layer of Corvane phase IV: the optional padding, the short and
// long data-packet headers (which lead into Trask), and the control messages:
// initialisation, verification, test hello, level-1 and level-2 routing
// messages with their segments and checksum, and the LAN router and end-node
// hellos.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/trask.h"

#include <cstdio>
#include <iterator>

namespace
{

// Level number that every type entry carries.
constexpr std::uint16_t LEVEL_CORVANE = 4004;

// A routing word of 0x7FFF shows "Unreachable" and 0 shows "Own address". Any other word is split
// into hops (bits 10 to 14) and cost (bits 0 to 9).
constexpr std::uint16_t UNREACHABLE = 0x7FFF;
// A 6-byte MAC address, then a priority byte at entry + 6.
constexpr int ROUTER_ENTRY_SIZE = 7;

// Column stops of the routing entries: up to four entries to a line, or two
// when the display asks for narrow output.
constexpr int FIRST_COLUMN = 30;
constexpr int SECOND_COLUMN = 62;
// Three columns before SECOND_COLUMN, a '|' marks the split, written only where the padding left a
// space.
constexpr int SECOND_COLUMN_BAR = 59;
constexpr int THIRD_COLUMN = 92;

// Laid out like DEVICE_NAMES: the label comes first, and code n is named at index n + 1. Bits 0
// and 1 select codes 0 to 3.
constexpr const char* NODE_TYPE_NAMES[] = {"Node type", "illegal", "L2 router", "L1 router", "endnode"};
constexpr const char* SOURCE_NODE_TYPE_NAMES[] = {"Source Node type", "illegal", "Level 2 router",
                                                  "Level 1 router", "End Node"};
constexpr name_list_t node_types = make_name_list(NODE_TYPE_NAMES);
constexpr name_list_t source_node_types = make_name_list(SOURCE_NODE_TYPE_NAMES);

// Shared by the short and long data headers. Each entry tests one bit of byte 0, and its param
// holds the complement of that bit.
#define DATA_FLAGS                                                                                           \
    {0, fmt_u8_hex_nonzero, ~0x08u, "Reqest return to sender", DETAIL_VERBOSE},                              \
        {0, fmt_u8_hex_nonzero, ~0x10u, "Return to sender", DETAIL_VERBOSE},                                 \
    {                                                                                                        \
        0, fmt_u8_hex_nonzero, ~0x20u, "Intra-Ethernet packet", DETAIL_VERBOSE                               \
    }

// Two-byte addresses at 1 and 3 and the visit count at 5. The type entry hands byte 6 onwards to
// Trask.
constexpr decode_field_t SHORT_DATA_FIELDS[] = {
    DATA_FLAGS,
    {1, fmt_phase4_addr, 0, "Destination Address", DETAIL_BRIEF},
    {3, fmt_phase4_addr, 0, "Source Address", DETAIL_BRIEF},
    {5, fmt_u8_hex, 0, "Visit count", DETAIL_VERBOSE},
};
// Six-byte addresses at 3 and 11 and the visit count at 18. The type entry hands byte 21 onwards
// to Trask.
constexpr decode_field_t LONG_DATA_FIELDS[] = {
    DATA_FLAGS,
    {3, fmt_mac, 0, "Destination Address", DETAIL_BRIEF},
    {11, fmt_mac, 0, "Source Address", DETAIL_BRIEF},
    {18, fmt_u8_hex, 0, "Visit count", DETAIL_VERBOSE},
};
#undef DATA_FLAGS

// Byte 3 packs the node type (bits 0 and 1) with the verification and blocking flags (bits 2 and
// 3).
constexpr decode_field_t INITIALISATION_FIELDS[] = {
    {1, fmt_phase4_addr, 0, "Source Address", DETAIL_BRIEF},
    {3, fmt_list_bits0_1, node_types.count, node_types, DETAIL_VERBOSE},
    {3, fmt_u8_hex_nonzero, ~0x04u, "Verification enabled", DETAIL_VERBOSE},
    {3, fmt_u8_hex_nonzero, ~0x08u, "Blocking requested", DETAIL_VERBOSE},
    {4, fmt_u16le_decimal, 0, "Block size", DETAIL_VERBOSE},
    {6, fmt_version3, 'V', nullptr, DETAIL_VERBOSE},
    {9, fmt_u8_decimal, 0, "Hello timer", DETAIL_VERBOSE},
};
constexpr decode_field_t VERIFICATION_FIELDS[] = {
    {1, fmt_phase4_addr, 0, "Source Address", DETAIL_BRIEF},
    {3, fmt_counted_hex, 0, "Verification", DETAIL_VERBOSE},
};
constexpr decode_field_t HELLO_FIELDS[] = {
    {1, fmt_phase4_addr, 0, "Source Address", DETAIL_BRIEF},
    {3, fmt_counted_hex, 0, "Test data", DETAIL_VERBOSE},
};
// The level-1 and level-2 lists differ only in the identifier format that phase4_routing_segments
// receives through arg.
constexpr decode_field_t LEVEL1_FIELDS[] = {
    {1, fmt_phase4_addr, 0, "Source Address", DETAIL_BRIEF},
    {4, phase4_routing_segments, 0, "addr %-4d", DETAIL_VERBOSE},
};
constexpr decode_field_t LEVEL2_FIELDS[] = {
    {1, fmt_phase4_addr, 0, "Source Address", DETAIL_BRIEF},
    {4, phase4_routing_segments, 0, "area %-4d", DETAIL_VERBOSE},
};
// The adjacent-router list starts with its length byte at 26.
constexpr decode_field_t ROUTER_HELLO_FIELDS[] = {
    {1, fmt_version3, 'V', nullptr, DETAIL_VERBOSE},
    {4, fmt_mac, 0, "Source Address", DETAIL_BRIEF},
    {10, fmt_list_bits0_1, source_node_types.count, source_node_types, DETAIL_VERBOSE},
    {11, fmt_u16le_decimal, 0, "Block size", DETAIL_VERBOSE},
    {15, fmt_u16le_decimal, 0, "Hello timer", DETAIL_VERBOSE},
    {26, phase4_router_list, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t END_NODE_HELLO_FIELDS[] = {
    {1, fmt_version3, 'V', nullptr, DETAIL_VERBOSE},
    {4, fmt_mac, 0, "Source Address", DETAIL_BRIEF},
    {10, fmt_list_bits0_1, source_node_types.count, source_node_types, DETAIL_VERBOSE},
    {11, fmt_u16le_decimal, 0, "Block size", DETAIL_VERBOSE},
    {22, fmt_mac, 0, "Designated router", DETAIL_VERBOSE},
    {28, fmt_u16le_decimal, 0, "Hello timer", DETAIL_VERBOSE},
    {31, fmt_counted_hex, 0, "Test data", DETAIL_VERBOSE},
};

// Picked by the low 4 bits of byte 0. Codes 0, 4, 8, 12 and 15 have no entry. Each "+RQR" code
// reuses its plain form's fields, and the data forms hand the bytes after their fixed header to
// trask_type_table.
constexpr decode_entry_t TYPE_ENTRIES[] = {
    {1, "Initialisation", INITIALISATION_FIELDS, {len_rest, 0}, nullptr, LEVEL_CORVANE},
    {2, "Short Format Data", SHORT_DATA_FIELDS, {sel_const, 6}, &trask_type_table, LEVEL_CORVANE},
    {3, "Verification", VERIFICATION_FIELDS, {len_rest, 0}, nullptr, LEVEL_CORVANE},
    {5, "Hello", HELLO_FIELDS, {len_rest, 0}, nullptr, LEVEL_CORVANE},
    {6, "Long Format Data", LONG_DATA_FIELDS, {sel_const, 21}, &trask_type_table, LEVEL_CORVANE},
    {7, "L1 routing", LEVEL1_FIELDS, {len_rest, 0}, nullptr, LEVEL_CORVANE},
    {9, "L2 routing", LEVEL2_FIELDS, {len_rest, 0}, nullptr, LEVEL_CORVANE},
    {10, "Short Format Data+RQR", SHORT_DATA_FIELDS, {sel_const, 6}, &trask_type_table, LEVEL_CORVANE},
    {11, "LAN Router Hello", ROUTER_HELLO_FIELDS, {len_rest, 0}, nullptr, LEVEL_CORVANE},
    {13, "LAN End Node Hello", END_NODE_HELLO_FIELDS, {len_rest, 0}, nullptr, LEVEL_CORVANE},
    {14, "Long Format Data+RQR", LONG_DATA_FIELDS, {sel_const, 21}, &trask_type_table, LEVEL_CORVANE},
};

} // namespace

constexpr decode_table_t phase4_type_table = {0, sel_low4, TYPE_ENTRIES, "PIV types"};

namespace
{

// Bit 7 of the first byte announces padding; its low 7 bits count the pad
// bytes, that byte included.
constexpr decode_entry_t PAD_ENTRIES[] = {
    {0, "No pad", {}, {sel_const, 0}, &phase4_type_table, 0},
    {1, "pad", {}, {sel_low7, 0}, &phase4_type_table, 0},
};

} // namespace

// Entered before the type table: bit 7 of byte 0 picks the entry. For example, 0x83 skips 3 bytes,
// so the type table starts at byte 3.
constexpr decode_table_t phase4_pad_table = {0, sel_top_bit, PAD_ENTRIES, "PIV pad check"};

namespace
{

// Appends one run of equal routing words to the line and lays the line out
// in columns, emitting it when it is full.
void AppendRoutingRun(decode_ctx_t* context, const char* identifierFormat, int identifier, int count,
                      std::uint16_t word)
{
    char status[32];
    if (word == 0)
    {
        std::snprintf(status, sizeof status, "Own address");
    }
    else if (word == UNREACHABLE)
    {
        std::snprintf(status, sizeof status, "Unreachable");
    }
    else
    {
        // For example, word 0x0C05 gives "Hops 3  Cost 5   ".
        std::snprintf(status, sizeof status, "Hops %-2d Cost %-4d", (word & 0x7C00) >> 10, word & 0x3FF);
    }
    char identifierText[32];
    // A single entry at identifier 0 is always labelled "L2 router", whatever the format.
    if (count == 1 && identifier == 0)
    {
        std::snprintf(identifierText, sizeof identifierText, "L2 router");
    }
    else if (count == 1)
    {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // The format is one of the table's two constant texts.
        std::snprintf(identifierText, sizeof identifierText, identifierFormat, identifier);
#pragma GCC diagnostic pop
    }
    else if (count == 2)
    {
        // For example, identifier 5 with a run of 2 gives "   5&6   ".
        std::snprintf(identifierText, sizeof identifierText, "%4d&%-4d", identifier, identifier + 1);
    }
    else
    {
        // For example, identifier 10 with a run of 4 gives "  10-13  ".
        std::snprintf(identifierText, sizeof identifierText, "%4d-%-4d", identifier, identifier + count - 1);
    }
    context->appendf("%s %s", identifierText, status);

    auto padTo = [context](int column)
    {
        while (context->line_used < column)
        {
            context->append_char(' ');
        }
    };
    // The stop is chosen by where the appended text ended, so an entry longer than its column
    // pushes the next entry to a later stop. In narrow mode, any line already past the first stop
    // is emitted.
    bool narrow = (context->flags & DECODE_NARROW_HEX) != 0;
    if (context->line_used < FIRST_COLUMN)
    {
        padTo(FIRST_COLUMN);
    }
    else if (!narrow && context->line_used < SECOND_COLUMN)
    {
        padTo(SECOND_COLUMN);
        // The bar is written only if position 59 is still a space, that is, if the entry before
        // did not reach it.
        if (context->line[SECOND_COLUMN_BAR] == ' ')
        {
            context->line[SECOND_COLUMN_BAR] = '|';
        }
    }
    else if (!narrow && context->line_used < THIRD_COLUMN)
    {
        padTo(THIRD_COLUMN);
    }
    else
    {
        context->emit_line();
    }
}

} // namespace

// The segments of a routing message, consecutive identifiers with the same
// routing word shown as one entry, then the checksum when the segments end
// exactly at the final word. A segment of count 0 shows nothing.
DECODE_FORMATTER(phase4_routing_segments)
{
    (void)param;
    // With no label in arg, identifiers print as plain numbers.
    const char* identifierFormat = arg.label() != nullptr ? arg.label() : "%d";
    int position = offset;
    // The loop ends when nothing is left or exactly 2 bytes remain; those 2 bytes are taken as the
    // checksum.
    while (context->remaining(position) > 0 && context->remaining(position) != 2)
    {
        int left = context->remaining(position);
        // Six bytes is the smallest segment with a word: count, first identifier and one routing
        // word. Anything shorter is dumped as hex, and no checksum is shown.
        if (left < 6)
        {
            context->flush_line();
            fmt_hex_data(context, static_cast<std::uint32_t>(left), "Truncated trace record", position);
            return 0;
        }
        int count = context->u16le(position);
        int identifier = context->u16le(position + 2);
        // The count is clamped to the words really present; for example, 10 bytes left with a
        // count of 5 gives 3 words.
        int wordsLeft = (left - 4) / 2;
        if (count > wordsLeft)
        {
            count = wordsLeft;
        }
        int word = position + 4;
        for (int index = 0; index < count;)
        {
            // Equal neighbouring words form one run; words A A A B append two entries, for runs of
            // 3 and 1.
            std::uint16_t value = context->u16le(word + 2 * index);
            int run = 1;
            while (index + run < count && context->u16le(word + 2 * (index + run)) == value)
            {
                ++run;
            }
            AppendRoutingRun(context, identifierFormat, identifier, run, value);
            identifier += run;
            index += run;
        }
        position = word + 2 * count;
    }
    context->flush_line();
    // A checksum is shown only when the segments end exactly 2 bytes before the end of the data.
    if (context->remaining(position) != 2)
    {
        return 0;
    }
    // The sum starts at 1, adds every 16-bit word from offset up to the checksum, and is reduced
    // mod 65535. For example, words 0x0001 and 0x0002 expect 4.
    std::uint32_t sum = 1;
    for (int word = offset; word < position; word += 2)
    {
        sum += context->u16le(word);
    }
    std::uint32_t expected = sum % 65535;
    if (context->u16le(position) == expected)
    {
        fmt_u16le_hex(context, 0, "Verified Checksum", position);
    }
    else
    {
        char label[48];
        // A mismatch puts the expected value in the label, ahead of the checksum field actually
        // read.
        std::snprintf(label, sizeof label, "EXPECTED CHECKSUM 0x%04X GOT", expected);
        fmt_u16le_hex(context, 0, label, position);
    }
    return 0;
}

// The adjacent routers of a LAN router hello: a count line, then one line
// per 7-byte entry that lies in the data.
DECODE_FORMATTER(phase4_router_list)
{
    (void)param;
    (void)arg;
    int length = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // The byte at offset is the list's length in bytes. For example, 15 gives 2 routers, and the
    // odd byte is ignored.
    int routers = length / ROUTER_ENTRY_SIZE;
    context->flush_line();
    if (routers == 1)
    {
        context->appendf("There is %d adjacent router listed", routers);
    }
    else
    {
        context->appendf("There are %d adjacent routers listed ...", routers);
    }
    context->emit_line();
    for (int index = 0; index < routers; ++index)
    {
        int entry = offset + 1 + index * ROUTER_ENTRY_SIZE;
        // The list stops at the first entry not wholly in the data, even when the length byte
        // promises more.
        const std::uint8_t* bytes = context->bytes(entry, ROUTER_ENTRY_SIZE);
        if (bytes == nullptr)
        {
            break;
        }
        print_mac(context, bytes, "router ");
        fmt_u8_decimal(context, 0x80, " priority", entry + 6);
        // Bit 7 of the priority byte being clear adds the one-way note.
        if ((bytes[6] & 0x80) == 0)
        {
            context->append(" ONE WAY connectivity");
        }
        context->emit_line();
    }
    return 0;
}

namespace
{

// The pad table comes first; it is where decoding of this layer starts.
const decode_table_t* const TABLES[] = {&phase4_pad_table, &phase4_type_table};
const name_list_t* const LISTS[] = {&node_types, &source_node_types};

} // namespace

// The flag-table and value-table slots are empty, with counts of 0.
const decoder_catalogue_t phase4_catalogue = {
    "Phase-IV routing layer", TABLES, std::size(TABLES), LISTS, std::size(LISTS), nullptr, 0, nullptr, 0,
};
