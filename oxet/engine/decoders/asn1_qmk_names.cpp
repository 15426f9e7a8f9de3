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

// ---- Entity classes: three levels below entity.node ------------------------------------------

constexpr oid_node_t IP_ADDRESS_CLASSES[] = {oid_leaf("primary", 1), oid_leaf("secondary", 2)};
// Below ip (entity arc 27), only interface has children, so its count is 2, while the seven leaves
// carry count 0 and a null children pointer; for example, primary sits at
// 1.3.12.2.47113.2.1.1.27.1.1.
constexpr oid_node_t IP_CLASSES[] = {
    oid_node("interface", 1, IP_ADDRESS_CLASSES),
    oid_leaf("route", 2),
    oid_leaf("staticRoute", 3),
    oid_leaf("arpEntry", 4),
    oid_leaf("filter", 5),
    oid_leaf("accessControl", 6),
    oid_leaf("reassembly", 7),
    oid_leaf("adjacentHost", 8),
};
// Names repeat across parents: "interface" and "neighbor" here also appear under rip, so a name
// identifies a node only together with its parent path.
constexpr oid_node_t OSPF_CLASSES[] = {
    oid_leaf("area", 1),          oid_leaf("interface", 2),         oid_leaf("neighbor", 3),
    oid_leaf("virtualLink", 4),   oid_leaf("linkStateDatabase", 5), oid_leaf("areaRange", 6),
    oid_leaf("externalRoute", 7),
};
// Arcs run 1 to 4 in listed order. The count of 4 comes from the array bound that oid_node
// deduces, not from a written number.
constexpr oid_node_t BGP_CLASSES[] = {
    oid_leaf("peer", 1),
    oid_leaf("policy", 2),
    oid_leaf("aggregate", 3),
    oid_leaf("routeEntry", 4),
};
// Defined before ENTITY_CLASSES, as every child array must be. oid_node binds a reference to the
// complete array to deduce its size, so a later definition would not compile.
constexpr oid_node_t RIP_CLASSES[] = {oid_leaf("interface", 1), oid_leaf("neighbor", 2)};
// The third level below entity.node: the children of bridge.port, giving paths that end 25.1.1 and
// 25.1.2.
constexpr oid_node_t BRIDGE_PORT_CLASSES[] = {oid_leaf("statistics", 1), oid_leaf("filter", 2)};
// port is the one entry here with children (count 2); the other four are leaves.
constexpr oid_node_t BRIDGE_CLASSES[] = {
    oid_node("port", 1, BRIDGE_PORT_CLASSES),
    oid_leaf("forwardingDatabase", 2),
    oid_leaf("staticEntry", 3),
    oid_leaf("spanningTree", 4),
    oid_leaf("sourceRouting", 5),
};
// circuit is arc 11 of the entity classes. These arcs restart at 1 because each array numbers only
// the children of its own parent.
constexpr oid_node_t CIRCUIT_CLASSES[] = {
    oid_leaf("station", 1),
    oid_leaf("statistics", 2),
    oid_leaf("adjacency", 3),
};
// The children of ppp.link. Together with PPP_CLASSES they put compression at 17.1.3 below
// entity.node.
constexpr oid_node_t PPP_LINK_CLASSES[] = {oid_leaf("lcp", 1), oid_leaf("authentication", 2),
                                           oid_leaf("compression", 3)};
// Nine entries with arcs 1 to 9, so the count of ppp is 9; link alone goes one level deeper.
constexpr oid_node_t PPP_CLASSES[] = {
    oid_node("link", 1, PPP_LINK_CLASSES),
    oid_leaf("ipcp", 2),
    oid_leaf("ipxcp", 3),
    oid_leaf("bcp", 4),
    oid_leaf("osinlcp", 5),
    oid_leaf("atcp", 6),
    oid_leaf("decnetcp", 7),
    oid_leaf("ipv6cp", 8),
    oid_leaf("multilink", 9),
};
// The children of frameRelay, entity arc 18.
constexpr oid_node_t FRAME_RELAY_CLASSES[] = {
    oid_leaf("dlci", 1),
    oid_leaf("lmi", 2),
    oid_leaf("statistics", 3),
    oid_leaf("svc", 4),
};
constexpr oid_node_t X25_CLASSES[] = {
    oid_leaf("dte", 1),
    oid_leaf("virtualCircuit", 2),
    oid_leaf("permanentCircuit", 3),
    oid_leaf("closedUserGroup", 4),
};
// Six leaves with arcs 1 to 6 under isdn, entity arc 22.
constexpr oid_node_t ISDN_CLASSES[] = {
    oid_leaf("bChannel", 1), oid_leaf("dChannel", 2), oid_leaf("callBudget", 3),
    oid_leaf("timeBand", 4), oid_leaf("profile", 5),  oid_leaf("addressBook", 6),
};
// phaseIV and osi both hold circuit and adjacency at arcs 1 and 2; these nodes are told apart only
// by their parent.
constexpr oid_node_t PHASE4_CLASSES[] = {
    oid_leaf("circuit", 1), oid_leaf("adjacency", 2), oid_leaf("area", 3),
    oid_leaf("node", 4),    oid_leaf("filter", 5),
};
constexpr oid_node_t OSI_CLASSES[] = {
    oid_leaf("circuit", 1),    oid_leaf("adjacency", 2), oid_leaf("reachableAddress", 3),
    oid_leaf("manualArea", 4), oid_leaf("transport", 5),
};
// ipx also reuses names from IP_CLASSES (route, staticRoute, filter) at different arcs.
constexpr oid_node_t IPX_CLASSES[] = {
    oid_leaf("circuit", 1),     oid_leaf("route", 2),  oid_leaf("service", 3),
    oid_leaf("staticRoute", 4), oid_leaf("filter", 5),
};
constexpr oid_node_t APPLETALK_CLASSES[] = {oid_leaf("port", 1), oid_leaf("zone", 2), oid_leaf("route", 3)};
constexpr oid_node_t SNMP_CLASSES[] = {oid_leaf("community", 1), oid_leaf("trapDestination", 2),
                                       oid_leaf("party", 3)};
// The children of trace, entity arc 9.
constexpr oid_node_t TRACE_CLASSES[] = {oid_leaf("tracepoint", 1), oid_leaf("event", 2),
                                        oid_leaf("session", 3)};
constexpr oid_node_t LINE_CARD_CLASSES[] = {oid_leaf("port", 1), oid_leaf("buffers", 2),
                                            oid_leaf("firmware", 3)};
// The children of system, entity arc 1, so clock is 1.3.12.2.47113.2.1.1.1.1.
constexpr oid_node_t SYSTEM_CLASSES[] = {
    oid_leaf("clock", 1),       oid_leaf("memory", 2), oid_leaf("processor", 3),
    oid_leaf("powerSupply", 4), oid_leaf("fan", 5),    oid_leaf("temperature", 6),
};

// The entity classes run in arc order from 1 to 67, one entry per arc, so here the arc equals the
// position plus one. Eighteen entries carry the subtrees defined above; the rest are leaves.
constexpr oid_node_t ENTITY_CLASSES[] = {
    oid_node("system", 1, SYSTEM_CLASSES),
    oid_leaf("configuration", 2),
    oid_leaf("loader", 3),
    oid_leaf("fileSystem", 4),
    oid_leaf("console", 5),
    oid_leaf("login", 6),
    oid_leaf("user", 7),
    oid_leaf("eventLog", 8),
    oid_node("trace", 9, TRACE_CLASSES),
    oid_node("lineCard", 10, LINE_CARD_CLASSES),
    oid_node("circuit", 11, CIRCUIT_CLASSES),
    oid_leaf("csmacd", 12),
    oid_leaf("fddi", 13),
    oid_leaf("tokenRing", 14),
    oid_leaf("hdlc", 15),
    oid_leaf("chdlc", 16),
    oid_node("ppp", 17, PPP_CLASSES),
    oid_node("frameRelay", 18, FRAME_RELAY_CLASSES),
    oid_node("x25", 19, X25_CLASSES),
    oid_leaf("lapb", 20),
    oid_leaf("llc2", 21),
    oid_node("isdn", 22, ISDN_CLASSES),
    oid_leaf("atm", 23),
    oid_leaf("serialLink", 24),
    oid_node("bridge", 25, BRIDGE_CLASSES),
    oid_leaf("macFilter", 26),
    oid_node("ip", 27, IP_CLASSES),
    oid_leaf("icmp", 28),
    oid_leaf("udp", 29),
    oid_leaf("tcp", 30),
    oid_node("rip", 31, RIP_CLASSES),
    oid_node("ospf", 32, OSPF_CLASSES),
    oid_node("bgp", 33, BGP_CLASSES),
    oid_leaf("egp", 34),
    oid_leaf("igmp", 35),
    oid_leaf("dvmrp", 36),
    oid_leaf("pim", 37),
    oid_leaf("ipv6", 38),
    oid_leaf("ripng", 39),
    oid_leaf("bootp", 40),
    oid_leaf("tftp", 41),
    oid_leaf("telnet", 42),
    oid_node("snmp", 43, SNMP_CLASSES),
    oid_leaf("vrc", 44),
    oid_node("ipx", 45, IPX_CLASSES),
    oid_node("appletalk", 46, APPLETALK_CLASSES),
    oid_node("phaseIV", 47, PHASE4_CLASSES),
    oid_node("osi", 48, OSI_CLASSES),
    oid_leaf("netbios", 49),
    oid_leaf("trask", 50),
    oid_leaf("sarn", 51),
    oid_leaf("pivel", 52),
    oid_leaf("secureConnection", 53),
    oid_leaf("sessionControl", 54),
    oid_leaf("dataLinkSwitching", 55),
    oid_leaf("nameServer", 56),
    oid_leaf("timeServer", 57),
    oid_leaf("routingPolicy", 58),
    oid_leaf("bandwidthReservation", 59),
    oid_leaf("dialPlan", 60),
    oid_leaf("schedule", 61),
    oid_leaf("licence", 62),
    oid_leaf("alarm", 63),
    oid_leaf("buffers", 64),
    oid_leaf("packetMemory", 65),
    oid_leaf("interCard", 66),
    oid_leaf("management", 67),
};

// A one-element array so that entity can hold node through oid_node, which only takes an array;
// the count of entity is therefore 1.
constexpr oid_node_t NODE_CHILDREN[] = {oid_node("node", 1, ENTITY_CLASSES)};

// ---- Product identifiers and extensions -------------------------------------------------------

constexpr oid_node_t PRODUCTS[] = {
    oid_leaf("wendle1100", 1), oid_leaf("wendle1200", 2), oid_leaf("wendle1400", 3),
    oid_leaf("wendle4100", 4), oid_leaf("wendle4300", 5), oid_leaf("wendle4500", 6),
    oid_leaf("wendle4700", 7), oid_leaf("wendle6600", 8), oid_leaf("wendle6800", 9),
};
// The children of extensions, arc 18 under architecture.
constexpr oid_node_t EXTENSIONS[] = {oid_leaf("experimental", 1), oid_leaf("private", 2)};

// Arcs 1, 15 and 18 leave gaps, so the arc field, not the index in this array, carries a child's
// number: products is at index 1 but has arc 15.
constexpr oid_node_t ARCHITECTURE_CHILDREN[] = {
    oid_node("entity", 1, NODE_CHILDREN),
    oid_node("products", 15, PRODUCTS),
    oid_node("extensions", 18, EXTENSIONS),
};

// ---- Distributed computing and directory attributes -------------------------------------------

constexpr oid_node_t DISTRIBUTED_COMPUTING[] = {oid_leaf("UUID", 1), oid_leaf("typeless_RDN", 2)};

// Twenty attributes with arcs 1 to 20, the children of directoryAttributes (arc 30 under QMK).
constexpr oid_node_t DIRECTORY_ATTRIBUTES[] = {
    oid_leaf("objectClass", 1),
    oid_leaf("aliasedObjectName", 2),
    oid_leaf("commonName", 3),
    oid_leaf("surname", 4),
    oid_leaf("serialNumber", 5),
    oid_leaf("countryName", 6),
    oid_leaf("localityName", 7),
    oid_leaf("stateOrProvinceName", 8),
    oid_leaf("streetAddress", 9),
    oid_leaf("organizationName", 10),
    oid_leaf("organizationalUnitName", 11),
    oid_leaf("title", 12),
    oid_leaf("description", 13),
    oid_leaf("businessCategory", 14),
    oid_leaf("postalAddress", 15),
    oid_leaf("postalCode", 16),
    oid_leaf("telephoneNumber", 17),
    oid_leaf("networkAddress", 18),
    oid_leaf("presentationAddress", 19),
    oid_leaf("member", 20),
};

} // namespace

// The only definition here with external linkage; everything above sits in an unnamed namespace.
// Its bound must stay 3 to match the extern declaration in asn1_oid.h, so adding a subtree means
// changing both. Its initialiser is a constant expression, so the tree is set during constant
// initialisation and can be read before any dynamic initialiser runs.
const oid_node_t qmk_children[3] = {
    oid_node("architecture", 2, ARCHITECTURE_CHILDREN),
    oid_node("distributedComputing", 29, DISTRIBUTED_COMPUTING),
    oid_node("directoryAttributes", 30, DIRECTORY_ATTRIBUTES),
};
