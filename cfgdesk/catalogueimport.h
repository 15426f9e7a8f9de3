// The checks of the catalogue's import that need no catalogue document:
// which plug-in reads a data file and what it holds, and whether a
// configuration fits into the catalogue as it is. The catalogue document's
// IdentifyDataFile and CanImport use them, and so does the New Router
// Configuration dialog.
#pragma once

#include "platform/ui/ui.h"

class CRouterDLLList;

namespace cfgdesk
{
class CDbConnection;

// The hardware type stored in a data file, with its router and
// configuration names when asked for; empty when the file is no readable
// document file of a loaded plug-in (not a regular file, empty, foreign).
// The plug-ins' file-error boxes are suppressed meanwhile.
CString IdentifyDataFile(CRouterDLLList& plugins, const CString& strDataFile, CString* pRouterName,
                         CString* pConfigName);

// TRUE when the configuration can enter the catalogue as it is: acceptable
// names, a writable regular data file of at most 260 characters, a plug-in for the hardware type, a
// router name not listed with another hardware type, a free configuration
// name and a data file not yet listed. A failing statement shows its boxes
// and gives FALSE.
BOOL CanImport(CRouterDLLList& plugins, CDbConnection* pConnection, const CString& strRouterName,
               const CString& strConfigName, const CString& strHardwareType, const CString& strDataFile);
} // namespace cfgdesk
