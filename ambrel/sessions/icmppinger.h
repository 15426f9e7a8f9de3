// The ICMP echo check of a router before a telnet session: a plain object,
// made on the stack for one check, over the process's echo facility
// (platform/net).
#pragma once

#include "platform/afx/afx.h"
#include "platform/net/icmpecho.h"

#include <memory>

// Pinger states: ready, and the result of the last echo.
enum IcmpPingerState : int
{
    ICMP_PINGER_REPLY = 1, // also: ready
    ICMP_PINGER_NO_ANSWER = 0,
    ICMP_PINGER_NOT_RESOLVED = -1,
    ICMP_PINGER_ECHO_FAILED = -2,
    ICMP_PINGER_NO_SOCKET = -3,
    ICMP_PINGER_NO_ENTRY_POINT = -4,
    ICMP_PINGER_NO_SOCKETS = -5,
    ICMP_PINGER_NO_LIBRARY = -6,
};

class CIcmpPinger
{
public:
    CIcmpPinger();
    ~CIcmpPinger();
    CIcmpPinger(const CIcmpPinger&) = delete;
    CIcmpPinger& operator=(const CIcmpPinger&) = delete;

    // TRUE when the host answered within the time-out (milliseconds), tried
    // once and then up to nRetries times more while it gives no answer.
    BOOL Ping(LPCTSTR lpszHost, DWORD dwTimeout, int nRetries);
    // One echo of 32 bytes; its result is the new state (ICMP_PINGER_...).
    // The resolved address, the round-trip time and the reply's TTL are
    // given back where asked. A pinger that is not ready returns its state.
    int SendEcho(LPCTSTR lpszHost, DWORD dwTimeout, CString* pAddress, DWORD* pRoundTrip, BYTE* pTtl);

    BOOL IsReady() const { return m_bReady; }
    int GetState() const { return m_nState; }
    // The errno (or socket error) of the last failure.
    DWORD GetLastError() const { return m_dwLastError; }
    // Whether the pinger could not start: no echo will ever be sent.
    BOOL IsUnavailable() const { return !m_bReady && m_nState < ICMP_PINGER_ECHO_FAILED; }
    // For a pinger that could not start, what the user should be told: the
    // system's reason and, when ICMP is not permitted for the user, the
    // setting that permits it. Empty otherwise.
    CString GetUnavailableText() const;

private:
    BOOL m_bReady = FALSE;
    DWORD m_dwLastError = 0;
    std::unique_ptr<CIcmpEcho> m_pEcho;
    BOOL m_bSocketsStarted = FALSE;
    int m_nState = ICMP_PINGER_NO_SOCKET;
};
