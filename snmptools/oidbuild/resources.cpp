// oidbuild's resources: the About item's text, the MIB Compiler dialog and the About box.
#include "platform/ui/commandids.h"
#include "platform/ui/uiresources.h"
#include "snmptools/oidbuild/resource.h"

namespace
{
// The application title and the About item's text, which COidbuildDlg::OnInitDialog loads through
// IDS_ABOUTBOX.
const AFX_STRING_RESOURCE kStrings[] = {
    {AFX_IDS_APP_TITLE, "oidbuild"},
    {IDS_ABOUTBOX, "&About oidbuild..."},
};

// Sizes are in dialog units, and only the compiler dialog has WS_VISIBLE. Its result edit is
// multi-line and read-only, so CompileMib's text and the "Written to" line wrap inside it. Exit is
// IDCANCEL, which ends DoModal.
const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX,
     nullptr,
     "About oidbuild",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     217,
     55,
     "MS Sans Serif",
     8,
     {rc::LText("oidbuild Version 1.0", IDC_ABOUT_VERSION, 12, 10, 140, 8, SS_NOPREFIX),
      rc::LText("Compiles MIB texts for the SNMP programs.", IDC_STATIC, 12, 22, 140, 8),
      rc::DefPushButton("OK", IDOK, 160, 34, 50, 14, WS_GROUP)}},
    {IDD_OIDBUILD_DIALOG,
     nullptr,
     "MIB Compiler",
     DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     260,
     120,
     "MS Sans Serif",
     8,
     {rc::EditText(IDC_RESULT, 7, 7, 190, 106, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL),
      rc::DefPushButton("&Compile...", IDC_COMPILE, 203, 7, 50, 14),
      rc::PushButton("E&xit", IDCANCEL, 203, 99, 50, 14)}},
};

// Hands both tables to a resource module named oidbuild, built at static initialization.
CResourceModule resources("oidbuild", {.strings = kStrings, .dialogs = kDialogs});
} // namespace
