// The names of the maker's management subtree, under "QMK" (1.3.12.2.47113),
// in one table: the management architecture (arc 2) with its entity classes
// under entity.node, the device product identifiers and the extensions; the
// distributed-computing identifiers (arc 29); the directory attribute names
// (arc 30). Only the arcs entity (1) and node (1) are fixed by the trace
// decoders (the entity-class path); the names below are this system's own.
#include "oxet/engine/decoders/asn1_oid.h"

#include <iterator>

namespace
{

template <std::size_t N>
constexpr oid_node_t Node(const char* name, std::uint32_t arc, const oid_node_t (&children)[N])
{
    return {name, arc, static_cast<std::uint32_t>(N), children};
}

constexpr oid_node_t Leaf(const char* name, std::uint32_t arc)
{
    return {name, arc, 0, nullptr};
}

// ---- Entity classes: three levels below entity.node ------------------------------------------

constexpr oid_node_t IP_ADDRESS_CLASSES[] = {Leaf("primary", 1), Leaf("secondary", 2)};
constexpr oid_node_t IP_CLASSES[] = {
    Node("interface", 1, IP_ADDRESS_CLASSES),
    Leaf("route", 2),
    Leaf("staticRoute", 3),
    Leaf("arpEntry", 4),
    Leaf("filter", 5),
    Leaf("accessControl", 6),
    Leaf("reassembly", 7),
    Leaf("adjacentHost", 8),
};
constexpr oid_node_t OSPF_CLASSES[] = {
    Leaf("area", 1),          Leaf("interface", 2),         Leaf("neighbor", 3),
    Leaf("virtualLink", 4),   Leaf("linkStateDatabase", 5), Leaf("areaRange", 6),
    Leaf("externalRoute", 7),
};
constexpr oid_node_t BGP_CLASSES[] = {
    Leaf("peer", 1),
    Leaf("policy", 2),
    Leaf("aggregate", 3),
    Leaf("routeEntry", 4),
};
constexpr oid_node_t RIP_CLASSES[] = {Leaf("interface", 1), Leaf("neighbor", 2)};
constexpr oid_node_t BRIDGE_PORT_CLASSES[] = {Leaf("statistics", 1), Leaf("filter", 2)};
constexpr oid_node_t BRIDGE_CLASSES[] = {
    Node("port", 1, BRIDGE_PORT_CLASSES),
    Leaf("forwardingDatabase", 2),
    Leaf("staticEntry", 3),
    Leaf("spanningTree", 4),
    Leaf("sourceRouting", 5),
};
constexpr oid_node_t CIRCUIT_CLASSES[] = {
    Leaf("station", 1),
    Leaf("statistics", 2),
    Leaf("adjacency", 3),
};
constexpr oid_node_t PPP_LINK_CLASSES[] = {Leaf("lcp", 1), Leaf("authentication", 2), Leaf("compression", 3)};
constexpr oid_node_t PPP_CLASSES[] = {
    Node("link", 1, PPP_LINK_CLASSES),
    Leaf("ipcp", 2),
    Leaf("ipxcp", 3),
    Leaf("bcp", 4),
    Leaf("osinlcp", 5),
    Leaf("atcp", 6),
    Leaf("decnetcp", 7),
    Leaf("ipv6cp", 8),
    Leaf("multilink", 9),
};
constexpr oid_node_t FRAME_RELAY_CLASSES[] = {
    Leaf("dlci", 1),
    Leaf("lmi", 2),
    Leaf("statistics", 3),
    Leaf("svc", 4),
};
constexpr oid_node_t X25_CLASSES[] = {
    Leaf("dte", 1),
    Leaf("virtualCircuit", 2),
    Leaf("permanentCircuit", 3),
    Leaf("closedUserGroup", 4),
};
constexpr oid_node_t ISDN_CLASSES[] = {
    Leaf("bChannel", 1), Leaf("dChannel", 2), Leaf("callBudget", 3),
    Leaf("timeBand", 4), Leaf("profile", 5),  Leaf("addressBook", 6),
};
constexpr oid_node_t PHASE4_CLASSES[] = {
    Leaf("circuit", 1), Leaf("adjacency", 2), Leaf("area", 3), Leaf("node", 4), Leaf("filter", 5),
};
constexpr oid_node_t OSI_CLASSES[] = {
    Leaf("circuit", 1),    Leaf("adjacency", 2), Leaf("reachableAddress", 3),
    Leaf("manualArea", 4), Leaf("transport", 5),
};
constexpr oid_node_t IPX_CLASSES[] = {
    Leaf("circuit", 1), Leaf("route", 2), Leaf("service", 3), Leaf("staticRoute", 4), Leaf("filter", 5),
};
constexpr oid_node_t APPLETALK_CLASSES[] = {Leaf("port", 1), Leaf("zone", 2), Leaf("route", 3)};
constexpr oid_node_t SNMP_CLASSES[] = {Leaf("community", 1), Leaf("trapDestination", 2), Leaf("party", 3)};
constexpr oid_node_t TRACE_CLASSES[] = {Leaf("tracepoint", 1), Leaf("event", 2), Leaf("session", 3)};
constexpr oid_node_t LINE_CARD_CLASSES[] = {Leaf("port", 1), Leaf("buffers", 2), Leaf("firmware", 3)};
constexpr oid_node_t SYSTEM_CLASSES[] = {
    Leaf("clock", 1),       Leaf("memory", 2), Leaf("processor", 3),
    Leaf("powerSupply", 4), Leaf("fan", 5),    Leaf("temperature", 6),
};

constexpr oid_node_t ENTITY_CLASSES[] = {
    Node("system", 1, SYSTEM_CLASSES),
    Leaf("configuration", 2),
    Leaf("loader", 3),
    Leaf("fileSystem", 4),
    Leaf("console", 5),
    Leaf("login", 6),
    Leaf("user", 7),
    Leaf("eventLog", 8),
    Node("trace", 9, TRACE_CLASSES),
    Node("lineCard", 10, LINE_CARD_CLASSES),
    Node("circuit", 11, CIRCUIT_CLASSES),
    Leaf("csmacd", 12),
    Leaf("fddi", 13),
    Leaf("tokenRing", 14),
    Leaf("hdlc", 15),
    Leaf("chdlc", 16),
    Node("ppp", 17, PPP_CLASSES),
    Node("frameRelay", 18, FRAME_RELAY_CLASSES),
    Node("x25", 19, X25_CLASSES),
    Leaf("lapb", 20),
    Leaf("llc2", 21),
    Node("isdn", 22, ISDN_CLASSES),
    Leaf("atm", 23),
    Leaf("serialLink", 24),
    Node("bridge", 25, BRIDGE_CLASSES),
    Leaf("macFilter", 26),
    Node("ip", 27, IP_CLASSES),
    Leaf("icmp", 28),
    Leaf("udp", 29),
    Leaf("tcp", 30),
    Node("rip", 31, RIP_CLASSES),
    Node("ospf", 32, OSPF_CLASSES),
    Node("bgp", 33, BGP_CLASSES),
    Leaf("egp", 34),
    Leaf("igmp", 35),
    Leaf("dvmrp", 36),
    Leaf("pim", 37),
    Leaf("ipv6", 38),
    Leaf("ripng", 39),
    Leaf("bootp", 40),
    Leaf("tftp", 41),
    Leaf("telnet", 42),
    Node("snmp", 43, SNMP_CLASSES),
    Leaf("vrc", 44),
    Node("ipx", 45, IPX_CLASSES),
    Node("appletalk", 46, APPLETALK_CLASSES),
    Node("phaseIV", 47, PHASE4_CLASSES),
    Node("osi", 48, OSI_CLASSES),
    Leaf("netbios", 49),
    Leaf("trask", 50),
    Leaf("sarn", 51),
    Leaf("pivel", 52),
    Leaf("secureConnection", 53),
    Leaf("sessionControl", 54),
    Leaf("dataLinkSwitching", 55),
    Leaf("nameServer", 56),
    Leaf("timeServer", 57),
    Leaf("routingPolicy", 58),
    Leaf("bandwidthReservation", 59),
    Leaf("dialPlan", 60),
    Leaf("schedule", 61),
    Leaf("licence", 62),
    Leaf("alarm", 63),
    Leaf("buffers", 64),
    Leaf("packetMemory", 65),
    Leaf("interCard", 66),
    Leaf("management", 67),
};

constexpr oid_node_t NODE_CHILDREN[] = {Node("node", 1, ENTITY_CLASSES)};

// ---- Product identifiers and extensions -------------------------------------------------------

constexpr oid_node_t PRODUCTS[] = {
    Leaf("wendle1100", 1), Leaf("wendle1200", 2), Leaf("wendle1400", 3),
    Leaf("wendle4100", 4), Leaf("wendle4300", 5), Leaf("wendle4500", 6),
    Leaf("wendle4700", 7), Leaf("wendle6600", 8), Leaf("wendle6800", 9),
};
constexpr oid_node_t EXTENSIONS[] = {Leaf("experimental", 1), Leaf("private", 2)};

constexpr oid_node_t ARCHITECTURE_CHILDREN[] = {
    Node("entity", 1, NODE_CHILDREN),
    Node("products", 15, PRODUCTS),
    Node("extensions", 18, EXTENSIONS),
};

// ---- Distributed computing and directory attributes -------------------------------------------

constexpr oid_node_t DISTRIBUTED_COMPUTING[] = {Leaf("UUID", 1), Leaf("typeless_RDN", 2)};

constexpr oid_node_t DIRECTORY_ATTRIBUTES[] = {
    Leaf("objectClass", 1),
    Leaf("aliasedObjectName", 2),
    Leaf("commonName", 3),
    Leaf("surname", 4),
    Leaf("serialNumber", 5),
    Leaf("countryName", 6),
    Leaf("localityName", 7),
    Leaf("stateOrProvinceName", 8),
    Leaf("streetAddress", 9),
    Leaf("organizationName", 10),
    Leaf("organizationalUnitName", 11),
    Leaf("title", 12),
    Leaf("description", 13),
    Leaf("businessCategory", 14),
    Leaf("postalAddress", 15),
    Leaf("postalCode", 16),
    Leaf("telephoneNumber", 17),
    Leaf("networkAddress", 18),
    Leaf("presentationAddress", 19),
    Leaf("member", 20),
};

} // namespace

const oid_node_t qmk_children[3] = {
    Node("architecture", 2, ARCHITECTURE_CHILDREN),
    Node("distributedComputing", 29, DISTRIBUTED_COMPUTING),
    Node("directoryAttributes", 30, DIRECTORY_ATTRIBUTES),
};
