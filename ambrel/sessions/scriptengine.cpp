// The script engine's session, run loop and callbacks.
#include "ambrel/sessions/scriptengine.h"

#include "ambrel/core/configurationcontext.h"
#include "common/ui/errordlg.h"
#include "ambrel/sessions/scriptresource.h"
#include "ambrel/sessions/sessionlinks.h"
#include "ambrel/sessions/verbbase.h"
#include "common/ambrelpaths.h"
#include "common/ipaddress.h"
#include "platform/net/msgpump.h"
#include "platform/ui/ui.h"
#include "platform/win/registry.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// The keyword texts, in the order the engine keeps them.
const UINT kKeywordIds[21] = {IDS_KEYWORD_GAPTIME,  IDS_KEYWORD_WAITFOR,    IDS_KEYWORD_PAUSE,
                              IDS_KEYWORD_ACTNLIST, IDS_KEYWORD_CALL,       IDS_KEYWORD_RETURN,
                              IDS_KEYWORD_PING,     IDS_KEYWORD_CLOSE,      IDS_KEYWORD_CONNECT,
                              IDS_KEYWORD_LOGIN,    IDS_KEYWORD_DISCONNECT, IDS_KEYWORD_EXT_DISCONNECT,
                              IDS_KEYWORD_SEND_ID,  IDS_KEYWORD_MSG,        IDS_KEYWORD_END,
                              IDS_KEYWORD_SEND,     IDS_KEYWORD_GOTO,       IDS_KEYWORD_LABEL,
                              IDS_KEYWORD_INDIRECT, IDS_KEYWORD_KBENABLE,   IDS_KEYWORD_KBDISABLE};

constexpr UINT kDefaultTelnetPort = 23;
// A script larger than this is refused.
constexpr size_t kMaximumScriptFileSize = 16u << 20;

// Modes in which callbacks go to the current verb; idle and interactive are not among them.
BOOL IsScriptMode(int mode)
{
    return mode == SCRIPT_MODE_RECORDING || mode == SCRIPT_MODE_RUNNING ||
           mode == SCRIPT_MODE_RUNNING_RECORDING;
}

// A valid dotted address other than 0.0.0.0.
BOOL IsUsableAddress(const CString& address)
{
    return CIPAddress::ValidateIPAddress(address) && CIPAddress(address).GetIPAddressInt() != 0;
}

void ShowInvalidAddress(const CString& address)
{
    CString text = SessionString(IDS_INVALID_ADDRESS);
    text.Replace("%1", address);
    AfxMessageBox(text, MB_ICONSTOP);
}
} // namespace

// Reads the port from the configurator key as a DWORD or a decimal string; a missing key or value,
// another type, or a value outside 1 to 65535 gives 23. E.g. the string 2323 gives 2323, 70000
// gives 23.
UINT GetTelnetPort()
{
    HKEY key;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, AMBREL_CONFIGURATOR_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return kDefaultTelnetPort;
    BYTE data[32] = {};
    DWORD type = 0;
    // One byte short of the zeroed buffer, so a string value read here stays zero-terminated for
    // strtol.
    DWORD size = sizeof data - 1;
    UINT port = kDefaultTelnetPort;
    if (RegQueryValueEx(key, AMBREL_TELNET_PORT_VALUE, NULL, &type, data, &size) == ERROR_SUCCESS)
    {
        long value = 0;
        if (type == REG_DWORD && size == sizeof(DWORD))
            value = static_cast<long>(*reinterpret_cast<DWORD*>(data));
        else if (type == REG_SZ)
            value = std::strtol(reinterpret_cast<const char*>(data), nullptr, 10);
        if (value > 0 && value < 65536)
            port = static_cast<UINT>(value);
    }
    RegCloseKey(key);
    return port;
}

CTelnetScriptEngine::CTelnetScriptEngine(CView* pOwner) : m_pOwner(pOwner)
{
    EnsureSessionResources();
    // m_strKeywords[i] holds the text of kKeywordIds[i], which Keyword relies on.
    for (int i = 0; i < 21; ++i)
        m_strKeywords[i] = SessionString(kKeywordIds[i]);
    m_nChangeMessage = RegisterWindowMessage(QRV_OLEAPP_CHANGE_MESSAGE);
}

CTelnetScriptEngine::~CTelnetScriptEngine()
{
    DeleteVerbs();
}

// An id not in the table gives a reference to a static empty string, so the returned reference
// outlives the call either way.
const CString& CTelnetScriptEngine::Keyword(UINT nID) const
{
    static const CString none;
    for (int i = 0; i < 21; ++i)
        if (kKeywordIds[i] == nID)
            return m_strKeywords[i];
    return none;
}

// NULL without an owner view or when the owner's document is not a CConfigurationContext; callers
// skip their document work then.
CConfigurationContext* CTelnetScriptEngine::GetDocument() const
{
    if (m_pOwner == NULL)
        return NULL;
    return dynamic_cast<CConfigurationContext*>(m_pOwner->GetDocument());
}

// ---- Session

BOOL CTelnetScriptEngine::Connect(const CString& address)
{
    // A session already open is not reconnected: a different address is only reported, and TRUE is
    // returned either way. A new connection records the address and turns an idle engine
    // interactive.
    if (!IsUsableAddress(address))
    {
        ShowInvalidAddress(address);
        return FALSE;
    }
    if (GetState() != TELNET_STATE_CLOSED)
    {
        if (address != m_strConnectedAddress)
        {
            CString text;
            text.Format(SessionString(IDS_STILL_CONNECTED), static_cast<LPCTSTR>(address),
                        static_cast<LPCTSTR>(m_strConnectedAddress));
            AfxMessageBox(text, MB_ICONEXCLAMATION);
        }
        return TRUE;
    }
    m_strConnectedAddress = address;
    CTelnetClient::Connect(address, GetTelnetPort());
    m_bClosed = FALSE;
    if (m_nMode == SCRIPT_MODE_IDLE)
        m_nMode = SCRIPT_MODE_INTERACTIVE;
    return TRUE;
}

// Connects to the given port without recording the address or changing the mode, and returns the
// client's result.
BOOL CTelnetScriptEngine::ConnectTo(const CString& address, UINT nPort)
{
    m_strConnectText.Empty();
    if (!IsUsableAddress(address))
    {
        ShowInvalidAddress(address);
        return FALSE;
    }
    return CTelnetClient::Connect(address, nPort);
}

// In a script mode the current verb does the closing; the result is m_bClosed as it stands after
// that.
BOOL CTelnetScriptEngine::Disconnect()
{
    if (GetState() == TELNET_STATE_CLOSED)
        return TRUE;
    m_strConnectedAddress.Empty();
    m_bClosed = TRUE;
    CVerbBase* verb = GetCurrentVerb();
    if (IsScriptMode(m_nMode) && verb != NULL)
        verb->CloseConnection();
    else
        Close();
    return m_bClosed;
}

BOOL CTelnetScriptEngine::SendLine(const CString& text)
{
    if (!IsSessionOpen())
        return FALSE;
    // Stored before sending, also when the send is handed to the current verb.
    m_strLastSent = text;
    CVerbBase* verb = GetCurrentVerb();
    if (IsScriptMode(m_nMode) && verb != NULL)
        return verb->SendText(text);
    return Send(static_cast<LPCTSTR>(text), text.GetLength(), NULL);
}

// ---- Script

void CTelnetScriptEngine::ClearScript()
{
    m_strScriptText.Empty();
    DeleteVerbs();
}

// The list is emptied before any verb is deleted, and the label records, which point at verbs, are
// cleared with it.
void CTelnetScriptEngine::DeleteVerbs()
{
    std::vector<CVerbBase*> verbs;
    verbs.swap(m_Verbs);
    m_Labels.clear();
    for (CVerbBase* verb : verbs)
        delete verb;
}

// Refused while recording or in any run state other than stopped, stopped-connected or running;
// otherwise the script restarts at its first verb, keeping running-recording mode, and runs until
// a verb waits, fails or the list ends.
int CTelnetScriptEngine::StartScript()
{
    if (m_nMode == SCRIPT_MODE_RECORDING ||
        (m_nRunState != SCRIPT_STOPPED && m_nRunState != SCRIPT_STOPPED_CONNECTED &&
         m_nRunState != SCRIPT_RUNNING))
        return VERB_FAILED;
    m_nPosition = 0;
    m_nRunState = SCRIPT_RUNNING;
    if (m_nMode != SCRIPT_MODE_RUNNING_RECORDING)
        m_nMode = SCRIPT_MODE_RUNNING;
    if (CConfigurationContext* document = GetDocument())
        document->GetExtraCmdData()->SetScriptRunning(TRUE);
    SendChangeMessage();
    return RunVerbs(TRUE);
}

// bFirst FALSE resumes after a waiting verb, so the position first moves past it. Done moves to
// the next verb, waiting returns with the position unchanged, moved-on advances and then returns
// waiting, anything else stops the script as failed; running off the end stops it as succeeded.
int CTelnetScriptEngine::RunVerbs(BOOL bFirst)
{
    if (m_nRunState == SCRIPT_STOPPED)
    {
        if (m_nPosition != -1)
            StopScript(TRUE);
        return VERB_DONE;
    }
    if (!bFirst && m_nPosition != -1)
        ++m_nPosition;
    for (CVerbBase* verb = GetCurrentVerb(); verb != NULL; verb = GetCurrentVerb())
    {
        const int mode = m_nMode;
        const int step = verb->ActionVerb();
        // A verb that stopped or restarted the script has changed the mode; the position then
        // belongs to the new run and is left alone.
        if (m_nMode != mode)
            return VERB_DONE; // stopped or restarted inside the verb
        switch (step)
        {
        case VERB_DONE:
            ++m_nPosition;
            // Lets queued messages run between verbs that finish at once.
            net::DispatchPendingMessages();
            continue;
        case VERB_WAITING:
            return VERB_WAITING;
        case VERB_MOVED_ON:
            ++m_nPosition;
            return VERB_WAITING;
        default:
            StopScript(FALSE);
            return VERB_FAILED;
        }
    }
    if (m_nPosition != -1)
        StopScript(TRUE);
    return VERB_DONE;
}

// Timers 1 and 2 of the current verb are stopped first, except for an END verb. Position -1 marks
// a stopped script, so a second call returns after the timers; otherwise mode, shown state and
// document flag are reset before OnScriptEnd and the change message.
void CTelnetScriptEngine::StopScript(BOOL bSuccess)
{
    CVerbBase* verb = GetCurrentVerb();
    if (verb != NULL && !verb->IsKindOf(RUNTIME_CLASS(CVerbEND)))
    {
        verb->StopTimer(1);
        verb->StopTimer(2);
    }
    if (m_nPosition == -1)
        return;
    m_nPosition = -1;
    const int shown = IsSessionOpen() ? SCRIPT_STATE_CONNECTED : SCRIPT_STATE_IDLE;
    m_nRunState = IsSessionOpen() ? SCRIPT_STOPPED_CONNECTED : SCRIPT_STOPPED;
    // A script run from recording hands back to a fresh recorder instead of interactive mode.
    if (m_nMode == SCRIPT_MODE_RUNNING_RECORDING)
    {
        ShowState(shown);
        ClearScript();
        StartRecording(FALSE);
    }
    else
    {
        m_nMode = SCRIPT_MODE_INTERACTIVE;
        ShowState(shown);
    }
    if (CConfigurationContext* document = GetDocument())
        document->GetExtraCmdData()->SetScriptRunning(FALSE);
    OnScriptEnd(bSuccess);
    SendChangeMessage();
}

void CTelnetScriptEngine::AbortScript(const CString& text, BOOL bSuccess)
{
    m_strErrorText = text;
    StopScript(bSuccess);
}

// NULL for -1 and past the end, which ends the RunVerbs loop and every forwarding to a verb.
CVerbBase* CTelnetScriptEngine::GetCurrentVerb() const
{
    if (m_nPosition < 0 || m_nPosition >= static_cast<int>(m_Verbs.size()))
        return NULL;
    return m_Verbs[static_cast<size_t>(m_nPosition)];
}

// The name is uppercased and compared exactly with each label verb's m_strLabel; the first match
// sets the position to its index, and no match leaves the position unchanged.
BOOL CTelnetScriptEngine::GotoLabel(const CString& name)
{
    CString wanted = name;
    wanted.MakeUpper();
    for (const CScriptLabel& label : m_Labels)
        if (label.pVerb != NULL && label.pVerb->m_strLabel == wanted)
        {
            m_nPosition = label.nIndex;
            return TRUE;
        }
    return FALSE;
}

BOOL ReadScriptFile(const CString& path, CString& text)
{
    // Only plain files: a device or a pipe named in a script must not hang
    // the session window.
    std::error_code error;
    const std::filesystem::path exact(static_cast<LPCTSTR>(path));
    // A path that does not exist falls through to Open, which fails; only an existing non-regular
    // path is turned down here.
    if (std::filesystem::exists(exact, error) && !std::filesystem::is_regular_file(exact, error))
        return FALSE;
    std::string file;
    try
    {
        CFile input;
        if (!input.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return FALSE;
        char buffer[65536];
        for (;;)
        {
            const UINT got = input.Read(buffer, sizeof buffer);
            if (got == 0)
                break;
            file.append(buffer, got);
            // Checked after each read of up to 64 KiB, so a file is refused once it passes 16 MiB.
            if (file.size() > kMaximumScriptFileSize)
                return FALSE;
        }
    }
    catch (CException* e)
    {
        e->Delete();
        return FALSE;
    }
    std::string bytes;
    bytes.reserve(file.size() + file.size() / 16);
    // A lone LF gets a CR before it, as ScanLine only ends lines on CR: a LF b becomes a CR LF b,
    // while an existing CR LF is kept.
    for (size_t i = 0; i < file.size(); ++i)
    {
        if (file[i] == '\n' && (i == 0 || file[i - 1] != '\r'))
            bytes += '\r';
        bytes += file[i];
    }
    text = CString(bytes.data(), static_cast<int>(bytes.size()));
    return TRUE;
}

// From idle or interactive, a script that compiles is started and TRUE returned; a failed read
// changes nothing, and a failed compile clears the script and restores the earlier mode, since
// CompileScript set running. From recording, the engine is reset first and any failure goes back
// to recording.
BOOL CTelnetScriptEngine::RunScriptFile(const CString& name)
{
    const CString path = GetAmbrelFilePath(name);
    CString text;
    switch (m_nMode)
    {
    case SCRIPT_MODE_IDLE:
    case SCRIPT_MODE_INTERACTIVE:
    {
        if (!ReadScriptFile(path, text))
            return FALSE;
        const int mode = m_nMode;
        if (CompileScript(text, name))
        {
            StartScript();
            return TRUE;
        }
        ClearScript();
        m_nMode = mode;
        return FALSE;
    }
    case SCRIPT_MODE_RECORDING:
        ResetForReplay();
        if (!ReadScriptFile(path, text) || !CompileScript(text, name))
        {
            StartRecording(FALSE);
            return FALSE;
        }
        m_nMode = SCRIPT_MODE_RUNNING_RECORDING;
        return StartScript() != VERB_FAILED;
    default:
        return FALSE;
    }
}

// From recording, the current verb is told of the script first, and after a successful run a trace
// line naming it is appended to the script text.
BOOL CTelnetScriptEngine::RunIndirectScript(const CString& name)
{
    switch (m_nMode)
    {
    case SCRIPT_MODE_IDLE:
    case SCRIPT_MODE_INTERACTIVE:
        return RunScriptFile(name);
    case SCRIPT_MODE_RECORDING:
    {
        if (CVerbBase* verb = GetCurrentVerb())
            verb->OnIndirectScript(name);
        if (!RunScriptFile(name))
            return FALSE;
        CString line;
        line.Format(SessionString(IDS_INDIRECT_LINE), static_cast<LPCTSTR>(name));
        OnTraceText(line);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Recording runs as a one-verb script: the recorder verb sits at position 0, so callbacks, which
// go to the current verb in recording mode, reach it.
void CTelnetScriptEngine::StartRecording(BOOL bHeader)
{
    m_nMode = SCRIPT_MODE_RECORDING;
    m_nRunState = SCRIPT_STOPPED;
    ClearScript();
    // The recorder itself comes with the script recorder; its verb stands in.
    (void)bHeader;
    CVerbBase* recorder = new CVerbRECORD;
    CString keyword = SessionString(IDS_KEYWORD_INVALID);
    CString empty[9];
    recorder->SetVerb(this, keyword, empty[0], empty[1], empty[2], empty[3], empty[4], empty[5], empty[6],
                      empty[7], empty[8]);
    m_Verbs.push_back(recorder);
    m_nPosition = 0;
}

void CTelnetScriptEngine::ResetForReplay()
{
    m_nMode = SCRIPT_MODE_INTERACTIVE;
    m_nRunState = SCRIPT_STOPPED;
    ClearScript();
}

BOOL CTelnetScriptEngine::OnTimer(UINT nIDEvent)
{
    CVerbBase* verb = GetCurrentVerb();
    if (IsScriptMode(m_nMode) && verb != NULL)
        return verb->HandleTimer(nIDEvent);
    return FALSE;
}

// ---- Callbacks

void CTelnetScriptEngine::OnConnect(int nError, int nLocalPort, LPCTSTR lpszLocalAddress, int nRemotePort,
                                    LPCTSTR lpszRemoteAddress)
{
    m_strConnectText = lpszLocalAddress != NULL ? lpszLocalAddress : "";
    CVerbBase* verb = GetCurrentVerb();
    if (IsScriptMode(m_nMode) && verb != NULL)
        verb->OnConnect(nError, nLocalPort, lpszLocalAddress, nRemotePort, lpszRemoteAddress);
    if (IsSessionOpen())
        ShowState(SCRIPT_STATE_CONNECTED);
}

void CTelnetScriptEngine::OnDataSent(void* pTag)
{
    CVerbBase* verb = GetCurrentVerb();
    if (IsScriptMode(m_nMode) && verb != NULL)
        verb->OnDataSent(pTag);
}

void CTelnetScriptEngine::OnPeerAddress(int, int, int) {}

void CTelnetScriptEngine::OnNotifyEvent() {}

// The state is always stored and passed to a scripting verb; only in interactive mode does the
// engine act on it itself: some of the client's states give a message box, some mark the session
// closed once the client is closed, and the rest leave the text in m_strErrorText.
void CTelnetScriptEngine::OnStateChange(int nState, LPCTSTR lpszText)
{
    m_nLastComponentState = nState;
    CVerbBase* verb = GetCurrentVerb();
    if (IsScriptMode(m_nMode) && verb != NULL)
        verb->OnStateChange(nState, lpszText);
    if (m_nMode != SCRIPT_MODE_INTERACTIVE)
        return;
    CString text;
    text.Format(SessionString(IDS_TELNET_SCRIPTER_ERROR), lpszText != NULL ? lpszText : "");
    switch (nState)
    {
    case 2:
    case 3:
    case 8:
    case 9:
    case 11:
    case 12:
    case 15:
        AfxMessageBox(text, MB_ICONSTOP);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 13:
        if (GetState() == TELNET_STATE_CLOSED)
        {
            m_strConnectedAddress.Empty();
            m_bClosed = TRUE;
        }
        break;
    default:
        m_strErrorText = text;
        break;
    }
}

// NULL data reports the connection closed: the address is dropped, a scripting verb is told with
// NULL and 0, and the idle state is shown.
void CTelnetScriptEngine::OnReceive(const char* pData, int nLength)
{
    CVerbBase* verb = GetCurrentVerb();
    if (pData == NULL)
    {
        m_strConnectedAddress.Empty();
        m_bClosed = TRUE;
        if (IsScriptMode(m_nMode) && verb != NULL)
            verb->OnReceive(NULL, 0);
        ShowState(SCRIPT_STATE_IDLE);
        return;
    }
    // Empty data is ignored; text is shown only in interactive mode, while scripts get it through
    // their verb.
    if (nLength <= 0)
        return;
    if (IsScriptMode(m_nMode))
    {
        if (verb != NULL)
            verb->OnReceive(pData, nLength);
    }
    else if (m_nMode == SCRIPT_MODE_INTERACTIVE)
        DisplayReceivedText(pData, nLength);
}

void CTelnetScriptEngine::OnTelnetOption(BYTE nCommand, BYTE nOption, const BYTE* pData, int nLength)
{
    CVerbBase* verb = GetCurrentVerb();
    if (IsScriptMode(m_nMode) && verb != NULL)
        verb->OnTelnetOption(nCommand, nOption, pData, nLength);
    if (m_nMode == SCRIPT_MODE_INTERACTIVE)
        AnswerTelnetOption(nCommand, nOption, pData, nLength);
}

// The peer may take on echo and suppress-go-ahead, the client takes on only the terminal type, and
// DONT is acknowledged with WONT.
void CTelnetScriptEngine::AnswerTelnetOption(BYTE nCommand, BYTE nOption, const BYTE* pData, int nLength)
{
    switch (nCommand)
    {
    case TELNET_WILL:
        SendCommand(nOption == TELNET_OPTION_ECHO || nOption == TELNET_OPTION_SUPPRESS_GO_AHEAD ? TELNET_DO
                                                                                                : TELNET_DONT,
                    nOption);
        break;
    case TELNET_DO:
        SendCommand(nOption == TELNET_OPTION_TERMINAL_TYPE ? TELNET_WILL : TELNET_WONT, nOption);
        break;
    case TELNET_DONT:
        SendCommand(TELNET_WONT, nOption);
        break;
    case TELNET_SB:
        if (pData != NULL && nLength > 0)
        {
            // The subnegotiation reply is the byte 0 (IS) followed by the terminal type name.
            static const BYTE terminalType[8] = {0, 'n', 'e', 't', 'w', 'o', 'r', 'k'};
            SendSubnegotiation(nOption, terminalType, sizeof terminalType);
        }
        else
            SendCommand(TELNET_WONT, nOption);
        break;
    default:
        break; // WONT is not answered
    }
}

void CTelnetScriptEngine::OnTraceText(const CString& line)
{
    m_strScriptText += line;
}

void CTelnetScriptEngine::ShowState(int nState)
{
    UpdateStateText(nState, CString());
}

// Maps a client state to the code kept in the document; unlisted states give 0, e.g. 6 gives 5.
void CTelnetScriptEngine::ReportAutoScriptState(int nState)
{
    int autoState = 0;
    switch (nState)
    {
    case 4:
        autoState = 1;
        break;
    case 5:
    case 6:
        autoState = 5;
        break;
    case 7:
        autoState = 3;
        break;
    case 8:
    case 9:
        autoState = 2;
        break;
    case 10:
        autoState = 4;
        break;
    default:
        autoState = 0;
        break;
    }
    if (CConfigurationContext* document = GetDocument())
        document->GetExtraCmdData()->SetAutoScriptState(autoState);
}

void CTelnetScriptEngine::SendChangeMessage()
{
    CWnd* mainWindow = AfxGetMainWnd();
    // Sent synchronously, and skipped when registering the message failed or there is no main
    // window.
    if (m_nChangeMessage != 0 && mainWindow != NULL && mainWindow->m_hWnd != NULL)
        mainWindow->SendMessage(m_nChangeMessage, 0, 0);
}

// FALSE without a document; Compile then compiles an empty text.
BOOL CTelnetScriptEngine::GetExtraCommandsText(CString& text)
{
    CConfigurationContext* document = GetDocument();
    if (document == NULL)
        return FALSE;
    text = document->GetExtraCmdData()->m_strExtraCommands;
    return TRUE;
}

// Without a document the messages stay in m_ErrorList but are not shown.
void CTelnetScriptEngine::ShowCompileErrors()
{
    if (CConfigurationContext* document = GetDocument())
        document->GetErrorDlg().Display(document->GetConfigurationName(), m_ErrorList);
}
