// The automation server in a running host: registration of both classes,
// calls from another process, notices to a driver window of another process,
// and the automation clients cmdlink1 and cmdlink0 against it.
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/tests/driverwindow.h"
#include "loaderpanel/loaderpanel.h"
#include "loaderpanel/loaderpaneldlg.h"
#include "loaderpanel/tests/bootprequest.h"
#include "platform/ipc/ipc.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"
#include "platform/win/system.h"
#include "testing/gui_fixture.h"
#include "testing/run_program.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
const char kApplication1[] = "OrrindelRouterConfig.Application.1";
const char kApplication0[] = "OrrindelRouterConfig.Application.0";
const char kDriverTitle[] = "Automation Test Driver";

class AutomationServerTest : public testkit::GuiTest
{
protected:
    testkit::TemporaryInstall install;
    testkit::ScopedEnvironment odbcIni{"ODBCINI", install.Path("var/odbc.ini").c_str()};
    testkit::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", install.Path("run").c_str()};
    testkit::ScopedEnvironment stubLog{"ROUTERCONFIG_STUB_LOG", install.Path("stub.log").c_str()};
    testkit::ScopedEnvironment platform{"QT_QPA_PLATFORM", "offscreen"};

    AutomationServerTest()
    {
        ::mkdir(install.Path("run").c_str(), 0700);
        testkit::WriteFileBytes(install.DataPath("nbrowser.mdb"), testkit::ReadFileBytes(EMPTY_CATALOGUE));
        testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath",
                                                    install.DataDirectory());
        testkit::TemporaryInstall::SetMachineDword(cfgdesk::kHostKey, "AutomationPostPause", 0);
        // Conversions read the catalogue of router models from the install directory.
        const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
        install.WriteDataFile(
            "routers.ini",
            testkit::ReadFileBytes(std::string(source != nullptr ? source : ".") + "/data/routers.ini"));
        testkit::TemporaryInstall::SetMachineString(kWendleKey, "ImageName",
                                                    std::string(STUB_PLUGIN_DIR) + "/stub_wdl.so");
    }

    // The hosts the calls started for this installation end with the test:
    // they would otherwise keep running, and hold the test's output open.
    ~AutomationServerTest() override
    {
        const std::string marker = "ROUTERCONFIG_REGISTRY=" + install.RegistryFile();
        std::vector<pid_t> hosts;
        for (const auto& entry : std::filesystem::directory_iterator("/proc"))
        {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::ifstream environment(entry.path() / "environ", std::ios::binary);
            std::string variable;
            while (std::getline(environment, variable, '\0'))
                if (variable == marker)
                {
                    hosts.push_back(static_cast<pid_t>(std::stol(name)));
                    break;
                }
        }
        for (pid_t host : hosts)
            if (host != getpid())
                ::kill(host, SIGKILL);
    }

    static std::string ClassesDefault(const std::string& key)
    {
        char value[256] = "";
        LONG size = sizeof value;
        return RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) == ERROR_SUCCESS
                   ? std::string(value)
                   : "<none>";
    }
    static bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds = 20000)
    {
        ULONGLONG deadline = GetTickCount64() + milliseconds;
        while (!condition())
        {
            if (GetTickCount64() > deadline)
                return false;
            ui::driver::ProcessEvents(20);
        }
        return true;
    }
    static ipc::Variant Call(ipc::DispatchClient& client, DISPID id, WORD flags,
                             std::vector<ipc::Variant> arguments, HRESULT expected = S_OK)
    {
        ipc::Variant result;
        ipc::DispatchError error;
        EXPECT_EQ(client.Invoke(id, flags, arguments, result, error), expected)
            << id << " " << error.description;
        return result;
    }
    // The host's main window, by its title: the program's name, or that
    // name and the title of the active document.
    static HWND FindHostWindow(const std::vector<std::string>& documents = {"Browser", "Untitled"})
    {
        const std::string program = "Orrindel Router Configurator";
        HWND host = NULL;
        WaitFor(
            [&]
            {
                for (const std::string& document : documents)
                    if ((host = ::FindWindow(NULL, (program + " - " + document).c_str())) != NULL)
                        return true;
                return (host = ::FindWindow(NULL, program.c_str())) != NULL;
            },
            5000);
        return host;
    }
    // Registers the classes as an installation does (the program with /V).
    void RegisterHost()
    {
        testkit::ProgramResult result = testkit::RunProgram(CFGDESK_PROGRAM, {"/V"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    }
};
} // namespace

TEST_F(AutomationServerTest, TheOlderClassExistsOnlyBesideVersion22)
{
    RegisterHost();
    EXPECT_EQ(ClassesDefault(std::string(kApplication1) + "\\CLSID"),
              "{5C3E7A21-4B9D-4E62-9A17-3F0D2C6B8E41}");
    EXPECT_EQ(ClassesDefault(std::string(kApplication0) + "\\CLSID"),
              "{7D41B0E3-2A6C-4F85-B3D9-61E2A4C7F053}");

    testkit::TemporaryInstall older;
    testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath", older.DataDirectory());
    testkit::WriteFileBytes(older.DataPath("nbrowser.mdb"), testkit::ReadFileBytes(EMPTY_CATALOGUE));
    testkit::TemporaryInstall::SetMachineString(kWendleKey, "Version", "2.1");
    testkit::RunProgram(CFGDESK_PROGRAM, {"/V"});
    EXPECT_EQ(ClassesDefault(std::string(kApplication1) + "\\CLSID"),
              "{5C3E7A21-4B9D-4E62-9A17-3F0D2C6B8E41}");
    EXPECT_EQ(ClassesDefault(std::string(kApplication0) + "\\CLSID"), "<none>");
    ipc::DispatchClient client;
    EXPECT_EQ(client.Create(kApplication0), CO_E_CLASSSTRING);
}

TEST_F(AutomationServerTest, ACallerOfAnotherProcessDrivesTheHost)
{
    RegisterHost();
    ipc::DispatchClient current;
    ipc::DispatchError error;
    ASSERT_EQ(current.Create(kApplication1, &error), S_OK) << error.description;
    ipc::DispatchClient older;
    ASSERT_EQ(older.Create(kApplication0, &error), S_OK) << error.description;
    EXPECT_EQ(older.GetServerProcessId(), current.GetServerProcessId());

    DISPID id = 0;
    ASSERT_EQ(older.GetIdOfName("MarkRouterAsLoaded", id), S_OK);
    EXPECT_EQ(id, 0x10013);
    ASSERT_EQ(current.GetIdOfName("MarkRouterAsLoaded", id), S_OK);
    EXPECT_EQ(id, 19);
    Call(current, 5, DISPATCH_PROPERTYPUT, {ipc::Variant::Long(1)}, DISP_E_EXCEPTION);
    EXPECT_EQ(Call(current, 5, DISPATCH_PROPERTYGET, {}), ipc::Variant::Long(0));
    EXPECT_EQ(Call(current, 1, DISPATCH_PROPERTYGET, {}), ipc::Variant::Text(""));
    Call(current, 7, DISPATCH_METHOD, {ipc::Variant::Text("R1")}, DISP_E_BADPARAMCOUNT);

    // A driver window of this process is told of every changed state word.
    DriverWindow driver(kDriverTitle);
    ASSERT_NE(driver.Handle(), nullptr);
    // The window can be found once this thread is back in its event loop.
    ui::driver::ProcessEvents(100);
    EXPECT_EQ(Call(current, 11, DISPATCH_METHOD, {ipc::Variant::Text("No Such Window")}),
              ipc::Variant::Bool(false));
    EXPECT_EQ(Call(current, 11, DISPATCH_METHOD, {ipc::Variant::Text(kDriverTitle)}),
              ipc::Variant::Bool(true));
    // The second object's registration is refused while the first lives.
    EXPECT_EQ(Call(older, 11, DISPATCH_METHOD, {ipc::Variant::Text(kDriverTitle)}),
              ipc::Variant::Bool(false));

    // A conversion changes the word without a notice of its own.
    const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    const std::string sample = std::string(source != nullptr ? source : ".") + "/data/sample.srm";
    const std::string listing = install.Path("sample.txt");
    EXPECT_EQ(Call(current, 15, DISPATCH_METHOD, {ipc::Variant::Text(sample), ipc::Variant::Text(listing)}),
              ipc::Variant::Bool(true));
    EXPECT_FALSE(testkit::ReadFileBytes(listing).empty());
    ui::driver::ProcessEvents(100);
    EXPECT_TRUE(DriverWindow::Notices().empty());
    // The host's own change message reaches every object: the status client
    // posts the changed word once, with the message's values.
    Call(current, 6, DISPATCH_METHOD, {ipc::Variant::Bool(true)});
    HWND host = FindHostWindow();
    ASSERT_NE(host, nullptr);
    ::PostMessage(host, DriverWindow::ChangeMessage(), 7, 8);
    ::PostMessage(host, DriverWindow::ChangeMessage(), 9, 10);
    EXPECT_TRUE(WaitFor([] { return !DriverWindow::Notices().empty(); }, 5000));
    ui::driver::ProcessEvents(200);
    EXPECT_EQ(DriverWindow::Notices(), (std::vector<std::pair<WPARAM, LPARAM>>{{7, 8}}));
    EXPECT_EQ(Call(current, 5, DISPATCH_PROPERTYGET, {}), ipc::Variant::Long(0x00020003));
    // Closing the current configuration starts the word afresh: one more notice.
    Call(current, 12, DISPATCH_METHOD, {});
    EXPECT_TRUE(WaitFor([] { return DriverWindow::Notices().size() == 2; }, 5000));
    EXPECT_EQ(Call(current, 5, DISPATCH_PROPERTYGET, {}), ipc::Variant::Long(0));
}

TEST_F(AutomationServerTest, TheClientProgramsRunAgainstTheHost)
{
    RegisterHost();
    const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    const std::string sample = std::string(source != nullptr ? source : ".") + "/data/sample.srm";
    const std::string listing = install.Path("lists/r1.txt");
    ::mkdir(install.Path("lists").c_str(), 0700);

    // The host is started on demand and ends with its last object.
    testkit::ProgramResult result = testkit::RunProgram(
        CMDLINK1_PROGRAM, {"/SHOW", "/CONVERT", sample + "," + listing, "/MARKLOADED", "R1,Main"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_FALSE(testkit::ReadFileBytes(listing).empty());

    // No catalogue row of that router: the load fails with its bit.
    result = testkit::RunProgram(CMDLINK1_PROGRAM, {"/LOAD", "R1,Main"});
    EXPECT_EQ(result.exitStatus, 0x10) << result.err;
    result = testkit::RunProgram(CMDLINK0_PROGRAM, {"/show", "/EDIT", "10.9.9.9"});
    EXPECT_EQ(result.exitStatus, 0x08) << result.err;
}

TEST_F(AutomationServerTest, AnEndedClientsObjectIsReleased)
{
    RegisterHost();
    CLSID clsid{};
    ASSERT_TRUE(ipc::ClsidFromString("{5C3E7A21-4B9D-4E62-9A17-3F0D2C6B8E41}", clsid));
    {
        // A client process that holds an object and is killed.
        testkit::ChildProcess client({IPC_PEER_PROGRAM, "client", kApplication1});
        ASSERT_TRUE(WaitFor([&] { return ipc::IsClassObjectRunning(clsid) != FALSE; }));
        ui::driver::ProcessEvents(500);
        EXPECT_TRUE(ipc::IsClassObjectRunning(clsid));
    }
    // The host, started for automation, ends with the last object.
    EXPECT_TRUE(WaitFor([&] { return ipc::IsClassObjectRunning(clsid) == FALSE; }));
}

namespace
{
std::string Sqlite(const std::string& catalogue, const std::string& statement)
{
    std::vector<std::string> arguments = {"-separator", "|", catalogue, statement};
    testkit::ProgramResult result = testkit::RunProgram("/usr/bin/sqlite3", arguments);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return result.out;
}
} // namespace

TEST_F(AutomationServerTest, ScriptsListingsAndEditsOfCatalogueRows)
{
    // One configuration in the catalogue, at 10.1.1.1.
    const std::string catalogue = install.DataPath("browser.mdb");
    testkit::WriteFileBytes(catalogue, testkit::ReadFileBytes(EMPTY_CATALOGUE));
    testkit::WriteFileBytes(install.DataPath("main.stb"), "Main\n");
    Sqlite(catalogue,
           "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, HWAddr, "
           "IPAddr, ModDate, FileName, Loadable, Selected) values ('R1', 'Main', 'Stub Router', '1.0', "
           "'FULL', 0, '00-00-00-00-00-01', '10.1.1.1', '', '" +
               install.DataPath("main.stb") + "', 1, 0)");
    testkit::ScopedEnvironment dataDirectory{"ROUTERCONFIG_STUB_DATA_DIR", install.DataDirectory().c_str()};
    // The stub proposes its data files in a directory of its own.
    std::filesystem::create_directories(install.DataPath("wdl"));
    testkit::ScopedEnvironment scriptTime{"ROUTERCONFIG_STUB_SCRIPT_MS", "700"};
    RegisterHost();
    ipc::DispatchClient host;
    ipc::DispatchError error;
    ASSERT_EQ(host.Create(kApplication1, &error), S_OK) << error.description;
    auto text = [](const std::string& value) { return ipc::Variant::Text(value); };

    // A listing: the script fetches r1.TMP beside the list file, then the
    // host converts it into the list file and deletes it.
    ::mkdir(install.Path("lists").c_str(), 0700);
    const std::string listFile = install.Path("lists/r1.txt");
    EXPECT_EQ(Call(host, 14, DISPATCH_METHOD, {text("10.1.1.1"), text(""), text(listFile)}),
              ipc::Variant::Bool(true));
    EXPECT_TRUE(testkit::FileExists(install.Path("lists/r1.TMP")));
    ipc::Variant state = Call(host, 5, DISPATCH_PROPERTYGET, {});
    EXPECT_EQ(static_cast<DWORD>(state.lVal), 0x80010007u);
    EXPECT_EQ(Call(host, 4, DISPATCH_PROPERTYGET, {}), ipc::Variant::Bool(true));
    // No second listing while one is pending and its script runs.
    EXPECT_EQ(Call(host, 14, DISPATCH_METHOD, {text("10.1.1.1"), text(""), text(listFile)}),
              ipc::Variant::Bool(false));
    ASSERT_TRUE(WaitFor([&] { return Call(host, 5, DISPATCH_PROPERTYGET, {}).lVal == 0x00020003; }, 10000))
        << std::hex << Call(host, 5, DISPATCH_PROPERTYGET, {}).lVal << "\n"
        << testkit::ReadFileBytes(install.Path("stub.log"));
    EXPECT_FALSE(testkit::FileExists(install.Path("lists/r1.TMP")));
    EXPECT_NE(testkit::ReadFileBytes(listFile).size(), 0u);
    EXPECT_EQ(Call(host, 1, DISPATCH_PROPERTYGET, {}), text("Main"));

    // Editing opens the configuration; closing it ends the edit.
    EXPECT_EQ(Call(host, 13, DISPATCH_METHOD, {text("10.1.1.1")}), ipc::Variant::Bool(true));
    // The listing's script left the configuration open without a window:
    // the edit shows it and the state word keeps its operation.
    EXPECT_EQ(Call(host, 5, DISPATCH_PROPERTYGET, {}).lVal, 0x00020003);
    EXPECT_EQ(Call(host, 13, DISPATCH_METHOD, {text("10.1.1.1")}), ipc::Variant::Bool(true));
    EXPECT_EQ(Call(host, 13, DISPATCH_METHOD, {text("10.9.9.9")}), ipc::Variant::Bool(false));
    Call(host, 12, DISPATCH_METHOD, {});
    EXPECT_EQ(Call(host, 5, DISPATCH_PROPERTYGET, {}).lVal, 0);
    EXPECT_EQ(Call(host, 1, DISPATCH_PROPERTYGET, {}), text(""));

    // An unknown router is created from its system object identifier.
    const std::string objectId = "1.3.6.1.4.1.88801.2.15.11.3.1";
    const struct
    {
        const char* address;
        std::string objectId;
        const char* router;
    } refused[] = {
        {"10.2.2.300", objectId, ""},  {"10.2.2.2", "1.3.6.1'); delete from Browser; --", ""},
        {"10.2.2.2", "9.9.9", ""},     {"10.2.2.2", objectId, "O'Brien"},
        {"10.2.2.2", objectId, "a|b"},
    };
    for (const auto& test : refused)
        EXPECT_EQ(Call(host, 18, DISPATCH_METHOD,
                       {text(test.address), text(""), text(install.Path("lists/r2.txt")), text(test.objectId),
                        text(test.router)}),
                  ipc::Variant::Bool(false))
            << test.address << " " << test.objectId << " " << test.router;
    EXPECT_EQ(Sqlite(catalogue, "select count(*) from Browser"), "1\n");

    // The new configuration is saved and opened again for its listing.
    EXPECT_EQ(
        Call(host, 18, DISPATCH_METHOD,
             {text("10.2.2.2"), text(""), text(install.Path("lists/r2.txt")), text(objectId), text("")}),
        ipc::Variant::Bool(true));
    EXPECT_EQ(Sqlite(catalogue,
                     "select RouterName, ConfigName, HWType, SWVer, SWLic, IPAddr, HWAddr from Browser "
                     "where ConfigName = 'Rtr_10.2.2.2_A'"),
              "Rtr_10.2.2.2|Rtr_10.2.2.2_A|Stub Router|1.0|FULL|10.2.2.2|00-00-00-00-00-00\n");
    EXPECT_TRUE(testkit::FileExists(install.DataPath("wdl/Rtr_10.2.2.2-Rtr_10.2.2.2_A.stb")));
    // A second creation of the same router is refused: its row exists.
    EXPECT_EQ(Call(host, 18, DISPATCH_METHOD,
                   {text("10.2.2.3"), text(""), text(install.Path("lists/r3.txt")), text(objectId),
                    text("Rtr_10.2.2.2")}),
              ipc::Variant::Bool(false));
}

namespace
{
// A host whose catalogue lists configurations of the stub plug-in, each in a
// data file of its own that holds its configuration name.
class AutomationCatalogueTest : public AutomationServerTest
{
protected:
    AutomationCatalogueTest() { testkit::WriteFileBytes(catalogue, testkit::ReadFileBytes(EMPTY_CATALOGUE)); }

    // Lists a loadable configuration; returns its data file.
    std::string AddRow(const std::string& router, const std::string& config, const std::string& address,
                       const std::string& hardwareAddress)
    {
        const std::string dataFile = install.DataPath(config + ".stb");
        testkit::WriteFileBytes(dataFile, config + "\n");
        Sqlite(catalogue,
               "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, HWAddr, "
               "IPAddr, ModDate, FileName, Loadable, Selected) values ('" +
                   router + "', '" + config + "', 'Stub Router', '1.0', 'FULL', 0, '" + hardwareAddress +
                   "', '" + address + "', '', '" + dataFile + "', 1, 0)");
        return dataFile;
    }
    // Starts the host through a new object of the current class, with a
    // driver window of this process registered for its notices.
    void Connect()
    {
        RegisterHost();
        ipc::DispatchError error;
        ASSERT_EQ(host.Create(kApplication1, &error), S_OK) << error.description;
        driver = std::make_unique<DriverWindow>(kDriverTitle);
        ASSERT_NE(driver->Handle(), nullptr);
        // The window can be found once this thread is back in its event loop.
        ui::driver::ProcessEvents(100);
        ASSERT_EQ(Call(host, 11, DISPATCH_METHOD, {ipc::Variant::Text(kDriverTitle)}),
                  ipc::Variant::Bool(true));
    }
    DWORD State() { return static_cast<DWORD>(Call(host, 5, DISPATCH_PROPERTYGET, {}).lVal); }
    // The stub's log file; empty before a host has loaded the stub.
    std::string StubLog() const
    {
        const std::string path = install.Path("stub.log");
        return testkit::FileExists(path) ? testkit::ReadFileBytes(path) : std::string();
    }
    static size_t Count(const std::string& text, const std::string& line)
    {
        size_t count = 0;
        for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1))
            count += at == 0 || text[at - 1] == '\n';
        return count;
    }
    static ipc::Variant Text(const std::string& value) { return ipc::Variant::Text(value); }
    static std::string SampleImage()
    {
        const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
        return std::string(source != nullptr ? source : ".") + "/data/sample.srm";
    }

    const std::string catalogue = install.DataPath("browser.mdb");
    ipc::DispatchClient host;
    std::unique_ptr<DriverWindow> driver;
};

} // namespace

TEST_F(AutomationCatalogueTest, TheStateWordFollowsAPlainScriptToItsEnd)
{
    AddRow("R1", "Main", "10.1.1.1", "00-00-00-00-00-01");
    // The script runs until the test lets it end.
    const std::string endFile = install.Path("script.end");
    testkit::ScopedEnvironment scriptTime{"ROUTERCONFIG_STUB_SCRIPT_MS", "20"};
    testkit::ScopedEnvironment scriptEnd{"ROUTERCONFIG_STUB_SCRIPT_END_FILE", endFile.c_str()};
    Connect();
    const std::string image = install.Path("main.img");

    EXPECT_EQ(Call(host, 8, DISPATCH_METHOD,
                   {Text("fetch.scp"), Text(""), Text(image), Text("10.1.1.1"), Text("")}),
              ipc::Variant::Bool(true));
    // Running, operation 1 (script), status the plug-in's automatic-script state.
    EXPECT_EQ(State(), 0x80010007u);
    EXPECT_EQ(Call(host, 4, DISPATCH_PROPERTYGET, {}), ipc::Variant::Bool(true));
    EXPECT_EQ(Call(host, 1, DISPATCH_PROPERTYGET, {}), Text("Main"));
    EXPECT_EQ(Call(host, 3, DISPATCH_PROPERTYGET, {}), Text("10.1.1.1"));
    EXPECT_TRUE(testkit::FileExists(image));
    // The configuration was not open: it is opened without a window for the
    // script, and the plug-in gets option 1 as FALSE.
    EXPECT_EQ(Count(StubLog(), "script:ScriptRouterEx fetch.scp||" + image + "|010"), 1u) << StubLog();
    ASSERT_TRUE(WaitFor([] { return DriverWindow::Notices().size() == 1; }));

    // The plug-in reports the end; the word keeps the operation, the status
    // follows the plug-in, and the driver is told once.
    testkit::WriteFileBytes(endFile, "");
    ASSERT_TRUE(WaitFor([] { return DriverWindow::Notices().size() == 2; }, 60000)) << StubLog();
    EXPECT_EQ(State(), 0x00010000u);
    EXPECT_EQ(Call(host, 4, DISPATCH_PROPERTYGET, {}), ipc::Variant::Bool(false));
    EXPECT_EQ(Count(StubLog(), "script:ended"), 1u);
    EXPECT_EQ(DriverWindow::Notices(), (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}, {0, 0}}));
    // A conversion of the fetched image may follow now the script has ended.
    EXPECT_EQ(Call(host, 15, DISPATCH_METHOD, {Text(image), Text(install.Path("main.txt"))}),
              ipc::Variant::Bool(true));
    EXPECT_EQ(State(), 0x00020003u);
}

TEST_F(AutomationCatalogueTest, EditingAnOpenConfigurationOnlyShowsItAndAnotherIsRefused)
{
    const std::string mainFile = AddRow("R1", "Main", "10.1.1.1", "00-00-00-00-00-01");
    const std::string spareFile = AddRow("R2", "Spare", "10.1.1.2", "00-00-00-00-00-02");
    Connect();
    Call(host, 6, DISPATCH_METHOD, {ipc::Variant::Bool(true)});

    EXPECT_EQ(Call(host, 13, DISPATCH_METHOD, {Text("10.1.1.1")}), ipc::Variant::Bool(true));
    ASSERT_TRUE(WaitFor([] { return DriverWindow::Notices().size() == 1; }));
    EXPECT_EQ(State(), 0x00030000u);
    // A conversion changes the word without a notice, so that a notice from
    // the edits below would carry a new word and be posted.
    EXPECT_EQ(Call(host, 15, DISPATCH_METHOD, {Text(SampleImage()), Text(install.Path("sample.txt"))}),
              ipc::Variant::Bool(true));

    // Open already: its window is activated, nothing opened again, no notice.
    EXPECT_EQ(Call(host, 13, DISPATCH_METHOD, {Text("10.1.1.1")}), ipc::Variant::Bool(true));
    // Another configuration while this one's document is open: refused, and
    // it stays current.
    EXPECT_EQ(Call(host, 13, DISPATCH_METHOD, {Text("10.1.1.2")}), ipc::Variant::Bool(false));
    EXPECT_EQ(Call(host, 1, DISPATCH_PROPERTYGET, {}), Text("Main"));
    EXPECT_EQ(Count(StubLog(), "wdl:Open " + mainFile), 1u) << StubLog();
    EXPECT_EQ(Count(StubLog(), "wdl:Open " + spareFile), 0u) << StubLog();

    // The host's own change message is posted with its values: it is the
    // first notice since the edit, as the edits above posted none. (The
    // edited configuration's window is the active one, and names the host.)
    HWND hostWindow = FindHostWindow({"Main.stb", "Browser"});
    ASSERT_NE(hostWindow, nullptr);
    ::PostMessage(hostWindow, DriverWindow::ChangeMessage(), 7, 8);
    ASSERT_TRUE(WaitFor([] { return DriverWindow::Notices().size() >= 2; }));
    EXPECT_EQ(DriverWindow::Notices(), (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}, {7, 8}}));
    EXPECT_EQ(State(), 0x00020003u);

    // Once the edited configuration is closed, the other one can be edited.
    Call(host, 12, DISPATCH_METHOD, {});
    EXPECT_EQ(Call(host, 13, DISPATCH_METHOD, {Text("10.1.1.2")}), ipc::Variant::Bool(true));
    EXPECT_EQ(Call(host, 1, DISPATCH_PROPERTYGET, {}), Text("Spare"));
    EXPECT_EQ(State(), 0x00030000u);
}

TEST_F(AutomationCatalogueTest, ClosingTheEditedConfigurationEndsTheEdit)
{
    const std::string mainFile = AddRow("R1", "Main", "10.1.1.1", "00-00-00-00-00-01");
    Connect();
    Call(host, 6, DISPATCH_METHOD, {ipc::Variant::Bool(true)});
    EXPECT_EQ(Call(host, 13, DISPATCH_METHOD, {Text("10.1.1.1")}), ipc::Variant::Bool(true));
    ASSERT_TRUE(WaitFor([] { return DriverWindow::Notices().size() == 1; }));
    EXPECT_EQ(State(), 0x00030000u);

    // The user closes the configuration's window: the next look at the state
    // finds the document gone and ends the edit, with one notice.
    HWND hostWindow = FindHostWindow({"Main.stb"});
    ASSERT_NE(hostWindow, nullptr);
    ::PostMessage(hostWindow, WM_COMMAND, ID_FILE_CLOSE, 0);
    ASSERT_TRUE(WaitFor([&] { return State() == 0; }));
    ASSERT_TRUE(WaitFor([] { return DriverWindow::Notices().size() == 2; }));
    EXPECT_EQ(DriverWindow::Notices().back(), (std::pair<WPARAM, LPARAM>{0, 0}));
    // The configuration stays current, now as its catalogue row.
    EXPECT_EQ(Call(host, 1, DISPATCH_PROPERTYGET, {}), Text("Main"));
    EXPECT_EQ(Call(host, 3, DISPATCH_PROPERTYGET, {}), Text("10.1.1.1"));
    EXPECT_EQ(Count(StubLog(), "wdl:Open " + mainFile), 1u) << StubLog();
}

TEST_F(AutomationCatalogueTest, ThePanelsBootpAnswerLoadsTheRouterThroughCmdlink0)
{
    AddRow("R1", "Main", "10.1.1.1", "00-00-00-00-00-01");
    RegisterHost();
    // The panel serves BOOTP on a free loopback port and runs the real
    // cmdlink0 for a router whose load its answer starts.
    const std::string panelDirectory = install.Path("panel");
    ::mkdir(panelDirectory.c_str(), 0700);
    const std::string ini = panelDirectory + "/BOOTP.INI";
    const unsigned short serverPort = paneltest::FreeUdpPort();
    const struct
    {
        const char* section;
        const char* key;
        std::string value;
    } settings[] = {
        {"Server", "BOOTPServerPort", std::to_string(serverPort)},
        {"Server", "BOOTPClientPort", std::to_string(paneltest::FreeUdpPort())},
        {"Server", "broadcast", "0"},
        {"Logging", "Enabled", "1"},
        {"BOOTP Clients", "08-00-2B-12-34-56", "127.0.0.5,config"},
        {"Files", "127.0.0.5.config", panelDirectory + "/R1.wdl.SRM"},
        {"Ambrel Routers", "127.0.0.5", "R1,Main"},
    };
    for (const auto& setting : settings)
        WritePrivateProfileString(setting.section, setting.key, setting.value.c_str(), ini.c_str());
    testkit::TemporaryInstall::SetMachineString(LOADERPANEL_KEY, "InstallPath", panelDirectory);
    testkit::TemporaryInstall::SetMachineString(LOADERPANEL_KEY, "LoadClientProgram", CMDLINK0_PROGRAM);

    testkit::ChildProcess panel({LOADERPANEL_PROGRAM, "/notftp"});
    ASSERT_TRUE(WaitFor([] { return ::FindWindow(NULL, LOADERPANEL_TITLE) != NULL; }, 30000));
    ASSERT_TRUE(WaitFor([&] { return paneltest::UdpPortBound(serverPort); }, 30000));
    ASSERT_TRUE(paneltest::SendBootpRequest(serverPort));

    // cmdlink0 starts the host, whose catalogue has the stub load the row.
    EXPECT_TRUE(WaitFor([&] { return Count(StubLog(), "wdl:LoadRouter R1 Main") == 1; }, 60000)) << StubLog();
    EXPECT_NE(testkit::ReadFileBytes(panelDirectory + "/BOOTP.LOG")
                  .find("Invoking Orrindel Router Configurator to complete load"),
              std::string::npos);
}
