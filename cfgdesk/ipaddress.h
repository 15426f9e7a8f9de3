// The host's IPv4 address: a dotted decimal text kept as given, and a
// validity byte.
#pragma once

#include "cfgdesk/classversion.h"

namespace cfgdesk
{
class CIPAddress : public CObject
{
    DECLARE_SERIAL(CIPAddress)

public:
    CIPAddress();
    explicit CIPAddress(const CString& text);
    explicit CIPAddress(DWORD dwAddress);
    CIPAddress(const CIPAddress& other);
    ~CIPAddress() override = default;

    virtual CIPAddress& operator=(DWORD dwAddress);
    virtual CIPAddress& operator=(const CString& text);
    virtual CIPAddress& operator=(const CIPAddress& other);
    // Equal when both are valid and their values are equal; a value or a
    // text is first made into a CIPAddress.
    virtual BOOL operator==(DWORD dwAddress) const;
    virtual BOOL operator==(const CString& text) const;
    virtual BOOL operator==(const CIPAddress& other) const;
    virtual BOOL operator!=(DWORD dwAddress) const;
    virtual BOOL operator!=(const CString& text) const;
    virtual BOOL operator!=(const CIPAddress& other) const;
    // The values compared as unsigned numbers; validity is not looked at.
    virtual BOOL operator<(DWORD dwAddress) const;
    virtual BOOL operator<(const CString& text) const;
    virtual BOOL operator<(const CIPAddress& other) const;
    virtual BOOL operator>(DWORD dwAddress) const;
    virtual BOOL operator>(const CString& text) const;
    virtual BOOL operator>(const CIPAddress& other) const;
    // Appends the heading, the text and the validity, each line ending "\r\n",
    // and an empty line.
    virtual void GetStatusText(CString& rOut, const CString& heading) const;
    virtual BOOL IPAddressesEqual(const CIPAddress& other) const;
    virtual BOOL IPAddressesNotEqual(const CIPAddress& other) const;
    // "0.0.0.0", not valid.
    virtual void InitDefaults();

    // Keeps the text as given; valid when ValidateIPAddress(text) holds.
    void SetIPAddress(const CString& text);
    // "%d.%d.%d.%d" from the most significant byte; valid.
    void SetIPAddressInt(DWORD dwAddress);
    // The text read as four numbers, the first in the top byte; numbers the
    // text does not hold count as 0. No validity check.
    DWORD GetIPAddressInt() const;
    const CString& GetIPAddress() const { return m_strAddress; }
    BYTE GetIPAddressStatus() const { return m_bValid; }

    // Exactly four decimal numbers of 0 to 255 (leading zeros allowed)
    // separated by three dots, nothing else.
    static BOOL ValidateIPAddress(const CString& text);
    // The validity byte is set and the stored text passes.
    BOOL ValidateIPAddress() const;
    // Rewrites a text of four numbers as "%d.%d.%d.%d"; leaves any other text.
    void RemoveLeadingZeros();

    // The class version, then the text and the validity byte.
    void Serialize(CArchive& ar) override;

private:
    CClassVersion m_version{1};
    BYTE m_bValid = 0;
    CString m_strAddress;
};
} // namespace cfgdesk
