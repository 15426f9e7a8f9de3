// The exported functions of the library and its hidden window.
#include "bootserve/bootserve.h"
#include "bootserve/bootpserver.h"
#include "bootserve/serverwnd.h"
#include "bootserve/tftpserver.h"

#include <unistd.h>

namespace
{
// The same name is used to register, create and unregister the window class.
const char windowClassName[] = "bootserve";
} // namespace

// ---------------------------------------------------------------------------
// CServerWindow

LRESULT CServerWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Slot 0 of the window's extra bytes holds the owning object. Deinitialize sets it to 0.
    auto* window = reinterpret_cast<CServerWindow*>(GetWindowLongPtr(hWnd, 0));
    // Messages that arrive before WM_CREATE go to DefWindowProc. The object comes from
    // CreateWindow's last argument and is attached at WM_CREATE.
    if (!window && message == WM_CREATE)
    {
        window = static_cast<CServerWindow*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        SetWindowLongPtr(hWnd, 0, reinterpret_cast<LONG_PTR>(window));
        window->m_hWnd = hWnd;
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
    if (!window)
        return DefWindowProc(hWnd, message, wParam, lParam);
    return window->OnMessage(message, wParam, lParam);
}

LRESULT CServerWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SOCKET_NOTIFY:
        OnSocketNotify(static_cast<SOCKET>(wParam));
        return 0;
    case WM_TIMER:
    {
        CHandlingScope scope;
        // The TFTP server may already have been deleted, and then the message is dropped.
        if (CTftpServer* server = Library().tftpServer.get())
            server->OnTimeout(wParam);
        return 0;
    }
    case WM_TFTP_EVENTS:
    {
        CHandlingScope scope;
        if (CTftpServer* server = Library().tftpServer.get())
            server->DeliverQueued();
        return 0;
    }
    case WM_DESTROY:
        // Ends the message loop, which is why Deinitialize detaches the window before destroying
        // it.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

void CServerWindow::OnSocketNotify(SOCKET s)
{
    CHandlingScope scope;
    ServerLibrary& library = Library();
    // Notification stays off on the bound sockets while a datagram is handled,
    // so that no handler runs inside another.
    if (library.bootpServer)
        library.bootpServer->NotifyOff();
    if (library.tftpServer)
        library.tftpServer->NotifyOff();
    // A socket goes to BOOTP when it is one of BOOTP's bound sockets, and otherwise to TFTP when
    // that server owns it.
    if (library.bootpServer && library.bootpServer->OwnsBoundSocket(s))
        library.bootpServer->HandleDatagram(s);
    else if (library.tftpServer && library.tftpServer->Owns(s))
        library.tftpServer->HandleDatagram(s);
    if (library.bootpServer)
        library.bootpServer->NotifyOn();
    if (library.tftpServer)
        library.tftpServer->NotifyOn();
}

// ---------------------------------------------------------------------------
// Exported functions

BOOL Initialize(HINSTANCE hInstance, ServerEventCallback logCallback, const char* iniPath,
                const char* logPath)
{
    ServerLibrary& library = Library();
    // Calling Initialize again tears the earlier setup down first.
    if (library.initialized)
        Deinitialize();
    // A null iniPath keeps the path set earlier.
    if (iniPath)
        library.iniPath = iniPath;
    library.logPath = logPath ? logPath : "LOADER.LOG";
    library.logFileState = LogFileState::NotOpened;
    library.debug = false;
    // The callback is set only at the end, once every step has succeeded.
    library.logCallback = nullptr;

    WSADATA data;
    // Asks for Windows Sockets 1.1. Any other version is cleaned up and fails.
    int error = WSAStartup(MAKEWORD(1, 1), &data);
    if (error != 0)
    {
        LogText("Windows Sockets API startup error - %d", error);
        return FALSE;
    }
    WriteLogLine(data.szDescription);
    if (data.wVersion != MAKEWORD(1, 1))
    {
        WSACleanup();
        WriteLogLine("Windows Sockets version mismatch - aborting");
        return FALSE;
    }

    WNDCLASS windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = CServerWindow::WindowProc;
    // One LONG_PTR of extra bytes holds the object pointer that WindowProc reads.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = hInstance;
    windowClass.lpszClassName = windowClassName;
    RegisterClass(&windowClass); // already registered by an earlier run is fine

    auto window = std::make_unique<CServerWindow>();
    HWND hWnd =
        CreateWindow(windowClassName, windowClassName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, window.get());
    if (!hWnd)
    {
        WriteLogLine("Cannot create the server window.");
        WSACleanup();
        return FALSE;
    }
    ShowWindow(hWnd, SW_HIDE);
    UpdateWindow(hWnd);
    // Ownership moves to the library only on success. On failure the unique_ptr frees the object.
    library.window = std::move(window);
    library.logCallback = logCallback;
    library.initialized = true;
    return TRUE;
}

BOOL Deinitialize()
{
    ServerLibrary& library = Library();
    // Refuses while a handler is running.
    if (library.handlingDepth > 0)
        return FALSE;
    if (library.logFile >= 0)
        ::close(library.logFile);
    library.logFile = -1;
    library.logFileState = LogFileState::NotOpened;
    // WSANOTINITIALISED is tolerated, so a second Deinitialize goes on with the rest.
    if (WSACleanup() == SOCKET_ERROR && WSAGetLastError() != WSANOTINITIALISED)
        return FALSE;
    // Servers left behind would notify a window that is gone.
    library.tftpServer.reset();
    library.bootpServer.reset();
    if (library.window)
    {
        HWND hWnd = library.window->m_hWnd;
        // Detached first: the window's destroy handling would end the
        // caller's event loop.
        SetWindowLongPtr(hWnd, 0, 0);
        DestroyWindow(hWnd);
        library.window.reset();
    }
    UnregisterClass(windowClassName, nullptr);
    library.logCallback = nullptr;
    library.initialized = false;
    return TRUE;
}

BOOL CreateBOOTPServer()
{
    ServerLibrary& library = Library();
    if (!library.window)
        return FALSE;
    // The previous server goes to ReleaseLater instead of being destroyed here.
    ReleaseLater(std::move(library.bootpServer));
    library.bootpServer = std::make_unique<CBootpServer>(library.window->m_hWnd);
    return TRUE;
}

int StartBOOTPServer(ServerEventCallback callback)
{
    CBootpServer* server = Library().bootpServer.get();
    // Returns 0 when no server has been created.
    return server ? server->Start(callback) : 0;
}

BOOL StopBOOTPServer()
{
    if (CBootpServer* server = Library().bootpServer.get())
        server->Stop();
    return TRUE;
}

BOOL DeleteBOOTPServer()
{
    ServerLibrary& library = Library();
    // Sockets are closed before the server is handed to ReleaseLater.
    if (library.bootpServer)
        library.bootpServer->CloseSockets();
    ReleaseLater(std::move(library.bootpServer));
    return TRUE;
}

BOOL CreateTFTPServer()
{
    ServerLibrary& library = Library();
    if (!library.window)
        return FALSE;
    // Open transfers are closed before the old server is replaced.
    if (library.tftpServer)
        library.tftpServer->CloseAllTransfers();
    ReleaseLater(std::move(library.tftpServer));
    library.tftpServer = std::make_unique<CTftpServer>(library.window->m_hWnd);
    return TRUE;
}

BOOL StartTFTPServer(ServerEventCallback callback)
{
    CTftpServer* server = Library().tftpServer.get();
    return server ? server->Start(callback) : FALSE;
}

BOOL StopTFTPServer()
{
    if (CTftpServer* server = Library().tftpServer.get())
        server->Stop();
    return TRUE;
}

BOOL DeleteTFTPServer()
{
    ServerLibrary& library = Library();
    if (library.tftpServer)
    {
        library.tftpServer->CloseAllTransfers();
        library.tftpServer->CloseSockets();
    }
    ReleaseLater(std::move(library.tftpServer));
    return TRUE;
}

BOOL IsDebugLogEnabled()
{
    return Library().debug ? TRUE : FALSE;
}

void EnableDebugLog(BOOL enable)
{
    ServerLibrary& library = Library();
    // Enabling logs after setting the flag and disabling logs before clearing it, so both messages
    // are written while debug is true.
    if (enable)
    {
        library.debug = true;
        WriteLogLine("Enabling debug log");
    }
    else
    {
        WriteLogLine("Disabling debug log");
        library.debug = false;
    }
}
