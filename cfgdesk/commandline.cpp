/*
 * Turns command-line text into CCfgdeskCommandLineInfo state: ParseCommandLineText cuts a line
 * into tokens for ParseParam, which sets switch values and collects free words that GetFirstWord
 * and GetNextWord later walk. ClearPerLine, run for each line, clears only the IP address, the
 * words and the start flags, so the user name, password and feature switches carry over to later
 * lines. CommandLineFromArguments builds such a line from an argument vector.
 */
#include "cfgdesk/commandline.h"

#include <sys/stat.h>
#include <unistd.h>

CCfgdeskCommandLineInfo::CCfgdeskCommandLineInfo()
{
    Reset();
}

CCfgdeskCommandLineInfo::~CCfgdeskCommandLineInfo() = default;

void CCfgdeskCommandLineInfo::Reset()
{
    m_bRegisterOnly = FALSE;
    m_bShowWindow = TRUE;
    m_bBootpEnabled = TRUE;
    m_bTftpEnabled = TRUE;
    m_bSkipHalvorn = FALSE;
    m_bSkipWendle = FALSE;
    m_strUserName.Empty();
    m_strPassword.Empty();
    m_strIPAddress.Empty();
    m_words.RemoveAll();
    m_wordPosition = NULL;
}

void CCfgdeskCommandLineInfo::ClearPerLine()
{
    // A start for an automation client says so on its own line; a later line
    // handed over by a user's start does not, and asks for the window.
    m_bRunEmbedded = FALSE;
    m_bRunAutomated = FALSE;
    m_strIPAddress.Empty();
    m_words.RemoveAll();
    m_wordPosition = NULL;
}

BOOL CCfgdeskCommandLineInfo::GetFirstWord(CString& rWord)
{
    m_wordPosition = m_words.GetHeadPosition();
    return GetNextWord(rWord);
}

BOOL CCfgdeskCommandLineInfo::GetNextWord(CString& rWord)
{
    if (m_wordPosition == NULL)
        return FALSE;
    rWord = m_words.GetNext(m_wordPosition);
    return TRUE;
}

void CCfgdeskCommandLineInfo::ParseParam(LPCTSTR lpszParam, BOOL bFlag, BOOL bLast)
{
    CString strToken(lpszParam);
    CString strUpper = strToken;
    // Matching uses an upper-cased, trimmed copy, while values are cut from strToken so their case
    // stays; an all-blank token is ignored.
    strUpper.MakeUpper();
    strUpper.Trim();
    if (strUpper.IsEmpty())
        return;

    if (!bFlag)
    {
        // A non-switch token starting with '-', even a quoted one, goes to the base class as a
        // flag with its '-' kept.
        if (strToken[0] == '-')
            CCommandLineInfo::ParseParam(strToken, TRUE, bLast);
        else
            m_words.AddTail(strToken);
    }
    else if (strUpper == "NOHALVORN")
        m_bSkipHalvorn = TRUE;
    else if (strUpper == "NOWENDLE")
        m_bSkipWendle = TRUE;
    else
    {
        // Past the two whole-word switches only the first letter decides, so /Verbose acts as /V
        // and /Clear as /C.
        switch (strUpper[0])
        {
        // Tokens apply in order, so "/C /B+" leaves BOOTP on and TFTP off.
        case 'C':
            m_bBootpEnabled = FALSE;
            m_bTftpEnabled = FALSE;
            break;
        case 'V':
            m_bRegisterOnly = TRUE;
            m_bShowWindow = FALSE;
            break;
        case 'B':
        case 'T':
        {
            // Only a second character of '+' or '-' changes the flag; a bare /B or /T does
            // nothing.
            BOOL& rFlag = strUpper[0] == 'B' ? m_bBootpEnabled : m_bTftpEnabled;
            if (strUpper.GetLength() > 1 && strUpper[1] == '+')
                rFlag = TRUE;
            else if (strUpper.GetLength() > 1 && strUpper[1] == '-')
                rFlag = FALSE;
            break;
        }
        case 'U':
            // The value is the rest of the token, so /Uadmin gives admin; a blank would have ended
            // the token before it.
            m_strUserName = strToken.Mid(1);
            break;
        case 'P':
            m_strPassword = strToken.Mid(1);
            break;
        case 'I':
            m_strIPAddress = strToken.Mid(1);
            break;
        default:
            CCommandLineInfo::ParseParam(strToken, TRUE, bLast);
            break;
        }
    }
    if (bLast)
        m_wordPosition = NULL;
}

namespace cfgdesk
{
void ParseCommandLineText(CCfgdeskCommandLineInfo& rInfo, const CString& strLine)
{
    CString strRest = strLine;
    strRest.Trim(" ");
    // Per-line values go first, while the user name, password and switches from earlier lines
    // stay.
    rInfo.ClearPerLine();

    while (!strRest.IsEmpty())
    {
        strRest.TrimLeft(" ");
        if (strRest.IsEmpty())
            break;
        CString strToken;
        BOOL bSwitch = FALSE;
        if (strRest[0] == '"')
        {
            // The quotes are dropped, blanks and '/' inside are kept, and the word is never a
            // switch; an unclosed quote takes the rest of the line.
            strRest = strRest.Mid(1);
            int nEnd = strRest.Find('"');
            if (nEnd < 0)
            {
                strToken = strRest;
                strRest.Empty();
            }
            else
            {
                strToken = strRest.Left(nEnd);
                strRest = strRest.Mid(nEnd + 1);
            }
        }
        else
        {
            // A switch also ends at the next '/', so /C/V gives the two switches C and V.
            if (strRest[0] == '/')
            {
                bSwitch = TRUE;
                strRest = strRest.Mid(1);
            }
            int nEnd = strRest.FindOneOf(" \"\t\r\n/");
            if (nEnd < 0)
                nEnd = strRest.GetLength();
            // A word cannot start at a delimiter other than the blank (a tab or
            // a line end): that character alone is the token, so the loop moves on.
            if (!bSwitch && nEnd == 0)
                nEnd = 1;
            strToken = strRest.Left(nEnd);
            strRest = strRest.Mid(nEnd);
        }
        BOOL bLast = strRest.IsEmpty();
        if (!strToken.IsEmpty())
            rInfo.ParseParam(strToken, bSwitch, bLast);
    }
}

namespace
{
bool IsDirectory(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The line may run in another process (a running instance), so a relative
// path is made absolute here.
std::string CurrentDirectory()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

// A missing file whose directory exists still counts, so /tmp/new.cfg is a path, but /x is not
// unless it exists, because its directory part is '/'.
bool NamesAPath(const std::string& element)
{
    struct stat status;
    if (::stat(element.c_str(), &status) == 0)
        return true;
    size_t slash = element.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    return IsDirectory(element.substr(0, slash));
}
} // namespace

CString CommandLineFromArguments(const std::vector<std::string>& arguments,
                                 std::vector<std::string>* pRejected)
{
    CString strLine;
    for (const std::string& element : arguments)
    {
        if (element.empty())
            continue;
        if (element.find('"') != std::string::npos)
        {
            if (pRejected != nullptr)
                pRejected->push_back(element);
            continue;
        }
        if (!strLine.IsEmpty())
            strLine += ' ';
        // For example, -Uadmin becomes /Uadmin; notes.txt that exists in /home/u becomes
        // "/home/u/notes.txt"; an existing /etc/hosts or a missing plain word stays as written, in
        // quotes.
        if ((element[0] == '/' || element[0] == '-') && !NamesAPath(element))
            strLine += ("/" + element.substr(1)).c_str();
        else if (element[0] != '/' && NamesAPath(element))
            strLine += ("\"" + CurrentDirectory() + "/" + element + "\"").c_str();
        else
            strLine += ("\"" + element + "\"").c_str();
    }
    return strLine;
}
} // namespace cfgdesk
