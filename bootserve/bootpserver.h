// The BOOTP server: answers boot requests of known hardware addresses from
// BOOTP.INI with their IP address, boot file path and vendor information.
#pragma once

#include "bootserve/udpserver.h"

#include <string>

// A view of a BOOTP datagram in a buffer, with the fields at their RFC 951
// offsets. The reply is built in place.
class CBootpPacket
{
public:
    static constexpr int opOffset = 0;
    static constexpr int hlenOffset = 2;
    static constexpr int ciaddrOffset = 12;
    static constexpr int yiaddrOffset = 16;
    static constexpr int siaddrOffset = 20;
    static constexpr int giaddrOffset = 24;
    static constexpr int chaddrOffset = 28;
    static constexpr int chaddrSize = 16;
    static constexpr int snameOffset = 44;
    static constexpr int snameSize = 64;
    static constexpr int fileOffset = 108;
    static constexpr int fileSize = 128;
    static constexpr int vendOffset = 236;
    static constexpr int minimumRequestLength = vendOffset;
    static constexpr int minimumPacketLength = 300;

    CBootpPacket(BYTE* buffer, int length) : m_buffer(buffer), m_length(length) {}

    BYTE Op() const { return m_buffer[opOffset]; }
    void SetOp(BYTE op) { m_buffer[opOffset] = op; }
    DWORD Address(int offset) const; // network byte order
    void SetAddress(int offset, DWORD address);

    // Up to six bytes of chaddr as upper-case hex pairs joined by '-'.
    std::string HardwareAddressText() const;
    bool NamesServer() const { return m_buffer[snameOffset] != 0; }
    std::string ServerName() const;
    std::string FileName() const;
    void SetFileName(const std::string& name); // name shorter than fileSize

    // Magic cookie, subnet-mask option and router option from the fields of a
    // "BOOTP Vendor Info" value, then the end tag.
    void BuildVendorInfo(const std::string& value);

    int Length() const { return m_length; }
    void SetLength(int length) { m_length = length; }

private:
    std::string TextField(int offset, int size) const;

    BYTE* m_buffer;
    int m_length;
};

class CBootpServer : public CUdpServer
{
public:
    explicit CBootpServer(HWND owner) : CUdpServer(owner) {}

    int Start(ServerEventCallback callback);
    void Stop();
    // Reads and answers one datagram of socket s.
    void HandleDatagram(SOCKET s);

    // Where a reply goes: the relay agent, else the limited broadcast address
    // when broadcasting, else the client's own or assigned address.
    static DWORD ReplyDestination(DWORD giaddr, bool broadcast, DWORD ciaddr, DWORD assignedAddress);

private:
    void HandleRequest(SOCKET s);
    DWORD ServerAddressFor(SOCKET s) const;

    std::vector<LocalInterfaceAddress> m_localAddresses;
};
