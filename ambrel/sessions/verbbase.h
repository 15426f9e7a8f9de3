// Script verbs: the base every command of a compiled script derives from,
// the verbs that steer a script without talking to the router, and the verbs
// that exchange text with it.
#pragma once

#include "ambrel/sessions/scriptengine.h"
#include "platform/afx/afx.h"

#include <functional>
#include <string>
#include <vector>

class CEditExtraCmdData;
class CConfigurationContext;

// The gap between lines sent, in milliseconds, for every script of every
// window; GAPTIME sets it and it keeps its value after a script ends.
extern int g_nGapTime;

// TRUE while the telnet login dialog is open: a second one never opens.
extern BOOL g_bLoginDialogOpen;

// Window timer ids of a verb's timers 1 and 2 on the owner view's window.
#define VERB_TIMER1_ID 64
#define VERB_TIMER2_ID 65

class CVerbBase : public CObject
{
    DECLARE_DYNCREATE(CVerbBase)

public:
    CVerbBase() = default;
    ~CVerbBase() override;
    CVerbBase(const CVerbBase&) = delete;
    CVerbBase& operator=(const CVerbBase&) = delete;

    virtual BOOL SetVerb(CTelnetScriptEngine* pEngine, CString& keyword, CString& arg1, CString& arg2,
                         CString& arg3, CString& arg4, CString& arg5, CString& arg6, CString& arg7,
                         CString& arg8, CString& arg9);
    virtual int ActionVerb();
    virtual BOOL OnIndirectScript(const CString& name);
    virtual BOOL CloseConnection();
    virtual void SetChildVerb(CVerbBase* pVerb);
    virtual CVerbBase* GetChildVerb();
    virtual void StartTimer(int n);
    virtual void StopTimer(int n);
    virtual void OnTimer(int n);
    virtual BOOL SendText(const CString& text);
    virtual void OnNotifyEvent();
    virtual void OnConnect(int nError, int nLocalPort, LPCTSTR lpszLocalAddress, int nRemotePort,
                           LPCTSTR lpszRemoteAddress);
    virtual void OnClose();
    virtual void OnStateChange(int nState, LPCTSTR lpszText);
    virtual void OnPeerAddress(int nValue1, int nValue2, int nValue3);
    virtual void OnDataSent(void* pTag);
    virtual void OnTelnetOption(BYTE nCommand, BYTE nOption, const BYTE* pData, int nLength);
    virtual void OnReceive(const char* pData, int nLength);
    virtual BOOL AreTimersStopped();

    void SetTimerPeriod(int n, UINT nMilliseconds);
    UINT GetTimerPeriod(int n) const;
    BOOL HandleTimer(UINT nIDEvent);
    int FailMissingLabel(const CString& label);
    CConfigurationContext* GetDocument() const;
    CEditExtraCmdData* GetExtraCmdData() const;
    BOOL GetRouterAddress(CString& address, int index);
    // The account LOGIN tries for the index: 1, 2, ... the document's router
    // accounts of access kind 2 in their order; 0 the stored telnet account,
    // asked for with the login dialog while it is empty.
    BOOL GetLoginUser(int index, CString& user);
    BOOL GetLoginPassword(int index, CString& password);
    // Asks for the telnet account with the login dialog and stores it: 1
    // stored, 2 cancelled (or nowhere to store it).
    int AskLogin();
    static BOOL IsLoginDialogOpen();

protected:
    // The user name or the password of GetLoginUser and GetLoginPassword.
    BOOL GetLoginAccountPart(int index, BOOL bPassword, CString& value);

public:
    CTelnetScriptEngine* GetEngine() const { return m_pEngine; }
    const CString& GetText() const { return m_strText; }
    BOOL IsConnected() const { return m_bConnected; }

protected:
    // Shows state 10 with the text.
    void ShowRunState(const CString& text);

    int m_nStatus = 0;
    BOOL m_bConnected = FALSE;
    CString m_strText;
    CVerbBase* m_pChildVerb = NULL;
    UINT m_nTimer1 = static_cast<UINT>(-1);
    UINT m_nTimer2 = static_cast<UINT>(-1);
    UINT m_nTimer1Period = 0;
    UINT m_nTimer2Period = 0;
    CTelnetScriptEngine* m_pEngine = NULL;
};

// The two slots that every verb of a keyword overrides.
#define DECLARE_VERB_SLOTS()                                                                                 \
    BOOL SetVerb(CTelnetScriptEngine* pEngine, CString& keyword, CString& arg1, CString& arg2,               \
                 CString& arg3, CString& arg4, CString& arg5, CString& arg6, CString& arg7, CString& arg8,   \
                 CString& arg9) override;                                                                    \
    int ActionVerb() override;

// {GAPTIME,milliseconds}
class CVerbGAPTIME : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbGAPTIME)

public:
    DECLARE_VERB_SLOTS()
    int m_nGapTime = 0;
};

// {PAUSE,milliseconds}
class CVerbPAUSE : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbPAUSE)

public:
    DECLARE_VERB_SLOTS()
    void OnTimer(int n) override;
    int m_nPause = 0;
};

// {END}
class CVerbEND : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbEND)

public:
    DECLARE_VERB_SLOTS()
};

// {LABEL,name} and {:name}
class CVerbLABEL : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbLABEL)

public:
    DECLARE_VERB_SLOTS()
    CString m_strLabel;
    BOOL m_bHasRecord = FALSE;
};

// {GOTO,label}
class CVerbGOTO : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbGOTO)

public:
    DECLARE_VERB_SLOTS()
    CString m_strLabel;
};

// {MSG,type,label,text}
class CVerbMESSAGE : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbMESSAGE)

public:
    DECLARE_VERB_SLOTS()

    // The user name and password dialog of type 1004: shows the message with
    // the user and password, which it may change; IDOK or IDCANCEL. LOGIN
    // asks through it too. It is the telnet login dialog unless a test puts
    // another prompt in its place; an empty prompt is cancelled.
    using LoginPrompt = std::function<INT_PTR(const CString& message, CString& user, CString& password)>;
    static LoginPrompt& TelnetLoginPrompt();

    int m_nType = 0;
    CString m_strLabel;

private:
    // Jumps to the label, or stops the script as failed without one.
    int JumpOrFail();
    int AskOkCancel();
};

// {RETURN}
class CVerbRETURN : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbRETURN)

public:
    DECLARE_VERB_SLOTS()
};

// Keywords that exist only as runtime classes: valid, and failing when run.
class CVerbInert : public CVerbBase
{
public:
    DECLARE_VERB_SLOTS()
    CString m_strKeyword;
};

#define DECLARE_INERT_VERB(name)                                                                             \
    class name : public CVerbInert                                                                           \
    {                                                                                                        \
        DECLARE_DYNCREATE(name)                                                                              \
    };
DECLARE_INERT_VERB(CVerbCALL)
DECLARE_INERT_VERB(CVerbIND)
DECLARE_INERT_VERB(CVerbKBENAB)
DECLARE_INERT_VERB(CVerbKBDISAB)

// Converts caret notation: '^' and c give c - 0x40; a '^' at the very end
// gives 0xC0.
CString ConvertCaretNotation(const CString& text);

// {SEND,text} and every text line.
class CVerbSEND : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbSEND)

public:
    DECLARE_VERB_SLOTS()
    void OnTimer(int n) override;
    void OnReceive(const char* pData, int nLength) override;
    virtual void StartTimeout();
    virtual void StopTimeout();
    CString m_strSend;
};

// {SEND_ID,prefix,code,suffix}: sends a value that only the workstation or
// the document knows, between the prefix and the suffix.
class CVerbSENDINTERNAL : public CVerbSEND
{
    DECLARE_DYNCREATE(CVerbSENDINTERNAL)

public:
    DECLARE_VERB_SLOTS()
    int m_nCode = 0;
    CString m_strPrefix;
    CString m_strSuffix;
};

// The first IPv4 address of this workstation's interfaces that is not a
// loopback address, as dotted text; FALSE when it has none.
BOOL GetWorkstationAddress(CString& address);

// Finds a text in received data that arrives piece by piece: only the new
// piece and the tail of the earlier ones that a match can span are searched,
// with the result of searching everything received so far.
class CReceivedTextMatcher
{
public:
    // Forgets what was received.
    void Reset() { m_tail.clear(); }
    // Takes the piece in and tells, for each text in order, whether it now
    // occurs in what was received since the reset; the index of the first
    // that does, or -1. An empty text occurs once anything was received.
    int Feed(const char* pData, int nLength, const CString* pTexts, size_t nCount);

private:
    std::string m_tail;
};

// {WAITFOR,time-out,label,text}
class CVerbWAITFOR : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbWAITFOR)

public:
    DECLARE_VERB_SLOTS()
    void OnTimer(int n) override;
    void OnReceive(const char* pData, int nLength) override;
    virtual void StartTimeout();
    virtual void StopTimeout();

    CString m_strLabel;
    int m_nTimeout = 2000;
    CString m_strMatch;
    // What was received, as far as a match can still span it.
    CReceivedTextMatcher m_Received;

private:
    BOOL m_bWaiting = FALSE;
};

// {ACTNLIST,time-out,label1,text1,label2,text2,label3,text3}
class CVerbACTLIST : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbACTLIST)

public:
    DECLARE_VERB_SLOTS()
    void OnTimer(int n) override;
    void OnReceive(const char* pData, int nLength) override;
    virtual void StartTimeout();
    virtual void StopTimeout();

    int m_nTimeout = 0;
    std::vector<CString> m_Texts;
    std::vector<CString> m_Labels;
    CReceivedTextMatcher m_Received;

private:
    BOOL m_bWaiting = FALSE;
};

// {PING,time-out,interval,label}
class CVerbPING : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbPING)

public:
    DECLARE_VERB_SLOTS()
    int m_nRepeatCount = 2;
    int m_nTimeout = 2000;
    CString m_strLabel;
    int m_nAddressIndex = 0;
};

// {CLOSE} and {DISCONNECT}
class CVerbCLOSE : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbCLOSE)

public:
    DECLARE_VERB_SLOTS()
    void OnTimer(int n) override;
    void OnConnect(int nError, int nLocalPort, LPCTSTR lpszLocalAddress, int nRemotePort,
                   LPCTSTR lpszRemoteAddress) override;
    void OnClose() override;
    void OnStateChange(int nState, LPCTSTR lpszText) override;

private:
    BOOL m_bClosing = FALSE;
};

// {EXT_DISCONNECT}: the router closes the session itself.
class CVerbWAITFORCLOSE : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbWAITFORCLOSE)

public:
    DECLARE_VERB_SLOTS()
    void OnTimer(int n) override;
    void OnConnect(int nError, int nLocalPort, LPCTSTR lpszLocalAddress, int nRemotePort,
                   LPCTSTR lpszRemoteAddress) override;
    void OnClose() override;

    int m_nTicks = 0;

private:
    BOOL m_bWaiting = FALSE;
};

// {CONNECT,time-out,label}: pings the router's addresses in turn and opens
// the session to the first that answers, with up to five attempts.
class CVerbCONNECT : public CVerbBase
{
    DECLARE_DYNCREATE(CVerbCONNECT)

public:
    DECLARE_VERB_SLOTS()
    void OnConnect(int nError, int nLocalPort, LPCTSTR lpszLocalAddress, int nRemotePort,
                   LPCTSTR lpszRemoteAddress) override;
    void OnClose() override;
    void OnTimer(int n) override;
    virtual void OnConnected();

    int m_nAttempts = 0;
    int m_nAddressIndex = 0;
    int m_nConnectTimeout = 0;
    BOOL m_bUnused = FALSE;
    CString m_strLabel;
    BOOL m_bLastPingAnswered = FALSE;

protected:
    // Pings the address (2000 ms, 2 further tries). FALSE also when ICMP
    // cannot be used at all: then the script has been stopped with the
    // reason (bStopped).
    BOOL PingAddress(const CString& address, BOOL& bStopped);
    // Jumps to the label (or fails the script without one) and goes on.
    void JumpToLabel();
    // Starts connecting to the address with the time-out on timer 2.
    void StartConnecting(const CString& address);
};

// {LOGIN,time-out,label}: CONNECT, then the console's login with the
// router accounts of the document, the stored telnet user or the user's
// answer.
class CVerbLOGIN : public CVerbCONNECT
{
    DECLARE_DYNCREATE(CVerbLOGIN)

public:
    DECLARE_VERB_SLOTS()
    void OnConnected() override;
    virtual void EndLogin();
    void OnReceive(const char* pData, int nLength) override;
    void OnClose() override;
    void OnTimer(int n) override;

    CString m_strLabelCopy;
    CString m_strReceived;
    int m_nAccountIndex = 1;
    int m_nExpectation = 2;
    int m_nPhase = 1;
    BOOL m_bPromptSeen = FALSE;
    BOOL m_bReconnect = FALSE;
    BOOL m_bStoredAccount = FALSE;

private:
    // Sends the bytes with this verb as tag, without showing them.
    void SendQuietly(const CString& text);
    void AnswerLoginPrompt();
    // Asks for the stored account when the value of it is empty; FALSE when
    // the login cannot go on (cancelled: the script has been stopped; or the
    // session closed meanwhile).
    BOOL AskForMissingStoredAccount(const CString& stored);
};

// The verb the engine's recorder stands in with.
DECLARE_INERT_VERB(CVerbRECORD)
