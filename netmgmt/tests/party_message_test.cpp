/*
 * Builds and parses party-based version 2 messages and checks their encoding, authentication,
 * clocks and error texts. Each test makes parties and a context whose identities come from one
 * process-wide counter, since the tables keep their entries from test to test. An Exchange holds a
 * source, a destination and a context, and turns them into a GET for sysDescr through
 * build_message. A test then changes bytes of that message, or the tables' entries, and runs
 * parse_message through parse, checking the result or the text snmp_error returns. Positions in a
 * message are found by searching for the BER encoding of the destination identity and counting
 * bytes from there.
 */
#include "netmgmt/tests/test_support.h"

#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{

session_settings version2_session()
{
    // parse_message gets a session set to version 2, matching the version every request carries.
    session_settings settings;
    settings.version = SNMP_VERSION_2;
    return settings;
}

// Party and context identities unique to each test (the tables live for the whole process).
std::vector<oid> fresh_identity(oid table)
{
    static std::atomic<oid> next{1};
    return {1, 3, 6, 1, 6, 3, 3, 1, table, 127, 0, 9, next++, 1};
}

// A new party; the copy returned keeps its identity and keys for the test.
party_entry make_party(int auth_protocol, BYTE key_seed, int lifetime = 300, DWORD clock = 1000)
{
    std::vector<oid> identity = fresh_identity(3);
    // party_store fills the new entry through the callback and returns it by value. The key bytes
    // run seed, seed + 1 and so on, so different seeds give different keys.
    return party_store(identity.data(), identity.size(),
                       [&](party_entry& party)
                       {
                           party.auth_protocol = auth_protocol;
                           party.priv_protocol = SNMP_PRIV_NONE;
                           for (std::size_t i = 0; i < PARTY_KEY_LENGTH; ++i)
                               party.auth_private_key[i] = static_cast<BYTE>(key_seed + i);
                           party.auth_private_key_length = PARTY_KEY_LENGTH;
                           party.lifetime = lifetime;
                           // Sets the party clock to clock. build_message writes both parties'
                           // clocks into authenticated messages as timestamps.
                           party_set_clock(party, clock);
                       });
}

// Changes the table's entry of the party.
void change_party(const party_entry& party, const party_change& change)
{
    // An ASSERT inside a void helper ends only this helper when the party is missing, not the
    // calling test.
    ASSERT_TRUE(party_update(party.identity.data(), party.identity.size(), change));
}

// The table's entry of the party as it is now.
party_entry current(const party_entry& party)
{
    // A copy held by a test is a snapshot, so readings that must see what parse or change_party
    // did look the entry up again.
    party_entry copy;
    EXPECT_TRUE(party_find(party.identity.data(), party.identity.size(), copy));
    return copy;
}

std::vector<oid> make_context()
{
    std::vector<oid> identity = fresh_identity(4);
    context_add(identity.data(), identity.size());
    return identity;
}

struct Exchange
{
    party_entry source;
    party_entry destination;
    std::vector<oid> context;

    std::unique_ptr<pdu_record> request(LONG request_id = 4242) const
    {
        // Each call makes a new PDU, so a test can change one without touching the Exchange. Its
        // single variable is sysDescr with a null value.
        auto pdu = pdu_create(SNMP_MSG_GET);
        pdu->version = SNMP_VERSION_2;
        pdu->request_id = request_id;
        pdu->error_status = 0;
        pdu->error_index = 0;
        pdu->source_party = source.identity;
        pdu->destination_party = destination.identity;
        pdu->context = context;
        pdu_add_null_var(*pdu, kSysDescr.data(), kSysDescr.size());
        return pdu;
    }

    Bytes message(LONG request_id = 4242) const
    {
        Bytes buffer(SNMP_MAX_MESSAGE);
        // length goes in as the room build_message may use and comes back as the number of bytes
        // written, so the buffer is cut to exactly the message.
        std::size_t length = buffer.size();
        EXPECT_EQ(build_message(nullptr, *request(request_id), buffer.data(), length), 0);
        buffer.resize(length);
        return buffer;
    }
};

Exchange make_exchange(int auth_protocol)
{
    // The seeds 0x10 and 0x60 give source and destination different keys.
    return Exchange{make_party(auth_protocol, 0x10), make_party(auth_protocol, 0x60), make_context()};
}

int parse(const Bytes& message, pdu_record& pdu)
{
    session_settings session = version2_session();
    return parse_message(&session, pdu, message.data(), message.size());
}

Bytes encoded_identity(const std::vector<oid>& identity)
{
    Bytes buffer(256);
    std::size_t remaining = buffer.size();
    // Encodes the identity with its tag and length, exactly as build_message writes it, so the
    // bytes can be found in a message. remaining gives the room, and the returned end pointer
    // yields the size.
    BYTE* end = ber_build_objid(buffer.data(), remaining, ASN_OBJECT_ID, identity.data(), identity.size());
    buffer.resize(static_cast<std::size_t>(end - buffer.data()));
    return buffer;
}

// Position of the `occurrence`-th encoding of the identity in the message.
std::size_t find_identity(const Bytes& message, const std::vector<oid>& identity, int occurrence = 0)
{
    Bytes pattern = encoded_identity(identity);
    auto from = message.begin();
    for (;;)
    {
        auto found = std::search(from, message.end(), pattern.begin(), pattern.end());
        EXPECT_NE(found, message.end());
        // occurrence-- == 0 compares before counting down, so occurrence 0 returns the first match
        // and 1 returns the second. When nothing is found, the expectation fails and the message
        // size comes back as the position.
        if (found == message.end() || occurrence-- == 0)
            return static_cast<std::size_t>(found - message.begin());
        // Searching again from one past the match also finds encodings that overlap it.
        from = found + 1;
    }
}

// Changes the final sub-identifier of the `occurrence`-th encoding of the identity.
void retarget(Bytes& message, const std::vector<oid>& identity, int occurrence = 0)
{
    std::size_t at = find_identity(message, identity, occurrence);
    // The last byte of the encoding is the final sub-identifier, which is 1 in every fresh
    // identity. Writing 0x63 makes it 99, an identity no helper here registers, and every length
    // in the message stays valid.
    message[at + encoded_identity(identity).size() - 1] = 0x63;
}

TEST(PartyMessage, UnauthenticatedMessageLayoutAndRoundTrip)
{
    Exchange exchange = make_exchange(SNMP_AUTH_NONE);
    Bytes message = exchange.message();

    std::size_t at = 0;
    // A1 is the outer tag and 82 says that two length bytes follow, so the outer header takes four
    // bytes.
    EXPECT_EQ(to_hex(&message[at], 2), "A1 82");
    at += 4;
    // The private destination identity comes directly after the outer header.
    EXPECT_EQ(at, find_identity(message, exchange.destination.identity));
    at += encoded_identity(exchange.destination.identity).size();
    // Next come the private data header (81) and the authenticated message header (A1), four bytes
    // each. Then 04 00, an empty octet string as the authentication information of an
    // unauthenticated party, and after it the management header A2.
    EXPECT_EQ(to_hex(&message[at], 2), "81 82");
    EXPECT_EQ(to_hex(&message[at + 4], 2), "A1 82");
    EXPECT_EQ(to_hex(&message[at + 8], 2), "04 00");
    EXPECT_EQ(to_hex(&message[at + 10], 2), "A2 82");
    // The two length bytes hold the size of everything after the outer header.
    EXPECT_EQ(message[2] * 256u + message[3], message.size() - 4);

    pdu_record decoded;
    // Parsing the same bytes must give back every field the request had.
    ASSERT_EQ(parse(message, decoded), 0);
    EXPECT_EQ(decoded.version, SNMP_VERSION_2);
    EXPECT_EQ(decoded.command, SNMP_MSG_GET);
    EXPECT_EQ(decoded.request_id, 4242);
    EXPECT_EQ(decoded.source_party, exchange.source.identity);
    EXPECT_EQ(decoded.destination_party, exchange.destination.identity);
    EXPECT_EQ(decoded.context, exchange.context);
    ASSERT_EQ(decoded.variables.size(), 1u);
    EXPECT_EQ(decoded.variables[0].name, kSysDescr);
}

TEST(PartyMessage, ManagerPartiesOfTheInitialIdentifiers)
{
    in_addr agent{};
    inet_pton(AF_INET, "10.1.2.3", &agent);
    std::vector<oid> source, destination, context;
    ASSERT_EQ(init_manager_parties(agent, source, destination, context), 0);
    EXPECT_EQ(destination, oid_of({1, 3, 6, 1, 6, 3, 3, 1, 3, 10, 1, 2, 3, 1}));
    EXPECT_EQ(source, oid_of({1, 3, 6, 1, 6, 3, 3, 1, 3, 10, 1, 2, 3, 2}));
    EXPECT_EQ(context, oid_of({1, 3, 6, 1, 6, 3, 3, 1, 4, 10, 1, 2, 3, 1}));

    party_entry agent_party, manager_party;
    context_entry context_party;
    ASSERT_TRUE(party_find(destination.data(), destination.size(), agent_party));
    ASSERT_TRUE(party_find(source.data(), source.size(), manager_party));
    ASSERT_TRUE(context_find(context.data(), context.size(), context_party));
    EXPECT_EQ(agent_party.name, "noAuthAgent");
    EXPECT_EQ(to_hex(agent_party.transport_address.data(), 6), "0A 01 02 03 00 A1");
    EXPECT_EQ(agent_party.max_message_size, 1500);
    EXPECT_EQ(agent_party.local, SNMP_REMOTE);
    EXPECT_EQ(manager_party.name, "noAuthMS");
    EXPECT_EQ(to_hex(manager_party.transport_address.data(), 6), "00 00 00 00 00 00");
    EXPECT_EQ(manager_party.max_message_size, 484);
    EXPECT_EQ(context_party.name, "noAuthContext");
    EXPECT_EQ(context_party.view_index, -1);
    acl_entry access;
    ASSERT_TRUE(acl_find(agent_party.index, manager_party.index, context_party.index, access));
    EXPECT_EQ(access.privileges, 0x84);

    // A scan runs newest first down to index 1.
    auto scanned_indexes = []
    {
        std::vector<int> indexes;
        party_entry entry;
        // party_scan_start gives the first entry, and party_scan_next gives each next one until it
        // returns false.
        for (bool more = party_scan_start(entry); more; more = party_scan_next(entry))
            indexes.push_back(entry.index);
        return indexes;
    };
    std::vector<int> before = scanned_indexes();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), 1);
    // Sorting checked over the reversed list means the indexes fall at each step of the scan,
    // ending at 1.
    EXPECT_TRUE(std::is_sorted(before.rbegin(), before.rend()));
    // A second call for the same agent must find the existing entries, so the scan is unchanged
    // and the agent keeps its index.
    ASSERT_EQ(init_manager_parties(agent, source, destination, context), 0);
    EXPECT_EQ(scanned_indexes(), before);
    party_entry again;
    ASSERT_TRUE(party_find(destination.data(), destination.size(), again));
    EXPECT_EQ(again.index, agent_party.index);
}

TEST(PartyMessage, AuthenticatedMessageVerifiesAndNeverCarriesTheKey)
{
    Exchange exchange = make_exchange(SNMP_AUTH_MD5);
    Bytes message = exchange.message();

    Bytes key(exchange.source.auth_private_key.begin(), exchange.source.auth_private_key.end());
    // The source's private key must not appear anywhere among the message bytes.
    EXPECT_EQ(std::search(message.begin(), message.end(), key.begin(), key.end()), message.end());

    // Authentication information: the digest and both clocks as UInteger32.
    std::size_t at = find_identity(message, exchange.destination.identity) +
                     encoded_identity(exchange.destination.identity).size() + 8;
    EXPECT_EQ(to_hex(&message[at], 2), "A2 82");
    // 04 10 is an octet string of 16 bytes, the digest. 4 + 2 + 16 = 22 is where the tag of the
    // destination clock begins.
    EXPECT_EQ(to_hex(&message[at + 4], 2), "04 10");
    EXPECT_EQ(message[at + 22], SNMP_UINTEGER32);

    pdu_record decoded;
    ASSERT_EQ(parse(message, decoded), 0);
    EXPECT_EQ(decoded.request_id, 4242);
}

TEST(PartyMessage, DigestWithAnotherKeyIsUnauthentic)
{
    Exchange exchange = make_exchange(SNMP_AUTH_MD5);
    Bytes message = exchange.message();
    auto flip_key = [](party_entry& party) { party.auth_private_key[0] ^= 0xFF; };
    // The table's source key now differs from the key the digest was made with, so the digest that
    // parse recomputes does not match.
    change_party(exchange.source, flip_key);
    pdu_record decoded;
    EXPECT_EQ(snmp_error([&] { parse(message, decoded); }), "unauthentic");

    // So is a changed byte anywhere in the authenticated part.
    change_party(exchange.source, flip_key);
    Bytes tampered = exchange.message();
    // The last byte belongs to the PDU, inside the authenticated part.
    tampered.back() ^= 0x01;
    EXPECT_EQ(snmp_error([&] { parse(tampered, decoded); }), "unauthentic");
}

TEST(PartyMessage, MessageOlderThanTheLifetimeIsLate)
{
    // The source has a lifetime of 10 seconds and a clock of 1000 when the message is built.
    Exchange exchange{make_party(SNMP_AUTH_MD5, 0x20, 10, 1000), make_party(SNMP_AUTH_MD5, 0x30),
                      make_context()};
    Bytes message = exchange.message();
    // With the source clock moved to 2000, the message's timestamp of 1000 is far more than 10
    // seconds behind.
    EXPECT_TRUE(party_set_clock(exchange.source.identity.data(), exchange.source.identity.size(), 2000));
    pdu_record decoded;
    EXPECT_EQ(snmp_error([&] { parse(message, decoded); }), "Late message");
}

// Party clocks run on the system clock's wall time, so a test's clock gives exact readings.
TEST(PartyMessage, ClocksAdvanceToNewerTimestamps)
{
    CAfxManualClock clock(1700000000000LL);
    CAfxClockOverride use(&clock);
    // The message carries 5000 for the source and 7000 for the destination as its timestamps.
    Exchange exchange{make_party(SNMP_AUTH_MD5, 0x20, 300, 5000), make_party(SNMP_AUTH_MD5, 0x30, 300, 7000),
                      make_context()};
    Bytes message = exchange.message();
    // The tables' clocks are set back below those timestamps; 4900 is still within the 300-second
    // lifetime of 5000.
    change_party(exchange.source, [](party_entry& party) { party_set_clock(party, 4900); });
    change_party(exchange.destination, [](party_entry& party) { party_set_clock(party, 100); });
    pdu_record decoded;
    // A parse that verifies moves both table clocks forward to the message's timestamps.
    ASSERT_EQ(parse(message, decoded), 0);
    EXPECT_EQ(party_clock_now(current(exchange.source)), 5000u);
    EXPECT_EQ(party_clock_now(current(exchange.destination)), 7000u);
    // 61,500 ms is 61 whole seconds, so 7000 becomes 7061.
    clock.Advance(61500);
    EXPECT_EQ(party_clock_now(current(exchange.destination)), 7061u);
}

TEST(PartyMessage, UnknownPartiesAndContextsDropTheMessage)
{
    Exchange exchange = make_exchange(SNMP_AUTH_NONE);
    struct Case
    {
        const char* what;
        std::vector<oid> identity;
        int occurrence;
    } cases[] = {
        {"source party", exchange.source.identity, 0},
        {"context", exchange.context, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case builds its own message, so it changes only its own identity.
        Bytes message = exchange.message();
        retarget(message, c.identity, c.occurrence);
        pdu_record decoded;
        EXPECT_NE(parse(message, decoded), 0);
    }

    // An unknown destination in the private wrapper drops it before anything else is read.
    Bytes message = exchange.message();
    // Occurrence 0 of the destination is the one in the private wrapper, ahead of the
    // authenticated part.
    retarget(message, exchange.destination.identity, 0);
    pdu_record decoded;
    EXPECT_NE(parse(message, decoded), 0);
}

TEST(PartyMessage, DestinationsOfBothWrappersMustMatch)
{
    Exchange exchange = make_exchange(SNMP_AUTH_NONE);
    Bytes message = exchange.message();
    // Occurrence 1 is the destination in the management header. The private wrapper's copy stays
    // valid, so the two no longer agree.
    retarget(message, exchange.destination.identity, 1);
    pdu_record decoded;
    EXPECT_EQ(snmp_error([&] { parse(message, decoded); }), "Mismatch of destination parties\n");
}

TEST(PartyMessage, PrivacyWithoutAuthenticationIsRefused)
{
    Exchange exchange = make_exchange(SNMP_AUTH_NONE);
    Bytes message = exchange.message();
    // The message was built before this change. Afterwards the destination asks for DES privacy
    // while the source has no authentication.
    change_party(exchange.destination, [](party_entry& party) { party.priv_protocol = SNMP_PRIV_DES; });
    Bytes buffer(SNMP_MAX_MESSAGE);
    std::size_t length = buffer.size();
    // Building now fails with -1, and parsing the older message throws on the same pairing.
    EXPECT_EQ(build_message(nullptr, *exchange.request(), buffer.data(), length), -1);
    pdu_record decoded;
    EXPECT_EQ(snmp_error([&] { parse(message, decoded); }), "noAuth and desPriv");
}

TEST(PartyMessage, AuthenticatedSourceWithoutDigestIsDropped)
{
    Exchange exchange = make_exchange(SNMP_AUTH_NONE);
    Bytes message = exchange.message();
    // The message was built without a digest, but the table now says the source authenticates with
    // MD5.
    change_party(exchange.source, [](party_entry& party) { party.auth_protocol = SNMP_AUTH_MD5; });
    pdu_record decoded;
    EXPECT_NE(parse(message, decoded), 0);
}

TEST(PartyMessage, UnknownPartyFailsTheBuild)
{
    Exchange exchange = make_exchange(SNMP_AUTH_NONE);
    auto pdu = exchange.request();
    // A final sub-identifier of 0x63 names a party no helper registers, so build_message cannot
    // find it.
    pdu->source_party.back() = 0x63;
    Bytes buffer(SNMP_MAX_MESSAGE);
    std::size_t length = buffer.size();
    EXPECT_EQ(build_message(nullptr, *pdu, buffer.data(), length), -1);
}

TEST(PartyMessage, MalformedAuthenticationInformation)
{
    Exchange exchange = make_exchange(SNMP_AUTH_MD5);
    Bytes good = exchange.message();
    const std::ptrdiff_t destination_size =
        static_cast<std::ptrdiff_t>(encoded_identity(exchange.destination.identity).size());
    const std::ptrdiff_t source_size =
        static_cast<std::ptrdiff_t>(encoded_identity(exchange.source.identity).size());
    // info is the start of the authentication information. The case offsets count from there, and
    // negative ones reach back into the wrappers in front of it.
    const std::ptrdiff_t info =
        static_cast<std::ptrdiff_t>(find_identity(good, exchange.destination.identity)) + destination_size +
        8;
    // After the authentication information (4-byte header, 18-byte digest, two 4-byte timestamps) comes
    // the management header and its three identities.
    const std::ptrdiff_t management = 30;
    struct Case
    {
        const char* what;
        std::ptrdiff_t offset;
        BYTE value;
        const char* error;
    } cases[] = {
        {"other tag", 0, 0x30, "Bad format for authData"},
        {"digest not a string", 4, 0x02, "Digest"},
        {"digest longer than 16", 5, 0x11, "Digest"},
        {"destination timestamp", 22, 0x04, "DstTimeStamp"},
        {"source timestamp", 26, 0x04, "SrcTimeStamp"},
        {"private destination not an identifier", -8 - destination_size, 0x04, "bad parse of dstParty"},
        {"private data tag", -8, 0x82, "bad parse of privData"},
        {"authenticated message tag", -4, 0x30, "bad parse of snmpAuthMsg (DES decode probably failed!)"},
        {"management header tag", management, 0x30, "bad parse of snmpMgmtCom"},
        {"destination party not an identifier", management + 4, 0x04, "bad parse of dstParty"},
        {"source party not an identifier", management + 4 + destination_size, 0x04, "bad parse of srcParty"},
        {"context not an identifier", management + 4 + destination_size + source_size, 0x04,
         "bad parse of context"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes message = good;
        // Each case changes one byte of a copy of the good message: a tag, a length, or the tag
        // that starts an identity's encoding. parse must then throw the named text.
        message[static_cast<std::size_t>(info + c.offset)] = c.value;
        pdu_record decoded;
        EXPECT_EQ(snmp_error([&] { parse(message, decoded); }), c.error);
    }
}

// The wrappers are written in order; each element that does not fit names itself.
TEST(PartyMessage, WrapperElementsThatDoNotFit)
{
    Exchange authenticated = make_exchange(SNMP_AUTH_MD5);
    Exchange plain = make_exchange(SNMP_AUTH_NONE);
    const std::size_t id = encoded_identity(authenticated.destination.identity).size();
    // Both destinations must encode to the same size, so one set of offsets serves both exchanges.
    ASSERT_EQ(encoded_identity(plain.destination.identity).size(), id);
    // Outer header (4), privDst, privData and authMsg headers (4 each), then the authentication information.
    const std::size_t info = 4 + id + 8;
    struct Case
    {
        const char* what;
        const Exchange* exchange;
        // The room passed to build_message, one byte short of what the named element needs; the
        // outer header needs 4 and gets 3.
        std::size_t room;
        const char* error;
    } cases[] = {
        {"outer header", &authenticated, 3, "build_header2"},
        {"private destination", &authenticated, 4 + id - 1, "build_objid"},
        {"private data header", &authenticated, 4 + id + 3, "build_header2"},
        {"authenticated message header", &authenticated, 4 + id + 7, "build_header2"},
        {"authentication information header", &authenticated, info + 3, "build_header2"},
        {"digest place", &authenticated, info + 4 + 17, "build_string"},
        {"destination clock", &authenticated, info + 4 + 18 + 3, "build_unsigned_int"},
        {"source clock", &authenticated, info + 4 + 18 + 4 + 3, "build_unsigned_int"},
        {"management header", &authenticated, info + 4 + 18 + 8 + 3, "build_header2"},
        {"management identities", &authenticated, info + 4 + 18 + 8 + 4 + id - 1, "build_objid"},
        {"empty authentication information", &plain, info + 1, "build_string"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes buffer(SNMP_MAX_MESSAGE);
        // build_message takes length as the room it may write, whatever the buffer's real size.
        std::size_t length = c.room;
        auto pdu = c.exchange->request();
        // The thrown text names the building step that ran out of room.
        EXPECT_EQ(snmp_error([&] { build_message(nullptr, *pdu, buffer.data(), length); }), c.error);
    }
}

// Threads authenticate at once: each digest has its own state and the clocks are locked.
TEST(PartyMessage, ConcurrentAuthentication)
{
    Exchange exchange = make_exchange(SNMP_AUTH_MD5);
    std::atomic<int> verified{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    // The request IDs t * 1000 + i + 1 are distinct across threads (1 to 200, 1001
                    // to 1200, and so on). A parse that returned another thread's PDU would
                    // therefore fail the check.
                    Bytes message = exchange.message(t * 1000 + i + 1);
                    pdu_record decoded;
                    // Parsing may move the shared parties' clocks while other threads read them to
                    // build.
                    if (parse(message, decoded) == 0 && decoded.request_id == t * 1000 + i + 1)
                        ++verified;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads times 200 messages each.
    EXPECT_EQ(verified.load(), 800);
}

} // namespace
