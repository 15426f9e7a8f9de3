/*
 * Implements CString as a heap buffer of m_nAllocLength characters plus one for the NUL, holding
 * m_nDataLength bytes of text, with a null m_pchData for the freed, empty state. Writes go through
 * Reserve, Assign and Append, which keep the buffer terminated and copy first when the source lies
 * inside this string. Edits that rebuild the text build a separate value and swap it in.
 * Searching, trimming and case changes read the NUL-terminated text, while Replace, Remove and
 * Delete cover all m_nDataLength bytes. Around these sit C-locale formatting, a replaceable
 * string-resource loader and Windows-1252/UTF-8 conversion.
 */
#include "platform/afx/afxstr.h"
#include "platform/afx/afxexcept.h"
#include "platform/afx/afxtext.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <new>
#include <utility>

namespace
{

// The current resource loader; AfxSetLoadStringHook swaps it atomically and each load reads it
// once.
std::atomic<AFX_LOADSTRING_HOOK> loadStringHook{nullptr};

// Throws a memory exception above INT_MAX - 1, so the length plus its NUL still fits in an int.
int ClampLength(std::size_t length)
{
    if (length > static_cast<std::size_t>(INT_MAX - 1))
        AfxThrowMemoryException();
    return static_cast<int>(length);
}

// The six C white-space characters, whatever the locale.
bool IsWhiteSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// The C locale for printf formatting, whatever the process locale is.
locale_t CLocale()
{
    // Created on first use by thread-safe static initialisation and kept for the life of the
    // process.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Formats into a std::string in the C locale.
std::string FormatToString(LPCTSTR lpszFormat, va_list argList)
{
    if (lpszFormat == nullptr)
        return std::string();
    // uselocale changes only this thread's locale, so a decimal comma in the process locale never
    // reaches the output; each return restores the previous locale.
    locale_t previous = uselocale(CLocale());
    char small[256];
    va_list copy;
    // vsnprintf consumes the va_list, so the first pass uses a copy and the original is kept for a
    // second pass.
    va_copy(copy, argList);
    int needed = std::vsnprintf(small, sizeof small, lpszFormat, copy);
    va_end(copy);
    std::string result;
    // A negative count is an encoding error, and the empty string is returned.
    if (needed < 0)
    {
        uselocale(previous);
        return result;
    }
    // Example: 300 needed bytes do not fit the 256-byte buffer, so result is sized 301 for the
    // NUL, formatted again and then cut back to 300.
    if (static_cast<std::size_t>(needed) < sizeof small)
    {
        result.assign(small, static_cast<std::size_t>(needed));
    }
    else
    {
        result.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(result.data(), result.size(), lpszFormat, argList);
        result.resize(static_cast<std::size_t>(needed));
    }
    uselocale(previous);
    return result;
}

// Characters 0x80-0x9F of Windows-1252 (0: not assigned).
const std::uint16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

// ---------------------------------------------------------------------------
// Construction and storage

CString::CString(const CString& stringSrc)
{
    // Copies exactly m_nDataLength bytes, embedded NULs included.
    Assign(stringSrc.m_pchData, stringSrc.m_nDataLength);
}

CString::CString(CString&& stringSrc) noexcept
{
    // Swapping with this fresh object moves the buffer without copying and leaves the source with
    // this object's initial state.
    swap(stringSrc);
}

CString::CString(LPCTSTR lpsz)
{
    // A pointer value below 0x10000 is taken as a string resource id, as MAKEINTRESOURCE values
    // are; a failed load leaves the string empty.
    const auto value = reinterpret_cast<UINT_PTR>(lpsz);
    if (lpsz != nullptr && value < 0x10000)
    {
        LoadString(static_cast<UINT>(value));
        return;
    }
    if (lpsz != nullptr)
        Assign(lpsz, ClampLength(std::strlen(lpsz)));
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCTSTR>(psz)) {}

CString::CString(LPCTSTR lpch, int nLength)
{
    // A null pointer, or a length of zero or less, gives an empty string.
    if (lpch != nullptr && nLength > 0)
        Assign(lpch, nLength);
}

CString::CString(TCHAR ch, int nRepeat)
{
    if (nRepeat > 0)
    {
        // A repeat count of zero or less gives an empty string.
        Reserve(nRepeat);
        std::memset(m_pchData, ch, static_cast<std::size_t>(nRepeat));
        m_nDataLength = nRepeat;
        m_pchData[m_nDataLength] = '\0';
    }
}

CString::CString(std::string_view text)
{
    Assign(text.data(), ClampLength(text.size()));
}

CString::~CString()
{
    // free accepts the null buffer of an empty string.
    std::free(m_pchData);
}

void CString::swap(CString& other) noexcept
{
    std::swap(m_pchData, other.m_pchData);
    std::swap(m_nDataLength, other.m_nDataLength);
    std::swap(m_nAllocLength, other.m_nAllocLength);
}

void CString::Reserve(int nCapacity)
{
    // Nothing is done when the buffer exists and already holds nCapacity characters.
    if (nCapacity <= m_nAllocLength && m_pchData != nullptr)
        return;
    if (nCapacity < 0 || nCapacity > INT_MAX - 1)
        AfxThrowMemoryException();
    // Grow geometrically so that repeated appends stay linear.
    long long grown = std::max<long long>(nCapacity, static_cast<long long>(m_nAllocLength) * 3 / 2);
    grown = std::min<long long>(std::max<long long>(grown, 15), INT_MAX - 1);
    // One byte beyond the capacity is allocated for the NUL, and a new buffer is terminated at
    // once so it reads as empty.
    char* pNew = static_cast<char*>(std::realloc(m_pchData, static_cast<std::size_t>(grown) + 1));
    if (pNew == nullptr)
        AfxThrowMemoryException();
    if (m_pchData == nullptr)
        pNew[0] = '\0';
    m_pchData = pNew;
    m_nAllocLength = static_cast<int>(grown);
}

void CString::Assign(const char* pch, int nLength)
{
    if (nLength <= 0 || pch == nullptr)
    {
        Empty();
        return;
    }
    // realloc and memcpy could free or overwrite text taken from this buffer, so such text is
    // first copied into a separate string, which is swapped in.
    if (m_pchData != nullptr && pch >= m_pchData && pch <= m_pchData + m_nAllocLength)
    {
        // Assignment from a part of this string.
        CString copy(pch, nLength);
        swap(copy);
        return;
    }
    Reserve(nLength);
    std::memcpy(m_pchData, pch, static_cast<std::size_t>(nLength));
    m_nDataLength = nLength;
    m_pchData[m_nDataLength] = '\0';
}

void CString::Append(const char* pch, int nLength)
{
    if (nLength <= 0 || pch == nullptr)
        return;
    // Checked before Reserve, so m_nDataLength + nLength cannot overflow int.
    if (nLength > INT_MAX - 1 - m_nDataLength)
        AfxThrowMemoryException();
    // Appending part of this string, as s += s does, copies the text first because Reserve may
    // move the buffer.
    if (m_pchData != nullptr && pch >= m_pchData && pch <= m_pchData + m_nAllocLength)
    {
        CString copy(pch, nLength);
        Append(copy.m_pchData, copy.m_nDataLength);
        return;
    }
    Reserve(m_nDataLength + nLength);
    std::memcpy(m_pchData + m_nDataLength, pch, static_cast<std::size_t>(nLength));
    m_nDataLength += nLength;
    m_pchData[m_nDataLength] = '\0';
}

// The buffer is freed, not cleared, so an empty string holds no memory.
void CString::Empty()
{
    std::free(m_pchData);
    m_pchData = nullptr;
    m_nDataLength = 0;
    m_nAllocLength = 0;
}

TCHAR CString::GetAt(int nIndex) const
{
    // Index m_nDataLength passes the assertion and reads as the terminating NUL; any index outside
    // the text returns NUL in release builds too.
    ASSERT(nIndex >= 0 && nIndex <= m_nDataLength);
    if (nIndex < 0 || nIndex >= m_nDataLength)
        return '\0';
    return m_pchData[nIndex];
}

void CString::SetAt(int nIndex, TCHAR ch)
{
    ASSERT(nIndex >= 0 && nIndex < m_nDataLength);
    // An out-of-range index changes nothing.
    if (nIndex >= 0 && nIndex < m_nDataLength)
        m_pchData[nIndex] = ch;
}

CString& CString::operator=(const CString& stringSrc)
{
    if (this != &stringSrc)
        Assign(stringSrc.m_pchData, stringSrc.m_nDataLength);
    return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept
{
    if (this != &stringSrc)
    {
        // Moving into a temporary frees this object's old buffer when the temporary dies and
        // leaves the source as a new string.
        CString moved(std::move(stringSrc));
        swap(moved);
    }
    return *this;
}

CString& CString::operator=(LPCTSTR lpsz)
{
    // Copy and swap, so a resource id or a pointer into this string is handled as the constructor
    // handles it.
    CString value(lpsz);
    swap(value);
    return *this;
}

CString& CString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<LPCTSTR>(psz);
}

CString& CString::operator=(TCHAR ch)
{
    Assign(&ch, 1);
    return *this;
}

CString& CString::operator+=(const CString& string)
{
    Append(string.m_pchData, string.m_nDataLength);
    return *this;
}

CString& CString::operator+=(LPCTSTR lpsz)
{
    if (lpsz != nullptr)
        Append(lpsz, ClampLength(std::strlen(lpsz)));
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    Append(&ch, 1);
    return *this;
}

CString operator+(const CString& string1, const CString& string2)
{
    CString result;
    // Reserving the total once saves a second reallocation during the two appends.
    result.Reserve(string1.GetLength() + string2.GetLength());
    result += string1;
    result += string2;
    return result;
}

CString operator+(const CString& string, LPCTSTR lpsz)
{
    CString result(string);
    result += lpsz;
    return result;
}

CString operator+(LPCTSTR lpsz, const CString& string)
{
    CString result(lpsz);
    result += string;
    return result;
}

CString operator+(const CString& string, TCHAR ch)
{
    CString result(string);
    result += ch;
    return result;
}

CString operator+(TCHAR ch, const CString& string)
{
    CString result(ch);
    result += string;
    return result;
}

CString operator+(CString&& string1, const CString& string2)
{
    // The rvalue overloads append to the temporary's own buffer and move it out, so a chain like a
    // + b + c keeps growing one buffer.
    string1 += string2;
    return std::move(string1);
}

CString operator+(CString&& string, LPCTSTR lpsz)
{
    string += lpsz;
    return std::move(string);
}

CString operator+(CString&& string, TCHAR ch)
{
    string += ch;
    return std::move(string);
}

// ---------------------------------------------------------------------------
// Comparison

int AfxCompareNoCase(LPCTSTR s1, LPCTSTR s2)
{
    // A null string compares like an empty one.
    if (s1 == nullptr)
        s1 = "";
    if (s2 == nullptr)
        s2 = "";
    for (;; ++s1, ++s2)
    {
        // The unsigned cast makes bytes above 0x7F sort after ASCII.
        const auto c1 = static_cast<unsigned char>(AfxToLowerAscii(*s1));
        const auto c2 = static_cast<unsigned char>(AfxToLowerAscii(*s2));
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
        // Both strings ended together, so they are equal.
        if (c1 == 0)
            return 0;
    }
}

int CString::Compare(LPCTSTR lpsz) const
{
    // strcmp stops at the first NUL, so bytes after an embedded NUL take no part; the result is
    // folded to -1, 0 or 1.
    const int result = std::strcmp(*this, lpsz != nullptr ? lpsz : "");
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCTSTR lpsz) const
{
    return AfxCompareNoCase(*this, lpsz);
}

int CString::Collate(LPCTSTR lpsz) const
{
    // Collation is plain byte order here, whatever the locale.
    return Compare(lpsz);
}

int CString::CollateNoCase(LPCTSTR lpsz) const
{
    return CompareNoCase(lpsz);
}

bool operator==(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) == 0;
}
bool operator==(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) == 0;
}
bool operator==(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) == 0;
}
bool operator==(const CString& s1, TCHAR ch)
{
    // Equal to a character only when the string is exactly that one byte.
    return s1.GetLength() == 1 && s1.GetAt(0) == ch;
}
bool operator==(TCHAR ch, const CString& s2)
{
    return s2 == ch;
}
bool operator!=(const CString& s1, const CString& s2)
{
    return !(s1 == s2);
}
bool operator!=(const CString& s1, LPCTSTR s2)
{
    return !(s1 == s2);
}
bool operator!=(LPCTSTR s1, const CString& s2)
{
    return !(s1 == s2);
}
bool operator!=(const CString& s1, TCHAR ch)
{
    return !(s1 == ch);
}
bool operator!=(TCHAR ch, const CString& s2)
{
    return !(s2 == ch);
}
bool operator<(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) < 0;
}
bool operator<(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) < 0;
}
bool operator<(LPCTSTR s1, const CString& s2)
{
    // Swapping the operands flips the test instead of building a CString from lpsz.
    return s2.Compare(s1) > 0;
}
bool operator>(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) > 0;
}
bool operator>(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) > 0;
}
bool operator>(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) < 0;
}
bool operator<=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) <= 0;
}
bool operator<=(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) <= 0;
}
bool operator<=(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) >= 0;
}
bool operator>=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) >= 0;
}
bool operator>=(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) >= 0;
}
bool operator>=(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) <= 0;
}

// ---------------------------------------------------------------------------
// Extraction

CString CString::Mid(int nFirst) const
{
    // Counts from nFirst to the end, with a negative nFirst counting from 0.
    return Mid(nFirst, m_nDataLength - std::max(nFirst, 0));
}

CString CString::Mid(int nFirst, int nCount) const
{
    // Negative arguments become 0 and the count is cut to what remains: "hello".Mid(3, 10) gives
    // "lo".
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst >= m_nDataLength)
        return CString();
    if (nCount > m_nDataLength - nFirst)
        nCount = m_nDataLength - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    // A count of at least the length returns a copy of the whole string.
    if (nCount >= m_nDataLength)
        return *this;
    return CString(m_pchData + m_nDataLength - nCount, nCount);
}

CString CString::SpanIncluding(LPCTSTR lpszCharSet) const
{
    // strspn counts the leading characters that are in the set:
    // "123abc".SpanIncluding("0123456789") gives "123", and a null set gives an empty result.
    return Left(static_cast<int>(std::strspn(*this, lpszCharSet != nullptr ? lpszCharSet : "")));
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const
{
    // strcspn counts the characters before the first one in the set, so a null set keeps the whole
    // C string.
    return Left(static_cast<int>(std::strcspn(*this, lpszCharSet != nullptr ? lpszCharSet : "")));
}

// ---------------------------------------------------------------------------
// Changing the text. Case changes and reversal work on the C string, as the
// class library's do; the rest on every byte.

CString& CString::MakeUpper()
{
    // Stops at the first NUL; a null buffer is simply empty.
    for (char* p = m_pchData; p != nullptr && *p != '\0'; ++p)
        *p = AfxToUpperAscii(*p);
    return *this;
}

CString& CString::MakeLower()
{
    for (char* p = m_pchData; p != nullptr && *p != '\0'; ++p)
        *p = AfxToLowerAscii(*p);
    return *this;
}

CString& CString::MakeReverse()
{
    // Reverses only up to the first NUL, leaving any bytes after it in place.
    if (m_pchData != nullptr)
        std::reverse(m_pchData, m_pchData + std::strlen(m_pchData));
    return *this;
}

int CString::Replace(TCHAR chOld, TCHAR chNew)
{
    int count = 0;
    // Replacing a character by itself reports no changes.
    if (chOld == chNew)
        return 0;
    // Scans all m_nDataLength bytes, past any embedded NUL.
    for (int i = 0; i < m_nDataLength; ++i)
    {
        if (m_pchData[i] == chOld)
        {
            m_pchData[i] = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    const std::size_t oldLength = lpszOld != nullptr ? std::strlen(lpszOld) : 0;
    if (oldLength == 0 || m_nDataLength == 0)
        return 0;
    if (lpszNew == nullptr)
        lpszNew = "";
    const std::string_view oldText(lpszOld, oldLength);
    // Copied because lpszNew may point into this string, which is replaced below.
    const std::string newText(lpszNew); // may point into this string
    const std::string_view text = View();
    std::string result;
    int count = 0;
    std::size_t position = 0;
    for (;;)
    {
        // Matches are taken left to right without overlap: replacing "aa" by "b" in "aaa" gives
        // "ba" with a count of 1.
        const std::size_t found = text.find(oldText, position);
        if (found == std::string_view::npos)
            break;
        result.append(text.substr(position, found - position));
        result.append(newText);
        position = found + oldLength;
        ++count;
    }
    // Without a match the buffer is left untouched.
    if (count == 0)
        return 0;
    result.append(text.substr(position));
    CString replaced(result);
    swap(replaced);
    return count;
}

int CString::Remove(TCHAR chRemove)
{
    int kept = 0;
    for (int i = 0; i < m_nDataLength; ++i)
    {
        // Compacts in place: kept bytes slide down over removed ones, then the text is cut at
        // kept.
        if (m_pchData[i] != chRemove)
            m_pchData[kept++] = m_pchData[i];
    }
    const int removed = m_nDataLength - kept;
    m_nDataLength = kept;
    if (m_pchData != nullptr)
        m_pchData[m_nDataLength] = '\0';
    return removed;
}

int CString::Insert(int nIndex, TCHAR ch)
{
    return Insert(nIndex, CString(ch));
}

int CString::Insert(int nIndex, LPCTSTR pstr)
{
    if (pstr == nullptr || *pstr == '\0')
        return m_nDataLength;
    // An out-of-range index inserts at the start or the end; the new length is returned.
    nIndex = std::clamp(nIndex, 0, m_nDataLength);
    std::string result(View());
    result.insert(static_cast<std::size_t>(nIndex), pstr);
    CString inserted(result);
    swap(inserted);
    return m_nDataLength;
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    // Nothing happens for a count of zero or less, or for an index at or past the end; a larger
    // count is cut to the remaining text.
    if (nCount > 0 && nIndex < m_nDataLength)
    {
        nCount = std::min(nCount, m_nDataLength - nIndex);
        // Moves the tail together with its NUL: "hello".Delete(1, 2) moves "lo" and the NUL, three
        // bytes, and leaves "hlo".
        std::memmove(m_pchData + nIndex, m_pchData + nIndex + nCount,
                     static_cast<std::size_t>(m_nDataLength - nIndex - nCount) + 1);
        m_nDataLength -= nCount;
    }
    return m_nDataLength;
}

namespace
{
// Trimming looks at the C string: a NUL ends the text that is trimmed, and
// trailing characters are cut together with whatever follows the NUL.
template <class Test> int TrimmedLeftCount(const char* text, Test isTarget)
{
    int count = 0;
    // Counts leading target characters, never past the NUL.
    while (text[count] != '\0' && isTarget(text[count]))
        ++count;
    return count;
}

template <class Test> int TrimmedRightEnd(const char* text, Test isTarget)
{
    int end = -1; // start of the trailing run, -1 when none
    // Each non-target resets the run, so only a run that reaches the NUL counts: "ab  x " gives 5
    // and "ab" gives -1.
    for (int i = 0; text[i] != '\0'; ++i)
    {
        if (isTarget(text[i]))
        {
            if (end < 0)
                end = i;
        }
        else
        {
            end = -1;
        }
    }
    return end;
}
} // namespace

CString& CString::TrimLeft()
{
    const int count = TrimmedLeftCount(*this, IsWhiteSpace);
    Delete(0, count);
    return *this;
}

CString& CString::TrimLeft(TCHAR chTarget)
{
    const int count = TrimmedLeftCount(*this, [chTarget](char ch) { return ch == chTarget; });
    Delete(0, count);
    return *this;
}

CString& CString::TrimLeft(LPCTSTR lpszTargets)
{
    // A null or empty set trims nothing.
    if (lpszTargets == nullptr || *lpszTargets == '\0')
        return *this;
    const int count =
        TrimmedLeftCount(*this, [lpszTargets](char ch) { return std::strchr(lpszTargets, ch) != nullptr; });
    Delete(0, count);
    return *this;
}

CString& CString::TrimRight()
{
    const int end = TrimmedRightEnd(*this, IsWhiteSpace);
    if (end >= 0)
        Delete(end, m_nDataLength - end);
    return *this;
}

CString& CString::TrimRight(TCHAR chTarget)
{
    const int end = TrimmedRightEnd(*this, [chTarget](char ch) { return ch == chTarget; });
    if (end >= 0)
        Delete(end, m_nDataLength - end);
    return *this;
}

CString& CString::TrimRight(LPCTSTR lpszTargets)
{
    if (lpszTargets == nullptr || *lpszTargets == '\0')
        return *this;
    const int end =
        TrimmedRightEnd(*this, [lpszTargets](char ch) { return std::strchr(lpszTargets, ch) != nullptr; });
    if (end >= 0)
        Delete(end, m_nDataLength - end);
    return *this;
}

CString& CString::Trim()
{
    // Trimming the right first leaves fewer bytes for the left trim to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(TCHAR chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(LPCTSTR lpszTargets)
{
    return TrimRight(lpszTargets).TrimLeft(lpszTargets);
}

// ---------------------------------------------------------------------------
// Searching (in the C string)

int CString::Find(TCHAR ch) const
{
    return Find(ch, 0);
}

int CString::Find(TCHAR ch, int nStart) const
{
    const char* text = *this;
    // The length is that of the C string, so a character after an embedded NUL is never found.
    const int length = static_cast<int>(std::strlen(text));
    if (nStart < 0)
        nStart = 0;
    // Searching for NUL, or from at or past the end, finds nothing.
    if (nStart >= length || ch == '\0')
        return -1;
    const char* found = std::strchr(text + nStart, ch);
    return found != nullptr ? static_cast<int>(found - text) : -1;
}

int CString::Find(LPCTSTR lpszSub) const
{
    return Find(lpszSub, 0);
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    if (lpszSub == nullptr)
        return -1;
    const char* text = *this;
    const int length = static_cast<int>(std::strlen(text));
    if (nStart < 0)
        nStart = 0;
    // nStart equal to the length is allowed, so an empty substring is found there.
    if (nStart > length)
        return -1;
    const char* found = std::strstr(text + nStart, lpszSub);
    return found != nullptr ? static_cast<int>(found - text) : -1;
}

int CString::ReverseFind(TCHAR ch) const
{
    const char* text = *this;
    const char* found = std::strrchr(text, ch);
    // strrchr would find the terminator itself when asked for NUL, so that case gives -1.
    return (found != nullptr && ch != '\0') ? static_cast<int>(found - text) : -1;
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    if (lpszCharSet == nullptr)
        return -1;
    const char* text = *this;
    const char* found = std::strpbrk(text, lpszCharSet);
    return found != nullptr ? static_cast<int>(found - text) : -1;
}

CString CString::Tokenize(LPCTSTR lpszTokens, int& iStart) const
{
    // A negative iStart means the tokens are used up.
    if (iStart < 0)
        return CString();
    // With no separators, the rest of the text from iStart is returned as one token; at the end
    // iStart becomes -1.
    if (lpszTokens == nullptr || *lpszTokens == '\0')
    {
        if (iStart < m_nDataLength)
            return Mid(iStart);
        iStart = -1;
        return CString();
    }
    const char* text = *this;
    const int length = static_cast<int>(std::strlen(text));
    if (iStart < length)
    {
        // Leading separators are skipped, the token runs to the next separator, and iStart moves
        // past it. Example with ",": "a,,b" yields "a" (iStart 2), then "b" (iStart 5), then an
        // empty string with iStart -1.
        const int begin = iStart + static_cast<int>(std::strspn(text + iStart, lpszTokens));
        if (begin < length)
        {
            const int count = static_cast<int>(std::strcspn(text + begin, lpszTokens));
            iStart = begin + count + 1;
            return Mid(begin, count);
        }
    }
    iStart = -1;
    return CString();
}

// ---------------------------------------------------------------------------
// Formatting

void CString::FormatV(LPCTSTR lpszFormat, va_list argList)
{
    // Formatting into a separate string first keeps arguments that point into this string valid
    // while they are read.
    CString result(FormatToString(lpszFormat, argList));
    swap(result);
}

void CString::AppendFormatV(LPCTSTR lpszFormat, va_list argList)
{
    const std::string text = FormatToString(lpszFormat, argList);
    // The text is formatted in full before Append, so an argument that points into this string is
    // read before the buffer can move.
    Append(text.data(), ClampLength(text.size()));
}

void CString::FormatPrintf(LPCTSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    FormatV(lpszFormat, argList);
    va_end(argList);
}

void CString::AppendFormatPrintf(LPCTSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    AppendFormatV(lpszFormat, argList);
    va_end(argList);
}

// ---------------------------------------------------------------------------
// Buffer access

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0)
        nMinBufLength = 0;
    // The capacity never drops below the current text, and Reserve adds the byte for the NUL.
    Reserve(std::max(nMinBufLength, m_nDataLength));
    if (nMinBufLength > m_nDataLength)
    {
        // Bytes beyond the text read as NUL, so ReleaseBuffer(-1) finds the end.
        std::memset(m_pchData + m_nDataLength, 0,
                    static_cast<std::size_t>(nMinBufLength - m_nDataLength) + 1);
    }
    return m_pchData;
}

LPTSTR CString::GetBuffer()
{
    return GetBuffer(0);
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (m_pchData == nullptr)
        return;
    // -1 takes the length from the first NUL, searched only within the allocation.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<std::size_t>(m_nAllocLength)));
    // A length beyond the allocation is cut to it before the NUL is written.
    nNewLength = std::min(nNewLength, m_nAllocLength);
    m_nDataLength = nNewLength;
    m_pchData[m_nDataLength] = '\0';
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    // GetBuffer zero-fills any growth, so the new length reads as NULs until the caller writes
    // them.
    GetBuffer(nNewLength);
    m_nDataLength = nNewLength;
    m_pchData[m_nDataLength] = '\0';
    return m_pchData;
}

void CString::FreeExtra()
{
    // An empty text frees the buffer altogether.
    if (m_nDataLength == 0)
    {
        Empty();
        return;
    }
    // The copy is sized for the length, though Reserve never allocates fewer than 15 characters.
    if (m_nAllocLength > m_nDataLength)
    {
        CString copy(m_pchData, m_nDataLength);
        swap(copy);
    }
}

LPTSTR CString::LockBuffer()
{
    return GetBuffer(0);
}

// Nothing to undo: LockBuffer only returns the buffer.
void CString::UnlockBuffer() {}

// ---------------------------------------------------------------------------
// Resources

AFX_LOADSTRING_HOOK AfxSetLoadStringHook(AFX_LOADSTRING_HOOK pfnHook)
{
    // Returns the previous hook so a caller can restore or chain it; nullptr turns loading off.
    return loadStringHook.exchange(pfnHook);
}

BOOL AfxLoadString(UINT nID, CString& rString)
{
    AFX_LOADSTRING_HOOK hook = loadStringHook.load();
    CString loaded;
    // Loading into a separate string means that with no hook, or when the hook fails, rString
    // keeps its old value and FALSE is returned.
    if (hook == nullptr || !hook(nID, loaded))
        return FALSE;
    rString = std::move(loaded);
    return TRUE;
}

BOOL CString::LoadString(UINT nID)
{
    CString loaded;
    if (!AfxLoadString(nID, loaded))
        return FALSE;
    // On failure this string is unchanged.
    swap(loaded);
    return TRUE;
}

BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep)
{
    if (lpszFullString == nullptr)
        return FALSE;
    // Skips iSubString separators: "a;b;c" with 1 and ';' gives "b", while asking for 3 empties
    // rString and returns FALSE.
    while (iSubString-- > 0)
    {
        lpszFullString = std::strchr(lpszFullString, chSep);
        // A NUL separator cannot divide the text, so only substring 0, the whole string, exists.
        if (lpszFullString == nullptr || chSep == '\0')
        {
            rString.Empty();
            return FALSE;
        }
        ++lpszFullString;
    }
    const char* end = chSep != '\0' ? std::strchr(lpszFullString, chSep) : nullptr;
    const std::size_t length =
        end == nullptr ? std::strlen(lpszFullString) : static_cast<std::size_t>(end - lpszFullString);
    rString = CString(lpszFullString, ClampLength(length));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Character sets

char AfxAnsiFromCodePoint(std::uint32_t codePoint)
{
    // ASCII and 0xA0-0xFF map to the same byte; other code points are searched among the table's
    // assigned entries, and anything else becomes '?'.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (int i = 0; i < 32; ++i)
    {
        if (windows1252High[i] != 0 && windows1252High[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::string AfxUtf8FromAnsi(std::string_view ansi)
{
    std::string utf8;
    utf8.reserve(ansi.size());
    for (char ch : ansi)
    {
        const auto byte = static_cast<unsigned char>(ch);
        std::uint32_t codePoint = byte;
        // Bytes 0x80-0x9F take their table code point, and an unassigned one keeps its byte value.
        if (byte >= 0x80 && byte < 0xA0)
            codePoint = windows1252High[byte - 0x80] != 0 ? windows1252High[byte - 0x80] : byte;
        // Table code points are 16-bit, so at most three UTF-8 bytes are needed; byte 0xE9, for
        // example, becomes 0xC3 0xA9.
        if (codePoint < 0x80)
        {
            utf8 += static_cast<char>(codePoint);
        }
        else if (codePoint < 0x800)
        {
            utf8 += static_cast<char>(0xC0 | (codePoint >> 6));
            utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        else
        {
            utf8 += static_cast<char>(0xE0 | (codePoint >> 12));
            utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    return utf8;
}

CString AfxAnsiFromUtf8(std::string_view utf8)
{
    std::string ansi;
    ansi.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size())
    {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        std::uint32_t codePoint = 0;
        // The lead byte gives the number of continuation bytes and its payload bits; a stray
        // continuation byte or any of 0xF8-0xFF becomes '?'.
        if (lead < 0x80)
        {
            codePoint = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            codePoint = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            codePoint = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            extra = 3;
            codePoint = lead & 0x07;
        }
        else
        {
            ansi += '?';
            ++i;
            continue;
        }
        // For a multi-byte lead, the last continuation byte must lie inside the text.
        bool wellFormed = i + static_cast<std::size_t>(extra) < utf8.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; wellFormed && k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            // Each continuation byte must match 10xxxxxx and adds six bits; a bad one turns only
            // the lead byte into '?', and decoding restarts at the next byte.
            if ((next & 0xC0) != 0x80)
                wellFormed = false;
            else
                codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (!wellFormed)
        {
            ansi += '?';
            ++i;
            continue;
        }
        // Example: 0xC3 0xA9 decodes to 0xE9 and comes out as the single byte 0xE9; a code point
        // with no Windows-1252 byte becomes '?'.
        ansi += AfxAnsiFromCodePoint(codePoint);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return CString(ansi);
}
