// The automation client: turns the commands of its command line into calls
// on the host's automation object, waits while the host runs a router
// script, and ends with its result word. Both builds (cmdlink1, cmdlink0)
// are this class with another variant.
//
// Settings under HKEY_CURRENT_USER "Software\RouterConfig\Cmdlink":
// "ScriptPollInterval" (ms between two polls of a running script, default
// 6000) and "ScriptPollLimit" (polls before the next command starts anyway,
// default 101).
#pragma once

#include "cmdlink/commandtable.h"
#include "platform/ui/ui.h"

#include <memory>
#include <vector>

class CCmdlinkDlg;

inline constexpr const char* kCmdlinkSettingsKey = "Software\\RouterConfig\\Cmdlink";
// The configurator's key: its "InstallPath" holds the telnet script files.
inline constexpr const char* kConfiguratorKey =
    "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";

// Dispatch ids of the host's members that the client calls.
enum : DISPID
{
    DISPID_SCRIPT_IN_PROGRESS = 4,
    DISPID_SET_VISIBLE = 6,
    DISPID_LOAD_ROUTER = 7,
    DISPID_SCRIPT_ROUTER = 8,
    DISPID_LOAD_ROUTER_IP_ADDRESS = 10,
    DISPID_EDIT_ROUTER_IP_ADDRESS = 13,
    DISPID_GET_ROUTER_LISTING = 14,
    DISPID_CONVERT_SRAM_TO_TEXT = 15,
    DISPID_NEW_COMMAND_LINE = 17,
    DISPID_MARK_ROUTER_AS_LOADED = 19,
};

class CCmdlinkApp : public CWinApp
{
public:
    explicit CCmdlinkApp(const CmdlinkVariant& variant);
    ~CCmdlinkApp() override;

    BOOL InitInstance() override;
    // The exit status of the result word (ExitStatusOfResult).
    int ExitInstance() override;

    // Empties the queue and clears window mode, keep connection, running,
    // next command and the result word; syntax valid becomes TRUE.
    void ResetState();
    // Parses the text into the queue.
    void ParseCommandLine(const CString& strLine);
    // Runs the queued commands (see the class comment).
    void RunCommandQueue();
    // Executes one command; TRUE when it left a router script running.
    BOOL ExecuteCommand(int nCommand);
    // TRUE when no script holds the run any more; then a run held by a script
    // goes on with its next command (bContinue) or leaves that to the caller.
    BOOL PollScriptDone(BOOL bContinue = TRUE);
    // Releases and deletes the automation connection, if any.
    void ReleaseConnection();
    // Writes the current action into the dialog, when its window exists.
    void SetStatusText(LPCTSTR lpszText);

    const CmdlinkVariant& GetVariant() const { return m_variant; }
    void SetVariant(const CmdlinkVariant& variant) { m_variant = variant; }
    DWORD GetResult() const { return m_dwResult; }
    int GetQueueLength() const { return static_cast<int>(m_commandKeywords.size()); }

    // The queue, in command-line order.
    std::vector<int> m_commandKeywords;
    std::vector<CString> m_commandParameters;
    BOOL m_bWindowMode = FALSE;
    BOOL m_bSyntaxValid = TRUE;
    BOOL m_bKeepConnection = FALSE;
    BOOL m_bRunning = FALSE;
    BOOL m_bLocked = FALSE;
    int m_nNextCommand = 0;
    DWORD m_dwResult = 0;
    // The command line as given (the usage message shows it).
    CString m_strCommandLine;
    std::unique_ptr<COleDispatchDriver> m_pConnection;
    std::unique_ptr<CCmdlinkDlg> m_pDialog;

protected:
    // Runs the queue from the next command to its end, then ends the run.
    void ContinueQueue();
    // Sleeps and polls while a script runs, at most the poll limit.
    void WaitForScript();
    void EndRun();
    BOOL IsConnected() const;
    // The directory of the telnet script files, with its trailing '/'.
    CString GetTelnetDirectory() const;
    // Reports an automation failure of a call (message box, and a line on
    // standard error naming the command) and stops the run.
    void ReportAutomationError(CException* pException, int nCommand);
    // Writes "<program>: /KEYWORD PARAMETERS: <reason>" on standard error.
    void ReportCommandFailure(int nCommand, const CString& strReason) const;
    // Why a call that answered FALSE failed, as far as the client can tell.
    CString FindFailureReason(int nKeyword, const std::vector<CString>& slots) const;

private:
    CmdlinkVariant m_variant;
    int m_nWaitCursors = 0;
};

// A failure of the automation transport in words, its code beside them:
// "the configurator did not answer in time (error 0x800705B4)".
CString DescribeAutomationFailure(SCODE sc, const CString& strDescription);

// The client's settings (see above).
DWORD GetScriptPollInterval();
DWORD GetScriptPollLimit();

CCmdlinkApp* GetCmdlinkApp();
