// Running test code inside a private network namespace: a fresh loopback
// interface and the namespace's own network settings (icmp_echo_ignore_all,
// ping_group_range...), changed without touching the machine's.
#pragma once

#include "platform/afx/afxtypes.h"

#include <functional>
#include <string>

namespace testkit
{
// Runs body on a thread of its own that has entered a new network namespace
// with its loopback interface up, and waits for it. Needs CAP_SYS_ADMIN
// (root); false with the reason, and body not run, when the namespace could
// not be made.
AFX_EXT_API bool RunInPrivateNetworkNamespace(const std::function<void()>& body, std::string& reason);

// Writes a setting of the calling thread's namespace under /proc/sys
// ("net/ipv4/icmp_echo_ignore_all"); false when it could not be written.
AFX_EXT_API bool WriteSysctl(const std::string& name, const std::string& value);
} // namespace testkit
