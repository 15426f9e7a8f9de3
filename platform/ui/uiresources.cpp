/*
 * Keeps a process-wide list of CResourceModule objects, each wrapping tables of strings, dialogs,
 * menus, accelerators, bitmaps and tool bars, and answers look-ups by walking that list.
 * Constructing a module puts it at the front of the list and destroying it takes it out, both
 * under one mutex that also guards the current resource handle. Each AfxFind...Resource function
 * takes a snapshot ordered by AfxGetResourceChain, with modules matching the resource handle
 * first, and returns the first module's hit. The rc helpers build dialog and menu entries with
 * each resource-script statement's usual style bits, and a static object registers a string loader
 * that searches the same chain.
 */
#include "platform/ui/uiresources.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
// Allocated once and never freed, so it still exists when static CResourceModule objects are
// destroyed at exit and their destructors lock it.
std::mutex& ChainMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// Newest first.
std::vector<CResourceModule*>& Chain()
{
    // Never freed for the same reason as the mutex: module destructors running during static
    // destruction still reach it. It is read or changed only with ChainMutex held.
    static std::vector<CResourceModule*>* chain = new std::vector<CResourceModule*>;
    return *chain;
}

// The preferred module, compared against CResourceModule::GetHandle values and guarded by
// ChainMutex; null means no module is preferred.
HINSTANCE g_resourceHandle = nullptr;

// A numeric request (upper bits of the pointer zero, as MAKEINTRESOURCE makes) matches by id. Id 0
// never matches, since it marks a named entry; MAKEINTRESOURCE(100) matches the entry with id 100.
// Any other pointer is a string, compared with AfxCompareNoCase against a non-null entry name.
bool NameMatches(UINT id, const char* name, LPCTSTR lpszName)
{
    if (lpszName == nullptr)
        return false;
    if (IS_INTRESOURCE(lpszName))
        return id != 0 && id == static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszName));
    return name != nullptr && AfxCompareNoCase(name, lpszName) == 0;
}

// Linear scan in table order, so with duplicate ids or names the first entry wins; an empty span
// gives null.
template <class T> const T* FindIn(std::span<const T> table, LPCTSTR lpszName)
{
    for (const T& entry : table)
        if (NameMatches(entry.id, entry.name, lpszName))
            return &entry;
    return nullptr;
}

// Lookup is called once per module in search order, and the first non-null result is returned,
// typed as the lookup's pointer. The chain is copied under the lock and searched after releasing
// it, so lookups never run with the mutex held.
template <class Lookup>
auto SearchChain(Lookup lookup) -> decltype(lookup(static_cast<CResourceModule*>(nullptr)))
{
    std::vector<CResourceModule*> modules = AfxGetResourceChain();
    for (CResourceModule* module : modules)
        if (auto found = lookup(module))
            return found;
    return nullptr;
}

// Fills rString from the first module in the chain that has nID; when none has it, returns FALSE
// and leaves rString unchanged.
BOOL LoadStringHook(UINT nID, CString& rString)
{
    LPCTSTR text = AfxFindStringResource(nID);
    if (text == nullptr)
        return FALSE;
    rString = text;
    return TRUE;
}

// Its constructor runs during static initialization of this file and registers LoadStringHook
// through AfxSetLoadStringHook.
struct InstallLoadStringHook
{
    InstallLoadStringHook() { AfxSetLoadStringHook(&LoadStringHook); }
} g_installLoadStringHook;

// Shared by the rc constructors; exStyle and limit keep their defaults of 0 unless the caller sets
// them afterwards.
DialogItem MakeItem(const char* className, const char* text, int id, int x, int y, int cx, int cy,
                    DWORD style)
{
    return DialogItem{className, text, id, x, y, cx, cy, style};
}
} // namespace

// ---------------------------------------------------------------------------
// Template items

namespace rc
{
// Static text adds WS_GROUP; SS_LEFT is 0, so only the caller's style and WS_GROUP are actually
// set here.
DialogItem LText(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("STATIC", text, id, x, y, cx, cy, SS_LEFT | WS_GROUP | style);
}

DialogItem RText(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("STATIC", text, id, x, y, cx, cy, SS_RIGHT | WS_GROUP | style);
}

DialogItem CText(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("STATIC", text, id, x, y, cx, cy, SS_CENTER | WS_GROUP | style);
}

// The edit's initial text is always empty. limit is stored with the item, and 0 keeps the
// control's default.
DialogItem EditText(int id, int x, int y, int cx, int cy, DWORD style, UINT limit)
{
    DialogItem item = MakeItem("EDIT", "", id, x, y, cx, cy, ES_LEFT | WS_BORDER | WS_TABSTOP | style);
    item.limit = limit;
    return item;
}

DialogItem PushButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("BUTTON", text, id, x, y, cx, cy, BS_PUSHBUTTON | WS_TABSTOP | style);
}

DialogItem DefPushButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("BUTTON", text, id, x, y, cx, cy, BS_DEFPUSHBUTTON | WS_TABSTOP | style);
}

DialogItem CheckBox(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("BUTTON", text, id, x, y, cx, cy, BS_CHECKBOX | WS_TABSTOP | style);
}

DialogItem AutoCheckBox(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("BUTTON", text, id, x, y, cx, cy, BS_AUTOCHECKBOX | WS_TABSTOP | style);
}

DialogItem Auto3State(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("BUTTON", text, id, x, y, cx, cy, BS_AUTO3STATE | WS_TABSTOP | style);
}

// Radio buttons get no WS_TABSTOP, unlike the push and check buttons above; the caller passes it
// in style when wanted.
DialogItem RadioButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("BUTTON", text, id, x, y, cx, cy, BS_RADIOBUTTON | style);
}

DialogItem AutoRadioButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("BUTTON", text, id, x, y, cx, cy, BS_AUTORADIOBUTTON | style);
}

// Group boxes get neither WS_TABSTOP nor WS_GROUP here.
DialogItem GroupBox(const char* text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return MakeItem("BUTTON", text, id, x, y, cx, cy, BS_GROUPBOX | style);
}

// A style of 0 is replaced by the defaults. Any non-zero style replaces them entirely instead of
// being added, so LBS_NOTIFY alone gives a list box without border or scroll bar.
DialogItem ListBox(int id, int x, int y, int cx, int cy, DWORD style)
{
    if (style == 0)
        style = LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
    return MakeItem("LISTBOX", "", id, x, y, cx, cy, style);
}

// Same rule as ListBox: a non-zero style is used alone, with no drop-down type or scroll bar
// added.
DialogItem ComboBox(int id, int x, int y, int cx, int cy, DWORD style, UINT limit)
{
    if (style == 0)
        style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    DialogItem item = MakeItem("COMBOBOX", "", id, x, y, cx, cy, style);
    item.limit = limit;
    return item;
}

// The only constructor that takes a class name and an extended style; style is used unchanged.
DialogItem Control(const char* text, int id, const char* className, DWORD style, int x, int y, int cx, int cy,
                   DWORD exStyle)
{
    DialogItem item = MakeItem(className, text, id, x, y, cx, cy, style);
    item.exStyle = exStyle;
    return item;
}

MenuItemResource MenuItem(const char* text, UINT id, UINT flags)
{
    return MenuItemResource{text, id, flags, {}};
}

// The null text is what marks the item as a separator.
MenuItemResource Separator()
{
    return MenuItemResource{nullptr, 0, 0x0800 /* MF_SEPARATOR */, {}};
}

// A popup carries id (UINT)-1, 0xFFFFFFFF for a 32-bit UINT, instead of a command id. The
// initializer list is copied into the item's vector, so nested Popup calls build the tree by
// value.
MenuItemResource Popup(const char* text, std::initializer_list<MenuItemResource> items, UINT flags)
{
    return MenuItemResource{text, static_cast<UINT>(-1), flags | 0x0010 /* MF_POPUP */, items};
}
} // namespace rc

// ---------------------------------------------------------------------------
// Modules

CResourceModule::CResourceModule(LPCTSTR lpszName, const AFX_RESOURCE_TABLES& tables)
    : m_name(lpszName != nullptr ? lpszName : ""), m_tables(tables)
{
    // Inserting at the front keeps the chain newest first: after modules A then B are constructed,
    // the chain is [B, A].
    std::lock_guard lock(ChainMutex());
    Chain().insert(Chain().begin(), this);
}

CResourceModule::~CResourceModule()
{
    // Removes every occurrence of this module and clears the resource handle if it named this
    // module, so the handle never refers to a destroyed module.
    std::lock_guard lock(ChainMutex());
    auto& chain = Chain();
    chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
    if (g_resourceHandle == GetHandle())
        g_resourceHandle = nullptr;
}

// Handles are module addresses (GetHandle), so this returns the live module at hInstance; an
// unknown or destroyed handle gives null.
CResourceModule* CResourceModule::FromHandle(HINSTANCE hInstance)
{
    std::lock_guard lock(ChainMutex());
    for (CResourceModule* module : Chain())
        if (module->GetHandle() == hInstance)
            return module;
    return nullptr;
}

// First entry with nID in table order; null when absent.
LPCTSTR CResourceModule::FindString(UINT nID) const
{
    for (const AFX_STRING_RESOURCE& entry : m_tables.strings)
        if (entry.nID == nID)
            return entry.lpszText;
    return nullptr;
}

const DialogResource* CResourceModule::FindDialog(LPCTSTR lpszName) const
{
    return FindIn(m_tables.dialogs, lpszName);
}

const MenuResource* CResourceModule::FindMenu(LPCTSTR lpszName) const
{
    return FindIn(m_tables.menus, lpszName);
}

const AcceleratorResource* CResourceModule::FindAccelerators(LPCTSTR lpszName) const
{
    return FindIn(m_tables.accelerators, lpszName);
}

const BitmapResource* CResourceModule::FindBitmap(LPCTSTR lpszName) const
{
    return FindIn(m_tables.bitmaps, lpszName);
}

const ToolBarResource* CResourceModule::FindToolBar(LPCTSTR lpszName) const
{
    return FindIn(m_tables.toolbars, lpszName);
}

HINSTANCE AfxGetResourceHandle()
{
    std::lock_guard lock(ChainMutex());
    return g_resourceHandle;
}

// Only the value is stored; a handle of no live module matches nothing in AfxGetResourceChain.
void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    std::lock_guard lock(ChainMutex());
    g_resourceHandle = hInstResource;
}

// Two passes keep newest-first order within each group: modules whose handle equals the resource
// handle come first, then the rest. With chain [C, B, A] and handle A this gives [A, C, B]; with a
// null handle no module matches, so the chain's own order results.
std::vector<CResourceModule*> AfxGetResourceChain()
{
    std::lock_guard lock(ChainMutex());
    std::vector<CResourceModule*> modules;
    for (CResourceModule* module : Chain())
        if (module->GetHandle() == g_resourceHandle)
            modules.push_back(module);
    for (CResourceModule* module : Chain())
        if (module->GetHandle() != g_resourceHandle)
            modules.push_back(module);
    return modules;
}

const DialogResource* AfxFindDialogResource(LPCTSTR lpszName)
{
    return SearchChain([&](CResourceModule* module) { return module->FindDialog(lpszName); });
}

const MenuResource* AfxFindMenuResource(LPCTSTR lpszName)
{
    return SearchChain([&](CResourceModule* module) { return module->FindMenu(lpszName); });
}

const AcceleratorResource* AfxFindAcceleratorResource(LPCTSTR lpszName)
{
    return SearchChain([&](CResourceModule* module) { return module->FindAccelerators(lpszName); });
}

const BitmapResource* AfxFindBitmapResource(LPCTSTR lpszName)
{
    return SearchChain([&](CResourceModule* module) { return module->FindBitmap(lpszName); });
}

const ToolBarResource* AfxFindToolBarResource(LPCTSTR lpszName)
{
    return SearchChain([&](CResourceModule* module) { return module->FindToolBar(lpszName); });
}

LPCTSTR AfxFindStringResource(UINT nID)
{
    return SearchChain([&](CResourceModule* module) { return module->FindString(nID); });
}

// A non-null hInstance searches only that module, so an unknown handle finds nothing; a null one
// searches the whole chain. Longer text is cut to nBufferMax - 1 characters: "Hello" into a buffer
// of 4 gives "Hel" and returns 3. A null buffer or non-positive size returns 0 without writing.
int LoadString(HINSTANCE hInstance, UINT uID, LPTSTR lpBuffer, int nBufferMax)
{
    LPCTSTR text = nullptr;
    if (hInstance != nullptr)
    {
        if (CResourceModule* module = CResourceModule::FromHandle(hInstance))
            text = module->FindString(uID);
    }
    else
        text = AfxFindStringResource(uID);
    if (lpBuffer == nullptr || nBufferMax <= 0)
        return 0;
    if (text == nullptr)
    {
        lpBuffer[0] = '\0';
        return 0;
    }
    int length = std::min(static_cast<int>(std::strlen(text)), nBufferMax - 1);
    std::memcpy(lpBuffer, text, static_cast<size_t>(length));
    lpBuffer[length] = '\0';
    return length;
}

// %1 to %9 pick rglpsz[0] to rglpsz[8]. A marker beyond nString, or one whose argument is null, is
// dropped: "%1 of %3" with {"4", "9"} and nString 2 gives "4 of ". Other characters, including a %
// not followed by a digit, are copied. A null format gives an empty string. The result is built
// separately and assigned at the end, so lpszFormat may point into rString.
void AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString)
{
    CString result;
    for (LPCTSTR p = lpszFormat != nullptr ? lpszFormat : ""; *p != '\0'; ++p)
    {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9')
        {
            int index = p[1] - '1';
            if (index < nString && rglpsz[index] != nullptr)
                result += rglpsz[index];
            ++p;
            continue;
        }
        result += *p;
    }
    rString = result;
}

// &lpsz1 serves as a one-element array. A missing string resource gives a null format, which
// AfxFormatStrings treats as empty, so rString becomes empty.
void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1)
{
    LPCTSTR format = AfxFindStringResource(nIDS);
    AfxFormatStrings(rString, format, &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    LPCTSTR strings[2] = {lpsz1, lpsz2};
    LPCTSTR format = AfxFindStringResource(nIDS);
    AfxFormatStrings(rString, format, strings, 2);
}
