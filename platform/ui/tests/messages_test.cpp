// Message maps and routing: window messages, registered messages, sent and
// posted messages, timers, commands with update handlers, reflection, key
// input through PreTranslateMessage and Default, and the destruction order.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

#include <string>
#include <vector>

namespace
{
// The ID is registered once during static initialisation; registering the same name again yields
// the same ID, and the test shows the name is matched without regard to case.
UINT g_probeMessage = RegisterWindowMessage("WM_UI_TESTS_PROBE");

// CBaseProbe maps command 300 in the base class, and CProbeWnd maps 300 again, so the tests can
// show which entry wins.
class CBaseProbe : public CWnd
{
public:
    std::vector<std::string> log;

protected:
    // The derived map's entry for 300 is found first; the tests never log "base 300", even when
    // that entry declines the command.
    afx_msg void OnShared() { log.push_back("base 300"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
ON_COMMAND(300, OnShared)
END_MESSAGE_MAP()

class CProbeWnd : public CBaseProbe
{
public:
    // The update handler for command 100 reads this flag; when it is FALSE, command 100 is refused
    // before its handler runs.
    BOOL m_enable100 = TRUE;
    std::vector<UINT_PTR> timers;
    std::vector<MSG> pretranslated;
    // It stays at -1 until OnDestroy runs, which then stores 1 if child 7 still exists and 0 if it
    // does not.
    int destroyedChildrenSeen = -1;
    // It is optional; when set, PostNcDestroy stores true through it so a test can see that the
    // final call ran.
    bool* postNcDestroyed = nullptr;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        pretranslated.push_back(*pMsg);
        // Every message that passes through is recorded first; returning TRUE only for F2 keeps
        // every other key, including keys aimed at a child edit, flowing on to translation and
        // dispatch.
        return pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F2; // F2 is the window's own
    }

protected:
    afx_msg LRESULT OnUser(WPARAM wParam, LPARAM lParam)
    {
        log.push_back("user " + std::to_string(wParam));
        // The handler's return value is what SendMessage returns, so sending 2 and 3 yields 5.
        return static_cast<LRESULT>(wParam + lParam);
    }
    afx_msg LRESULT OnProbe(WPARAM wParam, LPARAM)
    {
        log.push_back("probe " + std::to_string(wParam));
        // The fixed value 77 shows that a registered message's handler result reaches the sender
        // unchanged.
        return 77;
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { timers.push_back(nIDEvent); }
    afx_msg void OnCommand100() { log.push_back("command 100"); }
    afx_msg void OnUpdate100(CCmdUI* pCmdUI) { pCmdUI->Enable(m_enable100); }
    // The range 200 to 210 passes the actual ID, so sending 205 logs "range 205".
    afx_msg void OnRange(UINT nID) { log.push_back("range " + std::to_string(nID)); }
    afx_msg BOOL OnPassOn(UINT nID)
    {
        log.push_back("ex " + std::to_string(nID));
        // Returning FALSE from an ON_COMMAND_EX handler leaves the command counted as unhandled,
        // so OnCmdMsg reports FALSE for 300.
        return FALSE; // not handled after all
    }
    // Both children 7 and 8 map here, but child 7 is a CLettersEdit that takes EN_CHANGE itself
    // through reflection, so only the plain edit 8 ends up logging.
    afx_msg void OnChildChange() { log.push_back("child change"); }
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint)
    {
        // pWnd is the window the request came from, so a list box with ID 9 logs "context 9".
        log.push_back("context " + std::to_string(pWnd->GetDlgCtrlID()));
    }
    afx_msg void OnDestroy()
    {
        // Finding child 7 here shows that WM_DESTROY reaches the parent while its children still
        // exist.
        destroyedChildrenSeen = GetDlgItem(7) != nullptr ? 1 : 0;
        CWnd::OnDestroy();
    }
    void PostNcDestroy() override
    {
        // This override does not delete the object, because the probe is a member of the fixture;
        // it only raises the caller's flag.
        if (postNcDestroyed != nullptr)
            *postNcDestroyed = true;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CBaseProbe)
ON_MESSAGE(WM_USER + 1, OnUser)
ON_REGISTERED_MESSAGE(g_probeMessage, OnProbe)
ON_WM_TIMER()
ON_COMMAND(100, OnCommand100)
ON_UPDATE_COMMAND_UI(100, OnUpdate100)
ON_COMMAND_RANGE(200, 210, OnRange)
ON_COMMAND_EX(300, OnPassOn)
ON_EN_CHANGE(7, OnChildChange)
ON_EN_CHANGE(8, OnChildChange)
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
END_MESSAGE_MAP()

// An edit that takes its own change notification and refuses digits.
class CLettersEdit : public CEdit
{
public:
    // It counts EN_CHANGE notifications that reached the edit through reflection.
    int reflected = 0;

protected:
    // ON_CONTROL_REFLECT lets the edit handle its own EN_CHANGE, and the parent's ON_EN_CHANGE(7)
    // handler is then not called.
    afx_msg void OnReflectedChange() { ++reflected; }
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        // Digits return before the default processing, so they never reach the edit's text.
        if (nChar >= '0' && nChar <= '9')
            return;
        // Every other character goes to CEdit::OnChar, whose default processing inserts it into
        // the text.
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLettersEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, OnReflectedChange)
ON_WM_CHAR()
END_MESSAGE_MAP()

class CThrowingWnd : public CWnd
{
protected:
    // A handler throws here to show that the framework catches the exception and reports it,
    // instead of letting it escape SendMessage.
    afx_msg void OnFail() { AfxThrowNotSupportedException(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
ON_COMMAND(1, OnFail)
END_MESSAGE_MAP()

class MessagesTest : public testkit::GuiTest
{
protected:
    CProbeWnd probe;
    // Each test gets a fresh top-level popup with a caption to act as parent for the child
    // controls the tests create.
    void SetUp() override
    {
        ASSERT_TRUE(probe.CreateEx(0, nullptr, "Probe", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   CRect(0, 0, 300, 200), nullptr, 0));
    }
};

TEST_F(MessagesTest, SentMessagesAreHandledAtOnceAndPostedOnesInOrderLater)
{
    // SendMessage runs the handler before it returns: 2 plus 3 gives 5.
    EXPECT_EQ(probe.SendMessage(WM_USER + 1, 2, 3), 5);
    EXPECT_EQ(probe.log, std::vector<std::string>{"user 2"});
    probe.log.clear();
    // Posted messages wait in the queue; none of them runs until ProcessEvents, and then they run
    // in the order they were posted.
    for (WPARAM i = 1; i <= 3; ++i)
        EXPECT_TRUE(probe.PostMessage(WM_USER + 1, i, 0));
    EXPECT_TRUE(probe.log.empty());
    ui::driver::ProcessEvents();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"user 1", "user 2", "user 3"}));
}

TEST_F(MessagesTest, RegisteredMessagesReachTheirHandler)
{
    EXPECT_EQ(RegisterWindowMessage("wm_ui_tests_probe"), g_probeMessage);
    // Registered message IDs come from the range starting at 0xC000, above all fixed and WM_USER
    // messages.
    EXPECT_GE(g_probeMessage, 0xC000u);
    EXPECT_EQ(probe.SendMessage(g_probeMessage, 9), 77);
    EXPECT_EQ(probe.log, std::vector<std::string>{"probe 9"});
    // A message nobody handles gives the default result.
    EXPECT_EQ(probe.SendMessage(RegisterWindowMessage("WM_UI_TESTS_NOBODY")), 0);
}

TEST_F(MessagesTest, TimersArriveAsTimerMessagesUntilKilled)
{
    // With a window attached, SetTimer returns the caller's own ID, here 5, firing every 10 ms.
    EXPECT_EQ(probe.SetTimer(5, 10), 5u);
    // It polls for at most 100 rounds, stopping as soon as the first WM_TIMER arrives.
    for (int i = 0; i < 100 && probe.timers.empty(); ++i)
        ui::driver::ProcessEvents(5);
    ASSERT_FALSE(probe.timers.empty());
    EXPECT_EQ(probe.timers.front(), 5u);
    EXPECT_TRUE(probe.KillTimer(5));
    // One more pass drains any timer message that was queued before KillTimer, so the count after
    // it must stay fixed.
    ui::driver::ProcessEvents();
    size_t count = probe.timers.size();
    ui::driver::ProcessEvents(40);
    EXPECT_EQ(probe.timers.size(), count);
    // A second KillTimer fails because timer 5 is already gone.
    EXPECT_FALSE(probe.KillTimer(5));
}

TEST_F(MessagesTest, CommandsAreRoutedByIdAndRefusedWhileDisabled)
{
    // The low word of wParam is the command ID and the high word is 0, the code for a menu
    // command.
    probe.SendMessage(WM_COMMAND, 100);
    probe.SendMessage(WM_COMMAND, 205);
    probe.SendMessage(WM_COMMAND, 300);
    EXPECT_EQ(probe.log, (std::vector<std::string>{"command 100", "range 205", "ex 300"}));
    // A handler that declines leaves the command to the next command target.
    EXPECT_FALSE(probe.OnCmdMsg(300, CN_COMMAND, nullptr, nullptr));
    // The range handler returns void, so the command counts as handled.
    EXPECT_TRUE(probe.OnCmdMsg(205, CN_COMMAND, nullptr, nullptr));
    probe.log.clear();
    probe.m_enable100 = FALSE;
    // Before dispatching, the command's update handler is asked; because it disables 100, the
    // command is dropped and nothing is logged.
    probe.SendMessage(WM_COMMAND, 100);
    EXPECT_TRUE(probe.log.empty());
}

TEST_F(MessagesTest, UpdateUiDisablesCommandsWithoutHandler)
{
    class CRecordingCmdUI : public CCmdUI
    {
    public:
        int enabled = -1;
        // Enable sets m_bEnableChanged so DoUpdate sees that a handler took care of the state and
        // does not apply its own no-handler rule.
        void Enable(BOOL bOn) override
        {
            enabled = bOn;
            m_bEnableChanged = TRUE;
        }
    };
    CRecordingCmdUI handled;
    handled.m_nID = 205;
    // Command 205 has a command handler but no update handler, so DoUpdate enables it.
    handled.DoUpdate(&probe, TRUE);
    EXPECT_EQ(handled.enabled, TRUE);
    CRecordingCmdUI unhandled;
    unhandled.m_nID = 999;
    // ID 999 has no handler at all, and with the second argument TRUE, DoUpdate disables it.
    unhandled.DoUpdate(&probe, TRUE);
    EXPECT_EQ(unhandled.enabled, FALSE);
    CRecordingCmdUI updated;
    updated.m_nID = 100;
    probe.m_enable100 = FALSE;
    // An update handler exists for 100, so DoUpdate reports TRUE and the handler's FALSE is what
    // gets recorded.
    EXPECT_TRUE(updated.DoUpdate(&probe, TRUE));
    EXPECT_EQ(updated.enabled, FALSE);
}

TEST_F(MessagesTest, ControlNotificationsAreReflectedToTheControlsOwnClass)
{
    CLettersEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 5, 150, 25), &probe, 7));
    CEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 30, 150, 50), &probe, 8));
    // Setting the text raises EN_CHANGE; the edit takes its own notification, while the plain
    // edit's notification reaches the probe.
    edit.SetWindowText("abc");
    EXPECT_EQ(edit.reflected, 1);
    plain.SetWindowText("abc");
    EXPECT_EQ(probe.log, std::vector<std::string>{"child change"});
}

TEST_F(MessagesTest, KeysPassPreTranslateMessageAndTheHandlerDecidesOnTheDefault)
{
    CLettersEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 5, 150, 25), &probe, 7));
    // PressKey goes through the message loop, so the probe's PreTranslateMessage sees each
    // WM_KEYDOWN; 'A' arrives as "a", '4' is dropped, and with the third argument set, 'B' arrives
    // upper-case.
    ui::driver::PressKey(edit, 'A');
    ui::driver::PressKey(edit, '4');
    ui::driver::PressKey(edit, 'B', true);
    EXPECT_EQ(ui::driver::WindowText(edit), "aB");
    ASSERT_FALSE(probe.pretranslated.empty());
    EXPECT_EQ(probe.pretranslated.front().hwnd, edit.m_hWnd);
    EXPECT_EQ(probe.pretranslated.front().message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(probe.pretranslated.front().wParam, static_cast<WPARAM>('A'));
    // A character sent by the program gets the control's own processing.
    edit.SendMessage(WM_CHAR, 'z');
    EXPECT_EQ(ui::driver::WindowText(edit), "aBz");
}

TEST_F(MessagesTest, ContextMenuRequestsGoUpToTheParent)
{
    CEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(5, 30, 150, 50), &probe, 8));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(5, 60, 150, 150), &probe, 9));
    // The list box has no handler of its own for WM_CONTEXTMENU, so the request reaches the probe
    // with the list's handle in wParam.
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(10, 10));
    EXPECT_EQ(probe.log, std::vector<std::string>{"context 9"});
}

TEST_F(MessagesTest, DestructionReachesTheParentBeforeItsChildren)
{
    bool postNcDestroyed = false;
    // The flag lives on the stack, but the window is destroyed within this test, so the pointer is
    // never used after the flag is gone.
    probe.postNcDestroyed = &postNcDestroyed;
    CEdit child;
    ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 100, 25), &probe, 7));
    HWND childWindow = child.m_hWnd;
    // DestroyWindow tears down the parent and then its children, and it detaches the C++ child
    // object from its handle.
    EXPECT_TRUE(probe.DestroyWindow());
    EXPECT_EQ(probe.destroyedChildrenSeen, 1);
    EXPECT_TRUE(postNcDestroyed);
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(childWindow));
    // A second DestroyWindow fails because there is no window left to destroy.
    EXPECT_FALSE(probe.DestroyWindow());
}

TEST_F(MessagesTest, ExceptionsOfHandlersAreReportedNotPropagated)
{
    CThrowingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "x", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    window.SendMessage(WM_COMMAND, 1);
    // The fixture collects reports like this one, and the handler's exception leaves exactly one.
    ASSERT_EQ(Messages().size(), 1u);
}

TEST_F(MessagesTest, ParentsChildrenAndIdsAsTheWindowsKnowThem)
{
    CEdit first, second;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 5, 100, 25), &probe, 7));
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 30, 100, 50), &probe, 8));
    EXPECT_EQ(first.GetParent(), &probe);
    EXPECT_EQ(probe.GetDlgItem(8), &second);
    EXPECT_EQ(second.GetDlgCtrlID(), 8);
    EXPECT_EQ(probe.GetWindow(GW_CHILD), &first);
    EXPECT_EQ(first.GetWindow(GW_HWNDNEXT), &second);
    EXPECT_TRUE(probe.IsChild(&second));
    // Tabbing past the last tab stop wraps back to the first.
    EXPECT_EQ(probe.GetNextDlgTabItem(&second), &first);
    EXPECT_EQ(second.GetTopLevelParent(), &probe);
    second.EnableWindow(FALSE);
    EXPECT_FALSE(second.IsWindowEnabled());
    // With the second edit disabled, tabbing from the first wraps around to the first itself.
    EXPECT_EQ(probe.GetNextDlgTabItem(&first), &first); // disabled controls are skipped
    probe.SetWindowText("Renamed");
    char title[32] = {};
    // The count excludes the terminator: "Renamed" is 7 characters.
    EXPECT_EQ(::GetWindowText(probe.m_hWnd, title, sizeof title), 7); // the message core sees it too
    EXPECT_STREQ(title, "Renamed");
}
} // namespace
