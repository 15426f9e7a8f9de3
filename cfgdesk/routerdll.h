// The router-family plug-ins as the host sees them: one CRouterDLL per
// loaded library, with one wrapper per export. Each wrapper asks the library
// for its export by name at the moment of the call (OnCmdMsg and
// GetRouterTemplate are looked up once and kept); a missing export or an
// unloaded library skips the call and gives the default result.
// CRouterDLLList fans each call out over the loaded plug-ins by the rule of
// that operation; CRouterDLLLink ties an open router document to the plug-in
// that owns it.
#pragma once

#include "platform/ui/ui.h"
#include "platform/win/library.h"

#include <functional>

class CCurrentConfigRecord;
class CRouterDLL;

// What the plug-in loader needs of the running host; set by the application.
struct RouterDLLHost
{
    // TRUE when load failures are shown (the host runs interactively).
    std::function<BOOL()> isInteractive;
    // The splash window's indicator of a plug-in ("Wdl" or "Halvorn").
    std::function<void(LPCTSTR lpszName, BOOL bLoaded)> setLoaded;
    // A key chord held at start that skips a plug-in ("Halvorn", "Wdl").
    std::function<BOOL(LPCTSTR lpszName)> isSkipped;
};
RouterDLLHost& GetRouterDLLHost();

class CRouterDLL : public CObject
{
public:
    ~CRouterDLL() override;

    // A copy of the plug-in's base name.
    virtual CString GetName() const = 0;
    // Loads the library; fills in the help-file path; the module or NULL.
    virtual HMODULE Load(CString& rstrHelpFile) = 0;

    HMODULE GetModule() const { return m_hModule; }
    const CString& GetHelpFile() const { return m_strHelpFile; }

    // ---- Exports
    void SetFirstInDLLList();
    void SetNewRouterHW(const CString& strHardwareType);
    void SetBootpServerEnabled(BYTE bEnabled);
    void SetTftpServerEnabled(BYTE bEnabled);
    void SetRouterNameInRouter(const CString& strText, CDocument* pDoc);
    void SetRouterConfigurationName(const CString& strText, CDocument* pDoc);
    void SetRouterHardwareType(const CString& strText, CDocument* pDoc);
    void SetRouterSoftwareVersion(const CString& strText, CDocument* pDoc);
    void SetRouterSoftwareLicense(const CString& strText, CDocument* pDoc);
    void SetRouterMacAddress(const CString& strText, CDocument* pDoc);
    void SetRouterIPAddress(const CString& strText, CDocument* pDoc);
    CMultiDocTemplate* GetRouterTemplate(const CString& strHardwareType);
    void AddListOfRouterTypes(CStringArray& rTypes);
    void GetListOfSWVersions(const CString& strHardwareType, CStringArray& rVersions);
    void GetListOfSWLicences(const CString& strHardwareType, const CString& strVersion,
                             CStringArray& rLicences);
    void GetRouterHWFromOID(const CString& strOID, CString& rOut);
    void GetRouterSWVersionFromOID(const CString& strOID, CString& rOut);
    void GetRouterSWLicenceFromOID(const CString& strOID, CString& rOut);
    void GetScriptRunningFlag(BOOL* pbRunning, CDocument* pDoc);
    void GetAutoScriptState(int* pnState, CDocument* pDoc);
    void GetPrimaryView(CView** ppView, CDocument* pDoc);
    void GetRouterNameInRouter(CString& rOut, CDocument* pDoc);
    void GetRouterConfigurationName(CString& rOut, CDocument* pDoc);
    void GetRouterHardwareType(CString& rOut, CDocument* pDoc);
    void GetRouterSoftwareVersion(CString& rOut, CDocument* pDoc);
    void GetRouterSoftwareLicense(CString& rOut, CDocument* pDoc);
    void GetRouterMacAddress(CString& rOut, CDocument* pDoc);
    void GetRouterIPAddressFromDoc(CString& rOut, CDocument* pDoc);
    void GetDLLVersion(CString& rOut);
    BOOL LoadRouter(CString strText, CDocument* pDoc);
    BOOL IsLoadable(CString strText, CDocument* pDoc);
    BOOL OnSelectRouter(CString strText, CDocument* pDoc, BOOL bUpdate);
    BOOL OnDeSelectRouter(CString strText, CDocument* pDoc);
    void DeleteRouterFromBootp(CDocument* pDoc);
    void DeleteFromDisk(CDocument* pDoc);
    BOOL ScriptRouterEx(CDocument* pDoc, void* pUnused, CString* pScript, CString* pText1, CString* pText2,
                        int n1, int n2, int n3);
    void StopScript(CDocument* pDoc, void* pUnused1, void* pUnused2);
    BOOL ConvertSRAMToTextFile(CString strImageFile, CString strTextFile);
    // This plug-in's help file when it claims the request, else NULL.
    LPCTSTR UseThisDLLsHelp(DWORD dwData, UINT nCmd);
    BOOL MigrationSupported(CString& rFilter);
    void DoMigratePreParse(CString strMigrationFile, CString& rRouterName, CString& rHardwareType,
                           CString& rVersion, CString& rLicence);
    BOOL DoMigrate(CString strMigrationFile, CString strDataFile, CString strRouterName,
                   CString strHardwareType, CString strVersion, CString strLicence);
    void AutoGenDataFileName(CString& rDataFile, CString strRouterName, CString strConfigurationName);
    BOOL MergeTools(CToolBar* pToolBar, int nPosition);
    BOOL MergeMenus(CMenu* pMenu);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo, int nPass,
                  CDocument* pDoc, CMultiDocTemplate* pTemplate, CString& rConfigFile, CString& rExtraInfo);
    BOOL LockConfiguration(const CString& strDataFile);
    BOOL UnlockConfiguration(const CString& strDataFile);

    // The document's values as its plug-in reports them, into an automation
    // object's record (currentconfig.cpp); FALSE without a module or document.
    BOOL ReadCurrentConfig(CDocument* pDoc, CCurrentConfigRecord* pRecord);

protected:
    CRouterDLL();

    // The loading both plug-ins share: the library named under the key,
    // initialised; NULL when it is absent or refuses.
    struct LoadRules
    {
        LPCTSTR lpszKey;          // under HKEY_LOCAL_MACHINE
        LPCTSTR lpszLoadFailure;  // "Failed to load the library(2): "...
        LPCTSTR lpszRaiseFailure; // "Failed to load the library(1): "...
        LPCTSTR lpszInitFailure;  // shown when the plug-in sets its error flag
    };
    HMODULE LoadLibraryOf(const LoadRules& rules, CString& rstrHelpFile);

    // The export of that name, NULL when missing or nothing is loaded.
    template <class Function> Function Export(const char* name) const
    {
        return m_hModule == NULL ? nullptr : reinterpret_cast<Function>(::GetProcAddress(m_hModule, name));
    }

    HMODULE m_hModule = NULL;
    CString m_strHelpFile;

private:
    using OnCmdMsgFunction = BOOL (*)(UINT, int, void*, AFX_CMDHANDLERINFO*, int, CDocument*,
                                      CMultiDocTemplate*, CString&, CString&);
    using GetRouterTemplateFunction = CMultiDocTemplate* (*)(const CString&);
    OnCmdMsgFunction m_pfnOnCmdMsg = nullptr;
    GetRouterTemplateFunction m_pfnGetRouterTemplate = nullptr;
};

// The sibling family's plug-in, "Halvorn".
class CHalvornRouterDLL : public CRouterDLL
{
public:
    CHalvornRouterDLL();
    CString GetName() const override { return m_strName; }
    HMODULE Load(CString& rstrHelpFile) override;

private:
    CString m_strName;
};

// The Wendle plug-in, "Wdl"; it loads only beside a configurator of 2.2 or later.
class CWendleRouterDLL : public CRouterDLL
{
public:
    CWendleRouterDLL();
    CString GetName() const override { return m_strName; }
    HMODULE Load(CString& rstrHelpFile) override;

private:
    CString m_strName;
};

// The owner of a router document; the document keeps it until it goes.
class CRouterDLLLink : public CObject
{
public:
    explicit CRouterDLLLink(CRouterDLL* pOwner) : m_pRouterDLL(pOwner) {}
    ~CRouterDLLLink() override { m_pRouterDLL = NULL; }

    CRouterDLL* m_pRouterDLL = NULL;
};

// The release function stored with a link in a router document: deletes it.
void ReleaseRouterDLLLink(DWORD_PTR context);
// Stores the link in a router document of a plug-in (with ReleaseRouterDLLLink);
// FALSE when the document is no router document or already has a link.
BOOL AttachRouterDLLLink(CDocument* pDoc, CRouterDLLLink* pLink);
// The owner of a router document, NULL without a link.
CRouterDLL* GetRouterDLLOfDocument(CDocument* pDoc);

class CRouterDLLList : public CObArray
{
public:
    CRouterDLLList();
    ~CRouterDLLList() override;

    CRouterDLL* GetAt(INT_PTR nIndex) const { return static_cast<CRouterDLL*>(CObArray::GetAt(nIndex)); }
    CRouterDLL* FindByName(LPCTSTR lpszName) const;

    // Start-up: the sibling plug-in, then the Wendle plug-in, each unless skipped.
    void LoadRouterDLLs();
    // Exit: the last first.
    void UnloadRouterDLLs();

    void SetNewRouterHW(const CString& strHardwareType);
    CMultiDocTemplate* GetRouterTemplate(const CString& strHardwareType, CRouterDLL** ppOwner = NULL);
    void AddListOfRouterTypes(CStringArray& rTypes);
    void GetListOfSWVersions(const CString& strHardwareType, CStringArray& rVersions);
    void GetListOfSWLicences(const CString& strHardwareType, const CString& strVersion,
                             CStringArray& rLicences);
    void GetRouterHWFromOID(const CString& strOID, CString& rOut);
    void GetRouterSWVersionFromOID(const CString& strOID, CString& rOut);
    void GetRouterSWLicenceFromOID(const CString& strOID, CString& rOut);
    BOOL ConvertSRAMToTextFile(const CString& strImageFile, const CString& strTextFile);
    void SetBootpServerEnabled(BYTE bEnabled);
    void SetTftpServerEnabled(BYTE bEnabled);
    LPCTSTR UseThisDLLsHelp(DWORD dwData, UINT nCmd);
    BOOL MigrationSupported(CString& rFilter);
    void DoMigratePreParse(const CString& strMigrationFile, CString& rRouterName, CString& rHardwareType,
                           CString& rVersion, CString& rLicence);
    BOOL DoMigrate(const CString& strMigrationFile, const CString& strDataFile, const CString& strRouterName,
                   const CString& strHardwareType, const CString& strVersion, const CString& strLicence);
    BOOL MergeTools(CToolBar* pToolBar, int nStartIndex);
    BOOL MergeMenus(CMenu* pMenu);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo, CDocument* pDoc,
                  CMultiDocTemplate* pTemplate, CString& rConfigFile, CString& rExtraInfo);
    // Opens the data file (or a new document) through the plug-in that
    // serves the hardware type, locked and linked; NULL on failure.
    CDocument* OpenConfiguration(const CString& strHardwareType, const CString& strDataFile,
                                 BOOL bMakeVisible, BOOL bAsNew);
};

namespace cfgdesk
{
// The configurator's "Version" is 2.2 or later.
BOOL IsConfiguratorVersion22();
} // namespace cfgdesk
