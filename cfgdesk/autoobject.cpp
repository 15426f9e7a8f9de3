#include "cfgdesk/autoobject.h"

#include "cfgdesk/cfgdeskapp.h"

const CLSID CLSID_CfgdeskApplication1 = {
    0x5c3e7a21, 0x4b9d, 0x4e62, {0x9a, 0x17, 0x3f, 0x0d, 0x2c, 0x6b, 0x8e, 0x41}};

namespace
{
HRESULT NotOffered(CCmdTarget*, const std::vector<ipc::Variant>&, ipc::Variant&, ipc::DispatchError& error)
{
    error.description = "This member is not offered by this program.";
    return DISP_E_MEMBERNOTFOUND;
}
} // namespace

#define RESERVED_MEMBER(name, flags) {name, flags, VT_EMPTY, VTS_NONE, NotOffered, nullptr},

IMPLEMENT_DYNCREATE(CCfgdeskAutoObject1, CCmdTarget)

BEGIN_DISPATCH_MAP(CCfgdeskAutoObject1, CCmdTarget)
RESERVED_MEMBER("CurrentConfigName", DISPATCH_PROPERTYGET)
RESERVED_MEMBER("CurrentMacAddr", DISPATCH_PROPERTYGET)
RESERVED_MEMBER("CurrentIPAddr", DISPATCH_PROPERTYGET)
RESERVED_MEMBER("ScriptInProgress", DISPATCH_PROPERTYGET)
RESERVED_MEMBER("ScriptState", DISPATCH_PROPERTYGET)
RESERVED_MEMBER("SetVisible", DISPATCH_METHOD)
RESERVED_MEMBER("LoadRouter", DISPATCH_METHOD)
RESERVED_MEMBER("ScriptRouter", DISPATCH_METHOD)
RESERVED_MEMBER("StopScript", DISPATCH_METHOD)
RESERVED_MEMBER("LoadRouterIPAddress", DISPATCH_METHOD)
RESERVED_MEMBER("RegisterDriverName", DISPATCH_METHOD)
RESERVED_MEMBER("CloseCurrentConfig", DISPATCH_METHOD)
RESERVED_MEMBER("EditRouterIPAddress", DISPATCH_METHOD)
RESERVED_MEMBER("GetRouterListing", DISPATCH_METHOD)
RESERVED_MEMBER("ConvertSramToText", DISPATCH_METHOD)
RESERVED_MEMBER("ScriptRouterEx", DISPATCH_METHOD)
DISP_FUNCTION(CCfgdeskAutoObject1, "NewCommandLine", NewCommandLine, VT_I4, VTS_BSTR)
END_DISPATCH_MAP()

#undef RESERVED_MEMBER

COleObjectFactory& GetApplicationFactory()
{
    static COleObjectFactory factory(CLSID_CfgdeskApplication1, RUNTIME_CLASS(CCfgdeskAutoObject1), FALSE,
                                     kApplicationProgId);
    return factory;
}

CCfgdeskAutoObject1::CCfgdeskAutoObject1()
{
    EnableAutomation();
    AfxOleLockApp();
    GetCfgdeskApp()->AddNotifyObject(this);
}

CCfgdeskAutoObject1::~CCfgdeskAutoObject1() = default;

void CCfgdeskAutoObject1::OnFinalRelease()
{
    GetCfgdeskApp()->RemoveNotifyObject(this);
    AfxOleUnlockApp();
    CCmdTarget::OnFinalRelease();
}

void CCfgdeskAutoObject1::OnStateChange(WPARAM, LPARAM) {}

long CCfgdeskAutoObject1::NewCommandLine(LPCTSTR lpszCommandLine)
{
    // The window comes up for the line, which runs once no dialog of it is open.
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != NULL && pMainWnd->GetSafeHwnd() != NULL && GetCfgdeskApp()->m_bInteractive)
        pMainWnd->ShowWindow(SW_SHOW);
    GetCfgdeskApp()->QueueCommandLine(lpszCommandLine);
    return 0;
}
