/*
 * Holds a hexadecimal number as its digit text, a status flag set to 1 when valid digits were
 * stored, and a maximum digit count that subclasses fix at 4, 8 or 12. Setters validate against
 * that maximum and keep the text as given. Comparisons normalise both sides first and ignore the
 * status. Numeric reads pad the digits to the maximum, split them into big-endian bytes and
 * combine a range of those bytes.
 */
#include "common/hexnumber.h"

#include "common/appexception.h"
#include "platform/afx/afxtext.h"

IMPLEMENT_SERIAL(CHexNumber, CObject, 1)
IMPLEMENT_SERIAL(CHex4Number, CHexNumber, 1)
IMPLEMENT_SERIAL(CHex8Number, CHexNumber, 1)
IMPLEMENT_SERIAL(CHex12Number, CHexNumber, 1)

namespace
{

// The digits as a number for comparison: trimmed, leading zeros dropped,
// upper case.
CString NormalisedDigits(const CString& digits)
{
    CString text = digits;
    text.TrimLeft();
    text.TrimRight();
    // " 00ab " becomes "AB"; digits of only zeros become "", so they match an empty number.
    text.TrimLeft('0');
    text.MakeUpper();
    return text;
}
} // namespace

// CHexNumber

CHexNumber::CHexNumber()
{
    InitDefaults(LargestMaxLength);
}

CHexNumber::CHexNumber(const CString& text)
{
    InitDefaults(LargestMaxLength);
    SetHexNumber(text);
}

CHexNumber::CHexNumber(const CHexNumber& other) : CObject()
{
    InitDefaults(other.m_maxLength);
    SetHexNumber(other.m_digits);
    // Copied after SetHexNumber, which may have set it from the digits, so a default
    // CHex12Number's status 1 with empty digits survives the copy.
    m_status = other.m_status;
}

void CHexNumber::InitDefaults(WORD maximum)
{
    m_digits.Empty();
    m_status = 0;
    m_maxLength = maximum;
}

BOOL CHexNumber::operator==(DWORD value) const
{
    ULONGLONG digits = value;
    if (m_maxLength < 8)
        digits &= (1ull << (4 * m_maxLength)) - 1;
    CHexNumber number;
    number.InitDefaults(m_maxLength);
    number.m_digits.Format("%llx", digits);
    number.m_status = 1;
    return HexNumberIsEqual(*this, number);
}

BOOL CHexNumber::operator==(const CString& text) const
{
    CHexNumber number;
    number.InitDefaults(m_maxLength);
    number.SetHexNumber(text);
    return HexNumberIsEqual(*this, number);
}

BOOL CHexNumber::operator==(const CHexNumber& other) const
{
    return HexNumberIsEqual(*this, other);
}

BOOL CHexNumber::operator!=(DWORD value) const
{
    return !CHexNumber::operator==(value);
}

BOOL CHexNumber::operator!=(const CString& text) const
{
    return !CHexNumber::operator==(text);
}

BOOL CHexNumber::operator!=(const CHexNumber& other) const
{
    return !CHexNumber::operator==(other);
}

BYTE CHexNumber::HexNumberIsEqual(const CHexNumber& a, const CHexNumber& b) const
{
    CString first = NormalisedDigits(a.m_digits);
    CString second = NormalisedDigits(b.m_digits);
    int length = first.GetLength();
    if (length != second.GetLength())
        return 0;
    for (int i = length - 1; i >= 0; --i)
    {
        if (first[i] != second[i])
            return 0;
    }
    return 1;
}

void CHexNumber::CHexNumberDebugOutput(CString& out, const CString& heading) const
{
    out += heading;
    out += "\r\n";
    out += "Hex Number : " + m_digits + "\r\n";
    out += m_status == 1 ? "Hex Number Status Field : TRUE\r\n" : "Hex Number Status Field : FALSE.\r\n";
    out += "\r\n";
}

CHexNumber& CHexNumber::operator=(const CHexNumber& other)
{
    // A source with a larger maximum is ignored, so a CHex12Number assigned to a CHex4Number
    // leaves it unchanged; the maximum itself is never copied.
    if (this == &other || other.m_maxLength > m_maxLength)
        return *this;
    SetHexNumber(other.m_digits);
    m_status = other.m_status;
    return *this;
}

CHexNumber& CHexNumber::operator=(const CString& text)
{
    // The length test uses the untrimmed text, and empty text fails validation, so unlike
    // SetHexNumber this never clears the number.
    if (!ValidateHexNumber(text) || text.GetLength() > m_maxLength)
        return *this;
    m_digits = text;
    m_status = 1;
    return *this;
}

CHexNumber& CHexNumber::operator=(DWORD value)
{
    // Refused for a maximum above 8, such as CHex12Number's.
    if (m_maxLength > 8)
        return *this;
    SetHexNumberInt(value);
    return *this;
}

void CHexNumber::SetHexNumber(const CString& text)
{
    if (text.IsEmpty())
    {
        m_digits.Empty();
        m_status = 0;
    }
    else if (ValidateHexNumber(text))
    {
        m_digits = text;
        m_status = 1;
    }
}

BYTE CHexNumber::ValidateHexNumber(const CString& text) const
{
    CString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    int length = trimmed.GetLength();
    // Length counts the trimmed text, so surrounding spaces do not use up the maximum.
    if (length < 1 || length > m_maxLength)
        return 0;
    for (int i = 0; i < length; ++i)
    {
        if (AfxHexDigitValue(trimmed[i]) < 0)
            return 0;
    }
    return 1;
}

BYTE CHexNumber::ValidateHexNumber() const
{
    return m_status != 0 && ValidateHexNumber(m_digits);
}

void CHexNumber::SetHexNumberInt(DWORD value)
{
    // 0x1234ABCD gives "abcd" for a maximum of 4 and "1234abcd" otherwise, including a maximum of
    // 12.
    if (m_maxLength == 4)
        m_digits.Format("%04x", static_cast<unsigned>(value & 0xffff));
    else
        m_digits.Format("%08x", static_cast<unsigned>(value));
    m_status = 1;
}

void CHexNumber::GetHexNumberIntArray(BYTE out[]) const
{
    CString padded = m_digits;
    MakePaddedHexNumber(padded, m_maxLength);
    // Stored digits can only outgrow the maximum through a damaged archive;
    // the rightmost digits are the ones that fit.
    int skip = padded.GetLength() - m_maxLength;
    // Two digits per byte, first digits first: a CHex4Number "1a" pads to "001a" and gives 0x00,
    // 0x1A. out needs room for max/2 bytes, and a non-hex digit counts as 0.
    for (int i = 0; i < m_maxLength / 2; ++i)
    {
        int high = AfxHexDigitValue(padded[skip + 2 * i]);
        int low = AfxHexDigitValue(padded[skip + 2 * i + 1]);
        out[i] = static_cast<BYTE>(((high < 0 ? 0 : high) << 4) | (low < 0 ? 0 : low));
    }
}

void CHexNumber::MakePaddedHexNumber(CString& text, WORD width)
{
    text.TrimLeft();
    text.TrimRight();
    // Longer text is kept as it is.
    if (text.GetLength() < width)
        text = CString('0', width - text.GetLength()) + text;
}

ULONGLONG CHexNumber::BytesToValue(int firstByte, int byteCount) const
{
    BYTE bytes[LargestMaxLength / 2] = {};
    GetHexNumberIntArray(bytes);
    ULONGLONG value = 0;
    // Bytes are combined big-endian from firstByte onward.
    for (int i = firstByte; i < firstByte + byteCount; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void CHexNumber::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_digits << m_status << m_maxLength;
        return;
    }
    CString digits;
    BYTE status = 0;
    WORD maximum = 0;
    ar >> digits >> status >> maximum;
    // Read into locals first, so a mismatched maximum throws before any field changes; unlike
    // CCorvaneAddress, no version stamp is written.
    if (maximum != m_maxLength)
        throw new CAppException("CHexNumber Invalid maximum digit count");
    m_digits = digits;
    m_status = status;
}

// CHex4Number

CHex4Number::CHex4Number()
{
    InitDefaults(4);
}

CHex4Number::CHex4Number(WORD value)
{
    // The base default constructor has already run with the largest maximum; this sets 4 before
    // storing the value.
    InitDefaults(4);
    SetHexNumberInt(value);
}

CHex4Number::CHex4Number(const CString& text)
{
    InitDefaults(4);
    SetHexNumber(text);
}

CHex4Number::CHex4Number(const CHex4Number& other) : CHexNumber(other) {}

CHex4Number& CHex4Number::operator=(const CHex4Number& other)
{
    CHexNumber::operator=(other);
    return *this;
}

CHex4Number& CHex4Number::operator=(const CHexNumber& other)
{
    CHexNumber::operator=(other);
    return *this;
}

CHex4Number& CHex4Number::operator=(const CString& text)
{
    CHexNumber::operator=(text);
    return *this;
}

CHex4Number& CHex4Number::operator=(WORD value)
{
    // Hides the base's DWORD assignment and stores the value's low 16 bits as 4 digits, so 0x1234
    // gives "1234".
    SetHexNumberInt(value);
    return *this;
}

WORD CHex4Number::HexNumberToInt() const
{
    // Both bytes of the padded 4 digits, so "1a" gives 0x001A.
    return static_cast<WORD>(BytesToValue(0, 2));
}

// CHex8Number

CHex8Number::CHex8Number()
{
    InitDefaults(8);
}

CHex8Number::CHex8Number(DWORD value)
{
    InitDefaults(8);
    SetHexNumberInt(value);
}

CHex8Number::CHex8Number(const CString& text)
{
    InitDefaults(8);
    SetHexNumber(text);
}

CHex8Number::CHex8Number(const CHex8Number& other) : CHexNumber(other) {}

CHex8Number& CHex8Number::operator=(const CHex8Number& other)
{
    CHexNumber::operator=(other);
    return *this;
}

DWORD CHex8Number::HexNumberToInt() const
{
    return static_cast<DWORD>(BytesToValue(0, 4));
}

// CHex12Number

CHex12Number::CHex12Number()
{
    InitDefaults(12);
    // Status 1 with empty digits, so ValidateHexNumber() still fails until digits are set.
    SetHexNumberStatus(1);
}

CHex12Number::CHex12Number(const CString& text)
{
    InitDefaults(12);
    SetHexNumber(text);
}

CHex12Number::CHex12Number(const CHex12Number& other) : CHexNumber(other) {}

CHex12Number& CHex12Number::operator=(const CHex12Number& other)
{
    CHexNumber::operator=(other);
    return *this;
}

DWORD CHex12Number::HexNumberToIntUp() const
{
    return static_cast<DWORD>(BytesToValue(0, 4));
}

DWORD CHex12Number::HexNumberToIntLow() const
{
    // Bytes 4 and 5 are moved to the upper half: "0123456789ab" gives 0x89AB0000, while
    // HexNumberToIntUp gives 0x01234567.
    return static_cast<DWORD>(BytesToValue(4, 2) << 16);
}
