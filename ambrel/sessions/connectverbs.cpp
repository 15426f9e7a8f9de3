// The verbs that open the session and log into the router's console: CONNECT
// and LOGIN, with the accounts they try and the login question.
#include "ambrel/core/configurationcontext.h"
#include "ambrel/system/users.h"
#include "ambrel/sessions/icmppinger.h"
#include "ambrel/sessions/scriptresource.h"
#include "ambrel/sessions/sessionlinks.h"
#include "ambrel/sessions/telnetlogindlg.h"
#include "ambrel/sessions/verbbase.h"
#include "platform/ui/ui.h"

#include <cstdlib>

// Runs the CONNECT and LOGIN script verbs against the router console. CONNECT pings the router
// addresses in turn, connects to one that answers, retries on time-out, and jumps to the label in
// its second argument when addresses or attempts run out; timer 1 paces re-pings of a silent
// address, timer 2 the connect time-out and open checks. LOGIN reuses that path, then wakes the
// console and answers its prompts, trying each router account of access kind 2, then the stored
// telnet account, then the user. While the global flag is set, the paths that would ask for a
// missing account return without asking.
BOOL g_bLoginDialogOpen = FALSE;

namespace
{
// The ping before a connection: 2000 ms, then 2 further tries.
constexpr DWORD kPingTimeout = 2000;
constexpr int kPingRetries = 2;
// The wait after an unanswered ping is the connect time-out / 6, never less.
constexpr int kMinimumPingWait = 1000;
// A connection that is not reported open yet is looked at again after this.
constexpr UINT kOpenCheckWait = 500;
// The connect attempts to an address that answers pings.
constexpr int kMaximumConnectRetries = 3;
// LOGIN: the wake-up's answer is awaited this long, the prompt's end this
// long, and a lost session is opened again after this.
constexpr UINT kWakeWait = 10000;
constexpr UINT kPromptWait = 500;
constexpr UINT kReconnectWait = 1000;

// Shown in the login question in place of the stored password; AskLogin keeps the stored password
// when this text comes back unchanged, so a password typed as exactly this text is never saved.
constexpr const char* kUnchangedPassword = "########";
constexpr int kAdministratorAccess = 2;

// The index-th (from 1) router account of access kind 2.
CUserData* FindLoginAccount(CConfigurationContext* document, int index)
{
    // Null for a missing document or user list, for an index of 0 or below, and when fewer than
    // index accounts qualify.
    if (document == NULL || document->GetUsers() == NULL || index < 1)
        return NULL;
    CUsers* users = document->GetUsers();
    int counted = 0;
    for (INT_PTR i = 0; i < users->GetUserCount(); ++i)
    {
        CUserData* user = users->GetUser(i);
        // counted rises only on qualifying accounts, so with access levels 2, 1, 2 an index of 2
        // returns the third user.
        if (user != NULL && user->m_nAccessLevel == kAdministratorAccess && ++counted == index)
            return user;
    }
    return NULL;
}

} // namespace

// ---- Accounts

BOOL CVerbBase::GetLoginAccountPart(int index, BOOL bPassword, CString& value)
{
    CConfigurationContext* document = GetDocument();
    if (m_pEngine == NULL || document == NULL)
        return FALSE;
    // An index from 1 picks a router account and never asks; 0 or below means the stored telnet
    // account.
    if (index >= 1)
    {
        CUserData* account = FindLoginAccount(document, index);
        if (account == NULL)
            return FALSE;
        value = bPassword ? account->m_strPassword : account->m_strName;
        return TRUE;
    }
    CEditExtraCmdData* data = document->GetExtraCmdData();
    const CString& stored = bPassword ? data->m_strTelnetPassword : data->m_strTelnetUser;
    // An empty stored value opens the login question unless one is already open, in which case
    // FALSE tells the caller there is no value yet.
    if (stored.IsEmpty())
    {
        if (g_bLoginDialogOpen)
            return FALSE;
        AskLogin();
    }
    // stored refers to the document's member, so it is read only after AskLogin has run; after a
    // cancel it may still be empty and TRUE is still returned.
    value = stored;
    return TRUE;
}

BOOL CVerbBase::GetLoginUser(int index, CString& user)
{
    return GetLoginAccountPart(index, FALSE, user);
}

BOOL CVerbBase::GetLoginPassword(int index, CString& password)
{
    return GetLoginAccountPart(index, TRUE, password);
}

// Returns 1 once a non-empty name was taken, and 2 when there is no engine or data, no prompt is
// set, or the dialog was cancelled; a cancel leaves both stored values as they were.
int CVerbBase::AskLogin()
{
    CEditExtraCmdData* data = GetExtraCmdData();
    if (m_pEngine == NULL || data == NULL)
        return 2;
    for (;;)
    {
        CString user = data->m_strTelnetUser;
        // The stored password is never shown: the dialog holds a placeholder
        // that, left as it is, keeps it.
        CString password = kUnchangedPassword;
        INT_PTR answer = IDCANCEL;
        {
            CLoginDialogMark open;
            const CVerbMESSAGE::LoginPrompt& prompt = CVerbMESSAGE::TelnetLoginPrompt();
            if (prompt)
                answer = prompt(SessionString(IDS_LOGIN_MISSING), user, password);
        }
        if (answer != IDOK)
            return 2;
        if (user.IsEmpty())
            continue; // asked again until a name is given or the dialog is cancelled
        data->m_strTelnetUser = user;
        if (password != kUnchangedPassword)
            data->m_strTelnetPassword = password;
        return 1;
    }
}

BOOL CVerbBase::IsLoginDialogOpen()
{
    return g_bLoginDialogOpen;
}

// ---- CONNECT

BOOL CVerbCONNECT::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString& arg2, CString&,
                           CString&, CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    // The connect time-out, later timer 2's period; text that atoi cannot read gives 0, and
    // StartConnecting treats a negative value as 0.
    m_nConnectTimeout = std::atoi(arg1);
    m_nAddressIndex = 0;
    m_strLabel = arg2;
    m_strLabel.MakeUpper();
    m_nStatus = 1;
    return TRUE;
}

BOOL CVerbCONNECT::PingAddress(const CString& address, BOOL& bStopped)
{
    bStopped = FALSE;
    CIcmpPinger pinger;
    if (pinger.IsUnavailable())
    {
        // No echo can ever be sent: stop now with the reason instead of
        // trying every address until the time-outs run out.
        StopTimer(1);
        StopTimer(2);
        const CString reason = pinger.GetUnavailableText();
        AfxMessageBox(reason, MB_ICONSTOP);
        m_pEngine->AbortScript(reason, FALSE);
        bStopped = TRUE;
        return FALSE;
    }
    return pinger.Ping(address, kPingTimeout, kPingRetries);
}

void CVerbCONNECT::StartConnecting(const CString& address)
{
    SetTimerPeriod(2, static_cast<UINT>(m_nConnectTimeout < 0 ? 0 : m_nConnectTimeout));
    StartTimer(2);
    // An attempt still under way is given up for the new one.
    if (m_pEngine->GetState() != TELNET_STATE_CLOSED)
        m_pEngine->Close();
    m_pEngine->ConnectTo(address, GetTelnetPort());
}

int CVerbCONNECT::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    if (m_pEngine->IsSessionOpen())
    {
        StopTimer(1);
        StopTimer(2);
        return VERB_DONE;
    }
    m_nAttempts = 0;
    CString address;
    // m_nAddressIndex walks the router addresses; past the last one the index returns to 0 and the
    // script is stopped rather than failed.
    if (!GetRouterAddress(address, m_nAddressIndex))
    {
        m_nAddressIndex = 0;
        m_pEngine->StopScript(FALSE);
        return VERB_DONE;
    }
    CString state;
    state.Format(SessionString(IDS_STATE_PING), static_cast<LPCTSTR>(address));
    ShowRunState(state);
    BOOL stopped = FALSE;
    // An unavailable pinger has already aborted the script, so only VERB_FAILED is left to report.
    m_bLastPingAnswered = PingAddress(address, stopped);
    if (stopped)
        return VERB_FAILED;
    StopTimer(2);
    if (m_bLastPingAnswered)
        StartConnecting(address);
    else
    {
        // A silent address is pinged again after a sixth of the connect time-out, at least 1000:
        // 12000 gives 2000, while 3000 gives 500 and so 1000.
        const int wait = m_nConnectTimeout / 6;
        SetTimerPeriod(1, static_cast<UINT>(wait < kMinimumPingWait ? kMinimumPingWait : wait));
        StartTimer(1);
    }
    ShowRunState("CONNECT");
    return VERB_WAITING;
}

void CVerbCONNECT::OnConnect(int, int, LPCTSTR, int, LPCTSTR)
{
    m_bConnected = TRUE;
    StopTimer(1);
    StopTimer(2);
    if (m_pEngine == NULL)
        return;
    m_pEngine->ShowState(SCRIPT_STATE_CONNECTED);
    // The connection may be reported before the session counts as open; timer 2 then checks again
    // after 500, and an open check that still finds no session is handled like a connect time-out.
    if (m_pEngine->IsSessionOpen())
        OnConnected();
    else
    {
        SetTimerPeriod(2, kOpenCheckWait);
        StartTimer(2);
    }
}

void CVerbCONNECT::OnConnected()
{
    StopTimer(1);
    StopTimer(2);
    if (m_pEngine != NULL)
        m_pEngine->RunVerbs(FALSE);
}

void CVerbCONNECT::OnClose()
{
    StopTimer(1);
    StopTimer(2);
    m_bConnected = FALSE;
    if (m_pEngine != NULL)
        m_pEngine->AbortScript(SessionString(IDS_SCRIPT_TERMINATED), FALSE);
}

void CVerbCONNECT::JumpToLabel()
{
    // An empty label, or one GotoLabel cannot find, goes to FailMissingLabel with the timers left
    // running; otherwise the script goes on from the label.
    if (m_strLabel.IsEmpty() || !m_pEngine->GotoLabel(m_strLabel))
    {
        FailMissingLabel(m_strLabel);
        return;
    }
    StopTimer(1);
    StopTimer(2);
    m_pEngine->RunVerbs(FALSE);
}

void CVerbCONNECT::OnTimer(int n)
{
    if (m_pEngine == NULL)
        return;
    m_strText = SessionString(IDS_CONNECT_TIMED_OUT);
    if (m_pEngine->IsSessionOpen())
    {
        OnConnected();
        return;
    }
    CString address;
    // With the addresses used up, the verb ends at its label.
    if (!GetRouterAddress(address, m_nAddressIndex))
    {
        JumpToLabel();
        return;
    }
    BOOL stopped = FALSE;
    if (n == 1)
    {
        // The wait after an unanswered ping: once more, then the next address.
        m_bLastPingAnswered = PingAddress(address, stopped);
        if (stopped)
            return;
        // An answered re-ping keeps the index, so ActionVerb pings the same address again and
        // connects to it.
        if (!m_bLastPingAnswered)
            ++m_nAddressIndex;
        ActionVerb();
        return;
    }
    CString state;
    state.Format(SessionString(IDS_STATE_PING), static_cast<LPCTSTR>(address));
    ShowRunState(state);
    m_bLastPingAnswered = PingAddress(address, stopped);
    if (stopped || m_pEngine->IsSessionOpen())
        return;
    // A silent address goes back through ActionVerb, which pings once more, waits on timer 1 and
    // resets the attempt count to 0.
    if (!m_bLastPingAnswered)
    {
        ActionVerb();
        return;
    }
    // Attempts start at 0 in ActionVerb and rise here once per time-out of an answering address:
    // they run 1 to 4, shown as tries 2 to 5, and the time-out after the fifth try jumps to the
    // label.
    if (m_nAttempts > kMaximumConnectRetries)
    {
        JumpToLabel();
        return;
    }
    ++m_nAttempts;
    state.Format(SessionString(IDS_STATE_CONNECT), static_cast<LPCTSTR>(address), m_nAttempts + 1);
    ShowRunState(state);
    StartConnecting(address);
}

// ---- LOGIN

BOOL CVerbLOGIN::SetVerb(CTelnetScriptEngine* pEngine, CString& keyword, CString& arg1, CString& arg2,
                         CString& arg3, CString& arg4, CString& arg5, CString& arg6, CString& arg7,
                         CString& arg8, CString& arg9)
{
    // The base reads the connect time-out from arg1 and the label from arg2, the same layout
    // CONNECT uses.
    m_strLabelCopy = arg2;
    m_strLabelCopy.MakeUpper();
    m_bPromptSeen = FALSE;
    CVerbCONNECT::SetVerb(pEngine, keyword, arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8, arg9);
    return TRUE;
}

int CVerbLOGIN::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    // Each run starts with the first router account, off the stored account, with an empty
    // received buffer.
    m_nAccountIndex = 1;
    m_strReceived.Empty();
    m_bStoredAccount = FALSE;
    m_bPromptSeen = FALSE;
    if (!m_pEngine->IsSessionOpen())
    {
        m_nPhase = 1;
        CVerbCONNECT::ActionVerb();
    }
    else
        OnConnected();
    // Reports waiting whatever CVerbCONNECT::ActionVerb returned, including done or failed.
    return VERB_WAITING;
}

void CVerbLOGIN::SendQuietly(const CString& text)
{
    // No state text: a password must never be shown.
    m_pEngine->Send(static_cast<LPCTSTR>(text), text.GetLength(), this);
}

void CVerbLOGIN::OnConnected()
{
    StopTimer(1);
    StopTimer(2);
    if (m_pEngine == NULL)
        return;
    // Phase 2 marks a session being logged into; OnTimer then treats a timer-2 expiry as an
    // unanswered wake-up rather than a connect time-out.
    m_nPhase = 2;
    // A new session starts at its login prompt, also after a reconnect that
    // followed a user name.
    m_nExpectation = 2;
    m_strReceived.Empty();
    m_pEngine->ShowState(SCRIPT_STATE_CONNECTED);
    SetTimerPeriod(2, kWakeWait);
    StartTimer(2);
    // Wakes the console up.
    SendQuietly(CString('\x10'));
    SendQuietly(CString('\r'));
}

void CVerbLOGIN::EndLogin()
{
    StopTimer(2);
    m_strReceived.Empty();
    m_bPromptSeen = FALSE;
    if (m_pEngine == NULL)
        return;
    if (!m_pEngine->IsSessionOpen())
        ActionVerb();
    else
        m_pEngine->RunVerbs(FALSE);
}

void CVerbLOGIN::OnReceive(const char* pData, int nLength)
{
    if (m_pEngine == NULL)
        return;
    // An empty receive counts as a close only once the engine reports the session no longer open.
    if (pData == NULL || nLength <= 0)
    {
        if (!m_pEngine->IsSessionOpen())
            OnClose();
        return;
    }
    // Text collects across calls until a branch that acts on it clears it, so a prompt split over
    // two receives is still found.
    m_strReceived += CString(pData, nLength);
    m_pEngine->DisplayReceivedText(pData, nLength);
    const BOOL open = m_pEngine->IsSessionOpen();
    const BOOL loginPrompt = m_strReceived.Find("login:") >= 0;
    const BOOL failed = m_strReceived.Find("login attempt failed") >= 0;
    // A '*' anywhere is checked before everything else; with the session open the login ends at
    // once, otherwise OnTimer decides after kPromptWait.
    if (m_strReceived.Find('*') >= 0)
    {
        if (open)
            EndLogin();
        else
        {
            m_bPromptSeen = TRUE;
            SetTimerPeriod(2, kPromptWait);
            StartTimer(2);
        }
    }
    else if (m_strReceived.Find("Password:") >= 0 && m_nExpectation == 0)
    {
        // m_nExpectation is 2 while a login prompt is awaited, 0 after a user name was sent and 1
        // after a password, so Password: counts only in state 0. The stored account, index 0, may
        // need its password asked for first.
        if (m_nAccountIndex == 0 && !AskForMissingStoredAccount(GetExtraCmdData()->m_strTelnetPassword))
            return;
        CString password;
        if (GetLoginPassword(m_nAccountIndex, password))
        {
            password += '\r';
            m_strReceived.Empty();
            // Router accounts advance after their password, so a refused account 1 is followed by
            // account 2 at the next prompt; the stored account keeps index 0.
            if (!m_bStoredAccount)
                ++m_nAccountIndex;
            m_nExpectation = 1;
            SendQuietly(password);
        }
    }
    else if (failed)
    {
        // A new prompt is asked for; the next account answers it.
        m_nExpectation = 2;
        m_strReceived.Empty();
        SendQuietly(CString('\r'));
    }
    else if (loginPrompt)
    {
        // Before the session is open a login prompt is answered only with a carriage return,
        // asking for a fresh prompt.
        if (!open)
        {
            m_nExpectation = 2;
            m_strReceived.Empty();
            SendQuietly(CString('\r'));
        }
        else if (m_nExpectation == 2)
            AnswerLoginPrompt();
    }
    else if (m_bPromptSeen && open)
        EndLogin();
}

BOOL CVerbLOGIN::AskForMissingStoredAccount(const CString& stored)
{
    // TRUE also while the question is already open, so the caller goes on with the value as it is.
    if (!stored.IsEmpty() || g_bLoginDialogOpen)
        return TRUE;
    if (AskLogin() != 1)
    {
        m_pEngine->StopScript(FALSE);
        return FALSE;
    }
    // After an answered question the login goes on only if the session is still open.
    return m_pEngine->IsSessionOpen();
}

void CVerbLOGIN::AnswerLoginPrompt()
{
    CString user;
    // Entered with the stored account already in use or no router account at the index; the first
    // case means the stored account was refused.
    if (m_bStoredAccount || !GetLoginUser(m_nAccountIndex, user))
    {
        CEditExtraCmdData* data = GetExtraCmdData();
        if (m_nAccountIndex > 0)
        {
            // The router accounts are used up: the stored account next.
            m_bStoredAccount = TRUE;
            m_nAccountIndex = 0;
            if (!AskForMissingStoredAccount(data->m_strTelnetUser))
                return;
        }
        else
        {
            // The stored account was refused too: the user is asked.
            if (g_bLoginDialogOpen)
                return;
            m_nExpectation = 0;
            if (AskLogin() != 1)
            {
                m_pEngine->StopScript(FALSE);
                return;
            }
            if (!m_pEngine->IsSessionOpen())
                return;
        }
        if (!GetLoginUser(m_nAccountIndex, user))
            return;
    }
    user += '\r';
    m_strReceived.Empty();
    // Arms the Password: branch for the reply to this name.
    m_nExpectation = 0;
    SendQuietly(user);
}

void CVerbLOGIN::OnClose()
{
    m_bConnected = FALSE;
    // A close while the engine still reports the session open is ignored; otherwise, unlike
    // CONNECT, the script is not aborted but connects again after kReconnectWait.
    if (m_pEngine == NULL || m_pEngine->IsSessionOpen())
        return;
    m_nPhase = 1;
    m_bReconnect = TRUE;
    SetTimerPeriod(2, kReconnectWait);
    StartTimer(2);
}

void CVerbLOGIN::OnTimer(int n)
{
    if (m_pEngine == NULL)
        return;
    if (n == 1)
    {
        CVerbCONNECT::OnTimer(1);
        return;
    }
    // Timer 2 serves four waits, told apart in this order: the pause after a '*', a pending
    // reconnect, a connect time-out in phase 1, and otherwise the wake-up wait, answered with
    // another carriage return.
    if (m_bPromptSeen)
    {
        m_bPromptSeen = FALSE;
        if (m_pEngine->IsSessionOpen())
            EndLogin();
        else
            ActionVerb();
    }
    else if (m_bReconnect)
    {
        m_bReconnect = FALSE;
        CVerbCONNECT::ActionVerb();
    }
    else if (m_nPhase == 1)
        CVerbCONNECT::OnTimer(2);
    else
        SendQuietly(CString('\r'));
}
