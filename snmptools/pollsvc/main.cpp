// pollsvc: the SNMP applet service. Without an option it runs the service in the foreground (as the
// systemd unit starts it); "-debug" runs it with console texts; "-install", "-remove", "-start", "-stop" and
// "-status" control the installed unit through systemctl. Any other argument is a usage error.
#include "platform/startup/startup.h"
#include "snmptools/pollsvc/service.h"

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
const char kUsage[] = "Usage: pollsvc [-debug | -install | -remove | -start | -stop | -status]\n"
                      "Serves the call-cost applet's line protocol on the TCP port of the registry value\n"
                      "\"SNMP Applet Server Port\" (default 5701), on the address of \"SNMP Applet Server\n"
                      "Address\" (default 127.0.0.1). Options may begin with '-' or '/'.\n";

int UsageError(const char* what, const char* argument)
{
    std::fprintf(stderr, "pollsvc: %s '%s' (try 'pollsvc --help')\n", what, argument);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    const int answered = startup::AnswerStandardOptions({"pollsvc", kUsage, "1.0", true}, argc, argv);
    if (answered != startup::kContinue)
        return answered;

    // Every thread starts with the stop signals blocked; the service body waits for them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    signal(SIGPIPE, SIG_IGN);

    bool debug = false;
    if (argc > 1 && argv[1][0] != '-' && argv[1][0] != '/')
        return UsageError("unexpected argument", argv[1]);
    if (argc > 1)
    {
        std::string action = argv[1] + 1;
        std::transform(action.begin(), action.end(), action.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (action == "debug")
            debug = true;
        else
        {
            int status = ControlService(action);
            if (status >= 0)
                return status;
            // A mistyped option must not start the service unasked.
            return UsageError("unknown option", argv[1]);
        }
    }
    int status = RunService(debug);
    std::fflush(stdout);
    // Connection threads may still be serving clients: end without running destructors under them.
    std::_Exit(status);
}
