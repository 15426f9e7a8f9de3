/*
 * Tests the SNMP message codec end to end. Each pdu_record is filled through get_request and
 * pdu_add_var, encoded by build_message into a byte buffer, and decoded again by parse_message
 * under a session_settings that fixes the expected version. Byte-level expectations are hex
 * strings compared with to_hex. Hand-made inputs are assembled from tlv, encoded_name and
 * response_with_bindings on top of the library's BER builders. Failures take two forms: a thrown
 * text, captured by snmp_error, or a nonzero return that drops the datagram. The tests pin which
 * form each bad input produces.
 */
#include "netmgmt/tests/test_support.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace
{

session_settings session_of_version(int version)
{
    session_settings settings;
    settings.version = version;
    return settings;
}

const session_settings kVersion1 = session_of_version(SNMP_VERSION_1);
const session_settings kVersion2 = session_of_version(SNMP_VERSION_2);

// length goes in as the buffer's capacity and comes back as the bytes written, so the buffer is
// cut to the encoded message.
Bytes build(const pdu_record& pdu, std::size_t size = SNMP_MAX_MESSAGE)
{
    Bytes buffer(size);
    std::size_t length = buffer.size();
    EXPECT_EQ(build_message(nullptr, pdu, buffer.data(), length), 0);
    buffer.resize(length);
    return buffer;
}

// 0 and the decoded PDU, or the drop result; exceptions pass through.
int parse(const Bytes& message, pdu_record& pdu, const session_settings& session = kVersion1)
{
    // The session's version decides which messages are accepted; see the version-mismatch cases in
    // MalformedMessages.
    return parse_message(&session, pdu, message.data(), message.size());
}

std::unique_ptr<pdu_record> get_request(LONG request_id, const std::string& community = "public")
{
    // Starts as a version-1 GET with zero error fields, which tests then change as needed.
    auto pdu = pdu_create(SNMP_MSG_GET);
    pdu->version = SNMP_VERSION_1;
    pdu->community.assign(community.begin(), community.end());
    pdu->request_id = request_id;
    pdu->error_status = 0;
    pdu->error_index = 0;
    return pdu;
}

// A tag-length-value element with the length in its fewest bytes.
Bytes tlv(BYTE tag, const Bytes& content)
{
    // Four bytes hold the tag and its length bytes. The returned end pointer shows how many were
    // used, and the buffer is trimmed to that before the content is appended.
    Bytes element(4);
    std::size_t remaining = element.size();
    BYTE* end = ber_build_header(element.data(), remaining, tag, content.size());
    element.resize(static_cast<std::size_t>(end - element.data()));
    element.insert(element.end(), content.begin(), content.end());
    return element;
}

Bytes operator+(Bytes left, const Bytes& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Bytes encoded_name(const std::vector<oid>& name)
{
    // Scratch space for ber_build_objid, trimmed to the bytes it wrote.
    Bytes buffer(1024);
    std::size_t remaining = buffer.size();
    BYTE* end = ber_build_objid(buffer.data(), remaining, ASN_OBJECT_ID, name.data(), name.size());
    buffer.resize(static_cast<std::size_t>(end - buffer.data()));
    return buffer;
}

// An SNMPv1 response whose binding list holds the given bytes.
Bytes response_with_bindings(const Bytes& bindings, BYTE list_tag = ASN_SEQUENCE)
{
    // Fixed PDU header fields that precede the binding list.
    Bytes fields = hex_bytes("02 01 07 02 01 00 02 01 00");
    // The nesting is outer sequence, version, the community "public", then a response PDU holding
    // the fields and the list. list_tag lets a case give the list a tag other than a sequence.
    return tlv(ASN_SEQUENCE, hex_bytes("02 01 00") + tlv(ASN_OCTET_STRING, {'p', 'u', 'b', 'l', 'i', 'c'}) +
                                 tlv(SNMP_MSG_RESPONSE, fields + tlv(list_tag, bindings)));
}

var_bind binding_of(std::vector<oid> name, BYTE type, Bytes value)
{
    var_bind binding;
    binding.name = std::move(name);
    binding.type = type;
    binding.value = std::move(value);
    return binding;
}

// Values are handed to the codec as the raw memory of their C type, so numbers go in host byte
// order.
template <typename T> Bytes host_bytes(const T& value)
{
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

bool same_bindings(const std::vector<var_bind>& left, const std::vector<var_bind>& right)
{
    // The four-iterator std::equal also fails on differing lengths. Only name, type and value are
    // compared.
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const var_bind& a, const var_bind& b)
                      { return a.name == b.name && a.type == b.type && a.value == b.value; });
}

TEST(Message, GetRequestHasFixedOuterAndBindingHeadersAndAMinimalPduHeader)
{
    auto pdu = get_request(0x12345678);
    pdu_add_null_var(*pdu, kSysDescr.data(), kSysDescr.size());
    // The outer and binding headers always use the two-byte 0x82 length form, even for short
    // content, while the PDU header (A0 20) uses the shortest form. The 4-byte request id shows as
    // 12 34 56 78.
    EXPECT_EQ(to_hex(build(*pdu)), "30 82 00 2D 02 01 00 04 06 70 75 62 6C 69 63 A0 20 02 04 12 34 56 78 "
                                   "02 01 00 02 01 00 30 82 00 10 30 82 00 0C 06 08 2B 06 01 02 01 01 01 00 "
                                   "05 00");
}

// The PDU header grows to the 0x81 and 0x82 forms as its content passes 127 and 255 bytes.
TEST(Message, PduHeaderFollowsTheContentLength)
{
    // Value lengths from 80 to 300 push the PDU content across 127 and 255, the points where its
    // length needs one and then two extra bytes.
    for (std::size_t value_length = 80; value_length <= 300; ++value_length)
    {
        SCOPED_TRACE(value_length);
        auto pdu = get_request(1);
        Bytes value(value_length, 'x');
        pdu_add_var(*pdu, kSysDescr.data(), kSysDescr.size(), ASN_OCTET_STRING, value.data(), value.size());
        Bytes message = build(*pdu);

        // 4 (outer header) + 3 (version) + 8 (community tag, length and six bytes) = 15.
        const std::size_t pdu_offset = 15; // outer header, version and "public"
        ASSERT_EQ(message[pdu_offset], SNMP_MSG_GET);
        // The header size is read from the first length byte. Under 0x80 it is a short form of 2
        // bytes, 0x81 gives 3, and anything else is taken as 0x82 with 4. For example, 200 bytes
        // of content gives 81 C8, so 3.
        std::size_t header = message[pdu_offset + 1] < 0x80 ? 2 : (message[pdu_offset + 1] == 0x81 ? 3 : 4);
        std::size_t content = message.size() - pdu_offset - header;
        EXPECT_EQ(header, content < 128 ? 2u : (content < 256 ? 3u : 4u));
        // The outer length sits in bytes 2 and 3 and covers everything after the 4-byte outer
        // header.
        EXPECT_EQ(message[2] * 256u + message[3], message.size() - 4);

        pdu_record decoded;
        ASSERT_EQ(parse(message, decoded), 0);
        ASSERT_EQ(decoded.variables.size(), 1u);
        EXPECT_EQ(decoded.variables[0].value, value);
    }
}

TEST(Message, CommunitiesOfAnyLengthAreCountedInTheOuterLength)
{
    // The lengths sit on both sides of the 127/128 and 255/256 length-form boundaries, plus one
    // long case.
    for (std::size_t length : {0, 1, 127, 128, 129, 255, 256, 1000})
    {
        SCOPED_TRACE(length);
        auto pdu = get_request(9, std::string(length, 'c'));
        pdu_add_null_var(*pdu, kSysDescr.data(), kSysDescr.size());
        Bytes message = build(*pdu);
        EXPECT_EQ(message[2] * 256u + message[3], message.size() - 4);

        pdu_record decoded;
        // Building accepts every length. Parsing is expected to accept communities up to 128 bytes
        // and to throw for longer ones.
        if (length <= 128)
        {
            ASSERT_EQ(parse(message, decoded), 0);
            EXPECT_EQ(decoded.community, pdu->community);
        }
        else
        {
            EXPECT_EQ(snmp_error([&] { parse(message, decoded); }), "bad parse of community");
        }
    }
}

TEST(Message, EveryValueTypeRoundTrips)
{
    // Carries 4294967295, the largest unsigned 32-bit value, as a sub-identifier. The
    // ASN_OBJECT_ID value is the raw oid array memory.
    std::vector<oid> address_value = {1, 3, 6, 1, 4, 1, 4294967295u};
    Bytes identifier(address_value.size() * sizeof(oid));
    std::memcpy(identifier.data(), address_value.data(), identifier.size());
    std::vector<var_bind> bindings = {
        binding_of({1, 3, 6, 1, 2, 1, 1, 1, 0}, ASN_INTEGER, host_bytes<LONG>(-5)),
        binding_of({1, 3, 6, 1, 2, 1, 1, 2, 0}, ASN_OCTET_STRING, {'h', 'e', 'l', 'l', 'o'}),
        binding_of({1, 3, 6, 1, 2, 1, 1, 3, 0}, ASN_OCTET_STRING, {}),
        binding_of({1, 3, 6, 1, 2, 1, 1, 4, 0}, ASN_BIT_STRING, {0x07, 0x80}),
        binding_of({1, 3, 6, 1, 2, 1, 1, 5, 0}, ASN_NULL, {}),
        binding_of({1, 3, 6, 1, 2, 1, 1, 6, 0}, ASN_OBJECT_ID, identifier),
        binding_of({1, 3, 6, 1, 2, 1, 1, 7, 0}, SNMP_IPADDRESS, {192, 168, 1, 254}),
        binding_of({1, 3, 6, 1, 2, 1, 1, 8, 0}, SNMP_COUNTER, host_bytes<DWORD>(0xFFFFFFFF)),
        binding_of({1, 3, 6, 1, 2, 1, 1, 9, 0}, SNMP_GAUGE, host_bytes<DWORD>(42)),
        binding_of({1, 3, 6, 1, 2, 1, 1, 10, 0}, SNMP_TIMETICKS, host_bytes<DWORD>(8640100)),
        binding_of({1, 3, 6, 1, 2, 1, 1, 11, 0}, SNMP_OPAQUE, {0x9F, 0x78, 0x04}),
        binding_of({1, 3, 6, 1, 2, 1, 1, 12, 0}, SNMP_NSAPADDRESS, {0x49, 0x00, 0x01}),
        binding_of({1, 3, 6, 1, 2, 1, 1, 13, 0}, SNMP_COUNTER64, host_bytes(counter64{0x80000000, 7})),
        binding_of({1, 3, 6, 1, 2, 1, 1, 14, 0}, SNMP_UINTEGER32, host_bytes<DWORD>(0x80000000)),
        binding_of({1, 3, 6, 1, 2, 1, 1, 15, 0}, SNMP_NOSUCHOBJECT, {}),
        binding_of({1, 3, 6, 1, 2, 1, 1, 16, 0}, SNMP_NOSUCHINSTANCE, {}),
        binding_of({1, 3, 6, 1, 2, 1, 1, 17, 0}, SNMP_ENDOFMIBVIEW, {}),
    };
    auto pdu = get_request(77);
    // Turned into a response with nonzero error fields so that command, error_status and
    // error_index are all checked after decoding.
    pdu->command = SNMP_MSG_RESPONSE;
    pdu->error_status = 2;
    pdu->error_index = 3;
    pdu->variables = bindings;

    pdu_record decoded;
    ASSERT_EQ(parse(build(*pdu), decoded), 0);
    EXPECT_EQ(decoded.command, SNMP_MSG_RESPONSE);
    EXPECT_EQ(decoded.request_id, 77);
    EXPECT_EQ(decoded.error_status, 2);
    EXPECT_EQ(decoded.error_index, 3);
    EXPECT_TRUE(same_bindings(decoded.variables, bindings));
}

TEST(Message, LongNamesAndValuesUpToTheMessageLimit)
{
    std::vector<oid> name = {1, 3};
    // Every added sub-identifier is above 2^28 (268435456), so each needs five base-128 bytes,
    // making the name as long in bytes as it can be.
    while (name.size() < MAX_OID_LEN)
        name.push_back(4000000000u);
    auto pdu = get_request(5);
    Bytes value(7000, 0x5A);
    pdu_add_var(*pdu, name.data(), name.size(), ASN_OCTET_STRING, value.data(), value.size());
    pdu_record decoded;
    ASSERT_EQ(parse(build(*pdu), decoded), 0);
    ASSERT_EQ(decoded.variables.size(), 1u);
    EXPECT_EQ(decoded.variables[0].name, name);
    EXPECT_EQ(decoded.variables[0].value, value);

    // A value that leaves no room for the rest of the message does not build.
    auto too_long = get_request(6);
    // The value alone is as large as the whole buffer, so the headers around it cannot fit and
    // build_message returns -1 without throwing.
    Bytes huge(SNMP_MAX_MESSAGE, 0x5A);
    pdu_add_var(*too_long, name.data(), name.size(), ASN_OCTET_STRING, huge.data(), huge.size());
    Bytes buffer(SNMP_MAX_MESSAGE);
    std::size_t length = buffer.size();
    EXPECT_EQ(build_message(nullptr, *too_long, buffer.data(), length), -1);
}

TEST(Message, BuildFailures)
{
    Bytes buffer(SNMP_MAX_MESSAGE);
    std::size_t length = buffer.size();

    auto unknown_version = get_request(1);
    // The test expects build_message to refuse this version value with -1.
    unknown_version->version = 1;
    EXPECT_EQ(build_message(nullptr, *unknown_version, buffer.data(), length), -1);

    auto wrong_size = get_request(1);
    BYTE two[2] = {0, 1};
    // Two bytes for an ASN_INTEGER value are not the size the builder takes, so the build returns
    // -1.
    pdu_add_var(*wrong_size, kSysDescr.data(), kSysDescr.size(), ASN_INTEGER, two, 2);
    length = buffer.size();
    EXPECT_EQ(build_message(nullptr, *wrong_size, buffer.data(), length), -1);

    auto unknown_type = get_request(1);
    // A type the builder does not know throws instead of returning -1.
    pdu_add_var(*unknown_type, kSysDescr.data(), kSysDescr.size(), 0x09, NULL, 0);
    length = buffer.size();
    EXPECT_EQ(snmp_error([&] { build_message(nullptr, *unknown_type, buffer.data(), length); }),
              "wrong type");

    // The community wrapper itself does not fit.
    auto tiny = get_request(1);
    // The cases trace how far the build gets. With 8 bytes, the 4-byte outer header and the 3-byte
    // version fit, but the 8-byte community does not. With 3 bytes, not even the outer header
    // fits. With 5 bytes, the header fits but the version integer does not.
    length = 8;
    EXPECT_EQ(snmp_error([&] { build_message(nullptr, *tiny, buffer.data(), length); }), "buildstring");
    length = 3;
    EXPECT_EQ(snmp_error([&] { build_message(nullptr, *tiny, buffer.data(), length); }), "buildheader");
    length = 5;
    EXPECT_EQ(snmp_error([&] { build_message(nullptr, *tiny, buffer.data(), length); }), "buildint");
}

TEST(Message, WrapperOfTheOtherFormIsTheWrongHeaderType)
{
    // Each wrapper parser checks its own tag, so the party parser's tag given to the community
    // parser throws, and the reverse.
    Bytes party = hex_bytes("A1 03 06 01 00");
    std::size_t remaining = party.size();
    pdu_record pdu;
    EXPECT_EQ(snmp_error([&] { parse_community_header(party.data(), remaining, pdu); }),
              "wrong auth header type");
    Bytes community = hex_bytes("30 03 02 01 00");
    remaining = community.size();
    EXPECT_EQ(snmp_error([&] { parse_party_header(community.data(), remaining, pdu); }),
              "wrong auth header type");
}

TEST(Message, TrapRoundTrips)
{
    auto pdu = pdu_create(SNMP_MSG_TRAP);
    pdu->version = SNMP_VERSION_1;
    pdu->community = {'p', 'u', 'b'};
    pdu->enterprise = {1, 3, 6, 1, 4, 1, 99999, 7};
    // Only the IPv4 address is compared after decoding.
    inet_pton(AF_INET, "10.9.8.7", &pdu->agent_address.sin_addr);
    pdu->generic_trap = 6;
    pdu->specific_trap = 12;
    pdu->timestamp = 123456;
    // The bound value borrows the community's three bytes.
    pdu_add_var(*pdu, kSysDescr.data(), kSysDescr.size(), ASN_OCTET_STRING, pdu->community.data(), 3);

    pdu_record decoded;
    ASSERT_EQ(parse(build(*pdu), decoded), 0);
    EXPECT_EQ(decoded.command, SNMP_MSG_TRAP);
    EXPECT_EQ(decoded.enterprise, pdu->enterprise);
    EXPECT_EQ(decoded.agent_address.sin_addr.s_addr, pdu->agent_address.sin_addr.s_addr);
    EXPECT_EQ(decoded.generic_trap, 6);
    EXPECT_EQ(decoded.specific_trap, 12);
    EXPECT_EQ(decoded.timestamp, 123456u);
    EXPECT_TRUE(same_bindings(decoded.variables, pdu->variables));
}

// Malformed wrappers throw their texts; malformed content drops the message.
TEST(Message, MalformedMessages)
{
    // Encoded once and reused inside every hand-made binding.
    const Bytes name = encoded_name(kSysDescr);
    struct Case
    {
        const char* what;
        Bytes message;
        const session_settings* session;
        const char* error; // "" when the message is dropped without an exception
    } cases[] = {
        {"unknown wrapper tag", hex_bytes("02 01 00"), &kVersion1, "unknown auth header type"},
        {"indefinite outer length", hex_bytes("30 80 02 01 00 00 00"), &kVersion1, "bad header"},
        {"outer length beyond datagram", hex_bytes("30 82 01 00 02 01 00"), &kVersion1, "bad header"},
        {"party wrapper with bad header", hex_bytes("A1 85 00"), &kVersion2, "bad header"},
        {"version missing", hex_bytes("30 03 04 01 00"), &kVersion1, "bad parse of version"},
        {"community missing", hex_bytes("30 05 02 01 00 02 00"), &kVersion1, "bad parse of community"},
        {"unknown value type", response_with_bindings(tlv(ASN_SEQUENCE, name + hex_bytes("09 01 00"))),
         &kVersion1, "bad type returned (9)\n"},
        {"indefinite binding length",
         response_with_bindings(hex_bytes("30 80") + name + hex_bytes("05 00 00 00")), &kVersion1, ""},
        {"two-byte value tag", response_with_bindings(tlv(ASN_SEQUENCE, name + hex_bytes("1F 05 01 00"))),
         &kVersion1, ""},
        {"bytes after the value", response_with_bindings(tlv(ASN_SEQUENCE, name + hex_bytes("05 00 05 00"))),
         &kVersion1, ""},
        {"name not an identifier", response_with_bindings(tlv(ASN_SEQUENCE, hex_bytes("04 01 41 05 00"))),
         &kVersion1, ""},
        {"binding longer than its list",
         response_with_bindings(hex_bytes("30 0D") + name + hex_bytes("05 00")), &kVersion1, ""},
        {"binding list not a sequence",
         response_with_bindings(tlv(ASN_SEQUENCE, name + hex_bytes("05 00")), 0x31), &kVersion1, ""},
        {"SNMPv1 message to an SNMPv2 session", response_with_bindings({}), &kVersion2, ""},
        {"party message to an SNMPv1 session", hex_bytes("A1 03 06 01 00"), &kVersion1, ""},
        {"no PDU", hex_bytes("30 0B 02 01 00 04 06 70 75 62 6C 69 63"), &kVersion1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        pdu_record decoded;
        // Starts at -1 so a case that throws never leaves a 0 that would look like success.
        int result = -1;
        std::string error = snmp_error([&] { result = parse(c.message, decoded, *c.session); });
        EXPECT_EQ(error, c.error);
        // An empty expected text means the case must be dropped by return value, never accepted.
        if (*c.error == '\0')
        {
            EXPECT_NE(result, 0);
        }
    }
}

// Every cut and every single-byte corruption of a valid message is refused or decoded, never overrun.
TEST(Message, TruncatedAndCorruptedDatagramsAreHandled)
{
    auto pdu = get_request(0x01020304);
    pdu->command = SNMP_MSG_RESPONSE;
    BYTE text[] = {'a', 'b', 'c'};
    pdu_add_var(*pdu, kSysDescr.data(), kSysDescr.size(), ASN_OCTET_STRING, text, sizeof text);
    DWORD ticks = 99;
    // The four bytes of a host-order DWORD form the TIMETICKS value.
    pdu_add_var(*pdu, kSysDescr.data(), kSysDescr.size(), SNMP_TIMETICKS, reinterpret_cast<BYTE*>(&ticks), 4);
    const Bytes message = build(*pdu);

    // Every strict prefix, from empty up to one byte short, must either throw or return nonzero.
    // None may decode as complete.
    for (std::size_t cut = 0; cut < message.size(); ++cut)
    {
        Bytes truncated(message.begin(), message.begin() + static_cast<long>(cut));
        pdu_record decoded;
        int result = 0;
        std::string error = snmp_error([&] { result = parse(truncated, decoded); });
        EXPECT_TRUE(!error.empty() || result != 0) << "cut at " << cut;
    }
    for (std::size_t index = 0; index < message.size(); ++index)
    {
        // The replacements include 0x80 (indefinite length), 0x84 (a four-byte length) and the
        // extremes. Only the absence of overruns or crashes is checked, since some corruptions
        // still decode.
        for (BYTE replacement : {0x00, 0x7F, 0x80, 0x84, 0xFF})
        {
            Bytes corrupted = message;
            corrupted[index] = replacement;
            pdu_record decoded;
            snmp_error([&] { parse(corrupted, decoded); });
        }
    }
}

} // namespace
