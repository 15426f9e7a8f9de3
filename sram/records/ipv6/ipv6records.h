// IPv6 records (block 47, SR_IPV6): table sizes, the settings and address
// prefixes of each interface, static routes, routes through IPv6-over-IPv4
// tunnels, filters, RIPv6 tunnel endpoints and aggregations, and BGP rules,
// aggregations, excluded AS numbers and neighbours for IPv6 prefixes. The
// editors write none of them; they come from images read back.
//
// An IPv6 address with prefix (CIPV6Address) is aligned to the model's
// structure alignment and carries its 16 bytes and the prefix length; a bare
// address (CIPV6AddressVal) the 16 bytes only. Flag bits not named pass
// through unchanged.
#pragma once

#include "sram/recorddecl.h"

// The sizes of the router's IPv6 tables.
#define CIPV6Global_FIELDS(X)                                                                                \
    X(FIELD, max_rtes, unsl, 1, DWORD, UINT32, "Number of routing table entries")                            \
    X(FIELD, max_psrs, unsl, 1, DWORD, UINT32, "Number of PSR entries")                                      \
    X(FIELD, max_pathsplits, unsb, 1, BYTE, UINT8, "Number of pathsplits")
// Two unsigned 32-bit table sizes come first, then a single byte for the number of path splits.
// The record has no flags, no addresses and no list, so its body is just these three values in the
// order given.
SRAM_RECORD(CIPV6GlobalRecord, "IPV6Global", SR_IPV6, 47, SR_IPV6_GLOBAL, 1, CIPV6Global_FIELDS);

// The IPv6 settings of one interface.
#define CIPV6Ifd_FIELDS(X)                                                                                   \
    X(FIELD, adv_reach_timer, unsl, 1, DWORD, UINT32, "Advertisement Reach Timer")                           \
    X(FIELD, retrans_timer, unsl, 1, DWORD, UINT32, "Retransmit Timer")                                      \
    X(FIELD, max_advert_interval, unsl, 1, DWORD, UINT32, "Maximum advertisement interval")                  \
    X(FIELD, min_advert_interval, unsl, 1, DWORD, UINT32, "Mimimum advertisement interval")                  \
    X(FIELD, advert_lifetime, unsl, 1, DWORD, UINT32, "Advertisement lifetime")                              \
    X(FIELD, mtu_size, unss, 1, WORD, UINT16, "MTU size")                                                    \
    X(FIELD, flags, unss, 1, WORD, UINT16, "IPV6 Interface Flags")                                           \
    X(FLAG, flags, ifd_enabled, 0, "Interface enabled at startup")                                           \
    X(FLAG, flags, ifd_defrtr, 1, "Default router on this interface")                                        \
    X(FLAG, flags, ifd_maddr, 2, "Managed addressing")                                                       \
    X(FLAG, flags, ifd_oaddr, 3, "Other addressing")                                                         \
    X(FLAG, flags, ifd_send_ra, 4, "Send RAs on interface")                                                  \
    X(FLAG, flags, ifd_enable_rip, 5, "Send RIP on this interface")                                          \
    X(FIELD, if_number, unsb, 1, BYTE, UINT8, "Interface number")                                            \
    X(FIELD, cur_hoplimit, unsb, 1, BYTE, UINT8, "Current hop limit")
// Five 32-bit timers come first, then the 16-bit MTU and the flags word. Bits 0 to 5 of flags are
// listed by name, so a flags value of 0x11 reads as enabled at startup (bit 0) plus sending RAs
// (bit 4). The two one-byte fields close the body.
SRAM_RECORD(CIPV6IfdRecord, "IPV6Ifd", SR_IPV6, 47, SR_IPV6_IFD, 2, CIPV6Ifd_FIELDS);

// One address prefix of an interface.
#define CIPV6Pfxd_FIELDS(X)                                                                                  \
    X(FIELD, pref_lifetime, unsl, 1, DWORD, UINT32, "Advertisement Reach Timer")                             \
    X(FIELD, valid_lifetime, unsl, 1, DWORD, UINT32, "Valid Lifetime")                                       \
    X(FIELD, if_number, unsb, 1, BYTE, UINT8, "Interface number")                                            \
    X(FIELD, flags, unsb, 1, BYTE, UINT8, "IPV6 Address Flags")                                              \
    X(FLAG, flags, pfxd_onlink, 0, "OnLink")                                                                 \
    X(FLAG, flags, pfxd_autonomous, 1, "Autonomous")                                                         \
    X(FLAG, flags, pfxd_enable_rip, 2, "Enable RIP")                                                         \
    X(FIELD, pfxd_addr, unsb, 17, CIPV6Address, CIPV6Address, "Address Prefix")
// The two 32-bit lifetimes are followed by two single bytes, the interface number and the flags,
// and then the 17-byte prefix. Bits 0 to 2 of flags are named, so a value of 0x05 means on-link
// and RIP enabled but not autonomous. The prefix field obeys the alignment rule stated at the top
// of the file.
SRAM_RECORD(CIPV6PfxdRecord, "IPV6Pfxd", SR_IPV6, 47, SR_IPV6_ADDR, 3, CIPV6Pfxd_FIELDS);

// One static route.
#define CIPV6rte_FIELDS(X)                                                                                   \
    X(FIELD, metric, unss, 1, WORD, UINT16, "Route metric")                                                  \
    X(FIELD, mac_addr, unsb, 6, CMACAddress, CMACAddress, "MAC address")                                     \
    X(FIELD, if_number, unsb, 1, BYTE, UINT8, "Interface number")                                            \
    X(FIELD, flags, unsb, 1, BYTE, UINT8, "IPV6 Static Route Flags")                                         \
    X(FLAG, flags, rte_mac_address, 0, "MAC address set")                                                    \
    X(FLAG, flags, rte__rip_announce, 1, "Announce in RIP")                                                  \
    X(FIELD, addr, unsb, 17, CIPV6Address, CIPV6Address, "Address")                                          \
    X(FIELD, nexthop, unsb, 17, CIPV6Address, CIPV6Address, "Next hop")
// The 16-bit metric comes first, then six bytes of MAC address, the interface number and the flags
// byte. Bit 0 of flags marks the MAC address as set, and bit 1 has the route announced in RIP. The
// destination prefix and the next hop follow, each as a 17-byte address with prefix.
SRAM_RECORD(CIPV6rteRecord, "IPV6rte", SR_IPV6, 47, SR_IPV6_RTE, 4, CIPV6rte_FIELDS);

// One route through an IPv6-over-IPv4 tunnel.
#define CIPV6tnl_FIELDS(X)                                                                                   \
    X(FIELD, nexthop, unsl, 1, CIPAddress, CIPAddress, "Next hop")                                           \
    X(FIELD, metric, unss, 1, WORD, UINT16, "Route metric")                                                  \
    X(FIELD, flags, unsb, 1, BYTE, UINT8, "IPV6 Tunnel Flags")                                               \
    X(FLAG, flags, tnl_rip_announce, 0, "Announce in RIP")                                                   \
    X(FIELD, addr, unsb, 17, CIPV6Address, CIPV6Address, "Address")
// The next hop here is an IPv4 address held in one 32-bit field, while the destination is an IPv6
// prefix. Between them sit a 16-bit metric and a flags byte, of which only bit 0 (announce in RIP)
// is named.
SRAM_RECORD(CIPV6tnlRecord, "IPV6tnl", SR_IPV6, 47, SR_IPV6_TNL, 5, CIPV6tnl_FIELDS);

// One filtered address or prefix.
#define CIPV6Filter_FIELDS(X) X(FIELD, addr, unsb, 17, CIPV6Address, CIPV6Address, "Address")
// The body is one address with prefix, the same single 17-byte field that BGPV6AGG carries.
SRAM_RECORD(CIPV6FilterRecord, "IPV6Filter", SR_IPV6, 47, SR_IPV6_FILTER, 6, CIPV6Filter_FIELDS);

// One RIPv6 tunnel endpoint.
#define CIPV6RIPTnl_FIELDS(X) X(FIELD, endpoint, unsl, 1, CIPAddress, CIPAddress, "Tunnel endpoint")
// The endpoint is an IPv4 address stored as one unsigned 32-bit field and shown as a dotted
// address. It has no IPv6 part and no flags.
SRAM_RECORD(CIPV6RIPTnlRecord, "IPV6RIPTnl", SR_IPV6, 47, SR_IPV6_RIPTNL, 7, CIPV6RIPTnl_FIELDS);

// One RIPv6 aggregation; interface_no holds an interface number in its first
// byte or a tunnel address.
#define CIPV6RIPAgg_FIELDS(X)                                                                                \
    X(FIELD, aggregation, unsb, 17, CIPV6Address, CIPV6Address, "RIPV6 Aggregation")                         \
    X(FIELD, metric, unsb, 1, BYTE, UINT8, "Metric to use to announce RIP aggregate")                        \
    X(FIELD, tag, unss, 1, WORD, UINT16, "Tag to use to advertise the RIP aggregate over")                   \
    X(FIELD, interface_no, unsl, 1, CIPAddress, CIPAddress, "If interface use byte[0] - it is a munge")      \
    X(FIELD, flags, unsb, 1, BYTE, UINT8, "Flags bytes")                                                     \
    X(FLAG, flags, ripagg_rip_announce, 0, "Announce in RIP")
// The 17-byte aggregate prefix comes first, then a one-byte metric and a 16-bit tag. The 32-bit
// interface_no field is read and shown as an IPv4 address even when only its first byte is
// meaningful. The closing flags byte names only bit 0.
SRAM_RECORD(CIPV6RIPAggRecord, "IPV6RIPAgg", SR_IPV6, 47, SR_IPV6_RIPAGG, 8, CIPV6RIPAgg_FIELDS);

// One BGP receive rule.
#define CBGPV6XRULE_FIELDS(X)                                                                                \
    X(FIELD, sr_prefix, unsb, 17, CIPV6Address, CIPV6Address, "Address of neighbor")                         \
    X(FIELD, sr_origAS, unss, 1, WORD, UINT16, "OrigAS")                                                     \
    X(FIELD, sr_adjAS, unss, 1, WORD, UINT16, "adjAS")                                                       \
    X(FIELD, sr_igpmetric, intf, 1, int, INT32, "IGP Metric")                                                \
    X(FIELD, sr_match, unsb, 1, BYTE, UINT8, "Match")                                                        \
    X(FIELD, sr_type, unsb, 1, BYTE, UINT8, "Type")                                                          \
    X(FIELD, padding_field5, unss, 1, WORD, UINT16, "Dummy Padding Field")
// The prefix is followed by two 16-bit AS numbers. The IGP metric is a signed 32-bit value, so it
// can be negative, unlike the unsigned fields around it. The match and type bytes come next, and
// the 16-bit padding field is stored and kept like any other field.
SRAM_RECORD(CBGPV6XRULERecord, "BGPV6XRULE", SR_IPV6, 47, SR_BGPV6XRULE, 9, CBGPV6XRULE_FIELDS);

// One BGP send rule.
#define CBGPV6IRULE_FIELDS(X)                                                                                \
    X(FIELD, sr_prefix, unsb, 17, CIPV6Address, CIPV6Address, "IP Address Mask")                             \
    X(FIELD, sr_tag, unss, 1, WORD, UINT16, "Tag")                                                           \
    X(FIELD, sr_adjAS, unss, 1, WORD, UINT16, "AdjAS")                                                       \
    X(FIELD, sr_match, unsb, 1, BYTE, UINT8, "Match")                                                        \
    X(FIELD, sr_type, unsb, 1, BYTE, UINT8, "Type")                                                          \
    X(FIELD, padding_field6, unss, 1, WORD, UINT16, "Dummy Padding Field")
// This record is laid out like BGPV6XRULE except that a 16-bit tag takes the place of the origin
// AS number and there is no IGP metric. It still ends with match and type bytes and a 16-bit
// padding field.
SRAM_RECORD(CBGPV6IRULERecord, "BGPV6IRULE", SR_IPV6, 47, SR_BGPV6IRULE, 10, CBGPV6IRULE_FIELDS);

// One BGP origination rule.
#define CBGPV6ORULE_FIELDS(X)                                                                                \
    X(FIELD, sr_prefix, unsb, 17, CIPV6Address, CIPV6Address, "IP Address")                                  \
    X(FIELD, sr_tag, unss, 1, WORD, UINT16, "Tag")                                                           \
    X(FIELD, sr_match, unsb, 1, BYTE, UINT8, "Match")                                                        \
    X(FIELD, sr_type, unsb, 1, BYTE, UINT8, "Type")
// This rule is the shortest of the three rule records. After the prefix come a 16-bit tag and the
// match and type bytes, with no AS number and no padding field at the end.
SRAM_RECORD(CBGPV6ORULERecord, "BGPV6ORULE", SR_IPV6, 47, SR_BGPV6ORULE, 11, CBGPV6ORULE_FIELDS);

// One BGP aggregation: the body of IPV6Filter under another name.
#define CBGPV6AGG_FIELDS(X) X(FIELD, sr_prefix, unsb, 17, CIPV6Address, CIPV6Address, "IP Address")
SRAM_RECORD(CBGPV6AGGRecord, "BGPV6AGG", SR_IPV6, 47, SR_BGPV6AGG, 12, CBGPV6AGG_FIELDS);

// One AS number whose routes BGP does not accept over IPv6.
#define CBGPV6XAS_FIELDS(X) X(FIELD, sr_xAS, unss, 1, WORD, UINT16, "AS Number")
// The body is a single unsigned 16-bit AS number. The router holds one of these records for every
// AS number it excludes.
SRAM_RECORD(CBGPV6XASRecord, "BGPV6XAS", SR_IPV6, 47, SR_BGPV6XAS, 13, CBGPV6XAS_FIELDS);

// One BGP neighbour reached at an IPv6 address; sr_interface holds an
// interface number in its first byte or a tunnel address.
#define CBGPV6NEIGHBOR_FIELDS(X)                                                                             \
    X(FIELD, sr_addr, unsb, 16, CIPV6AddressVal, CIPV6AddressVal, "Address of the Neighbor")                 \
    X(FIELD, sr_inittimer, intl, 1, int, INT32, "Init Timer")                                                \
    X(FIELD, sr_conntimer, intl, 1, int, INT32, "ConnectRetry Timer")                                        \
    X(FIELD, sr_htimer, intl, 1, int, INT32, "HoldTime Timer")                                               \
    X(FIELD, sr_katimer, intl, 1, int, INT32, "KeepAlive Timer")                                             \
    X(FIELD, sr_rtorigtimer, intl, 1, int, INT32, "MinASOriginationInterval")                                \
    X(FIELD, sr_rtadtimer, intl, 1, int, INT32, "MinRouteAdvertisementInterval")                             \
    X(FIELD, sr_AS, unss, 1, WORD, UINT16, "AS Number for this Neighbor")                                    \
    X(FIELD, sr_mult_exit_disc, byte, 1, BYTE, UINT8, "sr_mult_exit_disc")                                   \
    X(FIELD, sr_opstate, byte, 1, BYTE, UINT8, "sr_opstate")                                                 \
    X(FIELD, sr_tcpsgsz, unsl, 1, DWORD, UINT32, "TCP Segment Size")                                         \
    X(FIELD, sr_interface, unsl, 1, CIPAddress, CIPAddress,                                                  \
      "If interface use byte[0], else tunnel address - it is a munge")
// The neighbour address is 16 bytes with no prefix length, unlike the prefix fields in the other
// records. Six signed 32-bit timers follow, then the 16-bit AS number, two raw bytes, the 32-bit
// TCP segment size, and a 32-bit interface field that is shown as an IPv4 address.
SRAM_RECORD(CBGPV6NEIGHBORRecord, "BGPV6NEIGHBOR", SR_IPV6, 47, SR_BGPV6NEIGHBOR, 14, CBGPV6NEIGHBOR_FIELDS);
