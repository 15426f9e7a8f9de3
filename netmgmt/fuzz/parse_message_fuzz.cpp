// Fuzz target of the SNMP message parser: every input is decoded as an SNMPv1 and as a party-based
// message, and whatever decodes is encoded again. Built as a libFuzzer program with clang (see
// scripts/fuzz); the regression test runs the kept seeds through the same entry point.
#include "netmgmt/netmgmt.h"

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

// The parties a party-based message may name: the unauthenticated pair of the initial identifiers for
// 127.0.0.1, and an authenticated pair whose messages carry digests.
struct FuzzParties
{
    session_settings version1;
    session_settings version2;

    FuzzParties()
    {
        version1.version = SNMP_VERSION_1;
        version2.version = SNMP_VERSION_2;

        in_addr loopback{};
        inet_pton(AF_INET, "127.0.0.1", &loopback);
        std::vector<oid> source, destination, context;
        init_manager_parties(loopback, source, destination, context);

        for (oid last : {1u, 2u})
        {
            const oid identity[] = {1, 3, 6, 1, 6, 3, 3, 1, 3, 127, 0, 0, 2, last};
            party_store(identity, 14,
                        [last](party_entry& party)
                        {
                            party.auth_protocol = SNMP_AUTH_MD5;
                            party.priv_protocol = SNMP_PRIV_NONE;
                            party.auth_private_key.fill(static_cast<BYTE>(0x40 + last));
                            party.lifetime = 0x7FFFFFFF;
                            party_set_clock(party, 1000);
                        });
        }
        const oid authenticated_context[] = {1, 3, 6, 1, 6, 3, 3, 1, 4, 127, 0, 0, 2, 1};
        context_store(authenticated_context, 14, [](context_entry&) {});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzParties parties;
    for (const session_settings* session : {&parties.version1, &parties.version2})
    {
        try
        {
            pdu_record pdu;
            if (parse_message(session, pdu, data, size) != 0)
                continue;
            std::vector<BYTE> buffer(SNMP_MAX_MESSAGE);
            std::size_t length = buffer.size();
            build_message(session, pdu, buffer.data(), length);
        }
        catch (CSNMPException* e)
        {
            e->Delete();
        }
    }
    return 0;
}
