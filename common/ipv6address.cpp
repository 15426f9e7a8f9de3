/*
 * Parses and formats IPv6 address texts and keeps the 16-byte value with a prefix length.
 * ParseAddress drives AddressTokenizer through a small state machine, widens any "::" into zero
 * groups and writes the groups out high byte first. FormatAddress reverses this, compressing the
 * longest run of zero groups and printing IPv4 tails for two leading-zero forms. CIPV6AddressVal
 * owns the raw bytes and CIPV6AddressType the address type. CIPV6Address combines them with a
 * prefix length, a validity byte and the typed text, and IsHostAddress decides whether a "/length"
 * suffix is required.
 */
#include "common/ipv6address.h"

#include "common/appexception.h"
#include "platform/afx/afxtext.h"

#include <cstring>
#include <string_view>

IMPLEMENT_SERIAL(CIPV6AddressVal, CObject, 1)
IMPLEMENT_SERIAL(CIPV6AddressType, CObject, 1)
IMPLEMENT_SERIAL(CIPV6Address, CObject, 1)

namespace
{
// Eight 16-bit groups make the 16 address bytes.
constexpr int GroupCount = 8;
// The longest address text: six groups, "::" and a dotted IPv4 tail.
constexpr std::size_t LongestAddressText = 6 * 5 + 1 + 15;

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

enum class Token
{
    End,
    DoubleColon,
    Colon,
    Group,
    IPv4Tail,
    Error,
};

// Reads the tokens of an address text; a group gives one 16-bit value, an
// IPv4 tail two.
class AddressTokenizer
{
public:
    explicit AddressTokenizer(std::string_view text) : m_text(text) {}

    // The values are written only for Group (one value) and IPv4Tail (two values).
    Token Next(WORD values[2])
    {
        if (m_position == m_text.size())
            return Token::End;
        if (m_text[m_position] == ':')
        {
            // "::" is matched before ":", so ":::" reads as a double colon followed by a colon,
            // which the parser rejects.
            if (m_position + 1 < m_text.size() && m_text[m_position + 1] == ':')
            {
                m_position += 2;
                return Token::DoubleColon;
            }
            ++m_position;
            return Token::Colon;
        }
        std::size_t digits = 0;
        // At most four hex digits make one group. For example, in "12345" the 5 starts a new Group
        // token, which the parser rejects because a group cannot follow a group.
        while (digits < 4 && m_position + digits < m_text.size() &&
               AfxHexDigitValue(m_text[m_position + digits]) >= 0)
            ++digits;
        if (digits == 0)
            return Token::Error;
        bool dotFollows = m_position + digits < m_text.size() && m_text[m_position + digits] == '.';
        if (digits < 4 && dotFollows)
            return ReadIPv4Tail(values);
        WORD value = 0;
        for (std::size_t i = 0; i < digits; ++i)
            value = static_cast<WORD>((value << 4) | AfxHexDigitValue(m_text[m_position + i]));
        m_position += digits;
        values[0] = value;
        return Token::Group;
    }

private:
    // Four decimal octets of one to three digits, at most 255 each, joined by
    // single dots.
    Token ReadIPv4Tail(WORD values[2])
    {
        BYTE octets[4];
        for (int i = 0; i < 4; ++i)
        {
            if (i > 0)
            {
                if (m_position == m_text.size() || m_text[m_position] != '.')
                    return Token::Error;
                ++m_position;
            }
            int digits = 0;
            int value = 0;
            // At most three decimal digits are read per octet. In "1.2.3.4567" the last octet is
            // 456, and the 7 becomes a group after the tail, which is rejected.
            while (digits < 3 && m_position < m_text.size() && IsDecimalDigit(m_text[m_position]))
            {
                value = value * 10 + (m_text[m_position] - '0');
                ++m_position;
                ++digits;
            }
            if (digits == 0 || value > 255)
                return Token::Error;
            octets[i] = static_cast<BYTE>(value);
        }
        values[0] = static_cast<WORD>((octets[0] << 8) | octets[1]);
        values[1] = static_cast<WORD>((octets[2] << 8) | octets[3]);
        return Token::IPv4Tail;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

// The parser's state machine: each state allows a set of next tokens.
bool ParseAddress(std::string_view text, BYTE bytes[16])
{
    // Any text longer than the longest possible form is rejected before tokenizing.
    if (text.size() > LongestAddressText)
        return false;

    enum class State
    {
        Start,
        AfterGroup,
        AfterColon,
        AfterDoubleColon,
        AfterIPv4Tail,
    };
    WORD groups[GroupCount] = {};
    int groupCount = 0;
    // This holds the number of groups that came before "::", or -1 when there is none.
    int doubleColonAt = -1;
    State state = State::Start;
    AddressTokenizer tokens(text);
    for (;;)
    {
        WORD values[2] = {0, 0};
        Token token = tokens.Next(values);
        switch (token)
        {
        case Token::End:
            // End is rejected for an empty text and after a single trailing colon; after "::" it
            // is accepted, so "::" and "1::" both parse.
            if (state == State::Start || state == State::AfterColon)
                return false;
            break;
        case Token::DoubleColon:
            // "::" may appear only at the start or right after a group, and only once.
            if ((state != State::Start && state != State::AfterGroup) || doubleColonAt >= 0)
                return false;
            doubleColonAt = groupCount;
            state = State::AfterDoubleColon;
            continue;
        case Token::Colon:
            if (state != State::AfterGroup)
                return false;
            state = State::AfterColon;
            continue;
        case Token::Group:
            // A group needs a separator before it, and no more than eight groups fit.
            if (state == State::AfterGroup || state == State::AfterIPv4Tail || groupCount == GroupCount)
                return false;
            groups[groupCount++] = values[0];
            state = State::AfterGroup;
            continue;
        case Token::IPv4Tail:
            // A tail needs ":" or "::" before it and room for two groups. From AfterIPv4Tail every
            // token except End is rejected, so the tail must end the text.
            if ((state != State::AfterColon && state != State::AfterDoubleColon) || groupCount > 6)
                return false;
            groups[groupCount++] = values[0];
            groups[groupCount++] = values[1];
            state = State::AfterIPv4Tail;
            continue;
        case Token::Error:
            return false;
        }
        // Only End reaches this point; every other token either continues the loop or returns.
        break;
    }

    WORD address[GroupCount] = {};
    if (doubleColonAt < 0)
    {
        if (groupCount != GroupCount)
            return false;
        std::memcpy(address, groups, sizeof(address));
    }
    else
    {
        // Groups before "::" at the front, those after it at the back, zeros
        // between (possibly none).
        int after = groupCount - doubleColonAt;
        for (int i = 0; i < doubleColonAt; ++i)
            address[i] = groups[i];
        // Example: "1::2" gives doubleColonAt 1 and after 1, so the address is 1, six zeros, then
        // 2.
        for (int i = 0; i < after; ++i)
            address[GroupCount - after + i] = groups[doubleColonAt + i];
    }
    for (int i = 0; i < GroupCount; ++i)
    {
        // Each group is written high byte first.
        bytes[2 * i] = static_cast<BYTE>(address[i] >> 8);
        bytes[2 * i + 1] = static_cast<BYTE>(address[i] & 0xff);
    }
    return true;
}

// The address text of 16 bytes (see the header for the form).
CString FormatAddress(const BYTE bytes[16])
{
    WORD groups[GroupCount];
    for (int i = 0; i < GroupCount; ++i)
        groups[i] = static_cast<WORD>((bytes[2 * i] << 8) | bytes[2 * i + 1]);

    // The longest run of zero groups, the first on equal lengths; a single
    // zero group is not compressed.
    int runStart = -1;
    int runLength = 0;
    // Each run is measured to its end. A later run replaces the current best only when it is
    // strictly longer, so the first run wins on a tie.
    for (int i = 0; i < GroupCount;)
    {
        if (groups[i] != 0)
        {
            ++i;
            continue;
        }
        int j = i;
        while (j < GroupCount && groups[j] == 0)
            ++j;
        if (j - i > runLength)
        {
            runStart = i;
            runLength = j - i;
        }
        i = j;
    }
    // A lone zero group is printed in full as "0000".
    if (runLength < 2)
    {
        runStart = -1;
        runLength = 0;
    }

    CString text;
    if (runStart == 0 && runLength == 6)
    {
        text.Format("::%u.%u.%u.%u", bytes[12], bytes[13], bytes[14], bytes[15]);
        return text;
    }
    // Five leading zero groups followed by 0xFFFF give "::FFFF:" and the dotted last four bytes.
    if (runStart == 0 && runLength == 5 && bytes[10] == 0xff && bytes[11] == 0xff)
    {
        text.Format("::FFFF:%u.%u.%u.%u", bytes[12], bytes[13], bytes[14], bytes[15]);
        return text;
    }
    for (int i = 0; i < GroupCount; ++i)
    {
        if (i == runStart)
        {
            text += "::";
            // Skipping runLength - 1 here lets the loop's own increment land on the first group
            // after the run.
            i += runLength - 1;
            continue;
        }
        CString group;
        group.Format("%04X", groups[i]);
        text += group;
        bool last = i == GroupCount - 1;
        // No colon is added before the run, because "::" supplies it.
        bool beforeRun = runStart >= 0 && i + 1 == runStart;
        if (!last && !beforeRun)
            text += ":";
    }
    // A run that reaches the end gets a "0" after "::". All zeros give "::0", and 2001:DB8
    // followed by six zero groups gives "2001:0DB8::0".
    if (runStart >= 0 && runStart + runLength == GroupCount)
        text += "0";
    return text;
}

// Digits only (none counts as 0), at most 128.
bool ParsePrefixLength(std::string_view text, BYTE& prefixLength)
{
    int value = 0;
    for (char c : text)
    {
        if (!IsDecimalDigit(c))
            return false;
        value = value * 10 + (c - '0');
        // Stopping as soon as the value passes 128 keeps the int from overflowing on long digit
        // strings.
        if (value > 128)
            return false;
    }
    prefixLength = static_cast<BYTE>(value);
    return true;
}
} // namespace

// CIPV6AddressVal

CIPV6AddressVal::CIPV6AddressVal()
{
    std::memset(m_address, 0, sizeof(m_address));
}

CIPV6AddressVal::CIPV6AddressVal(const CIPV6AddressVal& other) : CObject()
{
    CopyValues(other);
}

CIPV6AddressVal& CIPV6AddressVal::operator=(const CIPV6AddressVal& other)
{
    CopyValues(other);
    return *this;
}

void CIPV6AddressVal::CopyValues(const CIPV6AddressVal& other)
{
    std::memmove(m_address, other.m_address, sizeof(m_address));
}

int CIPV6AddressVal::operator==(const CIPV6AddressVal& other) const
{
    // Equality is a byte-for-byte match of all 16 bytes.
    return std::memcmp(m_address, other.m_address, sizeof(m_address)) == 0;
}

int CIPV6AddressVal::operator!=(const CIPV6AddressVal& other) const
{
    return !operator==(other);
}

void CIPV6AddressVal::Set(const BYTE bytes[16])
{
    std::memmove(m_address, bytes, sizeof(m_address));
}

void CIPV6AddressVal::Get(BYTE bytes[16]) const
{
    std::memmove(bytes, m_address, sizeof(m_address));
}

namespace
{
// Clips [offset, offset + count) to the 16 bytes; false when nothing is left.
bool ClipRange(int& offset, int& count)
{
    // Example: offset -2 with count 5 becomes offset 0 with count 3, and offset 14 with count 5
    // becomes count 2.
    if (offset < 0)
    {
        count += offset;
        offset = 0;
    }
    if (offset >= CIPV6AddressVal::AddressLength || count <= 0)
        return false;
    if (count > CIPV6AddressVal::AddressLength - offset)
        count = CIPV6AddressVal::AddressLength - offset;
    return true;
}
} // namespace

void CIPV6AddressVal::SetBuff(const char* source, int offset, int count)
{
    int first = offset;
    if (source != nullptr && ClipRange(first, count))
        std::memmove(m_address + first, source + (first - offset), static_cast<std::size_t>(count));
}

void CIPV6AddressVal::ZeroBuff(int offset, int count)
{
    if (ClipRange(offset, count))
        std::memset(m_address + offset, 0, static_cast<std::size_t>(count));
}

int CIPV6AddressVal::IsPhaseIVAddress() const
{
    // Returns 1 when the first 12 bytes are all zero, whatever the last four hold.
    for (int i = 0; i < 12; ++i)
    {
        if (m_address[i] != 0)
            return 0;
    }
    return 1;
}

void CIPV6AddressVal::FormatPrint(CString& out) const
{
    const BYTE* b = m_address;
    out.Format("%2x, %2x, %2x, %2x, %2x, %2x, %2x, %2x, %2x, %2x, %2x %2x, %2x, %2x, %2x, %2x", b[0], b[1],
               b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

void CIPV6AddressVal::CreateAddressString(CString& out) const
{
    out = FormatAddress(m_address);
}

void CIPV6AddressVal::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.Write(m_address, sizeof(m_address));
        return;
    }
    BYTE address[AddressLength];
    // Reading into a local buffer and throwing on a short read leaves m_address with its old bytes
    // when loading fails.
    if (ar.Read(address, sizeof(address)) != sizeof(address))
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    std::memcpy(m_address, address, sizeof(m_address));
}

// CIPV6AddressType

CIPV6AddressType& CIPV6AddressType::operator=(const CIPV6AddressType& other)
{
    m_type = other.m_type;
    return *this;
}

void CIPV6AddressType::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        // The type is stored as a DWORD and cast back to the enumeration on load.
        ar << static_cast<DWORD>(m_type);
        return;
    }
    DWORD type = 0;
    ar >> type;
    m_type = static_cast<IPV6AddressType>(type);
}

// CIPV6Address

CIPV6Address::CIPV6Address()
{
    InitDefaults();
}

CIPV6Address::CIPV6Address(const CIPV6Address& other) : CObject()
{
    CopyValues(other);
}

// m_type is set in the initializer, before InitDefaults reads it through IsHostAddress to choose
// the prefix length.
CIPV6Address::CIPV6Address(AddressType type) : m_type(type)
{
    InitDefaults();
}

CIPV6Address::CIPV6Address(const CString& text, AddressType type) : m_type(type)
{
    InitDefaults();
    // The text is set after InitDefaults, which empties it; SetIPAddressStr never writes m_text.
    m_text = text;
    SetIPAddressStr(text);
}

CIPV6Address::CIPV6Address(const CIPV6AddressVal& address, AddressType type) : m_type(type)
{
    InitDefaults();
    // The bytes are copied, but m_valid keeps the 0 that InitDefaults set.
    m_address.CopyValues(address);
}

void CIPV6Address::CopyValues(const CIPV6Address& other)
{
    m_address.CopyValues(other.m_address);
    m_prefixLength = other.m_prefixLength;
    m_type = other.m_type;
    m_valid = other.m_valid;
    m_text = other.m_text;
}

CIPV6Address& CIPV6Address::operator=(const CIPV6Address& other)
{
    CopyValues(other);
    return *this;
}

BOOL CIPV6Address::operator==(const CIPV6Address& other) const
{
    return IPAddressesEqual(*this, other);
}

BOOL CIPV6Address::operator!=(const CIPV6Address& other) const
{
    return !IPAddressesEqual(*this, other);
}

BYTE CIPV6Address::IPAddressesEqual(const CIPV6Address& a, const CIPV6Address& b) const
{
    // Validity, prefix length and bytes are compared; the type and the typed text are not.
    return a.m_valid == b.m_valid && a.m_prefixLength == b.m_prefixLength && a.m_address == b.m_address;
}

void CIPV6Address::SetIPAddressStr(const CString& text)
{
    std::string_view whole(static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength()));
    BYTE bytes[16];
    // A host address takes the whole text with no slash, because '/' makes the tokenizer return
    // Error. On failure the prefix is already 128 but the bytes keep their old value.
    if (IsHostAddress())
    {
        m_prefixLength = 128;
        m_valid = ParseAddress(whole, bytes);
        if (m_valid)
            m_address.Set(bytes);
        return;
    }
    // The first slash splits the text. For example, "2001:db8::/32" gives prefix 32, while "::/"
    // gives prefix 0 because an empty length counts as 0.
    std::size_t slash = whole.find('/');
    BYTE prefixLength = 0;
    if (slash == std::string_view::npos || !ParseAddress(whole.substr(0, slash), bytes) ||
        !ParsePrefixLength(whole.substr(slash + 1), prefixLength))
    {
        // On failure the stored bytes and prefix length are left as they were.
        m_valid = 0;
        return;
    }
    m_address.Set(bytes);
    m_prefixLength = prefixLength;
    m_valid = 1;
}

void CIPV6Address::CreateAddressString(CString& out) const
{
    out.Empty();
    if (m_valid == 0)
        return;
    CString address = FormatAddress(m_address.GetAddressPtr());
    // Host addresses are shown bare; any other type gets "/length" appended.
    if (IsHostAddress())
        out = address;
    else
        out.Format("%s/%d", static_cast<const char*>(address), m_prefixLength);
}

void CIPV6Address::InitDefaults()
{
    m_address.ZeroBuff(0, CIPV6AddressVal::AddressLength);
    // Host addresses always use a prefix length of 128.
    m_prefixLength = IsHostAddress() ? 128 : 0;
    m_valid = 0;
    m_text.Empty();
}

void CIPV6Address::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // The version object is written or read first, before any other field.
    m_version.Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_valid << m_prefixLength << m_text;
        m_type.Serialize(ar);
        m_address.Serialize(ar);
        return;
    }
    // The version is checked before any other field is read, and the remaining fields are then
    // loaded in the same order they were stored.
    if (m_version.GetVersionNumber() != 1)
        throw new CAppException("CIPV6Address Invalid Class Version");
    ar >> m_valid >> m_prefixLength >> m_text;
    m_type.Serialize(ar);
    m_address.Serialize(ar);
}
