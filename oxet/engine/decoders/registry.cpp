// Every decoder's catalogue of constant data, in one list: a decoder file adds
// its catalogue here once it exists.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/appletalk.h"
#include "oxet/engine/decoders/asn1.h"
#include "oxet/engine/decoders/atm.h"
#include "oxet/engine/decoders/bgp.h"
#include "oxet/engine/decoders/chdlc.h"
#include "oxet/engine/decoders/commands.h"
#include "oxet/engine/decoders/fr.h"
#include "oxet/engine/decoders/hdlc.h"
#include "oxet/engine/decoders/intercard.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/ipv6.h"
#include "oxet/engine/decoders/ipx.h"
#include "oxet/engine/decoders/kolbe.h"
#include "oxet/engine/decoders/lan.h"
#include "oxet/engine/decoders/multicast.h"
#include "oxet/engine/decoders/netbios.h"
#include "oxet/engine/decoders/osi.h"
#include "oxet/engine/decoders/ospf.h"
#include "oxet/engine/decoders/phase4.h"
#include "oxet/engine/decoders/pivel.h"
#include "oxet/engine/decoders/ppp.h"
#include "oxet/engine/decoders/pram.h"
#include "oxet/engine/decoders/psl.h"
#include "oxet/engine/decoders/sarn.h"
#include "oxet/engine/decoders/tcp_udp.h"
#include "oxet/engine/decoders/trask.h"
#include "oxet/engine/decoders/x25.h"

// Holds one pointer to each decoder's catalogue, 27 in all, ending with a nullptr entry that marks
// the end of the list, so a new catalogue must go before that nullptr. Each catalogue, as
// psl_catalogue and sarn_catalogue show, pairs a name with its decode tables, name lists and flag
// tables, each with a count taken by std::size, and uses nullptr with 0 where it has none.
const decoder_catalogue_t* const decoder_catalogues[] = {
    &kolbe_catalogue,     &lan_catalogue,       &ip_catalogue,      &tcp_udp_catalogue,
    &ospf_catalogue,      &bgp_catalogue,       &ipv6_catalogue,    &multicast_catalogue,
    &phase4_catalogue,    &sarn_catalogue,      &trask_catalogue,   &pivel_catalogue,
    &ipx_catalogue,       &appletalk_catalogue, &netbios_catalogue, &osi_catalogue,
    &asn1_catalogue,      &ppp_catalogue,       &hdlc_catalogue,    &chdlc_catalogue,
    &psl_catalogue,       &fr_catalogue,        &x25_catalogue,     &commands_catalogue,
    &intercard_catalogue, &atm_catalogue,       &pram_catalogue,    nullptr,
};
