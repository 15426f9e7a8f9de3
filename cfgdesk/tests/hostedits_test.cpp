/*
 * Exercises the host edit controls (the multi-field IP and MAC address edits, and the
 * character-filtering edit and combo box) on a modeless dialog built from an in-memory template.
 * SetUp creates that dialog with the focus parked on a spare edit. Each test connects or
 * subclasses one of its items, drives it with keys, the clipboard or a popup menu, and reads back
 * the text, the beeps the prompter counted and the notifications the dialog logged. Save runs a
 * control's transfer in the save direction and turns a thrown CUserException into a failure flag
 * plus the last prompted text. Between cases, the focus moves away and the control is unsubclassed
 * so that the same item can be reused.
 */
#include "cfgdesk/hostedits.h"
#include "cfgdesk/hostresources.h"
#include "testing/gui_fixture.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
enum
{
    // The control IDs 201 to 206 are contiguous; OnCommand relies on that range to decide which
    // notifications to log.
    IDD_HOST_EDITS = 200,
    IDC_IP = 201,
    IDC_MASK = 202,
    IDC_MAC = 203,
    IDC_NAME = 204,
    IDC_COMBO = 205,
    IDC_OTHER = 206,
};

// Template in dialog units: labelled edits for IP, mask, MAC and name, a drop-down combo, a spare
// edit that takes the focus between cases, and OK and Cancel.
const DialogResource kDialogs[] = {
    {IDD_HOST_EDITS,
     nullptr,
     "New router configuration",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     0,
     220,
     130,
     "MS Sans Serif",
     8,
     {
         rc::LText("&IP address:", IDC_STATIC, 7, 9, 50, 8),
         rc::EditText(IDC_IP, 70, 7, 80, 13, WS_TABSTOP),
         rc::LText("&Mask:", IDC_STATIC, 7, 26, 50, 8),
         rc::EditText(IDC_MASK, 70, 24, 80, 13, WS_TABSTOP),
         rc::LText("M&AC address:", IDC_STATIC, 7, 43, 50, 8),
         rc::EditText(IDC_MAC, 70, 41, 100, 13, WS_TABSTOP),
         rc::LText("&Name:", IDC_STATIC, 7, 60, 50, 8),
         rc::EditText(IDC_NAME, 70, 58, 100, 13, WS_TABSTOP),
         rc::LText("&Software:", IDC_STATIC, 7, 77, 50, 8),
         rc::ComboBox(IDC_COMBO, 70, 75, 100, 60, CBS_DROPDOWN | WS_TABSTOP),
         rc::EditText(IDC_OTHER, 70, 92, 40, 13, WS_TABSTOP),
         rc::DefPushButton("OK", IDOK, 109, 109, 50, 14),
         rc::PushButton("Cancel", IDCANCEL, 163, 109, 50, 14),
     }},
};
// Registers the template so that Create(IDD_HOST_EDITS) in SetUp can find it.
CResourceModule g_resources("hostedits_tests", {.dialogs = kDialogs});

// The dialog records the edit notifications in order.
class CHostDialog : public CDialog
{
public:
    CHostDialog() : CDialog(IDD_HOST_EDITS) {}

    // Pairs of control ID and notification code, in arrival order. Tests clear the list before
    // acting.
    std::vector<std::pair<int, UINT>> m_notifications;
    // Counts EN_BADINPUT notifications, which are kept apart from m_notifications.
    int m_badInputs = 0;

    // Counts only the log entries that match both the ID and the code.
    int Count(int nID, UINT nCode) const
    {
        int count = 0;
        for (const auto& [id, code] : m_notifications)
            count += id == nID && code == nCode ? 1 : 0;
        return count;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == EN_BADINPUT)
        {
            // Returning TRUE swallows the notification, so it neither reaches CDialog nor appears
            // in m_notifications.
            ++m_badInputs;
            return TRUE;
        }
        // Only the six test controls are logged; IDOK and IDCANCEL go straight to CDialog.
        if (LOWORD(wParam) >= IDC_IP && LOWORD(wParam) <= IDC_OTHER)
            m_notifications.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

class HostEditsTest : public testkit::GuiTest
{
protected:
    void SetUp() override
    {
        // The dialog is created modeless. Parking the focus on the spare edit leaves every control
        // under test unfocused, so a test's first focus on one is a real entry.
        ASSERT_TRUE(m_dialog.Create(IDD_HOST_EDITS));
        m_dialog.ShowWindow(SW_SHOW);
        ui::driver::Focus(Control(m_dialog, IDC_OTHER));
        ui::driver::ProcessEvents();
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    static std::string TextOf(const CWnd& edit)
    {
        return static_cast<const char*>(ui::driver::WindowText(edit));
    }

    void PutText(const char* text)
    {
        ASSERT_TRUE(OpenClipboard(m_dialog.m_hWnd));
        EmptyClipboard();
        // The size includes the terminator. After SetClipboardData the clipboard owns the handle,
        // so it is not freed here.
        HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::memcpy(GlobalLock(hText), text, std::strlen(text) + 1);
        GlobalUnlock(hText);
        SetClipboardData(CF_TEXT, hText);
        CloseClipboard();
    }

    std::string ClipboardText()
    {
        std::string text;
        // Returns an empty string when the clipboard cannot be opened or holds no CF_TEXT.
        if (OpenClipboard(m_dialog.m_hWnd))
        {
            if (HANDLE hText = GetClipboardData(CF_TEXT))
            {
                text = static_cast<const char*>(GlobalLock(hText));
                GlobalUnlock(hText);
            }
            CloseClipboard();
        }
        return text;
    }

    std::pair<std::string, bool> Save(const std::function<void(CDataExchange*)>& transfer)
    {
        prompter.Clear();
        // TRUE sets the exchange to save-and-validate, the direction OK uses.
        CDataExchange dx(&m_dialog, TRUE);
        bool failed = false;
        try
        {
            transfer(&dx);
        }
        catch (CUserException* e)
        {
            // The MFC failure path throws a CUserException; Delete releases it.
            e->Delete();
            failed = true;
        }
        std::vector<std::string> texts = prompter.Texts();
        // Only the last prompted text is returned, or an empty string when nothing was shown.
        return {texts.empty() ? std::string() : texts.back(), failed};
    }

    CHostDialog m_dialog;
};

// The library's typing rules hold here too; every change announces itself
// once with EN_UPDATE and EN_CHANGE.
TEST_F(HostEditsTest, TypingTable)
{
    // text is the expected content after the keys, beeps the expected beep count, field the
    // zero-based current field, and changes the expected count of EN_CHANGE and, equally, of
    // EN_UPDATE.
    struct Case
    {
        const char* name;
        bool mac;
        const char* initial;
        const char* keys;
        const char* text;
        int beeps;
        int field;
        int changes;
    };
    // Each accepted digit and each dot that jumps to the next field counts one change. A dot at a
    // field start, a dot in the last field and a refused digit count none. So "1.2.3.4." gives 4
    // digits plus 3 jumps, 7; in "255.255.255.2555" the thirteenth digit beeps, leaving 12.
    const Case cases[] = {
        {"three digits fill the first field and move on", false, "", "192", "192...", 0, 1, 3},
        {"the dot after digits jumps", false, "", "10.1", "10.1..", 0, 1, 4},
        {"the dot at a field's start does nothing", false, "", "192.168", "192.168..", 0, 2, 6},
        {"the dot in the last field does nothing", false, "", "1.2.3.4.", "1.2.3.4", 0, 3, 7},
        {"a full field beeps", false, "", "255.255.255.2555", "255.255.255.255", 1, 3, 12},
        {"overtype", false, "123.0.0.0", "{RIGHT}5", "153.0.0.0", 0, 0, 1},
        {"Ctrl+A then Delete empties every field", false, "1.2.3.4", "{RIGHT}{^A}{DEL}", "...", 0, 0, 1},
        {"Backspace", false, "", "12{BS}", "1...", 0, 0, 3},
        {"undo restores the change", false, "1.2.3.4", "{RIGHT}5{^Z}", "1.2.3.4", 0, 0, 2},
        {"a second undo finds nothing", false, "", "1{^Z}{^Z}", "...", 0, 0, 2},
        {"hexadecimal digits read back zero-filled", true, "", "a", "0A-----", 0, 0, 1},
        {"a MAC address typed whole", true, "", "0200000a0b0c", "02-00-00-0A-0B-0C", 0, 5, 12},
    };
    for (const Case& c : cases)
    {
        prompter.Clear();
        cfgdesk::CIpEdit ip;
        cfgdesk::CMacEdit mac;
        // Both controls are built on each pass, but only the one the case names is connected. The
        // base reference lets the checks treat them alike.
        cfgdesk::CMultiEdit& edit =
            c.mac ? static_cast<cfgdesk::CMultiEdit&>(mac) : static_cast<cfgdesk::CMultiEdit&>(ip);
        ASSERT_TRUE(c.mac ? mac.ConnectTo(IDC_MAC, &m_dialog) : ip.ConnectTo(IDC_IP, &m_dialog)) << c.name;
        int id = c.mac ? IDC_MAC : IDC_IP;
        // The initial text is set before the log is cleared, so it counts toward no case's
        // changes.
        edit.SetWindowText(c.initial);
        m_dialog.m_notifications.clear();
        PlayKeys(edit, c.keys);
        EXPECT_EQ(c.text, TextOf(edit)) << c.name;
        EXPECT_EQ(c.beeps, prompter.Beeps()) << c.name;
        EXPECT_EQ(c.field, edit.GetCurrentField()) << c.name;
        EXPECT_EQ(c.changes, m_dialog.Count(id, EN_CHANGE)) << c.name;
        EXPECT_EQ(c.changes, m_dialog.Count(id, EN_UPDATE)) << c.name;
        // Focus moves away and the control is unsubclassed so that the next case can connect the
        // same item afresh.
        ui::driver::Focus(Control(m_dialog, IDC_OTHER));
        edit.UnsubclassWindow();
    }
}

TEST_F(HostEditsTest, UpdateComesBeforeChange)
{
    cfgdesk::CIpEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog));
    m_dialog.m_notifications.clear();
    edit.SetWindowText("10.0.0.1");
    std::vector<UINT> codes;
    for (const auto& [id, code] : m_dialog.m_notifications)
        if (id == IDC_IP)
            codes.push_back(code);
    EXPECT_EQ((std::vector<UINT>{EN_UPDATE, EN_CHANGE}), codes);
    // Hexadecimal and decimal fields keep their own text; the length is the format's.
    EXPECT_EQ(15, edit.GetWindowTextLength());
}

TEST_F(HostEditsTest, PasteTakesOnlyACompleteAddress)
{
    cfgdesk::CIpEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog));
    struct Case
    {
        const char* clipboard;
        const char* text;
        int beeps;
    };
    const Case cases[] = {
        {"192.168.1.10", "192.168.1.10", 0},
        {"192.168.1", "1.2.3.4", 1},
        {"192.168.1.1000", "1.2.3.4", 1},
        {"192.168.1.x", "1.2.3.4", 1},
    };
    for (const Case& c : cases)
    {
        // The text is reset before each paste so that every refused case is checked against the
        // same content.
        edit.SetWindowText("1.2.3.4");
        PutText(c.clipboard);
        prompter.Clear();
        m_dialog.m_notifications.clear();
        PlayKeys(edit, "{^V}");
        EXPECT_EQ(c.text, TextOf(edit)) << c.clipboard;
        EXPECT_EQ(c.beeps, prompter.Beeps()) << c.clipboard;
        // The parent hears of the paste either way.
        EXPECT_EQ(1, m_dialog.Count(IDC_IP, EN_CHANGE)) << c.clipboard;
        ui::driver::Focus(Control(m_dialog, IDC_OTHER));
    }
}

TEST_F(HostEditsTest, CopyAndCutUseTheClipboardWithTheWholeContentSelected)
{
    cfgdesk::CMacEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_MAC, &m_dialog));
    // Short fields read back zero-filled and in upper case.
    edit.SetWindowText("2-0-0-a-b-c");
    PlayKeys(edit, "{^C}"); // the focus selected everything
    EXPECT_EQ("02-00-00-0A-0B-0C", ClipboardText());
    EXPECT_TRUE(edit.IsAllSelected());
    PlayKeys(edit, "{^X}");
    // Cutting the whole selection leaves only the separators.
    EXPECT_EQ("-----", TextOf(edit));
    PutText("nothing");
    prompter.Clear();
    // With an empty address, Copy beeps and leaves the clipboard as it was.
    PlayKeys(edit, "{^C}");
    EXPECT_EQ(1, prompter.Beeps());
    EXPECT_EQ("nothing", ClipboardText());
}

TEST_F(HostEditsTest, TheContextMenuFollowsTheState)
{
    cfgdesk::CIpEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog));
    edit.SetWindowText("1.2.3.4");
    ui::driver::Focus(edit);
    PutText("10.0.0.1");
    // Reads the last popup's commands with their enabled state. Separators carry ID 0 and are
    // skipped, so six of the eight items appear.
    auto states = [&]()
    {
        std::vector<std::pair<UINT, bool>> enabled;
        for (const MenuItemSnapshot& item : ui::driver::LastPopupMenu())
            if (item.id != 0)
                enabled.emplace_back(item.id, (item.flags & MF_GRAYED) == 0);
        return enabled;
    };
    // Setting the text took the undo copy before the change: Undo is offered.
    ui::driver::ChoosePopupMenuItem(0);
    edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(10, 10));
    EXPECT_EQ((std::vector<std::pair<UINT, bool>>{{ID_MULTIEDIT_UNDO, true},
                                                  {ID_MULTIEDIT_CUT, true},
                                                  {ID_MULTIEDIT_COPY, true},
                                                  {ID_MULTIEDIT_PASTE, true},
                                                  {ID_MULTIEDIT_DELETE, true},
                                                  {ID_MULTIEDIT_SELECT_ALL, false}}),
              states());
    std::vector<MenuItemSnapshot> items = ui::driver::LastPopupMenu();
    // Eight items: six commands and two separators, with Cut at index 2 and Select All last.
    ASSERT_EQ(8u, items.size());
    EXPECT_STREQ("&Undo", items[0].text);
    EXPECT_STREQ("Cu&t", items[2].text);
    EXPECT_STREQ("Select &All", items[7].text);

    // Choosing Delete empties the address; then Undo is offered and Cut is not.
    ui::driver::ChoosePopupMenuItem(ID_MULTIEDIT_DELETE);
    edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(10, 10));
    // Lets the chosen Delete command run before the text is read.
    ui::driver::ProcessEvents();
    EXPECT_EQ("...", TextOf(edit));
    ui::driver::ChoosePopupMenuItem(ID_MULTIEDIT_UNDO);
    edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.m_hWnd), MAKELPARAM(10, 10));
    EXPECT_EQ((std::vector<std::pair<UINT, bool>>{{ID_MULTIEDIT_UNDO, true},
                                                  {ID_MULTIEDIT_CUT, false},
                                                  {ID_MULTIEDIT_COPY, false},
                                                  {ID_MULTIEDIT_PASTE, true},
                                                  {ID_MULTIEDIT_DELETE, false},
                                                  {ID_MULTIEDIT_SELECT_ALL, true}}),
              states());
    ui::driver::ProcessEvents();
    EXPECT_EQ("1.2.3.4", TextOf(edit));
}

TEST_F(HostEditsTest, IpTransferHasNoShortcutForAnEmptyAddress)
{
    struct Case
    {
        const char* text;
        BOOL mask;
        const char* message; // empty: passes
    };
    const Case cases[] = {
        {"", FALSE, "There is a field missing from the IP address"},
        {"10.1.1.1", FALSE, ""},
        {"10..1.1", FALSE, "There is a field missing from the IP address"},
        {"10.256.1.1", FALSE, "Invalid IP Address. Each field in the address is in the range of 0 to 255."},
        {"255.255.255.0", TRUE, ""},
        {"255.255.112.0", TRUE, "The IP Mask must have contiguous bits."},
        {"255.0.255.0", TRUE, "The IP Mask must have contiguous bits."},
        {"0.0.0.0", TRUE, ""},
    };
    for (const Case& c : cases)
    {
        cfgdesk::CIpEdit edit;
        ASSERT_TRUE(edit.ConnectTo(IDC_MASK, &m_dialog));
        edit.SetIsMask(c.mask);
        edit.SetWindowText(c.text);
        CString address;
        // An empty message means the transfer passed.
        auto [message, failed] = Save([&](CDataExchange* pDX) { edit.TransferAndValidate(pDX, address); });
        EXPECT_EQ(c.message, message) << c.text;
        EXPECT_EQ(!std::string(c.message).empty(), failed) << c.text;
        // The host edit does not check by itself when the focus leaves.
        prompter.Clear();
        ui::driver::Focus(edit);
        ui::driver::Focus(Control(m_dialog, IDC_OTHER));
        EXPECT_TRUE(Messages().empty()) << c.text;
        // ValidateIpEdit accepts an empty address that the transfer refuses; in every other case
        // the two agree.
        EXPECT_EQ(c.text[0] == '\0' || std::string(c.message).empty(), edit.ValidateIpEdit() != FALSE)
            << c.text;
        edit.UnsubclassWindow();
    }
}

TEST_F(HostEditsTest, MacTransfer)
{
    cfgdesk::CMacEdit edit;
    ASSERT_TRUE(edit.ConnectTo(IDC_MAC, &m_dialog));
    CString address;
    int result = -1;
    edit.SetWindowText("");
    Save([&](CDataExchange* pDX) { result = edit.TransferAndValidate(pDX, address); });
    // An empty MAC address makes the transfer return 0.
    EXPECT_EQ(0, result);
    // Only five fields, so the transfer fails with the MAC prompt.
    edit.SetWindowText("1-2-3-4-5");
    auto [message, failed] = Save([&](CDataExchange* pDX) { edit.TransferAndValidate(pDX, address); });
    EXPECT_TRUE(failed);
    EXPECT_EQ("You must enter a MAC address in this field.", message);
}

TEST_F(HostEditsTest, FormatsMustStartAndContinueWithCells)
{
    struct Case
    {
        const char* format;
        int fields;
    };
    // The count stops at the first place without a cell. ".nnn" starts with a separator, giving 0;
    // "nn..nn" stops at the doubled dot, giving 1; "xx-" gives 1; an empty format gives 0.
    const Case cases[] = {{"nnn.nnn", 2}, {".nnn", 0}, {"nn..nn", 1}, {"xx-", 1}, {"", 0}};
    for (const Case& c : cases)
    {
        cfgdesk::CMultiEdit edit;
        ASSERT_TRUE(edit.ConnectTo(IDC_IP, &m_dialog, c.format)) << c.format;
        EXPECT_EQ(c.fields, edit.GetFieldCount()) << c.format;
        // Typing into a format without fields does nothing harmful.
        PlayKeys(edit, "1.");
        ui::driver::Focus(Control(m_dialog, IDC_OTHER));
        edit.UnsubclassWindow();
    }
}

TEST_F(HostEditsTest, FilteredEditPresetsAndAdjustments)
{
    cfgdesk::CHostEditFiltered edit;
    ASSERT_TRUE(edit.SubclassEdit(IDC_NAME, &m_dialog));
    // A freshly subclassed filtered edit starts with preset 3 in mode 0.
    EXPECT_EQ(cfgdesk::CHostEditFiltered::GetPresetSet(3), edit.GetFilter());
    EXPECT_EQ(0, edit.GetMode());
    // Preset 9 holds 95 characters, running from space to tilde.
    EXPECT_EQ(95, cfgdesk::CHostEditFiltered::GetPresetSet(9).GetLength());
    EXPECT_EQ(' ', cfgdesk::CHostEditFiltered::GetPresetSet(9)[0]);
    EXPECT_EQ('~', cfgdesk::CHostEditFiltered::GetPresetSet(9)[94]);

    struct Case
    {
        const char* name;
        int set;
        const char* adjust;
        int adjustMode;
        const char* typed;
        const char* shown;
        int refused;
    };
    // Mode 0 adds the adjustment characters, so "." lets a dot into the digits. Mode 1 takes them
    // away, so "-" is refused in names. Each refused key raises one EN_BADINPUT; in "rtr_1 a,b"
    // the space and the comma are refused, giving 2.
    const Case cases[] = {
        {"names", 3, "", 0, "rtr_1 a,b", "rtr_1ab", 2},
        {"digits", 0, "", 0, "12a3", "123", 1},
        {"digits and a dot allowed", 0, ".", 0, "1.2", "1.2", 0},
        {"the hyphen forbidden in names", 3, "-", 1, "a-b", "ab", 1},
        {"codes above 127 pass in mode 0", 0, "", 0, "1\xE9", "1\xE9", 0},
    };
    for (const Case& c : cases)
    {
        edit.SelectFilterSet(c.set);
        if (*c.adjust != '\0')
            edit.AdjustFilter(c.adjust, c.adjustMode);
        edit.SetWindowText("");
        m_dialog.m_badInputs = 0;
        ui::driver::TypeKeys(edit, c.typed);
        EXPECT_EQ(c.shown, TextOf(edit)) << c.name;
        EXPECT_EQ(c.refused, m_dialog.m_badInputs) << c.name;
    }

    // A paste keeps only the accepted characters.
    edit.SelectFilterSet(0);
    edit.SetWindowText("");
    PutText("a1,2\t3");
    edit.Paste();
    // The letter, the comma and the tab are dropped from the pasted text.
    EXPECT_EQ("123", TextOf(edit));
    // In mode 1, SetFilter makes the given characters the refused ones, so "a, b" pastes as "ab".
    edit.SetFilter(", ", 1);
    edit.SetWindowText("");
    PutText("a, b");
    edit.Paste();
    EXPECT_EQ("ab", TextOf(edit));
}

TEST_F(HostEditsTest, FilteredComboBox)
{
    cfgdesk::CComboBoxFiltered combo;
    ASSERT_TRUE(combo.SubclassEdit(IDC_COMBO, &m_dialog));
    // Preset 4 accepts the digits and the dot typed here but refuses "x", the single bad input.
    combo.m_edit.SelectFilterSet(4);
    ui::driver::TypeKeys(combo, "10.x1");
    EXPECT_EQ("10.1", TextOf(combo));
    EXPECT_EQ(1, m_dialog.m_badInputs);

    // A paste, typed or sent, keeps only the accepted characters and replaces
    // the edit part's selection.
    PutText("x2.3y");
    // Ctrl+V typed into the combo adds the filtered "2.3" at the caret.
    ui::driver::PressKey(combo, 'V', false, true);
    EXPECT_EQ("10.12.3", TextOf(combo));
    // Selecting the first two characters, "10", makes the paste replace them: "9" followed by
    // ".12.3".
    combo.SetEditSel(0, 2);
    PutText("a9");
    combo.Paste();
    EXPECT_EQ("9.12.3", TextOf(combo));
    // Filtered paste characters raise no EN_BADINPUT, so the count is still the one from typing.
    EXPECT_EQ(1, m_dialog.m_badInputs);
}

TEST_F(HostEditsTest, ATypedPasteIsFilteredToo)
{
    cfgdesk::CHostEditFiltered edit;
    ASSERT_TRUE(edit.SubclassEdit(IDC_OTHER, &m_dialog));
    edit.SelectFilterSet(0);
    edit.SetWindowText("");
    PutText("a1,2\t3");
    // A Ctrl+V keystroke goes through the same filter as a Paste call.
    ui::driver::PressKey(edit, 'V', false, true);
    EXPECT_EQ("123", TextOf(edit));
}

TEST_F(HostEditsTest, Screenshot)
{
    cfgdesk::CIpEdit ip;
    cfgdesk::CIpEdit mask;
    cfgdesk::CMacEdit mac;
    ASSERT_TRUE(ip.ConnectTo(IDC_IP, &m_dialog));
    ASSERT_TRUE(mask.ConnectTo(IDC_MASK, &m_dialog));
    ASSERT_TRUE(mac.ConnectTo(IDC_MAC, &m_dialog));
    ip.SetWindowText("192.168.1.10");
    mask.SetWindowText("255.255.255.0");
    mac.SetWindowText("02-00-00-0A-0B-0C");
    ui::driver::Focus(mask);
    ui::driver::ProcessEvents();
    // The test requires SaveScreenshot to return a non-empty result.
    EXPECT_FALSE(SaveScreenshot(m_dialog, "host_address_edits").empty());
    ui::driver::Focus(Control(m_dialog, IDC_OTHER));
}
} // namespace
