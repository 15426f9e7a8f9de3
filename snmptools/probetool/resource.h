// Resource ids of probetool.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_PROBETOOL_DIALOG 102
#define IDS_SOCKETS_INIT_FAILED 103
#define IDD_SET_VARIABLE 133

#define IDC_HOST 1000
#define IDC_COMMUNITY 1001
#define IDC_VARIABLE 1002
#define IDC_GET 1004
#define IDC_MIB_TREE 1006
#define IDC_OUTPUT 1010
#define IDC_SNMPV2 1016
#define IDC_WALK 1017
#define IDC_SUBID 1018
#define IDC_TYPE 1019
#define IDC_PORT 1020
#define IDC_INSTANCE 1021
#define IDC_SET 1022
#define IDC_SET_NAME 1023
#define IDC_SET_INTEGER 1024
#define IDC_SET_STRING 1025
#define IDC_SET_VALUE 1026
#define IDC_ABOUT_VERSION 1030

// The About item of the window menu (a WM_SYSCOMMAND id).
#define IDM_ABOUTBOX 0x0010
