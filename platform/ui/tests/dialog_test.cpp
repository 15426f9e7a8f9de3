// Dialogs from templates: modal and modeless runs, the keyboard interface,
// initial focus, control objects and data exchange on OK.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

#include <gtest/gtest-spi.h>

namespace
{
// A form dialog whose members hold the values filled into the controls at initialisation and
// receive them back on OK. Two counters record notifications, and m_endAtInit makes initialisation
// end the dialog at once.
class CFormDialog : public CDialog
{
public:
    explicit CFormDialog(CWnd* pParent = nullptr) : CDialog(IDD_FORM, pParent) {}

    CString m_name = "first";
    int m_count = 5;
    int m_enabled = 1;
    int m_mode = 1;
    CString m_kind = "beta";
    // Bound to the list by DDX_Control in the first exchange, so it has a window only after
    // CDialog::OnInitDialog.
    CListBox m_items;
    int m_nameChanges = 0;
    int m_enabledClicks = 0;
    bool m_endAtInit = false;

protected:
    // Each check directly follows the read it guards, so a refusal names and focuses that control.
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 10);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 100);
        DDX_Check(pDX, IDC_ENABLED, m_enabled);
        DDX_Radio(pDX, IDC_MODE_FIRST, m_mode);
        DDX_CBString(pDX, IDC_KIND, m_kind);
        DDX_Control(pDX, IDC_ITEMS, m_items);
    }

    // The combo is filled before the base call so the first exchange can find "beta" in it; the
    // list is filled after, because m_items gets its window only in that exchange.
    BOOL OnInitDialog() override
    {
        auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
        for (const char* text : {"gamma", "Alpha", "beta"})
            kind->AddString(text);
        CDialog::OnInitDialog();
        for (const char* text : {"zulu", "Echo", "alpha"})
            m_items.AddString(text);
        // Ending here finishes the dialog before any modal loop, so DoModal returns IDRETRY and no
        // script runs.
        if (m_endAtInit)
            EndDialog(IDRETRY);
        return TRUE;
    }

    afx_msg void OnNameChange() { ++m_nameChanges; }
    afx_msg void OnEnabledClicked() { ++m_enabledClicks; }

    DECLARE_MESSAGE_MAP()
};

// Routes the name edit's change notifications and the check box's clicks to the two counters.
BEGIN_MESSAGE_MAP(CFormDialog, CDialog)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
ON_BN_CLICKED(IDC_ENABLED, OnEnabledClicked)
END_MESSAGE_MAP()

using DialogTest = testkit::GuiTest;

// The script runs while the dialog is modal: it checks the initial fill (m_mode 1 shows the second
// radio), edits every control and presses OK. Afterwards the members hold the read values and both
// the dialog and its bound list have lost their windows.
TEST_F(DialogTest, OkReadsTheControlsIntoTheMembers)
{
    CFormDialog dialog;
    INT_PTR result = RunModal([&] { return dialog.DoModal(); },
                              [&](CWnd& window)
                              {
                                  EXPECT_EQ(Text(window, IDC_NAME), "first");
                                  EXPECT_EQ(Text(window, IDC_COUNT), "5");
                                  EXPECT_EQ(Text(window, IDC_KIND), "beta");
                                  EXPECT_TRUE(IsChecked(window, IDC_MODE_SECOND));
                                  Type(window, IDC_NAME, "router");
                                  // Blanks around the number are accepted, so " 42 " reads as 42.
                                  Type(window, IDC_COUNT, " 42 ");
                                  // Toggles the check from 1 to 0 and sends one click
                                  // notification, counted by m_enabledClicks.
                                  Click(window, IDC_ENABLED);
                                  Click(window, IDC_MODE_FIRST);
                                  // Index 0 of the sorted combo is "Alpha".
                                  Select(window, IDC_KIND, 0);
                                  Click(window, IDOK);
                              });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_name, "router");
    EXPECT_EQ(dialog.m_count, 42);
    EXPECT_EQ(dialog.m_enabled, 0);
    EXPECT_EQ(dialog.m_mode, 0);
    EXPECT_EQ(dialog.m_kind, "Alpha"); // sorted without regard to case
    EXPECT_EQ(dialog.m_enabledClicks, 1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_items.m_hWnd, nullptr);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DialogTest, RefusedValuesKeepTheDialogOpenWithTheFocusOnTheControl)
{
    CFormDialog dialog;
    INT_PTR result = RunModal([&] { return dialog.DoModal(); },
                              [&](CWnd& window)
                              {
                                  // "many" is 4 characters, so the refusal selects all of it,
                                  // MAKELONG(0, 4).
                                  Type(window, IDC_COUNT, "many");
                                  Click(window, IDOK);
                                  ASSERT_EQ(Messages().size(), 1u);
                                  EXPECT_EQ(Messages().back(), "Please enter an integer.");
                                  EXPECT_TRUE(HasFocus(window, IDC_COUNT));
                                  EXPECT_EQ(static_cast<CEdit&>(Control(window, IDC_COUNT)).GetSel(),
                                            MAKELONG(0, 4)); // all selected
                                  // 500 parses but lies outside the 1 to 100 range check.
                                  Type(window, IDC_COUNT, "500");
                                  Click(window, IDOK);
                                  EXPECT_EQ(Messages().back(), "Please enter an integer between 1 and 100.");
                                  // Typing stops at the limit that filling set; text set by the program may
                                  // be longer.
                                  Type(window, IDC_NAME, "a name too long");
                                  EXPECT_EQ(Text(window, IDC_NAME), "a name too");
                                  // Program-set text passes the 10-character limit that stopped
                                  // the typing.
                                  Control(window, IDC_NAME).SetWindowText("a name too long");
                                  // With a valid count only the name's length check can still
                                  // refuse.
                                  Type(window, IDC_COUNT, "7");
                                  Click(window, IDOK);
                                  EXPECT_EQ(Messages().back(), "Please enter no more than 10 characters.");
                                  EXPECT_TRUE(HasFocus(window, IDC_NAME));
                                  Click(window, IDCANCEL);
                              });
    EXPECT_EQ(result, IDCANCEL);
    // The last refusal box used the exclamation icon.
    EXPECT_EQ(prompter.Messages().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

// Enter in the name edit presses the default OK button, so the typed name is read; Escape and
// closing the window both end with IDCANCEL.
TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    CFormDialog dialog;
    EXPECT_EQ(RunModal([&] { return dialog.DoModal(); },
                       [&](CWnd& window)
                       {
                           Type(window, IDC_NAME, "typed");
                           Press(window, IDC_NAME, VK_RETURN);
                       }),
              IDOK);
    EXPECT_EQ(dialog.m_name, "typed");

    CFormDialog second;
    EXPECT_EQ(RunModal([&] { return second.DoModal(); },
                       [&](CWnd& window) { Press(window, IDC_COUNT, VK_ESCAPE); }),
              IDCANCEL);
    CFormDialog third;
    EXPECT_EQ(
        RunModal([&] { return third.DoModal(); }, [&](CWnd& window) { ui::driver::CloseWindow(window); }),
        IDCANCEL);
}

// After initialisation the focus is on the first tab stop, both controls show their items sorted
// without regard to case, and filling caused no change notification.
TEST_F(DialogTest, InitialisationFillsTheControlsAndFocusesTheFirstTabStop)
{
    CFormDialog dialog;
    RunModal([&] { return dialog.DoModal(); },
             [&](CWnd& window)
             {
                 EXPECT_TRUE(HasFocus(window, IDC_NAME));
                 EXPECT_EQ(ui::driver::Items(Control(window, IDC_KIND)),
                           (std::vector<CString>{"Alpha", "beta", "gamma"}));
                 EXPECT_EQ(ui::driver::Items(Control(window, IDC_ITEMS)),
                           (std::vector<CString>{"alpha", "Echo", "zulu"}));
                 // Filling the controls does not count as the user's change.
                 EXPECT_EQ(dialog.m_nameChanges, 0);
                 Type(window, IDC_NAME, "x");
                 EXPECT_EQ(dialog.m_nameChanges, 1);
                 // GetDlgItem returns the bound member itself; the other controls get objects of
                 // the matching control classes.
                 EXPECT_EQ(window.GetDlgItem(IDC_ITEMS), &dialog.m_items);
                 EXPECT_NE(dynamic_cast<CEdit*>(window.GetDlgItem(IDC_NAME)), nullptr);
                 EXPECT_NE(dynamic_cast<CButton*>(window.GetDlgItem(IDOK)), nullptr);
                 static_cast<CDialog&>(window).NextDlgCtrl();
                 EXPECT_TRUE(HasFocus(window, IDC_COUNT));
                 // The default button is OK, with DC_HASDEFID in the high word.
                 EXPECT_EQ(static_cast<CDialog&>(window).GetDefID(),
                           static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
                 Click(window, IDCANCEL);
             });
}

// A script that throws fails its own test once and leaves no dialog open;
// the statement of EXPECT_NONFATAL_FAILURE may not use locals, hence statics.
class ScriptFailureTest : public DialogTest
{
protected:
    // Runs a modal dialog whose script throws: a memory exception when throwCException is set,
    // otherwise a standard exception after typing. Each must be reported once as a nonfatal
    // failure, with the prefix for the first kind and the message for the second, and must leave
    // no modal window and no dialog window.
    static INT_PTR RunThrowingScript(bool throwCException)
    {
        static CFormDialog* dialog = nullptr;
        static bool pointerException = false;
        static INT_PTR result = 0;
        CFormDialog form;
        // The static pointer refers to this stack object only while this call runs.
        dialog = &form;
        pointerException = throwCException;
        EXPECT_NONFATAL_FAILURE(
            result = RunModal([] { return dialog->DoModal(); },
                              [](CWnd& window)
                              {
                                  if (pointerException)
                                      AfxThrowMemoryException();
                                  ui::driver::TypeText(*ui::driver::FindControl(window, IDC_NAME), "typed");
                                  throw std::runtime_error("no control 4711");
                              }),
            throwCException ? "the dialog script failed: " : "no control 4711");
        EXPECT_EQ(ui::driver::ActiveModalWindow(), nullptr);
        EXPECT_EQ(form.GetSafeHwnd(), nullptr);
        return result;
    }
};

// Both kinds of exception end the dialog with IDABORT; the next dialog runs normally, so no modal
// state is left behind.
TEST_F(ScriptFailureTest, AScriptThatThrowsFailsTheTestAndClosesTheDialog)
{
    EXPECT_EQ(RunThrowingScript(false), IDABORT);
    EXPECT_EQ(RunThrowingScript(true), IDABORT);
    // The next dialog runs as usual.
    CFormDialog dialog;
    EXPECT_EQ(RunModal([&] { return dialog.DoModal(); }, [&](CWnd& window) { Click(window, IDOK); }), IDOK);
}

TEST_F(DialogTest, EndDialogDuringInitialisationEndsWithoutALoop)
{
    CFormDialog dialog;
    dialog.m_endAtInit = true;
    bool scriptRan = false;
    EXPECT_EQ(RunModal([&] { return dialog.DoModal(); }, [&](CWnd&) { scriptRan = true; }), IDRETRY);
    EXPECT_FALSE(scriptRan);
}

// Create makes the window hidden as the template is, but the first exchange still fills it.
// DestroyWindow clears m_hWnd, the handle stops being a window, and FromHandle finds no object for
// it.
TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed)
{
    CFormDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_FORM));
    EXPECT_FALSE(ui::driver::IsShown(dialog)); // the template is not visible
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(ui::driver::IsShown(dialog));
    EXPECT_EQ(Text(dialog, IDC_NAME), "first");
    HWND hWnd = dialog.m_hWnd;
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), nullptr);
}

// No template has id 9999, so DoModal returns -1 and Create fails.
TEST_F(DialogTest, MissingTemplateFails)
{
    CDialog dialog(9999U);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create(9999U));
}
} // namespace
