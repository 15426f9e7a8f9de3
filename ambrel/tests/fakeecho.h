// An echo facility for the session tests: chosen addresses answer, every
// other one times out at once; requests are counted per address. Installed
// as the process's facility for the life of the object.
#pragma once

#include "platform/net/icmpecho.h"

#include <arpa/inet.h>
#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ambreltest
{
class FakeEchoNetwork
{
public:
    FakeEchoNetwork()
    {
        m_previous = SetIcmpEchoFactory([this] { return std::make_unique<Facility>(*this); });
    }
    ~FakeEchoNetwork() { SetIcmpEchoFactory(m_previous); }
    FakeEchoNetwork(const FakeEchoNetwork&) = delete;
    FakeEchoNetwork& operator=(const FakeEchoNetwork&) = delete;

    // Addresses that answer; others time out. A status other than
    // IP_SUCCESS answers with that refusal instead.
    void Answer(const std::string& address, ULONG status = IP_SUCCESS) { answers[address] = status; }
    void Silence(const std::string& address) { answers.erase(address); }
    // The next facilities fail to open with the errno (0: they open).
    int openError = 0;
    // Sends fail with this errno (0: they do not).
    int sendError = 0;

    std::map<std::string, ULONG> answers;
    // Every request in order, as dotted addresses.
    std::vector<std::string> requests;
    int opened = 0;

private:
    class Facility : public CIcmpEcho
    {
    public:
        explicit Facility(FakeEchoNetwork& network) : m_network(network) {}
        BOOL Open() override
        {
            m_error = m_network.openError;
            if (m_error != 0)
                return FALSE;
            ++m_network.opened;
            return TRUE;
        }
        int SendEcho(DWORD address, const void*, WORD nSize, DWORD, IcmpEchoReply& reply) override
        {
            in_addr text{};
            text.s_addr = address;
            const std::string dotted = inet_ntoa(text);
            m_network.requests.push_back(dotted);
            reply = IcmpEchoReply();
            if (m_network.sendError != 0)
            {
                m_error = m_network.sendError;
                return ICMP_ECHO_FAILED;
            }
            m_error = 0;
            auto answer = m_network.answers.find(dotted);
            if (answer == m_network.answers.end())
                return ICMP_ECHO_TIMED_OUT;
            reply.address = address;
            reply.status = answer->second;
            reply.ttl = 64;
            reply.dataSize = answer->second == IP_SUCCESS ? nSize : 0;
            return ICMP_ECHO_ANSWERED;
        }
        int GetSystemError() const override { return m_error; }

    private:
        FakeEchoNetwork& m_network;
        int m_error = 0;
    };

    IcmpEchoFactory m_previous;
};
} // namespace ambreltest
