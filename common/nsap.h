// OSI network addresses (NSAPs): the text as typed, a validity byte and the
// number of fields the text is to hold, encoded into octets by the address
// format (AFI) rules.
#pragma once

#include "common/classversion.h"

class AFX_EXT_CLASS CNSAP : public CObject
{
    DECLARE_SERIAL(CNSAP)

public:
    // The largest encoding kept by the callers, in octets.
    static constexpr int MaxOctets = 30;

    // Encoder results below zero.
    enum NsapError
    {
        NSAP_ERROR_LENGTH = -1,         // buffer full, text or field too short or too long
        NSAP_ERROR_CHARACTER = -2,      // a character out of place
        NSAP_ERROR_UNKNOWN_AFI = -3,    // AFI not in the table
        NSAP_ERROR_IDI_LENGTH = -5,     // IDI of the wrong length
        NSAP_ERROR_ODD_DIGITS = -8,     // odd number of digits in the plain form
        NSAP_ERROR_REFUSED_AFI = -9,    // AFI of a refused format
        NSAP_ERROR_PREFIX_LENGTH = -10, // DSP prefix too long
        NSAP_ERROR_AREA_LENGTH = -11,   // DSP prefix with area too long
        NSAP_ERROR_EXTRA_TEXT = -14,    // text beyond the field count
    };

    CNSAP();
    CNSAP(const CNSAP& other);
    // The text with 6 fields.
    CNSAP(const CString& text);
    ~CNSAP() override = default;

    // Encodes with the fields the count leaves out padded with zeros; on
    // success out is the octets in upper-case hexadecimal and 0 is returned,
    // else the (negative) error and out is unchanged.
    virtual int ValidateNSAP(CString& out) const;
    // Encodes into out (MaxOctets octets of room, no padding); returns the
    // number of octets or the (negative) error.
    virtual int ValidateNSAPAndConvert(BYTE* out) const;
    // Octets of the encoding without padding; 0 when it does not encode.
    virtual int GetNsapLength() const;
    // Validity = the text encodes; returns it.
    virtual BYTE CheckNsap();
    // Stores text and field count; the validity byte is not changed.
    virtual void SetNsapAddress(const CString& text, BYTE fields);
    virtual void SetNsapFields(BYTE fields) { m_fields = fields; }
    virtual CNSAP& operator=(const CString& text);
    virtual CNSAP& operator=(const CNSAP& other);
    // Both compare the encodings; when either text does not encode, both
    // return 0.
    virtual BOOL operator!=(const CNSAP& other) const;
    virtual BOOL operator==(const CNSAP& other) const;

    CString& GetNsapAddress() { return m_text; }
    const CString& GetNsapAddress() const { return m_text; }
    BYTE GetNsapAddressStatus() const { return m_status; }
    BYTE GetNsapFields() const { return m_fields; }

    // Octets as upper-case hexadecimal, two digits each, at most 60 digits.
    static CString GetOSIAddress(const BYTE* octets, int count);
    static CString GetNsapAndParseFields(const BYTE* octets, int count, BYTE fields);

    // Loading throws CAppException for a version it does not know.
    void Serialize(CArchive& ar) override;

private:
    struct NsapInfo
    {
        BYTE afi;
        int idiDigits;
        int dspPrefixMax;
        bool refused;
        int idiPadDigit; // -1 when the IDI is not padded
    };

    void SetNsapAddressStatus(BYTE status) { m_status = status; }

    static int NsapValidate(const CString& text, BYTE* out, int outSize, int fields, bool pad);
    static CString NsapToText(const BYTE* octets, int count, int characterBudget);
    static const NsapInfo* f_nsap_info(BYTE afi);
    static bool IsHexDigit(char c);
    static bool IsDecimalDigit(char c);
    static int HextoBinary(char c);
    static int Nsap_idi_bcd(const BYTE* octets, int nibbles);

    CClassVersion m_version{1};
    CString m_text;
    BYTE m_status = 0;
    BYTE m_fields = 0;
};

// The prefix before the area (3 fields).
class AFX_EXT_CLASS CNSAPPREDSP : public CNSAP
{
    DECLARE_SERIAL(CNSAPPREDSP)

public:
    CNSAPPREDSP();
    CNSAPPREDSP(const CNSAP& other);
    CNSAPPREDSP(const CString& text);
    CNSAPPREDSP(const CNSAPPREDSP& other);
    using CNSAP::operator=;
    CNSAPPREDSP& operator=(const CNSAPPREDSP& other);

    CString GetPrefix(const BYTE* octets, int count) const { return GetNsapAndParseFields(octets, count, 3); }
};

// The area address (4 fields).
class AFX_EXT_CLASS CNSAPAREA : public CNSAP
{
    DECLARE_SERIAL(CNSAPAREA)

public:
    CNSAPAREA();
    CNSAPAREA(const CNSAP& other);
    CNSAPAREA(const CString& text);
    CNSAPAREA(const CNSAPAREA& other);
    using CNSAP::operator=;
    CNSAPAREA& operator=(const CNSAPAREA& other);

    CString GetArea(const BYTE* octets, int count) const { return GetNsapAndParseFields(octets, count, 4); }
};

// The network entity title, up to the system identifier (5 fields).
class AFX_EXT_CLASS CNSAPNET : public CNSAP
{
    DECLARE_SERIAL(CNSAPNET)

public:
    CNSAPNET();
    CNSAPNET(const CNSAP& other);
    CNSAPNET(const CString& text);
    CNSAPNET(const CNSAPNET& other);
    using CNSAP::operator=;
    CNSAPNET& operator=(const CNSAPNET& other);

    CString GetNet(const BYTE* octets, int count) const { return GetNsapAndParseFields(octets, count, 5); }
};
