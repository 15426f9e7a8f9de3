/*
 * Runtime type information and bodies of the two exception classes; CXFileException turns its
 * cause into text for a message box.
 */
#include "common/appexception.h"

#include "platform/win/prompter.h"

IMPLEMENT_DYNAMIC(CAppException, CException)
IMPLEMENT_DYNAMIC(CXFileException, CFileException)

CAppException::CAppException(const CString& text) : m_strMessage(text) {}

CXFileException::CXFileException() : CFileException(CFileException::none, -1) {}

CString CXFileException::GetCauseText(int cause)
{
    // The texts of CFileException's causes 1 to 14; nothing for "none" or an unknown cause.
    if (cause < CFileException::generic || cause > CFileException::endOfFile)
        return CString();
    // Qualified so that the base class's static lookup is called rather than this same-named one.
    return CString(CFileException::GetCauseText(cause));
}

void CXFileException::DisplayMsg(CString name)
{
    CString text = "File " + name + " Error : " + GetCauseText(m_cause);
    AfxMessageBox(text, MB_OK);
}
