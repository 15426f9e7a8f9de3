// Frame relay as the router traces it: the Q.922 address with its DLCI and
// congestion bits, the link management protocols on the management DLCIs
// (Annex D, Annex A and the joint LMI), Q.933 call control with its
// information elements, the LAPF core frames of the signalling channel, the
// multiprotocol encapsulation after the address on data DLCIs, and the
// records of the router's frame-relay tracepoints.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/chdlc.h"
#include "oxet/engine/decoders/fr.h"
#include "oxet/engine/decoders/hdlc.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/lan.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/ppp.h"
#include "oxet/engine/decoders/x25.h"

#include <iterator>

namespace
{

// Level numbers stamped on the table entries below. Frame-relay entries carry LEVEL_FR, the
// signalling-channel LAPF frames carry LEVEL_LAPF, and each client entry carries the level of the
// protocol table it hands the rest of the frame to.
constexpr std::uint16_t LEVEL_FR = 501;
constexpr std::uint16_t LEVEL_CHDLC = 1006;
constexpr std::uint16_t LEVEL_PPP = 1007;
constexpr std::uint16_t LEVEL_MPI = 1012;
constexpr std::uint16_t LEVEL_LAPF = 1013;
constexpr std::uint16_t LEVEL_802_2 = 2002;
constexpr std::uint16_t LEVEL_IP = 4002;
constexpr std::uint16_t LEVEL_OSI = 4005;

// Element-list variants (the param of fr_information_elements).
constexpr std::uint32_t VARIANT_CALL_CONTROL = 0;
// These equal the kinds fr_frame_kind returns for the ANSI-D, CCITT-A and JOINT entries. Each
// management field list can therefore pass its own kind as the element-list param. PvcStatus uses
// the variant to choose how to read the DLCI.
constexpr std::uint32_t VARIANT_ANNEX_D = 10;
constexpr std::uint32_t VARIANT_ANNEX_A = 12;
constexpr std::uint32_t VARIANT_JOINT = 14;

// The byte at base + offset, or -1 when it is not in the data (no short read).
int ByteAt(decode_ctx_t* context, int offset)
{
    // -1 never equals a byte value, so the comparisons in fr_frame_kind simply fail on a short
    // frame instead of matching by accident.
    return context->has(offset, 1) ? context->data[context->base + offset] : -1;
}

// ---- Name tables ------------------------------------------------------------------------------------

constexpr value_entry_t LMI_MESSAGE_NAMES[] = {
    {117, "Status Enquiry"}, {123, "Status Update"}, {125, "Status"}};
// Names for the message-type byte at offset 5 of a management frame, shown by lmi_message_type.
constexpr name_table_t lmi_message_types = make_name_table(LMI_MESSAGE_NAMES);

// Names for the message-type byte that q933_message finds just after the call reference.
constexpr value_entry_t CALL_CONTROL_MESSAGE_NAMES[] = {
    {1, "Alerting"},    {2, "Call Proceeding"},  {3, "Progress"},
    {5, "Setup"},       {7, "Connect"},          {15, "Connect Acknowledge"},
    {69, "Disconnect"}, {77, "Release"},         {90, "Release Complete"},
    {96, "Segment"},    {117, "Status Enquiry"}, {123, "Status Update"},
    {125, "Status"},
};
constexpr name_table_t call_control_messages = make_name_table(CALL_CONTROL_MESSAGE_NAMES);

// Elements shown with their length and contents in hexadecimal.
constexpr value_entry_t OPTION_ELEMENT_NAMES[] = {
    {0x08, "Cause"},
    {0x14, "Call state"},
    {0x18, "Channel identification"},
    {0x1E, "Progress indicator"},
    {0x20, "Network specific facilities"},
    {0x28, "Display"},
    {0x42, "End-to-end transit delay"},
    {0x44, "Packet layer binary parameters"},
    {0x49, "Link layer protocol parameters"},
    {0x4C, "Connected number"},
    {0x4D, "Connected subaddress"},
    {0x50, "X.213 priority"},
    {0x51, "report type"},
    {0x53, "link integrity verification"},
    {0x57, "PVC status"},
    {0x6D, "Calling party subaddress"},
    {0x71, "Called party subaddress"},
    {0x78, "Transit network selection"},
    {0x7C, "low layer compatibility"},
    {0x7D, "high layer compatibility"},
    {0x7E, "user-user"},
};
// Looked up by ShowElement only for identifiers without a dedicated decoder. An identifier missing
// here is still shown, just without a name.
constexpr name_table_t option_elements = make_name_table(OPTION_ELEMENT_NAMES);

constexpr value_entry_t TRANSFER_CAPABILITY_NAMES[] = {
    {0, "Speech "},       {8, "Unrestricted digital"}, {9, "Restricted digital"},
    {16, "3.1kHz audio"}, {17, "7kHz audio"},          {24, "Video"},
};
// Indexed by the low five bits of the bearer capability's first contents byte.
constexpr name_table_t transfer_capabilities = make_name_table(TRANSFER_CAPABILITY_NAMES);

constexpr value_entry_t TRANSFER_RATE_NAMES[] = {
    {0, "Packet-mode"}, {16, "64kbps"},   {17, "2 x 64kbps"},
    {19, "384kbps"},    {21, "1536kbps"}, {23, "1920kbps"},
};
// Indexed by the low five bits of the mode byte, and again for the optional return rate.
constexpr name_table_t transfer_rates = make_name_table(TRANSFER_RATE_NAMES);

constexpr value_entry_t V110_RATE_NAMES[] = {
    {0, "I.460 E-bit"}, {1, "600bps"},  {2, "1k2bps"},  {3, "2k4bps"},    {4, "3k6bps"},  {5, "4k8bps"},
    {6, "7k2bps"},      {7, "8kbps"},   {8, "9k6bps"},  {9, "14k4bps"},   {10, "16kbps"}, {11, "19k2bps"},
    {12, "32kbps"},     {14, "48kbps"}, {15, "56kbps"}, {21, "134.5bps"}, {22, "100bps"}, {23, "75/1200"},
    {24, "1200/75"},    {25, "50bps"},  {26, "75bps"},  {27, "110bps"},   {28, "150bps"}, {29, "200bps"},
    {30, "300bps"},     {31, "12kbps"},
};
// Indexed by the low five bits of the V.110 rate octet in BearerLayers.
constexpr name_table_t v110_rates = make_name_table(V110_RATE_NAMES);

constexpr value_entry_t PARITY_NAMES[] = {{0, "Odd"}, {2, "Even"}, {3, "None"}, {4, "Space"}, {5, "Mark"}};
// Indexed by the low three bits of the V.110 framing octet.
constexpr name_table_t parities = make_name_table(PARITY_NAMES);

constexpr const char* TRANSFER_MODE_NAMES[] = {" Transfer mode", "Circuit", "Frame", "Packet", "illegal"};
// Lists handed to the fmt_list_bits* helpers, each passed together with its own count so the
// extracted bits index only inside the list.
constexpr name_list_t transfer_modes = make_name_list(TRANSFER_MODE_NAMES);
constexpr const char* STRUCTURE_NAMES[] = {"Structure", "Default", "8kHz integrity",
                                           "illegal",   "illegal", "SDU integrity",
                                           "illegal",   "illegal", "Unstructred"};
constexpr name_list_t structures = make_name_list(STRUCTURE_NAMES);
constexpr const char* CHARACTER_WIDTH_NAMES[] = {"character width", "illegal", "5 bits",
                                                 "7 bits",          "8 bits",  "illegal"};
constexpr name_list_t character_widths = make_name_list(CHARACTER_WIDTH_NAMES);
constexpr const char* STOP_BIT_NAMES[] = {"Stop bits", "illegal", "1", "1.5", "2", "illegal"};
constexpr name_list_t stop_bits = make_name_list(STOP_BIT_NAMES);

constexpr flag_entry_t V110_FLAGS[] = {
    {0, "V.110 flags"},
    {0x02, "Rx flow control"},
    {0x04, "Tx flow control"},
    {0x08, "Rx Network independent clock"},
    {0x10, "Tx Network independent clock"},
    {0x60, "Intermediate rate"},
};
// The 0x60 entry covers a two-bit field rather than a single flag.
constexpr flag_table_t v110_flags = make_flag_table(V110_FLAGS);

constexpr flag_entry_t PVC_STATUS_FLAGS[] = {
    {0, " Flags"}, {0x01, "Congested"}, {0x02, "Active"}, {0x04, "Deleted"}, {0x08, "Added"}, {0x7F, "??"},
};
// Applied to the byte at pos + 4 of a PVC status element, whichever management variant it came
// from.
constexpr flag_table_t pvc_status_flags = make_flag_table(PVC_STATUS_FLAGS);

constexpr const char* NUMBER_TYPE_NAMES[] = {"Type",     "Unknown",          "International",
                                             "National", "Network specific", "Subscriber",
                                             "illegal",  "Abbreviated",      "Reserved"};
constexpr name_list_t number_types = make_name_list(NUMBER_TYPE_NAMES);
constexpr const char* NUMBERING_PLAN_NAMES[] = {" Plan",   "Unknown ",  "E.164 ",   "illegal",
                                                "X.121 ",  "F.69 ",     "illegal",  "illegal",
                                                "illegal", "National ", "Private ", "Reserved"};
constexpr name_list_t numbering_plans = make_name_list(NUMBERING_PLAN_NAMES);
constexpr const char* PRESENTATION_NAMES[] = {" Presentation", "Allowed ", "Restricted ",
                                              "Number not available ", "Reserved "};
constexpr name_list_t presentations = make_name_list(PRESENTATION_NAMES);
constexpr const char* SCREENING_NAMES[] = {" Screening",   "User unscreened ", "User passed ",
                                           "User failed ", "Network ",         "Reserved "};
constexpr name_list_t screenings = make_name_list(SCREENING_NAMES);

// ---- Information elements ---------------------------------------------------------------------------

// The name of a value from a table, under a label (print_value_name).
void NameOf(decode_ctx_t* context, const name_table_t& table, std::uint32_t value, const char* label)
{
    // Lets callers pass the table by reference; the lookup and printing are done by
    // print_value_name.
    print_value_name(context, &table, value, label);
}

// An element is its identifier at pos, its length at pos + 1 and its contents from pos + 2, so the
// report type is the first contents byte. Brief output uses four-letter forms; values other than
// 0–2 print in hex.
void ReportType(decode_ctx_t* context, int pos)
{
    int type = context->u8(pos + 2);
    field_begin(context, "Report Type");
    switch (type)
    {
    case 0:
        context->append("Full");
        break;
    case 1:
        context->append(context->brief() ? "Sqnc" : "Sequence only");
        break;
    case 2:
        context->append(context->brief() ? "Asyn" : "Async PVC status");
        break;
    default:
        context->appendf("Unknown 0x%02X", type);
        break;
    }
}

void SequenceNumbers(decode_ctx_t* context, int pos)
{
    // The element must hold exactly the two sequence numbers. The check reports a mismatch but
    // does not stop the numbers being shown.
    fmt_expect_u8(context, 2, "length", pos + 1);
    if (context->brief())
    {
        // Example: bytes 5 and 4 print as "  5> <4  ", the sender's number first.
        context->appendf("%3d> <%-3d", context->u8(pos + 2), context->u8(pos + 3));
        return;
    }
    field_begin(context, "Sequence numbers");
    fmt_u8_decimal(context, 0, "Mine", pos + 2);
    fmt_u8_decimal(context, 0, " Yours", pos + 3);
}

// For Annex D and Annex A, the DLCI is six bits of the first byte times 16 plus bits 3–6 of the
// second. For example, 0x06 0x40 gives 6 × 16 + 8 = 104. Joint elements carry a plain 16-bit
// big-endian DLCI. In brief mode, few (a short element list) adds the Active flag; otherwise only
// the number is shown.
void PvcStatus(decode_ctx_t* context, int pos, std::uint32_t variant, bool few)
{
    int high = context->u8(pos + 2);
    int low = context->u8(pos + 3);
    int dlci = variant == VARIANT_ANNEX_D || variant == VARIANT_ANNEX_A
                   ? (high & 0x3F) * 16 + (low >> 3 & 0x0F)
                   : high * 256 + low;
    if (context->brief())
    {
        if (few)
        {
            context->appendf("PVC %d%s", dlci, (context->u8(pos + 4) & 0x02) != 0 ? " Active" : "");
        }
        else
        {
            context->appendf("%d", dlci);
        }
        return;
    }
    // Joint elements are six bytes: DLCI, flags at pos + 4, then bandwidth. The 32-bit bandwidth
    // read starts at the flags byte, which is why the 0xFF000000 argument covers its top byte.
    if (variant == VARIANT_JOINT)
    {
        fmt_expect_u8(context, 6, "length", pos + 1);
        field_begin(context, "PVC status");
        fmt_u16be_decimal(context, 0, "DLCI", pos + 2);
        fmt_u32be_udec(context, 0xFF000000u, " Bandwidth", pos + 4);
    }
    else
    {
        field_begin(context, "PVC status");
        context->appendf("DLCI %d", dlci);
    }
    // Shown for every variant, after whichever DLCI line was written.
    fmt_flags8(context, 0, pvc_status_flags, pos + 4);
}

// A value of one byte (bit 7 set) or two (first × 128 + second); pos moves past it.
// last receives the value's final byte.
int CoreValue(decode_ctx_t* context, int& pos, int& last)
{
    // Example: 0x85 gives 5 and consumes one byte. 0x05 0x81 gives 5 × 128 + 1 = 641 and consumes
    // two, with last = 0x81.
    int first = context->u8(pos++);
    if ((first & 0x80) != 0)
    {
        last = first;
        return first & 0x7F;
    }
    last = context->u8(pos++);
    return first * 128 + (last & 0x7F);
}

// The bytes of a sub-field left before one with bit 7 set.
void Undecoded(decode_ctx_t* context, int& pos, int limit, int last)
{
    // A final byte with bit 7 set means the sub-field ended cleanly. Otherwise the bytes up to and
    // including the next one with bit 7 set are printed with that bit masked, never reading at or
    // past limit.
    if ((last & 0x80) != 0 || pos >= limit)
    {
        return;
    }
    field_begin(context, "undecoded field");
    while (pos < limit)
    {
        int byte = context->u8(pos++);
        context->appendf("%02X", byte & 0x7F);
        if ((byte & 0x80) != 0)
        {
            break;
        }
    }
}

// The sub-field table is walked once, in order. Each entry is matched only if its identifier is at
// the current position. Sub-fields must therefore appear in ascending identifier order; bytes
// after a non-matching identifier are not shown.
void CoreParameters(decode_ctx_t* context, int element, int limit)
{
    fmt_option(context, 0, "Link Layer Core Parameters", element);
    struct SubField
    {
        int identifier;
        const char* label;
    };
    static const SubField SUB_FIELDS[] = {
        {9, " Frame Mode Info"},
        {10, " Throughput"},
        {13, " Committed Burst"},
        {14, " Excess Burst"},
        {16, " Committed Burst Magnitude"},
        {17, " Excess Burst Magnitude"},
    };
    // Skips the identifier and length bytes of the element.
    int pos = element + 2;
    for (const SubField& sub : SUB_FIELDS)
    {
        // Bit 7 of an identifier byte is ignored when matching.
        if (pos >= limit || (context->u8(pos) & 0x7F) != sub.identifier)
        {
            continue;
        }
        ++pos;
        context->emit_line();
        field_begin(context, sub.label);
        // Starts as "ended" so that Undecoded prints nothing when no value byte could be read
        // before limit.
        int last = 0x80;
        // Identifiers 16 and 17 hold two three-bit exponents in one byte. For example, 0x1A gives
        // outgoing 10^2 and incoming 10^3.
        if (sub.identifier >= 16)
        {
            int value = context->u8(pos++);
            last = value;
            context->appendf("Outgoing 10^%d, Incoming 10^%d", value & 7, value >> 3 & 7);
        }
        else if (sub.identifier == 10)
        {
            // Throughput bytes carry the magnitude in bits 4–6 and the multiplier's low four bits.
            // A clear bit 7 pulls in a second byte scaling the multiplier by 128. For example,
            // 0x31 0x85 prints "133x10^3".
            for (int direction = 0; direction < 2 && pos < limit; ++direction)
            {
                int first = context->u8(pos++);
                int multiplier = first & 0x0F;
                int magnitude = first >> 4 & 7;
                last = first;
                if ((first & 0x80) == 0 && pos < limit)
                {
                    last = context->u8(pos++);
                    multiplier = multiplier * 128 + (last & 0x7F);
                }
                field_begin(context, direction == 0 ? "Outgoing" : " Incoming");
                context->appendf("%dx10^%d", multiplier, magnitude);
                // Bit 7 set on a direction's last byte means the incoming value is absent.
                if ((last & 0x80) != 0)
                {
                    break;
                }
            }
        }
        else
        {
            // Identifier 9 (frame mode info) carries maximum frame sizes. The burst sub-fields 13
            // and 14 share the same two-value layout with plain labels.
            const char* outgoing = sub.identifier == 9 ? "Outgoing MTU" : "Outgoing";
            const char* incoming = sub.identifier == 9 ? " Incoming MTU" : " Incoming";
            for (int direction = 0; direction < 2 && pos < limit; ++direction)
            {
                int value = CoreValue(context, pos, last);
                field_begin(context, direction == 0 ? outgoing : incoming);
                context->appendf("%d", value);
                if ((last & 0x80) != 0)
                {
                    break;
                }
            }
        }
        // Anything left in the sub-field after the decoded values is dumped.
        Undecoded(context, pos, limit, last);
    }
}

// The layer octets of a bearer capability from pos, each only inside the element.
void BearerLayers(decode_ctx_t* context, int pos, int limit)
{
    // Advances at past bytes up to and including the first one with bit 7 set, or up to limit.
    auto skipToLast = [context, limit](int& at)
    {
        while (at < limit && (context->u8(at++) & 0x80) == 0)
        {
        }
    };
    // Each octet's layer number sits in bits 5–6. A layer-0 octet ends the scan; every other
    // branch advances pos, so the loop always progresses.
    while (pos < limit)
    {
        int octet = context->u8(pos);
        int layer = octet >> 5 & 3;
        // pos + 1 < limit keeps the V.110 rate octet inside the element. A layer-1 octet with bit
        // 7 set has no follow-on octets and takes the skip branch.
        if (layer == 1 && (octet & 0x1F) == 1 && (octet & 0x80) == 0 && pos + 1 < limit)
        {
            // V.110: rate, then (each while the previous byte's bit 7 is clear) flags, framing, modem.
            int at = pos + 1;
            // The rate octet's low five bits are the rate; bits 6 and 5 are the async and in-band
            // negotiation indicators.
            int rate = context->u8(at);
            context->emit_line();
            NameOf(context, v110_rates, rate & 0x1F, "V.110 rate");
            fmt_u8_hex_nonzero(context, ~0x40u, " Async", at);
            fmt_u8_hex_nonzero(context, ~0x20u, " In-band negotiation", at);
            int previous = rate;
            // Up to three follow-on octets are read, each only while the previous octet's
            // extension bit is clear and the next byte is inside the element.
            for (int step = 0; step < 3 && (previous & 0x80) == 0 && at + 1 < limit; ++step)
            {
                ++at;
                previous = context->u8(at);
                context->emit_line();
                if (step == 0)
                {
                    fmt_flags8(context, 0, v110_flags, at);
                }
                else if (step == 1)
                {
                    NameOf(context, parities, previous & 7, "Parity");
                    fmt_list_bits3_4(context, character_widths.count, character_widths, at);
                    fmt_list_bits5_6(context, stop_bits.count, stop_bits, at);
                }
                else
                {
                    field_begin(context,
                                (previous & 0x40) != 0 ? "Full duplex modem type" : "Half duplex modem type");
                    context->appendf("0x%02X", previous & 0x3F);
                }
            }
            // Decoding resumes after the last V.110 octet read.
            pos = at + 1;
        }
        else if (layer == 1 || layer == 3)
        {
            skipToLast(pos);
        }
        else if (layer == 2)
        {
            context->emit_line();
            field_begin(context, " Layer 2 protocol");
            // Low five bits of 0x0E are named "Full Q.922"; every other value gets the Annex A
            // name.
            context->append((octet & 0x1F) == 0x0E ? "Full Q.922" : "Annex A/Q.922");
            skipToLast(pos);
        }
        else
        {
            return;
        }
    }
}

// Only a first contents byte with bit 7 set and bits 5–6 zero is decoded further, and only when
// the mode byte is inside the element. Otherwise just the generic option line is shown.
void BearerCapability(decode_ctx_t* context, int element, int limit)
{
    fmt_option(context, 0, "Bearer capabilities", element);
    int capability = context->u8(element + 2);
    if ((capability & 0xE0) != 0x80 || element + 3 >= limit)
    {
        return;
    }
    // Bits 5–6 of the mode byte give the transfer mode and the low five bits give the rate. A
    // clear bit 7 means a structure octet follows.
    int mode = context->u8(element + 3);
    context->emit_line();
    NameOf(context, transfer_capabilities, capability & 0x1F, " Transfer capability");
    context->emit_line();
    fmt_list_bits5_6(context, transfer_modes.count, transfer_modes, element + 3);
    context->emit_line();
    NameOf(context, transfer_rates, mode & 0x1F, " Transfer rate");
    int pos = element + 4;
    // The structure octet, and then the return-rate octet, are each present only while the
    // previous octet's extension bit is clear.
    if ((mode & 0x80) == 0 && pos < limit)
    {
        int structure = context->u8(pos);
        context->emit_line();
        fmt_list_bits4_6(context, structures.count, structures, pos);
        ++pos;
        if ((structure & 0x80) == 0 && pos < limit)
        {
            context->emit_line();
            NameOf(context, transfer_rates, context->u8(pos) & 0x1F, "Return transfer rate");
            ++pos;
        }
    }
    // Layer octets start wherever the optional octets ended.
    BearerLayers(context, pos, limit);
}

// A type byte of exactly 0x80 skips the type and plan fields. For a calling number whose type byte
// has bit 7 clear, an extra octet holds presentation and screening, so digits start one byte
// later.
void PartyNumber(decode_ctx_t* context, int element, int length, bool calling)
{
    field_begin(context, calling ? "Calling party number" : "Called party number");
    int type = context->u8(element + 2);
    int digits = element + 3;
    if (type != 0x80)
    {
        fmt_list_bits4_6(context, number_types.count, number_types, element + 2);
        fmt_list_bits0_3(context, numbering_plans.count, numbering_plans, element + 2);
        if (calling && (type & 0x80) == 0)
        {
            // Presentation in bits 5-6 (bit 7 is the extension bit), screening in bits 0-1.
            fmt_list_bits5_6(context, presentations.count, presentations, element + 3);
            fmt_list_bits0_1(context, screenings.count, screenings, element + 3);
            ++digits;
        }
    }
    // Digits run to the element's end. For example, a calling element of length 5 with type 0x21
    // has digits at element + 4 and a count of 3.
    int count = element + 2 + length - digits;
    if (count > 0)
    {
        fmt_text(context, static_cast<std::uint32_t>(count), nullptr, digits);
    }
}

void ShowElement(decode_ctx_t* context, int pos, int identifier, int length, std::uint32_t variant, bool few)
{
    // One past the element's last byte. Every sub-decoder stops reading there.
    int limit = pos + 2 + length;
    switch (identifier)
    {
    case 0x01:
        ReportType(context, pos);
        return;
    case 0x03:
        SequenceNumbers(context, pos);
        return;
    case 0x04:
        BearerCapability(context, pos, limit);
        return;
    case 0x07:
        PvcStatus(context, pos, variant, few);
        return;
    case 0x19:
        field_begin(context, "DLCI");
        // Same 10-bit layout as the Annex D PVC status DLCI.
        context->appendf("%d", (context->u8(pos + 2) & 0x3F) * 16 + (context->u8(pos + 3) >> 3 & 0x0F));
        return;
    case 0x48:
        CoreParameters(context, pos, limit);
        return;
    case 0x6C:
    case 0x70:
        PartyNumber(context, pos, length, identifier == 0x6C);
        return;
    default:
        break;
    }
    // An identifier missing from option_elements gets an empty argument, so fmt_option shows it
    // without a name.
    const char* label = value_lookup(0, &option_elements, static_cast<std::uint32_t>(identifier));
    fmt_option(context, 0, label != nullptr ? decode_arg_t(label) : decode_arg_t(), pos);
}

} // namespace

// ---- Selector and formatters ----------------------------------------------------------------------

std::uint32_t fr_frame_kind(decode_ctx_t* context, std::uint32_t param)
{
    (void)param;
    // Returns the FRAME_ENTRIES key for the frame. An empty frame gives 0.
    int b0 = context->u8(0);
    if (context->short_read)
    {
        return 0;
    }
    int b1 = ByteAt(context, 1);
    // A first byte of 0 or 2 with 0x01 after it is the two-byte address of DLCI 0, the signalling
    // channel. Byte 2 is then the LAPF control byte.
    if ((b0 == 0 || b0 == 2) && b1 == 1)
    {
        int b2 = ByteAt(context, 2);
        if (b2 >= 0 && b2 != 3)
        {
            // Any control other than 3 is a LAPF frame. Bit 0 clear means an information frame
            // (16). Otherwise the 0x10 bit is cleared so that poll and final versions share one
            // key. For example, 0x73 becomes 99 (UA) and 0x7F becomes 111 (SABME).
            return (b2 & 1) == 0 ? 16 : static_cast<std::uint32_t>(b2 & ~0x10);
        }
        int b5 = ByteAt(context, 5);
        // A UI frame is management only with discriminator 8, a zero call reference, message type
        // 0x7D or 0x75, and byte 6 picking the variant. Any other UI frame on DLCI 0 falls through
        // to the address-length checks.
        if (b2 == 3 && ByteAt(context, 3) == 8 && ByteAt(context, 4) == 0 && (b5 == 0x7D || b5 == 0x75))
        {
            int b6 = ByteAt(context, 6);
            if (b6 == 0x95)
                return 10;
            if (b6 == 0x51)
                return 12;
        }
    }
    // The two address bytes decode in fr_dlci to 63 × 16 + 15 = 1023. The next three bytes must
    // match exactly for the JOINT entry.
    static const int JOINT[] = {0xFC, 0xF1, 0x03, 0x09, 0x00};
    bool joint = true;
    for (int index = 0; index < 5 && joint; ++index)
    {
        joint = ByteAt(context, index) == JOINT[index];
    }
    if (joint)
    {
        return 14;
    }
    // Each address byte has bit 0 set only on its last byte. The first byte with that bit set
    // gives the address length: keys 0, 2, 4 and 6 for one, two, three and four or more bytes.
    if ((b0 & 1) != 0)
        return 0;
    if ((context->u8(1) & 1) != 0)
        return 2;
    if ((context->u8(2) & 1) != 0)
        return 4;
    return 6;
}

// Each extra address byte is read only after the previous one's bit 0 was clear. A read past the
// data stops with nothing shown. A one-byte address shows only its six DLCI bits, always as a
// command. For example, 0x18 0x49 shows "100 Command FECN".
DECODE_FORMATTER(fr_dlci)
{
    (void)param;
    int b0 = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    int dlci = b0 >> 2;
    bool response = false;
    int congestion = 0;
    if ((b0 & 1) == 0)
    {
        int b1 = context->u8(offset + 1);
        if (context->short_read)
        {
            return 0;
        }
        response = (b0 & 0x02) != 0;
        // The congestion bits (DE 0x02, BECN 0x04, FECN 0x08) are always taken from the second
        // byte. A one-byte address leaves them zero.
        congestion = b1;
        dlci = (b0 >> 2) * 16 + (b1 >> 4);
        if ((b1 & 1) == 0)
        {
            int b2 = context->u8(offset + 2);
            if (context->short_read)
            {
                return 0;
            }
            // For example, 0x04 0x10 0x05 gives (1 << 10) | (1 << 6) | 1 = 1089.
            if ((b2 & 1) != 0)
            {
                // Three bytes: D/C set means the last byte carries no DLCI bits.
                if ((b2 & 0x02) == 0)
                    dlci = (b0 >> 2) << 10 | (b1 >> 4) << 6 | b2 >> 2;
            }
            else
            {
                int b3 = context->u8(offset + 3);
                if (context->short_read)
                {
                    return 0;
                }
                // In four-byte addresses, D/C set in the last byte leaves 17 DLCI bits. Clear, it
                // adds six more for 23 bits: 6 + 4 + 7 + 6.
                if ((b3 & 0x02) != 0)
                    dlci = (b0 >> 2) << 11 | (b1 >> 4) << 7 | b2 >> 1;
                else
                    dlci = (b0 >> 2) << 17 | (b1 >> 4) << 13 | (b2 >> 1) << 6 | b3 >> 2;
            }
        }
    }
    // The label comes from the field table's argument ("DLCI").
    field_begin(context, arg.label());
    context->appendf("%d %s", dlci,
                     context->brief() ? (response ? "R" : "C") : (response ? "Response" : "Command"));
    if ((congestion & 0x02) != 0)
        context->append(" DE");
    if ((congestion & 0x04) != 0)
        context->append(" BECN");
    if ((congestion & 0x08) != 0)
        context->append(" FECN");
    return 0;
}

DECODE_FORMATTER(lmi_message_type)
{
    (void)param;
    (void)arg;
    // Nothing is shown when the byte is past the data.
    std::uint8_t type = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    NameOf(context, lmi_message_types, type, "Message type");
    return 0;
}

DECODE_FORMATTER(fr_information_elements)
{
    (void)arg;
    // Decided once for the whole list. A list under 32 bytes lets brief PVC status show its Active
    // flag.
    bool few = context->remaining(offset) < 32;
    // Elements start on a fresh line, away from the header fields already written.
    context->flush_line();
    for (int pos = offset; context->remaining(pos) > 0;)
    {
        int identifier = context->u8(pos);
        // Bytes with bit 7 set are single-byte elements with no length. 0xA1 gets its own name.
        if ((identifier & 0x80) != 0)
        {
            fmt_u8_hex(context, 0, identifier == 0xA1 ? "Sending complete" : "Single byte code", pos);
            context->emit_line();
            ++pos;
            continue;
        }
        // An element reaching past the data ends the list with the truncated report.
        int needed = context->has(pos, 2) ? 2 + context->u8(pos + 1) : 2;
        if (!context->has(pos, needed))
        {
            if (context->verbose())
            {
                check_remaining(context, needed, 0, pos);
                context->emit_line();
            }
            break;
        }
        // param carries the management variant, or VARIANT_CALL_CONTROL from q933_message.
        ShowElement(context, pos, identifier, needed - 2, param, few);
        context->emit_line();
        pos += needed;
    }
    return 0;
}

DECODE_FORMATTER(q933_message)
{
    (void)param;
    // offset is the call reference's length byte. The reference is shown as counted hex, and the
    // message type follows its value bytes.
    int length = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    fmt_counted_hex(context, 0, arg, offset);
    context->emit_line();
    // For example, a one-byte reference at offset 1 puts the message type at 3 and the elements
    // from 4.
    int type = offset + 1 + length;
    std::uint8_t message = context->u8(type);
    if (context->short_read)
    {
        check_remaining(context, 1, 0, type);
        context->emit_line();
        return 0;
    }
    NameOf(context, call_control_messages, message, "Message Type");
    context->emit_line();
    if (context->verbose())
    {
        // Elements are decoded only in verbose mode, starting right after the message type.
        fr_information_elements(context, VARIANT_CALL_CONTROL, nullptr, type + 1);
    }
    return 0;
}

DECODE_FORMATTER(lapf_i_seq)
{
    // Information frames use the same two-byte control numbering, so the LAPB extended decoder is
    // reused.
    return lapbe_i_seq(context, param, arg, offset); // the modulo-128 information-frame numbers
}

DECODE_FORMATTER(lapf_s_seq)
{
    (void)param;
    (void)arg;
    // Both control bytes must be present, otherwise nothing is shown.
    const std::uint8_t* control = context->bytes(offset, 2);
    if (control == nullptr)
    {
        return 0;
    }
    if (context->brief())
    {
        field_begin(context, "Seq");
        // The second control byte holds N(r) in bits 1–7 and poll/final in bit 0. For example,
        // 0x0B shows "   /5  P".
        context->appendf("   /%-3d%s", control[1] >> 1, (control[1] & 1) != 0 ? "P" : "");
        return 0;
    }
    fmt_u8_shift7(context, 1, "N(r)", offset + 1);
    context->emit_line();
    fmt_u8_hex_nonzero(context, ~0x01u, "Poll/Final", offset + 1);
    return 0;
}

namespace
{

// ---- Tables -----------------------------------------------------------------------------------------

constexpr decode_field_t DLCI_FIELDS[] = {{0, fr_dlci, 0, "DLCI", DETAIL_BRIEF}};
// Address at 0, control at 2, protocol discriminator at 3 and message type at 5. elements is where
// the list starts: 7 for Annex D, which skips the byte 6 that fr_frame_kind checks, and 6 for the
// others.
#define MANAGEMENT_FIELDS(name, elements, variant)                                                           \
    constexpr decode_field_t name[] = {                                                                      \
        {0, fr_dlci, 0, "DLCI", DETAIL_VERBOSE},                                                             \
        {3, fmt_u8_hex, 0, "Protocol", DETAIL_VERBOSE},                                                      \
        {5, lmi_message_type, 0, nullptr, DETAIL_VERBOSE},                                                   \
        {elements, fr_information_elements, variant, nullptr, DETAIL_BRIEF},                                 \
    }
MANAGEMENT_FIELDS(ANNEX_D_FIELDS, 7, VARIANT_ANNEX_D);
MANAGEMENT_FIELDS(ANNEX_A_FIELDS, 6, VARIANT_ANNEX_A);
MANAGEMENT_FIELDS(JOINT_FIELDS, 6, VARIANT_JOINT);
#undef MANAGEMENT_FIELDS
// A two-byte address, then the control bytes from offset 2.
constexpr decode_field_t I_FIELDS[] = {
    {0, fr_dlci, 0, "DLCI", DETAIL_BRIEF},
    {2, lapf_i_seq, 0, nullptr, DETAIL_BRIEF},
};
constexpr decode_field_t S_FIELDS[] = {
    {0, fr_dlci, 0, "DLCI", DETAIL_BRIEF},
    {2, lapf_s_seq, 0, nullptr, DETAIL_BRIEF},
};

constexpr decode_entry_t FRAME_ENTRIES[] = {
    // The other address lengths at frame relay's level too: at level 0 an
    // entry at the top of a record is out of every level range, and its DLCI
    // would never be shown.
    {0, "1-byte DLCI", DLCI_FIELDS, {sel_const, 1}, nullptr, LEVEL_FR},
    {2, "DLCI", DLCI_FIELDS, {sel_const, 2}, &fr_client_table, LEVEL_FR},
    {4, "3-byte DLCI", DLCI_FIELDS, {sel_const, 3}, nullptr, LEVEL_FR},
    {6, "4-byte DLCI", DLCI_FIELDS, {sel_const, 4}, nullptr, LEVEL_FR},
    {10, "ANSI-D", ANNEX_D_FIELDS, {len_rest, 0}, nullptr, LEVEL_FR},
    {12, "CCITT-A", ANNEX_A_FIELDS, {len_rest, 0}, nullptr, LEVEL_FR},
    {14, "JOINT", JOINT_FIELDS, {len_rest, 0}, nullptr, LEVEL_FR},
    {16, "I ", I_FIELDS, {sel_const, 4}, &fr_call_control_table, LEVEL_LAPF},
    {1, "Receiver ready", S_FIELDS, {sel_const, 4}, nullptr, LEVEL_LAPF, "RR"},
    {5, "Receiver not ready", S_FIELDS, {sel_const, 4}, nullptr, LEVEL_LAPF, "RNR"},
    {9, "Reject", S_FIELDS, {sel_const, 4}, nullptr, LEVEL_LAPF, "REJ"},
    {15, "Disconnect mode", {}, {sel_const, 3}, nullptr, LEVEL_LAPF, "DM"},
    {47, "SABM", {}, {sel_const, 3}, nullptr, LEVEL_LAPF, "SABM"},
    {67, "Disconnect", {}, {sel_const, 3}, nullptr, LEVEL_LAPF, "DISC"},
    {99, "Unnumbered acknowledge", {}, {sel_const, 3}, nullptr, LEVEL_LAPF, "UA"},
    {111, "SABME", {}, {sel_const, 3}, nullptr, LEVEL_LAPF, "SABME"},
    {135, "Frame reject", {}, {sel_const, 3}, nullptr, LEVEL_LAPF, "FRMR"},
    {175, "XID frame", {}, {sel_const, 3}, nullptr, LEVEL_LAPF, "XID"},
};

// strip_trailer runs with param 2 as the only field, so the trailer is handled before the frame
// goes on to fr_frame_table.
constexpr decode_field_t STRIP_FIELDS[] = {{0, strip_trailer, 2, nullptr, DETAIL_BRIEF}};
constexpr decode_entry_t CRC_ENTRIES[] = {
    {0, "Strip CRC", STRIP_FIELDS, {sel_const, 0}, &fr_frame_table, LEVEL_FR, ""},
};

// Each listed first byte after the address is handed whole to the Cisco HDLC packet table.
#define CHDLC(value)                                                                                         \
    {                                                                                                        \
        value, "CHDLC", {}, {sel_const, 0}, &chdlc_packet_table, LEVEL_CHDLC                                 \
    }
// Selected by the first byte after the two-byte address.
constexpr decode_entry_t CLIENT_ENTRIES[] = {
    {0xFF, "PPP", {}, {sel_const, 0}, &ppp_packet_table, LEVEL_PPP},
    // The control byte and any pad bytes, then the protocol identifier.
    {0x03, "MPI", {}, {len_skip_zeros, 1}, &fr_mpi_table, LEVEL_MPI},
    CHDLC(0x08),
    CHDLC(0xFE),
    CHDLC(0x06),
    CHDLC(0x60),
    CHDLC(0x80),
    CHDLC(0x81),
    CHDLC(0x65),
    CHDLC(0x42),
};
#undef CHDLC

// Selected by the protocol identifier after the control byte and pads. The SNAP and IP entries
// consume that byte. The OSI entries consume nothing, so the OSI table sees the identifier itself.
constexpr decode_entry_t MPI_ENTRIES[] = {
    {0x80, "SNAPs", {}, {sel_const, 1}, &snap_table, LEVEL_802_2},
    {0x81, "OSI data", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0x82, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0x83, "OSI control", {}, {sel_const, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0xCC, "IP encapsulation", {}, {sel_const, 1}, &ip_packet_table, LEVEL_IP},
};

// Offset 1 is the call reference length, right after the protocol discriminator that selected this
// entry.
constexpr decode_field_t CALL_CONTROL_FIELDS[] = {{1, q933_message, 0, "Call Reference", DETAIL_BRIEF}};
// The only discriminator decoded here is 8. Its field list covers the rest of the frame.
constexpr decode_entry_t CALL_CONTROL_ENTRIES[] = {
    {8, "Q.931", CALL_CONTROL_FIELDS, {len_rest, 0}, nullptr, LEVEL_FR},
};

// Only "data" descends further, into fr_context_table, and it sits at level 0 while the other
// functions stay at LEVEL_FR.
constexpr decode_entry_t FUNCTION_ENTRIES[] = {
    {1, "control", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {2, "control_response", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {3, "Update ARE", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {4, "acpcontrol_response", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {5, "data", {}, {sel_const, 0}, &fr_context_table, 0},
    {6, "lnkstr", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {7, "lnkdwn", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {8, "flush", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {9, "set", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {10, "show", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {11, "open", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {12, "close", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {13, "enable", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {15, "loopback", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {16, "loopback end", {}, {sel_const, 0}, nullptr, LEVEL_FR},
    {17, "reset_line", {}, {sel_const, 0}, nullptr, LEVEL_FR},
};

// Context 0 strips the trailer before decoding the frame. FRMG (16) goes straight to
// fr_frame_table. The level-1 entries show only their name.
constexpr decode_entry_t CONTEXT_ENTRIES[] = {
    {0, "Default", STRIP_FIELDS, {sel_const, 0}, &fr_frame_table, LEVEL_FR, ""},
    {1, "BOOT", {}, {sel_const, 0}, nullptr, 1},
    {2, "RESP", {}, {sel_const, 0}, nullptr, 1},
    {3, "Command", {}, {sel_const, 0}, nullptr, 1},
    {4, "Status", {}, {sel_const, 0}, nullptr, 1},
    {5, "Event", {}, {sel_const, 0}, nullptr, 1},
    {6, "OSI", {}, {sel_const, 0}, &osi_packet_type_table, 0},
    {7, "IP", {}, {sel_const, 0}, &ip_packet_table, 0},
    {8, "BRG", {}, {sel_const, 0}, &bridge_type_table, 0},
    {12, "DLINK", {}, {sel_const, 0}, &dlink_table, 0},
    {16, "FRMG", {}, {sel_const, 0}, &fr_frame_table, 0},
    {17, "CSMACD", {}, {sel_const, 0}, nullptr, 1},
    {18, "MAC Addrs", {}, {sel_const, 0}, nullptr, 1},
    {19, "FDDI", {}, {sel_const, 0}, nullptr, 1},
    {20, "FDDI bridge2", {}, {sel_const, 0}, nullptr, 1},
    {21, "Phase IV", {}, {sel_const, 0}, &phase4_pad_table, 0},
    {22, "StatusV2", {}, {sel_const, 0}, nullptr, 1},
    {23, "IPX", {}, {sel_const, 0}, nullptr, 1},
};

} // namespace

// Only fr_frame_table selects with fr_frame_kind; the client, MPI and call-control tables select
// on a single byte.
constexpr decode_table_t fr_frame_table = {0, fr_frame_kind, FRAME_ENTRIES, "Frame Relay frame"};
// Has only its single Strip CRC entry, which leads back into fr_frame_table.
constexpr decode_table_t fr_crc_table = {0, sel_const, CRC_ENTRIES, "Frame Relay frame"};
constexpr decode_table_t fr_client_table = {0, sel_u8, CLIENT_ENTRIES, "Frame Relay client"};
constexpr decode_table_t fr_mpi_table = {0, sel_u8, MPI_ENTRIES, "MPI demultiplex"};
constexpr decode_table_t fr_call_control_table = {0, sel_u8, CALL_CONTROL_ENTRIES, "Call Control"};
// The only table here built with a nonzero first value, paired with the sel_word1 selector.
constexpr decode_table_t fr_function_table = {0xFFFFFFE0u, sel_word1, FUNCTION_ENTRIES, "Function"};
constexpr decode_table_t fr_context_table = {0, sel_word0, CONTEXT_ENTRIES, "Frame Relay context"};

namespace
{

// Every table defined in this file.
const decode_table_t* const TABLES[] = {
    &fr_frame_table,        &fr_crc_table,      &fr_client_table,  &fr_mpi_table,
    &fr_call_control_table, &fr_function_table, &fr_context_table,
};
const name_list_t* const LISTS[] = {
    &transfer_modes, &structures,      &character_widths, &stop_bits,
    &number_types,   &numbering_plans, &presentations,    &screenings,
};
const flag_table_t* const FLAG_TABLES[] = {&v110_flags, &pvc_status_flags};
const name_table_t* const VALUE_TABLES[] = {
    &lmi_message_types, &call_control_messages,
    &option_elements,   &transfer_capabilities,
    &transfer_rates,    &v110_rates,
    &parities,
};

} // namespace

// Publishes the tables, name lists, flag tables and value tables with their counts, taken with
// std::size so the counts follow the arrays.
const decoder_catalogue_t fr_catalogue = {
    "Frame relay",          TABLES,       std::size(TABLES),       LISTS, std::size(LISTS), FLAG_TABLES,
    std::size(FLAG_TABLES), VALUE_TABLES, std::size(VALUE_TABLES),
};
