// The catalogue's dialogs and the texts they and the import show.
#include "cfgdesk/hostdialogsresource.h"
#include "platform/ui/ui.h"

namespace
{
// Each entry pairs a string ID with its text. A %d or %s is filled by the caller when the message
// is formatted, and \n breaks the message box text. The last entry is a file-dialog filter:
// description and pattern separated by '|', ended by "||".
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_SOFTWARE_UNCHANGED,
     "The Software License and Version have not changed.\nDo you want to modify the configuration anyway?"},
    {IDS_SOFTWARE_LICENCE_CHANGED,
     "You have changed the Software License. You must have the correct Software on the Bridge Router before "
     "attempting to load a new configuration file.\n Do you want to continue with the license change?"},
    {IDS_SOFTWARE_VERSION_CHANGED,
     "You have modified the Software Version. You must have the correct Software on your Bridge Router "
     "before "
     "you load a new configuration file.\n Do you want to continue with the Software Version change?"},
    {IDS_NAME_TOO_LONG, "The name field is too long. The name cannot exceed %d characters in length."},
    {IDS_CONFIG_NAME_NOT_UNIQUE, "Configuration name must be unique.\nPlease choose another name."},
    {IDS_ROUTER_NAME_EXISTS, "A router with this name already exists.\nPlease choose another name."},
    {IDS_DATA_FILE_LISTED,
     "The file selected is already being used by a configuration listed in the browser.\n "
     "Please select another filename."},
    {IDS_CREATE_DIRECTORY, "Create the %s directory?\n"},
    {IDS_ROUTER_IS_OTHER_TYPE, "Router \"%s\" is a \"%s\""},
    {IDS_SPECIFY_ROUTER_NAME, "Please specify a router name"},
    {IDS_SPECIFY_CONFIG_NAME, "Please specify a configuration name"},
    {IDS_SPECIFY_DATA_FILE, "Please specify a data filename"},
    {IDS_DATA_FILE_EXISTS,
     "You have entered a name for a file that exists. Please supply a name for a file that does not exist."},
    {IDS_DATA_FILE_TOO_LONG,
     "The data filename field is too long. The filename cannot exceed %d characters in length."},
    {IDS_IMPORT_DIRECTORY,
     "Import configurations from directory:\n\n%s\n\nNOTE: All router configuration files "
     "under this directory will be imported."},
    {IDS_IMPORT_DATABASE, "Import configurations from database file:\n\n%s\n"},
    {IDS_MIGRATION_FILE_UNREADABLE, "Cannot open the migration file"},
    {IDS_MIGRATION_HARDWARE_DIFFERS,
     "The migration file contains a configuration with a router\nhardware of type %s"},
    {IDS_MIGRATION_VERSION_DIFFERS,
     "The migration file contains a configuration with a software\nversion of %s"},
    {IDS_MIGRATION_LICENCE_DIFFERS, "The migration file contains a configuration with a\nlicence of %s"},
    {IDS_MIGRATION_TARGET_EXISTS, "Cannot migrate to an existing data file"},
    {IDS_SPECIFY_HARDWARE_TYPE, "Please specify a hardware type"},
    {IDS_DATA_FILE_NOT_IDENTIFIED,
     "The Application was unable to extract information from the given file. Please "
     "re-check the filename."},
    {IDS_DATA_FILE_HARDWARE_DIFFERS,
     "The data file contains a configuration with a router\nhardware of type %s"},
    {IDS_OPEN_GENERIC, "An unspecified error occurred."},
    {IDS_OPEN_BAD_PATH, "All or part of the path specified is invalid."},
    {IDS_OPEN_ACCESS_DENIED, "The file could not be accessed."},
    {IDS_OPEN_HARDWARE_ERROR, "There was a hardware error."},
    {IDS_OPEN_DISK_FULL, "The disk is full."},
    {IDS_OPEN_OTHER, "An unspecified error occured when trying to open the given file."},
    {IDS_ALL_FILES_FILTER, "All Files (*.*)|*.*||"},
};

// Every dialog here shares this modal frame with a caption and a system menu.
const DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Editable drop-downs, where a name can be typed or picked, scroll sideways for long text.
const DWORD kDropDownCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// In list-only drop-downs, only a listed value can be chosen.
const DWORD kDropDownList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// Read-only edits show a value the user can select and copy but not change.
const DWORD kReadOnlyEdit = ES_AUTOHSCROLL | ES_READONLY;

// OK, Cancel and Help at the bottom right of a dialog of the width and height.
void AddButtons(std::vector<DialogItem>& items, int cx, int cy)
{
    // The three 50-wide buttons sit 56 apart, 20 units up from the bottom. In a 300 by 178 dialog
    // they start at x 132, 188 and 244, y 158, so Help ends 6 units from the right edge.
    items.push_back(rc::DefPushButton("&OK", IDOK, cx - 168, cy - 20, 50, 14, WS_TABSTOP));
    items.push_back(rc::PushButton("&Cancel", IDCANCEL, cx - 112, cy - 20, 50, 14, WS_TABSTOP));
    items.push_back(rc::PushButton("&Help", ID_HELP, cx - 56, cy - 20, 50, 14, WS_TABSTOP));
}

// The field column starts at 96 and ends at 292 for every control: a shortened 144-wide edit, a
// 4-unit gap and its 48-wide Browse button together meet the right edge of the 196-wide combos.
DialogResource NewRouterConfiguration()
{
    // Rows step down by 18 units, and the migrate row stands apart at 126.
    const int cx = 300, cy = 178;
    std::vector<DialogItem> items = {
        rc::LText("&Router Name:", IDC_STATIC, 8, 10, 84, 8),
        rc::ComboBox(IDC_NEW_ROUTER_NAME, 96, 8, 196, 80, kDropDownCombo),
        rc::LText("Configuration &Name:", IDC_STATIC, 8, 28, 84, 8),
        rc::EditText(IDC_NEW_CONFIG_NAME, 96, 26, 196, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        rc::LText("&Hardware Type:", IDC_STATIC, 8, 46, 84, 8),
        rc::ComboBox(IDC_NEW_HARDWARE_TYPE, 96, 44, 196, 80, kDropDownList),
        rc::LText("&Data File Name:", IDC_STATIC, 8, 64, 84, 8),
        rc::EditText(IDC_NEW_DATA_FILE, 96, 62, 144, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        rc::PushButton("&Browse...", IDC_NEW_BROWSE_DATA_FILE, 244, 61, 48, 14, WS_TABSTOP),
        rc::LText("&Software Version:", IDC_STATIC, 8, 82, 84, 8),
        rc::ComboBox(IDC_NEW_SOFTWARE_VERSION, 96, 80, 196, 80, kDropDownList),
        rc::LText("&Licence Option:", IDC_STATIC, 8, 100, 84, 8),
        rc::ComboBox(IDC_NEW_LICENCE, 96, 98, 196, 80, kDropDownList),
        rc::AutoCheckBox("&Migrate From:", IDC_NEW_MIGRATE, 8, 126, 84, 10, WS_TABSTOP),
        rc::EditText(IDC_NEW_MIGRATION_FILE, 96, 125, 144, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        rc::PushButton("Bro&wse...", IDC_NEW_BROWSE_MIGRATION, 244, 124, 48, 14, WS_TABSTOP),
    };
    // The buttons come after the fields, so the tab order, which follows item order, reaches them
    // last.
    AddButtons(items, cx, cy);
    // The dialog sits at 0, 0 in 8-point MS Sans Serif, and its size is the same cx and cy that
    // placed the buttons.
    return {IDD_NEW_ROUTER_CONFIGURATION,
            nullptr,
            "New Router Configuration",
            kDialogStyle,
            0,
            0,
            cx,
            cy,
            "MS Sans Serif",
            8,
            items};
}

// Empty static texts are filled at run time with the source's names. SS_NOPREFIX shows an '&' in a
// name as itself rather than as a mnemonic.
DialogResource CopyConfiguration()
{
    // The label column is 100 wide here, so fields start at 112 and still end at 292; the data
    // file row fits 128 + 4 + 48 beside its Browse button.
    const int cx = 300, cy = 150;
    std::vector<DialogItem> items = {
        rc::LText("Source Router Name:", IDC_STATIC, 8, 10, 100, 8),
        rc::LText("", IDC_COPY_SOURCE_ROUTER, 112, 10, 180, 8, SS_NOPREFIX),
        rc::LText("Source Configuration Name:", IDC_STATIC, 8, 24, 100, 8),
        rc::LText("", IDC_COPY_SOURCE_CONFIG, 112, 24, 180, 8, SS_NOPREFIX),
        rc::LText("Source Hardware Type:", IDC_STATIC, 8, 38, 100, 8),
        rc::LText("", IDC_COPY_SOURCE_HARDWARE, 112, 38, 180, 8, SS_NOPREFIX),
        rc::LText("New &Router Name:", IDC_STATIC, 8, 60, 100, 8),
        rc::ComboBox(IDC_COPY_ROUTER_NAME, 112, 58, 180, 80, kDropDownCombo),
        rc::LText("&New Configuration Name:", IDC_STATIC, 8, 78, 100, 8),
        rc::EditText(IDC_COPY_CONFIG_NAME, 112, 76, 180, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        rc::LText("New &Data File Name:", IDC_STATIC, 8, 96, 100, 8),
        rc::EditText(IDC_COPY_DATA_FILE, 112, 94, 128, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        rc::PushButton("&Browse...", IDC_COPY_BROWSE, 244, 93, 48, 14, WS_TABSTOP),
    };
    AddButtons(items, cx, cy);
    return {IDD_COPY_CONFIGURATION,
            nullptr,
            "Copy Router Configuration",
            kDialogStyle,
            0,
            0,
            cx,
            cy,
            "MS Sans Serif",
            8,
            items};
}

// Builds both rename dialogs from one layout. Only the dialog ID, caption and the two label texts
// differ, and both use IDC_RENAME_CURRENT and IDC_RENAME_NEW.
DialogResource Rename(UINT nID, const char* caption, const char* currentLabel, const char* newLabel)
{
    // Labels take 96 units and values start at 108, ending at 252, 8 units inside the 260-wide
    // dialog.
    const int cx = 260, cy = 80;
    std::vector<DialogItem> items = {
        rc::LText(currentLabel, IDC_STATIC, 8, 10, 96, 8),
        rc::LText("", IDC_RENAME_CURRENT, 108, 10, 144, 8, SS_NOPREFIX),
        rc::LText(newLabel, IDC_STATIC, 8, 30, 96, 8),
        rc::EditText(IDC_RENAME_NEW, 108, 28, 144, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    };
    AddButtons(items, cx, cy);
    // At 260 by 80 the buttons land at x 92, 148 and 204, y 60.
    return {nID, nullptr, caption, kDialogStyle, 0, 0, cx, cy, "MS Sans Serif", 8, items};
}

// The current name, hardware, version and licence appear in read-only edits. The new version and
// licence are picked from list-only drop-downs, which CBS_SORT keeps sorted as items are added.
DialogResource ChangeRouterSoftware()
{
    // Labels are 90 wide and values run from 100 to 252. The new-value rows sit below a wider gap,
    // 94 after 74.
    const int cx = 260, cy = 156;
    std::vector<DialogItem> items = {
        rc::LText("Router Name:", IDC_STATIC, 8, 10, 90, 8),
        rc::EditText(IDC_SOFTWARE_ROUTER_NAME, 100, 8, 152, 12, kReadOnlyEdit),
        rc::LText("Configuration Name:", IDC_STATIC, 8, 26, 90, 8),
        rc::EditText(IDC_SOFTWARE_CONFIG_NAME, 100, 24, 152, 12, kReadOnlyEdit),
        rc::LText("Hardware Type:", IDC_STATIC, 8, 42, 90, 8),
        rc::EditText(IDC_SOFTWARE_HARDWARE, 100, 40, 152, 12, kReadOnlyEdit),
        rc::LText("Software Version:", IDC_STATIC, 8, 58, 90, 8),
        rc::EditText(IDC_SOFTWARE_VERSION, 100, 56, 152, 12, kReadOnlyEdit),
        rc::LText("Software License:", IDC_STATIC, 8, 74, 90, 8),
        rc::EditText(IDC_SOFTWARE_LICENCE, 100, 72, 152, 12, kReadOnlyEdit),
        rc::LText("New Software &Version:", IDC_STATIC, 8, 94, 90, 8),
        rc::ComboBox(IDC_SOFTWARE_NEW_VERSION, 100, 92, 152, 80, kDropDownList | CBS_SORT),
        rc::LText("New Software &License:", IDC_STATIC, 8, 112, 90, 8),
        rc::ComboBox(IDC_SOFTWARE_NEW_LICENCE, 100, 110, 152, 80, kDropDownList | CBS_SORT),
    };
    AddButtons(items, cx, cy);
    return {IDD_CHANGE_ROUTER_SOFTWARE,
            nullptr,
            "Change Router Software",
            kDialogStyle,
            0,
            0,
            cx,
            cy,
            "MS Sans Serif",
            8,
            items};
}

// Each builder runs once during static initialisation, and the array holds the finished resources.
const DialogResource kDialogs[] = {
    NewRouterConfiguration(),
    CopyConfiguration(),
    Rename(IDD_RENAME_CONFIGURATION, "Rename Router Configuration",
           "Current Configuration Name:", "&New Configuration Name:"),
    Rename(IDD_RENAME_ROUTER, "Rename Router", "Current Router Name:", "&New  Router Name:"),
    ChangeRouterSoftware(),
};

// Registers the strings and dialogs under one module name. kStrings and kDialogs are defined
// earlier in this file, so they are initialised before this object reads them.
CResourceModule g_dialogResources("cfgdesk dialogs", {.strings = kStrings, .dialogs = kDialogs});
} // namespace
