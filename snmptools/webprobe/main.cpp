// webprobe: the call-cost report as a CGI program. Arguments: host, community, port, circuit (0 for the
// whole router) and an optional refresh interval in seconds; the HTML page goes to standard output.
#include "snmptools/webprobe/report.h"

#include <cstdio>
#include <cstring>

namespace
{
const char kUsage[] =
    "Usage: webprobe HOST COMMUNITY PORT CIRCUIT [REFRESH]\n"
    "Writes the call-cost report of the router (CIRCUIT 0) or of one circuit as an HTML page\n"
    "with its CGI header, read over SNMPv1; REFRESH asks the browser to reload it.\n";
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0))
    {
        std::fputs(std::strcmp(argv[1], "--help") == 0 ? kUsage : "webprobe 1.0\n", stdout);
        return 0;
    }
    std::vector<CString> arguments(argv + 1, argv + argc);
    std::string page;
    WriteCallCostReport(arguments, page);
    std::fwrite(page.data(), 1, page.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
