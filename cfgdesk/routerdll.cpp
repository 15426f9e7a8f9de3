/*
 * Loads the router-family plug-in libraries and forwards the host's calls to their exports. Each
 * CRouterDLL subclass loads its library in its constructor through LoadLibraryOf, which finds the
 * image from registry values, runs the library's InitNavigationDLL and derives the help-file path.
 * A library that fails to load or initialise leaves GetModule() NULL, and
 * CRouterDLLList::LoadRouterDLLs then discards that object. The list fans each operation out over
 * the loaded plug-ins in load order, each operation with its own rule for stopping.
 * OpenConfiguration locks a data file through its owning plug-in, opens the document and attaches
 * a CRouterDLLLink, which GetRouterDLLOfDocument later reads back.
 */
#include "cfgdesk/routerdll.h"

#include "routerplugin/commonrouterdoc.h"
#include "cfgdesk/hostregistry.h"
#include "platform/win/files.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Registry key under HKEY_LOCAL_MACHINE for CWendleRouterDLL: read for "ImageName" and
// "InstallPath" when loading, and for "Version" by IsConfiguratorVersion22.
const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
// Registry key under HKEY_LOCAL_MACHINE for CHalvornRouterDLL, read for "ImageName" and
// "InstallPath".
const char kHalvornKey[] = "SOFTWARE\\Quellmark\\Orrindel Halvorn Configurator\\CurrentVersion";
// Caption of the system-modal box shown when a plug-in's initialiser sets its error flag.
const char kStartupCaption[] = "Orrindel Router Configurator";

// Every message box in this file goes through the platform's current prompter rather than calling
// the system directly; the prompter's answer is returned unchanged.
int ShowBox(const CString& strText, LPCTSTR lpszCaption, UINT nType)
{
    win::MessageBoxRequest request;
    request.text = static_cast<LPCTSTR>(strText);
    request.caption = lpszCaption;
    request.type = nType;
    return win::CurrentPrompter().ShowMessageBox(request);
}

// Without an isInteractive callback the host counts as interactive, so failure boxes are shown by
// default.
BOOL HostIsInteractive()
{
    const RouterDLLHost& host = GetRouterDLLHost();
    return host.isInteractive ? host.isInteractive() : TRUE;
}

// A file name without its directory and extension.
CString BaseNameOf(const CString& strPath)
{
    // Takes the later of the last '/' and last '\\'; with neither, ReverseFind gives -1 and Mid(0)
    // keeps the whole string.
    int nSlash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
    CString strName = strPath.Mid(nSlash + 1);
    int nDot = strName.ReverseFind('.');
    // A dot at position 0 is kept, so ".hlp" stays ".hlp" while "wdl.so" becomes "wdl".
    return nDot > 0 ? strName.Left(nDot) : strName;
}
} // namespace

// One host description per process, created on first call; the application fills in its callbacks
// before the plug-ins load.
RouterDLLHost& GetRouterDLLHost()
{
    static RouterDLLHost host;
    return host;
}

namespace cfgdesk
{
// Reads "Version" under the configurator key as "major.minor": "2.2", "2.10" and "3" give TRUE;
// "2", "1.9", an empty value or a missing value give FALSE.
BOOL IsConfiguratorVersion22()
{
    CString strVersion;
    if (!ReadRegistryString(HKEY_LOCAL_MACHINE, kWendleKey, "Version", strVersion) || strVersion.IsEmpty())
        return FALSE;
    int nMajor = 0;
    int nMinor = 0;
    // sscanf returns how many fields it filled, so "3" gives 1 and "2.2" gives 2; text that does
    // not start with a number gives 0 or EOF.
    int nFields = std::sscanf(strVersion, "%d.%d", &nMajor, &nMinor);
    if (nFields < 1)
        return FALSE;
    // A bare major of 2 has no minor and fails, because nFields is 1.
    return nMajor > 2 || (nMajor == 2 && nFields == 2 && nMinor >= 2);
}
} // namespace cfgdesk

// ---------------------------------------------------------------------------
// CRouterDLL

CRouterDLL::CRouterDLL() = default;

// Frees the library only when one was loaded, and clears the cached export pointers with it,
// because they point into that module.
CRouterDLL::~CRouterDLL()
{
    m_strHelpFile.Empty();
    if (m_hModule != NULL)
        ::FreeLibrary(m_hModule);
    m_hModule = NULL;
    m_pfnOnCmdMsg = nullptr;
    m_pfnGetRouterTemplate = nullptr;
}

// Returns the initialised module or NULL. On success rstrHelpFile is set and the host's splash
// indicator is left on; on any failure the library is freed again. A loader exception is shown and
// then rethrown to the caller.
HMODULE CRouterDLL::LoadLibraryOf(const LoadRules& rules, CString& rstrHelpFile)
{
    // Called from the derived constructors, after their name member is initialised, so GetName
    // already returns the plug-in's name here.
    CString strBaseName = GetName();
    CString strPath;
    if (!cfgdesk::ReadRegistryString(HKEY_LOCAL_MACHINE, rules.lpszKey, "ImageName", strPath) ||
        strPath.IsEmpty())
        strPath = strBaseName + ".so";
    CString strInstallPath;
    BOOL bInstallPath =
        cfgdesk::ReadRegistryString(HKEY_LOCAL_MACHINE, rules.lpszKey, "InstallPath", strInstallPath) &&
        !strInstallPath.IsEmpty();
    // An absolute name stands as it is; a relative one lies in the install directory.
    BOOL bAbsolute = strPath[0] == '/' || strPath[0] == '\\';
    // E.g. install path "D:\\plug\\" and image "wdl.so" give "D:\\plug/wdl.so" once trailing
    // separators are trimmed.
    if (bInstallPath && !bAbsolute)
    {
        strInstallPath.TrimRight("/\\");
        strPath = strInstallPath + "/" + strPath;
    }

    HMODULE hModule = NULL;
    try
    {
        // A registered install directory switches to LOAD_WITH_ALTERED_SEARCH_PATH, so the
        // library's own dependencies are looked up beside it.
        hModule = bInstallPath ? ::LoadLibraryEx(strPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH)
                               : ::LoadLibrary(strPath);
    }
    catch (...)
    {
        // Shown before the exception propagates, with the raise-failure prefix followed by the
        // path that was tried.
        ShowBox(CString(rules.lpszRaiseFailure) + strPath, "Exception loading library", MB_ICONINFORMATION);
        throw;
    }
    if (hModule == NULL)
    {
        // A plug-in that is not installed stays absent without a word; one
        // whose install directory is registered is reported.
        std::string strReason = win::LastLibraryError();
        // The platform's reason for the failure is logged to stderr even when no box can be shown.
        if (bInstallPath)
            std::fprintf(stderr, "cfgdesk: %s\n", strReason.c_str());
        if (bInstallPath && HostIsInteractive())
        {
            CString strText;
            if (!strReason.empty())
                strText = CString(strReason.c_str()) + "\r\n";
            strText += CString(rules.lpszLoadFailure) + strPath;
            ShowBox(strText, "Error loading library", MB_ICONINFORMATION);
        }
        return NULL;
    }

    using InitFunction = BOOL (*)(BOOL*);
    // A library without this entry point is not a plug-in: it is freed at once and no message is
    // shown.
    auto pfnInit = reinterpret_cast<InitFunction>(::GetProcAddress(hModule, "InitNavigationDLL"));
    if (pfnInit == nullptr)
    {
        ::FreeLibrary(hModule);
        return NULL;
    }

    const RouterDLLHost& host = GetRouterDLLHost();
    // The splash indicator is turned on before initialisation and turned off again only if the
    // initialiser refuses.
    if (host.setLoaded)
        host.setLoaded(strBaseName, TRUE);

    BOOL bError = FALSE;
    BOOL bInitialised = pfnInit(&bError);
    // The error flag is reported independently of the return value, so a plug-in may warn and
    // still load.
    if (bError && HostIsInteractive())
        ShowBox(rules.lpszInitFailure, kStartupCaption, MB_ICONSTOP | MB_SYSTEMMODAL);
    if (!bInitialised)
    {
        if (host.setLoaded)
            host.setLoaded(strBaseName, FALSE);
        ::FreeLibrary(hModule);
        return NULL;
    }

    char szModule[1024] = "";
    ::GetModuleFileName(hModule, szModule, sizeof szModule);
    // The help file sits in the configurator's install directory and is named after the loaded
    // module, e.g. module ".../wdl.so" gives "<install>/wdl.HLP".
    rstrHelpFile = cfgdesk::GetCfgdeskInstallPath(FALSE) + "/" + BaseNameOf(szModule) + ".HLP";
    return hModule;
}

// The exports with nothing to give back.
#define ROUTERDLL_CALL(name, signature, ...)                                                                 \
    if (auto pfn = Export<signature>(#name))                                                                 \
    pfn(__VA_ARGS__)
// The exports with a result; the default when missing.
#define ROUTERDLL_RETURN(name, signature, fallback, ...)                                                     \
    if (auto pfn = Export<signature>(#name))                                                                 \
        return pfn(__VA_ARGS__);                                                                             \
    return fallback

using TextDocumentSetter = void (*)(const CString&, CDocument*);
using TextDocumentGetter = void (*)(CString&, CDocument*);
using OidQuery = void (*)(const CString&, CString&);

void CRouterDLL::SetFirstInDLLList()
{
    // ROUTERDLL_CALL leaves the call's semicolon to the invocation; with no module or no such
    // export nothing happens.
    ROUTERDLL_CALL(SetFirstInDLLList, void (*)());
}
void CRouterDLL::SetNewRouterHW(const CString& strHardwareType)
{
    ROUTERDLL_CALL(SetNewRouterHW, void (*)(const CString&), strHardwareType);
}
void CRouterDLL::SetBootpServerEnabled(BYTE bEnabled)
{
    // The export's BYTE result is not used.
    ROUTERDLL_CALL(SetBootpServerEnabled, BYTE(*)(BYTE), bEnabled);
}
void CRouterDLL::SetTftpServerEnabled(BYTE bEnabled)
{
    ROUTERDLL_CALL(SetTftpServerEnabled, BYTE(*)(BYTE), bEnabled);
}
void CRouterDLL::SetRouterNameInRouter(const CString& strText, CDocument* pDoc)
{
    ROUTERDLL_CALL(SetRouterNameInRouter, TextDocumentSetter, strText, pDoc);
}
void CRouterDLL::SetRouterConfigurationName(const CString& strText, CDocument* pDoc)
{
    ROUTERDLL_CALL(SetRouterConfigurationName, TextDocumentSetter, strText, pDoc);
}
void CRouterDLL::SetRouterHardwareType(const CString& strText, CDocument* pDoc)
{
    ROUTERDLL_CALL(SetRouterHardwareType, TextDocumentSetter, strText, pDoc);
}
void CRouterDLL::SetRouterSoftwareVersion(const CString& strText, CDocument* pDoc)
{
    ROUTERDLL_CALL(SetRouterSoftwareVersion, TextDocumentSetter, strText, pDoc);
}
void CRouterDLL::SetRouterSoftwareLicense(const CString& strText, CDocument* pDoc)
{
    ROUTERDLL_CALL(SetRouterSoftwareLicense, TextDocumentSetter, strText, pDoc);
}
void CRouterDLL::SetRouterMacAddress(const CString& strText, CDocument* pDoc)
{
    ROUTERDLL_CALL(SetRouterMacAddress, TextDocumentSetter, strText, pDoc);
}
void CRouterDLL::SetRouterIPAddress(const CString& strText, CDocument* pDoc)
{
    ROUTERDLL_CALL(SetRouterIPAddress, TextDocumentSetter, strText, pDoc);
}

// The export is looked up once and cached; a missing export is looked up again on each call
// because the cache stays null.
CMultiDocTemplate* CRouterDLL::GetRouterTemplate(const CString& strHardwareType)
{
    if (m_hModule == NULL)
        return NULL;
    if (m_pfnGetRouterTemplate == nullptr)
        m_pfnGetRouterTemplate = Export<GetRouterTemplateFunction>("GetRouterTemplate");
    return m_pfnGetRouterTemplate != nullptr ? m_pfnGetRouterTemplate(strHardwareType) : NULL;
}

void CRouterDLL::AddListOfRouterTypes(CStringArray& rTypes)
{
    ROUTERDLL_CALL(AddListOfRouterTypes, void (*)(CStringArray&), rTypes);
}
void CRouterDLL::GetListOfSWVersions(const CString& strHardwareType, CStringArray& rVersions)
{
    ROUTERDLL_CALL(GetListOfSWVersions, void (*)(const CString&, CStringArray&), strHardwareType, rVersions);
}
void CRouterDLL::GetListOfSWLicences(const CString& strHardwareType, const CString& strVersion,
                                     CStringArray& rLicences)
{
    ROUTERDLL_CALL(GetListOfSWLicences, void (*)(const CString&, const CString&, CStringArray&),
                   strHardwareType, strVersion, rLicences);
}
void CRouterDLL::GetRouterHWFromOID(const CString& strOID, CString& rOut)
{
    ROUTERDLL_CALL(GetRouterHWFromOID, OidQuery, strOID, rOut);
}
void CRouterDLL::GetRouterSWVersionFromOID(const CString& strOID, CString& rOut)
{
    ROUTERDLL_CALL(GetRouterSWVersionFromOID, OidQuery, strOID, rOut);
}
void CRouterDLL::GetRouterSWLicenceFromOID(const CString& strOID, CString& rOut)
{
    ROUTERDLL_CALL(GetRouterSWLicenceFromOID, OidQuery, strOID, rOut);
}

// The output is preset before the call, so a missing export or module still leaves FALSE in
// *pbRunning.
void CRouterDLL::GetScriptRunningFlag(BOOL* pbRunning, CDocument* pDoc)
{
    *pbRunning = FALSE;
    ROUTERDLL_CALL(GetScriptRunningFlag, void (*)(BOOL*, CDocument*), pbRunning, pDoc);
}
// Preset to 0, which is the value left when the plug-in cannot answer.
void CRouterDLL::GetAutoScriptState(int* pnState, CDocument* pDoc)
{
    *pnState = 0;
    ROUTERDLL_CALL(GetAutoScriptState, void (*)(int*, CDocument*), pnState, pDoc);
}
// Preset to NULL for the same reason: callers always get a defined view pointer.
void CRouterDLL::GetPrimaryView(CView** ppView, CDocument* pDoc)
{
    *ppView = NULL;
    ROUTERDLL_CALL(GetPrimaryView, void (*)(CView**, CDocument*), ppView, pDoc);
}

void CRouterDLL::GetRouterNameInRouter(CString& rOut, CDocument* pDoc)
{
    ROUTERDLL_CALL(GetRouterNameInRouter, TextDocumentGetter, rOut, pDoc);
}
void CRouterDLL::GetRouterConfigurationName(CString& rOut, CDocument* pDoc)
{
    ROUTERDLL_CALL(GetRouterConfigurationName, TextDocumentGetter, rOut, pDoc);
}
void CRouterDLL::GetRouterHardwareType(CString& rOut, CDocument* pDoc)
{
    ROUTERDLL_CALL(GetRouterHardwareType, TextDocumentGetter, rOut, pDoc);
}
void CRouterDLL::GetRouterSoftwareVersion(CString& rOut, CDocument* pDoc)
{
    ROUTERDLL_CALL(GetRouterSoftwareVersion, TextDocumentGetter, rOut, pDoc);
}
void CRouterDLL::GetRouterSoftwareLicense(CString& rOut, CDocument* pDoc)
{
    ROUTERDLL_CALL(GetRouterSoftwareLicense, TextDocumentGetter, rOut, pDoc);
}
void CRouterDLL::GetRouterMacAddress(CString& rOut, CDocument* pDoc)
{
    ROUTERDLL_CALL(GetRouterMacAddress, TextDocumentGetter, rOut, pDoc);
}
void CRouterDLL::GetRouterIPAddressFromDoc(CString& rOut, CDocument* pDoc)
{
    ROUTERDLL_CALL(GetRouterIPAddressFromDoc, TextDocumentGetter, rOut, pDoc);
}
void CRouterDLL::GetDLLVersion(CString& rOut)
{
    ROUTERDLL_CALL(GetDLLVersion, void (*)(CString&), rOut);
}

// ROUTERDLL_RETURN returns FALSE when the module or the export is missing.
BOOL CRouterDLL::LoadRouter(CString strText, CDocument* pDoc)
{
    ROUTERDLL_RETURN(LoadRouter, BOOL(*)(const CString&, CDocument*), FALSE, strText, pDoc);
}
BOOL CRouterDLL::IsLoadable(CString strText, CDocument* pDoc)
{
    ROUTERDLL_RETURN(IsLoadable, BOOL(*)(const CString&, CDocument*), FALSE, strText, pDoc);
}
BOOL CRouterDLL::OnSelectRouter(CString strText, CDocument* pDoc, BOOL bUpdate)
{
    ROUTERDLL_RETURN(OnSelectRouter, BOOL(*)(const CString&, CDocument*, BOOL), FALSE, strText, pDoc,
                     bUpdate);
}
BOOL CRouterDLL::OnDeSelectRouter(CString strText, CDocument* pDoc)
{
    ROUTERDLL_RETURN(OnDeSelectRouter, BOOL(*)(const CString&, CDocument*), FALSE, strText, pDoc);
}
void CRouterDLL::DeleteRouterFromBootp(CDocument* pDoc)
{
    ROUTERDLL_CALL(DeleteRouterFromBootp, void (*)(CDocument*), pDoc);
}
void CRouterDLL::DeleteFromDisk(CDocument* pDoc)
{
    ROUTERDLL_CALL(DeleteFromDisk, void (*)(CDocument*), pDoc);
}
BOOL CRouterDLL::ScriptRouterEx(CDocument* pDoc, void* pUnused, CString* pScript, CString* pText1,
                                CString* pText2, int n1, int n2, int n3)
{
    ROUTERDLL_RETURN(ScriptRouterEx, BOOL(*)(CDocument*, void*, CString*, CString*, CString*, int, int, int),
                     FALSE, pDoc, pUnused, pScript, pText1, pText2, n1, n2, n3);
}
void CRouterDLL::StopScript(CDocument* pDoc, void* pUnused1, void* pUnused2)
{
    ROUTERDLL_CALL(StopScript, void (*)(CDocument*, void*, void*), pDoc, pUnused1, pUnused2);
}
BOOL CRouterDLL::ConvertSRAMToTextFile(CString strImageFile, CString strTextFile)
{
    ROUTERDLL_RETURN(ConvertSRAMToTextFile, BOOL(*)(CString, CString), FALSE, strImageFile, strTextFile);
}

// Turns the plug-in's yes/no answer into this plug-in's help-file path; the pointer is valid only
// while this object and m_strHelpFile live.
LPCTSTR CRouterDLL::UseThisDLLsHelp(DWORD dwData, UINT nCmd)
{
    if (auto pfn = Export<BOOL (*)(DWORD, UINT)>("UseThisDLLsHelp"))
        return pfn(dwData, nCmd) ? static_cast<LPCTSTR>(m_strHelpFile) : NULL;
    return NULL;
}

BOOL CRouterDLL::MigrationSupported(CString& rFilter)
{
    ROUTERDLL_RETURN(MigrationSupported, BOOL(*)(CString&), FALSE, rFilter);
}
void CRouterDLL::DoMigratePreParse(CString strMigrationFile, CString& rRouterName, CString& rHardwareType,
                                   CString& rVersion, CString& rLicence)
{
    ROUTERDLL_CALL(DoMigratePreParse, void (*)(const CString&, CString&, CString&, CString&, CString&),
                   strMigrationFile, rRouterName, rHardwareType, rVersion, rLicence);
}
BOOL CRouterDLL::DoMigrate(CString strMigrationFile, CString strDataFile, CString strRouterName,
                           CString strHardwareType, CString strVersion, CString strLicence)
{
    ROUTERDLL_RETURN(DoMigrate,
                     BOOL(*)(const CString&, const CString&, const CString&, const CString&, const CString&,
                             const CString&),
                     FALSE, strMigrationFile, strDataFile, strRouterName, strHardwareType, strVersion,
                     strLicence);
}
void CRouterDLL::AutoGenDataFileName(CString& rDataFile, CString strRouterName, CString strConfigurationName)
{
    ROUTERDLL_CALL(AutoGenDataFileName, void (*)(CString&, const CString&, const CString&), rDataFile,
                   strRouterName, strConfigurationName);
}
BOOL CRouterDLL::MergeTools(CToolBar* pToolBar, int nPosition)
{
    ROUTERDLL_RETURN(MergeTools, int (*)(CToolBar*, int), FALSE, pToolBar, nPosition);
}
BOOL CRouterDLL::MergeMenus(CMenu* pMenu)
{
    ROUTERDLL_RETURN(MergeMenus, int (*)(CMenu*), FALSE, pMenu);
}

// Same caching as GetRouterTemplate; nPass is passed through so the plug-in can tell the list's
// two passes apart.
BOOL CRouterDLL::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo, int nPass,
                          CDocument* pDoc, CMultiDocTemplate* pTemplate, CString& rConfigFile,
                          CString& rExtraInfo)
{
    if (m_hModule == NULL)
        return FALSE;
    if (m_pfnOnCmdMsg == nullptr)
        m_pfnOnCmdMsg = Export<OnCmdMsgFunction>("OnCmdMsg");
    if (m_pfnOnCmdMsg == nullptr)
        return FALSE;
    return m_pfnOnCmdMsg(nID, nCode, pExtra, pHandlerInfo, nPass, pDoc, pTemplate, rConfigFile, rExtraInfo);
}

// Missing locking exports default to TRUE, so a plug-in without locking never blocks
// OpenConfiguration.
BOOL CRouterDLL::LockConfiguration(const CString& strDataFile)
{
    ROUTERDLL_RETURN(LockConfiguration, BOOL(*)(const CString&), TRUE, strDataFile);
}
BOOL CRouterDLL::UnlockConfiguration(const CString& strDataFile)
{
    ROUTERDLL_RETURN(UnlockConfiguration, BOOL(*)(const CString&), TRUE, strDataFile);
}

#undef ROUTERDLL_CALL
#undef ROUTERDLL_RETURN

// ---------------------------------------------------------------------------
// The two plug-ins

CHalvornRouterDLL::CHalvornRouterDLL() : m_strName("Halvorn")
{
    // Loading happens in the constructor; GetModule() stays NULL when it fails, which is how
    // LoadRouterDLLs decides whether to keep the object.
    m_hModule = Load(m_strHelpFile);
}

HMODULE CHalvornRouterDLL::Load(CString& rstrHelpFile)
{
    // Both failure prefixes are the same for this plug-in; the last text is shown when its
    // initialiser reports an error.
    static const LoadRules rules = {kHalvornKey,
                                    "Failed to load the library: ", "Failed to load the library: ",
                                    "Unable to load Halvorn X.25 Profile Files"};
    return LoadLibraryOf(rules, rstrHelpFile);
}

CWendleRouterDLL::CWendleRouterDLL() : m_strName("Wdl")
{
    m_hModule = Load(m_strHelpFile);
}

HMODULE CWendleRouterDLL::Load(CString& rstrHelpFile)
{
    // An older or missing configurator version leaves this plug-in unloaded, with no message.
    if (!cfgdesk::IsConfiguratorVersion22())
        return NULL;
    static const LoadRules rules = {kWendleKey,
                                    "Failed to load the library(2): ", "Failed to load the library(1): ",
                                    "An error occurred while reading the router\ninitialisation file."};
    return LoadLibraryOf(rules, rstrHelpFile);
}

// ---------------------------------------------------------------------------
// Links

void ReleaseRouterDLLLink(DWORD_PTR context)
{
    // Runs when the router document releases its context; the context must be a pointer from
    // AttachRouterDLLLink.
    delete reinterpret_cast<CRouterDLLLink*>(context);
}

BOOL AttachRouterDLLLink(CDocument* pDoc, CRouterDLLLink* pLink)
{
    CHostLinkedDocument* pRouterDoc = CHostLinkedDocument::Of(pDoc);
    if (pRouterDoc == NULL || pLink == NULL)
        return FALSE;
    // A document takes only one link; on refusal the caller keeps ownership of pLink.
    if (pRouterDoc->GetReleaseContext() != 0)
        return FALSE;
    // From here the document owns the link and deletes it through ReleaseRouterDLLLink.
    pRouterDoc->SetCleanupCallback(reinterpret_cast<DWORD_PTR>(pLink), ReleaseRouterDLLLink);
    return TRUE;
}

CRouterDLL* GetRouterDLLOfDocument(CDocument* pDoc)
{
    CHostLinkedDocument* pRouterDoc = CHostLinkedDocument::Of(pDoc);
    if (pRouterDoc == NULL)
        return NULL;
    // Reads back the context that AttachRouterDLLLink stored; a zero context yields NULL.
    auto* pLink = reinterpret_cast<CRouterDLLLink*>(pRouterDoc->GetReleaseContext());
    return pLink != NULL ? pLink->m_pRouterDLL : NULL;
}

// ---------------------------------------------------------------------------
// CRouterDLLList

CRouterDLLList::CRouterDLLList() = default;

// The list owns its plug-ins: each one is deleted, which also frees its library.
CRouterDLLList::~CRouterDLLList()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

// Case-insensitive match on GetName; the first match wins.
CRouterDLL* CRouterDLLList::FindByName(LPCTSTR lpszName) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->GetName().CompareNoCase(lpszName) == 0)
            return GetAt(i);
    return NULL;
}

void CRouterDLLList::LoadRouterDLLs()
{
    const RouterDLLHost& host = GetRouterDLLHost();
    // Load order is the search order for every first-match operation below: CHalvornRouterDLL is
    // asked before CWendleRouterDLL.
    if (!(host.isSkipped && host.isSkipped("Halvorn")))
    {
        auto* pDLL = new CHalvornRouterDLL;
        // An object whose library did not load is deleted rather than kept, so every listed
        // plug-in has a module.
        if (pDLL->GetModule() != NULL)
            Add(pDLL);
        else
            delete pDLL;
    }
    if (!(host.isSkipped && host.isSkipped("Wdl")))
    {
        auto* pDLL = new CWendleRouterDLL;
        if (pDLL->GetModule() != NULL)
            Add(pDLL);
        else
            delete pDLL;
    }
}

void CRouterDLLList::UnloadRouterDLLs()
{
    // The last-loaded plug-in is removed first, and each one leaves the array before it is
    // deleted, so the list never holds a freed pointer.
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
    {
        CRouterDLL* pDLL = GetAt(i);
        RemoveAt(i);
        FreeExtra();
        delete pDLL;
    }
}

void CRouterDLLList::SetNewRouterHW(const CString& strHardwareType)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetAt(i)->SetNewRouterHW(strHardwareType);
}

CMultiDocTemplate* CRouterDLLList::GetRouterTemplate(const CString& strHardwareType, CRouterDLL** ppOwner)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        if (CMultiDocTemplate* pTemplate = GetAt(i)->GetRouterTemplate(strHardwareType))
        {
            if (ppOwner != NULL)
                *ppOwner = GetAt(i);
            return pTemplate;
        }
    }
    return NULL;
}

void CRouterDLLList::AddListOfRouterTypes(CStringArray& rTypes)
{
    // The list is cleared once, and each plug-in then appends its own types.
    rTypes.RemoveAll();
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetAt(i)->AddListOfRouterTypes(rTypes);
}

void CRouterDLLList::GetListOfSWVersions(const CString& strHardwareType, CStringArray& rVersions)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        // rVersions is not cleared here: the loop stops at the first plug-in after which the array
        // is non-empty, so entries passed in by the caller end it after the first plug-in.
        GetAt(i)->GetListOfSWVersions(strHardwareType, rVersions);
        if (rVersions.GetSize() > 0)
            return;
    }
}

void CRouterDLLList::GetListOfSWLicences(const CString& strHardwareType, const CString& strVersion,
                                         CStringArray& rLicences)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        GetAt(i)->GetListOfSWLicences(strHardwareType, strVersion, rLicences);
        if (rLicences.GetSize() > 0)
            return;
    }
}

void CRouterDLLList::GetRouterHWFromOID(const CString& strOID, CString& rOut)
{
    // The first plug-in that writes a non-empty answer ends the search; later ones are not asked.
    rOut.Empty();
    for (INT_PTR i = 0; i < GetSize() && rOut.IsEmpty(); ++i)
        GetAt(i)->GetRouterHWFromOID(strOID, rOut);
}

void CRouterDLLList::GetRouterSWVersionFromOID(const CString& strOID, CString& rOut)
{
    rOut.Empty();
    for (INT_PTR i = 0; i < GetSize() && rOut.IsEmpty(); ++i)
        GetAt(i)->GetRouterSWVersionFromOID(strOID, rOut);
}

void CRouterDLLList::GetRouterSWLicenceFromOID(const CString& strOID, CString& rOut)
{
    rOut.Empty();
    for (INT_PTR i = 0; i < GetSize() && rOut.IsEmpty(); ++i)
        GetAt(i)->GetRouterSWLicenceFromOID(strOID, rOut);
}

// The first plug-in that reports a successful conversion ends the search.
BOOL CRouterDLLList::ConvertSRAMToTextFile(const CString& strImageFile, const CString& strTextFile)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->ConvertSRAMToTextFile(strImageFile, strTextFile))
            return TRUE;
    return FALSE;
}

void CRouterDLLList::SetBootpServerEnabled(BYTE bEnabled)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetAt(i)->SetBootpServerEnabled(bEnabled);
}

void CRouterDLLList::SetTftpServerEnabled(BYTE bEnabled)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetAt(i)->SetTftpServerEnabled(bEnabled);
}

LPCTSTR CRouterDLLList::UseThisDLLsHelp(DWORD dwData, UINT nCmd)
{
    LPCTSTR lpszHelpFile = NULL;
    // Every plug-in is asked even after one has claimed the request, but only the first claim's
    // help file is returned.
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        LPCTSTR lpszClaimed = GetAt(i)->UseThisDLLsHelp(dwData, nCmd);
        if (lpszHelpFile == NULL)
            lpszHelpFile = lpszClaimed;
    }
    return lpszHelpFile;
}

BOOL CRouterDLLList::MigrationSupported(CString& rFilter)
{
    BOOL bSupported = FALSE;
    // All plug-ins write into the same rFilter; the result is TRUE if any of them supports
    // migration.
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->MigrationSupported(rFilter))
            bSupported = TRUE;
    return bSupported;
}

void CRouterDLLList::DoMigratePreParse(const CString& strMigrationFile, CString& rRouterName,
                                       CString& rHardwareType, CString& rVersion, CString& rLicence)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        // Only used to ask whether this plug-in migrates; the filter text is discarded.
        CString strFilter;
        if (!GetAt(i)->MigrationSupported(strFilter))
            continue;
        GetAt(i)->DoMigratePreParse(strMigrationFile, rRouterName, rHardwareType, rVersion, rLicence);
        // Any one of the four outputs being filled counts as recognising the file, and ends the
        // search.
        if (!rRouterName.IsEmpty() || !rHardwareType.IsEmpty() || !rVersion.IsEmpty() || !rLicence.IsEmpty())
            return;
    }
}

BOOL CRouterDLLList::DoMigrate(const CString& strMigrationFile, const CString& strDataFile,
                               const CString& strRouterName, const CString& strHardwareType,
                               const CString& strVersion, const CString& strLicence)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        CString strFilter;
        if (!GetAt(i)->MigrationSupported(strFilter))
            continue;
        // Each candidate is marked first in the list before it tries the migration; the first
        // success ends the loop.
        GetAt(i)->SetFirstInDLLList();
        if (GetAt(i)->DoMigrate(strMigrationFile, strDataFile, strRouterName, strHardwareType, strVersion,
                                strLicence))
            return TRUE;
    }
    return FALSE;
}

BOOL CRouterDLLList::MergeTools(CToolBar* pToolBar, int nStartIndex)
{
    int nCount = pToolBar->GetCount();
    // Appends when the toolbar is empty or the start index lies past its end; e.g. 2 buttons with
    // start 3 append, 5 buttons with start 3 insert before the button now at index 3.
    BOOL bAppend = nCount == 0 || nCount < nStartIndex;
    UINT nBeforeID = bAppend ? 0 : pToolBar->GetItemID(nStartIndex);
    BOOL bResult = TRUE;
    for (INT_PTR i = 0; i < GetSize() && bResult; ++i)
    {
        // The anchor's index is looked up again on each pass because buttons merged before it
        // shift it right.
        int nPosition = bAppend ? pToolBar->GetCount() : pToolBar->CommandToIndex(nBeforeID);
        // The loop condition stops at the first plug-in that fails, so later plug-ins are not
        // merged.
        bResult = GetAt(i)->MergeTools(pToolBar, nPosition) && bResult;
    }
    return bResult;
}

BOOL CRouterDLLList::MergeMenus(CMenu* pMenu)
{
    BOOL bResult = TRUE;
    // Unlike MergeTools, every plug-in is merged; any failure makes the result FALSE.
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (!GetAt(i)->MergeMenus(pMenu))
            bResult = FALSE;
    return bResult;
}

BOOL CRouterDLLList::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo,
                              CDocument* pDoc, CMultiDocTemplate* pTemplate, CString& rConfigFile,
                              CString& rExtraInfo)
{
    // Pass 0 then pass 1, each over every plug-in in load order; the first plug-in to handle the
    // command ends both loops.
    for (int nPass = 0; nPass < 2; ++nPass)
        for (INT_PTR i = 0; i < GetSize(); ++i)
            if (GetAt(i)->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, nPass, pDoc, pTemplate, rConfigFile,
                                   rExtraInfo))
                return TRUE;
    return FALSE;
}

CDocument* CRouterDLLList::OpenConfiguration(const CString& strHardwareType, const CString& strDataFile,
                                             BOOL bMakeVisible, BOOL bAsNew)
{
    CRouterDLL* pOwner = NULL;
    CMultiDocTemplate* pTemplate = GetRouterTemplate(strHardwareType, &pOwner);
    if (pTemplate == NULL)
        return NULL;
    // Locking comes before the document is opened; a refused lock opens nothing.
    if (!pOwner->LockConfiguration(strDataFile))
        return NULL;
    auto* pLink = new CRouterDLLLink(pOwner);
    // The owning plug-in is marked first before its template creates or opens the document.
    pOwner->SetFirstInDLLList();
    CDocument* pDoc =
        pTemplate->OpenDocumentFile(bAsNew ? NULL : static_cast<LPCTSTR>(strDataFile), bMakeVisible);
    if (pDoc == NULL)
    {
        // A failed open undoes both the link and the lock.
        delete pLink;
        pOwner->UnlockConfiguration(strDataFile);
        return NULL;
    }
    // When the document takes no link, the link is deleted, the lock stays held and the document
    // is returned without an owner.
    if (!AttachRouterDLLLink(pDoc, pLink))
        delete pLink;
    return pDoc;
}
