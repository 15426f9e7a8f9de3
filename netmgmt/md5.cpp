/*
 * Computes the MD5 digest of a byte buffer in one call. md5_digest feeds every full 64-byte block
 * to Md5State::process_block, then builds one or two tail blocks holding the leftover bytes, a
 * 0x80 marker, zero padding and the message length in bits. The state starts from the standard MD5
 * initial words and changes block by block, so blocks must be fed in input order. At the end the
 * four state words are written little-endian as the 16-byte digest, and no state is kept between
 * calls.
 */
#include "netmgmt/md5.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace
{

// Sine-derived additive constants: floor(2^32 * |sin(i + 1)|).
constexpr std::array<std::uint32_t, 64> kAdditive = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Left-rotation amounts, four per round.
constexpr std::array<int, 16> kRotation = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

std::uint32_t rotate_left(std::uint32_t value, int bits)
{
    // Every amount comes from kRotation, between 4 and 23, so neither shift is by 32.
    return (value << bits) | (value >> (32 - bits));
}

struct Md5State
{
    std::uint32_t a = 0x67452301;
    std::uint32_t b = 0xefcdab89;
    std::uint32_t c = 0x98badcfe;
    std::uint32_t d = 0x10325476;

    void process_block(const BYTE* block)
    {
        std::uint32_t words[16];
        // Message words are read little-endian, four bytes each.
        for (int i = 0; i < 16; ++i)
            words[i] = std::uint32_t{block[4 * i]} | (std::uint32_t{block[4 * i + 1]} << 8) |
                       (std::uint32_t{block[4 * i + 2]} << 16) | (std::uint32_t{block[4 * i + 3]} << 24);

        // The rounds work on copies; the results are added back to the state at the end of the
        // block.
        std::uint32_t aa = a, bb = b, cc = c, dd = d;
        for (int step = 0; step < 64; ++step)
        {
            int round = step / 16;
            std::uint32_t mix = 0;
            int index = 0;
            // Each round picks its mixing function and order of message words; e.g. step 17 is in
            // round 1 and uses word (5*17+1)%16 = 6.
            switch (round)
            {
            case 0:
                mix = (bb & cc) | (~bb & dd);
                index = step;
                break;
            case 1:
                mix = (bb & dd) | (cc & ~dd);
                index = (5 * step + 1) % 16;
                break;
            case 2:
                mix = bb ^ cc ^ dd;
                index = (3 * step + 5) % 16;
                break;
            default:
                mix = cc ^ (bb | ~dd);
                index = (7 * step) % 16;
                break;
            }
            std::uint32_t next =
                bb + rotate_left(aa + mix + kAdditive[step] + words[index], kRotation[round * 4 + step % 4]);
            // The four registers shift by one so the new value becomes b and the old d becomes a.
            aa = dd;
            dd = cc;
            cc = bb;
            bb = next;
        }
        // Adding the copies back chains each block's result into the next.
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
};

void store_little_endian(BYTE* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<BYTE>(value >> (8 * i));
}

} // namespace

void md5_digest(const BYTE* bytes, std::size_t length, BYTE* digest)
{
    Md5State state;
    std::size_t full = length / 64;
    for (std::size_t i = 0; i < full; ++i)
        state.process_block(bytes + 64 * i);

    // The final partial block, the 0x80 marker, zero padding and the bit count (little-endian).
    BYTE tail[128] = {};
    // Leftover bytes after the last full block, 0 to 63.
    std::size_t rest = length % 64;
    if (rest > 0)
        std::memcpy(tail, bytes + 64 * full, rest);
    // The marker always fits because at most 63 leftover bytes come before it.
    tail[rest] = 0x80;
    // The 8-byte bit count needs the last 8 bytes of a block: 55 leftover bytes still fit in one
    // block, while 60 need two, with the count at bytes 120 to 127; empty input gives one block
    // starting with 0x80.
    std::size_t tail_length = rest < 56 ? 64 : 128;
    std::uint64_t bit_count = std::uint64_t{length} * 8;
    // The 64-bit bit count is stored little-endian in the last 8 bytes of the tail.
    for (int i = 0; i < 8; ++i)
        tail[tail_length - 8 + i] = static_cast<BYTE>(bit_count >> (8 * i));
    state.process_block(tail);
    if (tail_length == 128)
        state.process_block(tail + 64);

    // `digest` must have room for 16 bytes.
    store_little_endian(digest, state.a);
    store_little_endian(digest + 4, state.b);
    store_little_endian(digest + 8, state.c);
    store_little_endian(digest + 12, state.d);
}
