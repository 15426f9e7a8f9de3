// The application's own exceptions: a message carrier and a file exception
// that reports itself in a message box.
#pragma once

#include "platform/afx/afx.h"

// Thrown as a pointer to a new object; the catcher reads m_strMessage and
// deletes the exception with Delete().
class AFX_EXT_CLASS CAppException : public CException
{
    DECLARE_DYNAMIC(CAppException)

public:
    explicit CAppException(const CString& text);
    ~CAppException() override = default;

    CString m_strMessage;
};

class AFX_EXT_CLASS CXFileException : public CFileException
{
    DECLARE_DYNAMIC(CXFileException)

public:
    // Cause none, operating-system error -1, no file name.
    CXFileException();
    ~CXFileException() override = default;

    // Shows "File <name> Error : <cause text>" with an OK button. The name
    // shown is the argument, not the file name kept in the exception.
    void DisplayMsg(CString name);

    // The text shown for a cause; empty for a cause outside the known ones.
    static CString GetCauseText(int cause);
};
