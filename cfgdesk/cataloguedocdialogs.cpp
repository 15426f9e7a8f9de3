// The catalogue document's operations that run a dialog, and the import.
#include "cfgdesk/cataloguedatabase.h"
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/catalognames.h"
#include "cfgdesk/catalogueimport.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/copyconfigdlg.h"
#include "cfgdesk/hostdialogsresource.h"
#include "cfgdesk/newconfigdlg.h"
#include "cfgdesk/renamedlgs.h"
#include "platform/win/files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

using cfgdesk::CBrowserRecord;
using cfgdesk::CDbConnection;
using cfgdesk::CDbStatement;

namespace
{
void ShowFileMessage(UINT nFormatID, const CString& strPath)
{
    CString text;
    text.Format(nFormatID, static_cast<LPCTSTR>(strPath));
    AfxMessageBox(text, MB_OK);
}

// The question of an import, captioned with the program's title.
BOOL AskImport(UINT nFormatID, const CString& strPath)
{
    CString text;
    text.Format(nFormatID, static_cast<LPCTSTR>(strPath));
    CString caption;
    caption.LoadString(IDS_CATALOGUE_CAPTION);
    return ::MessageBox(NULL, text, caption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}

CRouterDLLList& RouterDLLs()
{
    return GetCfgdeskApp()->m_routerDLLs;
}

// Opens a data file through the plug-in of its hardware type; a failure
// (an exception, or no document) shows 545 for an existing file and 546 for
// a new one.
CDocument* OpenDataFile(const CString& strHardwareType, const CString& strDataFile, BOOL bMakeVisible,
                        BOOL bAsNew)
{
    CDocument* pDoc = NULL;
    try
    {
        pDoc = RouterDLLs().OpenConfiguration(strHardwareType, strDataFile, bMakeVisible, bAsNew);
    }
    catch (CException* e)
    {
        e->Delete();
        pDoc = NULL;
    }
    if (pDoc == NULL)
        ShowFileMessage(bAsNew ? IDS_FILE_NOT_CREATED : IDS_FILE_NOT_OPENED, strDataFile);
    return pDoc;
}

// The names of one column of table Browser ("select distinct ..."), without
// the one given (case counted); NULL after 532.
std::unique_ptr<CStringArray> ReadOtherNames(LPCTSTR lpszSQL, const CString& strExcluded)
{
    auto pNames = std::make_unique<CStringArray>();
    CDbConnection* pConnection = GetCfgdeskApp()->m_pDbConnection;
    if (pConnection == nullptr)
    {
        AfxMessageBox(IDS_DB_READ_ERROR, MB_OK);
        return nullptr;
    }
    CDbStatement statement(pConnection);
    if (statement.Execute(lpszSQL) != 0)
    {
        AfxMessageBox(IDS_DB_READ_ERROR, MB_OK);
        return nullptr;
    }
    while (const CStringArray* pRow = statement.Fetch())
        if (pRow->GetSize() > 0 && pRow->GetAt(0) != strExcluded)
            pNames->Add(pRow->GetAt(0));
    if (statement.FetchFailed())
    {
        AfxMessageBox(IDS_DB_READ_ERROR, MB_OK);
        return nullptr;
    }
    return pNames;
}

// A prompter that shows nothing: the quiet probes of a database file that
// may not be a catalogue.
class CSilentPrompter : public win::Prompter
{
public:
    CSilentPrompter() : m_pPrevious(win::SetPrompter(this)) {}
    ~CSilentPrompter() override { win::SetPrompter(m_pPrevious); }
    int ShowMessageBox(const win::MessageBoxRequest& request) override
    {
        return win::DefaultMessageBoxAnswer(request.type);
    }
    bool ShowFileDialog(const win::FileDialogRequest&, std::string&) override { return false; }

private:
    win::Prompter* m_pPrevious;
};

// A database file the catalogue's driver reads: an SQLite file.
BOOL IsCatalogueFile(const CString& strPath)
{
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    FILE* file = std::fopen(win::NativePath(static_cast<LPCTSTR>(strPath)).c_str(), "rb");
    if (file == nullptr)
        return FALSE;
    char header[sizeof kMagic] = {};
    size_t nRead = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return nRead == sizeof header && std::equal(header, header + sizeof header, kMagic);
}

// The directory's entries other than "." and "..", in name order.
std::vector<std::string> DirectoryEntries(const std::string& directory)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir))
    {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

// ---------------------------------------------------------------------------
// New configurations

void CUip_cfgdeskDoc::NewConfiguration(BOOL bOnlyOnce)
{
    if (bOnlyOnce && m_bNewOffered)
        return;
    std::unique_ptr<CNewRouterConfigDlg> pDialog(CreateNewConfigDialog());
    if (!pDialog)
        return;
    CString strKeptHardwareType = m_strCurrentHardwareType;
    SetNewRouterHW("");
    if (pDialog->DoModal() != IDOK)
    {
        SetNewRouterHW(strKeptHardwareType);
        return;
    }
    const CString strDataFile = pDialog->m_strDataFile;
    const CString strHardwareType = pDialog->m_strHardwareType;
    SetNewRouterHW(strHardwareType);
    BOOL bExists = cfgdesk::IsPlainFile(strDataFile);
    CDocument* pDoc = OpenDataFile(strHardwareType, strDataFile, TRUE, !bExists);
    if (pDoc == NULL)
        return;
    if (AddConfiguration(pDoc, pDialog->m_strRouterName, pDialog->m_strConfigName, strHardwareType,
                         pDialog->m_strSoftwareVersion, pDialog->m_strLicence, strDataFile))
    {
        ActivateFirstFrame(pDoc);
        pDoc->UpdateAllViews(NULL, kHintRowAdded);
    }
}

CNewRouterConfigDlg* CUip_cfgdeskDoc::CreateNewConfigDialog()
{
    auto pRouterNames = std::make_unique<CStringArray>();
    auto pHardwareTypes = std::make_unique<CStringArray>();
    auto pConfigNames = std::make_unique<CStringArray>();
    auto pDataFiles = std::make_unique<CStringArray>();
    if (!ReadNameLists(pRouterNames.get(), pHardwareTypes.get(), pConfigNames.get(), pDataFiles.get()))
        return NULL;
    m_bNewOffered = TRUE;
    auto* pDialog = new CNewRouterConfigDlg(pRouterNames.release(), pHardwareTypes.release(),
                                            pConfigNames.release(), pDataFiles.release(), AfxGetMainWnd());
    pDialog->AdoptNameLists();
    return pDialog;
}

void CUip_cfgdeskDoc::OpenOrImportPath(const CString& strPath, BOOL bShow)
{
    m_requests.Add("Path " + strPath);
    CUip_cfgdeskView* pView = GetCatalogueView();
    if (pView == NULL)
        return;
    if (cfgdesk::IsExistingDirectory(strPath))
    {
        if (AskImport(IDS_IMPORT_DIRECTORY, strPath))
            ImportDirectory(strPath);
        return;
    }
    if (cfgdesk::IsPlainFile(strPath) && strPath.GetLength() >= 4 &&
        strPath.Right(4).CompareNoCase(".mdb") == 0)
    {
        if (AskImport(IDS_IMPORT_DATABASE, strPath))
            ImportDatabase(strPath);
        return;
    }

    if (CBrowserRecord* pRow = pView->FindRow(strPath, CUip_cfgdeskView::kColumnFileName))
    {
        if (bShow)
        {
            pView->SetCurSel(pView->FindItem(pRow));
            pView->OpenRow(pRow, TRUE);
        }
        return;
    }

    std::unique_ptr<CNewRouterConfigDlg> pDialog(CreateNewConfigDialog());
    if (!pDialog)
        return;
    pDialog->SetPresetDataFile(strPath);
    if (pDialog->DoModal() != IDOK)
        return;
    const CString strDataFile = pDialog->m_strDataFile;
    const CString strHardwareType = pDialog->m_strHardwareType;
    SetNewRouterHW(strHardwareType);
    BOOL bExists = cfgdesk::IsPlainFile(strDataFile);
    CDocument* pDoc = OpenDataFile(strHardwareType, strDataFile, bShow, !bExists);
    if (pDoc == NULL)
        return;
    BOOL bAdded = AddConfiguration(pDoc, pDialog->m_strRouterName, pDialog->m_strConfigName, strHardwareType,
                                   pDialog->m_strSoftwareVersion, pDialog->m_strLicence, strDataFile);
    if (!bShow)
        pDoc->OnCloseDocument();
    else if (bAdded)
    {
        ActivateFirstFrame(pDoc);
        pDoc->UpdateAllViews(NULL, kHintRowAdded);
    }
}

// ---------------------------------------------------------------------------
// Copy, rename, software

namespace
{
// The row's document opened without a window; 545 when reading it failed.
CDocument* OpenRowQuietly(CUip_cfgdeskView* pView, CBrowserRecord* pRow)
{
    CWinApp* pApp = AfxGetApp();
    pApp->BeginWaitCursor();
    CDocument* pDoc = NULL;
    try
    {
        pDoc = pView->OpenRow(pRow, FALSE);
    }
    catch (CException* e)
    {
        e->Delete();
        ShowFileMessage(IDS_FILE_NOT_OPENED, pRow->m_strDataFile);
        pDoc = NULL;
    }
    pApp->EndWaitCursor();
    return pDoc;
}
} // namespace

void CUip_cfgdeskDoc::CopyConfiguration(const CString& strConfigName)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    CBrowserRecord* pRow =
        pView != NULL ? pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig) : NULL;
    if (pRow == NULL)
        return;
    CDocument* pDoc = OpenRowQuietly(pView, pRow);
    if (pDoc == NULL)
        return;
    auto pRouterNames = std::make_unique<CStringArray>();
    auto pHardwareTypes = std::make_unique<CStringArray>();
    auto pConfigNames = std::make_unique<CStringArray>();
    auto pDataFiles = std::make_unique<CStringArray>();
    if (!ReadNameLists(pRouterNames.get(), pHardwareTypes.get(), pConfigNames.get(), pDataFiles.get()))
    {
        pDoc->OnCloseDocument();
        return;
    }
    CCopyConfigurationDlg dialog(pRow->m_strRouterName, pRow->m_strConfigName, pRow->m_strHardwareType,
                                 pRouterNames.release(), pHardwareTypes.release(), pConfigNames.release(),
                                 pDataFiles.release(), AfxGetMainWnd());
    dialog.SetDefaultRouterName(pRow->m_strRouterName);
    if (dialog.DoModal() == IDOK)
    {
        const CString strNewDataFile = dialog.GetDataFileName();
        auto pNewRow = std::make_unique<CBrowserRecord>();
        pNewRow->SetModDate(pRow->GetModDateText(), NULL);
        // The save notification must not find the source row.
        const CString strSourceName = pRow->m_strConfigName;
        pRow->m_strConfigName.Empty();
        pDoc->OnSaveDocument(strNewDataFile);
        pDoc->SetPathName(strNewDataFile);
        pRow->m_strConfigName = strSourceName;
        if (dialog.SaveCopy(pNewRow.get(), pDoc))
        {
            CBrowserRecord* pAdded = pNewRow.release();
            pView->AddRow(pAdded, TRUE, TRUE);
            pView->SetCurSel(pView->FindItem(pAdded));
        }
    }
    pDoc->OnCloseDocument();
}

void CUip_cfgdeskDoc::RenameConfiguration(const CString& strConfigName)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    CBrowserRecord* pRow =
        pView != NULL ? pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig) : NULL;
    if (pRow == NULL)
        return;
    CDocument* pDoc = OpenRowQuietly(pView, pRow);
    if (pDoc == NULL)
        return;
    std::unique_ptr<CStringArray> pOthers =
        ReadOtherNames("select distinct ConfigName from Browser order by ConfigName", pRow->m_strConfigName);
    if (!pOthers)
    {
        pDoc->OnCloseDocument();
        return;
    }
    CRenameConfigurationDlg dialog(pRow->m_strRouterName, pRow->m_strConfigName, pRow->m_strHardwareType,
                                   pOthers.release(), AfxGetMainWnd());
    dialog.SetDefaultConfigName(pRow->m_strConfigName);
    if (dialog.DoModal() == IDOK)
    {
        BOOL bSelected = pRow->m_nSelected != 0;
        if (bSelected)
            pView->SelectForLoad(pRow, FALSE);
        dialog.ApplyRename(pRow, pDoc);
        if (bSelected)
            pView->SelectForLoad(pRow, TRUE);
        WriteRowFlags(pRow);
    }
    pDoc->OnCloseDocument();
}

void CUip_cfgdeskDoc::RenameRouter(const CString& strRouterName, CObArray& rows)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    if (pView == NULL)
        return;
    std::unique_ptr<CStringArray> pOthers =
        ReadOtherNames("select distinct RouterName from Browser order by RouterName", strRouterName);
    if (!pOthers)
        return;
    CRenameRouterDlg dialog(strRouterName, pOthers.release(), AfxGetMainWnd());
    dialog.SetDefaultRouterName(strRouterName);
    if (dialog.DoModal() != IDOK || dialog.m_strNewName.CompareNoCase(strRouterName) == 0)
        return;
    const CString strNewName = dialog.m_strNewName;

    for (INT_PTR i = 0; i < rows.GetSize();)
    {
        auto* pRow = static_cast<CBrowserRecord*>(rows.GetAt(i));
        if (pRow->m_strRouterName.CompareNoCase(strRouterName) != 0)
        {
            ++i;
            continue;
        }
        pView->SetCurSel(pView->FindItem(pRow));
        CDocument* pDoc = OpenRowQuietly(pView, pRow);
        // Opening may have offered to drop the row: the same position is
        // examined again.
        if (i >= rows.GetSize() || rows.GetAt(i) != pRow)
            continue;
        CRouterDLL* pPlugin = pDoc != NULL ? GetRouterDLLOfDocument(pDoc) : NULL;
        if (pDoc != NULL && pPlugin != NULL)
        {
            BOOL bSelected = pRow->m_nSelected != 0;
            if (bSelected)
                pView->SelectForLoad(pRow, FALSE);
            pPlugin->SetRouterNameInRouter(strNewName, pDoc);
            pDoc->OnSaveDocument(pDoc->GetPathName());
            pRow->m_strRouterName = strNewName;
            if (bSelected)
                pView->SelectForLoad(pRow, TRUE);
            WriteRowFlags(pRow);
        }
        else
            pRow->m_strRouterName = strNewName;
        if (pDoc != NULL)
            pDoc->OnCloseDocument();
        ++i;
    }

    CDbConnection* pConnection = GetCfgdeskApp()->m_pDbConnection;
    CDbStatement statement(pConnection);
    if (pConnection == nullptr || statement.Execute("update Browser set RouterName = ? where RouterName = ?",
                                                    {strNewName, strRouterName}) != 0)
        AfxMessageBox(IDS_DB_UPDATE_ERROR, MB_OK);
    pView->SetSortColumn(pView->GetSortColumn(), FALSE);
    UpdateAllViews(NULL, kHintRowAdded);
}

BOOL CUip_cfgdeskDoc::ChangeRouterSoftware(const CString& strConfigName)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    CBrowserRecord* pRow =
        pView != NULL ? pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig) : NULL;
    if (pRow == NULL)
        return FALSE;
    CDocument* pDoc = OpenConfiguration(strConfigName, FALSE);
    if (pDoc == NULL)
        return FALSE;
    CChangeRouterSoftwareDlg dialog(*pRow, AfxGetMainWnd());
    BOOL bResult = FALSE;
    if (dialog.DoModal() == IDOK)
    {
        if (dialog.m_strNewVersion != pRow->m_strSoftwareVersion ||
            dialog.m_strNewLicence != pRow->m_strSoftwareLicence)
        {
            pRow->m_strSoftwareVersion = dialog.m_strNewVersion;
            pRow->m_strSoftwareLicence = dialog.m_strNewLicence;
            pRow->Touch();
            pView->SetSortColumn(pView->GetSortColumn(), FALSE);
            UpdateAllViews(NULL, kHintRowChanged);
        }
        bResult = dialog.m_bResult;
    }
    pDoc->OnCloseDocument();
    return bResult;
}

// ---------------------------------------------------------------------------
// Import

CString CUip_cfgdeskDoc::IdentifyDataFile(const CString& strDataFile, CString* pstrRouterName,
                                          CString* pstrConfigName)
{
    return cfgdesk::IdentifyDataFile(RouterDLLs(), strDataFile, pstrRouterName, pstrConfigName);
}

BOOL CUip_cfgdeskDoc::CanImport(const CString& strRouterName, const CString& strConfigName,
                                const CString& strHardwareType, const CString& strDataFile)
{
    return cfgdesk::CanImport(RouterDLLs(), GetCfgdeskApp()->m_pDbConnection, strRouterName, strConfigName,
                              strHardwareType, strDataFile);
}

namespace
{
// A document file found by the import, as the catalogue would list it.
struct ImportCandidate
{
    CString router;
    CString config;
    CString hardwareType;
    CString dataFile;
};
} // namespace

// Adds a candidate that passed CanImport: its document is opened without a
// window; version and licence come from the document (the fallbacks when
// it has none).
static void AddImported(CUip_cfgdeskDoc* pCatalogue, const ImportCandidate& candidate,
                        const CString& strFallbackVersion, const CString& strFallbackLicence)
{
    CDocument* pDoc = OpenDataFile(candidate.hardwareType, candidate.dataFile, FALSE, FALSE);
    if (pDoc == NULL)
        return;
    CString version, licence;
    if (CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc))
    {
        pPlugin->GetRouterSoftwareVersion(version, pDoc);
        pPlugin->GetRouterSoftwareLicense(licence, pDoc);
    }
    if (version.IsEmpty())
        version = strFallbackVersion;
    if (licence.IsEmpty())
        licence = strFallbackLicence;
    pCatalogue->AddConfiguration(pDoc, candidate.router, candidate.config, candidate.hardwareType, version,
                                 licence, candidate.dataFile);
    pDoc->OnCloseDocument();
}

namespace
{
using FileIdentity = std::pair<dev_t, ino_t>;

void ImportTree(CUip_cfgdeskDoc* pCatalogue, const CString& strDirectory, std::set<FileIdentity>& visited)
{
    struct stat info;
    if (::stat(static_cast<LPCTSTR>(strDirectory), &info) != 0 || !S_ISDIR(info.st_mode) ||
        !visited.insert({info.st_dev, info.st_ino}).second)
        return;
    for (const std::string& name : DirectoryEntries(static_cast<LPCTSTR>(strDirectory)))
    {
        CString path = strDirectory;
        if (path.Right(1) != "/")
            path += "/";
        path += name.c_str();
        struct stat entry;
        if (::lstat(static_cast<LPCTSTR>(path), &entry) != 0)
            continue;
        if (S_ISDIR(entry.st_mode))
        {
            ImportTree(pCatalogue, path, visited);
            continue;
        }
        // A link is followed to a regular file only, never to a directory;
        // FIFOs, devices and sockets are not read.
        if (S_ISLNK(entry.st_mode) && ::stat(static_cast<LPCTSTR>(path), &entry) != 0)
            continue;
        if (!S_ISREG(entry.st_mode))
            continue;
        ImportCandidate candidate;
        candidate.dataFile = path;
        candidate.hardwareType = pCatalogue->IdentifyDataFile(path, &candidate.router, &candidate.config);
        if (candidate.hardwareType.IsEmpty())
            continue;
        if (pCatalogue->CanImport(candidate.router, candidate.config, candidate.hardwareType, path))
            AddImported(pCatalogue, candidate, CString(), CString());
        else
            pCatalogue->OpenOrImportPath(path, FALSE);
    }
}
} // namespace

void CUip_cfgdeskDoc::ImportDirectory(const CString& strDirectory)
{
    if (!cfgdesk::IsExistingDirectory(strDirectory))
        return;
    std::set<FileIdentity> visited;
    ImportTree(this, cfgdesk::FullPathOf(strDirectory), visited);
}

void CUip_cfgdeskDoc::ImportDatabase(const CString& strDatabaseFile)
{
    DWORD dwAttributes = ::GetFileAttributes(strDatabaseFile);
    if (!cfgdesk::IsPlainFile(strDatabaseFile) || dwAttributes == INVALID_FILE_ATTRIBUTES ||
        (dwAttributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE)) != 0 ||
        strDatabaseFile.GetLength() < 4 || strDatabaseFile.Right(4).CompareNoCase(".mdb") != 0 ||
        !IsCatalogueFile(strDatabaseFile))
        return;

    CDbConnection connection;
    int nVersion = 0;
    {
        // A file that cannot be attached, or has no version row, is ignored
        // without a message.
        CSilentPrompter silent;
        if (connection.CreateDataSource(cfgdesk::kImportDataSource, cfgdesk::FullPathOf(strDatabaseFile)) !=
                0 ||
            connection.Connect(cfgdesk::kImportDataSource) != 0)
            return;
        CDbStatement version(&connection);
        const CStringArray* pRow = NULL;
        if (version.Execute("select Ver from AmbrelDbVer") == 0 && (pRow = version.Fetch()) != NULL &&
            pRow->GetSize() > 0)
            nVersion = std::atoi(pRow->GetAt(0));
        version.Close();
    }
    if (nVersion < 1 || nVersion > 3)
    {
        connection.Disconnect();
        return;
    }

    // The rows are read first, so that the dialogs of refused rows do not
    // run while the other database's statement is open.
    std::vector<std::unique_ptr<CBrowserRecord>> records;
    {
        CDbStatement statement(&connection);
        if (statement.Execute("select * from Browser") == 0)
            while (const CStringArray* pRow = statement.Fetch())
                records.push_back(std::make_unique<CBrowserRecord>(*pRow, nVersion));
        statement.Close();
    }
    connection.Disconnect();

    for (const std::unique_ptr<CBrowserRecord>& pRecord : records)
    {
        ImportCandidate candidate;
        candidate.dataFile = pRecord->m_strDataFile;
        candidate.hardwareType = IdentifyDataFile(candidate.dataFile, &candidate.router, &candidate.config);
        if (candidate.router.IsEmpty())
            candidate.router = pRecord->m_strRouterName;
        if (candidate.config.IsEmpty())
            candidate.config = pRecord->m_strConfigName;
        if (candidate.hardwareType.IsEmpty())
            continue;
        if (CanImport(candidate.router, candidate.config, candidate.hardwareType, candidate.dataFile))
            AddImported(this, candidate, pRecord->m_strSoftwareVersion, pRecord->m_strSoftwareLicence);
        else
            OpenOrImportPath(candidate.dataFile, FALSE);
    }
}
