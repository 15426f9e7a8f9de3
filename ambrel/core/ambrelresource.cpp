// The plug-in's resources: template strings, menus, accelerators, icons, the
// tools tool bar and the message texts.
#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/interfaceimages.h"
#include "ambrel/core/protocoltreepage.h"

#include "platform/ui/ui.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A macro rather than a constant so that it can stand in the aggregate initialiser below; all nine
// router templates share the same document string.
#define AMBREL_DOCUMENT_STRING "\nAmbrel\nAmbrel\n\n\nAmbrel.Document\nAmbrel Document"

// Given to the resource module in Emplace. The ids must match those in ambrelresource.h, because
// templates and commands look their texts up by id.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDR_SUMMARY, "\nSummary\nSummary\n\n\nSummary.Document\nSummary Document"},
    {IDR_ROUTER_505, AMBREL_DOCUMENT_STRING},
    {IDR_ROUTER_506, AMBREL_DOCUMENT_STRING},
    {IDR_ROUTER_507, AMBREL_DOCUMENT_STRING},
    {IDR_ROUTER_508, AMBREL_DOCUMENT_STRING},
    {IDR_ROUTER_503, AMBREL_DOCUMENT_STRING},
    {IDR_ROUTER_502, AMBREL_DOCUMENT_STRING},
    {IDR_ROUTER_504, AMBREL_DOCUMENT_STRING},
    {IDR_ROUTER_509, AMBREL_DOCUMENT_STRING},
    {IDR_ROUTER_510, AMBREL_DOCUMENT_STRING},
    {IDS_NOT_SAVED, "\nConfiguration is not saved.\nDo you wish to save before closing."},
    {IDS_CONFIRM_RESET, "Do you really want to remove all "},
    {IDS_RESET_BRIDGING, "Bridging"},
    {IDS_RESET_PHASE_IV, "Corvane IV Routing"},
    {IDS_RESET_IPX, "IPX Routing"},
    {IDS_RESET_OSI, "Corvane OSI"},
    {IDS_RESET_SYSTEM, "General System Information"},
    {IDS_DLL_VERSION, "Wendle Router DLL Version 2.2 Build 17"},
    {IDS_VERSION_NOT_AVAILABLE, "Version not available"},
    {IDS_RESET_IP, "IP Routing"},
    {ID_ROUTER_TELNET, "Start a telnet session to the router\nStart Telnet"},
    {ID_ROUTER_PING, "Ping the router\nPing Router"},
    {ID_LOAD_ROUTER, "Load the configuration into the router\nLoad Router"},
    {ID_ROUTER_TEMPLATE, "Edit the configuration template\nTemplate"},
    {IDS_MULTILINK_BUNDLES, "Multilink Bundles"},
    {IDS_INTERFACES, "Interfaces"},
};

// The router menu, the same for every router template.
std::vector<MenuItemResource> RouterMenu()
{
    // Built again on each call, so each router template gets its own copy. SummaryMenu takes the
    // last three popups (View, Window, Help), so adding or reordering popups at the end also
    // changes the summary menu.
    return {
        rc::Popup("&Router",
                  {rc::MenuItem("&New...", ID_HOST_NEW),
                   rc::Popup("&Modify", {rc::MenuItem("&Configuration", ID_HOST_MODIFY_CONFIGURATION),
                                         rc::MenuItem("Router &Software", ID_HOST_MODIFY_SOFTWARE)}),
                   rc::MenuItem("S&ave", ID_FILE_SAVE),
                   rc::Popup("R&ename", {rc::MenuItem("&Configuration", ID_HOST_RENAME_CONFIGURATION),
                                         rc::MenuItem("&Router", ID_HOST_RENAME_ROUTER)}),
                   rc::MenuItem("&Copy...", ID_HOST_COPY), rc::MenuItem("&Delete...", ID_HOST_DELETE),
                   rc::Separator(), rc::MenuItem("Use &BOOTP", ID_HOST_USE_BOOTP), rc::Separator(),
                   rc::MenuItem("&Send...", 57612), rc::Separator(), rc::MenuItem("E&xit", 57665)}),
        rc::Popup("&Load",
                  {rc::MenuItem("&Load", ID_LOAD_ROUTER), rc::MenuItem("&Options...", ID_LOAD_OPTIONS)}),
        rc::Popup("R&eset",
                  {rc::MenuItem("&System", ID_RESET_SYSTEM), rc::MenuItem("&Bridging", ID_RESET_BRIDGING),
                   rc::MenuItem("&IP Routing", ID_RESET_IP), rc::MenuItem("IP&X Routing", ID_RESET_IPX),
                   rc::MenuItem("&Corvane IV Routing", ID_RESET_PHASE_IV),
                   rc::MenuItem("&OSI/Corvane V", ID_RESET_OSI)}),
        rc::Popup("&View", {rc::MenuItem("&Standard Toolbar", 59392),
                            rc::MenuItem("&Tools Toolbar", ID_HOST_TOOLS_TOOLBAR),
                            rc::MenuItem("Status &Bar", 59393)}),
        rc::Popup("&Window", {rc::MenuItem("&Cascade", 57650), rc::MenuItem("&Tile", 57651),
                              rc::MenuItem("&Arrange Icons", 57649)}),
        rc::Popup("&Help", {rc::MenuItem("&Help Topics", 57667), rc::MenuItem("&Using Help", 57668),
                            rc::Separator(), rc::MenuItem("&About Configurator...", 57664)}),
    };
}

std::vector<MenuItemResource> SummaryMenu()
{
    // The summary menu is Router, Search, then the router menu's last three popups, which gives
    // five popups in all.
    std::vector<MenuItemResource> router = RouterMenu();
    std::vector<MenuItemResource> items = {
        rc::Popup("&Router",
                  {rc::MenuItem("&New...", ID_HOST_NEW), rc::MenuItem("&Save As...", ID_ROUTER_SAVE_AS),
                   rc::Separator(), rc::MenuItem("&Print...", 57607), rc::MenuItem("P&rint Preview", 57609),
                   rc::MenuItem("P&age Setup...", 57605), rc::Separator(), rc::MenuItem("E&xit", 57665)}),
        rc::Popup("&Search", {rc::MenuItem("&Find...", 57636)}),
    };
    // The View, Window and Help popups of the router menu.
    items.insert(items.end(), router.end() - 3, router.end());
    return items;
}

// The same nine ids in the same order as the template table in ambrelentry.cpp; this file keeps
// its own copy.
const UINT kRouterTemplateIds[] = {IDR_ROUTER_505, IDR_ROUTER_506, IDR_ROUTER_507,
                                   IDR_ROUTER_508, IDR_ROUTER_503, IDR_ROUTER_502,
                                   IDR_ROUTER_504, IDR_ROUTER_509, IDR_ROUTER_510};

// Builds eleven menus: one per router template, the summary menu, and IDR_TOOLS_MENU, which
// MergeMenus merges into the host's menu.
std::vector<MenuResource> MakeMenus()
{
    std::vector<MenuResource> menus;
    for (UINT id : kRouterTemplateIds)
        menus.push_back({id, nullptr, RouterMenu()});
    menus.push_back({IDR_SUMMARY, nullptr, SummaryMenu()});
    menus.push_back({IDR_TOOLS_MENU,
                     nullptr,
                     {rc::Popup("&Tools", {rc::MenuItem("&Ping Router", ID_ROUTER_PING),
                                           rc::MenuItem("Start &Telnet", ID_ROUTER_TELNET),
                                           rc::MenuItem("&Load Router", ID_LOAD_ROUTER),
                                           rc::MenuItem("T&emplate", ID_ROUTER_TEMPLATE)})}});
    return menus;
}

// Only the router templates get accelerator tables (Escape and F1); the summary template and the
// tools resources get none.
std::vector<AcceleratorResource> MakeAccelerators()
{
    std::vector<AcceleratorResource> tables;
    for (UINT id : kRouterTemplateIds)
        tables.push_back({id,
                          nullptr,
                          {{FVIRTKEY | FNOINVERT, VK_ESCAPE, ID_ROUTER_ESCAPE},
                           {FVIRTKEY | FNOINVERT, VK_F1, static_cast<WORD>(ID_HELP)}}});
    return tables;
}

// An XPM image of solid squares side by side, one colour each.
const char* const* SolidStrip(const std::vector<unsigned>& colours, int size)
{
    // The storage is static and kept in deques: emplace_back on a deque never moves existing
    // elements. Each pointer array returned earlier therefore stays valid, and so do the strings
    // it points into, for the rest of the process.
    static std::deque<std::vector<std::string>> lineStorage;
    static std::deque<std::vector<const char*>> pointerStorage;
    std::vector<std::string>& lines = lineStorage.emplace_back();
    // The XPM header gives width, height, colour count and characters per pixel. For example, four
    // colours at size 16 give "64 16 4 1".
    lines.push_back(std::to_string(size * static_cast<int>(colours.size())) + " " + std::to_string(size) +
                    " " + std::to_string(colours.size()) + " 1");
    std::string row;
    for (size_t i = 0; i < colours.size(); ++i)
    {
        char line[32];
        // Each colour takes the letter 'a'+i. For example, i=0 with 0x008000 gives "a c #008000".
        std::snprintf(line, sizeof line, "%c c #%06X", static_cast<char>('a' + i), colours[i]);
        lines.push_back(line);
        // One row is size copies of each letter in turn; every pixel row is the same, which draws
        // solid squares.
        row += std::string(static_cast<size_t>(size), static_cast<char>('a' + i));
    }
    for (int y = 0; y < size; ++y)
        lines.push_back(row);
    // Pointers are taken only after lines is complete: a later push_back could reallocate lines
    // and move the strings that c_str points into.
    std::vector<const char*>& pointers = pointerStorage.emplace_back();
    for (const std::string& line : lines)
        pointers.push_back(line.c_str());
    return pointers.data();
}

// One icon per router family and one for the summary, and the tools images.
std::vector<BitmapResource> MakeBitmaps()
{
    std::vector<BitmapResource> bitmaps;
    // Each router template's icon is 0x101810 brighter than the one before: 0x204080, 0x305890,
    // 0x4070A0 and so on up to 0xA10100 for the ninth.
    unsigned colour = 0x204080;
    for (UINT id : kRouterTemplateIds)
    {
        bitmaps.push_back({id, nullptr, SolidStrip({colour}, 32)});
        colour += 0x101810;
    }
    bitmaps.push_back({IDR_SUMMARY, nullptr, SolidStrip({0xC0C0C0}, 32)});
    // Four 16-pixel squares give a 64x16 strip, one image for each of the four buttons of the
    // 16x16 tools tool bar in Tables.
    bitmaps.push_back({IDR_TOOLS_TOOLBAR, nullptr, SolidStrip({0x008000, 0x000080, 0x800000, 0x808000}, 16)});
    bitmaps.push_back({IDB_INTERFACE_IMAGES, nullptr, InterfaceImageStrip()});
    return bitmaps;
}

struct Tables
{
    std::vector<MenuResource> menus = MakeMenus();
    std::vector<AcceleratorResource> accelerators = MakeAccelerators();
    std::vector<BitmapResource> bitmaps = MakeBitmaps();
    std::vector<ToolBarResource> toolbars = {
        {IDR_TOOLS_TOOLBAR,
         nullptr,
         16,
         16,
         {ID_ROUTER_PING, ID_ROUTER_TELNET, ID_LOAD_ROUTER, ID_ROUTER_TEMPLATE}}};
};

Tables& ResourceTables()
{
    // Built on first use and then reused by each Emplace, so moving the module to the front does
    // not build the tables again.
    static Tables tables;
    return tables;
}

std::optional<CResourceModule>& Module()
{
    // An empty optional means there is no module; the public functions test has_value before they
    // use it.
    static std::optional<CResourceModule> module;
    return module;
}

// The four public functions lock this mutex. Emplace does not lock, so it may only be called while
// the lock is held.
std::mutex& ModuleMutex()
{
    static std::mutex mutex;
    return mutex;
}

void Emplace()
{
    Tables& tables = ResourceTables();
    Module().emplace("AMBREL", AFX_RESOURCE_TABLES{.strings = kStrings,
                                                   .menus = tables.menus,
                                                   .accelerators = tables.accelerators,
                                                   .bitmaps = tables.bitmaps,
                                                   .toolbars = tables.toolbars});
}
} // namespace

void CreateAmbrelResources()
{
    std::lock_guard lock(ModuleMutex());
    // Creates the module only once; later calls while it exists do nothing.
    if (!Module().has_value())
        Emplace();
}

void DestroyAmbrelResources()
{
    std::lock_guard lock(ModuleMutex());
    Module().reset();
}

HINSTANCE AmbrelResourceHandle()
{
    std::lock_guard lock(ModuleMutex());
    // NULL before CreateAmbrelResources and after DestroyAmbrelResources.
    return Module().has_value() ? Module()->GetHandle() : NULL;
}

BOOL MoveAmbrelResourcesToFront()
{
    std::lock_guard lock(ModuleMutex());
    if (!Module().has_value())
        return FALSE;
    // A module joins the chain at its head: leaving and joining again moves
    // it there, in the same place in memory, so its handle stays the same.
    Module().reset();
    // Rebuilt from the same static tables and strings, so the module's contents do not change.
    Emplace();
    return TRUE;
}
