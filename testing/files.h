// File helpers for tests: temporary directories, whole-file reads and writes.
#pragma once

#include "platform/afx/afxtypes.h"

#include <string>
#include <string_view>

namespace testkit
{
// A fresh directory under $TMPDIR (or /tmp), removed with its contents when
// the object goes.
class AFX_EXT_CLASS TemporaryDirectory
{
public:
    explicit TemporaryDirectory(std::string_view prefix = "routerconfig-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + relative.
    std::string operator/(std::string_view relative) const;

private:
    std::string m_path;
};

// The file's bytes; throws std::runtime_error when it cannot be read.
AFX_EXT_API std::string ReadFileBytes(const std::string& path);
// Writes the bytes exactly (parent directories created); throws on failure.
AFX_EXT_API void WriteFileBytes(const std::string& path, std::string_view bytes);
AFX_EXT_API bool FileExists(const std::string& path);
// The file's permission bits (07777), or -1 when it does not exist.
AFX_EXT_API int FileMode(const std::string& path);
// Removes a file or a directory tree; missing is fine.
AFX_EXT_API void RemoveTree(const std::string& path);

// Sets (value non-null) or unsets an environment variable and restores the
// old state when the object goes.
class AFX_EXT_CLASS ScopedEnvironment
{
public:
    ScopedEnvironment(std::string name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    bool m_hadValue;
    std::string m_oldValue;
};

// Changes the current directory and restores it when the object goes.
class AFX_EXT_CLASS ScopedCurrentDirectory
{
public:
    explicit ScopedCurrentDirectory(const std::string& directory);
    ~ScopedCurrentDirectory();
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::string m_previous;
};
} // namespace testkit
