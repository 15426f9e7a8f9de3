// Resource identifiers of imagelister.
#pragma once

#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128
#define IDR_IMAGELTYPE 129

// File > Save As
#define ID_SAVEAS_TEXT 32771
#define ID_SAVEAS_SRAM 32772

// Strings
#define IDS_TEMPFILE_ERROR 61446
#define IDS_SRAM_NO_IMAGE 32800
#define IDS_SAVE_FAILED 32801
#define IDS_TRAILING_BYTES 32806

// About box
#define IDC_ABOUT_VERSION 1000
#define IDC_ABOUT_PURPOSE 1001
