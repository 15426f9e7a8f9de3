// Push buttons, check boxes, radio buttons and group boxes.
#include "platform/ui/controlsimpl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace ui_detail
{
// ---------------------------------------------------------------------------
// Button

bool ButtonImpl::IsCheckBox(const WindowRecord& record) const
{
    // Manual and auto check boxes, two-state and three-state, all count; push-like ones are
    // included too, so BM_GETCHECK and BM_SETCHECK keep their state.
    UINT type = Type(record);
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool ButtonImpl::IsRadio(const WindowRecord& record) const
{
    UINT type = Type(record);
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Picks the Qt widget from the button type. The group box returns early, skipping BS_LEFTTEXT and
// the focus policy, and ignores the mouse and focus so clicks reach the controls inside it.
QWidget* ButtonImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    QWidget* widget = nullptr;
    if (Type(record) == BS_GROUPBOX)
    {
        auto* group = new QGroupBox(parent);
        group->setFocusPolicy(Qt::NoFocus);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        return group;
    }
    // BS_PUSHLIKE check boxes and radios skip these branches and become checkable push buttons
    // below.
    if (IsCheckBox(record) && !(record.style & BS_PUSHLIKE))
    {
        auto* check = new QCheckBox(parent);
        check->setTristate(Type(record) == BS_3STATE || Type(record) == BS_AUTO3STATE);
        widget = check;
    }
    else if (IsRadio(record) && !(record.style & BS_PUSHLIKE))
    {
        auto* radio = new QRadioButton(parent);
        // Qt's own exclusivity is off; grouping follows WS_GROUP in UncheckGroupSiblings, and
        // manual radio buttons stay under the owner's control.
        radio->setAutoExclusive(false);
        widget = radio;
    }
    else if (Type(record) == BS_OWNERDRAW)
        widget = CreateOwnerDrawButton(record, parent);
    else
    {
        auto* push = new QPushButton(parent);
        // The default-button look comes only from BS_DEFPUSHBUTTON through StyleChanged, not from
        // Qt's auto-default behaviour.
        push->setAutoDefault(false);
        if (IsCheckBox(record) || IsRadio(record))
            push->setCheckable(true);
        widget = push;
    }
    // Mirroring the layout puts the text to the left of the box.
    if (record.style & BS_LEFTTEXT)
        widget->setLayoutDirection(Qt::RightToLeft);
    SetFocusPolicy(widget, record.style);
    return widget;
}

// The lambda captures the handle, not the record, and looks the record up on each click, so a
// destroyed or destroying window gets no OnClicked.
void ButtonImpl::Connect(WindowRecord& record)
{
    auto* button = qobject_cast<QAbstractButton*>(record.widget.data());
    if (button == nullptr)
        return;
    HWND hWnd = record.hWnd;
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current != nullptr && !current->destroying)
                             if (auto* impl = current->Impl<ButtonImpl>())
                                 impl->OnClicked(*current);
                     });
}

// The state is stored before the widget check, so BM_GETCHECK answers even without a widget;
// blocking the widget's signals keeps a programmatic change from coming back as a click.
void ButtonImpl::SetCheckState(WindowRecord& record, int state)
{
    checkState = state;
    auto* button = qobject_cast<QAbstractButton*>(record.widget.data());
    if (button == nullptr)
        return;
    QuietScope quiet(&record);
    QSignalBlocker blocker(button);
    if (auto* check = qobject_cast<QCheckBox*>(button))
        check->setCheckState(state == BST_CHECKED         ? Qt::Checked
                             : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
    else if (button->isCheckable())
        button->setChecked(state != BST_UNCHECKED);
}

// Walks back from this button to the nearest sibling with WS_GROUP (or the first child), then
// forward to the next WS_GROUP sibling, unchecking the auto radio buttons in between. Example:
// children A (WS_GROUP), B, C, D (WS_GROUP); clicking C scans A, B and C, skips C itself, and
// stops at D.
void ButtonImpl::UncheckGroupSiblings(WindowRecord& record)
{
    WindowRecord* parent = FindRecord(record.parent);
    if (parent == nullptr)
        return;
    const std::vector<HWND>& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), record.hWnd);
    if (at == siblings.end())
        return;
    size_t index = static_cast<size_t>(at - siblings.begin());
    size_t first = index;
    while (first > 0 && !(FindRecord(siblings[first])->style & WS_GROUP))
        --first;
    for (size_t i = first; i < siblings.size(); ++i)
    {
        WindowRecord* sibling = FindRecord(siblings[i]);
        if (i > first && (sibling->style & WS_GROUP))
            break;
        if (sibling == &record || sibling->kind != WindowKind::Button)
            continue;
        auto* impl = sibling->Impl<ButtonImpl>();
        if (impl != nullptr && impl->Type(*sibling) == BS_AUTORADIOBUTTON &&
            impl->checkState != BST_UNCHECKED)
            impl->SetCheckState(*sibling, BST_UNCHECKED);
    }
}

// Auto types move their stored state on; auto three-state cycles unchecked, checked,
// indeterminate, unchecked. Manual types reapply the stored state, undoing the toggle the Qt
// widget made by itself, so that only the owner changes it.
void ButtonImpl::OnClicked(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    switch (Type(record))
    {
    case BS_AUTOCHECKBOX:
        SetCheckState(record, checkState == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        SetCheckState(record, checkState == BST_UNCHECKED ? BST_CHECKED
                              : checkState == BST_CHECKED ? BST_INDETERMINATE
                                                          : BST_UNCHECKED);
        break;
    case BS_AUTORADIOBUTTON:
        SetCheckState(record, BST_CHECKED);
        UncheckGroupSiblings(record);
        break;
    case BS_CHECKBOX:
    case BS_3STATE:
    case BS_RADIOBUTTON:
        SetCheckState(record, checkState); // the owner decides
        break;
    default:
        break;
    }
    // The window is looked up again by handle, so no BN_CLICKED goes out for a window that is no
    // longer registered.
    if (FindRecord(hWnd) != nullptr)
        NotifyParent(record, BN_CLICKED);
}

LRESULT ButtonImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* button = qobject_cast<QAbstractButton*>(record.widget.data());
    switch (message)
    {
    case BM_GETCHECK:
        // Buttons that are not check boxes or radio buttons always report 0.
        return (IsCheckBox(record) || IsRadio(record)) ? checkState : 0;
    case BM_SETCHECK:
        // BST_INDETERMINATE is honoured only by the three-state types; any other nonzero value
        // means checked, so SetCheck(2) on an auto check box checks it.
        if (IsCheckBox(record) || IsRadio(record))
            SetCheckState(record, static_cast<int>(wParam) == BST_INDETERMINATE &&
                                          (Type(record) == BS_3STATE || Type(record) == BS_AUTO3STATE)
                                      ? BST_INDETERMINATE
                                      : (wParam != 0 ? BST_CHECKED : BST_UNCHECKED));
        return 0;
    case BM_GETSTATE:
    {
        UINT state = static_cast<UINT>(checkState);
        // BST_PUSHED is set by either a BM_SETSTATE highlight or the widget being held down.
        if (highlighted || (button != nullptr && button->isDown()))
            state |= BST_PUSHED;
        if (record.widget && record.widget->hasFocus())
            state |= BST_FOCUS;
        return state;
    }
    case BM_SETSTATE:
        highlighted = wParam != 0;
        if (button != nullptr)
            button->setDown(highlighted);
        return 0;
    case BM_SETSTYLE:
    {
        DWORD oldStyle = record.style;
        // Only the low word (button type and BS_ flags) is replaced and the higher window-style
        // bits are kept; for example, style 0x50010000 with wParam 0x0001 becomes 0x50010001. The
        // redraw flag in lParam is not read.
        record.style = (record.style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        StyleChanged(record, oldStyle);
        return 0;
    }
    case BM_CLICK:
        // A disabled button ignores BM_CLICK. Clicking through the widget emits clicked, which
        // reaches OnClicked through Connect; without a widget, OnClicked is called directly.
        if (record.widget && record.widget->isEnabled())
        {
            if (button != nullptr)
                button->click();
            else
                OnClicked(record);
        }
        return 0;
    case BM_SETIMAGE:
    {
        // The image type in wParam is not checked. The handle is stored even without a widget, and
        // the previous one is returned.
        HBITMAP previous = bitmap;
        bitmap = reinterpret_cast<HBITMAP>(lParam);
        if (button != nullptr)
            button->setIcon(QIcon(PixmapOf(bitmap)));
        return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(bitmap);
    case WM_SETFOCUS:
        // Focus changes reach the parent only for buttons with BS_NOTIFY.
        if (record.style & BS_NOTIFY)
            NotifyParent(record, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (record.style & BS_NOTIFY)
            NotifyParent(record, BN_KILLFOCUS);
        return 0;
    default:
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
}

CString ButtonImpl::GetText(const WindowRecord& record) const
{
    if (auto* group = qobject_cast<QGroupBox*>(record.widget.data()))
        return FromQt(group->title());
    if (auto* button = qobject_cast<QAbstractButton*>(record.widget.data()))
        return FromQt(button->text());
    return CString();
}

void ButtonImpl::SetText(WindowRecord& record, const CString& text)
{
    if (auto* group = qobject_cast<QGroupBox*>(record.widget.data()))
        group->setTitle(ToQt(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(record.widget.data()))
        button->setText(ToQt(text));
}

std::unique_ptr<CWnd> ButtonImpl::MakeWrapper() const
{
    return std::make_unique<CButton>();
}

// Tells dialog navigation how to treat the button: default or non-default push button, radio
// button, or a static item for group boxes.
UINT ButtonImpl::DialogCode(const WindowRecord& record) const
{
    switch (Type(record))
    {
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

// Only push buttons react; the Qt default flag follows whether the type is now BS_DEFPUSHBUTTON.
void ButtonImpl::StyleChanged(WindowRecord& record, DWORD)
{
    if (auto* push = qobject_cast<QPushButton*>(record.widget.data()))
        push->setDefault(Type(record) == BS_DEFPUSHBUTTON);
}
} // namespace ui_detail

// ---------------------------------------------------------------------------
// Control classes

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}

void CButton::SetState(BOOL bHighlight)
{
    SendMessage(BM_SETSTATE, bHighlight);
}

int CButton::GetCheck() const
{
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int nCheck)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

UINT CButton::GetButtonStyle() const
{
    // Reads the same low word that BM_SETSTYLE writes.
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    // bRedraw travels as lParam, which DefaultProc does not read.
    SendMessage(BM_SETSTYLE, nStyle, bRedraw);
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    return reinterpret_cast<HBITMAP>(
        SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

void CButton::Click()
{
    SendMessage(BM_CLICK);
}
