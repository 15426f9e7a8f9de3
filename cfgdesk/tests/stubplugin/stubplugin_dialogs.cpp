// The stub plug-in's answers for the catalogue's dialogs and import: the
// names, software and addresses each document holds, generated data file
// names, licence lists and (STUB_MIGRATION) migration from a small text
// file:
//
//     MIGRATION
//     Router=R1
//     Hardware=Stub Router
//     Version=1.0
//     Licence=Standard
//
// A document file is its configuration name on the first line, then the
// same "Key=Value" lines (Router, Hardware, Version, Licence, IP, MAC). A
// document without a Hardware line is of the variant's own type.
#include "cfgdesk/tests/stubplugin/stubdetails.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
struct Details
{
    CString router;
    CString hardware;
    CString version;
    CString licence;
    CString ipAddress;
    CString macAddress;
};

std::map<const CDocument*, Details>& AllDetails()
{
    static std::map<const CDocument*, Details> details;
    return details;
}

Details& DetailsOf(const CDocument* pDoc)
{
    auto [it, added] = AllDetails().try_emplace(pDoc);
    if (added)
        it->second.hardware = StubHardwareType();
    return it->second;
}

// The fields of the "Key=Value" lines, by key.
std::map<std::string, std::string> ReadFields(std::istream& in)
{
    std::map<std::string, std::string> fields;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (size_t equals = line.find('='); equals != std::string::npos)
            fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return fields;
}

CString Field(const std::map<std::string, std::string>& fields, const char* key, const char* fallback = "")
{
    auto it = fields.find(key);
    return it != fields.end() ? CString(it->second.c_str()) : CString(fallback);
}
} // namespace

void StubReadDetails(CDocument* pDoc, std::istream& file)
{
    std::map<std::string, std::string> fields = ReadFields(file);
    Details& details = DetailsOf(pDoc);
    details.router = Field(fields, "Router");
    details.hardware = Field(fields, "Hardware", StubHardwareType());
    details.version = Field(fields, "Version");
    details.licence = Field(fields, "Licence");
    details.ipAddress = Field(fields, "IP");
    details.macAddress = Field(fields, "MAC");
}

BOOL StubWriteDocument(CDocument* pDoc, const CString& configName, LPCTSTR lpszPathName)
{
    const Details& details = DetailsOf(pDoc);
    std::ostringstream text;
    text << static_cast<LPCTSTR>(configName) << "\n"
         << "Router=" << static_cast<LPCTSTR>(details.router) << "\n"
         << "Hardware=" << static_cast<LPCTSTR>(details.hardware) << "\n"
         << "Version=" << static_cast<LPCTSTR>(details.version) << "\n"
         << "Licence=" << static_cast<LPCTSTR>(details.licence) << "\n"
         << "IP=" << static_cast<LPCTSTR>(details.ipAddress) << "\n"
         << "MAC=" << static_cast<LPCTSTR>(details.macAddress) << "\n";
    std::ofstream file(lpszPathName, std::ios::binary | std::ios::trunc);
    file << text.str();
    return file.good() ? TRUE : FALSE;
}

void StubForgetDetails(CDocument* pDoc)
{
    AllDetails().erase(pDoc);
}

#ifndef STUB_MINIMAL
namespace
{
// Only the stub's own documents answer.
Details* StubDetails(CDocument* pDoc)
{
    if (pDoc == NULL || !pDoc->IsKindOf(RUNTIME_CLASS(CCmdTarget)))
        return nullptr;
    CString name;
    for (const CRuntimeClass* pClass = pDoc->GetRuntimeClass(); pClass != NULL; pClass = pClass->m_pBaseClass)
        if (std::strcmp(pClass->m_lpszClassName, "CStubRouterDoc") == 0)
            return &DetailsOf(pDoc);
    return nullptr;
}
} // namespace

#define STUB_DOCUMENT_TEXT(field, getter, setter)                                                            \
    STUB_EXPORT void getter(CString& text, CDocument* pDoc)                                                  \
    {                                                                                                        \
        if (Details* pDetails = StubDetails(pDoc))                                                           \
            text = pDetails->field;                                                                          \
    }                                                                                                        \
    STUB_EXPORT void setter(const CString& text, CDocument* pDoc)                                            \
    {                                                                                                        \
        if (Details* pDetails = StubDetails(pDoc))                                                           \
        {                                                                                                    \
            pDetails->field = text;                                                                          \
            StubRecord(std::string(#setter " ") + static_cast<LPCTSTR>(text));                               \
        }                                                                                                    \
    }

STUB_DOCUMENT_TEXT(router, GetRouterNameInRouter, SetRouterNameInRouter)
STUB_DOCUMENT_TEXT(hardware, GetRouterHardwareType, SetRouterHardwareType)
STUB_DOCUMENT_TEXT(version, GetRouterSoftwareVersion, SetRouterSoftwareVersion)
STUB_DOCUMENT_TEXT(licence, GetRouterSoftwareLicense, SetRouterSoftwareLicense)
STUB_DOCUMENT_TEXT(ipAddress, GetRouterIPAddressFromDoc, SetRouterIPAddress)
STUB_DOCUMENT_TEXT(macAddress, GetRouterMacAddress, SetRouterMacAddress)

STUB_EXPORT void SetRouterConfigurationName(const CString& text, CDocument* pDoc)
{
    if (StubDetails(pDoc) != nullptr)
    {
        StubSetConfigurationName(pDoc, text);
        StubRecord(std::string("SetRouterConfigurationName ") + static_cast<LPCTSTR>(text));
    }
}

// Licences by version: 1.0 has two, 2.0 one, any other none.
STUB_EXPORT void GetListOfSWLicences(const CString& hardwareType, const CString& version,
                                     CStringArray& licences)
{
    if (hardwareType != StubHardwareType())
        return;
    if (version == "1.0")
    {
        licences.Add("Standard");
        licences.Add("Extended");
    }
    else if (version == "2.0")
        licences.Add("Standard");
}

// "<data directory>/<variant>/<router>-<configuration>.stb", where the data
// directory is $ROUTERCONFIG_STUB_DATA_DIR (else /tmp); "new.stb" while a
// name is missing.
STUB_EXPORT void AutoGenDataFileName(CString& dataFile, const CString& routerName, const CString& configName)
{
    StubRecord(std::string("AutoGenDataFileName ") + static_cast<LPCTSTR>(routerName) + "/" +
               static_cast<LPCTSTR>(configName));
    const char* root = std::getenv("ROUTERCONFIG_STUB_DATA_DIR");
    CString directory = CString(root != nullptr && *root != '\0' ? root : "/tmp") + "/" + StubName();
    if (routerName.IsEmpty() || configName.IsEmpty())
        dataFile = directory + "/new.stb";
    else
        dataFile = directory + "/" + routerName + "-" + configName + ".stb";
}
#endif

#ifdef STUB_MIGRATION
namespace
{
// The fields of a migration file; empty when it is none.
std::map<std::string, std::string> MigrationFields(const CString& path)
{
    std::ifstream file(static_cast<LPCTSTR>(path));
    std::string first;
    if (!file || !std::getline(file, first) || first.rfind("MIGRATION", 0) != 0)
        return {};
    return ReadFields(file);
}
} // namespace

STUB_EXPORT BOOL MigrationSupported(CString& filter)
{
    filter += "Migration Files (*.mig)|*.mig|";
    return TRUE;
}

STUB_EXPORT void DoMigratePreParse(const CString& migrationFile, CString& routerName, CString& hardwareType,
                                   CString& version, CString& licence)
{
    std::map<std::string, std::string> fields = MigrationFields(migrationFile);
    routerName = Field(fields, "Router");
    hardwareType = Field(fields, "Hardware");
    version = Field(fields, "Version");
    licence = Field(fields, "Licence");
}

// Writes a document of the migrated values; a file with "Refuse=1" fails.
STUB_EXPORT BOOL DoMigrate(const CString& migrationFile, const CString& dataFile, const CString& routerName,
                           const CString& hardwareType, const CString& version, const CString& licence)
{
    StubRecord(std::string("DoMigrate ") + static_cast<LPCTSTR>(migrationFile) + " " +
               static_cast<LPCTSTR>(dataFile));
    std::map<std::string, std::string> fields = MigrationFields(migrationFile);
    if (Field(fields, "Refuse") == "1")
        return FALSE;
    std::ofstream file(static_cast<LPCTSTR>(dataFile), std::ios::binary | std::ios::trunc);
    file << "Migrated\nRouter=" << static_cast<LPCTSTR>(routerName)
         << "\nHardware=" << static_cast<LPCTSTR>(hardwareType)
         << "\nVersion=" << static_cast<LPCTSTR>(version) << "\nLicence=" << static_cast<LPCTSTR>(licence)
         << "\n";
    return file.good() ? TRUE : FALSE;
}
#endif
