// Resource ids of oidbuild.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_OIDBUILD_DIALOG 102
#define IDC_COMPILE 1000
#define IDC_RESULT 1001
#define IDC_ABOUT_VERSION 1002

// The About item of the window menu (a WM_SYSCOMMAND id).
#define IDM_ABOUTBOX 0x0010
