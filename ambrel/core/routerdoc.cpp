#include "ambrel/core/routerdoc.h"

#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/archiveform.h"
#include "ambrel/core/dumpfiledoc.h"
#include "ambrel/core/general.h"
#include "ambrel/core/hostmessages.h"
#include "ambrel/core/pluginstate.h"
#include "ambrel/core/snmpsettings.h"
#include "ambrel/core/systemdaytime.h"
#include "ambrel/core/users.h"
#include "ambrel/dial/dialmodels.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/protocols/protocolmodels.h"
#include "ambrel/sessions/sessionlinks.h"
#include "common/appexception.h"

IMPLEMENT_DYNCREATE(CRouterDoc, CCommonRouterDoc)

BEGIN_MESSAGE_MAP(CRouterDoc, CCommonRouterDoc)
ON_COMMAND(ID_RESET_SYSTEM, OnResetSystem)
ON_COMMAND(ID_RESET_BRIDGING, OnResetBridging)
ON_COMMAND(ID_RESET_IP, OnResetIP)
ON_COMMAND(ID_RESET_IPX, OnResetIPX)
ON_COMMAND(ID_RESET_PHASE_IV, OnResetPhaseIV)
ON_COMMAND(ID_RESET_OSI, OnResetOSI)
ON_COMMAND(ID_LOAD_OPTIONS, OnLoadOptions)
ON_UPDATE_COMMAND_UI(ID_RESET_BRIDGING, OnUpdateResetBridging)
ON_UPDATE_COMMAND_UI(ID_RESET_IP, OnUpdateResetIP)
ON_UPDATE_COMMAND_UI(ID_RESET_IPX, OnUpdateResetIPX)
ON_UPDATE_COMMAND_UI(ID_RESET_PHASE_IV, OnUpdateResetPhaseIVOSI)
ON_UPDATE_COMMAND_UI(ID_RESET_OSI, OnUpdateResetPhaseIVOSI)
ON_UPDATE_COMMAND_UI(ID_LOAD_OPTIONS, OnUpdateLoadOptions)
END_MESSAGE_MAP()

namespace
{
// The document file: its items in store order, with the version that
// introduced each.
struct FileItem
{
    enum Kind
    {
        Stamp,
        Object,
        Text,
    };
    int item;
    DWORD firstVersion;
    Kind kind;
    CObject* (*object)(CRouterDoc& doc);
    CString CRouterDoc::*text;
};

const FileItem kFileItems[] = {
    {1, 1, FileItem::Stamp, nullptr, nullptr},
    {2, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pGeneral; }, nullptr},
    {3, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pBootpForwarding; }, nullptr},
    {4, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pHubMembership; }, nullptr},
    {5, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pSNMP; }, nullptr},
    {6, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pSystemDayTime; }, nullptr},
    {7, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pUsers; }, nullptr},
    {8, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pBridgeGeneral; }, nullptr},
    {9, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pCorvaneOSI; }, nullptr},
    {10, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pIPGeneral; }, nullptr},
    {11, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pIPXGeneral; }, nullptr},
    {12, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pExtraCmdData; }, nullptr},
    {13, 1, FileItem::Object, [](CRouterDoc& d) -> CObject* { return &d.m_PlugHoleArray; }, nullptr},
    {14, 2, FileItem::Text, nullptr, &CRouterDoc::m_strHardwareType},
    {15, 2, FileItem::Text, nullptr, &CRouterDoc::m_strSoftwareVersion},
    {16, 3, FileItem::Text, nullptr, &CRouterDoc::m_strLicenceType},
    {17, 3, FileItem::Text, nullptr, &CRouterDoc::m_strConfigurationName},
    {18, 4, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pISDNAddresses; }, nullptr},
    {19, 4, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pV25BAddresses; }, nullptr},
    {20, 4, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pDumpFiles; }, nullptr},
    {21, 5, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pISDNProfiles; }, nullptr},
    {22, 5, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pISDNBudget; }, nullptr},
    {23, 5, FileItem::Object, [](CRouterDoc& d) -> CObject* { return d.m_pFRDialAddresses; }, nullptr},
};

// The interface classes that routers.ini names; each must be creatable by
// its class name.
const CRuntimeClass* const kPhysicalPlugHoleClasses[] = {
    RUNTIME_CLASS(CPlugHoleEthernet),
    RUNTIME_CLASS(CPlugHoleFDDI),
    RUNTIME_CLASS(CPlugHoleSerialPPP),
    RUNTIME_CLASS(CPlugHoleSerialPSL),
    RUNTIME_CLASS(CPlugHoleSimpleFrameRelay),
    RUNTIME_CLASS(CPlugHoleTokenRing),
    RUNTIME_CLASS(CPlugHoleISDN),
    RUNTIME_CLASS(CPlugHolePRIE1ISDN),
    RUNTIME_CLASS(CPlugHolePRIT1ISDN),
};
} // namespace

CRouterDoc::CRouterDoc()
    : m_pExtraCmdData(new CEditExtraCmdData(this)), m_pBootpForwarding(new CBootpForwarding),
      m_pBridgeGeneral(new CBridgeGeneral), m_pCorvaneOSI(new CCorvaneOSICompatibility),
      m_pGeneral(new CGeneral), m_pHubMembership(new CHubMembership), m_pIPGeneral(new CIPGeneral),
      m_pIPXGeneral(new CIPXGeneral), m_pSNMP(new CSNMP), m_pSystemDayTime(new CSystemDayTime),
      m_pUsers(new CUsers), m_pISDNAddresses(new CISDNADDR), m_pV25BAddresses(new CV25BAddressDoc),
      m_pDumpFiles(new CDumpFileDoc), m_pFRDialAddresses(new CFRDialAddressDoc),
      m_pISDNProfiles(new CISDNProfileDoc), m_pISDNBudget(new CISDNBudgetDoc)
{
}

CRouterDoc::~CRouterDoc()
{
    delete m_pExtraCmdData;
    delete m_pBootpForwarding;
    delete m_pBridgeGeneral;
    delete m_pCorvaneOSI;
    delete m_pGeneral;
    delete m_pHubMembership;
    delete m_pIPGeneral;
    delete m_pIPXGeneral;
    delete m_pSNMP;
    delete m_pSystemDayTime;
    delete m_pUsers;
    delete m_pISDNAddresses;
    delete m_pV25BAddresses;
    delete m_pDumpFiles;
    delete m_pFRDialAddresses;
    delete m_pISDNProfiles;
    delete m_pISDNBudget;
    DeletePlugHoles();
    ForgetBootpAddresses();
}

void CRouterDoc::DeletePlugHoles()
{
    m_PlugHoleArray.DeleteAll();
}

// ---- The document file

void CRouterDoc::Serialize(CArchive& ar)
{
    DWORD version = CurrentVersion;
    for (const FileItem& item : kFileItems)
    {
        if (item.kind == FileItem::Stamp)
        {
            version =
                archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CRouterDoc", 1, CurrentVersion);
            continue;
        }
        if (item.firstVersion > version)
            continue; // a later version's item keeps its default
        if (item.kind == FileItem::Text)
            archiveform::Exchange(ar, this->*item.text);
        else
            SerializeFileObject(ar, item.item, *item.object(*this));
    }
    // Bytes after the last item belong to nothing this document knows: the
    // file is not one of its versions.
    if (ar.IsLoading() && ar.IsRemainingKnown() && ar.GetRemaining() > 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

void CRouterDoc::SerializeFileObject(CArchive& ar, int, CObject& object)
{
    object.Serialize(ar);
}

CPlugHole* CRouterDoc::CreatePlugHole(CPlugholeModel* pModel, UINT slotIndex)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName(pModel->GetClassNameA());
    if (pClass == NULL || !pClass->IsDerivedFrom(RUNTIME_CLASS(CPlugHole)))
        return NULL;
    auto* pPlugHole = static_cast<CPlugHole*>(pClass->CreateObject());
    if (pPlugHole == NULL)
        return NULL;
    pPlugHole->SetPlugholeModel(pModel);
    pPlugHole->SetSlotIndex(slotIndex);
    pPlugHole->SetDocument(this);
    pPlugHole->SetOwnerArray(&m_PlugHoleArray);
    return pPlugHole;
}

BOOL CRouterDoc::OnNewDocument()
{
    for (const CRuntimeClass* pClass : kPhysicalPlugHoleClasses)
        delete pClass->CreateObject();

    CModelList* pModels = GetModelList();
    const CString& hardwareType = GetNewRouterHardwareType();
    m_pRouterModel = pModels != NULL ? pModels->GetRouterDefinition(hardwareType) : NULL;
    if (m_pRouterModel == NULL)
    {
        AfxMessageBox("No router model is defined for the hardware type \"" + hardwareType + "\".",
                      MB_ICONSTOP);
        return FALSE;
    }
    for (DWORD index = 0; index < m_pRouterModel->GetNumberOfPlugholes(); ++index)
    {
        CPlugholeModel* pModel = m_pRouterModel->GetPlugholeDefinition(index);
        CPlugHole* pPlugHole = CreatePlugHole(pModel, index);
        if (pPlugHole == NULL)
        {
            AfxMessageBox(CString("The interface class \"") + pModel->GetClassNameA() +
                              "\" of the router model \"" + m_pRouterModel->GetName() + "\" is not known.",
                          MB_ICONSTOP);
            DeletePlugHoles();
            m_pRouterModel = NULL;
            return FALSE;
        }
        m_PlugHoleArray.CObArray::Add(pPlugHole);
    }
    m_pCorvaneOSI->m_pCorvaneGeneral->SetDefaultCircuitNames(this);
    m_pISDNProfiles->CreateDefaultProfiles();
    return CCommonRouterDoc::OnNewDocument();
}

BOOL CRouterDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CCommonRouterDoc::OnOpenDocument(lpszPathName))
        return FALSE;

    CModelList* pModels = GetModelList();
    const CString& hardwareType = GetFileVersion() < 2 ? GetNewRouterHardwareType() : m_strHardwareType;
    m_pRouterModel = pModels != NULL ? pModels->GetRouterDefinition(hardwareType) : NULL;
    if (m_pRouterModel == NULL)
        return FALSE;

    // Slots the model gained since the file was saved.
    const INT_PTR modelCount = static_cast<INT_PTR>(m_pRouterModel->GetNumberOfPlugholes());
    for (INT_PTR index = m_PlugHoleArray.GetSize(); index < modelCount; ++index)
    {
        CPlugHole* pPlugHole = CreatePlugHole(
            m_pRouterModel->GetPlugholeDefinition(static_cast<DWORD>(index)), static_cast<UINT>(index));
        if (pPlugHole == NULL)
            pPlugHole = new CNullPlugHole(static_cast<UINT>(index));
        m_PlugHoleArray.CObArray::Add(pPlugHole);
    }
    for (INT_PTR index = 0; index < modelCount && index < m_PlugHoleArray.GetSize(); ++index)
    {
        if (CPlugHole* pPlugHole = m_PlugHoleArray.GetPlugHole(index))
            pPlugHole->SetPlugholeModel(m_pRouterModel->GetPlugholeDefinition(static_cast<DWORD>(index)));
    }
    for (INT_PTR index = 0; index < m_PlugHoleArray.GetSize(); ++index)
    {
        if (CPlugHole* pPlugHole = m_PlugHoleArray.GetPlugHole(index))
            pPlugHole->SetDocument(this);
    }
    RememberBootpAddresses();
    return TRUE;
}

BOOL CRouterDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    SendToHostWindow(WM_HOST_CONFIG_SAVING, 0, reinterpret_cast<LPARAM>(static_cast<CDocument*>(this)));
    UpdateWebPages(lpszPathName);
    return CCommonRouterDoc::OnSaveDocument(lpszPathName);
}

BOOL CRouterDoc::SaveModified()
{
    if (!IsModified())
        return CCommonRouterDoc::SaveModified();
    CString prompt;
    prompt.LoadString(IDS_NOT_SAVED);
    switch (AfxMessageBox(m_strConfigurationName + prompt, MB_YESNOCANCEL | MB_ICONQUESTION))
    {
    case IDYES:
        if (!OnSaveDocument(GetPathName()))
            return FALSE; // the document stays open and modified
        SetModifiedFlag(FALSE);
        break;
    case IDNO:
        SendToHostWindow(WM_HOST_CONFIG_DISCARDED, 0,
                         reinterpret_cast<LPARAM>(static_cast<CDocument*>(this)));
        SetModifiedFlag(FALSE);
        break;
    default:
        return FALSE;
    }
    return CCommonRouterDoc::SaveModified();
}

// ---- Identity

void CRouterDoc::GetSRAMFileName(CString& name) const
{
    name = GetPathName() + ".SRM";
}

CString CRouterDoc::GetSRAMFileName() const
{
    CString name;
    GetSRAMFileName(name);
    return name;
}

CString CRouterDoc::GetPathWithoutExtension() const
{
    const CString& path = GetPathName();
    const int nameStart = path.ReverseFind('/') + 1;
    const int dot = path.Find('.', nameStart);
    // A leading dot names a hidden file; it is not an extension.
    if (dot <= nameStart)
        return path;
    return path.Left(dot);
}

// ---- Validation and loading

int CRouterDoc::Validate(CErrorList& errors)
{
    return m_pBridgeGeneral->Validate(this, errors);
}

BOOL CRouterDoc::IsLoadable()
{
    return m_pGeneral->m_bValid && m_PlugHoleArray.m_bInterfacesDone &&
           (m_pBridgeGeneral->m_bDone || !m_pBridgeGeneral->m_bWanted) &&
           (m_pIPGeneral->m_bDone || !m_pIPGeneral->m_bIPWanted) &&
           (m_pIPXGeneral->m_bDone || !m_pIPXGeneral->m_bWanted) &&
           (m_pCorvaneOSI->m_bDone || !m_pCorvaneOSI->m_bWanted);
}

BOOL CRouterDoc::StartLoad()
{
    if (m_pExtraCmdData->m_bLoadRunning)
        return FALSE;
    m_pExtraCmdData->m_bLoadRunning = TRUE;
    UpdateAllViews(NULL);
    m_pExtraCmdData->OpenLoadWindow();
    return TRUE;
}

BOOL CRouterDoc::SaveUnderCurrentPath()
{
    if (!OnSaveDocument(GetPathName()))
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CRouterDoc::ValidateAndLoad()
{
    CErrorList errors;
    Validate(errors);
    if (errors.GetSize() > 0)
    {
        m_ErrorDlg.Display(m_strConfigurationName, errors);
        return;
    }
    if (!SaveUnderCurrentPath())
        return; // reported by the save; nothing is loaded from an unsaved document
    CString imagePath = GetSRAMFileName();
    try
    {
        WriteSRAMFile(imagePath);
    }
    catch (CException* e)
    {
        ReportSaveLoadException(imagePath, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return;
    }
    m_pExtraCmdData->m_bLoadRunning = TRUE;
    UpdateAllViews(NULL);
    m_pExtraCmdData->OpenLoadWindow();
}

// ---- BOOTP registration

void CRouterDoc::ForgetBootpAddresses()
{
    archiveform::DeleteAll(m_BootpMACAddresses);
}

void CRouterDoc::RememberBootpAddresses()
{
    for (INT_PTR index = 0; index < m_PlugHoleArray.GetSize(); ++index)
    {
        CPlugHole* pPlugHole = m_PlugHoleArray.GetPlugHole(index);
        if (pPlugHole == NULL)
            continue;
        if ((pPlugHole->IsTopLevel() && pPlugHole->IsLAN()) ||
            (pPlugHole->SupportsBootpLoad() && pPlugHole->IsBootpLoadEnabled()))
            m_BootpMACAddresses.Add(new CMACAddress(pPlugHole->GetMACAddress()));
    }
}

BOOL CRouterDoc::RegisterForBootp(BOOL bUpdate)
{
    CBootpServerLink* pLink = GetBootpServerLink();
    if (pLink == NULL)
        return FALSE;
    if (bUpdate)
    {
        try
        {
            pLink->RemoveRouter(this, TRUE);
        }
        catch (CBOOTPException* e)
        {
            e->Delete();
        }
        ForgetBootpAddresses();
        RememberBootpAddresses();
    }
    try
    {
        pLink->AddRouter(this, TRUE);
    }
    catch (CBOOTPException* e)
    {
        CString prompt;
        prompt.Format("Error updating BOOTP database for %s/%s. Reason: \r\n",
                      static_cast<LPCTSTR>(m_pGeneral->m_strRouterName),
                      static_cast<LPCTSTR>(m_strConfigurationName));
        prompt += e->m_strMessage + "\r\n\r\nDo you really want to overwrite the existing entry ?";
        e->Delete();
        if (AfxMessageBox(prompt, MB_YESNO) != IDYES)
            return FALSE;
        pLink->AddRouter(this, FALSE);
    }
    CString imagePath = GetSRAMFileName();
    try
    {
        WriteSRAMFile(imagePath);
    }
    catch (CException* e)
    {
        ReportSaveLoadException(imagePath, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CRouterDoc::UnregisterFromBootp()
{
    if (CBootpServerLink* pLink = GetBootpServerLink())
    {
        try
        {
            pLink->RemoveRouter(this, TRUE);
        }
        catch (CBOOTPException* e)
        {
            e->Delete();
        }
    }
    return TRUE;
}

void CRouterDoc::RemoveFromBootpAndWeb()
{
    RemoveWebPages(m_strConfigurationName, GetPathName());
    UnregisterFromBootp();
}

// ---- Commands

BOOL CRouterDoc::ConfirmReset(UINT nFeatureID)
{
    CString prompt;
    CString feature;
    prompt.LoadString(IDS_CONFIRM_RESET);
    feature.LoadString(nFeatureID);
    return AfxMessageBox(prompt + feature, MB_YESNO) == IDYES;
}

void CRouterDoc::ResetAfterConfirming(UINT nFeatureID, const std::function<void()>& reset)
{
    if (!ConfirmReset(nFeatureID))
        return;
    reset();
    UpdateAllViews(NULL);
}

void CRouterDoc::OnResetSystem()
{
    // The time settings stay as they are.
    ResetAfterConfirming(IDS_RESET_SYSTEM,
                         [this]
                         {
                             m_pGeneral->Reset(this);
                             m_pHubMembership->Reset(this);
                             m_pBootpForwarding->Reset(this);
                             m_pSNMP->Reset(this);
                             m_pUsers->Reset(this);
                             m_pGeneral->m_bValid = FALSE;
                             m_pHubMembership->m_bValid = FALSE;
                             m_pBootpForwarding->m_bValid = FALSE;
                             m_pSNMP->m_bValid = FALSE;
                             m_pUsers->m_bValid = FALSE;
                             SetModifiedFlag();
                         });
}

void CRouterDoc::OnResetBridging()
{
    ResetAfterConfirming(IDS_RESET_BRIDGING, [this] { m_pBridgeGeneral->Reset(this); });
}

void CRouterDoc::OnResetPhaseIV()
{
    ResetAfterConfirming(IDS_RESET_PHASE_IV,
                         [this]
                         {
                             m_pCorvaneOSI->m_pCorvaneGeneral->Reset(this);
                             m_pCorvaneOSI->m_bDone = FALSE;
                         });
}

void CRouterDoc::OnResetIP()
{
    ResetAfterConfirming(IDS_RESET_IP, [this] { m_pIPGeneral->ResetToDefaults(this); });
}

void CRouterDoc::OnResetIPX()
{
    ResetAfterConfirming(IDS_RESET_IPX, [this] { m_pIPXGeneral->Reset(this); });
}

void CRouterDoc::OnResetOSI()
{
    ResetAfterConfirming(IDS_RESET_OSI,
                         [this]
                         {
                             m_pCorvaneOSI->m_pOSIGeneral->Reset(this);
                             m_pCorvaneOSI->m_bDone = FALSE;
                         });
}

void CRouterDoc::OnLoadOptions()
{
    m_pExtraCmdData->EditLoadOptions();
}

void CRouterDoc::OnUpdateResetBridging(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pGeneral->m_bBridgeOnly || m_pBridgeGeneral->m_bWanted);
}

void CRouterDoc::OnUpdateResetIP(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pIPGeneral->m_bIPWanted);
}

void CRouterDoc::OnUpdateResetIPX(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pIPXGeneral->m_bWanted);
}

void CRouterDoc::OnUpdateResetPhaseIVOSI(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCorvaneOSI->m_bWanted);
}

void CRouterDoc::OnUpdateLoadOptions(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_pExtraCmdData->m_bLoadRunning);
}
