// Property sheets driven as a user would: checks on focus loss, pages that
// refuse to be left, Enter and Escape, and which pages OK and Cancel reach.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

namespace
{
// A page that checks its values when a field loses the focus to another
// control of the page, as the editors' pages do.
class CGeneralPage : public CPropertyPage
{
public:
    // The second id supplies the tab caption from a string resource. The other pages take their
    // caption from their dialog templates.
    CGeneralPage() : CPropertyPage(IDD_PAGE_GENERAL, IDS_PAGE_GENERAL) {}

    CString m_name = "router";
    int m_count = 10;
    int m_enabled = 0;
    // m_applied, m_reset and m_killFocusChecks count calls, so the tests can tell which pages OK,
    // Cancel and focus loss reached.
    int m_applied = 0;
    int m_reset = 0;
    int m_killFocusChecks = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // When data is saved, DDV_MinMaxInt rejects a count outside 1 to 100. It shows the
        // standard "Please enter an integer between 1 and 100." message and stops the exchange
        // with the focus on IDC_COUNT.
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 20);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 100);
        DDX_Check(pDX, IDC_ENABLED, m_enabled);
    }
    BOOL OnApply() override
    {
        ++m_applied;
        // Calling the base keeps its default result; the counter alone records that the page was
        // applied.
        return CPropertyPage::OnApply();
    }
    void OnReset() override { ++m_reset; }

    // This runs each time IDC_COUNT loses the focus. GetFocus returns the control that is gaining
    // it. Values are saved and checked only when that control is another child of this page, so
    // moving to the sheet's OK, Cancel or tab control leaves checking to the sheet.
    afx_msg void OnCountKillFocus()
    {
        CWnd* focus = GetFocus();
        if (focus == nullptr || focus->GetParent() != this)
            return; // the sheet's buttons and tabs check on their own
        ++m_killFocusChecks;
        UpdateData(TRUE);
    }
    // Every edit of IDC_NAME marks the page modified, which is what enables a sheet's Apply Now
    // button.
    afx_msg void OnNameChange() { SetModified(TRUE); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGeneralPage, CPropertyPage)
ON_EN_KILLFOCUS(IDC_COUNT, OnCountKillFocus)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

// A page that refuses to be left while its range is upside down.
class CLimitsPage : public CPropertyPage
{
public:
    CLimitsPage() : CPropertyPage(IDD_PAGE_LIMITS) {}

    int m_lower = 1;
    int m_upper = 9;
    int m_applied = 0;
    int m_reset = 0;
    BOOL m_allowCancel = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_LOWER, m_lower);
        DDX_Text(pDX, IDC_UPPER, m_upper);
    }
    // The base's data exchange runs first, so m_lower and m_upper hold the typed values; if it
    // fails, the page refuses without the range check. Returning FALSE keeps this page active both
    // for tab switches and for OK, with the focus put back on the lower field.
    BOOL OnKillActive() override
    {
        if (!CPropertyPage::OnKillActive())
            return FALSE;
        if (m_lower > m_upper)
        {
            AfxMessageBox("The lower limit is above the upper limit.");
            GetDlgItem(IDC_LOWER)->SetFocus();
            return FALSE;
        }
        return TRUE;
    }
    BOOL OnApply() override
    {
        ++m_applied;
        return TRUE;
    }
    void OnReset() override { ++m_reset; }
    // Returning FALSE makes Cancel leave the sheet open without calling OnReset.
    BOOL OnQueryCancel() override { return m_allowCancel; }
};

class CNotesPage : public CPropertyPage
{
public:
    CNotesPage() : CPropertyPage(IDD_PAGE_NOTES) {}
    int m_applied = 0;
    // m_created records that OnInitDialog ran, which happens only once the sheet shows this page.
    BOOL m_created = FALSE;
    // Set: the page takes itself out of the sheet while it initialises.
    bool m_removeSelf = false;

protected:
    BOOL OnInitDialog() override
    {
        m_created = TRUE;
        if (m_removeSelf)
        {
            // Removing itself here skips the base's initialisation. The sheet must then show the
            // next page instead of this one.
            GetParentSheet()->RemovePage(this);
            return TRUE;
        }
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnApply() override
    {
        ++m_applied;
        return TRUE;
    }
};

// A sheet whose Enter and Escape do nothing: it closes only by its buttons.
class CButtonsOnlySheet : public CPropertySheet
{
public:
    // PSH_NOAPPLYNOW leaves the Apply Now button off the sheet.
    explicit CButtonsOnlySheet(LPCTSTR caption) : CPropertySheet(caption) { m_psh.dwFlags |= PSH_NOAPPLYNOW; }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Enter and Escape are dropped here, before the sheet's default handling can turn them
        // into OK and Cancel. Every other message goes on to the base.
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
            return TRUE;
        return CPropertySheet::PreTranslateMessage(pMsg);
    }
};

// The pages are fixture members that are added by address. They outlive each sheet, so their
// counters can still be read after DoModal returns.
class PropertySheetTest : public testkit::GuiTest
{
protected:
    CGeneralPage general;
    CLimitsPage limits;
    CNotesPage notes;

    void AddPages(CPropertySheet& sheet)
    {
        sheet.AddPage(&general);
        sheet.AddPage(&limits);
        sheet.AddPage(&notes);
    }
};

TEST_F(PropertySheetTest, FocusLossIsRefusedWithTheStandardRangeMessage)
{
    CButtonsOnlySheet sheet("Settings");
    AddPages(sheet);
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 // Moving the focus to IDC_NAME with 500 typed runs the page's own check once,
                 // shows one message and keeps the focus in IDC_COUNT. With 50 the move succeeds
                 // and no further message is shown.
                 Type(window, IDC_COUNT, "500");
                 Focus(window, IDC_NAME);
                 EXPECT_EQ(general.m_killFocusChecks, 1);
                 ASSERT_EQ(Messages().size(), 1u);
                 EXPECT_EQ(Messages()[0], "Please enter an integer between 1 and 100.");
                 EXPECT_TRUE(HasFocus(window, IDC_COUNT));
                 Type(window, IDC_COUNT, "50");
                 Focus(window, IDC_NAME);
                 EXPECT_EQ(Messages().size(), 1u);
                 EXPECT_TRUE(HasFocus(window, IDC_NAME));
                 // Leaving for the sheet's own buttons is not checked by the page.
                 Type(window, IDC_COUNT, "0");
                 Focus(window, IDCANCEL);
                 EXPECT_EQ(Messages().size(), 1u);
                 // Cancel closes the sheet with the invalid 0 still typed, because the page never
                 // checked the move to Cancel.
                 Click(window, IDCANCEL);
             });
}

TEST_F(PropertySheetTest, APageThatRefusesKeepsTheSheetOnIt)
{
    CButtonsOnlySheet sheet("Settings");
    AddPages(sheet);
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 // Index 1 is the limits page. With 9 above 3, the switch back to index 0 is
                 // refused: the active index and the tab selection both stay at 1.
                 Select(window, AFX_IDC_TAB_CONTROL, 1);
                 EXPECT_EQ(sheet.GetActiveIndex(), 1);
                 EXPECT_EQ(sheet.GetActivePage(), &limits);
                 Type(window, IDC_LOWER, "9");
                 Type(window, IDC_UPPER, "3");
                 Select(window, AFX_IDC_TAB_CONTROL, 0);
                 EXPECT_EQ(sheet.GetActiveIndex(), 1);
                 EXPECT_EQ(Messages().back(), "The lower limit is above the upper limit.");
                 EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 1);
                 EXPECT_TRUE(HasFocus(window, IDC_LOWER));
                 // OK asks the page too.
                 Click(window, IDOK);
                 // The refused OK keeps the modal loop running and adds a second message. Raising
                 // the upper limit to 30 makes the range valid, and the tab switch then succeeds.
                 EXPECT_TRUE(sheet.ContinueModal());
                 EXPECT_EQ(Messages().size(), 2u);
                 Type(window, IDC_UPPER, "30");
                 Select(window, AFX_IDC_TAB_CONTROL, 0);
                 EXPECT_EQ(sheet.GetActiveIndex(), 0);
                 Click(window, IDCANCEL);
             });
}

TEST_F(PropertySheetTest, EnterAndEscapeAreSwallowed)
{
    CButtonsOnlySheet sheet("Settings");
    AddPages(sheet);
    INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                              [&](CWnd& window)
                              {
                                  // Neither key closes the sheet, so the typed name survives until
                                  // OK saves it into m_name.
                                  Type(window, IDC_NAME, "kept");
                                  Press(window, IDC_NAME, VK_RETURN);
                                  EXPECT_TRUE(sheet.ContinueModal());
                                  EXPECT_EQ(Text(window, IDC_NAME), "kept");
                                  Press(window, IDC_NAME, VK_ESCAPE);
                                  EXPECT_TRUE(sheet.ContinueModal());
                                  Click(window, IDOK);
                              });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(general.m_name, "kept");
}

TEST_F(PropertySheetTest, PlainSheetTakesEnterAsOkAndEscapeAsCancel)
{
    CPropertySheet sheet("Settings");
    AddPages(sheet);
    // On a plain sheet, Enter closes with IDOK and applies the active general page once. The
    // second DoModal reuses the same sheet and pages, and Escape cancels without another apply.
    EXPECT_EQ(
        RunModal([&] { return sheet.DoModal(); }, [&](CWnd& window) { Press(window, IDC_NAME, VK_RETURN); }),
        IDOK);
    EXPECT_EQ(general.m_applied, 1);
    EXPECT_EQ(
        RunModal([&] { return sheet.DoModal(); }, [&](CWnd& window) { Press(window, IDC_NAME, VK_ESCAPE); }),
        IDCANCEL);
    EXPECT_EQ(general.m_applied, 1);
}

TEST_F(PropertySheetTest, OkAppliesOnlyThePagesThatWereShown)
{
    CButtonsOnlySheet sheet("Settings");
    AddPages(sheet);
    INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                              [&](CWnd& window)
                              {
                                  // Only general and limits are ever shown. Notes never gets a
                                  // window, so it is neither created nor applied. After DoModal
                                  // returns, the pages' windows are gone, as the null
                                  // general.m_hWnd shows.
                                  Type(window, IDC_NAME, "edge");
                                  Select(window, AFX_IDC_TAB_CONTROL, 1);
                                  Type(window, IDC_UPPER, "77");
                                  Click(window, IDOK);
                              });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(general.m_applied, 1);
    EXPECT_EQ(limits.m_applied, 1);
    EXPECT_EQ(notes.m_applied, 0);
    EXPECT_FALSE(notes.m_created);
    EXPECT_EQ(general.m_name, "edge");
    EXPECT_EQ(limits.m_upper, 77);
    EXPECT_EQ(sheet.GetActiveIndex(), 1); // the page shown when OK was pressed
    EXPECT_EQ(general.m_hWnd, nullptr);
}

TEST_F(PropertySheetTest, CancelAppliesNothing)
{
    CButtonsOnlySheet sheet("Settings");
    AddPages(sheet);
    INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                              [&](CWnd& window)
                              {
                                  // Cancel resets each page that was shown and applies none of
                                  // them. The typed name still reaches m_name, because leaving the
                                  // general page saved its data.
                                  Type(window, IDC_NAME, "discarded");
                                  Select(window, AFX_IDC_TAB_CONTROL, 1);
                                  Click(window, IDCANCEL);
                              });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(general.m_applied + limits.m_applied + notes.m_applied, 0);
    EXPECT_EQ(general.m_reset, 1);
    EXPECT_EQ(limits.m_reset, 1);
    EXPECT_EQ(general.m_name, "discarded"); // read when the page was left; never applied
}

TEST_F(PropertySheetTest, CancelRefusedByTheActivePageKeepsTheSheetOpen)
{
    CButtonsOnlySheet sheet("Settings");
    AddPages(sheet);
    // The limits page refuses to cancel. Cancel while it is active keeps the sheet open and resets
    // nothing. Once cancelling is allowed again, closing the window ends the modal loop.
    limits.m_allowCancel = FALSE;
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 Select(window, AFX_IDC_TAB_CONTROL, 1);
                 Click(window, IDCANCEL);
                 EXPECT_TRUE(sheet.ContinueModal());
                 EXPECT_EQ(limits.m_reset, 0);
                 limits.m_allowCancel = TRUE;
                 ui::driver::CloseWindow(window);
                 EXPECT_FALSE(sheet.ContinueModal());
             });
}

TEST_F(PropertySheetTest, ApplyNowFollowsTheModifiedPages)
{
    CPropertySheet sheet("Settings");
    AddPages(sheet);
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 // Apply Now starts disabled and is enabled by the page's SetModified when text is
                 // typed. It is disabled again after applying, and applying does not close the
                 // sheet.
                 EXPECT_FALSE(ui::driver::IsEnabled(Control(window, ID_APPLY_NOW)));
                 Type(window, IDC_NAME, "changed");
                 EXPECT_TRUE(ui::driver::IsEnabled(Control(window, ID_APPLY_NOW)));
                 Click(window, ID_APPLY_NOW);
                 EXPECT_EQ(general.m_applied, 1);
                 EXPECT_FALSE(ui::driver::IsEnabled(Control(window, ID_APPLY_NOW)));
                 EXPECT_TRUE(sheet.ContinueModal());
                 Click(window, IDCANCEL);
             });

    CButtonsOnlySheet withoutApply("Settings");
    withoutApply.AddPage(&limits);
    RunModal([&] { return withoutApply.DoModal(); },
             [&](CWnd& window)
             {
                 // This sheet has no PSH_HASHELP and has PSH_NOAPPLYNOW, so it shows neither Help
                 // nor Apply Now.
                 EXPECT_EQ(ui::driver::FindControl(window, ID_APPLY_NOW), nullptr);
                 EXPECT_EQ(ui::driver::FindControl(window, IDHELP), nullptr);
                 Click(window, IDCANCEL);
             });
}

TEST_F(PropertySheetTest, TabsShowThePageTitlesAndThePagesAreChildrenOfTheSheet)
{
    // The third argument picks the starting page: index 1, which is limits. Only that page has a
    // window. Pages are children of the sheet, and a page's controls are children of the page.
    CPropertySheet sheet("Settings", nullptr, 1);
    AddPages(sheet);
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 EXPECT_EQ(ui::driver::Items(Control(window, AFX_IDC_TAB_CONTROL)),
                           (std::vector<CString>{"General", "Limits", "Notes"}));
                 EXPECT_EQ(sheet.GetActivePage(), &limits);
                 EXPECT_EQ(general.m_hWnd, nullptr); // not shown yet
                 EXPECT_EQ(limits.GetParent(), &sheet);
                 EXPECT_EQ(Control(window, IDC_LOWER).GetParent(), &limits);
                 EXPECT_EQ(ui::driver::WindowText(window), "Settings");
                 Click(window, IDCANCEL);
             });
}

TEST_F(PropertySheetTest, APageRemovedWhileItInitialisesGivesWayToTheNext)
{
    CPropertySheet sheet("Settings");
    // Notes comes first, so it is initialised first and removes itself. The sheet must then show
    // limits as its only page, and OK applies limits alone.
    sheet.AddPage(&notes);
    sheet.AddPage(&limits);
    notes.m_removeSelf = true;
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 EXPECT_EQ(sheet.GetPageCount(), 1);
                 EXPECT_EQ(sheet.GetActivePage(), &limits);
                 EXPECT_EQ(ui::driver::Items(Control(window, AFX_IDC_TAB_CONTROL)),
                           (std::vector<CString>{"Limits"}));
                 Click(window, IDOK);
             });
    EXPECT_EQ(notes.m_applied, 0);
    EXPECT_EQ(limits.m_applied, 1);
}

TEST_F(PropertySheetTest, HelpButtonAsksTheActivePageForItsHelp)
{
    CPropertySheet sheet("Settings");
    // PSH_HASHELP adds a Help button. Pressing it requests help for the active general page, and
    // the help id is HID_BASE_RESOURCE plus that page's template id.
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    AddPages(sheet);
    int before = AfxGetHelpRequestCount();
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 Click(window, IDHELP);
                 Click(window, IDCANCEL);
             });
    EXPECT_EQ(AfxGetHelpRequestCount(), before + 1);
    EXPECT_EQ(AfxGetLastHelpRequest().dwData, HID_BASE_RESOURCE + IDD_PAGE_GENERAL);
}

TEST_F(PropertySheetTest, Screenshot)
{
    CPropertySheet sheet("Interface Settings");
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    AddPages(sheet);
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 // The checkbox is ticked so that the saved image shows it set. Cancel then closes
                 // the sheet without applying anything.
                 Click(window, IDC_ENABLED);
                 SaveScreenshot(window, "property_sheet");
                 Click(window, IDCANCEL);
             });
}
} // namespace
