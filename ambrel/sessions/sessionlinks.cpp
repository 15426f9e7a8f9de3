#include "ambrel/sessions/sessionlinks.h"

#include "ambrel/system/general.h"
#include "routerplugin/hostmessages.h"
#include "ambrel/core/configurationcontext.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CEditExtraCmdData, CObject)
IMPLEMENT_DYNAMIC(CBOOTPException, CException)

namespace
{
int g_nScripterRegistrations = 0;
CRuntimeClass* g_pScripterDocClass = NULL;
} // namespace

void RegisterScripterTemplates(CRuntimeClass* pDocClass)
{
    // Each call adds one to the count and overwrites the stored class, so registering twice leaves
    // a count of 2 and the second class.
    ++g_nScripterRegistrations;
    g_pScripterDocClass = pDocClass;
}

int GetScripterTemplateRegistrations()
{
    return g_nScripterRegistrations;
}

CRuntimeClass* GetScripterDocumentClass()
{
    return g_pScripterDocClass;
}

// ---- CEditExtraCmdData

CEditExtraCmdData::CEditExtraCmdData(CRouterDoc* pDoc) : m_pDocument(pDoc) {}

void CEditExtraCmdData::Serialize(CArchive&)
{
    // The archive form comes with the extra-commands window.
}

void CEditExtraCmdData::OpenLoadWindow()
{
    m_Calls.push_back("OpenLoadWindow");
}

void CEditExtraCmdData::OpenTelnetWindow()
{
    m_Calls.push_back("OpenTelnetWindow");
}

void CEditExtraCmdData::OpenExtraWindow()
{
    m_Calls.push_back("OpenExtraWindow");
}

void CEditExtraCmdData::EditLoadOptions()
{
    m_Calls.push_back("EditLoadOptions");
}

int CEditExtraCmdData::ScriptRouter(LPCTSTR lpszScript, LPCTSTR lpszText1, LPCTSTR lpszText2, int n1, int n2,
                                    int n3)
{
    // A null third string is stored as empty but logged as "(null)".
    m_strRequestArgument2 = lpszText2 != NULL ? lpszText2 : "";
    auto text = [](LPCTSTR value) { return std::string(value != NULL ? value : "(null)"); };
    // For example, ("a.scr", NULL, "x", 1, 2, 3) logs "ScriptRouter a.scr|(null)|x|1|2|3".
    m_Calls.push_back("ScriptRouter " + text(lpszScript) + "|" + text(lpszText1) + "|" + text(lpszText2) +
                      "|" + std::to_string(n1) + "|" + std::to_string(n2) + "|" + std::to_string(n3));
    return 0;
}

void CEditExtraCmdData::StopScript()
{
    m_Calls.push_back("StopScript");
}

void CEditExtraCmdData::SetScriptRunning(BOOL bRunning)
{
    // The change is measured before the store, so setting the same value twice sends a single
    // message.
    const BOOL changed = bRunning != m_bScriptRunning;
    m_bScriptRunning = bRunning;
    if (changed)
        SendToHostWindow(WM_COMMAND, ID_SCRIPT_STATE_CHANGED, 0);
}

void CEditExtraCmdData::SetAutoScriptState(int nState)
{
    const BOOL changed = nState != m_nAutoScriptState;
    m_nAutoScriptState = nState;
    if (changed)
        SendToHostWindow(WM_COMMAND, ID_SCRIPT_STATE_CHANGED, 0);
}

BOOL CEditExtraCmdData::GetRouterAddress(CString& address, int index)
{
    if (index > 0)
        return FALSE;
    // A surrogate is used only while no load runs. With m_bLoadRunning TRUE, the in-band address
    // wins even when a surrogate is enabled. Without a document or general settings, the address
    // is emptied but TRUE is still returned.
    if (!m_bLoadRunning && m_bSurrogateEnabled)
        address = m_strSurrogateAddress;
    else if (m_pDocument != NULL && GetConfigurationContext(m_pDocument)->GetGeneral() != NULL)
        address = GetConfigurationContext(m_pDocument)
                      ->GetGeneral()
                      ->m_InBandAddressMask.GetIPAddress()
                      .GetIPAddress();
    else
        address.Empty();
    return TRUE;
}

// ---- BOOTP

BOOL CBOOTPException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // The zero check comes first because nMaxError - 1 below would wrap around for an unsigned 0.
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    // strncpy leaves no terminator when the message fills the limit, so the last byte is always
    // set. With nMaxError 5, "conflict" becomes "conf".
    std::strncpy(lpszError, m_strMessage, nMaxError - 1);
    lpszError[nMaxError - 1] = '\0';
    return TRUE;
}

void CBootpServerLink::AddRouter(CRouterDoc*, BOOL bRefuseConflict)
{
    m_Calls.push_back(bRefuseConflict ? "Add 1" : "Add 0");
    // The exception is thrown by pointer in the MFC style, so the catcher must call Delete on it.
    if (bRefuseConflict && !m_strConflict.IsEmpty())
        throw new CBOOTPException(m_strConflict);
}

void CBootpServerLink::RemoveRouter(CRouterDoc*, BOOL bRefuseConflict)
{
    m_Calls.push_back(bRefuseConflict ? "Remove 1" : "Remove 0");
}

// ---- INI lines

CString GetIniLineKey(const CString& line)
{
    // Without '=' the key is empty. "a=b,c" gives "a".
    const int equals = line.Find('=');
    return equals < 0 ? CString() : line.Left(equals);
}

CString GetIniLineFirstValue(const CString& line)
{
    // Only text before the first comma counts, so "a=b" without a comma gives an empty value.
    // "a=b,c" gives "b", and "b,c" with no '=' gives "b".
    const int comma = line.Find(',');
    const CString cut = comma < 0 ? CString() : line.Left(comma);
    const int equals = cut.Find('=');
    return equals < 0 ? cut : cut.Mid(equals + 1);
}

CString GetIniLineRest(const CString& line)
{
    // Without a comma the whole line comes back. "a=b,c,d" gives "c,d".
    const int comma = line.Find(',');
    return comma < 0 ? line : line.Mid(comma + 1);
}
