/*
 * Implements CXString's out-of-line members on top of CString. Conversion and loading build the
 * new text in a std::string first and assign it in one step, so a failed read leaves the earlier
 * text as it was. SaveToFile rewrites the line ends into a separate buffer before opening the file
 * and writes that buffer in a single call.
 */
#include "common/xstring.h"

#include <cstring>
#include <string>

CXString::CXString(const wchar_t* text)
{
    if (text == nullptr)
        return;
    std::string bytes;
    // Each wide character is mapped on its own to its Windows-1252 form or '?'.
    for (; *text != L'\0'; ++text)
        bytes += AfxAnsiFromCodePoint(static_cast<std::uint32_t>(*text));
    // Passing a string_view takes the length from the buffer rather than from a scan for NUL.
    CString::operator=(CString(std::string_view(bytes)));
}

CXString& CXString::operator=(const CXString& other)
{
    CString::operator=(other);
    return *this;
}

CXString& CXString::operator=(const CString& other)
{
    CString::operator=(other);
    return *this;
}

CXString& CXString::operator=(const char* text)
{
    if (text == nullptr)
        Empty();
    else
        CString::operator=(text);
    return *this;
}

void CXString::DeleteSegment(DWORD start, DWORD count)
{
    DWORD length = static_cast<DWORD>(GetLength());
    // start >= length also covers an empty text.
    if (count == 0 || start >= length)
        return;
    // Comparing with length - start means start + count is never formed, so it cannot overflow;
    // for example, length 5, start 4 and count 0xFFFFFFFF clamps count to 1.
    if (count > length - start)
        count = length - start;
    Delete(static_cast<int>(start), static_cast<int>(count));
}

int CXString::FindNotOneOf(const char* set) const
{
    std::size_t setLength = set != nullptr ? std::strlen(set) : 0;
    for (int i = 0; i < GetLength(); ++i)
    {
        // An empty or null set matches nothing, so the first character qualifies.
        if (setLength == 0 || std::memchr(set, GetAt(i), setLength) == nullptr)
            return i;
    }
    return -1;
}

BYTE CXString::LoadFromFile(const CString& path)
{
    std::string contents;
    try
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return 0;
        // Reads in 64 KiB chunks until Read returns 0, so a file of any size is read whole.
        char buffer[65536];
        for (;;)
        {
            UINT got = file.Read(buffer, sizeof(buffer));
            if (got == 0)
                break;
            contents.append(buffer, got);
        }
        file.Close();
    }
    catch (CException* e)
    {
        // MFC exceptions are thrown as pointers and are freed with Delete.
        e->Delete();
        return 0;
    }
    // Assigned only after the whole file is read; the string_view keeps embedded NULs.
    CString::operator=(CString(std::string_view(contents)));
    return 1;
}

BYTE CXString::SaveToFile(const CString& path) const
{
    // The text up to its first NUL, with its line ends made CR LF.
    const char* text = *this;
    // strlen stops at the first NUL, which is where the saved text is cut.
    std::size_t length = std::strlen(text);
    std::string bytes;
    // Leaves room for about one added CR per 16 characters.
    bytes.reserve(length + length / 16);
    for (std::size_t i = 0; i < length; ++i)
    {
        char c = text[i];
        if (c == '\n')
        {
            bytes += "\r\n";
        }
        else if (c == '\r')
        {
            // A CR followed by CR or LF is dropped, and the later character ends the line, so a
            // run such as CR CR CR LF becomes one CR LF.
            char next = i + 1 < length ? text[i + 1] : '\0';
            if (next != '\r' && next != '\n')
                bytes += "\r\n";
        }
        else
        {
            bytes += c;
        }
    }

    CFile file;
    // modeAtomicReplace keeps the earlier file until the write completes.
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary |
                             CFile::modeAtomicReplace))
        return 0;
    try
    {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    }
    catch (CException* e)
    {
        e->Delete();
        // Abort closes the file after the failed write without throwing again.
        file.Abort();
        return 0;
    }
    return 1;
}
