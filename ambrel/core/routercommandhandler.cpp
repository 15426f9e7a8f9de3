/*
 * Handles the router's Telnet, Load and Ping commands and decides when each is enabled. Each
 * command calls SetFirstInDLLList, gets the router document through GetRouterDocument (creating
 * one when asked), announces it to the host and checks its in-band address. A document created for
 * the command is then released to live on, or deleted. Commands from a catalogue row take their
 * own path: Telnet runs a script instead of opening a window, and Load starts a load with retry
 * prompts instead of ValidateAndLoad. The update handlers use the open document when there is one,
 * otherwise the row's "IP_ADDR" extra info.
 */
#include "ambrel/core/routercommandhandler.h"

#include "routerplugin/commandcontext.h"
#include "routerplugin/pluginexports.h"
#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/formresource.h"
#include "ambrel/system/general.h"
#include "routerplugin/hostmessages.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/sessions/sessionlinks.h"
#include "common/ipaddress.h"

namespace
{
// Ping Router: one attempt waits this long, and is repeated this often.
constexpr DWORD kPingTimeoutMilliseconds = 2000;
constexpr int kPingRetries = 3;

CString RouterAddressText(CRouterDoc* pDoc)
{
    return pDoc->m_pGeneral->m_InBandAddressMask.GetIPAddress().GetIPAddress();
}

CString FormatFormString(UINT nID, const CString& address)
{
    CString text;
    text.Format(FormString(nID), static_cast<LPCTSTR>(address));
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CRouterCommandHandler, CCommandHandler)
ON_COMMAND(ID_ROUTER_TELNET, OnStartTelnet)
ON_COMMAND(ID_LOAD_ROUTER, OnLoadRouter)
ON_COMMAND(ID_ROUTER_PING, OnPingRouter)
ON_UPDATE_COMMAND_UI(ID_ROUTER_TELNET, OnUpdateStartTelnet)
ON_UPDATE_COMMAND_UI(ID_LOAD_ROUTER, OnUpdateLoadRouter)
ON_UPDATE_COMMAND_UI(ID_ROUTER_PING, OnUpdatePingRouter)
END_MESSAGE_MAP()

BOOL IsValidRouterAddressText(const CString& text)
{
    if (text.IsEmpty() || !CIPAddress::ValidateIPAddress(text))
        return FALSE;
    return CIPAddress(text).GetIPAddressInt() != 0;
}

BOOL CRouterCommandHandler::IsRouterAddressValid(CRouterDoc* pDoc)
{
    return pDoc != NULL && IsValidRouterAddressText(RouterAddressText(pDoc));
}

BOOL CRouterCommandHandler::IsFromCatalogue()
{
    return GetExtraInfo(routerplugin::kViewKey).CompareNoCase(routerplugin::kCatalogueView) == 0;
}

BOOL CRouterCommandHandler::IsCatalogueRowLoadable()
{
    return GetExtraInfo(routerplugin::kLoadableKey).CompareNoCase(routerplugin::kLoadableYes) == 0;
}

CRouterDoc* CRouterCommandHandler::GetRouterDocument(BOOL bCreate)
{
    CDocument* pDocument = GetDocument(bCreate);
    // A document of another class counts as none, so callers only ever see a CRouterDoc or NULL.
    if (pDocument == NULL || !pDocument->IsKindOf(RUNTIME_CLASS(CRouterDoc)))
        return NULL;
    return static_cast<CRouterDoc*>(pDocument);
}

void CRouterCommandHandler::AttachHostLink(CRouterDoc* pDoc)
{
    // Only a document whose release context is 0 is announced to the main window; without a main
    // window nothing is sent.
    if (pDoc->GetReleaseContext() != 0)
        return;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == NULL)
        return;
    pMainWnd->SendMessage(WM_HOST_ATTACH_DLL_LINK,
                          reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(pDoc->m_strHardwareType)),
                          reinterpret_cast<LPARAM>(static_cast<CDocument*>(pDoc)));
}

// ---- Commands

void CRouterCommandHandler::OnStartTelnet()
{
    SetFirstInDLLList();
    BOOL bStarted = FALSE;
    if (CRouterDoc* pDoc = GetRouterDocument(TRUE))
    {
        AttachHostLink(pDoc);
        if (IsRouterAddressValid(pDoc))
        {
            if (IsFromCatalogue())
            {
                // A nonzero return from ScriptRouter counts as started, which decides below
                // whether the created document is kept.
                bStarted =
                    pDoc->m_pExtraCmdData->ScriptRouter(FormString(IDS_TELNET_SCRIPT), "", "", 0, 1, 0) != 0;
            }
            else
            {
                pDoc->m_pExtraCmdData->OpenTelnetWindow();
                bStarted = TRUE;
            }
        }
    }
    // A document opened for the command lives on with its script's window,
    // or goes.
    if (bStarted)
        ReleaseCreatedDocument();
    else
        DeleteCreatedDocument();
}

void CRouterCommandHandler::OnLoadRouter()
{
    SetFirstInDLLList();
    CRouterDoc* pDoc = GetRouterDocument(FALSE);
    // Set only when this call created the document, so that only then its first view's frame is
    // closed after the load has started.
    BOOL bCreated = FALSE;
    if (pDoc == NULL)
    {
        pDoc = GetRouterDocument(TRUE);
        bCreated = pDoc != NULL;
    }
    if (pDoc == NULL)
        return;
    AttachHostLink(pDoc);
    if (!IsRouterAddressValid(pDoc))
    {
        DeleteCreatedDocument();
        return;
    }
    // For a document not opened from the catalogue, the document does the validation and load
    // itself and the handler returns without releasing or deleting.
    if (!IsFromCatalogue())
    {
        pDoc->ValidateAndLoad();
        return;
    }

    CView* pFirstView = NULL;
    if (bCreated)
    {
        POSITION position = pDoc->GetFirstViewPosition();
        if (position != NULL)
            pFirstView = pDoc->GetNextView(position);
    }
    const CString address = RouterAddressText(pDoc);
    // StartLoad is tried again each time the user picks Retry; Cancel leaves the loop without a
    // started load.
    while (!pDoc->StartLoad())
    {
        if (AfxMessageBox(FormatFormString(IDS_ROUTER_UNREACHABLE, address),
                          MB_RETRYCANCEL | MB_ICONQUESTION) != IDRETRY)
            break;
    }
    // The frame opened with the created document is closed here, and the document is released
    // rather than deleted.
    if (pFirstView != NULL)
    {
        if (CFrameWnd* pFrame = pFirstView->GetParentFrame())
            pFrame->DestroyWindow();
    }
    ReleaseCreatedDocument();
}

void CRouterCommandHandler::OnPingRouter()
{
    SetFirstInDLLList();
    CRouterDoc* pDoc = GetRouterDocument(TRUE);
    if (pDoc == NULL || !IsRouterAddressValid(pDoc))
    {
        DeleteCreatedDocument();
        return;
    }
    const CString address = RouterAddressText(pDoc);
    CIcmpPinger pinger;
    // The loop ends when no echo can be sent, when a reply comes, or when the user cancels after a
    // time-out; Retry pings again.
    for (;;)
    {
        // The pinger waits under the wait cursor.
        const BOOL bReplied = pinger.Ping(address, kPingTimeoutMilliseconds, kPingRetries);
        if (pinger.IsUnavailable())
        {
            // No echo can be sent (ICMP not permitted, no socket): say why,
            // instead of a time-out that a retry could not change.
            AfxMessageBox(pinger.GetUnavailableText(), MB_OK | MB_ICONSTOP);
            break;
        }
        if (bReplied)
        {
            AfxMessageBox(FormatFormString(IDS_PING_SUCCEEDED, address), MB_OK);
            break;
        }
        if (AfxMessageBox(FormatFormString(IDS_PING_TIMED_OUT, address), MB_RETRYCANCEL | MB_ICONQUESTION) !=
            IDRETRY)
            break;
    }
    // Reached on every path out of the loop, so a document created only for the ping is not kept.
    DeleteCreatedDocument();
}

// ---- Update rules

void CRouterCommandHandler::OnUpdateStartTelnet(CCmdUI* pCmdUI)
{
    // GetRouterDocument(FALSE) never creates one, so with no open document the row's address text
    // decides.
    if (CRouterDoc* pDoc = GetRouterDocument(FALSE))
        pCmdUI->Enable(IsRouterAddressValid(pDoc));
    else
        pCmdUI->Enable(IsValidRouterAddressText(GetExtraInfo("IP_ADDR")));
}

void CRouterCommandHandler::OnUpdatePingRouter(CCmdUI* pCmdUI)
{
    // Ping is enabled by exactly Telnet's rule.
    OnUpdateStartTelnet(pCmdUI);
}

void CRouterCommandHandler::OnUpdateLoadRouter(CCmdUI* pCmdUI)
{
    if (IsFromCatalogue())
    {
        // From the catalogue, Load needs a loadable row, a valid address and no document open for
        // it yet.
        pCmdUI->Enable(IsCatalogueRowLoadable() && IsValidRouterAddressText(GetExtraInfo("IP_ADDR")) &&
                       GetDocument(FALSE) == NULL);
        return;
    }
    CRouterDoc* pDoc = GetRouterDocument(FALSE);
    // Otherwise an open document is needed that is not already loading and reports itself
    // loadable.
    pCmdUI->Enable(pDoc != NULL && !pDoc->m_pExtraCmdData->m_bLoadRunning && pDoc->IsLoadable());
}
