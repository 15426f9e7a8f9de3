// The host stand-in as a program, started on demand by the client like the
// real host ("/Automation"). It serves both objects and ends with its last
// object. Environment:
//   CMDLINK_FAKEHOST_LOG    file that receives one line per call
//   CMDLINK_FAKEHOST_FAIL   comma-separated members that answer FALSE
//   CMDLINK_FAKEHOST_THROW  member that fails with an automation exception
//   CMDLINK_FAKEHOST_BUSY   ScriptInProgress reads that answer TRUE after a script start
#include "cmdlink/tests/fakehost.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
int g_liveObjects = 0;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

class CountedHost : public cmdlinktest::FakeHost
{
public:
    using FakeHost::FakeHost;
    ~CountedHost() override
    {
        if (--g_liveObjects == 0)
            QTimer::singleShot(200,
                               []
                               {
                                   if (g_liveObjects == 0)
                                       QCoreApplication::quit();
                               });
    }
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    cmdlinktest::FakeHostBehaviour behaviour;
    std::stringstream failing(Environment("CMDLINK_FAKEHOST_FAIL"));
    for (std::string member; std::getline(failing, member, ',');)
        behaviour.failing.insert(member);
    behaviour.throwing = Environment("CMDLINK_FAKEHOST_THROW");
    behaviour.busyPolls = std::atoi(Environment("CMDLINK_FAKEHOST_BUSY").c_str());
    const std::string logPath = Environment("CMDLINK_FAKEHOST_LOG");
    auto record = [logPath](const std::string& line)
    {
        if (logPath.empty())
            return;
        if (FILE* log = std::fopen(logPath.c_str(), "a"))
        {
            std::fprintf(log, "%s\n", line.c_str());
            std::fclose(log);
        }
    };

    CLSID clsid1{};
    CLSID clsid0{};
    ipc::ClsidFromString(cmdlinktest::kApplication1Clsid, clsid1);
    ipc::ClsidFromString(cmdlinktest::kApplication0Clsid, clsid0);
    auto factory = [&](bool bOlder)
    {
        return [&, bOlder]() -> std::unique_ptr<ipc::DispatchTarget>
        {
            ++g_liveObjects;
            return std::make_unique<CountedHost>(bOlder, behaviour, record);
        };
    };
    if (ipc::RegisterClassObject(clsid1, factory(false)) == 0 ||
        ipc::RegisterClassObject(clsid0, factory(true)) == 0)
    {
        std::fprintf(stderr, "cmdlink_fakehost: cannot offer the automation classes\n");
        return 1;
    }
    // A server nobody connects to does not stay.
    QTimer::singleShot(30000,
                       []
                       {
                           if (g_liveObjects == 0)
                               QCoreApplication::quit();
                       });
    return QCoreApplication::exec();
}
