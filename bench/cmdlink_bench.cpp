// The automation client's start-up cost: 100 runs of
// "cmdlink1 /SHOW /LOAD R1,Main" against a running host, next to 100 starts
// of a program that only connects to the host's object and lets it go (this
// program started again with --connect). Prints both times and their ratio.
// The host runs from a temporary installation with the stub plug-in; the
// catalogue has no row R1, so every load answers FALSE after its full
// round trip.
#include "platform/ipc/ipc.h"
#include "platform/win/win.h"
#include "testing/files.h"
#include "testing/run_program.h"
#include "testing/temporary_install.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kRuns = 100;
constexpr const char* kProgId = "OrrindelRouterConfig.Application.1";

using Clock = std::chrono::steady_clock;

std::string SelfPath()
{
    char path[4096];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}

int Connect()
{
    ipc::DispatchClient client;
    return client.Create(kProgId) == S_OK ? 0 : 1;
}

double RunMany(const std::string& program, const std::vector<std::string>& arguments, int expectedStatus)
{
    const Clock::time_point start = Clock::now();
    for (int run = 0; run < kRuns; ++run)
    {
        testkit::ProgramResult result = testkit::RunProgram(program, arguments);
        if (result.exitStatus != expectedStatus)
        {
            std::fprintf(stderr, "%s ended with %d: %s\n", program.c_str(), result.exitStatus,
                         result.err.c_str());
            return -1;
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--connect") == 0)
        return Connect();

    testkit::TemporaryInstall install;
    testkit::ScopedEnvironment odbcIni{"ODBCINI", install.Path("var/odbc.ini").c_str()};
    testkit::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", install.Path("run").c_str()};
    testkit::ScopedEnvironment platform{"QT_QPA_PLATFORM", "offscreen"};
    ::mkdir(install.Path("run").c_str(), 0700);
    testkit::WriteFileBytes(install.DataPath("nbrowser.mdb"), testkit::ReadFileBytes(EMPTY_CATALOGUE));
    testkit::TemporaryInstall::SetMachineString(
        "SOFTWARE\\Quellmark\\Orrindel Router Browser\\CurrentVersion", "InstallPath",
        install.DataDirectory());
    testkit::TemporaryInstall::SetMachineString(
        "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion", "ImageName", STUB_PLUGIN);
    if (testkit::RunProgram(CFGDESK_PROGRAM, {"/V"}).exitStatus != 0)
    {
        std::fprintf(stderr, "cmdlink_bench: the host did not register\n");
        return 1;
    }

    QCoreApplication application(argc, argv);
    // This object keeps the host running between the runs.
    ipc::DispatchClient keeper;
    ipc::DispatchError error;
    if (keeper.Create(kProgId, &error) != S_OK)
    {
        std::fprintf(stderr, "cmdlink_bench: cannot start the host: %s\n", error.description.c_str());
        return 1;
    }

    const double connectOnly = RunMany(SelfPath(), {"--connect"}, 0);
    const double client = RunMany(CMDLINK1_PROGRAM, {"/SHOW", "/LOAD", "R1,Main"}, 0x10);
    if (connectOnly <= 0 || client <= 0)
        return 1;
    std::printf("%d starts that only connect:          %8.3f s (%6.2f ms each)\n", kRuns, connectOnly,
                connectOnly * 1000 / kRuns);
    std::printf("%d runs of cmdlink1 /SHOW /LOAD R1,Main: %8.3f s (%6.2f ms each)\n", kRuns, client,
                client * 1000 / kRuns);
    std::printf("ratio cmdlink1 / connect only: %.2f\n", client / connectOnly);
    return 0;
}
