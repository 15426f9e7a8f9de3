// HDLC frames of the router's synchronous links (frame kinds, XID
// negotiation with the maker's user-data group), the data-link
// demultiplexing by network-layer protocol identifier that X.25, frame relay
// and the descriptor decoders reuse, and the records of the router's HDLC
// tracepoints: function codes, protocol events with link state changes,
// internal events and negotiation failures.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/hdlc.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/pivel.h"
#include "oxet/engine/decoders/ppp.h"

#include <iterator>

namespace
{

// Level numbers carried as the last member of each table entry below; LEVEL_HDLC tags every entry
// this file decodes itself, the others tag entries that hand off to IP, OSI, Pivel or PPP tables.
constexpr std::uint16_t LEVEL_HDLC = 1005;
constexpr std::uint16_t LEVEL_PPP = 1007;
constexpr std::uint16_t LEVEL_PIVEL = 3002;
constexpr std::uint16_t LEVEL_IP = 4002;
constexpr std::uint16_t LEVEL_OSI = 4005;

// ---- XID groups -------------------------------------------------------------------------------------

// One parameter {identifier, length, value} shown by the group's formatter.
using show_parameter_t = void (*)(decode_ctx_t* context, int pos, int identifier, int length);

// Walks {identifier, length, value} items from first up to limit (both
// offsets from base), one emitted line each; limit is bounded by the data.
// A parameter reaching past the data ends the walk with the truncated report.
// An identifier of 255 ends the items when stopAtEnd is set.
// Returns false when it ended with that report.
bool WalkParameters(decode_ctx_t* context, int first, int limit, show_parameter_t show, bool stopAtEnd)
{
    // Ends any pending line first so that each parameter shown by the loop starts a line of its
    // own.
    context->flush_line();
    // The loop stops at whichever comes first, the caller's limit or the end of the data, so a
    // limit past the data cannot read beyond it.
    int available = context->remaining(0);
    for (int pos = first; pos < limit && pos < available;)
    {
        int identifier = context->u8(pos);
        if (stopAtEnd && identifier == 255)
        {
            return true;
        }
        // Both the two-byte header and the value must be present; for example, a length byte of 5
        // requires bytes pos+2 to pos+6.
        if (!context->has(pos, 2) || !context->has(pos + 2, context->u8(pos + 1)))
        {
            // The truncation report asks for the whole item (2 + length) when the length byte
            // exists, or only for the two header bytes when it does not.
            int needed = context->has(pos, 2) ? 2 + context->u8(pos + 1) : 2;
            check_remaining(context, needed, 0, pos);
            context->emit_line();
            return false;
        }
        int length = context->u8(pos + 1);
        show(context, pos, identifier, length);
        context->flush_line();
        // Steps over the header and the value: a length of 3 moves from pos to pos+5. A zero
        // length still advances by 2, so the walk always progresses.
        pos += length + 2;
    }
    return true;
}

// The value bytes as "%02X" each.
void AppendBytes(decode_ctx_t* context, int pos, int count)
{
    // When bytes returns null the loop never runs and nothing is appended.
    const std::uint8_t* bytes = context->bytes(pos, count);
    for (int index = 0; bytes != nullptr && index < count; ++index)
    {
        context->appendf("%02X", bytes[index]);
    }
}

// A value of length bytes as one big-endian number (the low 32 bits).
std::uint32_t BigEndian(decode_ctx_t* context, int pos, int length)
{
    // A length of 0 yields 0. Longer values keep only their last four bytes because earlier ones
    // shift out; bytes 02 00 give 512.
    std::uint32_t value = 0;
    for (int index = 0; index < length; ++index)
    {
        value = value << 8 | context->u8(pos + index);
    }
    return value;
}

// pos is the start of the item, so the value begins two bytes later, after the identifier and
// length.
void UniqueId(decode_ctx_t* context, int pos, int length)
{
    context->appendf("%d bytes of unique ID ", length);
    AppendBytes(context, pos + 2, length);
}

// In the address group, identifier 1 is a unique ID and identifier 2 a one-byte proposed address.
// An unknown identifier, or an empty identifier 2, falls back to the generic option display.
void ShowAddressParameter(decode_ctx_t* context, int pos, int identifier, int length)
{
    if (identifier == 1)
    {
        UniqueId(context, pos, length);
    }
    else if (identifier == 2 && length >= 1)
    {
        context->appendf("Proposed address 0x%02X", context->u8(pos + 2));
    }
    else
    {
        fmt_option(context, 0, nullptr, pos);
    }
}

// One named bit for AppendBitNames; each name ends in a space so that consecutive names stay
// separated.
struct BitName
{
    std::uint8_t mask;
    const char* name;
};

// Appends the name of every set bit in table order. A value with no listed bits set appends
// nothing.
void AppendBitNames(decode_ctx_t* context, std::uint8_t value, const BitName* names, std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index)
    {
        if ((value & names[index].mask) != 0)
        {
            context->append(names[index].name);
        }
    }
}

constexpr BitName CLASS_BITS[] = {
    {0x01, "Balanced_mode "}, {0x02, "Primary_mode "}, {0x04, "Secondary_mode "}};
// First byte of the proposed-functions value. Bit 0x01 has no entry, so it prints nothing.
constexpr BitName FUNCTION_BITS_1[] = {
    {0x02, "REJ "},
    {0x04, "SREJ "},
    {0x08, "UI "},
    {0x10, "SIM_RIM "},
    {0x20, "UP "},
    {0x40, "basic_address "},
    {0x80, "extended_address "},
};
// Second byte of the proposed-functions value, read only when the length is at least 2.
constexpr BitName FUNCTION_BITS_2[] = {
    {0x01, "delete_resp_I "}, {0x02, "delete_cmd_I "}, {0x04, "modulo_8 "}, {0x08, "modulo_128 "},
    {0x10, "RSET "},          {0x20, "TEST "},         {0x40, "RD "},       {0x80, "16_bit_CRC "},
};
// Third byte, read only when the length is at least 3.
constexpr BitName FUNCTION_BITS_3[] = {{0x01, "32_bit_CRC "}};

// XID parameter-group items. Classes and functions are bit sets, 5 and 6 are frame lengths and 7
// and 8 are windows. A known identifier whose value is too short, or any unknown one, falls back
// to the generic option display.
void ShowParameter(decode_ctx_t* context, int pos, int identifier, int length)
{
    switch (identifier)
    {
    case 1:
        UniqueId(context, pos, length);
        return;
    case 2:
        if (length >= 1)
        {
            context->append("Proposed Classes ");
            AppendBitNames(context, context->u8(pos + 2), CLASS_BITS, std::size(CLASS_BITS));
            return;
        }
        break;
    case 3:
        if (length >= 1)
        {
            context->append("Proposed functions ");
            AppendBitNames(context, context->u8(pos + 2), FUNCTION_BITS_1, std::size(FUNCTION_BITS_1));
            if (length >= 2)
                AppendBitNames(context, context->u8(pos + 3), FUNCTION_BITS_2, std::size(FUNCTION_BITS_2));
            if (length >= 3)
                AppendBitNames(context, context->u8(pos + 4), FUNCTION_BITS_3, std::size(FUNCTION_BITS_3));
            return;
        }
        break;
    case 5:
    case 6:
        // Shows the big-endian value divided by 8: a value of 0x0FA0 (4000) prints as 500. A
        // zero-length value prints 0 instead of taking the fallback.
        context->appendf(identifier == 5 ? "tx I field length  %d" : "rx I field length  %d",
                         static_cast<int>(BigEndian(context, pos + 2, length) / 8));
        return;
    case 7:
    case 8:
        if (length >= 1)
        {
            context->appendf(identifier == 7 ? "tx window %d" : "rx window %d", context->u8(pos + 2));
            return;
        }
        break;
    default:
        break;
    }
    fmt_option(context, 0, nullptr, pos);
}

void ShowUserDataItem(decode_ctx_t* context, int pos, int identifier, int length)
{
    // The walk has already checked with has() that these length bytes are present. Each case below
    // checks that the length covers the bytes it indexes.
    const std::uint8_t* value = context->bytes(pos + 2, length);
    switch (identifier)
    {
    case 1:
        if (length >= 2)
        {
            context->appendf("Protocol ID  0x%02X%02X", value[0], value[1]);
            return;
        }
        break;
    case 2:
        if (length >= 3)
        {
            // Three bytes 1, 2, 3 print as "version  V1.2-3".
            context->appendf("version  V%d.%d-%d", value[0], value[1], value[2]);
            return;
        }
        break;
    case 3:
        if (length >= 4)
        {
            context->appendf("interframe delay  0x%02X%02X%02X%02X ", value[0], value[1], value[2], value[3]);
            return;
        }
        break;
    case 4:
        context->appendf("%d bytes of user data  ", length);
        AppendBytes(context, pos + 2, length);
        return;
    case 5:
        // Singular "byte" only for a length of exactly 1.
        context->appendf("%d byte%s of compression option  ", length, length == 1 ? "" : "s");
        AppendBytes(context, pos + 2, length);
        return;
    default:
        break;
    }
    fmt_option(context, 0, nullptr, pos);
}

// The group's parameters run from +3 to the end of the group (its length at +2).
int GroupParameters(decode_ctx_t* context, int offset, show_parameter_t show)
{
    // The group's own length byte sits at +2 and counts the bytes after the three-byte header: a
    // byte of 10 gives 13, with parameters from offset+3 to offset+13.
    int length = 3 + context->u8(offset + 2);
    // The group's own truncation is reported only when the walk ended normally, so a group is
    // never reported twice.
    if (WalkParameters(context, offset + 3, offset + length, show, false) && !context->has(offset, length))
    {
        // The group itself reaches past the data.
        check_remaining(context, length, 0, offset);
        context->emit_line();
    }
    return 0;
}

} // namespace

// The address group's parameters, shown by ShowAddressParameter. param and arg are unused.
DECODE_FORMATTER(fmt_xid_address_group)
{
    (void)param;
    (void)arg;
    return GroupParameters(context, offset, ShowAddressParameter);
}

// The parameter group's parameters, shown by ShowParameter. param and arg are unused.
DECODE_FORMATTER(fmt_xid_parameter_group)
{
    (void)param;
    (void)arg;
    return GroupParameters(context, offset, ShowParameter);
}

DECODE_FORMATTER(fmt_xid_user_data_group)
{
    (void)param;
    (void)arg;
    // The user data group has no length byte. Its items start after the group's identifier byte
    // and run to the end of the data, stopping early at an identifier of 255.
    WalkParameters(context, offset + 1, context->remaining(0), ShowUserDataItem, true);
    return 0;
}

// ---- Selector and events ------------------------------------------------------------------------------

std::uint32_t sel_hdlc_control(decode_ctx_t* context, std::uint32_t param)
{
    // param is the offset of the control byte; hdlc_frame_table passes 1.
    std::uint8_t control = context->u8(static_cast<int>(param));
    if ((control & 0x01) == 0)
    {
        return 0; // information frame
    }
    if ((control & 0x02) == 0)
    {
        // Only the low nibble is kept, dropping the high bits, so an RNR with any receive count
        // selects key 5.
        return control & 0x0Fu; // supervisory frame
    }
    // Clearing 0x10 removes the poll/final bit: 0x3F (SABM with poll) selects 0x2F, the same key
    // as without it.
    return control & 0xEFu; // unnumbered frame without the poll/final bit
}

namespace
{

// Entry 0 is the list's label and the last entry is "illegal". fmt_hdlc_event adds 1 to the event
// code, so code 0 selects "Initialise Link".
constexpr const char* HDLC_EVENT_NAMES[] = {
    "event",
    "Initialise Link",
    "Rx XID Command",
    "Rx XID Response",
    "Timer Expiry",
    "Stop Link",
    "Rx UA",
    "Rx Mode Set",
    "Rx DISC",
    "Rx DM",
    "Invalid Mode Set",
    "Invalid Frame",
    "Overlength Frame",
    "Retry Exceeded",
    "Rx FRMR",
    "Rx UI",
    "Transmit Data",
    "Unsequenced Data",
    "Rx RR",
    "Rx RR Poll",
    "Rx RR Final",
    "Rx RNR",
    "Rx RNR Poll",
    "Rx RNR Final",
    "Rx REJ",
    "Rx REJ Poll",
    "Rx REJ Final",
    "Holdback Expiry",
    "Buffer Available",
    "Buffer Shortage",
    "I in Sequence",
    "I Repeated",
    "I Rx Window Error",
    "I in Sequence Poll",
    "I Frame REJ Poll",
    "I Repeated Poll",
    "I Frame Final",
    "I Frame REJ Final",
    "I Frame REJ",
    "I Repeated Final",
    "illegal",
};
// Keeps the count fixed at 41.
static_assert(std::size(HDLC_EVENT_NAMES) == 41);
constexpr name_list_t hdlc_events = make_name_list(HDLC_EVENT_NAMES);

// Entry 0 is the list's label. The two states of each record are looked up here by
// print_state_change.
constexpr const char* HDLC_STATE_NAMES[] = {
    "state",
    "RUNNING",
    "LOCAL BUSY",
    "CHECKPOINT",
    "CHECKPOINT with LOCAL BUSY",
    "REMOTE BUSY",
    "REMOTE and LOCAL BUSY",
    "NORMAL mode - REMOTE BUSY",
    "LINECARD L2",
    "NORMAL MODE - RUNNING",
    "OFF",
    "DOWN",
    "IDENTIFY",
    "START_WAIT",
    "FORCE_DISC",
    "STARTING",
    "ERROR",
    "illegal",
};
// Keeps the count fixed at 18.
static_assert(std::size(HDLC_STATE_NAMES) == 18);
constexpr name_list_t hdlc_states = make_name_list(HDLC_STATE_NAMES);

} // namespace

// Works from word0 of the record. Bits 8-15 hold the event code, and bits 4-7 then bits 0-3 hold
// the two states. With param 1 the event name gets its own line before the state change. For
// example, word0 0x0219 names event index 3 "Rx XID Response" and passes states 1 and 9.
DECODE_FORMATTER(fmt_hdlc_event)
{
    (void)arg;
    (void)offset;
    std::uint32_t word = context->word0;
    if (param == 1)
    {
        print_list_name(context, hdlc_events.count, &hdlc_events, (word >> 8 & 0xFF) + 1);
        context->emit_line();
    }
    print_state_change(context, &hdlc_states, word >> 4 & 0x0F, word & 0x0F);
    return 0;
}

namespace
{

// ---- Tables -----------------------------------------------------------------------------------------

constexpr decode_entry_t FRAME_ENTRIES[] = {
    {0, "I frame", {}, {sel_const, 3}, &dlink_table, 0},
    {1, "RR frame", {}, {sel_const, 3}, nullptr, LEVEL_HDLC},
    {3, "UI frame", {}, {sel_const, 2}, &dlink_ui_table, 0},
    {5, "RNR frame", {}, {sel_const, 3}, nullptr, LEVEL_HDLC},
    {9, "REJ frame", {}, {sel_const, 3}, nullptr, LEVEL_HDLC},
    {0x0F, "DM frame", {}, {sel_const, 2}, nullptr, LEVEL_HDLC},
    {0x2F, "SABM frame", {}, {sel_const, 2}, nullptr, LEVEL_HDLC},
    {0x43, "DISC frame", {}, {sel_const, 2}, nullptr, LEVEL_HDLC},
    {0x63, "UA frame", {}, {sel_const, 2}, nullptr, LEVEL_HDLC},
    {0x6F, "SABME frame", {}, {sel_const, 2}, nullptr, LEVEL_HDLC},
    {0x87, "FRMR frame", {}, {sel_const, 2}, nullptr, LEVEL_HDLC},
    {0xAF, "XID frame", {}, {sel_const, 3}, &xid_section_table, LEVEL_HDLC},
};

// Keyed by the byte at offset 0 of the I-frame payload. 0x82 and 0x83 both lead to the OSI packet
// table; 0xCC leads to IP.
constexpr decode_entry_t DLINK_ENTRIES[] = {
    {0x81, "OSI data", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0x82, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0x83, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0xCC, "IP encapsulation", {}, {sel_const, 1}, &ip_packet_table, LEVEL_IP},
};

// Keyed by a little-endian 16-bit value at offset 0, so bytes 01 01 select Pivel and bytes 00 31
// select BRIDGE.
constexpr decode_entry_t DLINK_UI_ENTRIES[] = {
    {0x0101, "Pivel", {}, {sel_const, 2}, &pivel_type_table, LEVEL_PIVEL},
    {0x3100, "BRIDGE", {}, {sel_const, 2}, &ppp_mac_type_table, LEVEL_PPP},
};

// Each XID group is shown by one formatter at the group's start, only at verbose detail.
constexpr decode_field_t ADDRESS_GROUP_FIELDS[] = {{0, fmt_xid_address_group, 0, nullptr, DETAIL_VERBOSE}};
constexpr decode_field_t PARAMETER_GROUP_FIELDS[] = {
    {0, fmt_xid_parameter_group, 0, nullptr, DETAIL_VERBOSE}};
constexpr decode_field_t USER_DATA_GROUP_FIELDS[] = {
    {0, fmt_xid_user_data_group, 0, nullptr, DETAIL_VERBOSE}};
// Keyed by the group's first byte. The address and parameter groups take their length from the
// byte at +2 and then return to this table for the next group. The user data group takes the rest
// of the data and ends the chain.
constexpr decode_entry_t XID_SECTION_ENTRIES[] = {
    {0x41, "Address group", ADDRESS_GROUP_FIELDS, {len_after_counted, 2}, &xid_section_table, LEVEL_HDLC},
    {0x80, "Parameter group", PARAMETER_GROUP_FIELDS, {len_after_counted, 2}, &xid_section_table, LEVEL_HDLC},
    {0xFF, "User data group", USER_DATA_GROUP_FIELDS, {len_rest, 0}, nullptr, LEVEL_HDLC},
};

// The function code is bits 0-3 of word 1, so 16 and 17 are listed as the
// router defines them but no record selects them.
constexpr decode_entry_t FUNCTION_ENTRIES[] = {
    {1, "control", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {2, "control_response", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {3, "acpcontrol", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {4, "acpcontrol_response", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {5, "data", {}, {sel_const, 0}, &hdlc_frame_table, LEVEL_HDLC},
    {6, "lnkstr", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {7, "lnkdwn", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {8, "flush", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {9, "set", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {10, "show", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {11, "open", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {12, "close", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {13, "enable", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {14, "disable", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {15, "loopback", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {16, "loopback end", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {17, "reset_line", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
};

// Protocol events use param 1 (event name plus state change) at offset -1, at brief detail.
constexpr decode_field_t PROTOCOL_EVENT_FIELDS[] = {{-1, fmt_hdlc_event, 1, nullptr, DETAIL_BRIEF}};
constexpr decode_entry_t PROTOCOL_EVENT_ENTRIES[] = {
    {0, "protocol event", PROTOCOL_EVENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_HDLC},
};
// State-change records use param 0 and show only the state change.
constexpr decode_field_t STATE_EVENT_FIELDS[] = {{-1, fmt_hdlc_event, 0, nullptr, DETAIL_BRIEF}};
constexpr decode_entry_t STATE_EVENT_ENTRIES[] = {
    {0, "state change", STATE_EVENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_HDLC},
};

// Keyed directly by word0 of the record, through hdlc_internal_event_table.
constexpr decode_entry_t INTERNAL_EVENT_ENTRIES[] = {
    {0, "Flush sent", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {1, "Flush done", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {2, "unnumbered LPD busy", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {3, "local XID busy", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {4, "flush LPD busy", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {5, "set rejected", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
};

// Also keyed by word0, through hdlc_negotiation_failure_table; codes outside 0-12 match no entry
// here.
constexpr decode_entry_t NEGOTIATION_FAILURE_ENTRIES[] = {
    {0, "Address identifier not unique", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {1, "No response", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {2, "No basic address", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {3, "CRC mismatch", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {4, "Sequence modulus mismatch", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {5, "Max frame size out of range", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {6, "Parameter identifier not unique", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {7, "Protocol id mismatch", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {8, "Version mismatch", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {9, "Negotiation error", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {10, "Link type mismatch", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {11, "UI disallowed", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
    {12, "Mismatched transmission types", {}, {sel_const, 0}, nullptr, LEVEL_HDLC},
};

} // namespace

// The param 1 reaches sel_hdlc_control as the offset of the control byte.
constexpr decode_table_t hdlc_frame_table = {1, sel_hdlc_control, FRAME_ENTRIES, "HDLC packet"};
constexpr decode_table_t dlink_table = {0, sel_u8, DLINK_ENTRIES, "dlink demultiplex"};
constexpr decode_table_t dlink_ui_table = {0, sel_u16le, DLINK_UI_ENTRIES, "dlink UI demultiplex"};
constexpr decode_table_t xid_section_table = {0, sel_u8, XID_SECTION_ENTRIES, "XID section"};
// Only the "data" function code continues into the HDLC frame table; every other code ends at this
// level.
constexpr decode_table_t hdlc_function_table = {0xFFFFFFF0u, sel_word1, FUNCTION_ENTRIES, "Function"};
// Both event tables use sel_const with a single entry keyed 0, so every record goes to that entry.
constexpr decode_table_t hdlc_protocol_event_table = {0, sel_const, PROTOCOL_EVENT_ENTRIES, "HDLC event"};
constexpr decode_table_t hdlc_state_event_table = {0, sel_const, STATE_EVENT_ENTRIES, "HDLC event"};
constexpr decode_table_t hdlc_internal_event_table = {0, sel_word0, INTERNAL_EVENT_ENTRIES,
                                                      "HDLC internal event"};
constexpr decode_table_t hdlc_negotiation_failure_table = {0, sel_word0, NEGOTIATION_FAILURE_ENTRIES,
                                                           "HDLC negotiation failure"};

namespace
{

// Every table and name list in this file is registered through hdlc_catalogue.
const decode_table_t* const TABLES[] = {
    &hdlc_frame_table,
    &dlink_table,
    &dlink_ui_table,
    &xid_section_table,
    &hdlc_function_table,
    &hdlc_protocol_event_table,
    &hdlc_state_event_table,
    &hdlc_internal_event_table,
    &hdlc_negotiation_failure_table,
};
const name_list_t* const LISTS[] = {&hdlc_events, &hdlc_states};

} // namespace

// The catalogue holds its title, the tables and the name lists. Its last two pointer-count pairs
// are left empty.
const decoder_catalogue_t hdlc_catalogue = {
    "HDLC, data-link demultiplexing and XID",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    nullptr,
    0,
    nullptr,
    0,
};
