#include "common/appexception.h"

#include "platform/win/prompter.h"

IMPLEMENT_DYNAMIC(CAppException, CException)
IMPLEMENT_DYNAMIC(CXFileException, CFileException)

CAppException::CAppException(const CString& text) : m_strMessage(text) {}

CXFileException::CXFileException() : CFileException(CFileException::none, -1) {}

CString CXFileException::GetCauseText(int cause)
{
    // Indexed by the cause of CFileException (1 to 14).
    static const char* const causeTexts[] = {
        "An unspecified error occurred.",
        "The file could not be located.",
        "All or part of the path is invalid.",
        "The permitted number of open files was exceeded.",
        "The file could not be accessed.",
        "There was an attempt to use an invalid file handle.",
        "The current working directory cannot be removed.",
        "There are no more directory entries.",
        "There was an error trying to set the file pointer.",
        "There was a hardware error.",
        "SHARE.EXE was not loaded, or a shared region was locked.",
        "There was an attempt to lock a region that was already locked.",
        "The disk is full.",
        "The end of file was reached.",
    };
    constexpr int causeCount = static_cast<int>(sizeof(causeTexts) / sizeof(causeTexts[0]));
    if (cause < 1 || cause > causeCount)
        return CString();
    return CString(causeTexts[cause - 1]);
}

void CXFileException::DisplayMsg(CString name)
{
    CString text = "File " + name + " Error : " + GetCauseText(m_cause);
    AfxMessageBox(text, MB_OK);
}
