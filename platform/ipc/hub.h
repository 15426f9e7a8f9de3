// Internal: the listeners and server connections of one thread, served by
// that thread's event loop and by the waits of its outgoing calls.
#pragma once

#include "platform/ipc/channel.h"

#include <map>
#include <memory>
#include <vector>

namespace ipc::detail
{
struct Listener;
struct Connection;

class Hub
{
public:
    static Hub& Current();

    DWORD Listen(const std::string& name, Endpoint* endpoint);
    void StopListening(DWORD listenerId);

    // Descriptors an outgoing call's wait should watch, and the service of
    // one that became readable.
    std::vector<int> ServiceableDescriptors() const;
    void ServiceDescriptor(int fd);

private:
    void Accept(DWORD listenerId);
    void Service(int fd);
    BOOL HandleFrames(const std::shared_ptr<Connection>& connection);
    void Reply(const std::shared_ptr<Connection>& connection, BYTE kind, const std::string& payload);
    void Close(const std::shared_ptr<Connection>& connection);

    std::map<DWORD, std::unique_ptr<Listener>> m_listeners;
    std::map<int, std::shared_ptr<Connection>> m_connections;
};
} // namespace ipc::detail
