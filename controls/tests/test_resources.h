// Resources of the CONTROLS tests: a host's and a plug-in's menus, tool bars
// and command strings, the controls dialog and the push button's bitmaps.
#pragma once

#include "platform/ui/ui.h"

// Menus and tool bars
#define IDR_HOST 100
#define IDR_PLUGIN 101
#define IDR_PLUGIN_ALL_KNOWN 102 // buttons the host has already
#define IDR_PLUGIN_NO_BITMAP 103 // a tool bar without its bitmap
#define IDR_PLUGIN_SECOND 104    // a second menu naming a host command
#define IDR_MISSING 199

// Host commands
#define ID_HOST_OPEN 200
#define ID_HOST_EXIT 201
#define ID_HOST_TELNET 202
#define ID_HOST_PING 203

// Plug-in commands
#define ID_PLUGIN_TELNET 1003
#define ID_PLUGIN_LOAD 1004
#define ID_PLUGIN_SUMMARY 1005
#define ID_PLUGIN_PING 1006
#define ID_PLUGIN_OPTIONS 1007
#define ID_PLUGIN_TELNET_AGAIN 1008

// The controls dialog
#define IDD_CONTROLS 300
#define IDC_NAME 301
#define IDC_LIST 302
#define IDC_TOGGLE 303
#define IDC_HALF 304
#define IDC_NOTHING 305

// The address edits dialog
#define IDD_ADDRESSES 310
#define IDC_IP 311
#define IDC_MASK 312
#define IDC_MAC 313
#define IDC_DEC 314
#define IDC_HEX 315
#define IDC_OTHER 316

// The drag list dialog
#define IDD_DRAGLIST 320
#define IDC_ROWS 321
#define IDC_BESIDE 322

// Colours of the test bitmaps (as #RRGGBB)
#define COLOUR_HOST_OPEN 0x800000
#define COLOUR_HOST_TELNET 0x008000
#define COLOUR_PLUGIN_TELNET 0x000080
#define COLOUR_PLUGIN_LOAD 0xFF8000
#define COLOUR_PLUGIN_SUMMARY 0x00FFFF
#define COLOUR_TOGGLE_U 0xFF0000
#define COLOUR_TOGGLE_D 0x00FF00
#define COLOUR_TOGGLE_F 0x0000FF
#define COLOUR_TOGGLE_X 0x808080
#define COLOUR_TOGGLE_P 0xFFFF00

// The size of the push button's bitmaps (pixels).
#define TOGGLE_SIZE 24
