// The verbs that exchange text with the router or test that it can be
// reached: SEND_ID, WAITFOR, ACTNLIST, PING, CLOSE and DISCONNECT,
// EXT_DISCONNECT.
#include "ambrel/core/configurationcontext.h"
#include "ambrel/sessions/icmppinger.h"
#include "ambrel/sessions/scriptresource.h"
#include "ambrel/sessions/sessionlinks.h"
#include "ambrel/sessions/verbbase.h"
#include "platform/net/netaddr.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
// A number argument read as long, kept within the range of an int.
long ReadNumber(const CString& text)
{
    // strtol gives 0 for text without digits, so an empty argument reads as 0.
    const long value = std::strtol(text, nullptr, 10);
    return std::clamp(value, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX));
}

UINT Milliseconds(int value)
{
    // Negative times become 0.
    return static_cast<UINT>(value < 0 ? 0 : value);
}

// A WAITFOR or ACTNLIST listens from the moment the verb compiled before it
// runs: it becomes that verb's child.
void BecomeChildOfPreviousVerb(CTelnetScriptEngine* pEngine, CVerbBase* pVerb)
{
    // The verb compiled just before this one gets it as its child, so received data reaches it
    // while that verb runs.
    if (pEngine != NULL && !pEngine->GetVerbs().empty())
        pEngine->GetVerbs().back()->SetChildVerb(pVerb);
}
} // namespace

// ---- The received text

int CReceivedTextMatcher::Feed(const char* pData, int nLength, const CString* pTexts, size_t nCount)
{
    // A close (NULL data) or an empty piece matches nothing and leaves the kept tail unchanged.
    if (pData == NULL || nLength <= 0)
        return -1;
    const size_t length = static_cast<size_t>(nLength);
    // The longest text sets how much of this piece is kept for the next call: one byte less than
    // its length.
    size_t longest = 0;
    for (size_t i = 0; i < nCount; ++i)
        longest = std::max(longest, static_cast<size_t>(pTexts[i].GetLength()));
    // Nothing matched before this piece, so a match now ends in it: either
    // inside the piece, or across the tail kept of the earlier text (as much
    // of it as a match can begin in) and the piece's start.
    int found = -1;
    for (size_t i = 0; i < nCount && found < 0; ++i)
    {
        const size_t textLength = static_cast<size_t>(pTexts[i].GetLength());
        const char* text = pTexts[i];
        // An empty text matches at once. Otherwise the texts are tried in order, and the first
        // that matches is reported.
        if (textLength == 0 || memmem(pData, length, text, textLength) != nullptr)
        {
            found = static_cast<int>(i);
            break;
        }
        if (m_tail.empty())
            continue;
        // The tail plus at most textLength - 1 bytes of the piece is enough for any match that
        // crosses the boundary. For example, with "login:" the tail holds "r log"; the next piece
        // "in:" gives "r login:", which matches.
        std::string boundary = m_tail;
        boundary.append(pData, std::min(length, textLength - 1));
        if (memmem(boundary.data(), boundary.size(), text, textLength) != nullptr)
            found = static_cast<int>(i);
    }
    // The new tail is the last longest - 1 bytes received. A piece shorter than that is appended
    // to the old tail, which is then trimmed from the front.
    const size_t keep = longest > 0 ? longest - 1 : 0;
    if (length >= keep)
        m_tail.assign(pData + length - keep, keep);
    else
    {
        m_tail.append(pData, length);
        if (m_tail.size() > keep)
            m_tail.erase(0, m_tail.size() - keep);
    }
    return found;
}

// ---- SEND_ID

BOOL GetWorkstationAddress(CString& address)
{
    std::vector<LocalInterfaceAddress> interfaces;
    if (!GetLocalInterfaceAddresses(interfaces))
        return FALSE;
    // The first address in the list that is not loopback, 127.x.x.x or zero is used. The addresses
    // are in network order, hence the ntohl.
    for (const LocalInterfaceAddress& entry : interfaces)
    {
        // The host name's own address is a loopback one on many systems
        // (127.0.1.1): the router could not reach it.
        if (entry.loopback || (ntohl(entry.address) >> 24) == 127 || entry.address == 0)
            continue;
        in_addr text{};
        text.s_addr = entry.address;
        address = inet_ntoa(text);
        return TRUE;
    }
    return FALSE;
}

BOOL CVerbSENDINTERNAL::SetVerb(CTelnetScriptEngine* pEngine, CString& keyword, CString& arg1, CString& arg2,
                                CString& arg3, CString& arg4, CString& arg5, CString& arg6, CString& arg7,
                                CString& arg8, CString& arg9)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    if (m_pEngine == NULL)
        return FALSE;
    // The second argument picks the value; the first and third arguments go before and after it in
    // the text sent.
    m_nCode = std::atoi(arg2);
    m_strPrefix = arg1;
    m_strSuffix = arg3;
    CConfigurationContext* document = GetDocument();
    CString value;
    switch (m_nCode)
    {
    case 11:
        // Code 11 builds no text here; ActionVerb builds it when the verb runs.
        m_nStatus = 1;
        return TRUE; // the address is found when the verb runs
    case 12:
        if (GetExtraCmdData() == NULL)
            return FALSE;
        // The first router address is used, and an empty value if there is none.
        if (!GetRouterAddress(value, 0))
            value.Empty();
        break;
    case 21:
        if (document == NULL)
            return FALSE;
        value = document->GetSRAMFileName();
        break;
    case 23:
        if (document == NULL)
            return FALSE;
        value = document->GetPathWithoutExtension();
        break;
    case 24:
        if (document == NULL)
            return FALSE;
        // An empty second request argument falls back to the SRAM file name.
        value = document->GetExtraCmdData()->m_strRequestArgument2;
        if (value.IsEmpty())
            value = document->GetSRAMFileName();
        break;
    default:
        return FALSE;
    }
    CString text = m_strPrefix + value + m_strSuffix;
    // The composed text replaces the first argument when the SEND is set up.
    return CVerbSEND::SetVerb(pEngine, keyword, text, arg2, arg3, arg4, arg5, arg6, arg7, arg8, arg9);
}

int CVerbSENDINTERNAL::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    if (m_nCode == 11)
    {
        // The connection's own text is used first; the workstation's address is used only when it
        // is empty.
        CString address = m_pEngine->GetConnectText();
        if (address.IsEmpty() && !GetWorkstationAddress(address))
            return VERB_FAILED;
        CString keyword;
        CString text = m_strPrefix + address + m_strSuffix;
        CString none;
        // The SEND is set up again with the current address each time the verb runs.
        CVerbSEND::SetVerb(m_pEngine, keyword, text, none, none, none, none, none, none, none, none);
    }
    return CVerbSEND::ActionVerb();
}

// ---- WAITFOR

BOOL CVerbWAITFOR::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString& arg2,
                           CString& arg3, CString&, CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    m_nTimeout = std::atoi(arg1);
    m_strLabel = arg2;
    m_strLabel.MakeUpper();
    // The match text has caret notation converted, so it can name control characters.
    m_strMatch = ConvertCaretNotation(arg3);
    BecomeChildOfPreviousVerb(m_pEngine, this);
    m_nStatus = 1;
    return TRUE;
}

int CVerbWAITFOR::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    // Text kept from an earlier wait is dropped, so a match must lie in data received after this
    // point.
    m_Received.Reset();
    m_bWaiting = TRUE;
    StartTimeout();
    m_pEngine->UpdateStateText(SCRIPT_STATE_RX, m_strMatch);
    return VERB_WAITING;
}

void CVerbWAITFOR::OnReceive(const char* pData, int nLength)
{
    // A close is not an answer: the verb waits for its time-out.
    if (pData == NULL || nLength <= 0 || m_pEngine == NULL)
        return;
    m_pEngine->DisplayReceivedText(pData, nLength);
    // Each piece is shown even when the verb is not waiting; only a match while waiting ends it.
    if (!m_bWaiting || m_Received.Feed(pData, nLength, &m_strMatch, 1) < 0)
        return;
    m_bWaiting = FALSE;
    StopTimeout();
    m_pEngine->RunVerbs(FALSE);
}

void CVerbWAITFOR::OnTimer(int)
{
    if (m_pEngine == NULL || !m_bWaiting)
        return;
    m_bWaiting = FALSE;
    // A time-out must jump to a label. An empty or unknown label fails the script.
    if (m_strLabel.IsEmpty() || !m_pEngine->GotoLabel(m_strLabel))
    {
        FailMissingLabel(m_strLabel);
        return;
    }
    m_pEngine->RunVerbs(FALSE);
}

void CVerbWAITFOR::StartTimeout()
{
    // Timer 2 is this verb's time-out; a negative time-out becomes 0.
    SetTimerPeriod(2, Milliseconds(m_nTimeout));
    StartTimer(2);
}

void CVerbWAITFOR::StopTimeout()
{
    StopTimer(2);
}

// ---- ACTNLIST

BOOL CVerbACTLIST::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString& arg2,
                           CString& arg3, CString& arg4, CString& arg5, CString& arg6, CString& arg7,
                           CString& arg8, CString& arg9)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    BecomeChildOfPreviousVerb(m_pEngine, this);
    m_nTimeout = std::atoi(arg1);
    m_Texts.clear();
    m_Labels.clear();
    m_nStatus = 1;
    // Without a time-out argument no texts are kept, so only the time-out ends the wait.
    if (arg1.IsEmpty())
        return TRUE;
    const CString* pairs[4][2] = {{&arg2, &arg3}, {&arg4, &arg5}, {&arg6, &arg7}, {&arg8, &arg9}};
    for (const auto& pair : pairs)
    {
        // A pair with an empty label or an empty text is skipped. Labels and texts are pushed
        // together, so the same index names both.
        if (pair[0]->IsEmpty() || pair[1]->IsEmpty())
            continue;
        CString label = *pair[0];
        label.MakeUpper();
        m_Labels.push_back(label);
        m_Texts.push_back(*pair[1]);
    }
    return TRUE;
}

int CVerbACTLIST::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    m_Received.Reset();
    m_bWaiting = TRUE;
    StartTimeout();
    m_pEngine->UpdateStateText(SCRIPT_STATE_RX, "ACTNLIST");
    return VERB_WAITING;
}

void CVerbACTLIST::OnReceive(const char* pData, int nLength)
{
    // The peer's close (no data) ends the wait through the base close handling.
    if (pData == NULL)
    {
        CVerbBase::OnClose();
        return;
    }
    if (nLength <= 0 || m_pEngine == NULL)
        return;
    m_pEngine->DisplayReceivedText(pData, nLength);
    if (!m_bWaiting || m_Texts.empty())
        return;
    // Texts are tried in the order given, so when several match the earliest pair wins.
    const int found = m_Received.Feed(pData, nLength, m_Texts.data(), m_Texts.size());
    if (found < 0)
        return;
    m_bWaiting = FALSE;
    StopTimeout();
    // A label that does not exist leaves the script behind the ACTNLIST.
    m_pEngine->GotoLabel(m_Labels[static_cast<size_t>(found)]);
    m_pEngine->RunVerbs(FALSE);
}

void CVerbACTLIST::OnTimer(int)
{
    if (m_pEngine == NULL || !m_bWaiting)
        return;
    m_bWaiting = FALSE;
    // A time-out simply continues with the verb after the ACTNLIST.
    m_pEngine->RunVerbs(FALSE);
}

void CVerbACTLIST::StartTimeout()
{
    SetTimerPeriod(2, Milliseconds(m_nTimeout));
    StartTimer(2);
}

void CVerbACTLIST::StopTimeout()
{
    StopTimer(2);
}

// ---- PING

BOOL CVerbPING::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString& arg1, CString& arg2, CString& arg3,
                        CString&, CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    const long timeout = ReadNumber(arg1);
    long interval = ReadNumber(arg2);
    m_strLabel = arg3;
    m_strLabel.MakeUpper();
    m_nAddressIndex = 0;
    // An interval of 0 or one longer than the time-out becomes the time-out itself, giving a
    // single echo.
    if (interval == 0 || interval > timeout)
        interval = timeout;
    if (timeout < 1)
        return FALSE;
    m_nTimeout = static_cast<int>(timeout);
    // For example, a time-out of 3000 and an interval of 1000 give 30005 / 10000 = 3 echoes. A
    // result below 1, as with a negative interval, becomes 1.
    const long long repeat = (10LL * timeout + 5) / (10LL * interval);
    m_nRepeatCount = repeat < 1 ? 1 : static_cast<int>(repeat);
    m_nStatus = 1;
    return TRUE;
}

int CVerbPING::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    CIcmpPinger pinger;
    CString address;
    // The router's addresses are tried in turn, and the first that answers ends the verb.
    for (m_nAddressIndex = 0; GetRouterAddress(address, m_nAddressIndex); ++m_nAddressIndex)
    {
        if (pinger.IsUnavailable())
        {
            // No echo can ever be sent: say why now rather than report an
            // unreachable router.
            const CString reason = pinger.GetUnavailableText();
            AfxMessageBox(reason, MB_ICONSTOP);
            m_pEngine->AbortScript(reason, FALSE);
            return VERB_FAILED;
        }
        CString state;
        state.Format(SessionString(IDS_STATE_PING), static_cast<LPCTSTR>(address));
        ShowRunState(state);
        if (pinger.Ping(address, Milliseconds(m_nTimeout), m_nRepeatCount))
            return VERB_DONE;
    }
    // When no address answers, the script jumps to the label; an empty or unknown label fails it.
    if (m_strLabel.IsEmpty() || !m_pEngine->GotoLabel(m_strLabel))
        return FailMissingLabel(m_strLabel);
    return m_pEngine->RunVerbs(FALSE);
}

// ---- CLOSE and DISCONNECT

BOOL CVerbCLOSE::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString&, CString&, CString&, CString&,
                         CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    m_nStatus = 1;
    return TRUE;
}

int CVerbCLOSE::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    // With no open session there is nothing to close, and the verb completes at once.
    if (!m_pEngine->IsSessionOpen())
        return VERB_DONE;
    ShowRunState("CLOSE");
    // Timer 1 is the time allowed for the close to be confirmed; if it fires first, OnTimer aborts
    // the script.
    SetTimerPeriod(1, Milliseconds(g_nGapTime));
    StartTimer(1);
    m_bClosing = TRUE;
    m_pEngine->Disconnect();
    return VERB_WAITING;
}

void CVerbCLOSE::OnClose()
{
    m_bConnected = FALSE;
    StopTimer(1);
    // A close reported while this verb is not closing only updates the connected flag.
    if (!m_bClosing || m_pEngine == NULL)
        return;
    m_bClosing = FALSE;
    m_pEngine->RunVerbs(FALSE);
}

void CVerbCLOSE::OnStateChange(int nState, LPCTSTR)
{
    // The telnet client reports a close of our own making as this state
    // rather than as received "no data".
    if (nState == TELNET_STATE_CLOSED_HERE)
        OnClose();
}

void CVerbCLOSE::OnTimer(int)
{
    if (m_pEngine == NULL || !m_bClosing)
        return;
    m_bClosing = FALSE;
    m_strText = SessionString(IDS_SCRIPT_TERMINATED);
    m_pEngine->AbortScript(m_strText, FALSE);
}

// A connect while the verb is running aborts the script.
void CVerbCLOSE::OnConnect(int, int, LPCTSTR, int, LPCTSTR)
{
    m_bConnected = TRUE;
    StopTimer(1);
    m_bClosing = FALSE;
    m_strText = SessionString(IDS_SCRIPT_TERMINATED);
    if (m_pEngine != NULL)
        m_pEngine->AbortScript(m_strText, FALSE);
}

// ---- EXT_DISCONNECT

namespace
{
// Blanks sent to a router that keeps the session open, one a gap time.
constexpr int kMaximumWakeTicks = 100;
} // namespace

BOOL CVerbWAITFORCLOSE::SetVerb(CTelnetScriptEngine* pEngine, CString&, CString&, CString&, CString&,
                                CString&, CString&, CString&, CString&, CString&, CString&)
{
    if (pEngine != NULL)
        m_pEngine = pEngine;
    m_nStatus = 1;
    return TRUE;
}

int CVerbWAITFORCLOSE::ActionVerb()
{
    if (m_pEngine == NULL)
        return VERB_FAILED;
    m_nTicks = 0;
    m_bWaiting = TRUE;
    // Timer 1 ticks at the gap time; each tick checks whether the session has ended.
    SetTimerPeriod(1, Milliseconds(g_nGapTime));
    StartTimer(1);
    if (m_pEngine->IsSessionOpen())
        m_pEngine->Close();
    ShowRunState("EXT_DISCONNECT");
    return VERB_WAITING;
}

void CVerbWAITFORCLOSE::OnTimer(int)
{
    if (m_pEngine == NULL || !m_bWaiting)
        return;
    if (!m_pEngine->IsSessionOpen())
    {
        StopTimer(1);
        m_bWaiting = FALSE;
        m_pEngine->RunVerbs(FALSE);
        return;
    }
    // The timer is started again only while fewer than kMaximumWakeTicks ticks have passed. After
    // that, OnClose is what ends the verb.
    if (++m_nTicks >= kMaximumWakeTicks)
        return; // only the close event ends the verb now
    StartTimer(1);
    // A single blank is sent to the router on each tick while the session stays open.
    m_pEngine->Send(" ", 1, this);
}

void CVerbWAITFORCLOSE::OnClose()
{
    m_bConnected = FALSE;
    StopTimer(1);
    // A close that comes while the verb is not waiting only updates the connected flag.
    if (!m_bWaiting || m_pEngine == NULL)
        return;
    m_bWaiting = FALSE;
    m_pEngine->RunVerbs(FALSE);
}

// A connect while the verb is running aborts the script.
void CVerbWAITFORCLOSE::OnConnect(int, int, LPCTSTR, int, LPCTSTR)
{
    m_bConnected = TRUE;
    StopTimer(1);
    m_bWaiting = FALSE;
    m_strText = SessionString(IDS_SCRIPT_TERMINATED);
    if (m_pEngine != NULL)
        m_pEngine->AbortScript(m_strText, FALSE);
}
