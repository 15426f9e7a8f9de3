/*
 * Carries out pollsvc's service control and the service body. The control actions drive systemd by
 * spawning systemctl through RunSystemctl, which collects its combined output and exit status.
 * Start and stop requests are sent with --no-block and then polled once a second through
 * is-active, for about a minute at most. RunService sets debug mode, loads the MIB, starts the
 * applet listener and then blocks in sigwait until SIGTERM or SIGINT arrives. Failures are printed
 * with a reason built from systemctl's last output line and its status.
 */
#include "snmptools/pollsvc/service.h"

#include "netmgmt/mib.h"
#include "netmgmt/snmpexception.h"
#include "platform/win/files.h"
#include "snmptools/pollsvc/appletserver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>

// Passed to posix_spawnp, so systemctl inherits this process's environment.
extern char** environ;

namespace
{
// How often a pending start or stop is looked at, and for how long at most.
constexpr auto kPollInterval = std::chrono::milliseconds(1000);
// With one second per poll, a pending state is waited on for about 61 seconds at most: the first
// sleep plus 60 polls.
constexpr int kMaximumPolls = 60;

// RunService initializes it before the listener starts.
CMIB g_mib;

std::string TrimLineEnd(std::string text)
{
    // Only trailing CR and LF characters are removed; line breaks inside the text stay.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A failure's reason: systemctl's last line and its exit status as "%s (0x%x)"; empty when it is too long.
std::string ReasonText(const std::string& text, unsigned code)
{
    // Only the last line is kept: "a\nb\n" becomes "b", and with code 5 the result is "b (0x5)".
    std::string line = TrimLineEnd(text);
    std::size_t start = line.rfind('\n');
    if (start != std::string::npos)
        line.erase(0, start + 1);
    char reason[256];
    int length = std::snprintf(reason, sizeof reason, "%s (0x%x)", line.c_str(), code);
    // A text that would be cut at 255 characters gives an empty reason rather than a truncated
    // one.
    return length < 0 || length >= static_cast<int>(sizeof reason) ? std::string() : std::string(reason);
}

std::string ReasonText(const SystemctlResult& result)
{
    // When systemctl did not run, status holds an errno value, so its strerror text takes the
    // place of the output line.
    if (!result.ran)
        return ReasonText(std::strerror(result.status), static_cast<unsigned>(result.status));
    return ReasonText(result.output, static_cast<unsigned>(result.status));
}

// systemctl's word for the unit's state: "active", "activating", "deactivating", "inactive", "failed"...
std::string UnitState()
{
    // When systemctl produced no output, the state is empty.
    return TrimLineEnd(RunSystemctl({"is-active", SERVICE_UNIT}).output);
}

// Waits while the unit is in the pending state, printing a dot a second; returns the state it reached.
std::string WaitWhile(const std::string& pending)
{
    // The first look comes after one interval; each further look while the state stays pending
    // prints a dot.
    std::this_thread::sleep_for(kPollInterval);
    std::string state = UnitState();
    for (int poll = 0; state == pending && poll < kMaximumPolls; ++poll)
    {
        std::printf(".");
        std::fflush(stdout);
        std::this_thread::sleep_for(kPollInterval);
        state = UnitState();
    }
    return state;
}

// Whether systemctl's answer is one of its words for a unit's state.
bool IsStateWord(const std::string& text)
{
    static const char* const kStates[] = {"active",       "reloading",   "inactive",   "failed", "activating",
                                          "deactivating", "maintenance", "refreshing", "unknown"};
    // Only an exact match counts: a state word followed by further text is rejected.
    return std::find(std::begin(kStates), std::end(kStates), text) != std::end(kStates);
}

bool IsStopped(const std::string& state)
{
    // "failed" counts as stopped, because the unit is not running in either state.
    return state == "inactive" || state == "failed";
}

// Stops the unit when it runs; false when it did not stop.
bool StopService()
{
    std::string state = UnitState();
    // An empty state, or "unknown", is treated as nothing to stop, so Remove goes on to disable
    // the unit.
    if (IsStopped(state) || state.empty() || state == "unknown")
        return true;
    std::printf("Stopping %s.", SERVICE_DISPLAY_NAME);
    std::fflush(stdout);
    RunSystemctl({"stop", "--no-block", SERVICE_UNIT});
    // Only "deactivating" is waited through; a unit still deactivating after the last poll counts
    // as not stopped.
    if (IsStopped(WaitWhile("deactivating")))
    {
        std::printf("\n%s stopped.\n", SERVICE_DISPLAY_NAME);
        return true;
    }
    std::printf("\n%s failed to stop.\n", SERVICE_DISPLAY_NAME);
    return false;
}

// Whether systemd knows the unit; prints the OpenService failure otherwise.
bool OpenService()
{
    SystemctlResult result = RunSystemctl({"show", "--property=LoadState", "--value", SERVICE_UNIT});
    // LoadState "not-found" means systemd has no such unit; a failed show is handled the same way.
    if (!result.ran || result.status != 0 || TrimLineEnd(result.output) == "not-found")
    {
        // systemctl succeeded, but its output holds only the load state, so a readable message
        // replaces it before the reason is built.
        if (result.ran && result.status == 0)
            result.output = "Unit " + std::string(SERVICE_UNIT) + " not found.";
        std::printf("OpenService failed - %s\n", ReasonText(result).c_str());
        return false;
    }
    return true;
}

int Install()
{
    // The unit installed beside the program's data.
    std::string directory = win::InstalledDataDirectory();
    std::string unit = directory.empty() ? std::string() : directory + "/" + SERVICE_UNIT;
    // An empty data directory leaves unit empty, and that is reported as a missing file with
    // ENOENT.
    if (unit.empty() || ::access(unit.c_str(), R_OK) != 0)
    {
        std::printf("Unable to install %s - %s\n", SERVICE_DISPLAY_NAME,
                    ReasonText(std::strerror(ENOENT), ENOENT).c_str());
        return 1;
    }
    // link makes systemd know the unit from its file where it lies.
    SystemctlResult result = RunSystemctl({"link", unit});
    if (!result.ran)
    {
        std::printf("OpenSCManager failed - %s\n", ReasonText(result).c_str());
        return 1;
    }
    if (result.status != 0)
    {
        std::printf("CreateService failed - %s\n", ReasonText(result).c_str());
        return 1;
    }
    std::printf("%s installed.\n", SERVICE_DISPLAY_NAME);
    return 0;
}

int Remove()
{
    if (!OpenService())
        return 1;
    // Disabling goes ahead whatever StopService returns.
    StopService();
    SystemctlResult result = RunSystemctl({"disable", SERVICE_UNIT});
    if (!result.ran || result.status != 0)
    {
        std::printf("DeleteService failed - %s\n", ReasonText(result).c_str());
        return 1;
    }
    std::printf("%s removed.\n", SERVICE_DISPLAY_NAME);
    return 0;
}

int Start()
{
    if (!OpenService())
        return 1;
    std::printf("Starting %s.", SERVICE_DISPLAY_NAME);
    std::fflush(stdout);
    RunSystemctl({"start", "--no-block", SERVICE_UNIT});
    // Anything other than "active" after the wait, "failed" or still "activating" included, is
    // reported as a failure to start.
    if (WaitWhile("activating") == "active")
    {
        std::printf("\n%s running.\n", SERVICE_DISPLAY_NAME);
        return 0;
    }
    std::printf("\n%s failed to start.\n", SERVICE_DISPLAY_NAME);
    return 1;
}

int Stop()
{
    if (!OpenService())
        return 1;
    return StopService() ? 0 : 1;
}

int Status()
{
    // Without a service manager to answer, systemctl gives no state word but its complaint.
    SystemctlResult result = RunSystemctl({"is-active", SERVICE_UNIT});
    std::string state = TrimLineEnd(result.output);
    if (!result.ran || !IsStateWord(state))
    {
        // systemctl exited 0 with text that is not a state word, so the status is forced to 1, and
        // the reason does not show 0x0.
        if (result.ran && result.status == 0)
            result.status = 1;
        std::printf("OpenSCManager failed - %s\n", ReasonText(result).c_str());
        return 1;
    }
    if (state == "active")
        std::printf("%s running.\n", SERVICE_DISPLAY_NAME);
    else if (IsStopped(state))
        std::printf("%s stopped.\n", SERVICE_DISPLAY_NAME);
    // Other state words, such as "activating", print nothing and still return 0.
    return 0;
}
} // namespace

SystemctlResult RunSystemctl(const std::vector<std::string>& arguments)
{
    SystemctlResult result;
    int output[2];
    // O_CLOEXEC closes the original pipe ends in the child, while the dup2 copies on stdout and
    // stderr survive the exec.
    if (::pipe2(output, O_CLOEXEC) != 0)
    {
        result.status = errno;
        return result;
    }
    std::vector<std::string> words = {"systemctl"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin comes from /dev/null, so systemctl never waits for input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    pid_t pid = -1;
    int spawned = ::posix_spawnp(&pid, "systemctl", &actions, nullptr, argv.data(), environ);
    // Once the parent closes its write end, only the child holds it, so the read loop ends at end
    // of file when systemctl exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0)
    {
        ::close(output[0]);
        // posix_spawnp returns an error number, kept as the status just as the errno of a failed
        // pipe2 is.
        result.status = spawned;
        return result;
    }
    char buffer[4096];
    ssize_t n;
    // All output is read before waiting, so a child that fills the pipe cannot block while the
    // parent waits for it.
    while ((n = ::read(output[0], buffer, sizeof buffer)) != 0)
    {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(output[0]);
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
        ;
    // A program that could not be run ends with 127 from the child.
    result.ran = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    // A child killed by a signal reports 128 plus the signal number: SIGTERM (15) gives 143.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Status ENOENT lets ReasonText show strerror's text for a program that was not found.
    if (!result.ran)
        result.status = ENOENT;
    return result;
}

void WriteEventLog(int priority, const std::string& message)
{
    // errno is saved before openlog and syslog can change it, so the message reports the value at
    // the time of the call.
    int error = errno;
    ::openlog(SERVICE_NAME, LOG_PID, LOG_DAEMON);
    ::syslog(priority, "%s error: %d: %s", SERVICE_NAME, error, message.c_str());
    ::closelog();
}

int ControlService(const std::string& action)
{
    if (action == "install")
        return Install();
    if (action == "remove")
        return Remove();
    if (action == "start")
        return Start();
    if (action == "stop")
        return Stop();
    if (action == "status")
        return Status();
    // -1 tells main the action is unknown; every known action returns 0 or 1.
    return -1;
}

int RunService(bool debug)
{
    // Set before the listener thread starts, so threads read it without a lock.
    g_bDebug = debug;
    if (debug)
        DebugPrint("Debugging %s.\n", SERVICE_DISPLAY_NAME);

    // The MIB is loaded before the first client can connect: the tree is read without a lock afterwards.
    try
    {
        g_mib.Initialize();
    }
    catch (CSNMPException* e)
    {
        // The message is copied before Delete frees the exception.
        std::string message = static_cast<LPCTSTR>(e->m_strMessage);
        e->Delete();
        if (debug)
            DebugPrint("%s\n", message.c_str());
        else
            WriteEventLog(LOG_ERR, message);
        std::fprintf(stderr, "pollsvc: cannot load the MIB: %s\n", message.c_str());
        // Returning here means the listener never started and no client could connect.
        return 1;
    }
    StartAppletServer();
    if (!debug)
        WriteEventLog(LOG_INFO, "Started service");

    // The stop event: SIGTERM from the service manager, or Ctrl+C on the console.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    int signal = 0;
    // sigwait takes a pending SIGTERM or SIGINT from the set that main blocked; it is retried if
    // it reports an error.
    while (sigwait(&stop, &signal) != 0)
        ;
    if (debug)
        DebugPrint("Stopping %s.\n", SERVICE_DISPLAY_NAME);
    // main then exits with _Exit, which ends the detached listener and client threads without
    // joining them.
    return 0;
}
