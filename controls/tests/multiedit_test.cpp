/*
 * Tests CMultiEdit, an edit split into fixed-width fields by the separators in a format string,
 * where "nnn" fields take decimal digits and "xx" fields take hexadecimal ones, together with its
 * IP, MAC and number variants. CAddressDialog records the command notifications from its address
 * controls. Each test connects edits to the dialog's controls by id, then types through PlayKeys
 * or the driver, sets text, moves the focus, or runs a data exchange through Save. It checks the
 * text, the caret's field, beeps, notifications and the prompter's message boxes. Focus loss and
 * saving exchanges validate IP addresses, masks, MAC addresses and ranged numbers, and copy and
 * paste use a store that IP edits share across dialogs and MAC edits keep apart.
 */
#include "controls/controls.h"
#include "controls/tests/test_resources.h"
#include "platform/ui/caret.h"
#include "platform/ui/wndclass.h"
#include "testing/gui_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
// The dialog the edits are placed in; it records the edit notifications
// and the keys passed up to it.
class CAddressDialog : public CDialog
{
public:
    // Built from the addresses template that SetUp also uses.
    CAddressDialog() : CDialog(IDD_ADDRESSES) {}

    // Holds one pair per WM_COMMAND from a recorded control, in arrival order.
    std::vector<std::pair<int, UINT>> m_notifications; // control id, code

    // For example, Count(IDC_IP, EN_CHANGE) after typing "192" into an empty IP edit is 3.
    int Count(int nID, UINT nCode) const
    {
        int count = 0;
        for (const auto& [id, code] : m_notifications)
            if (id == nID && code == nCode)
                ++count;
        return count;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        int id = LOWORD(wParam);
        // Only ids from IDC_IP to IDC_OTHER are recorded; others pass through unrecorded.
        if (id >= IDC_IP && id <= IDC_OTHER)
            m_notifications.emplace_back(id, HIWORD(wParam));
        // Always forwards, so the dialog's own command handling still runs.
        return CDialog::OnCommand(wParam, lParam);
    }
};

class MultiEditTest : public testkit::GuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dialog.Create(IDD_ADDRESSES));
        m_dialog.ShowWindow(SW_SHOW);
        ui::driver::ProcessEvents();
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    static std::string TextOf(const CWnd& edit)
    {
        // Returns the whole displayed text, separators included.
        return static_cast<const char*>(ui::driver::WindowText(edit));
    }

    CAddressDialog m_dialog;
};

// ---------------------------------------------------------------------------
// Typing

struct TypingCase
{
    const char* name;
    const char* format;
    const char* initial; // set before the edit takes the focus
    const char* keys;
    const char* text; // the window text afterwards
    // Counts the refused keys the prompter heard as beeps.
    int beeps;
    int field;   // the field holding the caret afterwards
    int changes; // EN_CHANGE notifications
};

// Braces name special keys ({RIGHT}, {DEL}, {BS}, {^Z}); other characters are typed. Empty fields
// show as nothing between separators, so "192..." is 192 followed by three empty fields. In
// "255.255.255.2555" twelve digits are taken and the thirteenth beeps. "12{BS}" counts three
// changes: two digits and one backspace.
const TypingCase kTypingCases[] = {
    // Each changing character announces the field it changed.
    {"three digits fill the first field and move on", "nnn.nnn.nnn.nnn", "", "192", "192...", 0, 1, 3},
    {"the dot after digits jumps to the next field", "nnn.nnn.nnn.nnn", "", "10.1", "10.1..", 0, 1, 3},
    {"the dot at the start of a field does nothing", "nnn.nnn.nnn.nnn", "", "192.168", "192.168..", 0, 2, 6},
    {"the dot in the last field does nothing", "nnn.nnn.nnn.nnn", "", "1.2.3.4.", "1.2.3.4", 0, 3, 4},
    {"a digit into a full field beeps", "nnn.nnn.nnn.nnn", "", "255.255.255.2555", "255.255.255.255", 1, 3,
     12},
    {"a letter in a decimal field beeps", "nnn.nnn.nnn.nnn", "", "1a", "1...", 1, 0, 1},
    {"overtype, never insert", "nnn.nnn.nnn.nnn", "123.0.0.0", "{RIGHT}5", "153.0.0.0", 0, 0, 1},
    {"the typed digit replaces the selection's first field", "nnn.nnn.nnn.nnn", "1.2.3.4", "9", "9.2.3.4", 0,
     0, 1},
    {"Delete on the selection empties every field", "nnn.nnn.nnn.nnn", "1.2.3.4", "{DEL}", "...", 0, 0, 4},
    {"Delete of one character is not announced", "nnn.nnn.nnn.nnn", "12.3.4.5", "{RIGHT}{LEFT}{DEL}",
     "2.3.4.5", 0, 0, 0},
    {"Backspace removes the character before the caret", "nnn.nnn.nnn.nnn", "", "12{BS}", "1...", 0, 0, 3},
    {"Backspace at a field's start goes to the previous field", "nnn.nnn.nnn.nnn", "", "12.{BS}{BS}", "1...",
     0, 0, 3},
    {"arrows cross the separators", "nnn.nnn.nnn.nnn", "1.2.3.4", "{RIGHT}{RIGHT}7", "1.7.3.4", 0, 1, 1},
    {"one-step undo", "nnn.nnn.nnn.nnn", "1.2.3.4", "{RIGHT}5{^Z}", "1.2.3.4", 0, 0, 1},
    {"a second undo finds nothing", "nnn.nnn.nnn.nnn", "", "1{^Z}{^Z}", "...", 0, 0, 1},
    {"a separator into the last field replaces its content", "nnn.nnn.nnn.nnn", "9.9.9.99",
     "{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}.5", "9.9.9.5", 0, 3, 1},
    {"a hexadecimal digit reads back zero-filled", "xx-xx-xx-xx-xx-xx", "", "A", "0A-----", 0, 0, 1},
    {"hexadecimal digits are upper-cased", "xx-xx-xx-xx-xx-xx", "", "0200000a0b0c", "02-00-00-0A-0B-0C", 0, 5,
     12},
    {"the hyphen jumps", "xx-xx-xx-xx-xx-xx", "", "a-b", "0A-0B----", 0, 1, 2},
    {"a non-hexadecimal letter beeps", "xx-xx-xx-xx-xx-xx", "", "g", "-----", 1, 0, 0},
};

TEST_F(MultiEditTest, TypingTable)
{
    // Each case gets a fresh edit on IDC_IP, and the notifications and beeps are cleared first, so
    // only the dialog carries over.
    for (const TypingCase& c : kTypingCases)
    {
        m_dialog.m_notifications.clear();
        prompter.Clear();
        CMultiEdit edit;
        ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog, c.format)) << c.name;
        // In the overtype case, {RIGHT} leaves the caret at cell 1 of the first field, so the 5
        // overwrites the 2 in 123.
        edit.SetWindowText(c.initial);
        PlayKeys(edit, c.keys);
        EXPECT_EQ(c.text, TextOf(edit)) << c.name;
        EXPECT_EQ(c.beeps, prompter.Beeps()) << c.name;
        EXPECT_EQ(c.field, edit.GetCurrentField()) << c.name;
        EXPECT_EQ(c.changes, m_dialog.Count(IDC_IP, EN_CHANGE)) << c.name;
        // Moving the focus away ends the case, so the next edit's focus is a real gain.
        ui::driver::Focus(Control(m_dialog, IDC_OTHER));
    }
}

TEST_F(MultiEditTest, SettingTheTextChangesOnlyTheFieldsItReaches)
{
    CMultiEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog, "nnn.nnn.nnn.nnn"));
    struct Case
    {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"1.2", "1.2.30.4"},       // the first two only
        {"", "..."},               // empties all
        {"7", "7.20.30.4"},        // the last character ends its field
        {"10.21.", "10.21..4"},    // a trailing separator empties the next field
        {"1.2x.7.7", "1.20.30.4"}, // a stop keeps the field and those after it
        {"1234.5", "10.20.30.4"},  // too many digits for the field
        {"5-6", "10.20.30.4"},     // another separator stops before anything is set
    };
    for (const Case& c : cases)
    {
        // Resets first, so each case shows which fields its text reached.
        edit.SetWindowText("10.20.30.4");
        edit.SetWindowText(c.text);
        EXPECT_EQ(c.shown, TextOf(edit)) << c.text;
    }
}

TEST_F(MultiEditTest, TheLengthIsTheFormatsWhateverTheContent)
{
    CMultiEdit ip;
    CMultiEdit mac;
    ASSERT_TRUE(ip.ConnectTo(IDC_IP, &m_dialog, "nnn.nnn.nnn.nnn"));
    ASSERT_TRUE(mac.ConnectTo(IDC_MAC, &m_dialog, "xx-xx-xx-xx-xx-xx"));
    // The length counts every cell and separator whatever the content: 4×3+3 = 15 for IP and 6×2+5
    // = 17 for MAC.
    EXPECT_EQ(15, ip.GetWindowTextLength());
    ip.SetWindowText("1.2.3.4");
    EXPECT_EQ(15, ip.GetWindowTextLength());
    EXPECT_EQ(17, mac.GetWindowTextLength());
    EXPECT_EQ(4, ip.GetFieldCount());
    EXPECT_EQ(6, mac.GetFieldCount());
}

TEST_F(MultiEditTest, HexadecimalFieldsAreFilledWhenReadOrWhenTheFocusLeaves)
{
    CMultiEdit mac;
    ASSERT_TRUE(mac.ConnectTo(IDC_MAC, &m_dialog, "xx-xx-xx-xx-xx-xx"));
    // While the field has the focus, typed "a" reads back as a single upper-case digit; leaving
    // the focus pads it to two.
    PlayKeys(mac, "a");
    EXPECT_EQ("A", std::string(mac.GetFieldText(0)));
    ui::driver::Focus(Control(m_dialog, IDC_OTHER));
    EXPECT_EQ("0A", std::string(mac.GetFieldText(0)));
    EXPECT_EQ("", std::string(mac.GetFieldText(1)));

    // After SetWindowText the field reads "B" until the window text is read; that read zero-fills
    // it, and the field then reads "0B".
    mac.SetWindowText("b");
    EXPECT_EQ("B", std::string(mac.GetFieldText(0)));
    EXPECT_EQ("0B-----", TextOf(mac));
    EXPECT_EQ("0B", std::string(mac.GetFieldText(0)));
}

// The edit is a window class of its own: double-click messages, the I-beam
// cursor and the window background.
TEST_F(MultiEditTest, TheEditsWindowClassShowsTheIBeamCursor)
{
    CMultiEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog, "nnn.nnn.nnn.nnn"));
    // The edit shows the system I-beam cursor, while the dialog has no cursor of its own.
    EXPECT_EQ(::LoadCursor(NULL, IDC_IBEAM), ui::driver::CursorOf(edit));
    EXPECT_NE(nullptr, ::LoadCursor(NULL, IDC_IBEAM));
    EXPECT_EQ(nullptr, ui::driver::CursorOf(m_dialog));
    AfxWndClassInfo info;
    // Registering the same style, cursor and brush gives a class whose style is CS_DBLCLKS alone.
    ASSERT_TRUE(AfxGetWndClassInfo(
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_IBEAM),
                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
        &info));
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), info.style);
    // No class named "AfxWnd" is found.
    EXPECT_FALSE(AfxGetWndClassInfo("AfxWnd", &info));
}

TEST_F(MultiEditTest, FocusSelectsAllAndNotifiesTheDialog)
{
    CMultiEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog, "nnn.nnn.nnn.nnn"));
    edit.SetWindowText("1.2.3.4");
    // The dialog's control passes the focus on to the edit.
    ui::driver::Focus(Control(m_dialog, IDC_OTHER));
    m_dialog.m_notifications.clear();
    // Focusing the dialog's IDC_IP control hands the focus on to the edit window.
    ui::driver::Focus(Control(m_dialog, IDC_IP));
    EXPECT_EQ(edit.m_hWnd, ::GetFocus());
    EXPECT_TRUE(edit.IsAllSelected());
    EXPECT_EQ(edit.m_hWnd, AfxGetCaretOwner());
    EXPECT_TRUE(AfxIsCaretShown());
    CPoint caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    // The caret starts at (2, 2), at the first field's left edge; the click test subtracts the
    // same 2 to measure a cell.
    EXPECT_EQ(CPoint(2, 2), caret);
    EXPECT_EQ(1, m_dialog.Count(IDC_IP, EN_SETFOCUS));

    ui::driver::Focus(Control(m_dialog, IDC_OTHER));
    EXPECT_EQ(1, m_dialog.Count(IDC_IP, EN_KILLFOCUS));
    EXPECT_EQ(nullptr, AfxGetCaretOwner());
    // The dialog still finds its control, with the edit's text.
    EXPECT_EQ(edit.GetHolder()->m_hWnd, m_dialog.GetDlgItem(IDC_IP)->m_hWnd);
}

TEST_F(MultiEditTest, ClicksPlaceTheCaretAndADragSelectsAll)
{
    CMultiEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog, "nnn.nnn.nnn.nnn"));
    edit.SetWindowText("123.45.6.7");
    ui::driver::Focus(edit);
    CRect client;
    edit.GetClientRect(&client);
    // A click on the second field, before its second digit.
    int cell = 0;
    {
        // The cell width: the caret's step over one typed digit.
        PlayKeys(edit, "{RIGHT}");
        CPoint caret;
        GetCaretPos(&caret);
        // The caret's x after one step, minus its starting 2, gives one cell's width.
        cell = caret.x - 2;
    }
    ASSERT_GT(cell, 0);
    int secondFieldX = 0;
    {
        // Three more steps bring the caret to the start of the second field, whose x is then
        // recorded.
        PlayKeys(edit, "{RIGHT}{RIGHT}{RIGHT}");
        CPoint caret;
        GetCaretPos(&caret);
        secondFieldX = caret.x;
        EXPECT_EQ(1, edit.GetCurrentField());
    }
    // The click lands one cell and a pixel into the second field, before the 5 of "45", so the
    // typed 9 overwrites it.
    ui::driver::ClickAt(edit, CPoint(secondFieldX + cell + 1, 5), CPoint(secondFieldX + cell + 1, 5));
    EXPECT_EQ(1, edit.GetCurrentField());
    EXPECT_EQ(1, edit.GetCaretCell());
    EXPECT_FALSE(edit.IsAllSelected());
    PlayKeys(edit, "9");
    EXPECT_EQ("123.49.6.7", TextOf(edit));

    // Dragging more than a cell selects everything.
    ui::driver::ClickAt(edit, CPoint(secondFieldX, 5), CPoint(secondFieldX + 3 * cell, 5));
    EXPECT_TRUE(edit.IsAllSelected());
    EXPECT_EQ(0, edit.GetCurrentField());
}

TEST_F(MultiEditTest, NavigationKeysGoToTheParent)
{
    struct CKeyRecorder : public CWnd
    {
        std::vector<UINT> keys;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_KEYDOWN)
                keys.push_back(static_cast<UINT>(wParam));
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } parent;
    // A plain child window as parent, so its WM_KEYDOWN log shows which keys the edit passes up.
    ASSERT_TRUE(parent.Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &m_dialog, 400));
    CMultiEdit edit;
    // Created directly rather than connected, with the initial text fitted to the format.
    ASSERT_TRUE(edit.Create(NULL, "1.2.3.4", CRect(0, 0, 150, 24), &parent, "nnn.nnn.nnn.nnn"));
    EXPECT_EQ(0xFFFF, edit.GetDlgCtrlID());
    // Up, Page Down and Tab reach the parent in that order and leave the text unchanged.
    PlayKeys(edit, "{UP}");
    ui::driver::PressKey(edit, VK_NEXT);
    ui::driver::PressKey(edit, VK_TAB);
    ASSERT_EQ(3u, parent.keys.size());
    EXPECT_EQ(static_cast<UINT>(VK_UP), parent.keys[0]);
    EXPECT_EQ(static_cast<UINT>(VK_NEXT), parent.keys[1]);
    EXPECT_EQ(static_cast<UINT>(VK_TAB), parent.keys[2]);
    EXPECT_EQ("1.2.3.4", TextOf(edit));
    // The edit still asks the dialog manager for arrows, characters and Tab, so these keys come to
    // it first.
    EXPECT_EQ(static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB),
              edit.SendMessage(WM_GETDLGCODE));
}

TEST_F(MultiEditTest, SharedFontsServeEveryEditThatAsks)
{
    auto first = std::make_unique<CMultiEdit>();
    auto second = std::make_unique<CMultiEdit>();
    // Both edits ask for the shared fonts before they connect.
    first->UseGlobalFont();
    second->UseGlobalFont();
    ASSERT_TRUE(first->ConnectTo(IDC_IP, &m_dialog, "nnn.nnn.nnn.nnn"));
    ASSERT_TRUE(second->ConnectTo(IDC_MASK, &m_dialog, "nnn.nnn.nnn.nnn"));
    second->SetWindowText("1.2.3.4");
    // Destroying the first edit must leave the fonts usable by the second, which still types and
    // draws below.
    first.reset();
    // The second edit still draws and types with the shared fonts.
    PlayKeys(*second, "5");
    EXPECT_EQ("5.2.3.4", TextOf(*second));
    EXPECT_FALSE(SaveScreenshot(*second->GetHolder(), "multiedit_shared_font").empty());
}

// ---------------------------------------------------------------------------
// Address edits: checks

TEST_F(MultiEditTest, FocusLossChecksTheAddress)
{
    struct Case
    {
        const char* text;
        BOOL mask;
        const char* message; // NULL: passes
    };
    const Case cases[] = {
        {"", FALSE, nullptr},
        {"10.1.1.1", FALSE, nullptr},
        {"10..1.1", FALSE, "There is a field missing from the IP address"},
        {"10.256.1.1", FALSE, "Invalid IP Address. Each field in the address is in the range of 0 to 255."},
        {"255.255.255.0", TRUE, nullptr},
        {"255.255.112.0", TRUE, "The IP Mask must have contiguous bits."},
        {"255.0.255.0", TRUE, "The IP Mask must have contiguous bits."},
        {"0.0.0.0", TRUE, nullptr},
        {"255.0.255.0", FALSE, nullptr},
    };
    for (const Case& c : cases)
    {
        prompter.Clear();
        CIpEdit edit;
        ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog));
        edit.SetIsMask(c.mask);
        edit.SetWindowText(c.text);
        // Focusing in and then out runs the check on focus loss.
        ui::driver::Focus(edit);
        ui::driver::Focus(Control(m_dialog, IDC_OTHER));
        if (c.message == nullptr)
        {
            EXPECT_TRUE(Messages().empty()) << c.text;
            EXPECT_TRUE(HasFocus(m_dialog, IDC_OTHER)) << c.text;
        }
        else
        {
            ASSERT_EQ(1u, Messages().size()) << c.text;
            EXPECT_EQ(c.message, Messages()[0]) << c.text;
            // A failed check shows one message and returns the focus to the edit.
            EXPECT_EQ(edit.m_hWnd, ::GetFocus()) << c.text;
        }
        // The skip flag reads FALSE after each focus loss, whether or not the check ran.
        EXPECT_FALSE(edit.GetDontValidate());
        // Cancel skips the check, so leaving there opens no box before the next case.
        ui::driver::Focus(Control(m_dialog, IDCANCEL));
    }
}

TEST_F(MultiEditTest, MovingToCancelHelpOrAListedWindowChecksNothing)
{
    CIpEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog));
    // A freshly connected edit reports TRUE before its first focus loss.
    EXPECT_TRUE(edit.GetDontValidate());
    // An invalid address, so any check that ran would show a message.
    edit.SetWindowText("10.999.1.1");
    for (int id : {IDCANCEL, IDHELP})
    {
        ui::driver::Focus(edit);
        ui::driver::Focus(Control(m_dialog, id));
        EXPECT_TRUE(HasFocus(m_dialog, id)) << id;
        EXPECT_FALSE(edit.GetDontValidate());
    }
    EXPECT_TRUE(Messages().empty());

    CWnd& other = Control(m_dialog, IDC_OTHER);
    // Moving to a listed window skips the check and, unlike Cancel and Help, leaves the flag set.
    edit.AddNoValidateWnd(&other);
    ui::driver::Focus(edit);
    ui::driver::Focus(other);
    EXPECT_TRUE(HasFocus(m_dialog, IDC_OTHER));
    EXPECT_TRUE(edit.GetDontValidate());
    EXPECT_TRUE(Messages().empty());

    // Removing a window that is not listed keeps the list; a listed one empties it.
    edit.RemoveNoValidateWnd(&Control(m_dialog, IDOK));
    ui::driver::Focus(edit);
    ui::driver::Focus(other);
    EXPECT_TRUE(Messages().empty());
    edit.RemoveNoValidateWnd(&other);
    ui::driver::Focus(edit);
    ui::driver::Focus(other);
    // With the list empty, the move to IDC_OTHER checks the bad address and shows one message.
    EXPECT_EQ(1u, Messages().size());
    ui::driver::Focus(Control(m_dialog, IDCANCEL));
}

// Runs one saving transfer; the message shown (empty for none) and whether
// the exchange failed.
template <class Transfer>
std::pair<std::string, bool> Save(testkit::ScriptedPrompter& prompter, CWnd& dialog, Transfer transfer)
{
    // Clearing the prompter first means the messages come only from this exchange; TRUE makes it a
    // saving exchange.
    prompter.Clear();
    CDataExchange dx(&dialog, TRUE);
    bool failed = false;
    try
    {
        transfer(&dx);
    }
    catch (CUserException* e)
    {
        // A failed validation throws a CUserException, which is deleted here and reported as
        // failed.
        e->Delete();
        failed = true;
    }
    std::vector<std::string> texts = prompter.Texts();
    // Only the last text shown is returned.
    return {texts.empty() ? std::string() : texts.back(), failed};
}

TEST_F(MultiEditTest, IpTransferChecksEveryFieldAndTheWholeMask)
{
    struct Case
    {
        const char* text;
        BOOL mask;
        int result;
        const char* message;
    };
    // 0 means empty, 1 a complete valid address and -1 a case expected to throw. An empty field
    // and only three fields both ask for an address.
    const Case cases[] = {
        {"", FALSE, 0, ""},
        {"10.1.1.1", FALSE, 1, ""},
        {"10..1.1", FALSE, -1, "You must enter an IP address in this field"},
        {"10.1.1", FALSE, -1, "You must enter an IP address in this field"},
        {"10.256.1.1", FALSE, -1,
         "Invalid IP Address. Each field in the address is in the range of 0 to 255."},
        {"255.255.255.0", TRUE, 1, ""},
        {"255.255.112.0", TRUE, -1, "The IP Mask must have contiguous bits."},
        {"255.0.255.0", TRUE, -1, "The IP Mask must have contiguous bits."},
        {"0.0.0.0", TRUE, 1, ""},
    };
    for (const Case& c : cases)
    {
        CIpEdit edit;
        ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog));
        edit.SetIsMask(c.mask);
        edit.SetWindowText(c.text);
        CString address;
        // Starts at -1 and is compared only for passing cases, since a throw leaves it unset.
        int result = -1;
        auto [message, failed] = Save(
            prompter, m_dialog, [&](CDataExchange* pDX) { result = edit.TransferAndValidate(pDX, address); });
        EXPECT_EQ(c.message, message) << c.text;
        EXPECT_EQ(c.result < 0, failed) << c.text;
        if (c.result >= 0)
        {
            EXPECT_EQ(c.result, result) << c.text;
        }
        if (failed)
        {
            // A failed save leaves the focus on the edit.
            EXPECT_EQ(edit.m_hWnd, ::GetFocus()) << c.text;
        }
        ui::driver::Focus(Control(m_dialog, IDCANCEL));
    }
}

TEST_F(MultiEditTest, LoadingShowsTheValue)
{
    CIpEdit ip;
    CMacEdit mac;
    ASSERT_TRUE(ip.ConnectTo(IDC_IP, &m_dialog));
    ASSERT_TRUE(mac.ConnectTo(IDC_MAC, &m_dialog));
    // FALSE makes a loading exchange: the value is written into the edit, and each call returns 1.
    CDataExchange dx(&m_dialog, FALSE);
    CString address = "192.168.1.10";
    EXPECT_EQ(1, ip.TransferAndValidate(&dx, address));
    EXPECT_EQ("192.168.1.10", TextOf(ip));
    // Lower-case hexadecimal input is shown upper-case.
    CString hardware = "02-00-00-0a-0b-0c";
    EXPECT_EQ(1, mac.TransferAndValidate(&dx, hardware));
    EXPECT_EQ("02-00-00-0A-0B-0C", TextOf(mac));
}

TEST_F(MultiEditTest, MacTransferNeedsEverySixFields)
{
    struct Case
    {
        const char* text;
        int result;
        const char* message;
    };
    // "2-0-0-a-b-c" passes because each one-digit field is filled on read; five fields fail.
    const Case cases[] = {
        {"", 0, ""},
        {"2-0-0-a-b-c", 1, ""},
        {"02-00-00-0A-0B", -1, "You must enter a MAC address in this field."},
    };
    for (const Case& c : cases)
    {
        CMacEdit edit;
        ASSERT_TRUE(edit.ConnectTo(IDC_MAC, &m_dialog));
        edit.SetWindowText(c.text);
        CString address;
        int result = -1;
        auto [message, failed] = Save(
            prompter, m_dialog, [&](CDataExchange* pDX) { result = edit.TransferAndValidate(pDX, address); });
        EXPECT_EQ(c.message, message) << c.text;
        EXPECT_EQ(c.result < 0, failed) << c.text;
        if (c.result >= 0)
        {
            EXPECT_EQ(c.result, result) << c.text;
        }
    }
    CMacEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_MAC, &m_dialog));
    edit.SetWindowText("2-0-0-a-b-c");
    CString address;
    Save(prompter, m_dialog, [&](CDataExchange* pDX) { edit.TransferAndValidate(pDX, address); });
    // The saved value is zero-filled and upper-cased.
    EXPECT_STREQ("02-00-00-0A-0B-0C", address);
}

// ---------------------------------------------------------------------------
// Number edits

TEST_F(MultiEditTest, NumberTransfersCheckTheirRange)
{
    struct Case
    {
        const char* name;
        bool hex;
        int digits;
        const char* text;
        unsigned long min;
        unsigned long max;
        const char* message; // empty: passes
        unsigned long value; // afterwards (the value starts at 77)
    };
    // A min and max of 0 mean no range, so the type's limit applies and 99999999999 fails, keeping
    // 77. Hexadecimal bounds are shown in hex, 0x10 and 0xff as "10" and "ff". A parsed value
    // outside the range is still stored: "0" leaves 0 and hex "100" leaves 0x100. An empty text
    // leaves 77.
    const Case cases[] = {
        {"inside the range", false, 3, "50", 1, 100, "", 50},
        {"below the range", false, 3, "0", 1, 100,
         "Value is out of range. Please enter a value between 1 and 100.", 0},
        {"no range", false, 5, "65535", 0, 0, "", 65535},
        {"empty without a range", false, 3, "", 0, 0, "The field is empty, you must enter a value.", 77},
        {"empty with a range", false, 3, "", 1, 100,
         "Value is out of range. Please enter a value between 1 and 100.", 77},
        {"too large for the type", false, 11, "99999999999", 0, 0,
         "Value is out of range. Please enter a value between 0 and 4294967295.", 77},
        {"hexadecimal inside", true, 4, "1f", 0x10, 0xff, "", 0x1f},
        {"hexadecimal outside", true, 4, "100", 0x10, 0xff,
         "Value is out of range. Please enter a value between 10 and ff.", 0x100},
    };
    for (const Case& c : cases)
    {
        CDecEdit dec;
        CHexEdit hex;
        // Both edits exist in every case, but only the chosen one is connected and used.
        CMultiEdit& edit = c.hex ? static_cast<CMultiEdit&>(hex) : static_cast<CMultiEdit&>(dec);
        if (c.hex)
            ASSERT_TRUE(hex.ConnectTo(IDC_HEX, &m_dialog, c.digits)) << c.name;
        else
            ASSERT_TRUE(dec.ConnectTo(IDC_DEC, &m_dialog, c.digits)) << c.name;
        edit.SetWindowText(c.text);
        unsigned long value = 77;
        auto [message, failed] = Save(prompter, m_dialog,
                                      [&](CDataExchange* pDX)
                                      {
                                          if (c.hex)
                                              hex.TransferAndValidate(pDX, value, c.min, c.max);
                                          else
                                              dec.TransferAndValidate(pDX, value, c.min, c.max);
                                      });
        EXPECT_EQ(c.message, message) << c.name;
        // Failure is expected exactly when a message is.
        EXPECT_EQ(!std::string(c.message).empty(), failed) << c.name;
        EXPECT_EQ(c.value, value) << c.name;
    }
}

TEST_F(MultiEditTest, NarrowValuesAreRangeCheckedBeforeTheyAreStored)
{
    CDecEdit dec;
    ASSERT_TRUE(dec.ConnectTo(IDC_DEC, &m_dialog, 3));
    dec.SetWindowText("300");
    // With no range given, the unsigned char's own limit of 255 applies, so 300 fails and the 7 is
    // kept.
    unsigned char small = 7;
    auto [message, failed] =
        Save(prompter, m_dialog, [&](CDataExchange* pDX) { dec.TransferAndValidate(pDX, small, 0, 0); });
    EXPECT_TRUE(failed);
    EXPECT_EQ("Value is out of range. Please enter a value between 0 and 255.", message);
    EXPECT_EQ(7, small);

    dec.SetWindowText("200");
    Save(prompter, m_dialog, [&](CDataExchange* pDX) { dec.TransferAndValidate(pDX, small, 0, 0); });
    // 200 fits the narrow type and is stored.
    EXPECT_EQ(200, small);

    CHexEdit hex;
    ASSERT_TRUE(hex.ConnectTo(IDC_HEX, &m_dialog, 9));
    // Nine hexadecimal digits give one more than the largest 32-bit value; the save fails and 5 is
    // kept.
    hex.SetWindowText("100000000");
    unsigned int number = 5;
    std::tie(message, failed) =
        Save(prompter, m_dialog, [&](CDataExchange* pDX) { hex.TransferAndValidate(pDX, number, 1, 0); });
    EXPECT_TRUE(failed);
    EXPECT_EQ(5u, number);
}

TEST_F(MultiEditTest, NumberEditsShowTheirValue)
{
    CHexEdit hex;
    // 0xAB in four hexadecimal digits shows zero-filled as "00AB"; decimal 42 in five digits is
    // not padded.
    ASSERT_TRUE(hex.Create(NULL, 0xAB, CRect(0, 0, 80, 22), &m_dialog, 4));
    EXPECT_EQ("00AB", TextOf(hex));
    CDecEdit dec;
    ASSERT_TRUE(dec.Create(NULL, 42, CRect(0, 30, 80, 52), &m_dialog, 5));
    EXPECT_EQ("42", TextOf(dec));
    CDataExchange dx(&m_dialog, FALSE);
    unsigned int value = 0x1F;
    hex.TransferAndValidate(&dx, value, 0, 0);
    // After loading 0x1F the field holds "1F", but reading the window text zero-fills it to four
    // digits.
    EXPECT_EQ("1F", std::string(hex.GetFieldText(0)));
    EXPECT_EQ("001F", TextOf(hex)); // read back zero-filled
}

// ---------------------------------------------------------------------------
// Copy stores

TEST_F(MultiEditTest, PasteBeforeAnyCopyBeeps)
{
    CIpEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog));
    // Cutting an empty edit leaves the store empty, as before any copy.
    PlayKeys(edit, "{^X}");
    prompter.Clear();
    PlayKeys(edit, "{^V}");
    EXPECT_EQ(1, prompter.Beeps());
    EXPECT_EQ("...", TextOf(edit));
}

TEST_F(MultiEditTest, CopyInOneDialogPasteInAnother)
{
    CIpEdit source;
    ASSERT_TRUE(source.ConnectTo(IDC_IP, &m_dialog));
    source.SetWindowText("192.168.1.10");
    // The focus selects all, so the first copy takes the whole address and then drops the
    // selection; the second copy has no selection and beeps.
    ui::driver::Focus(source);
    PlayKeys(source, "{^C}");
    EXPECT_FALSE(source.IsAllSelected());
    // Without the whole content selected, copying beeps.
    prompter.Clear();
    PlayKeys(source, "{^C}");
    EXPECT_EQ(1, prompter.Beeps());

    CAddressDialog other;
    ASSERT_TRUE(other.Create(IDD_ADDRESSES));
    other.ShowWindow(SW_SHOW);
    {
        // Scoped so the target and MAC edits are destroyed before the second dialog is.
        CIpEdit target;
        ASSERT_TRUE(target.ConnectTo(IDC_IP, &other));
        target.SetWindowText("1.2.3.4");
        PlayKeys(target, "{^V}");
        EXPECT_EQ("192.168.1.10", TextOf(target));
        // The paste sets four fields and sends four EN_CHANGE.
        EXPECT_EQ(4, other.Count(IDC_IP, EN_CHANGE));
        // The paste is one undo step.
        PlayKeys(target, "{^Z}");
        EXPECT_EQ("1.2.3.4", TextOf(target));
        // A MAC address edit has its own store.
        CMacEdit mac;
        ASSERT_TRUE(mac.ConnectTo(IDC_MAC, &other));
        // The MAC edit's store is still empty after the IP copy, so its paste beeps.
        PlayKeys(mac, "{^X}");
        prompter.Clear();
        PlayKeys(mac, "{^V}");
        EXPECT_EQ(1, prompter.Beeps());
    }
    other.DestroyWindow();

    // Cut empties the source.
    ui::driver::Focus(Control(m_dialog, IDC_OTHER));
    // Refocusing selects all again, so the cut takes the whole text. Its four EN_CHANGE are the
    // first in this dialog, since setting the text and copying sent none.
    ui::driver::Focus(source);
    PlayKeys(source, "{^X}");
    EXPECT_EQ("...", TextOf(source));
    EXPECT_EQ(4, m_dialog.Count(IDC_IP, EN_CHANGE));
}

TEST_F(MultiEditTest, Screenshot)
{
    CIpEdit ip;
    CIpEdit mask;
    CMacEdit mac;
    ASSERT_TRUE(ip.ConnectTo(IDC_IP, &m_dialog));
    ASSERT_TRUE(mask.ConnectTo(IDC_MASK, &m_dialog));
    ASSERT_TRUE(mac.ConnectTo(IDC_MAC, &m_dialog));
    mask.SetIsMask(TRUE);
    ip.SetWindowText("192.168.1.10");
    mask.SetWindowText("255.255.255.0");
    mac.SetWindowText("02-00-00-0A-0B-0C");
    // The mask edit has the focus, so the image shows a focused, fully selected edit.
    ui::driver::Focus(mask);
    ui::driver::ProcessEvents();
    EXPECT_FALSE(SaveScreenshot(m_dialog, "address_edits").empty());
    // The focus moves to Cancel before the edits are destroyed, so leaving them runs no check.
    ui::driver::Focus(Control(m_dialog, IDCANCEL));
}
} // namespace
