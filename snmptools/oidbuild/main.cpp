#include "platform/startup/startup.h"
#include "platform/win/files.h"
#include "snmptools/oidbuild/commandline.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace
{

// The module with the dialog and the application object (see oidbuild.h).
constexpr const char* WINDOWS_MODULE = "liboidbuild_windows.so";
constexpr const char* WINDOWS_ENTRY = "oidbuild_run_with_windows";

int RunWithWindows(int argc, char** argv)
{
    std::string path = win::ProgramDirectory() + "/../lib/" + WINDOWS_MODULE;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        std::fprintf(stderr, "oidbuild: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<int (*)(int, char**)>(::dlsym(module, WINDOWS_ENTRY));
    if (entry == nullptr)
    {
        std::fprintf(stderr, "oidbuild: %s has no %s\n", path.c_str(), WINDOWS_ENTRY);
        return 1;
    }
    return entry(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    const int status = startup::AnswerStandardOptions({"oidbuild", OidbuildUsage(), "1.0", true}, argc, argv);
    if (status != startup::kContinue)
        return status;
    // A command line runs without windows where they would reach no user; with a display, its failures are
    // also shown in a message box, and without arguments the dialog opens.
    std::vector<CString> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    OidbuildCommandLine command = ParseOidbuildCommandLine(arguments);
    if (command.action != OidbuildCommandLine::ShowDialog && !startup::ShowsWindowsToUser())
        return RunOidbuildCommandLine(command, false);
    if (!startup::HasDisplay())
        return startup::ReportNoDisplay("oidbuild", "oidbuild SOURCE OUTPUT compiles without one");
    return RunWithWindows(argc, argv);
}
