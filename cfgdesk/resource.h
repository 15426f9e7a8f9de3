// Resource identifiers of the host program's windows.
#pragma once

// The main frame, its menu, tool bar and the templates' texts.
#define IDR_MAINFRAME 502
#define IDD_ABOUTBOX 516
#define IDD_USERNAME_PASSWORD 523
#define IDB_SPLASH 524
#define IDB_HALVORN_LOADED 525
#define IDB_HALVORN_NOT_LOADED 526
#define IDB_WENDLE_NOT_LOADED 527
#define IDB_WENDLE_LOADED 528
#define IDC_ABOUT_WENDLE 533
#define IDC_ABOUT_HALVORN 534
#define IDS_WENDLE_DLL_NAME 564
#define IDS_HALVORN_DLL_NAME 565

// Username and Password dialog
#define IDC_LOGIN_OK 301
#define IDC_LOGIN_PASSWORD 302
#define IDC_LOGIN_USERNAME 303

// Commands
#define ID_ROUTER_NEW 40303
#define ID_ROUTER_MODIFY 40305
#define ID_VIEW_TOOLS_TOOLBAR 40309
#define ID_BOOTP_VIEW 40313
#define ID_BOOTP_CLOSE 40314
#define ID_BOOTP_ADD 40315
#define ID_RELOGIN 40518
#define ID_INDICATOR_CLOCK 40525
#define ID_INDICATOR_COUNT 40526

// The tools tool bar's window id.
#define ID_TOOLS_TOOLBAR 59396
