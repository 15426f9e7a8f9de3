// imagelister's resources: strings, menus, accelerators, the About box and
// the tool-bar images.
#include "imagelister/listingconversion.h"
#include "imagelister/resource.h"
#include "platform/ui/commandids.h"
#include "platform/ui/menu.h"
#include "platform/ui/uiresources.h"

namespace
{
// Strings are looked up by identifier. A document type string holds fields split by '\n': for
// IDR_IMAGELTYPE the window title, filter name and filter extension are empty, docName and
// fileNewName are Imagelister, and the last two are the registry type id and name. A command's
// string is its status-bar prompt, then after '\n' its tooltip. %1 and %2 are filled in order: for
// IDS_SAVE_FAILED, the path and then the cause.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDR_MAINFRAME, "imagelister"},
    {AFX_IDS_APP_TITLE, "imagelister"},
    {IDR_IMAGELTYPE, "\nImagelister\nImagelister\n\n\nImagelister.Document\nImagelister Document"},
    {IDS_TEMPFILE_ERROR, kTempFileErrorText},
    {ID_SAVEAS_TEXT, "Save the listing as a text file\nSave As Text"},
    {ID_SAVEAS_SRAM, "Save the configuration image as it was read\nSave As SRAM"},
    {IDS_SRAM_NO_IMAGE, "This document holds no configuration image of a known router model, so it cannot be "
                        "saved as SRAM."},
    {IDS_SAVE_FAILED, "Cannot save %1.\n%2"},
    {IDS_TRAILING_BYTES,
     "The configuration image %1 may be damaged: %2 bytes follow its end marker and are not "
     "listed."},
};

// The File menu's items before and after the document's own ones.
MenuItemResource RecentFiles()
{
    // A function rather than a shared constant, so each File menu gets its own item. The greyed
    // entry holds the ID_FILE_MRU_FILE1 place in both.
    return rc::MenuItem("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED);
}

// View and Help are the same with and without a document, so both menus build them here and cannot
// drift apart.
MenuItemResource ViewMenu()
{
    return rc::Popup("&View", {rc::MenuItem("&Toolbar", ID_VIEW_TOOLBAR),
                               rc::MenuItem("&Status Bar", ID_VIEW_STATUS_BAR)});
}

MenuItemResource HelpMenu()
{
    return rc::Popup("&Help", {rc::MenuItem("&About imagelister...", ID_APP_ABOUT)});
}

// IDR_MAINFRAME's menu is the one shown with no document open, IDR_IMAGELTYPE's the one shown with
// a document. The tests compare each item, separator and submenu in this order, so any change here
// must be matched there.
const MenuResource kMenus[] = {
    {IDR_MAINFRAME,
     nullptr,
     {rc::Popup("&File",
                {rc::MenuItem("&New\tCtrl+N", ID_FILE_NEW), rc::MenuItem("&Open...\tCtrl+O", ID_FILE_OPEN),
                 rc::Separator(), rc::MenuItem("P&rint Setup...", ID_FILE_PRINT_SETUP), rc::Separator(),
                 RecentFiles(), rc::Separator(), rc::MenuItem("E&xit", ID_APP_EXIT)}),
      ViewMenu(), HelpMenu()}},
    {IDR_IMAGELTYPE,
     nullptr,
     {rc::Popup("&File",
                {rc::MenuItem("&New\tCtrl+N", ID_FILE_NEW), rc::MenuItem("&Open...\tCtrl+O", ID_FILE_OPEN),
                 rc::MenuItem("&Close", ID_FILE_CLOSE),
                 rc::Popup("Save &As",
                           {rc::MenuItem("Text", ID_SAVEAS_TEXT), rc::MenuItem("SRAM", ID_SAVEAS_SRAM)}),
                 rc::Separator(), rc::MenuItem("&Print...\tCtrl+P", ID_FILE_PRINT),
                 rc::MenuItem("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                 rc::MenuItem("P&rint Setup...", ID_FILE_PRINT_SETUP), rc::Separator(), RecentFiles(),
                 rc::Separator(), rc::MenuItem("E&xit", ID_APP_EXIT)}),
      rc::Popup("&Edit",
                {rc::MenuItem("&Undo\tCtrl+Z", ID_EDIT_UNDO), rc::Separator(),
                 rc::MenuItem("Cu&t\tCtrl+X", ID_EDIT_CUT), rc::MenuItem("&Copy\tCtrl+C", ID_EDIT_COPY),
                 rc::MenuItem("&Paste\tCtrl+V", ID_EDIT_PASTE), rc::MenuItem("&Find\tCtrl+F", ID_EDIT_FIND)}),
      ViewMenu(),
      rc::Popup("&Window",
                {rc::MenuItem("&New Window", ID_WINDOW_NEW), rc::MenuItem("&Cascade", ID_WINDOW_CASCADE),
                 rc::MenuItem("&Tile", ID_WINDOW_TILE_HORZ),
                 rc::MenuItem("&Arrange Icons", ID_WINDOW_ARRANGE)}),
      HelpMenu()}},
};

// Only the main window's table exists. Copy, cut, paste and undo each have two keys: the Ctrl
// letter and an Insert, Delete or Backspace alternative. The tests compare the entries in this
// order.
const AcceleratorResource kAccelerators[] = {
    {IDR_MAINFRAME,
     nullptr,
     {
         {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
         {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
         {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
         {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT},
         {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
         {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
         {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
         {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
         {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
         {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
         {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
         {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
         {FVIRTKEY | FCONTROL, 'F', ID_EDIT_FIND},
         {FVIRTKEY, VK_F6, ID_NEXT_PANE},
         {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
     }},
};

// Coordinates and sizes are dialog units, not pixels: a 217 by 62 box with two lines of text and
// OK at its lower right. SS_NOPREFIX shows any '&' in the version line as it is, and IDOK ends the
// modal box.
const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX,
     nullptr,
     "About imagelister",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     217,
     62,
     "MS Sans Serif",
     8,
     {rc::LText("imagelister Version 1.0", IDC_ABOUT_VERSION, 12, 10, 140, 8, SS_NOPREFIX),
      rc::LText("Shows configuration images as record listings.", IDC_ABOUT_PURPOSE, 12, 24, 196, 8),
      rc::DefPushButton("OK", IDOK, 160, 40, 50, 14, WS_GROUP)}},
};

// An XPM image. The first string says 128 pixels wide, 15 high, 6 colours and one character per
// pixel; the next six map characters to colours, with 'None' as transparent. Each pixel row is two
// adjacent literals that the compiler joins, so every row stays one element and the array holds 1
// + 6 + 15 strings.
const char* const kToolBarXpm[] = {
    "128 15 6 1",
    "  c None",
    ". c #000000",
    "w c #FFFFFF",
    "g c #808080",
    "y c #FFFF00",
    "b c #000080",
    "                                                                                                        "
    "                        ",
    "   ........               ...    ..............     .     .      ......             ....            "
    ".........        ......     ",
    "   .wwwwww..             .   . . .b.gggggggg.b.     .     .      .wwww..         ....yy....        "
    ".wwwwwwww.       .bbbbbb.    ",
    "   .wwwwww.w.                 .. .b.gggggggg.b.     .     .      .wwww.w.        .gg.yy.gg.        "
    ".w......w.      .bbbwwbbb.   ",
    "   .wwwwww....    ...        ... .b.gggggggg.b.     ..   ..      .w..w......     .g.......g.      "
    ".wwwwwwww.       .bbbwwbbb.   ",
    "   .wwwwwwwww.   .yyy.......     .b.gggggggg.b.      .   .       .wwww.wwww..    .gggggggggg.    "
    "........... .     .bbbbbbbb.   ",
    "   .wwwwwwwww.   .ywywywywy.     .bb........bb.      .. ..       .w..w.wwww.w.   .ggggg.......  "
    ".gggggggggg.. .    .bbwwwbbb.   ",
    "   .wwwwwwwww.   .wywy.......... .bbbbbbbbbbbb.       ...        .wwww.w..w....  .ggggg.wwwww.. "
    "........... ...    .bbbwwbbb.   ",
    "   .wwwwwwwww.   .ywy.gggggggg.  .bb.......bbb.        .         .w..w.wwwwwww.  "
    ".ggggg.wwwww.w..ggggggggggg...    .bbbwwbbb.   ",
    "   .wwwwwwwww.   .wy.gggggggg.   .bb.ww..w.bbb.       ...        .wwww.w.....w.  "
    ".ggggg.w..w.....gggggyyggggg..    .bbbwwbbb.   ",
    "   .wwwwwwwww.   .y.gggggggg.    .bb.ww..w.bbb.      b. .bbb     ......wwwwwww.  "
    ".ggggg.wwwwwww...............     .bbwwwwbb.   ",
    "   .wwwwwwwww.   ..gggggggg.     .bb.ww..w.bbb.    bbbb b  b          .w.....w.  .ggggg.w.....w. "
    ".wwwwwwwww.        .bbbbbb.    ",
    "   .wwwwwwwww.   ...........      .............    b  b b  b          .wwwwwww.   .....wwwwwwww.  "
    ".w......w.         ......     ",
    "   ...........                                     b  b  bb           .........        ........   "
    "..........           ..       ",
    "                                                    bb                                                  "
    "                        ",
};

// Filed under IDR_MAINFRAME, the identifier CMainFrame::OnCreate passes to the tool bar's
// LoadBitmap.
const BitmapResource kBitmaps[] = {{IDR_MAINFRAME, nullptr, kToolBarXpm}};

// A namespace-scope object, so it is built during static initialisation and takes every table
// above under the module name. The designated initialisers must keep the order in which the
// members are declared.
CResourceModule g_resources("imagelister", {.strings = kStrings,
                                            .dialogs = kDialogs,
                                            .menus = kMenus,
                                            .accelerators = kAccelerators,
                                            .bitmaps = kBitmaps});
} // namespace
