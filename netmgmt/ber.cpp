/*
 * Reads and writes single BER elements for the SNMP codec, on a raw byte position and a count of
 * bytes left that the caller owns. The typed parsers read tag and length through ber_parse_header,
 * work on a local copy of the count and store it back only on success, so a failed parse leaves
 * the caller's count as it was. Builders write tag and shortest length through ber_build_header
 * and then the content; the integer builders first choose how many content bytes they need and
 * share build_big_endian. A sequence whose size is not yet known starts with ber_build_sequence,
 * and ber_fill_sequence_length patches in its length after the content is written.
 */
#include "netmgmt/ber.h"

#include <cstdint>
#include <cstring>

namespace
{

// Reads the header of a primitive element and checks its tag form; returns the content position.
const BYTE* parse_primitive(const BYTE* pos, std::size_t& remaining, BYTE& type, std::size_t& length)
{
    // Forwards to ber_parse_header, so `remaining` drops only by the header size here; each typed
    // parser then calls skip_content to take off the content as well.
    return ber_parse_header(pos, remaining, type, length);
}

// Finishes a primitive element whose content starts at `content` and is `length` bytes long.
const BYTE* skip_content(const BYTE* content, std::size_t& remaining, std::size_t length)
{
    // The caller has already had ber_parse_header check that `length` fits in the bytes left, so
    // this subtraction cannot wrap.
    remaining -= length;
    return content + length;
}

// Number of base-128 groups needed for one sub-identifier value.
std::size_t base128_size(std::uint64_t value)
{
    // Each group carries 7 bits, e.g. 127 needs 1 group, 300 needs 2, and 0 still takes 1.
    std::size_t size = 1;
    while (value >= 0x80)
    {
        value >>= 7;
        ++size;
    }
    return size;
}

BYTE* write_base128(BYTE* pos, std::uint64_t value)
{
    std::size_t size = base128_size(value);
    // Groups go out most significant first, with the high bit set on all but the last: 300 becomes
    // 0x82 0x2C (2 then 44).
    for (std::size_t i = size; i-- > 0;)
    {
        BYTE group = static_cast<BYTE>((value >> (7 * i)) & 0x7F);
        *pos++ = i > 0 ? static_cast<BYTE>(group | 0x80) : group;
    }
    return pos;
}

// Writes `size` big-endian bytes of `value` after a header.
BYTE* build_big_endian(BYTE* pos, std::size_t& remaining, BYTE type, std::uint64_t value, std::size_t size)
{
    pos = ber_build_header(pos, remaining, type, size);
    // ber_build_header has already taken the header bytes off `remaining`; this check covers the
    // content bytes.
    if (pos == NULL || remaining < size)
        return NULL;
    // A ninth byte can only be the leading zero of a 64-bit value with its top bit set.
    for (std::size_t i = size; i-- > 0;)
        *pos++ = i < 8 ? static_cast<BYTE>(value >> (8 * i)) : 0;
    remaining -= size;
    return pos;
}

// Fewest bytes of an unsigned value, with a leading zero byte when the top bit of the first byte is set.
std::size_t unsigned_size(std::uint64_t value, std::size_t width)
{
    // Drops zero high bytes, then adds one back if the top bit would read as a sign: 0x80 at width
    // 4 shrinks to 1 byte, then grows to 2 and is written 00 80.
    std::size_t size = width;
    while (size > 1 && ((value >> (8 * (size - 1))) & 0xFF) == 0)
        --size;
    if ((value >> (8 * (size - 1))) & 0x80)
        ++size;
    return size;
}

} // namespace

const BYTE* ber_parse_length(const BYTE* pos, std::size_t& remaining, std::size_t& length)
{
    if (pos == NULL || remaining < 1)
        return NULL;
    BYTE first = *pos;
    // Short form: one byte below 0x80 is the length itself.
    if (first < 0x80)
    {
        length = first;
        remaining -= 1;
        return pos + 1;
    }
    // 0x80 is the indefinite form; more than four length bytes are not accepted.
    std::size_t count = first & 0x7F;
    // Long form, e.g. 82 01 00: count 2, length 0x0100 = 256, and four bytes of header leave 3
    // fewer remaining.
    if (count == 0 || count > 4 || remaining < 1 + count)
        return NULL;
    std::size_t value = 0;
    for (std::size_t i = 1; i <= count; ++i)
        value = (value << 8) | pos[i];
    length = value;
    remaining -= 1 + count;
    return pos + 1 + count;
}

const BYTE* ber_parse_header(const BYTE* pos, std::size_t& remaining, BYTE& type, std::size_t& length)
{
    if (pos == NULL || remaining < 1)
        return NULL;
    // Tags are single bytes: the high-tag-number form is rejected.
    if ((pos[0] & 0x1F) == 0x1F)
        return NULL;
    // Works on `left` so a failure leaves `remaining` untouched; an element claiming more content
    // than bytes left is rejected.
    std::size_t left = remaining - 1;
    std::size_t content_length = 0;
    const BYTE* content = ber_parse_length(pos + 1, left, content_length);
    if (content == NULL || content_length > left)
        return NULL;
    type = pos[0];
    length = content_length;
    remaining = left;
    return content;
}

const BYTE* ber_parse_int(const BYTE* pos, std::size_t& remaining, BYTE& type, LONG& value)
{
    std::size_t left = remaining;
    std::size_t length = 0;
    const BYTE* content = parse_primitive(pos, left, type, length);
    // One to four content bytes always fit a LONG.
    if (content == NULL || length < 1 || length > 4)
        return NULL;
    // Starts from all ones when the first byte is negative, so bytes shifted in sign-extend: FF 7F
    // gives 0xFFFFFF7F, which is -129.
    std::uint32_t result = (content[0] & 0x80) ? 0xFFFFFFFFu : 0u;
    for (std::size_t i = 0; i < length; ++i)
        result = (result << 8) | content[i];
    value = static_cast<LONG>(result);
    remaining = left;
    return skip_content(content, remaining, length);
}

const BYTE* ber_parse_unsigned(const BYTE* pos, std::size_t& remaining, BYTE& type, DWORD& value)
{
    std::size_t left = remaining;
    std::size_t length = 0;
    const BYTE* content = parse_primitive(pos, left, type, length);
    // Five bytes are accepted only as a leading 00 and four value bytes, e.g. 00 FF FF FF FF reads
    // as 0xFFFFFFFF.
    if (content == NULL || length < 1 || length > 5 || (length == 5 && content[0] != 0))
        return NULL;
    std::uint32_t result = (content[0] & 0x80) ? 0xFFFFFFFFu : 0u;
    for (std::size_t i = 0; i < length; ++i)
        result = (result << 8) | content[i];
    value = result;
    remaining = left;
    return skip_content(content, remaining, length);
}

const BYTE* ber_parse_unsigned64(const BYTE* pos, std::size_t& remaining, BYTE& type, counter64& value)
{
    std::size_t left = remaining;
    std::size_t length = 0;
    const BYTE* content = parse_primitive(pos, left, type, length);
    // Nine bytes are accepted only with a leading zero, the form build_big_endian writes for a
    // 64-bit value with its top bit set.
    if (content == NULL || length < 1 || length > 9 || (length == 9 && content[0] != 0))
        return NULL;
    std::uint64_t result = (content[0] & 0x80) ? ~std::uint64_t{0} : 0u;
    for (std::size_t i = 0; i < length; ++i)
        result = (result << 8) | content[i];
    value.high = static_cast<DWORD>(result >> 32);
    value.low = static_cast<DWORD>(result);
    remaining = left;
    return skip_content(content, remaining, length);
}

const BYTE* ber_parse_string(const BYTE* pos, std::size_t& remaining, BYTE& type, BYTE* out,
                             std::size_t& length)
{
    std::size_t left = remaining;
    std::size_t content_length = 0;
    const BYTE* content = parse_primitive(pos, left, type, content_length);
    // On entry `length` is the capacity of `out`; longer content fails rather than overflowing it.
    if (content == NULL || content_length > length)
        return NULL;
    // Empty content copies nothing, so `out` is not touched.
    if (content_length > 0)
        std::memcpy(out, content, content_length);
    length = content_length;
    remaining = left;
    return skip_content(content, remaining, content_length);
}

const BYTE* ber_parse_bitstring(const BYTE* pos, std::size_t& remaining, BYTE& type, BYTE* out,
                                std::size_t& length)
{
    std::size_t left = remaining;
    std::size_t content_length = 0;
    const BYTE* content = parse_primitive(pos, left, type, content_length);
    // The first content byte counts the unused bits of the last byte: 0 to 7.
    if (content == NULL || content_length < 1 || content[0] > 7 || content_length > length)
        return NULL;
    // content_length is at least 1 here, so `out` must have room for the unused-bits byte.
    std::memcpy(out, content, content_length);
    length = content_length;
    remaining = left;
    return skip_content(content, remaining, content_length);
}

const BYTE* ber_parse_objid(const BYTE* pos, std::size_t& remaining, BYTE& type, oid* out, std::size_t& count)
{
    std::size_t left = remaining;
    std::size_t length = 0;
    const BYTE* content = parse_primitive(pos, left, type, length);
    // The first encoded value always fills two slots, so a capacity below 2 cannot hold any
    // result.
    if (content == NULL || count < 2)
        return NULL;

    std::size_t written = 0;
    // Empty content reads as 0.0, the same result as the single zero byte that ber_build_objid
    // writes for fewer than two sub-identifiers.
    if (length == 0)
    {
        out[0] = 0;
        out[1] = 0;
        written = 2;
    }
    std::size_t index = 0;
    bool first = true;
    while (index < length)
    {
        // The first value combines two sub-identifiers and may exceed 32 bits (2.x with a large x).
        const std::uint64_t limit = first ? (std::uint64_t{0xFFFFFFFF} + 80) : std::uint64_t{0xFFFFFFFF};
        std::uint64_t value = 0;
        bool complete = false;
        while (index < length)
        {
            BYTE group = content[index++];
            value = (value << 7) | (group & 0x7F);
            // Checking after every group keeps the value near 32 bits, so the next 7-bit shift
            // cannot overflow 64 bits.
            if (value > limit)
                return NULL;
            if ((group & 0x80) == 0)
            {
                complete = true;
                break;
            }
        }
        // Content that ends on a group with its continuation bit set is truncated.
        if (!complete)
            return NULL;
        if (first)
        {
            // X.690: values below 80 split as 0.x or 1.x, everything above belongs to arc 2.
            oid top = value < 40 ? 0 : (value < 80 ? 1 : 2);
            out[0] = top;
            out[1] = static_cast<oid>(value - 40u * top);
            written = 2;
            first = false;
        }
        else
        {
            // Fails instead of writing past the capacity the caller gave in `count`.
            if (written >= count)
                return NULL;
            out[written++] = static_cast<oid>(value);
        }
    }
    count = written;
    remaining = left;
    return skip_content(content, remaining, length);
}

const BYTE* ber_parse_null(const BYTE* pos, std::size_t& remaining, BYTE& type)
{
    std::size_t left = remaining;
    std::size_t length = 0;
    const BYTE* content = parse_primitive(pos, left, type, length);
    if (content == NULL || length != 0)
        return NULL;
    remaining = left;
    // The content has length zero, so its position is already the one after the element.
    return content;
}

BYTE* ber_build_length(BYTE* pos, std::size_t& remaining, std::size_t length)
{
    // Lengths above BER_MAX_LENGTH are refused, so at most two length bytes are ever needed; e.g.
    // 200 is written 81 C8.
    if (pos == NULL || length > BER_MAX_LENGTH)
        return NULL;
    if (length < 0x80)
    {
        if (remaining < 1)
            return NULL;
        *pos++ = static_cast<BYTE>(length);
        remaining -= 1;
    }
    else if (length < 0x100)
    {
        if (remaining < 2)
            return NULL;
        *pos++ = 0x81;
        *pos++ = static_cast<BYTE>(length);
        remaining -= 2;
    }
    else
    {
        if (remaining < 3)
            return NULL;
        *pos++ = 0x82;
        *pos++ = static_cast<BYTE>(length >> 8);
        *pos++ = static_cast<BYTE>(length);
        remaining -= 3;
    }
    return pos;
}

BYTE* ber_build_header(BYTE* pos, std::size_t& remaining, BYTE type, std::size_t length)
{
    if (pos == NULL || remaining < 1)
        return NULL;
    // The tag is stored only after the length fits, so a failure writes no tag and leaves
    // `remaining` unchanged.
    std::size_t left = remaining - 1;
    BYTE* after = ber_build_length(pos + 1, left, length);
    if (after == NULL)
        return NULL;
    pos[0] = type;
    remaining = left;
    return after;
}

BYTE* ber_build_sequence(BYTE* pos, std::size_t& remaining, BYTE type, std::size_t length)
{
    // Always uses the 0x82 form even for short lengths, so the header keeps a fixed size of 4 and
    // can be patched once the content length is known.
    if (pos == NULL || remaining < 4 || length > BER_MAX_LENGTH)
        return NULL;
    pos[0] = type;
    pos[1] = 0x82;
    pos[2] = static_cast<BYTE>(length >> 8);
    pos[3] = static_cast<BYTE>(length);
    remaining -= 4;
    return pos + 4;
}

bool ber_fill_sequence_length(BYTE* header, std::size_t length)
{
    // Refuses a header whose second byte is not 0x82, i.e. one not laid out by ber_build_sequence.
    if (header == NULL || header[1] != 0x82 || length > BER_MAX_LENGTH)
        return false;
    header[2] = static_cast<BYTE>(length >> 8);
    header[3] = static_cast<BYTE>(length);
    return true;
}

BYTE* ber_build_int(BYTE* pos, std::size_t& remaining, BYTE type, LONG value)
{
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Drop leading bytes that only repeat the sign of the byte after them.
    std::size_t size = 4;
    // Examples: -1 (0xFFFFFFFF) shrinks to the single byte FF; 128 stops at two bytes, 00 80,
    // because dropping the 00 would make 0x80 read as negative.
    while (size > 1)
    {
        BYTE top = static_cast<BYTE>(bits >> (8 * (size - 1)));
        BYTE next = static_cast<BYTE>(bits >> (8 * (size - 2)));
        if ((top == 0x00 && (next & 0x80) == 0) || (top == 0xFF && (next & 0x80) != 0))
            --size;
        else
            break;
    }
    return build_big_endian(pos, remaining, type, bits, size);
}

BYTE* ber_build_unsigned(BYTE* pos, std::size_t& remaining, BYTE type, DWORD value)
{
    // An unsigned value never repeats a sign, so unsigned_size adds a zero byte only where the top
    // bit is set.
    return build_big_endian(pos, remaining, type, value, unsigned_size(value, 4));
}

BYTE* ber_build_unsigned64(BYTE* pos, std::size_t& remaining, BYTE type, counter64 value)
{
    // Joins the two words so the same size rule and writer serve 64-bit counters.
    std::uint64_t combined = (std::uint64_t{value.high} << 32) | value.low;
    return build_big_endian(pos, remaining, type, combined, unsigned_size(combined, 8));
}

BYTE* ber_build_string(BYTE* pos, std::size_t& remaining, BYTE type, const BYTE* value, std::size_t length)
{
    // A null value is accepted only for an empty string.
    if (length > 0 && value == NULL)
        return NULL;
    pos = ber_build_header(pos, remaining, type, length);
    if (pos == NULL || remaining < length)
        return NULL;
    if (length > 0)
        std::memcpy(pos, value, length);
    remaining -= length;
    return pos + length;
}

BYTE* ber_build_bitstring(BYTE* pos, std::size_t& remaining, BYTE type, const BYTE* value, std::size_t length)
{
    // The first byte counts unused bits of the last byte, so at least one byte is required and it
    // must be 0 to 7.
    if (value == NULL || length < 1 || value[0] > 7)
        return NULL;
    return ber_build_string(pos, remaining, type, value, length);
}

BYTE* ber_build_objid(BYTE* pos, std::size_t& remaining, BYTE type, const oid* value, std::size_t count)
{
    if (count > 0 && value == NULL)
        return NULL;
    // An identifier of fewer than two sub-identifiers is written as the single byte 0.
    if (count < 2)
    {
        // Static, so the pointer stays valid; the byte parses back as 0.0.
        static const BYTE zero = 0;
        return ber_build_string(pos, remaining, type, &zero, 1);
    }
    // The first two sub-identifiers share one value, e.g. 1.3 becomes 43.
    std::uint64_t first = std::uint64_t{value[0]} * 40 + value[1];
    // The content length must be summed before anything is written, because the header that
    // precedes the content carries it.
    std::size_t length = base128_size(first);
    for (std::size_t i = 2; i < count; ++i)
        length += base128_size(value[i]);

    pos = ber_build_header(pos, remaining, type, length);
    if (pos == NULL || remaining < length)
        return NULL;
    pos = write_base128(pos, first);
    for (std::size_t i = 2; i < count; ++i)
        pos = write_base128(pos, value[i]);
    // `remaining` is reduced once here by the summed length, since write_base128 does not track
    // it.
    remaining -= length;
    return pos;
}

BYTE* ber_build_null(BYTE* pos, std::size_t& remaining, BYTE type)
{
    return ber_build_header(pos, remaining, type, 0);
}
