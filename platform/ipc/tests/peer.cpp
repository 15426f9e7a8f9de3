// The second process of the inter-process tests.
//
//   ipc_peer window <title>        a window with that title until WM_CLOSE
//   ipc_peer /Automation           the "Test.Application.1" server, started on demand
//   ipc_peer client <ProgID>       creates an object, prints "created <server pid>", waits to be killed
//   ipc_peer stranger <socket>     connects as the user nobody (run as root); exit 0 when refused
#include "platform/ipc/ipc.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <iostream>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/fsuid.h>
#include <thread>
#include <unistd.h>

namespace
{
// ---- window

UINT addMessage = 0;
UINT orderMessage = 0;
UINT checkMessage = 0;
UINT stallMessage = 0;
LONG_PTR nextExpected = 1;
bool outOfOrder = false;
LONG_PTR total = 0;

LRESULT TestWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == addMessage)
        return total += static_cast<LONG_PTR>(wParam);
    if (message == orderMessage)
    {
        if (lParam != nextExpected)
            outOfOrder = true;
        nextExpected = lParam + 1;
        return 0;
    }
    if (message == checkMessage)
        return outOfOrder ? -1 : nextExpected - 1;
    if (message == stallMessage)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(wParam));
        return 1;
    }
    if (message == WM_USER + 1)
        return static_cast<LRESULT>(wParam) * static_cast<LRESULT>(lParam);
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

int RunWindow(const char* title)
{
    addMessage = RegisterWindowMessage("IPC_TEST_ADD");
    orderMessage = RegisterWindowMessage("IPC_TEST_ORDER");
    checkMessage = RegisterWindowMessage("IPC_TEST_CHECK");
    stallMessage = RegisterWindowMessage("IPC_TEST_STALL");
    ipc::EnableWindowSharing();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.lpszClassName = "IpcTestWindow";
    RegisterClass(&windowClass);
    if (!CreateWindow("IpcTestWindow", title, WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                      nullptr))
        return 2;
    return QCoreApplication::exec();
}

// ---- automation server

const char* kTestClsid = "{5E0D7C41-2B8A-4F61-9C3E-7A1D2B3C4E5F}";
int liveObjects = 0;

class TestApplication : public ipc::DispatchTarget
{
public:
    TestApplication() { ++liveObjects; }
    ~TestApplication() override
    {
        if (--liveObjects == 0)
            QCoreApplication::quit(); // started for automation: ends with its last object
    }

    HRESULT GetIdOfName(const std::string& name, DISPID& id) override
    {
        static const char* const names[] = {"Add", "Echo", "ProcessId", "Visible", "Fail"};
        for (DISPID index = 0; index < 5; ++index)
            if (strcasecmp(name.c_str(), names[index]) == 0)
            {
                id = index + 1;
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT Invoke(DISPID id, WORD flags, const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                   ipc::DispatchError& error) override
    {
        switch (id)
        {
        case 1:
            if (arguments.size() != 2)
                return DISP_E_BADPARAMCOUNT;
            if (arguments[0].vt != VT_I4 || arguments[1].vt != VT_I4)
                return DISP_E_TYPEMISMATCH;
            result = ipc::Variant::Long(arguments[0].lVal + arguments[1].lVal);
            return S_OK;
        case 2:
            if (arguments.size() != 1)
                return DISP_E_BADPARAMCOUNT;
            result = ipc::Variant::Text(arguments[0].bstrVal);
            return S_OK;
        case 3:
            if (flags & DISPATCH_PROPERTYPUT)
            {
                error.source = "Test.Application.1";
                error.description = "Setting this property is not supported.";
                return DISP_E_EXCEPTION;
            }
            result = ipc::Variant::Long(static_cast<LONG>(::getpid()));
            return S_OK;
        case 4:
            if (flags & DISPATCH_PROPERTYPUT)
            {
                if (arguments.size() != 1 || arguments[0].vt != VT_BOOL)
                    return DISP_E_TYPEMISMATCH;
                m_visible = arguments[0].boolVal;
                return S_OK;
            }
            result = ipc::Variant::Bool(m_visible);
            return S_OK;
        case 5:
            error.source = "Test.Application.1";
            error.description = "It failed";
            return DISP_E_EXCEPTION;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    bool m_visible = false;
};

int RunServer()
{
    CLSID clsid{};
    ipc::ClsidFromString(kTestClsid, clsid);
    DWORD registration = ipc::RegisterClassObject(clsid, [] { return std::make_unique<TestApplication>(); });
    if (registration == 0)
        return GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 2;
    int result = QCoreApplication::exec();
    ipc::RevokeClassObject(registration);
    return result;
}

// ---- clients

int RunClient(const char* progId)
{
    ipc::DispatchClient client;
    ipc::DispatchError error;
    if (FAILED(client.Create(progId, &error)))
    {
        std::cerr << error.description << '\n';
        return 2;
    }
    std::cout << "created " << client.GetServerProcessId() << std::endl;
    if (const char* marker = std::getenv("IPC_PEER_CREATED"))
        std::fclose(std::fopen(marker, "w")); // tells the test the object exists
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

int RunStranger(const char* socketName)
{
    std::string path;
    if (!ipc::GetSocketPath(socketName, path) || path.size() >= sizeof(sockaddr_un::sun_path))
        return 3;
    // Real and saved user stay root, so the file-system user can be root
    // again: the socket's directory lets us in, and only the server's check of
    // the peer (which sees the effective user) stands in the way.
    passwd* nobody = getpwnam("nobody");
    if (!nobody || setresgid(static_cast<gid_t>(-1), nobody->pw_gid, 0) != 0 ||
        setresuid(0, nobody->pw_uid, 0) != 0)
        return 3;
    setfsuid(0);
    setfsgid(0);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 4; // not even reached: the test proves nothing
    const char ping[] = {1, 0, 0, 0, static_cast<char>(ipc::kFramePing)};
    if (::send(fd, ping, sizeof ping, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof ping))
        return 0; // already closed
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 5000) <= 0)
        return 5; // neither answered nor closed
    char answer[16];
    return ::recv(fd, answer, sizeof answer, 0) <= 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "/Automation") == 0)
        return RunServer();
    if (argc >= 3 && std::strcmp(argv[1], "window") == 0)
        return RunWindow(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "client") == 0)
        return RunClient(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "stranger") == 0)
        // Ended without the exit handlers: the leak checker of the sanitizer
        // build cannot run in a process whose effective user changed.
        std::_Exit(RunStranger(argv[2]));
    std::cerr << "usage: ipc_peer window TITLE | /Automation | client PROGID | stranger SOCKET\n";
    return 1;
}
