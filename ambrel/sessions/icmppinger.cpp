// The ICMP pinger.
#include "ambrel/sessions/icmppinger.h"

#include "ambrel/sessions/scriptresource.h"
#include "platform/net/netaddr.h"
#include "platform/net/winsock.h"
#include "platform/ui/ui.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace
{
// One echo request: 32 data bytes of 0xAA.
constexpr WORD kEchoDataSize = 32;
constexpr BYTE kEchoDataByte = 0xAA;

// The wait cursor of the application while an echo blocks the thread.
class CEchoWaitCursor
{
public:
    // AfxGetApp can give NULL when no application object exists; the destructor tests the same
    // saved pointer, so BeginWaitCursor and EndWaitCursor stay paired for each scope.
    CEchoWaitCursor() : m_pApp(AfxGetApp())
    {
        if (m_pApp != NULL)
            m_pApp->BeginWaitCursor();
    }
    ~CEchoWaitCursor()
    {
        if (m_pApp != NULL)
            m_pApp->EndWaitCursor();
    }
    CEchoWaitCursor(const CEchoWaitCursor&) = delete;
    CEchoWaitCursor& operator=(const CEchoWaitCursor&) = delete;

private:
    CWinApp* m_pApp;
};
} // namespace

// Starts Winsock, then opens the echo facility; a failure at either step leaves m_bReady FALSE
// with a state below ICMP_PINGER_ECHO_FAILED, so IsUnavailable is TRUE and SendEcho only returns
// that state.
CIcmpPinger::CIcmpPinger()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0)
    {
        m_dwLastError = static_cast<DWORD>(WSAGetLastError());
        m_nState = ICMP_PINGER_NO_SOCKETS;
        return;
    }
    m_bSocketsStarted = TRUE;
    m_pEcho = CreateIcmpEcho();
    if (m_pEcho == nullptr || !m_pEcho->Open())
    {
        // A NULL echo object has no system error to read, so ENOSYS is recorded; Winsock is
        // cleaned up here because the destructor only does so while m_bSocketsStarted is TRUE.
        m_dwLastError = m_pEcho != nullptr ? static_cast<DWORD>(m_pEcho->GetSystemError()) : ENOSYS;
        m_pEcho.reset();
        WSACleanup();
        m_bSocketsStarted = FALSE;
        m_nState = ICMP_PINGER_NO_SOCKET;
        return;
    }
    m_bReady = TRUE;
    m_nState = ICMP_PINGER_REPLY;
}

// The echo object is destroyed before WSACleanup, while Winsock is still started.
CIcmpPinger::~CIcmpPinger()
{
    m_pEcho.reset();
    if (m_bSocketsStarted)
        WSACleanup();
}

// Every path past the readiness check stores its outcome in m_nState and returns it, setting
// m_dwLastError on each failure; pRoundTrip and pTtl are written only on a reply, but pAddress as
// soon as the host is resolved.
int CIcmpPinger::SendEcho(LPCTSTR lpszHost, DWORD dwTimeout, CString* pAddress, DWORD* pRoundTrip, BYTE* pTtl)
{
    if (!m_bReady)
        return m_nState;
    // A dotted address as it stands, else the first IPv4 address of the name.
    in_addr parsed{};
    DWORD address = 0;
    if (lpszHost != NULL && inet_aton(lpszHost, &parsed) != 0)
        address = parsed.s_addr;
    else
    {
        std::vector<DWORD> addresses;
        if (lpszHost == NULL || !LookupHostAddresses(lpszHost, addresses))
        {
            m_dwLastError = static_cast<DWORD>(WSAHOST_NOT_FOUND);
            return m_nState = ICMP_PINGER_NOT_RESOLVED;
        }
        // Only the first resolved address is pinged; it also goes into parsed so inet_ntoa can
        // format it for pAddress.
        address = addresses.front();
        parsed.s_addr = address;
    }
    if (pAddress != NULL)
        *pAddress = inet_ntoa(parsed);

    // Each request carries kEchoDataSize copies of kEchoDataByte, refilled before every echo.
    BYTE data[kEchoDataSize];
    std::memset(data, kEchoDataByte, sizeof data);
    IcmpEchoReply reply;
    const int outcome = m_pEcho->SendEcho(address, data, kEchoDataSize, dwTimeout, reply);
    if (outcome == ICMP_ECHO_TIMED_OUT)
    {
        m_dwLastError = IP_REQ_TIMED_OUT;
        return m_nState = ICMP_PINGER_NO_ANSWER;
    }
    if (outcome != ICMP_ECHO_ANSWERED)
    {
        m_dwLastError = static_cast<DWORD>(m_pEcho->GetSystemError());
        return m_nState = ICMP_PINGER_ECHO_FAILED;
    }
    // Unreachable, time exceeded and empty replies are no answer.
    if (reply.status != IP_SUCCESS || reply.dataSize == 0)
    {
        // m_dwLastError then holds the reply's status rather than a socket error.
        m_dwLastError = reply.status;
        return m_nState = ICMP_PINGER_NO_ANSWER;
    }
    if (pRoundTrip != NULL)
        *pRoundTrip = reply.roundTripTime;
    if (pTtl != NULL)
        *pTtl = reply.ttl;
    return m_nState = ICMP_PINGER_REPLY;
}

// Attempts are nRetries + 1, a negative count giving one: with nRetries 2 up to three echoes go
// out. Only ICMP_PINGER_NO_ANSWER (0) leads to another attempt; a negative state, such as an
// unresolved host, ends at once, and the wait cursor is shown only during each echo.
BOOL CIcmpPinger::Ping(LPCTSTR lpszHost, DWORD dwTimeout, int nRetries)
{
    for (int attempt = 0; attempt <= (nRetries < 0 ? 0 : nRetries); ++attempt)
    {
        int result;
        {
            CEchoWaitCursor waiting;
            result = SendEcho(lpszHost, dwTimeout, NULL, NULL, NULL);
        }
        if (result == ICMP_PINGER_REPLY)
            return TRUE;
        if (result < 0)
            return FALSE;
    }
    return FALSE;
}

// The permission text is picked only for a failed echo open whose error is EACCES or EPERM; any
// other unavailable state gets the general text with the same error's strerror.
CString CIcmpPinger::GetUnavailableText() const
{
    if (!IsUnavailable())
        return CString();
    const int error = static_cast<int>(m_dwLastError);
    CString text;
    if (m_nState == ICMP_PINGER_NO_SOCKET && (error == EACCES || error == EPERM))
        text.Format(SessionString(IDS_ICMP_NOT_PERMITTED), std::strerror(error));
    else
        text.Format(SessionString(IDS_ICMP_UNAVAILABLE), std::strerror(error));
    return text;
}
