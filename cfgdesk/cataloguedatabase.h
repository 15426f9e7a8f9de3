// The catalogue database at start-up: its data source, and the merge of an
// upgraded empty database that an installation placed beside it.
#pragma once

#include "cfgdesk/dbconnection.h"

namespace cfgdesk
{
// User data sources of the catalogue.
inline constexpr const char* kCatalogueDataSource = "Orrindel Router Configurator DB";
inline constexpr const char* kBackupDataSource = "Orrindel Router Config BK";
inline constexpr const char* kImportDataSource = "Orrindel Router Config Import";

// Files in the host's install directory, as stored (appended to it).
inline constexpr const char* kCatalogueFile = "\\browser.mdb";
inline constexpr const char* kUpgradeFile = "\\nbrowser.mdb";
inline constexpr const char* kPreviousFile = "\\obrowser.mdb";
// The upgraded database while the rows are copied into it.
inline constexpr const char* kMergeFile = "\\mbrowser.mdb";

// Merges the rows of browser.mdb into a copy of nbrowser.mdb; only when every
// row is in does browser.mdb become obrowser.mdb and the copy browser.mdb,
// and nbrowser.mdb goes. Without a browser.mdb, nbrowser.mdb simply becomes
// it. On failure every file stays as it was and rstrFailure says why. A
// merge from schema version 1 raises rbDatabaseUpgraded.
BOOL MergeUpgradedDatabase(const CString& strInstallPath, BOOL& rbDatabaseUpgraded, CString& rstrFailure);

// Start-up: merges a pending upgrade, sets up the catalogue's data source and
// connects it into rpConnection (owned by the caller). A data source set to
// another driver (a shared server) is only connected: no merge, and no file
// is looked at. FALSE leaves rpConnection NULL; a failed merge is reported
// through the prompter when bInteractive.
BOOL OpenCatalogueDatabase(CDbConnection*& rpConnection, BOOL& rbDatabaseUpgraded, BOOL bInteractive = TRUE);
} // namespace cfgdesk
