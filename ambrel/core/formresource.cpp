// The router form's dialog template, the bitmaps of its lights and wanted
// toggles, and the texts of the form, the summary and the tools commands.
#include "ambrel/core/formresource.h"

#include <string>
#include <vector>

namespace
{
// The module's string table, keyed by the IDS_ values of formresource.h. The ping and reachability
// texts each hold one %s and are format strings. The summary status text follows the MFC
// prompt\ntooltip form.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_NO_SRAM_FILE, "Cannot open the SRAM Configuration\nFile. Contact your vendor for support."},
    {IDS_GENERAL_INFORMATION, "General Configuration Information :"},
    {IDS_HARDWARE_TYPE, "Hardware Type"},
    {IDS_CONFIGURATION_NAME, "Configuration Name"},
    {IDS_SOFTWARE_VERSION, "Software Version"},
    {IDS_SOFTWARE_LICENCE, "Software License"},
    {IDS_PING_SUCCEEDED, "Ping to Router with IP address %s was successful"},
    {IDS_PING_TIMED_OUT,
     "Ping to router with IP address %s timed out.  \r\nThis could be due to an incorrect IP "
     "address value or network reachability problems."},
    {IDS_ROUTER_UNREACHABLE,
     "Could not log onto router with IP address %s it does not seem to be reachable at "
     "this time.  \r\nThis could be due to an incorrect IP address value or network "
     "reachability problems."},
    {IDS_TELNET_SCRIPT, "USR_TELN.SCP"},
    {IDS_SAVE_SUMMARY_STATUS, "Saves the configuration summary to a file.\nSave Summary As"},
};

// The form: one row per part of the configuration, top to bottom System to
// Extra, with the wanted toggle in front of the optional protocols, the
// button, a connector and the light; the picture and the closing buttons on
// the right.
std::vector<DialogItem> FormItems()
{
    // Rows are 22 dialog units apart, starting at y = 18. For example, row 3 (IP Routing) sits at
    // 18 + 3 * 22 = 84.
    constexpr int kRowTop = 18;
    constexpr int kRowStep = 22;
    auto rowY = [](int row) { return kRowTop + row * kRowStep; };
    std::vector<DialogItem> items = {
        rc::LText("Wanted", IDC_STATIC, 6, 6, 28, 8),
        rc::LText("Done", IDC_STATIC, 140, 6, 24, 8),
        rc::PushButton("System", IDC_SYSTEM, 30, rowY(0), 90, 14),
        rc::PushButton("Interfaces", IDC_INTERFACES, 30, rowY(1), 90, 14),
        rc::PushButton("Bridging", IDC_BRIDGING, 30, rowY(2), 90, 14),
        rc::PushButton("IP Routing", IDC_IP_ROUTING, 30, rowY(3), 90, 14),
        rc::PushButton("IPX", IDC_IPX, 30, rowY(4), 90, 14),
        rc::PushButton("Vesk IV/V + OSI", IDC_PHASE_IV_OSI, 30, rowY(5), 90, 14),
        rc::PushButton("Extra", IDC_EXTRA, 30, rowY(6), 90, 14),
    };
    // The four optional protocols are rows 2 to 5, Bridging to Vesk IV/V + OSI. toggles[i] and
    // lines[i] belong to row 2 + i, so both arrays must keep the order of those buttons.
    const int toggles[] = {IDC_WANTED_BRIDGING, IDC_WANTED_IP, IDC_WANTED_IPX, IDC_WANTED_PHASE_IV_OSI};
    const int lines[] = {IDC_LINE_BRIDGING, IDC_LINE_IP, IDC_LINE_IPX, IDC_LINE_PHASE_IV_OSI};
    for (int i = 0; i < 4; ++i)
    {
        // The caption is the shared prefix of the five WANTED_BUTTON bitmap names in the table
        // below.
        items.push_back(
            rc::PushButton("WANTED_BUTTON", toggles[i], 8, rowY(2 + i) - 1, 15, 14, BS_OWNERDRAW));
        // Each connector is a 16-unit etched line at mid-row height (row top + 7). It runs from x
        // 122 to 138, between the button's right edge at 30 + 90 = 120 and the light column at
        // 140.
        items.push_back(rc::Control("", lines[i], "STATIC", SS_ETCHEDHORZ, 122, rowY(2 + i) + 7, 16, 1));
    }
    // The lights and the frames behind them.
    const int lights[] = {IDC_LIGHT_SYSTEM, IDC_LIGHT_INTERFACES, IDC_LIGHT_BRIDGING,
                          IDC_LIGHT_IP,     IDC_LIGHT_IPX,        IDC_LIGHT_PHASE_IV_OSI};
    // Six lights cover rows 0 to 5, so the Extra row has none.
    for (int i = 0; i < 6; ++i)
        items.push_back(rc::Control("", lights[i], "STATIC", SS_ETCHEDFRAME, 140, rowY(i) - 1, 16, 16));
    // This vertical line at x 122 joins the four connectors. It starts at row 2's middle, 69, and
    // is 3 * 22 + 1 = 67 units long, so it ends at 135, row 5's connector.
    items.push_back(
        rc::Control("", IDC_STATIC, "STATIC", SS_ETCHEDVERT, 122, rowY(2) + 7, 1, 3 * kRowStep + 1));
    // Rows 0 and 1 have no toggle, so their connectors start right at the button edge, x 120, and
    // run 18 units to the lights.
    items.push_back(rc::Control("", IDC_STATIC, "STATIC", SS_ETCHEDHORZ, 120, rowY(0) + 7, 18, 1));
    items.push_back(rc::Control("", IDC_STATIC, "STATIC", SS_ETCHEDHORZ, 120, rowY(1) + 7, 18, 1));
    items.push_back(rc::Control("", IDC_PICTURE, "STATIC", SS_ETCHEDFRAME, 170, 18, 134, 62));
    items.push_back(rc::PushButton("Summary", IDC_SUMMARY, 170, 92, 64, 14));
    items.push_back(rc::PushButton("Load", IDC_LOAD, 240, 92, 64, 14));
    items.push_back(rc::PushButton("Close", IDC_FORM_CLOSE, 170, 150, 64, 14));
    items.push_back(rc::PushButton("Cancel", IDC_FORM_CANCEL, 240, 150, 64, 14));
    items.push_back(rc::PushButton("Help", IDC_FORM_HELP, 240, 170, 64, 14));
    return items;
}

std::vector<DialogItem> PageSetupItems()
{
    const struct
    {
        const char* label;
        int id;
    } fields[] = {{"&Left margin (mm):", IDC_SETUP_LEFT},   {"&Top margin (mm):", IDC_SETUP_TOP},
                  {"&Right margin (mm):", IDC_SETUP_RIGHT}, {"&Bottom margin (mm):", IDC_SETUP_BOTTOM},
                  {"Paper &width (mm):", IDC_SETUP_WIDTH},  {"Paper &height (mm):", IDC_SETUP_HEIGHT}};
    std::vector<DialogItem> items;
    // Each field takes 18 units, with its label 2 units below the edit's top. Six fields end at y
    // = 8 + 6 * 18 = 116, so the buttons sit at 122 and end at 136, the dialog's height.
    int y = 8;
    for (const auto& field : fields)
    {
        items.push_back(rc::LText(field.label, IDC_STATIC, 8, y + 2, 80, 8));
        items.push_back(rc::EditText(field.id, 92, y, 60, 12, ES_AUTOHSCROLL, 8));
        y += 18;
    }
    items.push_back(rc::DefPushButton("OK", IDOK, 40, y + 6, 50, 14));
    items.push_back(rc::PushButton("Cancel", IDCANCEL, 100, y + 6, 50, 14));
    return items;
}

// The form is a child-style template, so it is created inside another window. The page setup is a
// modal popup with a caption.
const DialogResource kDialogs[] = {
    {IDD_ROUTER_FORM, nullptr, "", WS_CHILD, 0, 0, 312, 191, "MS Sans Serif", 8, FormItems()},
    {IDD_SUMMARY_PAGE_SETUP, nullptr, "Page Setup", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0,
     160, 136, "MS Sans Serif", 8, PageSetupItems()},
};

// A square XPM image: a grey face with a border and, for the marks, a
// drawing of '#' cells in the given colour.
struct Picture
{
    // Builds XPM text. First comes a header with width, height, 4 colours and 1 character per
    // pixel, then four colour lines, then one line per pixel row. The left and top edges get 'w'
    // and the right and bottom edges 'o'. Inside, only the drawing's '#' cells are copied; cells
    // missing from a shorter or narrower drawing stay '.'.
    Picture(int size, const char* mark, const std::vector<std::string>& drawing)
    {
        lines.push_back(std::to_string(size) + " " + std::to_string(size) + " 4 1");
        lines.push_back(". c #C0C0C0");
        lines.push_back("o c #808080");
        lines.push_back(std::string("# c ") + mark);
        lines.push_back("w c #FFFFFF");
        for (int y = 0; y < size; ++y)
        {
            std::string row(static_cast<size_t>(size), '.');
            for (int x = 0; x < size; ++x)
            {
                if (x == 0 || y == 0)
                    row[static_cast<size_t>(x)] = 'w';
                else if (x == size - 1 || y == size - 1)
                    row[static_cast<size_t>(x)] = 'o';
                else if (static_cast<size_t>(y) < drawing.size() &&
                         static_cast<size_t>(x) < drawing[y].size() &&
                         drawing[y][static_cast<size_t>(x)] == '#')
                    row[static_cast<size_t>(x)] = '#';
            }
            lines.push_back(row);
        }
        // pointers holds the c_str() of each line, so lines must not change after this loop. A
        // copy of a Picture would still point into the original's lines.
        for (const std::string& line : lines)
            pointers.push_back(line.c_str());
    }
    std::vector<std::string> lines;
    std::vector<const char*> pointers;
};

// The index of each string is its pixel row, so the tick fills rows 7 to 13 of the 16-pixel light.
const std::vector<std::string> kTick = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "            ##",
    "           ##",
    "          ##",
    "    ##   ##",
    "     ## ##",
    "      ###",
    "       #",
    "",
    "",
};

std::vector<std::string> WantedTick()
{
    // Each point becomes two stacked cells, (x, y) and (x, y + 1). The 13 points draw a tick two
    // pixels thick, from (5, 11) down to (9, 16) and up to (17, 7). Rows never touched stay empty
    // strings, which Picture reads as blank.
    std::vector<std::string> drawing(22);
    const int points[][2] = {{5, 11},  {6, 12},  {7, 13},  {8, 14}, {9, 15}, {10, 14}, {11, 13},
                             {12, 12}, {13, 11}, {14, 10}, {15, 9}, {16, 8}, {17, 7}};
    for (const auto& point : points)
    {
        for (int dy = 0; dy < 2; ++dy)
        {
            std::string& row = drawing[static_cast<size_t>(point[1] + dy)];
            if (row.size() < 22)
                row.resize(22, '.');
            row[static_cast<size_t>(point[0])] = '#';
        }
    }
    return drawing;
}

std::vector<std::string>
WantedFocus(std::vector<std::string> drawing = std::vector<std::string>(22, std::string(22, '.')))
{
    // The default is a blank 22 by 22 grid. A drawing passed in is padded to that size, so the
    // frame indexes below stay in range.
    drawing.resize(22);
    for (std::string& row : drawing)
        row.resize(22, '.');
    // Draws a square outline on rows and columns 2 and 19, inside the one-pixel border.
    for (int i = 2; i < 20; ++i)
    {
        drawing[2][static_cast<size_t>(i)] = drawing[19][static_cast<size_t>(i)] = '#';
        drawing[static_cast<size_t>(i)][2] = drawing[static_cast<size_t>(i)][19] = '#';
    }
    return drawing;
}

struct Bitmaps
{
    Picture done{16, "#008000", kTick};
    Picture notDone{16, "#008000", {}};
    // Unchecked: an empty box; checked: the green tick; with the focus a
    // frame inside the box.
    Picture up{22, "#000000", {}};
    Picture down{22, "#008000", WantedTick()};
    Picture focus{22, "#000080", WantedFocus()};
    Picture disabled{22, "#A0A0A0", {}};
    // WantedFocus keeps cells that are already set, so the checked image is the tick with the
    // focus frame drawn over it.
    Picture checked{22, "#008000", WantedFocus(WantedTick())};
    // table keeps raw pointers into the Pictures above. It is valid because members initialise in
    // declaration order, so every Picture exists before table is built.
    std::vector<BitmapResource> table = {
        {IDB_LIGHT_DONE, nullptr, done.pointers.data()},
        {IDB_LIGHT_NOT_DONE, nullptr, notDone.pointers.data()},
        {0, "WANTED_BUTTONU", up.pointers.data()},
        {0, "WANTED_BUTTOND", down.pointers.data()},
        {0, "WANTED_BUTTONF", focus.pointers.data()},
        {0, "WANTED_BUTTONX", disabled.pointers.data()},
        {0, "WANTED_BUTTONP", checked.pointers.data()},
    };
};

const Bitmaps& GetBitmaps()
{
    // A function-local static, built on first use and kept until the process ends, so the pointers
    // in table stay valid for as long as the resource module can use them.
    static const Bitmaps bitmaps;
    return bitmaps;
}
} // namespace

void EnsureFormResources()
{
    // The argument calls GetBitmaps() before the module is built, so the pictures exist when the
    // module takes their pointers.
    static CResourceModule resources(
        "AMBRELFORM", {.strings = kStrings, .dialogs = kDialogs, .bitmaps = GetBitmaps().table});
}

CString FormString(UINT nID)
{
    EnsureFormResources();
    CString text;
    // Stops at the first module named AMBRELFORM. If that module lacks the id, the result is an
    // empty string and no later module in the chain is searched.
    for (CResourceModule* pModule : AfxGetResourceChain())
    {
        if (std::string(pModule->GetName()) != "AMBRELFORM")
            continue;
        if (LPCTSTR lpsz = pModule->FindString(nID))
            text = lpsz;
        break;
    }
    return text;
}
