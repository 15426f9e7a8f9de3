// Resources of a module: string tables, dialog templates, menus, accelerator
// tables and bitmaps, declared in C++ tables.
//
// Each library or program that has resources defines one CResourceModule
// object over its tables (a static object in one source file). Look-ups
// search the module set with AfxSetResourceHandle first, then every module in
// the chain, the most recently loaded first, as the class library searches
// extension libraries. CString::LoadString and AfxMessageBox(nID) find their
// strings here.
//
//     const AFX_STRING_RESOURCE kStrings[] = {{IDS_HELLO, "Hello"}};
//     const DialogResource kDialogs[] = {
//         {IDD_ABOUT, nullptr, "About", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
//          0, 0, 200, 80, "MS Sans Serif", 8,
//          {rc::LText("Version 1.0", IDC_STATIC, 10, 10, 120, 8),
//           rc::DefPushButton("OK", IDOK, 140, 58, 50, 14)}},
//     };
//     CResourceModule resources("ABOUT", {.strings = kStrings, .dialogs = kDialogs});
//
// Positions and sizes are dialog units of the template's font, as in a
// resource script.
#pragma once

#include "platform/ui/uitypes.h"
#include "platform/afx/afx.h"

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

struct AFX_STRING_RESOURCE
{
    UINT nID;
    LPCTSTR lpszText;
};

// One control of a dialog template.
struct DialogItem
{
    const char* className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", common control classes...
    const char* text;
    int id;
    int x, y, cx, cy; // dialog units
    DWORD style;      // WS_CHILD and WS_VISIBLE are added
    DWORD exStyle = 0;
    UINT limit = 0; // edits and combo boxes: the text limit (0: the control's default)
};

struct DialogResource
{
    UINT id;          // numeric id, 0 for a named template
    const char* name; // template name, or NULL
    const char* caption;
    DWORD style;
    int x, y, cx, cy; // dialog units
    const char* fontName;
    int fontSize; // points
    std::vector<DialogItem> items;
    DWORD exStyle = 0;
};

// Constructors of template items, named after the statements of a resource
// script; the style given is added to the statement's usual style.
namespace rc
{
AFX_EXT_API DialogItem LText(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
AFX_EXT_API DialogItem RText(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
AFX_EXT_API DialogItem CText(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
AFX_EXT_API DialogItem EditText(int id, int x, int y, int cx, int cy, DWORD style = 0, UINT limit = 0);
AFX_EXT_API DialogItem PushButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
AFX_EXT_API DialogItem DefPushButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
AFX_EXT_API DialogItem CheckBox(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
AFX_EXT_API DialogItem AutoCheckBox(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
AFX_EXT_API DialogItem Auto3State(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
AFX_EXT_API DialogItem RadioButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
AFX_EXT_API DialogItem AutoRadioButton(const char* text, int id, int x, int y, int cx, int cy,
                                       DWORD style = 0);
AFX_EXT_API DialogItem GroupBox(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0);
// Without a style: notify, border, vertical scroll bar, tab stop.
AFX_EXT_API DialogItem ListBox(int id, int x, int y, int cx, int cy, DWORD style = 0);
// Without a style: a drop-down list with a vertical scroll bar and tab stop.
AFX_EXT_API DialogItem ComboBox(int id, int x, int y, int cx, int cy, DWORD style = 0, UINT limit = 0);
AFX_EXT_API DialogItem Control(const char* text, int id, const char* className, DWORD style, int x, int y,
                               int cx, int cy, DWORD exStyle = 0);
} // namespace rc

// Menus: items with a text and a command id, popups with items.
struct MenuItemResource
{
    const char* text; // NULL: separator
    UINT id;
    UINT flags; // MF_GRAYED, MF_CHECKED, MF_POPUP...
    std::vector<MenuItemResource> items;
};

struct MenuResource
{
    UINT id;
    const char* name;
    std::vector<MenuItemResource> items;
};

namespace rc
{
AFX_EXT_API MenuItemResource MenuItem(const char* text, UINT id, UINT flags = 0);
AFX_EXT_API MenuItemResource Separator();
AFX_EXT_API MenuItemResource Popup(const char* text, std::initializer_list<MenuItemResource> items,
                                   UINT flags = 0);
} // namespace rc

// Accelerators
#define FVIRTKEY TRUE
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL
{
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

struct AcceleratorResource
{
    UINT id;
    const char* name;
    std::vector<ACCEL> entries;
};

// A bitmap as the lines of an XPM image.
struct BitmapResource
{
    UINT id;
    const char* name;
    const char* const* xpm;
};

// A tool bar: the command ids of its buttons (ID_SEPARATOR, 0, for a
// separator) and the size of one image. Its images are the bitmap resource of
// the same id or name: one image per button that is not a separator, in
// button order, side by side.
struct ToolBarResource
{
    UINT id;
    const char* name;
    int width;  // of one image, pixels
    int height; // pixels
    std::vector<UINT> items;
};

struct AFX_RESOURCE_TABLES
{
    std::span<const AFX_STRING_RESOURCE> strings = {};
    std::span<const DialogResource> dialogs = {};
    std::span<const MenuResource> menus = {};
    std::span<const AcceleratorResource> accelerators = {};
    std::span<const BitmapResource> bitmaps = {};
    std::span<const ToolBarResource> toolbars = {};
};

class AFX_EXT_CLASS CResourceModule
{
public:
    // Adds the module to the front of the chain; the tables must outlive it.
    CResourceModule(LPCTSTR lpszName, const AFX_RESOURCE_TABLES& tables);
    ~CResourceModule();
    CResourceModule(const CResourceModule&) = delete;
    CResourceModule& operator=(const CResourceModule&) = delete;

    LPCTSTR GetName() const { return m_name.c_str(); }
    HINSTANCE GetHandle() const { return const_cast<CResourceModule*>(this); }
    static CResourceModule* FromHandle(HINSTANCE hInstance);

    LPCTSTR FindString(UINT nID) const;
    const DialogResource* FindDialog(LPCTSTR lpszName) const; // a name or MAKEINTRESOURCE(id)
    const MenuResource* FindMenu(LPCTSTR lpszName) const;
    const AcceleratorResource* FindAccelerators(LPCTSTR lpszName) const;
    const BitmapResource* FindBitmap(LPCTSTR lpszName) const;
    const ToolBarResource* FindToolBar(LPCTSTR lpszName) const;

private:
    std::string m_name;
    AFX_RESOURCE_TABLES m_tables;
};

// The module searched first (NULL: only the chain).
AFX_EXT_API HINSTANCE AfxGetResourceHandle();
AFX_EXT_API void AfxSetResourceHandle(HINSTANCE hInstResource);
// Modules in search order.
AFX_EXT_API std::vector<CResourceModule*> AfxGetResourceChain();

// Look-ups along the chain; NULL when no module has the resource.
AFX_EXT_API const DialogResource* AfxFindDialogResource(LPCTSTR lpszName);
AFX_EXT_API const MenuResource* AfxFindMenuResource(LPCTSTR lpszName);
AFX_EXT_API const AcceleratorResource* AfxFindAcceleratorResource(LPCTSTR lpszName);
AFX_EXT_API const BitmapResource* AfxFindBitmapResource(LPCTSTR lpszName);
AFX_EXT_API const ToolBarResource* AfxFindToolBarResource(LPCTSTR lpszName);
AFX_EXT_API LPCTSTR AfxFindStringResource(UINT nID);

// The string nID of hInstance (NULL: the chain) into the buffer; its length,
// 0 when there is no such string.
AFX_EXT_API int LoadString(HINSTANCE hInstance, UINT uID, LPTSTR lpBuffer, int nBufferMax);

// The string resource nIDS with %1 (and %2) replaced.
AFX_EXT_API void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
AFX_EXT_API void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
// lpszFormat with %1 to %9 replaced by rglpsz[0..nString-1].
AFX_EXT_API void AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString);
