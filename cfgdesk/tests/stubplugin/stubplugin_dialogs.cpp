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
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef STUB_MINIMAL
// The document values (stubplugin_view.cpp).
extern "C" void StubSetDocumentValue(CDocument* pDoc, const char* key, const char* value);
extern "C" BOOL StubGetDocumentValue(CDocument* pDoc, const char* key, CString& rValue);
#else
// The minimal variant keeps no values.
static void StubSetDocumentValue(CDocument*, const char*, const char*) {}
static BOOL StubGetDocumentValue(CDocument*, const char*, CString&)
{
    return FALSE;
}
#endif

namespace
{
// The document file's keys and the document values they set.
const std::pair<const char*, const char*> kFileKeys[] = {
    {"Router", "router"}, {"Hardware", "hardware"}, {"Version", "version"}, {"Licence", "licence"},
    {"IP", "ip"},         {"MAC", "mac"},
};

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
    for (const auto& [fileKey, valueKey] : kFileKeys)
    {
        CString value = Field(fields, fileKey);
        if (value.IsEmpty() && std::strcmp(fileKey, "Hardware") == 0)
            value = StubHardwareType();
        StubSetDocumentValue(pDoc, valueKey, value);
    }
}

BOOL StubWriteDocument(CDocument* pDoc, const CString& configName, LPCTSTR lpszPathName)
{
    CString name = configName;
    CString setName;
    if (StubGetDocumentValue(pDoc, "config", setName) && !setName.IsEmpty())
        name = setName;
    std::ostringstream text;
    text << static_cast<LPCTSTR>(name) << "\n";
    for (const auto& [fileKey, valueKey] : kFileKeys)
    {
        CString value;
        if (std::strcmp(fileKey, "Hardware") == 0)
            value = StubHardwareType();
        StubGetDocumentValue(pDoc, valueKey, value);
        text << fileKey << "=" << static_cast<LPCTSTR>(value) << "\n";
    }
    std::ofstream file(lpszPathName, std::ios::binary | std::ios::trunc);
    file << text.str();
    if (!file.good())
        return FALSE;
    StubSetConfigurationName(pDoc, name);
    return TRUE;
}

// A document that goes leaves no values behind for the next one at its address.
void StubForgetDetails(CDocument* pDoc)
{
    StubSetDocumentValue(pDoc, "config", "");
    for (const auto& [fileKey, valueKey] : kFileKeys)
        StubSetDocumentValue(pDoc, valueKey, "");
}

#ifndef STUB_MINIMAL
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
