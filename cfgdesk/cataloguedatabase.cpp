/*
 * Merges the rows of the existing catalogue into an upgraded empty one at start-up, then opens the
 * catalogue's connection. MergeUpgradedDatabase copies the upgrade to a working file and reads
 * every old row through ReadOldCatalogue. For version 1 rows it derives the selections with
 * SelectFromVersionOne, then writes all rows in one transaction with InsertRecords; only after
 * that are files renamed. OpenCatalogueDatabase runs the merge when its own data source is in use
 * and an upgrade file is present. It then hands the caller a connected CDbConnection.
 */
#include "cfgdesk/cataloguedatabase.h"

#include "cfgdesk/browserrecord.h"
#include "cfgdesk/hostregistry.h"
#include "platform/win/files.h"
#include "platform/win/prompter.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace cfgdesk
{
namespace
{
using RecordList = std::vector<std::unique_ptr<CBrowserRecord>>;

BOOL FileExists(const CString& path)
{
    // Any attributes at all count as existing, so a directory with that name also passes.
    return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// Reads the schema version and every row of the old catalogue.
BOOL ReadOldCatalogue(CDbConnection& source, int& rnVersion, RecordList& rRecords, CString& rstrFailure)
{
    CDbStatement statement(&source);
    const CStringArray* pRow = NULL;
    // The || makes Fetch run only after a successful Execute; a NULL row means the version table
    // is empty.
    if (statement.Execute("select Ver from AmbrelDbVer") != 0 || (pRow = statement.Fetch()) == NULL)
    {
        rstrFailure = "The schema version of browser.mdb could not be read.";
        return FALSE;
    }
    // atoi gives 0 for text that is not numeric, and the range check below then rejects it.
    rnVersion = std::atoi((*pRow)[0]);
    // The statement is closed so that the same object can run the next query.
    statement.Close();
    if (rnVersion < 1 || rnVersion > 3)
    {
        rstrFailure.Format("browser.mdb has schema version %d, which cannot be merged.", rnVersion);
        return FALSE;
    }

    if (statement.Execute("select * from Browser") != 0)
    {
        rstrFailure = "The rows of browser.mdb could not be read.";
        return FALSE;
    }
    // Each row is parsed by the column positions of the version just read.
    while ((pRow = statement.Fetch()) != NULL)
        rRecords.push_back(std::make_unique<CBrowserRecord>(*pRow, rnVersion));
    // Fetch returns NULL both at the end and on an error, and FetchFailed tells these apart, so a
    // partly read table is never merged.
    if (statement.FetchFailed())
    {
        rstrFailure = "The rows of browser.mdb could not be read.";
        return FALSE;
    }
    return TRUE;
}

// Version 1 had no next-load selection: a router's current configuration is
// selected, and so is the only configuration of a router.
void SelectFromVersionOne(RecordList& records)
{
    for (auto& record : records)
    {
        // Example: router R with A (Current 1) and B (Current 0) gives A selected and B not, while
        // router S with only C gets C selected. Names compare case-sensitively, and a row
        // repeating the same configuration name does not count as another configuration.
        record->m_nSelected = 0;
        if (record->m_nCurrent != 0)
        {
            record->m_nSelected = 1;
            continue;
        }
        BOOL bOtherConfiguration = FALSE;
        for (const auto& other : records)
        {
            if (other->m_strRouterName == record->m_strRouterName &&
                other->m_strConfigName != record->m_strConfigName)
            {
                bOtherConfiguration = TRUE;
                break;
            }
        }
        record->m_nSelected = bOtherConfiguration ? 0 : 1;
    }
}

// Inserts every record in one transaction: all rows or none.
BOOL InsertRecords(CDbConnection& target, const RecordList& records, CString& rstrFailure)
{
    // A failure to begin the transaction stops the merge before any row is written.
    if (target.BeginTransaction() != 0)
    {
        rstrFailure = "The upgraded database could not be written.";
        return FALSE;
    }
    // One statement, parsed once, runs for every row.
    CDbStatement statement(&target);
    // If Prepare fails, every row gets -1, so the first row triggers the rollback. An empty record
    // list commits nothing and succeeds.
    const BOOL bPrepared =
        statement.Prepare("insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, "
                          "HWAddr, IPAddr, ModDate, "
                          "FileName, Loadable, Selected) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") == 0;
    for (const auto& record : records)
    {
        int result =
            bPrepared ? statement.ExecutePrepared(
                            {record->m_strRouterName, record->m_strConfigName, record->m_strHardwareType,
                             record->m_strSoftwareVersion, record->m_strSoftwareLicence, record->m_nCurrent,
                             record->m_strHardwareAddress, record->m_strIPAddress, record->GetModDateText(),
                             record->m_strDataFile, record->m_nLoadable, record->m_nSelected})
                      : -1;
        if (result != 0)
        {
            // The statement is closed before the rollback, and the failure message names the row
            // that failed.
            statement.Close();
            target.EndTransaction(FALSE);
            rstrFailure.Format(
                "The row of configuration \"%s\" could not be copied into the upgraded database.",
                static_cast<LPCTSTR>(record->m_strConfigName));
            return FALSE;
        }
    }
    statement.Close();
    // A failed commit also fails the merge, even though every insert succeeded.
    if (target.EndTransaction(TRUE) != 0)
    {
        rstrFailure = "The upgraded database could not be written.";
        return FALSE;
    }
    return TRUE;
}
} // namespace

BOOL MergeUpgradedDatabase(const CString& strInstallPath, BOOL& rbDatabaseUpgraded, CString& rstrFailure)
{
    // The file constants begin with a backslash, so strInstallPath is used without a trailing one.
    const CString catalogue = strInstallPath + kCatalogueFile;
    const CString upgrade = strInstallPath + kUpgradeFile;
    const CString previous = strInstallPath + kPreviousFile;
    const CString merge = strInstallPath + kMergeFile;

    // With no old catalogue there is nothing to merge, and rbDatabaseUpgraded is left untouched.
    if (!FileExists(catalogue))
    {
        if (MoveFile(upgrade, catalogue))
            return TRUE;
        rstrFailure = "nbrowser.mdb could not be renamed to browser.mdb.";
        return FALSE;
    }
    // Both data sources are checked before any file is copied, so a refusal here leaves every file
    // as it was.
    for (const char* dataSource : {kCatalogueDataSource, kBackupDataSource})
    {
        if (CDbConnection::IsForeignDataSource(dataSource))
        {
            rstrFailure.Format("The data source \"%s\" is set to another driver.", dataSource);
            return FALSE;
        }
    }

    // A working file left from an earlier attempt is removed before the fresh copy is made.
    DeleteFile(merge);
    if (!CopyFile(upgrade, merge, FALSE))
    {
        rstrFailure = "nbrowser.mdb could not be copied.";
        return FALSE;
    }

    CDbConnection source;
    CDbConnection target;
    int nVersion = 0;
    RecordList records;
    BOOL bMerged = FALSE;
    // During the merge, the backup data source points at the old catalogue and the catalogue data
    // source points at the working copy.
    if (source.CreateDataSource(kBackupDataSource, catalogue) != 0 ||
        source.Connect(kBackupDataSource) != 0 || target.CreateDataSource(kCatalogueDataSource, merge) != 0 ||
        target.Connect(kCatalogueDataSource) != 0)
        rstrFailure = "The data sources of the merge could not be set up or connected.";
    else if (ReadOldCatalogue(source, nVersion, records, rstrFailure))
    {
        if (nVersion == 1)
            SelectFromVersionOne(records);
        bMerged = InsertRecords(target, records, rstrFailure);
    }
    // Both connections are closed before any file is renamed.
    source.Disconnect();
    target.Disconnect();

    // Only a complete copy replaces the catalogue; the old file is kept as
    // obrowser.mdb.
    if (bMerged && !MoveFileEx(catalogue, previous, MOVEFILE_REPLACE_EXISTING))
    {
        rstrFailure = "browser.mdb could not be renamed to obrowser.mdb.";
        bMerged = FALSE;
    }
    else if (bMerged && !MoveFileEx(merge, catalogue, MOVEFILE_REPLACE_EXISTING))
    {
        // When the second rename fails, the old catalogue is moved back from obrowser.mdb so that
        // browser.mdb exists again.
        MoveFileEx(previous, catalogue, MOVEFILE_REPLACE_EXISTING);
        rstrFailure = "The upgraded database could not be renamed to browser.mdb.";
        bMerged = FALSE;
    }
    if (!bMerged)
    {
        DeleteFile(merge);
        // The catalogue data source was pointed at the working copy, so on failure it is set back
        // to browser.mdb.
        target.CreateDataSource(kCatalogueDataSource, catalogue);
        return FALSE;
    }

    // nbrowser.mdb is deleted only after both renames succeed, so a failed merge can be retried at
    // the next start.
    DeleteFile(upgrade);
    // The backup data source is left pointing at the kept old catalogue.
    source.CreateDataSource(kBackupDataSource, previous);
    // Only a merge from version 1 raises the flag; nothing here ever lowers it.
    if (nVersion == 1)
        rbDatabaseUpgraded = TRUE;
    return TRUE;
}

BOOL OpenCatalogueDatabase(CDbConnection*& rpConnection, BOOL& rbDatabaseUpgraded, BOOL bInteractive)
{
    // The pointer is cleared first, so every FALSE return leaves it NULL.
    rpConnection = NULL;
    const CString installPath = GetCfgdeskInstallPath(FALSE);
    const CString catalogue = installPath + kCatalogueFile;
    const CString upgrade = installPath + kUpgradeFile;

    // A team's shared server behind the data source: connect only.
    const BOOL bOwnDataSource = !CDbConnection::IsForeignDataSource(kCatalogueDataSource);
    // The merge is attempted only when an upgrade file waits beside the catalogue and the data
    // source is this program's own.
    if (bOwnDataSource && FileExists(upgrade))
    {
        CString failure;
        if (!MergeUpgradedDatabase(installPath, rbDatabaseUpgraded, failure))
        {
            if (bInteractive)
            {
                CString text;
                text.Format(
                    "The catalogue database could not be upgraded:\n\n%s\n\nbrowser.mdb and nbrowser.mdb "
                    "in\n\n\t%s\n\nare unchanged.",
                    static_cast<LPCTSTR>(failure), static_cast<LPCTSTR>(installPath));
                AfxMessageBox(text, MB_OK | MB_ICONSTOP);
            }
            // Without bInteractive a failed merge returns FALSE silently.
            return FALSE;
        }
    }
    // The SQLite driver would create an empty file without tables.
    if (bOwnDataSource && !FileExists(catalogue))
        return FALSE;

    // The unique_ptr frees the connection on every failed step; release passes ownership to the
    // caller only on success.
    auto connection = std::make_unique<CDbConnection>();
    if (connection->CreateDataSource(kCatalogueDataSource, catalogue) != 0 ||
        connection->Connect(kCatalogueDataSource) != 0)
        return FALSE;
    rpConnection = connection.release();
    return TRUE;
}
} // namespace cfgdesk
