// The document manager: registers the document types of the application's
// templates with the desktop's shell, in HKEY_CLASSES_ROOT of the registry
// stand-in.
//
// For each template that names a registry file type (parts regFileTypeId
// and regFileTypeName of its strings):
//   <type>                        (default) = the type's name (its id when unnamed)
//   <type>\DefaultIcon            (default) = program path + "," + icon index (compatibility only)
//   <type>\shell\open\command     (default) = program path + " \"%1\""
//   <ext>                         (default) = <type>, unless another type has it
//   <ext>\ShellNew                "NullFile" = ""  (compatibility only)
// Older "shell\open", "shell\print" and "shell\printto" entries of the type,
// with their dynamic data exchange keys, are removed first. A shell open
// starts the program with the file's path as its argument.
#pragma once

#include "platform/ui/doctemplate.h"

class AFX_EXT_CLASS CDocManager : public CObject
{
public:
    CDocManager();
    ~CDocManager() override;

    // Writes the entries of every template of the application, in order.
    virtual void RegisterShellFileTypes(BOOL bCompat);
    // Removes the entries of every template's file type.
    virtual void UnregisterShellFileTypes();

    // The program as the shell's commands name it: its path, in double
    // quotes when it holds a blank.
    static CString GetProgramCommandPath();
    // The number of icons the program carries (the default icon's index is
    // the template's position when below it, else 0).
    virtual int GetProgramIconCount() const { return 1; }

protected:
    // Deletes the key, then its parents while they have no other subkeys,
    // up to and including lpszTop; stops at a key that cannot be opened.
    static void DeleteKeyUpwards(const CString& strKey, const CString& strTop);
    static BOOL SetRegistryKey(LPCTSTR lpszKey, LPCTSTR lpszValue, LPCTSTR lpszValueName = NULL);
};
