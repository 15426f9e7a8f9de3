/*
 * Manages one router configuration from construction to saving. The constructor and destructor
 * walk the section table to create and delete the owned models, in table order. Serialize walks
 * the same table, reading the version stamp first so that later items can be skipped for older
 * files. OnNewDocument builds one plughole per slot of the router model for the new hardware type.
 * OnOpenDocument lets the base class read the file, then binds the model, fills and rebinds the
 * slots, and rebuilds the BOOTP address list. Reset commands collect every section reset with the
 * same command ID, ask for confirmation once and run them all.
 */
#include "ambrel/core/routerdoc.h"

#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/archiveform.h"
#include "ambrel/system/dumpfiledoc.h"
#include "ambrel/system/general.h"
#include "routerplugin/hostmessages.h"
#include "ambrel/core/pluginstate.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/systemdaytime.h"
#include "ambrel/system/users.h"
#include "ambrel/dial/dialmodels.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/protocols/protocolmodels.h"
#include "ambrel/sessions/sessionlinks.h"
#include "common/appexception.h"

// Lets the document template create the document from its runtime class. The phase IV and OSI
// update entries share one handler, which asks about the phase IV offer; both of those resets use
// the same condition in the section table.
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
{
    // Runs each create function in table order. The stamp, the text items and the interfaces (held
    // by value) have none, so they are skipped; afterwards every owned model pointer is set.
    for (const Section& section : GetSections())
        if (section.create != nullptr)
            section.create(*this);
}

CRouterDoc::~CRouterDoc()
{
    // Deletes the models first, then the plughole array and the BOOTP MAC address objects.
    // DeleteModel also sets each pointer back to NULL.
    for (const Section& section : GetSections())
        if (section.destroy != nullptr)
            section.destroy(*this);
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
    // Stays at CurrentVersion until the stamp section is reached. The stamp is the table's first
    // item, so every other item is checked against the version the stamp exchange returns.
    DWORD version = CurrentVersion;
    for (const Section& section : GetSections())
    {
        if (section.kind == Section::Stamp)
        {
            version =
                archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CRouterDoc", 1, CurrentVersion);
            continue;
        }
        // For example, a version 3 file has no items 18 to 23 (first versions 4 and 5). Those
        // items are not read and keep the objects the constructor made.
        if (section.firstVersion > version)
            continue; // a later version's item keeps its default
        // Text items exchange a CString member of this document through the section's member
        // pointer. Model and array items go through the virtual SerializeFileObject with their
        // item number, so a derived document can archive one item differently.
        if (section.kind == Section::Text)
            archiveform::Exchange(ar, this->*section.text);
        else
            SerializeFileObject(ar, section.item, *section.object(*this));
    }
    // Bytes after the last item belong to nothing this document knows: the
    // file is not one of its versions.
    if (ar.IsLoading() && ar.IsRemainingKnown() && ar.GetRemaining() > 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

void CRouterDoc::SerializeFileObject(CArchive& ar, int, CObject& object)
{
    // The default ignores the item number and lets the object archive itself.
    object.Serialize(ar);
}

CPlugHole* CRouterDoc::CreatePlugHole(CPlugholeModel* pModel, UINT slotIndex)
{
    // The class is found by the name the slot model gives. A NULL result or a class not derived
    // from CPlugHole yields NULL, and the caller decides what replaces it.
    CRuntimeClass* pClass = CRuntimeClass::FromName(pModel->GetClassNameA());
    if (pClass == NULL || !pClass->IsDerivedFrom(RUNTIME_CLASS(CPlugHole)))
        return NULL;
    // CreateObject returns NULL for a class without dynamic creation; that case is also reported
    // as NULL.
    auto* pPlugHole = static_cast<CPlugHole*>(pClass->CreateObject());
    if (pPlugHole == NULL)
        return NULL;
    // Binds model, slot, document and owner array, but does not add the plughole to the array;
    // both callers do that.
    pPlugHole->SetPlugholeModel(pModel);
    pPlugHole->SetSlotIndex(slotIndex);
    pPlugHole->SetDocument(this);
    pPlugHole->SetOwnerArray(&m_PlugHoleArray);
    return pPlugHole;
}

BOOL CRouterDoc::OnNewDocument()
{
    // Creates and deletes one object of each listed class before any lookup by name in
    // CreatePlugHole; none of these objects is kept.
    for (const CRuntimeClass* pClass : kPhysicalPlugHoleClasses)
        delete pClass->CreateObject();

    CModelList* pModels = GetModelList();
    const CString& hardwareType = GetNewRouterHardwareType();
    // A missing model list is treated like an unknown hardware type.
    m_pRouterModel = pModels != NULL ? pModels->GetRouterDefinition(hardwareType) : NULL;
    if (m_pRouterModel == NULL)
    {
        AfxMessageBox("No router model is defined for the hardware type \"" + hardwareType + "\".",
                      MB_ICONSTOP);
        return FALSE;
    }
    // One plughole per slot of the model, with the slot index equal to the array position.
    for (DWORD index = 0; index < m_pRouterModel->GetNumberOfPlugholes(); ++index)
    {
        CPlugholeModel* pModel = m_pRouterModel->GetPlugholeDefinition(index);
        CPlugHole* pPlugHole = CreatePlugHole(pModel, index);
        if (pPlugHole == NULL)
        {
            AfxMessageBox(CString("The interface class \"") + pModel->GetClassNameA() +
                              "\" of the router model \"" + m_pRouterModel->GetName() + "\" is not known.",
                          MB_ICONSTOP);
            // Undoes the slots made so far and clears the model, so a failed new document holds
            // neither a partial array nor a model.
            DeletePlugHoles();
            m_pRouterModel = NULL;
            return FALSE;
        }
        // Uses the base class CObArray's Add directly.
        m_PlugHoleArray.CObArray::Add(pPlugHole);
    }
    // Runs only after every slot exists, since the default circuit names and ISDN profiles are
    // derived with the document filled; the base OnNewDocument comes last.
    m_pCorvaneOSI->m_pCorvaneGeneral->SetDefaultCircuitNames(this);
    m_pISDNProfiles->CreateDefaultProfiles();
    return CCommonRouterDoc::OnNewDocument();
}

BOOL CRouterDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // The base open reads the file through Serialize; if it fails, nothing here runs.
    if (!CCommonRouterDoc::OnOpenDocument(lpszPathName))
        return FALSE;

    CModelList* pModels = GetModelList();
    // Files before version 2 have no hardware type item (item 14), so the hardware type of a new
    // router is used for them.
    const CString& hardwareType = GetFileVersion() < 2 ? GetNewRouterHardwareType() : m_strHardwareType;
    m_pRouterModel = pModels != NULL ? pModels->GetRouterDefinition(hardwareType) : NULL;
    // Unlike OnNewDocument, an unknown model here fails without a message box.
    if (m_pRouterModel == NULL)
        return FALSE;

    // Slots the model gained since the file was saved.
    const INT_PTR modelCount = static_cast<INT_PTR>(m_pRouterModel->GetNumberOfPlugholes());
    // For example, a file holding 4 plugholes with a 6-slot model gets slots 4 and 5 created. An
    // unknown class gets a CNullPlugHole at that index, so positions keep matching slot numbers. A
    // file with more plugholes than the model has slots keeps the extra ones.
    for (INT_PTR index = m_PlugHoleArray.GetSize(); index < modelCount; ++index)
    {
        CPlugHole* pPlugHole = CreatePlugHole(
            m_pRouterModel->GetPlugholeDefinition(static_cast<DWORD>(index)), static_cast<UINT>(index));
        if (pPlugHole == NULL)
            pPlugHole = new CNullPlugHole(static_cast<UINT>(index));
        m_PlugHoleArray.CObArray::Add(pPlugHole);
    }
    // Rebinds slot models only where both the model and the array have that index; extra loaded
    // plugholes are not given a model here.
    for (INT_PTR index = 0; index < modelCount && index < m_PlugHoleArray.GetSize(); ++index)
    {
        if (CPlugHole* pPlugHole = m_PlugHoleArray.GetPlugHole(index))
            pPlugHole->SetPlugholeModel(m_pRouterModel->GetPlugholeDefinition(static_cast<DWORD>(index)));
    }
    // Every loaded plughole, including any beyond the model's slots, is bound to this document.
    for (INT_PTR index = 0; index < m_PlugHoleArray.GetSize(); ++index)
    {
        if (CPlugHole* pPlugHole = m_PlugHoleArray.GetPlugHole(index))
            pPlugHole->SetDocument(this);
    }
    // Builds the MAC address list from the loaded interfaces; RegisterForBootp rebuilds it when
    // asked to update.
    RememberBootpAddresses();
    return TRUE;
}

BOOL CRouterDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The host is told before the web pages and the file are written. The cast to CDocument* first
    // gives the address of that base, which matters because CRouterDoc also derives from
    // CConfigurationContext.
    SendToHostWindow(WM_HOST_CONFIG_SAVING, 0, reinterpret_cast<LPARAM>(static_cast<CDocument*>(this)));
    UpdateWebPages(lpszPathName);
    return CCommonRouterDoc::OnSaveDocument(lpszPathName);
}

BOOL CRouterDoc::SaveModified()
{
    // An unmodified document goes straight to the base without asking.
    if (!IsModified())
        return CCommonRouterDoc::SaveModified();
    CString prompt;
    prompt.LoadString(IDS_NOT_SAVED);
    switch (AfxMessageBox(m_strConfigurationName + prompt, MB_YESNOCANCEL | MB_ICONQUESTION))
    {
    case IDYES:
        // A successful save clears the flag, so the base SaveModified finds the document
        // unmodified and does not ask again.
        if (!OnSaveDocument(GetPathName()))
            return FALSE; // the document stays open and modified
        SetModifiedFlag(FALSE);
        break;
    case IDNO:
        // The host is told the edits are thrown away, and the flag is cleared for the same reason
        // as after Yes.
        SendToHostWindow(WM_HOST_CONFIG_DISCARDED, 0,
                         reinterpret_cast<LPARAM>(static_cast<CDocument*>(this)));
        SetModifiedFlag(FALSE);
        break;
    // Cancel, or any other answer, keeps the document open.
    default:
        return FALSE;
    }
    return CCommonRouterDoc::SaveModified();
}

// ---- Identity

void CRouterDoc::GetSRAMFileName(CString& name) const
{
    // For example, "cfg/r1.wdl" gives "cfg/r1.wdl.SRM"; the extension is kept.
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
    // Only '/' separates the directory; without one, nameStart is 0. The name is cut at its first
    // dot, so "cfg/r1.v2.wdl" gives "cfg/r1", while "cfg/.x" and an empty path come back whole.
    const int nameStart = path.ReverseFind('/') + 1;
    const int dot = path.Find('.', nameStart);
    // A leading dot names a hidden file; it is not an extension.
    if (dot <= nameStart)
        return path;
    return path.Left(dot);
}

CString CRouterDoc::GetRouterName() const
{
    // Empty when there is no general model.
    return m_pGeneral != NULL ? m_pGeneral->m_strRouterName : CString();
}

CConfigurationContext* GetConfigurationContext(CRouterDoc* pDoc)
{
    // Converts to the CConfigurationContext base; a NULL document stays NULL.
    return pDoc;
}

// ---- Validation and loading

int CRouterDoc::Validate(CErrorList& errors)
{
    // Only the bridging model validates, and its result is passed on as is.
    return m_pBridgeGeneral->Validate(this, errors);
}

BOOL CRouterDoc::IsLoadable()
{
    // Loadable only when every section with a condition passes it. For example, IP wanted but not
    // done makes the document not loadable.
    for (const Section& section : GetSections())
        if (section.isReady != nullptr && !section.isReady(*this))
            return FALSE;
    return TRUE;
}

BOOL CRouterDoc::StartLoad()
{
    // A second request while a load runs is refused without changing anything.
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
    // The return value is not used; the list's size decides whether to go on.
    Validate(errors);
    if (errors.GetSize() > 0)
    {
        m_ErrorDlg.Display(m_strConfigurationName, errors);
        return;
    }
    // The image is written only from a document saved at its current path.
    if (!SaveUnderCurrentPath())
        return; // reported by the save; nothing is loaded from an unsaved document
    CString imagePath = GetSRAMFileName();
    try
    {
        // The image's exceptions are reported here and deleted by this catch; the load is then not
        // marked running.
        WriteSRAMFile(imagePath);
    }
    catch (CException* e)
    {
        ReportSaveLoadException(imagePath, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return;
    }
    // Same steps as StartLoad, but without its check for a running load.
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
        // Keeps top-level LAN interfaces, plus any interface that both supports and enables BOOTP
        // loading. The list is appended to, not cleared.
        if ((pPlugHole->IsTopLevel() && pPlugHole->IsLAN()) ||
            (pPlugHole->SupportsBootpLoad() && pPlugHole->IsBootpLoadEnabled()))
            m_BootpMACAddresses.Add(new CMACAddress(pPlugHole->GetMACAddress()));
    }
}

BOOL CRouterDoc::RegisterForBootp(BOOL bUpdate)
{
    CBootpServerLink* pLink = GetBootpServerLink();
    // Without a BOOTP server link nothing is registered and no image is written.
    if (pLink == NULL)
        return FALSE;
    if (bUpdate)
    {
        try
        {
            // Errors while removing the old entry are dropped, and the MAC list is rebuilt from
            // the current interfaces before the router is added again.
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
        // The prompt is built before e->Delete because it reads the exception's message.
        prompt.Format("Error updating BOOTP database for %s/%s. Reason: \r\n",
                      static_cast<LPCTSTR>(m_pGeneral->m_strRouterName),
                      static_cast<LPCTSTR>(m_strConfigurationName));
        prompt += e->m_strMessage + "\r\n\r\nDo you really want to overwrite the existing entry ?";
        e->Delete();
        if (AfxMessageBox(prompt, MB_YESNO) != IDYES)
            return FALSE;
        // The retry passes FALSE; its exceptions are not caught here and pass to the caller.
        pLink->AddRouter(this, FALSE);
    }
    CString imagePath = GetSRAMFileName();
    try
    {
        // Writing the image follows registration. If it fails, FALSE is returned, but the BOOTP
        // entry already made stays.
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
    // Always returns TRUE: a missing link is skipped and BOOTP errors are dropped.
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
    // Uses the current configuration name and path, so it must run before either changes.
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

// A refusal skips both the reset and the view update.
void CRouterDoc::ResetAfterConfirming(UINT nFeatureID, const std::function<void()>& reset)
{
    if (!ConfirmReset(nFeatureID))
        return;
    reset();
    UpdateAllViews(NULL);
}

void CRouterDoc::RunResets(UINT nCommandID)
{
    UINT nFeatureID = 0;
    // The first matching reset's feature string names the one confirmation. For example,
    // ID_RESET_SYSTEM matches five sections and asks once using IDS_RESET_SYSTEM; a command no
    // section has (feature 0) does nothing.
    for (const Section& section : GetSections())
        for (const Reset& reset : section.resets)
            if (reset.nCommandID == nCommandID && nFeatureID == 0)
                nFeatureID = reset.nFeatureID;
    if (nFeatureID == 0)
        return;
    ResetAfterConfirming(nFeatureID,
                         [this, nCommandID]
                         {
                             // Runs every matching reset, in table order, not only the first one.
                             for (const Section& section : GetSections())
                                 for (const Reset& reset : section.resets)
                                     if (reset.nCommandID == nCommandID)
                                         reset.reset(*this);
                         });
}

BOOL CRouterDoc::IsResetOffered(UINT nCommandID)
{
    for (const Section& section : GetSections())
        for (const Reset& reset : section.resets)
            if (reset.nCommandID == nCommandID && (reset.isOffered == nullptr || reset.isOffered(*this)))
                return TRUE;
    return FALSE;
}

void CRouterDoc::OnResetSystem()
{
    // Resets the general, BOOTP forwarding, hub, SNMP and users models; day and time are not part
    // of it.
    RunResets(ID_RESET_SYSTEM);
}

void CRouterDoc::OnResetBridging()
{
    RunResets(ID_RESET_BRIDGING);
}

void CRouterDoc::OnResetPhaseIV()
{
    RunResets(ID_RESET_PHASE_IV);
}

void CRouterDoc::OnResetIP()
{
    RunResets(ID_RESET_IP);
}

void CRouterDoc::OnResetIPX()
{
    RunResets(ID_RESET_IPX);
}

void CRouterDoc::OnResetOSI()
{
    RunResets(ID_RESET_OSI);
}

void CRouterDoc::OnLoadOptions()
{
    // Editing is left to the extra command data.
    m_pExtraCmdData->EditLoadOptions();
}

void CRouterDoc::OnUpdateResetBridging(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsResetOffered(ID_RESET_BRIDGING));
}

void CRouterDoc::OnUpdateResetIP(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsResetOffered(ID_RESET_IP));
}

void CRouterDoc::OnUpdateResetIPX(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsResetOffered(ID_RESET_IPX));
}

void CRouterDoc::OnUpdateResetPhaseIVOSI(CCmdUI* pCmdUI)
{
    // Shared by the phase IV and OSI items; both resets use IsCorvaneOSIWanted, so asking about
    // phase IV answers for both.
    pCmdUI->Enable(IsResetOffered(ID_RESET_PHASE_IV));
}

void CRouterDoc::OnUpdateLoadOptions(CCmdUI* pCmdUI)
{
    // Disabled while a load runs.
    pCmdUI->Enable(!m_pExtraCmdData->m_bLoadRunning);
}
