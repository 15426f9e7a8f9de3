/*
 * Encodes and decodes one configuration-image record: a 6-byte header (block, record, two 0xFF
 * bytes, body length high byte first) followed by a body that a subclass's ProcessRecord lists
 * field by field. The field codecs pad or skip to the alignment that the record's CSRAMFile gives
 * for each type, then convert width and byte order between the C++ member and the image's field.
 * FormatRecord needs the record to belong to an image with a router model; it runs ProcessRecord
 * with write TRUE, checks the body length and fills the header. ReadRecord runs the same list with
 * write FALSE from offset 6. If decoding does not end exactly at the array's end, it stores a
 * length-error text in m_pLengthError. WriteText, which every listing printer goes through, writes
 * that pending text once per output file (tracked in m_pLastOutput) before the listing text.
 */
#include "sram/sramrecord.h"

#include "common/appexception.h"
#include "sram/sramfile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

// Pairs with DECLARE_DYNCREATE in the header so MFC can create the class from its runtime-class
// information.
IMPLEMENT_DYNCREATE(CSRAMRecord, CObject)

namespace
{
// Header layout as FormatSRAMHeader writes it: block, record, 0xFF, 0xFF, body length high byte,
// body length low byte; body offsets start here.
constexpr UINT kHeaderLength = 6;
// The largest body length that header bytes 4 and 5 can hold; FormatRecord throws above it.
constexpr UINT kMaxBodyLength = 0xFFFF;
// Size of the conversion buffers; a member wider than 8 bytes is converted in its first 8 bytes
// only.
constexpr WORD kMaxMemberWidth = 8;
// The storage an encoded record starts with, and grows by.
constexpr INT_PTR kBodyStorage = 4096;

// Reads past the array's end give 0, so decoding a short record never leaves the array and its
// trailing fields decode as zero.
BYTE ByteAt(const CByteArray& array, UINT position)
{
    return position < static_cast<UINT>(array.GetSize()) ? array[position] : 0;
}

void PutByte(CByteArray& array, UINT& offset, BYTE value)
{
    // Grows the array when offset is at or past its size, so codecs can append without sizing
    // first.
    array.SetAtGrow(offset, value);
    ++offset;
}

// count bytes at offset (zeros when bytes is NULL), the array grown once.
void PutBytes(CByteArray& array, UINT& offset, const BYTE* bytes, std::size_t count)
{
    // An empty run changes nothing and never touches GetData of a possibly empty array.
    if (count == 0)
        return;
    // Example: offset 6, count 10, size 6 gives end 16; later growth goes in steps of
    // kBodyStorage.
    const INT_PTR end = static_cast<INT_PTR>(offset + count);
    if (end > array.GetSize())
        array.SetSize(end, kBodyStorage);
    // Taken after SetSize, which may move the storage.
    BYTE* at = array.GetData() + offset;
    if (bytes != NULL)
        std::memcpy(at, bytes, count);
    else
        std::memset(at, 0, count);
    offset += static_cast<UINT>(count);
}

// The text of at most max bytes at offset, ending at the first NUL or at the
// end of the array, made in one piece.
CString TextAt(const CByteArray& array, UINT offset, std::size_t max)
{
    // Offsets at or past the end give an empty text, as a missing field does.
    const std::size_t size = static_cast<std::size_t>(array.GetSize());
    if (offset >= size)
        return CString();
    const BYTE* start = array.GetData() + offset;
    // Example: size 20, offset 15, max 8 gives limit 5; with no NUL in those 5 bytes the text has
    // 5 characters.
    const std::size_t limit = std::min(max, size - offset);
    const void* nul = std::memchr(start, 0, limit);
    const std::size_t length =
        nul != NULL ? static_cast<std::size_t>(static_cast<const BYTE*>(nul) - start) : limit;
    return CString(reinterpret_cast<LPCTSTR>(start), static_cast<int>(length));
}

// The member's bytes, least significant first, whatever the host's order.
void LoadLeastSignificantFirst(const BYTE* member, WORD width, BYTE* out)
{
    // On a little-endian host this is a copy; on a big-endian host it reverses, so 0x1234 stored
    // as 12 34 comes out as 34 12.
    for (WORD i = 0; i < width; ++i)
        out[i] = std::endian::native == std::endian::little ? member[i] : member[width - 1 - i];
}

// Inverse of LoadLeastSignificantFirst: puts least-significant-first bytes back in host order.
void StoreLeastSignificantFirst(const BYTE* bytes, WORD width, BYTE* member)
{
    for (WORD i = 0; i < width; ++i)
    {
        if (std::endian::native == std::endian::little)
            member[i] = bytes[i];
        else
            member[width - 1 - i] = bytes[i];
    }
}

// The characters of a text up to its first NUL.
std::size_t TextLength(const CString& text)
{
    // strlen stops at an embedded NUL, so an encoded text ends there even if GetLength is larger.
    return std::strlen(static_cast<LPCTSTR>(text));
}
} // namespace

CSRAMRecord::CSRAMRecord()
{
    // The shared reset sets every field, so a new record has no file, no pending error and no
    // remembered output.
    InitRecord();
}

CSRAMRecord::~CSRAMRecord() = default;

void CSRAMRecord::InitRecord()
{
    m_pFile = NULL;
    m_RecordNum = 0;
    m_BlockNum = 0;
    // Instance 1 here, 0 in the keyed overload.
    m_InstanceNum = 1;
    m_pLengthError.reset();
    m_pLastOutput = NULL;
}

void CSRAMRecord::InitRecord(BYTE block, BYTE record)
{
    // Clears file, error and output state before the keyed overload sets block and record.
    InitRecord();
    m_BlockNum = block;
    m_RecordNum = record;
    m_InstanceNum = 0;
}

CString CSRAMRecord::GetLengthError() const
{
    // A copy of the pending text; the pointer stays set after a later decode that fits.
    return m_pLengthError ? *m_pLengthError : CString();
}

UINT CSRAMRecord::GetRecordEnd(const CByteArray& array)
{
    // Example: header bytes 4 = 0x01 and 5 = 0x2C give 6 + 300 = 306; an array shorter than the
    // header reads those bytes as 0.
    return kHeaderLength + ((static_cast<UINT>(ByteAt(array, 4)) << 8) | ByteAt(array, 5));
}

void CSRAMRecord::FormatRecord(CByteArray& array)
{
    // Field widths come from the image's router model: a record outside an
    // image would encode every integer at width 0.
    if (m_pFile == NULL || m_pFile->GetRouterModel() == NULL)
    {
        CString message;
        message.Format(
            "Record %d/%d cannot be written: it belongs to no configuration image with a router model.",
            m_BlockNum, m_RecordNum);
        // Thrown as a heap pointer in the MFC style, so callers catch CAppException*.
        throw new CAppException(message);
    }
    // The record's storage is made once, large enough for the bodies of
    // nearly every record (a longer body grows by as much again), and an
    // array that held an earlier record keeps its storage; the header
    // positions are zero until FormatSRAMHeader fills them, and every
    // position the body reaches starts at zero.
    array.SetSize(kHeaderLength, kBodyStorage);
    // Shrinking an array that held an earlier record keeps its first bytes, so the header
    // positions are cleared here.
    std::memset(array.GetData(), 0, kHeaderLength);
    UINT offset = kHeaderLength;
    // The virtual field list appends every field from offset 6; the base class adds nothing.
    ProcessRecord(array, offset, TRUE);
    // Example: a 70,000-byte body throws here, before the header could store only its low 16 bits.
    if (offset - kHeaderLength > kMaxBodyLength)
    {
        CString message;
        message.Format("Record %d/%d cannot be written: its body of %u bytes is longer than 65535 bytes.",
                       m_BlockNum, m_RecordNum, offset - kHeaderLength);
        throw new CAppException(message);
    }
    // Every position up to the offset exists, zero where nothing was stored.
    array.SetSize(offset);
    // Passes the full length; FormatSRAMHeader subtracts the 6 header bytes itself.
    FormatSRAMHeader(array, offset);
}

BYTE CSRAMRecord::ByteCount(std::size_t count) const
{
    // Example: 255 entries fit; 256 throws rather than storing 0.
    if (count > 0xFF)
    {
        CString message;
        message.Format("Record %d/%d cannot be written: it holds %u entries and its count has room for 255.",
                       m_BlockNum, m_RecordNum, static_cast<unsigned>(count));
        throw new CAppException(message);
    }
    return static_cast<BYTE>(count);
}

void CSRAMRecord::FormatSRAMHeader(CByteArray& array, UINT length)
{
    // A length of 6 or less gives a body of 0.
    const UINT body = length > kHeaderLength ? length - kHeaderLength : 0;
    array.SetAtGrow(0, m_BlockNum);
    array.SetAtGrow(1, m_RecordNum);
    array.SetAtGrow(2, 0xFF);
    array.SetAtGrow(3, 0xFF);
    // High byte first, the order GetRecordEnd reads back.
    array.SetAtGrow(4, static_cast<BYTE>(body >> 8));
    array.SetAtGrow(5, static_cast<BYTE>(body));
}

void CSRAMRecord::ReadRecord(CByteArray& array)
{
    // Block and record come from header bytes 0 and 1; the stored body length is not consulted
    // here.
    m_RecordNum = ByteAt(array, 1);
    m_BlockNum = ByteAt(array, 0);
    UINT offset = kHeaderLength;
    // The offset is counted from the start of the raw record, as the codecs and GetRecordEnd
    // expect.
    ProcessRecord(array, offset, FALSE);
    // A mismatch in either direction counts: bytes left undecoded, or codecs that ran past the end
    // and read zeros.
    if (offset != static_cast<UINT>(array.GetSize()))
        BuildLengthError(array);
}

void CSRAMRecord::BuildLengthError(const CByteArray& array)
{
    CString text;
    // The message is followed by a blank line and a dump of every raw byte, header included.
    text.Format("   Length Error reading Block %d/%X (Dec/Hex) Record %d/%X (Dec/Hex),\n"
                "** This record definition may have changed in Router Sources.  *******\n",
                m_BlockNum, m_BlockNum, m_RecordNum, m_RecordNum);
    text += "\n";
    const INT_PTR count = array.GetSize();
    for (INT_PTR i = 0; i < count; ++i)
    {
        // Each byte as three decimal and two hex digits; a line ends after every tenth byte and
        // after the last, so 23 bytes give lines of 10, 10 and 3.
        text.AppendFormat("%03d/%02X  ", array[i], array[i]);
        if (i % 10 == 9 || i == count - 1)
            text += "\n";
    }
    // Replaces any earlier pending text.
    m_pLengthError = std::make_unique<CString>(text);
    // Forgetting the last output makes the new text appear again, even on an output that showed an
    // earlier one.
    m_pLastOutput = NULL;
}

// Base listing is empty; subclasses override it.
void CSRAMRecord::PrintRecord(CFile* /*file*/) {}

// Base field list is empty; subclasses override it with their fields.
void CSRAMRecord::ProcessRecord(CByteArray& /*array*/, UINT& /*offset*/, BOOL /*write*/) {}

void CSRAMRecord::WriteToFile(CFile& file)
{
    CByteArray array;
    // Throws from FormatRecord before anything reaches the file.
    FormatRecord(array);
    if (array.GetSize() > 0)
        file.Write(array.GetData(), static_cast<UINT>(array.GetSize()));
}

WORD CSRAMRecord::GetSize(SRAM_TYPE type) const
{
    // Without an image every field is 0 bytes wide, so reading advances by nothing.
    return m_pFile != NULL ? m_pFile->GetSize(type) : 0;
}

WORD CSRAMRecord::GetAlignment(SRAM_TYPE type) const
{
    const WORD alignment = m_pFile != NULL ? m_pFile->GetAlignment(type) : 1;
    // Maps 0 to 1 so Align never divides by zero.
    return alignment == 0 ? 1 : alignment;
}

BOOL CSRAMRecord::IsLittleEndianImage() const
{
    // Without an image the codecs use high-byte-first order.
    return m_pFile != NULL && m_pFile->GetEndianness() == SRAM_LITTLE_ENDIAN;
}

void CSRAMRecord::Align(UINT& offset, WORD alignment)
{
    // Alignment 0 or 1 needs no move; offsets inside the header are left alone.
    if (alignment <= 1 || offset < kHeaderLength)
        return;
    // Measured from the body start: offset 9 with alignment 4 has (9 - 6) % 4 = 3 and moves to 10.
    const UINT misalignment = (offset - kHeaderLength) % alignment;
    if (misalignment != 0)
        offset += alignment - misalignment;
}

void CSRAMRecord::Pad(CByteArray& array, UINT& offset, WORD alignment)
{
    UINT aligned = offset;
    // The target is computed first, then reached with zero bytes, so the padding exists in the
    // encoded array.
    Align(aligned, alignment);
    while (offset < aligned)
        PutByte(array, offset, 0);
}

void CSRAMRecord::ProcessPad(CByteArray& array, BOOL write, UINT& offset, WORD alignment)
{
    // Reading only skips padding positions, without checking their contents.
    if (write)
        Pad(array, offset, alignment);
    else
        Align(offset, alignment);
}

void CSRAMRecord::ReadCorrectEndian(const CByteArray& array, UINT& offset, WORD routerSize, WORD memberWidth,
                                    BYTE* member, BOOL isSigned)
{
    const UINT start = offset;
    // The offset always moves by the image's width, even when the member takes nothing.
    offset += routerSize;
    if (memberWidth == 0)
        return;
    const WORD width = std::min(memberWidth, kMaxMemberWidth);
    // Only the field's low-order bytes that fit the member are read: a 4-byte field into a 2-byte
    // member keeps its two least significant bytes.
    const WORD taken = std::min(routerSize, width);
    const bool littleEndian = IsLittleEndianImage();

    BYTE value[kMaxMemberWidth] = {};
    for (WORD i = 0; i < taken; ++i)
        value[i] = ByteAt(array, littleEndian ? start + i : start + routerSize - 1 - i);
    // Widening: a 1-byte field 0x80 read into a signed 4-byte member fills with 0xFF, giving -128;
    // unsigned fills with 0 and gives 128. With a 0-byte field there is no sign byte, so the rest
    // stays zero.
    if (width > taken && routerSize > 0)
    {
        const BYTE mostSignificant = ByteAt(array, littleEndian ? start + routerSize - 1 : start);
        const BYTE fill = (isSigned && (mostSignificant & 0x80) != 0) ? 0xFF : 0x00;
        for (WORD i = taken; i < width; ++i)
            value[i] = fill;
    }
    // The member ends in host byte order.
    StoreLeastSignificantFirst(value, width, member);
}

void CSRAMRecord::WriteCorrectEndian(CByteArray& array, UINT& offset, WORD routerSize, WORD memberWidth,
                                     const BYTE* member, BOOL isSigned)
{
    // The member is first read least significant byte first, so the steps below do not depend on
    // the host.
    const WORD width = std::min(memberWidth, kMaxMemberWidth);
    BYTE value[kMaxMemberWidth] = {};
    LoadLeastSignificantFirst(member, width, value);
    // The sign comes from the member's top byte; an empty member gives zero fill.
    const BYTE fill = (isSigned && width > 0 && (value[width - 1] & 0x80) != 0) ? 0xFF : 0x00;
    // A narrower field keeps the low bytes: 0x1234 written into a 1-byte field stores 0x34.
    const WORD taken = std::min(routerSize, width);

    // Little-endian: low bytes first, then fill; big-endian: fill first, then bytes high to low.
    // Example: -2 as a 2-byte member into a 4-byte big-endian field writes FF FF FF FE.
    if (IsLittleEndianImage())
    {
        for (WORD i = 0; i < taken; ++i)
            PutByte(array, offset, value[i]);
        for (WORD i = taken; i < routerSize; ++i)
            PutByte(array, offset, fill);
    }
    else
    {
        for (WORD i = taken; i < routerSize; ++i)
            PutByte(array, offset, fill);
        for (WORD i = taken; i > 0; --i)
            PutByte(array, offset, value[i - 1]);
    }
}

void CSRAMRecord::ProcessInteger(CByteArray& array, BOOL write, UINT& offset, SRAM_TYPE type, void* member,
                                 WORD width, BOOL isSigned)
{
    // The type decides both alignment and field width; the member's width is only what the value
    // converts from or to.
    ProcessPad(array, write, offset, GetAlignment(type));
    if (write)
        WriteCorrectEndian(array, offset, GetSize(type), width, static_cast<const BYTE*>(member), isSigned);
    else
        ReadCorrectEndian(array, offset, GetSize(type), width, static_cast<BYTE*>(member), isSigned);
}

void CSRAMRecord::ProcessBytes(CByteArray& array, BOOL write, UINT& offset, SRAM_TYPE type, WORD alignment,
                               BYTE* bytes, WORD count)
{
    // Aligns once for the whole run; each byte then goes through ProcessInteger, so it also gets
    // the type's own alignment and width.
    ProcessPad(array, write, offset, alignment == 0 ? 1 : alignment);
    for (WORD i = 0; i < count; ++i)
        ProcessInteger(array, write, offset, type, &bytes[i], 1, FALSE);
}

// ---- Integer codecs ----

#define SRAM_INTEGER_CODEC(codec, sramType, MemberType, isSigned)                                            \
    void CSRAMRecord::process_##codec(CByteArray& array, BOOL write, UINT& offset, MemberType& member)       \
    {                                                                                                        \
        ProcessInteger(array, write, offset, sramType, &member, sizeof(MemberType), isSigned);               \
    }

// Each row defines one overload that passes sizeof the member type and the row's signedness. The
// signedness belongs to the row, not the member type: process_swrd(WORD&) sign-extends,
// process_bits(short&) does not.
SRAM_INTEGER_CODEC(byte, SRAM_BYTE, BYTE, FALSE)
SRAM_INTEGER_CODEC(byte, SRAM_BYTE, int, FALSE)
SRAM_INTEGER_CODEC(swrd, SRAM_SWRD, WORD, TRUE)
SRAM_INTEGER_CODEC(swrd, SRAM_SWRD, short, TRUE)
SRAM_INTEGER_CODEC(swrd, SRAM_SWRD, int, FALSE)
SRAM_INTEGER_CODEC(lwrd, SRAM_LWRD, DWORD, FALSE)
SRAM_INTEGER_CODEC(bitb, SRAM_BITB, BYTE, FALSE)
SRAM_INTEGER_CODEC(bits, SRAM_BITS, WORD, FALSE)
SRAM_INTEGER_CODEC(bits, SRAM_BITS, short, FALSE)
SRAM_INTEGER_CODEC(bitl, SRAM_BITL, DWORD, FALSE)
SRAM_INTEGER_CODEC(unsb, SRAM_UNSB, BYTE, FALSE)
SRAM_INTEGER_CODEC(unsb, SRAM_UNSB, int, FALSE)
SRAM_INTEGER_CODEC(unss, SRAM_UNSS, WORD, FALSE)
SRAM_INTEGER_CODEC(unss, SRAM_UNSS, short, FALSE)
SRAM_INTEGER_CODEC(unss, SRAM_UNSS, int, FALSE)
SRAM_INTEGER_CODEC(unsl, SRAM_UNSL, DWORD, FALSE)
SRAM_INTEGER_CODEC(intb, SRAM_INTB, char, TRUE)
SRAM_INTEGER_CODEC(ints, SRAM_INTS, short, TRUE)
SRAM_INTEGER_CODEC(intl, SRAM_INTL, int, TRUE)
SRAM_INTEGER_CODEC(word, SRAM_WORD, DWORD, FALSE)
SRAM_INTEGER_CODEC(bitw, SRAM_BITW, WORD, FALSE)
SRAM_INTEGER_CODEC(unsw, SRAM_UNSW, DWORD, FALSE)
SRAM_INTEGER_CODEC(intw, SRAM_INTW, int, TRUE)
SRAM_INTEGER_CODEC(fwrd, SRAM_FWRD, short, TRUE)
SRAM_INTEGER_CODEC(bitf, SRAM_BITF, short, TRUE)
SRAM_INTEGER_CODEC(unsf, SRAM_UNSF, WORD, FALSE)
SRAM_INTEGER_CODEC(intf, SRAM_INTF, int, TRUE)
SRAM_INTEGER_CODEC(twrd, SRAM_TWRD, BYTE, FALSE)
SRAM_INTEGER_CODEC(bitt, SRAM_BITT, BYTE, FALSE)
SRAM_INTEGER_CODEC(unst, SRAM_UNST, BYTE, FALSE)
SRAM_INTEGER_CODEC(intt, SRAM_INTT, char, TRUE)

#undef SRAM_INTEGER_CODEC

// ---- Value codecs ----

namespace
{
// Size of the buffer that GetMACAddress and SetMACAddress use, whatever count is.
constexpr WORD kMACLength = 6;
} // namespace

void CSRAMRecord::process_byte(CByteArray& array, BOOL write, UINT& offset, CMACAddress& member, WORD count)
{
    // Example: count 4 uses a 6-byte buffer; writing stores the first 4 address bytes, and reading
    // leaves the last 2 as zero.
    std::vector<BYTE> bytes(std::max<WORD>(count, kMACLength), 0);
    if (write)
        member.GetMACAddress(bytes.data());
    // The run aligns as SRAM_BYTE, and each byte takes that type's width.
    ProcessBytes(array, write, offset, SRAM_BYTE, GetAlignment(SRAM_BYTE), bytes.data(), count);
    if (!write)
    {
        if (count < kMACLength)
            std::fill(bytes.begin() + count, bytes.end(), 0);
        member.SetMACAddress(bytes.data());
    }
}

void CSRAMRecord::process_unsb(CByteArray& array, BOOL write, UINT& offset, CMACAddress& member, WORD count)
{
    // Same layout as the SRAM_BYTE overload, with each byte handled as SRAM_UNSB.
    std::vector<BYTE> bytes(std::max<WORD>(count, kMACLength), 0);
    if (write)
        member.GetMACAddress(bytes.data());
    ProcessBytes(array, write, offset, SRAM_UNSB, GetAlignment(SRAM_UNSB), bytes.data(), count);
    if (!write)
    {
        if (count < kMACLength)
            std::fill(bytes.begin() + count, bytes.end(), 0);
        member.SetMACAddress(bytes.data());
    }
}

void CSRAMRecord::process_unsl(CByteArray& array, BOOL write, UINT& offset, CIPAddress& member)
{
    BYTE bytes[4] = {};
    if (write)
        member.GetIPAddressBytes(bytes);
    // Aligned as a 4-byte integer but stored as four single bytes in address order, so image byte
    // order does not reverse it.
    ProcessBytes(array, write, offset, SRAM_UNSB, GetAlignment(SRAM_UNSL), bytes, 4);
    if (!write)
        member.SetIPAddressBytes(bytes);
}

void CSRAMRecord::process_unsb(CByteArray& array, BOOL write, UINT& offset, CIPV6Address& member, WORD count)
{
    // count - 1 address bytes, then the prefix length.
    const WORD addressCount = count > 0 ? count - 1 : 0;
    // Large enough for a full address and its prefix byte, whatever count is.
    std::vector<BYTE> bytes(std::max<WORD>(count, CIPV6AddressVal::AddressLength + 1), 0);
    if (write)
    {
        member.GetIPAddressVal().Get(bytes.data());
        // Only the address fills the buffer; the bytes after it are cleared before the prefix is
        // placed.
        std::fill(bytes.begin() + CIPV6AddressVal::AddressLength, bytes.end(), 0);
        if (count > 0)
            bytes[addressCount] = member.GetIPPrefixVal();
    }
    // Aligned as SRAM_STRUCT, then stored byte by byte as SRAM_UNSB.
    ProcessBytes(array, write, offset, SRAM_UNSB, GetAlignment(SRAM_STRUCT), bytes.data(), count);
    if (!write && count > 0)
    {
        const BYTE prefix = bytes[addressCount];
        // The prefix position and everything after it are cleared, so the address gets only count
        // - 1 bytes.
        std::fill(bytes.begin() + addressCount, bytes.end(), 0);
        CIPV6AddressVal address;
        address.Set(bytes.data());
        member.SetIPAddressVal(address);
        member.SetIPPrefixVal(prefix);
        // A decoded address is marked valid; with count 0, reading leaves the member unchanged.
        member.SetValidAddress(1);
    }
}

void CSRAMRecord::process_unsb(CByteArray& array, BOOL write, UINT& offset, CIPV6AddressVal& member,
                               WORD count)
{
    // count bytes of the address; on reading, positions from count up to AddressLength are zero.
    std::vector<BYTE> bytes(std::max<WORD>(count, CIPV6AddressVal::AddressLength), 0);
    if (write)
        member.Get(bytes.data());
    ProcessBytes(array, write, offset, SRAM_UNSB, GetAlignment(SRAM_STRUCT), bytes.data(), count);
    if (!write)
    {
        if (count < CIPV6AddressVal::AddressLength)
            std::fill(bytes.begin() + count, bytes.end(), 0);
        member.Set(bytes.data());
    }
}

// ---- Texts ----

void CSRAMRecord::process_char(CByteArray& array, BOOL write, UINT& offset, CString& member, WORD max)
{
    if (write)
    {
        // No alignment: a fixed field of max bytes. Example: max 8 with "abc" writes a, b, c and 5
        // zeros; with "abcdefghij" it writes 8 characters and no NUL.
        const std::size_t length = std::min<std::size_t>(TextLength(member), max);
        PutBytes(array, offset, reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(member)), length);
        PutBytes(array, offset, NULL, max - length);
        return;
    }
    member = TextAt(array, offset, max);
    // Advances by max even when the array ends sooner.
    offset += max;
}

void CSRAMRecord::process_char(CByteArray& array, BOOL write, UINT& offset, BYTE& member)
{
    // No alignment or width conversion: one byte at the offset.
    if (write)
        PutByte(array, offset, member);
    else
        member = ByteAt(array, offset++);
}

void CSRAMRecord::process_string(CByteArray& array, BOOL write, UINT& offset, CString& member, WORD max)
{
    if (write)
    {
        // max 0 writes nothing, not even the NUL.
        if (max == 0)
            return;
        // Example: max 8 with "abcdefghij" writes 7 characters and a NUL; "ab" takes 3 bytes.
        const std::size_t length = std::min<std::size_t>(TextLength(member), max - 1u);
        PutBytes(array, offset, reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(member)), length);
        PutByte(array, offset, 0);
        return;
    }
    const UINT size = static_cast<UINT>(array.GetSize());
    member = TextAt(array, offset, max);
    // Example: "ab", NUL gives "ab" and moves 3 bytes; 8 non-NUL characters with max 8 move 8
    // bytes, or 9 when a NUL follows.
    offset += static_cast<UINT>(member.GetLength());
    if (offset < size && array[offset] == 0)
        ++offset;
}

// ---- Listing ----

void CSRAMRecord::WriteCString(const CString& text, CFile* file)
{
    // Uses the CString's own length, not a NUL search.
    WriteText(text.View().data(), static_cast<std::size_t>(text.GetLength()), file);
}

void CSRAMRecord::WriteText(const char* text, std::size_t length, CFile* file)
{
    // A NULL output writes nothing and leaves a pending error for a later output.
    if (file == NULL)
        return;
    // The error text stays pending, so each different output shows it once before its first
    // listing text.
    if (m_pLengthError && file != m_pLastOutput)
    {
        m_pLastOutput = file;
        file->Write(m_pLengthError->View().data(), static_cast<UINT>(m_pLengthError->GetLength()));
    }
    // A zero-length text still gives the pending error its turn.
    if (length > 0)
        file->Write(text, static_cast<UINT>(length));
}

namespace
{
// The value in upper-case hexadecimal with at least digits digits, as
// "%0<digits>X" prints it.
struct HexText
{
    // Counts the hex digits, then fills from the right. Example: 0x1A3 with 2 digits gives "1A3";
    // 0 with 2 gives "00". text is not NUL-terminated; length bounds it.
    HexText(unsigned value, int digits)
    {
        int needed = 1;
        for (unsigned rest = value >> 4; rest != 0; rest >>= 4)
            ++needed;
        length = std::max(needed, digits);
        for (int i = length - 1; i >= 0; --i, value >>= 4)
            text[i] = "0123456789ABCDEF"[value & 0xF];
    }
    char text[8];
    int length;
};

// Hands write the pieces of a label as one text, put together on the stack;
// a label too long for that is handed on in its pieces.
template <class Write> void WriteJoined(std::initializer_list<std::string_view> pieces, Write write)
{
    // A label that fits goes out in one write.
    char label[512];
    std::size_t length = 0;
    for (const std::string_view piece : pieces)
    {
        // On overflow nothing has been written yet, so every piece goes out separately from the
        // first; the output is the same.
        if (piece.size() > sizeof(label) - length)
        {
            for (const std::string_view each : pieces)
                write(each);
            return;
        }
        std::memcpy(label + length, piece.data(), piece.size());
        length += piece.size();
    }
    write(std::string_view(label, length));
}

CString IPV6BytesText(const CIPV6AddressVal& address)
{
    const BYTE* b = address.GetAddressPtr();
    CString text;
    // Sixteen bytes in lower-case hex, each padded to two characters.
    text.Format("%2x, %2x, %2x, %2x, %2x, %2x, %2x, %2x, %2x, %2x, %2x %2x, %2x, %2x, %2x, %2x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// Each value's text, handed to use as a string_view.
template <class Use> void TextCString(const CString& value, Use use)
{
    use(value.View());
}

template <class Use> void TextUINT8(BYTE value, Use use)
{
    const HexText hex(value, 2);
    use(std::string_view(hex.text, static_cast<std::size_t>(hex.length)));
}

template <class Use> void TextUINT16(WORD value, Use use)
{
    const HexText hex(value, 4);
    use(std::string_view(hex.text, static_cast<std::size_t>(hex.length)));
}

template <class Use> void TextUINT32(DWORD value, Use use)
{
    const HexText hex(value, 8);
    use(std::string_view(hex.text, static_cast<std::size_t>(hex.length)));
}

// A negative value shows all its bits (sign-extended to 32), as "%02X" of an
// int does.
template <class Use> void TextINT8(char value, Use use)
{
    // Widened through signed char: -1 gives "FFFFFFFF", 5 gives "05".
    const HexText hex(static_cast<unsigned>(static_cast<int>(static_cast<signed char>(value))), 2);
    use(std::string_view(hex.text, static_cast<std::size_t>(hex.length)));
}

template <class Use> void TextINT16(short value, Use use)
{
    // Example: -2 gives "FFFFFFFE".
    const HexText hex(static_cast<unsigned>(static_cast<int>(value)), 4);
    use(std::string_view(hex.text, static_cast<std::size_t>(hex.length)));
}

template <class Use> void TextINT32(int value, Use use)
{
    const HexText hex(static_cast<unsigned>(value), 8);
    use(std::string_view(hex.text, static_cast<std::size_t>(hex.length)));
}

template <class Use> void TextBOOL(int value, Use use)
{
    use(value != 0 ? std::string_view("TRUE") : std::string_view("FALSE"));
}

template <class Use> void TextCIPAddress(const CIPAddress& value, Use use)
{
    const CString text = value.GetIPAddress();
    use(text.View());
}

template <class Use> void TextCMACAddress(const CMACAddress& value, Use use)
{
    const CString text = value.GetMACAddress();
    use(text.View());
}

template <class Use> void TextCIPV6Address(const CIPV6Address& value, Use use)
{
    CString text = IPV6BytesText(value.GetIPAddressVal());
    // The prefix in three decimal digits, such as " / 064".
    text.AppendFormat(" / %03d", value.GetIPPrefixVal());
    use(text.View());
}

template <class Use> void TextCIPV6AddressVal(const CIPV6AddressVal& value, Use use)
{
    const CString text = IPV6BytesText(value);
    use(text.View());
}

// Written even when empty: a pending length-error text goes first.
template <class Use> void TextSecret(const CString& value, Use use)
{
    // The mask is always 8 asterisks, whatever the value's length.
    use(std::string_view("********", value.IsEmpty() ? 0 : 8));
}
} // namespace

// Writes indent, description, opening, name and ") = " as one joined label.
#define SRAM_WRITE_LABEL(file, indent, description, opening, name)                                           \
    WriteJoined({indent, description, opening, name, ") = "},                                                \
                [this, file](std::string_view text) { WriteText(text.data(), text.size(), file); })

// A labelled value is one line put together on the stack and written at
// once: a listing has many of them.
#define SRAM_PRINTER(Printer, ValueType)                                                                     \
    void CSRAMRecord::Print##Printer(ValueType value, CFile* file)                                           \
    {                                                                                                        \
        Text##Printer(value,                                                                                 \
                      [this, file](std::string_view text) { WriteText(text.data(), text.size(), file); });   \
    }                                                                                                        \
    void CSRAMRecord::Print##Printer(CFile* file, LPCTSTR description, LPCTSTR name, ValueType value,        \
                                     int lineEnd)                                                            \
    {                                                                                                        \
        Text##Printer(value,                                                                                 \
                      [&](std::string_view text)                                                             \
                      {                                                                                      \
                          WriteJoined({description, "(", name, ") = ", text, lineEnd != 0 ? "\n" : ""},      \
                                      [this, file](std::string_view line)                                    \
                                      { WriteText(line.data(), line.size(), file); });                       \
                      });                                                                                    \
    }

// Each row defines both overloads for one value type: the bare value, and the labelled line built
// and written in one piece.
SRAM_PRINTER(CString, const CString&)
SRAM_PRINTER(UINT8, BYTE)
SRAM_PRINTER(UINT16, WORD)
SRAM_PRINTER(UINT32, DWORD)
SRAM_PRINTER(INT8, char)
SRAM_PRINTER(INT16, short)
SRAM_PRINTER(INT32, int)
SRAM_PRINTER(BOOL, int)
SRAM_PRINTER(CIPAddress, const CIPAddress&)
SRAM_PRINTER(CMACAddress, const CMACAddress&)
SRAM_PRINTER(CIPV6Address, const CIPV6Address&)
SRAM_PRINTER(CIPV6AddressVal, const CIPV6AddressVal&)
SRAM_PRINTER(Secret, const CString&)

#undef SRAM_PRINTER

void CSRAMRecord::PrintHeaderLine(CFile* file, LPCTSTR format, int block, int record)
{
    // Formatted on the stack; a header longer than that goes through a string.
    char text[256];
    // snprintf reports the full length needed; a negative result or one of 256 or more takes the
    // CString path.
    const int length = std::snprintf(text, sizeof(text), format, block, record);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof(text))
    {
        WriteText(text, static_cast<std::size_t>(length), file);
        return;
    }
    CString longer;
    longer.Format(format, block, record);
    WriteCString(longer, file);
}

void CSRAMRecord::PrintArrayLabel(CFile* file, LPCTSTR description, LPCTSTR name)
{
    // Gives "   description (name) = ".
    SRAM_WRITE_LABEL(file, "   ", description, " (", name);
}

void CSRAMRecord::PrintArrayIndex(CFile* file, int index)
{
    // Digits start after the 5-character prefix, and to_chars stops 4 bytes short so "]  = " still
    // fits.
    char text[32] = "\n   [";
    char* const digits = text + 5;
    const std::to_chars_result end = std::to_chars(digits, text + sizeof(text) - 4, index);
    std::memcpy(end.ptr, "]  = ", 5);
    // Example: index 12 writes "\n   [12]  = ", 12 characters.
    WriteText(text, static_cast<std::size_t>(end.ptr + 5 - text), file);
}

void CSRAMRecord::PrintFlagLine(CFile* file, LPCTSTR description, LPCTSTR name, int bit)
{
    // TRUE or FALSE after a six-space indent, joined with the label into one line.
    TextBOOL(bit,
             [&](std::string_view text)
             {
                 WriteJoined({"      ", description, " (", name, ") = ", text, "\n"},
                             [this, file](std::string_view line)
                             { WriteText(line.data(), line.size(), file); });
             });
}

#undef SRAM_WRITE_LABEL
