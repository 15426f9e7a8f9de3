// The host's hardware (MAC) address: up to twelve hexadecimal digits without
// separators, and a validity byte.
#pragma once

#include "cfgdesk/classversion.h"

namespace cfgdesk
{
class CMACAddress : public CObject
{
    DECLARE_SERIAL(CMACAddress)

public:
    CMACAddress();
    explicit CMACAddress(const CString& text);
    CMACAddress(const CMACAddress& other);
    ~CMACAddress() override = default;

    virtual CMACAddress& operator=(const CString& text);
    virtual CMACAddress& operator=(const CMACAddress& other);
    // Same length and same bytes (case matters); validity is not compared.
    // A text is first made into a CMACAddress.
    virtual BOOL operator==(const CString& text) const;
    virtual BOOL operator==(const CMACAddress& other) const;
    virtual BOOL operator!=(const CString& text) const;
    virtual BOOL operator!=(const CMACAddress& other) const;

    // Removes every '-' and ':' and keeps the rest; valid when the rest, with
    // white space at both ends ignored, is 1 to 12 hexadecimal digits.
    void SetMACAddress(const CString& text);
    const CString& GetMACAddress() const { return m_strAddress; }
    BYTE GetMACAddressStatus() const { return m_bValid; }

    // The class version, then the text and the validity byte.
    void Serialize(CArchive& ar) override;

private:
    CClassVersion m_version{1};
    CString m_strAddress;
    BYTE m_bValid = 0;
};
} // namespace cfgdesk
