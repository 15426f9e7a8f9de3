// The verb base and the control verbs: GAPTIME, PAUSE, END, LABEL, GOTO, MSG,
// RETURN, the inert verbs, and SEND.
#include "ambrel/sessions/verbbase.h"

#include "ambrel/core/configurationcontext.h"
#include "ambrel/sessions/scriptresource.h"
#include "ambrel/sessions/sessionlinks.h"
#include "ambrel/sessions/telnetlogindlg.h"
#include "platform/ui/ui.h"

#include <cstdlib>

int g_nGapTime = 200;

IMPLEMENT_DYNCREATE(CVerbBase, CObject)
IMPLEMENT_DYNCREATE(CVerbGAPTIME, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbPAUSE, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbEND, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbLABEL, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbGOTO, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbMESSAGE, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbRETURN, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbCALL, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbIND, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbKBENAB, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbKBDISAB, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbSEND, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbSENDINTERNAL, CVerbSEND)
IMPLEMENT_DYNCREATE(CVerbWAITFOR, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbACTLIST, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbPING, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbCLOSE, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbWAITFORCLOSE, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbCONNECT, CVerbBase)
IMPLEMENT_DYNCREATE(CVerbLOGIN, CVerbCONNECT)
IMPLEMENT_DYNCREATE(CVerbRECORD, CVerbBase)

namespace
{
constexpr UINT kNoTimer = static_cast<UINT>(-1);
constexpr const char* kUnchangedPassword = "########";
} // namespace

// ---- CVerbBase

CVerbBase::~CVerbBase()
{
    // Both timers are killed so that no window timer set by this verb outlives it on the owner's
    // window.
    StopTimer(1);
    StopTimer(2);
}

BOOL CVerbBase::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString&, CString&, CString&, CString&,
                        CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    // A status of -1 marks the verb as not set up; only the keyword classes' own SetVerb give it
    // 1.
    m_nStatus = -1;
    AfxMessageBox(
        "Internal Error ! Please note details...\r\nInvalid call to base class CVerbBase::SetVerb ! \r\n");
    return FALSE;
}

int CVerbBase::ActionVerb()
{
    AfxMessageBox("Invalid call to base class CVerbBase::ActionVerb ! \r\n");
    return VERB_FAILED;
}

BOOL CVerbBase::OnIndirectScript(const CString&)
{
    return FALSE;
}

BOOL CVerbBase::CloseConnection()
{
    // FALSE without an engine as well as when the engine's Close fails.
    return m_pEngine != NULL && m_pEngine->Close();
}

void CVerbBase::SetChildVerb(CVerbBase* pVerb)
{
    m_pChildVerb = pVerb;
}

CVerbBase* CVerbBase::GetChildVerb()
{
    return m_pChildVerb;
}

void CVerbBase::StartTimer(int n)
{
    // Any running timer with the same number is killed first, so restarting only renews it and
    // never leaves a second timer behind.
    StopTimer(n);
    CWnd* owner = m_pEngine != NULL ? static_cast<CWnd*>(m_pEngine->GetOwner()) : NULL;
    const UINT id = n == 1 ? VERB_TIMER1_ID : VERB_TIMER2_ID;
    const UINT period = n == 1 ? m_nTimer1Period : m_nTimer2Period;
    // SetTimer returns 0 on failure; a missing owner or an owner without a window counts as a
    // failure too.
    UINT_PTR set = owner != NULL && owner->m_hWnd != NULL ? owner->SetTimer(id, period) : 0;
    if (set == 0)
    {
        // Without a timer the verb could never resume the script, so the script is stopped as
        // failed and the timer field keeps kNoTimer.
        AfxMessageBox(SessionString(IDS_NO_TIMER), MB_ICONSTOP);
        if (m_pEngine != NULL)
            m_pEngine->StopScript(FALSE);
        return;
    }
    (n == 1 ? m_nTimer1 : m_nTimer2) = static_cast<UINT>(set);
}

void CVerbBase::StopTimer(int n)
{
    UINT& timer = n == 1 ? m_nTimer1 : m_nTimer2;
    if (timer == kNoTimer)
        return;
    CWnd* owner = m_pEngine != NULL ? static_cast<CWnd*>(m_pEngine->GetOwner()) : NULL;
    // The field is reset when there is no window to ask or when KillTimer succeeds; if KillTimer
    // fails on a live window, the id is kept.
    if (owner == NULL || owner->m_hWnd == NULL || owner->KillTimer(timer))
        timer = kNoTimer;
}

void CVerbBase::OnTimer(int) {}

BOOL CVerbBase::SendText(const CString& text)
{
    if (m_pEngine == NULL)
        return FALSE;
    return m_pEngine->Send(static_cast<LPCTSTR>(text), text.GetLength());
}

void CVerbBase::OnNotifyEvent() {}

void CVerbBase::OnConnect(int, int, LPCTSTR, int, LPCTSTR)
{
    m_bConnected = TRUE;
}

void CVerbBase::OnClose()
{
    m_bConnected = FALSE;
}

void CVerbBase::OnStateChange(int, LPCTSTR) {}
void CVerbBase::OnPeerAddress(int, int, int) {}
void CVerbBase::OnDataSent(void*) {}

void CVerbBase::OnTelnetOption(BYTE nCommand, BYTE nOption, const BYTE* pData, int nLength)
{
    if (m_pEngine != NULL)
        m_pEngine->AnswerTelnetOption(nCommand, nOption, pData, nLength);
}

void CVerbBase::OnReceive(const char* pData, int nLength)
{
    // A null data pointer stands for the connection closing, not for empty data.
    if (pData == NULL)
        OnClose();
    else if (nLength > 0 && m_pEngine != NULL)
        m_pEngine->DisplayReceivedText(pData, nLength);
}

BOOL CVerbBase::AreTimersStopped()
{
    return m_nTimer1 == kNoTimer && m_nTimer2 == kNoTimer;
}

void CVerbBase::SetTimerPeriod(int n, UINT nMilliseconds)
{
    (n == 1 ? m_nTimer1Period : m_nTimer2Period) = nMilliseconds;
}

UINT CVerbBase::GetTimerPeriod(int n) const
{
    // Only timer 1's period is reported; any other number gives 0.
    return n == 1 ? m_nTimer1Period : 0;
}

BOOL CVerbBase::HandleTimer(UINT nIDEvent)
{
    // Timer 2 is checked before timer 1. Each timer is stopped before OnTimer runs, so the timers
    // act as one-shots and OnTimer may start them again.
    if (m_nTimer2 != kNoTimer && nIDEvent == m_nTimer2)
    {
        StopTimer(2);
        OnTimer(2);
        return TRUE;
    }
    if (m_nTimer1 != kNoTimer && nIDEvent == m_nTimer1)
    {
        StopTimer(1);
        OnTimer(1);
        return TRUE;
    }
    return FALSE;
}

int CVerbBase::FailMissingLabel(const CString& label)
{
    CString text;
    // The format string receives the label twice.
    text.Format(SessionString(IDS_MISSING_LABEL), static_cast<LPCTSTR>(label), static_cast<LPCTSTR>(label));
    AfxMessageBox(text, MB_ICONSTOP);
    if (m_pEngine != NULL)
        m_pEngine->StopScript(FALSE);
    return VERB_FAILED;
}

CConfigurationContext* CVerbBase::GetDocument() const
{
    return m_pEngine != NULL ? m_pEngine->GetDocument() : NULL;
}

CEditExtraCmdData* CVerbBase::GetExtraCmdData() const
{
    CConfigurationContext* document = GetDocument();
    return document != NULL ? document->GetExtraCmdData() : NULL;
}

BOOL CVerbBase::GetRouterAddress(CString& address, int index)
{
    CEditExtraCmdData* data = GetExtraCmdData();
    if (data == NULL)
        return FALSE;
    // With failover every index asks the document for that address. Without it, indexes up to 3
    // all give address 0 and higher ones fail; for example, index 2 gives address 0 and index 4
    // gives FALSE.
    auto ownAddress = [&]
    {
        if (data->m_bFailover)
            return data->GetRouterAddress(address, index);
        return index <= 3 ? data->GetRouterAddress(address, 0) : FALSE;
    };
    // A running load always uses the router's own addresses, even when a surrogate is enabled.
    if (data->m_bLoadRunning)
        return ownAddress();
    if (data->m_bSurrogateEnabled)
    {
        CString surrogate;
        data->GetSurrogateAddress(surrogate);
        // The surrogate stands in only for indexes up to 3, and only when it is not empty; there
        // is no fallback to the own address.
        if (index > 3 || surrogate.IsEmpty())
            return FALSE;
        address = surrogate;
        return TRUE;
    }
    return ownAddress();
}

void CVerbBase::ShowRunState(const CString& text)
{
    if (m_pEngine != NULL)
        m_pEngine->UpdateStateText(SCRIPT_STATE_RUN, text);
}

// ---- GAPTIME

BOOL CVerbGAPTIME::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString&, CString&,
                           CString&, CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    // atoi gives 0 for text that is not a number; the value reaches g_nGapTime only when the verb
    // runs.
    m_nGapTime = std::atoi(arg1);
    m_nStatus = 1;
    return TRUE;
}

int CVerbGAPTIME::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    // The global setting is shared by every script and keeps its value after this one ends.
    g_nGapTime = m_nGapTime;
    ShowRunState("GAPTIME");
    return VERB_DONE;
}

// ---- PAUSE

BOOL CVerbPAUSE::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString&, CString&, CString&,
                         CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    m_nPause = std::atoi(arg1);
    m_nStatus = 1;
    return TRUE;
}

int CVerbPAUSE::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    // A negative pause is clamped to 0 before the unsigned cast, so it never becomes a huge
    // period.
    SetTimerPeriod(2, static_cast<UINT>(m_nPause < 0 ? 0 : m_nPause));
    StartTimer(2);
    ShowRunState("PAUSE");
    // The script stays suspended until timer 2 fires and OnTimer resumes it.
    return VERB_WAITING;
}

void CVerbPAUSE::OnTimer(int)
{
    if (m_pEngine != NULL)
        m_pEngine->RunVerbs(FALSE);
}

// ---- END

BOOL CVerbEND::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString&, CString&, CString&, CString&,
                       CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    m_nStatus = 1;
    return TRUE;
}

int CVerbEND::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    ShowRunState("END");
    // The timers are stopped and their periods cleared before the script is stopped as successful,
    // so no later tick can resume it.
    StopTimer(1);
    StopTimer(2);
    SetTimerPeriod(1, 0);
    SetTimerPeriod(2, 0);
    m_pEngine->StopScript(TRUE);
    return VERB_DONE;
}

// ---- LABEL

BOOL CVerbLABEL::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString&, CString&, CString&,
                         CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    // A LABEL needs both a name and an engine to register with.
    if (arg1.IsEmpty() || m_pEngine == NULL)
        return FALSE;
    CString name = arg1;
    name.MakeUpper();
    // Names are compared in upper case, so "loop" and "LOOP" clash. Running SetVerb again on the
    // same verb is allowed, because its own record is skipped.
    for (const CScriptLabel& label : m_pEngine->GetLabels())
        if (label.pVerb != this && label.pVerb->m_strLabel == name)
            return FALSE;
    m_strLabel = name;
    // m_bHasRecord keeps a repeated SetVerb from adding a second record for this verb to the
    // engine's list.
    if (!m_bHasRecord)
    {
        m_pEngine->GetLabels().push_back({this, -1});
        m_bHasRecord = TRUE;
    }
    m_nStatus = 1;
    return TRUE;
}

int CVerbLABEL::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    ShowRunState("LABEL");
    return VERB_DONE;
}

// ---- GOTO

BOOL CVerbGOTO::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString&, CString&, CString&,
                        CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    if (arg1.IsEmpty())
        return FALSE;
    m_strLabel = arg1;
    // The target is upper-cased like LABEL names, so jumps ignore case.
    m_strLabel.MakeUpper();
    m_nStatus = 1;
    return TRUE;
}

int CVerbGOTO::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    ShowRunState("GOTO");
    if (m_pEngine->GotoLabel(m_strLabel))
        return VERB_DONE;
    // A missing label shows a message and stops the script as failed.
    return FailMissingLabel(m_strLabel);
}

// ---- MSG

namespace
{
// Backslash escapes of a message text; at most 511 characters come out.
CString UnescapeMessage(const CString& text)
{
    CString out;
    const int length = text.GetLength();
    // The loop stops once 511 characters are out, so longer results are cut short.
    for (int i = 0; i < length && out.GetLength() < 511; ++i)
    {
        const char c = text[i];
        // A backslash that is the last character is copied as it is.
        if (c != '\\' || i + 1 >= length)
        {
            out += c;
            continue;
        }
        const char next = text[i + 1];
        char escaped = 0;
        switch (next)
        {
        case '\\':
            escaped = '\\';
            break;
        case 'a':
            escaped = 7;
            break;
        case 'b':
            escaped = 8;
            break;
        case 'f':
            escaped = 12;
            break;
        case 'n':
            escaped = 10;
            break;
        case 'r':
            escaped = 13;
            break;
        case 't':
            escaped = 9;
            break;
        case 'v':
            escaped = 11;
            break;
        default:
            break;
        }
        // An unknown escape keeps the backslash; the next character is then copied in its own loop
        // pass. For example, "\q" stays "\q", while "a\tb" becomes "a", a tab and "b".
        if (escaped != 0)
        {
            out += escaped;
            ++i;
        }
        else
            out += c; // the backslash stays; the next character follows as itself
    }
    return out;
}
} // namespace

CVerbMESSAGE::LoginPrompt& CVerbMESSAGE::TelnetLoginPrompt()
{
    // The prompt is a function-local static set up on the first call; the reference lets a caller
    // replace it for every later call.
    static LoginPrompt prompt = ShowTelnetLoginDialog;
    return prompt;
}

BOOL CVerbMESSAGE::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString& arg2,
                           CString& arg3, CString&, CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    if (arg1.IsEmpty())
        return FALSE;
    // A type that is not a number gives 0, which the switch below rejects.
    m_nType = std::atoi(arg1);
    m_strLabel = arg2;
    m_strLabel.MakeUpper();
    m_strText = UnescapeMessage(arg3);
    // The raw text is limited to 511 characters, and text that unescapes to nothing is rejected.
    if (arg3.GetLength() > 511 || m_strText.IsEmpty())
        return FALSE;
    switch (m_nType)
    {
    case 1:
    case 2:
    case 3:
    case 1001:
    case 1002:
        break;
    case 1003:
    case 1004:
        // Types 1003 and 1004 need a label, because cancelling them jumps there.
        if (m_strLabel.IsEmpty())
            return FALSE;
        break;
    default:
        return FALSE;
    }
    m_nStatus = 1;
    return TRUE;
}

int CVerbMESSAGE::JumpOrFail()
{
    if (m_strLabel.IsEmpty())
    {
        // Without a label, a refusal ends the script as failed.
        m_pEngine->StopScript(FALSE);
        return VERB_FAILED;
    }
    if (!m_pEngine->GotoLabel(m_strLabel))
        return FailMissingLabel(m_strLabel);
    return VERB_DONE;
}

int CVerbMESSAGE::AskOkCancel()
{
    if (AfxMessageBox(m_strText, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        return VERB_DONE;
    return JumpOrFail();
}

int CVerbMESSAGE::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    switch (m_nType)
    {
    case 1:
        // Type 1 only informs the user; the script goes on.
        AfxMessageBox(m_strText, MB_ICONEXCLAMATION);
        return VERB_DONE;
    case 2:
        AfxMessageBox(m_strText, MB_ICONSTOP);
        // Type 2 always leaves the normal path after the message: it jumps to the label or fails.
        return JumpOrFail();
    case 3:
        return AskOkCancel();
    case 1001:
        // Types 1001 and 1002 show the text in the trace or as if the router had received it,
        // without asking the user anything.
        m_pEngine->OnTraceText(m_strText);
        return VERB_DONE;
    case 1002:
        m_pEngine->DisplayReceivedText(m_strText, m_strText.GetLength());
        return VERB_DONE;
    case 1003:
    {
        CEditExtraCmdData* data = GetExtraCmdData();
        // Type 1003 asks only when the document wants a question before a restart; otherwise it
        // simply goes on.
        if (data != NULL && data->m_bAskBeforeRestart)
            return AskOkCancel();
        return VERB_DONE;
    }
    case 1004:
    {
        CEditExtraCmdData* data = GetExtraCmdData();
        CString user = data != NULL ? data->m_strTelnetUser : CString();
        for (;;)
        {
            // The password starts as the placeholder, so a dialog confirmed without touching it
            // leaves the stored password as it is.
            CString password = kUnchangedPassword;
            const LoginPrompt& prompt = TelnetLoginPrompt();
            // An empty prompt counts as a cancel.
            INT_PTR answer = prompt ? prompt(m_strText, user, password) : IDCANCEL;
            if (answer != IDOK)
                return JumpOrFail();
            if (user.IsEmpty())
                continue; // asked again until a name is given or the dialog is cancelled
            // Without a document the answer is accepted but stored nowhere.
            if (data != NULL)
            {
                data->m_strTelnetUser = user;
                if (password != kUnchangedPassword)
                    data->m_strTelnetPassword = password;
            }
            return VERB_DONE;
        }
    }
    default:
        return VERB_FAILED;
    }
}

// ---- RETURN

BOOL CVerbRETURN::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString&, CString&, CString&, CString&,
                          CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    m_nStatus = 1;
    return TRUE;
}

int CVerbRETURN::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    ShowRunState("RETURN");
    // RETURN only shows its state and reports VERB_FAILED.
    return VERB_FAILED;
}

// ---- Inert verbs

BOOL CVerbInert::SetVerb(CTelnetScriptEngine* pEngine, CString& keyword, CString&, CString&, CString&,
                         CString&, CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    m_strKeyword = keyword;
    m_nStatus = 1;
    return TRUE;
}

int CVerbInert::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    ShowRunState(m_strKeyword);
    // Inert verbs show their keyword and then always report failure.
    return VERB_FAILED;
}

// ---- SEND

CString ConvertCaretNotation(const CString& text)
{
    // Text without a caret is returned unchanged.
    if (text.Find('^') < 0)
        return text;
    CString out;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i)
    {
        if (text[i] != '^')
        {
            out += text[i];
            continue;
        }
        // The character behind; at the very end that is the terminating zero.
        const unsigned char next = i + 1 < length ? static_cast<unsigned char>(text[i + 1]) : 0;
        // Subtracting 0x40 maps a letter to its control code. For example, "^M" gives 0x4D - 0x40
        // = 0x0D, and a final "^" gives 0 - 0x40 = 0xC0.
        out += static_cast<char>(static_cast<unsigned char>(next - 0x40));
        // The character after the caret has been used up and is skipped.
        ++i;
    }
    return out;
}

BOOL CVerbSEND::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString&, CString&, CString&,
                        CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    m_strSend = ConvertCaretNotation(arg1);
    m_nStatus = 1;
    return TRUE;
}

int CVerbSEND::ActionVerb()
{
    // A SEND fails at once when no session is open.
    if (m_pEngine == NULL || !m_pEngine->IsSessionOpen())
        return VERB_FAILED;
    CVerbBase* child = GetChildVerb();
    if (child != NULL)
    {
        // With a child verb, the child runs first; if it fails, nothing is sent.
        if (child->ActionVerb() == VERB_FAILED)
            return VERB_FAILED;
        m_pEngine->Send(static_cast<LPCTSTR>(m_strSend), m_strSend.GetLength(), this);
        m_pEngine->UpdateStateText(SCRIPT_STATE_TX, m_strSend);
        // The child path sends without starting the gap timer, so the engine goes on straight
        // away.
        return VERB_MOVED_ON;
    }
    // A negative gap time is clamped to 0. The timer is started before the send, and timer 1
    // resumes the script after the gap.
    SetTimerPeriod(1, static_cast<UINT>(g_nGapTime < 0 ? 0 : g_nGapTime));
    StartTimer(1);
    m_pEngine->Send(static_cast<LPCTSTR>(m_strSend), m_strSend.GetLength(), this);
    m_pEngine->UpdateStateText(SCRIPT_STATE_TX, m_strSend);
    return VERB_WAITING;
}

void CVerbSEND::OnTimer(int)
{
    if (m_pEngine != NULL)
        m_pEngine->RunVerbs(FALSE);
}

void CVerbSEND::OnReceive(const char* pData, int nLength)
{
    // Unlike the base class, a null pointer here does not mark the connection as closed; only
    // non-empty data is shown.
    if (pData != NULL && nLength > 0 && m_pEngine != NULL)
        m_pEngine->DisplayReceivedText(pData, nLength);
}

void CVerbSEND::StartTimeout()
{
    // The time-out uses timer 1 with whatever period it was last given.
    StartTimer(1);
}

void CVerbSEND::StopTimeout()
{
    StopTimer(1);
}
