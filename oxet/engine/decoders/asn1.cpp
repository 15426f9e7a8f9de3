// Basic Encoding Rules data printed three ways: any BER data element after
// element with the universal tag names (ASN1), an SNMP version 1 message
// walked along the message syntax with SNMP labels (SNMP), and a management
// PDU of the router family's CMIP variant walked along its PDU syntax (CMIP,
// cmip.cpp).
// Object identifiers are named from one tree: MIB-II, the private enterprise
// numbers and the maker's management subtree.
//
// Every walk stops at the end of the decodable data; a value whose length runs
// past it prints what is there and is marked truncated; nesting is limited;
// tag numbers and sub-identifiers that do not fit 32 bits are reported.
#include "oxet/engine/decoders/asn1_oid.h"
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/asn1.h"
#include "oxet/engine/decoders/asn1_syntax.h"
#include "oxet/engine/decoders/pivel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

// The router time format of the display (oxet_time.cpp).
int utc_format(char* text, int* size, std::int64_t time);

namespace asn1
{

// The level recorded in each ASN.1 decode entry below; LEVEL_SNMP is the level of each SNMP entry.
constexpr std::uint16_t LEVEL_ASN1 = 7004;
constexpr std::uint16_t LEVEL_SNMP = 7006;

// Class values keep the identifier octet's top two bits in place, so klass >> 6 gives 0 to 3 for
// CLASS_NAMES; for example an identifier 0xA0 masks to 0x80, the context-specific class.
constexpr std::uint8_t CLASS_UNIVERSAL = 0x00;
constexpr std::uint8_t CLASS_APPLICATION = 0x40;
constexpr std::uint8_t CLASS_CONTEXT = 0x80;
constexpr std::uint8_t CLASS_PRIVATE = 0xC0;

// Constructed elements nested deeper than this are not walked (the label
// holds "| " per level, and a crafted message could nest a byte per level).
constexpr int MAX_NESTING = 24;

// Appended after a value whose length runs past the decodable data, and by asn1_print_values when
// an element header itself is cut short.
constexpr const char* TRUNCATED = " *** truncated ***";

// Indexed by klass >> 6, so the order must follow the class values 0x00, 0x40, 0x80 and 0xC0.
const char* const CLASS_NAMES[] = {"Universal", "Application", "Context Specific", "Private"};

// Names for universal tag numbers, looked up through asn1_universal_names by print_value_name when
// a universal element is labelled.
constexpr value_entry_t UNIVERSAL_NAMES[] = {
    {0, "EndOfConstructor"},
    {1, "Boolean"},
    {2, "Integer"},
    {3, "BitString"},
    {4, "OctetString"},
    {5, "Null"},
    {6, "ObjId"},
    {7, "ObjDesc"},
    {8, "External"},
    {9, "Real"},
    {10, "Enumerated"},
    {16, "Sequence"},
    {17, "Set"},
    {18, "Character string"},
    {23, "Time"},
};
constexpr name_table_t asn1_universal_names = make_name_table(UNIVERSAL_NAMES);

// ---- Element header -------------------------------------------------------------------------------

struct ber_header_t
{
    std::uint8_t klass = 0; // 0, 64, 128 or 192
    // Bit 0x20 of the identifier octet; when set, asn1_element walks the contents as further
    // elements instead of printing a value.
    bool constructed = false;
    // The low five identifier bits, or for the value 31 the following high-tag-number octets
    // combined seven bits at a time.
    std::uint32_t tag = 0;
    bool tag_too_large = false; // a high tag number past 32 bits
    int contents = 0;           // offset of the contents from base
    int length = 0;             // 0 for the indefinite and the unsupported long forms
    bool complete = false;      // every header octet is in the data
    int needed = 0;             // when not complete: the header octets required from the element's start
};

// The byte at base + offset, or -1 past the decodable data.
int Peek(decode_ctx_t* context, int offset)
{
    // The has check keeps every header read inside the data, and -1 lets ReadHeader tell the
    // data's end apart from a 0x00 octet.
    return context->has(offset, 1) ? context->u8(offset) : -1;
}

// Decodes the identifier and length octets at offset. When the data ends inside the header,
// complete stays false and needed counts the octets from offset up to and including the first
// missing one; with only 0x30 left, the length read fails at offset + 1 and needed is 2.
ber_header_t ReadHeader(decode_ctx_t* context, int offset)
{
    ber_header_t header;
    int position = offset;
    int identifier = Peek(context, position++);
    if (identifier < 0)
    {
        header.needed = 1;
        return header;
    }
    // Class bits stay in place (0x00 to 0xC0) so they compare directly with the CLASS_ constants
    // and with the entry keys of the selector tables.
    header.klass = static_cast<std::uint8_t>(identifier & 0xC0);
    header.constructed = (identifier & 0x20) != 0;
    header.tag = static_cast<std::uint32_t>(identifier & 0x1F);
    // Tag 31 marks the high-tag-number form: each later octet adds seven bits while its bit 7 is
    // set, so 1F 81 05 gives (1 << 7) | 5 = 133.
    if (header.tag == 31)
    {
        header.tag = 0;
        int octet;
        do
        {
            octet = Peek(context, position++);
            if (octet < 0)
            {
                header.needed = position - offset;
                return header;
            }
            // Checked before the shift: a tag above 0x01FFFFFF would lose its top bits, so the
            // flag is set, but the loop still consumes every tag octet so the length octets are
            // found at the right place.
            if (header.tag > 0xFFFFFFFFu >> 7)
            {
                header.tag_too_large = true;
            }
            header.tag = header.tag << 7 | static_cast<std::uint32_t>(octet & 0x7F);
        } while ((octet & 0x80) != 0);
    }
    int first = Peek(context, position++);
    if (first < 0)
    {
        header.needed = position - offset;
        return header;
    }
    // Short form: a first length octet below 0x80 is the length itself, for example 0x05 gives 5.
    if (first < 0x80)
    {
        header.length = first;
    }
    else if (first == 0x81 || first == 0x82)
    {
        // 0x81 takes one following length octet and 0x82 two, big-endian: 82 01 2C gives 300.
        int count = first & 0x7F;
        for (int index = 0; index < count; ++index)
        {
            int octet = Peek(context, position++);
            if (octet < 0)
            {
                header.needed = position - offset;
                return header;
            }
            header.length = header.length << 8 | octet;
        }
    }
    // 0x80 (indefinite) and 0x83 and above count as length 0, the contents
    // starting right after this first length octet.
    header.contents = position;
    // Reached only after every identifier and length octet was read from the data; the contents
    // may still run past the end.
    header.complete = true;
    return header;
}

// The offset after the element's contents.
int ElementEnd(const ber_header_t& header)
{
    // With a length past the data this lies beyond the end, which ends each walk's position <
    // limit loop. An indefinite or unsupported long length ends where the contents start, so an
    // enclosing walk reads the inner elements as siblings.
    return header.contents + header.length;
}

// The element's contents bytes that are in the data (at most its length).
int Available(decode_ctx_t* context, const ber_header_t& header)
{
    // The count from remaining, held between 0 and the length: with length 10 and 4 bytes left the
    // result is 4, and callers then mark the value truncated; a negative count gives 0.
    return std::clamp(context->remaining(header.contents), 0, header.length);
}

// ---- Naming syntaxes --------------------------------------------------------------------------

constexpr asn1_syntax_t empty_syntax = {0, nullptr, 0, nullptr};

// ---- Object identifiers -------------------------------------------------------------------------

constexpr oid_node_t SYSTEM_GROUP[] = {
    oid_leaf("sysDescr", 1),    oid_leaf("sysObjectID", 2), oid_leaf("sysUpTime", 3),
    oid_leaf("sysContact", 4),  oid_leaf("sysName", 5),     oid_leaf("sysLocation", 6),
    oid_leaf("sysServices", 7),
};
// Children of a node are listed by arc; FindChild matches on the arc alone, so the order in each
// array does not change the names printed.
constexpr oid_node_t IF_ENTRY[] = {
    oid_leaf("Index", 1),        oid_leaf("Descr", 2),         oid_leaf("Type", 3),
    oid_leaf("Mtu", 4),          oid_leaf("Speed", 5),         oid_leaf("PhysAddress", 6),
    oid_leaf("AdminStatus", 7),  oid_leaf("OperStatus", 8),    oid_leaf("LastChange", 9),
    oid_leaf("InOctets", 10),    oid_leaf("InUcastPkts", 11),  oid_leaf("InNUcastPkts", 12),
    oid_leaf("InDiscards", 13),  oid_leaf("InErrors", 14),     oid_leaf("InUnknownProtos", 15),
    oid_leaf("OutOctets", 16),   oid_leaf("OutUcastPkts", 17), oid_leaf("OutNUcastPkts", 18),
    oid_leaf("OutDiscards", 19), oid_leaf("OutErrors", 20),    oid_leaf("OutQLen", 21),
    oid_leaf("Specific", 22),
};
// Table and entry levels sit at arc 1 below their group, so 1.3.6.1.2.1.2.2.1.5 after the mib-2
// path prints interfaces.Table.Entry.Speed.
constexpr oid_node_t IF_TABLE[] = {oid_node("Entry", 1, IF_ENTRY)};
constexpr oid_node_t INTERFACES_GROUP[] = {oid_leaf("Number", 1), oid_node("Table", 2, IF_TABLE)};
constexpr oid_node_t AT_ENTRY[] = {oid_leaf("atIfIndex", 1), oid_leaf("atPhysAddress", 2),
                                   oid_leaf("atNetAddress", 3)};
constexpr oid_node_t AT_TABLE[] = {oid_node("Entry", 1, AT_ENTRY)};
constexpr oid_node_t AT_GROUP[] = {oid_node("atTable", 1, AT_TABLE)};
constexpr oid_node_t IP_ADDR_ENTRY[] = {
    oid_leaf("Addr", 1),      oid_leaf("IfIndex", 2),      oid_leaf("NetMask", 3),
    oid_leaf("BcastAddr", 4), oid_leaf("ReasmMaxSize", 5),
};
constexpr oid_node_t IP_ADDR_TABLE[] = {oid_node("Entry", 1, IP_ADDR_ENTRY)};
constexpr oid_node_t IP_ROUTE_ENTRY[] = {
    oid_leaf("Dest", 1),    oid_leaf("IfIndex", 2), oid_leaf("Metric1", 3), oid_leaf("Metric2", 4),
    oid_leaf("Metric3", 5), oid_leaf("Metric4", 6), oid_leaf("NextHop", 7), oid_leaf("Type", 8),
    oid_leaf("Proto", 9),   oid_leaf("Age", 10),    oid_leaf("Mask", 11),   oid_leaf("Metric5", 12),
    oid_leaf("Info", 13),
};
constexpr oid_node_t IP_ROUTE_TABLE[] = {oid_node("Entry", 1, IP_ROUTE_ENTRY)};
constexpr oid_node_t IP_NET_TO_MEDIA_ENTRY[] = {
    oid_leaf("IfIndex", 1),
    oid_leaf("PhysAddress", 2),
    oid_leaf("NetAddress", 3),
    oid_leaf("Type", 4),
};
constexpr oid_node_t IP_NET_TO_MEDIA_TABLE[] = {oid_node("Entry", 1, IP_NET_TO_MEDIA_ENTRY)};
constexpr oid_node_t IP_GROUP[] = {
    oid_leaf("Forwarding", 1),
    oid_leaf("DefaultTTL", 2),
    oid_leaf("InReceives", 3),
    oid_leaf("InHdrErrors", 4),
    oid_leaf("InAddrErrors", 5),
    oid_leaf("ForwDatagrams", 6),
    oid_leaf("InUnknownProtos", 7),
    oid_leaf("InDiscards", 8),
    oid_leaf("InDelivers", 9),
    oid_leaf("OutRequests", 10),
    oid_leaf("OutDiscards", 11),
    oid_leaf("OutNoRoutes", 12),
    oid_leaf("ReasmTimeout", 13),
    oid_leaf("ReasmReqds", 14),
    oid_leaf("ReasmOKs", 15),
    oid_leaf("ReasmFails", 16),
    oid_leaf("FragOKs", 17),
    oid_leaf("FragFails", 18),
    oid_leaf("FragCreates", 19),
    oid_node("AddrTable", 20, IP_ADDR_TABLE),
    oid_node("RouteTable", 21, IP_ROUTE_TABLE),
    oid_node("NetToMediaTable", 22, IP_NET_TO_MEDIA_TABLE),
    oid_leaf("RoutingDiscards", 23),
};
constexpr oid_node_t ICMP_GROUP[] = {
    oid_leaf("icmpInMsgs", 1),           oid_leaf("icmpInErrors", 2),
    oid_leaf("icmpInDestUnreachs", 3),   oid_leaf("icmpInTimeExcds", 4),
    oid_leaf("icmpInParmProbs", 5),      oid_leaf("icmpInSrcQuenchs", 6),
    oid_leaf("icmpInRedirects", 7),      oid_leaf("icmpInEchos", 8),
    oid_leaf("icmpInEchoReps", 9),       oid_leaf("icmpInTimestamps", 10),
    oid_leaf("icmpInTimestampReps", 11), oid_leaf("icmpInAddrMasks", 12),
    oid_leaf("icmpInAddrMaskReps", 13),  oid_leaf("icmpOutMsgs", 14),
    oid_leaf("icmpOutErrors", 15),       oid_leaf("icmpOutDestUnreachs", 16),
    oid_leaf("icmpOutTimeExcds", 17),    oid_leaf("icmpOutParmProbs", 18),
    oid_leaf("icmpOutSrcQuenchs", 19),   oid_leaf("icmpOutRedirects", 20),
    oid_leaf("icmpOutEchos", 21),        oid_leaf("icmpOutEchoReps", 22),
    oid_leaf("icmpOutTimestamps", 23),   oid_leaf("icmpOutTimestampReps", 24),
    oid_leaf("icmpOutAddrMasks", 25),    oid_leaf("icmpOutAddrMaskReps", 26),
};
constexpr oid_node_t TCP_CONN_ENTRY[] = {
    oid_leaf("State", 1),      oid_leaf("LocalAddress", 2), oid_leaf("LocalPort", 3),
    oid_leaf("RemAddress", 4), oid_leaf("RemPort", 5),
};
constexpr oid_node_t TCP_CONN_TABLE[] = {oid_node("Entry", 1, TCP_CONN_ENTRY)};
constexpr oid_node_t TCP_GROUP[] = {
    oid_leaf("RtoAlgorithm", 1),
    oid_leaf("RtoMin", 2),
    oid_leaf("RtoMax", 3),
    oid_leaf("MaxConn", 4),
    oid_leaf("ActiveOpens", 5),
    oid_leaf("PassiveOpens", 6),
    oid_leaf("AttemptFails", 7),
    oid_leaf("EstabResets", 8),
    oid_leaf("CurrEstab", 9),
    oid_leaf("InSegs", 10),
    oid_leaf("OutSegs", 11),
    oid_leaf("RetransSegs", 12),
    oid_node("ConnTable", 13, TCP_CONN_TABLE),
    oid_leaf("InErrs", 14),
    oid_leaf("OutRsts", 15),
};
constexpr oid_node_t UDP_ENTRY[] = {oid_leaf("LocalAddress", 1), oid_leaf("LocalPort", 2)};
constexpr oid_node_t UDP_TABLE[] = {oid_node("udpEntry", 1, UDP_ENTRY)};
constexpr oid_node_t UDP_GROUP[] = {
    oid_leaf("InDatagrams", 1),  oid_leaf("NoPorts", 2),          oid_leaf("InErrors", 3),
    oid_leaf("OutDatagrams", 4), oid_node("Table", 5, UDP_TABLE),
};
constexpr oid_node_t EGP_NEIGH_ENTRY[] = {
    oid_leaf("State", 1),         oid_leaf("Addr", 2),        oid_leaf("As", 3),
    oid_leaf("InMsgs", 4),        oid_leaf("InErrs", 5),      oid_leaf("OutMsgs", 6),
    oid_leaf("OutErrs", 7),       oid_leaf("InErrMsgs", 8),   oid_leaf("OutErrMsgs", 9),
    oid_leaf("StateUps", 10),     oid_leaf("StateDowns", 11), oid_leaf("IntervalHello", 12),
    oid_leaf("IntervalPoll", 13), oid_leaf("Mode", 14),       oid_leaf("EventTrigger", 15),
};
constexpr oid_node_t EGP_NEIGH_TABLE[] = {oid_node("Entry", 1, EGP_NEIGH_ENTRY)};
constexpr oid_node_t EGP_GROUP[] = {
    oid_leaf("InMsgs", 1),
    oid_leaf("InErrors", 2),
    oid_leaf("OutMsgs", 3),
    oid_leaf("OutErrors", 4),
    oid_node("Table", 5, EGP_NEIGH_TABLE),
    oid_leaf("As", 6),
};

// cmot, transmission and snmp are leaves, so arcs below them find no named child and print as
// numbers.
constexpr oid_node_t MIB2_GROUPS[] = {
    oid_node("system", 1, SYSTEM_GROUP),
    oid_node("interfaces", 2, INTERFACES_GROUP),
    oid_node("at", 3, AT_GROUP),
    oid_node("ip", 4, IP_GROUP),
    oid_node("icmp", 5, ICMP_GROUP),
    oid_node("tcp", 6, TCP_GROUP),
    oid_node("udp", 7, UDP_GROUP),
    oid_node("egp", 8, EGP_GROUP),
    oid_leaf("cmot", 9),
    oid_leaf("transmission", 10),
    oid_leaf("snmp", 11),
};
constexpr oid_node_t MGMT_CHILDREN[] = {oid_node("mib-2", 1, MIB2_GROUPS)};
constexpr oid_node_t IAB_CHILDREN[] = {
    oid_leaf("directory", 1),
    oid_node("mgmt", 2, MGMT_CHILDREN),
    oid_leaf("experimental", 3),
    {"private", 4, 1, private_children},
};
constexpr oid_node_t DOD_CHILDREN[] = {oid_node("iab", 1, IAB_CHILDREN)};
// Same brace form as private above: the literal count of 3 bounds how many qmk_children entries
// FindChild scans.
constexpr oid_node_t MEMBER_CHILDREN[] = {{"QMK", 47113, 3, qmk_children}};
constexpr oid_node_t ECMA_CHILDREN[] = {oid_node("member", 2, MEMBER_CHILDREN)};
constexpr oid_node_t ISO_ORG_CHILDREN[] = {oid_node("dod", 6, DOD_CHILDREN),
                                           oid_node("ecma", 12, ECMA_CHILDREN)};
// The first encoded sub-identifier (40 x 1 + 3 for 1.3) is looked up whole.
constexpr oid_node_t ROOT_CHILDREN[] = {oid_node("iso.org", 43, ISO_ORG_CHILDREN)};
// The root's own arc is never compared; name lookups start at its children, whose first arc is the
// combined 43.
constexpr oid_node_t oid_root = oid_node("root", 0, ROOT_CHILDREN);

// A path: the arcs that must open an identifier, and the node whose children
// name what follows them.
struct oid_path_t
{
    // The arcs are compared one by one against the decoded sub-identifiers, the first of them
    // being the combined first sub-identifier such as 43.
    const std::uint32_t* arcs;
    int count;
};
// 43.6.1.2.1 is iso.org.dod.iab.mgmt.mib-2, so an SNMP object identifier under mib-2 prints from
// the group name onward.
constexpr std::uint32_t MIB2_ARCS[] = {43, 6, 1, 2, 1};
constexpr oid_path_t mib2_path = {MIB2_ARCS, 5};
// Leads through iso.org.ecma.member to arc 47113 and then 2.1; when qmk_children names no node
// there, the walk finds none and the identifier prints whole from the root.
constexpr std::uint32_t ENTITY_ARCS[] = {43, 12, 2, 47113, 2, 1};
constexpr oid_path_t entity_path = {ENTITY_ARCS, 6};

// Returns null for a null node, so once an arc has no name every later arc also has none. The scan
// runs from the last child to the first, so with duplicate arcs the later entry wins.
const oid_node_t* FindChild(const oid_node_t* node, std::uint32_t arc)
{
    if (node == nullptr)
    {
        return nullptr;
    }
    // The index-- > 0 test counts from count - 1 down to 0 and stops without wrapping the unsigned
    // index below zero.
    for (std::uint32_t index = node->count; index-- > 0;)
    {
        if (node->children[index].arc == arc)
        {
            return &node->children[index];
        }
    }
    return nullptr;
}

// One sub-identifier from offset up to limit: 7 bits an octet, most
// significant first, while bit 7 is set.
struct subidentifier_t
{
    std::uint32_t value = 0;
    bool too_large = false;
    int next = 0;
};

// Reads with u8 and no bounds check, so limit must lie within the data; callers pass lengths
// already held to Available. A final octet with bit 7 still set stops at limit, and 81 05 gives
// 133 with next two octets on.
subidentifier_t ReadSubidentifier(decode_ctx_t* context, int offset, int limit)
{
    subidentifier_t sub;
    int position = offset;
    while (position < limit)
    {
        int octet = context->u8(position++);
        // The overflow flag is set before the shift loses bits, but reading continues so next
        // still points past this sub-identifier.
        if (sub.value > 0xFFFFFFFFu >> 7)
        {
            sub.too_large = true;
        }
        sub.value = sub.value << 7 | static_cast<std::uint32_t>(octet & 0x7F);
        if ((octet & 0x80) == 0)
        {
            break;
        }
    }
    sub.next = position;
    return sub;
}

// Each arc is appended with a trailing point, named while the walk stays on named nodes and as a
// number after. From the root, 2B 06 01 02 prints iso.org.dod.iab.mgmt., since 0x2B is 43.
void asn1_print_oid_names(decode_ctx_t* context, int offset, int length, const oid_node_t* start)
{
    const oid_node_t* node = start;
    int limit = offset + length;
    for (int position = offset; position < limit;)
    {
        subidentifier_t sub = ReadSubidentifier(context, position, limit);
        position = sub.next;
        // A value past 32 bits is not looked up, so its wrapped remainder can never match a named
        // arc.
        const oid_node_t* child = sub.too_large ? nullptr : FindChild(node, sub.value);
        if (child != nullptr)
        {
            context->appendf("%s.", child->name);
        }
        else if (sub.too_large)
        {
            context->append("(beyond 32 bits).");
        }
        else
        {
            context->appendf("%u.", sub.value);
        }
        // After a number or an oversized arc the node becomes null, and FindChild then returns
        // null for every arc that follows.
        node = child;
    }
}

// Matches the path's arcs against the start of the identifier; when every arc matched, the path
// led to a node in the tree, and bytes remain, only the rest is printed relative to that node. For
// sysUpTime, 2B 06 01 02 01 01 03 00 leaves 01 03 00, printed from mib-2 as system.sysUpTime.
// followed by the last arc.
void asn1_print_oid_after_path(decode_ctx_t* context, int offset, int length, const oid_path_t& path)
{
    const oid_node_t* node = &oid_root;
    int limit = offset + length;
    int position = offset;
    int matched = 0;
    while (matched < path.count && position < limit)
    {
        subidentifier_t sub = ReadSubidentifier(context, position, limit);
        // An oversized or different arc stops the match; the identifier is then printed in full
        // from the root.
        if (sub.too_large || sub.value != path.arcs[matched])
        {
            break;
        }
        node = FindChild(node, sub.value);
        position = sub.next;
        ++matched;
    }
    // An identifier that is exactly the path has nothing after it, so it falls back to the full
    // form, such as iso.org.dod.iab.mgmt.mib-2. for the mib-2 path.
    if (matched == path.count && node != nullptr && position < limit)
    {
        asn1_print_oid_names(context, position, limit - position, node);
        return;
    }
    asn1_print_oid_names(context, offset, length, &oid_root);
}

// ---- Value printers -----------------------------------------------------------------------------

void PrintHexBytes(decode_ctx_t* context, int offset, int length, const char* format)
{
    // Nothing is printed when length is 0 or when bytes returns null; format sets the separator,
    // as in " %02X" for spaced bytes.
    const std::uint8_t* bytes = length > 0 ? context->bytes(offset, length) : nullptr;
    for (int index = 0; bytes != nullptr && index < length; ++index)
    {
        context->appendf(format, bytes[index]);
    }
}

// Sign-extended big-endian value of at most 4 bytes (length 0: 0).
std::int32_t SignedValue(decode_ctx_t* context, int offset, int length)
{
    // A first byte with its top bit set fills the upper 24 bits with ones: FF 38 gives 0xFFFFFF38,
    // which is -200. Callers keep length at 4 or below.
    std::uint32_t value = 0;
    for (int index = 0; index < length; ++index)
    {
        std::uint8_t byte = context->u8(offset + index);
        value = index == 0 && (byte & 0x80) != 0 ? 0xFFFFFF00u | byte : value << 8 | byte;
    }
    return static_cast<std::int32_t>(value);
}

// The bytes right-aligned in width bytes, the bytes in front filled with 0xFF
// when the first byte has its top bit set; a longer value keeps its first bytes.
void Widen(decode_ctx_t* context, int offset, int length, std::uint8_t* out, int width)
{
    // With length 2, bytes 80 01 and width 4, the output is FF FF 80 01; with 01 02 it is 00 00 01
    // 02.
    std::uint8_t fill = length > 0 && (context->u8(offset) & 0x80) != 0 ? 0xFF : 0x00;
    std::fill(out, out + width, fill);
    int used = std::min(length, width);
    for (int index = 0; index < used; ++index)
    {
        out[width - used + index] = context->u8(offset + index);
    }
}

// Matches the asn1_printer_t shape and appends nothing, for elements whose contents are not shown.
void asn1_print_nothing(decode_ctx_t*, int, int, int, const asn1_syntax_t*) {}

// Bytes below 0x20 are shown as {0xNN} and every other byte as a character. The default arguments
// let the value printers call it with three arguments.
void asn1_print_octets(decode_ctx_t* context, int offset, int length, int = 0, const asn1_syntax_t* = nullptr)
{
    const std::uint8_t* bytes = length > 0 ? context->bytes(offset, length) : nullptr;
    for (int index = 0; bytes != nullptr && index < length; ++index)
    {
        if (bytes[index] < 0x20)
        {
            context->appendf("{0x%02X}", bytes[index]);
        }
        else
        {
            context->append_char(static_cast<char>(bytes[index]));
        }
    }
}

// Four bytes or fewer fit an int32 and print signed in decimal (00 FF gives 255, FF gives -1, no
// bytes give 0). Five or more print as hex after " 0x", which includes a Counter32 above
// 0x7FFFFFFF written with a leading 00.
void asn1_print_integer(decode_ctx_t* context, int offset, int length, int = 0,
                        const asn1_syntax_t* = nullptr)
{
    if (length >= 5)
    {
        context->append(" 0x");
        PrintHexBytes(context, offset, length, "%02X");
        return;
    }
    context->appendf("%d", SignedValue(context, offset, length));
}

// A value of five or more bytes counts as 0, so FindChoice matches such a value against a choice
// of value 0.
std::int32_t asn1_small_integer(decode_ctx_t* context, int offset, int length)
{
    return length >= 5 ? 0 : SignedValue(context, offset, length);
}

void asn1_print_ip_address(decode_ctx_t* context, int offset, int length, int, const asn1_syntax_t*)
{
    if (length >= 5)
    {
        context->append(" 0x");
        PrintHexBytes(context, offset, length, "%02X");
        return;
    }
    std::uint8_t address[4];
    Widen(context, offset, length, address, 4);
    context->appendf("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

// width must stay at 8 or below for the buffer. Below seven bytes the value is fitted to width and
// printed dash-separated, so for width 2 the three bytes 01 02 03 print 01-02, the first bytes
// kept.
void asn1_print_fixed_hex(decode_ctx_t* context, int offset, int length, int width)
{
    if (length >= 7)
    {
        context->append(" 0x");
        PrintHexBytes(context, offset, length, "%02X");
        return;
    }
    std::uint8_t value[8];
    Widen(context, offset, length, value, width);
    for (int index = 0; index < width; ++index)
    {
        context->appendf(index + 1 < width ? "%02X-" : "%02X", value[index]);
    }
}

void asn1_print_id6(decode_ctx_t* context, int offset, int length, int, const asn1_syntax_t*)
{
    asn1_print_fixed_hex(context, offset, length, 6);
}

void asn1_print_id2(decode_ctx_t* context, int offset, int length, int, const asn1_syntax_t*)
{
    asn1_print_fixed_hex(context, offset, length, 2);
}

void asn1_print_id5(decode_ctx_t* context, int offset, int length, int, const asn1_syntax_t*)
{
    asn1_print_fixed_hex(context, offset, length, 5);
}

// Up to sixteen bytes are widened to sixteen and grouped 8-4-4-4-12; seventeen or more print as
// plain hex without dashes or prefix.
void asn1_print_uid(decode_ctx_t* context, int offset, int length, int, const asn1_syntax_t*)
{
    if (length >= 17)
    {
        PrintHexBytes(context, offset, length, "%02X");
        return;
    }
    std::uint8_t u[16];
    Widen(context, offset, length, u, 16);
    context->appendf("%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", u[0], u[1], u[2],
                     u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15]);
}

// The first contents octet counts the unused bits in the last data octet. For 00 12 34, whole is
// 1, 12 prints, and 34 prints whole, giving 1234. For 04 A0 only the high nibble A prints. For 03
// B8 it prints B8 [ignore last 3 bits].
void asn1_print_bit_string(decode_ctx_t* context, int offset, int length, int, const asn1_syntax_t*)
{
    if (length < 2)
    {
        return; // no bits: the unused-bits octet alone, or nothing
    }
    int unused = context->u8(offset);
    // Each full eight unused bits counted in the first octet removes one more byte from the whole
    // bytes, clamped at zero.
    int whole = std::max(0, length - 2 - unused / 8);
    PrintHexBytes(context, offset + 1, whole, "%02X");
    int last = offset + 1 + whole;
    if (last >= offset + length)
    {
        return;
    }
    int byte = context->u8(last);
    switch (unused & 7)
    {
    case 0:
        context->appendf("%02X", byte);
        break;
    case 4:
        context->appendf("%X", byte >> 4);
        break;
    default:
        context->appendf("%02X [ignore last %d bits]", byte, unused & 7);
        break;
    }
}

// Reads the first eight bytes with byte 7 as the most significant and passes the 64-bit value to
// utc_format. The text is printed only when utc_format returns 0; shorter contents print nothing.
void asn1_print_time64(decode_ctx_t* context, int offset, int length, int, const asn1_syntax_t*)
{
    const std::uint8_t* bytes = length >= 8 ? context->bytes(offset, 8) : nullptr;
    if (bytes == nullptr)
    {
        return; // not a 64-bit time
    }
    std::uint64_t value = 0;
    for (int index = 7; index >= 0; --index)
    {
        value = value << 8 | bytes[index];
    }
    char text[32];
    int size = 32;
    if (utc_format(text, &size, static_cast<std::int64_t>(value)) == 0)
    {
        context->appendf("%s", text);
    }
}

// A first byte of 1 to 5 with at least two bytes means the second byte counts the text that
// follows, clipped to the bytes present: 01 03 61 62 63 prints abc. Any other contents print whole
// as octets.
void asn1_print_simple_name(decode_ctx_t* context, int offset, int length, int, const asn1_syntax_t*)
{
    int first = length > 0 ? context->u8(offset) : 0;
    if (first >= 1 && first <= 5 && length >= 2)
    {
        int count = std::min<int>(context->u8(offset + 1), length - 2);
        asn1_print_octets(context, offset + 2, count);
        return;
    }
    asn1_print_octets(context, offset, length);
}

// No path is matched first; the whole identifier is named from the root.
void asn1_print_oid_from_root(decode_ctx_t* context, int offset, int length, int, const asn1_syntax_t*)
{
    asn1_print_oid_names(context, offset, length, &oid_root);
}

// Identifiers under mib-2 print from the group name, others in full from the root.
void asn1_print_object_id(decode_ctx_t* context, int offset, int length, int = 0,
                          const asn1_syntax_t* = nullptr)
{
    asn1_print_oid_after_path(context, offset, length, mib2_path);
}

// Identifiers under the entity path print relative to the node it reaches, others in full from the
// root.
void asn1_print_entity_class(decode_ctx_t* context, int offset, int length, int = 0,
                             const asn1_syntax_t* = nullptr)
{
    asn1_print_oid_after_path(context, offset, length, entity_path);
}

// Integers, octet strings and object identifiers get their own printers; any other universal tag
// prints its bytes as spaced hex, and a Null prints only the leading space.
void asn1_print_universal_value(decode_ctx_t* context, int offset, int length, std::uint32_t tag)
{
    context->append_char(' ');
    switch (tag)
    {
    case 2:
        asn1_print_integer(context, offset, length);
        break;
    case 4:
        asn1_print_octets(context, offset, length);
        break;
    case 6:
        asn1_print_object_id(context, offset, length);
        break;
    default:
        PrintHexBytes(context, offset, length, " %02X");
        break;
    }
}

// The element's name on the line for a universal, or the report of a tag
// number past 32 bits; false when the tag was too large.
bool PrintUniversalName(decode_ctx_t* context, const ber_header_t& header, const char* label)
{
    // On an oversized tag the label and a notice are written and false tells the caller to skip
    // the value, since the wrapped tag would choose the wrong printer.
    if (header.tag_too_large)
    {
        field_begin(context, label);
        context->append("[Universal tag beyond 32 bits] ");
        return false;
    }
    print_value_name(context, &asn1_universal_names, header.tag, label);
    return true;
}

// Every element of the contents appended to the one line, each followed by a point.
void asn1_print_values(decode_ctx_t* context, int offset, int length, int = 0, const asn1_syntax_t* = nullptr)
{
    // The limit stops at the data end, so contents claiming more than is present are cut there.
    // Each element's value is followed by a point; an incomplete header ends the line with the
    // truncation mark.
    int limit = std::min(offset + length, context->end - context->base);
    for (int position = offset; position < limit;)
    {
        ber_header_t header = ReadHeader(context, position);
        if (!header.complete)
        {
            context->append(TRUNCATED);
            return;
        }
        int available = Available(context, header);
        if (header.klass == CLASS_UNIVERSAL)
        {
            if (PrintUniversalName(context, header, ""))
            {
                asn1_print_universal_value(context, header.contents, available, header.tag);
            }
        }
        else if (header.klass == CLASS_APPLICATION)
        {
            // An oversized application tag switches on 0, which matches no case and prints nothing
            // for that element but the point.
            switch (header.tag_too_large ? 0u : header.tag)
            {
            case 20:
            case 35:
            case 36:
            case 37:
            case 38:
            case 39:
                asn1_print_octets(context, header.contents, available);
                break;
            case 26:
                asn1_print_simple_name(context, header.contents, available, 0, nullptr);
                break;
            case 29:
                // Tag 29 prints only a field start with "*" and none of its contents.
                field_begin(context, "*");
                break;
            case 34:
                asn1_print_id6(context, header.contents, available, 0, nullptr);
                break;
            case 43:
                asn1_print_bit_string(context, header.contents, available, 0, nullptr);
                break;
            case 66:
                asn1_print_id2(context, header.contents, available, 0, nullptr);
                break;
            case 67:
                asn1_print_id5(context, header.contents, available, 0, nullptr);
                break;
            default:
                break;
            }
        }
        else
        {
            // Only the context-specific and private classes reach here, so klass >> 6 is 2 or 3.
            context->appendf("%s %u ", CLASS_NAMES[header.klass >> 6], header.tag);
            PrintHexBytes(context, header.contents, available, "%02X");
        }
        // Marked per element, so a cut value inside the list is flagged before its point.
        if (available < header.length)
        {
            context->append(TRUNCATED);
        }
        context->append_char('.');
        // The end may lie past limit for a cut element, which ends the loop.
        position = ElementEnd(header);
    }
}

// ---- Elements -----------------------------------------------------------------------------------

void asn1_element(decode_ctx_t* context, int depth, const asn1_syntax_t* syntax, int offset);

// While a constructed element's contents are walked, end is its contents' end:
// an inner element that claims more is cut there (and marked truncated), so no
// byte is decoded again by an enclosing walk and the work stays linear in the
// data at each nesting level.
class ContentsBound
{
public:
    // std::min keeps an inner bound from widening an outer one: with end at base + 100 and
    // contents claiming base + 150, end stays at base + 100.
    ContentsBound(decode_ctx_t* context, int limit) : m_context(context), m_savedEnd(context->end)
    {
        context->end = std::min(context->end, context->base + limit);
    }
    // Restores the saved end on every return from the walking function, including its early
    // returns.
    ~ContentsBound() { m_context->end = m_savedEnd; }
    ContentsBound(const ContentsBound&) = delete;
    ContentsBound& operator=(const ContentsBound&) = delete;

private:
    decode_ctx_t* m_context;
    int m_savedEnd;
};

// The contents of a constructed element, one element after another, one level deeper.
void asn1_print_constructed(decode_ctx_t* context, int offset, int length, int depth,
                            const asn1_syntax_t* syntax)
{
    // The heading line is emitted first so each inner element starts its own line one level
    // deeper.
    field_begin(context, " contains -");
    context->emit_line();
    int limit = std::min(offset + length, context->end - context->base);
    if (limit <= offset)
    {
        return;
    }
    // The skipped byte count is limit - offset, with limit already held to the data end.
    if (depth >= MAX_NESTING)
    {
        field_begin(context, "");
        context->appendf("*** Nesting deeper than %d levels, %d bytes not decoded ***", MAX_NESTING,
                         limit - offset);
        context->emit_line();
        return;
    }
    ContentsBound bound(context, limit);
    for (int position = offset; position < limit;)
    {
        // Read again here, after asn1_element read it, only to find where the next element starts;
        // an incomplete header was already reported by asn1_element and ends the walk.
        ber_header_t header = ReadHeader(context, position);
        asn1_element(context, depth + 1, syntax, position);
        if (!header.complete)
        {
            return;
        }
        position = ElementEnd(header);
    }
}

// Hands the count of header octets needed to check_remaining for the report at offset.
void IncompleteHeader(decode_ctx_t* context, const ber_header_t& header, int offset)
{
    check_remaining(context, header.needed, 0, offset);
}

// One element and, when constructed, everything inside it.
void asn1_element(decode_ctx_t* context, int depth, const asn1_syntax_t* syntax, int offset)
{
    // Room for up to MAX_NESTING + 1 "| " pairs plus "Tag at " and a signed int; the loop caps the
    // pairs and snprintf bounds the rest. At depth 2 and offset 14 the label reads "| | Tag at
    // 14".
    char label[2 * MAX_NESTING + 32];
    int used = 0;
    for (int level = 0; level < depth && level < MAX_NESTING + 1; ++level)
    {
        label[used++] = '|';
        label[used++] = ' ';
    }
    std::snprintf(label + used, sizeof label - static_cast<std::size_t>(used), "Tag at %d", offset);

    ber_header_t header = ReadHeader(context, offset);
    if (!header.complete)
    {
        field_begin(context, label);
        IncompleteHeader(context, header, offset);
        context->emit_line();
        return;
    }
    // A copy, so the nested names of a matched context tag serve this element's contents without
    // changing the caller's syntax; the application names carry through unchanged.
    asn1_syntax_t inner = *syntax;
    asn1_printer_t printer = nullptr;
    bool universal = false;
    switch (header.klass)
    {
    case CLASS_UNIVERSAL:
        // A universal element is labelled with its tag name; when the tag is oversized, the "Data"
        // field follows so the contents print as hex.
        universal = PrintUniversalName(context, header, label);
        if (!universal)
        {
            // A universal tag that cannot be named: its contents in hexadecimal.
            field_begin(context, "Data");
        }
        break;
    case CLASS_APPLICATION:
    {
        field_begin(context, label);
        const asn1_application_name_t* found = nullptr;
        // Searched from the last name to the first, and skipped for an oversized tag so a wrapped
        // value matches no name.
        for (std::uint32_t index = syntax->application_count; !header.tag_too_large && index-- > 0;)
        {
            if (syntax->application_names[index].tag == header.tag)
            {
                found = &syntax->application_names[index];
                break;
            }
        }
        if (found != nullptr)
        {
            context->appendf("%s [%s %u] ", found->name, "Application", header.tag);
            printer = found->printer;
        }
        else if (header.tag_too_large)
        {
            context->append("[Application tag beyond 32 bits] ");
        }
        else
        {
            context->appendf("[Application %u] ", header.tag);
        }
        break;
    }
    case CLASS_CONTEXT:
    {
        field_begin(context, label);
        const asn1_context_name_t* found = nullptr;
        for (std::uint32_t index = syntax->context_count; !header.tag_too_large && index-- > 0;)
        {
            if (syntax->context_names[index].tag == header.tag)
            {
                found = &syntax->context_names[index];
                break;
            }
        }
        if (found != nullptr)
        {
            context->appendf("%s [%s %u] ", found->name, "Context Specific", header.tag);
            printer = found->printer;
            // A context name's nested list replaces the context names for this element's contents,
            // which is how the SNMP PDU names apply only one level down.
            inner.context_count = found->nested_count;
            inner.context_names = found->nested;
        }
        else if (header.tag_too_large)
        {
            context->append("[Context specific tag beyond 32 bits] ");
        }
        else
        {
            context->appendf("[Context specific %u] ", header.tag);
        }
        break;
    }
    default:
        field_begin(context, label);
        if (header.tag_too_large)
        {
            context->append("[Private tag beyond 32 bits] ");
        }
        else
        {
            context->appendf("[%s %u] ", "Private", header.tag);
        }
        break;
    }

    // A constructed element always walks its contents with inner; a printer found for it is not
    // used.
    if (header.constructed)
    {
        asn1_print_constructed(context, header.contents, header.length, depth, &inner);
        return;
    }
    int available = Available(context, header);
    if (universal)
    {
        asn1_print_universal_value(context, header.contents, available, header.tag);
    }
    else if (printer != nullptr)
    {
        printer(context, header.contents, available, depth, &inner);
    }
    else
    {
        // A universal element reaches here only with an oversized tag, and its "Data" field was
        // already begun.
        if (header.klass != CLASS_UNIVERSAL)
        {
            field_begin(context, "Data");
        }
        PrintHexBytes(context, header.contents, available, "%02X");
    }
    if (available < header.length)
    {
        context->append(TRUNCATED);
    }
    context->emit_line();
}

// ---- SNMP ---------------------------------------------------------------------------------------

constexpr asn1_context_name_t SNMP_CONTEXT_NAMES[] = {
    {"GetRequest-PDU", 0, asn1_print_constructed, 0, nullptr},
    {"GetNextRequest-PDU", 1, asn1_print_constructed, 0, nullptr},
    {"GetResponse-PDU", 2, asn1_print_constructed, 0, nullptr},
    {"SetRequest-PDU", 3, asn1_print_constructed, 0, nullptr},
    {"Trap-PDU", 4, asn1_print_constructed, 0, nullptr},
};
// Application tags 0 to 7 of SNMP values. Counter64 and wide counters go through
// asn1_print_integer, so a value of five bytes or more prints as hex.
constexpr asn1_application_name_t SNMP_APPLICATION_NAMES[] = {
    {"ip_address", 0, asn1_print_ip_address}, {"Counter32", 1, asn1_print_integer},
    {"Gauge", 2, asn1_print_integer},         {"TimeTicks", 3, asn1_print_integer},
    {"Opaque", 4, asn1_print_integer},        {"NsapAddress", 5, asn1_print_octets},
    {"Counter64", 6, asn1_print_integer},     {"UInteger32", 7, asn1_print_integer},
};
// Used for the elements of each VarBindList and for the generic walk of SNMP elements.
constexpr asn1_syntax_t snmp_syntax = {std::size(SNMP_CONTEXT_NAMES), SNMP_CONTEXT_NAMES,
                                       std::size(SNMP_APPLICATION_NAMES), SNMP_APPLICATION_NAMES};

// Trap chain.
constexpr syntax_node_t TRAP_VARIABLES = Item(KIND_SNMP_ELEMENT, "VarBindList", 0x20, 16, nullptr);
// Each node names its successor, so nodes are declared bottom-up; the trap is read as generator,
// agent, generic type, specific type, time and variables.
constexpr syntax_node_t TRAP_TIME = Item(KIND_INTEGER, "TimeTicks", 0x40, 3, &TRAP_VARIABLES);
constexpr syntax_node_t TRAP_SPECIFIC = Item(KIND_INTEGER, "Enterprise Type", 0x00, 2, &TRAP_TIME);
constexpr syntax_node_t TRAP_GENERIC = Item(KIND_INTEGER, "Type", 0x00, 2, &TRAP_SPECIFIC);
constexpr syntax_node_t TRAP_AGENT = Item(KIND_IP_ADDRESS, "TrapAgent", 0x40, 0, &TRAP_GENERIC);
constexpr syntax_node_t TRAP_CHAIN = Item(KIND_UNIVERSAL, "TrapGenerator", 0x00, 6, &TRAP_AGENT);

// Request chain.
constexpr syntax_node_t REQUEST_VARIABLES = Item(KIND_SNMP_ELEMENT, "VarBindList", 0x20, 16, nullptr);
constexpr syntax_node_t ERROR_INDEX = Item(KIND_UNIVERSAL, "Error index", 0x00, 2, &REQUEST_VARIABLES);
// Every status continues at ERROR_INDEX and prints its name alone. An unlisted status makes
// PrintChoice return null, which ends the PDU walk; a status of five or more bytes reads as 0,
// NoError.
constexpr syntax_choice_t ERROR_STATUSES[] = {
    {0, "NoError", VALUE_NOTHING, &ERROR_INDEX},    {1, "tooBig", VALUE_NOTHING, &ERROR_INDEX},
    {2, "noSuchName", VALUE_NOTHING, &ERROR_INDEX}, {3, "badValue", VALUE_NOTHING, &ERROR_INDEX},
    {4, "readOnly", VALUE_NOTHING, &ERROR_INDEX},   {5, "genErr", VALUE_NOTHING, &ERROR_INDEX},
};
// No successor of its own: the node after the status comes from the matched choice's continuation.
constexpr syntax_node_t ERROR_STATUS = Choice("Error", 0x00, 2, ERROR_STATUSES, nullptr);
constexpr syntax_node_t REQUEST_CHAIN = Item(KIND_UNIVERSAL, "RequestID", 0x00, 2, &ERROR_STATUS);

// Chosen by tag number, since PDU_TYPE accepts any tag; 0xA0 gives GetRequest and 0xA4 Trap, and
// the PDU's contents are walked along the chain named here.
constexpr syntax_choice_t PDU_TYPES[] = {
    {0, "GetRequest", VALUE_CONSTRUCTED, &REQUEST_CHAIN},
    {1, "GetNextRequest", VALUE_CONSTRUCTED, &REQUEST_CHAIN},
    {2, "GetResponse", VALUE_CONSTRUCTED, &REQUEST_CHAIN},
    {3, "SetRequest", VALUE_CONSTRUCTED, &REQUEST_CHAIN},
    {4, "Trap", VALUE_CONSTRUCTED, &TRAP_CHAIN},
};
// The PDU's successor is null, so after the PDU nothing more of the message is matched.
constexpr syntax_node_t PDU_TYPE = Choice("PDU Type", 0xA0, ANY, PDU_TYPES, nullptr);
constexpr syntax_node_t COMMUNITY = Item(KIND_UNIVERSAL, "Community", 0x00, 4, &PDU_TYPE);
constexpr syntax_node_t SNMP_VERSION = Item(KIND_UNIVERSAL, "SNMP version", 0x00, 2, &COMMUNITY);
// The top of an SNMP message: a universal sequence (tag 16, first byte 0x30) whose contents start
// at the version.
constexpr syntax_node_t snmp_message_chain = Sequence("SNMP message", 0x20, 16, &SNMP_VERSION, nullptr);

// ---- Walking a chain ----------------------------------------------------------------------------

// From the current node, the node that matches the element; optional
// nodes that do not match are passed over.
const syntax_node_t* MatchNode(const syntax_node_t* node, const ber_header_t& header)
{
    // A node of any tag matches every element; an oversized tag matches only such a node. Optional
    // nodes are passed over until a match, and a mismatched required node gives null, ending the
    // caller's walk.
    while (node != nullptr)
    {
        if (node->tag == ANY || (!header.tag_too_large && node->tag == header.tag))
        {
            return node;
        }
        if (!node->optional)
        {
            return nullptr;
        }
        node = node->next;
    }
    return nullptr;
}

// The choice named by the element (its tag for a node of any tag, else its
// small-integer value), searched from the last to the first.
const syntax_choice_t* FindChoice(decode_ctx_t* context, const syntax_node_t* node,
                                  const ber_header_t& header)
{
    // For a node of any tag the element's tag selects the choice (an oversized tag selects none);
    // otherwise its contents as a small integer do.
    std::int32_t value;
    if (node->tag == ANY)
    {
        if (header.tag_too_large)
        {
            return nullptr;
        }
        value = static_cast<std::int32_t>(header.tag);
    }
    else
    {
        value = asn1_small_integer(context, header.contents, Available(context, header));
    }
    for (std::uint32_t index = node->choice_count; index-- > 0;)
    {
        if (node->choices[index].value == value)
        {
            return &node->choices[index];
        }
    }
    return nullptr;
}

// Appends the truncation mark when fewer contents bytes are present than the length claims.
void MarkTruncated(decode_ctx_t* context, const ber_header_t& header)
{
    if (Available(context, header) < header.length)
    {
        context->append(TRUNCATED);
    }
}

// The kinds that print the label and one value printer; false for other kinds.
bool PrintLabelledValue(decode_ctx_t* context, const syntax_node_t* node, const ber_header_t& header)
{
    // Printed from the contents present; the truncation mark follows each kind handled here.
    int available = Available(context, header);
    switch (node->kind)
    {
    case KIND_IP_ADDRESS:
        field_begin(context, node->label);
        asn1_print_ip_address(context, header.contents, available, 0, nullptr);
        break;
    case KIND_TIME:
        field_begin(context, node->label);
        asn1_print_time64(context, header.contents, available, 0, nullptr);
        break;
    case KIND_UID:
        field_begin(context, node->label);
        asn1_print_uid(context, header.contents, available, 0, nullptr);
        break;
    case KIND_VALUES:
        field_begin(context, node->label);
        asn1_print_values(context, header.contents, available);
        break;
    case KIND_ENTITY_CLASS:
        field_begin(context, node->label);
        asn1_print_entity_class(context, header.contents, available);
        break;
    case KIND_OCTETS:
        field_begin(context, node->label);
        asn1_print_octets(context, header.contents, available);
        break;
    case KIND_INTEGER:
        field_begin(context, node->label);
        asn1_print_integer(context, header.contents, available);
        break;
    case KIND_UNIVERSAL:
        // An oversized universal tag leaves only the label and notice, and the value is skipped.
        if (PrintUniversalName(context, header, node->label))
        {
            asn1_print_universal_value(context, header.contents, available, header.tag);
        }
        break;
    default:
        return false;
    }
    MarkTruncated(context, header);
    return true;
}

// The pending line is flushed first so the short-header report stands on its own line.
void ReportIncompleteHeader(decode_ctx_t* context, const ber_header_t& header, int offset)
{
    context->flush_line();
    check_remaining(context, header.needed, 0, offset);
    context->emit_line();
}

void asn1_syntax_sequence(decode_ctx_t* context, int offset, int length, int depth,
                          const syntax_node_t* chain);

// A choice inside a sequence: its name and, when constructed, its contents
// along its continuation; the node that follows it (none when no choice has
// the element's value: the walk ends).
const syntax_node_t* PrintChoice(decode_ctx_t* context, const syntax_node_t* node, const ber_header_t& header,
                                 int depth)
{
    // With no matching choice nothing is printed and null is returned, which ends the enclosing
    // walk.
    const syntax_choice_t* choice = FindChoice(context, node, header);
    if (choice == nullptr)
    {
        return nullptr;
    }
    field_begin(context, node->label);
    context->appendf("%s ", choice->name);
    if (header.constructed)
    {
        // A constructed choice walks its contents along its continuation, and the walk here
        // carries on with the node after the choice.
        asn1_syntax_sequence(context, header.contents, header.length, depth + 1, choice->continuation);
        return node->next;
    }
    int available = Available(context, header);
    if (choice->value_kind == VALUE_UNIVERSAL)
    {
        asn1_print_universal_value(context, header.contents, available, header.tag);
        MarkTruncated(context, header);
    }
    else if (choice->value_kind == VALUE_INTEGER)
    {
        asn1_print_integer(context, header.contents, available);
        MarkTruncated(context, header);
    }
    // A primitive choice's continuation is the node for the next element at this same level.
    return choice->continuation;
}

// The elements of a contents walked along a chain: each matches the current
// node (or a later one past optional nodes) and decides the node after it.
void asn1_syntax_sequence(decode_ctx_t* context, int offset, int length, int depth,
                          const syntax_node_t* chain)
{
    // Each element is matched from the current node; an unmatched element ends the walk and the
    // elements after it are not shown.
    field_begin(context, " contains -");
    context->emit_line();
    int limit = std::min(offset + length, context->end - context->base);
    // At the nesting limit the heading is printed but the contents are not walked and no count is
    // reported.
    if (limit <= offset || depth >= MAX_NESTING)
    {
        return;
    }
    ContentsBound bound(context, limit);
    const syntax_node_t* current = chain;
    for (int position = offset; position < limit;)
    {
        ber_header_t header = ReadHeader(context, position);
        if (!header.complete)
        {
            ReportIncompleteHeader(context, header, position);
            return;
        }
        const syntax_node_t* node = MatchNode(current, header);
        if (node == nullptr)
        {
            return;
        }
        // The default successor; the element cases below may replace it.
        current = node->next;
        switch (node->kind)
        {
        case KIND_LABEL:
            field_begin(context, node->label);
            break;
        case KIND_SEQUENCE:
            field_begin(context, node->label);
            context->append("sequence");
            asn1_syntax_sequence(context, header.contents, header.length, depth + 1, node->contents);
            break;
        case KIND_SNMP_ELEMENT:
        case KIND_CMIP_ELEMENT:
            // The pending line is flushed because asn1_element writes its own lines for the
            // element and its contents.
            context->flush_line();
            asn1_element(context, 1, node->kind == KIND_SNMP_ELEMENT ? &snmp_syntax : &cmip_syntax, position);
            current = node; // the node stays current for the elements that follow
            break;
        case KIND_CHOICE:
            current = PrintChoice(context, node, header, depth);
            break;
        default:
            PrintLabelledValue(context, node, header); // nothing for a kind without a value printer
            break;
        }
        // Each element's line is flushed before moving on, and the next position may lie past
        // limit for a cut element.
        context->flush_line();
        position = ElementEnd(header);
    }
}

// The element at offset walked along a chain (the top of a message or PDU).
void asn1_syntax_field(decode_ctx_t* context, int depth, const syntax_node_t* chain, int offset)
{
    // Only the one element at offset is matched; when the chain does not match it, nothing is
    // printed beyond the separating line.
    ber_header_t header = ReadHeader(context, offset);
    if (!header.complete)
    {
        ReportIncompleteHeader(context, header, offset);
        return;
    }
    const syntax_node_t* node = chain != nullptr ? MatchNode(chain, header) : nullptr;
    if (node == nullptr)
    {
        return;
    }
    switch (node->kind)
    {
    case KIND_SEQUENCE:
        field_begin(context, node->label);
        context->append("sequence");
        asn1_syntax_sequence(context, header.contents, header.length, depth + 1, node->contents);
        break;
    case KIND_INTEGER:
    case KIND_UNIVERSAL:
    case KIND_ENTITY_CLASS:
    case KIND_VALUES:
        PrintLabelledValue(context, node, header);
        break;
    case KIND_CHOICE:
        // At the top level the choice name alone is printed for a primitive element; only a
        // constructed one is walked further.
        if (const syntax_choice_t* choice = FindChoice(context, node, header))
        {
            field_begin(context, node->label);
            context->appendf("%s", choice->name);
            if (header.constructed)
            {
                asn1_syntax_sequence(context, header.contents, header.length, depth + 1,
                                     choice->continuation);
            }
        }
        break;
    case KIND_CMIP_CONTENTS:
        context->flush_line();
        // The first element inside the contents is printed generically with the CMIP names, along
        // with everything nested in it.
        asn1_element(context, 1, &cmip_syntax, header.contents);
        break;
    default:
        break;
    }
    // Even when empty: the display shows a separating line.
    context->emit_line();
}

// ---- Selector, length and field formatters ------------------------------------------------------

std::uint32_t asn1_class(decode_ctx_t* context, std::uint32_t param)
{
    // Selector value: the class bits of the byte at param, matching the entry keys 0, 64, 128 and
    // 192; the byte must be in the data.
    return context->u8(static_cast<int>(param)) & 0xC0u;
}

// The offset just after the element at param, such as 7 for 30 05 at offset 0. With a short
// header, the remaining data is taken so the field that reported it covers all of it.
std::uint32_t asn1_element_length(decode_ctx_t* context, std::uint32_t param)
{
    int offset = static_cast<int>(param);
    ber_header_t header = ReadHeader(context, offset);
    if (!header.complete)
    {
        // The field has reported the short header: the rest of the data goes with it.
        return static_cast<std::uint32_t>(std::max(0, context->remaining(0)));
    }
    return static_cast<std::uint32_t>(ElementEnd(header));
}

// param is the starting depth for the labels; the element is walked with no SNMP or CMIP names.
DECODE_FORMATTER(fmt_asn1_element)
{
    (void)arg;
    asn1_element(context, static_cast<int>(param), &empty_syntax, offset);
    return 0;
}

// A single field at offset 0 that prints the whole element.
constexpr decode_field_t ASN1_FIELDS[] = {
    {0, fmt_asn1_element, 0, nullptr, DETAIL_VERBOSE},
};
// param is the starting depth; the element is walked along the SNMP message chain.
DECODE_FORMATTER(fmt_snmp_message)
{
    (void)arg;
    asn1_syntax_field(context, static_cast<int>(param), &snmp_message_chain, offset);
    return 0;
}

constexpr decode_field_t SNMP_FIELDS[] = {
    {0, fmt_snmp_message, 0, nullptr, DETAIL_VERBOSE},
};
// Any first byte selects one of these four entries by its class, so every SNMP element reaches the
// same message field; no following table is named.
constexpr decode_entry_t SNMP_ENTRIES[] = {
    {0, "Universal", SNMP_FIELDS, {asn1_element_length, 0}, nullptr, LEVEL_SNMP},
    {64, "Application", SNMP_FIELDS, {asn1_element_length, 0}, nullptr, LEVEL_SNMP},
    {128, "Context Specific", SNMP_FIELDS, {asn1_element_length, 0}, nullptr, LEVEL_SNMP},
    {192, "Private", SNMP_FIELDS, {asn1_element_length, 0}, nullptr, LEVEL_SNMP},
};

// Each ASN.1 entry names asn1_table itself as its following table, unlike the SNMP entries, which
// name none.
constexpr decode_entry_t ASN1_ENTRIES[] = {
    {0, "Universal", ASN1_FIELDS, {asn1_element_length, 0}, &asn1_table, LEVEL_ASN1},
    {64, "Application", ASN1_FIELDS, {asn1_element_length, 0}, &asn1_table, LEVEL_ASN1},
    {128, "Context Specific", ASN1_FIELDS, {asn1_element_length, 0}, &asn1_table, LEVEL_ASN1},
    {192, "Private", ASN1_FIELDS, {asn1_element_length, 0}, &asn1_table, LEVEL_ASN1},
};

} // namespace asn1

using namespace asn1;

// Selects on the class bits of byte 0 of the data handed to it.
constexpr decode_table_t asn1_table = {0, asn1_class, ASN1_ENTRIES, "ASN.1 encoding"};
constexpr decode_table_t snmp_table = {0, asn1_class, SNMP_ENTRIES, "SNMP - ASN.1 encoding"};

namespace
{

// Also lists cmip_table, whose PDU walk uses the chain functions in this file.
const decode_table_t* const TABLES[] = {&asn1_table, &snmp_table, &cmip_table};
const name_table_t* const VALUE_TABLES[] = {&asn1_universal_names};

} // namespace

// The catalogue brings together the three tables and the universal tag names.
const decoder_catalogue_t asn1_catalogue = {
    "ASN.1, SNMP and CMIP",  TABLES, std::size(TABLES), nullptr, 0, nullptr, 0, VALUE_TABLES,
    std::size(VALUE_TABLES),
};
