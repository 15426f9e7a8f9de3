// Cross-process round trips: 10,000 SendMessage calls to a window of another
// process and 10,000 automation calls to an object of another process, next
// to a bare Unix-socket ping-pong that moves the same bytes. Prints the times
// and the ratios to the bare exchange. The peers are this program started
// again (--window, /Automation, --echo); the sockets and the registry live in
// a temporary directory.
#include "platform/ipc/ipc.h"
#include "platform/win/win.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int kRoundTrips = 10000;
constexpr const char* kWindowTitle = "Inter-process benchmark window";
constexpr const char* kProgId = "Bench.Application.1";
constexpr const char* kClsid = "{3C5A1E20-7B44-4D0F-A9E1-0B2C3D4E5F61}";

using Clock = std::chrono::steady_clock;

std::string SelfPath()
{
    // The buffer is one byte short of its size, and only `length` bytes are copied, because
    // readlink does not add a terminating null. If readlink fails it returns -1, and the path
    // comes back empty.
    char path[4096];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}

// ---- peers

UINT benchMessage = 0;

LRESULT BenchWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // RunWindow registers benchMessage and SendMessageRoundTrips registers the same name, so both
    // processes compare against the same id. The reply is wParam + lParam; for example, (41, 1)
    // returns 42, which the sender checks as index + 1.
    if (message == benchMessage)
        return static_cast<LRESULT>(wParam + lParam);
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

int RunWindow()
{
    // This runs before CreateWindow so that the procedure never compares against the initial 0
    // while messages arrive.
    benchMessage = RegisterWindowMessage("IPC_BENCH_MESSAGE");
    ipc::EnableWindowSharing();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = BenchWindowProc;
    windowClass.lpszClassName = "IpcBenchWindow";
    RegisterClass(&windowClass);
    // The 1x1 window is never meant to be seen. The parent finds it only through FindWindow on
    // kWindowTitle, so the two titles must stay identical.
    CreateWindow("IpcBenchWindow", kWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                 nullptr);
    // The event loop keeps this peer alive to answer messages until the window is destroyed.
    return QCoreApplication::exec();
}

// This is the automation peer's object. It adds its two Long arguments.
class BenchObject : public ipc::DispatchTarget
{
public:
    // Destroying the object ends RunServer's event loop, so the server process revokes its
    // registration and exits.
    ~BenchObject() override { QCoreApplication::quit(); }
    HRESULT GetIdOfName(const std::string&, DISPID& id) override
    {
        // Every name maps to id 1, the id AutomationCalls invokes directly.
        id = 1;
        return S_OK;
    }
    HRESULT Invoke(DISPID, WORD, const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                   ipc::DispatchError&) override
    {
        // Anything other than two arguments is refused. For example, (7, 1) yields Long 8, which
        // AutomationCalls compares with index + 1.
        if (arguments.size() != 2)
            return DISP_E_BADPARAMCOUNT;
        result = ipc::Variant::Long(arguments[0].lVal + arguments[1].lVal);
        return S_OK;
    }
};

int RunServer()
{
    CLSID clsid{};
    ipc::ClsidFromString(kClsid, clsid);
    DWORD registration = ipc::RegisterClassObject(clsid, [] { return std::make_unique<BenchObject>(); });
    // A zero registration is treated as failure, and the process exits with 2 before entering the
    // loop.
    if (registration == 0)
        return 2;
    int result = QCoreApplication::exec();
    // The registration is revoked only after the loop ends, so it stays valid while a client is
    // served.
    ipc::RevokeClassObject(registration);
    return result;
}

// Answers every request of requestSize bytes with replySize bytes.
int RunEcho(const char* path, size_t requestSize, size_t replySize)
{
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    ::unlink(path); // the socket of the previous measurement
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0)
        return 2;
    // Only one connection is accepted; each echo peer serves exactly one BareRoundTrips call.
    int connection = ::accept(listener, nullptr, nullptr);
    std::string request(requestSize, '\0');
    std::string reply(replySize, 'r');
    for (;;)
    {
        size_t received = 0;
        // A stream socket may split the request, so reads repeat until requestSize bytes have
        // arrived. A count of 0 or less means the parent closed its end, and the peer exits with
        // 0.
        while (received < requestSize)
        {
            ssize_t count = ::recv(connection, request.data() + received, requestSize - received, 0);
            if (count <= 0)
                return 0;
            received += static_cast<size_t>(count);
        }
        // MSG_NOSIGNAL keeps a vanished parent from killing the peer with SIGPIPE. A short or
        // failed send ends the loop instead.
        if (::send(connection, reply.data(), replySize, MSG_NOSIGNAL) != static_cast<ssize_t>(replySize))
            return 0;
    }
}

// ---- measurements

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double BareRoundTrips(const std::string& directory, size_t requestSize, size_t replySize)
{
    std::string path = directory + "/echo.sock";
    HANDLE echo = win::StartProcess(
        {SelfPath(), "--echo", path, std::to_string(requestSize), std::to_string(replySize)});
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    int fd = -1;
    // The peer may not be listening yet, so connect is retried every 5 ms with a new socket each
    // time. Startup stays outside the timed loop.
    for (;;)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            break;
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string request(requestSize, 'q');
    std::string reply(replySize, '\0');
    Clock::time_point start = Clock::now();
    // Each round trip sends the whole request and waits for the whole reply. Only this loop is
    // timed.
    for (int index = 0; index < kRoundTrips; ++index)
    {
        ::send(fd, request.data(), requestSize, MSG_NOSIGNAL);
        size_t received = 0;
        while (received < replySize)
        {
            ssize_t count = ::recv(fd, reply.data() + received, replySize - received, 0);
            if (count <= 0)
                break;
            received += static_cast<size_t>(count);
        }
    }
    double seconds = Seconds(start);
    ::close(fd);
    WaitForSingleObject(echo, 5000);
    CloseHandle(echo);
    return seconds;
}

double SendMessageRoundTrips()
{
    HANDLE peer = win::StartProcess({SelfPath(), "--window"});
    HWND window = nullptr;
    // The peer is polled until it has created its window, and the clock starts only afterwards.
    while (!(window = FindWindow(nullptr, kWindowTitle)))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    UINT message = RegisterWindowMessage("IPC_BENCH_MESSAGE");
    Clock::time_point start = Clock::now();
    for (int index = 0; index < kRoundTrips; ++index)
        if (SendMessage(window, message, static_cast<WPARAM>(index), 1) != index + 1)
        {
            std::fprintf(stderr, "ipc_bench: wrong SendMessage result\n");
            std::exit(1);
        }
    double seconds = Seconds(start);
    // WM_CLOSE is sent after the timing ends, so shutting down the peer is not measured.
    SendMessage(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(peer, 5000);
    CloseHandle(peer);
    return seconds;
}

double AutomationCalls()
{
    ipc::DispatchClient client;
    ipc::DispatchError error;
    // This relies on main having already registered kProgId for this program. main runs RunServer
    // when started with /Automation.
    if (FAILED(client.Create(kProgId, &error)))
    {
        std::fprintf(stderr, "ipc_bench: %s\n", error.description.c_str());
        std::exit(1);
    }
    Clock::time_point start = Clock::now();
    for (int index = 0; index < kRoundTrips; ++index)
    {
        ipc::Variant result;
        if (client.Invoke(1, DISPATCH_METHOD, {ipc::Variant::Long(index), ipc::Variant::Long(1)}, result,
                          error) != S_OK ||
            result.lVal != index + 1)
        {
            std::fprintf(stderr, "ipc_bench: wrong automation result\n");
            std::exit(1);
        }
    }
    return Seconds(start);
}

// The bytes of one SendMessage exchange and of one automation call.
size_t SendRequestBytes()
{
    // With the 17-character message name, the total is 46 bytes.
    return 4 + 1 + 4 + 4 + std::strlen("IPC_BENCH_MESSAGE") + 8 + 8;
}
// 17, 27 and 27 bytes respectively; the bare exchanges move these sizes.
constexpr size_t kSendReplyBytes = 4 + 1 + 4 + 8;
constexpr size_t kInvokeRequestBytes = 4 + 1 + 4 + 2 + 4 + 2 * (2 + 4);
constexpr size_t kInvokeReplyBytes = 4 + 1 + 4 + 2 + 4 + 4 + 4 + 4;
} // namespace

int main(int argc, char** argv)
{
    // The application object exists before the mode dispatch so that every peer mode can run exec.
    QCoreApplication application(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--window") == 0)
        return RunWindow();
    if (argc >= 2 && std::strcmp(argv[1], "/Automation") == 0)
        return RunServer();
    // The echo mode needs a path and two sizes, parsed as decimal.
    if (argc >= 5 && std::strcmp(argv[1], "--echo") == 0)
        return RunEcho(argv[2], std::strtoul(argv[3], nullptr, 10), std::strtoul(argv[4], nullptr, 10));

    // mkdtemp replaces the XXXXXX in place, giving a new directory for each run.
    char directoryTemplate[] = "/tmp/ipc-bench-XXXXXX";
    if (!::mkdtemp(directoryTemplate))
        return 1;
    std::string directory = directoryTemplate;
    ::setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
    ::setenv("ROUTERCONFIG_REGISTRY", (directory + "/registry").c_str(), 1);
    CLSID clsid{};
    ipc::ClsidFromString(kClsid, clsid);
    // Registration precedes the measurements because AutomationCalls creates the object by ProgId.
    ipc::RegisterServer(clsid, kProgId, "Benchmark object", SelfPath());

    // Each bare exchange runs just before its counterpart, with the same byte counts.
    double bareSend = BareRoundTrips(directory, SendRequestBytes(), kSendReplyBytes);
    double send = SendMessageRoundTrips();
    double bareInvoke = BareRoundTrips(directory, kInvokeRequestBytes, kInvokeReplyBytes);
    double invoke = AutomationCalls();

    std::printf("%d round trips each\n", kRoundTrips);
    // Microseconds each are seconds * 1e6 / 10000; for example, 0.5 s gives 50.0 us.
    std::printf("bare Unix socket, SendMessage bytes   %8.3f s  %6.1f us each\n", bareSend,
                bareSend * 1e6 / kRoundTrips);
    std::printf("SendMessage to another process        %8.3f s  %6.1f us each  ratio %.2f\n", send,
                send * 1e6 / kRoundTrips, send / bareSend);
    std::printf("bare Unix socket, automation bytes    %8.3f s  %6.1f us each\n", bareInvoke,
                bareInvoke * 1e6 / kRoundTrips);
    std::printf("automation call to another process    %8.3f s  %6.1f us each  ratio %.2f\n", invoke,
                invoke * 1e6 / kRoundTrips, invoke / bareInvoke);
    std::string cleanup = directory;
    // Removing the directory also removes the socket and the registry.
    std::filesystem::remove_all(cleanup);
    return 0;
}
