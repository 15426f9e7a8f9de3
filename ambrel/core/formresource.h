// Resources of the router form, the configuration summary and the tools
// commands: form dialog 3617, the light and toggle bitmaps and their
// messages, in a resource module of their own.
#pragma once

#include "platform/ui/ui.h"

// The form of a router configuration and its controls.
#define IDD_ROUTER_FORM 3617
#define IDC_SYSTEM 3614
#define IDC_INTERFACES 3615
#define IDC_BRIDGING 3616
#define IDC_IP_ROUTING 3617
#define IDC_IPX 3618
#define IDC_PHASE_IV_OSI 3619
#define IDC_EXTRA 3620
#define IDC_LOAD 3621
#define IDC_SUMMARY 3622
#define IDC_LIGHT_SYSTEM 3623
#define IDC_LIGHT_INTERFACES 3624
#define IDC_LIGHT_BRIDGING 3625
#define IDC_LIGHT_IP 3626
#define IDC_LIGHT_IPX 3627
#define IDC_LIGHT_PHASE_IV_OSI 3628
#define IDC_PICTURE 3629
#define IDC_FORM_HELP 3630
#define IDC_WANTED_BRIDGING 3631
#define IDC_WANTED_IP 3632
#define IDC_WANTED_IPX 3633
#define IDC_WANTED_PHASE_IV_OSI 3634
#define IDC_LINE_BRIDGING 3635
#define IDC_LINE_IP 3636
#define IDC_LINE_IPX 3637
#define IDC_LINE_PHASE_IV_OSI 3638
#define IDC_FORM_CLOSE 40307
#define IDC_FORM_CANCEL 43609

// The frame of the router form.
#define IDR_ROUTER_FRAME 3611

// Bitmaps of the lights.
#define IDB_LIGHT_DONE 3615
#define IDB_LIGHT_NOT_DONE 3616

// Strings.
#define IDS_NO_SRAM_FILE 3624
#define IDS_GENERAL_INFORMATION 3625
#define IDS_HARDWARE_TYPE 3626
#define IDS_CONFIGURATION_NAME 3627
#define IDS_SOFTWARE_VERSION 3628
#define IDS_SOFTWARE_LICENCE 3629
#define IDS_PING_SUCCEEDED 3633
#define IDS_PING_TIMED_OUT 3634
#define IDS_ROUTER_UNREACHABLE 3635
#define IDS_TELNET_SCRIPT 3636
#define IDS_SAVE_SUMMARY_STATUS 43606

// The page setup dialog of the summary (margins and paper, in mm).
#define IDD_SUMMARY_PAGE_SETUP 3650
#define IDC_SETUP_LEFT 3651
#define IDC_SETUP_TOP 3652
#define IDC_SETUP_RIGHT 3653
#define IDC_SETUP_BOTTOM 3654
#define IDC_SETUP_WIDTH 3655
#define IDC_SETUP_HEIGHT 3656

// Creates the module (once); it joins the chain at its head.
void EnsureFormResources();
// A string of this module (not of another module with the same id).
CString FormString(UINT nID);
