/*
 * Holds a hardware address as its text with separators removed, plus a validity byte, and
 * serialises both behind a class version. SetMACAddress is the one place that strips '-' and ':'
 * and sets the validity byte. The text constructor and text assignment go through it. Text
 * comparisons build a temporary address, so the same stripping applies to both sides.
 */
#include "cfgdesk/macaddress.h"

#include <cctype>

namespace cfgdesk
{
IMPLEMENT_SERIAL(CMACAddress, CObject, 1)

CMACAddress::CMACAddress() : m_strAddress("000000000000") {}

CMACAddress::CMACAddress(const CString& text)
{
    SetMACAddress(text);
}

CMACAddress::CMACAddress(const CMACAddress& other)
    : CObject(), m_version(other.m_version), m_strAddress(other.m_strAddress), m_bValid(other.m_bValid)
{
}

CMACAddress& CMACAddress::operator=(const CString& text)
{
    SetMACAddress(text);
    return *this;
}

CMACAddress& CMACAddress::operator=(const CMACAddress& other)
{
    m_strAddress = other.m_strAddress;
    m_bValid = other.m_bValid;
    return *this;
}

BOOL CMACAddress::operator==(const CString& text) const
{
    // For example, "00-11-22" and "00:11:22" both become "001122" and compare equal.
    return operator==(CMACAddress(text));
}

BOOL CMACAddress::operator==(const CMACAddress& other) const
{
    // Validity is not compared, so an invalid and a valid address with the same text are equal.
    return m_strAddress.GetLength() == other.m_strAddress.GetLength() && m_strAddress == other.m_strAddress;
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
    m_strAddress = text;
    m_strAddress.Remove('-');
    m_strAddress.Remove(':');

    CString digits = m_strAddress;
    digits.TrimLeft();
    digits.TrimRight();
    // White space is trimmed only for this check; the stored text keeps it. An empty text or one
    // with 13 or more digits is invalid.
    BOOL bValid = digits.GetLength() >= 1 && digits.GetLength() <= 12;
    for (int i = 0; bValid && i < digits.GetLength(); ++i)
        bValid = std::isxdigit(static_cast<unsigned char>(digits[i])) != 0;
    m_bValid = bValid ? 1 : 0;
}

void CMACAddress::Serialize(CArchive& ar)
{
    SerializeClassVersion(ar, m_version, "CMACAddress Invalid Class Version");
    if (ar.IsStoring())
        ar << m_strAddress << m_bValid;
    else
        ar >> m_strAddress >> m_bValid;
}
} // namespace cfgdesk
