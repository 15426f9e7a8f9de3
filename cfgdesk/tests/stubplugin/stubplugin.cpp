// A router-family plug-in for the host's tests: a few exports, one router
// type (STUB_HARDWARE_TYPE, "Stub Router" unless set) whose documents are
// small text files (stubplugin_dialogs.cpp keeps their details), and a record of
// every call (in memory, read through StubCallRecord, and appended to the
// file named by $ROUTERCONFIG_STUB_LOG when set).
//
// Variants (compile definitions): STUB_NO_INIT exports no InitNavigationDLL;
// STUB_INIT_ERROR sets the error flag and still answers TRUE; STUB_INIT_FAILS
// answers FALSE; STUB_MINIMAL exports nothing but InitNavigationDLL (every
// other call takes the host's default). STUB_NAME names the variant in the
// records; STUB_VERSIONS lists its software versions; STUB_MIGRATION adds
// the migration exports.
#include "routerplugin/commonrouterdoc.h"
#include "platform/ui/ui.h"
#include "platform/win/system.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cfgdesk/tests/stubplugin/stubdetails.h"

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef STUB_NAME
#define STUB_NAME "stub"
#endif
// The router type the variant serves and its software versions.
#ifndef STUB_HARDWARE_TYPE
#define STUB_HARDWARE_TYPE "Stub Router"
#endif
#ifndef STUB_VERSIONS
#define STUB_VERSIONS "1.0"
#endif

namespace
{
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void Record(const std::string& call)
{
    std::string line = std::string(STUB_NAME) + ":" + call;
    Calls().push_back(line);
    if (const char* log = std::getenv("ROUTERCONFIG_STUB_LOG"); log != nullptr && *log != '\0')
        std::ofstream(log, std::ios::app) << line << '\n';
}
} // namespace

// A router document: the file holds the configuration name on its first line.
class CStubRouterDoc : public CCommonRouterDoc
{
    DECLARE_DYNCREATE(CStubRouterDoc)
public:
    CString m_strConfigurationName;

    BOOL OnOpenDocument(LPCTSTR lpszPathName) override
    {
        std::ifstream file(lpszPathName);
        std::string line;
        if (!file || !std::getline(file, line))
            return FALSE;
        m_strConfigurationName = line.c_str();
        StubReadDetails(this, file);
        Record(std::string("Open ") + lpszPathName);
        return TRUE;
    }
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override
    {
        Record(std::string("Save ") + lpszPathName);
        if (!StubWriteDocument(this, m_strConfigurationName, lpszPathName))
            return FALSE;
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    ~CStubRouterDoc() override { StubForgetDetails(this); }
    BOOL OnNewDocument() override
    {
        Record("New");
        return CDocument::OnNewDocument();
    }
};
IMPLEMENT_DYNCREATE(CStubRouterDoc, CCommonRouterDoc)

void StubSetConfigurationName(CDocument* pDocument, const CString& name)
{
    if (auto* pDoc = dynamic_cast<CStubRouterDoc*>(pDocument))
        pDoc->m_strConfigurationName = name;
}

const char* StubHardwareType()
{
    return STUB_HARDWARE_TYPE;
}

const char* StubName()
{
    return STUB_NAME;
}

void StubRecord(const std::string& call)
{
    Record(call);
}

class CStubRouterView : public CView
{
    DECLARE_DYNCREATE(CStubRouterView)
protected:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CStubRouterView, CView)

STUB_EXPORT const char* StubCallRecord()
{
    static std::string joined;
    joined.clear();
    for (const std::string& call : Calls())
        joined += call + "\n";
    return joined.c_str();
}

STUB_EXPORT void StubClearRecord()
{
    Calls().clear();
}

#ifndef STUB_MINIMAL
namespace
{
CMultiDocTemplate* g_pTemplate = nullptr;

// The template of the plug-in's documents, joined to the application's list
// as a plug-in does when it initialises.
CMultiDocTemplate* StubTemplate()
{
    if (g_pTemplate == nullptr)
    {
        g_pTemplate = new CMultiDocTemplate(3603, RUNTIME_CLASS(CStubRouterDoc), RUNTIME_CLASS(CMDIChildWnd),
                                            RUNTIME_CLASS(CStubRouterView));
        g_pTemplate->m_strDocStrings = "\nStub\nStub\nStub Files (*.stb)\n.stb\nStub.Document\nStub Document";
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddDocTemplate(g_pTemplate);
    }
    return g_pTemplate;
}
} // namespace
#endif

#ifndef STUB_NO_INIT
STUB_EXPORT BOOL InitNavigationDLL(BOOL* pbError)
{
    Record("InitNavigationDLL");
    // A slow initialisation, for a host whose start-up takes a while.
    if (const char* delay = std::getenv("ROUTERCONFIG_STUB_INIT_DELAY"); delay != nullptr && *delay != '\0')
        ::Sleep(static_cast<DWORD>(std::atoi(delay)));
#if defined(STUB_INIT_ERROR)
    *pbError = TRUE;
    return TRUE;
#elif defined(STUB_INIT_FAILS)
    *pbError = TRUE;
    return FALSE;
#else
    (void)pbError;
#ifndef STUB_MINIMAL
    StubTemplate();
#endif
    return TRUE;
#endif
}
#endif

#ifndef STUB_MINIMAL
STUB_EXPORT void SetFirstInDLLList()
{
    Record("SetFirstInDLLList");
}
STUB_EXPORT void SetNewRouterHW(const CString& hardwareType)
{
    Record(std::string("SetNewRouterHW ") + static_cast<LPCTSTR>(hardwareType));
}
STUB_EXPORT BYTE SetBootpServerEnabled(BYTE bEnabled)
{
    Record("SetBootpServerEnabled " + std::to_string(bEnabled));
    return bEnabled;
}
STUB_EXPORT BYTE SetTftpServerEnabled(BYTE bEnabled)
{
    Record("SetTftpServerEnabled " + std::to_string(bEnabled));
    return bEnabled;
}
STUB_EXPORT CMultiDocTemplate* GetRouterTemplate(const CString& hardwareType)
{
    Record(std::string("GetRouterTemplate ") + static_cast<LPCTSTR>(hardwareType));
    return hardwareType == STUB_HARDWARE_TYPE ? StubTemplate() : NULL;
}
STUB_EXPORT void AddListOfRouterTypes(CStringArray& types)
{
    Record("AddListOfRouterTypes");
    types.Add(STUB_HARDWARE_TYPE);
}
STUB_EXPORT void GetListOfSWVersions(const CString& hardwareType, CStringArray& versions)
{
    Record(std::string("GetListOfSWVersions ") + static_cast<LPCTSTR>(hardwareType));
    if (hardwareType == STUB_HARDWARE_TYPE)
        for (const char* version : {STUB_VERSIONS})
            versions.Add(version);
}
STUB_EXPORT void GetDLLVersion(CString& version)
{
    version = STUB_NAME " 1.0";
}
STUB_EXPORT BOOL UseThisDLLsHelp(DWORD dwHelpContext, UINT nHelpCommand)
{
    Record("UseThisDLLsHelp " + std::to_string(dwHelpContext) + " " + std::to_string(nHelpCommand));
    return HIWORD(dwHelpContext) == 7;
}
STUB_EXPORT int MergeTools(CToolBar* pHostToolBar, int nInsertPosition)
{
    Record("MergeTools " + std::to_string(nInsertPosition));
    TBBUTTON button{};
    button.iBitmap = -1;
    button.idCommand = 43603;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = TBSTYLE_BUTTON;
    pHostToolBar->InsertButton(nInsertPosition, &button);
    // A separator after its own buttons, as a plug-in that groups them leaves.
    TBBUTTON separator{};
    separator.fsStyle = TBSTYLE_SEP;
    pHostToolBar->InsertButton(nInsertPosition + 1, &separator);
    return TRUE;
}
STUB_EXPORT int MergeMenus(CMenu* pHostMenu)
{
    Record("MergeMenus");
    return pHostMenu != NULL;
}
STUB_EXPORT BOOL OnCmdMsg(UINT nID, int nCode, void*, AFX_CMDHANDLERINFO*, int nPass, CDocument*,
                          CMultiDocTemplate*, CString&, CString&)
{
    // Commands only: the tool button's update requests are not recorded.
    if (nID != 43603 || nCode != CN_COMMAND)
        return FALSE;
    Record("OnCmdMsg " + std::to_string(nID) + " pass " + std::to_string(nPass));
    return nPass == 1;
}
STUB_EXPORT BOOL LockConfiguration(const CString& dataFile)
{
    Record(std::string("LockConfiguration ") + static_cast<LPCTSTR>(dataFile));
    return dataFile.Find("locked") < 0;
}
STUB_EXPORT BOOL UnlockConfiguration(const CString& dataFile)
{
    Record(std::string("UnlockConfiguration ") + static_cast<LPCTSTR>(dataFile));
    return TRUE;
}
extern "C" BOOL StubGetDocumentValue(CDocument* pDoc, const char* key, CString& rValue);
// The name the host set last, else the one the file holds.
STUB_EXPORT void GetRouterConfigurationName(CString& name, CDocument* pDocument)
{
    if (auto* pDoc = dynamic_cast<CStubRouterDoc*>(pDocument))
    {
        name = pDoc->m_strConfigurationName;
        CString set;
        if (StubGetDocumentValue(pDocument, "config", set) && !set.IsEmpty())
            name = set;
    }
}
#endif
