// Numbers kept as the hexadecimal digits the user typed, with a maximum digit
// count and a validity byte; 16-, 32- and 48-bit forms.
#pragma once

#include "platform/afx/afx.h"

class AFX_EXT_CLASS CHexNumber : public CObject
{
    DECLARE_SERIAL(CHexNumber)

public:
    // The largest maximum digit count of any form.
    static constexpr WORD LargestMaxLength = 16;

    CHexNumber();
    CHexNumber(const CString& text);
    CHexNumber(const CHexNumber& other);
    ~CHexNumber() override = default;

    // Compare with the value's digits (as many as the maximum allows).
    virtual BOOL operator==(DWORD value) const;
    // Compare with a number of the same maximum made from the text; a text
    // that is not valid for it counts as no digits.
    virtual BOOL operator==(const CString& text) const;
    virtual BOOL operator==(const CHexNumber& other) const;
    virtual BOOL operator!=(DWORD value) const;
    virtual BOOL operator!=(const CString& text) const;
    virtual BOOL operator!=(const CHexNumber& other) const;
    // 1 when both digit strings are the same number (leading zeros, blanks
    // at the ends and case ignored); validity is not looked at.
    virtual BYTE HexNumberIsEqual(const CHexNumber& a, const CHexNumber& b) const;
    virtual void CHexNumberDebugOutput(CString& out, const CString& heading) const;

    // Nothing changes when the source allows more digits than this number.
    CHexNumber& operator=(const CHexNumber& other);
    // Nothing changes unless the text is valid and not longer than the maximum.
    CHexNumber& operator=(const CString& text);
    // Nothing changes when the maximum is above 8 digits.
    CHexNumber& operator=(DWORD value);

    // An empty text clears the number; a valid text is stored as typed;
    // any other text is ignored.
    void SetHexNumber(const CString& text);
    // 1 to maximum hexadecimal digits once white space at both ends is trimmed.
    BYTE ValidateHexNumber(const CString& text) const;
    BYTE ValidateHexNumber() const;
    // Four lower-case digits of the low 16 bits for a maximum of 4, else
    // eight of the 32 bits; validity 1.
    void SetHexNumberInt(DWORD value);
    // maximum / 2 bytes, most significant first, from the padded digits.
    void GetHexNumberIntArray(BYTE out[]) const;
    // Trims white space and fills the left with "0" up to width.
    static void MakePaddedHexNumber(CString& text, WORD width);

    CString& GetHexNumber() { return m_digits; }
    const CString& GetHexNumber() const { return m_digits; }
    BYTE GetHexNumberStatus() const { return m_status; }
    void SetHexNumberStatus(BYTE status) { m_status = status; }
    WORD GetHexNumberMaxLength() const { return m_maxLength; }

    // Loading throws CAppException when the stored maximum is not this
    // number's: the byte forms depend on it.
    void Serialize(CArchive& ar) override;

protected:
    virtual void InitDefaults(WORD maximum);
    void SetHexNumberMaxLength(WORD maximum) { m_maxLength = maximum; }
    // The bytes of GetHexNumberIntArray combined, first byte highest.
    ULONGLONG BytesToValue(int firstByte, int byteCount) const;

private:
    BYTE m_status = 0;
    CString m_digits;
    WORD m_maxLength = LargestMaxLength;
};

class AFX_EXT_CLASS CHex4Number : public CHexNumber
{
    DECLARE_SERIAL(CHex4Number)

public:
    CHex4Number();
    CHex4Number(WORD value);
    CHex4Number(const CString& text);
    CHex4Number(const CHex4Number& other);

    CHex4Number& operator=(const CHex4Number& other);
    CHex4Number& operator=(const CHexNumber& other);
    CHex4Number& operator=(const CString& text);
    CHex4Number& operator=(WORD value);

    BOOL operator==(WORD value) const { return CHexNumber::operator==(static_cast<DWORD>(value)); }
    BOOL operator!=(WORD value) const { return CHexNumber::operator!=(static_cast<DWORD>(value)); }
    BOOL operator==(const CString& text) const override { return CHexNumber::operator==(text); }
    BOOL operator!=(const CString& text) const override { return CHexNumber::operator!=(text); }
    BOOL operator==(const CHexNumber& other) const override { return CHexNumber::operator==(other); }
    BOOL operator!=(const CHexNumber& other) const override { return CHexNumber::operator!=(other); }

    WORD HexNumberToInt() const;
};

class AFX_EXT_CLASS CHex8Number : public CHexNumber
{
    DECLARE_SERIAL(CHex8Number)

public:
    CHex8Number();
    CHex8Number(DWORD value);
    CHex8Number(const CString& text);
    CHex8Number(const CHex8Number& other);

    using CHexNumber::operator=;
    CHex8Number& operator=(const CHex8Number& other);

    DWORD HexNumberToInt() const;
};

// A default 48-bit number is valid with no digits. A 32-bit value cannot be
// assigned to it (the assignment leaves it unchanged).
class AFX_EXT_CLASS CHex12Number : public CHexNumber
{
    DECLARE_SERIAL(CHex12Number)

public:
    CHex12Number();
    CHex12Number(const CString& text);
    CHex12Number(const CHex12Number& other);

    using CHexNumber::operator=;
    CHex12Number& operator=(const CHex12Number& other);

    // Digits 1 to 8 as a value, first byte highest.
    DWORD HexNumberToIntUp() const;
    // Digits 9 to 12 in the two high bytes of the value; the low bytes are 0.
    DWORD HexNumberToIntLow() const;
    DWORD HexNumberToInt(int low) const { return low ? HexNumberToIntLow() : HexNumberToIntUp(); }
};
