// Window records, the window procedure of every window of platform/ui, and
// the bridge that turns Qt's input and focus events into window messages.
#include "platform/ui/uiinternal.h"
#include "platform/ui/workarea.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>

#include <clocale>
#include <cstring>
#include <map>
#include <unordered_map>

namespace ui_detail
{
namespace
{
// Every window that CreateWindowRecord and AdoptWidget create is registered under this class name,
// so UiWindowProc receives all of their messages.
const char kWindowClassName[] = "AfxUiWindow";

std::unordered_map<HWND, std::unique_ptr<WindowRecord>>& Records()
{
    // The map is allocated on first use and never deleted, so it stays usable for code that looks
    // windows up while static objects are being destroyed at exit.
    static auto* records = new std::unordered_map<HWND, std::unique_ptr<WindowRecord>>;
    return *records;
}

QHash<const QObject*, HWND>& WidgetMap()
{
    // Holds each window's main widget, plus any inner widgets added by MapInnerWidget, keyed by
    // the handle. FindRecordOfWidget and ExactHandle resolve Qt objects to windows through this
    // map.
    static auto* map = new QHash<const QObject*, HWND>;
    return *map;
}

// Records and wrappers of destroyed windows, freed once the current event has
// been handled (handlers up the stack may still name them).
std::vector<std::unique_ptr<WindowRecord>>& Graveyard()
{
    static auto* graveyard = new std::vector<std::unique_ptr<WindowRecord>>;
    return *graveyard;
}
std::vector<std::unique_ptr<CWnd>>& WrapperGraveyard()
{
    static auto* graveyard = new std::vector<std::unique_ptr<CWnd>>;
    return *graveyard;
}
// True while a ClearGraveyard call is queued. Any number of destroys during one event therefore
// queue only one clear.
bool g_clearScheduled = false;

void ClearGraveyard()
{
    // The flag is cleared first, so a window destroyed while the graveyard is being emptied
    // schedules a new clear.
    g_clearScheduled = false;
    // Swapping into locals empties the global vectors before anything is freed. If a destructor
    // destroys another window, its entries go into the empty globals and wait for the next clear.
    std::vector<std::unique_ptr<WindowRecord>> records;
    records.swap(Graveyard());
    std::vector<std::unique_ptr<CWnd>> wrappers;
    wrappers.swap(WrapperGraveyard());
}

void ScheduleGraveyardClear()
{
    // Without an application object nothing can be queued. Entries then stay in the graveyard
    // until a later destroy schedules a clear.
    if (g_clearScheduled || QCoreApplication::instance() == nullptr)
        return;
    g_clearScheduled = true;
    // A queued call runs from the event loop, after every handler of the current event has
    // returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &ClearGraveyard, Qt::QueuedConnection);
}

// Carries a prepared record from CreateWindowRecord or AdoptWidget into UiWindowProc across
// CreateWindowEx. If owned is still set after that call, the window procedure never took the
// record.
struct PendingCreation
{
    WindowRecord* record = nullptr;
    std::unique_ptr<WindowRecord> owned;
};
// Each creator saves and restores this pointer around CreateWindowEx. A window created inside
// another window's WM_CREATE handler thus gets its own entry, and the outer one is restored
// afterwards.
thread_local PendingCreation* t_pending = nullptr;

// Set by DispatchInput while a bridged input message is sent. MarkDefaultReached sets
// defaultReached when that same message for the same window reaches ControlImpl::DefaultProc.
struct InputState
{
    HWND hWnd;
    UINT message;
    bool defaultReached;
};
thread_local InputState* t_input = nullptr;
// MarkDefaultReached sets this when a WM_CONTEXTMENU reaches default handling. HandleContextMenu
// clears it before sending and reads it afterwards.
thread_local bool t_contextMenuUnhandled = false;
// True while SynthesizeKey sends its own QKeyEvent. HandleKeyEvent then lets the event reach the
// widget instead of turning it back into a window message.
thread_local bool t_bypassKeys = false;
// This file only stores this window for SetLockoutWindow and returns it from LockoutWindow.
thread_local HWND t_lockout = nullptr;

// The window that holds mouse capture. HandleMouseEvent routes mouse input to it first, whatever
// object Qt delivered the event to.
HWND g_capture = nullptr;

// Key state of the key message being handled.
struct KeyState
{
    // While active is true, KeyStateOf answers from these fields instead of querying Qt.
    // GetKeyState inside a handler then reflects the event being handled.
    bool active = false;
    Qt::KeyboardModifiers modifiers;
    int vk = 0;
    bool down = false;
};
thread_local KeyState t_keyState;

LRESULT UiWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterWindowClassOnce()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &UiWindowProc;
    windowClass.lpszClassName = kWindowClassName;
    ::RegisterClass(&windowClass);
    registered = true;
}

// Runs on the first message of a handle that has no record yet. The hWnd check binds the pending
// record to the first such handle only. The record moves into Records(), and it joins its parent's
// children only when IsChildWindow holds. The permanent object gets m_hWnd here, so its WM_CREATE
// handler can already use the handle.
WindowRecord* AttachPending(HWND hWnd)
{
    if (t_pending == nullptr || t_pending->record == nullptr || t_pending->record->hWnd != nullptr)
        return nullptr;
    std::unique_ptr<WindowRecord> record = std::move(t_pending->owned);
    WindowRecord* raw = record.get();
    raw->hWnd = hWnd;
    Records()[hWnd] = std::move(record);
    if (raw->widget)
        WidgetMap().insert(raw->widget.data(), hWnd);
    if (WindowRecord* parent = FindRecord(raw->parent); parent != nullptr && raw->IsChildWindow())
        parent->children.push_back(hWnd);
    if (raw->permanent != nullptr)
        raw->permanent->m_hWnd = hWnd;
    return raw;
}

// The window's last message has been handled: detach its objects and let
// the widget go.
void FinishDestroy(HWND hWnd)
{
    // Called by UiWindowProc after WM_NCDESTROY has been handled. The record leaves the map first,
    // so FindRecord returns null for this handle from here on.
    auto found = Records().find(hWnd);
    if (found == Records().end())
        return;
    std::unique_ptr<WindowRecord> record = std::move(found->second);
    Records().erase(found);

    // Capture is dropped here so that HandleMouseEvent no longer routes input to a handle that is
    // gone.
    if (g_capture == hWnd)
    {
        g_capture = nullptr;
        if (record->widget)
            record->widget->releaseMouse();
    }
    if (WindowRecord* parent = FindRecord(record->parent))
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), hWnd),
                               parent->children.end());
    // This is a linear pass over the whole map. It removes every entry of this handle, including
    // the inner widgets added by MapInnerWidget.
    for (auto it = WidgetMap().begin(); it != WidgetMap().end();)
    {
        if (it.value() == hWnd)
            it = WidgetMap().erase(it);
        else
            ++it;
    }

    WindowRecord* parentRecord = FindRecord(record->parent);
    // A child whose parent is also being destroyed keeps its widget, because Qt deletes child
    // widgets with the parent's widget. Any other widget is hidden now and deleted later by the
    // event loop.
    bool parentGoesToo = parentRecord != nullptr && parentRecord->destroying && record->IsChildWindow();
    if (record->widget && !parentGoesToo)
    {
        QWidget* widget = record->widget.data();
        widget->hide();
        widget->deleteLater();
    }
    if (record->wrapper)
    {
        // The temporary wrapper loses its handle now but is freed only in ClearGraveyard, because
        // callers further up the stack may still hold a pointer to it.
        record->wrapper->m_hWnd = nullptr;
        WrapperGraveyard().push_back(std::move(record->wrapper));
    }
    // The permanent object is detached from the record before the record is parked. PostNcDestroy
    // is called last, after all bookkeeping, because it may delete the object.
    CWnd* permanent = record->permanent;
    record->permanent = nullptr;
    Graveyard().push_back(std::move(record));
    ScheduleGraveyardClear();
    if (permanent != nullptr)
    {
        permanent->m_hWnd = nullptr;
        permanent->PostNcDestroy(); // may delete the object
    }
}

void ReportHandlerException(CException* e)
{
    // A CUserException is deleted without any message. Every other exception first shows its error
    // text with an exclamation icon.
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
        e->ReportError(MB_ICONEXCLAMATION);
    e->Delete();
}

// The message being handled on this thread, whose address GetCurrentMessage returns. UiWindowProc
// saves and restores it around each call, so the outer message is current again after a nested
// SendMessage returns.
thread_local MSG t_currentMessage{};

LRESULT UiWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* record = FindRecord(hWnd);
    if (record == nullptr)
        record = AttachPending(hWnd);
    // A handle with no record and no pending creation gets only the default window procedure.
    if (record == nullptr)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    // DestroyWindowTree sends WM_DESTROY itself and then sets destroySent. A later WM_DESTROY to
    // the same window is dropped, so destroy handlers run only once.
    if (message == WM_DESTROY && record->destroySent)
        return 0;

    MSG previous = t_currentMessage;
    t_currentMessage = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    try
    {
        // A window with a permanent object goes through that object's WindowProc and message map.
        // Any other window goes straight to its control implementation's DefaultProc.
        if (record->permanent != nullptr)
            result = record->permanent->WindowProc(message, wParam, lParam);
        else if (record->impl)
            result = record->impl->DefaultProc(*record, message, wParam, lParam);
    }
    catch (CException* e)
    {
        ReportHandlerException(e);
        // A failing WM_CREATE handler yields -1, the value by which a creation is refused. Any
        // other failing handler yields 0.
        result = message == WM_CREATE ? -1 : 0;
    }
    catch (const std::exception& e)
    {
        AfxMessageBox(e.what(), MB_ICONSTOP);
        result = message == WM_CREATE ? -1 : 0;
    }
    t_currentMessage = previous;
    // FinishDestroy runs only after the current message has been restored, so the record is
    // released once its last handler has returned.
    if (message == WM_NCDESTROY)
        FinishDestroy(hWnd);
    return result;
}

// ---------------------------------------------------------------------------
// Keys

struct KeyMapping
{
    int qtKey;
    int vk;
};

// Lists Qt keys that no code range maps arithmetically. Pairs such as ';' and ':' share the
// virtual key of one physical key. In the reverse lookup, QtKeyFromVirtual takes the first
// matching entry, so VK_OEM_1 gives Qt::Key_Semicolon and VK_TAB gives Qt::Key_Tab.
const KeyMapping kKeyMappings[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

int VirtualKeyFromQt(const QKeyEvent* event)
{
    int key = event->key();
    // The keypad is tested first, so keypad digits become VK_NUMPAD0 to VK_NUMPAD9 rather than '0'
    // to '9'. For example, keypad 7 gives VK_NUMPAD0 + 7.
    bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    if (keypad)
    {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + (key - Qt::Key_0);
        switch (key)
        {
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Period:
            return VK_DECIMAL;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        default:
            break;
        }
    }
    // Letters become the uppercase ASCII code, which is their virtual key. For example, Qt::Key_C
    // gives 'A' + 2, which is 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    // Function keys are consecutive in both numberings. For example, Qt::Key_F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    for (const KeyMapping& mapping : kKeyMappings)
        if (mapping.qtKey == key)
            return mapping.vk;
    // Shifted digits and other printable keys: the key of their character.
    if (key >= 0x20 && key < 0x7F)
    {
        // A shifted digit reports its character as the key. The character's index in this string
        // gives the digit: '@' is at index 2, so it yields '2'.
        static const char shiftedDigits[] = ")!@#$%^&*(";
        if (const char* at = std::strchr(shiftedDigits, key); at != nullptr && key != 0)
            return '0' + static_cast<int>(at - shiftedDigits);
    }
    // Zero means there is no virtual key. HandleKeyEvent then leaves the event to Qt.
    return 0;
}

int QtKeyFromVirtual(int vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    // VK_F1 + 23 is F24, the same range that VirtualKeyFromQt accepts.
    if (vk >= VK_F1 && vk <= VK_F1 + 23)
        return Qt::Key_F1 + (vk - VK_F1);
    // Numpad digits map back to plain digit keys, so the keypad distinction is lost on the way
    // back.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    for (const KeyMapping& mapping : kKeyMappings)
        if (mapping.vk == vk)
            return mapping.qtKey;
    return Qt::Key_unknown;
}

LPARAM KeyLParam(const QKeyEvent* event, bool press)
{
    // Bits 0-15 hold the repeat count, 16-23 the low byte of the native scan code, 29 the Alt
    // state, 30 the previous key state and 31 the transition. For example, releasing scan code
    // 0x1E without Alt gives 0xC01E0001.
    DWORD lParam = 1; // repeat count
    lParam |= (event->nativeScanCode() & 0xFF) << 16;
    if (event->modifiers() & Qt::AltModifier)
        lParam |= 1u << 29;
    if (!press)
        lParam |= (1u << 30) | (1u << 31);
    else if (event->isAutoRepeat())
        lParam |= 1u << 30;
    return static_cast<LPARAM>(lParam);
}

// Walks the window and its parents up to its top-level window.
BOOL WalkPreTranslate(MSG& msg)
{
    // Windows without a permanent object are skipped, but the walk goes on. It stops at a
    // top-level window or at an unknown handle. TRUE means some PreTranslateMessage consumed the
    // message.
    for (HWND hWnd = msg.hwnd; hWnd != nullptr;)
    {
        WindowRecord* record = FindRecord(hWnd);
        if (record == nullptr)
            break;
        if (CWnd* pWnd = record->permanent)
        {
            if (pWnd->PreTranslateMessage(&msg))
                return TRUE;
        }
        // The record is looked up again because PreTranslateMessage may have destroyed the window.
        record = FindRecord(hWnd);
        if (record == nullptr || !record->IsChildWindow())
            break;
        hWnd = record->parent;
    }
    return FALSE;
}

bool DispatchInput(const MSG& msg)
{
    // The state lives on the stack and chains to any outer dispatch through previous. The function
    // returns true when the message fell through to default handling, that is, when no handler
    // took it.
    InputState state{msg.hwnd, msg.message, false};
    InputState* previous = t_input;
    t_input = &state;
    ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    t_input = previous;
    return state.defaultReached;
}

class KeyStateScope
{
public:
    // Scoped setter: the destructor restores the outer state, so nested key or mouse dispatches
    // unwind correctly.
    KeyStateScope(Qt::KeyboardModifiers modifiers, int vk, bool down) : m_previous(t_keyState)
    {
        t_keyState.active = true;
        t_keyState.modifiers = modifiers;
        t_keyState.vk = vk;
        t_keyState.down = down;
    }
    ~KeyStateScope() { t_keyState = m_previous; }

private:
    KeyState m_previous;
};

bool HandleKeyEvent(QObject* receiver, QKeyEvent* event, bool press)
{
    // The result is true when Qt must stop delivering the event.
    if (t_bypassKeys || !receiver->isWidgetType())
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && receiver != focus)
        return false; // the event is propagating to a parent
    // FindRecordOfWidget walks up the parents, so a key pressed in an inner widget of a control
    // counts for the control's window.
    WindowRecord* record = FindRecordOfWidget(receiver);
    if (record == nullptr || record->destroying)
        return false;
    int vk = VirtualKeyFromQt(event);
    if (vk == 0)
        return false;
    bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // Any Alt combination and F10 become system keys. For example, Alt+F gives WM_SYSKEYDOWN with
    // wParam 'F'.
    bool system = alt || vk == VK_F10;
    UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = KeyLParam(event, press);
    HWND hWnd = record->hWnd;
    KeyStateScope keyState(event->modifiers(), vk, press);

    MSG msg{hWnd, message, static_cast<WPARAM>(vk), lParam, 0, {0, 0}};
    if (WalkPreTranslate(msg))
    {
        event->accept();
        return true;
    }
    // A PreTranslateMessage handler may have destroyed the window. The event is then swallowed,
    // because nothing is left to receive it.
    if (!IsWindow(hWnd))
        return true;
    bool reached = DispatchInput(msg);
    // A release produces no character. A key down that a handler took swallows the Qt event and
    // suppresses WM_CHAR as well. A release that reached default goes on to the widget.
    if (!press || !reached)
    {
        if (!reached)
            event->accept();
        return !reached;
    }

    // A character message follows only a key down that reached default handling. The first
    // character of the event's text is converted to its ANSI code-page byte; for example, Shift+A
    // sends WM_KEYDOWN 'A' and then WM_CHAR 'A'.
    QString text = event->text();
    if (text.isEmpty() || !IsWindow(hWnd))
        return false;
    char ch = AfxAnsiFromCodePoint(text.at(0).unicode());
    MSG charMsg{hWnd,
                system ? static_cast<UINT>(WM_SYSCHAR) : static_cast<UINT>(WM_CHAR),
                static_cast<WPARAM>(static_cast<BYTE>(ch)),
                lParam,
                0,
                {0, 0}};
    if (WalkPreTranslate(charMsg))
    {
        event->accept();
        return true;
    }
    if (!IsWindow(hWnd))
        return true;
    // If the character also reaches default handling, the function returns false and Qt's widget
    // handles the original event itself.
    reached = DispatchInput(charMsg);
    if (!reached)
        event->accept();
    return !reached;
}

// ---------------------------------------------------------------------------
// Mouse

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // Builds the MK_ flags for wParam from the buttons and modifiers of the event. For example,
    // the left button held with Shift gives MK_LBUTTON | MK_SHIFT.
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

UINT MouseMessage(QEvent::Type type, Qt::MouseButton button)
{
    switch (type)
    {
    case QEvent::MouseMove:
        return WM_MOUSEMOVE;
    case QEvent::MouseButtonPress:
        // Every button other than right and middle counts as the left button.
        return button == Qt::RightButton    ? WM_RBUTTONDOWN
               : button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                            : WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease:
        return button == Qt::RightButton    ? WM_RBUTTONUP
               : button == Qt::MiddleButton ? WM_MBUTTONUP
                                            : WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick:
        return button == Qt::RightButton    ? WM_RBUTTONDBLCLK
               : button == Qt::MiddleButton ? WM_MBUTTONDBLCLK
                                            : WM_LBUTTONDBLCLK;
    default:
        // Zero marks an event type that is not translated.
        return 0;
    }
}

QWidget* ClientWidget(const WindowRecord& record)
{
    return ClientWidgetOf(record);
}

bool HandleMouseEvent(QObject* receiver, QMouseEvent* event)
{
    WindowRecord* record = nullptr;
    // While a window holds capture, its record wins. SetCaptureWindow grabs the mouse for its
    // widget, so Qt delivers the events to that widget.
    if (g_capture != nullptr)
        record = FindRecord(g_capture);
    if (record == nullptr)
    {
        auto found = WidgetMap().find(receiver);
        if (found == WidgetMap().end())
            return false;
        record = FindRecord(found.value());
    }
    if (record == nullptr || record->destroying || !record->widget)
        return false;
    // The client area receives the mouse; what reaches an outer widget (a
    // scroll area's frame) has come up from it already.
    QWidget* client = ClientWidget(*record);
    // Events are translated only where the client widget receives them; for a scroll area that is
    // the viewport.
    if (receiver != client)
        return false;
    UINT message = MouseMessage(event->type(), event->button());
    if (message == 0)
        return false;
    // The position is mapped into client coordinates. The lParam packs x in the low word and y in
    // the high word, so (10, 20) gives 0x0014000A.
    QPoint point = client->mapFromGlobal(event->globalPosition().toPoint());
    Qt::MouseButtons buttons = event->buttons();
    UINT flags = MouseFlags(buttons, event->modifiers());
    HWND hWnd = record->hWnd;
    MSG msg{hWnd, message, flags, MAKELPARAM(point.x(), point.y()), 0, {0, 0}};
    // With vk 0 and down false, GetKeyState during mouse handlers reports only the modifier keys.
    KeyStateScope keyState(event->modifiers(), 0, false);
    if (WalkPreTranslate(msg))
    {
        event->accept();
        return true;
    }
    if (!IsWindow(hWnd))
        return true;
    bool reached = DispatchInput(msg);
    if (!reached)
        event->accept();
    return !reached;
}

// ---------------------------------------------------------------------------
// The bridge

class EventBridge : public QObject
{
public:
    // Focus moves reach OnFocusChanged through this signal, not through per-widget focus events.
    EventBridge() { connect(qApp, &QApplication::focusChanged, this, &EventBridge::OnFocusChanged); }

    // The filter is installed on the application, so it sees every event of every object before
    // that object does. Returning true stops Qt from delivering the event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::KeyPress:
            return HandleKeyEvent(watched, static_cast<QKeyEvent*>(event), true);
        case QEvent::KeyRelease:
            return HandleKeyEvent(watched, static_cast<QKeyEvent*>(event), false);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return HandleMouseEvent(watched, static_cast<QMouseEvent*>(event));
        case QEvent::ContextMenu:
            return HandleContextMenu(watched, static_cast<QContextMenuEvent*>(event));
        case QEvent::FocusIn:
            // Windows get focus events too; the widget's is the one kept.
            if (auto* widget = qobject_cast<QWidget*>(watched))
            {
                // Records the last widget that gained focus and why. OnFocusChanged compares this
                // to detect Tab navigation.
                m_focusedWidget = widget;
                m_focusReason = static_cast<QFocusEvent*>(event)->reason();
            }
            return false;
        case QEvent::Close:
            return HandleClose(watched, static_cast<QCloseEvent*>(event));
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            HandleWindowEvent(watched, event);
            return false;
        default:
            return false;
        }
    }

private:
    // Unlike FindRecordOfWidget, this does not walk up parents; only an object registered itself
    // resolves to a handle.
    static HWND ExactHandle(const QObject* object)
    {
        auto found = WidgetMap().find(object);
        return found == WidgetMap().end() ? nullptr : found.value();
    }

    bool HandleContextMenu(QObject* watched, QContextMenuEvent* event)
    {
        HWND hWnd = ExactHandle(watched);
        WindowRecord* record = FindRecord(hWnd);
        // Context menus are bridged only for windows with a permanent object or for child windows.
        if (record == nullptr || (record->permanent == nullptr && !record->IsChildWindow()))
            return false;
        QPoint global = event->globalPos();
        // A menu opened from the keyboard sends (-1, -1), which is 0xFFFFFFFF, instead of a screen
        // position.
        LPARAM lParam = event->reason() == QContextMenuEvent::Keyboard ? MAKELPARAM(-1, -1)
                                                                       : MAKELPARAM(global.x(), global.y());
        t_contextMenuUnhandled = false;
        ::SendMessage(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), lParam);
        bool unhandled = t_contextMenuUnhandled;
        t_contextMenuUnhandled = false;
        // Unhandled means the message bubbled up to default handling. Qt's own context-menu
        // processing then continues.
        if (unhandled)
            return false;
        event->accept();
        return true;
    }

    bool HandleClose(QObject* watched, QCloseEvent* event)
    {
        HWND hWnd = ExactHandle(watched);
        WindowRecord* record = FindRecord(hWnd);
        if (record == nullptr || record->destroying || record->IsChildWindow())
            return false;
        // The Qt close is refused and turned into SC_CLOSE. Default handling of SC_CLOSE sends
        // WM_CLOSE, which destroys the tree, so a handler along that chain can stop the close.
        event->ignore();
        ::SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }

    void HandleWindowEvent(QObject* watched, QEvent* event)
    {
        HWND hWnd = ExactHandle(watched);
        WindowRecord* record = FindRecord(hWnd);
        if (record == nullptr || record->destroying || record->permanent == nullptr || !record->widget)
            return;
        QWidget* widget = record->widget.data();
        switch (event->type())
        {
        case QEvent::Resize:
        {
            QSize size = ClientWidget(*record)->size();
            // The codes are 0 for restored, 1 for minimized and 2 for maximized, as in
            // SIZE_RESTORED, SIZE_MINIMIZED and SIZE_MAXIMIZED. The size is that of the client
            // widget.
            UINT type = widget->isMinimized() ? 1 : widget->isMaximized() ? 2 : 0;
            ::SendMessage(hWnd, WM_SIZE, type, MAKELPARAM(size.width(), size.height()));
            break;
        }
        case QEvent::Move:
            ::SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM(widget->x(), widget->y()));
            break;
        case QEvent::Show:
            ::SendMessage(hWnd, WM_SHOWWINDOW, TRUE, 0);
            break;
        case QEvent::Hide:
            ::SendMessage(hWnd, WM_SHOWWINDOW, FALSE, 0);
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // Only top-level widgets report activation. wParam is 1 for activation and 0 for
            // deactivation.
            if (widget->isWindow())
                ::SendMessage(hWnd, WM_ACTIVATE, event->type() == QEvent::WindowActivate ? 1 : 0, 0);
            break;
        default:
            break;
        }
    }

    void OnFocusChanged(QWidget* old, QWidget* now)
    {
        WindowRecord* oldRecord = FindRecordOfWidget(old);
        WindowRecord* newRecord = FindRecordOfWidget(now);
        HWND oldHandle = oldRecord != nullptr ? oldRecord->hWnd : nullptr;
        HWND newHandle = newRecord != nullptr ? newRecord->hWnd : nullptr;
        // Both widgets resolve through their parents, so moving focus between inner widgets of one
        // control sends nothing.
        if (oldHandle == newHandle)
            return;
        // A window that is being destroyed gets no WM_KILLFOCUS.
        if (oldHandle != nullptr && oldRecord != nullptr && !oldRecord->destroying)
            ::SendMessage(oldHandle, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newHandle), 0);
        if (newHandle == nullptr || !IsWindow(newHandle))
            return;
        // A kill-focus handler may have moved the focus on already.
        if (::GetFocus() != newHandle)
            return;
        ::SendMessage(newHandle, WM_SETFOCUS, reinterpret_cast<WPARAM>(oldHandle), 0);
        // An edit reached by Tab has its whole text selected, once the
        // kill-focus handlers (which may fill it in) have run.
        bool byTab = m_focusedWidget == now &&
                     (m_focusReason == Qt::TabFocusReason || m_focusReason == Qt::BacktabFocusReason);
        if (byTab && ::GetFocus() == newHandle &&
            (::SendMessage(newHandle, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
            ::SendMessage(newHandle, EM_SETSEL, 0, -1);
    }

    // A QPointer becomes null when its widget is deleted, so a new widget at a reused address
    // cannot match.
    QPointer<QWidget> m_focusedWidget;
    Qt::FocusReason m_focusReason = Qt::OtherFocusReason;
};
} // namespace

// ---------------------------------------------------------------------------
// Records

WindowRecord* FindRecord(HWND hWnd)
{
    // A null handle returns null without a lookup. Handles whose FinishDestroy has run are no
    // longer found.
    if (hWnd == nullptr)
        return nullptr;
    auto found = Records().find(hWnd);
    return found == Records().end() ? nullptr : found->second.get();
}

WindowRecord* FindRecordOfWidget(const QObject* object)
{
    // Walks up the object parents to the first registered object, stopping at the first top-level
    // widget. A dialog's widgets are therefore never attributed to the window of its owner.
    for (const QObject* current = object; current != nullptr; current = current->parent())
    {
        auto found = WidgetMap().find(current);
        if (found != WidgetMap().end())
            return FindRecord(found.value());
        if (current->isWidgetType() && static_cast<const QWidget*>(current)->isWindow())
            return nullptr;
    }
    return nullptr;
}

void MapInnerWidget(WindowRecord& record, QWidget* inner)
{
    // This has no effect before AttachPending has assigned the handle.
    if (inner != nullptr && record.hWnd != nullptr)
        WidgetMap().insert(inner, record.hWnd);
}

// Lists every descendant before its parent, with the root last. For example, root R with children
// A (which has child A1) and B gives A1, A, B, R.
std::vector<HWND> DescendantsPostOrder(HWND hWnd)
{
    std::vector<HWND> order;
    std::function<void(HWND)> visit = [&](HWND current)
    {
        if (WindowRecord* record = FindRecord(current))
        {
            std::vector<HWND> children = record->children;
            for (HWND child : children)
                visit(child);
        }
        order.push_back(current);
    };
    visit(hWnd);
    return order;
}

void EnsureApplication()
{
    if (QCoreApplication::instance() == nullptr)
    {
        // The QApplication is created only when none exists yet, with a fixed one-entry argv.
        static int argc = 1;
        static char name[] = "routerconfig";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        // Numbers are read and printed in the C locale whatever the desktop's.
        std::setlocale(LC_NUMERIC, "C");
    }
    // Widgets cannot exist under a QCoreApplication, so the program stops there.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        qFatal("platform/ui needs a QApplication, not a QCoreApplication");
    static EventBridge* bridge = nullptr;
    // The event filter and the window class are set up once, on the first call.
    if (bridge == nullptr)
    {
        bridge = new EventBridge;
        qApp->installEventFilter(bridge);
        RegisterWindowClassOnce();
    }
}

HWND CreateWindowRecord(const CreateParams& params, CWnd* pWnd)
{
    EnsureApplication();
    auto record = std::make_unique<WindowRecord>();
    record->className = params.className;
    record->impl = MakeControlImpl(params.className, record->kind);
    record->style = params.style;
    record->exStyle = params.exStyle;
    record->id = params.id;
    record->permanent = pWnd;
    // Only WS_CHILD windows get a parent. For any other window, the given handle becomes the
    // owner.
    if (params.style & WS_CHILD)
        record->parent = params.parent;
    else
        record->owner = params.parent;

    QWidget* parentWidget = nullptr;
    if (WindowRecord* parentRecord = FindRecord(params.parent))
        parentWidget = parentRecord->widget.data();
    // A child without a parent widget fails before any widget is created.
    if ((params.style & WS_CHILD) && parentWidget == nullptr)
        return nullptr;

    QWidget* widget = record->impl->CreateWidget(*record, parentWidget);
    if (widget == nullptr)
        return nullptr;
    record->widget = widget;
    if (params.hasFont)
        record->impl->SetFont(*record, params.font);
    if (!params.useDefaultPosition)
    {
        // Top-level widgets are placed in screen coordinates. For example, rect (10, 10) over a
        // parent widget at screen (300, 200) moves the window to (310, 210). Children get
        // parent-relative geometry that the implementation may adjust.
        if (widget->isWindow())
        {
            widget->resize(params.rect.size());
            QPoint origin = params.rect.topLeft();
            if (parentWidget != nullptr)
                origin = parentWidget->mapToGlobal(origin);
            widget->move(origin);
        }
        else
            widget->setGeometry(record->impl->AdjustGeometry(*record, params.rect));
    }
    if (params.style & WS_DISABLED)
        widget->setEnabled(false);
    if (widget->isWindow())
        widget->setWindowTitle(ToQt(params.windowName));
    ApplyWindowClass(*record);

    // The widget exists before CreateWindowEx, so WM_CREATE handlers already find it on the
    // record.
    PendingCreation pending;
    pending.record = record.get();
    pending.owned = std::move(record);
    PendingCreation* previous = t_pending;
    t_pending = &pending;
    QRect rect = params.rect;
    HWND hWnd =
        ::CreateWindowEx(params.exStyle, kWindowClassName, params.windowName, params.style, rect.x(),
                         rect.y(), rect.width(), rect.height(), params.parent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(params.id)), nullptr, params.param);
    t_pending = previous;
    // If owned is still set, AttachPending never ran and no record owns the widget.
    if (pending.owned)
    {
        // The window procedure never ran: drop the widget again.
        delete widget;
        return nullptr;
    }
    // A WM_CREATE failure or a destroy during creation returns null here.
    if (hWnd == nullptr)
        return nullptr;
    WindowRecord* created = FindRecord(hWnd);
    if (created == nullptr)
        return nullptr;
    // Connect runs only once the window exists and its WM_CREATE has been handled.
    created->impl->Connect(*created);
    if (!params.windowName.IsEmpty() && created->widget && !created->widget->isWindow())
    {
        // The initial text is not a change the parent hears of.
        QuietScope quiet(created);
        created->impl->SetText(*created, params.windowName);
    }
    // A child is shown only with WS_VISIBLE and only when not built as part of a dialog. Top-level
    // widgets stay hidden here.
    if (!created->widget.isNull() && !created->widget->isWindow() && (params.style & WS_VISIBLE) &&
        params.dialog == nullptr)
        created->widget->show();
    return hWnd;
}

HWND AdoptWidget(const char* className, QWidget* widget, HWND parent, UINT id)
{
    EnsureApplication();
    auto record = std::make_unique<WindowRecord>();
    record->className = className;
    record->impl = MakeControlImpl(className, record->kind);
    // ControlImpl::Adopt returns false by default, so only implementations that override it can
    // adopt a widget.
    if (widget == nullptr || !record->impl->Adopt(*record, widget))
        return nullptr;
    record->widget = widget;
    // The window always gets WS_CHILD | WS_VISIBLE. CreateWindowEx gets an empty rect, and the
    // widget keeps its own geometry.
    record->style = WS_CHILD | WS_VISIBLE;
    record->parent = parent;
    record->id = id;
    PendingCreation pending;
    pending.record = record.get();
    pending.owned = std::move(record);
    PendingCreation* previous = t_pending;
    t_pending = &pending;
    HWND hWnd = ::CreateWindowEx(0, kWindowClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    t_pending = previous;
    WindowRecord* created = FindRecord(hWnd);
    if (created == nullptr)
        return nullptr;
    created->impl->Connect(*created);
    // The widget's owner deletes it; the window ends with it.
    QObject::connect(widget, &QObject::destroyed,
                     [hWnd]
                     {
                         // The check skips a window that has already been destroyed, for instance
                         // through its parent's tree.
                         if (FindRecord(hWnd) != nullptr)
                             DestroyWindowTree(hWnd);
                     });
    return hWnd;
}

BOOL DestroyWindowTree(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    // Returns FALSE for an unknown window or one already being destroyed. A WM_CLOSE or destroyed
    // signal arriving during teardown therefore does not start a second pass.
    if (record == nullptr || record->destroying)
        return FALSE;
    std::vector<HWND> postOrder = DescendantsPostOrder(hWnd);
    // Marking the whole tree first makes the bridge ignore its events. It also tells FinishDestroy
    // that a parent is going too.
    for (HWND handle : postOrder)
        if (WindowRecord* r = FindRecord(handle))
            r->destroying = true;
    // WM_DESTROY goes to a window before its children.
    for (auto it = postOrder.rbegin(); it != postOrder.rend(); ++it)
    {
        // For the tree R{A{A1},B}, WM_DESTROY goes to R, B, A, A1 in that order. A handler may
        // destroy other windows, and those are skipped.
        if (FindRecord(*it) == nullptr)
            continue;
        ::SendMessage(*it, WM_DESTROY, 0, 0);
        if (WindowRecord* r = FindRecord(*it))
            r->destroySent = true;
    }
    // The message core sends WM_NCDESTROY, children first.
    for (HWND handle : postOrder)
        if (FindRecord(handle) != nullptr)
            ::DestroyWindow(handle);
    return TRUE;
}

namespace
{
struct ControlClass
{
    WindowKind kind;
    std::function<std::unique_ptr<ControlImpl>()> make;
};

// Keys are stored in uppercase, so lookups ignore the case of ASCII letters.
std::map<std::string, ControlClass>& ControlClasses()
{
    static auto* classes = new std::map<std::string, ControlClass>;
    return *classes;
}

std::string UpperAscii(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}
} // namespace

void RegisterControlClass(const char* className, WindowKind kind,
                          std::function<std::unique_ptr<ControlImpl>()> make)
{
    // Registering a name again, in any case, replaces the earlier entry.
    ControlClasses()[UpperAscii(className)] = ControlClass{kind, std::move(make)};
}

std::unique_ptr<ControlImpl> MakeControlImpl(const std::string& className, WindowKind& kind)
{
    auto found = ControlClasses().find(UpperAscii(className));
    // An unregistered name falls back to the AFXWND entry, which must therefore be registered
    // before any unknown class is created.
    if (found == ControlClasses().end())
        found = ControlClasses().find("AFXWND");
    kind = found->second.kind;
    return found->second.make();
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CallWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(hWnd, message, wParam, lParam);
}

void NotifyParent(WindowRecord& record, UINT nCode)
{
    // Only child windows with a parent send WM_COMMAND. For example, id 1001 with code 1 gives
    // wParam 0x000103E9, and lParam carries the sender.
    if (!record.IsChildWindow() || record.parent == nullptr)
        return;
    ::SendMessage(record.parent, WM_COMMAND, MAKEWPARAM(record.id, nCode),
                  reinterpret_cast<LPARAM>(record.hWnd));
}

LRESULT NotifyParent(WindowRecord& record, NMHDR& header, UINT nCode)
{
    header.hwndFrom = record.hWnd;
    header.idFrom = record.id;
    header.code = nCode;
    // The header is filled in even without a parent, and 0 is then returned. Unlike the WM_COMMAND
    // overload, this one does not check IsChildWindow.
    if (record.parent == nullptr)
        return 0;
    return ::SendMessage(record.parent, WM_NOTIFY, record.id, reinterpret_cast<LPARAM>(&header));
}

UINT ClickNotification(UINT message)
{
    // Every message other than a left button up or a left double click maps to NM_RCLICK.
    return message == WM_LBUTTONUP ? NM_CLICK : message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RCLICK;
}

LRESULT NotifyFocusChange(WindowRecord& record, UINT message)
{
    NMHDR header{};
    NotifyParent(record, header, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
    // The parent's answer is ignored, and the function always returns 0.
    return 0;
}

void ScrollParent(WindowRecord& record, UINT message, UINT nCode, int nPos)
{
    if (record.parent == nullptr)
        return;
    ::SendMessage(record.parent, message, MAKEWPARAM(nCode, static_cast<WORD>(nPos)),
                  reinterpret_cast<LPARAM>(record.hWnd));
}

HWND LockoutWindow()
{
    return t_lockout;
}

void SetLockoutWindow(HWND hWnd)
{
    t_lockout = hWnd;
}

bool MarkDefaultReached(WindowRecord& record, UINT message)
{
    // A context menu is flagged unhandled and always counts as reached. DefaultProc passes it here
    // only when no parent takes it.
    if (message == WM_CONTEXTMENU)
    {
        t_contextMenuUnhandled = true;
        return true;
    }
    // True only for the exact message being bridged. Any other message, such as one sent by
    // program code, returns false.
    if (t_input != nullptr && t_input->hWnd == record.hWnd && t_input->message == message)
    {
        t_input->defaultReached = true;
        return true;
    }
    return false;
}

void SynthesizeKey(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* target = FocusTarget(record);
    if (target == nullptr)
        return;
    // For WM_CHAR only a press is sent. The key messages send a press or a release according to
    // their kind.
    bool press =
        message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR || message == WM_SYSCHAR;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Only bit 29 is read, and it gives Alt.
    if (lParam & (1 << 29))
        modifiers |= Qt::AltModifier;
    QString text;
    int key = Qt::Key_unknown;
    if (message == WM_CHAR || message == WM_SYSCHAR)
    {
        BYTE ch = static_cast<BYTE>(wParam);
        switch (ch)
        {
        case VK_BACK:
            key = Qt::Key_Backspace;
            break;
        case VK_RETURN:
            key = Qt::Key_Return;
            break;
        case VK_TAB:
            key = Qt::Key_Tab;
            break;
        case VK_ESCAPE:
            key = Qt::Key_Escape;
            break;
        default:
            // Any other control byte becomes a Ctrl letter. For example, 3 gives Qt::Key_C with
            // Ctrl.
            if (ch < 0x20)
            {
                key = Qt::Key_A + (ch - 1);
                modifiers |= Qt::ControlModifier;
            }
            else
            {
                // A printable byte is converted through the code page. The key is its uppercase
                // character, so 'a' gives text "a" and key 'A'.
                char ansi[2] = {static_cast<char>(ch), '\0'};
                text = ToQt(ansi);
                key = text.isEmpty() ? static_cast<int>(Qt::Key_unknown)
                                     : static_cast<int>(text.at(0).toUpper().unicode());
            }
            break;
        }
        if (text.isEmpty() && ch < 0x20)
            text = QString(QChar(ch));
    }
    else
    {
        // The key alone; its character arrives as WM_CHAR.
        key = QtKeyFromVirtual(static_cast<int>(wParam));
        // Printable keys are skipped because their character comes as WM_CHAR. For example,
        // WM_KEYDOWN with VK_LEFT still sends a Key_Left press.
        if (key == Qt::Key_unknown || (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde))
            return;
    }
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text);
    bool previous = t_bypassKeys;
    // The bypass flag keeps HandleKeyEvent from turning this event back into a window message.
    t_bypassKeys = true;
    QCoreApplication::sendEvent(target, &event);
    t_bypassKeys = previous;
}

void ActivateTopLevel(QWidget* widget)
{
    if (widget == nullptr)
        return;
    QWidget* window = widget->window();
    // Hidden windows are never activated.
    if (!window->isVisible())
        return;
    if (QApplication::activeWindow() != window)
    {
        // The offscreen platform and a desktop without focus follow at once.
        QApplication::setActiveWindow(window);
    }
}

QWidget* FocusTarget(const WindowRecord& record)
{
    if (!record.impl || !record.widget)
        return nullptr;
    return record.impl->FocusWidget(record);
}

// ---------------------------------------------------------------------------
// ControlImpl defaults

ControlImpl::~ControlImpl() = default;

void ControlImpl::Connect(WindowRecord&) {}

LRESULT ControlImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        // A bridged key that reaches default handling is only flagged, and Qt then handles it. A
        // key sent by code is instead replayed to the control's widget.
        if (!MarkDefaultReached(record, message))
            SynthesizeKey(record, message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        // Mouse messages are only flagged, so Qt's widget handles the original event.
        MarkDefaultReached(record, message);
        return 0;
    case WM_CONTEXTMENU:
        // A context menu bubbles up through the parents. Only at a window without one is it
        // flagged unhandled.
        if (record.IsChildWindow() && record.parent != nullptr)
            return ::SendMessage(record.parent, WM_CONTEXTMENU, wParam, lParam);
        MarkDefaultReached(record, message);
        return 0;
    case WM_SETTEXT:
        SetText(record, CString(reinterpret_cast<LPCTSTR>(lParam)));
        return TRUE;
    case WM_GETTEXT:
    {
        CString text = GetText(record);
        auto* buffer = reinterpret_cast<LPTSTR>(lParam);
        int size = static_cast<int>(wParam);
        // wParam counts the terminator, so at most size - 1 bytes are copied. For example, "Hello"
        // with size 4 gives "Hel" and returns 3.
        if (buffer == nullptr || size <= 0)
            return 0;
        int length = std::min(text.GetLength(), size - 1);
        std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
        buffer[length] = '\0';
        return length;
    }
    case WM_GETTEXTLENGTH:
        return GetText(record).GetLength();
    case WM_GETDLGCODE:
        return DialogCode(record);
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before comparing with SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            ::SendMessage(record.hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        // Default handling of WM_CLOSE destroys the window and all its descendants.
        DestroyWindowTree(record.hWnd);
        return 0;
    case WM_HELP:
        // Passed up to the parent, as the default window procedure does.
        if (record.IsChildWindow() && record.parent != nullptr)
            return ::SendMessage(record.parent, WM_HELP, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

CString ControlImpl::GetText(const WindowRecord& record) const
{
    if (!record.widget)
        return CString();
    // By default the text is the widget's window title.
    return FromQt(record.widget->windowTitle());
}

void ControlImpl::SetText(WindowRecord& record, const CString& text)
{
    if (record.widget)
        record.widget->setWindowTitle(ToQt(text));
}

std::unique_ptr<CWnd> ControlImpl::MakeWrapper() const
{
    return std::make_unique<CWnd>();
}

UINT ControlImpl::DialogCode(const WindowRecord&) const
{
    return 0;
}

QWidget* ControlImpl::FocusWidget(const WindowRecord& record) const
{
    return record.widget.data();
}

void ControlImpl::StyleChanged(WindowRecord&, DWORD) {}

QRect ControlImpl::AdjustGeometry(const WindowRecord&, const QRect& requested) const
{
    return requested;
}

bool ControlImpl::Adopt(WindowRecord&, QWidget*)
{
    // Refusing here makes AdoptWidget fail for this class.
    return false;
}

void ControlImpl::SetFont(WindowRecord& record, const QFont& font)
{
    if (record.widget)
        record.widget->setFont(font);
}

// ---------------------------------------------------------------------------
// Conversions

QString ToQt(const char* ansi)
{
    // Null gives an empty QString. Other text is converted from the ANSI code page through UTF-8.
    if (ansi == nullptr)
        return QString();
    std::string utf8 = AfxUtf8FromAnsi(ansi);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString ToQt(const CString& ansi)
{
    return ToQt(static_cast<LPCTSTR>(ansi));
}

CString FromQt(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    return AfxAnsiFromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

// Both conversions run in one pass: a text of megabytes converts in linear
// time (replacing in place moves the rest of the text at each line end).
QString ToQtMultiline(const CString& ansi)
{
    const QString text = ToQt(ansi);
    QString qt;
    qt.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i)
    {
        // A CR is dropped only directly before an LF, so a lone CR is kept. For example,
        // "a\r\nb\rc" gives "a\nb\rc".
        if (text[i] == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            continue;
        qt += text[i];
    }
    return qt;
}

CString FromQtMultiline(const QString& text)
{
    QString windows;
    // The reserve allows one line end per 16 characters. The string grows beyond that when needed.
    windows.reserve(text.size() + text.size() / 16);
    for (const QChar ch : text)
    {
        // Paragraph separators of text documents are line ends too.
        if (ch == QLatin1Char('\n') || ch == QChar(0x2029))
            windows += QLatin1String("\r\n");
        else
            windows += ch;
    }
    return FromQt(windows);
}

int ToWindowsPosition(const QString& text, int position)
{
    // Each LF before the position counts twice. For example, in "ab\ncd", position 4 gives 5.
    return position + static_cast<int>(text.left(position).count(QLatin1Char('\n')));
}

int FromWindowsPosition(const QString& text, int position)
{
    int windows = 0;
    for (int i = 0; i < text.size(); ++i)
    {
        // The inverse of ToWindowsPosition. In "ab\ncd", 5 gives 4 and 3 (between CR and LF) gives
        // 2. A position past the end gives the text's length.
        int width = text[i] == QLatin1Char('\n') ? 2 : 1;
        if (windows + width > position)
            return i;
        windows += width;
    }
    return static_cast<int>(text.size());
}

QString MnemonicText(const CString& text, bool noPrefix)
{
    QString converted = ToQt(text);
    // Doubled ampersands make Qt show them literally instead of using them as mnemonic markers.
    if (noPrefix)
        converted.replace(QLatin1Char('&'), QLatin1String("&&"));
    // Accelerator text after a tab is not shown on buttons and labels.
    return converted;
}

QRect ToQRect(const RECT& rect)
{
    // RECT's right and bottom are exclusive. For example, {10, 20, 110, 70} gives a 100x50 rect at
    // (10, 20). FromQRect uses the width because QRect::right() is inclusive.
    return QRect(QPoint(rect.left, rect.top), QSize(rect.right - rect.left, rect.bottom - rect.top));
}

CRect FromQRect(const QRect& rect)
{
    return CRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

SHORT KeyStateOf(int nVirtKey)
{
    // During a bridged event the modifiers come from that event; otherwise they are queried now.
    Qt::KeyboardModifiers modifiers =
        t_keyState.active ? t_keyState.modifiers : QGuiApplication::queryKeyboardModifiers();
    bool down = false;
    switch (nVirtKey)
    {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
        down = (modifiers & Qt::ShiftModifier) != 0;
        break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
        down = (modifiers & Qt::ControlModifier) != 0;
        break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
        down = (modifiers & Qt::AltModifier) != 0;
        break;
    case VK_LBUTTON:
        down = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
        break;
    case VK_RBUTTON:
        down = (QGuiApplication::mouseButtons() & Qt::RightButton) != 0;
        break;
    default:
        // Any other key reads as down only if it is the key of the key-down message being handled.
        // The result sets only the high bit, never the toggle bit.
        down = t_keyState.active && t_keyState.down && t_keyState.vk == nVirtKey;
        break;
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}

void SetKeyboardStateForTest(bool active, Qt::KeyboardModifiers modifiers)
{
    t_keyState.active = active;
    t_keyState.modifiers = modifiers;
    t_keyState.vk = 0;
    t_keyState.down = false;
}

QWidget* ClientWidgetOf(const WindowRecord& record)
{
    // For a scroll area the client is its viewport; for any other widget it is the widget itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(record.widget.data()))
        return area->viewport();
    return record.widget.data();
}

HWND CaptureWindow()
{
    return g_capture;
}

void SetCaptureWindow(HWND hWnd)
{
    HWND previous = g_capture;
    // Setting the same window again does nothing. A null handle releases capture.
    if (previous == hWnd)
        return;
    if (WindowRecord* old = FindRecord(previous); old != nullptr && old->widget)
        old->widget->releaseMouse();
    g_capture = hWnd;
    // The mouse is grabbed only for a visible widget.
    if (WindowRecord* record = FindRecord(hWnd);
        record != nullptr && record->widget && record->widget->isVisible())
        record->widget->grabMouse();
    // The window that lost capture hears of it after g_capture has changed, with the new holder in
    // lParam.
    if (previous != nullptr && IsWindow(previous))
        ::SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
}
} // namespace ui_detail

// ---------------------------------------------------------------------------
// Current message and key state

const MSG* CWnd::GetCurrentMessage()
{
    return &ui_detail::t_currentMessage;
}

SHORT GetKeyState(int nVirtKey)
{
    return ui_detail::KeyStateOf(nVirtKey);
}

SHORT GetAsyncKeyState(int vKey)
{
    // Returns the same state as GetKeyState.
    return ui_detail::KeyStateOf(vKey);
}

BOOL SystemParametersInfo(UINT uiAction, UINT, PVOID pvParam, UINT)
{
    if (uiAction != SPI_GETWORKAREA || pvParam == nullptr)
        return FALSE;
    ui_detail::EnsureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return FALSE;
    // The work area is the primary screen's available geometry, with right and bottom exclusive.
    QRect area = screen->availableGeometry();
    auto* rect = static_cast<RECT*>(pvParam);
    rect->left = area.left();
    rect->top = area.top();
    rect->right = area.left() + area.width();
    rect->bottom = area.top() + area.height();
    return TRUE;
}
