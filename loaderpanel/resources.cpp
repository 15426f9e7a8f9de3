// The server panel's resources: its dialog, the About box and its strings.
#include "loaderpanel/resource.h"
#include "platform/ui/commandids.h"
#include "platform/ui/uiresources.h"

namespace
{
// IDS_LOAD_CLIENT_FAILED takes four strings: program, router, configuration and reason. It ends in
// CRLF, so StartLoadClient appends it as one whole log line.
const AFX_STRING_RESOURCE kStrings[] = {
    {AFX_IDS_APP_TITLE, "Orrindel BOOTP/TFTP Server"},
    {IDS_ABOUTBOX, "&About BOOTP Server"},
    {IDS_TFTP_FAILED,
     "TFTP Server failed to start. There may already be another server running in another process."},
    {IDS_BOOTP_FAILED, "BootP Server failed to start."},
    {IDS_LOAD_CLIENT_FAILED, "Could not start %s to complete the load of %s, %s: %s\r\n"},
};

// Sizes are in dialog units. The main dialog's three auto check boxes toggle themselves before
// their click handlers read them, and the log is a read-only multiline edit that AppendLog fills.
const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX,
     nullptr,
     "About BOOTP Server",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     0,
     0,
     220,
     62,
     "MS Sans Serif",
     8,
     {rc::LText("Orrindel BOOTP/TFTP Server", IDC_STATIC, 12, 10, 150, 8),
      rc::LText("Version 1.0", IDC_VERSION, 12, 22, 150, 8),
      rc::LText("Copyright Quellmark. All rights reserved.", IDC_STATIC, 12, 34, 150, 8),
      rc::DefPushButton("OK", IDOK, 166, 8, 46, 14)}},
    {IDD_LOADERPANEL_DIALOG,
     nullptr,
     "Orrindel BOOTP/TFTP Server",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME,
     0,
     0,
     320,
     200,
     "MS Sans Serif",
     8,
     {rc::AutoCheckBox("BOOTP Enabled", IDC_BOOTP_ENABLED, 8, 6, 80, 10),
      rc::AutoCheckBox("TFTP Enabled", IDC_TFTP_ENABLED, 96, 6, 80, 10),
      rc::AutoCheckBox("Log Discarded Requests", IDC_LOG_DISCARDED, 184, 6, 128, 10),
      rc::EditText(IDC_LOG, 8, 22, 304, 170,
                   ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_BORDER)}},
};

// Registers these string and dialog tables as the "loaderpanel" resources that LoadString and the
// dialog ids resolve against.
CResourceModule resources("loaderpanel", {.strings = kStrings, .dialogs = kDialogs});
} // namespace
