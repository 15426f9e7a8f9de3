// Window messages, timers and registered messages on the Qt Core event loop.
#include "platform/net/winmsg.h"
#include "platform/net/msgcore.h"

#include "platform/afx/afxclock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// Case folding for class and registered-message names; a null pointer becomes the empty string, so
// a lookup for a null name finds nothing.
std::string UpperAscii(const char* text)
{
    std::string result(text ? text : "");
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// ---------------------------------------------------------------------------
// Window classes

struct WindowClass
{
    // The name as registered, in its original case, which windows copy as className.
    std::string name;
    WNDPROC procedure = nullptr;
    // Size of each window's extraBytes buffer, which starts zero-filled.
    int windowExtraBytes = 0;
    HINSTANCE instance = nullptr;
};

std::mutex classMutex;
std::map<std::string, WindowClass> windowClasses; // by upper-case name
// Atoms handed out by RegisterClass only count up and are never looked up again.
ATOM nextAtom = 0xC000;

// ---------------------------------------------------------------------------
// Windows

const QEvent::Type postedMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// Queued by PostMessage and handled in WindowObject::event, on the thread that owns the window
// object.
class PostedMessageEvent : public QEvent
{
public:
    PostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(postedMessageEventType), message(message), wParam(wParam), lParam(lParam)
    {
    }

    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

const QEvent::Type sentMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// A message sent from another thread; the sender waits for its result. A
// message dropped with its window answers 0.
class SentMessageEvent : public QEvent
{
public:
    SentMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(sentMessageEventType), message(message), wParam(wParam), lParam(lParam)
    {
    }
    // Without this answer, destroying the unset promise would make the waiting sender's
    // result.get() throw std::future_error (broken_promise).
    ~SentMessageEvent() override
    {
        if (!answered)
            result.set_value(0);
    }
    // set_value throws if called twice; the flag only tells the destructor that an answer was
    // already given.
    void Answer(LRESULT value)
    {
        result.set_value(value);
        answered = true;
    }

    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::promise<LRESULT> result;
    bool answered = false;
};

// One per window; it lives in the thread that created it, so Qt delivers its posted events on that
// thread's loop.
class WindowObject : public QObject
{
public:
    bool event(QEvent* event) override;

    HWND handle = nullptr;
    WNDPROC procedure = nullptr;
    std::string className;
    std::string title;
    DWORD style = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extraBytes;
    bool visible = false;
    // destroying is set as DestroyWindow starts, so a nested DestroyWindow fails; destroyed is set
    // once the window leaves the map, after which no message is dispatched.
    bool destroying = false;
    bool destroyed = false;
    // Number of procedure calls in progress on this window; the object is deleted only when it
    // falls back to 0.
    int dispatchDepth = 0;
};

std::mutex windowMutex;
// Handle to window object; DestroyWindow removes entries under windowMutex.
std::unordered_map<HWND, WindowObject*> windows;
// Handles count up by 2 from 0x10000, so a destroyed window's handle is not handed out again.
ULONG_PTR nextWindowHandle = 0x10000;

// Windows of other processes (see SetForeignWindowHandler).
std::atomic<net::ForeignWindowHandler*> foreignHandler{nullptr};
constexpr DWORD childStyle = 0x40000000L; // WS_CHILD

// Top level means no WS_CHILD bit; only such windows are reported to the foreign handler and found
// by title.
bool IsTopLevel(const WindowObject* window)
{
    return (window->style & childStyle) == 0;
}

// Reports a top-level window's title to the foreign handler; does nothing when no handler is
// installed.
void NotifyTitle(WindowObject* window)
{
    if (net::ForeignWindowHandler* handler = foreignHandler.load(); handler && IsTopLevel(window))
        handler->TopLevelTitleChanged(window->handle, window->title);
}

// A window of the calling thread: only this thread can destroy it.
WindowObject* FindOwnWindowObject(HWND hWnd)
{
    // The lock covers only the lookup; callers go on using the pointer without it.
    std::lock_guard lock(windowMutex);
    auto found = windows.find(hWnd);
    if (found == windows.end() || found->second->thread() != QThread::currentThread())
        return nullptr;
    return found->second;
}

// Calls the window procedure; a window destroyed meanwhile is deleted once the
// outermost call has returned.
LRESULT Dispatch(WindowObject* window, UINT message, WPARAM wParam, LPARAM lParam, bool fromEventHandler)
{
    // The depth rises before the call, so a DestroyWindow made inside the procedure sees a nonzero
    // depth and leaves the deletion to this frame.
    ++window->dispatchDepth;
    // Read once, so a procedure replaced through SetWindowLongPtr during this call takes effect
    // from the next message.
    WNDPROC procedure = window->procedure;
    LRESULT result = procedure ? procedure(window->handle, message, wParam, lParam)
                               : DefWindowProc(window->handle, message, wParam, lParam);
    --window->dispatchDepth;
    if (window->destroyed && window->dispatchDepth == 0)
    {
        // Inside event() Qt is still delivering to the object, so deletion is deferred to the
        // loop; outside an event handler the object is deleted at once.
        if (fromEventHandler)
            window->deleteLater();
        else
            delete window;
    }
    return result;
}

bool WindowObject::event(QEvent* event)
{
    if (event->type() == postedMessageEventType)
    {
        auto* posted = static_cast<PostedMessageEvent*>(event);
        // A posted event can still reach an object that is destroyed but awaiting deleteLater;
        // such an event is discarded.
        if (!destroyed)
            Dispatch(this, posted->message, posted->wParam, posted->lParam, true);
        return true;
    }
    if (event->type() == sentMessageEventType)
    {
        auto* sent = static_cast<SentMessageEvent*>(event);
        // A destroyed window leaves the event unanswered, and its destructor answers 0.
        if (!destroyed)
            sent->Answer(Dispatch(this, sent->message, sent->wParam, sent->lParam, true));
        return true;
    }
    // Other events, deferred deletion included, get QObject's default handling.
    return QObject::event(event);
}

// ---------------------------------------------------------------------------
// Timers and the per-thread host object

struct TimerKey
{
    HWND window;
    UINT_PTR id;
    // Orders by window first and then by id, so all timers of one window sit next to each other.
    bool operator<(const TimerKey& other) const
    {
        return window != other.window ? window < other.window : id < other.id;
    }
};

struct TimerRecord
{
    UINT elapse = 0;
    TIMERPROC procedure = nullptr;
    int qtTimerId = 0; // running on real time
    // True when the timer counts on the installed test clock; qtTimerId then stays 0 and due is
    // used instead.
    bool onSetClock = false;
    DWORD due = 0; // tick of the next expiry while the clock is set
};

bool ClockIsSet();

// One per thread that uses timers or PostQuitMessage; lives in that thread.
class ThreadHost : public QObject
{
public:
    // Returns the calling thread's host, creating and registering it on first use.
    static ThreadHost* Current();
    // The calling thread's host when it has one; never makes one, so that
    // clean-up after the thread's host is gone (a window destroyed by a
    // static object at exit) leaves nothing behind.
    static ThreadHost* Existing();

    UINT_PTR Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
    BOOL Kill(HWND window, UINT_PTR id);
    void KillWindowTimers(HWND window);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void Fire(const TimerKey& key);
    void FireDueOnSetClock();
    void UpdateClockPoll();

    // Every live timer by window and id.
    std::map<TimerKey, TimerRecord> timers;
    // Maps a Qt timer id back to its key; only real-time timers have entries.
    std::unordered_map<int, TimerKey> byQtTimer;
    // Qt timer that polls the set clock; 0 while no timer counts on it.
    int clockPollTimer = 0;
};

// Timers that count on a set clock check it this often in real time.
constexpr int clockPollMilliseconds = 2;

// Guards hosts and its entries.
std::mutex hostMutex;
// The hosts by thread. The map is never destroyed: a thread's host lives until
// the thread ends, and the main thread's until the application ends, which in
// programs that never destroy their application is the process's end.
std::unordered_map<QThread*, ThreadHost*>& hosts = *new std::unordered_map<QThread*, ThreadHost*>;
// Thread timer ids are pre-incremented from here, so the first one is 0x7F01.
UINT_PTR nextThreadTimerId = 0x7F00;

// Post routine for the main thread's host; it runs at application teardown and removes only the
// calling thread's entry.
void DeleteMainThreadHost()
{
    std::lock_guard lock(hostMutex);
    for (auto it = hosts.begin(); it != hosts.end();)
    {
        if (it->first == QThread::currentThread())
        {
            delete it->second;
            it = hosts.erase(it);
        }
        else
            ++it;
    }
}

// Used by KillTimer and DestroyWindow, so that neither of them ever creates a host.
ThreadHost* ThreadHost::Existing()
{
    std::lock_guard lock(hostMutex);
    auto found = hosts.find(QThread::currentThread());
    return found != hosts.end() ? found->second : nullptr;
}

ThreadHost* ThreadHost::Current()
{
    QThread* thread = QThread::currentThread();
    std::lock_guard lock(hostMutex);
    auto found = hosts.find(thread);
    if (found != hosts.end())
        return found->second;
    auto* host = new ThreadHost;
    hosts[thread] = host;
    // The main thread's host is deleted by a post routine when the application goes; another
    // thread's host is deleted on its finished signal, with a direct connection so the deletion
    // runs in that thread.
    if (QCoreApplication::instance() && thread == QCoreApplication::instance()->thread())
        qAddPostRoutine(DeleteMainThreadHost);
    else
        QObject::connect(
            thread, &QThread::finished, host,
            [thread, host]
            {
                std::lock_guard lock(hostMutex);
                hosts.erase(thread);
                delete host;
            },
            Qt::DirectConnection);
    return host;
}

UINT_PTR ThreadHost::Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    // A thread timer with id 0, or with an id not yet in use, gets a fresh identifier; only an
    // existing thread timer keeps its id, and is then replaced. Window timers keep the caller's
    // id.
    if (!window && (id == 0 || !timers.count({nullptr, id})))
        id = ++nextThreadTimerId;
    TimerKey key{window, id};
    // Killing first makes setting an existing key a replacement: its old Qt timer stops before a
    // new one starts.
    Kill(window, id);
    TimerRecord record;
    record.elapse = elapse;
    record.procedure = procedure;
    // Chosen once, when the timer is set: a timer made while a test clock is installed keeps
    // counting on that clock.
    if (ClockIsSet())
    {
        record.onSetClock = true;
        // Tick arithmetic is unsigned and wraps; expiry compares a signed difference, so the wrap
        // is harmless.
        record.due = net_detail::CurrentTick() + elapse;
    }
    else
    {
        // The period is clamped to the int range that startTimer takes.
        record.qtTimerId = startTimer(static_cast<int>(std::min<UINT>(elapse, 0x7FFFFFFF)), Qt::PreciseTimer);
        // A failed start returns 0 and records nothing.
        if (record.qtTimerId == 0)
            return 0;
        byQtTimer[record.qtTimerId] = key;
    }
    timers[key] = record;
    UpdateClockPoll();
    // A window timer with id 0 reports 1, any other its own id; a thread timer reports the id
    // chosen above.
    return window ? (id ? id : 1) : id;
}

BOOL ThreadHost::Kill(HWND window, UINT_PTR id)
{
    auto found = timers.find({window, id});
    if (found == timers.end())
        return FALSE;
    if (found->second.qtTimerId)
    {
        killTimer(found->second.qtTimerId);
        byQtTimer.erase(found->second.qtTimerId);
    }
    timers.erase(found);
    // Killing the last timer that counts on the set clock stops the poll.
    UpdateClockPoll();
    return TRUE;
}

void ThreadHost::KillWindowTimers(HWND window)
{
    // The ids are collected first because Kill erases from timers, which would invalidate the
    // loop's iterator.
    std::vector<UINT_PTR> ids;
    for (const auto& [key, record] : timers)
        if (key.window == window)
            ids.push_back(key.id);
    for (UINT_PTR id : ids)
        Kill(window, id);
}

void ThreadHost::UpdateClockPoll()
{
    // Starts the poll when the first set-clock timer appears and stops it when the last one goes.
    bool needed =
        std::any_of(timers.begin(), timers.end(), [](const auto& entry) { return entry.second.onSetClock; });
    if (needed && !clockPollTimer)
        clockPollTimer = startTimer(clockPollMilliseconds, Qt::PreciseTimer);
    else if (!needed && clockPollTimer)
    {
        killTimer(clockPollTimer);
        clockPollTimer = 0;
    }
}

void ThreadHost::timerEvent(QTimerEvent* event)
{
    // The poll checks every set-clock timer; any other Qt timer id fires its own real-time timer.
    if (event->timerId() == clockPollTimer)
    {
        FireDueOnSetClock();
        return;
    }
    auto found = byQtTimer.find(event->timerId());
    if (found != byQtTimer.end())
        Fire(found->second);
}

void ThreadHost::FireDueOnSetClock()
{
    // Fire in order of due time; each expiry is looked up afresh, since a
    // timer procedure may set or kill timers.
    for (;;)
    {
        DWORD now = net_detail::CurrentTick();
        const TimerKey* earliest = nullptr;
        DWORD earliestDue = 0;
        for (const auto& [key, record] : timers)
        {
            // The signed difference survives tick wrap: with due at 0xFFFFFFF0 and now at 0x10 the
            // difference is 0x20, so the timer is due.
            if (!record.onSetClock || static_cast<LONG>(now - record.due) < 0)
                continue;
            // Keeps the earliest due time. In the thread-timer test at now 300 the timer due at
            // 100 wins; once fired its due moves to 400, so the next round picks the one due at
            // 300.
            if (!earliest || static_cast<LONG>(record.due - earliestDue) < 0)
            {
                earliest = &key;
                earliestDue = record.due;
            }
        }
        if (!earliest)
            return;
        // The key is copied because Fire may set or kill timers and invalidate the pointer. With
        // elapse 1000, due 2000 and now 6000, due becomes 7000 and the timer fires once.
        TimerKey key = *earliest;
        TimerRecord& record = timers[key];
        // Expiries missed while the clock jumped are one expiry, as WM_TIMER is.
        record.due = now + record.elapse;
        Fire(key);
    }
}

void ThreadHost::Fire(const TimerKey& key)
{
    auto found = timers.find(key);
    if (found == timers.end())
        return;
    // A procedure takes precedence; a timer without one becomes a WM_TIMER dispatch to its window.
    TIMERPROC procedure = found->second.procedure;
    if (procedure)
    {
        // The current tick is passed as the time argument.
        procedure(key.window, WM_TIMER, key.id, net_detail::CurrentTick());
        return;
    }
    // The window must still exist and belong to this thread.
    if (WindowObject* window = FindOwnWindowObject(key.window))
        if (!window->destroyed)
            Dispatch(window, WM_TIMER, key.id, 0, true);
}

// ---------------------------------------------------------------------------
// Registered messages

std::mutex registeredMutex;
// Upper-cased names to numbers; registeredByNumber is the reverse map, and both are guarded by
// registeredMutex.
std::unordered_map<std::string, UINT> registeredByName;
std::unordered_map<UINT, std::string> registeredByNumber;

} // namespace

// ---------------------------------------------------------------------------
// Tick clock

namespace
{
// A test has installed its own clock in place of the system clock.
bool ClockIsSet()
{
    // Decided by the clock's type, so any clock that is not a CAfxSystemClock counts as set.
    return dynamic_cast<CAfxSystemClock*>(AfxGetClock()) == nullptr;
}
} // namespace

DWORD net_detail::CurrentTick()
{
    // Ticks come from the AFX clock, which lets a manual clock drive the timers.
    return AfxGetTickCount();
}

namespace net_detail
{
bool IsWindowOfCurrentThread(HWND hWnd)
{
    return FindOwnWindowObject(hWnd) != nullptr;
}

BOOL DeliverMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Dispatches at once on the calling thread; a window of another thread, or a destroyed one,
    // gives FALSE with nothing dispatched.
    WindowObject* window = FindOwnWindowObject(hWnd);
    if (!window || window->destroyed)
        return FALSE;
    Dispatch(window, message, wParam, lParam, false);
    return TRUE;
}
} // namespace net_detail

// ---------------------------------------------------------------------------
// Window classes

ATOM RegisterClass(const WNDCLASS* lpWndClass)
{
    // Class names must be non-empty, and negative extra-byte counts are refused.
    if (!lpWndClass || !lpWndClass->lpszClassName || !*lpWndClass->lpszClassName ||
        lpWndClass->cbWndExtra < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(classMutex);
    std::string key = UpperAscii(lpWndClass->lpszClassName);
    // A name that differs from a registered one only in case counts as a duplicate.
    if (windowClasses.count(key))
    {
        SetLastError(1410); // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    WindowClass windowClass;
    windowClass.name = lpWndClass->lpszClassName;
    windowClass.procedure = lpWndClass->lpfnWndProc;
    windowClass.windowExtraBytes = lpWndClass->cbWndExtra;
    windowClass.instance = lpWndClass->hInstance;
    windowClasses[key] = windowClass;
    return nextAtom++;
}

BOOL UnregisterClass(LPCTSTR lpClassName, HINSTANCE)
{
    std::lock_guard lock(classMutex);
    // The lookup ignores case.
    if (windowClasses.erase(UpperAscii(lpClassName)) == 0)
    {
        SetLastError(1411); // ERROR_CLASS_DOES_NOT_EXIST
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Windows

HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                    LPVOID lpParam)
{
    WindowClass windowClass;
    {
        std::lock_guard lock(classMutex);
        auto found = windowClasses.find(UpperAscii(lpClassName));
        if (found == windowClasses.end())
        {
            SetLastError(1407); // ERROR_CANNOT_FIND_WND_CLASS
            return nullptr;
        }
        // Copied under the lock, so later unregistration leaves this window's class data
        // untouched.
        windowClass = found->second;
    }

    auto* window = new WindowObject;
    window->procedure = windowClass.procedure;
    window->className = windowClass.name;
    window->title = lpWindowName ? lpWindowName : "";
    window->style = dwStyle;
    window->instance = hInstance;
    // Extra bytes start zeroed, so reading index 0 gives 0 until something is stored there.
    window->extraBytes.assign(static_cast<size_t>(windowClass.windowExtraBytes), 0);
    {
        std::lock_guard lock(windowMutex);
        // The window is entered in the map before WM_CREATE, so the procedure can already use its
        // handle, as the create test does with SetWindowLongPtr.
        window->handle = reinterpret_cast<HWND>(nextWindowHandle);
        nextWindowHandle += 2;
        windows[window->handle] = window;
    }
    HWND handle = window->handle;

    // Fields in CREATESTRUCT order: create parameter, instance, menu, parent, height, width, y, x,
    // style, window name, class name, extended style.
    CREATESTRUCT create{
        lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle),
        lpWindowName, lpClassName, dwExStyle};
    // Goes through SendMessage, which dispatches at once because the window belongs to this
    // thread.
    LRESULT result = SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    // Answering -1 aborts creation; the window is destroyed, which still sends WM_DESTROY and
    // WM_NCDESTROY.
    if (result == -1)
    {
        DestroyWindow(handle);
        return nullptr;
    }
    // Looked up again because handling WM_CREATE may have destroyed the window; only a non-empty
    // title is reported.
    if (WindowObject* created = FindOwnWindowObject(handle); created && !created->title.empty())
        NotifyTitle(created);
    return handle;
}

BOOL DestroyWindow(HWND hWnd)
{
    WindowObject* window = FindOwnWindowObject(hWnd);
    // A window already being destroyed is refused, so a DestroyWindow made during WM_DESTROY
    // handling fails.
    if (!window || window->destroying)
    {
        SetLastError(1400); // ERROR_INVALID_WINDOW_HANDLE
        return FALSE;
    }
    window->destroying = true;
    // The foreign handler learns that the top-level window is ending before WM_DESTROY is
    // dispatched.
    if (net::ForeignWindowHandler* handler = foreignHandler.load(); handler && IsTopLevel(window))
        handler->TopLevelDestroyed(hWnd);
    // Existing, not Current: destroying a window never creates a host.
    if (ThreadHost* host = ThreadHost::Existing())
        host->KillWindowTimers(hWnd);
    // The extra depth keeps Dispatch from deleting the object after WM_DESTROY or WM_NCDESTROY;
    // the deletion waits for the check below.
    ++window->dispatchDepth;
    Dispatch(window, WM_DESTROY, 0, 0, false);
    Dispatch(window, WM_NCDESTROY, 0, 0, false);
    {
        std::lock_guard lock(windowMutex);
        // Marked and removed under the lock that SendMessage holds while queuing for another
        // thread, so such a send either finds the window gone or has already queued its event.
        window->destroyed = true;
        windows.erase(hWnd);
    }
    --window->dispatchDepth;
    // When called from inside the window's own procedure the depth is still nonzero, and the outer
    // Dispatch deletes the object on return.
    if (window->dispatchDepth == 0)
        delete window; // drops its queued messages
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    {
        std::lock_guard lock(windowMutex);
        auto found = windows.find(hWnd);
        if (found != windows.end())
            return !found->second->destroyed;
    }
    net::ForeignWindowHandler* handler = foreignHandler.load();
    // Handles unknown here are asked of the foreign handler; a null handle or no handler gives
    // FALSE.
    return hWnd && handler ? handler->IsWindow(hWnd) : FALSE;
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // WM_CLOSE is the only message with default behaviour; every message answers 0.
    if (message == WM_CLOSE)
        DestroyWindow(hWnd);
    return 0;
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, message, wParam, lParam)
                         : DefWindowProc(hWnd, message, wParam, lParam);
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    // Only windows of this thread can be read.
    WindowObject* window = FindOwnWindowObject(hWnd);
    if (!window)
    {
        SetLastError(1400);
        return 0;
    }
    // The GWL and GWLP indexes are served from fields; any other index is a byte offset into
    // extraBytes.
    switch (nIndex)
    {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window->style);
    case GWLP_USERDATA:
        return window->userData;
    default:
        break;
    }
    // A whole LONG_PTR must fit in the buffer: with 8 extra bytes and an 8-byte LONG_PTR, index 0
    // works, and index 8 needs bytes 8 to 15 and fails.
    if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > window->extraBytes.size())
    {
        SetLastError(1413); // ERROR_INVALID_INDEX
        return 0;
    }
    LONG_PTR value = 0;
    // Copied bytewise because the offset need not be aligned.
    std::memcpy(&value, window->extraBytes.data() + nIndex, sizeof value);
    return value;
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    WindowObject* window = FindOwnWindowObject(hWnd);
    if (!window)
    {
        SetLastError(1400);
        return 0;
    }
    // Reading the old value applies the same index checks; an invalid index sets error 1413 there,
    // and the write below fails as well.
    LONG_PTR previous = GetWindowLongPtr(hWnd, nIndex);
    switch (nIndex)
    {
    case GWLP_WNDPROC:
        window->procedure = reinterpret_cast<WNDPROC>(dwNewLong);
        return previous;
    case GWLP_HINSTANCE:
        window->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        return previous;
    case GWL_STYLE:
        window->style = static_cast<DWORD>(dwNewLong);
        return previous;
    case GWLP_USERDATA:
        window->userData = dwNewLong;
        return previous;
    default:
        break;
    }
    if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > window->extraBytes.size())
    {
        SetLastError(1413);
        return 0;
    }
    std::memcpy(window->extraBytes.data() + nIndex, &dwNewLong, sizeof dwNewLong);
    return previous;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowObject* window = FindOwnWindowObject(hWnd);
    if (!window)
        return FALSE;
    BOOL wasVisible = window->visible;
    // Any command other than SW_HIDE shows the window.
    window->visible = nCmdShow != SW_HIDE;
    // Returns the previous visibility, not success.
    return wasVisible;
}

BOOL UpdateWindow(HWND hWnd)
{
    // Only reports whether the handle is a window.
    return IsWindow(hWnd);
}

BOOL IsWindowVisible(HWND hWnd)
{
    WindowObject* window = FindOwnWindowObject(hWnd);
    return window && window->visible;
}

BOOL SetWindowText(HWND hWnd, LPCTSTR lpString)
{
    WindowObject* window = FindOwnWindowObject(hWnd);
    if (!window)
        return FALSE;
    {
        std::lock_guard lock(windowMutex); // other threads read titles in FindLocalTopLevelWindow
        window->title = lpString ? lpString : "";
    }
    NotifyTitle(window);
    return TRUE;
}

int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount)
{
    WindowObject* window = FindOwnWindowObject(hWnd);
    if (!window || !lpString || nMaxCount <= 0)
        return 0;
    // Copies at most nMaxCount - 1 bytes and terminates them: a 16-byte buffer holds "title" and
    // returns 5, a 3-byte buffer gives "ti" and returns 2.
    size_t length = std::min(window->title.size(), static_cast<size_t>(nMaxCount - 1));
    std::memcpy(lpString, window->title.data(), length);
    lpString[length] = '\0';
    return static_cast<int>(length);
}

// ---------------------------------------------------------------------------
// Messages

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::unique_lock lock(windowMutex);
    auto found = windows.find(hWnd);
    if (found == windows.end())
    {
        // The lock is released before calling into the foreign handler.
        lock.unlock();
        if (net::ForeignWindowHandler* handler = foreignHandler.load(); handler && hWnd)
            return handler->PostMessage(hWnd, message, wParam, lParam);
        SetLastError(1400);
        return FALSE;
    }
    if (found->second->destroyed)
    {
        SetLastError(1400);
        return FALSE;
    }
    // Qt owns the event once it is posted and discards it if the window object is deleted first;
    // posting under the lock keeps DestroyWindow from deleting the object in between.
    QCoreApplication::postEvent(found->second, new PostedMessageEvent(message, wParam, lParam));
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::unique_lock lock(windowMutex);
    auto found = windows.find(hWnd);
    if (found == windows.end())
    {
        lock.unlock();
        if (net::ForeignWindowHandler* handler = foreignHandler.load(); handler && hWnd)
            return handler->SendMessage(hWnd, message, wParam, lParam);
        SetLastError(1400);
        return 0;
    }
    if (found->second->destroyed)
    {
        lock.unlock();
        SetLastError(1400);
        return 0;
    }
    WindowObject* window = found->second;
    if (window->thread() == QThread::currentThread())
    {
        // Only this thread could destroy it.
        lock.unlock();
        // On the same thread the message is handled at once, ahead of anything posted earlier.
        return Dispatch(window, message, wParam, lParam, false);
    }

    // Another thread's window: handled by its event loop while this thread
    // waits. Queued under the lock that destroying a window takes, so the
    // window cannot go in between.
    auto* sent = new SentMessageEvent(message, wParam, lParam);
    std::future<LRESULT> result = sent->result.get_future();
    // High priority places it ahead of posted messages in the owner's queue.
    QCoreApplication::postEvent(window, sent, Qt::HighEventPriority);
    lock.unlock();
    // Blocks until the owner's thread answers the event or drops it.
    return result.get();
}

void PostQuitMessage(int nExitCode)
{
    // Queued on the host, so the exit happens when the loop reaches it, after messages posted
    // earlier.
    QMetaObject::invokeMethod(
        ThreadHost::Current(),
        [nExitCode]
        {
            QCoreApplication* application = QCoreApplication::instance();
            // The application's thread ends QCoreApplication::exec; any other thread ends its own
            // QThread loop.
            if (application && QThread::currentThread() == application->thread())
                QCoreApplication::exit(nExitCode);
            else
                QThread::currentThread()->exit(nExitCode);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------
// Timers

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    // Window timers are only allowed for windows of this thread.
    if (hWnd && !FindOwnWindowObject(hWnd))
    {
        SetLastError(1400);
        return 0;
    }
    return ThreadHost::Current()->Set(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    // A thread with no host has no timers to kill.
    ThreadHost* host = ThreadHost::Existing();
    return host != nullptr ? host->Kill(hWnd, uIDEvent) : FALSE;
}

// ---------------------------------------------------------------------------
// Registered messages

UINT RegisterWindowMessage(LPCTSTR lpString)
{
    if (!lpString || !*lpString)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = UpperAscii(lpString);
    std::lock_guard lock(registeredMutex);
    auto found = registeredByName.find(name);
    if (found != registeredByName.end())
        return found->second;

    // The number derives from the name (FNV-1a), so that another process
    // derives the same number for it; a clash within this process takes the
    // next free number.
    DWORD hash = 2166136261u;
    // The hash runs over the upper-cased name, so case variants get the same number.
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    // Maps the hash onto the 0x4000 numbers from 0xC000 to 0xFFFF; a clash moves to the next
    // number and wraps, so 0xFFFF is followed by 0xC000.
    UINT number = 0xC000 + hash % 0x4000;
    while (registeredByNumber.count(number))
        number = 0xC000 + (number - 0xC000 + 1) % 0x4000;
    registeredByName[name] = number;
    registeredByNumber[number] = name;
    return number;
}

// ---------------------------------------------------------------------------
// Windows of other processes

net::ForeignWindowHandler::~ForeignWindowHandler() = default;

net::ForeignWindowHandler* net::SetForeignWindowHandler(ForeignWindowHandler* handler)
{
    // Returns the previous handler so that the caller can put it back.
    return foreignHandler.exchange(handler);
}

BOOL net::GetRegisteredMessageName(UINT message, std::string& name)
{
    std::lock_guard lock(registeredMutex);
    // Reverse lookup of a number handed out by RegisterWindowMessage; a number never registered
    // gives FALSE.
    auto found = registeredByNumber.find(message);
    if (found == registeredByNumber.end())
        return FALSE;
    name = found->second;
    return TRUE;
}

HWND net::FindLocalTopLevelWindow(LPCTSTR lpszTitle)
{
    if (!lpszTitle)
        return nullptr;
    std::lock_guard lock(windowMutex);
    HWND first = nullptr;
    // The map has no order, so the smallest matching handle is chosen; since handles count up,
    // that is the earliest created of them.
    for (const auto& [handle, window] : windows)
        if (!window->destroyed && !window->destroying && IsTopLevel(window) && window->title == lpszTitle &&
            (!first || handle < first))
            first = handle;
    return first;
}

BOOL net::GetWindowTitle(HWND hWnd, std::string& title, BOOL* pTopLevel)
{
    // Reads under windowMutex, so any thread may call it.
    std::lock_guard lock(windowMutex);
    auto found = windows.find(hWnd);
    if (found == windows.end() || found->second->destroyed)
        return FALSE;
    title = found->second->title;
    if (pTopLevel)
        *pTopLevel = IsTopLevel(found->second) ? TRUE : FALSE;
    return TRUE;
}
