// Private network namespaces for tests.
#include "testing/network_namespace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testkit
{
namespace
{
bool BringLoopbackUp(std::string& reason)
{
    // Any AF_INET datagram socket serves as a handle for the interface ioctls; it is closed on
    // every path once opened.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
    {
        reason = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // Read, then write back the flags, so setting IFF_UP keeps the others; the write runs only
    // when the read succeeded.
    bool up = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    if (up)
    {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        up = ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    }
    // errno is read before close, which could change it.
    if (!up)
        reason = std::string("loopback up: ") + std::strerror(errno);
    ::close(s);
    return up;
}
} // namespace

bool RunInPrivateNetworkNamespace(const std::function<void()>& body, std::string& reason)
{
    bool entered = false;
    // A namespace entered by one thread is that thread's alone: the rest of
    // the test process keeps the machine's network.
    std::thread worker(
        [&]
        {
            if (::unshare(CLONE_NEWNET) != 0)
            {
                reason = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
                return;
            }
            if (!BringLoopbackUp(reason))
                return;
            // entered only means the namespace exists; body must not throw, since an exception
            // leaving a thread's function ends the process.
            entered = true;
            body();
        });
    // reason and entered are captured by reference, so they are read only after the join.
    worker.join();
    return entered;
}

bool WriteSysctl(const std::string& name, const std::string& value)
{
    const std::string path = "/proc/sys/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A short write counts as failure; the value is written as given, with no newline added.
    const bool written = ::write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size());
    ::close(fd);
    return written;
}
} // namespace testkit
