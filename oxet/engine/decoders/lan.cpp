// LAN framing and LLC: Ethernet version 2 and IEEE 802.3 frames (with or
// without their frame check sequence), FDDI in both bit orders, token ring,
// the 802.1D bridge protocol data units, and the demultiplexing that every
// LAN-shaped decoder reuses: the 802.2 service access point, the SNAP
// organisation code and the Ethernet protocol type.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/appletalk.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipv6.h"
#include "oxet/engine/decoders/ipx.h"
#include "oxet/engine/decoders/lan.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/pivel.h"
#include "oxet/engine/decoders/sarn.h"
#include "oxet/engine/decoders/x25.h"

#include <array>
#include <iterator>

namespace
{

constexpr std::uint16_t LEVEL_OPEN = 65533;
constexpr std::uint16_t LEVEL_ANY = 1;
constexpr std::uint16_t LEVEL_LLC2 = 2001;
constexpr std::uint16_t LEVEL_802_2 = 2002;
constexpr std::uint16_t LEVEL_802_3 = 1010;
constexpr std::uint16_t LEVEL_ETHERNET = 1003;
constexpr std::uint16_t LEVEL_FDDI = 1004;
constexpr std::uint16_t LEVEL_TOKEN_RING = 1013;
constexpr std::uint16_t LEVEL_BRIDGE = 3001;
constexpr std::uint16_t LEVEL_PIVEL = 3002;
constexpr std::uint16_t LEVEL_ARP = 3003;
constexpr std::uint16_t LEVEL_SARN = 3005;
constexpr std::uint16_t LEVEL_CTP = 3006;
constexpr std::uint16_t LEVEL_IP = 4002;
constexpr std::uint16_t LEVEL_IPX = 4003;
constexpr std::uint16_t LEVEL_CORVANE = 4004;
constexpr std::uint16_t LEVEL_OSI = 4005;
constexpr std::uint16_t LEVEL_APPLETALK = 4006;

// ---- Frame check sequence ---------------------------------------------------------------------

constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    // Builds the reflected CRC-32 table for polynomial 0xEDB88320 at compile time. Each entry is
    // its index shifted right eight times, xoring in the polynomial whenever a 1 bit falls out.
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t index = 0; index < 256; ++index)
    {
        std::uint32_t value = index;
        for (int bit = 0; bit < 8; ++bit)
        {
            value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        }
        table[index] = value;
    }
    return table;
}
// constexpr, so the table is complete before any frame is checked and needs no run-time setup.
constexpr std::array<std::uint32_t, 256> CRC_TABLE = MakeCrcTable();

// ---- Ethernet and IEEE 802.3 ------------------------------------------------------------------

constexpr decode_field_t IEEE_802_3_FIELDS[] = {
    {0, fmt_mac, 0, "Destination Address", DETAIL_BRIEF},
    {6, fmt_mac, 0, "Source Address", DETAIL_BRIEF},
    {12, fmt_u16be_length, 14, "length", DETAIL_BRIEF},
    {14, fmt_u8_hex, 0, "destination SAP", DETAIL_VERBOSE},
};
// The type word at 12 is printed here and read again by ethernet_protocol_table, because the
// EthernetII entry's header ends at 12.
constexpr decode_field_t ETHERNET_II_FIELDS[] = {
    {0, fmt_mac, 0, "Destination Address", DETAIL_BRIEF},
    {6, fmt_mac, 0, "Source Address", DETAIL_BRIEF},
    {12, fmt_ethernet_type, 0xFFFFFFFF, runtime_table::ethernet_protocols, DETAIL_VERBOSE},
};
// The word at offset 12 (the tables' param) chooses the entry. 802.3 headers are 14 bytes and go
// to the LLC SAP table; Ethernet II stops at 12, so the next layer starts at the type word.
constexpr decode_entry_t CSMA_CD_ENTRIES[] = {
    {0, "IEEE 802.3", IEEE_802_3_FIELDS, {sel_const, 14}, &llc_sap_table, LEVEL_802_3, "802.3"},
    {1, "EthernetII", ETHERNET_II_FIELDS, {sel_const, 12}, &ethernet_protocol_table, LEVEL_ETHERNET, "Ether"},
};

// The same frames with their frame check sequence kept.
constexpr decode_field_t IEEE_802_3_CRC_FIELDS[] = {
    {0, fmt_mac, 0, "Destination Address", DETAIL_BRIEF},
    {6, fmt_mac, 0, "Source Address", DETAIL_BRIEF},
    {0, fmt_frame_crc, 0, nullptr, DETAIL_VERBOSE},
    {12, fmt_u16be_length, 14, "length", DETAIL_BRIEF},
    {14, fmt_u8_hex, 0, "destination SAP", DETAIL_VERBOSE},
};
constexpr decode_field_t ETHERNET_II_CRC_FIELDS[] = {
    {0, fmt_mac, 0, "Destination Address", DETAIL_BRIEF},
    {6, fmt_mac, 0, "Source Address", DETAIL_BRIEF},
    {12, fmt_ethernet_type, 0xFFFFFFFF, runtime_table::ethernet_protocols, DETAIL_VERBOSE},
    {0, fmt_frame_crc, 0, nullptr, DETAIL_VERBOSE},
};
// fmt_frame_crc with offset 0 checks from the first destination-address byte to the frame's last 4
// bytes.
constexpr decode_entry_t CSMA_CRC_ENTRIES[] = {
    {0, "IEEE 802.3", IEEE_802_3_CRC_FIELDS, {sel_const, 14}, &llc_sap_table, LEVEL_802_3, "802.3"},
    {1,
     "EthernetII",
     ETHERNET_II_CRC_FIELDS,
     {sel_const, 12},
     &ethernet_protocol_table,
     LEVEL_ETHERNET,
     "Ether"},
};

// ---- IEEE 802.2 LLC and SNAP --------------------------------------------------------------------

constexpr decode_field_t SNAP_FIELDS[] = {
    {3, fmt_hex_data, 5, "PID", DETAIL_VERBOSE},
};
// sel_u8 reads the destination SAP, the first LLC byte. A length of 3 skips DSAP, SSAP and a
// 1-byte control field; LLC2 and NetBeui keep 0, so their tables see the whole LLC header. Raw IPX
// (0xFF) also keeps 0, because the IPX header itself starts at that byte.
constexpr decode_entry_t LLC_SAP_ENTRIES[] = {
    {0x42, "802.1d", {}, {sel_const, 3}, &bridge_type_table, LEVEL_BRIDGE},
    {0x7E, "LLC2", {}, {sel_const, 0}, &llc2_frame_table, LEVEL_LLC2},
    {0xAA, "SNAP", SNAP_FIELDS, {sel_const, 3}, &snap_table, LEVEL_802_2},
    {0xE0, "IPX - 802.2 encapsulation", {}, {sel_const, 3}, &ipx_packet_types_table, LEVEL_IPX, "IPX SAP"},
    {0xF0, "NetBeui", {}, {sel_const, 0}, nullptr, LEVEL_OPEN},
    {0xFE, "OSI NL", {}, {sel_const, 3}, &osi_packet_type_table, LEVEL_OSI},
    {0xFF, "IPX - RAW encapsulation", {}, {sel_const, 0}, &ipx_packet_types_table, LEVEL_IPX, "IPX RAW"},
};

// snap_table reads the 3-byte organisation code with sel_u24be. Each entry skips it and hands the
// 2-byte protocol type to the next table. SNAP_FIELDS, at offset 3 of the LLC layer, covers the
// code and type together as 5 bytes.
constexpr decode_entry_t SNAP_ENTRIES[] = {
    {0, "Encapsulated Ethernet", {}, {sel_const, 3}, &ethernet_protocol_table, 0, "ENCAP"},
    {0xF8, "Bridged OUI 000000", {}, {sel_const, 3}, &ethernet_protocol_table, 0, "BRDG"},
    {0x080007, "Apple", {}, {sel_const, 3}, &apple_protocol_table, 0, "APL"},
    {0x0A3C71, "Vesk phase V protocol", {}, {sel_const, 3}, &vesk_protocol_table, 0, "PhaseV"},
};

// ---- Ethernet protocol types ------------------------------------------------------------------

// The little-endian length word that follows the maker's own protocol types.
constexpr decode_field_t LENGTH_WORD_FIELDS[] = {
    {2, fmt_u16le_length, 4, "Length", DETAIL_BRIEF},
};
// Each entry skips its 2-byte type. The Pivel and PIV types skip 4, so they also pass their
// little-endian length word. Quillon, NETBIOS Emulator and Tavish have no table to go on to.
constexpr decode_entry_t ETHERNET_PROTOCOL_ENTRIES[] = {
    {0x0806, "ARP", {}, {sel_const, 2}, &arp_operation_table, LEVEL_ARP},
    {0x0800, "IP", {}, {sel_const, 2}, &ip_packet_table, 0},
    {0x6001,
     "Pivel dump/load",
     LENGTH_WORD_FIELDS,
     {sel_const, 4},
     &pivel_type_table,
     LEVEL_PIVEL,
     "Pivel-DL"},
    {0x6002, "Pivel console", LENGTH_WORD_FIELDS, {sel_const, 4}, &pivel_type_table, LEVEL_PIVEL, "Pivel-RC"},
    {0x6003, "PIV", LENGTH_WORD_FIELDS, {sel_const, 4}, &phase4_pad_table, LEVEL_CORVANE},
    {0x6004, "Sarn", {}, {sel_const, 2}, &sarn_type_table, LEVEL_SARN},
    {0x6007, "Quillon", {}, {sel_const, 2}, nullptr, 0},
    {0x8040, "NETBIOS Emulator", {}, {sel_const, 2}, nullptr, LEVEL_OPEN, "NETBIOS Emu"},
    {0x8041, "Tavish", {}, {sel_const, 2}, nullptr, LEVEL_OPEN},
    {0x809B, "Appletalk", {}, {sel_const, 2}, &appletalk_table, LEVEL_APPLETALK, "AplTk"},
    {0x80F3, "Appletalk ARP", {}, {sel_const, 2}, &aarp_table, 0, "AplTkArp"},
    {0x8137,
     "IPX - ethernet-II encapsulation",
     {},
     {sel_const, 2},
     &ipx_packet_types_table,
     LEVEL_IPX,
     "IPX-Eth"},
    {0x86DD, "IPV6", {}, {sel_const, 2}, &ipv6_table, LEVEL_IP},
    {0x9000,
     "Configuration Testing Protocol",
     {},
     {len_after_counted_u16le, 2},
     &ctp_function_table,
     LEVEL_CTP,
     "CTP"},
};

// Reached only through the Apple organisation code. These entries leave their level at 0, unlike
// their Ethernet counterparts.
constexpr decode_entry_t APPLE_PROTOCOL_ENTRIES[] = {
    {0x809B, "Appletalk", {}, {sel_const, 2}, &appletalk_table, 0, "AplTk"},
    {0x80F3, "Appletalk ARP", {}, {sel_const, 2}, &aarp_table, 0, "AplTkArp"},
};

// Under SNAP no length word follows the Pivel types.
constexpr decode_entry_t VESK_PROTOCOL_ENTRIES[] = {
    {0x6001, "Pivel dump/load", {}, {sel_const, 2}, &pivel_type_table, LEVEL_PIVEL, "Pivel D/L"},
    {0x6002, "Pivel console", {}, {sel_const, 2}, &pivel_type_table, LEVEL_PIVEL, "Pivel RC"},
    {0x6004, "Sarn", {}, {sel_const, 2}, &sarn_type_table, LEVEL_SARN},
    {0x9000,
     "Configuration Testing Protocol",
     {},
     {len_after_counted_u16le, 2},
     &ctp_function_table,
     LEVEL_CTP,
     "CTP"},
};

// ---- Configuration testing (loopback) -----------------------------------------------------------

constexpr const char* NEXT_FUNCTION_NAMES[] = {"Next function", "illegal", "Reply", "Forward", "illegal"};
// Entry 0 is the heading. The 5 passed with fmt_list_u8 in CTP_FORWARD_FIELDS is this list's size.
constexpr name_list_t next_functions = make_name_list(NEXT_FUNCTION_NAMES);

constexpr decode_field_t CTP_REPLY_FIELDS[] = {
    {2, fmt_u16le_decimal, 0, "receipt number", DETAIL_VERBOSE},
};
constexpr decode_field_t CTP_FORWARD_FIELDS[] = {
    {2, fmt_mac, 0, "Destination Address", DETAIL_VERBOSE},
    {8, fmt_list_u8, 5, next_functions, DETAIL_VERBOSE},
};
// ctp_function_table reads a little-endian function word. A reply entry is that word plus a 2-byte
// receipt number (4 bytes). A forward entry is the word plus a 6-byte address (8 bytes), and its
// field at 8 reads the first byte after that header, which is the next function word's low byte.
constexpr decode_entry_t CTP_FUNCTION_ENTRIES[] = {
    {1, "terminating data", CTP_REPLY_FIELDS, {sel_const, 4}, nullptr, LEVEL_ETHERNET},
    {2, "Forward data", CTP_FORWARD_FIELDS, {sel_const, 8}, nullptr, LEVEL_ETHERNET},
};

// ---- FDDI and token ring ------------------------------------------------------------------------

constexpr decode_field_t FDDI_FIELDS[] = {
    {0, fmt_u8_hex, 0, "Frame control", DETAIL_VERBOSE},
    {1, fmt_mac_reversed, 0, "Destination MAC address", DETAIL_BRIEF},
    {7, fmt_mac_reversed, 0, "Source MAC address", DETAIL_BRIEF},
    {0, strip_trailer, 4, nullptr, DETAIL_BRIEF},
};
// The header is 13 bytes: frame control and two 6-byte addresses. Here the addresses are printed
// bit-reversed and strip_trailer is given 4; the canonical variant does neither.
constexpr decode_entry_t FDDI_ENTRIES[] = {
    {0, "FDDI", FDDI_FIELDS, {sel_const, 13}, &llc_sap_table, LEVEL_FDDI},
};
constexpr decode_field_t FDDI_CANONICAL_FIELDS[] = {
    {0, fmt_u8_hex, 0, "Frame control", DETAIL_VERBOSE},
    {1, fmt_mac, 0, "Destination MAC address", DETAIL_BRIEF},
    {7, fmt_mac, 0, "Source MAC address", DETAIL_BRIEF},
};
constexpr decode_entry_t FDDI_CANONICAL_ENTRIES[] = {
    {0, "FDDI", FDDI_CANONICAL_FIELDS, {sel_const, 13}, &llc_sap_table, LEVEL_FDDI},
};

constexpr decode_field_t TOKEN_RING_FIELDS[] = {
    {0, fmt_u8_decimal, 0, "Access Control", DETAIL_VERBOSE},
    {1, fmt_u8_hex, 0, "Frame Control", DETAIL_VERBOSE},
    {2, fmt_mac, 0, "Destination", DETAIL_BRIEF},
    {8, fmt_mac, 0, "Source", DETAIL_BRIEF},
};
constexpr decode_entry_t TOKEN_RING_ENTRIES[] = {
    {0x40, "non-MAC", TOKEN_RING_FIELDS, {len_token_ring_header, 0}, &llc_sap_table, LEVEL_TOKEN_RING},
};

// ---- Bridge protocol data units -----------------------------------------------------------------

constexpr flag_entry_t HELLO_FLAGS[] = {
    {0, "Hello flags"}, {0x01, "TC"}, {0x40, "AF"}, {0x80, "MT"}, {0xFF, "??"},
};
// Applied by fmt_flags8 to byte 3 of the older bridge hello.
constexpr flag_table_t hello_flags = make_flag_table(HELLO_FLAGS);

// The older bridge hello of the maker's first bridges (first byte 0xE1).
constexpr decode_field_t RIDIZ_HELLO_FIELDS[] = {
    {1, fmt_u8_length, 2, "length", DETAIL_BRIEF},
    {2, fmt_version1, 'V', "Version", DETAIL_VERBOSE},
    {3, fmt_flags8, 0, hello_flags, DETAIL_VERBOSE},
    {5, fmt_u8_decimal, 0, "Root address priority", DETAIL_VERBOSE},
    {6, fmt_mac, 0, "Root address", DETAIL_BRIEF},
    {12, fmt_u16be_decimal, 0, "Root cost", DETAIL_VERBOSE},
    {15, fmt_u8_decimal, 0, "Bridge priority", DETAIL_VERBOSE},
    {16, fmt_mac, 0, "Bridge", DETAIL_BRIEF},
    {22, fmt_u8_decimal, 0, "Link number", DETAIL_VERBOSE},
    {23, fmt_u8_decimal, 0, "Age", DETAIL_VERBOSE},
    {24, fmt_u8_decimal, 0, "hello interval", DETAIL_VERBOSE},
    {25, fmt_u8_decimal, 0, "listen time", DETAIL_VERBOSE},
    {26, fmt_u8_decimal, 0, "forward delay", DETAIL_VERBOSE},
};
// bridge_type_table reads the first byte after the 3-byte LLC header. 0, the high byte of a zero
// 802.1D protocol ID, goes on to bpdu_type_table; 0xE1 is the older hello, which has its own field
// layout.
constexpr decode_entry_t BRIDGE_TYPE_ENTRIES[] = {
    {0, "Ridiz 3", {}, {sel_const, 0}, &bpdu_type_table, 0},
    {0xE1, "Ridiz 1 Hello", RIDIZ_HELLO_FIELDS, {len_rest, 0}, nullptr, LEVEL_ANY},
};

// Both topology fields read the same flags byte at 4 and differ only in param: ~0x01u for bit 0x01
// and ~0x80u for bit 0x80.
constexpr decode_field_t BPDU_HELLO_FIELDS[] = {
    {0, fmt_u16be_hex, 0, "Protocol ID", DETAIL_VERBOSE},
    {2, fmt_u8_hex_nonzero, 0, "version", DETAIL_VERBOSE},
    {4, fmt_u8_hex_nonzero, ~0x01u, "Topology change", DETAIL_VERBOSE},
    {4, fmt_u8_hex_nonzero, ~0x80u, "Topology change Ack", DETAIL_VERBOSE},
    {5, fmt_u16be_decimal, 0, "Root priority", DETAIL_VERBOSE},
    {7, fmt_mac, 0, "Root Address", DETAIL_BRIEF},
    {13, fmt_u32be_udec, 0, "Root path cost", DETAIL_VERBOSE},
    {17, fmt_u16be_decimal, 0, "Bridge priority", DETAIL_VERBOSE},
    {19, fmt_mac, 0, "Bridge Address", DETAIL_BRIEF},
    {25, fmt_u8_decimal, 0, "Port priority", DETAIL_VERBOSE},
    {26, fmt_u8_decimal, 0, "Port number", DETAIL_VERBOSE},
    {27, fmt_bridge_time, 0, "Message age", DETAIL_VERBOSE},
    {29, fmt_bridge_time, 0, "Max age", DETAIL_VERBOSE},
    {31, fmt_bridge_time, 0, "Hello time", DETAIL_VERBOSE},
    {33, fmt_bridge_time, 0, "Forward delay", DETAIL_VERBOSE},
};
constexpr decode_field_t BPDU_TOPOLOGY_FIELDS[] = {
    {0, fmt_u16be_hex, 0, "Protocol ID", DETAIL_VERBOSE},
    {2, fmt_u8_hex_nonzero, 0, "version", DETAIL_VERBOSE},
};
// The type byte at offset 3 follows the 2-byte protocol ID and the version. 0x00 is the
// configuration hello and 0x80 the topology change notification, which carries no more than those
// 4 bytes.
constexpr decode_entry_t BPDU_TYPE_ENTRIES[] = {
    {0, "Hello", BPDU_HELLO_FIELDS, {len_rest, 0}, nullptr, LEVEL_ANY},
    {0x80, "Topology change notfication", BPDU_TOPOLOGY_FIELDS, {len_rest, 0}, nullptr, LEVEL_ANY},
};

} // namespace

// The CRC variant differs only in the fmt_frame_crc field of its field lists.
constexpr decode_table_t csma_cd_table = {12, sel_ethernet_kind, CSMA_CD_ENTRIES, "NI length"};
constexpr decode_table_t csma_crc_table = {12, sel_ethernet_kind, CSMA_CRC_ENTRIES, "NI length"};
constexpr decode_table_t llc_sap_table = {0, sel_u8, LLC_SAP_ENTRIES, "IEEE802.2 SAP"};
constexpr decode_table_t snap_table = {0, sel_u24be, SNAP_ENTRIES, "IEEE802.2E SNAP SAP"};
constexpr decode_table_t ethernet_protocol_table = {0, sel_u16be, ETHERNET_PROTOCOL_ENTRIES, "Enet protocol"};
constexpr decode_table_t apple_protocol_table = {0, sel_u16be, APPLE_PROTOCOL_ENTRIES, "Apple protocol"};
constexpr decode_table_t vesk_protocol_table = {0, sel_u16be, VESK_PROTOCOL_ENTRIES, "Vesk protocol"};
constexpr decode_table_t ctp_function_table = {0, sel_u16le, CTP_FUNCTION_ENTRIES, "CTP function"};
constexpr decode_table_t fddi_table = {0, sel_const, FDDI_ENTRIES, "FDDI packet"};
constexpr decode_table_t fddi_canonical_table = {0, sel_const, FDDI_CANONICAL_ENTRIES, "FDDI packet"};
// The frame control byte at offset 1 is masked to its top two bits. Only 0x40, an LLC frame, has
// an entry, so MAC frames (0x00) match nothing.
constexpr decode_table_t token_ring_table = {1, sel_frame_type, TOKEN_RING_ENTRIES, "Token-Ring"};
constexpr decode_table_t bridge_type_table = {0, sel_u8, BRIDGE_TYPE_ENTRIES, "Bridge Type"};
constexpr decode_table_t bpdu_type_table = {3, sel_u8, BPDU_TYPE_ENTRIES, "802.1d types"};

// Fills the runtime table that fmt_ethernet_type reads through the arg of ETHERNET_II_FIELDS.
void set_ethernet_protocols(decode_names_t* names, std::int32_t count, const value_entry_t* entries)
{
    set_name_table(names, runtime_table::ethernet_protocols, count, entries);
}

// 1 for a protocol type (above 1500), 0 for an 802.3 length; tested on the two bytes.
std::uint32_t sel_ethernet_kind(decode_ctx_t* context, std::uint32_t param)
{
    // param is the offset of the length or type word, which is 12 for both CSMA tables.
    int offset = static_cast<int>(param);
    std::uint8_t high = context->u8(offset);
    std::uint8_t low = context->u8(offset + 1);
    // 1500 is 0x05DC. A high byte above 5, or exactly 5 with a low byte above 220 (0xDC), means
    // above 1500. So 0x0800 gives 1, 0x05DC gives 0 and 0x05DD gives 1.
    return high > 5 || (high == 5 && low > 220) ? 1 : 0;
}

std::uint32_t sel_frame_type(decode_ctx_t* context, std::uint32_t param)
{
    return context->u8(static_cast<int>(param)) & 0xC0u;
}

// The token-ring header, with the routing field when the source address's
// routing-information indicator is set.
std::uint32_t len_token_ring_header(decode_ctx_t* context, std::uint32_t param)
{
    (void)param;
    // Bit 0x80 of the source address's first byte (offset 8) flags a routing field, whose length
    // is the low 5 bits of its first byte at 14. Example: byte 8 is 0x90 and byte 14 is 0x86,
    // giving 14 + 6 = 20.
    if ((context->u8(8) & 0x80) == 0)
    {
        return 14;
    }
    return 14 + (context->u8(14) & 31u);
}

DECODE_FORMATTER(fmt_ethernet_type)
{
    (void)param;
    std::uint16_t type = context->u16be(offset);
    // A frame too short for the 2-byte type prints nothing.
    if (context->short_read)
    {
        return 0;
    }
    // The type is named from the runtime table that set_ethernet_protocols fills, with "Protocol
    // type" passed for the label.
    print_value_name(context, arg_name_table(context, arg), type, "Protocol type");
    return 0;
}

// The IEEE 802.3 CRC-32 over base + offset .. end - 4, against the 4 bytes
// after them (transmitted least significant byte first). The frame keeps its
// check bytes: the layers above exclude them by their own lengths.
DECODE_FORMATTER(fmt_frame_crc)
{
    (void)param;
    (void)arg;
    // Offset 0 in a 64-byte frame gives a count of 60, so bytes 0-59 are checked against bytes
    // 60-63. A frame of fewer than 5 bytes from offset prints nothing.
    int count = context->end - context->base - offset - 4;
    if (count < 1)
    {
        return 0;
    }
    const std::uint8_t* covered = context->bytes(offset, count);
    const std::uint8_t* stored = context->bytes(offset + count, 4);
    if (covered == nullptr || stored == nullptr)
    {
        return 0;
    }
    // The register starts at all ones and ends complemented. Each byte indexes the table with the
    // low 8 bits of the register xored with that byte.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int index = 0; index < count; ++index)
    {
        crc = CRC_TABLE[(crc ^ covered[index]) & 0xFF] ^ (crc >> 8);
    }
    crc = ~crc;
    // The stored bytes are assembled least significant first so they can be compared with the
    // computed value.
    std::uint32_t value = static_cast<std::uint32_t>(stored[0]) | static_cast<std::uint32_t>(stored[1]) << 8 |
                          static_cast<std::uint32_t>(stored[2]) << 16 |
                          static_cast<std::uint32_t>(stored[3]) << 24;
    if (value == crc)
    {
        field_begin(context, "Verified CRC");
        // A match prints the bytes in wire order; a mismatch prints both values as 32-bit numbers.
        context->appendf("0x%02X%02X%02X%02X", stored[0], stored[1], stored[2], stored[3]);
    }
    else
    {
        field_begin(context, "*** BAD CRC ***");
        context->appendf("%08X, expected %08X", value, crc);
    }
    return 0;
}

// A bridge time in 1/256 seconds.
DECODE_FORMATTER(fmt_bridge_time)
{
    (void)param;
    const std::uint8_t* time = context->bytes(offset, 2);
    if (time == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    // A zero fraction byte prints whole seconds only.
    if (time[1] != 0)
    {
        // Bytes 0x02 0x80 give (128 * 1000 + 128) / 256 = 500, printed as 2.500 seconds. Even the
        // largest fraction byte gives 996, so three digits always suffice.
        context->appendf("%d.%03d seconds", time[0], (time[1] * 1000 + 128) / 256);
    }
    else
    {
        context->appendf("%d seconds", time[0]);
    }
    return 0;
}

namespace
{

// Thirteen tables, one name list and one flag table are registered; the value-table slot is empty.
const decode_table_t* const TABLES[] = {
    &csma_cd_table,        &csma_crc_table,      &llc_sap_table,      &snap_table, &ethernet_protocol_table,
    &apple_protocol_table, &vesk_protocol_table, &ctp_function_table, &fddi_table, &fddi_canonical_table,
    &token_ring_table,     &bridge_type_table,   &bpdu_type_table,
};
const name_list_t* const LISTS[] = {&next_functions};
const flag_table_t* const FLAG_TABLES[] = {&hello_flags};

} // namespace

const decoder_catalogue_t lan_catalogue = {
    "LAN framing and LLC",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    nullptr,
    0,
};
