// Identifiers of the application framework: the standard commands (File,
// Edit, View, Window, Help), the status-bar indicators, the control-bar and
// pane window ids, and the framework's own string resources. Programs use
// them in their menus, tool bars and accelerators; the framework's handlers
// answer them.
#pragma once

// ---- File
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE2 0xE111
#define ID_FILE_MRU_FILE3 0xE112
#define ID_FILE_MRU_FILE4 0xE113
#define ID_FILE_MRU_FILE16 0xE11F
#define ID_FILE_MRU_FIRST ID_FILE_MRU_FILE1
#define ID_FILE_MRU_LAST ID_FILE_MRU_FILE16

// ---- Edit
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_REPEAT 0xE128
#define ID_EDIT_REPLACE 0xE129
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C

// ---- Window
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_WINDOW_SPLIT 0xE135
// The entries of the open windows that the Window menu lists.
#define AFX_IDM_FIRST_MDICHILD 0xFF00

// ---- Application and help (ID_HELP_* are in wnd.h)
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151

// ---- View
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801

// ---- Status-bar indicators and the separator of tool and status bars
#define ID_SEPARATOR 0
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705

// ---- Child window ids of frames
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_MDICLIENT 0xEA00

// ---- The framework's strings (a program's string table may replace them)
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_UNTITLED 0xE002
#define AFX_IDS_ALLFILTER 0xE003
#define AFX_IDS_OPENFILE 0xE004
#define AFX_IDS_SAVEFILE 0xE005
#define AFX_IDS_PRINTONPORT 0xE006
#define AFX_IDS_PREVIEWPAGEDESC 0xE007
#define AFX_IDP_ASK_TO_SAVE 0xE010
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xE011
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xE012
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xE013
#define AFX_IDP_FAILED_TO_START_PRINT 0xE014
#define AFX_IDP_INVALID_FILENAME 0xE015
#define AFX_IDP_NO_PRINTER 0xE016
