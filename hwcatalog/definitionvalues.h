// How the catalogue turns the texts of the router definition file into values.
// Internal to hwcatalog.
#pragma once

#include "hwcatalog/inifile.h"

namespace hwcatalog_detail
{

// A decimal number as the C library's integer conversion reads it: leading
// white space and a sign allowed, reading stops at the first non-digit, no
// digits give 0. Digits beyond 32 bits wrap, so a value above 2147483647
// written in decimal keeps all its 32 bits.
DWORD ParseNumber(LPCTSTR text);

// Router and plughole flags: 1 when the text is exactly "TRUE".
BYTE IsTrueFlag(LPCTSTR text);
// Image, plughole type and switch flags: 1 when the text is exactly "Yes".
BYTE IsYesFlag(LPCTSTR text);

// "<prefix><number>", the key form of the numbered entries (Router1, Port2...).
CString NumberedKey(LPCTSTR prefix, DWORD number);

// Strict readers of one key of one section: a missing section or key throws
// CRouterModelException.
class CDefinitionSection
{
public:
    CDefinitionSection(const CIniFile& file, const CString& section) : m_File(file), m_Section(section) {}

    const CString& GetName() const { return m_Section; }
    LPCTSTR Text(LPCTSTR key) const { return m_File.GetValue(m_Section, key); }
    DWORD Number(LPCTSTR key) const { return ParseNumber(Text(key)); }
    WORD Word(LPCTSTR key) const { return static_cast<WORD>(Number(key)); }
    int Integer(LPCTSTR key) const { return static_cast<int>(Number(key)); }
    BYTE TrueFlag(LPCTSTR key) const { return IsTrueFlag(Text(key)); }
    BYTE YesFlag(LPCTSTR key) const { return IsYesFlag(Text(key)); }

private:
    const CIniFile& m_File;
    CString m_Section;
};

} // namespace hwcatalog_detail
