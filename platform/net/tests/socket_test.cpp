// Socket notification, error codes, local addresses and IP_PKTINFO on loopback.
#include "platform/net/net.h"
#include "testing/event_pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{
using testkit::PumpFor;
using testkit::PumpUntil;

DWORD Address(const char* text)
{
    // The result is in network byte order, the same form as sin_addr.s_addr, so it compares
    // directly with socket fields.
    return inet_addr(text);
}

// A UDP socket bound to address:port (0 for any port).
SOCKET BoundSocket(const char* address, unsigned short port = 0)
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = Address(address);
    // Port 0 lets the system choose a free port; LocalName reads it back.
    local.sin_port = htons(port);
    // On failure the socket is closed and INVALID_SOCKET is returned, which the fixture's asserts
    // catch.
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// Returns the bound address and port, including a port the system chose; a failed call leaves the
// struct zeroed.
sockaddr_in LocalName(SOCKET s)
{
    sockaddr_in name{};
    socklen_t length = sizeof name;
    getsockname(s, reinterpret_cast<sockaddr*>(&name), &length);
    return name;
}

void SendTo(SOCKET from, const sockaddr_in& to, const char* text)
{
    // The terminating null byte is not sent: "one" goes out as three bytes.
    sendto(from, text, strlen(text), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Message number that WSAAsyncSelect posts to the test window for socket events.
constexpr UINT socketMessage = WM_USER + 1;

// One socket notification: wParam carries the socket, and lParam packs the event and error read
// with WSAGETSELECTEVENT and WSAGETSELECTERROR.
struct Notification
{
    WPARAM socket;
    LPARAM lParam;
};

std::vector<Notification> notifications;
// When true, the procedure reads one datagram for each notification, so every message consumes the
// datagram it announced.
bool readOnNotify = true;

// Logs only socketMessage; every other message, creation and destruction included, goes to
// DefWindowProc.
LRESULT CALLBACK_SocketProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != socketMessage)
        return DefWindowProc(hWnd, message, wParam, lParam);
    notifications.push_back({wParam, lParam});
    if (readOnNotify)
    {
        char buffer[64];
        recv(static_cast<SOCKET>(wParam), buffer, sizeof buffer, 0);
    }
    return 0;
}

class SocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        notifications.clear();
        readOnNotify = true;
        WSADATA data;
        // Version 1.1 is requested; WinsockTest shows that 3.0 is refused.
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = CALLBACK_SocketProc;
        windowClass.lpszClassName = "NetSocketWindow";
        // TearDown unregisters the class, so each test registers it anew.
        RegisterClass(&windowClass);
        // A zero style makes the window top-level and hidden.
        window = CreateWindow("NetSocketWindow", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Both sockets bind to loopback on ports the system chooses; tests address the receiver
        // through LocalName.
        receiver = BoundSocket("127.0.0.1");
        sender = BoundSocket("127.0.0.1");
        ASSERT_NE(receiver, INVALID_SOCKET);
        ASSERT_NE(sender, INVALID_SOCKET);
    }
    void TearDown() override
    {
        // The sockets are closed before WSACleanup ends the session that SetUp started.
        closesocket(receiver);
        closesocket(sender);
        DestroyWindow(window);
        UnregisterClass("NetSocketWindow", nullptr);
        WSACleanup();
    }

    HWND window = nullptr;
    SOCKET receiver = INVALID_SOCKET;
    SOCKET sender = INVALID_SOCKET;
};

TEST_F(SocketTest, EachDatagramBecomesAMessageWithTheSocket)
{
    // Only FD_READ is selected, so the two datagrams should bring one notification each.
    ASSERT_EQ(WSAAsyncSelect(receiver, window, socketMessage, FD_READ), 0);
    SendTo(sender, LocalName(receiver), "one");
    SendTo(sender, LocalName(receiver), "two");
    ASSERT_TRUE(PumpUntil([] { return notifications.size() == 2; }));
    EXPECT_EQ(notifications[0].socket, static_cast<WPARAM>(receiver));
    EXPECT_EQ(WSAGETSELECTEVENT(notifications[0].lParam), FD_READ);
    EXPECT_EQ(WSAGETSELECTERROR(notifications[0].lParam), 0);
    // Pumping on after both have arrived checks that no extra notification follows once the reads
    // have emptied the socket.
    PumpFor(20);
    EXPECT_EQ(notifications.size(), 2u);
}

TEST_F(SocketTest, SelectedSocketIsNonBlocking)
{
    // Selection puts the socket into non-blocking mode, so a recv with no data fails at once with
    // WSAEWOULDBLOCK instead of waiting.
    ASSERT_EQ(WSAAsyncSelect(receiver, window, socketMessage, FD_READ), 0);
    char buffer[8];
    EXPECT_EQ(recv(receiver, buffer, sizeof buffer, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(SocketTest, NotificationOffStopsMessagesAndOnResumesThem)
{
    ASSERT_EQ(WSAAsyncSelect(receiver, window, socketMessage, FD_READ), 0);
    // A zero message and a zero event mask turn notification off for the socket.
    ASSERT_EQ(WSAAsyncSelect(receiver, window, 0, 0), 0);
    // The datagram stays queued in the socket while no notification is selected.
    SendTo(sender, LocalName(receiver), "waiting");
    PumpFor(30);
    EXPECT_TRUE(notifications.empty());
    // Selecting again reports the datagram already waiting, giving one notification without any
    // new send.
    ASSERT_EQ(WSAAsyncSelect(receiver, window, socketMessage, FD_READ), 0);
    ASSERT_TRUE(PumpUntil([] { return notifications.size() == 1; }));
}

TEST_F(SocketTest, ClosedSocketGetsNoMoreMessages)
{
    ASSERT_EQ(WSAAsyncSelect(receiver, window, socketMessage, FD_READ), 0);
    sockaddr_in to = LocalName(receiver);
    closesocket(receiver);
    receiver = BoundSocket("127.0.0.1");
    // The datagram goes to the closed socket's address, so no message may reach the window.
    SendTo(sender, to, "lost");
    PumpFor(30);
    EXPECT_TRUE(notifications.empty());
}

TEST_F(SocketTest, NotificationForADestroyedWindowIsDropped)
{
    ASSERT_EQ(WSAAsyncSelect(receiver, window, socketMessage, FD_READ), 0);
    // The socket is still selected for a window that no longer exists; its notification must be
    // dropped.
    DestroyWindow(window);
    SendTo(sender, LocalName(receiver), "nobody");
    PumpFor(30);
    EXPECT_TRUE(notifications.empty());
    // The earlier datagram is still unread, so selecting it for the new window produces exactly
    // one notification.
    window = CreateWindow("NetSocketWindow", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(WSAAsyncSelect(receiver, window, socketMessage, FD_READ), 0);
    ASSERT_TRUE(PumpUntil([] { return notifications.size() == 1; }));
}

// A stream socket connecting to 127.0.0.1:port without blocking.
SOCKET StartConnect(unsigned short port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    // Non-blocking, so connect returns at once and its outcome arrives later as FD_CONNECT.
    fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = Address("127.0.0.1");
    to.sin_port = htons(port);
    // The result is ignored: a non-blocking connect normally reports that it is still in progress.
    connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to);
    return s;
}

// Listening stream socket on loopback with a port the system chooses; a backlog of 1 is enough for
// the single client.
SOCKET Listener()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = Address("127.0.0.1");
    bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    listen(s, 1);
    return s;
}

// Event codes of all notifications in arrival order, without their error parts.
std::vector<WORD> Events()
{
    std::vector<WORD> events;
    for (const Notification& notification : notifications)
        events.push_back(WSAGETSELECTEVENT(notification.lParam));
    return events;
}

TEST_F(SocketTest, StreamReportsConnectDataAndThePeersCloseInOrder)
{
    SOCKET listener = Listener();
    // The port is turned back to host order because StartConnect applies htons itself.
    SOCKET client = StartConnect(ntohs(LocalName(listener).sin_port));
    ASSERT_EQ(WSAAsyncSelect(client, window, socketMessage, FD_CONNECT | FD_READ | FD_CLOSE), 0);
    // The connect started above lets accept return the server side of the connection.
    SOCKET peer = accept(listener, nullptr, nullptr);
    ASSERT_NE(peer, INVALID_SOCKET);
    ASSERT_TRUE(PumpUntil([] { return notifications.size() == 1; }));
    EXPECT_EQ(WSAGETSELECTEVENT(notifications[0].lParam), FD_CONNECT);
    EXPECT_EQ(WSAGETSELECTERROR(notifications[0].lParam), 0);

    // Sending data and then closing the peer makes the client see data and then end of stream,
    // which must arrive as FD_READ followed by FD_CLOSE.
    ASSERT_EQ(send(peer, "data", 4, 0), 4);
    ::close(peer);
    ASSERT_TRUE(PumpUntil([] { return notifications.size() == 3; }));
    // Pumping on checks that no further events follow the close.
    PumpFor(30);
    EXPECT_EQ(Events(), (std::vector<WORD>{FD_CONNECT, FD_READ, FD_CLOSE}));
    // Error 0 on FD_CLOSE marks an orderly shutdown by the peer.
    EXPECT_EQ(WSAGETSELECTERROR(notifications[2].lParam), 0);
    closesocket(client);
    closesocket(listener);
}

TEST_F(SocketTest, RefusedConnectionIsReportedWithItsError)
{
    SOCKET listener = Listener();
    unsigned short port = ntohs(LocalName(listener).sin_port);
    // Closing the listener leaves a port where nobody listens, so the connect is refused.
    closesocket(listener);
    SOCKET client = StartConnect(port);
    ASSERT_EQ(WSAAsyncSelect(client, window, socketMessage, FD_CONNECT | FD_READ | FD_CLOSE), 0);
    ASSERT_TRUE(PumpUntil([] { return !notifications.empty(); }));
    PumpFor(30);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(WSAGETSELECTEVENT(notifications[0].lParam), FD_CONNECT);
    // The refusal arrives as a single FD_CONNECT carrying WSAECONNREFUSED, with nothing after it.
    EXPECT_EQ(WSAGETSELECTERROR(notifications[0].lParam), WSAECONNREFUSED);
    closesocket(client);
}

TEST_F(SocketTest, PendingMessagesAreDispatchedWithoutWaiting)
{
    // Queues a notification-shaped message by hand, with 7 in place of a socket; turning reading
    // off keeps the procedure from calling recv on it.
    PostMessage(window, socketMessage, 7, 0);
    readOnNotify = false;
    // Runs the message already queued for this thread without entering the event loop.
    net::DispatchPendingMessages();
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].socket, 7u);
    net::DispatchPendingMessages(); // nothing waits: returns at once
    EXPECT_EQ(notifications.size(), 1u);
}

TEST_F(SocketTest, SelectRefusesOtherEventsAndNonSockets)
{
    // Only the events used above are accepted; FD_WRITE is refused with WSAEINVAL.
    EXPECT_EQ(WSAAsyncSelect(receiver, window, socketMessage, FD_WRITE), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // A null window is refused.
    EXPECT_EQ(WSAAsyncSelect(receiver, nullptr, socketMessage, FD_READ), SOCKET_ERROR);
    // A file descriptor that is not a socket gives WSAENOTSOCK.
    int file = open("/dev/null", O_RDONLY);
    EXPECT_EQ(WSAAsyncSelect(file, window, socketMessage, FD_READ), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    close(file);
}

TEST(WinsockTest, StartupCleanupAndErrorCodes)
{
    WSADATA data;
    // Asking for version 3.0 fails with WSAVERNOTSUPPORTED and starts no session.
    EXPECT_EQ(WSAStartup(MAKEWORD(3, 0), &data), WSAVERNOTSUPPORTED);
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    EXPECT_NE(data.szDescription[0], '\0');
    // Each successful startup takes one cleanup; a second cleanup fails with WSANOTINITIALISED.
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);

    SOCKET first = BoundSocket("127.0.0.1");
    sockaddr_in taken = LocalName(first);
    SOCKET second = socket(AF_INET, SOCK_DGRAM, 0);
    // Binding a second socket to the exact address and port the first holds fails with
    // WSAEADDRINUSE.
    EXPECT_EQ(bind(second, reinterpret_cast<sockaddr*>(&taken), sizeof taken), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    closesocket(first);
    closesocket(second);
}

TEST(NetAddressTest, LoopbackIsALocalAddressAndLocalhostResolves)
{
    std::vector<LocalInterfaceAddress> addresses;
    ASSERT_TRUE(GetLocalInterfaceAddresses(addresses));
    bool loopbackFound = false;
    for (const LocalInterfaceAddress& address : addresses)
        if (address.address == Address("127.0.0.1"))
        {
            loopbackFound = true;
            EXPECT_TRUE(address.loopback);
            EXPECT_NE(address.interfaceIndex, 0u);
            EXPECT_EQ(address.netmask, Address("255.0.0.0"));
        }
    EXPECT_TRUE(loopbackFound);

    std::vector<DWORD> resolved;
    // A dotted address resolves to exactly that one address.
    ASSERT_TRUE(LookupHostAddresses("127.0.0.9", resolved));
    EXPECT_EQ(resolved, std::vector<DWORD>{Address("127.0.0.9")});
    ASSERT_TRUE(LookupHostAddresses("localhost", resolved));
    EXPECT_EQ(resolved.front(), Address("127.0.0.1"));
    EXPECT_FALSE(LookupHostAddresses("", resolved));
}

TEST(NetAddressTest, PacketInfoGivesTheReceivingAddressAndRepliesFromIt)
{
    // The server binds to the any-address so that it also receives datagrams sent to 127.0.0.2.
    SOCKET server = BoundSocket("0.0.0.0");
    SOCKET client = BoundSocket("127.0.0.1");
    // EnablePacketInfo returns 0 on success.
    ASSERT_EQ(EnablePacketInfo(server), 0);
    sockaddr_in to = LocalName(server);
    to.sin_addr.s_addr = Address("127.0.0.2");
    SendTo(client, to, "hello");

    char buffer[16];
    sockaddr_in from{};
    PacketInfo info;
    // Returns the five bytes of "hello" and fills in the sender and the packet info.
    ASSERT_EQ(RecvFromWithPacketInfo(server, buffer, sizeof buffer, &from, &info), 5);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.localAddress, Address("127.0.0.2"));
    EXPECT_EQ(info.headerDestination, Address("127.0.0.2"));
    EXPECT_NE(info.interfaceIndex, 0u);
    EXPECT_EQ(from.sin_addr.s_addr, Address("127.0.0.1"));

    ASSERT_EQ(SendToWithPacketInfo(server, "back", 4, &from, &info), 4);
    sockaddr_in replyFrom{};
    socklen_t length = sizeof replyFrom;
    ASSERT_EQ(recvfrom(client, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&replyFrom), &length),
              4);
    EXPECT_EQ(replyFrom.sin_addr.s_addr, Address("127.0.0.2"));

    // Without the option there is no information.
    SOCKET plain = BoundSocket("127.0.0.1");
    // Without the option on the socket, info.valid stays false, and a null sender pointer is
    // accepted.
    SendTo(client, LocalName(plain), "x");
    ASSERT_EQ(RecvFromWithPacketInfo(plain, buffer, sizeof buffer, nullptr, &info), 1);
    EXPECT_FALSE(info.valid);
    closesocket(plain);
    closesocket(server);
    closesocket(client);
}

} // namespace
