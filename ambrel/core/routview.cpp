/*
 * The router form is a form view whose buttons open the system, interface and protocol editors.
 * Its status lights show which sections are done, and its toggles switch bridging, IP, IPX and
 * Phase IV OSI on or off in the document. Each editor or toggle changes the document and calls
 * UpdateAllViews, which reaches OnUpdate and RefreshForm. RefreshForm creates the router picture
 * on first use, keeps the frame title equal to the configuration name, and runs UpdateState, which
 * sets the lights, shows or hides each protocol's row and passes each wanted state back to the
 * document. The MDI child frame keeps the form restored rather than maximised and sends its Close
 * through the host, and OnInitialUpdate sets the m_pDoc the handlers use.
 */
#include "ambrel/core/routview.h"

#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/formresource.h"
#include "ambrel/system/general.h"
#include "ambrel/core/pluginstate.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/systemeditor.h"
#include "ambrel/system/users.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/protocols/protocolmodels.h"
#include "ambrel/sessions/sessionlinks.h"
#include "common/ambrelpaths.h"

#include <algorithm>

namespace
{
// Margin around the form's controls, in pixels.
constexpr int kFormMargin = 8;

// The four Apply functions share the signature that UpdateProtocol and UpdateState take, so each
// protocol row can carry how its wanted state reaches the document.
void ApplyBridging(CRouterDoc* pDoc, BOOL bWanted)
{
    pDoc->m_pBridgeGeneral->SetWanted(pDoc, bWanted);
}

void ApplyIP(CRouterDoc* pDoc, BOOL bWanted)
{
    pDoc->m_pIPGeneral->SetIPEnabled(pDoc, bWanted);
}

void ApplyIPX(CRouterDoc* pDoc, BOOL bWanted)
{
    pDoc->m_pIPXGeneral->SetWanted(pDoc, bWanted);
}

void ApplyPhaseIVOSI(CRouterDoc* pDoc, BOOL bWanted)
{
    pDoc->m_pCorvaneOSI->SetWanted(pDoc, bWanted);
}

// A 32-bit wanted flag toggled: 1 when it was 0, else 0.
void FlipWanted(BOOL& bWanted)
{
    bWanted = bWanted == 0 ? 1 : 0;
}
} // namespace

// ---------------------------------------------------------------------------
// CRouterMDIChildWnd

IMPLEMENT_DYNCREATE(CRouterMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CRouterMDIChildWnd, CMDIChildWnd)
ON_WM_MOVE()
ON_WM_CLOSE()
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

BOOL CRouterMDIChildWnd::LoadFrame(UINT nIDResource, DWORD, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The style the caller passes is ignored; the frame always uses FrameStyle.
    return CMDIChildWnd::LoadFrame(nIDResource, FrameStyle, pParentWnd, pContext);
}

void CRouterMDIChildWnd::ActivateFrame(int nCmdShow)
{
    BOOL bMaximized = FALSE;
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIGetActive(&bMaximized);
    // When the active child is maximised, this frame is shown with SW_RESTORE instead of the
    // requested show command.
    CMDIChildWnd::ActivateFrame(bMaximized ? SW_RESTORE : nCmdShow);
    // Activation in a maximised MDI client maximises the child; a router
    // form is shown restored.
    if (IsZoomed())
        MDIRestore();
}

void CRouterMDIChildWnd::OnMove(int, int)
{
    if (IsZoomed())
    {
        // A router form is never shown maximised: back to its last normal
        // place.
        MDIRestore();
        // m_bHasNormalPlacement stays FALSE until the first move while not maximised; until then
        // the frame stays where MDIRestore put it.
        if (m_bHasNormalPlacement)
            MoveWindow(&m_rectNormalPlacement);
        // The frame is redrawn at once with erasing, so no trace of the maximised frame is left.
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    CRect rect;
    GetWindowRect(&rect);
    // The screen rectangle is converted to the MDI client's coordinates, which MoveWindow expects
    // for a child window.
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&rect);
    m_rectNormalPlacement = rect;
    m_bHasNormalPlacement = TRUE;
    // The normal move handling runs only for moves that are not maximised.
    Default();
}

void CRouterMDIChildWnd::OnClose()
{
    // Closing the window is the form's Close: through the host, which routes
    // the command back to the active view.
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->SendMessage(WM_COMMAND, ID_HOST_CLOSE_ROUTER, 0);
}

LRESULT CRouterMDIChildWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // DefaultHelpId is the topic used when the request names none.
    return OpenFrameHelp(this, lParam, DefaultHelpId);
}

// ---------------------------------------------------------------------------
// CStatusLight

BEGIN_MESSAGE_MAP(CStatusLight, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CStatusLight::SetBitmap(CWnd* pParentView, UINT nBitmapID)
{
    // The light's window is created at the first call, over the view's control with m_nControlID
    // and in the view's client coordinates. If that control is missing, nothing is created and the
    // call does nothing.
    if (m_hWnd == NULL)
    {
        CWnd* pControl = pParentView->GetDlgItem(static_cast<int>(m_nControlID));
        if (pControl == NULL)
            return;
        CRect rect;
        pControl->GetWindowRect(&rect);
        pParentView->ScreenToClient(&rect);
        if (!Create(NULL, "", WS_CHILD | WS_VISIBLE, rect, pParentView, 0))
            return;
    }
    // UpdateState calls this on every refresh; an unchanged bitmap is neither reloaded nor
    // repainted.
    if (nBitmapID == m_nBitmapID)
        return;
    m_nBitmapID = nBitmapID;
    // The old bitmap is released first. If the load fails, no bitmap is left and OnPaint draws
    // nothing, while m_nBitmapID already holds the new id, so a later call with the same id
    // returns early.
    m_bitmap.DeleteObject();
    EnsureFormResources();
    if (!m_bitmap.LoadBitmap(nBitmapID))
        return;
    const CSize size = m_bitmap.GetSize();
    CRect client;
    GetClientRect(&client);
    m_cx = size.cx;
    m_cy = size.cy;
    // The bitmap is centred: a 20-pixel client with a 16-pixel bitmap gives x = 2. A bitmap wider
    // than the client gives a negative offset and is clipped.
    m_x = (client.Width() - m_cx) / 2;
    m_y = (client.Height() - m_cy) / 2;
    // There is no erase, since the bitmap covers its own area.
    Invalidate(FALSE);
}

void CStatusLight::OnPaint()
{
    CPaintDC dc(this);
    // Nothing is drawn until a bitmap has loaded.
    if (m_bitmap.m_hObject == NULL)
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* pOld = memory.SelectObject(&m_bitmap);
    dc.BitBlt(m_x, m_y, m_cx, m_cy, &memory, 0, 0, SRCCOPY);
    // The memory DC's old bitmap is selected back before the DC is destroyed, so m_bitmap is not
    // left selected in it.
    memory.SelectObject(pOld);
}

// ---------------------------------------------------------------------------
// CRoutView

IMPLEMENT_DYNCREATE(CRoutView, CFormView)

BEGIN_MESSAGE_MAP(CRoutView, CFormView)
ON_BN_CLICKED(IDC_SYSTEM, OnSystem)
ON_BN_CLICKED(IDC_INTERFACES, OnInterfaces)
ON_BN_CLICKED(IDC_BRIDGING, OnBridging)
ON_BN_CLICKED(IDC_IP_ROUTING, OnIPRouting)
ON_BN_CLICKED(IDC_IPX, OnIPX)
ON_BN_CLICKED(IDC_PHASE_IV_OSI, OnPhaseIVOSI)
ON_BN_CLICKED(IDC_EXTRA, OnExtra)
ON_BN_CLICKED(IDC_SUMMARY, OnSummary)
ON_BN_CLICKED(IDC_LOAD, OnLoad)
ON_BN_CLICKED(IDC_WANTED_BRIDGING, OnWantedBridging)
ON_BN_CLICKED(IDC_WANTED_IP, OnWantedIP)
ON_BN_CLICKED(IDC_WANTED_IPX, OnWantedIPX)
ON_BN_CLICKED(IDC_WANTED_PHASE_IV_OSI, OnWantedPhaseIVOSI)
ON_COMMAND(IDC_FORM_CLOSE, OnClose)
ON_COMMAND(IDC_FORM_CANCEL, OnCancel)
ON_BN_CLICKED(IDC_FORM_HELP, OnHelp)
ON_WM_SHOWWINDOW()
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CRoutView::CRoutView() : CFormView(IDD_ROUTER_FORM)
{
    // Form resources are made ready before the base class loads the dialog template.
    EnsureFormResources();
}

CRoutView::~CRoutView() = default;

BOOL CRoutView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    EnsureFormResources();
    if (!CFormView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    // The toggles take their images from their caption.
    m_WantedBridging.AutoLoad(IDC_WANTED_BRIDGING, this);
    m_WantedPhaseIVOSI.AutoLoad(IDC_WANTED_PHASE_IV_OSI, this);
    m_WantedIP.AutoLoad(IDC_WANTED_IP, this);
    m_WantedIPX.AutoLoad(IDC_WANTED_IPX, this);
    m_bTogglesLoaded = TRUE;
    return TRUE;
}

CSize CRoutView::GetFormSize() const
{
    CRect form;
    GetWindowRect(&form);
    CSize size(0, 0);
    // Each child window is measured from the form's top-left corner, so the result is the
    // lowest-right extent of the controls. A control ending at 300,200 gives 308,208 with the
    // margin.
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != NULL; pChild = pChild->GetWindow(GW_HWNDNEXT))
    {
        CRect rect;
        pChild->GetWindowRect(&rect);
        size.cx = std::max(size.cx, static_cast<LONG>(rect.right - form.left));
        size.cy = std::max(size.cy, static_cast<LONG>(rect.bottom - form.top));
    }
    return CSize(size.cx + kFormMargin, size.cy + kFormMargin);
}

void CRoutView::FitFrame()
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == NULL)
        return;
    // The layout is recalculated first, so the client rectangle reflects the frame's current bars.
    pFrame->RecalcLayout();
    CRect window;
    CRect client;
    pFrame->GetWindowRect(&window);
    pFrame->GetClientRect(&client);
    const CSize form = GetFormSize();
    // The frame's border and caption are added to the form size: a form of 308x208 in a 320x240
    // window with a 312x220 client gives 316x228.
    pFrame->SetWindowPos(NULL, 0, 0, form.cx + window.Width() - client.Width(),
                         form.cy + window.Height() - client.Height(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRoutView::OnInitialUpdate()
{
    CDocument* pDocument = GetDocument();
    // m_pDoc is NULL when the document is not a CRouterDoc; RefreshForm and UpdateState then do
    // nothing.
    m_pDoc = pDocument != NULL && pDocument->IsKindOf(RUNTIME_CLASS(CRouterDoc))
                 ? static_cast<CRouterDoc*>(pDocument)
                 : NULL;
    // The base OnInitialUpdate calls OnUpdate, so m_pDoc must be set before it.
    CFormView::OnInitialUpdate();
    FitFrame();
}

void CRoutView::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CFormView::OnShowWindow(bShow, nStatus);
    // Showing the form again refits the frame to the controls.
    FitFrame();
}

void CRoutView::OnUpdate(CView*, LPARAM, CObject*)
{
    // The form's controls paint themselves: the refresh runs with each
    // update of the document instead of waiting for a paint of the form.
    RefreshForm();
    Invalidate(FALSE);
}

void CRoutView::OnDraw(CDC*)
{
    // Any paint of the form also brings the controls up to date with the document.
    RefreshForm();
}

void CRoutView::RefreshForm()
{
    if (m_pDoc == NULL)
        return;
    // The picture window is created on the first refresh over the IDC_PICTURE placeholder, and the
    // picture is loaded right after; without the placeholder there is no picture.
    if (m_Picture.m_hWnd == NULL)
    {
        if (CWnd* pPlace = GetDlgItem(IDC_PICTURE))
        {
            CRect rect;
            pPlace->GetWindowRect(&rect);
            ScreenToClient(&rect);
            if (m_Picture.Create(NULL, "", WS_CHILD | WS_VISIBLE, rect, this, 0))
                m_Picture.LoadPicture(m_pDoc);
        }
    }
    if (CFrameWnd* pFrame = GetParentFrame())
    {
        CString title;
        pFrame->GetWindowText(title);
        // The title is set only when it differs, so a refresh does not redraw the caption each
        // time.
        if (title != m_pDoc->m_strConfigurationName)
            pFrame->SetWindowText(m_pDoc->m_strConfigurationName);
    }
    UpdateState();
}

// ---- State

const CStatusLight& CRoutView::GetLight(UINT nControlID) const
{
    // m_Lights is indexed from IDC_LIGHT_SYSTEM, so the light control ids must run consecutively
    // from there; UpdateState relies on index 0 being the system light and index 1 the interfaces
    // light.
    return m_Lights[nControlID - IDC_LIGHT_SYSTEM];
}

CPushButton& CRoutView::GetWantedToggle(UINT nControlID)
{
    // Any id not listed gives the Phase IV OSI toggle.
    switch (nControlID)
    {
    case IDC_WANTED_BRIDGING:
        return m_WantedBridging;
    case IDC_WANTED_IP:
        return m_WantedIP;
    case IDC_WANTED_IPX:
        return m_WantedIPX;
    default:
        return m_WantedPhaseIVOSI;
    }
}

void CRoutView::ShowControl(UINT nID, BOOL bShow)
{
    if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CRoutView::EnableControl(UINT nID, BOOL bEnable)
{
    if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
        pControl->EnableWindow(bEnable);
}

void CRoutView::SetLight(CStatusLight& light, BOOL bDone)
{
    light.SetBitmap(this, bDone ? IDB_LIGHT_DONE : IDB_LIGHT_NOT_DONE);
}

void CRoutView::UpdateRow(CStatusLight& light, UINT nButtonID, CPushButton& toggle, BOOL bWanted)
{
    // The light is shown, and the section's button enabled, only while the protocol is wanted.
    if (light.m_hWnd != NULL)
        light.ShowWindow(bWanted ? SW_SHOW : SW_HIDE);
    EnableControl(nButtonID, bWanted);
    if (toggle.m_hWnd != NULL)
    {
        toggle.SetCheck(bWanted);
        toggle.Invalidate();
    }
}

void CRoutView::UpdateProtocol(UINT nFrameID, UINT nLineID, BOOL bWanted, BOOL bDone,
                               void (*apply)(CRouterDoc*, BOOL))
{
    // While a protocol is wanted, its frame and line are shown, but the document is told TRUE only
    // once the section is done. An unwanted protocol is hidden and the document is told FALSE.
    if (bWanted)
    {
        if (bDone)
            apply(m_pDoc, TRUE);
        ShowControl(nFrameID, TRUE);
        ShowControl(nLineID, TRUE);
    }
    else
    {
        ShowControl(nFrameID, FALSE);
        ShowControl(nLineID, FALSE);
        apply(m_pDoc, FALSE);
    }
}

void CRoutView::UpdateState()
{
    if (m_pDoc == NULL)
        return;
    CRouterDoc& doc = *m_pDoc;
    CStatusLight& bridgingLight = m_Lights[IDC_LIGHT_BRIDGING - IDC_LIGHT_SYSTEM];
    CStatusLight& ipLight = m_Lights[IDC_LIGHT_IP - IDC_LIGHT_SYSTEM];
    CStatusLight& ipxLight = m_Lights[IDC_LIGHT_IPX - IDC_LIGHT_SYSTEM];
    CStatusLight& phaseIVLight = m_Lights[IDC_LIGHT_PHASE_IV_OSI - IDC_LIGHT_SYSTEM];

    // The system light is done only when all five system sections are valid.
    SetLight(m_Lights[0], doc.m_pGeneral->m_bValid && doc.m_pHubMembership->m_bValid &&
                              doc.m_pSNMP->m_bValid && doc.m_pBootpForwarding->m_bValid &&
                              doc.m_pUsers->m_bValid);
    SetLight(m_Lights[1], doc.m_PlugHoleArray.m_bInterfacesDone);
    // Bridge port numbers are assigned again on each refresh, before the bridging light reads
    // m_bDone.
    doc.m_pBridgeGeneral->AssignPortNumbers(&doc.m_PlugHoleArray);
    SetLight(bridgingLight, doc.m_pBridgeGeneral->m_bDone);
    SetLight(ipLight, doc.m_pIPGeneral->m_bDone);
    SetLight(ipxLight, doc.m_pIPXGeneral->m_bDone);
    SetLight(phaseIVLight, doc.m_pCorvaneOSI->m_bDone);

    // Bridge-only routers always want bridging; its frame and line show only when done. The other
    // three protocols are made unwanted, disabled, shown as not done and hidden.
    if (doc.m_pGeneral->m_bBridgeOnly)
    {
        doc.m_pBridgeGeneral->m_bWanted = TRUE;
        const BOOL bDone = doc.m_pBridgeGeneral->m_bDone;
        ShowControl(IDC_LIGHT_BRIDGING, bDone);
        ShowControl(IDC_LINE_BRIDGING, bDone);
        ApplyBridging(m_pDoc, bDone);

        const struct
        {
            UINT button, frame, line;
            CStatusLight& light;
            CPushButton& toggle;
            void (*apply)(CRouterDoc*, BOOL);
        } others[] = {
            {IDC_IP_ROUTING, IDC_LIGHT_IP, IDC_LINE_IP, ipLight, m_WantedIP, ApplyIP},
            {IDC_IPX, IDC_LIGHT_IPX, IDC_LINE_IPX, ipxLight, m_WantedIPX, ApplyIPX},
            {IDC_PHASE_IV_OSI, IDC_LIGHT_PHASE_IV_OSI, IDC_LINE_PHASE_IV_OSI, phaseIVLight,
             m_WantedPhaseIVOSI, ApplyPhaseIVOSI},
        };
        // The wanted flags are cleared directly, and each Apply below also tells the document
        // FALSE.
        doc.m_pIPGeneral->m_bIPWanted = FALSE;
        doc.m_pIPXGeneral->m_bWanted = FALSE;
        doc.m_pCorvaneOSI->m_bWanted = FALSE;
        for (const auto& other : others)
        {
            EnableControl(other.button, FALSE);
            SetLight(other.light, FALSE);
            ShowControl(other.line, FALSE);
            ShowControl(other.frame, FALSE);
            if (other.toggle.m_hWnd != NULL)
                other.toggle.EnableWindow(FALSE);
            other.apply(m_pDoc, FALSE);
        }
        UpdateRow(bridgingLight, IDC_BRIDGING, m_WantedBridging, doc.m_pBridgeGeneral->m_bWanted);
    }
    else
    {
        UpdateProtocol(IDC_LIGHT_BRIDGING, IDC_LINE_BRIDGING, doc.m_pBridgeGeneral->m_bWanted,
                       doc.m_pBridgeGeneral->m_bDone, ApplyBridging);
        UpdateRow(bridgingLight, IDC_BRIDGING, m_WantedBridging, doc.m_pBridgeGeneral->m_bWanted);

        // The IP toggle is enabled again here, since bridge-only mode may have disabled it.
        if (m_WantedIP.m_hWnd != NULL && !m_WantedIP.IsWindowEnabled())
            m_WantedIP.EnableWindow(TRUE);
        UpdateProtocol(IDC_LIGHT_IP, IDC_LINE_IP, doc.m_pIPGeneral->m_bIPWanted, doc.m_pIPGeneral->m_bDone,
                       ApplyIP);
        UpdateRow(ipLight, IDC_IP_ROUTING, m_WantedIP, doc.m_pIPGeneral->m_bIPWanted);

        // An IP_ONLY licence hides the IPX and Phase IV OSI rows and disables their toggles and
        // buttons, but leaves their wanted flags and the document untouched.
        const BOOL bIPOnly = doc.m_strLicenceType == "IP_ONLY";
        const struct
        {
            UINT button, frame, line;
            CStatusLight& light;
            CPushButton& toggle;
            BOOL bWanted, bDone;
            void (*apply)(CRouterDoc*, BOOL);
        } optional[] = {
            {IDC_IPX, IDC_LIGHT_IPX, IDC_LINE_IPX, ipxLight, m_WantedIPX, doc.m_pIPXGeneral->m_bWanted,
             doc.m_pIPXGeneral->m_bDone, ApplyIPX},
            {IDC_PHASE_IV_OSI, IDC_LIGHT_PHASE_IV_OSI, IDC_LINE_PHASE_IV_OSI, phaseIVLight,
             m_WantedPhaseIVOSI, doc.m_pCorvaneOSI->m_bWanted, doc.m_pCorvaneOSI->m_bDone, ApplyPhaseIVOSI},
        };
        for (const auto& protocol : optional)
        {
            if (bIPOnly)
            {
                ShowControl(protocol.frame, FALSE);
                ShowControl(protocol.line, FALSE);
                if (protocol.toggle.m_hWnd != NULL)
                    protocol.toggle.EnableWindow(FALSE);
                EnableControl(protocol.button, FALSE);
                continue;
            }
            // A toggle disabled by IP-only or bridge-only mode is enabled again.
            if (protocol.toggle.m_hWnd != NULL && !protocol.toggle.IsWindowEnabled())
                protocol.toggle.EnableWindow(TRUE);
            UpdateProtocol(protocol.frame, protocol.line, protocol.bWanted, protocol.bDone, protocol.apply);
            UpdateRow(protocol.light, protocol.button, protocol.toggle, protocol.bWanted);
        }
    }

    // Load and Summary wait for a loadable document and for the end of a
    // running load script.
    const BOOL bRunning = doc.m_pExtraCmdData->m_bLoadRunning || doc.m_pExtraCmdData->m_bScriptRunning;
    const BOOL bLoadable = !bRunning && doc.IsLoadable();
    EnableControl(IDC_LOAD, bLoadable);
    EnableControl(IDC_SUMMARY, bLoadable);
}

// ---- Editors

void CRoutView::OnSystem()
{
    CSystemEditor editor;
    editor.Edit(m_pDoc, this);
    // After the editor returns, every view of the document, this form's lights included, is
    // refreshed.
    m_pDoc->UpdateAllViews(NULL);
}

void CRoutView::OnInterfaces()
{
    CInterfacesDlg dialog;
    dialog.SetDocument(m_pDoc);
    dialog.DoModal();
    m_pDoc->UpdateAllViews(NULL);
}

void CRoutView::OnBridging()
{
    CBridgingEditor::Edit(m_pDoc, this);
    m_pDoc->UpdateAllViews(NULL);
}

void CRoutView::OnIPRouting()
{
    CIPEditor::Edit(m_pDoc, this);
    m_pDoc->UpdateAllViews(NULL);
}

void CRoutView::OnIPX()
{
    CIPXEditor::Edit(m_pDoc, this);
    m_pDoc->UpdateAllViews(NULL);
}

void CRoutView::OnPhaseIVOSI()
{
    CCorvaneOSIEditor::Edit(m_pDoc, this);
    m_pDoc->UpdateAllViews(NULL);
}

void CRoutView::OnExtra()
{
    m_pDoc->m_pExtraCmdData->OpenExtraWindow();
}

// ---- Wanted toggles

void CRoutView::OnWantedBridging()
{
    // The plain ! gives TRUE or FALSE, as FlipWanted does for the other flags.
    m_pDoc->m_pBridgeGeneral->m_bWanted = !m_pDoc->m_pBridgeGeneral->m_bWanted;
    // The document is marked modified, so closing it asks to save.
    m_pDoc->SetModifiedFlag();
    m_pDoc->UpdateAllViews(NULL);
}

void CRoutView::OnWantedIP()
{
    FlipWanted(m_pDoc->m_pIPGeneral->m_bIPWanted);
    m_pDoc->SetModifiedFlag();
    m_pDoc->UpdateAllViews(NULL);
}

void CRoutView::OnWantedIPX()
{
    FlipWanted(m_pDoc->m_pIPXGeneral->m_bWanted);
    m_pDoc->SetModifiedFlag();
    m_pDoc->UpdateAllViews(NULL);
}

void CRoutView::OnWantedPhaseIVOSI()
{
    FlipWanted(m_pDoc->m_pCorvaneOSI->m_bWanted);
    m_pDoc->SetModifiedFlag();
    m_pDoc->UpdateAllViews(NULL);
}

// ---- Summary and Load

void CRoutView::OnSummary()
{
    CErrorList errors;
    m_pDoc->Validate(errors);
    // Errors are shown in the document's error dialog, and no summary is made.
    if (errors.GetSize() > 0)
    {
        m_pDoc->m_ErrorDlg.Display(m_pDoc->m_strConfigurationName, errors);
        return;
    }
    CFile probe;
    const CString path = m_pDoc->GetPathName();
    // The document must have a path that opens for reading, which is only tested and closed again.
    if (path.IsEmpty() || !probe.Open(path, CFile::modeRead | CFile::shareDenyNone))
    {
        AfxMessageBox(FormString(IDS_NO_SRAM_FILE), MB_OK);
        return;
    }
    probe.Close();
    CString imagePath = m_pDoc->GetSRAMFileName();
    try
    {
        // The SRAM image is written before the summary opens. On failure the exception is reported
        // and deleted, and no summary opens.
        m_pDoc->WriteSRAMFile(imagePath);
    }
    catch (CException* e)
    {
        m_pDoc->ReportSaveLoadException(imagePath, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return;
    }
    // One summary per document: an earlier one goes first.
    for (;;)
    {
        // Each pass looks up the view list afresh, since destroying a frame changes it. The loop
        // stops when no summary is left, or when a summary has no frame, which would otherwise be
        // found again forever.
        CView* pSummary = NULL;
        POSITION position = m_pDoc->GetFirstViewPosition();
        while (position != NULL && pSummary == NULL)
        {
            CView* pView = m_pDoc->GetNextView(position);
            if (pView->IsKindOf(RUNTIME_CLASS(CSRAMListView)))
                pSummary = pView;
        }
        if (pSummary == NULL)
            break;
        CFrameWnd* pFrame = pSummary->GetParentFrame();
        if (pFrame == NULL)
            break;
        pFrame->DestroyWindow();
    }
    CMultiDocTemplate* pTemplate = GetSummaryTemplate();
    if (pTemplate == NULL)
        return;
    // The new summary frame shows the same document.
    if (CFrameWnd* pFrame = pTemplate->CreateNewFrame(m_pDoc, NULL))
        pTemplate->InitialUpdateFrame(pFrame, m_pDoc);
}

void CRoutView::OnLoad()
{
    // Load runs through the main window's command handling, like the frame's Close.
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->SendMessage(WM_COMMAND, ID_LOAD_ROUTER, 0);
}

// ---- Close, Cancel and Help

int CRoutView::CountViews() const
{
    int nViews = 0;
    POSITION position = m_pDoc->GetFirstViewPosition();
    while (position != NULL)
    {
        m_pDoc->GetNextView(position);
        ++nViews;
    }
    return nViews;
}

void CRoutView::CloseForm(int nViews)
{
    // When other views remain, such as a summary, only this frame goes; when it is the last view,
    // the whole document closes.
    if (nViews > 1)
    {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->DestroyWindow();
    }
    else
    {
        m_pDoc->OnCloseDocument();
    }
}

void CRoutView::OnClose()
{
    const int nViews = CountViews();
    // The count is taken before the save.
    if (!m_pDoc->SaveUnderCurrentPath())
        return; // the window stays with the unsaved document
    CloseForm(nViews);
}

void CRoutView::OnCancel()
{
    const int nViews = CountViews();
    // When SaveModified returns FALSE, the form stays open with its document.
    if (!m_pDoc->SaveModified())
        return;
    CloseForm(nViews);
}

void CRoutView::OnHelp()
{
    WinHelp(HelpId, HELP_CONTEXT);
}

LRESULT CRoutView::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // An lParam of 0 names no topic, so the form's HelpId is used instead.
    WinHelp(lParam != 0 ? static_cast<DWORD_PTR>(lParam) : HelpId, HELP_CONTEXT);
    return TRUE;
}
