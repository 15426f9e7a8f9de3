// Script verbs: the base every command of a compiled script derives from,
// the verbs that steer a script without talking to the router, and the verbs
// that exchange text with it.
#pragma once

#include "ambrel/sessions/scriptengine.h"
#include "platform/afx/afx.h"

#include <functional>

class CEditExtraCmdData;
class CRouterDoc;

// The gap between lines sent, in milliseconds, for every script of every
// window; GAPTIME sets it and it keeps its value after a script ends.
extern int g_nGapTime;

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
    CRouterDoc* GetDocument() const;
    CEditExtraCmdData* GetExtraCmdData() const;
    BOOL GetRouterAddress(CString& address, int index);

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
    // the user and password, which it may change; IDOK or IDCANCEL. The
    // login dialog installs itself here; until then the dialog is cancelled.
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

// The verbs whose behaviour comes with the text, connect and login verbs:
// they take their arguments now and fail when run.
class CVerbAwaited : public CVerbInert
{
};

#define DECLARE_AWAITED_VERB(name, base)                                                                     \
    class name : public base                                                                                 \
    {                                                                                                        \
        DECLARE_DYNCREATE(name)                                                                              \
    };
DECLARE_AWAITED_VERB(CVerbSENDINTERNAL, CVerbAwaited)
DECLARE_AWAITED_VERB(CVerbWAITFOR, CVerbAwaited)
DECLARE_AWAITED_VERB(CVerbACTLIST, CVerbAwaited)
DECLARE_AWAITED_VERB(CVerbPING, CVerbAwaited)
DECLARE_AWAITED_VERB(CVerbCLOSE, CVerbAwaited)
DECLARE_AWAITED_VERB(CVerbWAITFORCLOSE, CVerbAwaited)
DECLARE_AWAITED_VERB(CVerbCONNECT, CVerbAwaited)
DECLARE_AWAITED_VERB(CVerbLOGIN, CVerbCONNECT)
DECLARE_AWAITED_VERB(CVerbRECORD, CVerbAwaited)
