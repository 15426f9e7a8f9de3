// The plug-in's entry and exit, InitNavigationDLL and the exports that do not
// concern one document.
#include "routerplugin/pluginexports.h"
#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/datafiles.h"
#include "ambrel/core/pluginstate.h"
#include "ambrel/core/routercommandhandler.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/core/routview.h"
#include "ambrel/listing/configlisting.h"
#include "platform/win/system.h"

#include <exception>

namespace
{
// The library's entry: joins the chain of resource modules and registers the
// script window templates; the exit deletes the process-wide objects.
struct AmbrelLibraryEntry
{
    AmbrelLibraryEntry()
    {
        CreateAmbrelResources();
        RegisterScripterTemplates(RUNTIME_CLASS(CRouterDoc));
    }
    ~AmbrelLibraryEntry() { ReleasePluginObjects(); }
} g_entry;

// Thrown by the exit hook while the model list is built: reading routers.ini
// must not end the host.
struct ModelListExit
{
    UINT exitCode;
};

// Builds the model list; FALSE (with the reader's messages shown) when
// routers.ini cannot be read or is incomplete.
BOOL CreateModelList()
{
    // Installs a hook that turns an exit request during the build into a ModelListExit throw, so
    // the try below catches it. The earlier hook is kept and put back before the function returns
    // on each handled outcome.
    win::ExitHook previous = win::SetExitHook([](UINT exitCode) { throw ModelListExit{exitCode}; });
    BOOL bCreated = FALSE;
    try
    {
        // make_unique throws before the assignment, so a failed build leaves pModelList as it was.
        // The caller only gets here while it is empty, and bCreated turns TRUE only after the
        // assignment has finished.
        GetPluginState().pModelList = std::make_unique<CModelList>();
        bCreated = TRUE;
    }
    catch (const ModelListExit&)
    {
    }
    catch (CException* e)
    {
        // Class library exceptions are thrown as heap pointers; Delete frees the object, and the
        // build counts as failed.
        e->Delete();
    }
    catch (const std::exception&)
    {
    }
    // Put back before returning, so exit requests after the build reach the hook that was there
    // before.
    win::SetExitHook(previous);
    return bCreated;
}

// Index i names the template kept in pRouterTemplates[i]. Index 0 (IDR_ROUTER_505) is the slot
// InitNavigationDLL tests for "already built". The order differs from kFamilyTemplates, so
// GetRouterTemplate matches by id, not by position.
const UINT kRouterTemplateIds[CAmbrelPluginState::RouterTemplateCount] = {
    IDR_ROUTER_505, IDR_ROUTER_506, IDR_ROUTER_507, IDR_ROUTER_508, IDR_ROUTER_503,
    IDR_ROUTER_502, IDR_ROUTER_504, IDR_ROUTER_509, IDR_ROUTER_510};

// The router family code (routers.ini "RouterIcon") and its template id.
const struct
{
    DWORD routerIcon;
    UINT templateId;
} kFamilyTemplates[] = {
    {502, IDR_ROUTER_502}, {503, IDR_ROUTER_503}, {504, IDR_ROUTER_504},
    {505, IDR_ROUTER_505}, {506, IDR_ROUTER_506}, {507, IDR_ROUTER_507},
    {508, IDR_ROUTER_508}, {509, IDR_ROUTER_509}, {510, IDR_ROUTER_510},
};

// Runs an export's body; no exception reaches the host.
template <class Result, class Body> Result Guarded(Result failure, Body body)
{
    // Returns the body's result. A CException* is deleted, and it or any other exception turns
    // into the given failure value. For example, GetRouterTemplate passes a typed NULL, so Result
    // is CMultiDocTemplate*.
    try
    {
        return body();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
    }
    return failure;
}

// The form without a result. Work the body finished before a throw stays done; for example, a
// cleared output array stays empty.
template <class Body> void Guarded(Body body)
{
    try
    {
        body();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
    }
}
} // namespace

// ---- The command handler

CRouterCommandHandler::CRouterCommandHandler() : CCommandHandler(RUNTIME_CLASS(CRouterDoc)) {}

// A function-local static, built on the first call and kept until the process ends. MergeMenus,
// MergeTools and OnCmdMsg all share this one handler.
CRouterCommandHandler& GetRouterCommandHandler()
{
    static CRouterCommandHandler handler;
    return handler;
}

// ---- Start-up and host integration

BOOL InitNavigationDLL(BOOL* pbError)
{
    return Guarded(
        FALSE,
        [&]() -> BOOL
        {
            // Set before any other work, so an early return or an exception that Guarded swallows
            // leaves it TRUE. It is cleared only on the two success paths.
            if (pbError != NULL)
                *pbError = TRUE;
            CAmbrelPluginState& state = GetPluginState();
            // A second call finds everything in place; building it again would
            // pull the router models from under open documents.
            if (state.pRouterTemplates[0] != NULL && state.pModelList)
            {
                if (pbError != NULL)
                    *pbError = FALSE;
                return TRUE;
            }

            // Emptied first, so a call that follows a failed one does not add the three extensions
            // a second time.
            state.companionExtensions.RemoveAll();
            state.companionExtensions.Add("SRM");
            state.companionExtensions.Add("SRV");
            state.companionExtensions.Add("SRX");

            if (!state.strVersion.LoadString(IDS_DLL_VERSION))
                state.strVersion.LoadString(IDS_VERSION_NOT_AVAILABLE);

            // Each call that gets past the early return builds new port lists and bootp link
            // objects, and the unique_ptrs release the previous ones.
            state.pTcpPorts = std::make_unique<CTcpPortNameList>();
            state.pTcpPorts->Load(TRUE);
            state.pUdpPorts = std::make_unique<CUdpPortNameList>();
            state.pUdpPorts->Load(TRUE);

            state.pBootpLink = std::make_unique<CBootpServerLink>();

            // The catalogue before the templates: a plug-in that cannot read
            // routers.ini leaves no template in the host's list.
            if (!state.pModelList && !CreateModelList())
                return FALSE; // the error flag stays set

            if (CWinApp* pApp = AfxGetApp(); pApp != NULL && state.pRouterTemplates[0] == NULL)
            {
                for (int i = 0; i < CAmbrelPluginState::RouterTemplateCount; ++i)
                {
                    state.pRouterTemplates[i] =
                        new CMultiDocTemplate(kRouterTemplateIds[i], RUNTIME_CLASS(CRouterDoc),
                                              RUNTIME_CLASS(CRouterMDIChildWnd), RUNTIME_CLASS(CRoutView));
                    pApp->AddDocTemplate(state.pRouterTemplates[i]);
                }
                state.pSummaryTemplate =
                    new CMultiDocTemplate(IDR_SUMMARY, RUNTIME_CLASS(CRouterDoc),
                                          RUNTIME_CLASS(CSRAMListMDIChildWnd), RUNTIME_CLASS(CSRAMListView));
                pApp->AddDocTemplate(state.pSummaryTemplate);
            }

            if (pbError != NULL)
                *pbError = FALSE;
            // Success needs the first router template, the summary template and the bootp link all
            // to be present.
            return state.pRouterTemplates[0] != NULL && state.pSummaryTemplate != NULL && state.pBootpLink;
        });
}

void SetFirstInDLLList()
{
    Guarded([] { MoveAmbrelResourcesToFront(); });
}

// Accepts only a high word from 1 to 6 and a low word that lies in 1001..9000 once 40000 is taken
// off. For example, high 2 with low 41500 gives 1500, so TRUE; low 40500 gives 500, so FALSE.
BOOL UseThisDLLsHelp(DWORD dwHelpContext, UINT nHelpCommand)
{
    const DWORD high = dwHelpContext >> 16;
    DWORD low = dwHelpContext & 0xFFFF;
    if (high < 1 || high > 6)
        return FALSE;
    if (nHelpCommand != HELP_CONTEXT && nHelpCommand != HELP_CONTEXTPOPUP)
        return FALSE;
    if (low > 40000)
        low -= 40000;
    return low >= 1001 && low <= 9000;
}

int MergeMenus(CMenu* pHostMenu)
{
    return Guarded(
        0, [&] { return static_cast<int>(GetRouterCommandHandler().MergeMenus(pHostMenu, IDR_TOOLS_MENU)); });
}

int MergeTools(CToolBar* pHostToolBar, int nInsertPosition)
{
    return Guarded(0,
                   [&]
                   {
                       return static_cast<int>(GetRouterCommandHandler().MergeToolBars(
                           pHostToolBar, IDR_TOOLS_TOOLBAR, nInsertPosition));
                   });
}

BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo, int nPass,
              CDocument* pDocument, CMultiDocTemplate* pTemplate, CString& strDataFile, CString& strExtraInfo)
{
    // Only pass 0 reaches the handler; every later pass answers FALSE without asking it.
    if (nPass != 0)
        return FALSE;
    return Guarded(FALSE,
                   [&]
                   {
                       return GetRouterCommandHandler().OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, pDocument,
                                                                 pTemplate, strDataFile, strExtraInfo);
                   });
}

void GetDLLVersion(CString& version)
{
    Guarded(
        [&]
        {
            if (GetPluginState().strVersion.IsEmpty())
                version.Empty();
            else
                version = GetPluginState().strVersion;
        });
}

BOOL MigrationSupported()
{
    return FALSE;
}

// Stores the flag in the shared plug-in state for other code to read and echoes the value back;
// nothing is guarded because nothing here can throw.
BYTE SetBootpServerEnabled(BYTE bEnabled)
{
    GetPluginState().bBootpServerEnabled = bEnabled;
    return bEnabled;
}

BYTE SetTftpServerEnabled(BYTE bEnabled)
{
    GetPluginState().bTftpServerEnabled = bEnabled;
    return bEnabled;
}

void SetNewRouterHW(const CString& hardwareType)
{
    Guarded([&] { GetPluginState().strNewRouterHardwareType = hardwareType; });
}

// ---- Templates and catalogue queries

CMultiDocTemplate* GetRouterTemplate(const CString& hardwareType)
{
    return Guarded(static_cast<CMultiDocTemplate*>(NULL),
                   [&]() -> CMultiDocTemplate*
                   {
                       CModelList* pModels = GetModelList();
                       CRouterModel* pModel =
                           pModels != NULL ? pModels->GetRouterDefinition(hardwareType) : NULL;
                       if (pModel == NULL)
                           return NULL;
                       // Follows the chain model, RouterIcon, family template id, index in
                       // kRouterTemplateIds, template. For example, icon 503 gives IDR_ROUTER_503,
                       // which is index 4, so pRouterTemplates[4]. An unknown icon gives NULL, and
                       // so does a template that was never built.
                       for (const auto& family : kFamilyTemplates)
                       {
                           if (family.routerIcon != pModel->GetRouterIcon())
                               continue;
                           for (int i = 0; i < CAmbrelPluginState::RouterTemplateCount; ++i)
                           {
                               if (kRouterTemplateIds[i] == family.templateId)
                                   return GetPluginState().pRouterTemplates[i];
                           }
                       }
                       return NULL;
                   });
}

void AddListOfRouterTypes(CStringArray& types)
{
    Guarded(
        [&]
        {
            if (CModelList* pModels = GetModelList())
                pModels->GetListOfRouterTypes(types);
        });
}

void GetListOfSWVersions(const CString& hardwareType, CStringArray& versions)
{
    Guarded(
        [&]
        {
            // Cleared first, so an unknown hardware type gives an empty list rather than stale
            // entries.
            versions.RemoveAll();
            CModelList* pModels = GetModelList();
            if (CRouterModel* pModel = pModels != NULL ? pModels->GetRouterDefinition(hardwareType) : NULL)
                pModel->GetVersions(versions);
        });
}

void GetListOfSWLicences(const CString& hardwareType, const CString& version, CStringArray& licences)
{
    Guarded(
        [&]
        {
            licences.RemoveAll();
            CModelList* pModels = GetModelList();
            if (CRouterModel* pModel = pModels != NULL ? pModels->GetRouterDefinition(hardwareType) : NULL)
                pModel->GetLicencesSupported(version, licences);
        });
}

void GetRouterHWFromOID(const CString& oid, CString& hardwareType)
{
    Guarded(
        [&]
        {
            // Unlike the list queries, the output is not cleared: an OID with no match leaves
            // hardwareType as the caller passed it, and the two queries below do the same.
            CModelList* pModels = GetModelList();
            if (CRouterModel* pModel = pModels != NULL ? pModels->GetRouterModelFromOID(oid) : NULL)
                hardwareType = pModel->GetName();
        });
}

void GetRouterSWVersionFromOID(const CString& oid, CString& version)
{
    Guarded(
        [&]
        {
            CModelList* pModels = GetModelList();
            if (CImageModel* pImage = pModels != NULL ? pModels->GetImageModelFromOID(oid) : NULL)
                version = static_cast<LPCTSTR>(pImage->m_Version);
        });
}

void GetRouterSWLicenceFromOID(const CString& oid, CString& licence)
{
    Guarded(
        [&]
        {
            CModelList* pModels = GetModelList();
            if (CImageModel* pImage = pModels != NULL ? pModels->GetImageModelFromOID(oid) : NULL)
                licence = static_cast<LPCTSTR>(pImage->m_Type);
        });
}

// ---- Files

BOOL ConvertSRAMToTextFile(CString imagePath, CString textPath)
{
    // FALSE when writing the listing throws, as well as when WriteListingTextFile itself reports
    // failure.
    return Guarded(FALSE, [&] { return WriteListingTextFile(imagePath, textPath); });
}

void AutoGenDataFileName(CString& fileName, const CString&, const CString&)
{
    Guarded([&] { GenerateDataFileName(fileName); });
}
