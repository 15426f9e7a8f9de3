/*
 * Keeps table Browser and the catalogue's list view in step with the router documents that
 * plug-ins serve. Plug-in notifications (OnConfigSaving, OnConfigDiscarded) copy addresses, types
 * and flags from a router document into the matching row. They write the table with
 * RunCatalogueStatement and rebuild the row's list item through WriteRowFlags. The Current and
 * Selected flags follow rules across rows: MarkConfigurationCurrent and DeselectOthers clear the
 * flag on rows that share a router name or an address. Other members add, delete and open
 * configurations, read the distinct name lists, and choose a configuration for an address.
 */
#include "cfgdesk/cataloguedoc.h"

#include "cfgdesk/catalogueids.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/dbconnection.h"
#include "cfgdesk/ipaddress.h"
#include "cfgdesk/resource.h"
#include "cfgdesk/routerdll.h"
#include "platform/afx/afxpath.h"
#include "platform/win/files.h"

using cfgdesk::CBrowserRecord;
using cfgdesk::CDbStatement;
using cfgdesk::CDbValue;

namespace
{
// An address that stands for a router of its own: not empty and not the
// all-zero address a document reports before it has one.
BOOL IsRealHardwareAddress(const CString& strAddress)
{
    return !strAddress.IsEmpty() && strAddress != "00-00-00-00-00-00";
}

BOOL IsRealIPAddress(const CString& strAddress)
{
    return !strAddress.IsEmpty() && strAddress != "0.0.0.0";
}
} // namespace

// ---------------------------------------------------------------------------
// Statements on table Browser

int cfgdesk::RunCatalogueStatement(LPCTSTR lpszSQL, const std::vector<CDbValue>& values)
{
    // Without a connection -1 is returned, which callers treat the same as a failed statement,
    // since they test for non-zero.
    CDbConnection* pConnection = GetCfgdeskApp()->m_pDbConnection;
    if (pConnection == NULL)
        return -1;
    CDbStatement statement(pConnection);
    return statement.Execute(lpszSQL, values);
}

// ---------------------------------------------------------------------------
// CUip_cfgdeskDoc

IMPLEMENT_DYNCREATE(CUip_cfgdeskDoc, CDocument)

BEGIN_MESSAGE_MAP(CUip_cfgdeskDoc, CDocument)
ON_COMMAND(ID_ROUTER_NEW, OnRouterNew)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
END_MESSAGE_MAP()

CUip_cfgdeskDoc::CUip_cfgdeskDoc() = default;
CUip_cfgdeskDoc::~CUip_cfgdeskDoc() = default;

// The title passed in is ignored; the catalogue always shows the resource title.
void CUip_cfgdeskDoc::SetTitle(LPCTSTR)
{
    CString strTitle;
    strTitle.LoadString(IDS_BROWSER_TITLE);
    CDocument::SetTitle(strTitle);
}

BOOL CUip_cfgdeskDoc::CanCloseFrame(CFrameWnd*)
{
    // FALSE for every frame, so the user can never close a frame of the catalogue.
    return FALSE;
}

void CUip_cfgdeskDoc::OnCloseDocument()
{
    // Closing is refused while the application's notify list holds any entry.
    if (GetCfgdeskApp()->m_notifyList.IsEmpty())
        CDocument::OnCloseDocument();
}

CUip_cfgdeskView* CUip_cfgdeskDoc::GetCatalogueView() const
{
    POSITION pos = GetFirstViewPosition();
    // Only the first view is examined, and NULL results when it is not the catalogue view.
    return pos != NULL ? dynamic_cast<CUip_cfgdeskView*>(GetNextView(pos)) : NULL;
}

// ---- Notifications of the plug-ins

void CUip_cfgdeskDoc::OnConfigSaving(CDocument* pRouterDoc)
{
    // A document that no plug-in serves is ignored entirely, and not even the table is updated.
    CRouterDLL* pPlugin = GetRouterDLLOfDocument(pRouterDoc);
    if (pPlugin == NULL)
        return;
    CString strConfigName, strHardwareType, strHardwareAddress, strIPAddress, strVersion, strLicence;
    pPlugin->GetRouterConfigurationName(strConfigName, pRouterDoc);
    pPlugin->GetRouterHardwareType(strHardwareType, pRouterDoc);
    pPlugin->GetRouterMacAddress(strHardwareAddress, pRouterDoc);
    pPlugin->GetRouterIPAddressFromDoc(strIPAddress, pRouterDoc);
    pPlugin->GetRouterSoftwareVersion(strVersion, pRouterDoc);
    pPlugin->GetRouterSoftwareLicense(strLicence, pRouterDoc);

    CUip_cfgdeskView* pView = GetCatalogueView();
    CBrowserRecord* pRow = NULL;
    // Without a configuration name or a view no row is found, and only the table update by name
    // runs below.
    if (!strConfigName.IsEmpty() && pView != NULL)
        pRow = pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig);

    if (pRow != NULL)
    {
        // The old addresses are kept so that OnConfigDiscarded can restore them.
        pRow->Touch();
        pRow->m_strPreviousIPAddress = pRow->m_strIPAddress;
        pRow->m_strPreviousHardwareAddress = pRow->m_strHardwareAddress;
        pRow->m_strIPAddress = strIPAddress;
        pRow->m_strHardwareAddress = strHardwareAddress;
        pRow->m_strHardwareType = strHardwareType;
    }
    if (pView != NULL)
        pView->SetSortColumn(pView->GetSortColumn(), FALSE);

    if (pRow != NULL)
    {
        const CString strRouterName = pRow->m_strRouterName;
        BOOL bLoadable = pPlugin->IsLoadable(strRouterName, pRouterDoc);
        // A selected row stays selected only while it is loadable and the plug-in accepts the
        // selection; the other rows on the same addresses then lose theirs.
        if (pRow->m_nSelected)
        {
            pRow->m_nLoadable = bLoadable;
            if (bLoadable)
            {
                // The plug-in may refuse the selection, and then the row drops its Selected flag
                // instead.
                if (pPlugin->OnSelectRouter(strRouterName, pRouterDoc, TRUE))
                    DeselectOthers(pRow);
                else
                    pRow->m_nSelected = 0;
            }
            else
            {
                pRow->m_nSelected = 0;
                pPlugin->OnDeSelectRouter(strRouterName, pRouterDoc);
            }
        }
        else
        {
            // A router's only configuration that becomes loadable for the
            // first time is the one its router loads next.
            if (bLoadable && !pRow->m_nLoadable && !HasOtherConfiguration(*pRow))
            {
                pRow->m_nSelected = 1;
                if (pPlugin->OnSelectRouter(strRouterName, pRouterDoc, TRUE))
                    DeselectOthers(pRow);
                else
                    pRow->m_nSelected = 0;
            }
            pRow->m_nLoadable = bLoadable;
        }
        // A document that is still modified after this notification loses Current for its row.
        if (pRouterDoc->IsModified())
            pRow->m_nCurrent = 0;
        // WriteRowFlags writes Loadable, Selected and Current and rebuilds the list item. The
        // update below writes the two flags again together with the plug-in's columns.
        WriteRowFlags(pRow);
    }

    // Without a row only the plug-in's columns are written, because ModDate and the flags need the
    // row's values.
    int nResult;
    if (pRow != NULL)
        nResult = cfgdesk::RunCatalogueStatement(
            "update Browser set SWVer = ?, SWLic = ?, HWType = ?, HWAddr = ?, IPAddr = ?, ModDate = ?, "
            "Loadable = ?, Selected = ? where ConfigName = ?",
            {strVersion, strLicence, strHardwareType, strHardwareAddress, strIPAddress,
             pRow->GetModDateText(), pRow->m_nLoadable, pRow->m_nSelected, strConfigName});
    else
        nResult = cfgdesk::RunCatalogueStatement(
            "update Browser set SWVer = ?, SWLic = ?, HWType = ?, HWAddr = ?, IPAddr = ? where ConfigName = "
            "?",
            {strVersion, strLicence, strHardwareType, strHardwareAddress, strIPAddress, strConfigName});
    // A failed write only shows a message; the row in memory keeps its new values.
    if (nResult != 0)
        AfxMessageBox(IDS_DB_UPDATE_ERROR);
    UpdateAllViews(NULL, kHintRowChanged);
}

void CUip_cfgdeskDoc::OnConfigDiscarded(CDocument* pRouterDoc)
{
    CRouterDLL* pPlugin = GetRouterDLLOfDocument(pRouterDoc);
    CUip_cfgdeskView* pView = GetCatalogueView();
    if (pPlugin == NULL || pView == NULL)
        return;
    CString strConfigName;
    pPlugin->GetRouterConfigurationName(strConfigName, pRouterDoc);
    CBrowserRecord* pRow = pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig);
    if (pRow == NULL)
        return;
    // The addresses go back to those recorded at the last save or add.
    pRow->m_strIPAddress = pRow->m_strPreviousIPAddress;
    pRow->m_strHardwareAddress = pRow->m_strPreviousHardwareAddress;
    pView->SetSortColumn(pView->GetSortColumn(), FALSE);
    if (cfgdesk::RunCatalogueStatement("update Browser set HWAddr = ?, IPAddr = ? where ConfigName = ?",
                                       {pRow->m_strHardwareAddress, pRow->m_strIPAddress, strConfigName}) !=
        0)
        AfxMessageBox(IDS_DB_UPDATE_ERROR);
    pView->Invalidate();
    UpdateAllViews(NULL, kHintRowChanged);
    // The router document's own views are refreshed as well as the catalogue's.
    pRouterDoc->UpdateAllViews(NULL, 0);
}

void CUip_cfgdeskDoc::MarkConfigurationCurrent(const CString& strRouterName, const CString& strConfigName)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    if (pView == NULL)
        return;
    CBrowserRecord* pRow = pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig);
    CString strHardwareAddress, strIPAddress;
    if (pRow != NULL)
    {
        strHardwareAddress = pRow->m_strHardwareAddress;
        strIPAddress = pRow->m_strIPAddress;
    }
    // Rows share a router only through a real address: a configuration that
    // has none yet must not take Current from every other such row.
    const BOOL bByHardwareAddress = IsRealHardwareAddress(strHardwareAddress);
    const BOOL bByIPAddress = IsRealIPAddress(strIPAddress);

    // Only the statement's own error box reports a failure here.
    cfgdesk::RunCatalogueStatement("update Browser set current = 0 where RouterName = ?", {strRouterName});
    // The table's rows are cleared by router name and by each real address before the chosen
    // configuration gets current = 1. Because that statement comes last, the chosen row ends as
    // Current even when an earlier statement matched it.
    if (bByHardwareAddress)
        cfgdesk::RunCatalogueStatement("update Browser set current = 0 where HWAddr = ?",
                                       {strHardwareAddress});
    if (bByIPAddress)
        cfgdesk::RunCatalogueStatement("update Browser set current = 0 where IPAddr = ?", {strIPAddress});
    cfgdesk::RunCatalogueStatement("update Browser set current = 1 where ConfigName = ?", {strConfigName});

    // The rows in memory follow the same rules with case ignored, and each row that changes is
    // written and rebuilt.
    for (INT_PTR i = 0; i < pView->GetRowCount(); ++i)
    {
        CBrowserRecord* pOther = pView->GetRow(i);
        if (!pOther->m_nCurrent)
            continue;
        if (pOther->m_strRouterName.CompareNoCase(strRouterName) == 0 ||
            (bByHardwareAddress && pOther->m_strHardwareAddress.CompareNoCase(strHardwareAddress) == 0) ||
            (bByIPAddress && pOther->m_strIPAddress.CompareNoCase(strIPAddress) == 0))
        {
            pOther->m_nCurrent = 0;
            WriteRowFlags(pOther);
        }
    }
    // The chosen row is set last, after the loop may have cleared it.
    if (pRow != NULL)
    {
        pRow->m_nCurrent = 1;
        WriteRowFlags(pRow);
    }
}

// ---- Rows

void CUip_cfgdeskDoc::WriteRowFlags(CBrowserRecord* pRow)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    // Both a view and a row are needed, because the item is rebuilt in the view.
    if (pView == NULL || pRow == NULL)
        return;
    if (cfgdesk::RunCatalogueStatement(
            "update Browser set Loadable = ?, Selected = ?, Current = ? where ConfigName = ?",
            {pRow->m_nLoadable, pRow->m_nSelected, pRow->m_nCurrent, pRow->m_strConfigName}) != 0)
        AfxMessageBox(IDS_DB_UPDATE_ERROR);
    // The item is made again, so that its image and its place follow the flags.
    pView->RemoveRow(pRow, FALSE);
    // While the view shows current rows only, a row without Current is not added back.
    if (pRow->m_nCurrent || !pView->IsCurrentOnly())
        pView->AddRow(pRow, FALSE, TRUE);
}

BOOL CUip_cfgdeskDoc::HasOtherConfiguration(const CBrowserRecord& row) const
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    if (pView == NULL)
        return FALSE;
    // Each FindRow call passes the previous match to continue the search. Example: router R with
    // rows A and B, asked for A, finds B and returns TRUE; R with only A returns FALSE.
    for (CBrowserRecord* pOther = pView->FindRow(row.m_strRouterName, CUip_cfgdeskView::kColumnRouter);
         pOther != NULL;
         pOther = pView->FindRow(row.m_strRouterName, CUip_cfgdeskView::kColumnRouter, pOther))
        if (pOther->m_strConfigName != row.m_strConfigName)
            return TRUE;
    return FALSE;
}

void CUip_cfgdeskDoc::DeselectOthers(CBrowserRecord* pRow)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    if (pView == NULL)
        return;
    // Copies: writing a row may change the row passed in.
    const CString strIPAddress = pRow->m_strIPAddress;
    const CString strHardwareAddress = pRow->m_strHardwareAddress;
    auto deselect = [&](const CString& strText, int nColumn)
    {
        for (CBrowserRecord* pOther = pView->FindRow(strText, nColumn); pOther != NULL;
             pOther = pView->FindRow(strText, nColumn, pOther))
        {
            if (pOther != pRow && pOther->m_nSelected)
            {
                pOther->m_nSelected = 0;
                WriteRowFlags(pOther);
            }
        }
    };
    // An all-zero IP address selects no other rows. The hardware address is matched even when it
    // is the all-zero one.
    if (strIPAddress != "0.0.0.0")
        deselect(strIPAddress, CUip_cfgdeskView::kColumnIPAddress);
    deselect(strHardwareAddress, CUip_cfgdeskView::kColumnHardwareAddress);
}

BOOL CUip_cfgdeskDoc::AddConfiguration(CDocument* pRouterDoc, const CString& strRouterName,
                                       const CString& strConfigName, const CString& strHardwareType,
                                       const CString& strSoftwareVersion, const CString& strSoftwareLicence,
                                       const CString& strDataFile)
{
    if (pRouterDoc == NULL)
        return FALSE;
    CRouterDLL* pPlugin = GetRouterDLLOfDocument(pRouterDoc);
    if (pPlugin == NULL)
        return FALSE;
    // The unique_ptr frees the record if the insert fails.
    auto pRow = std::make_unique<CBrowserRecord>();
    CString strIPAddress, strHardwareAddress;
    pPlugin->GetRouterIPAddressFromDoc(strIPAddress, pRouterDoc);
    // Missing addresses get the all-zero forms, which the address tests in this file treat as
    // none.
    if (strIPAddress.IsEmpty())
        strIPAddress = "0.0.0.0";
    pPlugin->GetRouterMacAddress(strHardwareAddress, pRouterDoc);
    if (strHardwareAddress.IsEmpty())
        strHardwareAddress = "00-00-00-00-00-00";
    BOOL bLoadable = pPlugin->IsLoadable(strRouterName, pRouterDoc);

    pRow->m_strRouterName = strRouterName;
    pRow->m_strConfigName = strConfigName;
    pRow->m_strHardwareType = strHardwareType;
    pRow->m_strSoftwareVersion = strSoftwareVersion;
    pRow->m_strSoftwareLicence = strSoftwareLicence;
    pRow->m_strDataFile = strDataFile;
    pRow->m_nCurrent = 0;
    // The previous addresses equal the current ones, so a discard right after adding changes
    // nothing.
    pRow->m_strIPAddress = pRow->m_strPreviousIPAddress = strIPAddress;
    pRow->m_strHardwareAddress = pRow->m_strPreviousHardwareAddress = strHardwareAddress;
    pRow->m_nSelected = 0;
    pRow->m_nLoadable = bLoadable ? 1 : 0;
    pRow->Touch();

    // Only the names, type, versions, date and file are inserted. The addresses come from the save
    // notification below, and the flags are written there only once a row exists.
    if (cfgdesk::RunCatalogueStatement("insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, "
                                       "ModDate, FileName) values (?, ?, ?, ?, ?, ?, ?)",
                                       {strRouterName, strConfigName, strHardwareType, strSoftwareVersion,
                                        strSoftwareLicence, pRow->GetModDateText(), strDataFile}) != 0)
    {
        AfxMessageBox(IDS_DB_INSERT_ERROR);
        return FALSE;
    }

    // The plug-in's document receives the values only after the row is in the table.
    pPlugin->SetRouterHardwareType(strHardwareType, pRouterDoc);
    pPlugin->SetRouterSoftwareVersion(strSoftwareVersion, pRouterDoc);
    pPlugin->SetRouterSoftwareLicense(strSoftwareLicence, pRouterDoc);
    pPlugin->SetRouterNameInRouter(strRouterName, pRouterDoc);
    pPlugin->SetRouterConfigurationName(strConfigName, pRouterDoc);
    pRouterDoc->SetPathName(strDataFile);
    // The save notification finds no row yet and writes the addresses.
    pRouterDoc->OnSaveDocument(strDataFile);
    pRouterDoc->SetTitle("");

    if (CUip_cfgdeskView* pView = GetCatalogueView())
    {
        // The view takes the record; without a view, the unique_ptr frees it on return.
        CBrowserRecord* pAdded = pRow.release();
        pView->AddRow(pAdded, TRUE, TRUE);
        pView->SetCurSel(pView->FindItem(pAdded));
    }
    UpdateAllViews(NULL, kHintRowAdded);
    return TRUE;
}

void CUip_cfgdeskDoc::DeleteConfiguration(const CString& strConfigName, BOOL bWithFiles)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    CBrowserRecord* pRow =
        pView != NULL ? pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig) : NULL;
    if (pRow == NULL)
        return;
    // The plug-in can clean up only when the data file exists and a template serves the hardware
    // type; otherwise only the row is deleted.
    if (GetFileAttributes(pRow->m_strDataFile) != INVALID_FILE_ATTRIBUTES &&
        GetCfgdeskApp()->m_routerDLLs.GetRouterTemplate(pRow->m_strHardwareType) != NULL)
    {
        if (CDocument* pDoc = pView->OpenRow(pRow, FALSE))
        {
            if (CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc))
            {
                pPlugin->DeleteRouterFromBootp(pDoc);
                if (bWithFiles)
                    pPlugin->DeleteFromDisk(pDoc);
            }
            // The document opened for the clean-up is closed again.
            pDoc->OnCloseDocument();
        }
    }
    if (cfgdesk::RunCatalogueStatement("delete from Browser where ConfigName = ?", {strConfigName}) != 0)
    {
        // The row stays listed, as it stays in the table.
        AfxMessageBox(IDS_DB_DELETE_ERROR);
        return;
    }
    // Opening may have offered the row for deletion already.
    if ((pRow = pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig)) != NULL)
        pView->RemoveRow(pRow, TRUE);
    UpdateAllViews(NULL, kHintRowChanged);
}

BOOL CUip_cfgdeskDoc::CanRenameRouter(const CString& strRouterName)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    if (pView == NULL)
        return FALSE;
    // A name that no row uses can always be given.
    CBrowserRecord* pRow = pView->FindRow(strRouterName, CUip_cfgdeskView::kColumnRouter);
    if (pRow == NULL)
        return TRUE;
    CRouterDLL* pPlugin = NULL;
    CMultiDocTemplate* pTemplate =
        GetCfgdeskApp()->m_routerDLLs.GetRouterTemplate(pRow->m_strHardwareType, &pPlugin);
    if (pTemplate == NULL || pPlugin == NULL)
        return TRUE;
    // Any open document of this type whose router name matches, ignoring case, blocks the rename.
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != NULL;)
    {
        CDocument* pDoc = pTemplate->GetNextDoc(pos);
        CString strName;
        pPlugin->GetRouterNameInRouter(strName, pDoc);
        if (strName.CompareNoCase(strRouterName) == 0)
            return FALSE;
    }
    return TRUE;
}

BOOL CUip_cfgdeskDoc::ReadNameLists(CStringArray* pRouterNames, CStringArray* pHardwareTypes,
                                    CStringArray* pConfigNames, CStringArray* pDataFiles)
{
    CStringArray* arrays[] = {pRouterNames, pHardwareTypes, pConfigNames, pDataFiles};
    auto emptyAll = [&]
    {
        for (CStringArray* pArray : arrays)
            if (pArray != NULL)
                pArray->RemoveAll();
    };
    // All arrays are emptied first, and again by fail, so a failure always leaves them empty.
    emptyAll();
    cfgdesk::CDbConnection* pConnection = GetCfgdeskApp()->m_pDbConnection;
    auto fail = [&]
    {
        AfxMessageBox(IDS_DB_READ_ERROR);
        emptyAll();
        return FALSE;
    };
    if (pConnection == NULL)
        return fail();
    CDbStatement statement(pConnection);
    if (pRouterNames != NULL || pHardwareTypes != NULL)
    {
        // Distinct pairs can repeat a router name with different types. Only the first pair
        // fetched for each name is kept, so the two arrays stay parallel with one entry per name.
        if (statement.Execute("select distinct RouterName, HWType from Browser order by RouterName") != 0)
            return fail();
        CString strLast;
        BOOL bAny = FALSE;
        while (const CStringArray* pRow = statement.Fetch())
        {
            // Names compare case-sensitively here, so "R" and "r" both appear.
            if (bAny && (*pRow)[0] == strLast)
                continue;
            bAny = TRUE;
            strLast = (*pRow)[0];
            if (pRouterNames != NULL)
                pRouterNames->Add((*pRow)[0]);
            if (pHardwareTypes != NULL)
                pHardwareTypes->Add((*pRow)[1]);
        }
        if (statement.FetchFailed())
            return fail();
        statement.Close();
    }
    struct NameList
    {
        CStringArray* pArray;
        const char* sql;
    };
    const NameList lists[] = {
        {pConfigNames, "select distinct ConfigName from Browser order by ConfigName"},
        {pDataFiles, "select distinct FileName from Browser order by FileName"},
    };
    // Each list is optional, and one statement object runs every query in turn.
    for (const NameList& list : lists)
    {
        if (list.pArray == NULL)
            continue;
        if (statement.Execute(list.sql) != 0)
            return fail();
        while (const CStringArray* pRow = statement.Fetch())
            list.pArray->Add((*pRow)[0]);
        if (statement.FetchFailed())
            return fail();
        statement.Close();
    }
    return TRUE;
}

// ---- Documents

CDocument* CUip_cfgdeskDoc::FindOpenDocument(const CString& strDataFile, const CString& strHardwareType)
{
    CMultiDocTemplate* pTemplate = GetCfgdeskApp()->m_routerDLLs.GetRouterTemplate(strHardwareType);
    if (pTemplate == NULL)
        return NULL;
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != NULL;)
    {
        CDocument* pDoc = pTemplate->GetNextDoc(pos);
        // Documents without a path are skipped, and paths are compared with AfxComparePath.
        if (!pDoc->GetPathName().IsEmpty() && AfxComparePath(pDoc->GetPathName(), strDataFile) == 0)
            return pDoc;
    }
    return NULL;
}

CDocument* CUip_cfgdeskDoc::OpenConfiguration(const CString& strConfigName, BOOL bMakeVisible)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    CBrowserRecord* pRow =
        pView != NULL ? pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig) : NULL;
    if (pRow == NULL)
        return NULL;
    const CString strHardwareType = pRow->m_strHardwareType;
    const CString strDataFile = pRow->m_strDataFile;
    // A document already open on the data file is reused rather than opened twice.
    CDocument* pDoc = FindOpenDocument(strDataFile, strHardwareType);
    if (pDoc == NULL)
    {
        // The hardware type is recorded for the application's plug-ins before the open.
        SetNewRouterHW(strHardwareType);
        pDoc = cfgdesk::OpenRouterDocument(strHardwareType, strDataFile, bMakeVisible, FALSE);
    }
    else
    {
        // A second window on the open document.
        CMultiDocTemplate* pTemplate = GetCfgdeskApp()->m_routerDLLs.GetRouterTemplate(strHardwareType);
        // A new frame on the existing document; NULL results when no template or frame is
        // available.
        CFrameWnd* pFrame = pTemplate != NULL ? pTemplate->CreateNewFrame(pDoc, NULL) : NULL;
        if (pFrame == NULL)
            return NULL;
        pTemplate->InitialUpdateFrame(pFrame, pDoc, TRUE);
    }
    // The configuration name is set on the document on both paths.
    if (pDoc != NULL)
        if (CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc))
            pPlugin->SetRouterConfigurationName(strConfigName, pDoc);
    return pDoc;
}

CDocument* cfgdesk::OpenRouterDocument(const CString& strHardwareType, const CString& strDataFile,
                                       BOOL bMakeVisible, BOOL bAsNew)
{
    try
    {
        return GetCfgdeskApp()->m_routerDLLs.OpenConfiguration(strHardwareType, strDataFile, bMakeVisible,
                                                               bAsNew);
    }
    catch (CException* e)
    {
        // Exceptions are deleted here, and the message below then reports the failure.
        e->Delete();
    }
    CString strMessage;
    // The message says "not created" or "not opened" depending on bAsNew.
    strMessage.Format(bAsNew ? IDS_FILE_NOT_CREATED : IDS_FILE_NOT_OPENED, static_cast<LPCTSTR>(strDataFile));
    AfxMessageBox(strMessage);
    return NULL;
}

void CUip_cfgdeskDoc::SetNewRouterHW(const CString& strHardwareType)
{
    m_strCurrentHardwareType = strHardwareType;
    GetCfgdeskApp()->m_routerDLLs.SetNewRouterHW(strHardwareType);
}

// ---- Finding by address

BOOL CUip_cfgdeskDoc::FindBestMatch(CString& rstrConfigName, const CString& strIPAddress,
                                    const CString& strHardwareAddress)
{
    // The name is emptied first, so every FALSE return leaves it empty.
    rstrConfigName.Empty();
    if (strIPAddress.IsEmpty() && strHardwareAddress.IsEmpty())
        return FALSE;
    cfgdesk::CDbConnection* pConnection = GetCfgdeskApp()->m_pDbConnection;
    if (pConnection == NULL)
        return FALSE;
    CString strSQL = "SELECT Browser.ConfigName, Browser.Current , Browser.Selected, Browser.Loadable, "
                     "Browser.RouterName, Browser.FileName FROM Browser WHERE ";
    std::vector<CDbValue> values;
    // With both addresses given, the clause reads "(Browser.IPAddr=?)  AND (Browser.HWAddr=?)
    // ORDER BY Browser.ConfigName"; with one address, only its own test is used.
    if (!strIPAddress.IsEmpty())
    {
        strSQL += "(Browser.IPAddr=?) ";
        values.emplace_back(strIPAddress);
    }
    if (!strIPAddress.IsEmpty() && !strHardwareAddress.IsEmpty())
        strSQL += " AND ";
    if (!strHardwareAddress.IsEmpty())
    {
        strSQL += "(Browser.HWAddr=?) ";
        values.emplace_back(strHardwareAddress);
    }
    // A fixed order, so that equal-rank matches always give the same answer.
    strSQL += "ORDER BY Browser.ConfigName";

    CDbStatement statement(pConnection);
    if (statement.Execute(strSQL, values) != 0)
        return FALSE;
    CString strLast, strCurrent, strSelected, strLoadable;
    // Each flag keeps the last matching name in ConfigName order. Example: A Selected and B
    // Current gives B; A and B with no flags give B, the last row.
    while (const CStringArray* pRow = statement.Fetch())
    {
        const CString& strName = (*pRow)[0];
        strLast = strName;
        if (CBrowserRecord::FlagFromText((*pRow)[1]))
            strCurrent = strName;
        if (CBrowserRecord::FlagFromText((*pRow)[2]))
            strSelected = strName;
        if (CBrowserRecord::FlagFromText((*pRow)[3]))
            strLoadable = strName;
    }
    if (statement.FetchFailed())
        return FALSE;
    // The order of preference is Current, Selected, Loadable, then any match at all.
    for (const CString* pMatch : {&strCurrent, &strSelected, &strLoadable, &strLast})
        if (!pMatch->IsEmpty())
        {
            rstrConfigName = *pMatch;
            break;
        }
    // TRUE exactly when at least one row matched.
    return !rstrConfigName.IsEmpty();
}

void CUip_cfgdeskDoc::OpenBestMatchForAddress(const CString& strIPAddress)
{
    // Every request is recorded, including those with an invalid address.
    m_requests.Add("Address " + strIPAddress);
    cfgdesk::CIPAddress address(strIPAddress);
    // An address that fails validation stops the search without a message.
    if (!address.ValidateIPAddress())
        return;
    CString strConfigName;
    if (FindBestMatch(strConfigName, strIPAddress, ""))
        OpenConfiguration(strConfigName, TRUE);
}

// ---- Load, script and stop

BOOL CUip_cfgdeskDoc::LoadRouter(const CString& strRouterName, const CString& strConfigName)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    return pView != NULL && pView->LoadRouter(strRouterName, strConfigName);
}

BOOL CUip_cfgdeskDoc::ScriptRouter(const CString& strConfigName, CString* pstrScriptFile,
                                   CString* pstrLogFile, CString* pstrImageFile, BOOL bOption1, BOOL bOption2,
                                   BOOL bOption3)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    return pView != NULL && pView->ScriptRouter(strConfigName, pstrScriptFile, pstrLogFile, pstrImageFile,
                                                bOption1, bOption2, bOption3);
}

void CUip_cfgdeskDoc::StopScript(const CString& strConfigName, BOOL bFlag)
{
    if (CUip_cfgdeskView* pView = GetCatalogueView())
        pView->StopScript(strConfigName, bFlag);
}

void CUip_cfgdeskDoc::ActivateFirstFrame(CDocument* pRouterDoc)
{
    POSITION pos = pRouterDoc->GetFirstViewPosition();
    CView* pView = pos != NULL ? pRouterDoc->GetNextView(pos) : NULL;
    if (CFrameWnd* pFrame = pView != NULL ? pView->GetParentFrame() : NULL)
        pFrame->BringWindowToTop();
}

void CUip_cfgdeskDoc::OnRouterNew()
{
    CCfgdeskApp* pApp = GetCfgdeskApp();
    pApp->BeginBusy();
    // Busy mode brackets the new configuration command.
    NewConfiguration(FALSE);
    pApp->EndBusy();
}

void CUip_cfgdeskDoc::OnUpdateFileSave(CCmdUI* pCmdUI)
{
    // Save is always disabled, because the catalogue writes its changes as they happen.
    pCmdUI->Enable(FALSE);
}
