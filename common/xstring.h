// CString with segment deletion, search for characters outside a set, and
// whole-file load and save.
#pragma once

#include "platform/afx/afx.h"

#include <cstddef>

class AFX_EXT_CLASS CXString : public CString
{
public:
    CXString() = default;
    CXString(const CXString& other) = default;
    CXString(const CString& text) : CString(text) {}
    CXString(char ch, int repeat) : CString(ch, repeat) {}
    // NULL gives the empty text.
    CXString(const char* text) : CString(text) {}
    CXString(std::nullptr_t) {}
    // Characters outside Windows-1252 become '?'.
    CXString(const wchar_t* text);
    CXString(const char* text, int length) : CString(text, length) {}
    CXString(const unsigned char* text) : CString(text) {}
    ~CXString() = default;

    CXString& operator=(const CXString& other);
    CXString& operator=(const CString& other);
    // NULL gives the empty text.
    CXString& operator=(const char* text);

    // Removes count characters from start on (all from start on when fewer
    // are left); nothing when count is 0 or start is beyond the end.
    void DeleteSegment(DWORD start, DWORD count);
    // The index of the first character not in set; -1 when there is none.
    int FindNotOneOf(const char* set) const;

    // Replaces the text by the file's bytes as they are; 0 (text unchanged)
    // when the file cannot be read.
    BYTE LoadFromFile(const CString& path);
    // Writes the text up to its first NUL with CR LF line ends: LF and a lone
    // CR become CR LF, a CR before CR or LF is dropped. The file is replaced
    // only once completely written. 0 when it cannot be written.
    BYTE SaveToFile(const CString& path) const;
};
