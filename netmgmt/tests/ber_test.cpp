/*
 * Tests the BER encoder and decoder against fixed byte sequences. A table pairs each element's
 * builder with its exact encoding and with a parser that renders the decoded value as text. The
 * first two tests run the whole table, checking exact output, exact consumption, and refusal of
 * every buffer smaller than the encoding. Further tests cover length forms and their limit, header
 * parsing, malformed input, the capacity of receiving buffers, bit-string unused-bit counts, and
 * identifiers long enough to need a two-byte length. Each builder takes the room left and returns
 * the end of what it wrote or NULL; each parser returns the next input byte or NULL.
 */
#include "netmgmt/tests/test_support.h"

#include <climits>

namespace
{

// One element and its exact encoding.
struct Vector
{
    // `name` labels failures through `SCOPED_TRACE`. `build` writes the element at the pointer,
    // lowers `remaining` by what it wrote, and returns the end or NULL.
    const char* name;
    std::function<BYTE*(BYTE*, std::size_t&)> build;
    // `encoding` is spaced hex, turned into bytes by `hex_bytes`.
    std::string encoding;
    // Parses the encoding and returns the value rendered as text, compared with `value`.
    std::function<std::string(const BYTE*, std::size_t&)> parse;
    std::string value;
};

// Each factory captures its arguments by value, so the table's closures keep their own data after
// `vectors` returns.
std::function<BYTE*(BYTE*, std::size_t&)> build_int(BYTE type, LONG value)
{
    return [=](BYTE* pos, std::size_t& remaining) { return ber_build_int(pos, remaining, type, value); };
}

std::function<BYTE*(BYTE*, std::size_t&)> build_unsigned(BYTE type, DWORD value)
{
    return [=](BYTE* pos, std::size_t& remaining) { return ber_build_unsigned(pos, remaining, type, value); };
}

std::function<BYTE*(BYTE*, std::size_t&)> build_counter64(DWORD high, DWORD low)
{
    return [=](BYTE* pos, std::size_t& remaining) {
        return ber_build_unsigned64(pos, remaining, SNMP_COUNTER64, counter64{high, low});
    };
}

// The identifier vector is copied into the closure; only its data pointer and size reach the
// builder.
std::function<BYTE*(BYTE*, std::size_t&)> build_objid(std::vector<oid> value)
{
    return [=](BYTE* pos, std::size_t& remaining)
    { return ber_build_objid(pos, remaining, ASN_OBJECT_ID, value.data(), value.size()); };
}

std::function<BYTE*(BYTE*, std::size_t&)> build_string(BYTE type, Bytes value)
{
    return [=](BYTE* pos, std::size_t& remaining)
    { return ber_build_string(pos, remaining, type, value.data(), value.size()); };
}

std::function<BYTE*(BYTE*, std::size_t&)> build_null(BYTE type)
{
    return [=](BYTE* pos, std::size_t& remaining) { return ber_build_null(pos, remaining, type); };
}

// The text is written even when parsing fails; `int_text` replaces it with "fail" when the
// returned pointer is NULL.
const BYTE* parse_int(const BYTE* pos, std::size_t& remaining, std::string& text)
{
    BYTE type = 0;
    LONG value = 0;
    pos = ber_parse_int(pos, remaining, type, value);
    text = std::to_string(value);
    return pos;
}

std::string int_text(const BYTE* pos, std::size_t& remaining)
{
    std::string text;
    return parse_int(pos, remaining, text) ? text : "fail";
}

std::string unsigned_text(const BYTE* pos, std::size_t& remaining)
{
    BYTE type = 0;
    DWORD value = 0;
    return ber_parse_unsigned(pos, remaining, type, value) ? std::to_string(value) : "fail";
}

// A 64-bit counter is shown as its high and low halves, so 2^32 is "1:0".
std::string counter64_text(const BYTE* pos, std::size_t& remaining)
{
    BYTE type = 0;
    counter64 value;
    if (!ber_parse_unsigned64(pos, remaining, type, value))
        return "fail";
    return std::to_string(value.high) + ":" + std::to_string(value.low);
}

std::string objid_text(const BYTE* pos, std::size_t& remaining)
{
    BYTE type = 0;
    oid value[MAX_OID_LEN];
    // `count` goes in as the capacity of MAX_OID_LEN components and comes back as the number
    // decoded; the components are joined with dots.
    std::size_t count = MAX_OID_LEN;
    if (!ber_parse_objid(pos, remaining, type, value, count))
        return "fail";
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "." : "") + std::to_string(value[i]);
    return text;
}

std::string string_text(const BYTE* pos, std::size_t& remaining)
{
    BYTE type = 0;
    // Only the decoded length is compared, not the bytes, and the 1024-byte buffer bounds what can
    // be received.
    Bytes value(1024);
    std::size_t length = value.size();
    if (!ber_parse_string(pos, remaining, type, value.data(), length))
        return "fail";
    return std::to_string(length) + " bytes";
}

std::string null_text(const BYTE* pos, std::size_t& remaining)
{
    BYTE type = 0;
    return ber_parse_null(pos, remaining, type) ? "null" : "fail";
}

// Repeats the letters a to z, so the 128-byte string is the alphabet four times followed by a to
// x.
Bytes filled(std::size_t length)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<BYTE>('a' + i % 26);
    return bytes;
}

// Produces the header hex followed by the content bytes as hex.
std::string string_encoding(const std::string& header, std::size_t length)
{
    return header + " " + to_hex(filled(length));
}

std::vector<Vector> vectors()
{
    // Integers use the fewest two's-complement bytes, so 128 needs a leading 00 to stay positive
    // and -129 is FF 7F. Unsigned types add a 00 whenever the top bit is set, hence five content
    // bytes for 0xFFFFFFFF and 00 83 D6 64 for 8640100. Identifiers fold the first two components
    // into 40 * first + second, so 1.3 becomes 2B and 2.999 becomes 1079, written base 128 as 88
    // 37 with the high bit set on every byte but the last. A one-component identifier builds a
    // single 00 byte, and both that byte and empty content decode as 0.0.
    return {
        {"int 0", build_int(ASN_INTEGER, 0), "02 01 00", int_text, "0"},
        {"int 127", build_int(ASN_INTEGER, 127), "02 01 7F", int_text, "127"},
        {"int 128", build_int(ASN_INTEGER, 128), "02 02 00 80", int_text, "128"},
        {"int 255", build_int(ASN_INTEGER, 255), "02 02 00 FF", int_text, "255"},
        {"int 256", build_int(ASN_INTEGER, 256), "02 02 01 00", int_text, "256"},
        {"int 32767", build_int(ASN_INTEGER, 32767), "02 02 7F FF", int_text, "32767"},
        {"int 32768", build_int(ASN_INTEGER, 32768), "02 03 00 80 00", int_text, "32768"},
        {"int 8388608", build_int(ASN_INTEGER, 8388608), "02 04 00 80 00 00", int_text, "8388608"},
        {"int max", build_int(ASN_INTEGER, INT_MAX), "02 04 7F FF FF FF", int_text, "2147483647"},
        {"int -1", build_int(ASN_INTEGER, -1), "02 01 FF", int_text, "-1"},
        {"int -128", build_int(ASN_INTEGER, -128), "02 01 80", int_text, "-128"},
        {"int -129", build_int(ASN_INTEGER, -129), "02 02 FF 7F", int_text, "-129"},
        {"int -32769", build_int(ASN_INTEGER, -32769), "02 03 FF 7F FF", int_text, "-32769"},
        {"int min", build_int(ASN_INTEGER, INT_MIN), "02 04 80 00 00 00", int_text, "-2147483648"},
        {"counter 0", build_unsigned(SNMP_COUNTER, 0), "41 01 00", unsigned_text, "0"},
        {"counter 128", build_unsigned(SNMP_COUNTER, 128), "41 02 00 80", unsigned_text, "128"},
        {"counter max", build_unsigned(SNMP_COUNTER, 0xFFFFFFFF), "41 05 00 FF FF FF FF", unsigned_text,
         "4294967295"},
        {"gauge", build_unsigned(SNMP_GAUGE, 0x7FFFFFFF), "42 04 7F FF FF FF", unsigned_text, "2147483647"},
        {"timeticks", build_unsigned(SNMP_TIMETICKS, 8640100), "43 04 00 83 D6 64", unsigned_text, "8640100"},
        {"uinteger32", build_unsigned(SNMP_UINTEGER32, 65535), "47 03 00 FF FF", unsigned_text, "65535"},
        {"counter64 0", build_counter64(0, 0), "46 01 00", counter64_text, "0:0"},
        {"counter64 2^32", build_counter64(1, 0), "46 05 01 00 00 00 00", counter64_text, "1:0"},
        {"counter64 max", build_counter64(0xFFFFFFFF, 0xFFFFFFFF), "46 09 00 FF FF FF FF FF FF FF FF",
         counter64_text, "4294967295:4294967295"},
        {"oid sysDescr", build_objid(kSysDescr), "06 08 2B 06 01 02 01 01 01 00", objid_text,
         "1.3.6.1.2.1.1.1.0"},
        {"oid 128", build_objid({1, 3, 128}), "06 03 2B 81 00", objid_text, "1.3.128"},
        {"oid 16383/16384", build_objid({1, 3, 16383, 16384}), "06 06 2B FF 7F 81 80 00", objid_text,
         "1.3.16383.16384"},
        {"oid 2^31-1", build_objid({1, 3, 6, 1, 4, 1, 2147483647}), "06 0A 2B 06 01 04 01 87 FF FF FF 7F",
         objid_text, "1.3.6.1.4.1.2147483647"},
        {"oid 2^32-1", build_objid({1, 3, 4294967295}), "06 06 2B 8F FF FF FF 7F", objid_text,
         "1.3.4294967295"},
        {"oid 2.999", build_objid({2, 999}), "06 02 88 37", objid_text, "2.999"},
        {"oid 2.40", build_objid({2, 40}), "06 01 78", objid_text, "2.40"},
        {"oid single", build_objid({1}), "06 01 00", objid_text, "0.0"},
        {"oid empty content", build_string(ASN_OBJECT_ID, {}), "06 00", objid_text, "0.0"},
        {"string 0", build_string(ASN_OCTET_STRING, {}), "04 00", string_text, "0 bytes"},
        {"string 127", build_string(ASN_OCTET_STRING, filled(127)), string_encoding("04 7F", 127),
         string_text, "127 bytes"},
        {"string 128", build_string(ASN_OCTET_STRING, filled(128)), string_encoding("04 81 80", 128),
         string_text, "128 bytes"},
        {"string 255", build_string(ASN_OCTET_STRING, filled(255)), string_encoding("04 81 FF", 255),
         string_text, "255 bytes"},
        {"string 256", build_string(ASN_OCTET_STRING, filled(256)), string_encoding("04 82 01 00", 256),
         string_text, "256 bytes"},
        {"ip address", build_string(SNMP_IPADDRESS, {10, 1, 2, 3}), "40 04 0A 01 02 03", string_text,
         "4 bytes"},
        {"null", build_null(ASN_NULL), "05 00", null_text, "null"},
        {"noSuchObject", build_null(SNMP_NOSUCHOBJECT), "80 00", null_text, "null"},
        {"noSuchInstance", build_null(SNMP_NOSUCHINSTANCE), "81 00", null_text, "null"},
        {"endOfMibView", build_null(SNMP_ENDOFMIBVIEW), "82 00", null_text, "null"},
    };
}

TEST(Ber, VectorsEncodeExactlyAndDecodeBack)
{
    for (const Vector& vector : vectors())
    {
        SCOPED_TRACE(vector.name);
        Bytes expected = hex_bytes(vector.encoding);
        Bytes buffer(1024);
        std::size_t remaining = buffer.size();
        BYTE* end = vector.build(buffer.data(), remaining);
        ASSERT_NE(end, nullptr);
        std::size_t written = static_cast<std::size_t>(end - buffer.data());
        // The builder must lower `remaining` by exactly the bytes it wrote.
        EXPECT_EQ(written + remaining, buffer.size());
        EXPECT_EQ(to_hex(buffer.data(), written), to_hex(expected));

        // Decoding consumes exactly the element, even with bytes after it.
        Bytes input = expected;
        // A trailing 0xEE byte must be left unread, so `left` ends at 1.
        input.push_back(0xEE);
        std::size_t left = input.size();
        EXPECT_EQ(vector.parse(input.data(), left), vector.value);
        EXPECT_EQ(left, 1u);
    }
}

TEST(Ber, BuildersRefuseTooSmallBuffers)
{
    for (const Vector& vector : vectors())
    {
        SCOPED_TRACE(vector.name);
        std::size_t size = hex_bytes(vector.encoding).size();
        Bytes buffer(size);
        // Every room from 0 up to one byte short of the encoding must fail rather than write a
        // partial element.
        for (std::size_t room = 0; room < size; ++room)
        {
            std::size_t remaining = room;
            EXPECT_EQ(vector.build(buffer.data(), remaining), nullptr) << "room " << room;
        }
    }
}

TEST(Ber, LengthsUseTheFewestBytesUpTo65535)
{
    struct Case
    {
        std::size_t length;
        const char* encoding;
    } cases[] = {{0, "00"},      {127, "7F"},       {128, "81 80"},
                 {255, "81 FF"}, {256, "82 01 00"}, {65535, "82 FF FF"}};
    for (const Case& c : cases)
    {
        // Lengths up to 127 take the one-byte short form; longer ones take a count byte of 81 or
        // 82 followed by the length in one or two bytes.
        BYTE buffer[4];
        std::size_t remaining = sizeof buffer;
        BYTE* end = ber_build_length(buffer, remaining, c.length);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(to_hex(buffer, static_cast<std::size_t>(end - buffer)), c.encoding);
    }
    BYTE buffer[8];
    std::size_t remaining = sizeof buffer;
    // 65536 would need a third length byte, and both the length builder and the sequence builder
    // refuse it.
    EXPECT_EQ(ber_build_length(buffer, remaining, 65536), nullptr);
    remaining = sizeof buffer;
    EXPECT_EQ(ber_build_sequence(buffer, remaining, ASN_SEQUENCE, 65536), nullptr);
    remaining = sizeof buffer;
    // A sequence header always takes the two-byte long form, so a content length of 5 still gives
    // 30 82 00 05.
    ASSERT_NE(ber_build_sequence(buffer, remaining, ASN_SEQUENCE, 5), nullptr);
    EXPECT_EQ(to_hex(buffer, 4), "30 82 00 05");
}

TEST(Ber, HeaderReturnsContentAndItsLength)
{
    // The 84 byte announces four length bytes, 00 00 00 03, and the parser accepts this
    // non-minimal form.
    Bytes input = hex_bytes("30 84 00 00 00 03 02 01 05 FF");
    std::size_t remaining = input.size();
    BYTE type = 0;
    std::size_t length = 0;
    const BYTE* content = ber_parse_header(input.data(), remaining, type, length);
    // Content starts after the type byte, the 84 byte and the four length bytes, six bytes in all.
    ASSERT_EQ(content, input.data() + 6);
    EXPECT_EQ(type, ASN_SEQUENCE);
    EXPECT_EQ(length, 3u);
    // `remaining` counts from the content start to the end of the input, so it includes the
    // trailing FF: 10 - 6 = 4.
    EXPECT_EQ(remaining, 4u);
}

// Malformed elements are refused without reading past the input.
TEST(Ber, MalformedElementsAreRefused)
{
    // The cases cover an indefinite length (80), more than four length bytes, lengths past the
    // input, the high tag number form (1F), integers of five bytes or none, unsigned values using
    // the extra byte without a leading zero, a sub-identifier past 32 bits, one whose last byte
    // keeps the continuation bit, and NULL with content.
    struct Case
    {
        const char* name;
        const char* input;
        std::function<std::string(const BYTE*, std::size_t&)> parse;
    } cases[] = {
        {"empty input", "", int_text},
        {"indefinite length", "04 80 41 00 00", string_text},
        {"five length bytes", "04 85 00 00 00 00 01 41", string_text},
        {"length beyond input", "04 05 41 42", string_text},
        {"long length beyond input", "04 84 FF FF FF FF 41", string_text},
        {"length bytes missing", "04 82 01", string_text},
        {"high tag number", "1F 01 01 00", int_text},
        {"integer of 5 bytes", "02 05 00 FF FF FF FF", int_text},
        {"integer of no bytes", "02 00", int_text},
        {"unsigned of 5 bytes without leading zero", "41 05 01 00 00 00 00", unsigned_text},
        {"unsigned of 6 bytes", "41 06 00 00 FF FF FF FF", unsigned_text},
        {"counter64 of 9 bytes without leading zero", "46 09 01 00 00 00 00 00 00 00 00", counter64_text},
        {"counter64 of 10 bytes", "46 0A 00 00 00 00 00 00 00 00 00 01", counter64_text},
        {"sub-identifier over 32 bits", "06 07 2B 90 80 80 80 80 00", objid_text},
        {"unterminated sub-identifier", "06 02 2B 81", objid_text},
        {"null with content", "05 01 00", null_text},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes input = hex_bytes(c.input);
        std::size_t remaining = input.size();
        // Empty input is passed as a NULL pointer with 0 remaining.
        EXPECT_EQ(c.parse(input.empty() ? nullptr : input.data(), remaining), "fail");
    }
}

TEST(Ber, ReceivingBuffersLimitStringsAndIdentifiers)
{
    // A five-byte string does not fit the four-byte output, so it is refused.
    Bytes input = hex_bytes("04 05 41 42 43 44 45");
    BYTE out[4];
    std::size_t length = sizeof out;
    std::size_t remaining = input.size();
    BYTE type = 0;
    EXPECT_EQ(ber_parse_string(input.data(), remaining, type, out, length), nullptr);

    // 129 sub-identifiers do not fit a 128-entry identifier.
    Bytes identifier = {0x06, 0x81, 128};
    // 2B decodes to two components, 1.3, and each of the 127 bytes of 01 adds one: 129 components
    // in 128 content bytes.
    identifier.push_back(0x2B);
    identifier.insert(identifier.end(), 127, 0x01);
    oid subids[MAX_OID_LEN];
    std::size_t count = MAX_OID_LEN;
    remaining = identifier.size();
    EXPECT_EQ(ber_parse_objid(identifier.data(), remaining, type, subids, count), nullptr);
    // Dropping one 01 and setting the length byte to 127 gives exactly 128 components, which fit;
    // 81 7F is accepted even though 7F would fit the short form.
    identifier.pop_back();
    identifier[2] = 127;
    count = MAX_OID_LEN;
    remaining = identifier.size();
    ASSERT_NE(ber_parse_objid(identifier.data(), remaining, type, subids, count), nullptr);
    EXPECT_EQ(count, MAX_OID_LEN);
}

TEST(Ber, BitStringsNeedAValidUnusedBitCount)
{
    BYTE out[8];
    BYTE type = 0;
    struct Case
    {
        const char* input;
        bool valid;
    } cases[] = {{"03 02 07 80", true}, {"03 02 08 80", false}, {"03 00", false}, {"03 01 00", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        Bytes input = hex_bytes(c.input);
        std::size_t remaining = input.size();
        std::size_t length = sizeof out;
        EXPECT_EQ(ber_parse_bitstring(input.data(), remaining, type, out, length) != nullptr, c.valid);
    }
    BYTE buffer[8];
    std::size_t remaining = sizeof buffer;
    const BYTE bad[] = {8, 0};
    // The builder applies the same rule: a leading count of 8 is refused, and so is data of length
    // 0, which has no count byte.
    EXPECT_EQ(ber_build_bitstring(buffer, remaining, ASN_BIT_STRING, bad, 2), nullptr);
    EXPECT_EQ(ber_build_bitstring(buffer, remaining, ASN_BIT_STRING, bad, 0), nullptr);
}

// An identifier of many large sub-identifiers encodes beyond 64 bytes and its header counts it right.
TEST(Ber, LongIdentifiersEncodeWithTheirFullLength)
{
    // 2 + 126 = 128 components, the most a receiving buffer takes; each of the 126 large ones
    // needs five bytes because it is at least 2^28.
    std::vector<oid> name = {1, 3};
    for (int i = 0; i < 126; ++i)
        name.push_back(0xFFFFFFFF - static_cast<oid>(i));
    Bytes buffer(1024);
    std::size_t remaining = buffer.size();
    BYTE* end = ber_build_objid(buffer.data(), remaining, ASN_OBJECT_ID, name.data(), name.size());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(to_hex(buffer.data(), 4), "06 82 02 77"); // 1 + 126 * 5 content bytes
    std::size_t left = static_cast<std::size_t>(end - buffer.data());
    oid decoded[MAX_OID_LEN];
    std::size_t count = MAX_OID_LEN;
    BYTE type = 0;
    // Decoding the built element must yield the same components.
    ASSERT_NE(ber_parse_objid(buffer.data(), left, type, decoded, count), nullptr);
    EXPECT_EQ(std::vector<oid>(decoded, decoded + count), name);
}

} // namespace
