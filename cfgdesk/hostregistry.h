// Registry access of the host: its own key, its install directory and the
// settings of its catalogue database.
#pragma once

#include "platform/afx/afx.h"
#include "platform/win/registry.h"

namespace cfgdesk
{
// The host's key under HKEY_LOCAL_MACHINE.
inline constexpr const char* kHostKey = "SOFTWARE\\Quellmark\\Orrindel Router Browser\\CurrentVersion";

// Opens the key for reading and copies a REG_SZ value (nothing else) into rOut.
BOOL ReadRegistryString(HKEY hRoot, LPCTSTR lpszKey, LPCTSTR lpszValue, CString& rOut);
// Reads a REG_DWORD value of exactly four bytes.
BOOL ReadRegistryDword(HKEY hRoot, LPCTSTR lpszKey, LPCTSTR lpszValue, DWORD& rOut);

// The host's value "InstallPath" (empty when absent); with bWithImageName, "\"
// and the value "ImageName" (default "cfgdesk.exe") are appended.
CString GetCfgdeskInstallPath(BOOL bWithImageName);

// The ODBC driver of the catalogue's data sources: the host's value
// "CatalogueDriver", default "SQLite3" (the SQLite3 ODBC driver).
CString GetCatalogueDriverName();
// Milliseconds to wait after each step of closing a database connection: the
// host's value "DisconnectWait", default 0.
DWORD GetDisconnectWait();
} // namespace cfgdesk
