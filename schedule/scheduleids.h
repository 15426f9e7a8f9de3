// The fixed identifiers of the schedule control library: the class ids of the
// control and its pages, the type library and the two interfaces, and the
// resource ids.
#pragma once

#include "platform/ipc/automation.h"

namespace schedule
{
// {6E1B3A40-5C2D-4F7A-9B61-2A8C4D0E5F11}
constexpr CLSID kControlClassId = {
    0x6E1B3A40, 0x5C2D, 0x4F7A, {0x9B, 0x61, 0x2A, 0x8C, 0x4D, 0x0E, 0x5F, 0x11}};
// {6E1B3A41-5C2D-4F7A-9B61-2A8C4D0E5F11}
constexpr CLSID kGeneralPageClassId = {
    0x6E1B3A41, 0x5C2D, 0x4F7A, {0x9B, 0x61, 0x2A, 0x8C, 0x4D, 0x0E, 0x5F, 0x11}};
// {6E1B3A42-5C2D-4F7A-9B61-2A8C4D0E5F11}
constexpr CLSID kIMTPageClassId = {
    0x6E1B3A42, 0x5C2D, 0x4F7A, {0x9B, 0x61, 0x2A, 0x8C, 0x4D, 0x0E, 0x5F, 0x11}};
// {6E1B3A43-5C2D-4F7A-9B61-2A8C4D0E5F11}
constexpr CLSID kCallBlockingPageClassId = {
    0x6E1B3A43, 0x5C2D, 0x4F7A, {0x9B, 0x61, 0x2A, 0x8C, 0x4D, 0x0E, 0x5F, 0x11}};
// {6E1B3A4F-5C2D-4F7A-9B61-2A8C4D0E5F11}
constexpr CLSID kTypeLibraryId = {
    0x6E1B3A4F, 0x5C2D, 0x4F7A, {0x9B, 0x61, 0x2A, 0x8C, 0x4D, 0x0E, 0x5F, 0x11}};
// {6E1B3A44-5C2D-4F7A-9B61-2A8C4D0E5F11}
constexpr IID kDispatchInterfaceId = {
    0x6E1B3A44, 0x5C2D, 0x4F7A, {0x9B, 0x61, 0x2A, 0x8C, 0x4D, 0x0E, 0x5F, 0x11}};
// {6E1B3A45-5C2D-4F7A-9B61-2A8C4D0E5F11}
constexpr IID kEventInterfaceId = {
    0x6E1B3A45, 0x5C2D, 0x4F7A, {0x9B, 0x61, 0x2A, 0x8C, 0x4D, 0x0E, 0x5F, 0x11}};

constexpr WORD kTypeLibraryMajor = 1;
constexpr WORD kTypeLibraryMinor = 0;
constexpr DWORD kTypeLibraryLanguage = 0x409;
// Set client site first, activate when visible, inside-out, cannot link
// inside, recompose on resize.
constexpr DWORD kControlMiscStatus = 0x20191;
} // namespace schedule

// Resources
#define IDS_SCHEDULE 1
#define IDS_SCHEDULE_PPG 2
#define IDS_IMT_PROFILE_PPG 3
#define IDS_CALLBLOCKING_PROFILE_PPG 4
#define IDS_SCHEDULE_PPG_CAPTION 100
#define IDB_SCHEDULE 1
#define IDD_ABOUTBOX_SCHEDULE 1
#define IDI_ABOUTDLL 1
#define IDD_PROPPAGE_SCHEDULE 100
#define IDD_PROPPAGE_IMT_PROFILE 101
#define IDD_PROPPAGE_CALLBLOCKING_PROFILE 102
#define IDC_PROFILE_COUNT 207
#define IDC_PROFILE_NAME 208
#define IDC_DEFAULT_TIMER 209
#define IDC_PROFILE_ACTION 210
#define IDC_CLEAR_ACTIVE_CALLS 211
#define IDC_BAND_COUNT 212

// Events of the control.
#define DISPID_CLICKBAND 1
#define DISPID_DBLCLICKBAND 2
#define DISPID_BANDCHANGED 3
