/*
 * Keeps an IPv4 address as its text plus a validity byte. Text setters store the text as given and
 * set the byte through a strict parser, while the number setter formats four bytes and always
 * marks the address valid. Numeric values are re-read from the text each time by a lenient reader,
 * so even an invalid text yields a number. Equality needs both sides valid; ordering ignores
 * validity. Serialization writes the class version before the fields.
 */
#include "cfgdesk/ipaddress.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace cfgdesk
{
IMPLEMENT_SERIAL(CIPAddress, CObject, 1)

namespace
{
// Reads up to four numbers as "%d.%d.%d.%d" reads them (white space and a
// sign before each number, a dot right after it); numbers too large for an
// int are held at its limit. Returns how many were read; the rest are 0.
int ReadFourNumbers(const CString& text, int numbers[4])
{
    // Zeroed first so numbers the text does not hold count as 0; for example, "1.2.x" gives a
    // count of 2 and {1,2,0,0}.
    numbers[0] = numbers[1] = numbers[2] = numbers[3] = 0;
    const int length = text.GetLength();
    int position = 0;
    int count = 0;
    while (count < 4)
    {
        if (count > 0)
        {
            if (position >= length || text[position] != '.')
                break;
            ++position;
        }
        while (position < length && std::isspace(static_cast<unsigned char>(text[position])))
            ++position;
        bool negative = false;
        if (position < length && (text[position] == '+' || text[position] == '-'))
            negative = text[position++] == '-';
        if (position >= length || !std::isdigit(static_cast<unsigned char>(text[position])))
            break;
        long long value = 0;
        while (position < length && std::isdigit(static_cast<unsigned char>(text[position])))
        {
            // The clamp stops long digit runs from overflowing: "99999999999" becomes INT_MAX.
            value = std::min<long long>(value * 10 + (text[position] - '0'), std::numeric_limits<int>::max());
            ++position;
        }
        // A sign is kept: "-1" is stored as -1, which GetIPAddressInt later masks to 255.
        numbers[count++] = static_cast<int>(negative ? -value : value);
    }
    return count;
}
} // namespace

CIPAddress::CIPAddress()
{
    InitDefaults();
}

CIPAddress::CIPAddress(const CString& text)
{
    SetIPAddress(text);
}

CIPAddress::CIPAddress(DWORD dwAddress)
{
    SetIPAddressInt(dwAddress);
}

CIPAddress::CIPAddress(const CIPAddress& other)
    : CObject(), m_version(other.m_version), m_bValid(other.m_bValid), m_strAddress(other.m_strAddress)
{
}

CIPAddress& CIPAddress::operator=(DWORD dwAddress)
{
    SetIPAddressInt(dwAddress);
    return *this;
}

CIPAddress& CIPAddress::operator=(const CString& text)
{
    SetIPAddress(text);
    return *this;
}

CIPAddress& CIPAddress::operator=(const CIPAddress& other)
{
    m_bValid = other.m_bValid;
    m_strAddress = other.m_strAddress;
    return *this;
}

BOOL CIPAddress::operator==(DWORD dwAddress) const
{
    return IPAddressesEqual(CIPAddress(dwAddress));
}

BOOL CIPAddress::operator==(const CString& text) const
{
    return IPAddressesEqual(CIPAddress(text));
}

BOOL CIPAddress::operator==(const CIPAddress& other) const
{
    return IPAddressesEqual(other);
}

BOOL CIPAddress::operator!=(DWORD dwAddress) const
{
    return !operator==(dwAddress);
}

BOOL CIPAddress::operator!=(const CString& text) const
{
    return !operator==(text);
}

BOOL CIPAddress::operator!=(const CIPAddress& other) const
{
    return IPAddressesNotEqual(other);
}

BOOL CIPAddress::operator<(DWORD dwAddress) const
{
    return GetIPAddressInt() < dwAddress;
}

BOOL CIPAddress::operator<(const CString& text) const
{
    return GetIPAddressInt() < CIPAddress(text).GetIPAddressInt();
}

BOOL CIPAddress::operator<(const CIPAddress& other) const
{
    return GetIPAddressInt() < other.GetIPAddressInt();
}

BOOL CIPAddress::operator>(DWORD dwAddress) const
{
    return GetIPAddressInt() > dwAddress;
}

BOOL CIPAddress::operator>(const CString& text) const
{
    return GetIPAddressInt() > CIPAddress(text).GetIPAddressInt();
}

BOOL CIPAddress::operator>(const CIPAddress& other) const
{
    return GetIPAddressInt() > other.GetIPAddressInt();
}

void CIPAddress::GetStatusText(CString& rOut, const CString& heading) const
{
    rOut += heading;
    rOut += "\r\n";
    rOut += "IP Address Field : " + m_strAddress + "\r\n";
    rOut += m_bValid ? "IP Address Status Field : TRUE\r\n" : "IP Address Status Field : FALSE.\r\n";
    rOut += "\r\n";
}

BOOL CIPAddress::IPAddressesEqual(const CIPAddress& other) const
{
    // Two default-constructed addresses are not equal, because neither is valid, even though both
    // read as 0.
    return m_bValid == 1 && other.m_bValid == 1 && GetIPAddressInt() == other.GetIPAddressInt();
}

BOOL CIPAddress::IPAddressesNotEqual(const CIPAddress& other) const
{
    return !IPAddressesEqual(other);
}

void CIPAddress::InitDefaults()
{
    m_strAddress = "0.0.0.0";
    m_bValid = 0;
}

void CIPAddress::SetIPAddress(const CString& text)
{
    m_strAddress = text;
    m_bValid = ValidateIPAddress(text) ? 1 : 0;
}

void CIPAddress::SetIPAddressInt(DWORD dwAddress)
{
    m_strAddress.Format("%d.%d.%d.%d", static_cast<int>((dwAddress >> 24) & 0xFF),
                        static_cast<int>((dwAddress >> 16) & 0xFF), static_cast<int>((dwAddress >> 8) & 0xFF),
                        static_cast<int>(dwAddress & 0xFF));
    m_bValid = 1;
}

DWORD CIPAddress::GetIPAddressInt() const
{
    int numbers[4];
    ReadFourNumbers(m_strAddress, numbers);
    DWORD dwAddress = 0;
    for (int number : numbers)
        dwAddress = (dwAddress << 8) | (static_cast<DWORD>(number) & 0xFF);
    return dwAddress;
}

BOOL CIPAddress::ValidateIPAddress(const CString& text)
{
    const int length = text.GetLength();
    int position = 0;
    for (int part = 0; part < 4; ++part)
    {
        if (part > 0)
        {
            if (position >= length || text[position] != '.')
                return FALSE;
            ++position;
        }
        int value = 0;
        int digits = 0;
        // Returning as soon as a value passes 255 keeps long digit runs from overflowing: "256"
        // fails at its third digit, while "010" passes as 10.
        while (position < length && text[position] >= '0' && text[position] <= '9')
        {
            value = value * 10 + (text[position] - '0');
            if (value > 255)
                return FALSE;
            ++position;
            ++digits;
        }
        if (digits == 0)
            return FALSE;
    }
    return position == length;
}

BOOL CIPAddress::ValidateIPAddress() const
{
    return m_bValid && ValidateIPAddress(m_strAddress);
}

void CIPAddress::RemoveLeadingZeros()
{
    int numbers[4];
    if (ReadFourNumbers(m_strAddress, numbers) == 4)
        m_strAddress.Format("%d.%d.%d.%d", numbers[0], numbers[1], numbers[2], numbers[3]);
}

void CIPAddress::Serialize(CArchive& ar)
{
    // The version comes first on both paths, so storing and loading must keep this same order.
    SerializeClassVersion(ar, m_version, "CIPAddress Invalid Class Version");
    if (ar.IsStoring())
        ar << m_strAddress << m_bValid;
    else
        ar >> m_strAddress >> m_bValid;
}
} // namespace cfgdesk
