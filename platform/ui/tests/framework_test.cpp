// The application framework: application object, document templates,
// documents, views, SDI and MDI frames, menus, tool and status bars,
// accelerators, the recent-file list and printing.
#include "platform/ui/bars.h"
#include "platform/ui/dataexchange.h"
#include "platform/ui/docmanager.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/dropfiles.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/printing.h"
#include "platform/ui/richeditview.h"
#include "platform/ui/treectrl.h"
#include "platform/ui/uidriver.h"
#include "platform/ui/winapp.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"
#include "platform/win/files.h"
#include "platform/win/registry.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Resource ids of this module. Each ID_BY_ command has a handler at one level of the command
// route, ID_NOBODY has none, and ID_TOUCH comes from an accelerator.
constexpr UINT IDR_NOTE = 7000;
constexpr UINT IDR_MAIN = 7001;
constexpr UINT IDD_NOTEFORM = 7002;
constexpr int IDC_NOTE_TEXT = 7003;
constexpr UINT ID_BY_VIEW = 7100;
constexpr UINT ID_BY_DOC = 7101;
constexpr UINT ID_BY_FRAME = 7102;
constexpr UINT ID_BY_APP = 7103;
constexpr UINT ID_BY_VIEW_AND_DOC = 7104;
constexpr UINT ID_NOBODY = 7105;
constexpr UINT ID_TOUCH = 7106;

// IDR_MAIN gives the "Notes" caption. IDR_NOTE holds the template's parts separated by newlines,
// the first one empty. For ID_BY_VIEW the part before the newline is the status bar prompt and the
// part after it the tooltip.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDR_MAIN, "Notes"},
    {IDR_NOTE, "\nNote\nNote\nNote Files (*.note)\n.note\nNote.Document\nNote Document"},
    {ID_BY_VIEW, "Handled by the view\nView"},
};

// The program menu has only File; the note menu adds Test and Window. Each File popup holds a
// grayed recent-file placeholder.
const MenuResource kMenus[] = {
    {IDR_MAIN,
     nullptr,
     {rc::Popup("&File",
                {rc::MenuItem("&New", ID_FILE_NEW), rc::MenuItem("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
                 rc::MenuItem("E&xit", ID_APP_EXIT)})}},
    {IDR_NOTE,
     nullptr,
     {rc::Popup("&File", {rc::MenuItem("&New", ID_FILE_NEW), rc::MenuItem("&Close", ID_FILE_CLOSE),
                          rc::Separator(), rc::MenuItem("Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
                          rc::MenuItem("E&xit", ID_APP_EXIT)}),
      rc::Popup("&Test", {rc::MenuItem("View", ID_BY_VIEW), rc::MenuItem("Nobody", ID_NOBODY),
                          rc::MenuItem("Status bar", ID_VIEW_STATUS_BAR)}),
      rc::Popup("&Window", {rc::MenuItem("&New Window", ID_WINDOW_NEW)})}},
};

// Ctrl+T on the main frame sends ID_TOUCH.
const AcceleratorResource kAccelerators[] = {
    {IDR_MAIN, nullptr, {{FVIRTKEY | FCONTROL, 'T', static_cast<WORD>(ID_TOUCH)}}},
};

// A child template with one edit, used by the form view.
const DialogResource kDialogs[] = {
    {IDD_NOTEFORM,
     nullptr,
     "",
     WS_CHILD,
     0,
     0,
     200,
     60,
     "MS Sans Serif",
     8,
     {rc::LText("Text:", IDC_STATIC, 5, 5, 30, 8), rc::EditText(IDC_NOTE_TEXT, 40, 5, 100, 12)}},
};

// Registers strings, the dialog, menus and accelerators under the module name.
CResourceModule
    g_resources("framework_test",
                {.strings = kStrings, .dialogs = kDialogs, .menus = kMenus, .accelerators = kAccelerators});

// Each handler appends its tag; SetUp clears it and tests compare the order.
std::vector<std::string> g_handled;

// A document of one text, archived as one string.
class CNoteDoc : public CDocument
{
    DECLARE_DYNCREATE(CNoteDoc)
public:
    CString m_text;
    // Stores and loads the one string in the same direction-dependent call, so a saved note reads
    // back unchanged.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_text;
        else
            ar >> m_text;
    }
    // Empties the text whenever the framework clears the document.
    void DeleteContents() override { m_text.Empty(); }

protected:
    void OnByDoc() { g_handled.push_back("doc"); }
    // ID_BY_VIEW_AND_DOC has handlers in the view, here and in the application; the routing test
    // shows only the view's runs.
    void OnBoth() { g_handled.push_back("doc"); }
    // Marks the document modified, so the accelerator test can see that the command reached it.
    void OnTouch()
    {
        g_handled.push_back("touch");
        SetModifiedFlag();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNoteDoc, CDocument)
BEGIN_MESSAGE_MAP(CNoteDoc, CDocument)
ON_COMMAND(ID_BY_DOC, OnByDoc)
ON_COMMAND(ID_BY_VIEW_AND_DOC, OnBoth)
ON_COMMAND(ID_TOUCH, OnTouch)
END_MESSAGE_MAP()

// A view that draws its document's text and prints a page count it is told.
class CNoteView : public CView
{
    DECLARE_DYNCREATE(CNoteView)
public:
    // Static so a test can set the page count before printing starts and reset it to 1 afterwards.
    static inline UINT s_pages = 1;
    std::vector<UINT> m_printed;
    CNoteDoc* GetDocument() const { return static_cast<CNoteDoc*>(m_pDocument); }
    void OnDraw(CDC* pDC) override { pDC->TextOut(10, 10, GetDocument()->m_text); }
    // The last page is set before DoPreparePrinting, so the print run knows how many pages to ask
    // OnPrint for.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(s_pages);
        return DoPreparePrinting(pInfo);
    }
    // Records each page it is asked for. In MM_TWIPS 1440 units are an inch and y grows upwards,
    // so (1440, -1440) is an inch in and an inch down.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_printed.push_back(pInfo->m_nCurPage);
        CString line;
        line.Format("Note page %u", pInfo->m_nCurPage);
        pDC->SetMapMode(MM_TWIPS);
        pDC->TextOut(1440, -1440, line);
    }

protected:
    void OnByView() { g_handled.push_back("view"); }
    void OnBoth() { g_handled.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNoteView, CView)
BEGIN_MESSAGE_MAP(CNoteView, CView)
ON_COMMAND(ID_BY_VIEW, OnByView)
ON_COMMAND(ID_BY_VIEW_AND_DOC, OnBoth)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class CNoteFrame : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(CNoteFrame)
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;

protected:
    // Adds a tool bar of four entries (one a separator) and a status bar of three panes; any
    // failure returns -1 so the frame is not created.
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CMDIFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        // Position 2 is ID_BY_VIEW and 3 is ID_NOBODY, the buttons whose states the tool bar test
        // checks.
        static const UINT buttons[] = {ID_FILE_NEW, ID_SEPARATOR, ID_BY_VIEW, ID_NOBODY};
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
        if (!m_wndToolBar.Create(this) || !m_wndToolBar.SetButtons(buttons, 4))
            return -1;
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3))
            return -1;
        return 0;
    }
    void OnByFrame() { g_handled.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNoteFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CNoteFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_BY_FRAME, OnByFrame)
END_MESSAGE_MAP()

class CTestApp : public CWinApp
{
public:
    // The name "Notes" also makes the profile key "Software\Notes".
    CTestApp() : CWinApp("Notes") {}

protected:
    void OnByApp() { g_handled.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
// New and Open are handled by the application; its handler for ID_BY_VIEW_AND_DOC is reached only
// when nothing before it handles the command.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_BY_APP, OnByApp)
ON_COMMAND(ID_BY_VIEW_AND_DOC, OnByApp)
END_MESSAGE_MAP()

CTestApp theTestApp;

// Every test gets a temporary install directory. SetUp reinitialises the application and its
// recent files; TearDown closes every document and the main window and checks that no template
// still holds a document.
class FrameworkTest : public testkit::GuiTest
{
protected:
    testkit::TemporaryInstall install;

    void SetUp() override
    {
        static char name[] = "framework_test";
        static char* argv[] = {name, nullptr};
        AfxWinInit(1, argv);
        // Creates the recent-file list with four entries, which the tests reach as
        // m_pRecentFileList.
        theTestApp.LoadStdProfileSettings(4);
        g_handled.clear();
    }
    void TearDown() override
    {
        // Closing all documents can already take the main window away, so it is checked again
        // before DestroyWindow.
        if (theTestApp.m_pMainWnd != NULL)
        {
            theTestApp.CloseAllDocuments(FALSE);
            if (theTestApp.m_pMainWnd != NULL)
                theTestApp.m_pMainWnd->DestroyWindow();
        }
        POSITION pos = theTestApp.GetFirstDocTemplatePosition();
        while (pos != NULL)
            EXPECT_EQ(nullptr, theTestApp.GetNextDocTemplate(pos)->GetFirstDocPosition());
        // Lets events queued by the closing run before the next test.
        ui::driver::ProcessEvents();
    }

    // An MDI program: main frame from IDR_MAIN, note documents in MDI children.
    CNoteFrame* StartMDI()
    {
        if (m_pTemplate == nullptr)
        {
            m_pTemplate = new CMultiDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc),
                                                RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CNoteView));
            theTestApp.AddDocTemplate(m_pTemplate);
        }
        auto* pFrame = new CNoteFrame;
        EXPECT_TRUE(pFrame->LoadFrame(IDR_MAIN));
        theTestApp.m_pMainWnd = pFrame;
        AfxSetMainWnd(pFrame);
        pFrame->ShowWindow(SW_SHOW);
        return pFrame;
    }

    // Creates a note through the application and returns the document of the active MDI child, or
    // null when there is no MDI frame or child.
    CNoteDoc* NewNote()
    {
        theTestApp.OnFileNew();
        auto* pFrame = dynamic_cast<CMDIFrameWnd*>(theTestApp.m_pMainWnd);
        CMDIChildWnd* pChild = pFrame != nullptr ? pFrame->MDIGetActive() : nullptr;
        return pChild != nullptr ? static_cast<CNoteDoc*>(pChild->GetActiveDocument()) : nullptr;
    }

    // The labels of a menu's items by position; a handle with no menu object gives an empty list.
    static std::vector<CString> MenuTitles(HMENU hMenu)
    {
        std::vector<CString> titles;
        CMenu* pMenu = CMenu::FromHandle(hMenu);
        for (UINT i = 0; pMenu != nullptr && i < pMenu->GetMenuItemCount(); ++i)
        {
            CString text;
            pMenu->GetMenuString(i, text, MF_BYPOSITION);
            titles.push_back(text);
        }
        return titles;
    }

    static inline CMultiDocTemplate* m_pTemplate = nullptr;
};

// The leading newline of the IDR_NOTE string makes the window title empty; the other six parts
// follow in order.
TEST(DocTemplateStrings, PartsAreSplitAtLineBreaks)
{
    CMultiDocTemplate docTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CMDIChildWnd),
                                  RUNTIME_CLASS(CNoteView));
    struct Case
    {
        CDocTemplate::DocStringIndex index;
        const char* expected;
    };
    const Case cases[] = {
        {CDocTemplate::windowTitle, ""},
        {CDocTemplate::docName, "Note"},
        {CDocTemplate::fileNewName, "Note"},
        {CDocTemplate::filterName, "Note Files (*.note)"},
        {CDocTemplate::filterExt, ".note"},
        {CDocTemplate::regFileTypeId, "Note.Document"},
        {CDocTemplate::regFileTypeName, "Note Document"},
    };
    for (const Case& c : cases)
    {
        CString text;
        EXPECT_TRUE(docTemplate.GetDocString(text, c.index));
        EXPECT_STREQ(c.expected, text) << c.index;
    }
}

// The caption names the active, newest document. While a note is open the frame shows the note
// menu; closing both and processing events brings back the program's menu and the plain caption.
TEST_F(FrameworkTest, NewDocumentsGetNumberedTitlesAndTheFrameShowsTheActiveOne)
{
    CNoteFrame* pFrame = StartMDI();
    EXPECT_EQ((std::vector<CString>{"&File"}), MenuTitles(pFrame->GetMenuBar()));

    CNoteDoc* first = NewNote();
    CNoteDoc* second = NewNote();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(2, pFrame->GetMDIChildCount());
    CString title;
    pFrame->GetWindowText(title);
    EXPECT_EQ(CString("Notes - ") + second->GetTitle(), title);
    EXPECT_EQ(CString("Note"), first->GetTitle().Left(4));
    // The document's menu replaces the program's while a document is open.
    EXPECT_EQ((std::vector<CString>{"&File", "&Test", "&Window"}), MenuTitles(pFrame->GetMenuBar()));

    second->OnCloseDocument();
    first->OnCloseDocument();
    ui::driver::ProcessEvents();
    EXPECT_EQ(0, pFrame->GetMDIChildCount());
    EXPECT_EQ((std::vector<CString>{"&File"}), MenuTitles(pFrame->GetMenuBar()));
    pFrame->GetWindowText(title);
    EXPECT_STREQ("Notes", title);
}

// Each command reaches its one handler. ID_BY_VIEW_AND_DOC reaches the view first and stops there,
// so the fifth entry is "view".
TEST_F(FrameworkTest, CommandsGoToTheViewThenDocumentFrameAndApplication)
{
    CNoteFrame* pFrame = StartMDI();
    ASSERT_NE(nullptr, NewNote());
    for (UINT id : {ID_BY_VIEW, ID_BY_DOC, ID_BY_FRAME, ID_BY_APP, ID_BY_VIEW_AND_DOC})
        pFrame->SendMessage(WM_COMMAND, id);
    EXPECT_EQ((std::vector<std::string>{"view", "doc", "frame", "app", "view"}), g_handled);
}

TEST_F(FrameworkTest, MenuItemsWithoutHandlerAreDisabledWhenTheyOpen)
{
    CNoteFrame* pFrame = StartMDI();
    ASSERT_NE(nullptr, NewNote());
    CMenu* pTest = CMenu::FromHandle(pFrame->GetMenuBar())->GetSubMenu(1);
    // Opening the Test popup (index 1) updates its items: ID_BY_VIEW is enabled by the view's
    // handler, ID_NOBODY grayed, and the status bar item checked while the bar shows.
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pTest->m_hMenu), 1);
    EXPECT_EQ(0u, pTest->GetMenuState(ID_BY_VIEW, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_NE(0u, pTest->GetMenuState(ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_NE(0u, pTest->GetMenuState(ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED);

    // A disabled command sent as from the menu is not carried out.
    pFrame->SendMessage(WM_COMMAND, ID_NOBODY);
    // Toggles the bar off, so after the next popup the item is unchecked.
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(pFrame->m_wndStatusBar.IsVisible());
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pTest->m_hMenu), 1);
    EXPECT_EQ(0u, pTest->GetMenuState(ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED);
}

// Button states follow the handlers: with no view yet the view button is disabled, after a note it
// is enabled, and ID_NOBODY's stays disabled. The status bar shows the idle text until
// SetMessageText shows a command's prompt.
TEST_F(FrameworkTest, ToolAndStatusBarsFollowTheCommandHandlers)
{
    CNoteFrame* pFrame = StartMDI();
    pFrame->OnIdleUpdateCmdUI();
    CToolBar& toolBar = pFrame->m_wndToolBar;
    ASSERT_EQ(4, toolBar.GetCount());
    EXPECT_EQ(ID_SEPARATOR, toolBar.GetItemID(1));
    EXPECT_STREQ("View", toolBar.GetButtonTip(2));
    EXPECT_NE(0u, toolBar.GetButtonStyle(2) & TBBS_DISABLED); // no view yet

    ASSERT_NE(nullptr, NewNote());
    pFrame->OnIdleUpdateCmdUI();
    EXPECT_EQ(0u, toolBar.GetButtonStyle(2) & TBBS_DISABLED);
    EXPECT_NE(0u, toolBar.GetButtonStyle(3) & TBBS_DISABLED);
    toolBar.PressButton(2);
    EXPECT_EQ((std::vector<std::string>{"view"}), g_handled);

    CStatusBar& statusBar = pFrame->m_wndStatusBar;
    EXPECT_STREQ("Ready", statusBar.GetPaneText(0));
    EXPECT_STREQ("CAP", statusBar.GetPaneText(1));
    EXPECT_STREQ("NUM", statusBar.GetPaneText(2));
    pFrame->SetMessageText(ID_BY_VIEW);
    EXPECT_STREQ("Handled by the view", statusBar.GetPaneText(0));
    pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ("Ready", statusBar.GetPaneText(0));
}

TEST_F(FrameworkTest, AcceleratorsOfTheFrameReachTheFocusedView)
{
    CNoteFrame* pFrame = StartMDI();
    CNoteDoc* pDoc = NewNote();
    ASSERT_NE(nullptr, pDoc);
    CView* pView = pFrame->MDIGetActive()->GetActiveView();
    // Ctrl+T pressed in the view is translated by the main frame's accelerators into ID_TOUCH,
    // which the document handles.
    ui::driver::PressKey(*pView, 'T', false, true);
    EXPECT_EQ((std::vector<std::string>{"touch"}), g_handled);
    EXPECT_TRUE(pDoc->IsModified());
    pDoc->SetModifiedFlag(FALSE);
}

// A new window gives the document a second view and numbers both captions. Closing one of two
// views asks nothing; closing the last one of a modified document asks to save, IDCANCEL keeps it
// open and IDNO closes it.
TEST_F(FrameworkTest, NewWindowShowsTheDocumentTwiceAndTheLastCloseAsksToSave)
{
    CNoteFrame* pFrame = StartMDI();
    CNoteDoc* pDoc = NewNote();
    ASSERT_NE(nullptr, pDoc);
    pFrame->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    ASSERT_EQ(2, pFrame->GetMDIChildCount());
    CString first, second;
    pFrame->GetMDIChild(0)->GetWindowText(first);
    pFrame->GetMDIChild(1)->GetWindowText(second);
    EXPECT_EQ(pDoc->GetTitle() + ":1", first);
    EXPECT_EQ(pDoc->GetTitle() + ":2", second);

    pDoc->SetModifiedFlag();
    pFrame->GetMDIChild(1)->SendMessage(WM_CLOSE);
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_EQ(1, pFrame->GetMDIChildCount());

    prompter.Answer(IDCANCEL);
    pFrame->GetMDIChild(0)->SendMessage(WM_CLOSE);
    ASSERT_EQ(1u, prompter.Texts().size());
    EXPECT_EQ("Save changes to " + std::string(pDoc->GetTitle()) + "?", prompter.Texts()[0]);
    EXPECT_EQ(1, pFrame->GetMDIChildCount());

    prompter.Answer(IDNO);
    pFrame->GetMDIChild(0)->SendMessage(WM_CLOSE);
    EXPECT_EQ(0, pFrame->GetMDIChildCount());
}

TEST_F(FrameworkTest, TheWindowMenuListsTheChildrenAndActivatesTheChosenOne)
{
    CNoteFrame* pFrame = StartMDI();
    CNoteDoc* first = NewNote();
    CNoteDoc* second = NewNote();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    CMenu* pWindow = CMenu::FromHandle(pFrame->GetMenuBar())->GetSubMenu(2);
    // Opening the Window popup (index 2) adds a separator and one entry per child, "&1 " plus the
    // title, and checks the active child, the second one, at position 3.
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pWindow->m_hMenu), 2);
    ASSERT_EQ(4u, pWindow->GetMenuItemCount()); // New Window, separator, two windows
    CString text;
    pWindow->GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ("&1 " + first->GetTitle(), text);
    EXPECT_NE(0u, pWindow->GetMenuState(3, MF_BYPOSITION) & MF_CHECKED);

    // AFX_IDM_FIRST_MDICHILD activates the first child, which the caption then names.
    pFrame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(first, pFrame->MDIGetActive()->GetActiveDocument());
    pFrame->GetWindowText(text);
    EXPECT_EQ("Notes - " + first->GetTitle(), text);
    // Opening the menu again lists the windows once, the first one checked.
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pWindow->m_hMenu), 2);
    ASSERT_EQ(4u, pWindow->GetMenuItemCount());
    EXPECT_NE(0u, pWindow->GetMenuState(2, MF_BYPOSITION) & MF_CHECKED);
    // Arranging the windows neither closes nor adds any.
    for (UINT id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        pFrame->SendMessage(WM_COMMAND, id);
    EXPECT_EQ(2, pFrame->GetMDIChildCount());
}

// The save dialog is answered with a path. The new file has mode 0600, the title becomes its name,
// and the filter joins the template's filter name and extension with an All Files entry.
TEST_F(FrameworkTest, DocumentsSaveAndOpenThroughTheirArchive)
{
    StartMDI();
    CNoteDoc* pDoc = NewNote();
    ASSERT_NE(nullptr, pDoc);
    pDoc->m_text = "remember the milk";
    std::string path = install.Path("first.note");
    prompter.ChooseFile(path);
    ASSERT_TRUE(pDoc->DoSave(NULL));
    EXPECT_EQ(0600, testkit::FileMode(path));
    EXPECT_STREQ("first.note", pDoc->GetTitle());
    ASSERT_EQ(1u, prompter.FileDialogs().size());
    EXPECT_FALSE(prompter.FileDialogs()[0].open);
    EXPECT_EQ("Note Files (*.note)|*.note|All Files (*.*)|*.*||", prompter.FileDialogs()[0].filter);

    // Opening the same file again brings its window forward.
    EXPECT_EQ(pDoc, theTestApp.OpenDocumentFile(path.c_str()));
    pDoc->OnCloseDocument();

    // Reading it back goes through Serialize, leaves the document unmodified and puts the path
    // first in the recent files.
    auto* pOpened = static_cast<CNoteDoc*>(theTestApp.OpenDocumentFile(path.c_str()));
    ASSERT_NE(nullptr, pOpened);
    EXPECT_STREQ("remember the milk", pOpened->m_text);
    EXPECT_FALSE(pOpened->IsModified());
    EXPECT_STREQ(path.c_str(), (*theTestApp.m_pRecentFileList)[0]);
}

// A file that cannot be read yields no document, no child and one message that begins with the
// path, a newline and the failure text (find returning 0 means a prefix).
TEST_F(FrameworkTest, ADocumentThatCannotBeReadIsReportedAndNotOpened)
{
    StartMDI();
    std::string path = install.Path("broken.note");
    testkit::WriteFileBytes(path, std::string("\xff\xff\xff", 3));
    EXPECT_EQ(nullptr, theTestApp.OpenDocumentFile(path.c_str()));
    ASSERT_EQ(1u, prompter.Texts().size());
    EXPECT_EQ(0u, prompter.Texts()[0].find(path + "\nFailed to open document."));
    EXPECT_EQ(0, static_cast<CMDIFrameWnd*>(theTestApp.m_pMainWnd)->GetMDIChildCount());
}

// The list holds four: six adds of five names leave b, added again, in front, then e, d and c,
// with "a" dropped as the oldest. File1 in the profile holds the newest.
TEST_F(FrameworkTest, RecentFilesAreKeptNewestFirstInTheProfileAndMenu)
{
    CRecentFileList& list = *theTestApp.m_pRecentFileList;
    for (const char* name : {"a.note", "b.note", "c.note", "d.note", "e.note", "b.note"})
        list.Add(install.Path(name).c_str());
    std::vector<std::string> expected = {install.Path("b.note"), install.Path("e.note"),
                                         install.Path("d.note"), install.Path("c.note")};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(expected[static_cast<size_t>(i)].c_str(), list[i]);
    EXPECT_STREQ(expected[0].c_str(), theTestApp.GetProfileString("Recent File List", "File1"));

    CNoteFrame* pFrame = StartMDI();
    CMenu* pFile = CMenu::FromHandle(pFrame->GetMenuBar())->GetSubMenu(0);
    // Opening the program's File popup (New, placeholder, Exit) replaces the placeholder with four
    // entries, six items in all; position 1 begins "&1 " and position 4 has the fourth recent-file
    // id.
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pFile->m_hMenu), 0);
    ASSERT_EQ(6u, pFile->GetMenuItemCount());
    CString text;
    pFile->GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(0, text.Find("&1 "));
    EXPECT_EQ(ID_FILE_MRU_FILE1 + 3, pFile->GetMenuItemID(4));
    EXPECT_EQ(0u, pFile->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);

    // A recent file that cannot be opened leaves the list.
    for (int i = 0; i < 4; ++i)
        list.Remove(0);
    // With the list empty the grayed placeholder returns and File has three items again.
    pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pFile->m_hMenu), 0);
    EXPECT_EQ(3u, pFile->GetMenuItemCount());
    pFile->GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_STREQ("Recent File", text);
    EXPECT_NE(0u, pFile->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
}

// Reading skips the empty File2 and the repeated "a.note", so only a and b remain in order and the
// other slots are empty.
TEST_F(FrameworkTest, RecentFilesReadFromTheProfileHoldNoDuplicates)
{
    const char* names[] = {"a.note", "", "a.note", "b.note"};
    for (int i = 0; i < 4; ++i)
    {
        CString entry;
        entry.Format("File%d", i + 1);
        theTestApp.WriteProfileString("Recent File List", entry,
                                      *names[i] != '\0' ? install.Path(names[i]).c_str() : "");
    }
    CRecentFileList& list = *theTestApp.m_pRecentFileList;
    list.ReadList();
    EXPECT_STREQ(install.Path("a.note").c_str(), list[0]);
    EXPECT_STREQ(install.Path("b.note").c_str(), list[1]);
    EXPECT_STREQ("", list[2]);
    EXPECT_STREQ("", list[3]);
    // Emptying the list keeps these paths out of the shared application's later tests.
    for (int i = 0; i < 4; ++i)
        list.Remove(0);
}

// Stored values read back, missing ones give the caller's default, and the key path comes from the
// application name.
TEST_F(FrameworkTest, ProfileValuesLiveUnderTheProgramsKey)
{
    EXPECT_TRUE(theTestApp.WriteProfileInt("Settings", "Width", 640));
    EXPECT_TRUE(theTestApp.WriteProfileString("Settings", "Name", "first"));
    EXPECT_EQ(640u, theTestApp.GetProfileInt("Settings", "Width", 0));
    EXPECT_STREQ("first", theTestApp.GetProfileString("Settings", "Name"));
    EXPECT_EQ(7u, theTestApp.GetProfileInt("Settings", "Missing", 7));
    EXPECT_STREQ("dflt", theTestApp.GetProfileString("Other", "Name", "dflt"));
    EXPECT_STREQ("Software\\Notes", theTestApp.GetProfileKeyPath());
}

TEST_F(FrameworkTest, PrintingRunsThePagesTheViewAnnouncesIntoPdf)
{
    CNoteFrame* pFrame = StartMDI();
    ASSERT_NE(nullptr, NewNote());
    std::string pdf = install.Path("notes.pdf");
    // Replaces the print dialog with one that sends the output to a PDF file and answers as if
    // accepted.
    AFX_PRINT_DIALOG_HANDLER previous = AfxSetPrintDialogHandler(
        [&](QPrinter& printer, BOOL, PRINTDLG&)
        {
            printer.setOutputFileName(QString::fromStdString(pdf));
            return TRUE;
        });
    CNoteView::s_pages = 3;
    auto* pView = static_cast<CNoteView*>(pFrame->MDIGetActive()->GetActiveView());
    pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // The handler and the page count are restored before any expectation, so a failure here cannot
    // reach later tests.
    AfxSetPrintDialogHandler(previous);
    CNoteView::s_pages = 1;
    EXPECT_EQ((std::vector<UINT>{1, 2, 3}), pView->m_printed);
    ASSERT_TRUE(testkit::FileExists(pdf));
    // find returning 0 means the file begins with the PDF signature.
    EXPECT_EQ(0u, testkit::ReadFileBytes(pdf).find("%PDF"));
}

// The preview is asked of the view. Its rendering calls OnPrint at least twice, possibly more, so
// only the first two page numbers are checked; the preview is found among the visible top-level
// widgets and closed.
TEST_F(FrameworkTest, PrintPreviewShowsThePagesInAPreviewWindow)
{
    CNoteFrame* pFrame = StartMDI();
    ASSERT_NE(nullptr, NewNote());
    CNoteView::s_pages = 2;
    auto* pView = static_cast<CNoteView*>(pFrame->MDIGetActive()->GetActiveView());
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ui::driver::ProcessEvents(50);
    CNoteView::s_pages = 1;
    QPrintPreviewDialog* preview = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(widget);
            dialog != nullptr && dialog->isVisible())
            preview = dialog;
    ASSERT_NE(nullptr, preview);
    ASSERT_GE(pView->m_printed.size(), 2u);
    EXPECT_EQ((std::vector<UINT>{1, 2}),
              std::vector<UINT>(pView->m_printed.begin(), pView->m_printed.begin() + 2));
    preview->close();
    ui::driver::ProcessEvents();
}

TEST_F(FrameworkTest, PrintingCancelledInTheDialogPrintsNothing)
{
    CNoteFrame* pFrame = StartMDI();
    ASSERT_NE(nullptr, NewNote());
    AFX_PRINT_DIALOG_HANDLER previous =
        AfxSetPrintDialogHandler([](QPrinter&, BOOL, PRINTDLG&) { return FALSE; });
    auto* pView = static_cast<CNoteView*>(pFrame->MDIGetActive()->GetActiveView());
    pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    AfxSetPrintDialogHandler(previous);
    EXPECT_TRUE(pView->m_printed.empty());
}

// ---- Single-document frames and the control views

class CEditNoteView : public CEditView
{
    DECLARE_DYNCREATE(CEditNoteView)
};
IMPLEMENT_DYNCREATE(CEditNoteView, CEditView)

class CNoteForm : public CFormView
{
    DECLARE_DYNCREATE(CNoteForm)
public:
    CNoteForm() : CFormView(IDD_NOTEFORM) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NOTE_TEXT, static_cast<CNoteDoc*>(m_pDocument)->m_text);
    }
};
IMPLEMENT_DYNCREATE(CNoteForm, CFormView)

class SingleDocumentTest : public FrameworkTest
{
protected:
    // Registers a new single-document template with the given view class and opens a new, empty
    // document from it.
    CDocument* OpenSDI(CRuntimeClass* pViewClass)
    {
        m_pSingle =
            new CSingleDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CFrameWnd), pViewClass);
        theTestApp.AddDocTemplate(m_pSingle);
        return m_pSingle->OpenDocumentFile(NULL);
    }
    void TearDown() override { FrameworkTest::TearDown(); }
    CSingleDocTemplate* m_pSingle = nullptr;
};

// A second open with a modified document asks once, and IDNO reuses and clears that same document.
// The title has no number. Closing the frame clears the main window and leaves the template empty;
// the template is deleted here because it was never added to the application.
TEST_F(SingleDocumentTest, TheOneDocumentIsReusedAfterAskingToSave)
{
    m_pSingle = new CSingleDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CFrameWnd),
                                       RUNTIME_CLASS(CNoteView));
    CDocument* pDoc = m_pSingle->OpenDocumentFile(NULL);
    ASSERT_NE(nullptr, pDoc);
    CFrameWnd* pFrame =
        pDoc->GetNextView(*std::make_unique<POSITION>(pDoc->GetFirstViewPosition()))->GetParentFrame();
    EXPECT_EQ(pFrame, theTestApp.m_pMainWnd);
    EXPECT_STREQ("Note", pDoc->GetTitle());

    pDoc->SetModifiedFlag();
    prompter.Answer(IDNO);
    EXPECT_EQ(pDoc, m_pSingle->OpenDocumentFile(NULL));
    EXPECT_EQ(1u, prompter.Texts().size());
    EXPECT_FALSE(pDoc->IsModified());

    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, theTestApp.m_pMainWnd);
    EXPECT_EQ(nullptr, m_pSingle->GetFirstDocPosition());
    delete m_pSingle;
}

// Each view class yields a working control: the list and tree take an item, and the edit keeps a
// CR LF in its text. Each pass closes the document, deletes its template and clears the main
// window before the next.
TEST_F(SingleDocumentTest, ControlViewsAreTheirControls)
{
    struct Case
    {
        CRuntimeClass* viewClass;
        const char* windowClass;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CEditNoteView), "EDIT"},
        {RUNTIME_CLASS(CListView), WC_LISTVIEW},
        {RUNTIME_CLASS(CTreeView), WC_TREEVIEW},
        {RUNTIME_CLASS(CRichEditView), RICHEDIT_CLASS},
    };
    for (const Case& c : cases)
    {
        auto* pTemplate =
            new CSingleDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CFrameWnd), c.viewClass);
        CDocument* pDoc = pTemplate->OpenDocumentFile(NULL);
        ASSERT_NE(nullptr, pDoc) << c.windowClass;
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pView = pDoc->GetNextView(pos);
        ASSERT_TRUE(pView->IsKindOf(c.viewClass));
        if (auto* pList = dynamic_cast<CListView*>(pView))
        {
            EXPECT_EQ(0, pList->GetListCtrl().InsertItem(0, "first"));
            EXPECT_EQ(1, pList->GetListCtrl().GetItemCount());
        }
        else if (auto* pTree = dynamic_cast<CTreeView*>(pView))
        {
            EXPECT_NE(nullptr, pTree->GetTreeCtrl().InsertItem("root"));
            EXPECT_EQ(1u, pTree->GetTreeCtrl().GetCount());
        }
        else if (auto* pEdit = dynamic_cast<CEditView*>(pView))
        {
            pEdit->SetWindowText("one\r\ntwo");
            CString text;
            pEdit->GetWindowText(text);
            EXPECT_STREQ("one\r\ntwo", text);
        }
        pDoc->OnCloseDocument();
        delete pTemplate;
        theTestApp.m_pMainWnd = NULL;
        ui::driver::ProcessEvents();
    }
}

// The document, frame and initial update are done by hand: the initial update fills the edit from
// the text, and reading back after typing writes the text into the document.
TEST_F(SingleDocumentTest, AFormViewExchangesItsControlsWithTheDocument)
{
    auto* pTemplate = new CSingleDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CFrameWnd),
                                             RUNTIME_CLASS(CNoteForm));
    auto* pDoc = static_cast<CNoteDoc*>(pTemplate->CreateNewDocument());
    pDoc->m_text = "from the document";
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDoc, NULL);
    ASSERT_NE(nullptr, pFrame);
    pTemplate->InitialUpdateFrame(pFrame, pDoc);
    POSITION pos = pDoc->GetFirstViewPosition();
    auto* pForm = static_cast<CNoteForm*>(pDoc->GetNextView(pos));
    EXPECT_STREQ("from the document", ui::driver::WindowText(*pForm->GetDlgItem(IDC_NOTE_TEXT)));
    ui::driver::TypeText(*pForm->GetDlgItem(IDC_NOTE_TEXT), "typed");
    ASSERT_TRUE(pForm->UpdateData(TRUE));
    EXPECT_STREQ("typed", pDoc->m_text);
    pDoc->OnCloseDocument();
    delete pTemplate;
    theTestApp.m_pMainWnd = NULL;
}

TEST_F(SingleDocumentTest, ARichEditViewPrintsItsTextOnAsManyPagesAsItNeeds)
{
    auto* pTemplate = new CSingleDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CFrameWnd),
                                             RUNTIME_CLASS(CRichEditView));
    CDocument* pDoc = pTemplate->OpenDocumentFile(NULL);
    ASSERT_NE(nullptr, pDoc);
    POSITION pos = pDoc->GetFirstViewPosition();
    auto* pView = static_cast<CRichEditView*>(pDoc->GetNextView(pos));
    CString text;
    for (int i = 1; i <= 200; ++i)
    {
        CString line;
        line.Format("Line %03d of the text\r\n", i);
        text += line;
    }
    pView->GetRichEditCtrl().SetWindowText(text);

    std::string pdf = install.Path("rich.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(QString::fromStdString(pdf));
    CPrintInfo info;
    // Direct printing skips the print dialog.
    info.m_bDirect = TRUE;
    ASSERT_TRUE(AfxPrintView(pView, &info, &printer));
    ASSERT_TRUE(testkit::FileExists(pdf));
    // An external command extracts the PDF's text, which is read in chunks of up to 4096 bytes
    // until the pipe ends.
    std::string command = "pdftotext -layout '" + pdf + "' -";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string extracted;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        extracted.append(buffer, got);
    pclose(pipe);
    EXPECT_NE(std::string::npos, extracted.find("Line 001 of the text"));
    EXPECT_NE(std::string::npos, extracted.find("Line 200 of the text"));
    // Pages are separated by form feeds: 200 lines need more than one page.
    EXPECT_GE(std::count(extracted.begin(), extracted.end(), '\f'), 2);

    pDoc->OnCloseDocument();
    delete pTemplate;
    theTestApp.m_pMainWnd = NULL;
}

// The value of a key under HKEY_CLASSES_ROOT ("" for the default), or "<none>".
std::string ClassesValue(const char* key, const char* name = "")
{
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return "<none>";
    char value[512] = "";
    DWORD size = sizeof value;
    DWORD type = 0;
    LONG result = RegQueryValueEx(hKey, name, NULL, &type, reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(hKey);
    return result == ERROR_SUCCESS ? std::string(value) : "<none>";
}

void SetClassesValue(const char* key, const char* value)
{
    // Sets the key's default value, creating the key path; the length leaves out the terminator. A
    // failed assertion only returns from this helper.
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, key, REG_SZ, value, static_cast<DWORD>(std::strlen(value))),
              ERROR_SUCCESS);
}

// Registering removes the old print and exchange keys but keeps the foreign sibling, writes the
// quoted open command and icon 0, and maps the extension with an empty new-file entry. With FALSE
// an extension owned by another type is left alone and no icon or new-file entry is written.
// Unregistering removes the command and keeps the sibling.
TEST_F(FrameworkTest, ShellFileTypesReplaceOldEntriesAndKeepForeignExtensions)
{
    StartMDI();
    // An older registration with print and exchange keys, and a sibling key
    // of the type that is not the shell's.
    SetClassesValue("Note.Document\\shell\\print\\command", "old print");
    SetClassesValue("Note.Document\\shell\\open\\ddeexec\\topic", "system");
    SetClassesValue("Note.Document\\Extra", "kept");

    CDocManager manager;
    manager.RegisterShellFileTypes(TRUE);
    std::string program = win::ProgramPath();
    EXPECT_EQ(ClassesValue("Note.Document"), "Note Document");
    EXPECT_EQ(ClassesValue("Note.Document\\shell\\open\\command"), program + " \"%1\"");
    EXPECT_EQ(ClassesValue("Note.Document\\DefaultIcon"), program + ",0");
    EXPECT_EQ(ClassesValue("Note.Document\\shell\\print\\command"), "<none>");
    EXPECT_EQ(ClassesValue("Note.Document\\shell\\print"), "<none>");
    EXPECT_EQ(ClassesValue("Note.Document\\shell\\open\\ddeexec"), "<none>");
    EXPECT_EQ(ClassesValue("Note.Document\\Extra"), "kept");
    EXPECT_EQ(ClassesValue(".note"), "Note.Document");
    EXPECT_EQ(ClassesValue(".note\\ShellNew", "NullFile"), "");

    // An extension that another type owns is left to it; without the
    // compatibility setting no icon or new-file entry is written.
    RegDeleteKey(HKEY_CLASSES_ROOT, ".note\\ShellNew");
    SetClassesValue(".note", "Other.Document");
    RegDeleteKey(HKEY_CLASSES_ROOT, "Note.Document\\DefaultIcon");
    manager.RegisterShellFileTypes(FALSE);
    EXPECT_EQ(ClassesValue(".note"), "Other.Document");
    EXPECT_EQ(ClassesValue(".note\\ShellNew", "NullFile"), "<none>");
    EXPECT_EQ(ClassesValue("Note.Document\\DefaultIcon"), "<none>");
    EXPECT_EQ(ClassesValue("Note.Document\\shell\\open\\command"), program + " \"%1\"");

    manager.UnregisterShellFileTypes();
    EXPECT_EQ(ClassesValue("Note.Document\\shell\\open\\command"), "<none>");
    EXPECT_EQ(ClassesValue("Note.Document\\Extra"), "kept");
}

// A frame that records the files dropped on it.
class CDropFrame : public CFrameWnd
{
public:
    std::vector<std::string> dropped;
    UINT counted = 0;

protected:
    // 0xFFFFFFFF asks for the count. Each path is read at full length plus one for the terminator,
    // and once into a 16-byte buffer. After the first drop dropped holds 2 paths and the handle is
    // finished here; after the third path it holds 3 and is not.
    void OnDropFiles(HDROP hDropInfo)
    {
        counted = DragQueryFile(hDropInfo, 0xFFFFFFFF, NULL, 0);
        for (UINT i = 0; i < counted; ++i)
        {
            char path[16] = "";
            UINT length = DragQueryFile(hDropInfo, i, NULL, 0);
            std::string full(length, '\0');
            DragQueryFile(hDropInfo, i, full.data(), length + 1);
            // A short buffer gets the start of the path.
            EXPECT_EQ(DragQueryFile(hDropInfo, i, path, sizeof path),
                      std::min<UINT>(length, sizeof path - 1));
            dropped.push_back(full);
        }
        // An index equal to the count gives 0.
        EXPECT_EQ(DragQueryFile(hDropInfo, counted, NULL, 0), 0u);
        // Only every other drop is finished here; the others are freed after
        // the message.
        if (dropped.size() % 2 == 0)
            DragFinish(hDropInfo);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDropFrame, CFrameWnd)
ON_WM_DROPFILES()
END_MESSAGE_MAP()

TEST_F(FrameworkTest, DroppedFilesReachAWindowThatAcceptsThem)
{
    // The frame deletes itself when its window goes.
    auto* frame = new CDropFrame;
    ASSERT_TRUE(frame->Create(NULL, "Drops"));
    // Until the window accepts files a drop is refused.
    EXPECT_FALSE(ui::driver::DropFiles(*frame, {"/tmp/a"}));

    DragAcceptFiles(frame->m_hWnd, TRUE);
    ASSERT_TRUE(ui::driver::DropFiles(*frame, {"/tmp/first file", "/tmp/second/path/that/is/long.wdl"}));
    EXPECT_EQ(frame->counted, 2u);
    EXPECT_EQ(frame->dropped,
              (std::vector<std::string>{"/tmp/first file", "/tmp/second/path/that/is/long.wdl"}));
    ASSERT_TRUE(ui::driver::DropFiles(*frame, {"/tmp/third"}));
    EXPECT_EQ(frame->dropped.back(), "/tmp/third");

    DragAcceptFiles(frame->m_hWnd, FALSE);
    EXPECT_FALSE(ui::driver::DropFiles(*frame, {"/tmp/a"}));
    ui::driver::ProcessEvents();
    // A null drop handle reports no files.
    EXPECT_EQ(DragQueryFile(nullptr, 0xFFFFFFFF, NULL, 0), 0u);
    frame->DestroyWindow();
}

TEST_F(FrameworkTest, HeldKeysAreWhatGetKeyStateReports)
{
    // Control and Alt are held, Shift is not; the high bit of GetKeyState marks a key down, and
    // ReleaseKeys clears it.
    ui::driver::HoldKeys(true, true);
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_NE(GetKeyState(VK_MENU) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    ui::driver::ReleaseKeys();
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}
} // namespace
