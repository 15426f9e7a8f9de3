/*
 * Parses, normalizes and converts IPv4 address texts, and checks address/mask pairs. Every reading
 * of a text goes through ScanFourNumbers, which mimics a formatted "%d.%d.%d.%d" scan, so
 * validation, the rewrite to plain decimals and the numeric and byte forms all read a text the
 * same way. CIPAddress keeps the text and a validity byte. CIPAddressMask holds two of them plus
 * its own validity byte, which its setters and copies recompute.
 */
#include "common/ipaddress.h"

#include <climits>

IMPLEMENT_SERIAL(CIPAddress, CObject, 1)
IMPLEMENT_SERIAL(CIPAddressMask, CObject, 1)

namespace
{
// The six characters that the C locale counts as white space.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads "%d.%d.%d.%d" as the C library's formatted scan does: each number is
// optional white space, an optional sign and decimal digits, each dot must
// follow at once, and the scan stops at the first mismatch. Numbers beyond
// the range of int are held at its limits. Returns how many numbers were
// read; those not read are 0.
struct FourNumbers
{
    int count = 0;
    int number[4] = {0, 0, 0, 0};
};

// Example: " 010.1. 2.3x" gives count 4 and numbers 10, 1, 2, 3: leading zeros are plain decimal,
// blanks may follow a dot, and trailing text is ignored. "1..2.3" stops at the second dot with
// count 1.
FourNumbers ScanFourNumbers(const CString& text)
{
    FourNumbers result;
    const char* p = text;
    const char* end = p + text.GetLength();
    while (result.count < 4)
    {
        // A dot is needed only between numbers, so none is consumed before the first.
        if (result.count > 0)
        {
            if (p == end || *p != '.')
                break;
            ++p;
        }
        while (p != end && IsBlank(*p))
            ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-'))
        {
            negative = *p == '-';
            ++p;
        }
        // A sign with no digit after it ends the scan, and that number is not counted.
        if (p == end || !IsDigit(*p))
            break;
        long long value = 0;
        for (; p != end && IsDigit(*p); ++p)
        {
            // Once the value passes INT_MAX, the remaining digits are skipped but not added, so
            // the long long stays below INT_MAX * 10 + 10 and is then clamped. For example,
            // "99999999999" becomes INT_MAX.
            if (value <= INT_MAX)
                value = value * 10 + (*p - '0');
        }
        if (negative)
            value = -value;
        if (value > INT_MAX)
            value = INT_MAX;
        if (value < INT_MIN)
            value = INT_MIN;
        result.number[result.count++] = static_cast<int>(value);
    }
    return result;
}

bool IsOctet(int number)
{
    return number >= 0 && number <= 255;
}

CString FormatFourNumbers(int a, int b, int c, int d)
{
    CString text;
    text.Format("%d.%d.%d.%d", a, b, c, d);
    return text;
}
} // namespace

// CIPAddress

CIPAddress::CIPAddress()
{
    InitDefaults();
}

// The text is rewritten through SetIPAddress, but the source's validity byte then replaces the one
// it computed.
CIPAddress::CIPAddress(const CIPAddress& other) : CObject()
{
    SetIPAddress(other.m_address);
    m_status = other.m_status;
}

CIPAddress::CIPAddress(const CString& text)
{
    SetIPAddress(text);
}

CIPAddress::CIPAddress(DWORD value)
{
    SetIPAddressInt(value);
}

CIPAddress& CIPAddress::operator=(DWORD value)
{
    SetIPAddressInt(value);
    return *this;
}

CIPAddress& CIPAddress::operator=(const CString& text)
{
    SetIPAddress(text);
    return *this;
}

CIPAddress& CIPAddress::operator=(const CIPAddress& other)
{
    // Unlike the copy constructor, this copies the text exactly as stored, with no rewrite.
    m_address = other.m_address;
    m_status = other.m_status;
    return *this;
}

BOOL CIPAddress::operator==(DWORD value) const
{
    // A number always makes a valid temporary, so the result depends only on this address's
    // validity and value.
    return IPAddressesEqual(*this, CIPAddress(value));
}

BOOL CIPAddress::operator==(const CString& text) const
{
    // The temporary takes its validity from the text, so a text that does not validate never
    // compares equal.
    return IPAddressesEqual(*this, CIPAddress(text));
}

BOOL CIPAddress::operator==(const CIPAddress& other) const
{
    return IPAddressesEqual(*this, other);
}

BOOL CIPAddress::operator!=(DWORD value) const
{
    return IPAddressesNotEqual(*this, CIPAddress(value));
}

BOOL CIPAddress::operator!=(const CString& text) const
{
    return IPAddressesNotEqual(*this, CIPAddress(text));
}

BOOL CIPAddress::operator!=(const CIPAddress& other) const
{
    return IPAddressesNotEqual(*this, other);
}

void CIPAddress::CIPAddressDebugOutput(CString& out, const CString& heading) const
{
    out += heading;
    out += "\r\n";
    out += "IP Address Field : " + m_address + "\r\n";
    // Only a validity byte of exactly 1 prints TRUE.
    out += m_status == 1 ? "IP Address Status Field : TRUE\r\n" : "IP Address Status Field : FALSE.\r\n";
    out += "\r\n";
}

BYTE CIPAddress::IPAddressesEqual(const CIPAddress& a, const CIPAddress& b) const
{
    // Both validity bytes must be identical and nonzero before the numbers are compared at all.
    return a.m_status == b.m_status && a.m_status != 0 && a.GetIPAddressInt() == b.GetIPAddressInt();
}

BYTE CIPAddress::IPAddressesNotEqual(const CIPAddress& a, const CIPAddress& b) const
{
    // Either side being invalid is enough to make the pair unequal, whatever the numbers.
    return a.m_status == 0 || b.m_status == 0 || a.GetIPAddressInt() != b.GetIPAddressInt();
}

void CIPAddress::InitDefaults()
{
    m_address = "0.0.0.0";
    m_status = 0;
}

void CIPAddress::SetIPAddress(const CString& text)
{
    // The text is stored first because RemoveLeadingZeros rewrites m_address. Validity is taken
    // from the text as given; the rewrite scans back to the same four numbers, so it would give
    // the same result.
    m_address = text;
    RemoveLeadingZeros();
    m_status = ValidateIPAddress(text);
}

void CIPAddress::RemoveLeadingZeros()
{
    FourNumbers scan = ScanFourNumbers(m_address);
    // With fewer than four numbers the text stays as it is; for example, "10.1" is kept unchanged.
    if (scan.count == 4)
        m_address = FormatFourNumbers(scan.number[0], scan.number[1], scan.number[2], scan.number[3]);
}

BYTE CIPAddress::ValidateIPAddress(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    FourNumbers scan = ScanFourNumbers(text);
    if (scan.count != 4)
        return 0;
    for (int number : scan.number)
    {
        if (!IsOctet(number))
            return 0;
    }
    return 1;
}

BYTE CIPAddress::ValidateIPAddress() const
{
    return m_status != 0 && ValidateIPAddress(m_address);
}

DWORD CIPAddress::GetIPAddressInt() const
{
    FourNumbers scan = ScanFourNumbers(m_address);
    return (static_cast<DWORD>(scan.number[0]) << 24) | (static_cast<DWORD>(scan.number[1]) << 16) |
           (static_cast<DWORD>(scan.number[2]) << 8) | static_cast<DWORD>(scan.number[3]);
}

void CIPAddress::SetIPAddressInt(DWORD value)
{
    m_address =
        FormatFourNumbers(static_cast<int>((value >> 24) & 0xff), static_cast<int>((value >> 16) & 0xff),
                          static_cast<int>((value >> 8) & 0xff), static_cast<int>(value & 0xff));
    m_status = 1;
}

int CIPAddress::GetIPAddressBytes(BYTE bytes[4]) const
{
    FourNumbers scan = ScanFourNumbers(m_address);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>(scan.number[i] & 0xff);
    return m_status;
}

void CIPAddress::SetIPAddressBytes(const BYTE bytes[4])
{
    m_address = FormatFourNumbers(bytes[0], bytes[1], bytes[2], bytes[3]);
    m_status = 1;
}

BYTE CIPAddress::GetIPAddressByteIndexed(int index) const
{
    // An index out of range returns 0, which cannot be told apart from an octet of 0.
    if (index < 0 || index > 3)
        return 0;
    return static_cast<BYTE>(ScanFourNumbers(m_address).number[index] & 0xff);
}

void CIPAddress::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // Loading must read the fields in the order they were stored: text, then validity.
    if (ar.IsStoring())
        ar << m_address << m_status;
    else
        ar >> m_address >> m_status;
}

// CIPAddressMask

CIPAddressMask::CIPAddressMask()
{
    InitDefaults();
}

CIPAddressMask::CIPAddressMask(const CString& address, const CString& mask)
{
    SetAddressMask(address, mask);
}

CIPAddressMask::CIPAddressMask(const CIPAddress& address, const CIPAddress& mask)
{
    SetFromMembers(address, mask);
}

CIPAddressMask::CIPAddressMask(const CIPAddressMask& other) : CObject()
{
    // The validity is recomputed from the members, so a value set through SetAddressMaskStatus is
    // not carried into the copy.
    SetFromMembers(other.m_address, other.m_mask);
}

void CIPAddressMask::SetFromMembers(const CIPAddress& address, const CIPAddress& mask)
{
    m_address = address;
    m_mask = mask;
    // The members' own validity bytes are used, and the mask rule runs only when both are set.
    m_status = address.GetIPAddressStatus() != 0 && mask.GetIPAddressStatus() != 0 &&
               CheckContiguousBits(mask.GetIPAddress(), address.GetIPAddress());
}

CIPAddressMask& CIPAddressMask::operator=(const CIPAddressMask& other)
{
    SetFromMembers(other.m_address, other.m_mask);
    return *this;
}

BOOL CIPAddressMask::operator==(const CIPAddressMask& other) const
{
    return m_address.GetIPAddressInt() == other.m_address.GetIPAddressInt() &&
           m_mask.GetIPAddressInt() == other.m_mask.GetIPAddressInt();
}

BOOL CIPAddressMask::operator!=(const CIPAddressMask& other) const
{
    return !operator==(other);
}

void CIPAddressMask::InitDefaults()
{
    m_address = CString("0.0.0.0");
    m_mask = CString("0.0.0.0");
    m_status = 0;
}

void CIPAddressMask::SetAddressMask(const CString& address, const CString& mask)
{
    // Assigning a text goes through CIPAddress::SetIPAddress, so each member is normalized and
    // gets its own validity byte.
    m_address = address;
    m_mask = mask;
    // Short-circuiting means CheckContiguousBits only sees texts that hold four octets.
    m_status = CIPAddress::ValidateIPAddress(address) && CIPAddress::ValidateIPAddress(mask) &&
               CheckContiguousBits(mask, address);
}

BYTE CIPAddressMask::CheckContiguousBits(const CString& mask, const CString& address)
{
    FourNumbers a = ScanFourNumbers(address);
    FourNumbers m = ScanFourNumbers(mask);
    const int* addr = a.number;
    const int* bits = m.number;

    // A host address 0.0.0.x is accepted only with the all-ones mask.
    if (addr[0] == 0 && addr[1] == 0 && addr[2] == 0 && IsOctet(addr[3]))
        return bits[0] == 255 && bits[1] == 255 && bits[2] == 255 && bits[3] == 255;

    auto isMaskOctet = [](int octet) { return octet == 0 || (octet >= 128 && octet <= 255); };
    // The rules run from the first octet to the last. An address from 128 to 191 forces the second
    // mask octet to 255, and one from 192 to 223 forces the third.
    if (bits[0] != 255)
        return 0;
    if (addr[0] >= 128 && addr[0] <= 191 && bits[1] != 255)
        return 0;
    // This is a coarse pre-check; exact contiguity is tested below.
    if (!isMaskOctet(bits[1]))
        return 0;
    if (addr[0] >= 192 && addr[0] <= 223 && bits[2] != 255)
        return 0;
    if (!isMaskOctet(bits[2]))
        return 0;
    // A cap of 252 keeps at least two zero bits at the end of a contiguous mask.
    if (bits[3] < 0 || bits[3] > 252)
        return 0;

    // One bits from the top followed only by zero bits.
    DWORD value = (255u << 24) | (static_cast<DWORD>(bits[1]) << 16) | (static_cast<DWORD>(bits[2]) << 8) |
                  static_cast<DWORD>(bits[3]);
    DWORD inverted = ~value;
    return (inverted & (inverted + 1)) == 0;
}

void CIPAddressMask::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // Each member writes or reads its own text and validity before the pair's byte, and loading
    // must follow the same order.
    m_address.Serialize(ar);
    m_mask.Serialize(ar);
    if (ar.IsStoring())
        ar << m_status;
    else
        ar >> m_status;
}
