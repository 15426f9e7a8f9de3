// Kernel-object handles and named mutexes.
//
// Handles (HANDLE) name objects kept in one table of the process; CloseHandle
// drops one, and an object lives while a handle names it. Named objects are
// process-wide within one process (not shared between processes): that is all
// the system asks of its named mutexes, which guard flags of one process.
#pragma once

#include "platform/win/wintypes.h"

#include <memory>
#include <string>

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
#define MUTEX_MODIFY_STATE 0x0001
#define MUTEX_ALL_ACCESS 0x1F0001

namespace win
{
// An object that handles can name. Wait is what WaitForSingleObject does
// with it (the default: WAIT_FAILED, ERROR_INVALID_HANDLE).
class AFX_EXT_CLASS KernelObject
{
public:
    virtual ~KernelObject();
    virtual DWORD Wait(DWORD milliseconds);
};

// Adds a handle for the object; returns it.
AFX_EXT_API HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object a handle names, or null.
AFX_EXT_API std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
template <class T> std::shared_ptr<T> FindHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

// The process's named objects (names compare exactly). A name is held while
// a handle names its object.
AFX_EXT_API std::shared_ptr<KernelObject> FindNamedObject(const std::string& name);
AFX_EXT_API void AddNamedObject(const std::string& name, const std::shared_ptr<KernelObject>& object);
} // namespace win

// An existing name opens that mutex (ERROR_ALREADY_EXISTS; the ownership
// request is then ignored, as on Windows).
AFX_EXT_API HANDLE CreateMutex(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCTSTR lpName);
AFX_EXT_API HANDLE OpenMutex(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCTSTR lpName);
// The owning thread may acquire again; each acquisition needs a release.
AFX_EXT_API BOOL ReleaseMutex(HANDLE hMutex);
// WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_ABANDONED (its owner thread ended holding
// it; the caller owns it now) or WAIT_FAILED.
AFX_EXT_API DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
AFX_EXT_API BOOL CloseHandle(HANDLE hObject);
