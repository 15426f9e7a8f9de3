// The host's automation objects: "OrrindelRouterConfig.Application.1" (19
// members) and the older "OrrindelRouterConfig.Application.0" (the first 18;
// it exists only beside a configurator of version 2.2 or later). Each object
// keeps its own current configuration and script state word; one object of
// the program, the status client, may name a driver window that is told by
// the registered message "WM_QRV_OLEAPP_CHANGE" whenever that word changes.
//
// Automation arguments are outside input: a wrong type or count fails the
// call with its DISP_E_ status and changes nothing. The pause after each
// post to the driver is the host's setting "AutomationPostPause" (ms,
// default 100).
#pragma once

#include "cfgdesk/currentconfig.h"
#include "platform/ui/ui.h"

// The classes and their ProgIDs.
inline constexpr const char* kApplicationProgId = "OrrindelRouterConfig.Application.1";
inline constexpr const char* kApplication0ProgId = "OrrindelRouterConfig.Application.0";
extern const CLSID CLSID_CfgdeskApplication1;
extern const CLSID CLSID_CfgdeskApplication0;
// The dispatch interfaces of the two classes.
extern const IID IID_ICfgdeskApplication1;
extern const IID IID_ICfgdeskApplication0;
inline constexpr DISPID kDispidNewCommandLine = 17;

// The script state word's operations.
enum : WORD
{
    kOperationNone = 0,
    kOperationScript = 1,
    kOperationListing = 2,
    kOperationEdit = 3,
};
// The statuses of a listing conversion.
enum : WORD
{
    kListingConverting = 1,
    kListingFailed = 2,
    kListingDone = 3,
};

class CCfgdeskAutoObject1 : public CCmdTarget
{
    DECLARE_DYNCREATE(CCfgdeskAutoObject1)
public:
    CCfgdeskAutoObject1();
    ~CCfgdeskAutoObject1() override;

    void OnFinalRelease() override;
    // A state change: a pending listing is converted once its script ended,
    // and the status client tells its driver when the state word changed.
    virtual void OnStateChange(WPARAM wParam, LPARAM lParam);

    // ---- Members (dispatch ids in table order)
    BSTR GetCurrentConfigName();
    BSTR GetCurrentMacAddr();
    BSTR GetCurrentIPAddr();
    BOOL GetScriptInProgress();
    long GetScriptState();
    void SetNotSupported();
    void SetVisible(BOOL bShow);
    BOOL LoadRouter(LPCTSTR lpszRouterName, LPCTSTR lpszConfigName);
    BOOL ScriptRouter(LPCTSTR lpszScriptFile, LPCTSTR lpszLogFile, LPCTSTR lpszImageFile,
                      LPCTSTR lpszIPAddress, LPCTSTR lpszMacAddress);
    void StopScript(BOOL bOption, LPCTSTR lpszIPAddress, LPCTSTR lpszMacAddress);
    BOOL LoadRouterIPAddress(LPCTSTR lpszIPAddress);
    BOOL RegisterDriverName(LPCTSTR lpszWindowTitle);
    void CloseCurrentConfig();
    BOOL EditRouterIPAddress(LPCTSTR lpszIPAddress);
    BOOL GetRouterListing(LPCTSTR lpszIPAddress, LPCTSTR lpszImageFile, LPCTSTR lpszListFile);
    BOOL ConvertSramToText(LPCTSTR lpszImageFile, LPCTSTR lpszTextFile);
    BOOL ScriptRouterEx(LPCTSTR lpszScriptFile, LPCTSTR lpszLogFile, LPCTSTR lpszImageFile,
                        LPCTSTR lpszIPAddress, LPCTSTR lpszMacAddress, BOOL bOption1, BOOL bOption2,
                        BOOL bOption3);
    long NewCommandLine(LPCTSTR lpszCommandLine);
    BOOL GetRouterListingWithCreate(LPCTSTR lpszIPAddress, LPCTSTR lpszImageFile, LPCTSTR lpszListFile,
                                    LPCTSTR lpszSysObjectId, LPCTSTR lpszRouterName);
    void MarkRouterAsLoaded(LPCTSTR lpszRouterName, LPCTSTR lpszConfigName);

    // ---- State
    // The state word; refreshes the record first (see the source).
    DWORD ComputeScriptState();
    // Refreshes the record from its open document or its catalogue row.
    BOOL RefreshCurrentConfig();
    // Makes the configuration of that name current (see the source).
    BOOL SelectCurrentConfig(const CString& strConfigName, CCurrentConfigRecord& rRecord);
    const CCurrentConfigRecord& GetRecord() const { return m_record; }

    // The object that posts to a driver window, NULL when none.
    static CCfgdeskAutoObject1* s_pStatusClient;

    CCurrentConfigRecord m_record;
    CString m_strDriverTitle;
    HWND m_hDriverWnd = nullptr;
    UINT m_nChangeMsg = 0;
    CString m_strPendingImage;
    CString m_strPendingText;
    BYTE m_bScriptRunning = 0;
    WORD m_nOperation = 0;
    WORD m_nStatus = 0;
    DWORD m_dwLastState = 0;

protected:
    BOOL UpdateCurrentConfig(CCurrentConfigRecord& rRecord);
    BOOL ConvertImageToText(const CString& strImageFile, const CString& strTextFile);
    void PostStatusToDriver(WPARAM wParam, LPARAM lParam);

    DECLARE_DISPATCH_MAP()
};

class CCfgdeskAutoObject0 : public CCfgdeskAutoObject1
{
    DECLARE_DYNCREATE(CCfgdeskAutoObject0)
public:
    CCfgdeskAutoObject0();
    ~CCfgdeskAutoObject0() override;

    DECLARE_DISPATCH_MAP()
};

// The factory of Application.0: it registers the class and writes the
// registry only beside a configurator of version 2.2 or later.
class CApp0OleObjectFactory : public COleObjectFactory
{
public:
    CApp0OleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,
                          LPCTSTR lpszProgID);
    BOOL Register();
    BOOL UpdateRegistry(BOOL bRegister = TRUE) override;
};

// The class factories: Application.1's always, and Application.0's beside a
// configurator of version 2.2 or later (made here, before the program
// registers all factories).
COleObjectFactory& GetApplicationFactory();

namespace cfgdesk
{
// The pause after a post to the driver window (see above).
DWORD GetAutomationPostPause();
// The image a listing script fetches for a list file: the list file with its
// extension replaced by ".TMP" (appended when the name has no dot after its
// first character).
CString ListingImageName(const CString& strListFile);
// The router and configuration names a listing of an unknown router creates:
// the router name, else "Rtr_" + the address; the configuration that + "_A";
// both cut to 20 characters.
void MakeAutoCreateNames(const CString& strIPAddress, const CString& strRouterName, CString& rstrRouter,
                         CString& rstrConfig);
// A router name argument: empty (a name is made from the address), or one
// the dialogs would accept.
BOOL IsAcceptableRouterArgument(const CString& strName);
// A system object identifier of dotted digits ("1.3.6.1.4.1.88801.2.15.11.3.1").
BOOL IsDottedObjectId(const CString& strObjectId);
} // namespace cfgdesk
