/*
 * Builds dialog windows from templates and runs them. DialogImpl supplies the Qt widget and
 * default message handling for the "#32770" class. CreateDialogFromTemplate turns the template's
 * dialog units into pixels, creates the window and its controls, marks the default button,
 * positions the window, sends WM_INITDIALOG and shows it. DialogKeyboard turns Enter and Escape
 * into WM_COMMAND for the default button or IDCANCEL. CDialog wraps this in modeless creation and
 * in DoModal, which creates the window, runs a modal loop until EndDialog, then destroys it.
 * CFileDialog uses no template and asks win::PromptForFile for a path.
 */
#include "platform/ui/dialog.h"
#include "platform/ui/dialogimpl.h"

#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>

#include <cstring>

using namespace ui_detail;

namespace ui_detail
{
namespace
{
// A top-level dialog: Enter and Escape are the dialog manager's, not Qt's.
class DialogWindowWidget : public QDialog
{
public:
    DialogWindowWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

protected:
    // Return, Enter and Escape are ignored so that QDialog's own default-button and reject
    // handling never acts on them; in Qt an ignored key event travels on to the parent widget.
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key())
        {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->ignore();
            return;
        default:
            QDialog::keyPressEvent(event);
        }
    }
};

class DialogChildWidget : public QWidget
{
public:
    explicit DialogChildWidget(QWidget* parent) : QWidget(parent) {}
};

// Multiplies in 64 bits so value times multiplier cannot overflow int, then divides rounding half
// away from zero: MulDiv(10, 7, 4) is (70+2)/4 = 18 and MulDiv(-10, 7, 4) is (-70-2)/4 = -18.
// Callers in this file pass only 4 or 8 as divisor.
int MulDiv(int value, int multiplier, int divisor)
{
    long long product = static_cast<long long>(value) * multiplier;
    return static_cast<int>(product >= 0 ? (product + divisor / 2) / divisor
                                         : (product - divisor / 2) / divisor);
}
} // namespace

// Child-style records get a plain widget; top-level ones get a DialogWindowWidget whose title,
// buttons and frame follow the style bits. The caption test compares with WS_CAPTION itself, so it
// needs every bit of it, and without them the window is frameless.
QWidget* DialogImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    if (record.style & WS_CHILD)
        return new DialogChildWidget(parent);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if ((record.style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (record.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (record.style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (record.style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    if ((record.style & WS_CAPTION) != WS_CAPTION)
        flags |= Qt::FramelessWindowHint;
    if (record.exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    auto* widget = new DialogWindowWidget(parent, flags);
    widget->setSizeGripEnabled(false);
    return widget;
}

// WM_INITDIALOG defaults to TRUE so the creator sets the initial focus, and WM_COMMAND, WM_NOTIFY
// and WM_COMMANDHELP end here with 0 instead of reaching ControlImpl.
LRESULT DialogImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE:
    {
        // The close box works as Cancel.
        HWND cancel = ::GetDlgItem(record.hWnd, IDCANCEL);
        // A disabled Cancel button makes the close box do nothing; when there is no Cancel button
        // at all, IDCANCEL is still sent, with a null control handle.
        if (cancel != nullptr && !::IsWindowEnabled(cancel))
            return 0;
        ::SendMessage(record.hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                      reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        // DC_HASDEFID in the high word tells callers such as DialogKeyboard that the low word
        // holds a usable id.
        return MAKELONG(defaultId, DC_HASDEFID);
    case DM_SETDEFID:
        // Stored before repainting, because ShowDefaultButton compares every child's id against
        // defaultId.
        defaultId = static_cast<UINT>(wParam);
        ShowDefaultButton(record);
        return TRUE;
    case WM_NEXTDLGCTL:
    {
        HWND target = nullptr;
        // A nonzero LOWORD(lParam) means wParam is the control's handle (GotoDlgCtrl); otherwise
        // wParam gives the direction from the current focus, 0 for the next tab item and nonzero
        // for the previous one.
        if (LOWORD(lParam) != 0)
            target = reinterpret_cast<HWND>(wParam);
        else if (CWnd* dialog = CWnd::FromHandle(record.hWnd))
        {
            CWnd* next = dialog->GetNextDlgTabItem(CWnd::GetFocus(), wParam != 0);
            target = next != nullptr ? next->m_hWnd : nullptr;
        }
        if (target != nullptr)
        {
            ::SetFocus(target);
            // Controls that report DLGC_HASSETSEL get their whole text selected on arrival.
            if (::SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                ::SendMessage(target, EM_SETSEL, 0, -1);
        }
        return 0;
    }
    case WM_COMMANDHELP:
    case WM_COMMAND:
    case WM_NOTIFY:
        return 0;
    default:
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
}

void DialogImpl::ShowDefaultButton(WindowRecord& record)
{
    // Only button records whose widget is a QPushButton are touched: the one whose id equals
    // defaultId gets setDefault(true), every other one gets false.
    for (HWND child : record.children)
    {
        WindowRecord* button = FindRecord(child);
        if (button == nullptr || button->kind != WindowKind::Button)
            continue;
        if (auto* push = qobject_cast<QPushButton*>(button->widget.data()))
            push->setDefault(button->id == defaultId);
    }
}

// Horizontal units are quarters of baseUnitX and vertical ones eighths of baseUnitY: with 6 and
// 13, (10, 20) becomes (60+2)/4 = 15 and (260+4)/8 = 33.
QPoint DialogImpl::DialogUnitsToPixels(int x, int y) const
{
    return QPoint(MulDiv(x, baseUnitX, 4), MulDiv(y, baseUnitY, 8));
}

void DialogImpl::SetBaseUnits(const QFont& font)
{
    DialogBaseUnits(font, baseUnitX, baseUnitY);
}

DialogImpl* DialogImplOf(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    return record != nullptr ? record->Impl<DialogImpl>() : nullptr;
}

void DialogBaseUnits(const QFont& font, int& baseX, int& baseY)
{
    QFontMetrics metrics(font);
    int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters make width/26 twice the average character width, so this halves it with
    // rounding: a width of 312 gives (12 + 1) / 2 = 6. Both units are kept at 1 or more.
    baseX = std::max(1, (width / 26 + 1) / 2);
    baseY = std::max(1, metrics.height());
}

HWND CreateDialogFromTemplate(CWnd* pDialog, const DialogResource& dialog, HWND hWndParent,
                              const DialogCreation& how)
{
    EnsureApplication();
    QFont font = DialogFont(dialog.fontName, dialog.fontSize);
    int baseX = 6, baseY = 13;
    DialogBaseUnits(font, baseX, baseY);
    auto toPixels = [&](int x, int y, int cx, int cy)
    { return QRect(MulDiv(x, baseX, 4), MulDiv(y, baseY, 8), MulDiv(cx, baseX, 4), MulDiv(cy, baseY, 8)); };

    CreateParams params;
    params.className = "#32770";
    params.windowName = dialog.caption != nullptr ? dialog.caption : "";
    // WS_VISIBLE is dropped so the window stays hidden while controls are added and WM_INITDIALOG
    // runs; the template's own bit is tested again at the end.
    params.style = dialog.style & ~WS_VISIBLE;
    if (how.child)
        params.style = (params.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME)) | WS_CHILD;
    if (how.page)
        params.style &= ~WS_DISABLED;
    params.exStyle = dialog.exStyle | (how.child ? WS_EX_CONTROLPARENT : 0);
    params.rect = toPixels(dialog.x, dialog.y, dialog.cx, dialog.cy);
    // A child's position comes from the caller; only its size is taken from the template.
    if (how.child)
        params.rect.moveTopLeft(how.childOrigin);
    params.parent = hWndParent;
    params.font = font;
    params.hasFont = true;
    params.dialog = &dialog;
    HWND hDlg = CreateWindowRecord(params, pDialog);
    if (hDlg == nullptr)
        return nullptr;
    WindowRecord* record = FindRecord(hDlg);
    // The measured units and font are kept in the impl so that MapDialogRect later converts on the
    // same scale as the controls.
    auto* impl = record->Impl<DialogImpl>();
    impl->baseUnitX = baseX;
    impl->baseUnitY = baseY;
    impl->font = font;
    impl->resource = &dialog;
    QWidget* widget = record->widget.data();
    if (how.modal && widget->isWindow())
        widget->setWindowModality(Qt::ApplicationModal);

    // The controls, in template order (which is also the tab order).
    std::vector<HWND> created;
    // A control that fails to be created is skipped without stopping the dialog; created keeps
    // template order, which the label linking and the default-button scan depend on.
    for (const DialogItem& item : dialog.items)
    {
        CreateParams control;
        // Items without a class become STATIC; every control is forced visible and made a child of
        // the dialog.
        control.className = item.className != nullptr ? item.className : "STATIC";
        control.windowName = item.text != nullptr ? item.text : "";
        control.style = item.style | WS_CHILD | WS_VISIBLE;
        control.exStyle = item.exStyle;
        control.rect = toPixels(item.x, item.y, item.cx, item.cy);
        control.parent = hDlg;
        control.id = static_cast<UINT>(item.id);
        control.font = font;
        control.hasFont = true;
        HWND hControl = CreateWindowRecord(control, nullptr);
        if (hControl == nullptr)
            continue;
        created.push_back(hControl);
        if (item.limit != 0)
        {
            WindowRecord* controlRecord = FindRecord(hControl);
            // Combo boxes get their own limit message; every other kind receives EM_LIMITTEXT.
            UINT limitMessage =
                controlRecord->kind == WindowKind::ComboBox ? 0x0141u /* CB_LIMITTEXT */ : EM_LIMITTEXT;
            ::SendMessage(hControl, limitMessage, item.limit, 0);
        }
    }
    LinkLabelBuddies(created);
    // With several BS_DEFPUSHBUTTON controls the last in template order wins; with none, defaultId
    // keeps IDOK.
    for (HWND hControl : created)
        if (WindowRecord* button = FindRecord(hControl); button != nullptr &&
                                                         button->kind == WindowKind::Button &&
                                                         (button->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            impl->defaultId = button->id;
    impl->ShowDefaultButton(*record);

    // Only top-level dialogs are sized and placed; without WS_THICKFRAME the current size is made
    // fixed.
    if (!how.child && widget->isWindow())
    {
        QSize client = widget->size();
        if (!(dialog.style & WS_THICKFRAME))
            widget->setFixedSize(client);
        QPoint origin = toPixels(dialog.x, dialog.y, 0, 0).topLeft();
        WindowRecord* owner = FindRecord(hWndParent);
        // DS_CENTER, or a modal dialog placed at (0, 0), is centered; otherwise the template
        // origin is taken relative to the owner widget, or to the screen when there is no owner.
        if ((dialog.style & DS_CENTER) || (how.modal && dialog.x == 0 && dialog.y == 0))
        {
            if (CWnd* pWnd = CWnd::FromHandle(hDlg))
                pWnd->CenterWindow();
        }
        else if (owner != nullptr && owner->widget)
            widget->move(owner->widget->mapToGlobal(origin));
        else
            widget->move(origin);
    }

    // WM_INITDIALOG with the control that gets the focus.
    CWnd* pWnd = CWnd::FromHandle(hDlg);
    CWnd* first = pWnd != nullptr ? pWnd->GetNextDlgTabItem(nullptr) : nullptr;
    LRESULT focusDefault = ::SendMessage(
        hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->m_hWnd : nullptr), how.initParam);
    // The WM_INITDIALOG handler may have destroyed the window, so the handle is checked before any
    // further use.
    if (!IsWindow(hDlg))
        return nullptr;
    if (focusDefault)
    {
        // Looked up again after the handler ran, so the focus goes to the first tab item as the
        // controls stand now.
        pWnd = CWnd::FromHandle(hDlg);
        first = pWnd != nullptr ? pWnd->GetNextDlgTabItem(nullptr) : nullptr;
        if (first != nullptr)
        {
            // Remembered so that the focus can be applied again once the window is shown.
            impl->initialFocus = first->m_hWnd;
            first->SetFocus();
            if (first->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL)
                first->SendMessage(EM_SETSEL, 0, -1);
        }
    }
    if (((dialog.style & WS_VISIBLE) || how.show) && IsWindow(hDlg))
    {
        record = FindRecord(hDlg);
        if (how.child)
            record->widget->show();
        else if (CWnd* shown = CWnd::FromHandle(hDlg))
            shown->ShowWindow(SW_SHOW);
        // The focus chosen while the window was hidden takes effect now.
        if (impl->initialFocus != nullptr && IsWindow(impl->initialFocus) && !how.child)
        {
            // A focus already on the dialog or one of its controls is left where it is.
            if (::GetFocus() == nullptr || !::IsChild(hDlg, ::GetFocus()))
                ::SetFocus(impl->initialFocus);
        }
    }
    return hDlg;
}

// Returns TRUE when the message was consumed. Dialogs with WS_CHILD, such as pages, never take it,
// and only keys sent to the dialog or one of its descendants count.
BOOL DialogKeyboard(CWnd* pDialog, MSG* pMsg)
{
    if (pDialog == nullptr || pMsg == nullptr || (pDialog->GetStyle() & WS_CHILD))
        return FALSE;
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_CHAR)
        return FALSE;
    if (pMsg->hwnd != pDialog->m_hWnd && !::IsChild(pDialog->m_hWnd, pMsg->hwnd))
        return FALSE;
    UINT key = static_cast<UINT>(pMsg->wParam);
    if (key != VK_RETURN && key != VK_ESCAPE)
        return FALSE;
    if (pMsg->message == WM_CHAR)
        return TRUE; // the key itself was translated
    // Ctrl+Enter and Alt+Enter stay with the control.
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    LRESULT code = ::SendMessage(pMsg->hwnd, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg));
    // A control that wants all keys, or this particular message, keeps Enter and Escape.
    if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return FALSE;

    HWND hDlg = pDialog->m_hWnd;
    if (key == VK_ESCAPE)
    {
        HWND cancel = ::GetDlgItem(hDlg, IDCANCEL);
        // A disabled Cancel button makes Escape beep and still consumes the key.
        if (cancel != nullptr && !::IsWindowEnabled(cancel))
        {
            MessageBeep(0);
            return TRUE;
        }
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return TRUE;
    }

    // Enter presses the focused push button (which tells its own parent, a
    // page or the dialog), else the dialog's default button.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
    {
        ::SendMessage(pMsg->hwnd, BM_CLICK, 0, 0);
        return TRUE;
    }
    // IDOK is used when DM_GETDEFID reports no default id; the command is sent even if no control
    // has that id, with a null control handle.
    UINT id = IDOK;
    DWORD defId = static_cast<DWORD>(::SendMessage(hDlg, DM_GETDEFID, 0, 0));
    if (HIWORD(defId) == DC_HASDEFID)
        id = LOWORD(defId);
    HWND button = ::GetDlgItem(hDlg, static_cast<int>(id));
    if (button != nullptr && !::IsWindowEnabled(button))
    {
        MessageBeep(0);
        return TRUE;
    }
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return TRUE;
}

namespace
{
struct RegisterDialogClass
{
    RegisterDialogClass()
    {
        RegisterControlClass("#32770", WindowKind::Dialog, [] { return std::make_unique<DialogImpl>(); });
    }
} g_registerDialogClass;
} // namespace
} // namespace ui_detail

// ---------------------------------------------------------------------------
// CDialog

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_COMMAND(ID_HELP, OnHelp)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

// The template id also serves as the help id that OnCommandHelp falls back on.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    // Only integer template names give a help id; a string name leaves m_nIDHelp at 0.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::~CDialog()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// A template given through InitModalIndirect takes precedence over the named resource.
const DialogResource* CDialog::FindTemplate() const
{
    if (m_lpDialogTemplate != nullptr)
        return m_lpDialogTemplate;
    return m_lpszTemplateName != nullptr ? AfxFindDialogResource(m_lpszTemplateName) : nullptr;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A help id that is already set is kept.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    const DialogResource* dialog = AfxFindDialogResource(lpszTemplateName);
    if (dialog == nullptr)
        return FALSE;
    return CreateIndirect(dialog, pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(const DialogResource* pTemplate, CWnd* pParentWnd)
{
    if (pTemplate == nullptr || m_hWnd != nullptr)
        return FALSE;
    // Without a parent the main window is used; the dialog is created as a child whenever its
    // template has WS_CHILD.
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    DialogCreation how;
    how.child = (pTemplate->style & WS_CHILD) != 0;
    HWND hDlg =
        CreateDialogFromTemplate(this, *pTemplate, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, how);
    // Success also requires that creation attached this object to the new handle.
    return hDlg != nullptr && m_hWnd == hDlg;
}

BOOL CDialog::InitModalIndirect(const DialogResource* pTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = pTemplate;
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    return pTemplate != nullptr;
}

// The dialog is owned by the parent's top-level window. WF_CONTINUEMODAL is set before creation,
// so an EndDialog call made during WM_INITDIALOG goes through EndModalLoop. The window is
// destroyed and the owner reactivated on every path after creation, and m_nModalResult starts at
// -1.
INT_PTR CDialog::DoModal()
{
    const DialogResource* dialog = FindTemplate();
    if (dialog == nullptr || m_hWnd != nullptr)
        return -1;
    CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    if (pParent != nullptr)
        pParent = pParent->GetTopLevelParent();
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    DialogCreation how;
    how.modal = true;
    how.show = true;
    HWND hDlg = CreateDialogFromTemplate(this, *dialog, pParent != nullptr ? pParent->m_hWnd : nullptr, how);
    if (hDlg != nullptr && (m_nFlags & WF_CONTINUEMODAL))
        RunModalLoop();
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (pParent != nullptr && pParent->m_hWnd != nullptr)
        pParent->SetActiveWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // During a modal run the loop is ended; a modeless dialog only records the result and hides,
    // and stays alive until it is destroyed.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    else
    {
        m_nModalResult = nResult;
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK()
{
    // When UpdateData(TRUE) fails, the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::PreInitDialog() {}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // PreInitDialog runs first; OnInitDialog's result becomes the WM_INITDIALOG return value,
    // which decides whether CreateDialogFromTemplate sets the focus.
    PreInitDialog();
    return OnInitDialog();
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // Without a context in lParam, the dialog's help id offset by HID_BASE_RESOURCE is used; when
    // there is neither, no help is shown and FALSE is returned.
    if (lParam == 0 && m_nIDHelp != 0)
        lParam = static_cast<LPARAM>(HID_BASE_RESOURCE + m_nIDHelp);
    if (lParam == 0)
        return FALSE;
    WinHelp(static_cast<DWORD_PTR>(lParam));
    return TRUE;
}

void CDialog::NextDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl != nullptr)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::SetDefID(UINT nID)
{
    SendMessage(DM_SETDEFID, nID);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    DialogImpl* impl = DialogImplOf(m_hWnd);
    if (impl == nullptr || lpRect == nullptr)
        return;
    // Each corner is converted on its own: with baseUnitX 6, left 1 and right 3 become (6+2)/4 = 2
    // and (18+2)/4 = 5.
    QPoint topLeft = impl->DialogUnitsToPixels(lpRect->left, lpRect->top);
    QPoint bottomRight = impl->DialogUnitsToPixels(lpRect->right, lpRect->bottom);
    *lpRect = CRect(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y());
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The base class gets the message first; only keyboard messages then go on to IsDialogMessage.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return IsDialogMessage(pMsg);
    return FALSE;
}

// ---------------------------------------------------------------------------
// CFileDialog

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_strFileName(lpszFileName),
      m_strFilter(lpszFilter)
{
    m_pParentWnd = pParentWnd;
    m_ofn.Flags = dwFlags;
}

// Values set in m_ofn override the constructor's extension and filter; a cancelled prompt returns
// IDCANCEL and leaves m_strPathName unchanged.
INT_PTR CFileDialog::DoModal()
{
    win::FileDialogRequest request;
    request.open = m_bOpenFileDialog != FALSE;
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    request.owner = owner != nullptr ? owner->m_hWnd : nullptr;
    request.title = m_ofn.lpstrTitle != nullptr ? m_ofn.lpstrTitle : "";
    request.defaultExtension =
        m_ofn.lpstrDefExt != nullptr ? m_ofn.lpstrDefExt : static_cast<LPCTSTR>(m_strDefExt);
    request.fileName = static_cast<LPCTSTR>(m_strFileName);
    request.filter = m_ofn.lpstrFilter != nullptr ? m_ofn.lpstrFilter : static_cast<LPCTSTR>(m_strFilter);
    request.flags = m_ofn.Flags;
    request.initialDirectory = m_ofn.lpstrInitialDir != nullptr ? m_ofn.lpstrInitialDir : "";
    std::string path;
    if (!win::PromptForFile(request, path))
        return IDCANCEL;
    m_strPathName = path.c_str();
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    // Both separators are looked for; when neither occurs, both searches give -1 and the whole
    // path is the name.
    int slash = std::max(m_strPathName.ReverseFind('/'), m_strPathName.ReverseFind('\\'));
    return m_strPathName.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    // Only the last dot counts: "archive.tar.gz" gives "gz".
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // "archive.tar.gz" gives "archive.tar"; a name without a dot is returned whole.
    return dot < 0 ? name : name.Left(dot);
}
