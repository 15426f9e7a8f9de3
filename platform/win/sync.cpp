/*
 * A process-wide handle table maps handle values to shared kernel objects, and a name map lets a
 * name find an object that some handle still keeps alive. Mutexes created or opened here are
 * recursive: a per-object lock and condition variable track the owning thread and its count. A
 * thread-local list records which mutexes each thread owns, so they are abandoned when the thread
 * ends. A handle is obtained from CreateMutex or OpenMutex, then used with WaitForSingleObject and
 * ReleaseMutex, and finally dropped with CloseHandle.
 */
#include "platform/win/sync.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace
{
// Handles own their objects, while names hold only weak pointers, so a name lapses once the last
// handle is closed; the single mutex guards all three maps and the counter.
struct HandleTable
{
    std::mutex mutex;
    std::unordered_map<HANDLE, std::shared_ptr<win::KernelObject>> handles;
    std::map<std::string, std::weak_ptr<win::KernelObject>> names;
    // Each AddHandle takes the current value and adds 4, so the handles issued are 4, 8, 12 and so
    // on.
    ULONG_PTR next = 4; // handle values step by 4, never NULL or INVALID_HANDLE_VALUE
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable; // handles may be closed from static destructors
    return *table;
}

class MutexObject;

// Mutexes the current thread owns; when the thread ends they are abandoned,
// so a waiter is not blocked forever.
struct HeldMutexes
{
    std::vector<std::weak_ptr<MutexObject>> held;
    ~HeldMutexes();
};
// Being thread_local, its destructor runs as each thread ends, and that is what triggers
// abandonment.
thread_local HeldMutexes t_held;

// m_owner and m_count, guarded by m_mutex, together give recursive ownership;
// enable_shared_from_this lets TakeOwnership record a weak reference in the thread's held list.
class MutexObject : public win::KernelObject, public std::enable_shared_from_this<MutexObject>
{
public:
    // When the owner waits again, only the count rises and no record is added. Otherwise the call
    // blocks until the count is 0 (INFINITE means no timeout), takes ownership, and reports an
    // abandonment once: the flag is cleared so later waiters get WAIT_OBJECT_0.
    DWORD Wait(DWORD milliseconds) override
    {
        std::unique_lock lock(m_mutex);
        std::thread::id self = std::this_thread::get_id();
        if (m_count > 0 && m_owner == self)
        {
            ++m_count;
            return WAIT_OBJECT_0;
        }
        // The predicate makes spurious wake-ups wait again.
        auto free = [this] { return m_count == 0; };
        if (milliseconds == INFINITE)
            m_available.wait(lock, free);
        else if (!m_available.wait_for(lock, std::chrono::milliseconds(milliseconds), free))
            return WAIT_TIMEOUT;
        TakeOwnership(self);
        bool abandoned = m_abandoned;
        m_abandoned = false;
        return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
    }

    // Takes ownership without waiting or checking the count; CreateMutex calls it only on a mutex
    // it has just made.
    void Acquire()
    {
        std::lock_guard lock(m_mutex);
        TakeOwnership(std::this_thread::get_id());
    }

    // Each acquisition needs its own release: with a count of 2, the first call leaves 1, and the
    // second frees the mutex, wakes one waiter and drops this thread's record.
    bool Release()
    {
        std::lock_guard lock(m_mutex);
        if (m_count == 0 || m_owner != std::this_thread::get_id())
            return false;
        if (--m_count == 0)
        {
            m_owner = {};
            m_available.notify_one();
            ForgetHeld(this);
        }
        return true;
    }

    // The owning thread ended.
    void Abandon(std::thread::id thread)
    {
        // The check skips mutexes that have since been released or have passed to another thread.
        std::lock_guard lock(m_mutex);
        if (m_count == 0 || m_owner != thread)
            return;
        m_count = 0;
        m_owner = {};
        m_abandoned = true;
        // The woken waiter finds the count at 0 and gets WAIT_ABANDONED.
        m_available.notify_one();
    }

private:
    // The caller must hold m_mutex.
    void TakeOwnership(std::thread::id self)
    {
        m_owner = self;
        m_count = 1;
        ForgetHeld(nullptr); // drops mutexes destroyed while held
        t_held.held.push_back(weak_from_this());
    }

    // Removes this thread's record of a mutex (and of destroyed ones).
    static void ForgetHeld(const MutexObject* mutex)
    {
        auto& held = t_held.held;
        std::erase_if(held,
                      [mutex](const std::weak_ptr<MutexObject>& weak)
                      {
                          auto locked = weak.lock();
                          return !locked || locked.get() == mutex;
                      });
    }

    std::mutex m_mutex;
    std::condition_variable m_available;
    // A default id means no owner.
    std::thread::id m_owner;
    unsigned m_count = 0;
    bool m_abandoned = false;
};

// Entries whose mutex has already been destroyed fail lock() and are skipped.
HeldMutexes::~HeldMutexes()
{
    std::thread::id self = std::this_thread::get_id();
    for (auto& weak : held)
        if (auto mutex = weak.lock())
            mutex->Abandon(self);
}
} // namespace

namespace win
{
KernelObject::~KernelObject() = default;

// Default for kinds of object that cannot be waited on.
DWORD KernelObject::Wait(DWORD /*milliseconds*/)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

// Every call issues a fresh handle, even for an object that already has one, so each CreateMutex
// or OpenMutex result needs its own CloseHandle.
HANDLE AddHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.mutex);
    HANDLE handle = reinterpret_cast<HANDLE>(table.next);
    table.next += 4;
    table.handles.emplace(handle, std::move(object));
    return handle;
}

// The returned shared_ptr keeps the object alive through a Wait even if another thread closes the
// handle meanwhile.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.mutex);
    auto found = table.handles.find(handle);
    return found == table.handles.end() ? nullptr : found->second;
}

std::shared_ptr<KernelObject> FindNamedObject(const std::string& name)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.mutex);
    auto found = table.names.find(name);
    if (found == table.names.end())
        return nullptr;
    // Expired entries are pruned lazily, here on look-up.
    std::shared_ptr<KernelObject> object = found->second.lock();
    if (!object)
        table.names.erase(found);
    return object;
}

void AddNamedObject(const std::string& name, const std::shared_ptr<KernelObject>& object)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.mutex);
    // Any earlier entry for the name is replaced.
    table.names[name] = object;
}
} // namespace win

// A null or empty name makes an unnamed mutex that OpenMutex can never find. The error code is set
// after AddHandle, so success leaves ERROR_SUCCESS or ERROR_ALREADY_EXISTS.
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES /*lpMutexAttributes*/, BOOL bInitialOwner, LPCTSTR lpName)
{
    std::shared_ptr<MutexObject> mutex;
    bool existed = false;
    {
        // One lock over look-up and insertion, so two threads creating the
        // same name get the same mutex.
        static std::mutex* creation = new std::mutex;
        std::lock_guard guard(*creation);
        if (lpName != nullptr && *lpName != '\0')
        {
            std::shared_ptr<win::KernelObject> object = win::FindNamedObject(lpName);
            if (object)
            {
                mutex = std::dynamic_pointer_cast<MutexObject>(object);
                if (!mutex)
                {
                    SetLastError(ERROR_INVALID_HANDLE); // the name belongs to another kind of object
                    return nullptr;
                }
                existed = true;
            }
        }
        if (!mutex)
        {
            mutex = std::make_shared<MutexObject>();
            if (lpName != nullptr && *lpName != '\0')
                win::AddNamedObject(lpName, mutex);
        }
    }
    // Runs after the creation lock is released; an existing mutex ignores bInitialOwner.
    if (!existed && bInitialOwner)
        mutex->Acquire();
    HANDLE handle = win::AddHandle(mutex);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// Access and inheritance are ignored; a name held by a different kind of object gives
// ERROR_FILE_NOT_FOUND here, unlike CreateMutex.
HANDLE OpenMutex(DWORD /*dwDesiredAccess*/, BOOL /*bInheritHandle*/, LPCTSTR lpName)
{
    if (lpName == nullptr || *lpName == '\0')
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto mutex = std::dynamic_pointer_cast<MutexObject>(win::FindNamedObject(lpName));
    if (!mutex)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return win::AddHandle(mutex);
}

BOOL ReleaseMutex(HANDLE hMutex)
{
    // A handle that is unknown or that names a non-mutex object both give ERROR_INVALID_HANDLE.
    auto mutex = win::FindHandleAs<MutexObject>(hMutex);
    if (!mutex)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!mutex->Release())
    {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    std::shared_ptr<win::KernelObject> object = win::FindHandle(hHandle);
    if (!object)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // Dispatches to the object's own Wait, while the local shared_ptr keeps it alive.
    return object->Wait(dwMilliseconds);
}

BOOL CloseHandle(HANDLE hObject)
{
    std::shared_ptr<win::KernelObject> object;
    {
        HandleTable& table = Table();
        std::lock_guard guard(table.mutex);
        auto found = table.handles.find(hObject);
        if (found == table.handles.end())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Moving the pointer out lets the destructor run after the guard, so nothing it does runs
        // under table.mutex, which is not recursive.
        object = std::move(found->second);
        table.handles.erase(found);
    }
    // The object is destroyed here, outside the table's lock, when this was its last handle.
    return TRUE;
}
