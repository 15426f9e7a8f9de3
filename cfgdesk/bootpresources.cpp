// Resources of the host's BOOTP table editor: its texts, the BOOTP Details
// dialog and the two state images of the table's rows.
#include "cfgdesk/bootpresource.h"
#include "platform/ui/ui.h"

namespace
{
// Texts the BOOTP editor loads by id. The document shows the NO_REGISTRY text when the registry
// gives no install path and the OPEN_FAILED text when the file cannot be read. OnNewDocument
// appends INI_NAME to the install path. The view's kColumns loads the six column titles in this
// order, and its DeleteEntry asks DELETE_ROW before removing a row.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_BOOTP_NO_REGISTRY,
     "Unable to automatically load the default bootp.ini file. Registry information specifying the bootp.ini "
     "file "
     "location is missing. Re-install the BOOTP/TFTP server component or  Orrindel kit."},
    {IDS_BOOTP_OPEN_FAILED,
     "An error has occurred whilst trying to open the specified file. Either the file does "
     "not exist or could not be opened, or the file is not the current Bootp format."},
    {IDS_BOOTP_COLUMN_HARDWARE, "Hardware Address"},
    {IDS_BOOTP_COLUMN_IP, "IP Address"},
    {IDS_BOOTP_COLUMN_SUBNET, "Subnet"},
    {IDS_BOOTP_COLUMN_HOST, "Host Name"},
    {IDS_BOOTP_COLUMN_REQUEST, "Request File"},
    {IDS_BOOTP_COLUMN_LOAD, "Load File"},
    {IDS_BOOTP_IP_EXISTS,
     "IP Address already exists.\r\nThis entry will be interpreted as an additional interface on the client "
     "with "
     "the matching\r\nIP Adrdress which will cause the Subnet, Client Name, Request File and Load "
     "File\r\nvalues to "
     "change to match those of the existing IP Address.\r\nDo you wish to use this IP Address?"},
    {IDS_BOOTP_HARDWARE_EXISTS,
     "This hardware address already exists. Please enter a unique hardware address."},
    {IDS_BOOTP_DELETE_ROW, "Delete the selected row?"},
    {IDS_BOOTP_INI_NAME, "Bootp.ini"},
};

// The BOOTP Details dialog is 280 by 150 dialog units. Its six label and edit pairs sit 17 units
// apart, and each edit starts 2 units above its label so the two line up. Each label comes just
// before its edit, so pressing the label's & letter moves focus to that edit. Browse sits beside
// Load File, and OK is the default button.
const DialogResource kDialogs[] = {
    {IDD_BOOTP_DETAILS,
     nullptr,
     "BOOTP Details",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     280,
     150,
     "MS Sans Serif",
     8,
     {
         rc::LText("Hard&ware Address:", IDC_STATIC, 8, 10, 70, 8),
         rc::EditText(IDC_BOOTP_HARDWARE_ADDRESS, 84, 8, 110, 13, WS_TABSTOP),
         rc::LText("IP &Address:", IDC_STATIC, 8, 27, 70, 8),
         rc::EditText(IDC_BOOTP_IP_ADDRESS, 84, 25, 90, 13, WS_TABSTOP),
         rc::LText("Subnet &Mask:", IDC_STATIC, 8, 44, 70, 8),
         rc::EditText(IDC_BOOTP_SUBNET_MASK, 84, 42, 90, 13, WS_TABSTOP),
         rc::LText("Client &Name:", IDC_STATIC, 8, 61, 70, 8),
         rc::EditText(IDC_BOOTP_HOST_NAME, 84, 59, 130, 13, ES_AUTOHSCROLL | WS_TABSTOP),
         rc::LText("&Request File:", IDC_STATIC, 8, 78, 70, 8),
         rc::EditText(IDC_BOOTP_REQUEST_FILE, 84, 76, 130, 13, ES_AUTOHSCROLL | WS_TABSTOP),
         rc::LText("&Load File:", IDC_STATIC, 8, 95, 70, 8),
         rc::EditText(IDC_BOOTP_LOAD_FILE, 84, 93, 130, 13, ES_AUTOHSCROLL | WS_TABSTOP),
         rc::PushButton("&Browse...", IDC_BOOTP_BROWSE, 220, 92, 52, 14, WS_TABSTOP),
         rc::DefPushButton("&OK", IDOK, 112, 128, 50, 14, WS_TABSTOP),
         rc::PushButton("&Cancel", IDCANCEL, 166, 128, 50, 14, WS_TABSTOP),
         rc::PushButton("&Help", ID_HELP, 220, 128, 50, 14, WS_TABSTOP),
     }},
};

// The two state images of the rows: the first for an entry of the plug-in
// (grey), the second for an entry made here (green). Red is the mask colour.
const char* const kStateImages[] = {
    "32 16 4 1",
    "r c #FF0000",
    "g c #808080",
    "G c #30A040",
    ". c #000000",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrr..........rrrrrr..........rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr.gggggggg.rrrrrr.GGGGGGGG.rrr",
    "rrr..........rrrrrr..........rrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr",
};

// This ties IDB_BOOTP_STATE_IMAGES to the images above. The view's SetupColumns cuts it into
// 16-pixel-wide images with red as the mask, so StateImage's indexes 1 and 2 pick the grey and the
// green image.
const BitmapResource kBitmaps[] = {{IDB_BOOTP_STATE_IMAGES, nullptr, kStateImages}};

// Everything above sits in an anonymous namespace and is invisible to other files. The strings,
// the dialog and the bitmap reach the rest of the editor only through this module object, which
// lasts for the whole run.
CResourceModule g_bootpResources("cfgdesk bootp",
                                 {.strings = kStrings, .dialogs = kDialogs, .bitmaps = kBitmaps});
} // namespace
