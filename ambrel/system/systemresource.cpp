// The system settings sheet's page templates and texts.
#include "ambrel/system/systemresource.h"

#include "platform/ui/ui.h"

#include <memory>
#include <mutex>

namespace
{
// All eight templates share this style: child windows with a caption that start disabled.
const DWORD kPageStyle = WS_CHILD | WS_DISABLED | WS_CAPTION;
// List boxes that notify their parent of selection changes and have a vertical scroll bar, a
// border and a tab stop; the SNMP communities list adds a horizontal scroll bar.
const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// The face that Page gives every template, at 8 points.
const char kFont[] = "MS Sans Serif";

// Texts registered with the module under their IDs and read through SystemString. Entries holding
// %d or %s are format patterns whose arguments must match in number and type:
// IDS_INTERFACE_TOO_LARGE takes two ints, IDS_MOVE_UNUSED_ADDRESS takes a string and then two
// ints, and IDS_REMOVE_PREVIOUS_ADDRESS takes one string. A \n starts a new line of message text.
// The caption ends in a space, so appending the configuration name "Lab" gives "System - Lab".
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_SYSTEM_CAPTION, "System - "},
    {IDS_SPEED_AUTOBAUD, "Autobaud"},
    {IDS_RELAY_BLANK, "The IP Address cannot be blank"},
    {IDS_RELAY_EXISTS, "Address already exists\nChange its name or delete it"},
    {IDS_RELAY_MAXIMUM, "99 is the maximum default address allowed"},
    {IDS_RELAY_DELETE, "Delete Server Address\n"},
    {IDS_COMMUNITY_PUBLIC, "public"},
    {IDS_COMMUNITY_BLANK, "Community Name cannot be NULL"},
    {IDS_COMMUNITY_EXISTS, "Community already exists\nChange its name or delete it"},
    {IDS_COMMUNITY_PREFIX, "NewCommunity"},
    {IDS_COMMUNITY_MAXIMUM,
     "Unable to create a new community as there are\nalready the maximum 254 Communities set up"},
    {IDS_TRAP_ADDRESS_NULL, "Address cannot be NULL"},
    {IDS_TRAP_ADDRESS_EXISTS, "Address already exists\nChange the address or delete it"},
    {IDS_TRAP_ADDRESS_MAXIMUM,
     "Unable to add a new Trap IP Address as there are\nalready the maximum 254 Trap IP Addresses set up"},
    {IDS_COMMUNITY_DELETE, "Delete Community\n"},
    {IDS_USER_BLANK, "User Name cannot be NULL"},
    {IDS_USER_EXISTS, "User already exists\nChange its name or delete it"},
    {IDS_USER_MAXIMUM, "Unable to create a new user as there are\nalready the maximum 50 users set up"},
    {IDS_USER_PREFIX, "NewUsr"},
    {IDS_USER_DELETE, "Delete User\n"},
    {IDS_PASSWORDS_DIFFER, "Passwords Do Not Match"},
    {IDS_INTERFACE_TOO_LARGE, "The interface number, %d, is larger than the last interface available, %d."},
    {IDS_MAXIMUM_ADDRESSES,
     "The interface selected has the maximum number of IP addresses configured for it."},
    {IDS_ADDRESS_IN_USE, "The managment address entered is in use on interface %d."},
    {IDS_MOVE_UNUSED_ADDRESS,
     "The IP address, %s, appears on interface %d, and is not in use. Do you want to move "
     "the address to interface %d ?"},
    {IDS_REPLACE_UNUSED_ADDRESS,
     "You can only configure one address on interface %d.There is an address on this "
     "interface, but it is not in use. Do you want to change the IP interface address ?"},
    {IDS_REMOVE_PREVIOUS_ADDRESS,
     "The previous management address, %s, is not in use. Do you want to remove it?"},
    {IDS_OUT_OF_BAND_NOT_UNIQUE,
     "The Out Of Band Management Address is not unique and is also found in IP or is the "
     "same as the In Band Management address in System."},
    {IDS_IN_BAND_SAME_AS_OUT_OF_BAND,
     "The In Band Managemnet Address entered is the same as the Out Band Management "
     "Address in the Hub Tab Page.  These addresses must be unique."},
    {IDS_IN_BAND_INVALID, "The In Band Management IP Address / Mask is invalid"},
    {IDS_PUBLIC_UNCHANGEABLE, "The \"public\" community name cannot be changed "},
    {IDS_NULL_INTERFACE_ADDRESS, "A null interface address cannot be the IP management address"},
    {IDS_MINUTES_0_OR_30, "The Minutes must be either 0 or 30"},
    {IDS_INTERVAL_HOURLY, "Hourly"},
    {IDS_INTERVAL_12_HOURS, "12 Hours"},
    {IDS_INTERVAL_24_HOURS, "24 Hours"},
    {IDS_INTERVAL_48_HOURS, "48 Hours"},
    {IDS_INTERVAL_WEEKLY, "Weekly"},
    {IDS_DUMP_PREFIX, "DumpAddress"},
    {IDS_DUMP_NAME_BLANK, "Please enter a unique name for the Address."},
    {IDS_DUMP_NAME_EXISTS, "Name already exists\nChange its name or delete it"},
    {IDS_NOT_MANAGEMENT_INTERFACE, "Interface selected cannot be used as the management interface."},
    {IDS_INTERFACE_WITHOUT_IP, "Interface selected does not support IP."},
    {IDS_BOOT_PREFIX, "BootAddress"},
    {IDS_DUMP_FILE, "Dump File"},
    {IDS_BOOT_FILE, "Boot File"},
    {IDS_HUB_WEXBAY, "Wexbay"},
    {IDS_HUB_SOLOBAY, "Solobay"},
    {IDS_HUB_WEXLET, "Wexlet"},
    {IDS_HUB_STACKABLE, "Stackable Hub"},
    {IDS_EASYSTART_INTERFACE, "Interface"},
    {IDS_EASYSTART_ADDRESS, "Address"},
    {IDS_EASYSTART_STATE, "State"},
    {IDS_EASYSTART_ENABLED, "Enabled"},
    {IDS_EASYSTART_DISABLED, "Disabled"},
};

// Builds one page template placed at 0,0 that is 260 dialog units wide and height units tall, in
// kFont at 8 points with kPageStyle. Every page shares that width; only the height differs, from
// 170 to 198.
DialogResource Page(UINT id, const char* caption, int height, std::vector<DialogItem> items)
{
    return {id, nullptr, caption, kPageStyle, 0, 0, 260, height, kFont, 8, std::move(items)};
}

// Builds the eight page templates, each found later by its IDD value: General, Hub, System Time,
// BOOTP Relay, SNMP, Users, BOOTP EasyStart and Dump/Boot Files. Controls give their position and
// size in dialog units. Labels that share IDC_STATIC cannot be told apart by ID, while those given
// their own ID can be reached through it, for example to enable or disable them.
std::vector<DialogResource> MakeDialogs()
{
    std::vector<DialogResource> dialogs;
    // The Interface label and edit have their own IDs, unlike the other labels, so the pair can be
    // reached apart from the rest of the in-band group.
    dialogs.push_back(
        Page(IDD_SYSTEM_GENERAL, "General Information", 170,
             {
                 rc::LText("&Location:", IDC_STATIC, 7, 9, 64, 8),
                 rc::EditText(IDC_GENERAL_LOCATION, 75, 7, 178, 12, ES_AUTOHSCROLL | WS_TABSTOP, 78),
                 rc::LText("&Contact Name:", IDC_STATIC, 7, 25, 64, 8),
                 rc::EditText(IDC_GENERAL_CONTACT, 75, 23, 178, 12, ES_AUTOHSCROLL | WS_TABSTOP, 78),
                 rc::LText("Console &Speed:", IDC_STATIC, 7, 41, 64, 8),
                 rc::ComboBox(IDC_GENERAL_CONSOLE_SPEED, 75, 39, 70, 100),
                 rc::AutoCheckBox("&Bridge Only", IDC_GENERAL_BRIDGE_ONLY, 165, 40, 80, 10, WS_TABSTOP),
                 rc::LText("Router &Hardware Address:", IDC_STATIC, 7, 59, 90, 8),
                 rc::EditText(IDC_GENERAL_HARDWARE_ADDRESS, 100, 57, 100, 13, WS_TABSTOP),
                 rc::GroupBox("In-Band Management", IDC_STATIC, 7, 78, 246, 72),
                 rc::LText("IP &Address:", IDC_STATIC, 15, 94, 70, 8),
                 rc::EditText(IDC_GENERAL_IP_ADDRESS, 90, 92, 80, 13, WS_TABSTOP),
                 rc::LText("IP &Mask:", IDC_STATIC, 15, 112, 70, 8),
                 rc::EditText(IDC_GENERAL_IP_MASK, 90, 110, 80, 13, WS_TABSTOP),
                 rc::LText("Default &Gateway:", IDC_STATIC, 15, 130, 70, 8),
                 rc::EditText(IDC_GENERAL_GATEWAY, 90, 128, 80, 13, WS_TABSTOP),
                 rc::LText("&Interface:", IDC_GENERAL_INTERFACE_LABEL, 180, 94, 36, 8),
                 rc::EditText(IDC_GENERAL_INTERFACE, 218, 92, 26, 13, ES_AUTOHSCROLL | WS_TABSTOP, 3),
             }));
    // Front and Back form one radio group. WS_GROUP on Front starts it and WS_GROUP on the
    // out-of-band group box closes it, so an exchange over IDC_HUB_FRONT reads 0 for Front and 1
    // for Back. IDC_HUB_INTERFACE is a static text that starts empty.
    dialogs.push_back(
        Page(IDD_SYSTEM_HUB, "Hub", 170,
             {
                 rc::AutoCheckBox("Hub &Member", IDC_HUB_MEMBER, 7, 7, 80, 10, WS_TABSTOP),
                 rc::GroupBox("HUB Set Up", IDC_HUB_SETUP_GROUP, 7, 22, 246, 76),
                 rc::LText("Hub &Type:", IDC_HUB_TYPE_LABEL, 15, 38, 70, 8),
                 rc::ComboBox(IDC_HUB_TYPE, 90, 36, 100, 80),
                 rc::LText("Interface:", IDC_HUB_INTERFACE_LABEL, 15, 56, 70, 8),
                 rc::LText("", IDC_HUB_INTERFACE, 90, 56, 30, 8),
                 rc::LText("Connector Position:", IDC_HUB_CONNECTOR_LABEL, 15, 76, 70, 8),
                 rc::AutoRadioButton("&Front", IDC_HUB_FRONT, 90, 75, 40, 10, WS_GROUP | WS_TABSTOP),
                 rc::AutoRadioButton("B&ack", IDC_HUB_BACK, 140, 75, 40, 10),
                 rc::GroupBox("Out-Of-Band Management", IDC_HUB_OUT_OF_BAND_GROUP, 7, 106, 246, 36, WS_GROUP),
                 rc::LText("A&ddress:", IDC_HUB_ADDRESS_LABEL, 15, 122, 70, 8),
                 rc::EditText(IDC_HUB_ADDRESS, 90, 120, 80, 13, WS_TABSTOP),
             }));
    // Every control with its own ID here except the Updates Enabled box is listed in the time
    // page's kTimeControls. The + and - radios form a group that the hours edit's WS_GROUP closes,
    // giving the page's sign index 0 for plus and 1 for minus.
    dialogs.push_back(
        Page(IDD_SYSTEM_TIME, "System Time", 170,
             {
                 rc::AutoCheckBox("&Updates Enabled", IDC_TIME_UPDATES_ENABLED, 7, 7, 90, 10, WS_TABSTOP),
                 rc::GroupBox("Update Time Information", IDC_TIME_UPDATE_GROUP, 7, 22, 246, 58),
                 rc::LText("IP Address of Time &Host:", IDC_TIME_HOST_LABEL, 15, 38, 90, 8),
                 rc::EditText(IDC_TIME_HOST, 110, 36, 80, 13, WS_TABSTOP),
                 rc::LText("Update &Interval:", IDC_TIME_INTERVAL_LABEL, 15, 58, 90, 8),
                 rc::ComboBox(IDC_TIME_INTERVAL, 110, 56, 80, 80),
                 rc::GroupBox("Time Offset From GMT", IDC_TIME_OFFSET_GROUP, 7, 88, 246, 40),
                 rc::AutoRadioButton("+", IDC_TIME_PLUS, 15, 106, 22, 10, WS_GROUP | WS_TABSTOP),
                 rc::AutoRadioButton("-", IDC_TIME_MINUS, 40, 106, 22, 10),
                 rc::EditText(IDC_TIME_HOURS, 70, 104, 20, 13, ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP),
                 rc::CText(":", IDC_TIME_COLON, 92, 106, 6, 8),
                 rc::EditText(IDC_TIME_MINUTES, 100, 104, 20, 13, ES_AUTOHSCROLL | WS_TABSTOP),
             }));
    // A list of server addresses with New Address and Delete beside it. The Server Address label
    // and edit under the buttons have their own IDs, while the hops and retry timer labels share
    // IDC_STATIC.
    dialogs.push_back(Page(IDD_SYSTEM_BOOTP_RELAY, "BOOTP Relay", 170,
                           {
                               rc::AutoCheckBox("&Enabled", IDC_RELAY_ENABLED, 7, 7, 80, 10, WS_TABSTOP),
                               rc::LText("Maximum &Hops:", IDC_STATIC, 7, 25, 60, 8),
                               rc::EditText(IDC_RELAY_HOPS, 70, 23, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP),
                               rc::LText("&Retry Timer:", IDC_STATIC, 130, 25, 50, 8),
                               rc::EditText(IDC_RELAY_RETRY, 185, 23, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP),
                               rc::GroupBox("Address Of Servers", IDC_STATIC, 7, 44, 246, 116),
                               rc::ListBox(IDC_RELAY_LIST, 15, 58, 120, 94, kList),
                               rc::PushButton("&New Address", IDC_RELAY_NEW, 145, 58, 60, 14),
                               rc::PushButton("&Delete", IDC_RELAY_DELETE, 145, 76, 60, 14),
                               rc::LText("&Server Address:", IDC_RELAY_ADDRESS_LABEL, 145, 100, 80, 8),
                               rc::EditText(IDC_RELAY_ADDRESS, 145, 111, 80, 13, WS_TABSTOP),
                           }));
    // The five access radios form one group, started by Traps Only and closed by the WS_GROUP on
    // the Trap Host box. A radio group's indexes follow template order, so Traps Only is 0 and
    // Traps, Gets And Sets is 4.
    dialogs.push_back(Page(
        IDD_SYSTEM_SNMP, "SNMP", 196,
        {
            rc::AutoCheckBox("&Enabled", IDC_SNMP_ENABLED, 7, 7, 80, 10, WS_TABSTOP),
            rc::GroupBox("Communities", IDC_STATIC, 7, 20, 246, 94),
            rc::ListBox(IDC_SNMP_COMMUNITIES, 15, 32, 90, 74, kList | WS_HSCROLL),
            rc::PushButton("New &Community", IDC_SNMP_NEW_COMMUNITY, 112, 32, 60, 14),
            rc::PushButton("&Delete", IDC_SNMP_DELETE_COMMUNITY, 112, 50, 60, 14),
            rc::LText("&Name:", IDC_SNMP_NAME_LABEL, 180, 32, 60, 8),
            rc::EditText(IDC_SNMP_NAME, 180, 42, 66, 12, ES_AUTOHSCROLL | WS_TABSTOP, 31),
            rc::LText("Access ...", IDC_SNMP_ACCESS_LABEL, 112, 68, 60, 8),
            rc::AutoRadioButton("Traps Only", IDC_SNMP_TRAPS_ONLY, 112, 78, 66, 10, WS_GROUP | WS_TABSTOP),
            rc::AutoRadioButton("Gets Only", IDC_SNMP_GETS_ONLY, 180, 78, 66, 10),
            rc::AutoRadioButton("Traps And Gets", IDC_SNMP_TRAPS_AND_GETS, 112, 89, 66, 10),
            rc::AutoRadioButton("Gets And Sets", IDC_SNMP_GETS_AND_SETS, 180, 89, 66, 10),
            rc::AutoRadioButton("Traps, Gets And Sets", IDC_SNMP_TRAPS_GETS_AND_SETS, 112, 100, 90, 10),
            rc::GroupBox("Trap Host IP Addresses", IDC_STATIC, 7, 118, 246, 72, WS_GROUP),
            rc::ListBox(IDC_SNMP_ADDRESSES, 15, 130, 90, 54, kList),
            rc::PushButton("New &Address", IDC_SNMP_NEW_ADDRESS, 112, 130, 60, 14),
            rc::PushButton("De&lete", IDC_SNMP_DELETE_ADDRESS, 112, 148, 60, 14),
            rc::LText("&IP Address:", IDC_SNMP_ADDRESS_LABEL, 180, 130, 60, 8),
            rc::EditText(IDC_SNMP_ADDRESS, 180, 140, 66, 13, WS_TABSTOP),
            rc::LText("IP &Mask:", IDC_SNMP_MASK_LABEL, 180, 158, 60, 8),
            rc::EditText(IDC_SNMP_MASK, 180, 168, 66, 13, WS_TABSTOP),
        }));
    // The three permission radios run Monitor 0, Operator 1 and Administrator 2, and the WS_GROUP
    // on the Password label ends their group. Password and Verify show masked characters.
    dialogs.push_back(Page(
        IDD_SYSTEM_USERS, "Users", 180,
        {
            rc::GroupBox("Permitted Users", IDC_STATIC, 7, 7, 110, 150),
            rc::ListBox(IDC_USER_LIST, 15, 20, 94, 100, kList),
            rc::PushButton("&New User", IDC_USER_NEW, 15, 126, 45, 14),
            rc::PushButton("&Delete", IDC_USER_DELETE, 64, 126, 45, 14),
            rc::GroupBox("User Information", IDC_USER_INFORMATION_GROUP, 123, 7, 130, 150),
            rc::LText("N&ame:", IDC_USER_NAME_LABEL, 131, 22, 40, 8),
            rc::EditText(IDC_USER_NAME, 175, 20, 70, 12, ES_AUTOHSCROLL | WS_TABSTOP, 8),
            rc::LText("Permission ...", IDC_USER_PERMISSION_LABEL, 131, 40, 80, 8),
            rc::AutoRadioButton("&Monitor", IDC_USER_MONITOR, 131, 52, 80, 10, WS_GROUP | WS_TABSTOP),
            rc::AutoRadioButton("&Operator", IDC_USER_OPERATOR, 131, 64, 80, 10),
            rc::AutoRadioButton("Adm&inistrator", IDC_USER_ADMINISTRATOR, 131, 76, 80, 10),
            rc::LText("&Password:", IDC_USER_PASSWORD_LABEL, 131, 98, 40, 8, WS_GROUP),
            rc::EditText(IDC_USER_PASSWORD, 175, 96, 70, 12, ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, 8),
            rc::LText("&Verify:", IDC_USER_VERIFY_LABEL, 131, 116, 40, 8),
            rc::EditText(IDC_USER_VERIFY, 175, 114, 70, 12, ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, 8),
            rc::AutoCheckBox("Enable &Console Login", IDC_USER_CONSOLE_LOGIN, 7, 163, 100, 10, WS_TABSTOP),
        }));
    // A report-style list view with single selection, a header that does not sort and owner-drawn
    // rows of fixed height. The centred message about no BOOTP-loadable interfaces lies inside the
    // list's area, at y 60 within its 7 to 89 span.
    dialogs.push_back(
        Page(IDD_SYSTEM_EASYSTART, "BOOTP EasyStart", 180,
             {
                 rc::Control("", IDC_EASYSTART_LIST, WC_LISTVIEW,
                             LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | LVS_OWNERDRAWFIXED | WS_BORDER |
                                 WS_TABSTOP,
                             7, 7, 246, 82),
                 rc::LText("&Description:", IDC_STATIC, 7, 94, 60, 8),
                 rc::EditText(IDC_EASYSTART_DESCRIPTION, 7, 104, 246, 30,
                              ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP),
                 rc::GroupBox("Remote Load Information", IDC_EASYSTART_GROUP, 7, 138, 246, 34),
                 rc::AutoCheckBox("&Enable", IDC_EASYSTART_ENABLE, 15, 154, 50, 10, WS_TABSTOP),
                 rc::LText("IP &Address:", IDC_EASYSTART_ADDRESS_LABEL, 80, 155, 45, 8),
                 rc::EditText(IDC_EASYSTART_ADDRESS, 130, 152, 80, 13, WS_TABSTOP),
                 rc::CText("There are no interfaces that support BOOTP loading", IDC_EASYSTART_NONE, 7, 60,
                           246, 10),
             }));
    // The tallest page, at 198 units. The File Type edit is read-only, and the Add Dump and Add
    // Boot buttons sit side by side with Delete spanning both beneath them.
    dialogs.push_back(
        Page(IDD_SYSTEM_DUMP_FILES, "Dump/Boot Files", 198,
             {
                 rc::AutoCheckBox("Enable &Dumping", IDC_DUMP_ENABLED, 7, 7, 90, 10, WS_TABSTOP),
                 rc::AutoCheckBox("Make Filename &Unique", IDC_DUMP_UNIQUE, 120, 7, 100, 10, WS_TABSTOP),
                 rc::GroupBox("Interface Dump Address", IDC_STATIC, 7, 20, 246, 50),
                 rc::LText("&Interface:", IDC_STATIC, 15, 34, 40, 8),
                 rc::ComboBox(IDC_DUMP_INTERFACE, 58, 32, 72, 80),
                 rc::AutoCheckBox("Enable Dumping on interface", IDC_DUMP_INTERFACE_ENABLED, 138, 33, 112, 10,
                                  WS_TABSTOP),
                 rc::LText("IP Address:", IDC_DUMP_IP_ADDRESS_LABEL, 15, 52, 40, 8),
                 rc::EditText(IDC_DUMP_IP_ADDRESS, 58, 50, 72, 13, WS_TABSTOP),
                 rc::LText("IP Mask:", IDC_DUMP_IP_MASK_LABEL, 138, 52, 34, 8),
                 rc::EditText(IDC_DUMP_IP_MASK, 174, 50, 72, 13, WS_TABSTOP),
                 rc::GroupBox("Dump and Boot Files", IDC_STATIC, 7, 74, 246, 120),
                 rc::ListBox(IDC_DUMP_LIST, 15, 86, 82, 70, kList),
                 rc::PushButton("&Add Dump", IDC_DUMP_ADD_DUMP, 15, 158, 40, 14),
                 rc::PushButton("Add &Boot", IDC_DUMP_ADD_BOOT, 57, 158, 40, 14),
                 rc::PushButton("&Delete", IDC_DUMP_DELETE, 15, 175, 82, 14),
                 rc::LText("File Type:", IDC_DUMP_FILE_TYPE_LABEL, 105, 88, 58, 8),
                 rc::EditText(IDC_DUMP_FILE_TYPE, 165, 86, 80, 12, ES_READONLY),
                 rc::LText("&Name:", IDC_DUMP_NAME_LABEL, 105, 104, 58, 8),
                 rc::EditText(IDC_DUMP_NAME, 165, 102, 80, 12, ES_AUTOHSCROLL | WS_TABSTOP),
                 rc::LText("&Host Address:", IDC_DUMP_HOST_LABEL, 105, 120, 58, 8),
                 rc::EditText(IDC_DUMP_HOST, 165, 118, 80, 13, WS_TABSTOP),
                 rc::LText("&Gateway Address:", IDC_DUMP_GATEWAY_LABEL, 105, 137, 58, 8),
                 rc::EditText(IDC_DUMP_GATEWAY, 165, 135, 80, 13, WS_TABSTOP),
                 rc::LText("&Filename:", IDC_DUMP_FILE_NAME_LABEL, 105, 154, 58, 8),
                 rc::EditText(IDC_DUMP_FILE_NAME, 165, 152, 80, 12, ES_AUTOHSCROLL | WS_TABSTOP, 80),
                 rc::LText("&TFTP Timeout:", IDC_DUMP_TIMEOUT_LABEL, 105, 170, 58, 8),
                 rc::EditText(IDC_DUMP_TIMEOUT, 165, 168, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP),
             }));
    // Returned into the static in EnsureSystemResources, which calls this only once.
    return dialogs;
}

// A function-local static built on first use, so the mutex exists before any caller locks it,
// whatever order other files' statics are initialised in.
std::mutex& ModuleMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

// Registers the page templates and texts as one resource module the first time it runs; later
// calls only take and release the lock. The lock covers both the check and the creation of the
// module, so two threads cannot both create it.
void EnsureSystemResources()
{
    std::lock_guard lock(ModuleMutex());
    // Built once, on the first call. The template vector and kStrings both have static storage, so
    // they outlive every use the module makes of them.
    static const std::vector<DialogResource> dialogs = MakeDialogs();
    static std::unique_ptr<CResourceModule> module;
    // The module is named "AMBRELSYSTEM"; it is created on the first call and kept for the life of
    // the program.
    if (!module)
        module = std::make_unique<CResourceModule>(
            "AMBRELSYSTEM", AFX_RESOURCE_TABLES{.strings = kStrings, .dialogs = dialogs});
}

// Loads one of the texts above by ID. Registration runs first so that the lookup can find the ID,
// which lets callers use this without calling EnsureSystemResources themselves.
CString SystemString(UINT nID)
{
    EnsureSystemResources();
    CString text;
    text.LoadString(nID);
    return text;
}
