// CDumpContext: the diagnostic output that CObject::Dump writes to (stderr,
// or a file).
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxobject.h"

// Only a pointer to CFile is held here, so a forward declaration is enough.
class CFile;

class AFX_EXT_CLASS CDumpContext
{
public:
    // With no file, output goes to stderr.
    explicit CDumpContext(CFile* pFile = NULL);
    // The depth is only stored and returned here; it starts at 0.
    int GetDepth() const { return m_nDepth; }
    void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }

    CDumpContext& operator<<(LPCTSTR lpsz);
    CDumpContext& operator<<(const CString& string);
    CDumpContext& operator<<(const void* lp);
    CDumpContext& operator<<(const CObject* pOb);
    CDumpContext& operator<<(const CObject& ob);
    CDumpContext& operator<<(BYTE by);
    CDumpContext& operator<<(WORD w);
    CDumpContext& operator<<(int n);
    CDumpContext& operator<<(UINT u);
    CDumpContext& operator<<(LONGLONG n);
    CDumpContext& operator<<(ULONGLONG n);
    CDumpContext& operator<<(double d);
    // Each output line starts with lpszLine, then up to nWidth bytes as two-digit uppercase hex,
    // each preceded by a space.
    void HexDump(LPCTSTR lpszLine, BYTE* pby, int nBytes, int nWidth);
    void Flush();

private:
    void OutputString(LPCTSTR lpsz);
    // The context does not delete this file.
    CFile* m_pFile;
    int m_nDepth = 0;
};

AFX_EXT_DATA extern CDumpContext afxDump;
