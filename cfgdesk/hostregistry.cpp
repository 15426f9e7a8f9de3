/*
 * Reads the host's settings from its registry key under HKEY_LOCAL_MACHINE. Two readers each open
 * the key, query one value, close the key and report whether the read worked. The getters fall
 * back to a default when a read fails. No state is kept between calls, so they may come in any
 * order.
 */
#include "cfgdesk/hostregistry.h"

#include <vector>

namespace cfgdesk
{
BOOL ReadRegistryString(HKEY hRoot, LPCTSTR lpszKey, LPCTSTR lpszValue, CString& rOut)
{
    HKEY hKey = NULL;
    if (RegOpenKeyEx(hRoot, lpszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    BOOL bRead = FALSE;
    DWORD dwType = 0;
    DWORD dwSize = 0;
    // The first query passes no buffer and only learns the size and type; anything but REG_SZ is
    // refused before memory is allocated.
    if (RegQueryValueEx(hKey, lpszValue, NULL, &dwType, NULL, &dwSize) == ERROR_SUCCESS && dwType == REG_SZ)
    {
        // One extra zero byte keeps the copied text terminated even when the stored value lacks
        // its own terminator.
        std::vector<BYTE> data(dwSize + 1, 0);
        if (RegQueryValueEx(hKey, lpszValue, NULL, &dwType, data.data(), &dwSize) == ERROR_SUCCESS)
        {
            // rOut is written only on success, so a failed read leaves the caller's string
            // unchanged.
            rOut = reinterpret_cast<const char*>(data.data());
            bRead = TRUE;
        }
    }
    RegCloseKey(hKey);
    return bRead;
}

BOOL ReadRegistryDword(HKEY hRoot, LPCTSTR lpszKey, LPCTSTR lpszValue, DWORD& rOut)
{
    HKEY hKey = NULL;
    if (RegOpenKeyEx(hRoot, lpszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return FALSE;
    DWORD dwType = 0;
    DWORD dwValue = 0;
    DWORD dwSize = sizeof dwValue;
    // Success needs all three: the query succeeds, the type is REG_DWORD and exactly four bytes
    // come back.
    BOOL bRead = RegQueryValueEx(hKey, lpszValue, NULL, &dwType, reinterpret_cast<LPBYTE>(&dwValue),
                                 &dwSize) == ERROR_SUCCESS &&
                 dwType == REG_DWORD && dwSize == sizeof dwValue;
    RegCloseKey(hKey);
    if (bRead)
        rOut = dwValue;
    return bRead;
}

CString GetCfgdeskInstallPath(BOOL bWithImageName)
{
    CString path;
    // With no InstallPath and bWithImageName set, the result is "\cfgdesk.exe", a bare backslash
    // followed by the image name.
    if (!ReadRegistryString(HKEY_LOCAL_MACHINE, kHostKey, "InstallPath", path))
        path.Empty();
    if (bWithImageName)
    {
        CString image;
        if (!ReadRegistryString(HKEY_LOCAL_MACHINE, kHostKey, "ImageName", image))
            image = "cfgdesk.exe";
        path += "\\" + image;
    }
    return path;
}

CString GetCatalogueDriverName()
{
    CString driver;
    // An empty value counts as absent too.
    if (!ReadRegistryString(HKEY_LOCAL_MACHINE, kHostKey, "CatalogueDriver", driver) || driver.IsEmpty())
        driver = "SQLite3";
    return driver;
}

DWORD GetDisconnectWait()
{
    DWORD dwWait = 0;
    if (!ReadRegistryDword(HKEY_LOCAL_MACHINE, kHostKey, "DisconnectWait", dwWait))
        dwWait = 0;
    return dwWait;
}
} // namespace cfgdesk
