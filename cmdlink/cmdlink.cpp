/*
 * Runs the command-line client that drives the configurator through OLE Automation. InitInstance
 * rebuilds and parses the command line into a queue of keyword rows with their parameter text,
 * then either shows the dialog (window mode) or runs the queue at once; both paths release the
 * connection and return FALSE, so no message loop runs. RunCommandQueue opens the dispatch
 * connection once per run and ContinueQueue executes the commands in order. After a command that
 * leaves a router script running, WaitForScript polls while sleeping; in window mode control
 * returns instead, and PollScriptDone with bContinue TRUE resumes the queue once the host is idle.
 * Failures go to stderr and are OR-ed into m_dwResult, which ExitInstance turns into the exit
 * status.
 */
#include "cmdlink/cmdlink.h"

#include "cmdlink/cmdlinkdlg.h"
#include "cmdlink/resource.h"
#include "platform/win/win.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
// A DWORD setting of the client, else the default.
DWORD ReadSetting(LPCTSTR lpszName, DWORD dwDefault)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kCmdlinkSettingsKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return dwDefault;
    DWORD dwValue = 0;
    DWORD dwType = 0;
    DWORD dwSize = sizeof dwValue;
    LONG result =
        RegQueryValueEx(hKey, lpszName, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &dwSize);
    RegCloseKey(hKey);
    // The stored value is used only when the query succeeds, the type is REG_DWORD and exactly
    // four bytes came back. A missing key or value, or a value of another type, gives the default.
    return result == ERROR_SUCCESS && dwType == REG_DWORD && dwSize == sizeof dwValue ? dwValue : dwDefault;
}

CString LoadText(UINT nID)
{
    CString strText;
    strText.LoadString(nID);
    return strText;
}

// InvokeHelper takes its argument type list as a byte pointer. The VTS_ constants are strings, so
// VTS_BSTR VTS_BSTR, for example, concatenates into a list for two string arguments.
const BYTE* Params(const char* lpszParams)
{
    return reinterpret_cast<const BYTE*>(lpszParams);
}

// Why a file the host is to read cannot be read; empty when it can.
CString UnreadableFileReason(const CString& strFile)
{
    if (strFile.IsEmpty())
        return "no file name given";
    // On failure, access has set errno, and strerror turns it into the text of the reason.
    if (::access(strFile, R_OK) == 0)
        return CString();
    CString strReason;
    strReason.Format("cannot read \"%s\": %s", static_cast<LPCTSTR>(strFile), std::strerror(errno));
    return strReason;
}

// Why a file the host is to write cannot be written; empty when it can.
CString UnwritableFileReason(const CString& strFile)
{
    if (strFile.IsEmpty())
        return "no output file name given";
    int nError = 0;
    // An existing file needs write permission. Otherwise the directory must allow creating entries
    // (write and search). For example, "out/list.txt" checks "out", "list.txt" checks "." and
    // "/list.txt" checks "/".
    if (::access(strFile, F_OK) == 0)
    {
        if (::access(strFile, W_OK) != 0)
            nError = errno;
    }
    else
    {
        const int nSlash = strFile.ReverseFind('/');
        const CString strDirectory = nSlash < 0    ? CString(".")
                                     : nSlash == 0 ? CString("/")
                                                   : strFile.Left(nSlash);
        if (::access(strDirectory, W_OK | X_OK) != 0)
            nError = errno;
    }
    if (nError == 0)
        return CString();
    CString strReason;
    strReason.Format("cannot write \"%s\": %s", static_cast<LPCTSTR>(strFile), std::strerror(nError));
    return strReason;
}

// The first reason of the list that is not empty.
CString FirstReason(std::initializer_list<CString> reasons)
{
    // Every reason in the list is computed before this loop runs, so the order of the list only
    // decides which failure is reported.
    for (const CString& strReason : reasons)
        if (!strReason.IsEmpty())
            return strReason;
    return CString();
}
} // namespace

CString DescribeAutomationFailure(SCODE sc, const CString& strDescription)
{
    CString strWords;
    // Known SCODEs get fixed words. Otherwise the server's own description is preferred, then
    // ipc::DescribeError. The code always follows as eight hex digits, cast through DWORD so that
    // a negative SCODE prints unsigned.
    switch (sc)
    {
    case REGDB_E_CLASSNOTREG:
    case CO_E_CLASSSTRING:
        strWords = "the configurator's automation object is not registered (cfgdesk /V registers it)";
        break;
    case CO_E_SERVER_EXEC_FAILURE:
        strWords = "the configurator could not be started";
        break;
    case RPC_E_DISCONNECTED:
        strWords = "the configurator ended or closed the connection";
        break;
    default:
        if (sc == HRESULT_FROM_WIN32(ERROR_TIMEOUT))
            strWords = "the configurator did not answer in time";
        else if (!strDescription.IsEmpty())
            strWords = strDescription;
        else
            strWords = ipc::DescribeError(sc).c_str();
        break;
    }
    CString strText;
    strText.Format("%s (error 0x%08lX)", static_cast<LPCTSTR>(strWords),
                   static_cast<unsigned long>(static_cast<DWORD>(sc)));
    return strText;
}

DWORD GetScriptPollInterval()
{
    // Sleep takes milliseconds, so the default interval is 6 seconds. With the default limit of
    // 101 polls, WaitForScript waits for up to about 606 seconds.
    return ReadSetting("ScriptPollInterval", 6000);
}

DWORD GetScriptPollLimit()
{
    return ReadSetting("ScriptPollLimit", 101);
}

CCmdlinkApp* GetCmdlinkApp()
{
    // Valid only while the running application object is a CCmdlinkApp.
    return static_cast<CCmdlinkApp*>(AfxGetApp());
}

CCmdlinkApp::CCmdlinkApp(const CmdlinkVariant& variant) : CWinApp(variant.lpszProgramName), m_variant(variant)
{
}

CCmdlinkApp::~CCmdlinkApp() = default;

BOOL CCmdlinkApp::InitInstance()
{
    // OLE has to be initialised before any dispatch connection; without it the program ends at
    // once.
    if (!AfxOleInit())
        return FALSE;
    ResetState();
    // argv[0] is skipped when present, and the remaining arguments are joined into one line, so
    // parsing and the usage text see the same text.
    m_strCommandLine =
        RebuildCommandLine(std::vector<std::string>(__argv + (__argc > 0 ? 1 : 0), __argv + __argc));
    ParseCommandLine(m_strCommandLine);
    Enable3dControls();
    m_pDialog = std::make_unique<CCmdlinkDlg>();

    if (m_bWindowMode)
    {
        // The user starts the commands from the dialog.
        m_pMainWnd = m_pDialog.get();
        m_pDialog->DoModal();
        m_pMainWnd = nullptr;
        // The connection is released as soon as the dialog closes.
        ReleaseConnection();
    }
    else
    {
        RunCommandQueue();
        ReleaseConnection();
    }
    // No message loop: the program ends with its result word.
    return FALSE;
}

int CCmdlinkApp::ExitInstance()
{
    // The status is taken before ResetState clears m_dwResult; swapping these two steps would
    // always exit with the status of a zero result.
    const int nStatus = ExitStatusOfResult(m_dwResult);
    ReleaseConnection();
    m_pDialog.reset();
    ResetState();
    CWinApp::ExitInstance();
    return nStatus;
}

void CCmdlinkApp::ResetState()
{
    // m_bLocked, m_nWaitCursors and the connection are not touched here.
    m_commandKeywords.clear();
    m_commandParameters.clear();
    m_bWindowMode = FALSE;
    m_bKeepConnection = FALSE;
    m_bRunning = FALSE;
    m_nNextCommand = 0;
    m_dwResult = 0;
    m_bSyntaxValid = TRUE;
}

void CCmdlinkApp::ParseCommandLine(const CString& strLine)
{
    CmdlinkToken token;
    int nStart = 0;
    int nStop = 0;
    while (GetNextCommand(strLine, nStart, token, nStop))
    {
        // The next search starts where the previous command stopped.
        nStart = nStop;
        const int nRow = FindKeyword(m_variant, token.strKeyword);
        if (nRow < 0)
        {
            // An unknown keyword marks the line invalid and is not queued; the remaining commands
            // are still parsed, so every bad keyword sets its bit.
            m_bSyntaxValid = FALSE;
            m_dwResult |= RESULT_UNKNOWN_KEYWORD;
            continue;
        }
        // Window mode applies to the whole run, wherever /WINDOW appears on the line.
        if (nRow == KW_WINDOW)
            m_bWindowMode = TRUE;
        const int nRequired = GetCommandTable()[nRow].nParameters;
        // A row with no required parameters skips the count check. A mismatch is flagged, but the
        // command is still queued, so indices stay aligned with the line.
        if (nRequired > 0 && static_cast<int>(SplitParameters(token.strParameters).size()) != nRequired)
        {
            m_bSyntaxValid = FALSE;
            m_dwResult |= RESULT_PARAMETER_COUNT;
        }
        m_commandKeywords.push_back(nRow);
        m_commandParameters.push_back(token.strParameters);
    }
}

BOOL CCmdlinkApp::IsConnected() const
{
    // A driver object without a dispatch pointer counts as not connected.
    return m_pConnection != nullptr && m_pConnection->m_lpDispatch != nullptr;
}

void CCmdlinkApp::SetStatusText(LPCTSTR lpszText)
{
    // In queue mode the dialog object exists but has no window, so status text is dropped.
    if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr)
    {
        m_pDialog->SetDlgItemText(IDC_CURRENT_ACTION, lpszText);
        m_pDialog->UpdateWindow();
    }
}

void CCmdlinkApp::RunCommandQueue()
{
    // An invalid line or an empty queue only shows the usage; an empty line leaves m_dwResult at
    // 0.
    if (!m_bSyntaxValid || m_commandKeywords.empty())
    {
        AfxMessageBox(FormatUsage(m_variant, m_strCommandLine), MB_OK);
        return;
    }
    // A new connection is made only when no run is active; a call during a run just goes on with
    // the queue.
    if (!m_bRunning)
    {
        ReleaseConnection();
        m_pConnection = std::make_unique<COleDispatchDriver>();
        BeginWaitCursor();
        SetStatusText(LoadText(IDS_LOADING));
        COleException error;
        if (!m_pConnection->CreateDispatch(m_variant.lpszProgId, &error))
        {
            std::fprintf(stderr, "%s: cannot reach the configurator through %s: %s\n",
                         m_variant.lpszProgramName, m_variant.lpszProgId,
                         static_cast<LPCTSTR>(DescribeAutomationFailure(error.m_sc, error.m_strDescription)));
            EndWaitCursor();
            m_pConnection.reset();
            SetStatusText(" ");
            AfxMessageBox("Could not create automation object required.", MB_OK);
            m_dwResult |= RESULT_AUTOMATION_FAILED;
            return;
        }
        EndWaitCursor();
        m_bRunning = TRUE;
        m_nNextCommand = 0;
    }
    ContinueQueue();
}

void CCmdlinkApp::ContinueQueue()
{
    while (m_nNextCommand < GetQueueLength())
    {
        // The index moves on before the command runs, so m_nNextCommand - 1 names the running
        // command in WaitForScript and PollScriptDone.
        const int nCommand = m_nNextCommand++;
        if (ExecuteCommand(nCommand))
        {
            // In window mode the dialog's timer polls and goes on.
            if (m_bWindowMode)
                return;
            WaitForScript();
        }
    }
    // Reached only once every queued command has been taken.
    EndRun();
}

void CCmdlinkApp::WaitForScript()
{
    const DWORD dwLimit = GetScriptPollLimit();
    const DWORD dwInterval = GetScriptPollInterval();
    // Each poll sleeps first and passes bContinue FALSE, because this loop's caller,
    // ContinueQueue, moves on to the next command itself.
    for (DWORD nPoll = 0; nPoll < dwLimit; ++nPoll)
    {
        ::Sleep(dwInterval);
        if (PollScriptDone(FALSE))
            return;
    }
    // The script still runs: the next command starts anyway.
    CString strReason;
    strReason.Format("a router script is still running after %lu polls; the next command starts anyway",
                     static_cast<unsigned long>(dwLimit));
    ReportCommandFailure(m_nNextCommand - 1, strReason);
    // Wait cursors left open by the running command are closed so they do not pile up.
    while (m_nWaitCursors > 0)
    {
        EndWaitCursor();
        --m_nWaitCursors;
    }
}

void CCmdlinkApp::EndRun()
{
    m_bRunning = FALSE;
    // /WINDOW and /LOCK set m_bKeepConnection, so the connection outlives the run.
    if (!m_bKeepConnection)
    {
        SetStatusText(LoadText(IDS_CLOSING));
        if (IsConnected())
            ReleaseConnection();
        else
        {
            ::MessageBeep(MB_ICONINFORMATION);
            m_pConnection.reset();
        }
    }
    SetStatusText(" ");
}

void CCmdlinkApp::ReleaseConnection()
{
    if (m_pConnection != nullptr)
    {
        m_pConnection->ReleaseDispatch();
        m_pConnection.reset();
    }
}

BOOL CCmdlinkApp::PollScriptDone(BOOL bContinue)
{
    // No active run counts as done, and a pending /LOCK message box holds the poll at not done.
    if (!m_bRunning)
        return TRUE;
    if (m_bLocked)
        return FALSE;
    if (m_pConnection != nullptr)
    {
        BOOL bScriptRunning = FALSE;
        try
        {
            if (IsConnected())
                m_pConnection->GetProperty(DISPID_SCRIPT_IN_PROGRESS, VT_BOOL, &bScriptRunning);
        }
        catch (CException* e)
        {
            // A failed property read is reported and treated as idle; ReportAutomationError also
            // clears m_bRunning.
            ReportAutomationError(e, m_nNextCommand - 1);
            e->Delete();
            bScriptRunning = FALSE;
        }
        if (bScriptRunning)
            return FALSE;
    }
    // The host is idle.
    while (m_nWaitCursors > 0)
    {
        EndWaitCursor();
        --m_nWaitCursors;
    }
    // Only the dialog-driven path resumes the queue from here.
    if (bContinue)
        ContinueQueue();
    return TRUE;
}

CString CCmdlinkApp::GetTelnetDirectory() const
{
    CString strDirectory;
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kConfiguratorKey, 0, KEY_QUERY_VALUE, &hKey) == ERROR_SUCCESS)
    {
        DWORD dwType = 0;
        DWORD dwSize = 0;
        // The first query only learns the size. The buffer gets one extra zero byte, so the text
        // ends even when the stored value has no terminator.
        if (RegQueryValueEx(hKey, "InstallPath", nullptr, &dwType, nullptr, &dwSize) == ERROR_SUCCESS &&
            dwType == REG_SZ)
        {
            std::vector<char> buffer(dwSize + 1, '\0');
            if (RegQueryValueEx(hKey, "InstallPath", nullptr, &dwType,
                                reinterpret_cast<LPBYTE>(buffer.data()), &dwSize) == ERROR_SUCCESS)
                strDirectory = buffer.data();
        }
        RegCloseKey(hKey);
    }
    // The result always ends in '/', and falls back to "./" when no install path is stored.
    if (strDirectory.IsEmpty())
        return "./";
    return strDirectory + "/";
}

void CCmdlinkApp::ReportCommandFailure(int nCommand, const CString& strReason) const
{
    CString strCommand;
    // The command prefix is added only for a valid index, giving "<program>: /<keyword>
    // <parameters>: <reason>", or no prefix otherwise.
    if (nCommand >= 0 && nCommand < GetQueueLength())
    {
        strCommand.Format("/%s", GetCommandTable()[m_commandKeywords[nCommand]].lpszKeyword);
        if (!m_commandParameters[nCommand].IsEmpty())
            strCommand += " " + m_commandParameters[nCommand];
        strCommand += ": ";
    }
    std::fprintf(stderr, "%s: %s%s\n", m_variant.lpszProgramName, static_cast<LPCTSTR>(strCommand),
                 static_cast<LPCTSTR>(strReason));
}

CString CCmdlinkApp::FindFailureReason(int nKeyword, const std::vector<CString>& slots) const
{
    CString strReason;
    // The slots have already had 'void' emptied and are padded to five. Local files are checked
    // before the host is blamed, and optional output files only when given.
    switch (nKeyword)
    {
    case KW_LOAD:
        strReason.Format("the configurator could not load configuration \"%s\" of router \"%s\" (no such "
                         "router or configuration in its catalogue)",
                         static_cast<LPCTSTR>(slots[1]), static_cast<LPCTSTR>(slots[0]));
        return strReason;
    case KW_LOAD_IP:
    case KW_EDIT:
    case KW_TELNET_IP:
        strReason.Format("no configuration at the address %s", static_cast<LPCTSTR>(slots[0]));
        return strReason;
    case KW_SCRIPT:
        strReason = FirstReason({UnreadableFileReason(slots[0]),
                                 slots[1].IsEmpty() ? CString() : UnwritableFileReason(slots[1]),
                                 slots[2].IsEmpty() ? CString() : UnwritableFileReason(slots[2])});
        if (strReason.IsEmpty())
            strReason.Format("no configuration at the address %s, or the configurator refused the script",
                             static_cast<LPCTSTR>(slots[3]));
        return strReason;
    case KW_LIST_IP:
        strReason = FirstReason({slots[1].IsEmpty() ? CString() : UnwritableFileReason(slots[1]),
                                 UnwritableFileReason(slots[2])});
        if (strReason.IsEmpty())
            strReason.Format("no configuration at the address %s, or a router script is still running",
                             static_cast<LPCTSTR>(slots[0]));
        return strReason;
    case KW_CONVERT:
        strReason = FirstReason({UnreadableFileReason(slots[0]), UnwritableFileReason(slots[1])});
        if (strReason.IsEmpty())
            strReason =
                "the configurator could not convert it (not a configuration image, or a router script "
                "is still running)";
        return strReason;
    default:
        return "the configurator refused the command";
    }
}

void CCmdlinkApp::ReportAutomationError(CException* pException, int nCommand)
{
    // Open wait cursors are closed first so the message boxes below do not appear under a wait
    // cursor.
    while (m_nWaitCursors > 0)
    {
        EndWaitCursor();
        --m_nWaitCursors;
    }
    CString strMessage;
    if (auto* pDispatch = dynamic_cast<COleDispatchException*>(pException))
    {
        // The server's own code is preferred; the SCODE is used when that code is 0.
        const long nCode =
            pDispatch->m_wCode != 0 ? pDispatch->m_wCode : static_cast<long>(pDispatch->m_scError);
        strMessage.Format(
            "OLE Automation error when calling the Orrindel Router Configurator.\r\nApplication %s "
            "generated error code %d [%X]\n%s\nDo you want more help?",
            pDispatch->m_strSource, nCode, nCode, pDispatch->m_strDescription);
        CString strReason;
        strReason.Format("the configurator reported an error: %s (%s, code %ld)",
                         static_cast<LPCTSTR>(pDispatch->m_strDescription),
                         static_cast<LPCTSTR>(pDispatch->m_strSource), nCode);
        ReportCommandFailure(nCommand, strReason);
        if (AfxMessageBox(strMessage, MB_YESNO) == IDYES)
        {
            CWnd helpOwner;
            helpOwner.WinHelp(pDispatch->m_dwHelpContext, HELP_CONTEXT);
        }
    }
    else
    {
        // Process returns an SCODE for any CException. Its description is used only when the
        // exception is a COleException.
        const SCODE sc = COleException::Process(pException);
        auto* pOleException = dynamic_cast<COleException*>(pException);
        ReportCommandFailure(nCommand, DescribeAutomationFailure(sc, pOleException != nullptr
                                                                         ? pOleException->m_strDescription
                                                                         : CString()));
        strMessage.Format(
            "Error during automation of the Orrindel Router Configurator.\r\nException status code "
            "reported=%08lx",
            static_cast<unsigned long>(static_cast<DWORD>(sc)));
        AfxMessageBox(strMessage, MB_OK);
    }
    // Any automation error ends the run and sets the failure bit.
    m_bRunning = FALSE;
    m_dwResult |= RESULT_AUTOMATION_FAILED;
}

BOOL CCmdlinkApp::ExecuteCommand(int nCommand)
{
    // An out-of-range index does nothing and asks for no wait.
    if (nCommand < 0 || nCommand >= GetQueueLength())
        return FALSE;
    const int nKeyword = m_commandKeywords[nCommand];
    const CmdlinkCommandRow& row = GetCommandTable()[nKeyword];
    const CString& strParameters = m_commandParameters[nCommand];
    CString strStatus;
    strStatus.Format("%s: %s", row.lpszKeyword, strParameters);

    std::vector<CString> slots;
    if (row.nParameters > 0)
    {
        slots = SplitParameters(strParameters);
        // A literal 'void' stands for an empty argument. The resize that follows keeps slots[0] to
        // slots[4] valid for every command, including those without parameters.
        for (CString& slot : slots)
            if (slot == "'void'")
                slot.Empty();
    }
    slots.resize(5);

    // Commands that do not call the host.
    if (nKeyword == KW_WINDOW)
    {
        // /WINDOW only keeps the connection. /LOCK also sets m_bLocked while its message box is
        // open, so polls report not done until it closes.
        m_bKeepConnection = TRUE;
        return FALSE;
    }
    if (nKeyword == KW_LOCK)
    {
        m_bKeepConnection = TRUE;
        m_bLocked = TRUE;
        AfxMessageBox(IDS_LOCKED, MB_OK);
        m_bLocked = FALSE;
        return FALSE;
    }
    // Every command below needs a live connection; without one it is skipped silently.
    if (!IsConnected())
        return FALSE;

    COleDispatchDriver& host = *m_pConnection;
    try
    {
        switch (nKeyword)
        {
        case KW_SHOW:
        case KW_HIDE:
            host.InvokeHelper(DISPID_SET_VISIBLE, DISPATCH_METHOD, VT_EMPTY, nullptr, Params(VTS_BOOL),
                              nKeyword == KW_SHOW ? TRUE : FALSE);
            return FALSE;
        case KW_LOAD:
        case KW_LOAD_IP:
        case KW_SCRIPT:
        case KW_LIST_IP:
        case KW_TELNET_IP:
        {
            SetStatusText(strStatus);
            BeginWaitCursor();
            // The cursor is counted before the call, so that an exception path can close it
            // through ReportAutomationError.
            ++m_nWaitCursors;
            BOOL bResult = FALSE;
            if (nKeyword == KW_LOAD)
                host.InvokeHelper(DISPID_LOAD_ROUTER, DISPATCH_METHOD, VT_BOOL, &bResult,
                                  Params(VTS_BSTR VTS_BSTR), static_cast<LPCTSTR>(slots[0]),
                                  static_cast<LPCTSTR>(slots[1]));
            else if (nKeyword == KW_LOAD_IP)
                host.InvokeHelper(DISPID_LOAD_ROUTER_IP_ADDRESS, DISPATCH_METHOD, VT_BOOL, &bResult,
                                  Params(VTS_BSTR), static_cast<LPCTSTR>(slots[0]));
            else if (nKeyword == KW_SCRIPT)
                host.InvokeHelper(DISPID_SCRIPT_ROUTER, DISPATCH_METHOD, VT_BOOL, &bResult,
                                  Params(VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR),
                                  static_cast<LPCTSTR>(slots[0]), static_cast<LPCTSTR>(slots[1]),
                                  static_cast<LPCTSTR>(slots[2]), static_cast<LPCTSTR>(slots[3]),
                                  static_cast<LPCTSTR>(slots[4]));
            else if (nKeyword == KW_LIST_IP)
                host.InvokeHelper(DISPID_GET_ROUTER_LISTING, DISPATCH_METHOD, VT_BOOL, &bResult,
                                  Params(VTS_BSTR VTS_BSTR VTS_BSTR), static_cast<LPCTSTR>(slots[0]),
                                  static_cast<LPCTSTR>(slots[1]), static_cast<LPCTSTR>(slots[2]));
            else
            {
                // The three telnet files are built from string resources in the install directory
                // and run through the script method, with the address fourth and an empty fifth
                // argument.
                const CString strDirectory = GetTelnetDirectory();
                const CString strBase = strDirectory + LoadText(IDS_TELNET_BASE_NAME);
                const CString strScript = strBase + LoadText(IDS_TELNET_SCRIPT_EXT);
                const CString strLog = strBase + LoadText(IDS_TELNET_LOG_EXT);
                const CString strSram = strBase + LoadText(IDS_TELNET_SRAM_EXT);
                host.InvokeHelper(DISPID_SCRIPT_ROUTER, DISPATCH_METHOD, VT_BOOL, &bResult,
                                  Params(VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR),
                                  static_cast<LPCTSTR>(strScript), static_cast<LPCTSTR>(strLog),
                                  static_cast<LPCTSTR>(strSram), static_cast<LPCTSTR>(slots[0]), "");
            }
            // On failure, the row's bit is set, the reason is reported and this command's cursor
            // is closed.
            if (!bResult)
            {
                m_dwResult |= row.dwFailureBit;
                ReportCommandFailure(nCommand, FindFailureReason(nKeyword, slots));
                EndWaitCursor();
                --m_nWaitCursors;
                return FALSE;
            }
            BOOL bScriptRunning = FALSE;
            // TRUE, which asks the caller to wait, only when the host reports a script still
            // running.
            host.GetProperty(DISPID_SCRIPT_IN_PROGRESS, VT_BOOL, &bScriptRunning);
            if (bScriptRunning)
                return TRUE; // the wait cursor stays until a poll finds the host idle
            EndWaitCursor();
            --m_nWaitCursors;
            return FALSE;
        }
        case KW_CONVERT:
        case KW_EDIT:
        {
            // Convert and edit show no cursor and never ask for a wait.
            BOOL bResult = FALSE;
            if (nKeyword == KW_CONVERT)
                host.InvokeHelper(DISPID_CONVERT_SRAM_TO_TEXT, DISPATCH_METHOD, VT_BOOL, &bResult,
                                  Params(VTS_BSTR VTS_BSTR), static_cast<LPCTSTR>(slots[0]),
                                  static_cast<LPCTSTR>(slots[1]));
            else
                host.InvokeHelper(DISPID_EDIT_ROUTER_IP_ADDRESS, DISPATCH_METHOD, VT_BOOL, &bResult,
                                  Params(VTS_BSTR), static_cast<LPCTSTR>(slots[0]));
            if (!bResult)
            {
                m_dwResult |= row.dwFailureBit;
                ReportCommandFailure(nCommand, FindFailureReason(nKeyword, slots));
            }
            return FALSE;
        }
        case KW_CMD:
        {
            SetStatusText(strStatus);
            BeginWaitCursor();
            ++m_nWaitCursors;
            long nIgnored = 0;
            // The returned number is not used; the call's only result is whether it throws.
            host.InvokeHelper(DISPID_NEW_COMMAND_LINE, DISPATCH_METHOD, VT_I4, &nIgnored, Params(VTS_BSTR),
                              static_cast<LPCTSTR>(slots[0]));
            EndWaitCursor();
            --m_nWaitCursors;
            return FALSE;
        }
        case KW_MARKLOADED:
            host.InvokeHelper(DISPID_MARK_ROUTER_AS_LOADED, DISPATCH_METHOD, VT_EMPTY, nullptr,
                              Params(VTS_BSTR VTS_BSTR), static_cast<LPCTSTR>(slots[0]),
                              static_cast<LPCTSTR>(slots[1]));
            return FALSE;
        default:
            return FALSE;
        }
    }
    catch (CException* e)
    {
        // The error is reported and deleted, and the command asks for no wait.
        ReportAutomationError(e, nCommand);
        e->Delete();
    }
    return FALSE;
}
