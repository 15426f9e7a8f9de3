// CRouterDoc: one router configuration of the editor. It owns one model
// object per configurable feature and the array of interface slots, reads and
// writes the document file (".wdl"), creates the slots of a new configuration
// from its router model, keeps the host informed while saving and
// discarding, and offers the reset, load, BOOTP and image operations that
// the exports, the command handler and the views call.
#pragma once

#include "routerplugin/commonrouterdoc.h"
#include "ambrel/core/configurationcontext.h"
#include "ambrel/interfaces/plugholearray.h"
#include "common/classversion.h"
#include "common/errorlist.h"
#include "common/ui/errordlg.h"

#include <functional>
#include <span>

class CBootpForwarding;
class CBridgeGeneral;
class CCorvaneOSICompatibility;
class CDumpFileDoc;
class CEditExtraCmdData;
class CFRDialAddressDoc;
class CGeneral;
class CHubMembership;
class CIPGeneral;
class CIPXGeneral;
class CISDNADDR;
class CISDNBudgetDoc;
class CISDNProfileDoc;
class CImageModel;
class CRouterModel;
class CSRAMFile;
class CSNMP;
class CSystemDayTime;
class CUsers;
class CV25BAddressDoc;

class CRouterDoc : public CCommonRouterDoc, public CConfigurationContext
{
    DECLARE_DYNCREATE(CRouterDoc)

public:
    static constexpr DWORD CurrentVersion = 5;

    CRouterDoc();
    // Deletes the models, the plugholes (parents and stand-alone ones first,
    // then the rest) and the BOOTP MAC addresses.
    ~CRouterDoc() override;

    // ---- The document file
    // Storing writes version 5 with all 23 items; loading reads the items of
    // the version found (1 to 5) and then must be at the end of the file.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Asks to save a modified document; a save that fails keeps it open and
    // modified (FALSE).
    BOOL SaveModified() override;
    // The version the last load read (0 before any).
    DWORD GetFileVersion() const { return m_Version.GetVersionNumber(); }

    // ---- Identity
    CString GetSoftwareVersion() const override { return m_strSoftwareVersion; }
    // The path name followed by ".SRM".
    void GetSRAMFileName(CString& name) const;
    CString GetSRAMFileName() const override;
    // The path name without the extension of its file name.
    CString GetPathWithoutExtension() const override;
    // Sets the software version text and converts the interfaces between the
    // software generations (2.0 and 3.0 or later); the modified flag stays.
    void SetRouterSoftwareVersion(const CString& version);

    // ---- Validation and loading
    // Non-zero when the bridging validation found errors.
    int Validate(CErrorList& errors);
    BOOL IsLoadable();
    // FALSE when a load runs; else marks it running and opens the load window.
    BOOL StartLoad();
    // Validates; without errors saves, writes the image and starts the load.
    void ValidateAndLoad();
    // OnSaveDocument with the current path; clears the modified flag when
    // the save succeeded and returns whether it did.
    BOOL SaveUnderCurrentPath();

    // ---- BOOTP registration
    // Enters the router with the BOOTP server link (asking before it
    // overwrites a conflicting entry) and writes the image file.
    BOOL RegisterForBootp(BOOL bUpdate);
    BOOL UnregisterFromBootp();
    void RemoveFromBootpAndWeb();
    // The MAC addresses of the top-level LAN plugholes and of those loading
    // by BOOTP, in index order.
    void RememberBootpAddresses();
    void ForgetBootpAddresses();

    // ---- Web pages
    // For routers with the call-cost feature and a web directory: writes the
    // router page from the template and puts the configuration's row into
    // the index page (one box on a file error).
    void UpdateWebPages(LPCTSTR lpszPathName);
    // Takes the row of that name and path out of the index page and deletes
    // the router page of that name.
    void RemoveWebPages(const CString& configurationName, const CString& pathName);
    // Set the name; the pages follow the new name.
    void SetRouterName(const CString& name);
    void SetConfigurationName(const CString& name);
    // The index page's row marker of a configuration and path, and the
    // configuration name with every character but letters and digits
    // replaced by "_".
    static void GetWebNames(const CString& configurationName, const CString& pathName, CString& rowMarker,
                            CString& safeName);
    // "Router" + safe name + ".html".
    static CString GetRouterPageName(const CString& configurationName);

    // ---- The configuration image
    // Writes the image to the path; the image's exceptions pass to the caller.
    void WriteSRAMFile(CString& path);
    // The image of the router model for that version and licence (empty:
    // the document's own); NULL when there is none.
    CImageModel* GetImageModel(const CString& version, const CString& licence);
    BOOL IsTollwiseSupported() override;
    BOOL IsSvcSupported() override;
    BOOL IsBundlePseudoDeviceSupported() override;
    BOOL IsMultilinkSupported() override;

    // ---- The configuration as its editors see it
    CRouterModel* GetRouterModel() const override { return m_pRouterModel; }
    CString GetHardwareType() const override { return m_strHardwareType; }
    CString GetLicenceType() const override { return m_strLicenceType; }
    CString GetConfigurationName() const override { return m_strConfigurationName; }
    CString GetRouterName() const override;
    CPlugHoleArray& GetPlugHoleArray() override { return m_PlugHoleArray; }
    BOOL IsModified() override { return CCommonRouterDoc::IsModified(); }
    void SetModifiedFlag(BOOL bModified = TRUE) override { CCommonRouterDoc::SetModifiedFlag(bModified); }
    CErrorDlg& GetErrorDlg() override { return m_ErrorDlg; }
    CGeneral* GetGeneral() const override { return m_pGeneral; }
    CHubMembership* GetHubMembership() const override { return m_pHubMembership; }
    CBootpForwarding* GetBootpForwarding() const override { return m_pBootpForwarding; }
    CSNMP* GetSNMP() const override { return m_pSNMP; }
    CUsers* GetUsers() const override { return m_pUsers; }
    CSystemDayTime* GetSystemDayTime() const override { return m_pSystemDayTime; }
    CDumpFileDoc* GetDumpFiles() const override { return m_pDumpFiles; }
    CIPGeneral* GetIPGeneral() const override { return m_pIPGeneral; }
    CEditExtraCmdData* GetExtraCmdData() const override { return m_pExtraCmdData; }

    // ---- The document's sections
    // A reset command of a model: the command, the feature its confirmation
    // names, what it does, and whether it is offered (NULL: always).
    struct Reset
    {
        UINT nCommandID = 0;
        UINT nFeatureID = 0;
        void (*reset)(CRouterDoc& doc) = nullptr;
        BOOL (*isOffered)(CRouterDoc& doc) = nullptr;
    };
    // One part of the document: the version stamp, a model or an identity
    // text, each with its item of the document file and the file version that
    // introduced it. A model also has what creates and deletes it (none for
    // parts held by value), its place among the image writers (0: it writes
    // nothing), its condition for loading (NULL: none) and its resets.
    struct Section
    {
        enum Kind
        {
            Stamp,
            Model,
            Text,
        };
        const char* name = "";
        int item = 0;
        DWORD firstVersion = 1;
        Kind kind = Model;
        void (*create)(CRouterDoc& doc) = nullptr;
        void (*destroy)(CRouterDoc& doc) = nullptr;
        CObject* (*object)(CRouterDoc& doc) = nullptr;
        CString CRouterDoc::*text = nullptr;
        int writeOrder = 0;
        void (*write)(CRouterDoc& doc, CSRAMFile& image) = nullptr;
        BOOL (*isReady)(CRouterDoc& doc) = nullptr;
        Reset resets[2] = {};
    };
    // Every section once, in the order of the document file's items. The
    // constructor, the destructor, Serialize, WriteSRAMFile, IsLoadable and
    // the reset commands walk it.
    static std::span<const Section> GetSections();

    // ---- Members, in the order of the document
    CRouterModel* m_pRouterModel = NULL; // not owned
    CClassVersion m_Version{CurrentVersion};
    CString m_strHardwareType;
    CString m_strSoftwareVersion;
    CString m_strLicenceType;
    CString m_strConfigurationName;
    CErrorDlg m_ErrorDlg;
    BYTE m_bCurrent = FALSE;
    // The models, owned; created and deleted through the sections.
    CEditExtraCmdData* m_pExtraCmdData = NULL;
    CBootpForwarding* m_pBootpForwarding = NULL;
    CBridgeGeneral* m_pBridgeGeneral = NULL;
    CCorvaneOSICompatibility* m_pCorvaneOSI = NULL;
    CGeneral* m_pGeneral = NULL;
    CHubMembership* m_pHubMembership = NULL;
    CIPGeneral* m_pIPGeneral = NULL;
    CIPXGeneral* m_pIPXGeneral = NULL;
    CSNMP* m_pSNMP = NULL;
    CSystemDayTime* m_pSystemDayTime = NULL;
    CUsers* m_pUsers = NULL;
    CISDNADDR* m_pISDNAddresses = NULL;
    CV25BAddressDoc* m_pV25BAddresses = NULL;
    CDumpFileDoc* m_pDumpFiles = NULL;
    CFRDialAddressDoc* m_pFRDialAddresses = NULL;
    CISDNProfileDoc* m_pISDNProfiles = NULL;
    CISDNBudgetDoc* m_pISDNBudget = NULL;
    CPlugHoleArray m_PlugHoleArray;
    CObArray m_BootpMACAddresses; // of CMACAddress, owned

protected:
    // Archives one object item of the document file.
    virtual void SerializeFileObject(CArchive& ar, int item, CObject& object);
    // Asks "Do you really want to remove all " and the feature; TRUE on Yes.
    BOOL ConfirmReset(UINT nFeatureID);
    // Runs the reset when the user confirms it, then updates every view.
    void ResetAfterConfirming(UINT nFeatureID, const std::function<void()>& reset);
    // The resets of the sections for that command, after one confirmation.
    void RunResets(UINT nCommandID);
    // Whether any section offers the reset command.
    BOOL IsResetOffered(UINT nCommandID);
    // Creates a plughole of the slot model's class; NULL for an unknown class.
    CPlugHole* CreatePlugHole(CPlugholeModel* pModel, UINT slotIndex);

    afx_msg void OnResetSystem();
    afx_msg void OnResetBridging();
    afx_msg void OnResetIP();
    afx_msg void OnResetIPX();
    afx_msg void OnResetPhaseIV();
    afx_msg void OnResetOSI();
    afx_msg void OnLoadOptions();
    afx_msg void OnUpdateResetBridging(CCmdUI* pCmdUI);
    afx_msg void OnUpdateResetIP(CCmdUI* pCmdUI);
    afx_msg void OnUpdateResetIPX(CCmdUI* pCmdUI);
    afx_msg void OnUpdateResetPhaseIVOSI(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLoadOptions(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

    // The pages move from the old name to the current one.
    virtual void OnConfigurationRenamed(const CString& oldName);

private:
    void DeletePlugHoles();
};
