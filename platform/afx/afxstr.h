// CString: a string of 8-bit bytes (Windows-1252) with its length stored.
//
// The length counts embedded NUL bytes; conversions to a C string (operator
// LPCTSTR, comparisons, Find, the Span and Trim functions) stop at the first
// NUL, as the class library's string does. Case changes and case-insensitive
// comparisons are ASCII only; Format prints in the C locale.
#pragma once

#include "platform/afx/afxtypes.h"

#include <cstdarg>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef PASCAL
#define PASCAL
#endif
#ifndef AFX_CDECL
#define AFX_CDECL
#endif
#define AFX_HIDDEN __attribute__((visibility("hidden")))

class CString;

// Formatting arguments: a CString (or a class derived from it) passed to
// Format stands for its C string, as it does in the class library; every other
// argument is passed on unchanged (arrays as pointers).
template <class T> inline auto AfxFormatArg(const T& value)
{
    if constexpr (std::is_base_of_v<CString, T>)
        return static_cast<LPCTSTR>(value);
    else
        return value;
}

class AFX_EXT_CLASS CString
{
public:
    CString() noexcept = default;
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept;
    // A NULL pointer gives an empty string; a value below 0x10000 is taken as a
    // string resource id (MAKEINTRESOURCE) and loaded through LoadString.
    CString(LPCTSTR lpsz);
    CString(const unsigned char* psz);
    CString(LPCTSTR lpch, int nLength);
    CString(TCHAR ch, int nRepeat = 1);
    explicit CString(std::string_view text);
    ~CString();

    int GetLength() const noexcept { return m_nDataLength; }
    BOOL IsEmpty() const noexcept { return m_nDataLength == 0; }
    void Empty();

    TCHAR GetAt(int nIndex) const;
    template <class Index, std::enable_if_t<std::is_integral_v<Index>, int> = 0>
    TCHAR operator[](Index nIndex) const
    {
        return GetAt(static_cast<int>(nIndex));
    }
    void SetAt(int nIndex, TCHAR ch);

    operator LPCTSTR() const noexcept { return m_pchData != nullptr ? m_pchData : ""; }
    LPCTSTR GetString() const noexcept { return *this; }
    // The bytes including embedded NULs.
    std::string_view View() const noexcept
    {
        return std::string_view(*this, static_cast<std::size_t>(m_nDataLength));
    }

    CString& operator=(const CString& stringSrc);
    CString& operator=(CString&& stringSrc) noexcept;
    CString& operator=(LPCTSTR lpsz);
    CString& operator=(const unsigned char* psz);
    CString& operator=(TCHAR ch);

    CString& operator+=(const CString& string);
    CString& operator+=(LPCTSTR lpsz);
    CString& operator+=(TCHAR ch);

    friend AFX_EXT_API CString operator+(const CString& string1, const CString& string2);
    friend AFX_EXT_API CString operator+(const CString& string, LPCTSTR lpsz);
    friend AFX_EXT_API CString operator+(LPCTSTR lpsz, const CString& string);
    friend AFX_EXT_API CString operator+(const CString& string, TCHAR ch);
    friend AFX_EXT_API CString operator+(TCHAR ch, const CString& string);
    // A temporary on the left is appended to in place: a chain such as
    // a + b + c + d copies each piece once.
    friend AFX_EXT_API CString operator+(CString&& string1, const CString& string2);
    friend AFX_EXT_API CString operator+(CString&& string, LPCTSTR lpsz);
    friend AFX_EXT_API CString operator+(CString&& string, TCHAR ch);

    // Byte-wise comparisons of the C strings: < 0, 0 or > 0.
    int Compare(LPCTSTR lpsz) const;
    int CompareNoCase(LPCTSTR lpsz) const;
    int Collate(LPCTSTR lpsz) const;
    int CollateNoCase(LPCTSTR lpsz) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCTSTR lpszCharSet) const;
    CString SpanExcluding(LPCTSTR lpszCharSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew);
    int Remove(TCHAR chRemove);
    int Insert(int nIndex, TCHAR ch);
    int Insert(int nIndex, LPCTSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    // Without argument: white space (space, tab, CR, LF, VT, FF). With a string:
    // any of its characters.
    CString& Trim();
    CString& Trim(TCHAR chTarget);
    CString& Trim(LPCTSTR lpszTargets);
    CString& TrimLeft();
    CString& TrimLeft(TCHAR chTarget);
    CString& TrimLeft(LPCTSTR lpszTargets);
    CString& TrimRight();
    CString& TrimRight(TCHAR chTarget);
    CString& TrimRight(LPCTSTR lpszTargets);

    // Index of the first match, -1 when none.
    int Find(TCHAR ch) const;
    int Find(TCHAR ch, int nStart) const;
    int Find(LPCTSTR lpszSub) const;
    int Find(LPCTSTR lpszSub, int nStart) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR lpszCharSet) const;
    // Next token after iStart; iStart becomes -1 after the last one.
    CString Tokenize(LPCTSTR lpszTokens, int& iStart) const;

    // printf formatting in the C locale. A CString argument stands for its text.
    template <class... Args> void Format(LPCTSTR lpszFormat, const Args&... args)
    {
        FormatPrintf(lpszFormat, AfxFormatArg(args)...);
    }
    // The format is the string resource nFormatID.
    template <class... Args> void Format(UINT nFormatID, const Args&... args)
    {
        CString format;
        format.LoadString(nFormatID);
        FormatPrintf(format, AfxFormatArg(args)...);
    }
    template <class... Args> void AppendFormat(LPCTSTR lpszFormat, const Args&... args)
    {
        AppendFormatPrintf(lpszFormat, AfxFormatArg(args)...);
    }
    void FormatV(LPCTSTR lpszFormat, va_list argList);
    void AppendFormatV(LPCTSTR lpszFormat, va_list argList);
    void FormatPrintf(LPCTSTR lpszFormat, ...);
    void AppendFormatPrintf(LPCTSTR lpszFormat, ...);

    // A buffer of at least nMinBufLength + 1 bytes holding the current text;
    // the length changes only with ReleaseBuffer (-1: up to the first NUL).
    LPTSTR GetBuffer(int nMinBufLength);
    LPTSTR GetBuffer();
    void ReleaseBuffer(int nNewLength = -1);
    LPTSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    LPTSTR LockBuffer();
    void UnlockBuffer();

    // Loads the string resource nID through the hook that the resource layer
    // installs (AfxSetLoadStringHook); FALSE when there is none or no such id.
    BOOL LoadString(UINT nID);

    void swap(CString& other) noexcept;

private:
    void Assign(const char* pch, int nLength);
    void Append(const char* pch, int nLength);
    void Reserve(int nCapacity);

    char* m_pchData = nullptr; // NUL-terminated at m_nDataLength when not null
    int m_nDataLength = 0;
    int m_nAllocLength = 0; // usable bytes before the terminator
};

AFX_EXT_API bool operator==(const CString& s1, const CString& s2);
AFX_EXT_API bool operator==(const CString& s1, LPCTSTR s2);
AFX_EXT_API bool operator==(LPCTSTR s1, const CString& s2);
AFX_EXT_API bool operator==(const CString& s1, TCHAR ch);
AFX_EXT_API bool operator==(TCHAR ch, const CString& s2);
AFX_EXT_API bool operator!=(const CString& s1, const CString& s2);
AFX_EXT_API bool operator!=(const CString& s1, LPCTSTR s2);
AFX_EXT_API bool operator!=(LPCTSTR s1, const CString& s2);
AFX_EXT_API bool operator!=(const CString& s1, TCHAR ch);
AFX_EXT_API bool operator!=(TCHAR ch, const CString& s2);
AFX_EXT_API bool operator<(const CString& s1, const CString& s2);
AFX_EXT_API bool operator<(const CString& s1, LPCTSTR s2);
AFX_EXT_API bool operator<(LPCTSTR s1, const CString& s2);
AFX_EXT_API bool operator>(const CString& s1, const CString& s2);
AFX_EXT_API bool operator>(const CString& s1, LPCTSTR s2);
AFX_EXT_API bool operator>(LPCTSTR s1, const CString& s2);
AFX_EXT_API bool operator<=(const CString& s1, const CString& s2);
AFX_EXT_API bool operator<=(const CString& s1, LPCTSTR s2);
AFX_EXT_API bool operator<=(LPCTSTR s1, const CString& s2);
AFX_EXT_API bool operator>=(const CString& s1, const CString& s2);
AFX_EXT_API bool operator>=(const CString& s1, LPCTSTR s2);
AFX_EXT_API bool operator>=(LPCTSTR s1, const CString& s2);

// Part iSubString of lpszFullString split at chSep; FALSE (and rString
// emptied) when there are fewer parts.
AFX_EXT_API BOOL AFXAPI AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString,
                                            TCHAR chSep = '\n');

// The string-resource hook: returns TRUE and sets rString when nID exists.
using AFX_LOADSTRING_HOOK = BOOL (*)(UINT nID, CString& rString);
// Installs the hook, returns the previous one (NULL: none).
AFX_EXT_API AFX_LOADSTRING_HOOK AfxSetLoadStringHook(AFX_LOADSTRING_HOOK pfnHook);
AFX_EXT_API BOOL AfxLoadString(UINT nID, CString& rString);

// ASCII case folding used by CompareNoCase and the path look-up.
AFX_EXT_API int AfxCompareNoCase(LPCTSTR s1, LPCTSTR s2);

// Windows-1252 <-> UTF-8, for the GUI and for text that leaves the process.
// Characters outside Windows-1252 become '?'.
AFX_EXT_API std::string AfxUtf8FromAnsi(std::string_view ansi);
AFX_EXT_API CString AfxAnsiFromUtf8(std::string_view utf8);
// One UTF-16 code unit or code point to Windows-1252 ('?' when unmappable).
AFX_EXT_API char AfxAnsiFromCodePoint(std::uint32_t codePoint);

template <> struct std::hash<CString>
{
    std::size_t operator()(const CString& string) const noexcept
    {
        return std::hash<std::string_view>()(std::string_view(static_cast<LPCTSTR>(string)));
    }
};
