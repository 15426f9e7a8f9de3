#include "common/ambrelpaths.h"

#include "platform/win/files.h"
#include "platform/win/registry.h"

#include <vector>

namespace
{
// A text value of any length; "" when the key or value cannot be read or the
// value is not text.
CString ReadRegistryText(const char* keyName, const char* valueName)
{
    HKEY key = NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    CString text;
    DWORD type = REG_NONE;
    DWORD size = 0;
    LONG result = RegQueryValueEx(key, valueName, NULL, &type, NULL, &size);
    // Another process may change the value between the size query and the
    // read; the read then reports the new size.
    for (int attempt = 0; attempt < 4 && result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ);
         ++attempt)
    {
        std::vector<BYTE> data(size + 1, 0);
        DWORD length = size;
        result = RegQueryValueEx(key, valueName, NULL, &type, data.data(), &length);
        if (result == ERROR_MORE_DATA)
        {
            size = length;
            result = ERROR_SUCCESS;
            continue;
        }
        if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ))
        {
            // Up to the terminating NUL, if the value holds one.
            text = CString(reinterpret_cast<const char*>(data.data()));
        }
        break;
    }
    RegCloseKey(key);
    return text;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
} // namespace

CString GetAmbrelInstallPath()
{
    CString installPath = ReadRegistryText(AMBREL_CONFIGURATOR_KEY, AMBREL_INSTALL_PATH_VALUE);
    // An installation that nothing has registered still finds its data.
    if (installPath.IsEmpty())
        installPath = CString(win::InstalledDataDirectory().c_str());
    return installPath;
}

CString GetAmbrelFilePath(const char* name)
{
    CString fileName(name);
    if (fileName.FindOneOf("/\\") >= 0)
        return fileName;
    CString installPath = GetAmbrelInstallPath();
    if (installPath.IsEmpty())
        return fileName;
    if (!IsSeparator(installPath[installPath.GetLength() - 1]))
        installPath += '/';
    return installPath + fileName;
}

CString GetAmbrelWebPath()
{
    return ReadRegistryText(AMBREL_SNMP_KEY, AMBREL_WEB_DIRECTORY_VALUE);
}
