// MAC address: the hexadecimal digits without separators and a validity byte.
#pragma once

#include "platform/afx/afx.h"

class AFX_EXT_CLASS CMACAddress : public CObject
{
    DECLARE_SERIAL(CMACAddress)

public:
    CMACAddress();
    CMACAddress(const CMACAddress& other);
    CMACAddress(const CString& text);
    ~CMACAddress() override = default;

    virtual CMACAddress& operator=(const CString& text);
    virtual CMACAddress& operator=(const CMACAddress& other);
    // Texts compare exactly (case-sensitive); validity is not looked at.
    virtual BOOL operator==(const CString& text) const;
    virtual BOOL operator==(const CMACAddress& other) const;
    virtual BOOL operator!=(const CString& text) const;
    virtual BOOL operator!=(const CMACAddress& other) const;

    // Drops every "-" and ":" and stores the rest as typed.
    void SetMACAddress(const CString& text);
    // Twelve upper-case digits; validity 1.
    void SetMACAddress(const BYTE bytes[6]);
    // The digits from the left in pairs; blanks around the digits are skipped
    // and bytes the text does not reach are 0.
    void GetMACAddress(BYTE bytes[6]) const;
    CString& GetMACAddress() { return m_address; }
    const CString& GetMACAddress() const { return m_address; }
    BYTE GetMACAddressStatus() const { return m_status; }

    // 1 to 12 hexadecimal digits once white space at both ends is trimmed.
    static BYTE ValidateMACAddress(const CString& text);

    // Append the text with a separator between every pair of digits.
    void GetMACAddressWithDashes(CString& out) const;
    void GetMACAddressWithColons(CString& out) const;

    static BYTE MACAddressEqual(const CMACAddress& a, const CMACAddress& b);

    void Serialize(CArchive& ar) override;

private:
    void AppendWithSeparator(CString& out, char separator) const;

    CString m_address;
    BYTE m_status = 0;
};
