// PPP: the address and control bytes, the protocol field (one byte under
// protocol-field compression), the link control protocol and the network
// control protocols with their configuration options, bridged LAN frames and
// the records of the router's PPP tracepoints (function codes and state
// changes). Data packets go on to the network-layer decoders.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipv6.h"
#include "oxet/engine/decoders/ipx.h"
#include "oxet/engine/decoders/lan.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/pivel.h"
#include "oxet/engine/decoders/ppp.h"
#include "oxet/engine/decoders/pram.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{

// Level numbers stamped on decode entries. The engine compares an entry's level with a level range
// when deciding what to show (see the note above EVENT_ENTRIES). Only the shown protocol entries
// and tables pick between them.
constexpr std::uint16_t LEVEL_ETHERNET = 1003;
constexpr std::uint16_t LEVEL_PPP = 1007;
constexpr std::uint16_t LEVEL_BRIDGE = 3001;
constexpr std::uint16_t LEVEL_IP = 4002;
constexpr std::uint16_t LEVEL_IPX = 4003;
constexpr std::uint16_t LEVEL_CORVANE = 4004;
constexpr std::uint16_t LEVEL_OSI = 4005;
constexpr std::uint16_t LEVEL_APPLETALK = 4006;

// The two names of the maker's first bridge family: its spanning-tree
// protocol number and its spanning-tree type in the bridging options.
constexpr const char* FIRST_BRIDGE_SPANNING_TREE = "Vesk Bridge Spanning Tree";
// Sits at index 5 of SPANNING_TREE_NAMES, after the heading at index 0. A spanning-tree byte of 4
// therefore names it, just as byte 1 names "None" at index 2.
constexpr const char* FIRST_BRIDGE_TYPE = "Vesk Bridge";

// ---- Option walk --------------------------------------------------------------------------------

// Shows one option of type at pos, length bytes long (at least 2, all inside the data).
using show_option_t = void (*)(decode_ctx_t* context, int pos, int type, int length);

// The option's value in hexadecimal, labelled or (no label) "n bytes of unknown option t".
void Dump(decode_ctx_t* context, int pos, const char* label = nullptr)
{
    // With no label, an empty decode_arg_t is passed, and fmt_option_incl produces the "n bytes of
    // unknown option t" text. Either way the dump covers the whole option starting at pos, header
    // included.
    fmt_option_incl(context, 0, label != nullptr ? decode_arg_t(label) : decode_arg_t(), pos);
}

// A wrong length: the label with the length and what it should be, as a line
// of its own, then the option's bytes unlabelled.
void LengthLine(decode_ctx_t* context, int pos, int length, const char* label, const char* expected)
{
    // Example: an LCP MRU option of length 5 yields the label, then "5 (should be 4)" on its own
    // line, then the five option bytes in hexadecimal.
    field_begin(context, label);
    context->appendf("%d (should be %s)", length, expected);
    context->emit_line();
    Dump(context, pos);
}

// Overload for a numeric expectation. The 16-character buffer holds any int, which is at most 11
// characters plus the terminator, so the text is never cut.
void LengthLine(decode_ctx_t* context, int pos, int length, const char* label, int expected)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", expected);
    LengthLine(context, pos, length, label, text);
}

// Walks the options from offset to the end of the data. A length below 2
// cannot step past the option's own header: the walk ends there. An option
// reaching past the data ends the walk with the truncated report.
void WalkOptions(decode_ctx_t* context, int offset, show_option_t show)
{
    // pos always lands on an option header: it starts at the caller's offset (4 in the
    // OPTION_FIELDS entries, just past code, identifier and length) and advances by each option's
    // own length.
    int pos = offset;
    while (context->remaining(pos) > 0)
    {
        // Reading the type is in bounds here because remaining(pos) > 0 guarantees at least one
        // byte.
        int type = context->u8(pos);
        // Only the type byte is left, with no length byte. The report is given the two bytes a
        // header needs, and the walk stops.
        if (!context->has(pos, 2))
        {
            check_remaining(context, 2, 0, pos);
            context->emit_line();
            return;
        }
        int length = context->u8(pos + 1);
        // A length of 0 would never advance pos and loop forever. A length of 1 would re-read the
        // length byte as the next type. Either way the walk stops with the length in the label.
        if (length < 2)
        {
            // 40 bytes easily hold "Option length %d - abort" for the only values reaching here, 0
            // and 1.
            char label[40];
            std::snprintf(label, sizeof label, "Option length %d - abort", length);
            field_begin(context, label);
            context->emit_line();
            return;
        }
        // The option claims more bytes than remain. Any pending text is finished first, then the
        // shortfall is reported against the claimed length.
        if (!context->has(pos, length))
        {
            context->flush_line();
            check_remaining(context, length, 0, pos);
            context->emit_line();
            return;
        }
        // The show function may read any byte in [pos, pos + length), which the checks above keep
        // inside the data. flush_line then closes the option's text before the next one. Example:
        // bytes 01 04 05 DC 05 06 … show an MRU of 1500 and then continue at the magic-number
        // option 4 bytes on.
        show(context, pos, type, length);
        context->flush_line();
        pos += length;
    }
}

// "Unknown 0x%04X" or the name of a 16-bit protocol at pos.
void ProtocolName(decode_ctx_t* context, int pos, const char* label, std::uint16_t known, const char* name)
{
    // The value is read here rather than passed in, so callers only choose known and name. The
    // name is printed only when both the value matches known and name is non-null. Anything else
    // prints "Unknown 0x" plus four hex digits.
    std::uint16_t value = context->u16be(pos);
    field_begin(context, label);
    if (value == known && name != nullptr)
    {
        context->append(name);
    }
    else
    {
        context->appendf("Unknown 0x%04X", value);
    }
}

// A variable-length value named by a selector byte at +2, shown from +3.
void HexFrom3(decode_ctx_t* context, int pos, int length, const char* label)
{
    // Callers reach this only with length >= 3, so the count is never negative. A length of
    // exactly 3 shows zero value bytes.
    fmt_hex_data(context, static_cast<std::uint32_t>(length - 3), label, pos + 3);
}

// ---- LCP options --------------------------------------------------------------------------------

constexpr flag_entry_t FCS_ALTERNATIVE_FLAGS[] = {
    {0, "FCS Alternatives"}, {0x01, "Null"}, {0x02, "CRC-CCITT"}, {0x04, "CRC_AUTODIN-II"}, {0xFF, "?"},
};
// Used only by LCP option 9, whose single value byte at +2 is rendered against these bit entries.
constexpr flag_table_t fcs_alternatives = make_flag_table(FCS_ALTERNATIVE_FLAGS);

void ShowAccm(decode_ctx_t* context, int pos)
{
    // The 32 characters run from control character 0x00 to 0x1F, one '1' or '0' each.
    field_begin(context, "async control character map");
    // Control characters 0x00-0x1F in order: byte 5 bits 0-7, then bytes 4, 3 and 2.
    for (int byte = 5; byte >= 2; --byte)
    {
        // Byte 5 is the last byte of the big-endian 32-bit map, holding characters 0x00-0x07.
        // Example: bytes 00 00 00 0A give "01010000" first, marking characters 0x01 and 0x03.
        std::uint8_t map = context->u8(pos + byte);
        for (int bit = 0; bit < 8; ++bit)
        {
            // Shift binds tighter than &, so this is (map >> bit) & 1: bit 0 is printed first.
            context->append_char((map >> bit & 1) != 0 ? '1' : '0');
        }
    }
}

void ShowCallback(decode_ctx_t* context, int pos, int length)
{
    // Indexed directly by the operation byte at +2. Slot 5 is nullptr, so operation 5 falls
    // through to the generic dump just like values 7 and above.
    static const char* const OPERATIONS[] = {
        "Callback - authenticate", "Callback - dialing string", "Callback - identifier",
        "Callback - E.164",        "Callback - name",           nullptr,
        "Callback - see CBCP",
    };
    int operation = context->u8(pos + 2);
    // The bound check comes first, so a large operation byte never indexes past the 7-entry array.
    if (operation < static_cast<int>(std::size(OPERATIONS)) && OPERATIONS[operation] != nullptr)
    {
        HexFrom3(context, pos, length, OPERATIONS[operation]);
    }
    else
    {
        Dump(context, pos, "CallBack");
    }
}

void ShowEndpoint(decode_ctx_t* context, int pos, int length)
{
    // The class byte at +2 picks the rendering. Classes 0, 1, 4 and 5 show the rest of the option
    // as hex, 2 shows an IPv4 address from +3, 3 shows a MAC address from +3, and anything else
    // dumps the whole option.
    switch (context->u8(pos + 2))
    {
    case 0:
        HexFrom3(context, pos, length, "MLPPP EndPoint - NULL");
        break;
    case 1:
        HexFrom3(context, pos, length, "MLPPP EndPoint - Local");
        break;
    case 2:
        fmt_ipv4_name_hex(context, 0, "MLPPP EndPoint - IP", pos + 3);
        break;
    case 3:
        fmt_mac(context, 0, "MLPPP EndPoint - MAC", pos + 3);
        break;
    case 4:
        HexFrom3(context, pos, length, "MLPPP EndPoint - magic");
        break;
    case 5:
        HexFrom3(context, pos, length, "MLPPP EndPoint - E.164");
        break;
    default:
        Dump(context, pos, "MLPPP EndPoint discriminator");
        break;
    }
}

// Each known type checks its length first. A fixed-size type accepts only its exact length, and a
// variable one accepts a minimum. A mismatch goes to LengthLine, which still dumps the bytes.
// Types without a case, such as 0, 6 and those above 24, are dumped unlabelled.
void ShowLcpOption(decode_ctx_t* context, int pos, int type, int length)
{
    switch (type)
    {
    // A length of 4 is the 2-byte header plus the 16-bit MRU at +2, shown in decimal.
    case 1:
        if (length == 4)
            fmt_u16be_decimal(context, 0, "Maximum Receive Unit", pos + 2);
        else
            LengthLine(context, pos, length, "MRU option length", 4);
        break;
    case 2:
        if (length == 6)
            ShowAccm(context, pos);
        else
            LengthLine(context, pos, length, "ACCM option length", 6);
        break;
    case 3:
        if (length == 4)
        {
            // The read value is passed as known, so the name alone decides. 0xC023 and 0xC223 get
            // names, and any other value prints as Unknown.
            std::uint16_t protocol = context->u16be(pos + 2);
            ProtocolName(context, pos + 2, "authentication protocol", protocol,
                         protocol == 0xC023   ? "Password Authentication Protocol"
                         : protocol == 0xC223 ? "Challenge Handshake Authentication Protocol"
                                              : nullptr);
        }
        else
            LengthLine(context, pos, length, "Auth length", 4);
        break;
    case 4:
        // Only 0xC025 is named. Any other quality protocol prints as Unknown with its hex value.
        if (length == 4)
            ProtocolName(context, pos + 2, "quality protocol", 0xC025, "Link Quality Report");
        else
            LengthLine(context, pos, length, "LQM length", 4);
        break;
    case 5:
        if (length == 6)
            fmt_u32be_udec(context, 0, "Magic Number", pos + 2);
        else
            LengthLine(context, pos, length, "magic number length", 6);
        break;
    case 7:
        // Options 7, 8, 15 and 18 carry no value: a length of 2 is just the header, so only the
        // label is shown.
        if (length == 2)
            field_begin(context, "protocol field compression");
        else
            LengthLine(context, pos, length, "prot field comp length", 2);
        break;
    case 8:
        if (length == 2)
            field_begin(context, "address and control field compression");
        else
            LengthLine(context, pos, length, "addr/ctrl comp length", 2);
        break;
    case 9:
        // One flag byte at +2, read against fcs_alternatives.
        if (length == 3)
            fmt_flags8(context, 0, fcs_alternatives, pos + 2);
        else
            LengthLine(context, pos, length, "FCS alternatives length", 3);
        break;
    case 10:
        if (length == 3)
            fmt_u8_decimal(context, 0, "Self-Describing-Pad maximum", pos + 2);
        else
            LengthLine(context, pos, length, "Self Decscribing Pad length", 3);
        break;
    case 11:
        // The window byte is at +2, and the remaining length - 3 bytes from +3 form the address.
        // The ">3" text matches the length >= 4 check.
        if (length >= 4)
        {
            field_begin(context, "Numbered mode");
            fmt_u8_decimal(context, 0, "Window", pos + 2);
            fmt_hex_data(context, static_cast<std::uint32_t>(length - 3), " Address", pos + 3);
        }
        else
            LengthLine(context, pos, length, "Numbered mode length", ">3");
        break;
    case 12:
        Dump(context, pos, "Multi-Link-Procedure");
        break;
    case 13:
        // Needs at least the operation byte at +2. ShowCallback then shows length - 3 bytes after
        // it.
        if (length >= 3)
            ShowCallback(context, pos, length);
        else
            LengthLine(context, pos, length, "Callback length", ">2");
        break;
    case 14:
        Dump(context, pos, "Connect-Time");
        break;
    case 15:
        if (length == 2)
            field_begin(context, "Compound Frames");
        else
            LengthLine(context, pos, length, "Compound frames length", 2);
        break;
    case 16:
        Dump(context, pos, "Nominal-Data-Encapsulation");
        break;
    case 17:
        if (length == 4)
            fmt_u16be_decimal(context, 0, "Multilink-MRRU", pos + 2);
        else
            LengthLine(context, pos, length, "MLPPP-MRRU length", 4);
        break;
    case 18:
        if (length == 2)
            field_begin(context, "MLPPP Short SeqNumber Header");
        else
            LengthLine(context, pos, length, "MLPPP Short SeqNumber length", 2);
        break;
    case 19:
        // Needs at least the class byte at +2, which ShowEndpoint switches on.
        if (length >= 3)
            ShowEndpoint(context, pos, length);
        else
            LengthLine(context, pos, length, "MLPPP endpoint length", ">2");
        break;
    case 20:
        Dump(context, pos, "Proprietary");
        break;
    case 21:
        Dump(context, pos, "DCE-Identifier");
        break;
    case 22:
        Dump(context, pos, "Multi-Link-Plus-Procedure");
        break;
    case 23:
        Dump(context, pos, "Link Discriminator for BACP");
        break;
    case 24:
        Dump(context, pos, "LCP-Authentication-Option");
        break;
    default:
        Dump(context, pos);
        break;
    }
}

// ---- Network control protocol options -----------------------------------------------------------

void ShowIpcpOption(decode_ctx_t* context, int pos, int type, int length)
{
    // ADDRESS_LABELS and ADDRESS_LENGTHS are parallel and indexed by type - 129. Their order must
    // stay 129 primary DNS, 130 primary NBNS, 131 secondary DNS, 132 secondary NBNS.
    static const char* const ADDRESS_LABELS[] = {"Primary DNS address", "Primary NetBios NameServer address",
                                                 "Secondary DNS address",
                                                 "Secondary NetBios NameServer address"};
    static const char* const ADDRESS_LENGTHS[] = {
        "primary DNS address option length", "primary NBNS address option length",
        "secondary DNS address option length", "secondary NBNS address option length"};
    switch (type)
    {
    case 1:
        // A length of 10 is the header plus two 4-byte addresses: source at +2 and destination at
        // +6, each on its own line.
        if (length == 10)
        {
            fmt_ipv4_name_hex(context, 0, "Source Address", pos + 2);
            context->emit_line();
            fmt_ipv4_name_hex(context, 0, "Destination Address", pos + 6);
        }
        else
            LengthLine(context, pos, length, "IP Addresses opt length", 10);
        break;
    case 2:
        // Only 0x002D gets a name. Any other compression protocol prints as Unknown.
        if (length == 4)
            ProtocolName(context, pos + 2, "Compression protocol", 0x002D, "Van Jacobson Compressed TCP/IP");
        else
            LengthLine(context, pos, length, "IP comp opt length", 4);
        break;
    case 3:
        if (length == 6)
            fmt_ipv4_name_hex(context, 0, "Source Address", pos + 2);
        else
            LengthLine(context, pos, length, "IP address option length", 6);
        break;
    case 129:
    case 130:
    case 131:
    case 132:
        // A length of 6 is the header plus one IPv4 address at +2.
        if (length == 6)
            fmt_ipv4_name_hex(context, 0, ADDRESS_LABELS[type - 129], pos + 2);
        else
            LengthLine(context, pos, length, ADDRESS_LENGTHS[type - 129], 6);
        break;
    default:
        Dump(context, pos);
        break;
    }
}

// Index 0 is the heading, and index 8 catches every value that has no name of its own.
constexpr const char* ALIGNMENT_NAMES[] = {
    "Alignment",         "Any even offset",   "Any odd offset",    "illegal", "1 byte of header",
    "2 bytes of header", "3 bytes of header", "4 bytes of header", "illegal",
};
// Used only by the OSI NLCP alignment option through print_list_name.
constexpr name_list_t osi_alignments = make_name_list(ALIGNMENT_NAMES);

void ShowOsiNlcpOption(decode_ctx_t* context, int pos, int type, int length)
{
    // Alignment is the only OSI NLCP option with a layout here; every other type is dumped
    // unlabelled.
    if (type != 1)
    {
        Dump(context, pos);
        return;
    }
    if (length != 3)
    {
        LengthLine(context, pos, length, "OSI alignment opt length", 3);
        return;
    }
    // Adding 3 modulo 256 maps the byte onto the list. Byte 1 gives index 4, "1 byte of header",
    // and byte 4 gives 7. 0xFE gives 1, "Any even offset", and 0xFF gives 2, "Any odd offset".
    // Byte 0 gives 3, "illegal".
    std::uint32_t index = (context->u8(pos + 2) + 3u) % 256u;
    // std::min sends every index above 8 to the final "illegal". Example: byte 5 gives (5+3)%256 =
    // 8, and byte 100 gives 103, clamped to 8.
    print_list_name(context, osi_alignments.count, &osi_alignments, std::min(index, 8u));
}

void ShowIpv6cpOption(decode_ctx_t* context, int pos, int type, int length)
{
    switch (type)
    {
    case 1:
        // A length of 6 leaves four bytes at +2, shown by fmt_hex4.
        if (length == 6)
            fmt_hex4(context, 0, "  Interface Token", pos + 2);
        else
            LengthLine(context, pos, length, "Interface Token opt length", 6);
        break;
    case 2:
        // Any length of at least 4 is accepted. Only the 16-bit protocol at +2 is shown, and only
        // 0x004F is named.
        if (length >= 4)
            ProtocolName(context, pos + 2, "Compression protocol", 0x004F, "IPV6 Header Compression");
        else
            LengthLine(context, pos, length, "IPV6 comp opt length", 4);
        break;
    default:
        Dump(context, pos);
        break;
    }
}

// The heading is at index 0, then values 0-3 at indexes 1-4, with "illegal" last.
constexpr const char* ROUTING_PROTOCOL_NAMES[] = {
    "Routing protocols", "Manual", "RTMP", "AURP", "ABGP", "illegal"};
constexpr name_list_t atcp_routing_protocols = make_name_list(ROUTING_PROTOCOL_NAMES);

void ShowAtcpOption(decode_ctx_t* context, int pos, int type, int length)
{
    switch (type)
    {
    case 1:
    case 8:
        if (length == 6)
            field_begin(context, type == 1 ? "Address" : "Default Router Address");
        else
            LengthLine(context, pos, length, type == 1 ? "Address opt length" : "Default Address opt length",
                       6);
        // Net is read as 16 bits from +3 and Node as the byte at +5, the last byte of a six-byte
        // option. The byte at +2 is not shown.
        fmt_u16be_decimal(context, 0, "Net", pos + 3);
        fmt_u8_decimal(context, 0, " Node", pos + 5);
        break;
    case 2:
        // Only the byte at +3, the second byte of the value that starts at +2, is looked up in
        // atcp_routing_protocols.
        if (length == 4)
            fmt_list_u8(context, atcp_routing_protocols.count, atcp_routing_protocols, pos + 3);
        else
            LengthLine(context, pos, length, "Routing opt length", 4);
        break;
    case 3:
        // A bare header suppresses every broadcast. Anything longer is dumped under the "Suppress
        // broadcasts for" label.
        if (length == 2)
            field_begin(context, "Suppress ALL broadcasts");
        else
            Dump(context, pos, "Suppress broadcasts for");
        break;
    case 4:
        Dump(context, pos, "Compression");
        break;
    case 6:
        Dump(context, pos, "Server Information");
        break;
    case 7:
        Dump(context, pos, "Zone information");
        break;
    default:
        Dump(context, pos);
        break;
    }
}

// Value v is at index v + 1, after the heading. Example: 1 is CSMA-CD at index 2, matching
// MAC_TYPE_ENTRIES, and 11 is "IEEE 802.5 - with canonical addresses" at index 12.
constexpr const char* MAC_TYPE_NAMES[] = {
    "MAC type",
    "illegal",
    "CSMA-CD",
    "IEEE 802.4",
    "IEEE 802.5",
    "FDDI",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "illegal",
    "IEEE 802.5 - with canonical addresses",
    "FDDI with canonical addresses",
    "illegal",
};
constexpr name_list_t bcp_mac_types = make_name_list(MAC_TYPE_NAMES);
// Pins the list at 15 names, the heading plus values 0 to 13. Changing the list means changing
// this count.
static_assert(std::size(MAC_TYPE_NAMES) == 15);
// Value 1 is "enabled" and 2 is "Disabled"; 0 and 3 name "illegal".
constexpr const char* TINYGRAM_NAMES[] = {"Tinygram Compression", "illegal", "enabled", "Disabled",
                                          "illegal"};
constexpr name_list_t bcp_tinygram = make_name_list(TINYGRAM_NAMES);
// Same layout as TINYGRAM_NAMES: value 1 is enabled and 2 is disabled.
constexpr const char* LAN_ID_NAMES[] = {"LAN Identification", "illegal", "enabled", "Disabled", "illegal"};
constexpr name_list_t bcp_lan_identification = make_name_list(LAN_ID_NAMES);
// Value 0 is "None" through value 4, FIRST_BRIDGE_TYPE, with "illegal" last.
constexpr const char* SPANNING_TREE_NAMES[] = {
    "Spanning tree type", "None",   "IEEE 802.1D", "IEEE 802.1G", "IBM source route",
    FIRST_BRIDGE_TYPE,    "illegal"};
constexpr name_list_t bcp_spanning_trees = make_name_list(SPANNING_TREE_NAMES);

void ShowBcpOption(decode_ctx_t* context, int pos, int type, int length)
{
    switch (type)
    {
    case 1:
        // Options 1 and 2 each carry a 16-bit number at +2, shown in decimal.
        if (length == 4)
            fmt_u16be_decimal(context, 0, "Remote Ring Identification", pos + 2);
        else
            LengthLine(context, pos, length, "RRI opt length", 4);
        break;
    case 2:
        if (length == 4)
            fmt_u16be_decimal(context, 0, "Line Identification", pos + 2);
        else
            LengthLine(context, pos, length, "LI opt length", 4);
        break;
    case 3:
        if (length == 3)
            fmt_list_u8(context, bcp_mac_types.count, bcp_mac_types, pos + 2);
        else
            LengthLine(context, pos, length, "MAC opt length", 3);
        break;
    case 4:
        if (length == 3)
            fmt_list_u8(context, bcp_tinygram.count, bcp_tinygram, pos + 2);
        else
            LengthLine(context, pos, length, "TC opt length", 3);
        break;
    case 5:
        if (length == 3)
            fmt_list_u8(context, bcp_lan_identification.count, bcp_lan_identification, pos + 2);
        else
            LengthLine(context, pos, length, "LANID opt length", 3);
        break;
    case 6:
        // A length of 8 is the header plus a six-byte MAC address at +2. Other lengths are dumped
        // unlabelled rather than reported.
        if (length == 8)
            fmt_mac(context, 0, "MAC address", pos + 2);
        else
            Dump(context, pos);
        break;
    case 7:
        if (length >= 3)
        {
            // Each byte from +2 to the option's end names one spanning-tree protocol. Example:
            // length 4 shows two names, from +2 and +3.
            for (int at = pos + 2; at < pos + length; ++at)
            {
                fmt_list_u8(context, bcp_spanning_trees.count, bcp_spanning_trees, at);
            }
        }
        else
            LengthLine(context, pos, length, "spanning tree prot opt length", ">2");
        break;
    default:
        Dump(context, pos);
        break;
    }
}

// Value t is at index t + 1. Type 0 is "OUI", type 17 is Stac LZS at index 18 (the case
// ShowCcpOption decodes), and type 26 is Deflate at index 27. Index 28 is the final name.
constexpr const char* CCP_TYPE_NAMES[] = {
    "Compression Type",
    "OUI",
    "Predictor type 1",
    "Predictor type 2",
    "Puddle Jumper",
    "Unassigned 4",
    "Unassigned 5",
    "Unassigned 6",
    "Unassigned 7",
    "Unassigned 8",
    "Unassigned 9",
    "Unassigned 10",
    "Unassigned 11",
    "Unassigned 12",
    "Unassigned 13",
    "Unassigned 14",
    "Unassigned 15",
    "Hewlett-Packard PPC",
    "Stac Electronics LZS",
    "Microsoft PPC",
    "Gandalf FZA",
    "V.42bis",
    "BSD LZW",
    "Unassigned",
    "LZS-DCP",
    "MVRCA (Magnalink)",
    "DCE",
    "Deflate",
    "Unassigned",
};
constexpr name_list_t ccp_types = make_name_list(CCP_TYPE_NAMES);
// Pins the list at 29 names. CcpTypeName's clamp and print_list_name both depend on this count.
static_assert(std::size(CCP_TYPE_NAMES) == 29);
constexpr const char* CHECK_TYPE_NAMES[] = {
    "Check Type",
    "None",
    "Longtitudinal Check Byte",
    "Cyclic Redundancy Check",
    "Sequence number - deprecated",
    "Sequence number",
    "illegal",
};
constexpr name_list_t ccp_check_types = make_name_list(CHECK_TYPE_NAMES);

// The type's name, or nullptr past the list (types 28 and above share the final name).
const char* CcpTypeName(int type)
{
    // Clamps the index to the last slot, 28. Type 26 gives 27, Deflate, while type 27 and every
    // higher type give 28, "Unassigned". A u8 type keeps type + 1 non-negative.
    return CCP_TYPE_NAMES[std::min(type + 1, static_cast<int>(std::size(CCP_TYPE_NAMES)) - 1)];
}

void ShowCcpOption(decode_ctx_t* context, int pos, int type, int length)
{
    // The type's name always comes first on its own line. type + 1 skips the "Compression Type"
    // heading.
    print_list_name(context, ccp_types.count, &ccp_types, static_cast<std::uint32_t>(type) + 1);
    context->emit_line();
    // OUI layout: three OUI bytes at +2, a subtype byte at +5, then any further values from +6
    // when the length is above 6.
    if (type == 0)
    {
        fmt_hex_data(context, 3, "OUI", pos + 2);
        // line_used is remembered before the separating space. If fmt_mac_note adds nothing, the
        // line has grown by exactly that space, which is then removed and re-terminated.
        int before = context->line_used;
        context->append_char(' ');
        fmt_mac_note(context, 0, nullptr, pos + 2);
        if (context->line_used == before + 1)
        {
            context->line_used = before; // no vendor known: no trailing blank
            context->line[before] = '\0';
        }
        context->emit_line();
        fmt_u8_decimal(context, 0, "subtype", pos + 5);
        if (length > 6)
        {
            context->emit_line();
            fmt_hex_data(context, static_cast<std::uint32_t>(length - 6), "Values", pos + 6);
        }
        return;
    }
    if (type == 17)
    {
        // A Stac option of length 5 is the header, a 16-bit history count at +2 and a check-mode
        // byte at +4.
        if (length != 5)
        {
            LengthLine(context, pos, length, "STAC option length", 5);
            return;
        }
        // A history of 0 gets a text of its own instead of the number.
        if (context->u16be(pos + 2) == 0)
        {
            field_begin(context, "History");
            context->append("None - reset per packet");
        }
        else
        {
            fmt_u16be_decimal(context, 0, "History", pos + 2);
        }
        context->emit_line();
        // Check-mode value v is at index v + 1 of CHECK_TYPE_NAMES. Example: 3 is "Cyclic
        // Redundancy Check".
        fmt_list_u8(context, ccp_check_types.count, ccp_check_types, pos + 4);
        return;
    }
    // Reached for every type except 0 and 17. The dump's label comes from the clamped name lookup.
    Dump(context, pos, CcpTypeName(type));
}

void ShowIpxcpOption(decode_ctx_t* context, int pos, int type, int length)
{
    switch (type)
    {
    case 1:
        // A length of 6 leaves a four-byte network number at +2.
        if (length == 6)
            fmt_hex4(context, 0, "Source Address", pos + 2);
        else
            LengthLine(context, pos, length, "IPX network number opt length", 6);
        break;
    case 2:
        // A node number is six bytes, so the option is eight long (the
        // six-byte length once checked here read past the option).
        if (length == 8)
            fmt_mac(context, 0, "Source Address", pos + 2);
        else
            LengthLine(context, pos, length, "IPX node number opt length", 8);
        break;
    case 3:
    case 4:
    {
        // Types 3 and 4 need at least the header and the 16-bit kind at +2.
        if (length < 4)
        {
            LengthLine(context, pos, length,
                       type == 3 ? "IPX compression opt length" : "IPX route type opt length", ">4");
            break;
        }
        // The kind picks the label. Example: type 3 with kind 0x0235 shows "Shiva Compressed
        // NCP/IPX" with the length - 4 bytes from +4 as hex. Unknown kinds dump the whole option.
        std::uint16_t kind = context->u16be(pos + 2);
        const char* label = nullptr;
        if (type == 3)
            label = kind == 2        ? "Telebit Compressed IPX"
                    : kind == 0x0235 ? "Shiva Compressed NCP/IPX"
                                     : nullptr;
        else
            label = kind == 2 ? "RIP/SAP" : kind == 4 ? "NLSP" : nullptr;
        if (label != nullptr)
            fmt_hex_data(context, static_cast<std::uint32_t>(length - 4), label, pos + 4);
        else
            Dump(context, pos, type == 3 ? "Unknown compression" : "Unknown route type");
        break;
    }
    case 5:
        // The length - 2 bytes from +2 are shown as a server name.
        if (length >= 3)
            fmt_text_z(context, static_cast<std::uint32_t>(length - 2), "Server name", pos + 2);
        else
            LengthLine(context, pos, length, "IPX name opt length", ">2");
        break;
    case 6:
        Dump(context, pos, "IPX negotiation complete");
        break;
    default:
        Dump(context, pos);
        break;
    }
}

} // namespace

// ---- Option formatters ----------------------------------------------------------------------------

DECODE_FORMATTER(fmt_lcp_options)
{
    (void)param;
    (void)arg;
    // param and arg are unused. offset is where the options start, which is 4 in every
    // OPTION_FIELDS entry. The option functions write their own output, so the formatter always
    // returns 0.
    WalkOptions(context, offset, ShowLcpOption);
    return 0;
}

DECODE_FORMATTER(fmt_ipcp_options)
{
    (void)param;
    (void)arg;
    WalkOptions(context, offset, ShowIpcpOption);
    return 0;
}

DECODE_FORMATTER(fmt_osinlcp_options)
{
    (void)param;
    (void)arg;
    WalkOptions(context, offset, ShowOsiNlcpOption);
    return 0;
}

DECODE_FORMATTER(fmt_ipv6cp_options)
{
    (void)param;
    (void)arg;
    WalkOptions(context, offset, ShowIpv6cpOption);
    return 0;
}

DECODE_FORMATTER(fmt_atcp_options)
{
    (void)param;
    (void)arg;
    WalkOptions(context, offset, ShowAtcpOption);
    return 0;
}

DECODE_FORMATTER(fmt_bcp_options)
{
    (void)param;
    (void)arg;
    WalkOptions(context, offset, ShowBcpOption);
    return 0;
}

DECODE_FORMATTER(fmt_ccp_options)
{
    (void)param;
    (void)arg;
    WalkOptions(context, offset, ShowCcpOption);
    return 0;
}

DECODE_FORMATTER(fmt_ipxcp_options)
{
    (void)param;
    (void)arg;
    WalkOptions(context, offset, ShowIpxcpOption);
    return 0;
}

namespace
{

constexpr const char* PPP_STATE_NAMES[] = {
    "State",    "initial",  "starting", "closed",   "stopped", "closing",
    "stopping", "req_sent", "ack_rcvd", "ack_sent", "opened",  "illegal",
};
constexpr name_list_t ppp_states = make_name_list(PPP_STATE_NAMES);

} // namespace

// old and now are 0-based states, and the +1 skips the "State" heading. Equal states print a
// single name. Otherwise "Old" and the old name go on one line and "New" and the new name on the
// next. Indexes past the list go to print_list_name with states->count.
void print_state_change(decode_ctx_t* context, const name_list_t* states, std::uint32_t old,
                        std::uint32_t now)
{
    if (old != now)
    {
        context->append("Old ");
        print_list_name(context, states->count, states, old + 1);
        context->emit_line();
        context->append("New ");
    }
    print_list_name(context, states->count, states, now + 1);
}

DECODE_FORMATTER(fmt_ppp_state_change)
{
    (void)param;
    (void)arg;
    (void)offset;
    // The old state is the low byte of word0 and the new state the next byte. Example: word0 =
    // 0x0907 shows Old ack_rcvd (7+1=8), then New opened (9+1=10).
    print_state_change(context, &ppp_states, context->word0 & 0xFF, context->word0 >> 8 & 0xFF);
    return 0;
}

namespace
{

// ---- Protocol table -------------------------------------------------------------------------------

#define PROTOCOL(value, description)                                                                         \
    {                                                                                                        \
        value, description, {}, {len_ppp_protocol, 0}, nullptr, LEVEL_PPP                                    \
    }

// Every entry consumes the protocol field through len_ppp_protocol. Entries with a table pass the
// rest on to that table. The PROTOCOL macro entries stop at the PPP level with no table, so only
// their name is shown.
constexpr decode_entry_t PROTOCOL_ENTRIES[] = {
    {0x0021, "IP", {}, {len_ppp_protocol, 0}, &ip_packet_table, LEVEL_IP, "IP"},
    {0x0023, "OSI", {}, {len_ppp_protocol, 0}, &osi_packet_type_table, LEVEL_OSI},
    {0x0025, "Xerox IDP", {}, {len_ppp_protocol, 0}, nullptr, 0},
    {0x0027, "PIV", {}, {len_ppp_protocol, 2}, &phase4_pad_table, LEVEL_CORVANE, "PIV"},
    {0x0029, "Appletalk", {}, {len_ppp_protocol, 0}, nullptr, LEVEL_APPLETALK, "ATLK"},
    {0x002B, "IPX", {}, {len_ppp_protocol, 0}, &ipx_packet_types_table, LEVEL_IPX},
    PROTOCOL(0x002D, "Van Jacobson Compressed TCP/IP"),
    PROTOCOL(0x002F, "Van Jacobson Uncompressed TCP/IP"),
    {0x0031, "Bridged", {}, {len_ppp_protocol, 0}, &ppp_mac_type_table, LEVEL_BRIDGE},
    PROTOCOL(0x0033, "Stream"),
    PROTOCOL(0x0035, "VINES"),
    PROTOCOL(0x0039, "Appletalk EDDP"),
    PROTOCOL(0x003B, "Appletalk SmartBuffered"),
    PROTOCOL(0x003D, "Multi-Link"),
    PROTOCOL(0x003F, "NETBIOS Framing"),
    PROTOCOL(0x0041, "Cisco Systems"),
    PROTOCOL(0x0043, "Ascom Timeplex"),
    PROTOCOL(0x0045, "Fujitsu Link Backup and Load Balancing"),
    PROTOCOL(0x0047, "DCA Remote Lan"),
    PROTOCOL(0x0049, "Serial Data Transport Protocol"),
    PROTOCOL(0x004B, "SNA over 802.2"),
    PROTOCOL(0x004D, "SNA"),
    PROTOCOL(0x004F, "IP6 Header Compression"),
    PROTOCOL(0x0051, "KNX Bridging Data"),
    PROTOCOL(0x0053, "Encrypted data"),
    PROTOCOL(0x0055, "Encrypted data(+mlppp)"),
    {0x0057, "IPV6", {}, {len_ppp_protocol, 0}, &ipv6_table, LEVEL_IP, "IPV6"},
    PROTOCOL(0x006F, "Stampede Bridging"),
    PROTOCOL(0x0073, "MP+ Protocol"),
    PROTOCOL(0x0081, "Tag switching"),
    PROTOCOL(0x00C1, "NTCITS IPI"),
    PROTOCOL(0x00FB, "single link compression in multilink"),
    PROTOCOL(0x00FD, "Compressed data"),
    {0x0201, "Spanning Tree", {}, {len_ppp_protocol, 0}, &bridge_type_table, LEVEL_BRIDGE},
    PROTOCOL(0x0203, "IBM Source Routing BPDU"),
    PROTOCOL(0x0205, FIRST_BRIDGE_SPANNING_TREE),
    PROTOCOL(0x0207, "Cisco Discovery Protocol"),
    PROTOCOL(0x0209, "Netcs Twin Routing"),
    PROTOCOL(0x0231, "Luxcom"),
    PROTOCOL(0x0233, "Sigma Network Systems"),
    PROTOCOL(0x0235, "Apple Client Server Protocol"),
    PROTOCOL(0x4001, "Cray Communications Control Protocol"),
    PROTOCOL(0x4003, "CDPD Mobile Network Registration Protocol"),
    PROTOCOL(0x4021, "Stacker LZS"),
    {0x8021, "IP Network Control Protocol", {}, {len_ppp_protocol, 0}, &ipcp_table, LEVEL_PPP, "IP NCP"},
    {0x8023, "OSI Network Control Protocol", {}, {len_ppp_protocol, 0}, &osinlcp_table, LEVEL_PPP, "OSI NCP"},
    {0x8025, "IDP control", {}, {len_ppp_protocol, 0}, nullptr, 0},
    {0x8027,
     "PhaseIV Network Control Protocol",
     {},
     {len_ppp_protocol, 0},
     &phase4cp_table,
     LEVEL_PPP,
     "PhaseIV NCP"},
    {0x8029,
     "Appletalk Network Control Protocol",
     {},
     {len_ppp_protocol, 0},
     &atcp_table,
     LEVEL_PPP,
     "ATLK NCP"},
    {0x802B, "IPX Network Control Protocol", {}, {len_ppp_protocol, 0}, &ipxcp_table, LEVEL_PPP, "IPX NCP"},
    {0x8031, "Bridge Network Control Protocol", {}, {len_ppp_protocol, 0}, &bcp_table, LEVEL_PPP, "BRG NCP"},
    PROTOCOL(0x8035, "Banyan Vines Control Protocol"),
    PROTOCOL(0x803D, "Multi-Link Control Protocol"),
    PROTOCOL(0x803F, "NETBIOS Framing Control Protocol"),
    PROTOCOL(0x8041, "Cisco Systems Control Protocol"),
    PROTOCOL(0x8043, "Ascom Timeplex"),
    PROTOCOL(0x8045, "Fujitsu LBLB Control Protocol"),
    PROTOCOL(0x8047, "DCA Remote Lan Network Control Protocol"),
    PROTOCOL(0x8049, "Serial Data Control Protocol"),
    PROTOCOL(0x804B, "SNA over 802.2 Control Protocol"),
    PROTOCOL(0x804D, "SNA Control Protocol"),
    PROTOCOL(0x804F, "IP6 Header Compression Control Protocol"),
    PROTOCOL(0x8051, "KNX Bridging Control Protocol"),
    PROTOCOL(0x8053, "Encryption control protocol"),
    PROTOCOL(0x8055, "Individual Link Encryption Control Protocol"),
    {0x8057,
     "IPV6 Network Control Protocol",
     {},
     {len_ppp_protocol, 0},
     &ipv6cp_table,
     LEVEL_PPP,
     "IPV6 NCP"},
    PROTOCOL(0x806F, "Stampede Bridging Control Protocol"),
    PROTOCOL(0x8073, "MP+ Control Protocol"),
    PROTOCOL(0x8081, "Tag switching"),
    PROTOCOL(0x80C1, "NTCITS IPI Control Protocol"),
    PROTOCOL(0x80FB, "single link compression in multilink control"),
    {0x80FD, "Compression Control Protocol", {}, {len_ppp_protocol, 0}, &ccp_table, LEVEL_PPP, "CCP"},
    PROTOCOL(0x8207, "Cisco Discovery Protocol Control"),
    PROTOCOL(0x8209, "Netcs Twin Routing"),
    PROTOCOL(0x8235, "Apple Client Server Protocol Control"),
    {0xC021, "Link Control Protocol", {}, {len_ppp_protocol, 0}, &lcp_table, LEVEL_PPP, "LCP"},
    {0xC023, "Path Authentication Protocol", {}, {len_ppp_protocol, 0}, nullptr, LEVEL_PPP, "PAP"},
    {0xC025, "Link Quality Monitoring", {}, {len_ppp_protocol, 0}, nullptr, LEVEL_PPP, "LQM"},
    PROTOCOL(0xC027, "Shiva Password Authentication Protocol"),
    PROTOCOL(0xC029, "CallBack Control Protocol"),
    PROTOCOL(0xC02B, "BACP Bandwidth Allocation Control Protocol"),
    PROTOCOL(0xC02D, "BAP"),
    PROTOCOL(0xC081, "Container Control Protocol"),
    {0xC223,
     "Challenge Handshake Authentication Protocol",
     {},
     {len_ppp_protocol, 0},
     nullptr,
     LEVEL_PPP,
     "CHAP"},
    PROTOCOL(0xC225, "RSA Authentication Protocol"),
    PROTOCOL(0xC227, "Extensible Authentication Protocol"),
    PROTOCOL(0xC229, "Mitsubishi Security Info Exch Protocol"),
    PROTOCOL(0xC26F, "Stampede Bridging Authorization Protocol"),
    PROTOCOL(0xC281, "Proprietary Authentication Protocol"),
    PROTOCOL(0xC283, "Proprietary Authentication Protocol"),
    PROTOCOL(0xC481, "Proprietary Node ID Authentication Protocol"),
    {0x0101, "Pivel", {}, {len_ppp_protocol, 0}, &pivel_type_table, 0},
};
#undef PROTOCOL
// Pins the entry count. Adding or removing a protocol means updating this number too.
static_assert(std::size(PROTOCOL_ENTRIES) == 92);

// The only entry of ppp_packet_table. It consumes the address and control bytes through
// len_ppp_addr_ctl, then hands off to ppp_protocol_table.
constexpr decode_entry_t PACKET_ENTRIES[] = {
    {0, "Address and control", {}, {len_ppp_addr_ctl, 0}, &ppp_protocol_table, 0},
};

// ---- Bridged frames ---------------------------------------------------------------------------------

constexpr decode_field_t BRIDGE_FLAG_FIELDS[] = {
    {0, fmt_u8_hex_nonzero, ~0x0Fu, "PPP pad length", DETAIL_VERBOSE},
    {0, fmt_u8_hex_nonzero, ~0x20u, "Tinygram compressed", DETAIL_VERBOSE},
    {0, fmt_u8_hex_nonzero, ~0x40u, "LAN ID present", DETAIL_VERBOSE},
    // The flag "FCS present" (0x80) is never shown.
};
// The MAC type byte at offset 1 selects the entry. Each entry shows the flags byte at 0 through
// BRIDGE_FLAG_FIELDS. CSMA-CD consumes two bytes before passing the frame to csma_cd_table, and
// the other types consume three.
constexpr decode_entry_t MAC_TYPE_ENTRIES[] = {
    {1, "CSMA-CD", BRIDGE_FLAG_FIELDS, {sel_const, 2}, &csma_cd_table, LEVEL_ETHERNET},
    {2, "IEEE 802.4", BRIDGE_FLAG_FIELDS, {sel_const, 3}, nullptr, 0},
    {3, "IEEE 802.5", BRIDGE_FLAG_FIELDS, {sel_const, 3}, nullptr, 0},
    {4, "FDDI", BRIDGE_FLAG_FIELDS, {sel_const, 3}, &fddi_table, 0},
};

// ---- Control protocols ------------------------------------------------------------------------------

constexpr decode_field_t HEADER_FIELDS[] = {
    {1, fmt_u8_hex, 0, "Invoke ID", DETAIL_BRIEF},
    {2, fmt_u16be_length, 0, "Length", DETAIL_BRIEF},
};
// For code 8: the 16-bit value at 4 comes after the usual header, which is why the entries using
// it consume 6 bytes instead of 4.
constexpr decode_field_t REJECT_FIELDS[] = {
    {1, fmt_u8_hex, 0, "Invoke ID", DETAIL_BRIEF},
    {2, fmt_u16be_length, 0, "Length", DETAIL_BRIEF},
    {4, fmt_u16be_decimal, 0, "Rejected code", DETAIL_VERBOSE},
};
// The 32-bit magic number at 4 is shown in decimal at verbose detail.
constexpr decode_field_t ECHO_FIELDS[] = {
    {1, fmt_u8_hex, 0, "Invoke ID", DETAIL_BRIEF},
    {2, fmt_u16be_length, 0, "Length", DETAIL_BRIEF},
    {4, fmt_u32be_udec, 0, "Magic number", DETAIL_VERBOSE},
};

// Header fields plus the option walker at offset 4. The code byte at 0 is not a field, because the
// table's sel_u8 selector already reads it to pick the entry.
#define OPTION_FIELDS(name, formatter)                                                                       \
    constexpr decode_field_t name[] = {                                                                      \
        {1, fmt_u8_hex, 0, "Invoke ID", DETAIL_BRIEF},                                                       \
        {2, fmt_u16be_length, 0, "Length", DETAIL_BRIEF},                                                    \
        {4, formatter, 0, nullptr, DETAIL_VERBOSE},                                                          \
    }
OPTION_FIELDS(LCP_OPTION_FIELDS, fmt_lcp_options);
OPTION_FIELDS(IPCP_OPTION_FIELDS, fmt_ipcp_options);
OPTION_FIELDS(OSINLCP_OPTION_FIELDS, fmt_osinlcp_options);
OPTION_FIELDS(IPV6CP_OPTION_FIELDS, fmt_ipv6cp_options);
OPTION_FIELDS(ATCP_OPTION_FIELDS, fmt_atcp_options);
OPTION_FIELDS(IPXCP_OPTION_FIELDS, fmt_ipxcp_options);
OPTION_FIELDS(BCP_OPTION_FIELDS, fmt_bcp_options);
OPTION_FIELDS(CCP_OPTION_FIELDS, fmt_ccp_options);
#undef OPTION_FIELDS

// Configure codes 1-4 take the rest of the packet through len_rest, since the options run to the
// end.
#define CONFIGURE(fields)                                                                                    \
    {1, "configure request", fields, {len_rest, 0}, nullptr, LEVEL_PPP},                                     \
        {2, "configure acknowledge", fields, {len_rest, 0}, nullptr, LEVEL_PPP},                             \
        {3, "configure NAK", fields, {len_rest, 0}, nullptr, LEVEL_PPP},                                     \
    {                                                                                                        \
        4, "configure reject", fields, {len_rest, 0}, nullptr, LEVEL_PPP                                     \
    }
// Codes 5-7 with a caller-chosen field set and length. IPXCP, BCP and CCP pass their option fields
// with len_rest, so any data after a terminate or code-reject header is walked as options.
#define TERMINATE(fields, length)                                                                            \
    {5, "terminate request", fields, length, nullptr, LEVEL_PPP},                                            \
        {6, "terminate acknowledge", fields, length, nullptr, LEVEL_PPP},                                    \
    {                                                                                                        \
        7, "code reject", fields, length, nullptr, LEVEL_PPP                                                 \
    }
// Echo and discard packets consume their magic number too (four bytes from 4).
#define ECHO                                                                                                 \
    {9, "echo request", ECHO_FIELDS, {sel_const, 8}, nullptr, LEVEL_PPP},                                    \
        {10, "echo reply", ECHO_FIELDS, {sel_const, 8}, nullptr, LEVEL_PPP},                                 \
    {                                                                                                        \
        11, "discard request", ECHO_FIELDS, {sel_const, 8}, nullptr, LEVEL_PPP                               \
    }
// Six bytes: the 4-byte header plus the 16-bit value in REJECT_FIELDS.
#define PROTOCOL_REJECT                                                                                      \
    {                                                                                                        \
        8, "protocol reject", REJECT_FIELDS, {sel_const, 6}, nullptr, LEVEL_PPP                              \
    }
// Only the 4-byte header is consumed and shown.
#define PROTOCOL_REJECT_PLAIN                                                                                \
    {                                                                                                        \
        8, "protocol reject", HEADER_FIELDS, {sel_const, 4}, nullptr, LEVEL_PPP                              \
    }

// Codes 12 and 13 consume nothing. Their name is the only output.
constexpr decode_entry_t LCP_ENTRIES[] = {
    CONFIGURE(LCP_OPTION_FIELDS),
    TERMINATE(HEADER_FIELDS, (decode_length_t{sel_const, 4})),
    // The rejected protocol is decoded after the header.
    {8, "protocol reject", HEADER_FIELDS, {sel_const, 4}, &ppp_protocol_table, LEVEL_PPP},
    ECHO,
    {12, "Identification", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {13, "Time-Remaining", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
};
constexpr decode_entry_t IPCP_ENTRIES[] = {
    CONFIGURE(IPCP_OPTION_FIELDS),
    TERMINATE(HEADER_FIELDS, (decode_length_t{sel_const, 4})),
    PROTOCOL_REJECT,
    ECHO,
};
constexpr decode_entry_t OSINLCP_ENTRIES[] = {
    CONFIGURE(OSINLCP_OPTION_FIELDS),
    TERMINATE(HEADER_FIELDS, (decode_length_t{sel_const, 4})),
    PROTOCOL_REJECT_PLAIN,
    ECHO,
};
// The configure codes consume only the header here, so PhaseIV NCP options are never walked.
constexpr decode_entry_t PHASE4CP_ENTRIES[] = {
    {1, "configure request", HEADER_FIELDS, {sel_const, 4}, nullptr, LEVEL_PPP},
    {2, "configure acknowledge", HEADER_FIELDS, {sel_const, 4}, nullptr, LEVEL_PPP},
    {3, "configure NAK", HEADER_FIELDS, {sel_const, 4}, nullptr, LEVEL_PPP},
    {4, "configure reject", HEADER_FIELDS, {sel_const, 4}, nullptr, LEVEL_PPP},
    TERMINATE(HEADER_FIELDS, (decode_length_t{sel_const, 4})),
    PROTOCOL_REJECT_PLAIN,
    ECHO,
};
constexpr decode_entry_t IPV6CP_ENTRIES[] = {
    CONFIGURE(IPV6CP_OPTION_FIELDS),
    TERMINATE(HEADER_FIELDS, (decode_length_t{sel_const, 4})),
    PROTOCOL_REJECT,
    ECHO,
};
// Only codes 1-7 have entries. Protocol reject and echo have none in this table.
constexpr decode_entry_t ATCP_ENTRIES[] = {
    CONFIGURE(ATCP_OPTION_FIELDS),
    TERMINATE(HEADER_FIELDS, (decode_length_t{sel_const, 4})),
};
constexpr decode_entry_t IPXCP_ENTRIES[] = {
    CONFIGURE(IPXCP_OPTION_FIELDS),
    TERMINATE(IPXCP_OPTION_FIELDS, (decode_length_t{len_rest, 0})),
};
constexpr decode_entry_t BCP_ENTRIES[] = {
    CONFIGURE(BCP_OPTION_FIELDS),
    TERMINATE(BCP_OPTION_FIELDS, (decode_length_t{len_rest, 0})),
};
// Reset request and reset reply (14 and 15) consume nothing past the code.
constexpr decode_entry_t CCP_ENTRIES[] = {
    CONFIGURE(CCP_OPTION_FIELDS),
    TERMINATE(CCP_OPTION_FIELDS, (decode_length_t{len_rest, 0})),
    {14, "reset request", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {15, "reset reply", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
};
#undef CONFIGURE
#undef TERMINATE
#undef ECHO
#undef PROTOCOL_REJECT
#undef PROTOCOL_REJECT_PLAIN

// ---- Tracepoint records -----------------------------------------------------------------------------

// The function code is bits 0-3 of word 1, so 16 and 17 are listed as the
// router defines them but no record selects them.
constexpr decode_entry_t FUNCTION_ENTRIES[] = {
    {1, "control", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {2, "control_response", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {3, "Update ARE", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {4, "acpcontrol_response", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {5, "data", {}, {sel_const, 0}, &pram_ppp_descriptor_table, 0},
    {6, "lnkstr", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {7, "lnkdwn", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {8, "flush", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {9, "set", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {10, "show", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {11, "open", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {12, "close", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {13, "enable", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {15, "loopback", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {16, "loopback end", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
    {17, "reset_line", {}, {sel_const, 0}, nullptr, LEVEL_PPP},
};

// fmt_ppp_state_change ignores its offset and reads word0, so the -1 position takes no packet
// bytes.
constexpr decode_field_t EVENT_FIELDS[] = {
    {-1, fmt_ppp_state_change, 0, nullptr, DETAIL_BRIEF},
};
// At PPP's level, not 0: an entry of level 0 at the top of a record is out
// of every level range, and the state change would never be shown.
constexpr decode_entry_t EVENT_ENTRIES[] = {
    {0, "data event", EVENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_PPP},
};

} // namespace

// The first value depends on the selector. With sel_const, 0 picks the single entry. With sel_u8,
// it is the byte's offset: the code byte at 0, and the MAC type at 1 for bridged frames.
constexpr decode_table_t ppp_packet_table = {0, sel_const, PACKET_ENTRIES, "PPP packet"};
constexpr decode_table_t ppp_protocol_table = {0, sel_ppp_protocol, PROTOCOL_ENTRIES, "PPP protocol"};
constexpr decode_table_t ppp_mac_type_table = {1, sel_u8, MAC_TYPE_ENTRIES, "MAC type"};
constexpr decode_table_t lcp_table = {0, sel_u8, LCP_ENTRIES, "LCP packet"};
constexpr decode_table_t ipcp_table = {0, sel_u8, IPCP_ENTRIES, "IP NCP packet"};
constexpr decode_table_t osinlcp_table = {0, sel_u8, OSINLCP_ENTRIES, "OSI NCP packet"};
constexpr decode_table_t phase4cp_table = {0, sel_u8, PHASE4CP_ENTRIES, "PIV NCP packet"};
constexpr decode_table_t ipv6cp_table = {0, sel_u8, IPV6CP_ENTRIES, "IPV6 NCP packet"};
constexpr decode_table_t atcp_table = {0, sel_u8, ATCP_ENTRIES, "ATLK NCP packet"};
constexpr decode_table_t ipxcp_table = {0, sel_u8, IPXCP_ENTRIES, "IPXCP packet"};
constexpr decode_table_t bcp_table = {0, sel_u8, BCP_ENTRIES, "BRG NCP packet"};
constexpr decode_table_t ccp_table = {0, sel_u8, CCP_ENTRIES, "CCP packet"};
// The mask clears all but bits 0-3 of word 1, so the selected function code is 0-15.
constexpr decode_table_t ppp_function_table = {0xFFFFFFF0u, sel_word1, FUNCTION_ENTRIES, "Function"};
// sel_const with 0 always picks the single "data event" entry, so every event record shows the
// state change.
constexpr decode_table_t ppp_event_table = {0, sel_const, EVENT_ENTRIES, "Event type"};

namespace
{

// A table, list or flag table left out of these arrays is not part of ppp_catalogue, even if
// entries here point to it.
const decode_table_t* const TABLES[] = {
    &ppp_packet_table, &ppp_protocol_table, &ppp_mac_type_table, &lcp_table,       &ipcp_table,
    &osinlcp_table,    &phase4cp_table,     &ipv6cp_table,       &atcp_table,      &ipxcp_table,
    &bcp_table,        &ccp_table,          &ppp_function_table, &ppp_event_table,
};
const name_list_t* const LISTS[] = {
    &osi_alignments, &atcp_routing_protocols, &bcp_mac_types,
    &bcp_tinygram,   &bcp_lan_identification, &bcp_spanning_trees,
    &ccp_types,      &ccp_check_types,        &ppp_states,
};
const flag_table_t* const FLAG_TABLES[] = {&fcs_alternatives};

} // namespace

// The catalogue name is followed by the three arrays, each with its count taken by std::size so
// the counts track the arrays.
const decoder_catalogue_t ppp_catalogue = {
    "PPP",   TABLES, std::size(TABLES), LISTS, std::size(LISTS), FLAG_TABLES, std::size(FLAG_TABLES),
    nullptr, 0,
};
