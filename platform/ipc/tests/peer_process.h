// Starting and watching the second process of the tests (ipc_peer).
#pragma once

#include "platform/ipc/ipc.h"
#include "platform/win/win.h"
#include "testing/child_process.h"

#include <QCoreApplication>

#include <chrono>
#include <dirent.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ipctest
{
// Finds ipc_peer in the same directory as the running test binary.
inline std::string PeerPath()
{
    char self[4096];
    // readlink adds no terminating zero, so its returned length builds the string; on failure the
    // path is empty and the result is just /ipc_peer.
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/')) + "/ipc_peer";
}

// A peer process, killed when the object goes.
class Peer : public testkit::ChildProcess
{
public:
    // The peer's path is put in front, so callers pass only the mode and its operands, such as
    // {"window", "Title"}.
    explicit Peer(std::vector<std::string> arguments) : ChildProcess(WithPeerPath(std::move(arguments))) {}

private:
    static std::vector<std::string> WithPeerPath(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), PeerPath());
        return arguments;
    }
};

// Runs this thread's event loop until the condition holds or the time is up.
template <class Condition> bool WaitUntil(Condition condition, int milliseconds = 10000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Events are processed between checks because endpoints of this process answer only while its
    // event loop runs.
    while (!condition())
    {
        // Checked after the condition, so a condition already true succeeds even with no time
        // left.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline HWND WaitForWindow(const char* title)
{
    HWND found = nullptr;
    // Returns null if no window with exactly this title appears within the default ten seconds.
    WaitUntil([&] { return (found = FindWindow(nullptr, title)) != nullptr; });
    return found;
}

// Names in the private directory that start with prefix and contain part.
inline std::vector<std::string> SocketNames(const std::string& prefix,
                                            const std::string& part = std::string())
{
    std::string directory;
    std::vector<std::string> names;
    if (!ipc::GetRuntimeDirectory(directory))
        return names;
    if (DIR* listing = ::opendir(directory.c_str()))
    {
        while (dirent* entry = ::readdir(listing))
        {
            std::string name = entry->d_name;
            // Comparing the prefix's length is a starts-with test; an empty part matches every
            // name.
            if (name.compare(0, prefix.size(), prefix) == 0 && name.find(part) != std::string::npos)
                names.push_back(name);
        }
        ::closedir(listing);
    }
    return names;
}

inline std::string WindowSocketOf(DWORD processId)
{
    // The dashes around the id keep process 12 from matching a socket of process 123; with several
    // matches the first listed is taken.
    std::vector<std::string> names = SocketNames("w-", "-" + std::to_string(processId) + "-");
    return names.empty() ? std::string() : names.front();
}
} // namespace ipctest
