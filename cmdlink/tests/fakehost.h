// A stand-in for the host's automation object in the client's tests: it
// records every call as a line ("LoadRouter(R1|Main)") and answers as told.
#pragma once

#include "platform/ipc/automation.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace cmdlinktest
{
inline const char* const kApplication1ProgId = "OrrindelRouterConfig.Application.1";
inline const char* const kApplication0ProgId = "OrrindelRouterConfig.Application.0";
inline const char* const kApplication1Clsid = "{5C3E7A21-4B9D-4E62-9A17-3F0D2C6B8E41}";
inline const char* const kApplication0Clsid = "{7D41B0E3-2A6C-4F85-B3D9-61E2A4C7F053}";

struct FakeHostBehaviour
{
    // Members that answer FALSE.
    std::set<std::string> failing;
    // Member that fails with an automation exception.
    std::string throwing;
    // Reads of ScriptInProgress that answer TRUE after a member started a script.
    int busyPolls = 0;
};

class FakeHost : public ipc::DispatchTarget
{
public:
    // bOlder: the older object (18 members of its own; MarkRouterAsLoaded
    // only by name, from the base table).
    FakeHost(bool bOlder, const FakeHostBehaviour& behaviour, std::function<void(const std::string&)> record);

    HRESULT GetIdOfName(const std::string& name, DISPID& id) override;
    HRESULT Invoke(DISPID id, WORD flags, const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                   ipc::DispatchError& error) override;

private:
    bool m_bOlder;
    FakeHostBehaviour m_behaviour;
    std::function<void(const std::string&)> m_record;
    int m_busy = 0;
};

// The member names in dispatch-id order (1 to 19).
const std::vector<std::string>& MemberNames();
} // namespace cmdlinktest
