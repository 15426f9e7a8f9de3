// The automation server in a running host: registration of both classes,
// calls from another process, notices to a driver window of another process,
// and the automation clients cmdlink1 and cmdlink0 against it.
#include "cfgdesk/hostregistry.h"
#include "platform/ipc/ipc.h"
#include "platform/win/registry.h"
#include "platform/win/system.h"
#include "testing/gui_fixture.h"
#include "testing/run_program.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
const char kApplication1[] = "OrrindelRouterConfig.Application.1";
const char kApplication0[] = "OrrindelRouterConfig.Application.0";
const char kDriverTitle[] = "Automation Test Driver";

std::vector<std::pair<WPARAM, LPARAM>> g_notices;
UINT g_changeMessage = 0;

LRESULT DriverWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_changeMessage)
    {
        g_notices.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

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
        testkit::TemporaryInstall::SetMachineString(kWendleKey, "ImageName",
                                                    std::string(STUB_PLUGIN_DIR) + "/stub_wdl.so");
        g_changeMessage = ::RegisterWindowMessage("WM_QRV_OLEAPP_CHANGE");
        g_notices.clear();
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
    ipc::EnableWindowSharing();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DriverWindowProc;
    windowClass.lpszClassName = "AutomationTestDriver";
    ::RegisterClass(&windowClass);
    HWND driver = ::CreateWindowEx(0, "AutomationTestDriver", kDriverTitle, WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                                   NULL, NULL, NULL, NULL);
    ASSERT_NE(driver, nullptr);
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
    EXPECT_TRUE(g_notices.empty());
    // The host's own change message reaches every object: the status client
    // posts the changed word once, with the message's values.
    Call(current, 6, DISPATCH_METHOD, {ipc::Variant::Bool(true)});
    HWND host = NULL;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (const char* title :
                 {"Orrindel Router Configurator - Browser", "Orrindel Router Configurator - Untitled",
                  "Orrindel Router Configurator"})
                if ((host = ::FindWindow(NULL, title)) != NULL)
                    return true;
            return false;
        },
        5000));
    ::PostMessage(host, g_changeMessage, 7, 8);
    ::PostMessage(host, g_changeMessage, 9, 10);
    EXPECT_TRUE(WaitFor([] { return !g_notices.empty(); }, 5000));
    ui::driver::ProcessEvents(200);
    EXPECT_EQ(g_notices, (std::vector<std::pair<WPARAM, LPARAM>>{{7, 8}}));
    EXPECT_EQ(Call(current, 5, DISPATCH_PROPERTYGET, {}), ipc::Variant::Long(0x00020003));
    // Closing the current configuration starts the word afresh: one more notice.
    Call(current, 12, DISPATCH_METHOD, {});
    EXPECT_TRUE(WaitFor([] { return g_notices.size() == 2; }, 5000));
    EXPECT_EQ(Call(current, 5, DISPATCH_PROPERTYGET, {}), ipc::Variant::Long(0));
    ::DestroyWindow(driver);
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
