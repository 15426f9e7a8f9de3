/*
 * Local files dragged onto a window are turned into WM_DROPFILES messages. DragAcceptFiles
 * installs a DropWatcher event filter on the window's Qt widget. On a drop the watcher collects
 * the local paths, and DeliverDrop wraps them in a DropRecord whose address serves as the HDROP.
 * The record stays in a live set while the message is sent synchronously, so DragQueryFile and
 * DragQueryPoint work inside the handler, and DragFinish frees it afterwards. Handles missing from
 * the set, including finished ones, make the queries return 0 or FALSE and make DragFinish do
 * nothing. The ui::driver functions let tests inject drops and modifier keys.
 */
#include "platform/ui/dropfiles.h"

#include "platform/ui/uiinternal.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <cstring>
#include <memory>
#include <set>

namespace
{
struct DropRecord
{
    std::vector<CString> paths;
    POINT point{0, 0};
};

std::set<DropRecord*>& LiveDrops()
{
    // The set is allocated once and never freed, so it stays usable however late a handle is
    // looked up.
    static auto* drops = new std::set<DropRecord*>;
    return *drops;
}

DropRecord* FindDrop(HDROP hDrop)
{
    // The pointer is returned only after it is found in the live set; an unknown or finished
    // handle gives nullptr.
    auto* record = static_cast<DropRecord*>(hDrop);
    return LiveDrops().count(record) != 0 ? record : nullptr;
}

// Sends WM_DROPFILES for the paths; frees the drop unless the handler did.
void DeliverDrop(HWND hWnd, std::vector<CString> paths, POINT point)
{
    auto* record = new DropRecord{std::move(paths), point};
    LiveDrops().insert(record);
    ::SendMessage(hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(static_cast<HDROP>(record)), 0);
    // SendMessage returns only after the handler has run, so the record is freed now. If the
    // handler already called DragFinish, the handle is no longer in the set and this call does
    // nothing.
    DragFinish(record);
}

std::vector<CString> LocalPaths(const QMimeData* data)
{
    std::vector<CString> paths;
    // Only URLs naming local files are kept, so a drag carrying only web links gives an empty
    // list.
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(ui_detail::FromQt(url.toLocalFile()));
    return paths;
}

// Watches the window's widget for dragged local files.
class DropWatcher : public QObject
{
public:
    DropWatcher(QObject* parent, HWND hWnd) : QObject(parent), m_hWnd(hWnd) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        {
            auto* drag = static_cast<QDropEvent*>(event);
            // Drags with no local files are not claimed, so the widget handles them as usual.
            if (LocalPaths(drag->mimeData()).empty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop:
        {
            auto* drop = static_cast<QDropEvent*>(event);
            std::vector<CString> paths = LocalPaths(drop->mimeData());
            if (paths.empty())
                return false;
            drop->acceptProposedAction();
            // The drop point is in the coordinates of the widget that received the event.
            QPoint at = drop->position().toPoint();
            DeliverDrop(m_hWnd, std::move(paths), POINT{at.x(), at.y()});
            return true;
        }
        default:
            return false;
        }
    }

    HWND m_hWnd;
};

// The watcher among the widget's children (the class has no meta-object of
// its own, so it is told apart by its C++ type).
DropWatcher* WatcherOf(QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    for (QObject* child : widget->children())
        if (auto* watcher = dynamic_cast<DropWatcher*>(child))
            return watcher;
    return nullptr;
}
} // namespace

void DragAcceptFiles(HWND hWnd, BOOL fAccept)
{
    ui_detail::WindowRecord* record = ui_detail::FindRecord(hWnd);
    if (record == nullptr || record->widget == nullptr)
        return;
    QWidget* widget = record->widget.data();
    DropWatcher* watcher = WatcherOf(widget);
    if (fAccept)
    {
        // One watcher per widget: it is made a child of the widget, so it is freed along with it.
        record->exStyle |= WS_EX_ACCEPTFILES;
        widget->setAcceptDrops(true);
        if (watcher == nullptr)
            widget->installEventFilter(new DropWatcher(widget, hWnd));
        return;
    }
    record->exStyle &= ~static_cast<DWORD>(WS_EX_ACCEPTFILES);
    widget->setAcceptDrops(false);
    // Deleting the watcher also removes it as the widget's event filter; when none was installed,
    // watcher is nullptr and the delete does nothing.
    delete watcher;
}

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch)
{
    DropRecord* record = FindDrop(hDrop);
    if (record == nullptr)
        return 0;
    // An iFile of 0xFFFFFFFF asks for the number of files rather than a path.
    if (iFile == 0xFFFFFFFFu)
        return static_cast<UINT>(record->paths.size());
    if (iFile >= record->paths.size())
        return 0;
    const CString& path = record->paths[iFile];
    UINT length = static_cast<UINT>(path.GetLength());
    // A null buffer asks for the path length, which does not count the terminator.
    if (lpszFile == nullptr)
        return length;
    if (cch == 0)
        return 0;
    // The copy is cut to cch - 1 characters and always terminated. Example: an 8-character path
    // with cch 5 copies 4 characters plus '\0' and returns 4.
    UINT copied = length < cch - 1 ? length : cch - 1;
    std::memcpy(lpszFile, static_cast<LPCTSTR>(path), copied);
    lpszFile[copied] = '\0';
    return copied;
}

BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt)
{
    DropRecord* record = FindDrop(hDrop);
    if (record == nullptr || lppt == nullptr)
        return FALSE;
    *lppt = record->point;
    return TRUE;
}

void DragFinish(HDROP hDrop)
{
    DropRecord* record = FindDrop(hDrop);
    if (record == nullptr)
        return;
    LiveDrops().erase(record);
    delete record;
}

namespace ui::driver
{
bool DropFiles(CWnd& window, const std::vector<std::string>& paths)
{
    ui_detail::WindowRecord* record = ui_detail::FindRecord(window.m_hWnd);
    // Test drops only reach windows that accepted files through DragAcceptFiles, and their point
    // is always 0,0.
    if (record == nullptr || (record->exStyle & WS_EX_ACCEPTFILES) == 0)
        return false;
    std::vector<CString> texts(paths.begin(), paths.end());
    DeliverDrop(window.m_hWnd, std::move(texts), POINT{0, 0});
    return true;
}

void HoldKeys(bool ctrl, bool alt, bool shift)
{
    // The modifier set is built from the flags; all false gives no modifiers.
    Qt::KeyboardModifiers modifiers;
    if (ctrl)
        modifiers |= Qt::ControlModifier;
    if (alt)
        modifiers |= Qt::AltModifier;
    if (shift)
        modifiers |= Qt::ShiftModifier;
    ui_detail::SetKeyboardStateForTest(true, modifiers);
}

void ReleaseKeys()
{
    // This keeps the test keyboard state in force with no modifiers held, rather than switching
    // the override off.
    ui_detail::SetKeyboardStateForTest(true, Qt::NoModifier);
}
} // namespace ui::driver
