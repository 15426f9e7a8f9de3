/*
 * Implements tabbed property sheets: a popup dialog window built in code, holding a tab control,
 * one child dialog per page, and OK, Cancel, Apply and Help buttons. Pages join with AddPage and
 * keep a back pointer m_pSheet, which RemovePage and both destructors clear. A page's window is
 * created from its dialog template only when ActivatePage first shows it. The sheet talks to pages
 * only through WM_NOTIFY PSN_ codes, which CPropertyPage::OnNotify turns into virtual calls.
 * Button clicks and tab changes reach the sheet's DefWindowProc, and EndSheet remembers the last
 * page, then ends the modal loop or destroys the window.
 */
#include "platform/ui/propertysheet.h"
#include "platform/ui/controlsimpl.h"
#include "platform/ui/dialogimpl.h"

#include <QWidget>

using namespace ui_detail;

namespace
{
// Process-wide flag, read when pages are constructed, so changing it later does not affect pages
// that already exist.
BOOL g_helpEnabled = FALSE;

// Layout of the sheet in dialog units.
constexpr int kMargin = 7;
// Sizes go through dx and dy in CreateSheetWindow; with baseX 6, dx(kButtonWidth) = (50*6+2)/4 =
// 75 pixels.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

// The controls of a page in tab order; a child window that is a control
// parent (a child dialog placed on the page) contributes its own controls.
void CollectTabControls(HWND hWnd, std::vector<HWND>& controls)
{
    // Children are visited in the record's order. A control-parent child is not listed itself;
    // only its own controls are. Handles without a record are skipped.
    WindowRecord* record = FindRecord(hWnd);
    if (record == nullptr)
        return;
    for (HWND child : record->children)
    {
        WindowRecord* childRecord = FindRecord(child);
        if (childRecord == nullptr)
            continue;
        if (childRecord->exStyle & WS_EX_CONTROLPARENT)
            CollectTabControls(child, controls);
        else
            controls.push_back(child);
    }
}
} // namespace

void AfxSetHelpEnabled(BOOL bEnabled)
{
    g_helpEnabled = bEnabled;
}

BOOL AfxHelpEnabled()
{
    return g_helpEnabled;
}

// ---------------------------------------------------------------------------
// CPropertyPage

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage()
{
    // Only the help flag is set here; the template comes later through Construct.
    if (AfxHelpEnabled())
        m_psp.dwFlags |= PSP_HASHELP;
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    Construct(lpszTemplateName, nIDCaption);
}

CPropertyPage::~CPropertyPage()
{
    // Unlinks the page so the sheet does not keep a pointer to it in its list.
    if (m_pSheet != nullptr)
        m_pSheet->RemovePage(this);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    m_psp.pszTemplate = lpszTemplateName;
    // An integer template ID doubles as the help ID; MAKEINTRESOURCE(105) gives m_nIDHelp 105. A
    // named template leaves the help ID unchanged.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    if (AfxHelpEnabled())
        m_psp.dwFlags |= PSP_HASHELP;
    // The caption becomes the tab title only when its string loads; otherwise GetTitle falls back
    // to the template's caption.
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption))
    {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_strCaption;
    }
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    // The Apply button is recomputed from every page, and only while the sheet window exists.
    if (m_pSheet != nullptr && m_pSheet->m_hWnd != nullptr)
        m_pSheet->UpdateApplyButton();
}

// Turns OK into Close and disables Cancel; before the sheet window exists it does nothing.
void CPropertyPage::CancelToClose()
{
    if (m_pSheet == nullptr || m_pSheet->m_hWnd == nullptr)
        return;
    if (CWnd* ok = m_pSheet->GetDlgItem(IDOK))
        ok->SetWindowText("Close");
    if (CWnd* cancel = m_pSheet->GetDlgItem(IDCANCEL))
        cancel->EnableWindow(FALSE);
}

BOOL CPropertyPage::OnSetActive()
{
    // ActivatePage sets the first-activation flag when it creates the page window, so that first
    // activation does not push member values into the controls; later activations do. Returning
    // FALSE makes OnNotify answer -1, and ActivatePage then fails.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// A FALSE result becomes a PSN_KILLACTIVE result of TRUE, so KillActivePage fails and the tab
// switch, OK or Apply stops.
BOOL CPropertyPage::OnKillActive()
{
    // The page stays when its values do not pass their checks.
    return UpdateData(TRUE);
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// The default apply is the page's OnOK and always succeeds.
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

// Returning FALSE here answers PSN_QUERYCANCEL with TRUE, which vetoes the sheet's Cancel.
BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // The sheet handles the keyboard interface of its pages.
    CWnd::PreTranslateMessage(pMsg);
    // The result is always FALSE, leaving every key to the sheet's own PreTranslateMessage.
    return FALSE;
}

CString CPropertyPage::GetTitle() const
{
    // Title order: a PSP_USETITLE title, then the caption string, then the template's caption,
    // then empty.
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle != nullptr)
        return m_psp.pszTitle;
    if (!m_strCaption.IsEmpty())
        return m_strCaption;
    const DialogResource* dialog = FindTemplate();
    return dialog != nullptr && dialog->caption != nullptr ? CString(dialog->caption) : CString();
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CDialog::OnNotify(wParam, lParam, pResult))
        return TRUE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Only notifications from the page itself or its parent are PSN codes; the sheet sends with
    // hwndFrom set to its own handle.
    if (header->hwndFrom != m_hWnd && header->hwndFrom != ::GetParent(m_hWnd))
        return FALSE;
    switch (header->code)
    {
    case PSN_SETACTIVE:
        *pResult = OnSetActive() ? 0 : -1;
        return TRUE;
    case PSN_KILLACTIVE:
        *pResult = OnKillActive() ? FALSE : TRUE;
        return TRUE;
    case PSN_APPLY:
        *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        return TRUE;
    case PSN_RESET:
        OnReset();
        return TRUE;
    case PSN_QUERYCANCEL:
        *pResult = OnQueryCancel() ? FALSE : TRUE;
        return TRUE;
    case PSN_HELP:
        SendMessage(WM_COMMAND, ID_HELP);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------
// CPropertySheet

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

// The window is destroyed first, then each page's link is cleared, so later page destructors do
// not call RemovePage on this sheet.
CPropertySheet::~CPropertySheet()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
    for (CPropertyPage* page : m_pages)
        page->m_pSheet = nullptr;
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CString caption;
    caption.LoadString(nIDCaption);
    Construct(caption, pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption;
    m_psh.pszCaption = m_strCaption;
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
    // Before the window exists, nStartPage and m_nLastActiveIndex both hold the start page.
    m_nLastActiveIndex = static_cast<int>(iSelectPage);
}

// A null page is ignored. Once the window exists the page gets a tab at the end; its window is
// created only when it is activated.
void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage == nullptr)
        return;
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    if (m_hWnd != nullptr)
        if (CTabCtrl* tab = GetTabControl())
            tab->InsertItem(tab->GetItemCount(), pPage->GetTitle());
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int index = GetPageIndex(pPage);
    if (index >= 0)
        RemovePage(index);
}

// The page object is not deleted; only its window is destroyed and its link cleared. If the active
// page goes, the page now at the same index, or the last page, is activated: removing index 2 of 3
// activates index 1. m_pActivePage is cleared first so ActivatePage does not treat the removed
// page as current.
void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    bool wasActive = page == m_pActivePage;
    m_pages.erase(m_pages.begin() + nPage);
    m_psh.nPages = static_cast<UINT>(m_pages.size());
    page->m_pSheet = nullptr;
    if (m_hWnd != nullptr)
    {
        if (CTabCtrl* tab = GetTabControl())
            tab->DeleteItem(nPage);
        if (wasActive)
            m_pActivePage = nullptr;
        if (page->m_hWnd != nullptr)
            page->DestroyWindow();
        if (wasActive && !m_pages.empty())
            ActivatePage(std::min(nPage, GetPageCount() - 1));
    }
    else if (wasActive)
        m_pActivePage = nullptr;
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(nPage)];
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage)
{
    auto at = std::find(m_pages.begin(), m_pages.end(), pPage);
    return at == m_pages.end() ? -1 : static_cast<int>(at - m_pages.begin());
}

// Before the window exists, the answer follows the remembered index.
CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (m_hWnd != nullptr && m_pActivePage != nullptr)
        return m_pActivePage;
    return GetPage(GetActiveIndex());
}

// Falls back to the remembered index when no listed page is active.
int CPropertySheet::GetActiveIndex() const
{
    if (m_hWnd == nullptr)
        return m_nLastActiveIndex;
    auto at = std::find(m_pages.begin(), m_pages.end(), m_pActivePage);
    return at == m_pages.end() ? m_nLastActiveIndex : static_cast<int>(at - m_pages.begin());
}

// Before the window exists only the start page is recorded. Afterwards the current page must first
// pass its kill check.
BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (m_hWnd == nullptr)
    {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        m_nLastActiveIndex = nPage;
        return TRUE;
    }
    if (GetPage(nPage) == m_pActivePage)
        return TRUE;
    if (!KillActivePage())
        return FALSE;
    return ActivatePage(nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

// PSH_PROPTITLE adds a prefix, so "Font" becomes "Properties for Font".
void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText;
    if (nStyle & PSH_PROPTITLE)
        m_strCaption = CString("Properties for ") + lpszText;
    m_psh.pszCaption = m_strCaption;
    if (m_hWnd != nullptr)
        SetWindowText(m_strCaption);
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return dynamic_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL));
}

// Acts like a click by sending the button's WM_COMMAND. A disabled button does nothing; for
// example, Apply while no page is modified. An unknown button code also does nothing.
void CPropertySheet::PressButton(int nButton)
{
    if (m_hWnd == nullptr)
        return;
    UINT id = 0;
    switch (nButton)
    {
    case PSBTN_OK:
        id = IDOK;
        break;
    case PSBTN_CANCEL:
        id = IDCANCEL;
        break;
    case PSBTN_APPLYNOW:
        id = ID_APPLY_NOW;
        break;
    case PSBTN_HELP:
        id = IDHELP;
        break;
    default:
        return;
    }
    HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (button != nullptr && !::IsWindowEnabled(button))
        return;
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void CPropertySheet::EndDialog(int nEndID)
{
    EndSheet(nEndID);
}

// Returns -1 with no pages or a window already open. The owner is the top-level window of the
// given parent or of the main window. The result stays IDCANCEL unless EndSheet sets it.
// WF_CONTINUEMODAL is set before creation, so an EndSheet during creation ends the loop instead of
// destroying the window, and ContinueModal then skips the loop.
INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty() || m_hWnd != nullptr)
        return -1;
    CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    if (pParent != nullptr)
        pParent = pParent->GetTopLevelParent();
    m_bModeless = FALSE;
    m_nModalResult = IDCANCEL;
    m_nFlags |= WF_CONTINUEMODAL;
    if (!CreateSheetWindow(pParent, true))
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        if (m_hWnd != nullptr)
            DestroyWindow();
        return -1;
    }
    if (ContinueModal())
        RunModalLoop();
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (pParent != nullptr && pParent->m_hWnd != nullptr)
        pParent->SetActiveWindow();
    return m_nModalResult;
}

// Modeless variant; EndSheet destroys the window because no modal flags are set.
BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD, DWORD)
{
    if (m_pages.empty() || m_hWnd != nullptr)
        return FALSE;
    m_bModeless = TRUE;
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    return CreateSheetWindow(pParent, false);
}

BOOL CPropertySheet::CreateSheetWindow(CWnd* pParentWnd, bool modal)
{
    // The font and dialog base units come from the first page's template only.
    const DialogResource* first = m_pages.front()->FindTemplate();
    if (first == nullptr)
        return FALSE;
    QFont font = DialogFont(first->fontName, first->fontSize);
    int baseX = 6, baseY = 13;
    DialogBaseUnits(font, baseX, baseY);
    // Dialog units are turned into pixels with rounding; with baseX 6 and baseY 13, dx(7) =
    // (42+2)/4 = 11 and dy(7) = (91+4)/8 = 11.
    auto dx = [&](int units) { return (units * baseX + 2) / 4; };
    auto dy = [&](int units) { return (units * baseY + 4) / 8; };

    // The pages' area is the largest page.
    int pageWidth = 0, pageHeight = 0;
    // Any page without a template makes the whole sheet fail.
    for (CPropertyPage* page : m_pages)
    {
        const DialogResource* dialog = page->FindTemplate();
        if (dialog == nullptr)
            return FALSE;
        pageWidth = std::max(pageWidth, dx(dialog->cx));
        pageHeight = std::max(pageHeight, dy(dialog->cy));
    }

    CreateParams sheet;
    sheet.className = "#32770";
    sheet.windowName = m_strCaption;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
    sheet.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // Placeholder rectangle; the final size is set with setFixedSize below.
    sheet.rect = QRect(0, 0, 100, 100);
    sheet.parent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
    sheet.font = font;
    sheet.hasFont = true;
    // On success m_hWnd is set, and the FindRecord on the next line depends on it.
    if (CreateWindowRecord(sheet, this) == nullptr)
        return FALSE;
    WindowRecord* record = FindRecord(m_hWnd);
    auto* dialogImpl = record->Impl<DialogImpl>();
    dialogImpl->baseUnitX = baseX;
    dialogImpl->baseUnitY = baseY;
    dialogImpl->font = font;
    QWidget* widget = record->widget.data();
    if (modal)
        widget->setWindowModality(Qt::ApplicationModal);

    // The tab control with one tab per page.
    CreateParams tab;
    tab.className = WC_TABCONTROL;
    tab.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
    tab.id = AFX_IDC_TAB_CONTROL;
    tab.parent = m_hWnd;
    // Temporary size; it is replaced once AdjustRect knows the height of the tab row.
    tab.rect = QRect(dx(kMargin), dy(kMargin), pageWidth + 8, pageHeight + 40);
    tab.font = font;
    tab.hasFont = true;
    HWND hTab = CreateWindowRecord(tab, nullptr);
    CTabCtrl* tabCtrl = GetTabControl();
    if (hTab == nullptr || tabCtrl == nullptr)
        return FALSE;
    for (CPropertyPage* page : m_pages)
        tabCtrl->InsertItem(tabCtrl->GetItemCount(), page->GetTitle());
    // The frame around the pages follows the tab row's height.
    CRect frame(0, 0, pageWidth, pageHeight);
    // AdjustRect with TRUE grows the largest page's area to the size the whole tab control needs,
    // including the tab row.
    tabCtrl->AdjustRect(TRUE, &frame);
    QRect tabRect(dx(kMargin), dy(kMargin), frame.Width(), frame.Height());
    tabCtrl->MoveWindow(tabRect.x(), tabRect.y(), tabRect.width(), tabRect.height());

    // The buttons, right-aligned under the tab control.
    bool hasHelp = (m_psh.dwFlags & PSH_HASHELP) != 0;
    // Help is shown if the sheet or any page asks for it.
    for (CPropertyPage* page : m_pages)
        hasHelp = hasHelp || (page->m_psp.dwFlags & PSP_HASHELP) != 0;
    struct SheetButton
    {
        const char* text;
        UINT id;
        DWORD style;
    };
    // Apply starts disabled; UpdateApplyButton enables it once a page is modified.
    std::vector<SheetButton> buttons = {{"OK", IDOK, BS_DEFPUSHBUTTON}, {"Cancel", IDCANCEL, BS_PUSHBUTTON}};
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        buttons.push_back({"&Apply", ID_APPLY_NOW, BS_PUSHBUTTON | WS_DISABLED});
    if (hasHelp)
        buttons.push_back({"Help", IDHELP, BS_PUSHBUTTON});
    int clientWidth = tabRect.right() + 1 + dx(kMargin);
    int buttonTop = tabRect.bottom() + 1 + dy(kMargin);
    int buttonWidth = dx(kButtonWidth);
    // The buttons are right-aligned; with three buttons 75 wide and a gap of dx(4) = 6, x =
    // clientWidth - 11 - 225 - 12.
    int x = clientWidth - dx(kMargin) - static_cast<int>(buttons.size()) * buttonWidth -
            static_cast<int>(buttons.size() - 1) * dx(kButtonGap);
    for (const SheetButton& sheetButton : buttons)
    {
        CreateParams button;
        button.className = "BUTTON";
        button.windowName = sheetButton.text;
        button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | sheetButton.style;
        button.id = sheetButton.id;
        button.parent = m_hWnd;
        button.rect = QRect(x, buttonTop, buttonWidth, dy(kButtonHeight));
        button.font = font;
        button.hasFont = true;
        CreateWindowRecord(button, nullptr);
        x += buttonWidth + dx(kButtonGap);
    }
    dialogImpl->defaultId = IDOK;
    dialogImpl->ShowDefaultButton(*record);
    widget->setFixedSize(clientWidth, buttonTop + dy(kButtonHeight) + dy(kMargin));

    // OnInitDialog shows the start page.
    ::SendMessage(m_hWnd, WM_INITDIALOG, 0, 0);
    // OnInitDialog runs page code, which may destroy the sheet or remove every page.
    if (m_hWnd == nullptr || m_pages.empty())
        return FALSE;
    CenterWindow(pParentWnd);
    ShowWindow(SW_SHOW);
    // Focus goes to the first tab stop of the active page, or to the tab control if the page has
    // none.
    if (m_pActivePage != nullptr && m_pActivePage->m_hWnd != nullptr)
    {
        CWnd* firstControl = m_pActivePage->GetNextDlgTabItem(nullptr);
        (firstControl != nullptr ? firstControl : static_cast<CWnd*>(tabCtrl))->SetFocus();
    }
    return TRUE;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    int start = static_cast<int>(m_psh.nStartPage);
    // A start page out of range falls back to the first page.
    if (start < 0 || start >= GetPageCount())
        start = 0;
    ActivatePage(start);
    return TRUE;
}

QRect CPropertySheet::PageArea() const
{
    // The tab control's display area, below the tabs, in sheet coordinates. It is an empty
    // rectangle if there is no tab control.
    CTabCtrl* tab = GetTabControl();
    if (tab == nullptr)
        return QRect();
    CRect rect;
    tab->GetClientRect(&rect);
    tab->AdjustRect(FALSE, &rect);
    QWidget* tabWidget = tab->GetWidget();
    QPoint origin = tabWidget->mapToParent(QPoint(rect.left, rect.top));
    return QRect(origin, QSize(rect.Width(), rect.Height()));
}

// Each attempt clamps the index (5 with 3 pages becomes 2), creates the page window if needed,
// sends PSN_SETACTIVE, hides the old page and shows the new one. There are at most page count + 1
// attempts, one more than there are pages.
BOOL CPropertySheet::ActivatePage(int nPage)
{
    // A page may remove itself (or others) while it is being initialised;
    // the page at the same place is taken then.
    for (int attempt = 0; attempt <= GetPageCount() && !m_pages.empty(); ++attempt)
    {
        nPage = std::clamp(nPage, 0, GetPageCount() - 1);
        CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
        // A page that is already active and created is not notified again.
        if (page == m_pActivePage && page->m_hWnd != nullptr)
            return TRUE;
        if (page->m_hWnd == nullptr)
        {
            const DialogResource* dialog = page->FindTemplate();
            if (dialog == nullptr)
                return FALSE;
            page->m_bFirstSetActive = TRUE;
            page->m_pParentWnd = this;
            DialogCreation how;
            how.child = true;
            how.page = true;
            how.childOrigin = PageArea().topLeft();
            CreateDialogFromTemplate(page, *dialog, m_hWnd, how);
            if (m_hWnd == nullptr)
                return FALSE;
            // The page removed itself; the next attempt takes whichever page now sits at the
            // clamped index.
            if (GetPageIndex(page) < 0)
                continue; // removed during its initialisation
            if (page->m_hWnd == nullptr)
                return FALSE;
            // Tab order: the tabs, the page's controls (entering child
            // dialogs that are control parents), then the buttons.
            QWidget* previous = FocusTarget(*FindRecord(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL)));
            // Tab order chain: the tab control, then each page control that accepts focus, then
            // OK. Controls with NoFocus are skipped.
            std::vector<HWND> controls;
            CollectTabControls(page->m_hWnd, controls);
            for (HWND control : controls)
            {
                WindowRecord* controlRecord = FindRecord(control);
                QWidget* target = controlRecord != nullptr ? FocusTarget(*controlRecord) : nullptr;
                if (target == nullptr || target->focusPolicy() == Qt::NoFocus)
                    continue;
                QWidget::setTabOrder(previous, target);
                previous = target;
            }
            if (WindowRecord* ok = FindRecord(::GetDlgItem(m_hWnd, IDOK)))
                QWidget::setTabOrder(previous, ok->widget.data());
        }
        // A refusal leaves the previous page shown and active.
        if (NotifyPage(page, PSN_SETACTIVE) == -1)
            return FALSE;
        if (m_hWnd == nullptr || GetPageIndex(page) < 0)
            continue;
        CPropertyPage* previousPage = m_pActivePage;
        bool focusInPage = false;
        if (previousPage != nullptr && previousPage->m_hWnd != nullptr)
        {
            HWND focus = ::GetFocus();
            // If focus was inside the page being hidden, it moves to the tab control so it does
            // not stay on a hidden widget.
            focusInPage = focus != nullptr && ::IsChild(previousPage->m_hWnd, focus);
            previousPage->ShowWindow(SW_HIDE);
        }
        QRect area = PageArea();
        page->MoveWindow(area.x(), area.y(), area.width(), area.height());
        if (WindowRecord* pageRecord = FindRecord(page->m_hWnd))
            pageRecord->widget->show();
        m_pActivePage = page;
        m_nLastActiveIndex = GetPageIndex(page);
        if (CTabCtrl* tab = GetTabControl())
        {
            // The tab selection is kept in step when activation comes from code rather than a
            // click.
            tab->SetCurSel(m_nLastActiveIndex);
            if (focusInPage)
                tab->SetFocus();
        }
        return TRUE;
    }
    return FALSE;
}

LRESULT CPropertySheet::NotifyPage(CPropertyPage* pPage, UINT nCode)
{
    // A missing or uncreated page answers 0, which callers read as success.
    if (pPage == nullptr || pPage->m_hWnd == nullptr)
        return 0;
    PSHNOTIFY notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = 0;
    notify.hdr.code = nCode;
    return ::SendMessage(pPage->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

BOOL CPropertySheet::KillActivePage()
{
    if (m_pActivePage == nullptr || m_pActivePage->m_hWnd == nullptr)
        return TRUE;
    // Any nonzero answer from the page means its values are invalid.
    return NotifyPage(m_pActivePage, PSN_KILLACTIVE) == 0;
}

// The active page must pass its kill check and every page must apply before the sheet closes with
// IDOK.
void CPropertySheet::OnSheetOK()
{
    if (!KillActivePage())
        return;
    if (!OnSheetApply())
        return;
    EndSheet(IDOK);
}

BOOL CPropertySheet::OnSheetApply()
{
    // Every page that was created applies its values, in tab order.
    std::vector<CPropertyPage*> pages = m_pages;
    for (CPropertyPage* page : pages)
    {
        if (page->m_hWnd == nullptr || GetPageIndex(page) < 0)
            continue;
        LRESULT result = NotifyPage(page, PSN_APPLY);
        // PSNRET_INVALID brings the failing page forward; PSNRET_INVALID_NOCHANGEPAGE stops where
        // the user is.
        if (result == PSNRET_INVALID)
        {
            ActivatePage(GetPageIndex(page));
            return FALSE;
        }
        if (result == PSNRET_INVALID_NOCHANGEPAGE)
            return FALSE;
    }
    // Modified flags are cleared only after every page has applied; if page 3 fails, pages 1 and 3
    // stay modified.
    for (CPropertyPage* page : m_pages)
        page->m_bModified = FALSE;
    UpdateApplyButton();
    return TRUE;
}

void CPropertySheet::OnSheetCancel()
{
    // A nonzero answer from the active page vetoes Cancel, and no page is reset.
    if (m_pActivePage != nullptr && NotifyPage(m_pActivePage, PSN_QUERYCANCEL) != 0)
        return;
    std::vector<CPropertyPage*> pages = m_pages;
    for (CPropertyPage* page : pages)
        if (page->m_hWnd != nullptr)
            NotifyPage(page, PSN_RESET);
    EndSheet(IDCANCEL);
}

void CPropertySheet::OnSheetHelp()
{
    NotifyPage(m_pActivePage, PSN_HELP);
}

void CPropertySheet::EndSheet(int nResult)
{
    // The active page is remembered as the start page for the next DoModal; a negative index
    // becomes 0.
    m_nLastActiveIndex = GetActiveIndex();
    m_psh.nStartPage = static_cast<UINT>(std::max(0, m_nLastActiveIndex));
    m_nModalResult = nResult;
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    else if (m_hWnd != nullptr)
        DestroyWindow();
}

void CPropertySheet::UpdateApplyButton()
{
    bool modified = false;
    // Apply is enabled while any page is modified.
    for (CPropertyPage* page : m_pages)
        modified = modified || page->m_bModified;
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(modified);
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
    {
        switch (LOWORD(wParam))
        {
        case IDOK:
            OnSheetOK();
            return 0;
        case IDCANCEL:
            OnSheetCancel();
            return 0;
        case ID_APPLY_NOW:
            // After a successful apply the active page gets PSN_SETACTIVE again so it refreshes
            // its controls.
            if (KillActivePage() && OnSheetApply())
                NotifyPage(m_pActivePage, PSN_SETACTIVE);
            return 0;
        case IDHELP:
            OnSheetHelp();
            return 0;
        default:
            break;
        }
    }
    else if (message == WM_NOTIFY)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header != nullptr && header->idFrom == AFX_IDC_TAB_CONTROL)
        {
            if (header->code == TCN_SELCHANGING)
                return KillActivePage() ? FALSE : TRUE;
            if (header->code == TCN_SELCHANGE)
            {
                if (CTabCtrl* tab = GetTabControl())
                    ActivatePage(tab->GetCurSel());
                return 0;
            }
        }
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

LRESULT CPropertySheet::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    if (m_pActivePage == nullptr || m_pActivePage->m_hWnd == nullptr)
        return FALSE;
    // Help requests go to the active page; without one they are not handled.
    return m_pActivePage->SendMessage(WM_COMMANDHELP, wParam, lParam);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 &&
        (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT))
    {
        // Ctrl+Tab and Ctrl+PgDn go to the next page, with Shift or PgUp back.
        bool back = pMsg->wParam == VK_PRIOR || (pMsg->wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
        int count = GetPageCount();
        if (count > 1)
        {
            // Wraps around; with 3 pages and page 0 active, going back gives (0 + 2) % 3 = 2.
            int next = (GetActiveIndex() + (back ? count - 1 : 1)) % count;
            if (WindowRecord* tab = FindRecord(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL)))
                tab->Impl<TabImpl>()->UserSelect(*tab, next);
        }
        // The key is consumed even when there is only one page.
        return TRUE;
    }
    // The remaining keys get dialog handling, such as Tab between controls and Enter for the
    // default button.
    return IsDialogMessage(pMsg);
}
