// CConfigurationContext: what an editor sees of the router configuration it
// edits, in place of the whole router document: the router model, software
// version and licence, the interface slots, the names, the modified flag, the
// error window, and the document's other models where an editor reaches into
// one of them. The router document implements it. Editors keep taking the
// document as CRouterDoc* where their operations name it, and read it
// through GetConfigurationContext.
#pragma once

#include "ambrel/system/systemdocument.h"

class CBootpForwarding;
class CDumpFileDoc;
class CEditExtraCmdData;
class CErrorDlg;
class CGeneral;
class CHubMembership;
class CIPGeneral;
class CPlugHoleArray;
class CRouterDoc;
class CRouterModel;
class CSNMP;
class CSystemDayTime;
class CUsers;

class CConfigurationContext : public CSystemSettingsDoc
{
public:
    // ---- The router and the configuration
    // The routers.ini entry of the router; NULL before one is known.
    virtual CRouterModel* GetRouterModel() const = 0;
    // The router's hardware type text ("Wendle 4300").
    virtual CString GetHardwareType() const = 0;
    virtual CString GetLicenceType() const = 0;
    virtual CString GetConfigurationName() const = 0;
    // The router's name of the general settings.
    virtual CString GetRouterName() const = 0;
    virtual CPlugHoleArray& GetPlugHoleArray() = 0;
    virtual BOOL IsModified() = 0;
    virtual void SetModifiedFlag(BOOL bModified = TRUE) = 0;
    // The window that lists a configuration's errors.
    virtual CErrorDlg& GetErrorDlg() = 0;
    // The image file's name (the document's path followed by ".SRM") and the
    // document's path without the extension of its file name.
    virtual CString GetSRAMFileName() const = 0;
    virtual CString GetPathWithoutExtension() const = 0;

    // ---- The document's other models
    virtual CGeneral* GetGeneral() const = 0;
    virtual CHubMembership* GetHubMembership() const = 0;
    virtual CBootpForwarding* GetBootpForwarding() const = 0;
    virtual CSNMP* GetSNMP() const = 0;
    virtual CUsers* GetUsers() const = 0;
    virtual CSystemDayTime* GetSystemDayTime() const = 0;
    virtual CDumpFileDoc* GetDumpFiles() const = 0;
    virtual CIPGeneral* GetIPGeneral() const = 0;
    virtual CEditExtraCmdData* GetExtraCmdData() const = 0;

    // ---- Features of the router software
    virtual BOOL IsTollwiseSupported() = 0;
    virtual BOOL IsSvcSupported() = 0;
    virtual BOOL IsBundlePseudoDeviceSupported() = 0;
    virtual BOOL IsMultilinkSupported() = 0;
};

// The context of a router document (the document itself); NULL for NULL.
CConfigurationContext* GetConfigurationContext(CRouterDoc* pDoc);
