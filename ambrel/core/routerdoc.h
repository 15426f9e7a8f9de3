// CRouterDoc: one router configuration of the editor. It owns one model
// object per configurable feature and the array of interface slots, reads and
// writes the document file (".wdl"), creates the slots of a new configuration
// from its router model, keeps the host informed while saving and
// discarding, and offers the reset, load, BOOTP and image operations that
// the exports, the command handler and the views call.
#pragma once

#include "ambrel/core/commonrouterdoc.h"
#include "ambrel/core/systemdocument.h"
#include "ambrel/interfaces/plugholearray.h"
#include "common/classversion.h"
#include "common/errorlist.h"
#include "common/ui/errordlg.h"

#include <functional>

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
class CSNMP;
class CSystemDayTime;
class CUsers;
class CV25BAddressDoc;

class CRouterDoc : public CCommonRouterDoc, public CSystemSettingsDoc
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
    CString GetSRAMFileName() const;
    // The path name without the extension of its file name.
    CString GetPathWithoutExtension() const;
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
    BOOL IsTollwiseSupported();
    BOOL IsSvcSupported();
    BOOL IsBundlePseudoDeviceSupported();
    BOOL IsMultilinkSupported();

    // ---- Members, in the order of the document
    CRouterModel* m_pRouterModel = NULL; // not owned
    CClassVersion m_Version{CurrentVersion};
    CString m_strHardwareType;
    CString m_strSoftwareVersion;
    CString m_strLicenceType;
    CString m_strConfigurationName;
    CErrorDlg m_ErrorDlg;
    BYTE m_bCurrent = FALSE;
    CEditExtraCmdData* m_pExtraCmdData;
    CBootpForwarding* m_pBootpForwarding;
    CBridgeGeneral* m_pBridgeGeneral;
    CCorvaneOSICompatibility* m_pCorvaneOSI;
    CGeneral* m_pGeneral;
    CHubMembership* m_pHubMembership;
    CIPGeneral* m_pIPGeneral;
    CIPXGeneral* m_pIPXGeneral;
    CSNMP* m_pSNMP;
    CSystemDayTime* m_pSystemDayTime;
    CUsers* m_pUsers;
    CISDNADDR* m_pISDNAddresses;
    CV25BAddressDoc* m_pV25BAddresses;
    CDumpFileDoc* m_pDumpFiles;
    CFRDialAddressDoc* m_pFRDialAddresses;
    CISDNProfileDoc* m_pISDNProfiles;
    CISDNBudgetDoc* m_pISDNBudget;
    CPlugHoleArray m_PlugHoleArray;
    CObArray m_BootpMACAddresses; // of CMACAddress, owned

protected:
    // Archives one object item of the document file.
    virtual void SerializeFileObject(CArchive& ar, int item, CObject& object);
    // Asks "Do you really want to remove all " and the feature; TRUE on Yes.
    BOOL ConfirmReset(UINT nFeatureID);
    // Runs the reset when the user confirms it, then updates every view.
    void ResetAfterConfirming(UINT nFeatureID, const std::function<void()>& reset);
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
