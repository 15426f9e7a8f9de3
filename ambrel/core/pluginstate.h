// The plug-in's process-wide objects and their accessors. InitNavigationDLL
// creates the templates, port lists, BOOTP link and model list; the library's
// exit deletes what exists.
#pragma once

#include "ambrel/core/portnamelist.h"
#include "ambrel/sessions/sessionlinks.h"
#include "hwcatalog/modellist.h"
#include "platform/ui/ui.h"

#include <memory>

struct CAmbrelPluginState
{
    // The nine router templates in creation order (3603 ... 3610, 3619).
    static constexpr int RouterTemplateCount = 9;

    std::unique_ptr<CModelList> pModelList;
    std::unique_ptr<CBootpServerLink> pBootpLink;
    std::unique_ptr<CTcpPortNameList> pTcpPorts;
    std::unique_ptr<CUdpPortNameList> pUdpPorts;
    // Owned by the application's template list.
    CMultiDocTemplate* pRouterTemplates[RouterTemplateCount] = {};
    CMultiDocTemplate* pSummaryTemplate = NULL;
    BYTE bBootpServerEnabled = TRUE;
    BYTE bTftpServerEnabled = TRUE;
    CString strNewRouterHardwareType;
    CString strVersion;
    // Companion files of a document file: its path, ".", the extension.
    CStringArray companionExtensions;
};

CAmbrelPluginState& GetPluginState();
// Deletes the port lists, the model list and the BOOTP link.
void ReleasePluginObjects();

CModelList* GetModelList();
CBootpServerLink* GetBootpServerLink();
CMultiDocTemplate* GetSummaryTemplate();
const CString& GetNewRouterHardwareType();
BYTE IsBootpServerEnabled();
BYTE IsTftpServerEnabled();
CTcpPortNameList* GetTcpPortNameList();
CUdpPortNameList* GetUdpPortNameList();
