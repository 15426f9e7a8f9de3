/*
 * Implements the fake automation host. Names resolve case-insensitively to dispatch ids 1 to 19 in
 * MemberNames order, and Invoke records each call through the callback as a line such as
 * "LoadRouter(R1|Main)" before answering from the configured behaviour. Members that start work
 * (ids 7, 8, 10, 14, 16) set a busy counter on success, and later reads of ScriptInProgress (id 4)
 * count it down, so a caller polls after such calls. The older object hands out 0x10013 for
 * MarkRouterAsLoaded instead of 19 and refuses a direct call to 19.
 */
#include "cmdlink/tests/fakehost.h"

#include <strings.h>

namespace cmdlinktest
{
// The order is the contract: an entry's index plus one is its dispatch id, which Invoke's switch
// relies on.
const std::vector<std::string>& MemberNames()
{
    static const std::vector<std::string> names = {
        "CurrentConfigName",   "CurrentMacAddr",     "CurrentIPAddr",
        "ScriptInProgress",    "ScriptState",        "SetVisible",
        "LoadRouter",          "ScriptRouter",       "StopScript",
        "LoadRouterIPAddress", "RegisterDriverName", "CloseCurrentConfig",
        "EditRouterIPAddress", "GetRouterListing",   "ConvertSramToText",
        "ScriptRouterEx",      "NewCommandLine",     "GetRouterListingWithCreate",
        "MarkRouterAsLoaded"};
    return names;
}

FakeHost::FakeHost(bool bOlder, const FakeHostBehaviour& behaviour,
                   std::function<void(const std::string&)> record)
    : m_bOlder(bOlder), m_behaviour(behaviour), m_record(std::move(record))
{
}

HRESULT FakeHost::GetIdOfName(const std::string& name, DISPID& id)
{
    const std::vector<std::string>& names = MemberNames();
    for (size_t index = 0; index < names.size(); ++index)
        if (strcasecmp(names[index].c_str(), name.c_str()) == 0)
        {
            // MarkRouterAsLoaded sits at index 18, so its id is 19; the older object hides that id
            // behind 0x10013.
            id = static_cast<DISPID>(index + 1);
            if (m_bOlder && id == 19)
                id = 0x10013;
            return S_OK;
        }
    return DISP_E_UNKNOWNNAME;
}

HRESULT FakeHost::Invoke(DISPID id, WORD flags, const std::vector<ipc::Variant>& arguments,
                         ipc::Variant& result, ipc::DispatchError& error)
{
    // The older object knows MarkRouterAsLoaded only from its base table.
    if (m_bOlder && id == 19)
        return DISP_E_MEMBERNOTFOUND;
    // Maps the older object's id back, so the rest of Invoke treats both objects alike.
    if (m_bOlder && id == 0x10013)
        id = 19;
    if (id < 1 || id > 19)
        return DISP_E_MEMBERNOTFOUND;
    const std::string& name = MemberNames()[static_cast<size_t>(id - 1)];
    // Id 4 is ScriptInProgress, a read-only property, so a put is refused. It is recorded by bare
    // name without parentheses, which lets tests filter polls out. With busyPolls 3 the reads
    // answer TRUE, TRUE, TRUE, then FALSE.
    if (id == 4)
    {
        if (flags & DISPATCH_PROPERTYPUT)
            return DISP_E_MEMBERNOTFOUND;
        m_record(name);
        if (m_behaviour.throwing == name)
        {
            error.source = "FakeHost";
            error.description = "The poll failed.";
            return DISP_E_EXCEPTION;
        }
        result = ipc::Variant::Bool(m_busy > 0);
        if (m_busy > 0)
            --m_busy;
        return S_OK;
    }
    std::string line = name + "(";
    for (size_t index = 0; index < arguments.size(); ++index)
    {
        if (index > 0)
            line += "|";
        const ipc::Variant& argument = arguments[index];
        if (argument.vt == VT_BSTR)
            line += argument.bstrVal;
        else if (argument.vt == VT_BOOL)
            line += argument.boolVal ? "TRUE" : "FALSE";
        else
            line += std::to_string(argument.lVal);
    }
    line += ")";
    m_record(line);
    // The throwing member is recorded before it fails, so tests see the attempted call.
    if (m_behaviour.throwing == name)
    {
        error.source = "FakeHost";
        error.description = "The member failed.";
        return DISP_E_EXCEPTION;
    }
    const bool bSucceeds = m_behaviour.failing.count(name) == 0;
    switch (id)
    {
    // LoadRouter, ScriptRouter, LoadRouterIPAddress, GetRouterListing and ScriptRouterEx start a
    // script; only a successful start sets the busy counter, so a refused call is never polled.
    case 7:
    case 8:
    case 10:
    case 14:
    case 16:
        if (bSucceeds)
            m_busy = m_behaviour.busyPolls;
        result = ipc::Variant::Bool(bSucceeds);
        break;
    // EditRouterIPAddress and ConvertSramToText report success or failure but start nothing to
    // poll.
    case 13:
    case 15:
        result = ipc::Variant::Bool(bSucceeds);
        break;
    // NewCommandLine always answers the number 0.
    case 17:
        result = ipc::Variant::Long(0);
        break;
    // Every other member answers an empty variant and always succeeds.
    default:
        result = ipc::Variant();
        break;
    }
    return S_OK;
}
} // namespace cmdlinktest
