// The party, context and access configuration files ("party.conf", "context.conf", "acl.conf").
//
// The files are outside input: every field is checked, and a name, identity, entity or key longer than
// its entry holds is an error of its line rather than cut short.
#include "netmgmt/mibnames.h"
#include "netmgmt/partytables.h"
#include "netmgmt/session.h"
#include "netmgmt/snmpexception.h"
#include "platform/afx/afxtext.h"
#include "platform/win/files.h"

#include <arpa/inet.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr std::size_t kMaxLineLength = 250;
constexpr std::size_t kMaxNameLength = 63;
constexpr std::size_t kMaxIdentityLength = 32;
// Capacity of the buffer parse_identity gives to parse_name. It is larger than kMaxIdentityLength,
// whose check comes after the parse.
constexpr int kIdentityParseCapacity = 64;
constexpr std::size_t kMaxEntityLength = 64;
constexpr std::size_t kMaxPublicKeyLength = 32;

using Fields = std::vector<std::string>;

// Reads the lines of one file: counts every line, skips comment lines ("#" first) and blank lines, and
// splits the others into fields at white space.
class ConfigReader
{
public:
    // `error_format` takes the message, the line number and the file name, in that order.
    ConfigReader(std::istream& stream, LPCSTR file_name, LPCSTR error_format)
        : m_stream(stream), m_file_name(file_name), m_error_format(error_format)
    {
    }

    // The fields of the next line that counts; false at the end of the file.
    bool next(Fields& fields)
    {
        std::string line;
        while (std::getline(m_stream, line))
        {
            // Every line read raises the count, comment and blank lines included, so errors name
            // the line as it stands in the file.
            ++m_line_number;
            // The stream is opened in binary mode, so a file with CRLF line ends leaves a carriage
            // return here to drop.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Checked after the carriage return is dropped and before comments are skipped, so an
            // over-long comment line fails too.
            if (line.size() > kMaxLineLength)
                fail("Line longer than 250 bytes");
            // Only a '#' in the first column marks a comment. A line such as "  # x" is split into
            // fields like any other.
            if (!line.empty() && line[0] == '#')
                continue;
            fields.clear();
            // Splits at spaces, tabs, vertical tabs and form feeds: "a  b\t c" gives three fields.
            // A line of white space alone gives none and is skipped.
            std::size_t start = line.find_first_not_of(" \t\v\f");
            while (start != std::string::npos)
            {
                std::size_t end = line.find_first_of(" \t\v\f", start);
                fields.push_back(
                    line.substr(start, end == std::string::npos ? std::string::npos : end - start));
                start = end == std::string::npos ? end : line.find_first_not_of(" \t\v\f", end);
            }
            if (!fields.empty())
                return true;
        }
        return false;
    }

    // The next line of an entry that has begun.
    Fields next_of_entry(std::size_t minimum_fields)
    {
        // Comment and blank lines may sit between an entry's lines. Fields beyond `minimum_fields`
        // are ignored, and callers index only below that minimum.
        Fields fields;
        if (!next(fields))
            fail("Unfinished entry at EOF");
        if (fields.size() < minimum_fields)
            fail("Bad parse");
        return fields;
    }

    // Callers rely on this never returning: the code after a failed check goes on to use the
    // fields or values that the check vouched for.
    [[noreturn]] void fail(LPCSTR message) const
    {
        throw_snmp_exception(SNMP_EXCEPTION_CODE, m_error_format, message, m_line_number, m_file_name);
    }

private:
    std::istream& m_stream;
    LPCSTR m_file_name;
    LPCSTR m_error_format;
    int m_line_number = 0;
};

bool all_hex(const std::string& text)
{
    // An empty string passes, since no character fails.
    for (char c : text)
        if (AfxHexDigitValue(c) < 0)
            return false;
    return true;
}

bool same_keyword(const std::string& text, LPCSTR keyword)
{
    return label_compare(text.c_str(), keyword) == 0;
}

// A decimal number of digits only that fits an int; false otherwise.
bool parse_number(const std::string& text, long long limit, int& value)
{
    // Accepts digits only: no sign, no spaces, not empty. Because `number` never exceeds `limit`
    // before the next multiply, it stays well inside long long. With limit 65535, "65536" fails on
    // its last digit.
    long long number = 0;
    if (text.empty())
        return false;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
        if (number > limit)
            return false;
    }
    value = static_cast<int>(number);
    return true;
}

int number_field(const ConfigReader& reader, const std::string& text, LPCSTR error)
{
    int value = 0;
    if (!parse_number(text, INT_MAX, value))
        reader.fail(error);
    return value;
}

std::string name_field(const ConfigReader& reader, const std::string& text)
{
    if (text.size() > kMaxNameLength)
        reader.fail("Name longer than 63 characters");
    return text;
}

// An identity as labels and numbers of the MIB; empty when it does not parse or does not fit an entry.
std::vector<oid> parse_identity(const std::string& text)
{
    oid subids[kIdentityParseCapacity];
    // Passed to parse_name as the buffer's capacity and read back as the number of sub-identifiers
    // parsed.
    int count = kIdentityParseCapacity;
    try
    {
        if (parse_name(text.c_str(), subids, count) == 0)
            return {};
    }
    catch (CSNMPException* e)
    {
        // CSNMPException objects are thrown by pointer; this one is deleted here and the failure
        // becomes an empty result.
        e->Delete();
        return {};
    }
    // An empty vector is the only failure signal, so a zero-length result and one longer than an
    // entry holds are both refused.
    if (count <= 0 || static_cast<std::size_t>(count) > kMaxIdentityLength)
        return {};
    return std::vector<oid>(subids, subids + count);
}

std::vector<oid> identity_field(const ConfigReader& reader, const std::string& text, LPCSTR error)
{
    std::vector<oid> identity = parse_identity(text);
    if (identity.empty())
        reader.fail(error);
    return identity;
}

void decode_hex(const std::string& text, BYTE* bytes)
{
    // Two hex digits per byte, high digit first: "a1" gives 0xA1. Callers have already checked the
    // digits and the length.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes[i / 2] = static_cast<BYTE>(AfxHexDigitValue(text[i]) * 16 + AfxHexDigitValue(text[i + 1]));
}

void private_key_field(const ConfigReader& reader, const std::string& text,
                       std::array<BYTE, PARTY_KEY_LENGTH>& key)
{
    // Exactly 32 hex digits, which fill all 16 bytes of the key.
    if (text.size() != 2 * PARTY_KEY_LENGTH)
        reader.fail("Bad private key (should be 32 hex digits)");
    if (!all_hex(text))
        reader.fail("Bad private key value (should be 32 hex digits)");
    decode_hex(text, key.data());
}

// The public keys' texts name the private key, as they always have.
std::vector<BYTE> public_key_field(const ConfigReader& reader, const std::string& text)
{
    // The odd-length test comes before the hex test, so the four-letter "Null" passes it and an
    // odd non-hex word fails as odd. "Null" gives an empty key; up to 64 digits give up to 32
    // bytes.
    if (text.size() % 2 != 0)
        reader.fail("Bad private key value (should be an even number of hex digits)");
    if (!all_hex(text))
    {
        if (!same_keyword(text, "Null"))
            reader.fail("Bad private key value (should be hex digits or null)");
        return {};
    }
    if (text.size() > 2 * kMaxPublicKeyLength)
        reader.fail("Bad public key value (at most 64 hex digits)");
    std::vector<BYTE> key(text.size() / 2);
    decode_hex(text, key.data());
    return key;
}

// Holds one party's fields until all seven lines have parsed, so an entry that fails stores
// nothing, while entries stored earlier in the file stay.
struct PartyLines
{
    std::string name;
    std::vector<oid> identity;
    in_addr address{};
    std::uint16_t port = 0;
    int auth_protocol = 0;
    int priv_protocol = 0;
    int lifetime = 0;
    int max_message_size = 0;
    DWORD clock = 0;
    std::array<BYTE, PARTY_KEY_LENGTH> auth_private_key{};
    std::vector<BYTE> auth_public_key;
    std::array<BYTE, PARTY_KEY_LENGTH> priv_private_key{};
    std::vector<BYTE> priv_public_key;
};

// Lines 2 to 7 of a party, after its first line.
void read_party_lines(ConfigReader& reader, PartyLines& party)
{
    Fields fields = reader.next_of_entry(3);
    if (!same_keyword(fields[0], "snmpUdpDomain"))
        reader.fail("Bad protocol type");
    if (inet_pton(AF_INET, fields[1].c_str(), &party.address) != 1 || party.address.s_addr == INADDR_NONE)
        reader.fail("Bad IP address");
    int port = 0;
    // A decimal port from 0 to 65535.
    if (!parse_number(fields[2], 65535, port))
        reader.fail("Not a port number");
    party.port = static_cast<std::uint16_t>(port);

    fields = reader.next_of_entry(2);
    if (same_keyword(fields[0], "noAuth"))
        party.auth_protocol = SNMP_AUTH_NONE;
    else if (same_keyword(fields[0], "snmpv2MD5Auth"))
        party.auth_protocol = SNMP_AUTH_MD5;
    else
        reader.fail("Bad authentication protocol type");
    if (same_keyword(fields[1], "noPriv"))
        party.priv_protocol = SNMP_PRIV_NONE;
    else if (same_keyword(fields[1], "desPriv"))
        party.priv_protocol = SNMP_PRIV_DES; // stored; messages are never encrypted
    else
        reader.fail("Bad privacy protocol type");

    fields = reader.next_of_entry(2);
    party.lifetime = number_field(reader, fields[0], "Bad lifetime value (should be decimal integer)");
    party.max_message_size =
        number_field(reader, fields[1], "Bad Max Message Size value (should be decimal integer)");

    fields = reader.next_of_entry(1);
    if (fields[0].size() != 8 || !all_hex(fields[0]))
        reader.fail("Bad clock value (should be 8 hex digits)");
    party.clock = 0;
    for (char c : fields[0])
        party.clock = party.clock * 16 + static_cast<DWORD>(AfxHexDigitValue(c));

    fields = reader.next_of_entry(2);
    private_key_field(reader, fields[0], party.auth_private_key);
    party.auth_public_key = public_key_field(reader, fields[1]);

    fields = reader.next_of_entry(2);
    private_key_field(reader, fields[0], party.priv_private_key);
    party.priv_public_key = public_key_field(reader, fields[1]);
}

void store_party(const PartyLines& lines)
{
    // Without a known address of this host (0) every party is remote.
    const in_addr_t local = local_host_address();
    const bool is_local = local != 0 && lines.address.s_addr == local;
    // party_store finds the identity under the lock and adds it only when missing, so reading a
    // file again updates the entries in place.
    party_store(lines.identity.data(), lines.identity.size(),
                [&](party_entry& party)
                {
                    party.name = lines.name;
                    party.transport_domain = SNMP_UDP_DOMAIN;
                    party.transport_address.fill(0);
                    std::memcpy(party.transport_address.data(), &lines.address.s_addr, 4);
                    const std::uint16_t port = htons(lines.port);
                    std::memcpy(party.transport_address.data() + 4, &port, 2);
                    party.transport_address_length = 6;
                    party.auth_protocol = lines.auth_protocol;
                    party.priv_protocol = lines.priv_protocol;
                    party.auth_private_key = lines.auth_private_key;
                    // The private key lengths are always 16, since private_key_field accepts
                    // nothing shorter.
                    party.auth_private_key_length = PARTY_KEY_LENGTH;
                    party.auth_public_key = lines.auth_public_key;
                    party.priv_private_key = lines.priv_private_key;
                    party.priv_private_key_length = PARTY_KEY_LENGTH;
                    party.priv_public_key = lines.priv_public_key;
                    party.lifetime = lines.lifetime;
                    party.storage_type = SNMP_STORAGE_NONVOLATILE;
                    party.status = SNMP_ROW_ACTIVE;
                    party.local = is_local ? SNMP_LOCAL : SNMP_REMOTE;
                    // A party at this host's address gets 1500, whatever the file says.
                    party.max_message_size = is_local ? 1500 : lines.max_message_size;
                    // The file's clock is taken as the value at reading time, and the clock counts
                    // up from then.
                    party_set_clock(party, lines.clock);
                });
}

void read_context_entry(ConfigReader& reader, const Fields& first)
{
    if (first.size() < 2)
        reader.fail("Bad parse");
    // The first line holds the name and the identity. The second holds the view index, the local
    // entity and the local time. The third holds the destination and source party indexes and the
    // proxy context.
    const std::string name = name_field(reader, first[0]);
    const std::vector<oid> identity = identity_field(reader, first[1], "Bad object identifier");

    Fields fields = reader.next_of_entry(3);
    const int view_index = number_field(reader, fields[0], "Not a view index");
    std::vector<BYTE> local_entity;
    // Any word other than "Null" is stored as the entity's bytes, up to 64 of them, and is not
    // read as hex.
    if (!same_keyword(fields[1], "Null"))
    {
        if (fields[1].size() > kMaxEntityLength)
            reader.fail("Local entity longer than 64 bytes");
        local_entity.assign(fields[1].begin(), fields[1].end());
    }
    int local_time = 0;
    if (same_keyword(fields[2], "currentTime"))
        local_time = SNMP_LOCAL_TIME_CURRENT;
    else if (same_keyword(fields[2], "restartTime"))
        local_time = SNMP_LOCAL_TIME_RESTART;
    else
        reader.fail("Bad local time");

    fields = reader.next_of_entry(3);
    const int destination_index = number_field(reader, fields[0], "Bad destination party index");
    const int source_index = number_field(reader, fields[1], "Bad source party index");
    // The proxy context must parse as an identity. The two party indexes are stored as numbers,
    // with no check that such parties exist.
    const std::vector<oid> proxy = identity_field(reader, fields[2], "Bad object identifier");

    // Sub-identifiers 10 to 13 of a local context's identity are this host's address.
    const in_addr_t local = local_host_address();
    const BYTE* octets = reinterpret_cast<const BYTE*>(&local);
    // At least 13 elements must exist before elements 9 to 12 are read. The octets are compared in
    // the same memory order in which initial_identity writes them.
    const bool is_local = local != 0 && identity.size() >= 13 && identity[9] == octets[0] &&
                          identity[10] == octets[1] && identity[11] == octets[2] && identity[12] == octets[3];

    // As with parties, an existing entry with this identity is updated in place.
    context_store(identity.data(), identity.size(),
                  [&](context_entry& context)
                  {
                      context.name = name;
                      context.local = is_local ? SNMP_LOCAL : SNMP_REMOTE;
                      context.view_index = view_index;
                      context.local_entity = local_entity;
                      context.local_time = local_time;
                      context.destination_party_index = destination_index;
                      context.source_party_index = source_index;
                      context.proxy_context = proxy;
                      context.storage_type = SNMP_STORAGE_NONVOLATILE;
                      context.status = SNMP_ROW_ACTIVE;
                  });
}

// The index of a party or context named by its name (without regard to case) or by its identity.
template <typename Entry>
int index_of(const ConfigReader& reader, const std::string& text, Entry* (*find_by_name)(const char*),
             Entry* (*find_by_identity)(const oid*, std::size_t), LPCSTR bad_identity, LPCSTR unknown)
{
    {
        auto lock = lock_party_tables();
        // The name is tried first, so a word that is both a name in the table and a parsable
        // identity means the named entry. The lock is released before the parse and taken again
        // for the identity look-up.
        if (Entry* entry = find_by_name(text.c_str()))
            return entry->index;
    }
    // Text that does not parse fails with `bad_identity`; text that parses but matches no entry
    // fails with `unknown`.
    const std::vector<oid> identity = identity_field(reader, text, bad_identity);
    auto lock = lock_party_tables();
    Entry* entry = find_by_identity(identity.data(), identity.size());
    if (entry == nullptr)
        reader.fail(unknown);
    return entry->index;
}

int privileges_field(const ConfigReader& reader, const std::string& text)
{
    int privileges = 0;
    for (char c : text)
    {
        // OR with 0x20 turns ASCII capitals into lowercase, so "GNR" and "gnr" both give GET,
        // GETNEXT and RESPONSE, 0x07. Any other letter fails the line.
        switch (c | 0x20)
        {
        case 'g':
            privileges |= SNMP_PRIV_GET;
            break;
        case 'n':
            privileges |= SNMP_PRIV_GETNEXT;
            break;
        case 'r':
            privileges |= SNMP_PRIV_RESPONSE;
            break;
        case 's':
            privileges |= SNMP_PRIV_SET;
            break;
        case 'b':
            privileges |= SNMP_PRIV_BULK;
            break;
        case 'i':
            privileges |= SNMP_PRIV_INFORM;
            break;
        case 'u':
            privileges |= SNMP_PRIV_TRAP2;
            break;
        default:
            reader.fail("Bad priveleges code");
        }
    }
    return privileges;
}

void read_acl_line(ConfigReader& reader, const Fields& fields)
{
    // One line per access entry: target party, subject party, context, then the privilege letters.
    if (fields.size() < 4)
        reader.fail("Bad parse");
    const int target = index_of(reader, fields[0], locked_party_find_name, locked_party_find,
                                "Bad target object identifier", "Unknown target party identifier");
    const int subject = index_of(reader, fields[1], locked_party_find_name, locked_party_find,
                                 "Bad subject object identifier", "Unknown subject party identifier");
    const int context = index_of(reader, fields[2], locked_context_find_name, locked_context_find,
                                 "Bad context object identifier", "Unknown context identifier");
    const int privileges = privileges_field(reader, fields[3]);
    // acl_store takes the subject first. An existing entry for the same three indexes gets the new
    // privileges.
    acl_store(subject, target, context,
              [privileges](acl_entry& access)
              {
                  access.privileges = privileges;
                  access.storage_type = SNMP_STORAGE_NONVOLATILE;
                  access.status = SNMP_ROW_ACTIVE;
              });
}

} // namespace

namespace
{

// Opens the file and hands its lines to `read`, which takes the first line of each entry (and any further
// ones from the reader); -1 when the file cannot be opened.
int read_config_file(LPCSTR file_name, LPCSTR error_format, void (*read)(ConfigReader&, const Fields&))
{
    // Binary mode keeps carriage returns, which ConfigReader::next removes.
    std::ifstream stream(win::NativePath(file_name), std::ios::binary);
    if (!stream)
        return -1;
    ConfigReader reader(stream, file_name, error_format);
    Fields fields;
    // `read` may take further lines from the reader, so the loop resumes after the whole entry.
    while (reader.next(fields))
        read(reader, fields);
    return 0;
}

void read_party_entry(ConfigReader& reader, const Fields& first)
{
    // A party's first line holds its name and identity; its next six lines are read by
    // read_party_lines.
    if (first.size() < 2)
        reader.fail("Bad parse");
    PartyLines party;
    party.name = name_field(reader, first[0]);
    party.identity = identity_field(reader, first[1], "Bad object identifier");
    read_party_lines(reader, party);
    // Reached only after all seven lines have parsed.
    store_party(party);
}

} // namespace

int read_party_file(LPCSTR file_name)
{
    // The party format ends its message with a newline; the context and access formats do not.
    return read_config_file(file_name, "%s on line %d of %s\n", read_party_entry);
}

int read_context_file(LPCSTR file_name)
{
    return read_config_file(file_name, "%s on line %d of %s", read_context_entry);
}

int read_acl_file(LPCSTR file_name)
{
    // Access lines look up parties and contexts already in the tables, so this file finds only
    // those stored by earlier reads.
    return read_config_file(file_name, "%s on line %d of %s", read_acl_line);
}
