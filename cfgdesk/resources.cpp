// The host program's resources: texts, the main menu, the standard tool bar,
// the About and Username and Password dialogs, and the pictures of the tool
// bar, the splash window and its plug-in indicators.
#include "cfgdesk/catalogueids.h"
#include "cfgdesk/resource.h"
#include "platform/ui/ui.h"

#include <iterator>
#include <string>
#include <vector>

namespace
{
// A command's text holds the status-bar prompt before the newline and the tooltip after it, as MFC
// reads them; the two indicator texts only give their status-bar panes a width of four and five
// characters.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDR_MAINFRAME, "Orrindel Router Configurator"},
    {AFX_IDS_APP_TITLE, "Orrindel Router Configurator"},
    {IDS_WENDLE_DLL_NAME, "Wdl"},
    {IDS_HALVORN_DLL_NAME, "Halvorn"},
    {ID_ROUTER_NEW, "Create a new router configuration\nNew"},
    {ID_ROUTER_MODIFY, "Modify the selected configuration\nModify"},
    {ID_BOOTP_VIEW, "Display the BOOTP database\nBOOTP Database"},
    {ID_BOOTP_CLOSE, "Close the BOOTP database"},
    {ID_BOOTP_ADD, "Add an entry to the BOOTP database\nAdd BOOTP Entry"},
    {ID_VIEW_TOOLS_TOOLBAR, "Show or hide the tools toolbar\nToggle Tools Toolbar"},
    {ID_INDICATOR_COUNT, "0000"},
    {ID_INDICATOR_CLOCK, "00:00"},
};

// Built by a function so that the menu table can place it as its last popup.
MenuItemResource HelpMenu()
{
    return rc::Popup("&Help", {rc::MenuItem("&Help Topics", ID_HELP_FINDER),
                               rc::MenuItem("&Using Help", ID_HELP_USING), rc::Separator(),
                               rc::MenuItem("&About Configurator...", ID_APP_ABOUT)});
}

// Nested rc::Popup calls make the submenus, so Modify and Rename under Router, and Show and Sort
// under Browser, each open a second level.
const MenuResource kMenus[] = {
    {IDR_MAINFRAME,
     nullptr,
     {rc::Popup("&Router",
                {rc::MenuItem("&New...", ID_ROUTER_NEW), rc::Separator(),
                 rc::Popup("&Modify", {rc::MenuItem("&Configuration...", ID_ROUTER_MODIFY),
                                       rc::MenuItem("Router &Software...", ID_ROUTER_MODIFY_SOFTWARE)}),
                 rc::Popup("R&ename", {rc::MenuItem("&Configuration...", ID_ROUTER_RENAME_CONFIGURATION),
                                       rc::MenuItem("&Router...", ID_ROUTER_RENAME_ROUTER)}),
                 rc::MenuItem("&Copy...", ID_ROUTER_COPY), rc::MenuItem("&Delete...", ID_ROUTER_DELETE),
                 rc::MenuItem("Use &BOOTP", ID_ROUTER_USE_BOOTP), rc::Separator(),
                 rc::MenuItem("E&xit", ID_APP_EXIT)}),
      rc::Popup(
          "Br&owser",
          {rc::Popup("&Show", {rc::MenuItem("Software &License", ID_BROWSER_SHOW_SW_LICENSE),
                               rc::MenuItem("Software &Version", ID_BROWSER_SHOW_SW_VERSION),
                               rc::MenuItem("&IP Address", ID_BROWSER_SHOW_IP_ADDRESS),
                               rc::MenuItem("&Hardware Address", ID_BROWSER_SHOW_HW_ADDRESS),
                               rc::MenuItem("&Last Edit Date", ID_BROWSER_SHOW_DATE),
                               rc::MenuItem("&Data File Name", ID_BROWSER_SHOW_FILENAME), rc::Separator(),
                               rc::MenuItem("&Current Configuration Only", ID_BROWSER_CURRENT_ONLY)}),
           rc::Popup("S&ort", {rc::MenuItem("&Loaded", ID_BROWSER_SORT_LOADED),
                               rc::MenuItem("&Router Name", ID_BROWSER_SORT_ROUTER),
                               rc::MenuItem("&Configuration", ID_BROWSER_SORT_CONFIG),
                               rc::MenuItem("Hardware &Type", ID_BROWSER_SORT_HW_TYPE),
                               rc::MenuItem("&IP Address", ID_BROWSER_SORT_IP_ADDRESS),
                               rc::MenuItem("&Hardware Address", ID_BROWSER_SORT_HW_ADDRESS),
                               rc::MenuItem("&Last Edit Date", ID_BROWSER_SORT_DATE),
                               rc::MenuItem("&Data File Name", ID_BROWSER_SORT_FILENAME)})}),
      rc::Popup("&View", {rc::MenuItem("&Standard Toolbar", ID_VIEW_TOOLBAR),
                          rc::MenuItem("&Tools Toolbar", ID_VIEW_TOOLS_TOOLBAR),
                          rc::MenuItem("Status &Bar", ID_VIEW_STATUS_BAR)}),
      rc::Popup("&BOOTP", {rc::MenuItem("&Display BOOTP Database", ID_BOOTP_VIEW),
                           rc::MenuItem("&Close BOOTP Database", ID_BOOTP_CLOSE),
                           rc::MenuItem("&Add BOOTP Entry", ID_BOOTP_ADD)}),
      rc::Popup("&Window",
                {rc::MenuItem("&Cascade", ID_WINDOW_CASCADE), rc::MenuItem("&Tile", ID_WINDOW_TILE_HORZ),
                 rc::MenuItem("&Arrange Icons", ID_WINDOW_ARRANGE)}),
      HelpMenu()}},
};

// Positions and sizes are in dialog units of the named 8-point font. The About box's two empty
// labels keep their own ids so their text can be set at run time. The login dialog's default
// button carries IDC_LOGIN_OK, not IDOK, so Enter sends that id.
const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX,
     nullptr,
     "About Configurator",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     260,
     78,
     "MS Sans Serif",
     8,
     {rc::LText("Orrindel Router Configurator", IDC_STATIC, 12, 10, 236, 8, SS_NOPREFIX),
      rc::LText("", IDC_ABOUT_WENDLE, 12, 26, 236, 8, SS_NOPREFIX),
      rc::LText("", IDC_ABOUT_HALVORN, 12, 40, 236, 8, SS_NOPREFIX),
      rc::DefPushButton("OK", IDOK, 198, 56, 50, 14, WS_GROUP)}},
    {IDD_USERNAME_PASSWORD,
     nullptr,
     "Username and Password",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     220,
     92,
     "MS Sans Serif",
     8,
     {rc::LText("Please suppy a Username and Password for  the Router group you will be managing.",
                IDC_STATIC, 10, 8, 200, 18),
      rc::LText("&Username:", IDC_STATIC, 10, 32, 50, 8),
      rc::EditText(IDC_LOGIN_USERNAME, 64, 30, 80, 12, ES_AUTOHSCROLL),
      rc::LText("&Password:", IDC_STATIC, 10, 50, 50, 8),
      rc::EditText(IDC_LOGIN_PASSWORD, 64, 48, 80, 12, ES_AUTOHSCROLL | ES_PASSWORD),
      rc::DefPushButton("&OK", IDC_LOGIN_OK, 106, 70, 50, 14),
      rc::PushButton("&Cancel", IDCANCEL, 160, 70, 50, 14)}},
};

// Buttons are 16 by 15 pixels; the 13 ids that are not ID_SEPARATOR take the glyphs of
// kToolBarGlyphs in the same order, so a button added here needs a glyph at the same place.
const ToolBarResource kToolBars[] = {
    {IDR_MAINFRAME,
     nullptr,
     16,
     15,
     {ID_ROUTER_NEW, ID_ROUTER_MODIFY, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
      ID_EDIT_UNDO, ID_SEPARATOR, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_EDIT_FIND, ID_SEPARATOR,
      ID_BOOTP_VIEW, ID_BOOTP_ADD, ID_SEPARATOR, ID_APP_ABOUT}},
};

// ---- Pictures, drawn here as pixel maps

// A picture under construction: one character per pixel, a palette of
// "<char> c <colour>" lines.
class Picture
{
public:
    // Each row starts as width copies of the background character.
    Picture(int width, int height, char background)
        : m_width(width), m_rows(height, std::string(width, background))
    {
    }

    // Clips to the picture and drops what falls outside. Example: Fill(-2, 0, 5, 1, c) on a
    // 16-wide picture paints columns 0 to 2 of row 0; a zero or negative size paints nothing.
    void Fill(int x, int y, int cx, int cy, char colour)
    {
        for (int row = std::max(y, 0); row < std::min(y + cy, static_cast<int>(m_rows.size())); ++row)
            for (int col = std::max(x, 0); col < std::min(x + cx, m_width); ++col)
                m_rows[row][col] = colour;
    }
    // Copies rows of palette characters to (x, y).
    template <size_t N> void Draw(int x, int y, const char* const (&rows)[N])
    {
        // Each character goes through Fill, so rows that run past the picture are clipped; spaces
        // are copied too and overwrite what was there.
        for (size_t row = 0; row < N; ++row)
            for (int col = 0; rows[row][col] != '\0'; ++col)
                Fill(x + col, y + static_cast<int>(row), 1, 1, rows[row][col]);
    }
    // Four one-pixel edges inside the rectangle: Frame(24, 30, 120, 36) covers rows 30 and 65 and
    // columns 24 and 143.
    void Frame(int x, int y, int cx, int cy, char colour)
    {
        Fill(x, y, cx, 1, colour);
        Fill(x, y + cy - 1, cx, 1, colour);
        Fill(x, y, 1, cy, colour);
        Fill(x + cx - 1, y, 1, cy, colour);
    }

    // The XPM lines: header, palette, rows; kept alive by the caller.
    std::vector<std::string> Xpm(const std::vector<std::string>& palette) const
    {
        // The header gives width, height, palette size and one character per pixel, for example
        // 208 15 12 1 for the tool bar; the palette and then the rows follow. Every character used
        // in a row must appear in the palette.
        std::vector<std::string> lines;
        lines.push_back(std::to_string(m_width) + " " + std::to_string(m_rows.size()) + " " +
                        std::to_string(palette.size()) + " 1");
        lines.insert(lines.end(), palette.begin(), palette.end());
        lines.insert(lines.end(), m_rows.begin(), m_rows.end());
        return lines;
    }

private:
    // The length of every row, since Fill and Draw never change a row's size.
    int m_width;
    // One string per pixel row, top row first.
    std::vector<std::string> m_rows;
};

// Keeps the lines of a picture and the pointer array that the resource holds.
struct XpmStore
{
    // Owns the text that pointers refers to.
    std::vector<std::string> lines;
    // One C string per entry of lines, in order: this is the array handed to the bitmap table. A
    // copied store would keep pointers into its source, so stores are built in place and kept in
    // statics.
    std::vector<const char*> pointers;

    // Pointers are taken only after the vector has moved in, so they refer to strings owned by
    // this object.
    explicit XpmStore(std::vector<std::string> xpm) : lines(std::move(xpm))
    {
        for (const std::string& line : lines)
            pointers.push_back(line.c_str());
    }
};

// The XPM colour lines, twelve of them; the space character maps to None, the transparent colour,
// and every other character used by the glyphs and pictures needs a line here.
const std::vector<std::string> kPalette = {
    "  c None",    ". c #000000", "w c #FFFFFF", "g c #808080", "l c #C0C0C0", "b c #1F3A68",
    "n c #0B1E3F", "c c #3C78C8", "y c #F0C020", "r c #C03030", "G c #30A040", "d c #14532A",
};

// The glyphs of the standard tool bar, one per button in the bar's order;
// 16 by 15 pixels, one palette character per pixel.
const char* const kToolBarGlyphs[][15] = {
    // New
    {
        "                ",
        "  ........      ",
        "  .wwwwww..     ",
        "  .wwwwww.w.    ",
        "  .wwwwww....   ",
        "  .wwwwwwwww.   ",
        "  .wwwwwwwww.   ",
        "  .wwwwwwwww.   ",
        "  .wwwwwwwww.   ",
        "  .wwwwwwwww. y ",
        "  .wwwwwwwww.yyy",
        "  .wwwwwwwww. y ",
        "  .wwwwwwwww.   ",
        "  ...........   ",
        "                ",
    },
    // Modify
    {
        "                ",
        " ........       ",
        " .wwwwww..      ",
        " .w....w.w.  rr ",
        " .wwwwww....rrr ",
        " .w.....ww.yyr  ",
        " .wwwwwwww.yy   ",
        " .w......yyy.   ",
        " .wwwwwwyyyw.   ",
        " .w....gyy.w.   ",
        " .wwwwwg.www.   ",
        " .w....wwwww.   ",
        " .wwwwwwwwww.   ",
        " ............   ",
        "                ",
    },
    // Save
    {
        "                ",
        " .............  ",
        " .c.wwwwwww.c.  ",
        " .c.wwwwwww.c.  ",
        " .c.wwwwwww.c.  ",
        " .c.wwwwwww.c.  ",
        " .c.........c.  ",
        " .ccccccccccc.  ",
        " .cc.......cc.  ",
        " .cc.ll..l.cc.  ",
        " .cc.ll..l.cc.  ",
        " .cc.ll..l.cc.  ",
        "  ............  ",
        "                ",
        "                ",
    },
    // Cut
    {
        "                ",
        "    .     .     ",
        "    .     .     ",
        "    ..   ..     ",
        "     .   .      ",
        "     .. ..      ",
        "      ...       ",
        "       .        ",
        "      r.r       ",
        "    rrr rrr     ",
        "   r  r r  r    ",
        "   r  r r  r    ",
        "   r  r r  r    ",
        "    rr   rr     ",
        "                ",
    },
    // Copy
    {
        "                ",
        " ......         ",
        " .wwww..        ",
        " .w..w.w.       ",
        " .wwww......    ",
        " .w...ccccc..   ",
        " .wwww.ccccc.c. ",
        " .w...cc...c....",
        " .wwww.ccccccc.c",
        " ......cc....c.c",
        "      .ccccccc.c",
        "      .cc....c.c",
        "      .ccccccc.c",
        "      .........c",
        "                ",
    },
    // Paste
    {
        "                ",
        "     ....       ",
        "  ....yy....    ",
        "  .gg.yy.gg.    ",
        "  .g......g.    ",
        "  .gggggggg.    ",
        "  .ggg......... ",
        "  .ggg.wwwwww.. ",
        "  .ggg.w....w.w.",
        "  .ggg.wwwwww...",
        "  .ggg.w.....ww.",
        "  .ggg.wwwwwwww.",
        "  .....w.....ww.",
        "      ......... ",
        "                ",
    },
    // Undo
    {
        "                ",
        "                ",
        "     b          ",
        "    bb          ",
        "   bbbbbbbb     ",
        "  bbbbbbbbbb    ",
        "   bb      bb   ",
        "    b       bb  ",
        "            bb  ",
        "            bb  ",
        "           bb   ",
        "          bb    ",
        "       bbbb     ",
        "                ",
        "                ",
    },
    // Print
    {
        "                ",
        "    ........    ",
        "    .wwwwww.    ",
        "    .w....w.    ",
        "    .wwwwww.    ",
        "  ............  ",
        " .llllllllllll. ",
        " .llllllllllGl. ",
        " .gggggggggggg. ",
        " .gg........gg. ",
        " ...wwwwwwww... ",
        "   .w.....w.    ",
        "   .wwwwwwww.   ",
        "   ..........   ",
        "                ",
    },
    // Print Preview
    {
        "                ",
        " .........      ",
        " .wwwwwww..     ",
        " .w.....w.w.    ",
        " .wwwwwww....   ",
        " .w....  ...    ",
        " .www. cccc .   ",
        " .w.. cwwwwc.   ",
        " .ww. cwwwwc.   ",
        " .w.. cwwwwc.   ",
        " .www. cccc     ",
        " .wwwww...bb    ",
        " .........bbb   ",
        "           bbb  ",
        "            bb  ",
    },
    // Find
    {
        "                ",
        "   ....  ....   ",
        "   .gg.  .gg.   ",
        "   .gg....gg.   ",
        "  .gggg..gggg.  ",
        "  .gggg..gggg.  ",
        " .gggggggggggg. ",
        " .gg...gg...gg. ",
        " .g.ccc..ccc.g. ",
        " .g.ccc..ccc.g. ",
        " .g.ccc..ccc.g. ",
        "  ..ccc..ccc..  ",
        "   .....  ...   ",
        "                ",
        "                ",
    },
    // BOOTP table
    {
        "                ",
        " .............. ",
        " .bbbbbbbbbbbb. ",
        " .............. ",
        " .www.wwww.www. ",
        " .............. ",
        " .www.wwww.www. ",
        " .............. ",
        " .www.wwww.www. ",
        " .............. ",
        " .www.wwww.www. ",
        " .............. ",
        "                ",
        "   GG  GG  GG   ",
        "                ",
    },
    // Add BOOTP entry
    {
        "                ",
        " .............. ",
        " .bbbbbbbbbbbb. ",
        " .............. ",
        " .www.wwww.www. ",
        " .............. ",
        " .www.wwww.w    ",
        " ..........  dd ",
        " .www.www  dddd ",
        " ......... dddd ",
        " .www.ww dddddd ",
        " ....... dddddd ",
        "           dddd ",
        "           dd   ",
        "                ",
    },
    // About
    {
        "                ",
        "     ......     ",
        "    .cccccc.    ",
        "   .cccwwccc.   ",
        "   .cccwwccc.   ",
        "   .cccccccc.   ",
        "   .ccwwwccc.   ",
        "   .cccwwccc.   ",
        "   .cccwwccc.   ",
        "   .cccwwccc.   ",
        "   .ccwwwwcc.   ",
        "    .cccccc.    ",
        "     ......     ",
        "                ",
        "                ",
    },
};

// The standard tool bar: one image per button, drawn so that each command
// can be told apart; the bar greys an image itself for a disabled button.
const XpmStore& ToolBarPicture()
{
    // Built once on the first call and kept for the program's life, so the pointers stored in
    // kBitmaps stay valid.
    static const XpmStore store = []
    {
        // 13 glyphs, one for each tool bar button.
        const int count = static_cast<int>(std::size(kToolBarGlyphs));
        // A strip 16 × 13 = 208 pixels wide on a transparent ground.
        Picture picture(16 * count, 15, ' ');
        for (int i = 0; i < count; ++i)
            picture.Draw(16 * i, 0, kToolBarGlyphs[i]);
        return XpmStore(picture.Xpm(kPalette));
    }();
    return store;
}

// The splash picture: a night-blue field with a band, two router cabinets
// and the places of the two plug-in indicators.
const XpmStore& SplashPicture()
{
    static const XpmStore store = []
    {
        // 580 by 170 pixels with 'n' as the ground.
        Picture picture(580, 170, 'n');
        // Band over rows 20 to 75; a 3-pixel line in 'c' follows at rows 76 to 78.
        picture.Fill(0, 20, 580, 56, 'b');
        picture.Fill(0, 76, 580, 3, 'c');
        // First cabinet at columns 24 to 143 and rows 30 to 65, framed on its own outermost
        // pixels.
        picture.Fill(24, 30, 120, 36, 'l');
        picture.Frame(24, 30, 120, 36, '.');
        // Six ports 10 pixels wide at an 18-pixel pitch, at columns 32, 50, 68, 86, 104 and 122;
        // the last ends at 131, inside the frame at 143. Even ports are 'y' and odd ports 'G'.
        for (int port = 0; port < 6; ++port)
            picture.Fill(32 + 18 * port, 52, 10, 8, port % 2 ? 'G' : 'y');
        // Second cabinet at columns 164 to 283, with the port colours swapped.
        picture.Fill(164, 30, 120, 36, 'l');
        picture.Frame(164, 30, 120, 36, '.');
        for (int port = 0; port < 6; ++port)
            picture.Fill(172 + 18 * port, 52, 10, 8, port % 2 ? 'y' : 'G');
        // Columns 144 to 163 exactly fill the gap between the first frame at 143 and the second at
        // 164.
        picture.Fill(144, 46, 20, 3, 'c');
        // A framed panel at columns 380 to 569 and rows 90 to 129, within the 580-pixel width.
        picture.Fill(380, 90, 190, 40, 'b');
        picture.Frame(380, 90, 190, 40, 'c');
        // A 2-pixel rule on rows 140 and 141 from column 24 to 555, leaving 24 pixels at each
        // side.
        picture.Fill(24, 140, 532, 2, 'c');
        return XpmStore(picture.Xpm(kPalette));
    }();
    return store;
}

// A plug-in indicator: a lamp on a transparent ground (the top-left pixel's colour).
XpmStore IndicatorPicture(bool loaded, char body)
{
    // 64 by 24 pixels on a transparent ground, so only the body shows.
    Picture picture(64, 24, ' ');
    // Body at columns 2 to 61 and rows 2 to 21 in the colour given, then framed.
    picture.Fill(2, 2, 60, 20, body);
    picture.Frame(2, 2, 60, 20, '.');
    // Lamp at columns 8 to 17 and rows 7 to 16: 'G' with a 'd' rim when loaded, 'g' with a '.' rim
    // when not.
    picture.Fill(8, 7, 10, 10, loaded ? 'G' : 'g');
    picture.Frame(8, 7, 10, 10, loaded ? 'd' : '.');
    // Bar at columns 24 to 55 and rows 10 to 13: 'w' when loaded, 'g' otherwise.
    picture.Fill(24, 10, 32, 4, loaded ? 'w' : 'g');
    return XpmStore(picture.Xpm(kPalette));
}

// All four pictures are built on the first call, whatever nID is, and they live for the program's
// life.
const XpmStore& Indicator(UINT nID)
{
    static const XpmStore halvornLoaded = IndicatorPicture(true, 'c');
    static const XpmStore halvornNotLoaded = IndicatorPicture(false, 'c');
    static const XpmStore wendleLoaded = IndicatorPicture(true, 'y');
    static const XpmStore wendleNotLoaded = IndicatorPicture(false, 'y');
    switch (nID)
    {
    case IDB_HALVORN_LOADED:
        return halvornLoaded;
    case IDB_HALVORN_NOT_LOADED:
        return halvornNotLoaded;
    case IDB_WENDLE_LOADED:
        return wendleLoaded;
    // Any id not matched above, IDB_WENDLE_NOT_LOADED included, gets the not-loaded picture with
    // the 'y' body.
    default:
        return wendleNotLoaded;
    }
}

// Each entry holds the pointer array of a function-local static, so the data outlives the table;
// the calls made here build the pictures while this table is initialised.
const BitmapResource kBitmaps[] = {
    {IDR_MAINFRAME, nullptr, ToolBarPicture().pointers.data()},
    {IDB_SPLASH, nullptr, SplashPicture().pointers.data()},
    {IDB_HALVORN_LOADED, nullptr, Indicator(IDB_HALVORN_LOADED).pointers.data()},
    {IDB_HALVORN_NOT_LOADED, nullptr, Indicator(IDB_HALVORN_NOT_LOADED).pointers.data()},
    {IDB_WENDLE_NOT_LOADED, nullptr, Indicator(IDB_WENDLE_NOT_LOADED).pointers.data()},
    {IDB_WENDLE_LOADED, nullptr, Indicator(IDB_WENDLE_LOADED).pointers.data()},
};

// Defined after the tables, so within this file's initialisation order they are already filled
// when it is constructed; it receives the module name and the five tables by member name.
CResourceModule g_resources(
    "cfgdesk",
    {.strings = kStrings, .dialogs = kDialogs, .menus = kMenus, .bitmaps = kBitmaps, .toolbars = kToolBars});
} // namespace
