// The caret is a small child widget of its owner, filled with the text
// colour and raised above the owner's drawing.
#include "platform/ui/caret.h"
#include "platform/ui/uiinternal.h"

#include <QPalette>

namespace
{
// The process has a single caret. It is hidden while hideCount is above 0, and hideCount starts at
// 1, so a new caret needs one ShowCaret to appear.
struct Caret
{
    HWND owner = nullptr;
    QPointer<QWidget> widget;
    QPoint position;
    int hideCount = 1; // created hidden
};

Caret& TheCaret()
{
    static Caret caret;
    return caret;
}

void UpdateCaretWidget()
{
    Caret& caret = TheCaret();
    if (!caret.widget)
        return;
    caret.widget->move(caret.position);
    // Raising each time the caret is shown keeps it above siblings created after it.
    caret.widget->setVisible(caret.hideCount <= 0);
    if (caret.hideCount <= 0)
        caret.widget->raise();
}
} // namespace

BOOL CreateCaret(HWND hWnd, HBITMAP, int nWidth, int nHeight)
{
    ui_detail::WindowRecord* record = ui_detail::FindRecord(hWnd);
    if (record == nullptr || !record->widget)
        return FALSE;
    // Any earlier caret is destroyed, since only one exists.
    DestroyCaret();
    Caret& caret = TheCaret();
    QWidget* parent = ui_detail::ClientWidgetOf(*record);
    // Uses the client widget when there is one, so SetCaretPos coordinates are relative to it.
    auto* widget = new QWidget(parent != nullptr ? parent : record->widget.data());
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->resize(std::max(1, nWidth), std::max(1, nHeight));
    widget->hide();
    caret.owner = hWnd;
    caret.widget = widget;
    caret.position = QPoint();
    caret.hideCount = 1;
    return TRUE;
}

BOOL DestroyCaret()
{
    Caret& caret = TheCaret();
    if (caret.owner == nullptr)
        return FALSE;
    delete caret.widget.data();
    // Resetting clears the owner, so every later call fails until the next CreateCaret.
    caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND hWnd)
{
    Caret& caret = TheCaret();
    if (caret.owner == nullptr || (hWnd != nullptr && hWnd != caret.owner))
        return FALSE;
    // The count stops at 0, so extra ShowCaret calls are not banked: created (1), Hide (2), Show
    // (1, hidden), Show (0, shown), Show (still 0).
    if (caret.hideCount > 0)
        --caret.hideCount;
    UpdateCaretWidget();
    return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
    Caret& caret = TheCaret();
    if (caret.owner == nullptr || (hWnd != nullptr && hWnd != caret.owner))
        return FALSE;
    ++caret.hideCount;
    UpdateCaretWidget();
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    Caret& caret = TheCaret();
    if (caret.owner == nullptr)
        return FALSE;
    caret.position = QPoint(x, y);
    UpdateCaretWidget();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint)
{
    Caret& caret = TheCaret();
    if (lpPoint == nullptr || caret.owner == nullptr)
        return FALSE;
    lpPoint->x = caret.position.x();
    lpPoint->y = caret.position.y();
    return TRUE;
}

HWND AfxGetCaretOwner()
{
    return TheCaret().owner;
}

BOOL AfxIsCaretShown()
{
    Caret& caret = TheCaret();
    return caret.owner != nullptr && caret.hideCount <= 0;
}
