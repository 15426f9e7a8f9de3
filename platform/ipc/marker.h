// Named markers: a name that a live process holds, in place of the named
// page-file mappings by which programs tell whether another copy runs.
//
// A marker is a lock file "m-<name>" in the private directory (channel.h)
// with an exclusive flock held by the process that created it. The lock ends
// with the process however it ends, so a file left by a process that died is
// only a leftover: the next creator takes it over (and removes it on release).
#pragma once

#include "platform/win/sync.h"

#include <string>

#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04

// With hFile INVALID_HANDLE_VALUE and a name: a marker of that name. When a
// live process already holds it, the result is a handle that does not hold it
// and GetLastError gives ERROR_ALREADY_EXISTS (as for an existing mapping);
// otherwise this process holds it until the last handle is closed
// (GetLastError ERROR_SUCCESS). Sizes and protection are accepted and
// ignored; nothing can be mapped. Unnamed mappings and mappings of files are
// not offered (NULL, ERROR_NOT_SUPPORTED).
AFX_EXT_API HANDLE CreateFileMapping(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes, DWORD flProtect,
                                     DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCTSTR lpName);

namespace ipc
{
// A held marker; releases it when destroyed.
class AFX_EXT_CLASS NamedMarker
{
public:
    NamedMarker() = default;
    ~NamedMarker();
    NamedMarker(const NamedMarker&) = delete;
    NamedMarker& operator=(const NamedMarker&) = delete;

    // ERROR_SUCCESS: this object holds the name now. ERROR_ALREADY_EXISTS: a
    // live process (possibly this one) holds it. Another error: the private
    // directory was refused or the file could not be made. The name may hold
    // any characters; those outside [A-Za-z0-9._-] are encoded in the file name.
    DWORD Acquire(const std::string& name);
    void Release();
    BOOL IsHeld() const { return m_fd >= 0; }

    // TRUE while a live process holds the name.
    static BOOL IsHeldElsewhere(const std::string& name);

private:
    int m_fd = -1;
    std::string m_path;
};
} // namespace ipc
