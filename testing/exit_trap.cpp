/*
 * Installs an exit hook that throws ProcessExit, and restores the previous hook on destruction;
 * ExitCodeOf catches that throw to report the code.
 */
#include "testing/exit_trap.h"

namespace testkit
{
ExitTrap::ExitTrap() : m_previous(win::SetExitHook([](UINT exitCode) { throw ProcessExit{exitCode}; })) {}

ExitTrap::~ExitTrap()
{
    win::SetExitHook(std::move(m_previous));
}

std::optional<UINT> ExitCodeOf(const std::function<void()>& code)
{
    ExitTrap trap;
    try
    {
        code();
    }
    catch (const ProcessExit& exit)
    {
        return exit.exitCode;
    }
    return std::nullopt;
}
} // namespace testkit
