/*
 * Keeps a process-wide registry of self-drawn window classes and a table of standard cursors. A
 * class is keyed by a name formatted from its style, cursor, background and icon. A cursor handle
 * is the address of one table entry: LoadCursor and CursorOfWidget hand these addresses out, and
 * CursorEntry turns them back into Qt shapes. ApplyWindowClass looks up a window's class name and
 * copies its cursor and background colour onto the window's widget. AnnouncePaint keeps a
 * per-thread stack of paints in progress, so that GetUpdateRect can report the rectangle being
 * painted while WM_PAINT is handled.
 */
#include "platform/ui/wndclass.h"

#include "platform/ui/gdi.h"
#include "platform/ui/uiinternal.h"
#include "platform/ui/wnd.h"

#include <QCursor>
#include <QMetaObject>
#include <QPointer>
#include <QPalette>
#include <QWidget>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace
{
// Pairs a cursor resource number with the Qt shape it becomes; the handle for a cursor is the
// address of its entry in the table below.
struct StandardCursor
{
    WORD id;
    Qt::CursorShape shape;
};

const StandardCursor standardCursors[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},        {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32642, Qt::SizeFDiagCursor},    {32643, Qt::SizeBDiagCursor},
    {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},      {32646, Qt::SizeAllCursor},
    {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
};

// Compares addresses only, so only handles that came from this table match; NULL and any other
// value give nullptr.
const StandardCursor* CursorEntry(HCURSOR hCursor)
{
    for (const StandardCursor& cursor : standardCursors)
        if (hCursor == &cursor)
            return &cursor;
    return nullptr;
}

// Each value is a heap-allocated pair whose first member is the class name, so the c_str()
// returned by AfxRegisterWndClass keeps its address while the map grows. The mutex guards every
// lookup and insertion.
struct Registry
{
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<std::pair<std::string, AfxWndClassInfo>>> classes;
};

Registry& Classes()
{
    // Allocated and never deleted, so names already handed out stay valid even while static
    // destructors run at exit.
    static Registry* registry = new Registry; // used until the program ends
    return *registry;
}
} // namespace

HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName)
{
    // Only system cursors given as integer resources are served; a module handle or a string name
    // gives NULL.
    if (hInstance != NULL || lpCursorName == NULL || !IS_INTRESOURCE(lpCursorName))
        return NULL;
    // The resource number is the low 16 bits of the pointer, e.g. IDC_IBEAM gives 32513, which
    // matches the IBeam entry.
    const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpCursorName));
    for (const StandardCursor& cursor : standardCursors)
        if (cursor.id == id)
            return const_cast<StandardCursor*>(&cursor);
    return NULL;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    char name[96];
    // The name encodes every argument, so identical arguments always produce the same name and
    // reach the same entry.
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, hCursor, hbrBackground, hIcon);
    Registry& registry = Classes();
    std::lock_guard lock(registry.mutex);
    // operator[] inserts an empty pointer for a new name; it is filled only once, so later calls
    // with the same values return the existing string.
    auto& entry = registry.classes[name];
    if (!entry)
    {
        entry = std::make_unique<std::pair<std::string, AfxWndClassInfo>>();
        entry->first = name;
        entry->second = AfxWndClassInfo{nClassStyle, hCursor, hbrBackground, hIcon};
    }
    return entry->first.c_str();
}

BOOL AfxGetWndClassInfo(LPCTSTR lpszClassName, AfxWndClassInfo* pInfo)
{
    // NULL and integer-resource names are never registered here, so they fail without taking the
    // lock.
    if (lpszClassName == NULL || IS_INTRESOURCE(lpszClassName))
        return FALSE;
    Registry& registry = Classes();
    std::lock_guard lock(registry.mutex);
    auto found = registry.classes.find(lpszClassName);
    if (found == registry.classes.end())
        return FALSE;
    // pInfo may be NULL when the caller only wants to know whether the class is registered.
    if (pInfo != NULL)
        *pInfo = found->second->second;
    return TRUE;
}

namespace ui_detail
{
namespace
{
// The innermost paint in progress on this thread. Each PendingPaint lives in AnnouncePaint's stack
// frame and links to the paint it interrupted.
thread_local PendingPaint* t_paint = nullptr;
} // namespace

// Walks from the innermost paint outwards, so a nested paint of the same window hides an outer
// one; nullptr when the window is not being painted on this thread.
PendingPaint* CurrentPaint(HWND hWnd)
{
    for (PendingPaint* paint = t_paint; paint != nullptr; paint = paint->previous)
        if (paint->hWnd == hWnd)
            return paint;
    return nullptr;
}

// Pushes a PendingPaint for the window, sends WM_PAINT synchronously, then pops it. Returns
// defaultReached only when the handler invalidated nothing outside rect. Otherwise it queues a
// repaint of rect together with the invalidated area and returns false.
bool AnnouncePaint(HWND hWnd, QWidget* client, const QRect& rect)
{
    PendingPaint paint;
    paint.hWnd = hWnd;
    paint.rect = rect;
    paint.previous = t_paint;
    // Set before SendMessage so that GetUpdateRect inside the handler finds this paint. It is
    // restored right after the send, so nested paints unwind in call order.
    t_paint = &paint;
    ::SendMessage(hWnd, WM_PAINT, 0, 0);
    t_paint = paint.previous;
    // Only invalidation outside the painted rect counts. Example: painting (0,0)-(100,20) while
    // invalidating rows down to y=40 leaves a non-empty remainder.
    if (!paint.invalidated.subtracted(QRegion(rect)).isEmpty())
    {
        // As an update region grows before it is painted: one paint covers
        // both, the next time round.
        // Asked for after this paint event: an update made while it is
        // handled counts as painted by it.
        if (client != nullptr)
            QMetaObject::invokeMethod(
                client,
                [widget = QPointer<QWidget>(client), region = QRegion(rect) | paint.invalidated]
                {
                    // The QPointer becomes null if the widget is destroyed before the queued call
                    // runs, and the update is then skipped.
                    if (widget)
                        widget->update(region);
                },
                Qt::QueuedConnection);
        return false;
    }
    return paint.defaultReached;
}

// Windows without a widget, and windows whose class name is not registered here, are left
// unchanged.
void ApplyWindowClass(WindowRecord& record)
{
    AfxWndClassInfo info;
    if (record.widget.isNull() || !AfxGetWndClassInfo(record.className.c_str(), &info))
        return;
    // A NULL or foreign cursor handle has no table entry, so the widget keeps its current cursor.
    if (const StandardCursor* cursor = CursorEntry(info.hCursor))
        record.widget->setCursor(QCursor(cursor->shape));
    // A background is a brush, or a system colour index plus one.
    COLORREF background = 0;
    const auto value = reinterpret_cast<ULONG_PTR>(info.hbrBackground);
    bool known = false;
    // Values 1 to 64 are read as system colours: a value of 6 reads GetSysColor(5). Any larger
    // value is treated as a brush whose colour is queried.
    if (value != 0 && value <= 64)
    {
        background = GetSysColor(static_cast<int>(value - 1));
        known = true;
    }
    else if (value != 0)
        known = GetBrushColor(info.hbrBackground, &background) != FALSE;
    // A NULL background, or a brush whose colour cannot be read, leaves the palette untouched.
    if (known)
    {
        QPalette palette = record.widget->palette();
        palette.setColor(QPalette::Window, ToQColor(background));
        record.widget->setPalette(palette);
        // Without autoFillBackground, Qt would not fill the widget with the palette's Window
        // colour.
        record.widget->setAutoFillBackground(true);
    }
}

// The reverse of the cursor mapping. Gives NULL unless a cursor was explicitly set on the widget
// (WA_SetCursor); otherwise it returns the first table entry with the same shape, or NULL for a
// shape not in the table.
HCURSOR CursorOfWidget(const QWidget* widget)
{
    if (widget == nullptr || !widget->testAttribute(Qt::WA_SetCursor))
        return NULL;
    const Qt::CursorShape shape = widget->cursor().shape();
    for (const StandardCursor& cursor : standardCursors)
        if (cursor.shape == shape)
            return const_cast<StandardCursor*>(&cursor);
    return NULL;
}
} // namespace ui_detail

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL)
{
    const ui_detail::PendingPaint* paint = ui_detail::CurrentPaint(hWnd);
    if (lpRect != NULL)
    {
        // QRect's right() and bottom() are inclusive while RECT's are exclusive, hence the +1:
        // QRect(0,0,100,20) has right() 99 and becomes {0,0,100,20}.
        if (paint != nullptr)
            *lpRect = RECT{paint->rect.left(), paint->rect.top(), paint->rect.right() + 1,
                           paint->rect.bottom() + 1};
        else
            *lpRect = RECT{0, 0, 0, 0};
    }
    // TRUE only during this window's paint with a non-empty rectangle; bErase is ignored.
    return paint != nullptr && !paint->rect.isEmpty();
}
