// Phase-IV address: area (6 bits) and node (10 bits) in one word, written
// "area.node" in decimal and checked against maximum area and node numbers.
#pragma once

#include "common/classversion.h"

class AFX_EXT_CLASS CCorvaneAddress : public CObject
{
    DECLARE_SERIAL(CCorvaneAddress)

public:
    static constexpr WORD DefaultMaxArea = 63;
    static constexpr WORD DefaultMaxNode = 1023;

    // Area 0, node 0, bounds 63 and 1023. Every constructor stores the bounds
    // only when both are non-zero, else both as 0.
    CCorvaneAddress();
    CCorvaneAddress(WORD area, WORD node, WORD maxArea, WORD maxNode);
    CCorvaneAddress(WORD value, WORD maxArea, WORD maxNode);
    CCorvaneAddress(const CString& text, WORD maxArea, WORD maxNode);
    CCorvaneAddress(const CCorvaneAddress& other);
    ~CCorvaneAddress() override = default;

    virtual BOOL operator==(WORD value) const;
    virtual BOOL operator==(const CString& text) const;
    virtual BOOL operator==(const CCorvaneAddress& other) const;
    virtual BOOL operator!=(WORD value) const;
    virtual BOOL operator!=(const CString& text) const;
    virtual BOOL operator!=(const CCorvaneAddress& other) const;
    // Value and both bounds 0.
    virtual void InitDefaults();
    // Copies the value and both bounds.
    virtual void CopyValues(const CCorvaneAddress& other);

    CCorvaneAddress& operator=(const CString& text);
    CCorvaneAddress& operator=(WORD value);
    CCorvaneAddress& operator=(const CCorvaneAddress& other);

    // Reads "area.node"; a text that is not digits, one dot and digits
    // leaves the value unchanged; the empty text sets 0. No range checks.
    void SetCorvaneAddressTxt(const CString& text);
    CString GetCorvaneAddressTxt() const;

    WORD GetCorvaneAddressVal() const { return m_value; }
    void SetCorvaneAddressVal(WORD value) { m_value = value; }
    WORD GetCorvaneArea() const { return static_cast<WORD>(m_value >> 10); }
    WORD GetCorvaneNode() const { return static_cast<WORD>(m_value & 1023); }
    void SetCorvaneArea(WORD area);
    void SetCorvaneNode(WORD node);

    // 1 when area and node are each from 1 to their maximum.
    BYTE IsValid() const;
    BYTE ValidateCorvaneAddress() const { return IsValid(); }
    static BYTE ValidateCorvaneAddress(const CString& text);
    static BYTE ValidateCorvaneAddress(WORD area, WORD node, WORD maxArea, WORD maxNode);

    // Equal values; the bounds must match too unless any of them is 0.
    static BYTE AreEqual(const CCorvaneAddress* a, const CCorvaneAddress* b);

    // Writes the class's version stamp, then value, maximum node, maximum
    // area; loading throws CAppException for a version it does not know.
    void Serialize(CArchive& ar) override;

private:
    void SetBounds(WORD maxArea, WORD maxNode);

    WORD m_value = 0;
    WORD m_maxNode = DefaultMaxNode;
    WORD m_maxArea = DefaultMaxArea;

    static CClassVersion s_version;
};
