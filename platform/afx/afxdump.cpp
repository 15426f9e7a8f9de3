/*
 * Formats diagnostic values as text. Most operator<< overloads build a string with CString::Format
 * and pass it to OutputString. OutputString writes to the CFile given at construction, or to
 * stderr when there is none. CObject values format themselves through Dump, and Flush targets the
 * same destination as the output.
 */
#include "platform/afx/afxdump.h"
#include "platform/afx/afxfile.h"

#include <cstdio>
#include <cstring>

// The global context is built with no file, so everything streamed to it goes to stderr.
CDumpContext afxDump;

CDumpContext::CDumpContext(CFile* pFile) : m_pFile(pFile) {}

void CDumpContext::OutputString(LPCTSTR lpsz)
{
    if (lpsz == NULL)
        lpsz = "(null)";
    if (m_pFile != NULL)
        m_pFile->Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
    else
        std::fputs(lpsz, stderr);
}

void CDumpContext::Flush()
{
    if (m_pFile != NULL)
        m_pFile->Flush();
    else
        std::fflush(stderr);
}

CDumpContext& CDumpContext::operator<<(LPCTSTR lpsz)
{
    OutputString(lpsz);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const CString& string)
{
    OutputString(string);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const void* lp)
{
    CString text;
    // Prints a $ followed by the C library's %p form of the address.
    text.Format("$%p", lp);
    OutputString(text);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject* pOb)
{
    if (pOb == NULL)
        OutputString("NULL");
    else
        pOb->Dump(*this);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject& ob)
{
    return *this << &ob;
}

CDumpContext& CDumpContext::operator<<(BYTE by)
{
    return *this << static_cast<UINT>(by);
}

CDumpContext& CDumpContext::operator<<(WORD w)
{
    return *this << static_cast<UINT>(w);
}

CDumpContext& CDumpContext::operator<<(int n)
{
    CString text;
    text.Format("%d", n);
    OutputString(text);
    return *this;
}

CDumpContext& CDumpContext::operator<<(UINT u)
{
    CString text;
    text.Format("%u", u);
    OutputString(text);
    return *this;
}

CDumpContext& CDumpContext::operator<<(LONGLONG n)
{
    CString text;
    text.Format("%lld", static_cast<long long>(n));
    OutputString(text);
    return *this;
}

CDumpContext& CDumpContext::operator<<(ULONGLONG n)
{
    CString text;
    text.Format("%llu", static_cast<unsigned long long>(n));
    OutputString(text);
    return *this;
}

CDumpContext& CDumpContext::operator<<(double d)
{
    CString text;
    text.Format("%g", d);
    OutputString(text);
    return *this;
}

void CDumpContext::HexDump(LPCTSTR lpszLine, BYTE* pby, int nBytes, int nWidth)
{
    // A zero or negative width falls back to 16 bytes per line. With nBytes 20 and nWidth 8 the
    // loop prints three lines of 8, 8 and 4 bytes, and nBytes of 0 or less prints nothing.
    if (nWidth <= 0)
        nWidth = 16;
    for (int offset = 0; offset < nBytes; offset += nWidth)
    {
        CString line(lpszLine);
        for (int i = offset; i < nBytes && i < offset + nWidth; ++i)
            line.AppendFormat(" %02X", pby[i]);
        line += "\n";
        OutputString(line);
    }
}
