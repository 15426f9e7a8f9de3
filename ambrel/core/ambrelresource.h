// Resource ids of the plug-in: document templates, menus, strings, the tools
// tool bar, and the command ids its menus carry.
#pragma once

#include "platform/ui/uiresources.h"

// Document templates (string, menu, accelerators and icon of the same id).
#define IDR_SUMMARY 3602
#define IDR_ROUTER_505 3603
#define IDR_ROUTER_506 3604
#define IDR_ROUTER_507 3605
#define IDR_ROUTER_508 3606
#define IDR_ROUTER_503 3607
#define IDR_ROUTER_502 3608
#define IDR_ROUTER_504 3609
#define IDR_ROUTER_509 3610
#define IDR_ROUTER_510 3619

// The tools tool bar and menu merged into the host.
#define IDR_TOOLS_TOOLBAR 3612
#define IDR_TOOLS_MENU 3613

// Strings.
#define IDS_NOT_SAVED 3615
#define IDS_CONFIRM_RESET 3616
#define IDS_RESET_BRIDGING 3617
#define IDS_RESET_PHASE_IV 3618
#define IDS_RESET_IPX 3620
#define IDS_RESET_OSI 3621
#define IDS_RESET_SYSTEM 3622
#define IDS_DLL_VERSION 3631
#define IDS_VERSION_NOT_AVAILABLE 3632
#define IDS_RESET_IP 59394

// Commands of the host (handled there).
#define ID_HOST_NEW 40303
#define ID_HOST_COPY 40301
#define ID_HOST_DELETE 40302
#define ID_HOST_MODIFY_CONFIGURATION 40305
#define ID_HOST_MODIFY_SOFTWARE 40306
#define ID_HOST_CLOSE_ROUTER 40307
#define ID_HOST_TOOLS_TOOLBAR 40309
#define ID_HOST_RENAME_CONFIGURATION 40310
#define ID_HOST_RENAME_ROUTER 40311
#define ID_HOST_USE_BOOTP 40312

// Commands of the plug-in.
#define ID_ROUTER_TELNET 43602
#define ID_ROUTER_PING 43603
#define ID_ROUTER_SAVE_AS 43606
#define ID_LOAD_OPTIONS 43607
#define ID_ROUTER_ESCAPE 43609
#define ID_LOAD_ROUTER 43611
#define ID_ROUTER_TEMPLATE 43613
#define ID_RESET_IP 43614
#define ID_RESET_SYSTEM 43615
#define ID_RESET_BRIDGING 43616
#define ID_RESET_IPX 43617
#define ID_RESET_PHASE_IV 43618
#define ID_RESET_OSI 43619

// The plug-in's resource module: its instance handle, and moving it to the
// head of the chain so that its resources are found first. Both do nothing
// useful before the plug-in's entry has created the module.
HINSTANCE AmbrelResourceHandle();
// FALSE when the module does not exist (yet).
BOOL MoveAmbrelResourcesToFront();
// Creates the module (joining the chain); the plug-in's entry does this once.
void CreateAmbrelResources();
// Leaves the chain (the plug-in's exit).
void DestroyAmbrelResources();
