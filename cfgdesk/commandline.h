// The host's command-line grammar: switches after '/', quoted words, free
// words; and the words of a Linux argument vector turned into such a line.
#pragma once

#include "platform/ui/winapp.h"

#include <string>
#include <vector>

class CCfgdeskCommandLineInfo : public CCommandLineInfo
{
public:
    CCfgdeskCommandLineInfo();
    ~CCfgdeskCommandLineInfo() override;

    void ParseParam(LPCTSTR lpszParam, BOOL bFlag, BOOL bLast) override;
    // Every value back to its default.
    virtual void Reset();
    // Only the values that belong to one line: the IP address, the words and
    // how the line's start was made (by an automation client or a user).
    virtual void ClearPerLine();

    CString GetUserName() const { return m_strUserName; }
    CString GetPassword() const { return m_strPassword; }
    CString GetIPAddress() const { return m_strIPAddress; }
    // Walk the free words in order; FALSE when there is none (left).
    BOOL GetFirstWord(CString& rWord);
    BOOL GetNextWord(CString& rWord);

    BOOL m_bRegisterOnly = FALSE;
    BOOL m_bShowWindow = TRUE;
    BOOL m_bBootpEnabled = TRUE;
    BOOL m_bTftpEnabled = TRUE;
    // Start-up chords as switches: /NOHALVORN and /NOWENDLE keep that plug-in
    // from loading (they belong to the start, not to one line).
    BOOL m_bSkipHalvorn = FALSE;
    BOOL m_bSkipWendle = FALSE;

private:
    CString m_strUserName;
    CString m_strPassword;
    CString m_strIPAddress;
    CStringList m_words;
    POSITION m_wordPosition = NULL;
};

namespace cfgdesk
{
// Cuts the line into tokens and hands each to rInfo.ParseParam, after
// ClearPerLine: blanks at both ends go; a double quote starts a word that
// runs to the next double quote; otherwise the token runs to a blank, tab,
// line end, double quote or '/', and is a switch when it started with '/'
// (dropped). Empty tokens are skipped.
void ParseCommandLineText(CCfgdeskCommandLineInfo& rInfo, const CString& strLine);

// The command line of a Linux argument vector (without the program): an
// element that starts with '/' or '-' is a switch ('/' and the rest) unless
// it names a path (it exists, or its directory part is an existing directory
// other than '/'); every other element is a word in double quotes, a
// relative path made absolute from the current directory. An element
// that holds a double quote cannot be written in the grammar: it is left out
// and named in rRejected.
CString CommandLineFromArguments(const std::vector<std::string>& arguments,
                                 std::vector<std::string>* pRejected = nullptr);
} // namespace cfgdesk
