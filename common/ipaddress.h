// IPv4 address and address-mask pair: the text form as shown to the user and
// a validity byte; the numeric forms are made on demand.
#pragma once

#include "platform/afx/afx.h"

class AFX_EXT_CLASS CIPAddress : public CObject
{
    DECLARE_SERIAL(CIPAddress)

public:
    CIPAddress();
    CIPAddress(const CIPAddress& other);
    CIPAddress(const CString& text);
    CIPAddress(DWORD value);
    ~CIPAddress() override = default;

    virtual CIPAddress& operator=(DWORD value);
    virtual CIPAddress& operator=(const CString& text);
    virtual CIPAddress& operator=(const CIPAddress& other);

    // Two addresses are equal only when both are valid and hold the same
    // number; two invalid addresses are never equal and always unequal.
    virtual BOOL operator==(DWORD value) const;
    virtual BOOL operator==(const CString& text) const;
    virtual BOOL operator==(const CIPAddress& other) const;
    virtual BOOL operator!=(DWORD value) const;
    virtual BOOL operator!=(const CString& text) const;
    virtual BOOL operator!=(const CIPAddress& other) const;

    virtual void CIPAddressDebugOutput(CString& out, const CString& heading) const;
    virtual BYTE IPAddressesEqual(const CIPAddress& a, const CIPAddress& b) const;
    virtual BYTE IPAddressesNotEqual(const CIPAddress& a, const CIPAddress& b) const;
    virtual void InitDefaults();

    // Stores the text, rewritten as "%d.%d.%d.%d" when it scans as four
    // numbers (leading zeros and anything after the fourth number dropped).
    void SetIPAddress(const CString& text);
    // Rewrites the stored text as SetIPAddress does, validity unchanged.
    void RemoveLeadingZeros();

    CString& GetIPAddress() { return m_address; }
    const CString& GetIPAddress() const { return m_address; }
    BYTE GetIPAddressStatus() const { return m_status; }
    void SetIPAddressStatus(BYTE status) { m_status = status; }

    // 1 when the text is four numbers of 0 to 255 joined by dots.
    static BYTE ValidateIPAddress(const CString& text);
    // 1 when the validity byte is set and the stored text passes.
    BYTE ValidateIPAddress() const;

    // The address in host order, first octet in the top byte. Numbers the
    // text does not hold count as 0.
    DWORD GetIPAddressInt() const;
    void SetIPAddressInt(DWORD value);
    // The four octets, first octet first; returns the validity byte.
    int GetIPAddressBytes(BYTE bytes[4]) const;
    void SetIPAddressBytes(const BYTE bytes[4]);
    // Octet 0 to 3 (0 is the first); 0 for any other index.
    BYTE GetIPAddressByteIndexed(int index) const;

    void Serialize(CArchive& ar) override;

private:
    BYTE m_status = 0;
    CString m_address;
};

class AFX_EXT_CLASS CIPAddressMask : public CObject
{
    DECLARE_SERIAL(CIPAddressMask)

public:
    CIPAddressMask();
    CIPAddressMask(const CString& address, const CString& mask);
    // Takes the members' own validity bytes instead of re-validating the texts.
    CIPAddressMask(const CIPAddress& address, const CIPAddress& mask);
    CIPAddressMask(const CIPAddressMask& other);
    ~CIPAddressMask() override = default;

    virtual CIPAddressMask& operator=(const CIPAddressMask& other);
    // Compare the numbers of address and mask; validity is not looked at.
    virtual BOOL operator==(const CIPAddressMask& other) const;
    virtual BOOL operator!=(const CIPAddressMask& other) const;
    virtual void InitDefaults();

    // Sets both and computes the pair's validity (both valid, mask rule holds).
    void SetAddressMask(const CString& address, const CString& mask);

    CIPAddress& GetIPAddress() { return m_address; }
    const CIPAddress& GetIPAddress() const { return m_address; }
    CIPAddress& GetIPMask() { return m_mask; }
    const CIPAddress& GetIPMask() const { return m_mask; }
    // Set one member only; the pair's validity is not recomputed.
    void SetIPAddress(const CString& text) { m_address.SetIPAddress(text); }
    void SetIPMask(const CString& text) { m_mask.SetIPAddress(text); }
    BYTE GetAddressMaskStatus() const { return m_status; }
    void SetAddressMaskStatus(BYTE status) { m_status = status; }
    static BYTE CheckValidIPAddress(const CString& text) { return CIPAddress::ValidateIPAddress(text); }

    // The mask rule: a host address 0.0.0.x needs 255.255.255.255; any other
    // address needs a contiguous mask with a first octet of 255, at least
    // 255.255.0.0 for class B, at least 255.255.255.0 for class C, and at
    // most 255.255.255.252.
    static BYTE CheckContiguousBits(const CString& mask, const CString& address);

    void Serialize(CArchive& ar) override;

private:
    void SetFromMembers(const CIPAddress& address, const CIPAddress& mask);

    BYTE m_status = 0;
    CIPAddress m_address;
    CIPAddress m_mask;
};
