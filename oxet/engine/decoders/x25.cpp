// The X.25 stack as the router traces it: LAPB frames in modulo 8 and
// modulo 128 operation seen from the DTE or the DCE side, LLC type 2 frames
// of X.25 over a LAN, and the X.25 packet layer with addresses, facilities,
// causes and diagnostics.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/hdlc.h"
#include "oxet/engine/decoders/x25.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_LAPB = 1001;
constexpr std::uint16_t LEVEL_LAPBE = 1009;
constexpr std::uint16_t LEVEL_LLC2 = 2001;
constexpr std::uint16_t LEVEL_X25 = 4001;

// ---- Name tables ------------------------------------------------------------------------------------

constexpr value_entry_t CLEAR_CAUSE_NAMES[] = {
    {0, "DTE Clearing"},
    {1, "Number busy"},
    {3, "Invalid call"},
    {5, "Network Congestion"},
    {9, "Out of Order"},
    {11, "Access barred"},
    {13, "Not Obtainable"},
    {17, "Remote Procedure Error"},
    {19, "Local Procedure Error"},
    {21, "RPOA out of order"},
    {25, "Reverse charging not subscribed to"},
    {33, "DTE incompatible call"},
    {41, "Fast Select not subscribed to"},
    {57, "Ship absent"},
};
// Clear causes have 14 entries, and CLEAR_FIELDS passes 14 as the count alongside this table, so
// the two must change together.
constexpr name_table_t clear_causes = make_name_table(CLEAR_CAUSE_NAMES);

constexpr value_entry_t RESET_CAUSE_NAMES[] = {
    {0, "DTE Reset"},
    {1, "Out of Order"},
    {3, "Remote Procedure Error"},
    {5, "Local Procedure Error"},
    {7, "Network Congestion"},
    {9, "Remote DTE operational"},
    {15, "Network operational"},
    {17, "Incompatible destination"},
    {29, "Network Out of Order"},
};
// Reset causes have 9 entries, matching the 9 passed in RESET_FIELDS.
constexpr name_table_t reset_causes = make_name_table(RESET_CAUSE_NAMES);

constexpr value_entry_t RESTART_CAUSE_NAMES[] = {
    {0, "DTE Restarting"},
    {1, "Local Procedure Error"},
    {3, "Network Congestion"},
    {7, "Network Operational"},
    {127, "Registration/Cancellation confirmed"},
};
// Restart causes have 5 entries, matching the 5 passed in RESTART_FIELDS.
constexpr name_table_t restart_causes = make_name_table(RESTART_CAUSE_NAMES);

constexpr value_entry_t DIAGNOSTIC_NAMES[] = {
    {0, "No information"},
    {1, "Invalid P(s)"},
    {2, "Invalid P(r)"},
    {16, "Packet type invalid"},
    {17, "Packet type invalid in r1"},
    {18, "Packet type invalid in r2"},
    {19, "Packet type invalid in r3"},
    {20, "Packet type invalid in p1"},
    {21, "Packet type invalid in p2"},
    {22, "Packet type invalid in p3"},
    {23, "Packet type invalid in p4"},
    {24, "Packet type invalid in p5"},
    {25, "Packet type invalid in p6"},
    {26, "Packet type invalid in p7"},
    {27, "Packet type invalid in d1"},
    {28, "Packet type invalid in d2"},
    {29, "Packet type invalid in d3"},
    {32, "Packet not allowed"},
    {33, "Unidentifiable packet"},
    {34, "Call on one-way logical channel"},
    {35, "Invalid packet on PVC"},
    {36, "packet on unassigned logical channel"},
    {37, "Reject not subscribed to"},
    {38, "Packet too short"},
    {39, "Packet too long"},
    {40, "Invalid GFI"},
    {41, "expected 0 in lcn"},
    {42, "packet not compatible with facility"},
    {43, "unauthorized interrupt confimation"},
    {44, "unauthorized interrupt"},
    {45, "unauthorized reject"},
    {48, "Timer expired"},
    {49, "timer on incoming call"},
    {50, "timer on clear indication"},
    {51, "timer on reset indication"},
    {52, "timer on restart indication"},
    {53, "timer on call deflection"},
    {64, "call setup, clear or registration problem"},
    {65, "facility not allowed"},
    {66, "facility parameter not allowed"},
    {67, "invalid called DTE"},
    {68, "invalid calling DTE"},
    {69, "invalid facility length"},
    {70, "incoming call barred"},
    {71, "no logical channel available"},
    {72, "call collision"},
    {73, "duplicate facility"},
    {74, "non-zero address length"},
    {75, "non-zero facility length"},
    {76, "expected facility"},
    {77, "invalid CCITT-specified DTE facility"},
    {78, "max call redirect/deflect"},
    {80, "miscellaneous"},
    {81, "improper code from DTE"},
    {82, "not aligned octet"},
    {83, "inconsistent Q-bit"},
    {84, "NUI problem"},
    {112, "International"},
    {113, "remote network problem"},
    {114, "international protocol problem"},
    {115, "international link out-of-order"},
    {116, "international link busy"},
    {117, "transit network facility problem"},
    {118, "remote network facility problem"},
    {119, "international routing problem"},
    {120, "temporary routing problem"},
    {121, "unknown called DNIC"},
    {122, "maintenance action"},
};
// Pins the entry count to the literal 68 that the CLEAR, RESET, DIAGNOSTIC and RESTART fields pass
// with this table.
static_assert(std::size(DIAGNOSTIC_NAMES) == 68);
constexpr name_table_t diagnostics = make_name_table(DIAGNOSTIC_NAMES);

// Keyed by the value ControlType gives a control byte, the same values that select frame entries.
// So an FRMR names the rejected frame's kind, such as 47 for SABM.
constexpr value_entry_t REJECTED_TYPE_NAMES[] = {
    {0, "I "},    {1, "RR"},    {5, "RNR"}, {9, "REJ"},     {15, "DM"},
    {47, "SABM"}, {67, "DISC"}, {99, "UA"}, {111, "SABME"}, {135, "FRMR"},
};
constexpr name_table_t rejected_types = make_name_table(REJECTED_TYPE_NAMES);

// ShowFacility uses this table both for called address modification (0x08) and for the redirect
// reason (0xC3).
constexpr value_entry_t MODIFICATION_NAMES[] = {
    {1, "DTE busy"}, {7, "Hunt group"}, {9, "Out of order"}, {15, "systematic"}};
constexpr name_table_t address_modifications = make_name_table(MODIFICATION_NAMES);

constexpr const char* REJECT_REASON_NAMES[] = {
    "Reason for frame reject",
    "illegal",
    "Undefined control field",
    "illegal",
    "Unexpected data in frame",
    "Frame too long",
    "illegal",
    "illegal",
    "illegal",
    "Invalid N(r)",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
};
// 17 entries: the label plus a name for each four-bit reason value 0 to 15, matching the 17 the
// FRMR fields pass to fmt_list_bits0_3. Value 1 is "Undefined control field" and 8 is "Invalid
// N(r)".
static_assert(std::size(REJECT_REASON_NAMES) == 17);
constexpr name_list_t reject_reasons = make_name_list(REJECT_REASON_NAMES);

constexpr const char* LLC_CLASS_NAMES[] = {"LLC Class", "illegal",       "Type 1",
                                           "Type 2",    "Types 1 and 2", "illegal"};
// Index v+1 names class v: 1 is "Type 1" and 3 is "Types 1 and 2". The XID field passes count 6.
constexpr name_list_t llc_classes = make_name_list(LLC_CLASS_NAMES);

// One layout serves both throughput lists, which differ only in the label. Value v is at index
// v+1, so class 3 is "75bps" and class 12 "48,000bps", and the 17 entries cover every four-bit
// value.
#define THROUGHPUT_CLASSES(label)                                                                            \
    {                                                                                                        \
        label, "illegal", "illegal", "illegal", "75bps", "150bps", "300bps", "600bps", "1,200bps",           \
            "2,400bps", "4,800bps", "9,600bps", "19,200bps", "48,000bps", "illegal", "illegal", "illegal"    \
    }
constexpr const char* CALLED_THROUGHPUT_NAMES[] = THROUGHPUT_CLASSES("Called Throughput Class");
constexpr const char* CALLING_THROUGHPUT_NAMES[] = THROUGHPUT_CLASSES("Calling Throughput Class");
#undef THROUGHPUT_CLASSES
// Facility 0x02 carries both classes in one byte: the called class in bits 4-7 and the calling
// class in bits 0-3.
constexpr name_list_t called_throughput = make_name_list(CALLED_THROUGHPUT_NAMES);
constexpr name_list_t calling_throughput = make_name_list(CALLING_THROUGHPUT_NAMES);

// Bits of the charging-control facility parameter (facility 0x01).
constexpr flag_entry_t CHARGING_FLAGS[] = {
    {0, "Charging control"},
    {0x01, "Reverse Charging"},
    {0x80, "Fast Select"},
    {0x40, "Restricted response"},
    {0xFF, "?"},
};
constexpr flag_table_t charging_control = make_flag_table(CHARGING_FLAGS);

// The frame kind of a control byte: 0 information, the low four bits for a
// supervisory frame, the byte without the poll/final bit for an unnumbered one.
std::uint32_t ControlType(std::uint8_t control)
{
    if ((control & 0x01) == 0)
        return 0;
    if ((control & 0x02) == 0)
        return control & 0x0Fu;
    return control & 0xEFu;
}

// ---- Sequence numbers -------------------------------------------------------------------------------

struct SequenceLabels
{
    // Label for the send sequence number.
    const char* sent;
    // Label for the receive sequence number.
    const char* received;
    // Label for the bit read with them: poll/final for frames, more-data for packets.
    const char* flag;
};

// Modulo 8: one byte, sent in bits 1-3, flag bit 4, received in bits 5-7.
int Modulo8Sequence(decode_ctx_t* context, int offset, const SequenceLabels& labels, char flag)
{
    // Control 0x56 gives sent 3, received 2 and bit 4 set, so brief output appends "3/2" and the
    // flag letter. Verbose output puts each number on its own line and then formats the flag bit
    // with mask ~0x10u.
    std::uint8_t control = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // Brief output leaves the line open for the next field.
    if (context->brief())
    {
        field_begin(context, "Seq");
        context->appendf("%d/%d", control >> 1 & 7, control >> 5);
        if ((control & 0x10) != 0)
            context->append_char(flag);
        return 0;
    }
    field_begin(context, labels.sent);
    context->appendf("%d", control >> 1 & 7);
    context->emit_line();
    field_begin(context, labels.received);
    context->appendf("%d", control >> 5);
    context->emit_line();
    fmt_u8_hex_nonzero(context, ~0x10u, labels.flag, offset);
    return 0;
}

// Modulo 128: sent in bits 1-7 of the first byte, received in bits 1-7 and the flag in bit 0 of the second.
int Modulo128Sequence(decode_ctx_t* context, int offset, const SequenceLabels& labels, char flag)
{
    // Both bytes are needed; a null pointer means fewer than two remain, and nothing is shown.
    const std::uint8_t* control = context->bytes(offset, 2);
    if (control == nullptr)
    {
        return 0;
    }
    if (context->brief())
    {
        field_begin(context, "Seq");
        // Fixed widths keep brief columns aligned: bytes 0x0A 0x15 give "  5/10 " followed by the
        // flag letter, since bit 0 of 0x15 is set.
        context->appendf("%3d/%-3d", control[0] >> 1, control[1] >> 1);
        if ((control[1] & 1) != 0)
            context->append_char(flag);
        return 0;
    }
    fmt_u8_shift7(context, 1, labels.sent, offset);
    context->emit_line();
    fmt_u8_shift7(context, 1, labels.received, offset + 1);
    context->emit_line();
    fmt_u8_hex_nonzero(context, ~0x01u, labels.flag, offset + 1);
    return 0;
}

// Frames use N(s)/N(r) with poll/final and flag letter 'P' (LLC2 builds its own labels). Packets
// use P(s)/P(r) with the more-data bit and 'M'.
constexpr SequenceLabels FRAME_LABELS = {"N(s)", "N(r)", "Poll/Final"};
constexpr SequenceLabels PACKET_LABELS = {"P(s)", "P(r)", "More"};

// ---- Addresses and facilities -----------------------------------------------------------------------

// The truncated report for count bytes from offset, on a line of its own
// (verbose output only, as the interpreter's own report).
void Truncated(decode_ctx_t* context, int count, int offset)
{
    // Brief output gets no report at all, so a truncated address block or facility list just
    // stops.
    if (context->brief())
    {
        return;
    }
    context->flush_line();
    check_remaining(context, count, 0, offset);
    context->emit_line();
}

// code is the facility code and at its offset; parameter is where its value starts and length is
// the value's size. Most cases read from parameter, while the 0xC1 to 0xC6 cases read relative to
// at.
void ShowFacility(decode_ctx_t* context, int code, int at, int parameter, int length)
{
    switch (code)
    {
    case 0x00:
        return; // marker
    case 0x01:
        fmt_flags8(context, 0, charging_control, parameter);
        return;
    case 0x02:
        fmt_list_bits4_7(context, called_throughput.count, called_throughput, parameter);
        context->emit_line();
        fmt_list_bits0_3(context, calling_throughput.count, calling_throughput, parameter);
        return;
    case 0x03:
        fmt_u8_hex(context, 0, "Closed User Group", parameter);
        return;
    case 0x04:
        fmt_u8_hex_nonzero(context, 0, "charging information requested", parameter);
        return;
    case 0x08:
        // Reads a single parameter byte as the modification reason.
        print_value_name(context, &address_modifications, context->u8(parameter),
                         "Called address modification");
        return;
    case 0x09:
        fmt_u8_hex(context, 0, "CUG-outgoing access", parameter);
        return;
    case 0x41:
        fmt_u16be_hex(context, 0, "bilateral CUG", parameter);
        return;
    case 0x42:
    case 0x43:
    {
        // Each of the two bytes is shown separately, the first before the second.
        int first = context->u8(parameter);
        int second = context->u8(parameter + 1);
        field_begin(context, code == 0x42 ? "Packet sizes" : "Window sizes");
        // Packet-size exponents 7 and 8 show as "128 256"; window sizes are shown as the raw byte
        // values.
        if (code == 0x42)
        {
            // Sizes are powers of two; an exponent past 31 has no size and shows as 0.
            auto size = [](int exponent) { return exponent < 32 ? 1u << exponent : 0u; };
            context->appendf("%u %u", size(first), size(second));
        }
        else
        {
            context->appendf("%d %d", first, second);
        }
        return;
    }
    case 0x44:
        fmt_u16be_hex(context, 0, "RPOA", parameter);
        return;
    case 0x47:
        fmt_u16be_hex(context, 0, "Closed User Group", parameter);
        return;
    case 0x48:
        fmt_u16be_hex(context, 0, "CUG-outgoing access", parameter);
        return;
    case 0x49:
        fmt_u16be_decimal(context, 0, "transmit delay (ms)", parameter);
        return;
    case 0xC1:
        fmt_option(context, 0, "Charge in units", at);
        return;
    case 0xC2:
        fmt_option(context, 0, "Charge in segments", at);
        return;
    case 0xC4:
        fmt_option(context, 0, "RPOA list", at);
        return;
    case 0xC5:
        fmt_option(context, 0, "Charge in monetary unit", at);
        return;
    case 0xC6:
        fmt_option(context, 0, "Network user ID", at);
        return;
    case 0xC3:
    {
        // Code, length, reason, digit count, digits: the reason and the count
        // follow the length byte.
        print_value_name(context, &address_modifications, context->u8(at + 2), "Redirect");
        int digits = context->u8(at + 3);
        // Digits pack two per byte, so 5 digits need 3 bytes. The byte count is capped at length -
        // 2 so the number cannot run past the facility: length 4 with 9 digits shows only 2 bytes.
        int bytes = std::min((digits + 1) / 2, std::max(length - 2, 0));
        fmt_hex_data(context, static_cast<std::uint32_t>(bytes), " Original number", at + 4);
        return;
    }
    default:
        break;
    }
    // An unknown facility is dumped as hex under a label naming its size and code, such as "2
    // bytes of facility 45". The length and code each come from at most one byte, so the label
    // stays far under 40 characters.
    char label[40];
    std::snprintf(label, sizeof label, "%d bytes of facility %02X", length, code);
    fmt_hex_data(context, static_cast<std::uint32_t>(length), label, parameter);
}

} // namespace

// A length byte at offset, then facilities until that length or the data runs out.
DECODE_FORMATTER(x25_facilities)
{
    (void)param;
    (void)arg;
    // A missing list-length byte shows nothing.
    int listLength = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // The list ends after its length or at the end of the data, whichever comes first.
    int limit = std::min(offset + 1 + listLength, context->remaining(0));
    for (int at = offset + 1; at < limit;)
    {
        // Each facility starts on a line of its own.
        context->flush_line();
        int code = context->u8(at);
        int parameter = at + 1;
        int length = 0;
        // The top two bits of the code give the value size: classes 0, 1 and 2 take 1, 2 and 3
        // bytes, and class 3 has a length byte after the code. Code 0x42 is class 1 and takes 3
        // bytes in all; 0xC3 with length byte 5 takes 7.
        switch (code >> 6)
        {
        case 0:
            length = 1;
            break;
        case 1:
            length = 2;
            break;
        case 2:
            length = 3;
            break;
        default:
            // A class-3 code in the list's last byte has no length byte, so the list ends.
            if (at + 1 >= limit)
            {
                return 0;
            }
            length = context->u8(at + 1);
            parameter = at + 2;
            break;
        }
        // size covers the code, any length byte and the value.
        int size = parameter - at + length;
        if (at + size > limit)
        {
            // Past the data: the truncated report; past the list only: the list ends.
            if (!context->has(at, size))
            {
                Truncated(context, size, at);
            }
            return 0;
        }
        ShowFacility(context, code, at, parameter, length);
        at += size;
    }
    return 0;
}

// The length byte holds the called address's digit count in its low nibble and the calling
// address's in its high nibble. The digits follow, packed two per byte with the high nibble first
// and the called address first. Then come the facility list and any user data.
DECODE_FORMATTER(x25_address_block)
{
    (void)param;
    int lengths = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    int called = lengths & 0x0F;
    int calling = lengths >> 4;
    // Called 3 and calling 2 need (5 + 1) / 2 = 3 bytes. Bytes 12 34 50 show called "123" and
    // calling "45".
    int addressBytes = (called + calling + 1) / 2;
    int first = offset + 1;
    if (!context->has(first, addressBytes))
    {
        Truncated(context, addressBytes, first);
        return 0;
    }
    // Every digit read below lies in the addressBytes bytes checked above.
    const std::uint8_t* digits = context->data + context->base + first;
    if (called != 0)
    {
        field_begin(context, "Called DTE");
        for (int index = 0; index < called / 2; ++index)
            context->appendf("%02X", digits[index]);
        if ((called & 1) != 0)
            context->appendf("%1X", digits[called / 2] >> 4);
    }
    if (calling == 0)
    {
        // With no calling address, the spare low nibble after an odd called address is checked. A
        // nonzero value is shown as +NON-ZERO-PAD.
        if ((called & 1) != 0 && (digits[called / 2] & 0x0F) != 0)
            context->appendf("+NON-ZERO-PAD[%1X]", digits[called / 2] & 0x0F);
    }
    else
    {
        context->flush_line();
        field_begin(context, "Calling DTE");
        // An odd called count leaves the calling address starting in a low nibble. That digit is
        // taken alone first, so the loop can step through whole bytes.
        int nibble = called; // digit position, two per byte, high nibble first
        int last = called + calling;
        if ((nibble & 1) != 0)
        {
            context->appendf("%1X", digits[nibble / 2] & 0x0F);
            ++nibble;
        }
        // Whole bytes are taken while two digits remain. A final odd digit is a high nibble, and
        // its low nibble is the pad.
        for (; nibble + 1 < last; nibble += 2)
            context->appendf("%02X", digits[nibble / 2]);
        if (nibble < last)
        {
            context->appendf("%1X", digits[nibble / 2] >> 4);
            if ((digits[nibble / 2] & 0x0F) != 0)
                context->appendf("+NON-ZERO-PAD[%1X]", digits[nibble / 2] & 0x0F);
        }
    }
    int facilities = first + addressBytes;
    // Addresses that end the data end the block, since there is no facility length byte.
    if (!context->has(facilities, 1))
    {
        return 0;
    }
    int facilityLength = context->u8(facilities);
    // An empty facility list adds no line. x25_facilities reads the length byte again itself.
    if (facilityLength != 0)
    {
        context->flush_line();
        x25_facilities(context, 0, nullptr, facilities);
    }
    // User data starts after the length byte and the list. It is shown only when the field has a
    // label, so CLEAR_CONFIRM_FIELDS, whose arg is nullptr, never dumps it.
    int rest = facilities + 1 + facilityLength;
    if (context->remaining(rest) > 0 && arg.label() != nullptr)
    {
        context->flush_line();
        fmt_hex_data(context, static_cast<std::uint32_t>(context->remaining(rest)), arg, rest);
    }
    return 0;
}

DECODE_FORMATTER(fmt_u8_bits3)
{
    std::uint8_t byte = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    field_begin(context, arg.label());
    // param is the lowest of the three bits: param 5 on 0xA0 gives 5, and param 1 gives V(s) from
    // bits 1-3. A param of 8 or more shows 0 instead of shifting past the byte.
    context->appendf("%d", param < 8 ? byte >> param & 7 : 0);
    return 0;
}

DECODE_FORMATTER(x25_lcn)
{
    (void)param;
    (void)arg;
    const std::uint8_t* bytes = context->bytes(offset, 2);
    if (bytes == nullptr)
    {
        return 0;
    }
    field_begin(context, "LCN");
    // The 12-bit channel is the low nibble of the first byte above the whole second byte. So 0x10
    // 0x2A gives 42 and 0x1F 0xFF gives 4095.
    context->appendf("%3d", (bytes[0] & 0x0F) * 256 + bytes[1]);
    return 0;
}

namespace
{

// Shared by the cause and diagnostic formatters: the table comes from the field's arg, and only
// the label differs.
int CauseName(decode_ctx_t* context, const decode_arg_t& arg, int offset, const char* label)
{
    std::uint8_t byte = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    print_value_name(context, arg_name_table(context, arg), byte, label);
    return 0;
}

} // namespace

DECODE_FORMATTER(x25_clear_cause)
{
    (void)param;
    return CauseName(context, arg, offset, "Clear Cause");
}

DECODE_FORMATTER(x25_reset_cause)
{
    (void)param;
    return CauseName(context, arg, offset, "Reset Cause");
}

DECODE_FORMATTER(x25_restart_cause)
{
    (void)param;
    return CauseName(context, arg, offset, "Restart Cause");
}

DECODE_FORMATTER(x25_diagnostic)
{
    (void)param;
    return CauseName(context, arg, offset, "Diagnostic");
}

DECODE_FORMATTER(frmr_rejected_type)
{
    (void)param;
    (void)arg;
    // Only the first byte is classified, including in extended FRMR frames where the rejected
    // control field is two bytes.
    std::uint8_t control = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    print_value_name(context, &rejected_types, ControlType(control), "Rejected control field type");
    return 0;
}

DECODE_FORMATTER(lapb_i_seq)
{
    (void)param;
    (void)arg;
    // The I-frame control byte is at offset 1, after the address byte.
    return Modulo8Sequence(context, offset, FRAME_LABELS, 'P');
}

DECODE_FORMATTER(lapbe_i_seq)
{
    (void)param;
    (void)arg;
    return Modulo128Sequence(context, offset, FRAME_LABELS, 'P');
}

DECODE_FORMATTER(llc2_i_seq)
{
    (void)param;
    (void)arg;
    // Bit 0 of the source service access point: 0 command (poll), 1 response (final).
    bool response = (context->u8(offset - 1) & 1) != 0;
    // The field sits at offset 2, so the source SAP read above is byte 1. If that byte is missing,
    // nothing is shown.
    if (context->short_read)
    {
        return 0;
    }
    // The labels are built for each call because the poll/final name depends on the frame's source
    // SAP.
    SequenceLabels labels = {"N(s)", "N(r)", response ? "Final" : "Poll"};
    return Modulo128Sequence(context, offset, labels, response ? 'F' : 'P');
}

DECODE_FORMATTER(x25_data_seq)
{
    (void)param;
    (void)arg;
    // Data packets keep their sequence byte at offset 2, after the GFI/LCN bytes.
    return Modulo8Sequence(context, offset, PACKET_LABELS, 'M');
}

DECODE_FORMATTER(x25e_data_seq)
{
    (void)param;
    (void)arg;
    return Modulo128Sequence(context, offset, PACKET_LABELS, 'M');
}

// param is the offset of the control byte: 1 for LAPB after the address byte, 2 for LLC2 after the
// two SAP bytes.
std::uint32_t hdlc_control_type(decode_ctx_t* context, std::uint32_t param)
{
    return ControlType(context->u8(static_cast<int>(param)));
}

// The GFI is at param and the packet type two bytes later, after the LCN byte.
std::uint32_t x25_packet_type(decode_ctx_t* context, std::uint32_t param)
{
    int at = static_cast<int>(param);
    std::uint8_t gfi = context->u8(at);
    std::uint8_t type = context->u8(at + 2);
    bool modulo128 = (gfi & 0x20) != 0;
    // A data packet (bit 0 clear) gives 0, or 4 in modulo 128.
    if ((type & 0x01) == 0)
        return modulo128 ? 4 : 0; // data packet
    // Types with bit 0x02 or 0x10 set select by their own value: call request 0x0B gives 11, clear
    // 0x13 gives 19 and diagnostic 0xF1 gives 241.
    if ((type & 0x12) != 0)
        return type;
    // For RR, RNR and REJ, modulo 8 masks off P(r) in bits 5-7, so 0x41 gives 1. Modulo 128
    // doubles the type, so 0x05 gives 10, kept apart from modulo 8's 5.
    return modulo128 ? type * 2u : type & 0x1Fu; // RR, RNR, REJ
}

namespace
{

// ---- Frame tables -----------------------------------------------------------------------------------

constexpr decode_field_t LAPB_I_FIELDS[] = {{1, lapb_i_seq, 0, nullptr, DETAIL_BRIEF}};
constexpr decode_field_t LAPBE_I_FIELDS[] = {{1, lapbe_i_seq, 0, nullptr, DETAIL_BRIEF}};
constexpr decode_field_t LLC2_I_FIELDS[] = {{2, llc2_i_seq, 0, nullptr, DETAIL_BRIEF}};
// N(r) is read from bits 5-7 of the one-byte control.
constexpr decode_field_t LAPB_S_FIELDS[] = {
    {1, fmt_u8_bits3, 5, "N(r)", DETAIL_BRIEF},
    {1, fmt_u8_hex_nonzero, ~0x10u, "Poll/Final", DETAIL_VERBOSE},
};
// Extended supervisory control is two bytes from c, with N(r) in bits 1-7 and poll/final in bit 0
// of the second byte. c is the control byte's offset: 1 for LAPBE, 2 for LLC2.
#define EXTENDED_S_FIELDS(name, c)                                                                           \
    constexpr decode_field_t name[] = {                                                                      \
        {c + 1, fmt_u8_shift7, 1, "N(r)", DETAIL_BRIEF},                                                     \
        {c + 1, fmt_u8_hex_nonzero, ~0x01u, "Poll/Final", DETAIL_VERBOSE},                                   \
    }
EXTENDED_S_FIELDS(LAPBE_S_FIELDS, 1);
EXTENDED_S_FIELDS(LLC2_S_FIELDS, 2);
#undef EXTENDED_S_FIELDS
// FRMR information follows the control byte at 1. The rejected control is at 2, V(s) and V(r) are
// in bits 1-3 and 5-7 of byte 3, and the reason bits are in the low nibble of byte 4.
constexpr decode_field_t LAPB_FRMR_FIELDS[] = {
    {2, fmt_u8_hex, 0, "Rejected control field", DETAIL_BRIEF},
    {2, frmr_rejected_type, 0, nullptr, DETAIL_VERBOSE},
    {3, fmt_u8_bits3, 1, "V(s)", DETAIL_VERBOSE},
    {3, fmt_u8_bits3, 5, "V(r)", DETAIL_VERBOSE},
    {3, fmt_u8_hex_nonzero, ~0x10u, "Response rejected", DETAIL_VERBOSE},
    {4, fmt_list_bits0_3, 17, reject_reasons, DETAIL_BRIEF},
};
// The extended FRMR has a two-byte rejected control at c+1, V(s) at c+3, V(r) and the
// response-rejected bit at c+4, and the reason at c+5.
#define EXTENDED_FRMR_FIELDS(name, c)                                                                        \
    constexpr decode_field_t name[] = {                                                                      \
        {c + 1, fmt_u16be_hex, 0, "Rejected control field", DETAIL_BRIEF},                                   \
        {c + 1, frmr_rejected_type, 0, nullptr, DETAIL_VERBOSE},                                             \
        {c + 3, fmt_u8_shift7, 1, "V(s)", DETAIL_VERBOSE},                                                   \
        {c + 4, fmt_u8_shift7, 1, "V(r)", DETAIL_VERBOSE},                                                   \
        {c + 4, fmt_u8_hex_nonzero, ~0x01u, "Response rejected", DETAIL_VERBOSE},                            \
        {c + 5, fmt_list_bits0_3, 17, reject_reasons, DETAIL_BRIEF},                                         \
    }
EXTENDED_FRMR_FIELDS(LAPBE_FRMR_FIELDS, 1);
EXTENDED_FRMR_FIELDS(LLC2_FRMR_FIELDS, 2);
#undef EXTENDED_FRMR_FIELDS
// XID information follows the one-byte control at 2: a format ID checked against 0x81, the LLC
// class, and the window shifted right one bit.
constexpr decode_field_t LLC2_XID_FIELDS[] = {
    {3, fmt_expect_u8, 0x81, "Format ID", DETAIL_VERBOSE},
    {4, fmt_list_u8, 6, llc_classes, DETAIL_VERBOSE},
    {5, fmt_u8_shift7, 1, "Window", DETAIL_BRIEF},
};

// One frame table: the consumed lengths of information, supervisory,
// unnumbered and frame-reject frames.
#define FRAME_ENTRIES(level, i_fields, s_fields, frmr_fields, i_length, s_length, u_length, frmr_length)     \
    {0, "Information frame", i_fields, {sel_const, i_length}, &x25_packet_table, level, "I "},               \
        {1, "Receiver Ready", s_fields, {sel_const, s_length}, nullptr, level, "RR"},                        \
        {5, "Receiver Not Ready", s_fields, {sel_const, s_length}, nullptr, level, "RNR"},                   \
        {9, "Reject frame", s_fields, {sel_const, s_length}, nullptr, level, "REJ"},                         \
        {15, "Disconnect Mode", {}, {sel_const, u_length}, nullptr, level, "DM"},                            \
        {47, "Set Asynchronous Balanced Mode", {}, {sel_const, u_length}, nullptr, level, "SABM"},           \
        {67, "Disconnect", {}, {sel_const, u_length}, nullptr, level, "DISC"},                               \
        {99, "Unnumbered acknowledge", {}, {sel_const, u_length}, nullptr, level, "UA"},                     \
        {111, "SABME frame", {}, {sel_const, u_length}, nullptr, level, "SABME"},                            \
    {                                                                                                        \
        135, "Frame Reject", frmr_fields, {sel_const, frmr_length}, nullptr, level, "FRMR"                   \
    }
constexpr decode_entry_t LAPB_ENTRIES[] = {
    FRAME_ENTRIES(LEVEL_LAPB, LAPB_I_FIELDS, LAPB_S_FIELDS, LAPB_FRMR_FIELDS, 2, 2, 2, 5),
};
constexpr decode_entry_t LAPBE_ENTRIES[] = {
    FRAME_ENTRIES(LEVEL_LAPBE, LAPBE_I_FIELDS, LAPBE_S_FIELDS, LAPBE_FRMR_FIELDS, 3, 3, 2, 7),
};
constexpr decode_entry_t LLC2_ENTRIES[] = {
    FRAME_ENTRIES(LEVEL_LLC2, LLC2_I_FIELDS, LLC2_S_FIELDS, LLC2_FRMR_FIELDS, 4, 4, 3, 8),
    {175, "XID frame", LLC2_XID_FIELDS, {len_rest, 0}, nullptr, LEVEL_LLC2, "XID"},
};
#undef FRAME_ENTRIES

// ---- Router contexts: the side and the modulus, then the address byte ------------------------------

#define ADDRESS_ENTRIES(name, one, three, frames)                                                            \
    constexpr decode_entry_t name[] = {                                                                      \
        {1, one, {}, {sel_const, 0}, &frames, 0},                                                            \
        {3, three, {}, {sel_const, 0}, &frames, 0},                                                          \
    }
// Address byte 1 or 3 reads as a command or a response depending on side and direction. Value 1 is
// a command to a receiving DCE and to a transmitting DTE, and a response in the other two tables.
ADDRESS_ENTRIES(LAPB_DCE_RX_ENTRIES, "Command", "Response", lapb_frame_table);
ADDRESS_ENTRIES(LAPBE_DCE_RX_ENTRIES, "Command", "Response", lapbe_frame_table);
ADDRESS_ENTRIES(LAPB_DTE_TX_ENTRIES, "Command", "Response", lapb_frame_table);
ADDRESS_ENTRIES(LAPBE_TX_ENTRIES, "Command", "Response", lapbe_frame_table);
ADDRESS_ENTRIES(LAPB_DTE_RX_ENTRIES, "Response", "Command", lapb_frame_table);
ADDRESS_ENTRIES(LAPBE_RX_ENTRIES, "Response", "Command", lapbe_frame_table);
ADDRESS_ENTRIES(LAPB_DCE_TX_ENTRIES, "Response", "Command", lapb_frame_table);
ADDRESS_ENTRIES(LAPBE_DCE_TX_ENTRIES, "Response", "Command", lapbe_frame_table);
#undef ADDRESS_ENTRIES

// Keyed by the address byte at offset 0; the frame table reached from there reads the control
// byte.
constexpr decode_table_t lapb_dce_rx_table = {0, sel_u8, LAPB_DCE_RX_ENTRIES, "LAPB DCE rx frame"};
constexpr decode_table_t lapb_dte_rx_table = {0, sel_u8, LAPB_DTE_RX_ENTRIES, "LAPB DTE rx frame"};
constexpr decode_table_t lapbe_dce_rx_table = {0, sel_u8, LAPBE_DCE_RX_ENTRIES, "LAPBE DCE rx frame"};
constexpr decode_table_t lapbe_rx_table = {0, sel_u8, LAPBE_RX_ENTRIES, "LAPBE rx frame"};
constexpr decode_table_t lapb_dce_tx_table = {0, sel_u8, LAPB_DCE_TX_ENTRIES, "LAPB DCE tx frame"};
constexpr decode_table_t lapb_dte_tx_table = {0, sel_u8, LAPB_DTE_TX_ENTRIES, "LAPB DTE tx frame"};
constexpr decode_table_t lapbe_dce_tx_table = {0, sel_u8, LAPBE_DCE_TX_ENTRIES, "LAPBE DCE tx frame"};
constexpr decode_table_t lapbe_tx_table = {0, sel_u8, LAPBE_TX_ENTRIES, "LAPBE tx frame"};

#define CONTEXT_ENTRIES(name, dce8, dte8, dce128, dte128)                                                    \
    constexpr decode_entry_t name[] = {                                                                      \
        {0, "DCE - Modulo 8", {}, {sel_const, 0}, &dce8, 0},                                                 \
        {1, "DTE - Modulo 8", {}, {sel_const, 0}, &dte8, 0},                                                 \
        {2, "DCE - Modulo 128", {}, {sel_const, 0}, &dce128, 0},                                             \
        {3, "DTE - Modulo 128", {}, {sel_const, 0}, &dte128, 0},                                             \
    }
// The receive and transmit contexts map the same four side-and-modulus values, taken by sel_word0,
// to their own address tables.
CONTEXT_ENTRIES(RX_CONTEXT_ENTRIES, lapb_dce_rx_table, lapb_dte_rx_table, lapbe_dce_rx_table, lapbe_rx_table);
CONTEXT_ENTRIES(TX_CONTEXT_ENTRIES, lapb_dce_tx_table, lapb_dte_tx_table, lapbe_dce_tx_table, lapbe_tx_table);
#undef CONTEXT_ENTRIES

// ---- Packet layer -----------------------------------------------------------------------------------

#define GFI_FIELDS                                                                                           \
    {0, fmt_u8_bits3, 4, "General Format Identifier", DETAIL_VERBOSE},                                       \
    {                                                                                                        \
        0, fmt_u8_hex_nonzero, ~0x80u, "Q bit", DETAIL_VERBOSE                                               \
    }
#define LCN_FIELD                                                                                            \
    {                                                                                                        \
        0, x25_lcn, 0, nullptr, DETAIL_BRIEF                                                                 \
    }
// Every packet starts with the GFI in bits 4-6 of byte 0, with the Q bit at 0x80. The 12-bit LCN
// comes from bytes 0-1.
constexpr decode_field_t HEADER_FIELDS[] = {GFI_FIELDS, LCN_FIELD};
// The modulo 8 sequence byte is at 2.
constexpr decode_field_t DATA_FIELDS[] = {GFI_FIELDS, LCN_FIELD, {2, x25_data_seq, 0, nullptr, DETAIL_BRIEF}};
// The modulo 128 sequence fills bytes 2-3, which is why this entry consumes 4.
constexpr decode_field_t DATA128_FIELDS[] = {
    GFI_FIELDS, LCN_FIELD, {2, x25e_data_seq, 0, nullptr, DETAIL_BRIEF}};
// P(r) comes from bits 5-7 of byte 2.
constexpr decode_field_t FLOW_FIELDS[] = {GFI_FIELDS, LCN_FIELD, {2, fmt_u8_bits3, 5, "P(r)", DETAIL_BRIEF}};
// The modulo 128 P(r) is in bits 1-7 of byte 3.
constexpr decode_field_t FLOW128_FIELDS[] = {
    GFI_FIELDS, LCN_FIELD, {3, fmt_u8_shift7, 1, "P(r)", DETAIL_BRIEF}};
// The address block starts at byte 3, and any user data after the facilities is dumped as "Call
// data".
constexpr decode_field_t CALL_FIELDS[] = {
    GFI_FIELDS, LCN_FIELD, {3, x25_address_block, 0, "Call data", DETAIL_BRIEF}};
// The clear cause is at 3 and the diagnostic at 4. The address block from 5 appears only in
// verbose output, and its user data is labelled "Clear data".
constexpr decode_field_t CLEAR_FIELDS[] = {
    GFI_FIELDS,
    {0, fmt_u16be_decimal, 0xFFFFF000u, "Logical Channel Number", DETAIL_BRIEF},
    {3, x25_clear_cause, 14, clear_causes, DETAIL_BRIEF},
    {4, x25_diagnostic, 68, diagnostics, DETAIL_BRIEF},
    {5, x25_address_block, 0, "Clear data", DETAIL_VERBOSE},
};
// A nullptr arg means any user data after the facilities is never dumped.
constexpr decode_field_t CLEAR_CONFIRM_FIELDS[] = {
    GFI_FIELDS, LCN_FIELD, {3, x25_address_block, 0, nullptr, DETAIL_VERBOSE}};
// The cause at 3 and the diagnostic at 4 make this packet 5 bytes, which its entry consumes.
constexpr decode_field_t RESET_FIELDS[] = {
    GFI_FIELDS,
    LCN_FIELD,
    {3, x25_reset_cause, 9, reset_causes, DETAIL_VERBOSE},
    {4, x25_diagnostic, 68, diagnostics, DETAIL_VERBOSE},
};
// The diagnostic byte is at 3, and the diagnosed packet's header follows at 4 through the entry's
// next table.
constexpr decode_field_t DIAGNOSTIC_FIELDS[] = {
    GFI_FIELDS,
    {1, fmt_u8_hex_nonzero, 0, "LCN should be 0", DETAIL_VERBOSE},
    {3, x25_diagnostic, 68, diagnostics, DETAIL_VERBOSE},
};
constexpr decode_field_t RESTART_FIELDS[] = {
    GFI_FIELDS,
    LCN_FIELD,
    {3, x25_restart_cause, 5, restart_causes, DETAIL_VERBOSE},
    {4, x25_diagnostic, 68, diagnostics, DETAIL_VERBOSE},
};
#undef GFI_FIELDS
#undef LCN_FIELD

// Keys come from x25_packet_type. Data packets consume their 3- or 4-byte header and pass the user
// data to dlink_table.
constexpr decode_entry_t PACKET_ENTRIES[] = {
    {0, "I ", DATA_FIELDS, {sel_const, 3}, &dlink_table, LEVEL_X25},
    {4, "I ", DATA128_FIELDS, {sel_const, 4}, &dlink_table, LEVEL_X25},
    {1, "RR", FLOW_FIELDS, {sel_const, 3}, nullptr, LEVEL_X25},
    {5, "RNR", FLOW_FIELDS, {sel_const, 3}, nullptr, LEVEL_X25},
    {7, "RNR", FLOW_FIELDS, {sel_const, 3}, nullptr, LEVEL_X25},
    {9, "REJ", FLOW_FIELDS, {sel_const, 3}, nullptr, LEVEL_X25},
    {2, "RR", FLOW128_FIELDS, {sel_const, 4}, nullptr, LEVEL_X25},
    {10, "RNR", FLOW128_FIELDS, {sel_const, 4}, nullptr, LEVEL_X25},
    {14, "RNR", FLOW128_FIELDS, {sel_const, 4}, nullptr, LEVEL_X25},
    {18, "REJ", FLOW128_FIELDS, {sel_const, 4}, nullptr, LEVEL_X25},
    {11, "Call Request/Incoming call", CALL_FIELDS, {len_rest, 0}, nullptr, LEVEL_X25},
    {15, "Call Accept/Connect", CALL_FIELDS, {len_rest, 0}, nullptr, LEVEL_X25},
    {19, "Clear Request/Indication", CLEAR_FIELDS, {len_rest, 0}, nullptr, LEVEL_X25},
    {23, "Clear Confirm", CLEAR_CONFIRM_FIELDS, {len_rest, 0}, nullptr, LEVEL_X25},
    {27, "Reset Request/Indication", RESET_FIELDS, {sel_const, 5}, nullptr, LEVEL_X25},
    {31, "Reset Confirm", HEADER_FIELDS, {sel_const, 3}, nullptr, LEVEL_X25},
    {35, "Interrupt", HEADER_FIELDS, {sel_const, 3}, nullptr, LEVEL_X25},
    {39, "Interrupt Confirm", HEADER_FIELDS, {sel_const, 3}, nullptr, LEVEL_X25},
    // The diagnosed packet's header follows as another packet.
    {241, "Diagnostic", DIAGNOSTIC_FIELDS, {sel_const, 4}, &x25_packet_table, LEVEL_X25},
    {251, "Restart Request/Indication", RESTART_FIELDS, {sel_const, 5}, nullptr, LEVEL_X25},
    {255, "Restart Confirm", HEADER_FIELDS, {sel_const, 3}, nullptr, LEVEL_X25},
};

} // namespace

// The selector offset is the control byte's offset, which hdlc_control_type receives as param.
constexpr decode_table_t lapb_frame_table = {1, hdlc_control_type, LAPB_ENTRIES, "LAPB frame"};
constexpr decode_table_t lapbe_frame_table = {1, hdlc_control_type, LAPBE_ENTRIES, "LAPBE frame"};
constexpr decode_table_t llc2_frame_table = {2, hdlc_control_type, LLC2_ENTRIES, "LLC2 packet"};
// sel_word0 yields the side-and-modulus context value, 0 to 3.
constexpr decode_table_t lapb_rx_context_table = {0, sel_word0, RX_CONTEXT_ENTRIES, "Context(rx)"};
constexpr decode_table_t lapb_tx_context_table = {0, sel_word0, TX_CONTEXT_ENTRIES, "Context(tx)"};
// The selector offset 0 is where x25_packet_type finds the GFI.
constexpr decode_table_t x25_packet_table = {0, x25_packet_type, PACKET_ENTRIES, "X25L3 packet"};

namespace
{

// All fourteen decode tables this file defines: three frame tables, two contexts, the packet table
// and eight address tables.
const decode_table_t* const TABLES[] = {
    &lapb_frame_table,      &lapbe_frame_table, &llc2_frame_table,  &lapb_rx_context_table,
    &lapb_tx_context_table, &x25_packet_table,  &lapb_dce_rx_table, &lapb_dte_rx_table,
    &lapbe_dce_rx_table,    &lapbe_rx_table,    &lapb_dce_tx_table, &lapb_dte_tx_table,
    &lapbe_dce_tx_table,    &lapbe_tx_table,
};
// All four name lists of this file.
const name_list_t* const LISTS[] = {&reject_reasons, &llc_classes, &called_throughput, &calling_throughput};
const flag_table_t* const FLAG_TABLES[] = {&charging_control};
// All six value tables of this file.
const name_table_t* const VALUE_TABLES[] = {
    &clear_causes, &reset_causes, &restart_causes, &diagnostics, &rejected_types, &address_modifications,
};

} // namespace

// Each array goes in with its std::size count, so the counts follow the arrays.
const decoder_catalogue_t x25_catalogue = {
    "X.25, LAPB and LLC2",  TABLES,       std::size(TABLES),       LISTS, std::size(LISTS), FLAG_TABLES,
    std::size(FLAG_TABLES), VALUE_TABLES, std::size(VALUE_TABLES),
};
