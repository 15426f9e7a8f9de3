// The party, context and access configuration files: entries, every error text with its line and file,
// and fields too long for an entry.
#include "netmgmt/tests/mib_test_support.h"
#include "testing/testing.h"

#include <arpa/inet.h>

#include <atomic>

namespace
{

// The template as the current MIB, and a current directory of the test's own for the files.
class PartyFile : public ::testing::Test
{
protected:
    // Parses the template MIB found under the directory named by ROUTERCONFIG_SOURCE_DIR. The
    // members are built in declaration order, so m_directory exists before m_current takes its
    // path and makes it the current directory.
    PartyFile()
        : m_parsed(testkit::ReadFileBytes(std::string(std::getenv("ROUTERCONFIG_SOURCE_DIR")) +
                                          "/data/mibs/template.txt")),
          m_current(m_directory.Path())
    {
        // Sets up the parsed template as the current MIB that the readers work against during each
        // test.
        mib_finish_setup(m_parsed.Root());
    }
    // A destructor body runs before any member is destroyed, so the tree is released from use
    // while m_parsed still owns it. Then m_current, m_directory and finally m_parsed are
    // destroyed, and m_parsed deletes the tree.
    ~PartyFile() override { mib_release_tree(m_parsed.Root()); }

    // The name is relative, so the file is written into the test's own temporary directory.
    static void write(const char* name, const std::string& text) { testkit::WriteFileBytes(name, text); }

    // The text of the reader's exception, with code 5 checked; "" when it reads the file.
    static std::string error_of(int (*reader)(LPCSTR), const char* name, const std::string& text)
    {
        write(name, text);
        int code = 0;
        // If the reader throws, the expectation on its return value is never reached. snmp_error
        // then hands back the exception's text and stores its code through the pointer.
        std::string message = snmp_error([&] { EXPECT_EQ(reader(name), 0); }, &code);
        if (!message.empty())
        {
            // Only a thrown error has a code worth checking. A clean read leaves the message
            // empty, and it is returned as it is.
            EXPECT_EQ(code, SNMP_EXCEPTION_CODE) << message;
        }
        return message;
    }

    // A party identity of the initial form whose address no other test uses.
    static std::string fresh_party(int last = 1)
    {
        // s_next is shared by every test in the process and also feeds the context identities, so
        // each call yields a new sub-identifier after 10.77. A counter value of 5 with the default
        // gives .1.3.6.1.6.3.3.1.3.10.77.5.1.1.
        return ".1.3.6.1.6.3.3.1.3.10.77." + std::to_string(s_next++) + ".1." + std::to_string(last);
    }

    static party_entry party_of(const std::string& identity)
    {
        std::vector<oid> subids = parse_dotted(identity);
        party_entry party;
        // EXPECT rather than ASSERT, so a missing identity is reported with its text and the
        // caller still gets whatever party holds.
        EXPECT_TRUE(party_find(subids.data(), subids.size(), party)) << identity;
        return party;
    }

    static std::vector<oid> parse_dotted(const std::string& text)
    {
        std::vector<oid> subids;
        // Starts at 1 to skip the leading dot, so the text must begin with one. For .1.3.6 the
        // pieces are 1, 3 and 6. At the last piece find returns npos, substr takes the rest of the
        // text, and start jumps to the end, which ends the loop.
        std::size_t start = 1;
        while (start < text.size())
        {
            std::size_t end = text.find('.', start);
            subids.push_back(static_cast<oid>(std::stoul(text.substr(start, end - start))));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        return subids;
    }

    // Declaration order is construction order: the tree first, then the directory, then the switch
    // of the current directory, which needs the directory's path.
    ParsedTree m_parsed;
    testkit::TemporaryDirectory m_directory;
    testkit::ScopedCurrentDirectory m_current;
    // It only counts up, so no identity is handed out twice within a run.
    static inline std::atomic<int> s_next{1};
};

// 32 hex digits, the length the reader demands of a private key; PartyEntry checks the 16 bytes it
// becomes.
const char kPrivateKey[] = "00112233445566778899AABBCCDDEEFF";

// The seven lines of a party.
std::vector<std::string> party_lines(const std::string& name, const std::string& identity,
                                     const std::string& address = "10.9.8.7")
{
    // The seven lines follow the order the reader expects. They are: name and identity; domain, IP
    // address and port; authentication and privacy protocols; lifetime and maximum message size;
    // clock as 8 hex digits; authentication private and public key; privacy private and public
    // key. Null leaves a public key empty.
    return {name + " " + identity,
            "snmpUdpDomain " + address + " 161",
            "snmpv2MD5Auth noPriv",
            "300 484",
            "0000001a",
            std::string(kPrivateKey) + " Null",
            std::string(kPrivateKey) + " 0102"};
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    // Every line ends in a newline, the last one included.
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST_F(PartyFile, MissingFilesAreSkipped)
{
    // The current directory is new and empty, so none of these files exists. Each reader returns
    // -1 for that rather than throwing.
    EXPECT_EQ(read_party_file("party.conf"), -1);
    EXPECT_EQ(read_context_file("context.conf"), -1);
    EXPECT_EQ(read_acl_file("acl.conf"), -1);
}

// Clock 0000001a reads 26 at load and runs on with the system clock; keys, protocols and the address are
// stored; comment and blank lines (with CR LF ends) do not advance an entry.
TEST_F(PartyFile, PartyEntry)
{
    // Party clocks read wall time through this override, so advancing the manual clock moves them
    // by exact amounts.
    CAfxManualClock clock(1700000000000LL);
    CAfxClockOverride use(&clock);
    const std::string identity = fresh_party();
    std::vector<std::string> lines = party_lines("labAgent", identity);
    // The comment line goes in before the lifetime line, and the blank line after the name line.
    // The entry's seven lines are thus spread over nine, below two header lines.
    lines.insert(lines.begin() + 3, "# lifetime and size\r");
    lines.insert(lines.begin() + 1, "   \t\r");
    EXPECT_EQ(error_of(read_party_file, "party.conf", "# parties\n\n" + joined(lines)), "");

    party_entry party = party_of(identity);
    EXPECT_EQ(party.name, "labAgent");
    // 0000001a is hexadecimal for 26.
    EXPECT_EQ(party_clock_now(party), 26u);
    clock.Advance(10500);
    // 10,500 ms is 10.5 seconds and the clock counts whole seconds, so 26 + 10 = 36. The reading
    // is taken from a fresh lookup of the entry.
    EXPECT_EQ(party_clock_now(party_of(identity)), 36u);
    EXPECT_EQ(party.transport_domain, SNMP_UDP_DOMAIN);
    EXPECT_EQ(to_hex(party.transport_address.data(), 6), "0A 09 08 07 00 A1");
    EXPECT_EQ(party.transport_address_length, 6);
    EXPECT_EQ(party.auth_protocol, SNMP_AUTH_MD5);
    EXPECT_EQ(party.priv_protocol, SNMP_PRIV_NONE);
    EXPECT_EQ(party.lifetime, 300);
    EXPECT_EQ(party.max_message_size, 484);
    EXPECT_EQ(party.local, SNMP_REMOTE);
    EXPECT_EQ(to_hex(party.auth_private_key.data(), 16), "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
    // Null on the sixth line leaves the authentication public key empty, while 0102 on the seventh
    // becomes two bytes of privacy public key.
    EXPECT_TRUE(party.auth_public_key.empty());
    EXPECT_EQ(to_hex(party.priv_public_key), "01 02");
    EXPECT_EQ(party.storage_type, SNMP_STORAGE_NONVOLATILE);
    EXPECT_EQ(party.status, SNMP_ROW_ACTIVE);

    // Read again: the same entry changes, none is added.
    lines[0] = "renamed " + identity;
    EXPECT_EQ(error_of(read_party_file, "party.conf", joined(lines)), "");
    // The identity is the same, so the stored entry is overwritten in place and keeps its index.
    party_entry again = party_of(identity);
    EXPECT_EQ(again.index, party.index);
    EXPECT_EQ(again.name, "renamed");
}

// A party at this host's first address is local with 1,500 bytes, whatever the file says; a desPriv party
// is stored as such.
TEST_F(PartyFile, LocalPartyAndPrivacyProtocol)
{
    in_addr_t local = local_host_address();
    // 0 means the host's own address could not be found, so no local address can be written.
    if (local == 0)
        GTEST_SKIP() << "this host's name does not resolve";
    char address[INET_ADDRSTRLEN] = {};
    // Turns the network-order address into dotted text for the file's address field.
    inet_ntop(AF_INET, &local, address, sizeof address);
    const std::string identity = fresh_party();
    std::vector<std::string> lines = party_lines("me", identity, address);
    // Upper-case protocol names are accepted, so protocol names are matched without regard to
    // case.
    lines[2] = "SNMPV2MD5AUTH DESPRIV";
    EXPECT_EQ(error_of(read_party_file, "party.conf", joined(lines)), "");
    party_entry party = party_of(identity);
    EXPECT_EQ(party.local, SNMP_LOCAL);
    // The file asks for 484, but being local overrides it.
    EXPECT_EQ(party.max_message_size, 1500);
    EXPECT_EQ(party.priv_protocol, SNMP_PRIV_DES);
}

TEST_F(PartyFile, PartyErrors)
{
    // One character more than the 63 a name may have.
    const std::string long_name(64, 'n');
    std::string long_identity = ".1.3.6.1.6.3.3.1.3.10.77.200";
    // The prefix holds 12 sub-identifiers; 21 more make 33, which the reader rejects as a bad
    // identifier.
    for (int i = 0; i < 21; ++i) // 33 sub-identifiers
        long_identity += ".1";
    struct Case
    {
        std::size_t line; // 1 to 7; 0 for a line added in front
        std::string text;
        std::string message;
        // The line the message must name: the replaced line itself, or 1 for a line inserted in
        // front.
        int line_number;
    } cases[] = {
        {1, "lonely", "Bad parse", 1},
        {1, "x .1.3.6..1", "Bad object identifier", 1},
        {1, "x system.noSuchLabel", "Bad object identifier", 1},
        {1, "x " + long_identity, "Bad object identifier", 1},
        {1, long_name + " .1.3.6.1.6.3.3.1.3.10.77.201.1.1", "Name longer than 63 characters", 1},
        {2, "snmpUdpDomain 10.0.0.1", "Bad parse", 2},
        {2, "tcpDomain 10.0.0.1 161", "Bad protocol type", 2},
        {2, "snmpUdpDomain 10.0.1 161", "Bad IP address", 2},
        {2, "snmpUdpDomain 255.255.255.255 161", "Bad IP address", 2},
        {2, "snmpUdpDomain 10.0.0.1 snmp", "Not a port number", 2},
        {2, "snmpUdpDomain 10.0.0.1 65536", "Not a port number", 2},
        {3, "md5 noPriv", "Bad authentication protocol type", 3},
        {3, "noAuth idea", "Bad privacy protocol type", 3},
        {4, "-1 484", "Bad lifetime value (should be decimal integer)", 4},
        {4, "300 4k", "Bad Max Message Size value (should be decimal integer)", 4},
        {4, "99999999999 484", "Bad lifetime value (should be decimal integer)", 4},
        {5, "1a", "Bad clock value (should be 8 hex digits)", 5},
        {5, "0000001g", "Bad clock value (should be 8 hex digits)", 5},
        {6, "0011 Null", "Bad private key (should be 32 hex digits)", 6},
        {6, "0011223344556677889900AABBCCDDEX Null", "Bad private key value (should be 32 hex digits)", 6},
        {6, std::string(kPrivateKey) + " 012",
         "Bad private key value (should be an even number of hex digits)", 6},
        {6, std::string(kPrivateKey) + " none", "Bad private key value (should be hex digits or null)", 6},
        {6, std::string(kPrivateKey) + " " + std::string(66, 'A'),
         "Bad public key value (at most 64 hex digits)", 6},
        {7, "0011 Null", "Bad private key (should be 32 hex digits)", 7},
        {0, std::string(251, '#'), "Line longer than 250 bytes", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Each case gets its own identity, so no case finds or updates an entry that another case
        // stored.
        std::vector<std::string> lines = party_lines("bad", fresh_party());
        if (c.line == 0)
            lines.insert(lines.begin(), c.text);
        else
            lines[c.line - 1] = c.text;
        // Messages from the party file end in a newline, unlike those from the context and access
        // files.
        EXPECT_EQ(error_of(read_party_file, "party.conf", joined(lines)),
                  c.message + " on line " + std::to_string(c.line_number) + " of party.conf\n");
    }

    // An entry cut short, and a line of exactly 250 characters, which is fine as a comment.
    std::vector<std::string> lines = party_lines("short", fresh_party());
    // Keeps only the name, address, protocol and lifetime lines. With the comment in front, the
    // file has five lines, and end of file is reported on the last line read.
    lines.resize(4);
    // A # and 249 dashes make exactly 250 characters, the longest line the reader takes.
    lines.insert(lines.begin(), "#" + std::string(249, '-'));
    EXPECT_EQ(error_of(read_party_file, "party.conf", joined(lines)),
              "Unfinished entry at EOF on line 5 of party.conf\n");
}

TEST_F(PartyFile, ContextEntryAndErrors)
{
    // Table 4 after .1.3.6.1.6.3.3.1 holds contexts, just as table 3 holds parties. The shared
    // counter keeps this identity apart from every other identity the tests make.
    const std::string identity = ".1.3.6.1.6.3.3.1.4.10.77." + std::to_string(s_next++) + ".1.1";
    // Three lines make an entry: name and identity; view index, local entity and local time;
    // destination and source party indexes and the proxy context.
    EXPECT_EQ(error_of(read_context_file, "context.conf",
                       "labContext " + identity + "\n7 LabEntity restartTime\n3 4 .0.0\n"),
              "");
    std::vector<oid> subids = parse_dotted(identity);
    context_entry context;
    ASSERT_TRUE(context_find(subids.data(), subids.size(), context));
    EXPECT_EQ(context.name, "labContext");
    EXPECT_EQ(context.view_index, 7);
    // local_entity holds bytes, so it is compared as a string built from them.
    EXPECT_EQ(std::string(context.local_entity.begin(), context.local_entity.end()), "LabEntity");
    EXPECT_EQ(context.local_time, SNMP_LOCAL_TIME_RESTART);
    EXPECT_EQ(context.destination_party_index, 3);
    EXPECT_EQ(context.source_party_index, 4);
    // .0.0 in the file becomes the identity of the two sub-identifiers 0 and 0.
    EXPECT_EQ(context.proxy_context, oid_of({0, 0}));
    EXPECT_EQ(context.local, SNMP_REMOTE);
    EXPECT_EQ(context.storage_type, SNMP_STORAGE_NONVOLATILE);
    EXPECT_EQ(context.status, SNMP_ROW_ACTIVE);

    // This host's address in sub-identifiers 10 to 13 makes a context local.
    in_addr_t local = local_host_address();
    if (local != 0)
    {
        const BYTE* octets = reinterpret_cast<const BYTE*>(&local);
        std::string here = ".1.3.6.1.6.3.3.1.4." + std::to_string(octets[0]) + "." +
                           std::to_string(octets[1]) + "." + std::to_string(octets[2]) + "." +
                           std::to_string(octets[3]) + ".77";
        // Null leaves the local entity empty, and party indexes of 0 are accepted.
        EXPECT_EQ(
            error_of(read_context_file, "context.conf", "here " + here + "\n1 Null currentTime\n0 0 .0.0\n"),
            "");
        subids = parse_dotted(here);
        ASSERT_TRUE(context_find(subids.data(), subids.size(), context));
        EXPECT_EQ(context.local, SNMP_LOCAL);
        EXPECT_TRUE(context.local_entity.empty());
    }

    // A valid first line, so the later cases reach their errors on later lines.
    const std::string good_first = "c " + identity + "\n";
    struct Case
    {
        std::string text;
        std::string message;
    } cases[] = {
        {"c\n", "Bad parse on line 1"},
        {"c .1..2\n", "Bad object identifier on line 1"},
        {good_first + "1 Null\n", "Bad parse on line 2"},
        {good_first + "x Null currentTime\n", "Not a view index on line 2"},
        {good_first + "1 Null someTime\n", "Bad local time on line 2"},
        {good_first + "1 " + std::string(65, 'e') + " currentTime\n",
         "Local entity longer than 64 bytes on line 2"},
        {good_first + "# entity\n1 Null currentTime\n", "Unfinished entry at EOF on line 3"},
        {good_first + "1 Null currentTime\n1 2\n", "Bad parse on line 3"},
        {good_first + "1 Null currentTime\nd 2 .0\n", "Bad destination party index on line 3"},
        {good_first + "1 Null currentTime\n1 s .0\n", "Bad source party index on line 3"},
        {good_first + "1 Null currentTime\n1 2 .0..0\n", "Bad object identifier on line 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Context messages carry no trailing newline.
        EXPECT_EQ(error_of(read_context_file, "context.conf", c.text), c.message + " of context.conf");
    }
}

// Access entries name parties and contexts by name (without regard to case) or by identity.
TEST_F(PartyFile, AccessEntriesAndErrors)
{
    in_addr agent{};
    inet_pton(AF_INET, "10.77.250.1", &agent);
    std::vector<oid> manager, agent_party, context;
    // Stores the manager parties and context for 10.77.250.1. The agent ends in .10.77.250.1.1,
    // the manager in .1.2 and the context, in table 4, in .1.1; by_identity names exactly these
    // three.
    init_manager_parties(agent, manager, agent_party, context);
    party_entry agent_entry, manager_entry;
    context_entry context_entry_copy;
    // The copies are fetched for their indexes, which acl_find takes.
    ASSERT_TRUE(party_find(agent_party.data(), agent_party.size(), agent_entry));
    ASSERT_TRUE(party_find(manager.data(), manager.size(), manager_entry));
    ASSERT_TRUE(context_find(context.data(), context.size(), context_entry_copy));

    const std::string by_identity = ".1.3.6.1.6.3.3.1.3.10.77.250.1.2 .1.3.6.1.6.3.3.1.3.10.77.250.1.1 "
                                    ".1.3.6.1.6.3.3.1.4.10.77.250.1.1";
    struct Good
    {
        std::string line;
        // The privilege letters combine into this mask: GNRS must yield 0x0F and bIu 0xE0.
        int privileges;
    } good[] = {
        {"noAuthMS NOAUTHAGENT noAuthContext GNRS", 0x0F},
        {by_identity + " bIu", 0xE0},
    };
    for (const Good& g : good)
    {
        SCOPED_TRACE(g.line);
        // Both lines name the same target, subject and context. So acl_find with the same three
        // indexes must see the privileges of whichever line was read last.
        EXPECT_EQ(error_of(read_acl_file, "acl.conf", "# access\n" + g.line + "\n"), "");
        acl_entry access;
        // The subject is the second field, the target the first.
        ASSERT_TRUE(acl_find(agent_entry.index, manager_entry.index, context_entry_copy.index, access));
        EXPECT_EQ(access.privileges, g.privileges);
        EXPECT_EQ(access.status, SNMP_ROW_ACTIVE);
    }

    struct Case
    {
        std::string line;
        std::string message;
    } cases[] = {
        {"noAuthMS noAuthAgent noAuthContext", "Bad parse"},
        {"noAuthMS noAuthAgent noAuthContext GX", "Bad priveleges code"},
        {"nobody noAuthAgent noAuthContext G", "Bad target object identifier"},
        {".1.3.6.1.6.3.3.1.3.10.77.251.1.2 noAuthAgent noAuthContext G", "Unknown target party identifier"},
        {"noAuthMS nobody noAuthContext G", "Bad subject object identifier"},
        {"noAuthMS .1.3.6.1.6.3.3.1.3.10.77.251.1.1 noAuthContext G", "Unknown subject party identifier"},
        {"noAuthMS noAuthAgent nowhere G", "Bad context object identifier"},
        {"noAuthMS noAuthAgent .1.3.6.1.6.3.3.1.4.10.77.251.1.1 G", "Unknown context identifier"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(error_of(read_acl_file, "acl.conf", "\n# access\n" + c.line + "\n"),
                  c.message + " on line 3 of acl.conf");
    }
}

// A malformed file stops reading at its error and keeps the entries stored before it.
TEST_F(PartyFile, EntriesBeforeAnErrorStay)
{
    const std::string first = fresh_party();
    std::vector<std::string> lines = party_lines("kept", first);
    std::vector<std::string> second = party_lines("broken", fresh_party());
    second[4] = "late";
    lines.insert(lines.end(), second.begin(), second.end());
    EXPECT_EQ(error_of(read_party_file, "party.conf", joined(lines)),
              "Bad clock value (should be 8 hex digits) on line 12 of party.conf\n");
    // The first entry was stored before the error was thrown, so it is still found.
    EXPECT_EQ(party_of(first).name, "kept");
}

} // namespace
