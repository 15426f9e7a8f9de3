/*
 * Packs an area and node into one 16-bit word and converts it to and from "area.node" text. Each
 * address carries maximum area and node numbers; validation uses them, and so does equality when
 * both are non-zero. Serialisation goes through s_version, one version stamp shared by all
 * instances, written before the fields and checked on load.
 */
#include "common/corvaneaddress.h"

#include "common/appexception.h"

IMPLEMENT_SERIAL(CCorvaneAddress, CObject, 1)

CClassVersion CCorvaneAddress::s_version(1);

namespace
{
WORD PackAddress(WORD area, WORD node)
{
    // Area takes the top 6 bits and node the low 10, and out-of-range parts are masked: area 5,
    // node 12 gives 5120 + 12 = 5132, and area 70 keeps only 70 & 63 = 6.
    return static_cast<WORD>(((area & 63) << 10) | (node & 1023));
}
} // namespace

CCorvaneAddress::CCorvaneAddress() : CCorvaneAddress(0, 0, DefaultMaxArea, DefaultMaxNode) {}

CCorvaneAddress::CCorvaneAddress(WORD area, WORD node, WORD maxArea, WORD maxNode)
    : m_value(PackAddress(area, node))
{
    SetBounds(maxArea, maxNode);
}

CCorvaneAddress::CCorvaneAddress(WORD value, WORD maxArea, WORD maxNode) : m_value(value)
{
    SetBounds(maxArea, maxNode);
}

CCorvaneAddress::CCorvaneAddress(const CString& text, WORD maxArea, WORD maxNode)
{
    // m_value starts at 0 from its initialiser, so text that is not an address yields 0.
    SetCorvaneAddressTxt(text);
    SetBounds(maxArea, maxNode);
}

CCorvaneAddress::CCorvaneAddress(const CCorvaneAddress& other) : CObject()
{
    CopyValues(other);
}

void CCorvaneAddress::SetBounds(WORD maxArea, WORD maxNode)
{
    // A single zero bound clears both: (63, 0) stores 0 and 0, which makes IsValid fail for any
    // address and AreEqual compare values only.
    bool bothSet = maxArea != 0 && maxNode != 0;
    m_maxArea = bothSet ? maxArea : 0;
    m_maxNode = bothSet ? maxNode : 0;
}

BOOL CCorvaneAddress::operator==(WORD value) const
{
    // The temporary has bounds 63 and 1023, so an address with other non-zero bounds, such as 10
    // and 100, never equals a plain word even when the values match.
    CCorvaneAddress other(value, DefaultMaxArea, DefaultMaxNode);
    return AreEqual(this, &other);
}

BOOL CCorvaneAddress::operator==(const CString& text) const
{
    CCorvaneAddress other(text, DefaultMaxArea, DefaultMaxNode);
    return AreEqual(this, &other);
}

BOOL CCorvaneAddress::operator==(const CCorvaneAddress& other) const
{
    return AreEqual(this, &other);
}

BOOL CCorvaneAddress::operator!=(WORD value) const
{
    return !CCorvaneAddress::operator==(value);
}

BOOL CCorvaneAddress::operator!=(const CString& text) const
{
    return !CCorvaneAddress::operator==(text);
}

BOOL CCorvaneAddress::operator!=(const CCorvaneAddress& other) const
{
    return !CCorvaneAddress::operator==(other);
}

void CCorvaneAddress::InitDefaults()
{
    m_value = 0;
    m_maxNode = 0;
    m_maxArea = 0;
}

void CCorvaneAddress::CopyValues(const CCorvaneAddress& other)
{
    m_value = other.m_value;
    m_maxNode = other.m_maxNode;
    m_maxArea = other.m_maxArea;
}

CCorvaneAddress& CCorvaneAddress::operator=(const CString& text)
{
    SetCorvaneAddressTxt(text);
    return *this;
}

CCorvaneAddress& CCorvaneAddress::operator=(WORD value)
{
    m_value = value;
    return *this;
}

CCorvaneAddress& CCorvaneAddress::operator=(const CCorvaneAddress& other)
{
    CopyValues(other);
    return *this;
}

void CCorvaneAddress::SetCorvaneAddressTxt(const CString& text)
{
    if (text.IsEmpty())
    {
        m_value = 0;
        return;
    }
    DWORD area = 0;
    DWORD node = 0;
    bool afterDot = false;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        char c = text[i];
        if (c >= '0' && c <= '9')
        {
            // Digits before the dot build the area and digits after it the node; "1.5" gives area
            // 1, node 5 and value (1 << 10) + 5 = 1029.
            DWORD& number = afterDot ? node : area;
            number = number * 10 + static_cast<DWORD>(c - '0');
        }
        else if (c == '.' && !afterDot)
        {
            afterDot = true;
        }
        else
        {
            // Any other character, or a second dot, abandons the parse and keeps the previous
            // value.
            return;
        }
    }
    m_value = static_cast<WORD>((area << 10) + node);
}

CString CCorvaneAddress::GetCorvaneAddressTxt() const
{
    CString text;
    text.Format("%d.%d", GetCorvaneArea(), GetCorvaneNode());
    return text;
}

void CCorvaneAddress::SetCorvaneArea(WORD area)
{
    m_value = PackAddress(area, GetCorvaneNode());
}

void CCorvaneAddress::SetCorvaneNode(WORD node)
{
    m_value = PackAddress(GetCorvaneArea(), node);
}

BYTE CCorvaneAddress::IsValid() const
{
    WORD area = GetCorvaneArea();
    WORD node = GetCorvaneNode();
    // With both bounds 0 no area can pass, so such an address is never valid.
    return area >= 1 && area <= m_maxArea && node >= 1 && node <= m_maxNode;
}

BYTE CCorvaneAddress::ValidateCorvaneAddress(const CString& text)
{
    return CCorvaneAddress(text, DefaultMaxArea, DefaultMaxNode).IsValid();
}

BYTE CCorvaneAddress::ValidateCorvaneAddress(WORD area, WORD node, WORD maxArea, WORD maxNode)
{
    return CCorvaneAddress(area, node, maxArea, maxNode).IsValid();
}

BYTE CCorvaneAddress::AreEqual(const CCorvaneAddress* a, const CCorvaneAddress* b)
{
    if (a->m_maxArea == 0 || a->m_maxNode == 0 || b->m_maxArea == 0 || b->m_maxNode == 0)
        return a->m_value == b->m_value;
    return a->m_value == b->m_value && a->m_maxNode == b->m_maxNode && a->m_maxArea == b->m_maxArea;
}

void CCorvaneAddress::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // Storing writes the stamp's version 1 and its marker; loading reads into the shared stamp, so
    // GetVersionNumber reflects the most recent load by any instance.
    s_version.Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_value << m_maxNode << m_maxArea;
        return;
    }
    if (s_version.GetVersionNumber() != 1)
        throw new CAppException("CCorvaneAddress Invalid Class Version");
    ar >> m_value >> m_maxNode >> m_maxArea;
}
