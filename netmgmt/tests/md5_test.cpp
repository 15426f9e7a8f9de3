/*
 * Checks md5_digest against known digests. digest_text turns each result into lowercase hex. The
 * inputs are either literal strings or bytes from pattern, with lengths chosen around the 64-byte
 * block and its padding.
 */
#include "netmgmt/tests/test_support.h"

#include <cstring>

namespace
{

std::string digest_text(const Bytes& bytes)
{
    // MD5 always yields MD5_DIGEST_LENGTH (16) bytes, so the text is 32 hex characters.
    BYTE digest[MD5_DIGEST_LENGTH];
    md5_digest(bytes.data(), bytes.size(), digest);
    std::string text;
    for (BYTE b : digest)
    {
        // Two hex digits plus the terminator that snprintf writes.
        char part[3];
        std::snprintf(part, sizeof part, "%02x", b);
        text += part;
    }
    return text;
}

Bytes text_bytes(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

Bytes pattern(std::size_t length)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<BYTE>((i * 7 + 3) & 0xFF);
    return bytes;
}

TEST(Md5, TestSuiteOfTheStandard)
{
    struct Case
    {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digest_text(text_bytes(c.input)), c.digest) << c.input;
}

// Padding boundaries, and messages longer than any fixed work buffer.
TEST(Md5, BlockBoundariesAndLongMessages)
{
    struct Case
    {
        std::size_t length;
        const char* digest;
    } cases[] = {
        {55, "52c0e574e1198de5fe3f8f11440dcb1b"},   {56, "46c9907fc908ee68b1e7b8e71286a518"},
        {63, "a62f6d59e837867693f042f5b8f5a236"},   {64, "7160b8fb5e9e4023d549c3971fbaeead"},
        {65, "70bd662e7aefbda85a0f7244167b7897"},   {1500, "10513c8174e25f7263bc48f820568b59"},
        {1501, "ad72c3e3ea322773f534390641830a5f"}, {4000, "c57ef237fd76a26b7a47338894496cac"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(digest_text(pattern(c.length)), c.digest) << c.length;
}

} // namespace
