// Observing ExitProcess in tests: while an ExitTrap lives, ExitProcess throws
// ProcessExit with the exit code instead of ending the process.
#pragma once

#include "platform/win/system.h"

#include <functional>
#include <optional>

namespace testkit
{
struct AFX_EXT_CLASS ProcessExit
{
    UINT exitCode;
};

class AFX_EXT_CLASS ExitTrap
{
public:
    ExitTrap();
    ~ExitTrap();
    ExitTrap(const ExitTrap&) = delete;
    ExitTrap& operator=(const ExitTrap&) = delete;

private:
    win::ExitHook m_previous;
};

// Runs the code under an ExitTrap: the exit code when it called
// ExitProcess, nothing when it returned.
AFX_EXT_API std::optional<UINT> ExitCodeOf(const std::function<void()>& code);
} // namespace testkit
