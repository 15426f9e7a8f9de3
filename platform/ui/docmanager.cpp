/*
 * Writes and removes the shell's file-type entries in HKEY_CLASSES_ROOT for each document template
 * of the application. RegistryFileType reads a template's type id and name, Formatted builds each
 * old shell key from kOldShellKeys, DeleteKeyUpwards prunes those keys and the parents they leave
 * empty, and SetRegistryKey writes one string value. Registration first clears a type's old keys,
 * then writes the type, its icon and open command, and claims the extension only when it is
 * unassigned or already belongs to the type.
 */
#include "platform/ui/docmanager.h"

#include "platform/ui/winapp.h"
#include "platform/win/files.h"
#include "platform/win/registry.h"

#include <cstring>

namespace
{
// The shell keys an older registration may have left, relative to the type.
const char* const kOldShellKeys[] = {
    "%s\\shell\\open\\command",
    "%s\\shell\\open\\ddeexec\\Application",
    "%s\\shell\\open\\ddeexec\\ifexec",
    "%s\\shell\\open\\ddeexec\\topic",
    "%s\\shell\\print\\command",
    "%s\\shell\\print\\ddeexec\\Application",
    "%s\\shell\\print\\ddeexec\\ifexec",
    "%s\\shell\\print\\ddeexec\\topic",
    "%s\\shell\\printto\\command",
    "%s\\shell\\printto\\ddeexec\\Application",
    "%s\\shell\\printto\\ddeexec\\ifexec",
    "%s\\shell\\printto\\ddeexec\\topic",
};

CString Formatted(const char* format, const CString& strType)
{
    CString text;
    text.Format(format, static_cast<LPCTSTR>(strType));
    return text;
}

CString RegistryFileType(CDocTemplate* pTemplate, CString& strTypeName)
{
    CString strTypeId;
    // An empty id means the template is not registered; a type without a name uses its id as the
    // name.
    if (!pTemplate->GetDocString(strTypeId, CDocTemplate::regFileTypeId) || strTypeId.IsEmpty())
        return CString();
    if (!pTemplate->GetDocString(strTypeName, CDocTemplate::regFileTypeName) || strTypeName.IsEmpty())
        strTypeName = strTypeId;
    return strTypeId;
}
} // namespace

CDocManager::CDocManager() = default;
CDocManager::~CDocManager() = default;

CString CDocManager::GetProgramCommandPath()
{
    CString strPath(win::ProgramPath().c_str());
    // Quoted so that the shell does not split the command at the blank.
    if (strPath.Find(' ') >= 0)
        strPath = "\"" + strPath + "\"";
    return strPath;
}

BOOL CDocManager::SetRegistryKey(LPCTSTR lpszKey, LPCTSTR lpszValue, LPCTSTR lpszValueName)
{
    // The default value is written with a length that leaves out the terminator; a named value is
    // written with the terminating null counted.
    if (lpszValueName == NULL)
        return RegSetValue(HKEY_CLASSES_ROOT, lpszKey, REG_SZ, lpszValue,
                           static_cast<DWORD>(std::strlen(lpszValue))) == ERROR_SUCCESS;
    HKEY hKey = NULL;
    if (RegCreateKey(HKEY_CLASSES_ROOT, lpszKey, &hKey) != ERROR_SUCCESS)
        return FALSE;
    LONG result = RegSetValueEx(hKey, lpszValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                static_cast<DWORD>(std::strlen(lpszValue) + 1));
    RegCloseKey(hKey);
    return result == ERROR_SUCCESS;
}

void CDocManager::DeleteKeyUpwards(const CString& strKey, const CString& strTop)
{
    CString strCurrent = strKey;
    for (;;)
    {
        HKEY hKey = NULL;
        if (RegOpenKey(HKEY_CLASSES_ROOT, strCurrent, &hKey) != ERROR_SUCCESS)
            return;
        RegCloseKey(hKey);
        // A key that still has subkeys stays (the deletion refuses it).
        RegDeleteKey(HKEY_CLASSES_ROOT, strCurrent);
        // Reaching strTop ends the walk, so no key above the type is ever touched.
        if (strCurrent.CompareNoCase(strTop) == 0)
            return;
        int nSlash = strCurrent.ReverseFind('\\');
        // A key without a backslash, or one starting with it, has no parent to climb to.
        if (nSlash <= 0)
            return;
        strCurrent = strCurrent.Left(nSlash);
    }
}

void CDocManager::RegisterShellFileTypes(BOOL bCompat)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return;
    CString strProgram(win::ProgramPath().c_str());
    CString strOpenCommand = GetProgramCommandPath() + " \"%1\"";

    int nTemplateIndex = 0;
    POSITION pos = pApp->GetFirstDocTemplatePosition();
    for (; pos != NULL; ++nTemplateIndex)
    {
        CDocTemplate* pTemplate = pApp->GetNextDocTemplate(pos);
        CString strTypeName;
        CString strTypeId = RegistryFileType(pTemplate, strTypeName);
        if (strTypeId.IsEmpty())
            continue;

        CString strIcon;
        if (bCompat)
            strIcon.Format("%s,%d", static_cast<LPCTSTR>(strProgram),
                           nTemplateIndex < GetProgramIconCount() ? nTemplateIndex : 0);

        for (const char* format : kOldShellKeys)
            DeleteKeyUpwards(Formatted(format, strTypeId), strTypeId);

        // When the type's own key cannot be written, its icon, command and extension are skipped.
        if (!SetRegistryKey(strTypeId, strTypeName))
            continue;
        if (bCompat)
            SetRegistryKey(strTypeId + "\\DefaultIcon", strIcon);
        SetRegistryKey(strTypeId + "\\shell\\open\\command", strOpenCommand);

        CString strExtension;
        if (pTemplate->GetDocString(strExtension, CDocTemplate::filterExt) && !strExtension.IsEmpty() &&
            strExtension[0] == '.')
        {
            char current[260] = "";
            LONG size = sizeof current;
            LONG result = RegQueryValue(HKEY_CLASSES_ROOT, strExtension, current, &size);
            // The extension is claimed when it has no value, an empty one, or already this type
            // (compared ignoring case), so an extension held by another type is left alone.
            if (result != ERROR_SUCCESS || current[0] == '\0' || strTypeId.CompareNoCase(current) == 0)
            {
                if (SetRegistryKey(strExtension, strTypeId) && bCompat)
                    SetRegistryKey(strExtension + "\\ShellNew", "", "NullFile");
            }
        }
    }
}

void CDocManager::UnregisterShellFileTypes()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return;
    POSITION pos = pApp->GetFirstDocTemplatePosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = pApp->GetNextDocTemplate(pos);
        CString strTypeName;
        CString strTypeId = RegistryFileType(pTemplate, strTypeName);
        if (strTypeId.IsEmpty())
            continue;
        for (const char* format : kOldShellKeys)
            DeleteKeyUpwards(Formatted(format, strTypeId), strTypeId);
        // Only keys under the type are removed here; the extension's keys are not touched.
        DeleteKeyUpwards(strTypeId + "\\DefaultIcon", strTypeId);
        DeleteKeyUpwards(strTypeId + "\\shell\\open\\command", strTypeId);
    }
}
