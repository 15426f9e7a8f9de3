// probetool's resources: the About item's text, the tester's dialog, the Set Variable dialog and the About
// box.
#include "platform/ui/commandids.h"
#include "platform/ui/treectrl.h"
#include "platform/ui/uiresources.h"
#include "snmptools/probetool/resource.h"

namespace
{
// The About item's text is loaded by OnInitDialog into the window menu, and the ampersand marks
// its access key. The application title string names the program.
const AFX_STRING_RESOURCE kStrings[] = {
    {AFX_IDS_APP_TITLE, "probetool"},
    {IDS_ABOUTBOX, "&About probetool..."},
    {IDS_SOCKETS_INIT_FAILED, "Windows sockets initialization failed."},
};

// Sizes and positions are in dialog units. Each control id is one that the dialogs' data exchange
// or handlers use. In the tester, the Sub ID box is read-only because a tree selection fills it,
// Get is the default button, and Exit uses IDCANCEL to close the dialog. In Set Variable, WS_GROUP
// on the Integer button starts the radio group that DDX_Radio counts from. WS_GROUP on the value
// box ends that group, so String is index 1 and Integer index 0.
const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX,
     nullptr,
     "About probetool",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     217,
     55,
     "MS Sans Serif",
     8,
     {rc::LText("probetool Version 1.0", IDC_ABOUT_VERSION, 12, 10, 140, 8, SS_NOPREFIX),
      rc::LText("Tries SNMP requests against a router.", IDC_STATIC, 12, 22, 140, 8),
      rc::DefPushButton("OK", IDOK, 160, 34, 50, 14, WS_GROUP)}},
    {IDD_PROBETOOL_DIALOG,
     nullptr,
     "probetool",
     DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
     0,
     0,
     420,
     300,
     "MS Sans Serif",
     8,
     {rc::LText("&Host", IDC_STATIC, 175, 9, 50, 8), rc::EditText(IDC_HOST, 228, 7, 120, 12, ES_AUTOHSCROLL),
      rc::LText("&Community", IDC_STATIC, 175, 25, 50, 8),
      rc::EditText(IDC_COMMUNITY, 228, 23, 120, 12, ES_AUTOHSCROLL),
      rc::LText("&Port", IDC_STATIC, 175, 41, 50, 8), rc::EditText(IDC_PORT, 228, 39, 40, 12, ES_AUTOHSCROLL),
      rc::CheckBox("SNMP V&2", IDC_SNMPV2, 280, 40, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
      rc::LText("&Variable", IDC_STATIC, 175, 57, 50, 8),
      rc::ComboBox(IDC_VARIABLE, 228, 55, 185, 100, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
      rc::LText("&Instance", IDC_STATIC, 175, 73, 50, 8),
      rc::EditText(IDC_INSTANCE, 228, 71, 40, 12, ES_AUTOHSCROLL),
      rc::LText("Sub ID", IDC_STATIC, 175, 89, 50, 8),
      rc::EditText(IDC_SUBID, 228, 87, 185, 12, ES_AUTOHSCROLL | ES_READONLY),
      rc::LText("Type", IDC_STATIC, 175, 105, 50, 8), rc::ComboBox(IDC_TYPE, 228, 103, 100, 120),
      // The tree comes after the fields: the first field takes the focus at start.
      rc::Control("", IDC_MIB_TREE, WC_TREEVIEW,
                  TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER |
                      WS_TABSTOP,
                  7, 7, 160, 190),
      rc::DefPushButton("&Get", IDC_GET, 363, 7, 50, 14), rc::PushButton("&Walk", IDC_WALK, 363, 24, 50, 14),
      rc::PushButton("&Set", IDC_SET, 363, 124, 50, 14), rc::PushButton("E&xit", IDCANCEL, 363, 183, 50, 14),
      rc::EditText(IDC_OUTPUT, 7, 203, 406, 90,
                   ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY | WS_VSCROLL | WS_HSCROLL)}},
    {IDD_SET_VARIABLE,
     nullptr,
     "Set Variable",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     250,
     80,
     "MS Sans Serif",
     8,
     {rc::LText("&Name", IDC_STATIC, 7, 9, 40, 8),
      rc::EditText(IDC_SET_NAME, 50, 7, 193, 12, ES_AUTOHSCROLL | ES_READONLY),
      rc::AutoRadioButton("&Integer", IDC_SET_INTEGER, 50, 24, 50, 10, WS_GROUP | WS_TABSTOP),
      rc::AutoRadioButton("&String", IDC_SET_STRING, 105, 24, 50, 10),
      rc::LText("&Value", IDC_STATIC, 7, 41, 40, 8),
      rc::EditText(IDC_SET_VALUE, 50, 39, 193, 12, ES_AUTOHSCROLL | WS_GROUP),
      rc::DefPushButton("OK", IDOK, 139, 59, 50, 14, WS_GROUP),
      rc::PushButton("Cancel", IDCANCEL, 193, 59, 50, 14)}},
};

// A namespace-scope object, so the module is built from the two tables during static
// initialization, before main runs.
CResourceModule resources("probetool", {.strings = kStrings, .dialogs = kDialogs});
} // namespace
