// The host's automation object "OrrindelRouterConfig.Application.1": a later
// start of the program hands its command line to the running one through
// NewCommandLine (dispatch id 17). The members before it keep their places in
// the dispatch table; those not offered yet answer DISP_E_MEMBERNOTFOUND.
#pragma once

#include "platform/ui/ui.h"

// The class and its ProgID.
inline constexpr const char* kApplicationProgId = "OrrindelRouterConfig.Application.1";
extern const CLSID CLSID_CfgdeskApplication1;
inline constexpr DISPID kDispidNewCommandLine = 17;

class CCfgdeskAutoObject1 : public CCmdTarget
{
    DECLARE_DYNCREATE(CCfgdeskAutoObject1)
public:
    CCfgdeskAutoObject1();
    ~CCfgdeskAutoObject1() override;

    void OnFinalRelease() override;
    // A state change of the program (the notify list's call).
    virtual void OnStateChange(WPARAM wParam, LPARAM lParam);

    long NewCommandLine(LPCTSTR lpszCommandLine);

    DECLARE_DISPATCH_MAP()
};

// The class factory of Application.1 (registered at every start).
COleObjectFactory& GetApplicationFactory();
