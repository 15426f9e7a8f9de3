// IPv6 addresses: the 16 bytes, the kind of address, and the combination of
// both with a prefix length, a validity byte and the text as typed.
#pragma once

#include "common/classversion.h"

class AFX_EXT_CLASS CIPV6AddressVal : public CObject
{
    DECLARE_SERIAL(CIPV6AddressVal)

public:
    static constexpr int AddressLength = 16;

    CIPV6AddressVal();
    CIPV6AddressVal(const CIPV6AddressVal& other);
    ~CIPV6AddressVal() override = default;

    CIPV6AddressVal& operator=(const CIPV6AddressVal& other);
    void CopyValues(const CIPV6AddressVal& other);
    int operator==(const CIPV6AddressVal& other) const;
    int operator!=(const CIPV6AddressVal& other) const;

    // Byte 0 to 15, network order.
    BYTE operator[](int index) const { return m_address[index]; }
    void SetAt(int index, BYTE value) { m_address[index] = value; }
    void Set(const BYTE bytes[16]);
    void Get(BYTE bytes[16]) const;
    int GetLength() const { return AddressLength; }
    BYTE* GetAddressPtr() { return m_address; }
    const BYTE* GetAddressPtr() const { return m_address; }
    // Copy or zero count bytes from offset on; the range is kept within the
    // 16 bytes.
    void SetBuff(const char* source, int offset, int count);
    void ZeroBuff(int offset, int count);

    // 1 when bytes 0 to 11 are all zero (an IPv4-compatible address).
    int IsPhaseIVAddress() const;
    // The 16 bytes in hexadecimal, for tracing.
    void FormatPrint(CString& out) const;
    // The address text of the bytes, without prefix.
    void CreateAddressString(CString& out) const;

    void Serialize(CArchive& ar) override;

private:
    BYTE m_address[AddressLength];
};

class AFX_EXT_CLASS CIPV6AddressType : public CObject
{
    DECLARE_SERIAL(CIPV6AddressType)

public:
    // Any value other than a host address behaves as an address with prefix.
    enum IPV6AddressType : DWORD
    {
        IPV6_ADDRESS_UNSET = 0,
        IPV6_INTERFACE_ADDRESS = 1,
        IPV6_HOST_ADDRESS = 3,
    };

    CIPV6AddressType() = default;
    CIPV6AddressType(IPV6AddressType type) : m_type(type) {}
    CIPV6AddressType(const CIPV6AddressType& other) : CObject(), m_type(other.m_type) {}
    ~CIPV6AddressType() override = default;

    CIPV6AddressType& operator=(const CIPV6AddressType& other);
    int operator==(const CIPV6AddressType& other) const { return m_type == other.m_type; }

    void SetType(IPV6AddressType type) { m_type = type; }
    IPV6AddressType GetType() const { return m_type; }

    void Serialize(CArchive& ar) override;

private:
    IPV6AddressType m_type = IPV6_ADDRESS_UNSET;
};

class AFX_EXT_CLASS CIPV6Address : public CObject
{
    DECLARE_SERIAL(CIPV6Address)

public:
    using AddressType = CIPV6AddressType::IPV6AddressType;

    CIPV6Address();
    CIPV6Address(const CIPV6Address& other);
    explicit CIPV6Address(AddressType type);
    // Keeps the text and parses it for the type.
    CIPV6Address(const CString& text, AddressType type);
    // The bytes with the type's defaults (prefix 128 for a host address,
    // else 0; not valid) and no text.
    CIPV6Address(const CIPV6AddressVal& address, AddressType type);
    ~CIPV6Address() override = default;

    virtual void CopyValues(const CIPV6Address& other);
    virtual CIPV6Address& operator=(const CIPV6Address& other);
    virtual BOOL operator==(const CIPV6Address& other) const;
    virtual BOOL operator!=(const CIPV6Address& other) const;
    // Validity, prefix length and the 16 bytes equal; type and text are not
    // compared.
    virtual BYTE IPAddressesEqual(const CIPV6Address& a, const CIPV6Address& b) const;

    // Parses the text into bytes, prefix length and validity: a host address
    // as a bare address (prefix 128), any other type as address "/" prefix.
    // The kept text is not changed.
    void SetIPAddressStr(const CString& text);
    // Empty when not valid; "address" for a host, else "address/prefix".
    void CreateAddressString(CString& out) const;

    CIPV6AddressVal& GetIPAddressVal() { return m_address; }
    const CIPV6AddressVal& GetIPAddressVal() const { return m_address; }
    void SetIPAddressVal(const CIPV6AddressVal& address) { m_address.CopyValues(address); }
    BYTE GetIPPrefixVal() const { return m_prefixLength; }
    void SetIPPrefixVal(BYTE prefixLength) { m_prefixLength = prefixLength; }
    BYTE GetValidAddress() const { return m_valid; }
    void SetValidAddress(BYTE valid) { m_valid = valid; }
    CString GetTempAddressStr() const { return m_text; }
    void SetTempAddressStr(const CString& text) { m_text = text; }
    AddressType GetAddressType() const { return m_type.GetType(); }

    BOOL IsInterfaceAddress() const { return m_type.GetType() == CIPV6AddressType::IPV6_INTERFACE_ADDRESS; }
    BOOL IsHostAddress() const { return m_type.GetType() == CIPV6AddressType::IPV6_HOST_ADDRESS; }
    int IsPhaseIVAddress() const { return m_address.IsPhaseIVAddress(); }

    // Address zero, no text, not valid; prefix 128 for a host address, else 0.
    void InitDefaults();

    // Loading throws CAppException for a version it does not know.
    void Serialize(CArchive& ar) override;

private:
    CClassVersion m_version{1};
    CIPV6AddressType m_type;
    CIPV6AddressVal m_address;
    BYTE m_prefixLength = 0;
    CString m_text;
    BYTE m_valid = 0;
};
