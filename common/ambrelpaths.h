// Where the configurator's files are: the install directory and the web page
// directory, and file names resolved against them.
#pragma once

#include "platform/afx/afx.h"

// Registry keys (under HKEY_LOCAL_MACHINE) and values read here.
#define AMBREL_CONFIGURATOR_KEY "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion"
#define AMBREL_INSTALL_PATH_VALUE "InstallPath"
#define AMBREL_SNMP_KEY "Software\\Quellmark\\Orrindel Router Configurator\\CurrentVersion\\SNMP"
#define AMBREL_WEB_DIRECTORY_VALUE "Web Directory"

// The install directory: the registry's, else the installed data directory
// ($ROUTERCONFIG_DATA_DIR, else <prefix>/share/routerconfig beside the
// running program); "" when there is none.
AFX_EXT_API CString GetAmbrelInstallPath();
// A name holding '/' or '\' is a path and comes back unchanged; a bare name is
// joined to the install directory with '/', or comes back unchanged when
// there is no install directory.
AFX_EXT_API CString GetAmbrelFilePath(const char* name);
// The directory of the generated web pages, "" when the registry does not
// hold it.
AFX_EXT_API CString GetAmbrelWebPath();
