/*
 * Defines the strings, dialog templates, a context menu, an accelerator table and a small bitmap
 * that the UI tests load by id, and registers all of them in one resource module named "ui_tests"
 * when the program starts. Each dialog entry gives its id, a null second field, its caption, its
 * style, an origin and size, a font name and point size, and then its controls built with the rc
 * helpers. The menu and the accelerator table share the same command ids.
 */
#include "platform/ui/tests/test_resources.h"

namespace
{
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_GREETING, "Hello from the tests"},
    {IDS_SHARED, "the tests' own text"},
    {IDS_TWO_ARGUMENTS, "Copy %1 to %2, then %1 again (100%)"},
    {IDS_PAGE_GENERAL, "General"},
};

const DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Page templates are child windows that are created disabled and carry a caption, which holds the
// page's title text.
const DWORD kPageStyle = WS_CHILD | WS_DISABLED | WS_CAPTION;

// IDC_NAME, IDC_COUNT and IDC_ENABLED appear both on IDD_FORM and on IDD_PAGE_GENERAL. In IDD_FORM
// the radio buttons form one group that starts at IDC_MODE_FIRST (WS_GROUP), and the WS_GROUP on
// the combo box ends that group.
const DialogResource kDialogs[] = {
    {IDD_FORM,
     nullptr,
     "Form",
     kDialogStyle,
     0,
     0,
     220,
     150,
     "MS Sans Serif",
     8,
     {
         rc::LText("&Name:", IDC_STATIC, 7, 9, 40, 8),
         rc::EditText(IDC_NAME, 50, 7, 100, 12, ES_AUTOHSCROLL),
         rc::LText("&Count:", IDC_STATIC, 7, 25, 40, 8),
         rc::EditText(IDC_COUNT, 50, 23, 40, 12, ES_AUTOHSCROLL),
         rc::AutoCheckBox("&Enabled", IDC_ENABLED, 7, 41, 60, 10),
         rc::GroupBox("Mode", IDC_STATIC, 7, 55, 100, 38),
         rc::AutoRadioButton("&First", IDC_MODE_FIRST, 13, 66, 80, 10, WS_GROUP | WS_TABSTOP),
         rc::AutoRadioButton("&Second", IDC_MODE_SECOND, 13, 78, 80, 10),
         rc::ComboBox(IDC_KIND, 115, 55, 98, 60,
                      CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_GROUP),
         rc::ListBox(IDC_ITEMS, 115, 73, 98, 45, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
         rc::DefPushButton("OK", IDOK, 109, 129, 50, 14),
         rc::PushButton("Cancel", IDCANCEL, 163, 129, 50, 14),
     }},
    {IDD_PAGE_GENERAL,
     nullptr,
     "General",
     kPageStyle,
     0,
     0,
     210,
     110,
     "MS Sans Serif",
     8,
     {
         rc::LText("&Name:", IDC_STATIC, 7, 9, 50, 8),
         rc::EditText(IDC_NAME, 60, 7, 120, 12, ES_AUTOHSCROLL),
         rc::LText("&Count (1-100):", IDC_STATIC, 7, 27, 50, 8),
         rc::EditText(IDC_COUNT, 60, 25, 40, 12, ES_AUTOHSCROLL),
         rc::AutoCheckBox("&Enabled", IDC_ENABLED, 60, 43, 80, 10),
     }},
    {IDD_PAGE_LIMITS,
     nullptr,
     "Limits",
     kPageStyle,
     0,
     0,
     210,
     110,
     "MS Sans Serif",
     8,
     {
         rc::LText("&Lower:", IDC_STATIC, 7, 9, 50, 8),
         rc::EditText(IDC_LOWER, 60, 7, 40, 12, ES_AUTOHSCROLL),
         rc::LText("&Upper:", IDC_STATIC, 7, 27, 50, 8),
         rc::EditText(IDC_UPPER, 60, 25, 40, 12, ES_AUTOHSCROLL),
     }},
    {IDD_PAGE_NOTES,
     nullptr,
     "Notes",
     kPageStyle,
     0,
     0,
     200,
     100,
     "MS Sans Serif",
     8,
     {
         rc::EditText(IDC_NOTE, 7, 7, 180, 60, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL),
     }},
    {IDD_EMPTY,
     nullptr,
     "Empty",
     kDialogStyle,
     0,
     0,
     100,
     40,
     "MS Sans Serif",
     8,
     {
         rc::DefPushButton("OK", IDOK, 25, 20, 50, 14),
     }},
};

// The single popup holds a separator and a grayed Delete item whose "\tDel" text names the key
// bound to ID_CONTEXT_DELETE in kAccelerators.
const MenuResource kMenus[] = {
    {IDM_CONTEXT,
     nullptr,
     {rc::Popup("Item", {rc::MenuItem("&Open", ID_CONTEXT_OPEN), rc::Separator(),
                         rc::MenuItem("&Delete\tDel", ID_CONTEXT_DELETE, 0x1 /* MF_GRAYED */),
                         rc::MenuItem("&Properties", ID_CONTEXT_PROPERTIES)})}},
};

// Ctrl+O runs ID_CONTEXT_OPEN and the Delete key runs ID_CONTEXT_DELETE, the same ids the context
// menu uses.
const AcceleratorResource kAccelerators[] = {
    {IDR_ACCELERATORS,
     nullptr,
     {{FVIRTKEY | FCONTROL, 'O', ID_CONTEXT_OPEN}, {FVIRTKEY, VK_DELETE, ID_CONTEXT_DELETE}}},
};

// Two 4 x 4 images side by side; magenta is transparent.
const char* const kIconsXpm[] = {
    "8 4 3 1", "m c #FF00FF", "r c #FF0000", "b c #0000FF", "rrrmbbbb", "rrrmbmmb", "rrrmbmmb", "mmmmbbbb",
};

// The XPM header "8 4 3 1" means 8 pixels wide, 4 high, 3 colours and 1 character per pixel. This
// gives the two 4 x 4 images the comment above describes.
const BitmapResource kBitmaps[] = {{IDB_ICONS, nullptr, kIconsXpm}};

// Built during static initialization from designated initializers. Any table not named here keeps
// its default value.
CResourceModule g_resources("ui_tests", {.strings = kStrings,
                                         .dialogs = kDialogs,
                                         .menus = kMenus,
                                         .accelerators = kAccelerators,
                                         .bitmaps = kBitmaps});
} // namespace
