// The window functions that take a handle (HWND): parent, dialog items,
// focus, enabling, capture, and the cursor and system colours.
#include "platform/ui/wnd.h"
#include "platform/ui/uiinternal.h"

#include <QApplication>
#include <QCursor>
#include <QPalette>

using namespace ui_detail;

// A child window reports its parent and a top-level window reports its owner; an unknown handle
// gives nullptr.
HWND GetParent(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    if (record == nullptr)
        return nullptr;
    return record->IsChildWindow() ? record->parent : record->owner;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    WindowRecord* record = FindRecord(hDlg);
    if (record == nullptr)
        return nullptr;
    // Only direct children are searched, in stored order, and the first with a matching id wins;
    // children without a record are skipped.
    for (HWND child : record->children)
        if (WindowRecord* childRecord = FindRecord(child);
            childRecord != nullptr && static_cast<int>(childRecord->id) == nIDDlgItem)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    return record != nullptr ? static_cast<int>(record->id) : 0;
}

HWND GetFocus()
{
    // Without a QApplication, for example under a plain QCoreApplication, there is no focus widget
    // to ask about.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    WindowRecord* record = FindRecordOfWidget(QApplication::focusWidget());
    return record != nullptr ? record->hWnd : nullptr;
}

HWND SetFocus(HWND hWnd)
{
    // Taken before any change, so it is returned even when the handle is unknown or has no focus
    // target.
    HWND previous = ::GetFocus();
    WindowRecord* record = FindRecord(hWnd);
    if (record == nullptr)
        return previous;
    QWidget* target = FocusTarget(*record);
    if (target == nullptr)
        return previous;
    ActivateTopLevel(target);
    target->setFocus(Qt::OtherFocusReason);
    return previous;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowRecord* record = FindRecord(hWnd);
    if (record == nullptr)
        return FALSE;
    // This is the return value: whether the window was disabled before the call.
    BOOL wasDisabled = (record->style & WS_DISABLED) != 0;
    if (bEnable)
        record->style &= ~WS_DISABLED;
    else
        record->style |= WS_DISABLED;
    if (record->widget)
        record->widget->setEnabled(bEnable != FALSE);
    // WM_ENABLE is sent only on a real change; disabling an already disabled window updates the
    // widget but sends nothing.
    if (wasDisabled != !bEnable)
        ::SendMessage(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    return record != nullptr && !(record->style & WS_DISABLED);
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    // Climbs through child windows only. A top-level window or an unknown handle ends the search,
    // so an owned window is never a child of its owner.
    for (WindowRecord* record = FindRecord(hWnd); record != nullptr && record->IsChildWindow();
         record = FindRecord(record->parent))
        if (record->parent == hWndParent)
            return TRUE;
    return FALSE;
}

HWND GetCapture()
{
    return CaptureWindow();
}

HWND SetCapture(HWND hWnd)
{
    HWND previous = CaptureWindow();
    SetCaptureWindow(hWnd);
    return previous;
}

BOOL ReleaseCapture()
{
    SetCaptureWindow(nullptr);
    // Always succeeds, even when nothing had the capture.
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND item = ::GetDlgItem(hDlg, nIDDlgItem);
    return item != nullptr ? ::SendMessage(item, Msg, wParam, lParam) : 0;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (lpPoint == nullptr)
        return FALSE;
    EnsureApplication();
    QPoint position = QCursor::pos();
    lpPoint->x = position.x();
    lpPoint->y = position.y();
    return TRUE;
}

DWORD GetSysColor(int nIndex)
{
    EnsureApplication();
    QPalette palette = QApplication::palette();
    QColor color;
    // Maps a few system colour indexes onto the application palette; every other index falls back
    // to the Button colour.
    switch (nIndex)
    {
    case COLOR_WINDOW:
        color = palette.color(QPalette::Base);
        break;
    case COLOR_WINDOWTEXT:
        color = palette.color(QPalette::Text);
        break;
    case COLOR_HIGHLIGHT:
        color = palette.color(QPalette::Highlight);
        break;
    case COLOR_HIGHLIGHTTEXT:
        color = palette.color(QPalette::HighlightedText);
        break;
    case COLOR_GRAYTEXT:
        // Gray text is the palette's text colour in the Disabled group.
        color = palette.color(QPalette::Disabled, QPalette::Text);
        break;
    case COLOR_BTNTEXT:
        color = palette.color(QPalette::ButtonText);
        break;
    default:
        color = palette.color(QPalette::Button);
        break;
    }
    return FromQColor(color);
}

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (lprc == nullptr)
        return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}
