/*
 * Serves automation clients through two dispatch objects that share one set of handlers. Each
 * object keeps a current-configuration record and an operation and status, which
 * ComputeScriptState packs into one 32-bit state. The record is found by matching an IP or MAC
 * address in the catalogue document. Loading, scripting, editing and listing calls select a
 * configuration, set the operation and end in OnStateChange. That converts a pending listing's
 * image file to text once its script no longer runs, then posts the packed state to the one
 * registered status client when it changed. GetRouterListingWithCreate first creates the file and
 * rows for an unknown address.
 */
#include "cfgdesk/autoobject.h"
#include "cfgdesk/catalognames.h"

#include "cfgdesk/browserrecord.h"
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/dbconnection.h"
#include "cfgdesk/filename.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/ipaddress.h"
#include "cfgdesk/routerdll.h"
#include "platform/ipc/remotewnd.h"
#include "platform/win/win.h"

#include <sys/stat.h>
#include <unistd.h>

// Class and interface identifiers of the two automation objects; GetApplicationFactory uses the 1
// class identifier for CCfgdeskAutoObject1 and the 0 one for CCfgdeskAutoObject0.
const CLSID CLSID_CfgdeskApplication1 = {
    0x5c3e7a21, 0x4b9d, 0x4e62, {0x9a, 0x17, 0x3f, 0x0d, 0x2c, 0x6b, 0x8e, 0x41}};
const IID IID_ICfgdeskApplication1 = {
    0x5c3e7a22, 0x4b9d, 0x4e62, {0x9a, 0x17, 0x3f, 0x0d, 0x2c, 0x6b, 0x8e, 0x41}};
const CLSID CLSID_CfgdeskApplication0 = {
    0x7d41b0e3, 0x2a6c, 0x4f85, {0xb3, 0xd9, 0x61, 0xe2, 0xa4, 0xc7, 0xf0, 0x53}};
const IID IID_ICfgdeskApplication0 = {
    0x7d41b0e2, 0x2a6c, 0x4f85, {0xb3, 0xd9, 0x61, 0xe2, 0xa4, 0xc7, 0xf0, 0x53}};

namespace
{
// RegisterWindowMessage returns the same message number for the same name in every process, so the
// client window recognises the posts by registering this name too.
const char kChangeMessageName[] = "WM_QRV_OLEAPP_CHANGE";
// The script a listing runs; the plug-in finds it in its own directory.
const char kListingScript[] = "USR_SRML.SCP";
// The first %s takes the title being registered, the second the title of the object already
// registered as status client.
const char kDriverRefused[] =
    "Orrindel Router Configurator OLE Automation Message:\r\n Could not register application "
    "[%s] for status updates because an existing application [%s] is currently registered.";
const char kInsertFailed[] =
    "An error occurred while saving records to the database.\nQuit application and retry";

// NULL when there is no application object; every caller checks before use.
CUip_cfgdeskDoc* CatalogueDocument()
{
    CCfgdeskApp* pApp = GetCfgdeskApp();
    return pApp != NULL ? pApp->GetCatalogueDocument() : NULL;
}

CRouterDLLList* RouterDLLs()
{
    CCfgdeskApp* pApp = GetCfgdeskApp();
    return pApp != NULL ? &pApp->m_routerDLLs : NULL;
}

// A path that cannot be stat-ed, or names a directory, device or other non-regular entry, gives
// false.
bool IsRegularFile(const CString& strPath)
{
    struct stat info;
    return !strPath.IsEmpty() && ::stat(strPath, &info) == 0 && S_ISREG(info.st_mode);
}

// Any kind of entry counts, directories included; only existence is tested.
bool FileExists(const CString& strPath)
{
    return !strPath.IsEmpty() && ::access(strPath, F_OK) == 0;
}

// The main window when it is a real window.
CWnd* MainWindow()
{
    // AfxGetMainWnd can return an object without a window handle, which is treated like no main
    // window.
    CWnd* pMainWnd = AfxGetMainWnd();
    return pMainWnd != NULL && pMainWnd->GetSafeHwnd() != NULL ? pMainWnd : NULL;
}
} // namespace

// ---------------------------------------------------------------------------
// Helpers

namespace cfgdesk
{
DWORD GetAutomationPostPause()
{
    // The pause defaults to 100, and that default is put back when the registry read fails,
    // whatever the read left in the variable.
    DWORD dwPause = 100;
    if (!ReadRegistryDword(HKEY_LOCAL_MACHINE, kHostKey, "AutomationPostPause", dwPause))
        dwPause = 100;
    return dwPause;
}

// Example: "/data/rtr.LST" has its slash at 5 and its dot at 9 > 6, giving "/data/rtr.TMP".
// "/data/.hidden" has its dot at 6, not > 6, so it gives "/data/.hidden.TMP". Without a slash the
// dot must be past index 0.
CString ListingImageName(const CString& strListFile)
{
    // Only a dot of the file name counts, and not as its first character.
    const int nSlash = strListFile.ReverseFind('/');
    const int nDot = strListFile.ReverseFind('.');
    if (nDot > nSlash + 1)
        return strListFile.Left(nDot) + ".TMP";
    return strListFile + ".TMP";
}

void MakeAutoCreateNames(const CString& strIPAddress, const CString& strRouterName, CString& rstrRouter,
                         CString& rstrConfig)
{
    rstrRouter = !strRouterName.IsEmpty() ? strRouterName : "Rtr_" + strIPAddress;
    rstrConfig = rstrRouter + "_A";
    rstrRouter = rstrRouter.Left(20);
    rstrConfig = rstrConfig.Left(20);
}

BOOL IsAcceptableRouterArgument(const CString& strName)
{
    // An empty name is accepted because MakeAutoCreateNames then derives one from the address.
    return strName.IsEmpty() || IsAcceptableName(strName);
}

BOOL IsDottedObjectId(const CString& strObjectId)
{
    // Accepts digits in dot-separated groups with no empty group. Example: "12.4.7" passes.
    // "12..4" fails at the second dot, ".4" fails at once, and "12." fails because it does not end
    // on a digit.
    if (strObjectId.IsEmpty() || strObjectId.GetLength() > 256)
        return FALSE;
    BOOL bDigitBefore = FALSE;
    for (int index = 0; index < strObjectId.GetLength(); ++index)
    {
        const char c = strObjectId[index];
        if (c >= '0' && c <= '9')
            bDigitBefore = TRUE;
        else if (c == '.' && bDigitBefore)
            bDigitBefore = FALSE;
        else
            return FALSE;
    }
    return bDigitBefore;
}
} // namespace cfgdesk

// ---------------------------------------------------------------------------
// Dispatch tables and factories

CCfgdeskAutoObject1* CCfgdeskAutoObject1::s_pStatusClient = NULL;

IMPLEMENT_DYNCREATE(CCfgdeskAutoObject1, CCmdTarget)

// The members both classes list in their own tables, in dispatch-id order.
#define CFGDESK_COMMON_MEMBERS(theClass)                                                                     \
    DISP_PROPERTY_EX(theClass, "CurrentConfigName", GetCurrentConfigName, SetNotSupported, VT_BSTR)          \
    DISP_PROPERTY_EX(theClass, "CurrentMacAddr", GetCurrentMacAddr, SetNotSupported, VT_BSTR)                \
    DISP_PROPERTY_EX(theClass, "CurrentIPAddr", GetCurrentIPAddr, SetNotSupported, VT_BSTR)                  \
    DISP_PROPERTY_EX(theClass, "ScriptInProgress", GetScriptInProgress, SetNotSupported, VT_BOOL)            \
    DISP_PROPERTY_EX(theClass, "ScriptState", GetScriptState, SetNotSupported, VT_I4)                        \
    DISP_FUNCTION(theClass, "SetVisible", SetVisible, VT_EMPTY, VTS_BOOL)                                    \
    DISP_FUNCTION(theClass, "LoadRouter", LoadRouter, VT_BOOL, VTS_BSTR VTS_BSTR)                            \
    DISP_FUNCTION(theClass, "ScriptRouter", ScriptRouter, VT_BOOL,                                           \
                  VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR)                                              \
    DISP_FUNCTION(theClass, "StopScript", StopScript, VT_EMPTY, VTS_BOOL VTS_BSTR VTS_BSTR)                  \
    DISP_FUNCTION(theClass, "LoadRouterIPAddress", LoadRouterIPAddress, VT_BOOL, VTS_BSTR)                   \
    DISP_FUNCTION(theClass, "RegisterDriverName", RegisterDriverName, VT_BOOL, VTS_BSTR)                     \
    DISP_FUNCTION(theClass, "CloseCurrentConfig", CloseCurrentConfig, VT_EMPTY, VTS_NONE)                    \
    DISP_FUNCTION(theClass, "EditRouterIPAddress", EditRouterIPAddress, VT_BOOL, VTS_BSTR)                   \
    DISP_FUNCTION(theClass, "GetRouterListing", GetRouterListing, VT_BOOL, VTS_BSTR VTS_BSTR VTS_BSTR)       \
    DISP_FUNCTION(theClass, "ConvertSramToText", ConvertSramToText, VT_BOOL, VTS_BSTR VTS_BSTR)              \
    DISP_FUNCTION(theClass, "ScriptRouterEx", ScriptRouterEx, VT_BOOL,                                       \
                  VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BOOL VTS_BOOL VTS_BOOL)                   \
    DISP_FUNCTION(theClass, "NewCommandLine", NewCommandLine, VT_I4, VTS_BSTR)                               \
    DISP_FUNCTION(theClass, "GetRouterListingWithCreate", GetRouterListingWithCreate, VT_BOOL,               \
                  VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR)

BEGIN_DISPATCH_MAP(CCfgdeskAutoObject1, CCmdTarget)
CFGDESK_COMMON_MEMBERS(CCfgdeskAutoObject1)
DISP_FUNCTION(CCfgdeskAutoObject1, "MarkRouterAsLoaded", MarkRouterAsLoaded, VT_EMPTY, VTS_BSTR VTS_BSTR)
END_DISPATCH_MAP()

IMPLEMENT_DYNCREATE(CCfgdeskAutoObject0, CCfgdeskAutoObject1)

// The older object: the same handlers, without MarkRouterAsLoaded in its own
// table (it answers to that name from the base table).
BEGIN_DISPATCH_MAP(CCfgdeskAutoObject0, CCfgdeskAutoObject1)
CFGDESK_COMMON_MEMBERS(CCfgdeskAutoObject0)
END_DISPATCH_MAP()

#undef CFGDESK_COMMON_MEMBERS

CApp0OleObjectFactory::CApp0OleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass,
                                             BOOL bMultiInstance, LPCTSTR lpszProgID)
    : COleObjectFactory(clsid, pRuntimeClass, bMultiInstance, lpszProgID)
{
}

// Below version 2.2 this reports success without registering, so registering all factories does
// not fail on the older class.
BOOL CApp0OleObjectFactory::Register()
{
    if (!cfgdesk::IsConfiguratorVersion22())
        return TRUE;
    return COleObjectFactory::Register();
}

BOOL CApp0OleObjectFactory::UpdateRegistry(BOOL bRegister)
{
    if (!cfgdesk::IsConfiguratorVersion22())
        return TRUE;
    return COleObjectFactory::UpdateRegistry(bRegister);
}

COleObjectFactory& GetApplicationFactory()
{
    // Both factories are function-local statics, built on the first call that reaches them and
    // kept for the program's life.
    static COleObjectFactory factory(CLSID_CfgdeskApplication1, RUNTIME_CLASS(CCfgdeskAutoObject1), FALSE,
                                     kApplicationProgId);
    // The older class is offered only beside a configurator of 2.2 or later;
    // below that its factory is never made, so registering all factories
    // leaves it out.
    if (cfgdesk::IsConfiguratorVersion22())
    {
        static CApp0OleObjectFactory factory0(CLSID_CfgdeskApplication0, RUNTIME_CLASS(CCfgdeskAutoObject0),
                                              FALSE, kApplication0ProgId);
    }
    return factory;
}

// ---------------------------------------------------------------------------
// Life

CCfgdeskAutoObject1::CCfgdeskAutoObject1()
{
    EnableAutomation();
    // Each live object holds an application lock, released in the destructor, so the application
    // stays up while clients hold objects.
    AfxOleLockApp();
    if (CCfgdeskApp* pApp = GetCfgdeskApp())
        pApp->AddNotifyObject(this);
}

CCfgdeskAutoObject1::~CCfgdeskAutoObject1()
{
    // The static status-client pointer is cleared so it never names a destroyed object.
    if (s_pStatusClient == this)
        s_pStatusClient = NULL;
    AfxOleUnlockApp();
}

void CCfgdeskAutoObject1::OnFinalRelease()
{
    // The object leaves the application's notify list at final release, before its destructor
    // runs.
    if (CCfgdeskApp* pApp = GetCfgdeskApp())
        pApp->RemoveNotifyObject(this);
    CCmdTarget::OnFinalRelease();
}

CCfgdeskAutoObject0::CCfgdeskAutoObject0() = default;

CCfgdeskAutoObject0::~CCfgdeskAutoObject0() = default;

// ---------------------------------------------------------------------------
// The current configuration

BOOL CCfgdeskAutoObject1::RefreshCurrentConfig()
{
    return UpdateCurrentConfig(m_record);
}

BOOL CCfgdeskAutoObject1::UpdateCurrentConfig(CCurrentConfigRecord& rRecord)
{
    // The name is kept in a local because the record is cleared below and then selected again by
    // this name.
    const CString strName = rRecord.GetConfigName();
    if (strName.IsEmpty())
        return FALSE;
    CUip_cfgdeskDoc* pCatalogue = CatalogueDocument();
    CDocument* pOpen = NULL;
    // An open document is looked for only when the record knows both its hardware type and its
    // path; without either, the record falls back to the catalogue row.
    if (pCatalogue != NULL && !rRecord.GetHardwareType().IsEmpty() && !rRecord.GetPathName().IsEmpty())
        pOpen = pCatalogue->FindOpenDocument(rRecord.GetPathName(), rRecord.GetHardwareType());

    if (pOpen == NULL)
    {
        // The document went (or there was none): back to the catalogue row.
        const BOOL bHadDocument = rRecord.m_pDocument != NULL;
        rRecord.Clear();
        // Only the object's own record in an edit operation closes the configuration; a probe
        // record such as LoadRouterIPAddress's is never acted on.
        if (&rRecord == &m_record && m_nOperation == kOperationEdit && bHadDocument)
            CloseCurrentConfig();
        return SelectCurrentConfig(strName, rRecord);
    }
    CRouterDLL* pOwner = GetRouterDLLOfDocument(pOpen);
    if (pOwner == NULL)
        return FALSE;
    // Same document as before: its current values are read into the record.
    if (pOpen == rRecord.m_pDocument)
        return pOwner->ReadCurrentConfig(pOpen, &rRecord);

    // Another document of the same file: it counts when it is of this configuration.
    CString strOpenName;
    pOwner->GetRouterConfigurationName(strOpenName, pOpen);
    // Another open document of the same path and hardware type is taken over only when it carries
    // this configuration name; otherwise the record is left unchanged and FALSE returned.
    if (strOpenName != strName)
        return FALSE;
    rRecord.Clear();
    rRecord.SetConfigName(strName);
    rRecord.m_pDocument = pOpen;
    rRecord.m_bChanged = TRUE;
    return pOwner->ReadCurrentConfig(pOpen, &rRecord);
}

BOOL CCfgdeskAutoObject1::SelectCurrentConfig(const CString& strConfigName, CCurrentConfigRecord& rRecord)
{
    // While a document is open, the record cannot switch to another configuration; asking for its
    // own name just refreshes it.
    if (rRecord.m_pDocument != NULL)
    {
        // A configuration stays current while its document is open.
        if (rRecord.GetConfigName().View() != strConfigName.View())
            return FALSE;
        return UpdateCurrentConfig(rRecord);
    }
    rRecord.SetConfigName(strConfigName);
    CUip_cfgdeskDoc* pCatalogue = CatalogueDocument();
    return pCatalogue != NULL && pCatalogue->FillCurrentConfigRecord(strConfigName, &rRecord);
}

DWORD CCfgdeskAutoObject1::ComputeScriptState()
{
    RefreshCurrentConfig();
    if (m_nOperation == kOperationScript)
    {
        // Only during a script do status and running flag come from the record, whose script state
        // supplies the low 16 bits; other operations keep what they set themselves.
        m_nStatus = static_cast<WORD>(m_record.m_nAutoScriptState & 0xFFFF);
        m_bScriptRunning = m_record.m_bScriptRunning ? 1 : 0;
    }
    // Packing: status in bits 0–15, operation in bits 16–30, running flag in bit 31. Example:
    // operation 3, status 7, running gives 0x80030007.
    return static_cast<DWORD>(m_nStatus) | (static_cast<DWORD>(m_nOperation & 0x7FFF) << 16) |
           (m_bScriptRunning ? 0x80000000u : 0u);
}

// ---------------------------------------------------------------------------
// Properties

BSTR CCfgdeskAutoObject1::GetCurrentConfigName()
{
    // Each getter refreshes the record first, so the client sees the open document's current
    // values.
    RefreshCurrentConfig();
    return SysAllocString(m_record.GetConfigName());
}

BSTR CCfgdeskAutoObject1::GetCurrentMacAddr()
{
    RefreshCurrentConfig();
    return SysAllocString(m_record.GetMacAddress());
}

BSTR CCfgdeskAutoObject1::GetCurrentIPAddr()
{
    RefreshCurrentConfig();
    return SysAllocString(m_record.GetIPAddress());
}

BOOL CCfgdeskAutoObject1::GetScriptInProgress()
{
    RefreshCurrentConfig();
    return m_record.m_bScriptRunning;
}

long CCfgdeskAutoObject1::GetScriptState()
{
    // Storing the polled state means PostStatusToDriver does not post a state the client has
    // already read.
    m_dwLastState = ComputeScriptState();
    return static_cast<long>(m_dwLastState);
}

void CCfgdeskAutoObject1::SetNotSupported()
{
    // Every property in the tables is read-only; a set raises a dispatch exception in the client.
    AfxThrowOleDispatchException(0, "Setting this property is not supported.");
}

// ---------------------------------------------------------------------------
// Members

void CCfgdeskAutoObject1::SetVisible(BOOL bShow)
{
    // Does nothing without a real main window; hiding never changes the foreground window.
    if (CWnd* pMainWnd = MainWindow())
    {
        pMainWnd->ShowWindow(bShow ? SW_SHOWNORMAL : SW_HIDE);
        if (bShow)
            pMainWnd->SetForegroundWindow();
    }
}

BOOL CCfgdeskAutoObject1::LoadRouter(LPCTSTR lpszRouterName, LPCTSTR lpszConfigName)
{
    // The previous operation and status are put back if the load fails.
    const WORD nSavedOperation = m_nOperation;
    const WORD nSavedStatus = m_nStatus;
    m_nStatus = 0;
    m_nOperation = kOperationScript;
    // Only a window that is already visible is brought forward, so a hidden host stays hidden.
    if (CWnd* pMainWnd = MainWindow(); pMainWnd != NULL && pMainWnd->IsWindowVisible())
        pMainWnd->SetForegroundWindow();
    CCfgdeskApp* pApp = GetCfgdeskApp();
    const BOOL bResult = pApp != NULL && pApp->LoadRouter(lpszRouterName, lpszConfigName);
    // The record is re-selected whatever the result, so the properties reflect the configuration
    // asked for.
    SelectCurrentConfig(lpszConfigName, m_record);
    if (bResult)
        OnStateChange(0, 0);
    else
    {
        m_nOperation = nSavedOperation;
        m_nStatus = nSavedStatus;
    }
    return bResult;
}

BOOL CCfgdeskAutoObject1::LoadRouterIPAddress(LPCTSTR lpszIPAddress)
{
    CUip_cfgdeskDoc* pCatalogue = CatalogueDocument();
    CString strConfigName;
    if (pCatalogue == NULL || !pCatalogue->FindBestMatch(strConfigName, lpszIPAddress, ""))
        return FALSE;
    // The router's name, from the open document or else the row.
    CCurrentConfigRecord probe;
    // A separate probe record supplies the router name without disturbing m_record.
    SelectCurrentConfig(strConfigName, probe);
    const WORD nSavedOperation = m_nOperation;
    const WORD nSavedStatus = m_nStatus;
    m_nStatus = 0;
    m_nOperation = kOperationScript;
    const BOOL bResult = LoadRouter(probe.GetRouterName(), strConfigName);
    SelectCurrentConfig(strConfigName, m_record);
    if (bResult)
        OnStateChange(0, 0);
    else
    {
        m_nOperation = nSavedOperation;
        m_nStatus = nSavedStatus;
    }
    return bResult;
}

BOOL CCfgdeskAutoObject1::ScriptRouter(LPCTSTR lpszScriptFile, LPCTSTR lpszLogFile, LPCTSTR lpszImageFile,
                                       LPCTSTR lpszIPAddress, LPCTSTR lpszMacAddress)
{
    // The plain form runs the extended one with options TRUE, TRUE, FALSE.
    return ScriptRouterEx(lpszScriptFile, lpszLogFile, lpszImageFile, lpszIPAddress, lpszMacAddress, TRUE,
                          TRUE, FALSE);
}

BOOL CCfgdeskAutoObject1::ScriptRouterEx(LPCTSTR lpszScriptFile, LPCTSTR lpszLogFile, LPCTSTR lpszImageFile,
                                         LPCTSTR lpszIPAddress, LPCTSTR lpszMacAddress, BOOL bOption1,
                                         BOOL bOption2, BOOL bOption3)
{
    CUip_cfgdeskDoc* pCatalogue = CatalogueDocument();
    CString strConfigName;
    if (pCatalogue == NULL || !pCatalogue->FindBestMatch(strConfigName, lpszIPAddress, lpszMacAddress))
        return FALSE;
    // The operation and status are set before the plug-in is asked, and stay so when the start
    // fails.
    m_nStatus = 0;
    m_nOperation = kOperationScript;
    // A missing file name (no log file) reaches the plug-in as no text.
    CString strScript = lpszScriptFile != NULL ? lpszScriptFile : "";
    CString strLog = lpszLogFile != NULL ? lpszLogFile : "";
    CString strImage = lpszImageFile != NULL ? lpszImageFile : "";
    if (!pCatalogue->ScriptRouter(strConfigName, &strScript, lpszLogFile != NULL ? &strLog : NULL, &strImage,
                                  bOption1, bOption2, bOption3))
        return FALSE;
    // After a successful start the record is re-selected and the new state posted.
    SelectCurrentConfig(strConfigName, m_record);
    m_nOperation = kOperationScript;
    OnStateChange(0, 0);
    return TRUE;
}

void CCfgdeskAutoObject1::StopScript(BOOL bOption, LPCTSTR lpszIPAddress, LPCTSTR lpszMacAddress)
{
    CUip_cfgdeskDoc* pCatalogue = CatalogueDocument();
    CString strConfigName;
    if (pCatalogue == NULL || !pCatalogue->FindBestMatch(strConfigName, lpszIPAddress, lpszMacAddress))
        return;
    // The record is re-selected and a state change sent even when nothing was running.
    pCatalogue->StopScript(strConfigName, bOption);
    SelectCurrentConfig(strConfigName, m_record);
    OnStateChange(0, 0);
}

BOOL CCfgdeskAutoObject1::RegisterDriverName(LPCTSTR lpszWindowTitle)
{
    // An empty title also clears m_nChangeMsg, so a later call with a title registers the message
    // again.
    if (lpszWindowTitle == NULL || *lpszWindowTitle == '\0')
    {
        // No title: this object posts nothing more and gives up the status
        // client's place, never taking it.
        m_nChangeMsg = 0;
        if (s_pStatusClient == this)
            s_pStatusClient = NULL;
        return FALSE;
    }
    // The window must exist now; only its title is kept for use at each post.
    HWND hWnd = ::FindWindow(NULL, lpszWindowTitle);
    if (hWnd == NULL)
        return FALSE;
    // One status client at a time: another object's registration is refused with a message box
    // that blocks this call until dismissed.
    if (s_pStatusClient != NULL && s_pStatusClient != this)
    {
        CString strText;
        strText.Format(kDriverRefused, lpszWindowTitle, s_pStatusClient->m_strDriverTitle);
        AfxMessageBox(strText, MB_OK);
        return FALSE;
    }
    m_strDriverTitle = lpszWindowTitle;
    m_hDriverWnd = hWnd;
    // The message and the status-client place are taken on the first registration only; later
    // calls change just the title and window.
    if (m_nChangeMsg == 0)
    {
        m_nChangeMsg = ::RegisterWindowMessage(kChangeMessageName);
        if (s_pStatusClient == NULL)
            s_pStatusClient = this;
        if (CCfgdeskApp* pApp = GetCfgdeskApp())
            pApp->AddNotifyObject(this);
    }
    return TRUE;
}

void CCfgdeskAutoObject1::CloseCurrentConfig()
{
    RefreshCurrentConfig();
    // Each pass closes one document; a document that does not go ends the loop.
    CDocument* pPrevious = NULL;
    // Each pass saves and closes the record's document, then refreshes. If refreshing finds the
    // same document again, it did not close, and the loop stops.
    while (m_record.m_pDocument != NULL && m_record.m_pDocument != pPrevious)
    {
        CDocument* pDoc = m_record.m_pDocument;
        pPrevious = pDoc;
        pDoc->OnSaveDocument(m_record.GetPathName());
        pDoc->OnCloseDocument();
        // Clearing the pointer makes the refresh look for an open document afresh instead of
        // reading the closed one.
        m_record.m_pDocument = NULL;
        RefreshCurrentConfig();
    }
    // Whatever the loop achieved, the record is emptied and the state reset to no operation and
    // posted.
    m_record.Clear();
    m_nOperation = kOperationNone;
    m_nStatus = 0;
    m_bScriptRunning = 0;
    OnStateChange(0, 0);
}

BOOL CCfgdeskAutoObject1::EditRouterIPAddress(LPCTSTR lpszIPAddress)
{
    CUip_cfgdeskDoc* pCatalogue = CatalogueDocument();
    CString strConfigName;
    if (pCatalogue == NULL || !pCatalogue->FindBestMatch(strConfigName, lpszIPAddress, ""))
        return FALSE;
    SelectCurrentConfig(strConfigName, m_record);

    // Opens the configuration and brings its view forward. Only the first-open case sets the edit
    // operation and posts the change.
    auto openForEditing = [&](BOOL bSetOperation)
    {
        if (pCatalogue->OpenConfiguration(strConfigName, TRUE) == NULL)
            return FALSE;
        if (bSetOperation)
        {
            m_nOperation = kOperationEdit;
            m_nStatus = 0;
            m_bScriptRunning = 0;
        }
        SelectCurrentConfig(strConfigName, m_record);
        if (m_record.m_pPrimaryView != NULL && m_record.m_pDocument != NULL)
            m_record.m_pPrimaryView->SetForegroundWindow();
        if (bSetOperation)
            OnStateChange(0, 0);
        return TRUE;
    };

    if (m_record.m_pDocument == NULL)
        return openForEditing(TRUE);
    // A document of another configuration is open: it is not replaced, and the call fails.
    if (m_record.GetConfigName().View() != strConfigName.View())
        return FALSE;
    CView* pView = m_record.m_pPrimaryView;
    if (pView == NULL)
        return openForEditing(FALSE);
    // Open already: its window comes to the front.
    pView->ShowWindow(SW_SHOW);
    if (CFrameWnd* pFrame = pView->GetParentFrame())
    {
        // Only an MDI child frame is restored from an icon and activated; other frames just get
        // the view's foreground call.
        if (auto* pChild = dynamic_cast<CMDIChildWnd*>(pFrame))
        {
            if (pChild->IsIconic())
                pChild->MDIRestore();
            pChild->MDIActivate();
        }
    }
    pView->SetForegroundWindow();
    return TRUE;
}

BOOL CCfgdeskAutoObject1::GetRouterListing(LPCTSTR lpszIPAddress, LPCTSTR lpszImageFile, LPCTSTR lpszListFile)
{
    CUip_cfgdeskDoc* pCatalogue = CatalogueDocument();
    CString strConfigName;
    if (pCatalogue == NULL || !pCatalogue->FindBestMatch(strConfigName, lpszIPAddress, ""))
    {
        m_strPendingText.Empty();
        return FALSE;
    }
    // GetScriptInProgress refreshes the record. A pending listing whose script still runs blocks a
    // new one; one whose script has ended is replaced.
    if (!m_strPendingText.IsEmpty() && GetScriptInProgress())
        return FALSE;
    if (lpszListFile == NULL || *lpszListFile == '\0')
    {
        m_strPendingText.Empty();
        return FALSE;
    }
    // Without an image name, one is derived from the list file, e.g. "/data/rtr.LST" gives
    // "/data/rtr.TMP".
    const CString strImage = lpszImageFile != NULL && *lpszImageFile != '\0'
                                 ? CString(lpszImageFile)
                                 : cfgdesk::ListingImageName(lpszListFile);
    // Only a file is removed, never a directory or a device.
    if (IsRegularFile(strImage))
        ::unlink(strImage);

    m_record.SetConfigName(strConfigName);
    m_record.SetIPAddress(lpszIPAddress);
    m_record.SetMacAddress("");
    // The record shows a running script from now on. m_bChanged is set only when the flag actually
    // changes from off to on.
    const BOOL bWasRunning = m_record.m_bScriptRunning;
    m_record.m_bScriptRunning = TRUE;
    if (!bWasRunning)
        m_record.m_bChanged = TRUE;

    // The listing script runs with no log file, no MAC address and all three options on.
    if (ScriptRouterEx(kListingScript, NULL, strImage, lpszIPAddress, "", TRUE, TRUE, TRUE))
    {
        // The image and list names are kept only after a successful start; OnStateChange converts
        // them once the script has ended.
        m_strPendingImage = strImage;
        m_strPendingText = lpszListFile;
        SelectCurrentConfig(strConfigName, m_record);
        OnStateChange(0, 0);
        return TRUE;
    }
    // On failure the running flag goes back off and any pending listing is dropped.
    m_record.m_bScriptRunning = FALSE;
    if (!bWasRunning)
        m_record.m_bChanged = TRUE;
    m_strPendingText.Empty();
    return FALSE;
}

BOOL CCfgdeskAutoObject1::ConvertSramToText(LPCTSTR lpszImageFile, LPCTSTR lpszTextFile)
{
    // Converting is refused only while a script of the current operation is running.
    if (m_nOperation == kOperationScript)
    {
        RefreshCurrentConfig();
        if (m_record.m_bScriptRunning)
            return FALSE;
    }
    return ConvertImageToText(lpszImageFile, lpszTextFile);
}

BOOL CCfgdeskAutoObject1::ConvertImageToText(const CString& strImageFile, const CString& strTextFile)
{
    if (!FileExists(strImageFile))
        return FALSE;
    // The state shows a conversion in progress, then done or failed; the conversion runs within
    // this call.
    m_nOperation = kOperationListing;
    m_nStatus = kListingConverting;
    m_bScriptRunning = 0;
    BOOL bResult = FALSE;
    try
    {
        CRouterDLLList* pDLLs = RouterDLLs();
        bResult = pDLLs != NULL && pDLLs->ConvertSRAMToTextFile(strImageFile, strTextFile);
    }
    catch (CException* e)
    {
        // A library exception from the plug-ins is deleted here and counts as a failed conversion.
        e->Delete();
        bResult = FALSE;
    }
    m_nStatus = bResult ? kListingDone : kListingFailed;
    return bResult;
}

long CCfgdeskAutoObject1::NewCommandLine(LPCTSTR lpszCommandLine)
{
    // The window comes up for the line, which runs once no dialog of it is open.
    // A host started for an automation client shows it too when a user's
    // start hands its line over; from then on the user controls the host.
    CCfgdeskApp* pApp = GetCfgdeskApp();
    // Once set, m_bInteractive stays TRUE, so this switch happens at most once;
    // AfxOleSetUserCtrl(TRUE) puts the application under user control in MFC's sense.
    if (pApp != NULL && !pApp->m_bInteractive)
    {
        CCfgdeskCommandLineInfo lineInfo;
        cfgdesk::ParseCommandLineText(lineInfo, lpszCommandLine);
        if (lineInfo.m_bShowWindow && !lineInfo.m_bRunEmbedded && !lineInfo.m_bRunAutomated)
        {
            pApp->m_bInteractive = TRUE;
            AfxOleSetUserCtrl(TRUE);
        }
    }
    if (pApp != NULL && pApp->m_bInteractive)
        SetVisible(TRUE);
    if (pApp != NULL)
        pApp->QueueCommandLine(lpszCommandLine);
    // Always 0: the line is only queued, and its result is not reported back.
    return 0;
}

BOOL CCfgdeskAutoObject1::GetRouterListingWithCreate(LPCTSTR lpszIPAddress, LPCTSTR lpszImageFile,
                                                     LPCTSTR lpszListFile, LPCTSTR lpszSysObjectId,
                                                     LPCTSTR lpszRouterName)
{
    CUip_cfgdeskDoc* pCatalogue = CatalogueDocument();
    CCfgdeskApp* pApp = GetCfgdeskApp();
    if (pCatalogue == NULL || pApp == NULL)
        return FALSE;
    CString strConfigName;
    // A known address needs no creation and goes straight to the listing.
    if (pCatalogue->FindBestMatch(strConfigName, lpszIPAddress, ""))
        return GetRouterListing(lpszIPAddress, lpszImageFile, lpszListFile);

    cfgdesk::CIPAddress address(lpszIPAddress);
    if (!address.ValidateIPAddress())
        return FALSE;
    // The names follow the dialogs' rules; the identifier is dotted digits.
    if (!cfgdesk::IsAcceptableRouterArgument(lpszRouterName) || !cfgdesk::IsDottedObjectId(lpszSysObjectId))
        return FALSE;
    CString strRouter;
    CString strConfig;
    cfgdesk::MakeAutoCreateNames(lpszIPAddress, lpszRouterName, strRouter, strConfig);
    if (!cfgdesk::IsAcceptableName(strRouter) || !cfgdesk::IsAcceptableName(strConfig))
        return FALSE;
    CUip_cfgdeskView* pView = pCatalogue->GetCatalogueView();
    // A configuration name already in the catalogue view is refused rather than duplicated.
    if (pView == NULL || pView->FindRow(strConfig, CUip_cfgdeskView::kColumnConfig) != NULL)
        return FALSE;

    CRouterDLLList& dlls = pApp->m_routerDLLs;
    CString strHardwareType;
    CString strVersion;
    CString strLicence;
    dlls.GetRouterHWFromOID(lpszSysObjectId, strHardwareType);
    dlls.GetRouterSWVersionFromOID(lpszSysObjectId, strVersion);
    dlls.GetRouterSWLicenceFromOID(lpszSysObjectId, strLicence);
    // The plug-ins must know the hardware type of the identifier and have a template for it.
    if (strHardwareType.IsEmpty())
        return FALSE;
    CRouterDLL* pOwner = NULL;
    if (dlls.GetRouterTemplate(strHardwareType, &pOwner) == NULL || pOwner == NULL)
        return FALSE;

    CString strDataFile;
    pOwner->AutoGenDataFileName(strDataFile, strRouter, strConfig);
    // An existing data file is never overwritten.
    if (strDataFile.IsEmpty() || FileExists(strDataFile))
        return FALSE;
    cfgdesk::CFileName(strDataFile).CreateDirectories();

    dlls.SetNewRouterHW(strHardwareType);
    CDocument* pDoc = dlls.OpenConfiguration(strHardwareType, strDataFile, FALSE, TRUE);
    if (pDoc == NULL)
        return FALSE;
    CRouterDLL* pDocOwner = GetRouterDLLOfDocument(pDoc);
    // If the new document's plug-in cannot be found, the template's plug-in writes the fields.
    if (pDocOwner == NULL)
        pDocOwner = pOwner;
    // The same MAC text goes into the document, the list row and the table.
    const CString strMacAddress = "00-00-00-00-00-00";
    pDocOwner->SetRouterIPAddress(lpszIPAddress, pDoc);
    pDocOwner->SetRouterMacAddress(strMacAddress, pDoc);
    pDocOwner->SetRouterNameInRouter(strRouter, pDoc);
    pDocOwner->SetRouterConfigurationName(strConfig, pDoc);
    pDocOwner->SetRouterHardwareType(strHardwareType, pDoc);
    pDocOwner->SetRouterSoftwareVersion(strVersion, pDoc);
    pDocOwner->SetRouterSoftwareLicense(strLicence, pDoc);

    // The row is freed here only if the insert fails; otherwise it goes to the view through
    // AddRow.
    auto* pRow = new cfgdesk::CBrowserRecord;
    pRow->m_strRouterName = strRouter;
    pRow->m_strConfigName = strConfig;
    pRow->m_strHardwareType = strHardwareType;
    pRow->m_strSoftwareVersion = strVersion;
    pRow->m_strSoftwareLicence = strLicence;
    pRow->m_strIPAddress = lpszIPAddress;
    pRow->m_strPreviousIPAddress = lpszIPAddress;
    pRow->m_strHardwareAddress = strMacAddress;
    pRow->m_strPreviousHardwareAddress = strMacAddress;

    // The document is saved under its new path and closed before the row records that file.
    pDoc->SetPathName(strDataFile, TRUE);
    pDoc->OnSaveDocument(strDataFile);
    pDoc->OnCloseDocument();

    pRow->m_strDataFile = strDataFile;
    pRow->m_nCurrent = 0;
    pRow->m_nLoadable = 0;
    pRow->m_nSelected = 0;
    // Touch gives the row the modification date that the insert stores.
    pRow->Touch();

    // The values travel as parameters, never inside the statement's text;
    // the addresses and flags are stored with the names, so that the row
    // read back from the table is the row in the list.
    cfgdesk::CDbStatement statement(pApp->m_pDbConnection);
    // Execute returns nonzero on failure. The twelve values follow the column list in order, with
    // Current, Loadable and Selected stored as 0 like the row's fields.
    if (statement.Execute(
            "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, HWAddr, "
            "IPAddr, ModDate, FileName, Loadable, Selected) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {cfgdesk::CDbValue(strRouter), cfgdesk::CDbValue(strConfig), cfgdesk::CDbValue(strHardwareType),
             cfgdesk::CDbValue(strVersion), cfgdesk::CDbValue(strLicence), cfgdesk::CDbValue(0),
             cfgdesk::CDbValue(strMacAddress), cfgdesk::CDbValue(CString(lpszIPAddress)),
             cfgdesk::CDbValue(pRow->GetModDateText()), cfgdesk::CDbValue(strDataFile), cfgdesk::CDbValue(0),
             cfgdesk::CDbValue(0)}) != 0)
    {
        AfxMessageBox(kInsertFailed, MB_OK);
        delete pRow;
        return FALSE;
    }
    statement.Close();
    pView->AddRow(pRow, TRUE, TRUE);
    pCatalogue->UpdateAllViews(NULL, kHintRowAdded, NULL);
    // With the row in place, the listing takes the same path as for an existing address.
    return GetRouterListing(lpszIPAddress, lpszImageFile, lpszListFile);
}

void CCfgdeskAutoObject1::MarkRouterAsLoaded(LPCTSTR lpszRouterName, LPCTSTR lpszConfigName)
{
    // Does nothing when there is no catalogue document.
    if (CUip_cfgdeskDoc* pCatalogue = CatalogueDocument())
        pCatalogue->MarkConfigurationCurrent(lpszRouterName, lpszConfigName);
}

// ---------------------------------------------------------------------------
// State changes

void CCfgdeskAutoObject1::OnStateChange(WPARAM wParam, LPARAM lParam)
{
    // A refresh happens only while a document is open; otherwise the record keeps what the last
    // call set.
    if (m_record.m_pDocument != NULL)
        RefreshCurrentConfig();
    // Example: just after GetRouterListing the script runs, so only the state is posted. At a
    // later change with the script ended and the image present, the file is converted and deleted.
    // The pending pair is then cleared, succeed or fail.
    if (!m_strPendingImage.IsEmpty() && !m_record.m_bScriptRunning && FileExists(m_strPendingImage))
    {
        m_nOperation = kOperationListing;
        m_nStatus = kListingConverting;
        m_bScriptRunning = 0;
        // The converting state is posted before the conversion, so the client sees it while the
        // conversion runs.
        PostStatusToDriver(wParam, lParam);
        if (ConvertImageToText(m_strPendingImage, m_strPendingText))
        {
            // A listing counts as done only when the image file is also removed.
            m_nStatus = ::unlink(m_strPendingImage) == 0 ? kListingDone : kListingFailed;
        }
        else
            m_nStatus = kListingFailed;
        m_strPendingImage.Empty();
        m_strPendingText.Empty();
    }
    PostStatusToDriver(wParam, lParam);
}

void CCfgdeskAutoObject1::PostStatusToDriver(WPARAM wParam, LPARAM lParam)
{
    // Only the registered status client posts; other objects return at once.
    if (s_pStatusClient != this)
        return;
    const DWORD dwState = ComputeScriptState();
    // An unchanged state is not posted again, nor one a client has already polled through
    // GetScriptState.
    if (dwState == m_dwLastState)
        return;
    m_dwLastState = dwState;
    // The window is looked up by title at each post, so a client window recreated under the same
    // title still receives the states.
    HWND hWnd = ::FindWindow(NULL, m_strDriverTitle);
    if (hWnd != NULL && m_nChangeMsg != 0)
    {
        m_hDriverWnd = hWnd;
        ::PostMessage(hWnd, m_nChangeMsg, wParam, lParam);
        ::Sleep(cfgdesk::GetAutomationPostPause());
    }
}
