// The protocol editors' property sheet and page base, driven as a user
// would: Enter and Escape, the remembered page, the commit after OK, hidden
// pages and the validation of a field when it loses the focus.
#include "ambrel/core/custompropertysheet.h"
#include "testing/gui_fixture.h"

#include <string>
#include <vector>

namespace
{
// Template and control IDs used only here; the unnamed entries follow on from 7101 and 7201, so
// IDD_SHEET_PLAIN is 7104.
enum : UINT
{
    IDD_SHEET_GENERAL = 7101,
    IDD_SHEET_HIDDEN,
    IDD_SHEET_NOTES,
    IDD_SHEET_PLAIN,
    IDC_SHEET_NAME = 7201,
    IDC_SHEET_COUNT,
    IDC_SHEET_EXCLUDED,
    IDC_SHEET_NOTE,
};

// Child, disabled and captioned, as property page templates are.
const DWORD kPageStyle = WS_CHILD | WS_DISABLED | WS_CAPTION;

// General pairs a name edit with a count edit that its page checks against 1..100, plus a button
// that one test excludes from that check; the other pages hold a label or a single edit.
const DialogResource kDialogs[] = {
    {IDD_SHEET_GENERAL,
     nullptr,
     "General",
     kPageStyle,
     0,
     0,
     210,
     110,
     "MS Sans Serif",
     8,
     {
         rc::LText("&Name:", IDC_STATIC, 7, 9, 50, 8),
         rc::EditText(IDC_SHEET_NAME, 60, 7, 120, 12, ES_AUTOHSCROLL),
         rc::LText("&Count (1-100):", IDC_STATIC, 7, 27, 50, 8),
         rc::EditText(IDC_SHEET_COUNT, 60, 25, 40, 12, ES_AUTOHSCROLL),
         rc::PushButton("&Defaults", IDC_SHEET_EXCLUDED, 60, 45, 50, 14),
     }},
    {IDD_SHEET_HIDDEN,
     nullptr,
     "Hidden",
     kPageStyle,
     0,
     0,
     210,
     110,
     "MS Sans Serif",
     8,
     {rc::LText("Never shown", IDC_STATIC, 7, 9, 80, 8)}},
    {IDD_SHEET_NOTES,
     nullptr,
     "Notes",
     kPageStyle,
     0,
     0,
     210,
     110,
     "MS Sans Serif",
     8,
     {rc::EditText(IDC_SHEET_NOTE, 7, 7, 190, 12, ES_AUTOHSCROLL)}},
    {IDD_SHEET_PLAIN,
     nullptr,
     "Plain",
     kPageStyle,
     0,
     0,
     210,
     110,
     "MS Sans Serif",
     8,
     {rc::LText("A page of the class library", IDC_STATIC, 7, 9, 120, 8)}},
};

// Registers the templates above so the pages can be created from their IDDs.
CResourceModule g_resources("SHEETTEST", {.dialogs = kDialogs});

// Every ApplyChanges call, in order.
std::vector<std::string> g_applied;

// A custom page whose count must lie in 1..100; m_checks counts the kill-focus checks that passed,
// and m_committed records the name at commit.
class CGeneralPage : public CCustomPropertyPage
{
public:
    CGeneralPage() : CCustomPropertyPage(IDD_SHEET_GENERAL) {}

    CString m_name = "router";
    int m_count = 10;
    int m_checks = 0;
    CString m_committed;

    void ApplyChanges() override
    {
        g_applied.push_back("general");
        m_committed = m_name;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CCustomPropertyPage::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_SHEET_NAME, m_name);
        DDX_Text(pDX, IDC_SHEET_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 100);
    }
    afx_msg void OnCountKillFocus()
    {
        // The tests expect the increment only when the check ran and the value was in range.
        if (CheckOnKillFocus(GetDlgItem(IDC_SHEET_COUNT)))
            ++m_checks;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGeneralPage, CCustomPropertyPage)
ON_EN_KILLFOCUS(IDC_SHEET_COUNT, OnCountKillFocus)
END_MESSAGE_MAP()

class CNamedPage : public CCustomPropertyPage
{
public:
    CNamedPage(UINT nIDTemplate, const char* name) : CCustomPropertyPage(nIDTemplate), m_name(name) {}
    // Records its name in g_applied so tests can see which pages were committed, and in what
    // order.
    void ApplyChanges() override { g_applied.push_back(m_name); }

    std::string m_name;
};

// Derives straight from CPropertyPage, so the custom sheet has no ApplyChanges to call on it.
class CPlainPage : public CPropertyPage
{
public:
    CPlainPage() : CPropertyPage(IDD_SHEET_PLAIN) {}
};

class CustomPropertySheetTest : public testkit::GuiTest
{
protected:
    // g_applied is global, so each test starts with it empty.
    CustomPropertySheetTest() { g_applied.clear(); }

    CGeneralPage general;
    CNamedPage hidden{IDD_SHEET_HIDDEN, "hidden"};
    CNamedPage notes{IDD_SHEET_NOTES, "notes"};
    CPlainPage plain;

    // General, Hidden (hidden), Notes and a plain page.
    void AddPages(CCustomPropertySheet& sheet)
    {
        // Hidden before it is added; otherwise m_bShow stays TRUE after AddPage, as the first test
        // shows.
        hidden.m_bShow = FALSE;
        sheet.AddPage(&general);
        sheet.AddPage(&hidden);
        sheet.AddPage(&notes);
        sheet.AddPage(&plain);
    }
    static std::vector<CString> Tabs(CWnd& window)
    {
        // Captions of the sheet's tab control, in tab order.
        return ui::driver::Items(Control(window, AFX_IDC_TAB_CONTROL));
    }
};

TEST_F(CustomPropertySheetTest, AddPageTellsThePageItsSheet)
{
    CCustomPropertySheet sheet("Settings");
    EXPECT_EQ(general.m_pCustomSheet, nullptr);
    sheet.AddPage(&general);
    // AddPage sets the page's back pointer; by default no remembered page and no focus to restore
    // are set.
    EXPECT_EQ(general.m_pCustomSheet, &sheet);
    EXPECT_EQ(sheet.m_pStartPage, nullptr);
    EXPECT_EQ(sheet.m_pFocusRestore, nullptr);
    EXPECT_TRUE(general.m_bShow);
    EXPECT_TRUE(general.IsKindOf(RUNTIME_CLASS(CCustomPropertyPage)));
    EXPECT_STREQ(RUNTIME_CLASS(CCustomPropertySheet)->m_lpszClassName, "CCustomPropertySheet");
    EXPECT_STREQ(RUNTIME_CLASS(CCustomPropertyPage)->m_lpszClassName, "CCustomPropertyPage");
}

TEST_F(CustomPropertySheetTest, EnterAndEscapeLeaveTheSheetOpen)
{
    CCustomPropertySheet sheet("Settings");
    AddPages(sheet);
    INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                              [&](CWnd& window)
                              {
                                  // The sheet has no Apply button.
                                  EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
                                  Type(window, IDC_SHEET_NAME, "kept");
                                  Press(window, IDC_SHEET_NAME, VK_RETURN);
                                  // Enter and Escape from an edit, on either page, leave the sheet
                                  // running.
                                  EXPECT_TRUE(sheet.ContinueModal());
                                  EXPECT_EQ(Text(window, IDC_SHEET_NAME), "kept");
                                  Press(window, IDC_SHEET_NAME, VK_ESCAPE);
                                  EXPECT_TRUE(sheet.ContinueModal());
                                  Select(window, AFX_IDC_TAB_CONTROL, 1);
                                  Press(window, IDC_SHEET_NOTE, VK_ESCAPE);
                                  Press(window, IDC_SHEET_NOTE, VK_RETURN);
                                  EXPECT_TRUE(sheet.ContinueModal());
                                  Click(window, IDOK);
                              });
    EXPECT_EQ(result, IDOK);
    // OK commits the text typed before Enter.
    EXPECT_EQ(general.m_committed, "kept");
}

TEST_F(CustomPropertySheetTest, HiddenPageIsAbsentAndTheNextTakesItsIndex)
{
    CCustomPropertySheet sheet("Settings");
    AddPages(sheet);
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 EXPECT_EQ(Tabs(window), (std::vector<CString>{"General", "Notes", "Plain"}));
                 // Indexes count only shown pages, so Notes is page 1.
                 EXPECT_EQ(sheet.GetPage(1), &notes);
                 Select(window, AFX_IDC_TAB_CONTROL, 1);
                 EXPECT_EQ(sheet.GetActiveIndex(), 1);
                 Click(window, IDCANCEL);
             });
}

TEST_F(CustomPropertySheetTest, CancelCommitsNothingAndKeepsTheRememberedPage)
{
    int remembered = 1;
    CCustomPropertySheet sheet("Settings");
    sheet.m_pStartPage = &remembered;
    AddPages(sheet);
    INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                              [&](CWnd& window)
                              {
                                  // A remembered index of 1 opens the second shown tab, Notes.
                                  EXPECT_EQ(sheet.GetActivePage(), &notes);
                                  Select(window, AFX_IDC_TAB_CONTROL, 2);
                                  Click(window, IDCANCEL);
                              });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(g_applied.empty());
    // Cancel leaves the remembered index as it was, even though tab 2 was active.
    EXPECT_EQ(remembered, 1);
}

TEST_F(CustomPropertySheetTest, OkCommitsEveryPageInTabOrderAndStoresTheActiveIndex)
{
    int remembered = 0;
    CCustomPropertySheet sheet("Settings");
    sheet.m_pStartPage = &remembered;
    AddPages(sheet);
    INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                              [&](CWnd& window)
                              {
                                  Type(window, IDC_SHEET_NAME, "edge");
                                  Select(window, AFX_IDC_TAB_CONTROL, 2);
                                  Click(window, IDOK);
                              });
    EXPECT_EQ(result, IDOK);
    // Notes was never shown and is committed all the same; the plain page
    // and the hidden page are not.
    EXPECT_EQ(g_applied, (std::vector<std::string>{"general", "notes"}));
    EXPECT_EQ(general.m_committed, "edge");
    // OK stores the active tab index, 2 for Plain, and clears m_pStartPage after the sheet ends.
    EXPECT_EQ(remembered, 2);
    EXPECT_EQ(sheet.m_pStartPage, nullptr);
}

TEST_F(CustomPropertySheetTest, WithoutARememberedPageTheSheetOpensOnTheFirst)
{
    CCustomPropertySheet sheet("Settings", nullptr, 2);
    AddPages(sheet);
    for (int run = 0; run < 2; ++run)
    {
        INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                                  [&](CWnd& window)
                                  {
                                      // Without m_pStartPage, neither the select-page argument of
                                      // 2 nor the tab chosen in the first run carries over.
                                      EXPECT_EQ(sheet.GetActivePage(), &general) << run;
                                      Select(window, AFX_IDC_TAB_CONTROL, 1);
                                      Click(window, IDOK);
                                  });
        EXPECT_EQ(result, IDOK);
    }
}

TEST_F(CustomPropertySheetTest, LeavingAFieldValidatesOnlyWithinThePage)
{
    CCustomPropertySheet sheet("Settings");
    // Adds the Help button used below.
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    AddPages(sheet);
    CDWordArray excluded;
    // SetExcludedControls returns how many IDs it took.
    EXPECT_EQ(general.SetExcludedControls(excluded), 0);
    excluded.Add(IDC_SHEET_EXCLUDED);
    EXPECT_EQ(general.SetExcludedControls(excluded), 1);
    // The help count before the run, so that requests made during it can be counted.
    int helpBefore = AfxGetHelpRequestCount();
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 // Another control of the page: the page's data exchange runs.
                 Type(window, IDC_SHEET_COUNT, "500");
                 Focus(window, IDC_SHEET_NAME);
                 ASSERT_EQ(Messages().size(), 1u);
                 // The library's DDV message for the out-of-range count; the focus stays in the
                 // field.
                 EXPECT_EQ(Messages()[0], "Please enter an integer between 1 and 100.");
                 EXPECT_TRUE(HasFocus(window, IDC_SHEET_COUNT));
                 Type(window, IDC_SHEET_COUNT, "50");
                 Focus(window, IDC_SHEET_NAME);
                 // The failed check is not counted, the passing one is, and the value reaches
                 // m_count.
                 EXPECT_EQ(general.m_checks, 1);
                 EXPECT_EQ(general.m_count, 50);

                 // An excluded control, the sheet's tabs and its buttons: no check.
                 Type(window, IDC_SHEET_COUNT, "0");
                 Focus(window, IDC_SHEET_EXCLUDED);
                 Focus(window, IDC_SHEET_COUNT);
                 Focus(window, AFX_IDC_TAB_CONTROL);
                 Focus(window, IDC_SHEET_COUNT);
                 Focus(window, IDCANCEL);
                 // Leaving the invalid 0 for an excluded control, the tabs or Cancel raised no
                 // message.
                 EXPECT_EQ(Messages().size(), 1u);

                 // Help shows the help and gives the focus back to the field.
                 Focus(window, IDC_SHEET_COUNT);
                 Click(window, IDHELP);
                 EXPECT_EQ(Messages().size(), 1u);
                 EXPECT_EQ(AfxGetHelpRequestCount(), helpBefore + 1);
                 // The help context is the page's template ID added to HID_BASE_RESOURCE.
                 EXPECT_EQ(AfxGetLastHelpRequest().dwData, HID_BASE_RESOURCE + IDD_SHEET_GENERAL);
                 EXPECT_TRUE(HasFocus(window, IDC_SHEET_COUNT));
                 // The focus is restored and the sheet's pending restore pointer is cleared.
                 EXPECT_EQ(sheet.m_pFocusRestore, nullptr);

                 // The library still checks the page on OK.
                 Click(window, IDOK);
                 EXPECT_TRUE(sheet.ContinueModal());
                 // OK runs the page's data exchange on the 0 still in the field, so a second
                 // message appears and the sheet stays open.
                 EXPECT_EQ(Messages().size(), 2u);
                 Click(window, IDCANCEL);
             });
    // Neither OK's check nor the focus changes after the first pass added to the count.
    EXPECT_EQ(general.m_checks, 1);
}

} // namespace
