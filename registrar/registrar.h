// The registration file writer: writes RtrConfg.REG into the directory of
// the network management platform, so that the platform offers the
// configurator in its Tools menu and Load, Telnet and Edit for each router
// model of the catalogue. Messages go to the message-box prompter with the
// installation title.
#pragma once

#include "platform/afx/afx.h"

#include <string>
#include <vector>

inline constexpr const char* kRegistrarTitle = "Orrindel Router Configurator - Installation";
inline constexpr const char* kRegistrationFileName = "RtrConfg.REG";
inline constexpr const char* kRegistrarConfiguratorKey =
    "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
inline constexpr const char* kRegistrarBrowserKey =
    "SOFTWARE\\Quellmark\\Orrindel Router Browser\\CurrentVersion";

// One model section of the file.
struct RegistrarModel
{
    CString strObjectId; // the model's SNMP system object identifier
    CString strIconName; // the icon file in the configurator directory
};

// The name of a registry error code ("FILE_NOT_FOUND Error"), or
// "unknown error code.".
CString RegistryErrorName(LONG nCode);

// The models of the catalogue file: one per model with an image, in catalogue
// order; the identifier is that of the model's first image, the icon the
// model's section name + ".ico". FALSE with
// strError when the catalogue cannot be read.
BOOL ReadRegistrarModels(const CString& strCatalogue, std::vector<RegistrarModel>& models, CString& strError);

// The file's text (CR LF line ends).
CString FormatRegistrationFile(const CString& strConfiguratorDirectory, const CString& strHostProgram,
                               const std::vector<RegistrarModel>& models);

// The whole program: the command-line text after the program name. TRUE when
// the file was written.
BOOL RunRegistrar(const CString& strArgument);
