// The script engine: one telnet session to a router with the compiled script
// that drives it, run verb by verb on the GUI thread.
//
// A session view derives from its form view first and from the engine
// second, implements the pure slots (received text, state text, script end)
// and sets itself as the owner once its window exists: verbs set their timers
// 64 and 65 on that window, and the view passes every WM_TIMER to OnTimer.
#pragma once

#include "ambrel/sessions/telnetclient.h"
#include "common/errorlist.h"
#include "platform/afx/afx.h"

#include <vector>

class CConfigurationContext;
class CView;
class CVerbBase;
class CVerbLABEL;

// The registered message sent to the main window when a script starts and
// when it stops.
#define QRV_OLEAPP_CHANGE_MESSAGE "WM_QRV_OLEAPP_CHANGE"

// The registry value (under the configurator's key) that holds the telnet
// port; 23 when it is not there.
#define AMBREL_TELNET_PORT_VALUE "Telnet Port"
UINT GetTelnetPort();

// Reads a whole script file; lone LF line ends become CR LF, so that scripts
// saved on this system compile as those written with CR LF do. FALSE when the
// file cannot be read, is no plain file or is larger than 16 MB.
BOOL ReadScriptFile(const CString& path, CString& text);

// Engine modes.
enum ScriptEngineMode : int
{
    SCRIPT_MODE_IDLE = 0,
    SCRIPT_MODE_RECORDING = 1,
    SCRIPT_MODE_RUNNING = 2,
    SCRIPT_MODE_INTERACTIVE = 3,
    SCRIPT_MODE_RUNNING_RECORDING = 4,
};

// Run states.
enum ScriptRunState : int
{
    SCRIPT_STOPPED = 5,
    SCRIPT_STOPPED_CONNECTED = 6,
    SCRIPT_RUNNING = 7,
};

// State numbers shown through UpdateStateText.
enum ScriptShownState : int
{
    SCRIPT_STATE_PARSING = 4,
    SCRIPT_STATE_IDLE = 5,
    SCRIPT_STATE_CONNECTED = 6,
    SCRIPT_STATE_REPLAY = 7,
    SCRIPT_STATE_TX = 8,
    SCRIPT_STATE_RX = 9,
    SCRIPT_STATE_RUN = 10,
};

// Step codes of CVerbBase::ActionVerb and the run loop.
enum VerbStep : int
{
    VERB_DONE = 10,
    VERB_MOVED_ON = 11,
    VERB_WAITING = 12,
    VERB_FAILED = 13,
};

// One label of the compiled script: its LABEL verb and that verb's index.
struct CScriptLabel
{
    CVerbLABEL* pVerb;
    int nIndex;
};

class CTelnetScriptEngine : public CTelnetClient
{
public:
    explicit CTelnetScriptEngine(CView* pOwner = NULL);
    ~CTelnetScriptEngine() override;

    CView* GetOwner() const { return m_pOwner; }
    void SetOwner(CView* pOwner) { m_pOwner = pOwner; }
    CConfigurationContext* GetDocument() const;

    // ---- Session
    BOOL Connect(const CString& address);
    BOOL ConnectTo(const CString& address, UINT nPort);
    BOOL Disconnect();
    BOOL SendLine(const CString& text);
    BOOL IsSessionOpen() const { return GetState() == TELNET_STATE_OPEN; }

    // ---- Compiling
    BOOL CompileScript(const CString& text, const CString& name);
    BOOL Compile(const CString& text, const CString& name);
    int ScanLine(const CString& text, CString& line, int& position, int& lineNumber);
    int SplitCommand(const CString& line, int lineNumber, CString& keyword, CString& arg1, CString& arg2,
                     CString& arg3, CString& arg4, CString& arg5, CString& arg6, CString& arg7, CString& arg8,
                     CString& arg9);
    void AddError(int level);
    void ClearScript();
    void DeleteVerbs();

    // ---- Running
    int StartScript();
    int RunVerbs(BOOL bFirst);
    void StopScript(BOOL bSuccess);
    void AbortScript(const CString& text, BOOL bSuccess);
    CVerbBase* GetCurrentVerb() const;
    BOOL GotoLabel(const CString& name);
    BOOL RunScriptFile(const CString& name);
    BOOL RunIndirectScript(const CString& name);
    void StartRecording(BOOL bHeader);
    void ResetForReplay();
    BOOL OnTimer(UINT nIDEvent);

    // ---- Callbacks of the telnet client
    void OnConnect(int nError, int nLocalPort, LPCTSTR lpszLocalAddress, int nRemotePort,
                   LPCTSTR lpszRemoteAddress) override;
    void OnDataSent(void* pTag) override;
    void OnPeerAddress(int nValue1, int nValue2, int nValue3) override;
    void OnNotifyEvent() override;
    void OnStateChange(int nState, LPCTSTR lpszText) override;
    void OnReceive(const char* pData, int nLength) override;
    void OnTelnetOption(BYTE nCommand, BYTE nOption, const BYTE* pData, int nLength) override;

    // ---- Slots of the views
    virtual void OnTraceText(const CString& line);
    virtual void DisplayReceivedText(const char* pData, int nLength) = 0;
    virtual void ShowState(int nState);
    virtual void UpdateStateText(int nState, const CString& text) = 0;
    virtual void OnScriptEnd(BOOL bSuccess) = 0;
    virtual void ReportAutoScriptState(int nState);

    // Answers a received option with the session's negotiation rules.
    void AnswerTelnetOption(BYTE nCommand, BYTE nOption, const BYTE* pData, int nLength);

    // ---- What the verbs and the views read
    int GetMode() const { return m_nMode; }
    int GetRunState() const { return m_nRunState; }
    int GetPosition() const { return m_nPosition; }
    const CString& GetErrorText() const { return m_strErrorText; }
    void SetErrorText(const CString& text) { m_strErrorText = text; }
    const CString& GetConnectText() const { return m_strConnectText; }
    const CString& GetConnectedAddress() const { return m_strConnectedAddress; }
    const CString& GetScriptText() const { return m_strScriptText; }
    const CString& GetLastSentText() const { return m_strLastSent; }
    CErrorList& GetErrorList() { return m_ErrorList; }
    const std::vector<CVerbBase*>& GetVerbs() const { return m_Verbs; }
    std::vector<CScriptLabel>& GetLabels() { return m_Labels; }
    int GetIncludeDepth() const { return m_nIncludeDepth; }
    BOOL IsClosed() const { return m_bClosed; }
    // The keyword text of a keyword string id.
    const CString& Keyword(UINT nID) const;

protected:
    // Sends the change message to the main window.
    void SendChangeMessage();
    // The document's extra-commands text; FALSE without a document.
    virtual BOOL GetExtraCommandsText(CString& text);
    // Shows the compile messages in the document's error dialog.
    virtual void ShowCompileErrors();

    CString m_strConnectText;
    CString m_strKeywords[21];
    CString m_strConnectedAddress;
    CString m_strErrorText;
    CView* m_pOwner;
    int m_nMode = SCRIPT_MODE_IDLE;
    int m_nRunState = SCRIPT_STOPPED;
    CErrorList m_ErrorList;
    int m_nLastComponentState = 0;
    BOOL m_bClosed = TRUE;
    CString m_strScriptText;
    std::vector<CScriptLabel> m_Labels;
    int m_nPosition = 0;
    int m_nIncludeDepth = 0;
    std::vector<CVerbBase*> m_Verbs;
    CString m_strLastSent;
    UINT m_nChangeMessage = 0;

private:
    CVerbBase* MakeVerb(const CString& keyword, BOOL& bKnown, BOOL& bInclude) const;
    // The physical line on which the last logical line began.
    int m_nLogicalLineStart = 1;
};
