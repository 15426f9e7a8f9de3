// What the editor core uses of the router sessions: the document's extra
// commands and script state with its script windows, the link to the
// BOOTP/TFTP server panel, ICMP ping and the INI line helpers.
//
// The windows and the server link here keep their state in memory and count
// what they were asked to do; the sessions subsystem gives them their
// windows, scripts and BOOTP.INI entries.
#pragma once

#include "ambrel/sessions/icmppinger.h"
#include "platform/afx/afx.h"

#include <string>
#include <vector>

class CRouterDoc;

// Creates and adds the extra-commands, load and telnet window templates for
// documents of that class; once, when the plug-in loads.
void RegisterScripterTemplates(CRuntimeClass* pDocClass);
// How often RegisterScripterTemplates ran, and the last class it was given.
int GetScripterTemplateRegistrations();
CRuntimeClass* GetScripterDocumentClass();

// The document's extra router commands and script state.
class CEditExtraCmdData : public CObject
{
    DECLARE_DYNAMIC(CEditExtraCmdData)

public:
    explicit CEditExtraCmdData(CRouterDoc* pDoc);
    ~CEditExtraCmdData() override = default;

    void Serialize(CArchive& ar) override;

    // Each opens (or brings up) its window.
    virtual void OpenLoadWindow();
    virtual void OpenTelnetWindow();
    virtual void OpenExtraWindow();
    virtual void EditLoadOptions();
    // Runs a script file against the document's router in the telnet window;
    // non-zero when it started.
    virtual int ScriptRouter(LPCTSTR lpszScript, LPCTSTR lpszText1, LPCTSTR lpszText2, int n1, int n2,
                             int n3);
    // Tells every view of the document to stop its script.
    virtual void StopScript();

    CRouterDoc* GetDocument() const { return m_pDocument; }

    // Store the value; a change is reported to the host's main window with
    // the command ID_SCRIPT_STATE_CHANGED, synchronously.
    virtual void SetScriptRunning(BOOL bRunning);
    virtual void SetAutoScriptState(int nState);
    // The address a session uses for the index: 0 is the router's own in-band
    // address during a load, else the surrogate's when one is enabled, else
    // the router's own. Secondary addresses (index above 0) come with the
    // document's session data; FALSE for them here.
    virtual BOOL GetRouterAddress(CString& address, int index);
    void GetSurrogateAddress(CString& address) const { address = m_strSurrogateAddress; }
    void SetSurrogateAddress(const CString& address) { m_strSurrogateAddress = address; }

    BOOL m_bLoadRunning = FALSE;
    BOOL m_bScriptRunning = FALSE;
    int m_nAutoScriptState = 0;
    // Load preferences and the telnet account.
    BOOL m_bAskBeforeRestart = FALSE;
    BOOL m_bFailover = FALSE;
    BOOL m_bSurrogateEnabled = FALSE;
    CString m_strSurrogateAddress;
    CString m_strTelnetUser;
    CString m_strTelnetPassword;
    // The first command text: the extra commands.
    CString m_strExtraCommands;
    // The third string of the last host script request.
    CString m_strRequestArgument2;

    // What the windows were asked, in order ("OpenLoadWindow"...).
    std::vector<std::string> m_Calls;

private:
    CRouterDoc* m_pDocument;
};

// An entry of BOOTP.INI that conflicts with the router being entered.
class CBOOTPException : public CException
{
    DECLARE_DYNAMIC(CBOOTPException)

public:
    explicit CBOOTPException(const CString& text) : m_strMessage(text) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    CString m_strMessage;
};

// The plug-in's link to the BOOTP/TFTP server panel.
class CBootpServerLink
{
public:
    CBootpServerLink() = default;
    virtual ~CBootpServerLink() = default;

    // Enters the document's router; with bRefuseConflict a conflicting entry
    // throws CBOOTPException instead of being overwritten.
    virtual void AddRouter(CRouterDoc* pDoc, BOOL bRefuseConflict);
    // Removes the document's entries; may throw CBOOTPException.
    virtual void RemoveRouter(CRouterDoc* pDoc, BOOL bRefuseConflict);

    // A conflict that AddRouter with TRUE reports (empty: none).
    CString m_strConflict;
    // What the link was asked, in order ("Add 1", "Remove 1"...).
    std::vector<std::string> m_Calls;
};

// Key, first value and rest of an INI line "key=value,rest".
CString GetIniLineKey(const CString& line);
CString GetIniLineFirstValue(const CString& line);
CString GetIniLineRest(const CString& line);
