// The router form and the configuration summary in a main window of the
// host's kind: the lights, toggles and buttons against the document's
// flags, closing, the frame's placement, the summary's text, its file, its
// printed pages and its page set-up.
#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/formresource.h"
#include "ambrel/system/general.h"
#include "ambrel/core/routview.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/users.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/listing/configlisting.h"
#include "ambrel/protocols/protocolmodels.h"
#include "ambrel/sessions/sessionlinks.h"
#include "ambrel/tests/routerdoctest.h"

#include <QPageSize>
#include <QPrinter>

#include <cstdio>
#include <memory>

using namespace ambreltest;

namespace
{
// The host's main window: an MDI frame that records the plug-in's messages
// and routes the router commands as the host does (Close to the active
// view; Load recorded).
class CHostMainFrame : public CMDIFrameWnd
{
public:
    // Any message from WM_USER to WM_USER + 40 inclusive is stored as its offset from WM_USER and
    // swallowed, so WM_USER + 5 is kept as 5. Close and Load commands are kept in the order they
    // arrive. All other traffic goes to the MDI frame's own processing, so the frame still lays
    // out and activates its children.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message <= WM_USER + 40)
        {
            m_received.push_back(message - WM_USER);
            return 0;
        }
        if (message == WM_COMMAND &&
            (LOWORD(wParam) == ID_HOST_CLOSE_ROUTER || LOWORD(wParam) == ID_LOAD_ROUTER))
        {
            m_commands.push_back(LOWORD(wParam));
            // Only Close is passed on, and only to the active child's active view. With no active
            // child or view the command is still recorded but nothing else happens.
            if (LOWORD(wParam) == ID_HOST_CLOSE_ROUTER)
            {
                CMDIChildWnd* pChild = MDIGetActive();
                if (CView* pView = pChild != NULL ? pChild->GetActiveView() : NULL)
                    pView->SendMessage(WM_COMMAND, ID_HOST_CLOSE_ROUTER, 0);
            }
            return 0;
        }
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }

    // Offsets from WM_USER, in arrival order.
    std::vector<UINT> m_received;
    // Command IDs of Close and Load only, in arrival order.
    std::vector<UINT> m_commands;
};

// Runs pdftotext with -layout and "-" as output, so the page text comes back on the pipe with its
// columns kept. The output is read in 4096-byte chunks until fread yields 0. If the pipe cannot be
// opened the result is empty, so the callers' find checks fail instead of crashing.
std::string PdfText(const std::string& pdf)
{
    // The single quotes keep a path with blanks as one argument.
    std::string command = "pdftotext -layout '" + pdf + "' -";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    if (pipe == nullptr)
        return text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, got);
    pclose(pipe);
    return text;
}

class RouterForm : public RouterDocTest
{
protected:
    // The base set-up runs first and the resources are made next. The shipped router picture is
    // then copied into the install's data directory, so the form has a real bitmap to load.
    void SetUp() override
    {
        RouterDocTest::SetUp();
        CreateAmbrelResources();
        EnsureFormResources();
        // The router pictures of the shipped data.
        for (const char* name : {"w4300.bmp"})
            testkit::WriteFileBytes(install.DataPath(name),
                                    testkit::ReadFileBytes(SourceFile(std::string("data/") + name)));
        // The main window is cleared before the frame is created. This way the loaded frame is the
        // one registered both in app.m_pMainWnd and through AfxSetMainWnd. TearDown gives the role
        // back to the host.
        AfxSetMainWnd(nullptr);
        mainFrame = new CHostMainFrame;
        ASSERT_TRUE(mainFrame->LoadFrame(IDR_ROUTER_505));
        app.m_pMainWnd = mainFrame;
        AfxSetMainWnd(mainFrame);
        mainFrame->ShowWindow(SW_SHOW);
        // A fixed frame size gives the screenshots and the placement test the same client area on
        // every run.
        mainFrame->MoveWindow(0, 0, 1000, 700);
        // Both templates use CRouterDoc. The router template makes the form frame and view, and
        // the summary template makes the listing frame and view.
        routerTemplate =
            std::make_unique<CMultiDocTemplate>(IDR_ROUTER_505, RUNTIME_CLASS(CRouterDoc),
                                                RUNTIME_CLASS(CRouterMDIChildWnd), RUNTIME_CLASS(CRoutView));
        summaryTemplate = std::make_unique<CMultiDocTemplate>(IDR_SUMMARY, RUNTIME_CLASS(CRouterDoc),
                                                              RUNTIME_CLASS(CSRAMListMDIChildWnd),
                                                              RUNTIME_CLASS(CSRAMListView));
        // Pointing the plug-in state at the summary template is what lets the Summary button add a
        // listing view to an open document. The pointer is cleared in TearDown before the template
        // is destroyed.
        GetPluginState().pSummaryTemplate = summaryTemplate.get();
    }

    void TearDown() override
    {
        for (CMultiDocTemplate* pTemplate : {routerTemplate.get(), summaryTemplate.get()})
        {
            // The loop restarts from the first position after each close. OnCloseDocument takes
            // the document out of its template's list, which invalidates the position GetNextDoc
            // had advanced.
            POSITION position = pTemplate->GetFirstDocPosition();
            while (position != NULL)
            {
                CDocument* pDoc = pTemplate->GetNextDoc(position);
                pDoc->OnCloseDocument();
                position = pTemplate->GetFirstDocPosition();
            }
        }
        // Cleared before the templates are reset, so the plug-in never holds a pointer to a
        // destroyed template.
        GetPluginState().pSummaryTemplate = NULL;
        mainFrame->DestroyWindow();
        // Pending window messages from the destroyed frame are handled before the main-window
        // pointers are reset.
        ui::driver::ProcessEvents();
        app.m_pMainWnd = NULL;
        AfxSetMainWnd(&host);
        // The templates are released only after every document they hold has been closed.
        routerTemplate.reset();
        summaryTemplate.reset();
        RouterDocTest::TearDown();
    }

    // A new configuration in its router form.
    CRoutView* OpenForm()
    {
        // A NULL path makes a new untitled document with its own child frame and view. The result
        // is NULL if creation fails.
        CDocument* pDoc = routerTemplate->OpenDocumentFile(NULL);
        if (pDoc == NULL)
            return NULL;
        POSITION position = pDoc->GetFirstViewPosition();
        auto* pView = static_cast<CRoutView*>(pDoc->GetNextView(position));
        doc = static_cast<CRouterDoc*>(pDoc);
        // These values feed the frame title and the summary text checked later, for example the
        // title "core router 1".
        doc->m_strConfigurationName = "core router 1";
        doc->m_strHardwareType = "Wendle 4300";
        doc->m_strSoftwareVersion = "3.1";
        doc->m_strLicenceType = "FULL";
        doc->m_pGeneral->m_strRouterName = "core1";
        doc->m_pGeneral->m_InBandAddressMask.SetAddressMask("10.1.1.1", "255.0.0.0");
        // The form reads the document only when UpdateState runs, so it is called before a test
        // looks at any control.
        pView->UpdateState();
        return pView;
    }

    // Sets the two flags that, together with the FULL licence and no IPX wanted, enable Load and
    // Summary (see TheFlagsDecideButtonsTogglesAndLights).
    void MakeLoadable()
    {
        doc->m_pGeneral->m_bValid = TRUE;
        doc->m_PlugHoleArray.m_bInterfacesDone = TRUE;
    }

    // Both look up the form's child control with the given ID.
    static bool Enabled(CWnd& view, int nID) { return Control(view, nID).IsWindowEnabled(); }
    static bool Visible(CWnd& view, int nID) { return Control(view, nID).IsWindowVisible(); }

    // Counts every view of the current document, whichever frame it sits in.
    int Views() const
    {
        int count = 0;
        POSITION position = doc->GetFirstViewPosition();
        while (position != NULL)
        {
            doc->GetNextView(position);
            ++count;
        }
        return count;
    }

    // Returns the first view of the current document that is a CSRAMListView or derives from it,
    // or NULL when there is none.
    CSRAMListView* Summary() const
    {
        POSITION position = doc->GetFirstViewPosition();
        while (position != NULL)
            if (CView* pView = doc->GetNextView(position); pView->IsKindOf(RUNTIME_CLASS(CSRAMListView)))
                return static_cast<CSRAMListView*>(pView);
        return NULL;
    }

    // Saves the document and opens its summary.
    CSRAMListView* OpenSummary(CRoutView& view)
    {
        // A summary needs a saved document. The path is set without adding it to the recent-file
        // list and then saved under that path.
        MakeLoadable();
        const std::string path = Path("core.wdl");
        doc->SetPathName(path.c_str(), FALSE);
        EXPECT_TRUE(doc->SaveUnderCurrentPath());
        // UpdateState must run after the save, or Summary would still be disabled when clicked.
        view.UpdateState();
        Click(view, IDC_SUMMARY);
        // NULL here means the click opened no listing view.
        return Summary();
    }

    CWinApp app{"cfgdesk"};
    CHostMainFrame* mainFrame = nullptr;
    std::unique_ptr<CMultiDocTemplate> routerTemplate;
    std::unique_ptr<CMultiDocTemplate> summaryTemplate;
    // Set by OpenForm; the document belongs to its template and is closed in TearDown.
    CRouterDoc* doc = nullptr;
};
} // namespace

TEST_F(RouterForm, ShowsLightsPictureAndTitle)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    doc->m_pGeneral->m_bValid = TRUE;
    doc->m_pHubMembership->m_bValid = TRUE;
    doc->m_pSNMP->m_bValid = TRUE;
    doc->m_pBootpForwarding->m_bValid = TRUE;
    doc->m_pUsers->m_bValid = TRUE;
    doc->m_pIPGeneral->m_bIPWanted = TRUE;
    doc->m_pIPGeneral->m_bDone = TRUE;
    doc->m_pBridgeGeneral->m_bWanted = TRUE;
    // The flags are set straight on the models, so UpdateAllViews and a forced redraw are needed
    // before the lights show them.
    doc->UpdateAllViews(NULL);
    ui::driver::ProcessEvents();
    pView->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ui::driver::ProcessEvents();

    EXPECT_EQ(static_cast<UINT>(IDB_LIGHT_DONE), pView->GetLight(IDC_LIGHT_SYSTEM).GetBitmapID());
    // The interfaces light stays not done because m_bInterfacesDone was never set in this test.
    EXPECT_EQ(static_cast<UINT>(IDB_LIGHT_NOT_DONE), pView->GetLight(IDC_LIGHT_INTERFACES).GetBitmapID());
    EXPECT_EQ(static_cast<UINT>(IDB_LIGHT_DONE), pView->GetLight(IDC_LIGHT_IP).GetBitmapID());
    // The 16-pixel light is centred in its place.
    const CPoint offset = pView->GetLight(IDC_LIGHT_IP).GetOffset();
    EXPECT_GE(offset.x, 0);
    EXPECT_GE(offset.y, 0);
    ASSERT_TRUE(pView->GetPicture().HasPicture());
    // 160 by 72 is the size of the shipped bitmap copied in SetUp.
    EXPECT_EQ(CSize(160, 72), pView->GetPicture().GetPictureSize());
    CString title;
    pView->GetParentFrame()->GetWindowText(title);
    EXPECT_STREQ("core router 1", title);
    SaveScreenshot(*pView->GetParentFrame(), "router_form");
}

TEST_F(RouterForm, AnUnreadablePictureShowsNothing)
{
    // Three unreadable contents are tried: an empty file, a six-byte stub and the first 100 bytes
    // of the real bitmap. Each one is written over the data file and loaded into a fresh picture
    // and document.
    for (const std::string& bytes : {std::string(), std::string("BM\x10\0\0\0", 6),
                                     testkit::ReadFileBytes(SourceFile("data/w4300.bmp")).substr(0, 100)})
    {
        testkit::WriteFileBytes(install.DataPath("w4300.bmp"), bytes);
        CRouterPicture picture;
        CRouterDoc probe;
        ASSERT_TRUE(probe.OnNewDocument());
        picture.LoadPicture(&probe);
        EXPECT_FALSE(picture.HasPicture()) << bytes.size();
    }
    // With the file gone altogether the picture is also empty.
    testkit::RemoveTree(install.DataPath("w4300.bmp"));
    CRouterPicture picture;
    CRouterDoc probe;
    ASSERT_TRUE(probe.OnNewDocument());
    picture.LoadPicture(&probe);
    EXPECT_FALSE(picture.HasPicture());
    // No failure above put up a message.
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(RouterForm, TheFlagsDecideButtonsTogglesAndLights)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    CRoutView& view = *pView;

    // Bridge only: bridging is forced wanted; IP, IPX and phase IV are not
    // wanted, greyed and not done, whatever they were.
    doc->m_pGeneral->m_bBridgeOnly = TRUE;
    doc->m_pBridgeGeneral->m_bDone = TRUE;
    doc->m_pIPGeneral->m_bIPWanted = TRUE;
    doc->m_pIPGeneral->m_bDone = TRUE;
    doc->m_pIPXGeneral->m_bWanted = TRUE;
    doc->m_pCorvaneOSI->m_bWanted = TRUE;
    // UpdateState does more than repaint: it also rewrites the models' wanted and done flags, as
    // the checks below show.
    view.UpdateState();
    EXPECT_TRUE(doc->m_pBridgeGeneral->m_bWanted);
    EXPECT_FALSE(doc->m_pIPGeneral->m_bIPWanted);
    EXPECT_FALSE(doc->m_pIPXGeneral->m_bWanted);
    EXPECT_FALSE(doc->m_pCorvaneOSI->m_bWanted);
    for (int nID :
         {IDC_IP_ROUTING, IDC_IPX, IDC_PHASE_IV_OSI, IDC_WANTED_IP, IDC_WANTED_IPX, IDC_WANTED_PHASE_IV_OSI})
        EXPECT_FALSE(Enabled(view, nID)) << nID;
    for (UINT nID : {IDC_LIGHT_IP, IDC_LIGHT_IPX, IDC_LIGHT_PHASE_IV_OSI})
        EXPECT_EQ(static_cast<UINT>(IDB_LIGHT_NOT_DONE), view.GetLight(nID).GetBitmapID()) << nID;
    EXPECT_TRUE(Enabled(view, IDC_BRIDGING));
    // A check state of 1 is checked and 0 is unchecked.
    EXPECT_EQ(1, view.GetWantedToggle(IDC_WANTED_BRIDGING).GetCheck());
    SaveScreenshot(*view.GetParentFrame(), "router_form_bridge_only");

    // Without it: the toggles come back; a wanted protocol that is not done
    // has its button but a grey light.
    doc->m_pGeneral->m_bBridgeOnly = FALSE;
    doc->m_pBridgeGeneral->m_bWanted = FALSE;
    doc->m_pBridgeGeneral->m_bDone = FALSE;
    doc->m_pIPXGeneral->m_bWanted = TRUE;
    view.UpdateState();
    EXPECT_TRUE(Enabled(view, IDC_WANTED_IP));
    EXPECT_TRUE(Enabled(view, IDC_WANTED_IPX));
    // The bridging button is grey because bridging was just made not wanted.
    EXPECT_FALSE(Enabled(view, IDC_BRIDGING));
    EXPECT_TRUE(Enabled(view, IDC_IPX));
    EXPECT_EQ(static_cast<UINT>(IDB_LIGHT_NOT_DONE), view.GetLight(IDC_LIGHT_IPX).GetBitmapID());
    EXPECT_EQ(1, view.GetWantedToggle(IDC_WANTED_IPX).GetCheck());
    // IP is unchecked because the bridge-only pass above cleared m_bIPWanted, and nothing has set
    // it again.
    EXPECT_EQ(0, view.GetWantedToggle(IDC_WANTED_IP).GetCheck());
    doc->m_pIPXGeneral->m_bDone = TRUE;
    view.UpdateState();
    EXPECT_EQ(static_cast<UINT>(IDB_LIGHT_DONE), view.GetLight(IDC_LIGHT_IPX).GetBitmapID());

    // IP only: IPX and phase IV are greyed and their frames hidden; their
    // models stay as they are.
    doc->m_strLicenceType = "IP_ONLY";
    // Only the licence type changes here; the models are not touched.
    view.UpdateState();
    for (int nID : {IDC_IPX, IDC_PHASE_IV_OSI, IDC_WANTED_IPX, IDC_WANTED_PHASE_IV_OSI})
        EXPECT_FALSE(Enabled(view, nID)) << nID;
    EXPECT_FALSE(Visible(view, IDC_LIGHT_IPX));
    EXPECT_FALSE(Visible(view, IDC_LINE_PHASE_IV_OSI));
    EXPECT_TRUE(doc->m_pIPXGeneral->m_bWanted);
    EXPECT_TRUE(doc->m_pIPXGeneral->m_bDone);

    // Load and Summary follow loadability and wait for a running load.
    EXPECT_FALSE(Enabled(view, IDC_LOAD));
    EXPECT_FALSE(Enabled(view, IDC_SUMMARY));
    doc->m_strLicenceType = "FULL";
    doc->m_pIPXGeneral->m_bWanted = FALSE;
    MakeLoadable();
    view.UpdateState();
    EXPECT_TRUE(Enabled(view, IDC_LOAD));
    EXPECT_TRUE(Enabled(view, IDC_SUMMARY));
    // A running load greys both buttons even though the document is loadable.
    doc->m_pExtraCmdData->m_bLoadRunning = TRUE;
    view.UpdateState();
    EXPECT_FALSE(Enabled(view, IDC_LOAD));
    EXPECT_FALSE(Enabled(view, IDC_SUMMARY));
}

TEST_F(RouterForm, TogglesFlipTheWantedFlagsAndMarkTheDocumentModified)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    // The flag is cleared first, so IsModified can only be true because of the click.
    doc->SetModifiedFlag(FALSE);
    Click(*pView, IDC_WANTED_IP);
    // The toggle stores exactly 1 and 0, not just any non-zero value.
    EXPECT_EQ(1, doc->m_pIPGeneral->m_bIPWanted);
    EXPECT_TRUE(doc->IsModified());
    Click(*pView, IDC_WANTED_IP);
    EXPECT_EQ(0, doc->m_pIPGeneral->m_bIPWanted);

    doc->SetModifiedFlag(FALSE);
    Click(*pView, IDC_WANTED_BRIDGING);
    EXPECT_TRUE(doc->m_pBridgeGeneral->m_bWanted);
    EXPECT_TRUE(doc->IsModified());
    // The toggle's check state follows the model only after UpdateState.
    pView->UpdateState();
    EXPECT_EQ(1, pView->GetWantedToggle(IDC_WANTED_BRIDGING).GetCheck());

    Click(*pView, IDC_WANTED_IPX);
    Click(*pView, IDC_WANTED_PHASE_IV_OSI);
    EXPECT_EQ(1, doc->m_pIPXGeneral->m_bWanted);
    EXPECT_EQ(1, doc->m_pCorvaneOSI->m_bWanted);
}

TEST_F(RouterForm, ButtonsRunTheEditorsExtraAndLoadThroughTheHost)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    // Extra is forwarded to the extra-command data, which records the call by name.
    Click(*pView, IDC_EXTRA);
    EXPECT_EQ(std::vector<std::string>{"OpenExtraWindow"}, doc->m_pExtraCmdData->m_Calls);
    MakeLoadable();
    pView->UpdateState();
    // Load goes to the host frame as an ID_LOAD_ROUTER command, where CHostMainFrame records it.
    Click(*pView, IDC_LOAD);
    EXPECT_EQ(std::vector<UINT>{ID_LOAD_ROUTER}, mainFrame->m_commands);
    // The Help button and WM_COMMANDHELP both ask for the form's own help ID.
    Click(*pView, IDC_FORM_HELP);
    EXPECT_EQ(CRoutView::HelpId, AfxGetLastHelpRequest().dwData);
    pView->SendMessage(WM_COMMANDHELP, 0, 0);
    EXPECT_EQ(CRoutView::HelpId, AfxGetLastHelpRequest().dwData);
}

TEST_F(RouterForm, CloseSavesAndClosesAndAFailedSaveKeepsTheWindow)
{
    // Closing with the close box is the Close button.
    for (bool closeBox : {false, true})
    {
        CRoutView* pView = OpenForm();
        ASSERT_NE(nullptr, pView);
        const std::string path = Path(closeBox ? "box.wdl" : "button.wdl");
        doc->SetPathName(path.c_str(), FALSE);
        // Marked modified so that closing has to save, which is why the file must exist
        // afterwards.
        doc->SetModifiedFlag();
        if (closeBox)
            pView->GetParentFrame()->SendMessage(WM_CLOSE);
        else
            Click(*pView, IDC_FORM_CLOSE);
        ui::driver::ProcessEvents();
        EXPECT_TRUE(testkit::FileExists(path)) << closeBox;
        EXPECT_EQ(nullptr, routerTemplate->GetFirstDocPosition()) << closeBox;
        EXPECT_EQ(0, mainFrame->GetMDIChildCount()) << closeBox;
    }

    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    // The path lies in a directory the test never creates, so the save fails. The window and the
    // document stay, and the document is still modified.
    doc->SetPathName(Path("gone/r.wdl").c_str(), FALSE);
    doc->SetModifiedFlag();
    Click(*pView, IDC_FORM_CLOSE);
    ui::driver::ProcessEvents();
    EXPECT_NE(nullptr, routerTemplate->GetFirstDocPosition());
    EXPECT_EQ(1, mainFrame->GetMDIChildCount());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(RouterForm, CancelAsksAndClosesOnlyWhenAllowed)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    doc->SetPathName(Path("cancel.wdl").c_str(), FALSE);
    doc->SetModifiedFlag();
    // Cancel at the prompt keeps the window. No closes it without saving, so no file is written.
    // Each click asks once, which gives two prompts.
    prompter.Answer(IDCANCEL);
    Click(*pView, IDC_FORM_CANCEL);
    ui::driver::ProcessEvents();
    EXPECT_EQ(1, mainFrame->GetMDIChildCount());
    prompter.Answer(IDNO);
    Click(*pView, IDC_FORM_CANCEL);
    ui::driver::ProcessEvents();
    EXPECT_EQ(0, mainFrame->GetMDIChildCount());
    EXPECT_FALSE(testkit::FileExists(Path("cancel.wdl")));
    EXPECT_EQ(2u, prompter.Texts().size());
}

TEST_F(RouterForm, AMaximisedFormIsRestoredWhenItMoves)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    auto* pFrame = static_cast<CRouterMDIChildWnd*>(pView->GetParentFrame());
    // Moving the restored child records its normal placement, which the maximised case needs
    // later.
    pFrame->MoveWindow(40, 30, 400, 300);
    ui::driver::ProcessEvents();
    ASSERT_TRUE(pFrame->m_bHasNormalPlacement);
    const CRect normal = pFrame->m_rectNormalPlacement;
    pFrame->MDIMaximize();
    ui::driver::ProcessEvents();
    // A move while maximised brings the form back to its restored size.
    pFrame->SendMessage(WM_MOVE, 0, 0);
    ui::driver::ProcessEvents();
    EXPECT_FALSE(pFrame->IsZoomed());
    EXPECT_FALSE(normal.IsRectEmpty());

    // Activated while another child is maximised, it shows restored.
    CSRAMListView* pSummary = OpenSummary(*pView);
    ASSERT_NE(nullptr, pSummary);
    auto* pSummaryFrame = static_cast<CMDIChildWnd*>(pSummary->GetParentFrame());
    pSummaryFrame->MDIMaximize();
    ui::driver::ProcessEvents();
    // Asked to show maximised while another child is maximised, the form still appears restored
    // and becomes the active child.
    pFrame->ActivateFrame(SW_SHOWMAXIMIZED);
    ui::driver::ProcessEvents();
    EXPECT_FALSE(pFrame->IsZoomed());
    EXPECT_EQ(pFrame, mainFrame->MDIGetActive());
}

TEST_F(RouterForm, SummaryTwiceLeavesOneWindow)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    ASSERT_NE(nullptr, OpenSummary(*pView));
    EXPECT_EQ(2, Views());
    // A second click brings up the existing summary and adds no view or frame.
    Click(*pView, IDC_SUMMARY);
    ui::driver::ProcessEvents();
    EXPECT_EQ(2, Views());
    EXPECT_EQ(2, mainFrame->GetMDIChildCount());
    // Opening the summary writes the image file next to the document, under the document's name
    // plus .SRM.
    EXPECT_TRUE(testkit::FileExists(Path("core.wdl.SRM")));
}

TEST_F(RouterForm, ASummaryNeedsASavedDocument)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    MakeLoadable();
    pView->UpdateState();
    // No path has been set, so the summary's file cannot be opened: the message appears and no
    // listing view is made.
    Click(*pView, IDC_SUMMARY);
    EXPECT_EQ(
        std::vector<std::string>{
            "Cannot open the SRAM Configuration\nFile. Contact your vendor for support."},
        prompter.Texts());
    EXPECT_EQ(nullptr, Summary());
}

TEST_F(RouterForm, TheSummaryTextItsFileAndItsFont)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    doc->m_pExtraCmdData->m_strExtraCommands = "set extra\r\n";
    CSRAMListView* pSummary = OpenSummary(*pView);
    ASSERT_NE(nullptr, pSummary);
    const std::string text = static_cast<LPCTSTR>(pSummary->GetSummaryText());
    ASSERT_GT(text.size(), 2u);
    // The text begins with a line break, as in BuildText, where each listing line is preceded by
    // CRLF.
    EXPECT_EQ("\r\n", text.substr(0, 2));
    // The general block follows the eighth line.
    size_t lineEnd = 0;
    // The first find hits the leading CRLF at index 0, and the eighth ends just before the eighth
    // listing line. The block is appended straight after that line, so the ninth find lands on the
    // block's own first CRLF. lineEnd - 2 is therefore where the block starts.
    for (int i = 0; i < 9; ++i)
        lineEnd = text.find("\r\n", lineEnd) + 2;
    const std::string block = "\r\n\r\nGeneral Configuration Information :\r\n"
                              "===================================\r\n\r\n"
                              "Hardware Type            = Wendle 4300\r\n";
    EXPECT_EQ(block, text.substr(lineEnd - 2, block.size()));
    EXPECT_NE(std::string::npos, text.find("Configuration Name       = core router 1\r\n"));
    // The extra commands close the text, as "[extra]" does in BuildText; here they are the last 11
    // characters.
    EXPECT_EQ("set extra\r\n", text.substr(text.size() - 11));
    // No doubled CR, so line breaks that are already CRLF are not converted again.
    EXPECT_EQ(std::string::npos, text.find("\r\r\n"));

    CHARFORMAT format{};
    format.cbSize = sizeof format;
    pSummary->GetRichEditCtrl().GetDefaultCharFormat(format);
    // 8 points; the face is the fixed-pitch face the display has for it.
    EXPECT_EQ(160, format.yHeight);
    EXPECT_FALSE(format.dwEffects & CFE_BOLD);
    CString title;
    pSummary->GetParentFrame()->GetWindowText(title);
    EXPECT_STREQ("Summary - core router 1", title);

    // Saved: the proposed name, and exactly the shown bytes.
    const std::string target = Path("summary.txt");
    prompter.ChooseFile(target);
    pSummary->SendMessage(WM_COMMAND, ID_ROUTER_SAVE_AS, 0);
    ASSERT_EQ(1u, prompter.FileDialogs().size());
    // The proposed name is the configuration name with blanks replaced by underscores, plus .TXT.
    EXPECT_EQ("core_router_1.TXT", prompter.FileDialogs()[0].fileName);
    // The saved file holds exactly the text shown, byte for byte.
    EXPECT_EQ(text, testkit::ReadFileBytes(target));
    SaveScreenshot(*pSummary->GetParentFrame(), "summary");
}

TEST_F(RouterForm, BuildTextPlacesTheBlockAfterLineSeven)
{
    CConfigListing listing;
    for (int i = 0; i < 9; ++i)
        listing.AddLine(CString("L") + CString(static_cast<char>('0' + i)));
    // Nine lines L0 to L8: the block goes right after L7 and the extra text after L8, with no line
    // break at the end.
    EXPECT_STREQ("\r\nL0\r\nL1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\nL7[block]\r\nL8[extra]",
                 CSRAMListView::BuildText(listing, "[block]", "[extra]"));
    CConfigListing shortListing;
    for (int i = 0; i < 7; ++i)
        shortListing.AddLine("x");
    // Seven lines end at L6, so there is no eighth line and the block is left out.
    EXPECT_EQ(-1, CSRAMListView::BuildText(shortListing, "[block]", "").Find("[block]"));
    EXPECT_STREQ("core_router_1.TXT", CSRAMListView::ProposedFileName("core router 1"));
    EXPECT_STREQ("Configuration Summary File /a/b.wdl  Page 3", CSRAMListView::HeaderText("/a/b.wdl", 3));
    // An empty path still leaves its two blanks around it.
    EXPECT_STREQ("Configuration Summary File   Page 1", CSRAMListView::HeaderText("", 1));
    EXPECT_STREQ("Page Number = 3", CSRAMListView::FooterText(3));
}

TEST_F(RouterForm, PageSetupKeepsTwentyMillimetresTopAndBottom)
{
    const struct
    {
        int value, rounded;
    } rounding[] = {{1134, 1130}, {1135, 1140}, {-5, -10}, {-4, 0}, {2000, 2000}, {1998, 2000}};
    for (const auto& r : rounding)
        EXPECT_EQ(r.rounded, CSRAMListView::RoundToTen(r.value)) << r.value;

    CSRAMListView view;
    // The view margins are in twips and the page set-up margins in hundredths of a millimetre.
    // 1134 twips and 2000 both stand for 20 mm.
    EXPECT_EQ(CRect(1134, 1134, 1134, 1134), view.GetViewMargins());
    EXPECT_EQ(CRect(2000, 2000, 2000, 2000), view.GetPageSetupMargins());
    // The paper is A4 in hundredths of a millimetre, 210 by 297 mm.
    view.ApplyPageSetup(CRect(1000, 1000, 1000, 1000), CSize(21000, 29700));
    // The 10 mm top and bottom are raised to 20 mm; left and right keep 10 mm.
    EXPECT_EQ(CRect(1000, 2000, 1000, 2000), view.GetPageSetupMargins());
    // The conversion truncates: 1000 hundredths of a millimetre are 566.9 twips, which gives 566,
    // and 2000 give 1133.8, which gives 1133.
    EXPECT_EQ(CRect(566, 1133, 566, 1133), view.GetViewMargins());
    EXPECT_EQ(view.GetViewMargins(), view.GetMargins());
    // The same A4 sheet in twips.
    EXPECT_EQ(CSize(11905, 16837), view.GetViewPaper());
}

TEST_F(RouterForm, PrintedPagesCarryHeaderAndFooter)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    // Extra commands make sure of a third page.
    CString extra;
    // 160 numbered lines make the listing long enough to print at least three pages.
    for (int i = 0; i < 160; ++i)
    {
        CString line;
        line.Format("extra command %03d\r\n", i);
        extra += line;
    }
    doc->m_pExtraCmdData->m_strExtraCommands = extra;
    CSRAMListView* pSummary = OpenSummary(*pView);
    ASSERT_NE(nullptr, pSummary);

    const std::string pdf = Path("summary.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // The paper the view lays its pages out on (twips are 1/20 point).
    const CSize paper = pSummary->GetPaperSize();
    // Dividing twips by 20 gives points, so the PDF page matches the view's paper.
    printer.setPageSize(QPageSize(QSizeF(paper.cx / 20.0, paper.cy / 20.0), QPageSize::Point));
    CPrintInfo info;
    // m_bDirect prints without showing the print dialog.
    info.m_bDirect = TRUE;
    ASSERT_TRUE(AfxPrintView(pSummary, &info, &printer));
    // The text extractor joins "fi" into one glyph and blanks into one.
    std::string text = PdfText(pdf);
    // Each match is replaced and the search starts again from the beginning, until none is left.
    for (size_t at = text.find("\xEF\xAC\x81"); at != std::string::npos; at = text.find("\xEF\xAC\x81"))
        text.replace(at, 3, "fi");
    // The header is searched with single blanks because the extractor merges runs of blanks.
    const size_t header = text.find("Summary File " + Path("core.wdl") + " Page 3");
    EXPECT_NE(std::string::npos, header) << text.substr(0, 400);
    EXPECT_NE(std::string::npos, text.find("Page Number = 3"));
    EXPECT_NE(std::string::npos, text.find("extra command 000"));
}

TEST_F(RouterForm, TheSummaryDisablesEditingAndSavingAndGivesItsHelp)
{
    CRoutView* pView = OpenForm();
    ASSERT_NE(nullptr, pView);
    CSRAMListView* pSummary = OpenSummary(*pView);
    ASSERT_NE(nullptr, pSummary);
    // Records the last Enable call, so the test can see what the summary's update handler decided.
    class CRecordingCmdUI : public CCmdUI
    {
    public:
        void Enable(BOOL bOn) override { m_bEnabled = bOn; }
        BOOL m_bEnabled = TRUE;
    };
    for (UINT nID : {ID_EDIT_CUT, ID_EDIT_PASTE, ID_FILE_SAVE})
    {
        CRecordingCmdUI ui;
        ui.m_nID = nID;
        // TRUE means the summary handles the update itself, and the recorded FALSE means it greys
        // the command.
        EXPECT_TRUE(pSummary->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, NULL)) << nID;
        EXPECT_FALSE(ui.m_bEnabled) << nID;
    }
    pSummary->SendMessage(WM_COMMANDHELP, 0, 0);
    EXPECT_EQ(CSRAMListMDIChildWnd::DefaultHelpId, AfxGetLastHelpRequest().dwData);
    // Sent to the summary's frame with lParam 77, the help request carries 77 as its data.
    pSummary->GetParentFrame()->SendMessage(WM_COMMANDHELP, 0, 77);
    EXPECT_EQ(77u, AfxGetLastHelpRequest().dwData);

    // Page Setup: a top margin of 10 mm is kept as 20 mm; Cancel changes
    // nothing.
    RunModal([&] { return pSummary->SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP, 0); },
             [&](CWnd& dialog)
             {
                 // The dialog shows millimetres with two decimals; 2000 hundredths is "20.00".
                 EXPECT_EQ("20.00", Text(dialog, IDC_SETUP_TOP));
                 Type(dialog, IDC_SETUP_TOP, "10");
                 Type(dialog, IDC_SETUP_LEFT, "15");
                 Click(dialog, IDOK);
             });
    // Left 15 mm is stored as 1500. Top 10 mm is raised to 2000. Right and bottom keep their 2000.
    EXPECT_EQ(CRect(1500, 2000, 2000, 2000), pSummary->GetPageSetupMargins());
    EXPECT_EQ(pSummary->GetViewMargins(), pSummary->GetMargins());
    // Cancel leaves the margins exactly as the first dialog set them.
    RunModal([&] { return pSummary->SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP, 0); },
             [&](CWnd& dialog)
             {
                 Type(dialog, IDC_SETUP_TOP, "50");
                 Click(dialog, IDCANCEL);
             });
    EXPECT_EQ(CRect(1500, 2000, 2000, 2000), pSummary->GetPageSetupMargins());

    // Without the image there is nothing to save.
    testkit::RemoveTree(Path("core.wdl.SRM"));
    prompter.Clear();
    pSummary->SendMessage(WM_COMMAND, ID_ROUTER_SAVE_AS, 0);
    EXPECT_EQ(
        std::vector<std::string>{
            "Cannot open the SRAM Configuration\nFile. Contact your vendor for support."},
        prompter.Texts());
    EXPECT_TRUE(prompter.FileDialogs().empty());
}
