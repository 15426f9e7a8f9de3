/*
 * Keeps a MAC address as hexadecimal text with its separators removed, plus a validity byte, and
 * converts it to and from six bytes and to dashed or colon text. Setting from text validates the
 * stripped digits, setting from bytes always gives a valid address, and equality compares the
 * stored texts character by character.
 */
#include "common/macaddress.h"

#include "platform/afx/afxtext.h"

IMPLEMENT_SERIAL(CMACAddress, CObject, 1)

namespace
{

// GetMACAddress skips these before each byte, so "00 1A" reads as 0x00, 0x1A.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

CMACAddress::CMACAddress() : m_address("000000000000") {}

CMACAddress::CMACAddress(const CMACAddress& other)
    : CObject(), m_address(other.m_address), m_status(other.m_status)
{
}

CMACAddress::CMACAddress(const CString& text)
{
    SetMACAddress(text);
}

CMACAddress& CMACAddress::operator=(const CString& text)
{
    SetMACAddress(text);
    return *this;
}

CMACAddress& CMACAddress::operator=(const CMACAddress& other)
{
    m_address = other.m_address;
    m_status = other.m_status;
    return *this;
}

BOOL CMACAddress::operator==(const CString& text) const
{
    return MACAddressEqual(*this, CMACAddress(text));
}

BOOL CMACAddress::operator==(const CMACAddress& other) const
{
    return MACAddressEqual(*this, other);
}

BOOL CMACAddress::operator!=(const CString& text) const
{
    return !operator==(text);
}

BOOL CMACAddress::operator!=(const CMACAddress& other) const
{
    return !operator==(other);
}

void CMACAddress::SetMACAddress(const CString& text)
{
    CString digits = text;
    digits.Remove('-');
    digits.Remove(':');
    m_address = digits;
    // Validity is judged on the stripped text, so "00-1A" stores "001A" with validity 1; a short
    // text passes.
    m_status = ValidateMACAddress(digits);
}

void CMACAddress::SetMACAddress(const BYTE bytes[6])
{
    m_address.Format("%02X%02X%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
    m_status = 1;
}

void CMACAddress::GetMACAddress(BYTE bytes[6]) const
{
    const char* p = m_address;
    const char* end = p + m_address.GetLength();
    int filled = 0;
    // Each byte takes one or two hex digits: "1A2B3" fills 0x1A, 0x2B, 0x03, and the loop below
    // zeroes the rest.
    for (; filled < 6; ++filled)
    {
        while (p != end && IsBlank(*p))
            ++p;
        if (p == end || AfxHexDigitValue(*p) < 0)
            break;
        int value = AfxHexDigitValue(*p++);
        if (p != end && AfxHexDigitValue(*p) >= 0)
            value = value * 16 + AfxHexDigitValue(*p++);
        bytes[filled] = static_cast<BYTE>(value);
    }
    for (; filled < 6; ++filled)
        bytes[filled] = 0;
}

BYTE CMACAddress::ValidateMACAddress(const CString& text)
{
    CString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    int length = trimmed.GetLength();
    if (length < 1 || length > 12)
        return 0;
    for (int i = 0; i < length; ++i)
    {
        if (AfxHexDigitValue(trimmed[i]) < 0)
            return 0;
    }
    return 1;
}

void CMACAddress::AppendWithSeparator(CString& out, char separator) const
{
    for (int i = 0; i < m_address.GetLength(); ++i)
    {
        // A separator goes before each even index after the first pair: "00A0C9" appends
        // "00-A0-C9" and "ABC" gives "AB-C".
        if (i >= 2 && i % 2 == 0)
            out += separator;
        out += m_address[i];
    }
}

void CMACAddress::GetMACAddressWithDashes(CString& out) const
{
    AppendWithSeparator(out, '-');
}

void CMACAddress::GetMACAddressWithColons(CString& out) const
{
    AppendWithSeparator(out, ':');
}

BYTE CMACAddress::MACAddressEqual(const CMACAddress& a, const CMACAddress& b)
{
    int length = a.m_address.GetLength();
    if (length != b.m_address.GetLength())
        return 0;
    for (int i = 0; i < length; ++i)
    {
        // Characters compare exactly, so "aa" and "AA" differ.
        if (a.m_address[i] != b.m_address[i])
            return 0;
    }
    return 1;
}

void CMACAddress::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
        ar << m_address << m_status;
    else
        ar >> m_address >> m_status;
}
