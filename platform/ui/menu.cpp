/*
 * Emulates Win32 menus and accelerator tables on top of Qt. A menu handle is the raw pointer to a
 * MenuData tree held in a process-wide live set, so each entry point first checks a handle with
 * DataOf and treats unknown or destroyed handles as failure. CMenu methods edit the tree directly,
 * and FindItem resolves an item either by position in the given menu or by command id anywhere
 * below it. Qt only sees a menu when TrackPopupMenu copies the tree into a temporary QMenu.
 * FromHandle wrappers are owned by a per-menu map and are dropped when their menu is destroyed.
 */
#include "platform/ui/menu.h"
#include "platform/ui/uidriver.h"
#include "platform/ui/uiinternal.h"

#include <QAction>
#include <QMenu>

#include <cstring>
#include <map>
#include <set>

namespace ui_detail
{
struct MenuData;

// One entry of a menu: a popup carries its submenu and id -1, and a separator carries
// MF_SEPARATOR.
struct MenuItem
{
    CString text;
    UINT id = 0;
    UINT flags = 0;
    // Owned by the item's menu: destroying the menu destroys it, while RemoveMenu detaches it
    // without destroying it.
    MenuData* submenu = nullptr;
};

struct MenuData
{
    // Set for menus made by CreatePopupMenu, for resource popups and for any menu attached as a
    // submenu.
    bool popup = false;
    std::vector<MenuItem> items;
    // Command id shown in bold by TrackPopupMenu; -1 until SetDefaultItem stores one.
    UINT defaultItem = static_cast<UINT>(-1);
};

namespace
{
std::set<MenuData*>& LiveMenus()
{
    // Allocated once and never destroyed, so CMenu destructors that run during static destruction
    // can still use it.
    static auto* menus = new std::set<MenuData*>;
    return *menus;
}

std::map<MenuData*, std::unique_ptr<CMenu>>& MenuWrappers()
{
    static auto* wrappers = new std::map<MenuData*, std::unique_ptr<CMenu>>;
    return *wrappers;
}

// A handle is the MenuData pointer itself. It is accepted only while it is in the live set, so a
// destroyed or foreign handle yields nullptr instead of being dereferenced.
MenuData* DataOf(HMENU hMenu)
{
    auto* data = static_cast<MenuData*>(hMenu);
    return LiveMenus().count(data) ? data : nullptr;
}

// Every menu is created here and registered as live; DestroyMenuData is the only place one is
// deleted.
MenuData* NewMenu(bool popup)
{
    auto* data = new MenuData;
    data->popup = popup;
    LiveMenus().insert(data);
    return data;
}

void DestroyMenuData(MenuData* data)
{
    // Unknown or already destroyed data is ignored, so destroying the same submenu twice is a
    // no-op.
    if (data == nullptr || !LiveMenus().count(data))
        return;
    // Submenus go first, depth first, so the whole tree is freed.
    for (MenuItem& item : data->items)
        DestroyMenuData(item.submenu);
    LiveMenus().erase(data);
    auto wrapper = MenuWrappers().find(data);
    if (wrapper != MenuWrappers().end())
    {
        // Cleared first so the wrapper's destructor, which runs inside erase, finds no menu to
        // destroy.
        wrapper->second->m_hMenu = nullptr;
        MenuWrappers().erase(wrapper);
    }
    delete data;
}

// The item at a position or with a command id (searched in submenus too).
MenuItem* FindItem(MenuData* data, UINT nItem, UINT nFlags, MenuData** owner = nullptr,
                   size_t* position = nullptr)
{
    // By position only the given menu is indexed. By command the search is depth first in item
    // order, and popup headers and separators never match. Owner and position report the menu that
    // really holds the item, so callers edit that submenu's vector.
    if (data == nullptr)
        return nullptr;
    if (nFlags & MF_BYPOSITION)
    {
        // Example: in a menu with 3 items, position 3 or more gives nullptr.
        if (nItem >= data->items.size())
            return nullptr;
        if (owner != nullptr)
            *owner = data;
        if (position != nullptr)
            *position = nItem;
        return &data->items[nItem];
    }
    for (size_t i = 0; i < data->items.size(); ++i)
    {
        MenuItem& item = data->items[i];
        if (item.submenu == nullptr && item.id == nItem && !(item.flags & MF_SEPARATOR))
        {
            if (owner != nullptr)
                *owner = data;
            if (position != nullptr)
                *position = i;
            return &item;
        }
        if (MenuItem* found = FindItem(item.submenu, nItem, nFlags, owner, position))
            return found;
    }
    return nullptr;
}

MenuItem MakeItem(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    MenuItem item;
    // Positional and action bits are dropped. MF_APPEND, MF_DELETE, MF_REMOVE and MF_CHANGE share
    // values with MF_OWNERDRAW, MFT_RADIOCHECK, MF_DEFAULT and MF_HILITE, so those bits are
    // cleared from the stored flags too.
    item.flags = nFlags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (nFlags & MF_POPUP)
    {
        // For a popup, nIDNewItem carries the submenu's handle. An unknown handle leaves submenu
        // null; a known one is marked popup and becomes owned by this item.
        item.submenu = DataOf(reinterpret_cast<HMENU>(nIDNewItem));
        if (item.submenu != nullptr)
            item.submenu->popup = true;
        item.id = static_cast<UINT>(-1);
    }
    else
        item.id = static_cast<UINT>(nIDNewItem);
    // Reads the caller's nFlags, since MF_OWNERDRAW is no longer in item.flags.
    if (!(nFlags & MF_SEPARATOR) && !(nFlags & (MF_BITMAP | MF_OWNERDRAW)))
        item.text = lpszNewItem;
    return item;
}

void FillFromResource(MenuData* data, const std::vector<MenuItemResource>& items)
{
    for (const MenuItemResource& resource : items)
    {
        MenuItem item;
        item.flags = resource.flags;
        item.text = resource.text;
        item.id = resource.id;
        // An entry with children is a popup even without MF_POPUP, and its submenu is filled
        // recursively.
        if ((resource.flags & MF_POPUP) || !resource.items.empty())
        {
            item.flags |= MF_POPUP;
            item.id = static_cast<UINT>(-1);
            item.submenu = NewMenu(true);
            FillFromResource(item.submenu, resource.items);
        }
        // A resource entry without text becomes a separator.
        if (resource.text == nullptr)
            item.flags |= MF_SEPARATOR;
        data->items.push_back(std::move(item));
    }
}

// Builds the tree as Qt widgets. For each command action it records the id in commands so the
// chosen QAction can be mapped back; separators and submenu headers get no entry.
void FillQMenu(QMenu* menu, MenuData* data, std::map<QAction*, UINT>& commands)
{
    for (MenuItem& item : data->items)
    {
        if (item.flags & MF_SEPARATOR)
        {
            menu->addSeparator();
            continue;
        }
        // "&Open\tCtrl+O": the part after the tab is the shortcut text.
        QString text = ToQt(item.text);
        QString shortcut;
        int tab = static_cast<int>(text.indexOf(QLatin1Char('\t')));
        if (tab >= 0)
        {
            shortcut = text.mid(tab + 1);
            text = text.left(tab);
        }
        if (item.submenu != nullptr)
        {
            QMenu* sub = menu->addMenu(text);
            // A grayed popup disables the whole submenu, but its items are still built.
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            FillQMenu(sub, item.submenu, commands);
            continue;
        }
        QAction* action = menu->addAction(text);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        // Only checked items are made checkable; unchecked items stay plain actions.
        if (item.flags & MF_CHECKED)
        {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // The default is matched by command id, so every item in this menu with that id is bolded.
        if (data->defaultItem == item.id)
        {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        commands[action] = item.id;
    }
}

// An accelerator handle is a pointer to one of these.
struct AcceleratorTable
{
    std::vector<ACCEL> entries;
};

// Cache of tables built from resources, keyed by resource, so loading the same resource twice
// returns the same handle.
std::map<const AcceleratorResource*, AcceleratorTable*>& LoadedAccelerators()
{
    static auto* loaded = new std::map<const AcceleratorResource*, AcceleratorTable*>;
    return *loaded;
}
} // namespace

// Copies the top level only, with submenus given as their handles; an invalid handle gives an
// empty list.
std::vector<MenuItemSnapshot> SnapshotMenu(HMENU hMenu)
{
    std::vector<MenuItemSnapshot> items;
    MenuData* data = DataOf(hMenu);
    if (data == nullptr)
        return items;
    for (const MenuItem& item : data->items)
        items.push_back(MenuItemSnapshot{item.text, item.id, item.flags, item.submenu});
    return items;
}
} // namespace ui_detail

using namespace ui_detail;

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu()
{
    // The shared wrapper made by FromHandle is the one registered for its menu. Any other CMenu
    // destroys the menu it still holds, so call Detach first to keep it.
    auto wrapper = MenuWrappers().find(static_cast<MenuData*>(m_hMenu));
    if (wrapper != MenuWrappers().end() && wrapper->second.get() == this)
        return; // a wrapper does not own its menu
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    MenuData* data = DataOf(hMenu);
    if (data == nullptr)
        return nullptr;
    // One wrapper per menu, created lazily and owned by the map. Callers must not delete it, and
    // DestroyMenuData clears and drops it.
    std::unique_ptr<CMenu>& wrapper = MenuWrappers()[data];
    if (!wrapper)
    {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = hMenu;
    }
    return wrapper.get();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Fails if a menu is already held or the handle is not live.
    if (m_hMenu != nullptr || DataOf(hMenu) == nullptr)
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    // Gives the menu back without destroying it, and the caller then owns it.
    HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::CreateMenu()
{
    // Creation fails rather than replacing a menu that is already held.
    if (m_hMenu != nullptr)
        return FALSE;
    m_hMenu = NewMenu(false);
    return TRUE;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu != nullptr)
        return FALSE;
    m_hMenu = NewMenu(true);
    return TRUE;
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    // The resource's top level becomes a non-popup menu, with popups built beneath it.
    const MenuResource* resource = AfxFindMenuResource(lpszResourceName);
    if (resource == nullptr || m_hMenu != nullptr)
        return FALSE;
    MenuData* data = NewMenu(false);
    FillFromResource(data, resource->items);
    m_hMenu = data;
    return TRUE;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CMenu::DestroyMenu()
{
    MenuData* data = DataOf(m_hMenu);
    // m_hMenu is cleared even when the handle was already dead; FALSE then reports that nothing
    // was destroyed.
    m_hMenu = nullptr;
    if (data == nullptr)
        return FALSE;
    DestroyMenuData(data);
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    MenuData* data = DataOf(m_hMenu);
    if (data == nullptr)
        return FALSE;
    data->items.push_back(MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    MenuData* data = DataOf(m_hMenu);
    if (data == nullptr)
        return FALSE;
    MenuData* owner = data;
    size_t position = data->items.size();
    // -1 always appends to the top level. Otherwise the new item goes before the found one, in
    // whichever menu holds it. A position past the end appends, but a missing command id fails.
    // Example: with items A, B, InsertMenu(1, MF_BYPOSITION) gives A, new, B, and InsertMenu(5,
    // MF_BYPOSITION) gives A, B, new.
    if (nPosition != static_cast<UINT>(-1))
    {
        if (FindItem(data, nPosition, nFlags, &owner, &position) == nullptr)
        {
            if (!(nFlags & MF_BYPOSITION))
                return FALSE;
            owner = data;
            position = data->items.size();
        }
    }
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(position),
                        MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    MenuItem* item = FindItem(DataOf(m_hMenu), nPosition, nFlags);
    if (item == nullptr)
        return FALSE;
    // The old submenu is destroyed unless the replacement reuses the same handle.
    MenuData* keep = item->submenu;
    *item = MakeItem(nFlags, nIDNewItem, lpszNewItem);
    if (keep != nullptr && keep != item->submenu)
        DestroyMenuData(keep);
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    MenuData* owner = nullptr;
    size_t position = 0;
    if (FindItem(DataOf(m_hMenu), nPosition, nFlags, &owner, &position) == nullptr)
        return FALSE;
    // The submenu stays live and reachable through its handle; the caller becomes responsible for
    // destroying it.
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(position));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    MenuData* owner = nullptr;
    size_t position = 0;
    MenuItem* item = FindItem(DataOf(m_hMenu), nPosition, nFlags, &owner, &position);
    if (item == nullptr)
        return FALSE;
    // Taken before erase, which invalidates item.
    MenuData* submenu = item->submenu;
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(position));
    DestroyMenuData(submenu);
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    // nEnable also serves as the lookup flags, so MF_BYPOSITION in it selects by position.
    // Example: a grayed item given MF_ENABLED returns MF_GRAYED and becomes enabled.
    MenuItem* item = FindItem(DataOf(m_hMenu), nIDEnableItem, nEnable);
    if (item == nullptr)
        return static_cast<UINT>(-1);
    UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    MenuItem* item = FindItem(DataOf(m_hMenu), nIDCheckItem, nCheck);
    if (item == nullptr)
        return static_cast<UINT>(-1);
    // The prior state returned is MF_CHECKED or 0.
    UINT previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return previous;
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    BOOL found = FALSE;
    // Each id in the inclusive range is looked up with nFlags, and ids with no item are skipped.
    // The result is TRUE only when nIDItem itself was found in the range.
    for (UINT id = nIDFirst; id <= nIDLast; ++id)
    {
        MenuItem* item = FindItem(DataOf(m_hMenu), id, nFlags);
        if (item == nullptr)
            continue;
        if (id == nIDItem)
        {
            item->flags |= MF_CHECKED | MFT_RADIOCHECK;
            found = TRUE;
        }
        else
            item->flags &= ~MF_CHECKED;
    }
    return found;
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    MenuData* data = DataOf(m_hMenu);
    if (data == nullptr)
        return FALSE;
    if (fByPos)
    {
        if (uItem >= data->items.size())
            return FALSE;
        // Stores the item's command id, not its position, so the default follows that id if items
        // move; a popup stores -1.
        data->defaultItem = data->items[uItem].id;
    }
    else
        data->defaultItem = uItem;
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const
{
    MenuData* data = DataOf(m_hMenu);
    // -1 marks an invalid handle, which keeps it distinct from an empty menu's 0.
    return data != nullptr ? static_cast<UINT>(data->items.size()) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    MenuData* data = DataOf(m_hMenu);
    if (data == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= data->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = data->items[static_cast<size_t>(nPos)];
    if (item.submenu != nullptr)
        return static_cast<UINT>(-1);
    // Separators report 0.
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    MenuItem* item = FindItem(DataOf(m_hMenu), nID, nFlags);
    if (item == nullptr)
        return static_cast<UINT>(-1);
    // For a popup, the item count goes in bits 8 and up, over the low flag byte. Example: a grayed
    // popup with 3 items gives (0x11 & 0xFF) | 3 << 8 = 0x311.
    UINT state = item->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP |
                                MF_MENUBREAK | MF_MENUBARBREAK | MF_BITMAP | MF_OWNERDRAW);
    if (item->submenu != nullptr)
        state = (state & 0xFF) | (static_cast<UINT>(item->submenu->items.size()) << 8) | MF_POPUP;
    return state;
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    MenuItem* item = FindItem(DataOf(m_hMenu), nIDItem, nFlags);
    // A null buffer or a non-positive size is a length query. It returns the text length, or 0
    // when no item matches.
    if (lpString == nullptr || nMaxCount <= 0)
        return item != nullptr ? item->text.GetLength() : 0;
    if (item == nullptr)
    {
        lpString[0] = '\0';
        return 0;
    }
    // Copies at most nMaxCount-1 characters and always terminates. Example: "Save" with nMaxCount
    // 3 gives "Sa" and returns 2.
    int length = std::min(item->text.GetLength(), nMaxCount - 1);
    std::memcpy(lpString, static_cast<LPCTSTR>(item->text), static_cast<size_t>(length));
    lpString[length] = '\0';
    return length;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    MenuItem* item = FindItem(DataOf(m_hMenu), nIDItem, nFlags);
    // A missing item yields an empty string and 0.
    rString = item != nullptr ? item->text : CString();
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    MenuData* data = DataOf(m_hMenu);
    if (data == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= data->items.size())
        return nullptr;
    MenuData* submenu = data->items[static_cast<size_t>(nPos)].submenu;
    // The result is the shared FromHandle wrapper; it must not be deleted or kept after the
    // submenu is destroyed.
    return submenu != nullptr ? FromHandle(submenu) : nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    MenuData* data = DataOf(m_hMenu);
    if (data == nullptr)
        return FALSE;
    HWND owner = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
    // Sent synchronously before the QMenu is built, so the owner's enable and check updates are
    // included; TPM_NONOTIFY skips it.
    if (owner != nullptr && !(nFlags & TPM_NONOTIFY))
        ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_hMenu), 0);

    UINT chosen = 0;
    // When the driver supplies a choice for this menu, no Qt menu is shown.
    if (!ui::driver::TakePopupMenuChoice(m_hMenu, chosen))
    {
        EnsureApplication();
        // A fresh QMenu is built from the current data each time. exec blocks until the user picks
        // an item or dismisses the menu, and a dismissal leaves chosen at 0.
        QMenu menu(pWnd != nullptr ? pWnd->GetWidget() : nullptr);
        std::map<QAction*, UINT> commands;
        FillQMenu(&menu, data, commands);
        QAction* action = menu.exec(QPoint(x, y));
        if (action != nullptr && commands.count(action))
            chosen = commands[action];
    }
    // With TPM_RETURNCMD the command id itself is the result, 0 for none.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted, so the command runs later from the message queue after this returns.
    if (chosen != 0 && owner != nullptr)
        ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu)
{
    return DataOf(hMenu) != nullptr;
}

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCTSTR lpTableName)
{
    const AcceleratorResource* resource = nullptr;
    // A module handle reads that module's table; a null handle uses the application's resources.
    if (hInstance != nullptr)
    {
        if (CResourceModule* module = CResourceModule::FromHandle(hInstance))
            resource = module->FindAccelerators(lpTableName);
    }
    else
        resource = AfxFindAcceleratorResource(lpTableName);
    if (resource == nullptr)
        return nullptr;
    // A reference into the cache: the first load builds the table, and later loads return the same
    // pointer.
    AcceleratorTable*& table = LoadedAccelerators()[resource];
    if (table == nullptr)
        table = new AcceleratorTable{resource->entries};
    return table;
}

HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel)
{
    if (paccel == nullptr || cAccel <= 0)
        return nullptr;
    // The entries are copied; the caller owns the table until DestroyAcceleratorTable.
    return new AcceleratorTable{std::vector<ACCEL>(paccel, paccel + cAccel)};
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    auto* table = static_cast<AcceleratorTable*>(hAccel);
    if (table == nullptr)
        return FALSE;
    // A handle found in the resource cache is left alone and still reports success.
    for (const auto& [resource, loaded] : LoadedAccelerators())
        if (loaded == table)
            return TRUE; // tables of resources stay loaded
    delete table;
    return TRUE;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    auto* table = static_cast<AcceleratorTable*>(hAccTable);
    if (table == nullptr || lpMsg == nullptr)
        return 0;
    // Key-down messages can match only virtual-key entries, and character messages only
    // non-virtual ones.
    bool keyDown = lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN;
    bool character = lpMsg->message == WM_CHAR || lpMsg->message == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    // A negative GetKeyState means the key is down.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    for (const ACCEL& entry : table->entries)
    {
        bool virtualKey = (entry.fVirt & FVIRTKEY) != 0;
        if (virtualKey != keyDown || entry.key != static_cast<WORD>(lpMsg->wParam))
            continue;
        // For virtual-key entries every modifier must match exactly. Example: FVIRTKEY|FCONTROL
        // with key 'S' fires on WM_KEYDOWN 'S' only while Ctrl is down and Shift and Alt are up.
        // Character entries ignore modifiers.
        if (virtualKey && (((entry.fVirt & FSHIFT) != 0) != shift ||
                           ((entry.fVirt & FCONTROL) != 0) != control || ((entry.fVirt & FALT) != 0) != alt))
            continue;
        ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        // The first matching entry wins, and the message counts as handled.
        return 1;
    }
    return 0;
}
