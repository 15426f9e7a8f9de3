// Menus from resources and in code, popup menus with scripted choices, and
// accelerator tables.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

namespace
{
class CMenuOwner : public CWnd
{
public:
    std::vector<UINT> commands;
    int initPopups = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    afx_msg LRESULT OnInitMenuPopup(WPARAM, LPARAM)
    {
        ++initPopups;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

using MenuTest = testkit::GuiTest;

// LoadMenu takes the menu from the test resources; the top level holds a single popup whose four
// items include one separator.
TEST_F(MenuTest, ResourceMenusLoadWithTheirItems)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_CONTEXT));
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1)); // a popup
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuItemCount(), 4u);
    EXPECT_EQ(popup->GetMenuItemID(0), static_cast<UINT>(ID_CONTEXT_OPEN));
    EXPECT_EQ(popup->GetMenuItemID(1), 0u); // the separator
    CString text;
    popup->GetMenuString(ID_CONTEXT_DELETE, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Delete\tDel");
    // GetMenuState by command on the top-level menu finds Delete inside the popup, so the lookup
    // searches submenus; Delete starts grayed.
    EXPECT_EQ(menu.GetMenuState(ID_CONTEXT_DELETE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // The item count sits above the low byte, so four items shifted right by 8 give 4.
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) >> 8, 4u); // a popup's state holds its item count
    // EnableMenuItem and CheckMenuItem return the item's previous state, so the grayed Delete item
    // reports MF_GRAYED here.
    EXPECT_EQ(menu.EnableMenuItem(ID_CONTEXT_DELETE, MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(menu.CheckMenuItem(ID_CONTEXT_OPEN, MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    EXPECT_EQ(menu.GetMenuState(ID_CONTEXT_OPEN, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // An ID found in no menu or submenu gives -1 rather than a state.
    EXPECT_EQ(menu.EnableMenuItem(9999, MF_GRAYED), static_cast<UINT>(-1));
    EXPECT_FALSE(CMenu().LoadMenu(9999));
}

TEST_F(MenuTest, MenusBuiltInCode)
{
    CMenu menu, popup;
    ASSERT_TRUE(menu.CreateMenu());
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 10, "Ten");
    // Inserting at position 0 puts Five ahead of Ten, so Ten moves to position 1.
    popup.InsertMenu(0, MF_BYPOSITION | MF_STRING, 5, "Five");
    // Detach gives the popup's handle to the menu bar, so the local popup object no longer owns it
    // when it leaves scope.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "&File");
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemID(0), 5u);
    // ModifyMenu replaces ID 10 with 11 at the same position, which is why position 1 now reads
    // 11.
    EXPECT_TRUE(file->ModifyMenu(10, MF_BYCOMMAND | MF_STRING, 11, "Eleven"));
    EXPECT_EQ(file->GetMenuItemID(1), 11u);
    EXPECT_TRUE(menu.DeleteMenu(5, MF_BYCOMMAND)); // found inside the popup
    EXPECT_EQ(file->GetMenuItemCount(), 1u);
    // The handle is kept so that, once DestroyMenu has run, the test can still check that it no
    // longer names a menu.
    HMENU handle = menu.m_hMenu;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(IsMenu(handle));
}

TEST_F(MenuTest, PopupMenusTakeTheScriptedChoice)
{
    // The owner has to be a real window because the popup sends it WM_INITMENUPOPUP and posts the
    // chosen command to it.
    CMenuOwner owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_CONTEXT));
    // The choice is scripted before tracking starts; the last TrackPopupMenu call below shows that
    // it does not carry over to later calls.
    ui::driver::ChoosePopupMenuItem(ID_CONTEXT_PROPERTIES);
    // Without TPM_RETURNCMD the call returns nonzero and the choice reaches the owner as a posted
    // WM_COMMAND, which stays queued until events are processed.
    EXPECT_TRUE(menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 10, 10, &owner));
    EXPECT_EQ(owner.initPopups, 1);
    EXPECT_TRUE(owner.commands.empty()); // posted, not sent
    ui::driver::ProcessEvents();
    EXPECT_EQ(owner.commands, std::vector<UINT>{ID_CONTEXT_PROPERTIES});
    // The driver records the items the popup showed: all four, the separator included.
    EXPECT_EQ(ui::driver::LastPopupMenu().size(), 4u);

    ui::driver::ChoosePopupMenuItem(ID_CONTEXT_OPEN);
    // TPM_RETURNCMD returns the chosen ID instead of posting it, and TPM_NONOTIFY suppresses
    // WM_INITMENUPOPUP, so the popup count stays at 1 and no command is recorded.
    EXPECT_EQ(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, &owner),
              static_cast<BOOL>(ID_CONTEXT_OPEN));
    EXPECT_EQ(owner.initPopups, 1);
    // Without a choice and without a display the menu is dismissed.
    EXPECT_EQ(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
}

TEST_F(MenuTest, AcceleratorsTurnKeysIntoCommands)
{
    CMenuOwner owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    // A null instance loads the table from the test's own resources.
    HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    // The MSG fields are the window, message, virtual key, lParam, time and cursor point.
    MSG deleteKey{owner.m_hWnd, WM_KEYDOWN, VK_DELETE, 0, 0, {0, 0}};
    // A match returns 1 and delivers WM_COMMAND to the owner at once, which is why the commands
    // vector can be checked without processing events.
    EXPECT_EQ(TranslateAccelerator(owner.m_hWnd, table, &deleteKey), 1);
    MSG plainO{owner.m_hWnd, WM_KEYDOWN, 'O', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(owner.m_hWnd, table, &plainO), 0); // needs Ctrl
    EXPECT_EQ(owner.commands, std::vector<UINT>{ID_CONTEXT_DELETE});
    // FVIRTKEY marks VK_F5 as a virtual-key code; 77 is the command it produces, and no modifier
    // is required.
    ACCEL own[] = {{FVIRTKEY, VK_F5, 77}};
    HACCEL made = CreateAcceleratorTable(own, 1);
    MSG f5{owner.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(owner.m_hWnd, made, &f5), 1);
    EXPECT_TRUE(DestroyAcceleratorTable(made));
}
} // namespace
