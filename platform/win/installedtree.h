// An installation made by the run command keeps its state beside its
// programs: <prefix>/var holds the registry file and the ODBC data sources.
// Programs started again from such a tree find them without any environment
// set (the registry file when ROUTERCONFIG_REGISTRY is unset, ODBCINI in the
// host when it is unset).
#pragma once

#include "platform/win/wintypes.h"

#include <string>

namespace win
{
// <prefix>/var when the running program lies in <prefix>/bin and
// <prefix>/var/registry is a regular file; otherwise empty.
AFX_EXT_API std::string InstalledStateDirectory();
} // namespace win
