// The automation client's resources: its dialog, the About box and its
// strings. The texts that differ between the two builds come from the build's
// variant (commandtable.h).
#include "cmdlink/resource.h"
#include "platform/ui/commandids.h"
#include "platform/ui/uiresources.h"

namespace
{
// String table keyed by resource id. IDS_LOCKED is the text the LOCK command shows, and the telnet
// base name joins each extension to form the script, log and image file names the TELNET_IP
// command passes, for example USR_TELN plus .SCP.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_LOADING, "Loading Automation Application"},
    {IDS_CLOSING, "Closing Automation Application"},
    {IDS_LOCKED,
     "The Router Configurator application should now be running. \r\nClick OK to release the Router "
     "Configurator application or continue with further commands. "},
    {IDS_TELNET_SRAM_EXT, ".SRM"},
    {IDS_TELNET_BASE_NAME, "USR_TELN"},
    {IDS_TELNET_LOG_EXT, ".LOG"},
    {IDS_TELNET_SCRIPT_EXT, ".SCP"},
};

// Each entry gives the dialog id, caption, window style, position and size in dialog units, font
// and point size, then its controls. In the main dialog IDC_COMMAND_LINE holds the line a click on
// IDC_PARSE_AND_RUN runs, and the read-only IDC_CURRENT_ACTION shows the command being run. Exit
// uses IDOK, as the About box's button does.
const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX,
     nullptr,
     "About Cmdlink1",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     0,
     0,
     200,
     50,
     "MS Sans Serif",
     8,
     {rc::LText("", IDC_PROGRAM_NAME, 12, 10, 130, 8),
      rc::LText("Copyright Quellmark. All rights reserved.", IDC_STATIC, 12, 24, 130, 8),
      rc::DefPushButton("OK", IDOK, 146, 8, 46, 14)}},
    {IDD_CMDLINK_DIALOG,
     nullptr,
     "DOS Command Line Driver",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME,
     0,
     0,
     300,
     92,
     "MS Sans Serif",
     8,
     {rc::LText("Command Line Arguments Provided", IDC_STATIC, 8, 6, 200, 8),
      rc::EditText(IDC_COMMAND_LINE, 8, 16, 284, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
      rc::DefPushButton("PARSE  and RUN COMMAND LINE", IDC_PARSE_AND_RUN, 8, 36, 130, 14),
      rc::PushButton("Exit", IDOK, 246, 36, 46, 14), rc::LText("Current Action", IDC_STATIC, 8, 58, 200, 8),
      rc::EditText(IDC_CURRENT_ACTION, 8, 68, 284, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER)}},
};

// A namespace-scope object, so both tables are handed to CResourceModule under the name "cmdlink"
// during static initialization, before main runs.
CResourceModule resources("cmdlink", {.strings = kStrings, .dialogs = kDialogs});
} // namespace
