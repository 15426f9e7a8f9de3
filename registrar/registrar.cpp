/*
 * Writes the registration file through which the management platform starts the configurator.
 * RunRegistrar takes the target directory from its argument or the environment, reads both install
 * paths and the host program name from the machine registry, checks that the host program is
 * there, loads the models from routers.ini and writes the text. ReadRegistrarModels turns the
 * catalogue into pairs of object identifier and icon, and FormatRegistrationFile lays them out as
 * CR LF text. Failures are shown through Message and end the run with FALSE; RegistryErrorName
 * turns a registry status into the name used in those messages.
 */
#include "registrar/registrar.h"

#include "hwcatalog/hwcatalog.h"
#include "platform/win/win.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
// The names of the error codes 0 to 36 (empty: a code without a name here).
const char* const kErrorNames[] = {
    "SUCCESS",
    "INVALID_FUNCTION",
    "FILE_NOT_FOUND",
    "PATH_NOT_FOUND",
    "TOO_MANY_OPEN_FILES",
    "ACCESS_DENIED",
    "INVALID_HANDLE",
    "ARENA_TRASHED",
    "NOT_ENOUGH_MEMORY",
    "INVALID_BLOCK",
    "BAD_ENVIRONMENT",
    "BAD_FORMAT",
    "INVALID_ACCESS",
    "INVALID_DATA",
    "",
    "INVALID_DRIVE",
    "CURRENT_DIRECTORY",
    "NOT_SAME_DEVICE",
    "NO_MORE_FILES",
    "WRITE_PROTECT",
    "BAD_UNIT",
    "NOT_READY",
    "BAD_COMMAND",
    "CRC",
    "BAD_LENGTH",
    "SEEK",
    "NOT_DOS_DISK",
    "SECTOR_NOT_FOUND",
    "",
    "WRITE_FAULT",
    "READ_FAULT",
    "GEN_FAILURE",
    "SHARING_VIOLATION",
    "LOCK_VIOLATION",
    "WRONG_DISK",
    "",
    "SHARING_BUFFER_EXCEEDED",
};

// Every text for the user goes to the message box with the installation title and a single OK
// button.
void Message(const CString& strText)
{
    ::MessageBox(NULL, strText, kRegistrarTitle, MB_OK);
}

// Reads a text value of a key; the status of the call that failed, or
// ERROR_SUCCESS.
LONG QueryText(HKEY hKey, LPCTSTR lpszValue, CString& strValue)
{
    DWORD dwType = 0;
    DWORD dwSize = 0;
    // The first call passes no buffer, only to learn the value's type and size in bytes; a type
    // that is not text is refused before any buffer is sized.
    LONG nStatus = RegQueryValueEx(hKey, lpszValue, nullptr, &dwType, nullptr, &dwSize);
    if (nStatus != ERROR_SUCCESS)
        return nStatus;
    if (dwType != REG_SZ && dwType != REG_EXPAND_SZ)
        return ERROR_INVALID_DATA;
    // The extra zero byte keeps the text terminated even when the stored value has no terminator
    // of its own.
    std::vector<char> buffer(dwSize + 1, '\0');
    nStatus =
        RegQueryValueEx(hKey, lpszValue, nullptr, &dwType, reinterpret_cast<LPBYTE>(buffer.data()), &dwSize);
    if (nStatus == ERROR_SUCCESS)
        strValue = buffer.data();
    return nStatus;
}

CString WithSeparator(const CString& strDirectory)
{
    // A slash is added only when none ends the text; an empty directory becomes "/", so names
    // appended to it become absolute paths.
    if (!strDirectory.IsEmpty() && strDirectory[strDirectory.GetLength() - 1] == '/')
        return strDirectory;
    return strDirectory + "/";
}

BOOL WriteWhole(const CString& strPath, const CString& strText)
{
    // Binary mode keeps the CR LF line ends as written. TRUE needs every byte written and a
    // successful close, because a close can fail while flushing buffered data.
    FILE* file = std::fopen(strPath, "wb");
    if (file == nullptr)
        return FALSE;
    const size_t nLength = static_cast<size_t>(strText.GetLength());
    const bool bWritten = std::fwrite(static_cast<LPCTSTR>(strText), 1, nLength, file) == nLength;
    return std::fclose(file) == 0 && bWritten;
}
} // namespace

CString RegistryErrorName(LONG nCode)
{
    const LONG nNames = static_cast<LONG>(sizeof kErrorNames / sizeof kErrorNames[0]);
    // Codes outside the table or with an empty slot get the fallback text: 14 and 37 give "unknown
    // error code.", while 2 gives "FILE_NOT_FOUND Error".
    if (nCode < 0 || nCode >= nNames || *kErrorNames[nCode] == '\0')
        return "unknown error code.";
    return CString(kErrorNames[nCode]) + " Error";
}

BOOL ReadRegistrarModels(const CString& strCatalogue, std::vector<RegistrarModel>& models, CString& strError)
{
    models.clear();
    CIniFile file;
    // The catalogue is read twice: CIniFile supplies the [Routers] values used for the icon names,
    // CModelList the models; a file that cannot be parsed fails before CModelList sees it.
    if (!file.Parse(strCatalogue))
    {
        strError = "Cannot read the router catalogue " + strCatalogue;
        return FALSE;
    }
    try
    {
        CModelList catalogue(strCatalogue);
        // The loop ends at the first index with no definition. Models whose first image is missing
        // or has no identifier are skipped, but the key still follows the catalogue index, so the
        // model at index 2 always maps to Router3.
        for (WORD index = 0; CRouterModel* pModel = catalogue.GetRouterDefinition(index); ++index)
        {
            // The model's identifier: that of its first image.
            const CImageModel* pImage = pModel->GetImage(static_cast<WORD>(0));
            if (pImage == nullptr || pImage->m_OID.IsEmpty())
                continue;
            CString strKey;
            strKey.Format("Router%u", static_cast<unsigned>(index) + 1);
            RegistrarModel model;
            model.strObjectId = static_cast<LPCTSTR>(pImage->m_OID);
            model.strIconName = CString(file.GetValue("Routers", strKey)) + ".ico";
            models.push_back(model);
        }
    }
    catch (const CRouterModelException& e)
    {
        // CModelList throws when the catalogue is incomplete, and its message is appended to the
        // catalogue path for the user.
        strError = "The router catalogue " + strCatalogue + " is not complete: " + e.m_strMessage;
        return FALSE;
    }
    return TRUE;
}

CString FormatRegistrationFile(const CString& strConfiguratorDirectory, const CString& strHostProgram,
                               const std::vector<RegistrarModel>& models)
{
    // The host's directory: up to and including its last separator.
    CString strHostDirectory;
    // ReverseFind gives -1 when there is no slash and 0 for a program at the root such as
    // /cfgdesk; both leave the directory empty, so the Load and Telnet entries then name cmdlink1
    // with no path.
    const int nSlash = strHostProgram.ReverseFind('/');
    if (nSlash > 0)
        strHostDirectory = strHostProgram.Left(nSlash + 1);

    CString strText = "//\r\n"
                      "// Orrindel Router Configurator V3.0-4   (680)   Registration file definitions \r\n"
                      "//\r\n"
                      "[Global]\r\n"
                      "[Application]\r\n"
                      "\"-\"\r\n";
    // The host program is put in unquoted, as it stands.
    strText.AppendFormat(
        "\"&Tools\", %d, \"V3.0 &Router Configurator\", %d, EXTERNAL, %s /C /T- /B- , SINGLE\r\n", 600, 1250,
        strHostProgram);

    // "ICON=" starts in one column in every section header.
    int nWidest = 0;
    // The longest identifier gets one space before ICON= and shorter ones one more space per
    // missing character, so identifiers of 30 and 29 characters get one and two spaces.
    for (const RegistrarModel& model : models)
        nWidest = std::max(nWidest, model.strObjectId.GetLength());
    for (const RegistrarModel& model : models)
    {
        strText += "[" + model.strObjectId + "]";
        strText += CString(' ', nWidest - model.strObjectId.GetLength() + 1);
        // The icon comes from the configurator directory, while Load and Telnet run cmdlink1 from
        // the host's directory and Edit runs the host program itself with the address $I.
        strText += "ICON=" + WithSeparator(strConfiguratorDirectory) + model.strIconName + "\r\n";
        strText.AppendFormat("\"V3.0 Router Config  &Load  \",  100, EXTERNAL, %scmdlink1 /SHOW /LOAD_IP $I, "
                             "SINGLE\r\n",
                             strHostDirectory);
        strText.AppendFormat(
            "\"V3.0 Router Config  &Telnet\",  100, EXTERNAL, %scmdlink1 /SHOW /TELNET_IP $I, "
            "SINGLE\r\n",
            strHostDirectory);
        strText.AppendFormat(
            "\"V3.0 Router Config  &Edit  \",  100, EXTERNAL, %s /C /T- /B- /I$I, SINGLE\r\n",
            strHostProgram);
    }
    return strText;
}

BOOL RunRegistrar(const CString& strArgument)
{
    // 1. The platform's directory.
    CString strPlatformDirectory = strArgument;
    // Surrounding spaces are trimmed, and "[]" means no directory just as an empty text does; in
    // both cases the Vantor variable is tried.
    strPlatformDirectory.Trim();
    if (strPlatformDirectory == "[]")
        strPlatformDirectory.Empty();
    if (strPlatformDirectory.IsEmpty())
    {
        const char* lpszVantor = std::getenv("Vantor");
        if (lpszVantor != nullptr)
            strPlatformDirectory = lpszVantor;
    }
    // A missing directory is reported here, but the run goes on to read the registry, so registry
    // errors still show; the FALSE for the missing directory comes after that check.
    if (strPlatformDirectory.IsEmpty())
        Message("No Orrindel path or Vantor Environment specified.  Cant register the Router Configurator "
                "with the "
                "core.\r\n");

    // 2. The configurator's directory and the host program.
    LONG nLastFailure = ERROR_SUCCESS;
    // note keeps the status of each failing registry call, so the later message names the most
    // recent failure; it returns whether the call succeeded.
    auto note = [&](LONG nStatus)
    {
        if (nStatus != ERROR_SUCCESS)
            nLastFailure = nStatus;
        return nStatus == ERROR_SUCCESS;
    };
    CString strConfiguratorDirectory;
    BOOL bConfiguratorRead = FALSE;
    HKEY hKey = nullptr;
    if (note(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kRegistrarConfiguratorKey, 0, KEY_READ, &hKey)))
    {
        bConfiguratorRead = note(QueryText(hKey, "InstallPath", strConfiguratorDirectory));
        RegCloseKey(hKey);
    }
    CString strHostProgram;
    BOOL bBrowserRead = FALSE;
    if (note(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kRegistrarBrowserKey, 0, KEY_READ, &hKey)))
    {
        CString strHostDirectory;
        bBrowserRead = note(QueryText(hKey, "InstallPath", strHostDirectory));
        CString strImageName;
        // A missing or empty ImageName falls back to cfgdesk, yet note still records the failed
        // query.
        if (!note(QueryText(hKey, "ImageName", strImageName)) || strImageName.IsEmpty())
            strImageName = "cfgdesk";
        // The program path is built even when InstallPath could not be read; the check below
        // returns before that path is used.
        strHostProgram = WithSeparator(strHostDirectory) + strImageName;
        RegCloseKey(hKey);
    }

    // 3. Both install paths are needed.
    if (!bConfiguratorRead || !bBrowserRead)
    {
        CString strText;
        // Access denied gets the wording about security and any other status the plain one; both
        // show the code and its name, so 2 gives "RegOpenKey=2, FILE_NOT_FOUND Error".
        if (nLastFailure == ERROR_ACCESS_DENIED)
            strText.Format(
                "Error: unable to open Registry key.   Probably due to security reasons.\r\nRegOpenKey=%d "
                "%s\r\n\r\nOrrindel Router Configurator will not be incorporated into the core.",
                static_cast<int>(nLastFailure), RegistryErrorName(nLastFailure));
        else
            strText.Format("Error: Unable to open Registry key.\r\nRegOpenKey=%d, %s\r\n\r\nOrrindel Router "
                           "Configurator will not be incorporated into the core.",
                           static_cast<int>(nLastFailure), RegistryErrorName(nLastFailure));
        Message(strText);
        return FALSE;
    }
    if (strPlatformDirectory.IsEmpty())
        return FALSE;

    // 4. The host program must be there.
    if (::access(strHostProgram, R_OK) != 0)
    {
        CString strText;
        strText.Format(
            "Missing Orrindel Router Configurator files.\r\nRegistry path:  %s \r\ndid not contain "
            "expected program files",
            strHostProgram);
        Message(strText);
        return FALSE;
    }

    std::vector<RegistrarModel> models;
    CString strError;
    if (!ReadRegistrarModels(WithSeparator(strConfiguratorDirectory) + "routers.ini", models, strError))
    {
        Message(strError + "\r\n\r\nOrrindel Router Configurator will not be incorporated into the core.");
        return FALSE;
    }

    // 5. The file: a trial write first, then the whole text.
    const CString strFile = WithSeparator(strPlatformDirectory) + kRegistrationFileName;
    // A one-byte trial write that is then removed checks that the directory takes the file before
    // the text is built, so a missing or read-only directory gives the "Could not open" message
    // and not "Could not create".
    if (!WriteWhole(strFile, " ") || std::remove(strFile) != 0)
    {
        CString strText;
        strText.Format(
            "Could not open Orrindel Registry file\r\n%s\r\n\r\nOrrindel Router Configurator will not be "
            "incorporated into the core.",
            strFile);
        Message(strText);
        return FALSE;
    }
    // The full text is written in one call; failing here means the trial write worked but the
    // whole text could not be stored.
    if (!WriteWhole(strFile, FormatRegistrationFile(strConfiguratorDirectory, strHostProgram, models)))
    {
        CString strText;
        strText.Format(
            "Could not create Orrindel Registry file\r\n%s\r\n\r\nOrrindel Router Configurator will not "
            "be incorporated into the core.",
            strFile);
        Message(strText);
        return FALSE;
    }
    return TRUE;
}
