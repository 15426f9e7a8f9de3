/*
 * Defines in code, rather than in a resource script, the strings, menus, bitmaps, tool bars and
 * dialogs the CONTROLS tests load, and registers them all under the module name "controls_tests".
 * Each bitmap is an XPM strip that MakeStrip builds from the header's colours, so a test can tell
 * which image a button shows by its pixel colour. Tables are matched by identifier: the plug-in
 * menus, bitmaps and tool bars share IDR_ values. Everything is built during static initialisation
 * in declaration order, so the strips exist before kBitmaps takes their pointers, and the tables
 * exist before g_resources is constructed.
 */
#include "controls/tests/test_resources.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace
{
// Each text is the status-bar prompt, then after "\n" the tool tip, as MFC command strings are
// split. ID_PLUGIN_TELNET repeats the host's Telnet text, and ID_PLUGIN_OPTIONS and
// ID_PLUGIN_TELNET_AGAIN have no string.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDR_HOST, "Router Host"},
    {ID_HOST_OPEN, "Open a configuration\nOpen"},
    {ID_HOST_EXIT, "Quit the program\nExit"},
    {ID_HOST_TELNET, "Telnet to the router\nTelnet"},
    {ID_HOST_PING, "Ping the router\nPing"},
    {ID_PLUGIN_TELNET, "Telnet to the router\nTelnet"},
    {ID_PLUGIN_LOAD, "Load the configuration\nLoad"},
    {ID_PLUGIN_SUMMARY, "Show the summary\nSummary"},
    {ID_PLUGIN_PING, "Ping the router\nPing"},
};

// IDR_PLUGIN_SECOND's only item, ID_PLUGIN_TELNET_AGAIN, has no string in kStrings.
const MenuResource kMenus[] = {
    {IDR_HOST,
     nullptr,
     {rc::Popup("&File", {rc::MenuItem("&Open...\tCtrl+O", ID_HOST_OPEN), rc::Separator(),
                          rc::MenuItem("E&xit", ID_HOST_EXIT)}),
      rc::Popup("&Router", {rc::MenuItem("&Telnet", ID_HOST_TELNET)})}},
    // The host's "&Router" popup with two new commands and one the host has.
    {IDR_PLUGIN,
     nullptr,
     {rc::Popup("&Router", {rc::MenuItem("&Load", ID_PLUGIN_LOAD), rc::MenuItem("&Telnet", ID_PLUGIN_TELNET),
                            rc::MenuItem("&Summary", ID_PLUGIN_SUMMARY)})}},
    {IDR_PLUGIN_SECOND, nullptr, {rc::Popup("&Router", {rc::MenuItem("&Telnet", ID_PLUGIN_TELNET_AGAIN)})}},
};

// An XPM of solid square images side by side, one colour each.
std::vector<const char*> MakeStrip(const std::vector<unsigned>& colours, int size)
{
    // The deque never relocates earlier elements on emplace_back, so the c_str pointers handed out
    // for earlier strips stay valid for the program's life; a vector here could reallocate and
    // leave them dangling.
    static std::deque<std::vector<std::string>> storage; // keeps the lines in place
    std::vector<std::string>& lines = storage.emplace_back();
    int width = size * static_cast<int>(colours.size());
    // The XPM header is "width height colours chars-per-pixel", e.g. "48 16 3 1" for the plug-in
    // strip.
    lines.push_back(std::to_string(width) + " " + std::to_string(size) + " " +
                    std::to_string(colours.size()) + " 1");
    for (size_t i = 0; i < colours.size(); ++i)
    {
        char line[32];
        // Colour i gets the letter 'a'+i, so COLOUR_PLUGIN_LOAD at index 1 gives "b c #FF8000";
        // %06X keeps leading zeros, as in #000080.
        std::snprintf(line, sizeof line, "%c c #%06X", static_cast<char>('a' + i), colours[i]);
        lines.push_back(line);
    }
    // One row holds each colour's letter size times, so image i fills columns i*size to
    // (i+1)*size-1; repeating it size times makes each image a solid square.
    std::string row;
    for (size_t i = 0; i < colours.size(); ++i)
        row += std::string(static_cast<size_t>(size), static_cast<char>('a' + i));
    for (int y = 0; y < size; ++y)
        lines.push_back(row);
    // The pointers are taken only after every line is pushed, because a later push_back could move
    // the strings and change their c_str.
    std::vector<const char*> pointers;
    for (const std::string& line : lines)
        pointers.push_back(line.c_str());
    return pointers;
}

// 16 matches the 16 by 16 button size in kToolBars.
const std::vector<const char*> kHostStrip = MakeStrip({COLOUR_HOST_OPEN, COLOUR_HOST_TELNET}, 16);
// The plug-in's images, in button order: Telnet, Load, Summary.
const std::vector<const char*> kPluginStrip =
    MakeStrip({COLOUR_PLUGIN_TELNET, COLOUR_PLUGIN_LOAD, COLOUR_PLUGIN_SUMMARY}, 16);
// Each toggle look is a single 24 by 24 square of its own colour.
const std::vector<const char*> kToggleU = MakeStrip({COLOUR_TOGGLE_U}, TOGGLE_SIZE);
const std::vector<const char*> kToggleD = MakeStrip({COLOUR_TOGGLE_D}, TOGGLE_SIZE);
const std::vector<const char*> kToggleF = MakeStrip({COLOUR_TOGGLE_F}, TOGGLE_SIZE);
const std::vector<const char*> kToggleX = MakeStrip({COLOUR_TOGGLE_X}, TOGGLE_SIZE);
const std::vector<const char*> kToggleP = MakeStrip({COLOUR_TOGGLE_P}, TOGGLE_SIZE);

// IDR_PLUGIN_ALL_KNOWN reuses the plug-in strip, and IDR_PLUGIN_NO_BITMAP has no entry here. The
// named entries are the dialog buttons' captions, "TOGGLE" and "HALF", each followed by one letter
// per look; "NOTHING" has none.
const BitmapResource kBitmaps[] = {
    {IDR_HOST, nullptr, kHostStrip.data()},
    {IDR_PLUGIN, nullptr, kPluginStrip.data()},
    {IDR_PLUGIN_ALL_KNOWN, nullptr, kPluginStrip.data()},
    {0, "TOGGLEU", kToggleU.data()},
    {0, "TOGGLED", kToggleD.data()},
    {0, "TOGGLEF", kToggleF.data()},
    {0, "TOGGLEX", kToggleX.data()},
    {0, "TOGGLEP", kToggleP.data()},
    // A button with only the first three looks.
    {0, "HALFU", kToggleU.data()},
    {0, "HALFD", kToggleD.data()},
    {0, "HALFF", kToggleF.data()},
};

// Separators take no image, so IDR_HOST's two buttons use kHostStrip's two images and IDR_PLUGIN's
// three use the plug-in strip's three in order. IDR_PLUGIN_ALL_KNOWN has two buttons over that
// three-image strip.
const ToolBarResource kToolBars[] = {
    {IDR_HOST, nullptr, 16, 16, {ID_HOST_OPEN, ID_SEPARATOR, ID_HOST_TELNET}},
    // Telnet is the host's; a separator stands before Summary.
    {IDR_PLUGIN, nullptr, 16, 16, {ID_PLUGIN_TELNET, ID_PLUGIN_LOAD, ID_SEPARATOR, ID_PLUGIN_SUMMARY}},
    {IDR_PLUGIN_ALL_KNOWN, nullptr, 16, 16, {ID_PLUGIN_TELNET, ID_SEPARATOR, ID_PLUGIN_PING}},
    {IDR_PLUGIN_NO_BITMAP, nullptr, 16, 16, {ID_PLUGIN_LOAD}},
};

// Positions and sizes are in dialog units. The three owner-drawn buttons are told apart only by
// their captions.
const DialogResource kDialogs[] = {
    {IDD_CONTROLS,
     nullptr,
     "Controls",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     220,
     120,
     "MS Sans Serif",
     8,
     {
         rc::LText("&Name:", IDC_STATIC, 7, 9, 40, 8),
         rc::EditText(IDC_NAME, 50, 7, 100, 12, ES_AUTOHSCROLL),
         rc::ListBox(IDC_LIST, 7, 25, 100, 50, LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP),
         rc::Control("TOGGLE", IDC_TOGGLE, "BUTTON", BS_OWNERDRAW | WS_TABSTOP, 120, 25, 30, 30),
         rc::Control("HALF", IDC_HALF, "BUTTON", BS_OWNERDRAW | WS_TABSTOP, 160, 25, 30, 30),
         rc::Control("NOTHING", IDC_NOTHING, "BUTTON", BS_OWNERDRAW | WS_TABSTOP, 120, 60, 30, 30),
         rc::DefPushButton("OK", IDOK, 109, 99, 50, 14),
         rc::PushButton("Cancel", IDCANCEL, 163, 99, 50, 14),
     }},
    {IDD_ADDRESSES,
     nullptr,
     "Addresses",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     220,
     130,
     "MS Sans Serif",
     8,
     {
         rc::LText("&IP address:", IDC_STATIC, 7, 9, 50, 8),
         rc::EditText(IDC_IP, 70, 7, 80, 13, WS_TABSTOP),
         rc::LText("&Mask:", IDC_STATIC, 7, 26, 50, 8),
         rc::EditText(IDC_MASK, 70, 24, 80, 13, WS_TABSTOP),
         rc::LText("M&AC address:", IDC_STATIC, 7, 43, 50, 8),
         rc::EditText(IDC_MAC, 70, 41, 100, 13, WS_TABSTOP),
         rc::LText("&Decimal:", IDC_STATIC, 7, 60, 50, 8),
         rc::EditText(IDC_DEC, 70, 58, 40, 13, WS_TABSTOP),
         rc::LText("&Hexadecimal:", IDC_STATIC, 7, 77, 50, 8),
         rc::EditText(IDC_HEX, 70, 75, 40, 13, WS_TABSTOP),
         rc::EditText(IDC_OTHER, 120, 75, 40, 13, WS_TABSTOP),
         rc::DefPushButton("OK", IDOK, 55, 109, 50, 14),
         rc::PushButton("Cancel", IDCANCEL, 109, 109, 50, 14),
         rc::PushButton("&Help", IDHELP, 163, 109, 50, 14),
     }},
    {IDD_DRAGLIST,
     nullptr,
     "Drag list",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     240,
     150,
     "MS Sans Serif",
     8,
     {
         // The drag list subclasses it as it is: the template asks for the
         // owner-drawn report.
         rc::Control("", IDC_ROWS, WC_LISTVIEW,
                     LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | WS_BORDER | WS_TABSTOP, 7, 7, 226,
                     110),
         rc::EditText(IDC_BESIDE, 7, 125, 60, 13, WS_TABSTOP),
         rc::DefPushButton("OK", IDOK, 129, 129, 50, 14),
         rc::PushButton("Cancel", IDCANCEL, 183, 129, 50, 14),
     }},
};

// The designated initialisers name the fields in declaration order, so the field list must keep
// that order.
CResourceModule g_resources(
    "controls_tests",
    {.strings = kStrings, .dialogs = kDialogs, .menus = kMenus, .bitmaps = kBitmaps, .toolbars = kToolBars});
} // namespace
