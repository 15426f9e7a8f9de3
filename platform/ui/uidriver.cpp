/*
 * Drives windows as a user would, for tests and automation. Most actions find the window's record
 * by handle, give up when it is missing (or, for several, disabled or hidden), and move the focus
 * first so the previous control's kill-focus checks run. They then pass the change to the
 * control's behaviour (its User* methods) or send a Qt event, and pump posted events so
 * notifications are handled before returning. Because a focus change can destroy windows, the
 * record is looked up again by handle after each focus step. Popup-menu choices form a first-in,
 * first-out queue that TakePopupMenuChoice consumes, and it also records the last menu tracked.
 */
#include "platform/ui/uidriver.h"
#include "platform/ui/controlsimpl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <deque>
#include <exception>

namespace ui_detail
{
void ListViewUserSelect(WindowRecord& record, int row);
void ListViewUserDoubleClick(WindowRecord& record, int row);
std::vector<CString> ListViewTexts(const WindowRecord& record);
void TreeViewUserSelect(WindowRecord& record, HTREEITEM hItem);
} // namespace ui_detail

using namespace ui_detail;

namespace ui::driver
{
namespace
{
// The heap object is never deleted, so the queue stays usable during static destruction.
std::deque<UINT>& PopupChoices()
{
    static auto* choices = new std::deque<UINT>;
    return *choices;
}

std::vector<MenuItemSnapshot>& LastPopup()
{
    static auto* items = new std::vector<MenuItemSnapshot>;
    return *items;
}

WindowRecord* RecordOf(const CWnd& window)
{
    return FindRecord(window.m_hWnd);
}

// Maps a Windows virtual-key code to a Qt key. Letters, digits and F1–F12 map by offset, for
// example 'C' gives Qt::Key_A + 2; other keys come from the table, and codes not listed give
// Qt::Key_unknown.
int QtKeyOf(UINT vk)
{
    static const std::pair<UINT, int> keys[] = {
        {VK_BACK, Qt::Key_Backspace},    {VK_TAB, Qt::Key_Tab},       {VK_RETURN, Qt::Key_Return},
        {VK_ESCAPE, Qt::Key_Escape},     {VK_SPACE, Qt::Key_Space},   {VK_PRIOR, Qt::Key_PageUp},
        {VK_NEXT, Qt::Key_PageDown},     {VK_END, Qt::Key_End},       {VK_HOME, Qt::Key_Home},
        {VK_LEFT, Qt::Key_Left},         {VK_UP, Qt::Key_Up},         {VK_RIGHT, Qt::Key_Right},
        {VK_DOWN, Qt::Key_Down},         {VK_INSERT, Qt::Key_Insert}, {VK_DELETE, Qt::Key_Delete},
        {VK_APPS, Qt::Key_Menu},         {VK_ADD, Qt::Key_Plus},      {VK_SUBTRACT, Qt::Key_Minus},
        {VK_MULTIPLY, Qt::Key_Asterisk},
    };
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    for (const auto& [virtualKey, qtKey] : keys)
        if (virtualKey == vk)
            return qtKey;
    return Qt::Key_unknown;
}

// The text a key event carries. With Ctrl, a letter becomes its control character ('C' - 'A' + 1 =
// 3). Without Shift a letter is lowercase ('C' gives "c"). Digits with Ctrl, and keys outside the
// switch, give empty text.
QString KeyText(UINT vk, bool shift, bool ctrl)
{
    if (vk >= 'A' && vk <= 'Z')
    {
        if (ctrl)
            return QString(QChar(static_cast<char16_t>(vk - 'A' + 1)));
        return QString(QChar(static_cast<char16_t>(shift ? vk : vk - 'A' + 'a')));
    }
    if (vk >= '0' && vk <= '9' && !ctrl)
        return QString(QChar(static_cast<char16_t>(vk)));
    switch (vk)
    {
    case VK_RETURN:
        return QStringLiteral("\r");
    case VK_ESCAPE:
        return QString(QChar(0x1B));
    case VK_BACK:
        return QString(QChar(0x08));
    case VK_TAB:
        return QStringLiteral("\t");
    case VK_SPACE:
        return QStringLiteral(" ");
    default:
        return QString();
    }
}

// Delivers posted events, then runs one pass of the event loop, so that notifications an action
// queued run before the driver returns.
void PumpPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
} // namespace

void EnsureApplication()
{
    ui_detail::EnsureApplication();
}

// Runs the loop in slices of at most 5 ms until the time has elapsed. The deferred deletions at
// the end are delivered explicitly, so the widgets of destroyed windows are gone on return.
void ProcessEvents(int milliseconds)
{
    EnsureApplication();
    PumpPosted();
    if (milliseconds > 0)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CWnd* ActiveModalWindow()
{
    std::vector<CWnd*>& stack = ModalStack();
    return stack.empty() ? nullptr : stack.back();
}

INT_PTR RunModal(const std::function<INT_PTR()>& doModal, const std::function<void(CWnd&)>& script)
{
    EnsureApplication();
    // The number of modal loops already running; the loop that this call's doModal opens is the
    // one at index depth.
    size_t depth = ModalStack().size();
    int attempts = 0;
    std::exception_ptr failure;
    QTimer timer;
    // A zero-interval timer fires from inside the modal loop once it runs, so the script executes
    // while DoModal is blocked.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         // Wait until the modal loop of this call runs.
                         if (ModalStack().size() <= depth)
                         {
                             // Gives up after 1000 ticks without a new modal loop; doModal then
                             // runs without the script.
                             if (++attempts > 1000)
                                 timer.stop();
                             return;
                         }
                         timer.stop();
                         CWnd* window = ModalStack()[depth];
                         try
                         {
                             script(*window);
                         }
                         catch (...)
                         {
                             // Not through the event loop: the window is
                             // closed and the failure goes to RunModal's caller.
                             failure = std::current_exception();
                         }
                         // A script that did not end the loop, or that threw, ends it here so that
                         // doModal returns.
                         if (window->ContinueModal())
                             window->EndModalLoop(IDABORT); // the script left it open
                     });
    timer.start();
    INT_PTR result = doModal();
    // Rethrown only after doModal has returned, so the modal loop has unwound first.
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

// Breadth-first search over the records' child lists; the window itself is not compared. The first
// match at the shallowest depth wins. Children without a record are queued but skipped when they
// are reached.
CWnd* FindControl(const CWnd& window, int nID)
{
    std::vector<HWND> pending{window.m_hWnd};
    while (!pending.empty())
    {
        HWND current = pending.front();
        pending.erase(pending.begin());
        WindowRecord* record = FindRecord(current);
        if (record == nullptr)
            continue;
        for (HWND child : record->children)
        {
            WindowRecord* childRecord = FindRecord(child);
            if (childRecord != nullptr && static_cast<int>(childRecord->id) == nID)
                return CWnd::FromHandle(child);
            pending.push_back(child);
        }
    }
    return nullptr;
}

void Focus(CWnd& control)
{
    ::SetFocus(control.m_hWnd);
    PumpPosted();
}

void Click(CWnd& button)
{
    WindowRecord* record = RecordOf(button);
    // Disabled or hidden buttons take no click.
    if (record == nullptr || !record->widget || !record->widget->isEnabled() || !record->widget->isVisible())
        return;
    HWND hWnd = button.m_hWnd;
    // The press takes the focus first; a check of the control left may
    // take it back, and then the click does not happen.
    if (record->widget->focusPolicy() != Qt::NoFocus)
    {
        Focus(button);
        if (::GetFocus() != hWnd)
            return;
    }
    // Looked up again, because the focus change may have destroyed the button.
    record = FindRecord(hWnd);
    if (record == nullptr)
        return;
    // Qt buttons emit their own click signals; other windows get BM_CLICK.
    if (auto* qtButton = qobject_cast<QAbstractButton*>(record->widget.data()))
        qtButton->click();
    else
        ::SendMessage(hWnd, BM_CLICK, 0, 0);
    PumpPosted();
}

void TypeText(CWnd& control, LPCTSTR lpszText)
{
    WindowRecord* record = RecordOf(control);
    if (record == nullptr || !record->widget || !record->widget->isEnabled())
        return;
    HWND hWnd = control.m_hWnd;
    Focus(control);
    if ((record = FindRecord(hWnd)) == nullptr)
        return;
    // Edits and combo boxes change their text through their user paths; any other window only has
    // its text set.
    if (auto* edit = record->Impl<EditImpl>())
        edit->UserReplaceText(*record, lpszText);
    else if (auto* combo = record->Impl<ComboBoxImpl>())
        combo->UserEditText(*record, lpszText);
    else
        control.SetWindowText(lpszText);
    PumpPosted();
}

void SelectItem(CWnd& control, int nIndex)
{
    WindowRecord* record = RecordOf(control);
    if (record == nullptr || !record->widget || !record->widget->isEnabled())
        return;
    HWND hWnd = control.m_hWnd;
    // Tab controls change their selection without taking the focus.
    if (record->kind != WindowKind::Tab)
        Focus(control);
    if ((record = FindRecord(hWnd)) == nullptr)
        return;
    if (auto* list = record->Impl<ListBoxImpl>())
        list->UserSelect(*record, nIndex);
    else if (auto* combo = record->Impl<ComboBoxImpl>())
        combo->UserSelect(*record, nIndex);
    else if (auto* tab = record->Impl<TabImpl>())
        tab->UserSelect(*record, nIndex);
    else if (record->kind == WindowKind::ListView)
        ListViewUserSelect(*record, nIndex);
    PumpPosted();
}

void DoubleClickItem(CWnd& control, int nIndex)
{
    WindowRecord* record = RecordOf(control);
    if (record == nullptr)
        return;
    HWND hWnd = control.m_hWnd;
    // A list box's double click selects the item first and then emits the list's itemDoubleClicked
    // signal. An index out of range gives no item, so no signal is emitted.
    if (record->Impl<ListBoxImpl>() != nullptr)
    {
        SelectItem(control, nIndex);
        if ((record = FindRecord(hWnd)) != nullptr)
            if (QListWidgetItem* item = record->Impl<ListBoxImpl>()->list->item(nIndex))
                emit record->Impl<ListBoxImpl>()->list->itemDoubleClicked(item);
    }
    else if (record->kind == WindowKind::ListView)
    {
        Focus(control);
        if ((record = FindRecord(hWnd)) != nullptr)
            ListViewUserDoubleClick(*record, nIndex);
    }
    PumpPosted();
}

void SelectTreeItem(CWnd& tree, HTREEITEM hItem)
{
    HWND hWnd = tree.m_hWnd;
    Focus(tree);
    if (WindowRecord* record = FindRecord(hWnd))
        TreeViewUserSelect(*record, hItem);
    PumpPosted();
}

void PressKey(CWnd& control, UINT nVirtKey, bool shift, bool ctrl, bool alt)
{
    WindowRecord* record = RecordOf(control);
    if (record == nullptr)
        return;
    if (::GetFocus() != control.m_hWnd)
        Focus(control);
    // When Qt reports no focus widget, the control's focus target receives the key instead.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
    {
        record = RecordOf(control);
        target = record != nullptr ? FocusTarget(*record) : nullptr;
    }
    if (target == nullptr)
        return;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (shift)
        modifiers |= Qt::ShiftModifier;
    if (ctrl)
        modifiers |= Qt::ControlModifier;
    if (alt)
        modifiers |= Qt::AltModifier;
    // Numeric-keypad keys carry the keypad modifier, and keypad digits map to Qt::Key_0 through
    // Qt::Key_9.
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_DIVIDE)
        modifiers |= Qt::KeypadModifier;
    int key = nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_NUMPAD9
                  ? Qt::Key_0 + static_cast<int>(nVirtKey - VK_NUMPAD0)
                  : QtKeyOf(nVirtKey);
    QString text = KeyText(nVirtKey, shift, ctrl);
    // Guarded pointer: a handler of the press may destroy the widget, and then the release is not
    // sent.
    QPointer<QWidget> receiver = target;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(receiver.data(), &press);
    if (!receiver.isNull())
    {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(receiver.data(), &release);
    }
    PumpPosted();
}

void TypeKeys(CWnd& control, LPCTSTR lpszText)
{
    if (lpszText == nullptr || RecordOf(control) == nullptr)
        return;
    if (::GetFocus() != control.m_hWnd)
        Focus(control);
    HWND hWnd = control.m_hWnd;
    // Stops when the window is destroyed. The focus widget is read again for each character, so a
    // handler that moves the focus receives the remaining characters at the new widget.
    for (LPCTSTR at = lpszText; *at != '\0' && IsWindow(hWnd); ++at)
    {
        char ansi[2] = {*at, '\0'};
        QString text = ToQt(ansi);
        QPointer<QWidget> receiver = QApplication::focusWidget();
        if (receiver.isNull() || text.isEmpty())
            return;
        // The key is the character in uppercase with the original as text: 'a' gives the key 'A'
        // (Qt::Key_A) and the text "a".
        int key = static_cast<int>(text.at(0).toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(receiver.data(), &press);
        if (!receiver.isNull())
        {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(receiver.data(), &release);
        }
        PumpPosted();
    }
}

void ClickAt(CWnd& window, CPoint ptDown, CPoint ptUp)
{
    WindowRecord* record = RecordOf(window);
    if (record == nullptr || !record->widget)
        return;
    // Points are in the client widget's pixels; the guard covers a client destroyed by one of the
    // events.
    QPointer<QWidget> client = ClientWidgetOf(*record);
    if (client.isNull())
        return;
    auto send = [&](QEvent::Type type, CPoint point, Qt::MouseButtons buttons)
    {
        if (client.isNull())
            return;
        QPointF local(point.x, point.y);
        QPointF global = client->mapToGlobal(local);
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(client.data(), &event);
    };
    send(QEvent::MouseButtonPress, ptDown, Qt::LeftButton);
    // A move is sent only when the release point differs from the press point. The release carries
    // no held buttons.
    if (ptUp.x != ptDown.x || ptUp.y != ptDown.y)
        send(QEvent::MouseMove, ptUp, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, ptUp, Qt::NoButton);
    PumpPosted();
}

void MoveSlider(CWnd& slider, int nPosition)
{
    if (WindowRecord* record = RecordOf(slider))
        if (auto* impl = record->Impl<TrackbarImpl>())
            impl->UserMove(*record, nPosition);
    PumpPosted();
}

void ClickSpin(CWnd& spin, int nDirection)
{
    if (WindowRecord* record = RecordOf(spin))
        if (auto* impl = record->Impl<UpDownImpl>())
            impl->Step(*record, nDirection >= 0 ? 1 : -1);
    PumpPosted();
}

void CloseWindow(CWnd& window)
{
    WindowRecord* record = RecordOf(window);
    if (record == nullptr || !record->widget)
        return;
    QCloseEvent event;
    // The close event goes to the top-level widget, as the close box would send it; its handlers
    // may still refuse to close.
    QCoreApplication::sendEvent(record->widget->window(), &event);
    PumpPosted();
}

CString WindowText(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

HCURSOR CursorOf(const CWnd& window)
{
    WindowRecord* record = RecordOf(window);
    return record != nullptr ? CursorOfWidget(record->widget.data()) : NULL;
}

bool IsShown(const CWnd& window)
{
    WindowRecord* record = RecordOf(window);
    return record != nullptr && record->widget && record->widget->isVisible();
}

bool IsEnabled(const CWnd& window)
{
    WindowRecord* record = RecordOf(window);
    return record != nullptr && record->widget && record->widget->isEnabled();
}

std::vector<CString> Items(const CWnd& control)
{
    std::vector<CString> items;
    WindowRecord* record = RecordOf(control);
    if (record == nullptr)
        return items;
    if (auto* list = record->Impl<ListBoxImpl>())
        for (int i = 0; i < list->Count(); ++i)
            items.push_back(list->TextAt(i));
    else if (auto* combo = record->Impl<ComboBoxImpl>())
        for (int i = 0; i < combo->Count(); ++i)
            items.push_back(combo->TextAt(i));
    else if (auto* tab = record->Impl<TabImpl>())
        for (int i = 0; i < tab->tabs->count(); ++i)
            items.push_back(FromQt(StripMnemonic(tab->tabs->tabText(i))));
    else if (record->kind == WindowKind::ListView)
        items = ListViewTexts(*record);
    return items;
}

void ChoosePopupMenuItem(UINT nID)
{
    // Choices are queued in order; each tracked popup menu takes the oldest one.
    PopupChoices().push_back(nID);
}

std::vector<MenuItemSnapshot> LastPopupMenu()
{
    return LastPopup();
}

bool TakePopupMenuChoice(HMENU hMenu, UINT& nID)
{
    // The snapshot is taken whether or not a choice is waiting, so LastPopupMenu always describes
    // the latest menu.
    LastPopup() = SnapshotMenu(hMenu);
    if (!PopupChoices().empty())
    {
        nID = PopupChoices().front();
        PopupChoices().pop_front();
        return true;
    }
    // Without a display nobody could choose: the menu is dismissed.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    {
        nID = 0;
        return true;
    }
    // False: no choice was scripted and a display exists, so the caller goes on without one.
    return false;
}

bool SaveWindowImage(const CWnd& window, const std::string& path)
{
    WindowRecord* record = RecordOf(window);
    if (record == nullptr || !record->widget)
        return false;
    // The path is read in the local 8-bit encoding, and its directory is created if needed. The
    // image is the widget rendered as it looks now.
    QString file = QString::fromLocal8Bit(path.c_str());
    QDir().mkpath(QFileInfo(file).absolutePath());
    QPixmap image = record->widget->grab();
    return !image.isNull() && image.save(file, "PNG");
}
} // namespace ui::driver
