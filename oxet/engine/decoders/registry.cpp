// Every decoder's catalogue of constant data, in one list: a decoder file adds
// its catalogue here once it exists.
#include "oxet/engine/decoders/decoder.h"

const decoder_catalogue_t* const decoder_catalogues[] = {
    &kolbe_catalogue,     &lan_catalogue,       &ip_catalogue,      &tcp_udp_catalogue,
    &ospf_catalogue,      &bgp_catalogue,       &ipv6_catalogue,    &multicast_catalogue,
    &phase4_catalogue,    &sarn_catalogue,      &trask_catalogue,   &pivel_catalogue,
    &ipx_catalogue,       &appletalk_catalogue, &netbios_catalogue, &osi_catalogue,
    &asn1_catalogue,      &ppp_catalogue,       &hdlc_catalogue,    &chdlc_catalogue,
    &psl_catalogue,       &fr_catalogue,        &x25_catalogue,     &commands_catalogue,
    &intercard_catalogue, &atm_catalogue,       &pram_catalogue,    nullptr,
};
