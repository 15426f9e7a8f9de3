/*
 * Holds the plug-in's single state object and gives short accessors to its members.
 * ReleasePluginObjects empties the four owned pointers, and from then on the matching accessors
 * return NULL while the state object itself stays.
 */
#include "ambrel/core/pluginstate.h"

CAmbrelPluginState& GetPluginState()
{
    // Lives until the library's exit has released its objects, whatever the
    // order of the library's static destructors.
    static CAmbrelPluginState* state = new CAmbrelPluginState;
    return *state;
}

void ReleasePluginObjects()
{
    CAmbrelPluginState& state = GetPluginState();
    // Only the owned objects are released. The template pointers and the strings are left as they
    // are, because the application's template list owns the templates.
    state.pTcpPorts.reset();
    state.pUdpPorts.reset();
    state.pModelList.reset();
    state.pBootpLink.reset();
}

CModelList* GetModelList()
{
    return GetPluginState().pModelList.get();
}

CBootpServerLink* GetBootpServerLink()
{
    return GetPluginState().pBootpLink.get();
}

CMultiDocTemplate* GetSummaryTemplate()
{
    return GetPluginState().pSummaryTemplate;
}

const CString& GetNewRouterHardwareType()
{
    return GetPluginState().strNewRouterHardwareType;
}

BYTE IsBootpServerEnabled()
{
    return GetPluginState().bBootpServerEnabled;
}

BYTE IsTftpServerEnabled()
{
    return GetPluginState().bTftpServerEnabled;
}

CTcpPortNameList* GetTcpPortNameList()
{
    return GetPluginState().pTcpPorts.get();
}

CUdpPortNameList* GetUdpPortNameList()
{
    return GetPluginState().pUdpPorts.get();
}
