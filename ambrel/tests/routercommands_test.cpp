// The plug-in's tools commands: the catalogue's extra text, when Start
// Telnet, Ping Router and Load Router are enabled, and what they do for an
// open document and for a catalogue row whose document is opened for them.
#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/formresource.h"
#include "ambrel/system/general.h"
#include "ambrel/core/routercommandhandler.h"
#include "ambrel/tests/fakeecho.h"
#include "ambrel/tests/routerdoctest.h"

#include <cerrno>

using namespace ambreltest;

namespace
{
// The host message code that the tests expect in host.m_received when a document opened from a
// catalogue row has no host link yet and the host is asked to attach one.
constexpr UINT AttachLink = 30;

// Records the state the handler gives the command and whether it gave one at all, so that Update
// can tell an ignored update from a disabled command.
class CRecordingCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        // Only the last call counts, so a handler that enables and then disables the command reads
        // as disabled.
        m_bEnabled = bOn;
        m_bAsked = TRUE;
    }
    // Starts FALSE, so an update that never calls Enable reads as disabled and also fails Update's
    // m_bAsked expectation.
    BOOL m_bEnabled = FALSE;
    BOOL m_bAsked = FALSE;
};

// A view without a window of its own for documents opened from the catalogue.
class CCatalogueTestView : public CView
{
    // The dynamic-creation macros let the document template build this view from RUNTIME_CLASS
    // when the handler opens a catalogue row's document.
    DECLARE_DYNCREATE(CCatalogueTestView)

public:
    // CView declares OnDraw pure virtual, so an empty body is needed before the view can be
    // created at all.
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CCatalogueTestView, CView)

// The extra commands of a document whose scripts start or not, as told.
class CScriptedExtraCmdData : public CEditExtraCmdData
{
public:
    using CEditExtraCmdData::CEditExtraCmdData;
    // Lets the base class record the call in m_Calls, then copies that last entry into s_scripts,
    // which outlives the document, so a test can still see the script after a failed start has
    // closed the document; s_bStarts decides the start result.
    int ScriptRouter(LPCTSTR lpszScript, LPCTSTR lpszText1, LPCTSTR lpszText2, int n1, int n2,
                     int n3) override
    {
        CEditExtraCmdData::ScriptRouter(lpszScript, lpszText1, lpszText2, n1, n2, n3);
        s_scripts.push_back(m_Calls.back());
        return s_bStarts;
    }
    // Shared by every scripted document, including documents the handler opens and deletes itself;
    // SetUp empties it before each test.
    static inline std::vector<std::string> s_scripts;
    // TRUE makes every script start; a test sets it to FALSE to make the next script fail, and
    // SetUp restores it.
    static inline BOOL s_bStarts = TRUE;
};

class CScriptedRouterDoc : public CRouterDoc
{
    DECLARE_DYNCREATE(CScriptedRouterDoc)

public:
    CScriptedRouterDoc()
    {
        // The extra command data created for the base document is deleted before the scripted one
        // replaces it, so the document owns a single object and every script goes through
        // CScriptedExtraCmdData.
        delete m_pExtraCmdData;
        m_pExtraCmdData = new CScriptedExtraCmdData(this);
    }
};
IMPLEMENT_DYNCREATE(CScriptedRouterDoc, CRouterDoc)

std::string CatalogueText(const char* address, const char* loadable = "TRUE", const char* view = "BROWSER")
{
    return std::string("VIEW=") + view + "\nMAC_ADDR=00C0A1000001\nIP_ADDR=" + address +
           "\nLOADABLE=" + loadable;
}

class RouterCommands : public RouterDocTest
{
protected:
    void SetUp() override
    {
        RouterDocTest::SetUp();
        CreateAmbrelResources();
        EnsureFormResources();
        CScriptedExtraCmdData::s_scripts.clear();
        // Reset here because the flag is static and a test that sets it to FALSE would otherwise
        // leave it that way for the next test.
        CScriptedExtraCmdData::s_bStarts = TRUE;
        // Documents that the handler opens for a catalogue row are made through this template, so
        // they are scripted documents shown in a windowless view.
        routerTemplate =
            std::make_unique<CMultiDocTemplate>(IDR_ROUTER_505, RUNTIME_CLASS(CScriptedRouterDoc),
                                                RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CCatalogueTestView));
    }

    void TearDown() override
    {
        // Released first, in the reverse of SetUp's order.
        routerTemplate.reset();
        RouterDocTest::TearDown();
    }

    // A saved configuration with the router address.
    std::string SavedConfiguration(const char* address, bool loadable = true)
    {
        // A plain CRouterDoc: the file it writes is what the handler later opens for a catalogue
        // row.
        CRouterDoc doc;
        EXPECT_TRUE(doc.OnNewDocument());
        doc.m_strConfigurationName = "branch";
        doc.m_strHardwareType = "Wendle 4300";
        doc.m_strSoftwareVersion = "3.1";
        doc.m_strLicenceType = "FULL";
        doc.m_pGeneral->m_InBandAddressMask.SetAddressMask(address, "255.0.0.0");
        // Both flags follow the argument because loadability needs valid general settings and done
        // interfaces together.
        doc.m_pGeneral->m_bValid = loadable;
        doc.m_PlugHoleArray.m_bInterfacesDone = loadable;
        // Every call writes to the same path, so the latest call decides the file a catalogue row
        // opens.
        const std::string path = Path("branch.wdl");
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        // The save's own host messages are dropped, so a test's expectations see only what its
        // commands send.
        host.m_received.clear();
        return path;
    }

    BOOL Update(UINT nID, CDocument* pDoc, const std::string& extra, const std::string& path = "")
    {
        CRecordingCmdUI ui;
        ui.m_nID = nID;
        CString dataFile(path.c_str());
        CString extraText(extra.c_str());
        // The template is passed only when no document is open, so the handler opens the row's
        // document through it; with a document, the row path and text are given alongside.
        handler.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, NULL, pDoc,
                         pDoc == NULL ? routerTemplate.get() : NULL, dataFile, extraText);
        // An update that never calls Enable fails here, naming the command.
        EXPECT_TRUE(ui.m_bAsked) << nID;
        return ui.m_bEnabled;
    }

    BOOL Command(UINT nID, CDocument* pDoc, const std::string& extra, const std::string& path = "")
    {
        CString dataFile(path.c_str());
        CString extraText(extra.c_str());
        // Returns OnCmdMsg's result: whether the handler took the command, not whether the action
        // succeeded.
        return handler.OnCmdMsg(nID, CN_COMMAND, NULL, NULL, pDoc, pDoc == NULL ? routerTemplate.get() : NULL,
                                dataFile, extraText);
    }

    int OpenDocuments() const
    {
        int count = 0;
        // Counts the documents the template still holds, which shows whether the handler kept or
        // deleted the document it opened for a row.
        POSITION position = routerTemplate->GetFirstDocPosition();
        while (position != NULL)
        {
            routerTemplate->GetNextDoc(position);
            ++count;
        }
        return count;
    }

    CRouterDoc* FirstDocument() const
    {
        POSITION position = routerTemplate->GetFirstDocPosition();
        // NULL when the template holds no document.
        return position != NULL ? static_cast<CRouterDoc*>(routerTemplate->GetNextDoc(position)) : NULL;
    }

    // The handler creates documents of this class for catalogue rows, so their ScriptRouter calls
    // are recorded.
    CRouterCommandHandler handler{RUNTIME_CLASS(CScriptedRouterDoc)};
    std::unique_ptr<CMultiDocTemplate> routerTemplate;
};
} // namespace

TEST_F(RouterCommands, RouterAddressTexts)
{
    const struct
    {
        const char* text;
        BOOL valid;
    } cases[] = {
        {"10.1.1.1", TRUE}, {"127.0.0.1", TRUE}, {"0.0.0.0", FALSE}, {"256.1.1.1", FALSE},
        {"", FALSE},        {"10.1.1", FALSE},   {"a.b.c.d", FALSE}, {"255.255.255.255", TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, IsValidRouterAddressText(c.text)) << c.text;
}

TEST_F(RouterCommands, TelnetAndPingFollowTheCatalogueAddressWhenNothingIsOpen)
{
    const std::string path = SavedConfiguration("10.1.1.1");
    const struct
    {
        const char* address;
        BOOL enabled;
    } cases[] = {{"10.1.1.1", TRUE}, {"0.0.0.0", FALSE}, {"256.1.1.1", FALSE}, {"", FALSE}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.enabled, Update(ID_ROUTER_TELNET, NULL, CatalogueText(c.address), path)) << c.address;
        EXPECT_EQ(c.enabled, Update(ID_ROUTER_PING, NULL, CatalogueText(c.address), path)) << c.address;
    }
    // Checking enablement reads the row's text and does not open the saved configuration.
    EXPECT_EQ(0, OpenDocuments()) << "an update opens nothing";
}

TEST_F(RouterCommands, TelnetAndPingFollowTheOpenDocumentsAddress)
{
    CScriptedRouterDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // An all-zero address makes both commands disabled, whatever the row says.
    doc.m_pGeneral->m_InBandAddressMask.SetAddressMask("0.0.0.0", "0.0.0.0");
    // The document's own address counts, not the row's.
    EXPECT_FALSE(Update(ID_ROUTER_TELNET, &doc, CatalogueText("10.1.1.1")));
    EXPECT_FALSE(Update(ID_ROUTER_PING, &doc, ""));
    doc.m_pGeneral->m_InBandAddressMask.SetAddressMask("10.2.2.2", "255.0.0.0");
    // The row's empty address is ignored once a document is passed.
    EXPECT_TRUE(Update(ID_ROUTER_TELNET, &doc, CatalogueText("")));
    EXPECT_TRUE(Update(ID_ROUTER_PING, &doc, ""));
}

TEST_F(RouterCommands, LoadFromTheCatalogueNeedsALoadableRowAndAClosedConfiguration)
{
    const std::string path = SavedConfiguration("10.1.1.1");
    const struct
    {
        std::string extra;
        BOOL enabled;
    } cases[] = {
        {CatalogueText("10.1.1.1", "TRUE"), TRUE},
        {CatalogueText("10.1.1.1", "true"), TRUE},
        {CatalogueText("10.1.1.1", "true", "browser"), TRUE},
        {CatalogueText("10.1.1.1", "FALSE"), FALSE},
        {CatalogueText("0.0.0.0", "TRUE"), FALSE},
        {"VIEW=BROWSER\nIP_ADDR=10.1.1.1", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.enabled, Update(ID_LOAD_ROUTER, NULL, c.extra, path)) << c.extra;

    // The same configuration open in the plug-in.
    CScriptedRouterDoc open;
    // The new document has neither valid general settings nor done interfaces, so with a document
    // given, the row's LOADABLE=TRUE no longer enables the load.
    ASSERT_TRUE(open.OnNewDocument());
    EXPECT_FALSE(Update(ID_LOAD_ROUTER, &open, CatalogueText("10.1.1.1")));
}

TEST_F(RouterCommands, LoadOfAnOpenDocumentNeedsLoadableAndNoRunningLoad)
{
    CScriptedRouterDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(Update(ID_LOAD_ROUTER, &doc, ""));
    doc.m_pGeneral->m_bValid = TRUE;
    doc.m_PlugHoleArray.m_bInterfacesDone = TRUE;
    EXPECT_TRUE(Update(ID_LOAD_ROUTER, &doc, ""));
    // A load that is already running disables the command even though the document is loadable.
    doc.m_pExtraCmdData->m_bLoadRunning = TRUE;
    EXPECT_FALSE(Update(ID_LOAD_ROUTER, &doc, ""));
    // With no document and no row text, nothing can enable the load.
    EXPECT_FALSE(Update(ID_LOAD_ROUTER, NULL, ""));
}

TEST_F(RouterCommands, TelnetFromTheCatalogueRunsTheScriptAndKeepsTheDocumentWhenItStarts)
{
    const std::string path = SavedConfiguration("10.1.1.1");
    // The handler opens the saved file for the row, runs the telnet script with the arguments the
    // base class records, and keeps the document because the script started.
    EXPECT_TRUE(Command(ID_ROUTER_TELNET, NULL, CatalogueText("10.1.1.1"), path));
    ASSERT_EQ(1, OpenDocuments());
    EXPECT_EQ(std::vector<std::string>{"ScriptRouter USR_TELN.SCP|||0|1|0"},
              CScriptedExtraCmdData::s_scripts);
    // The document had no host link: the host was asked to attach one.
    EXPECT_EQ(std::vector<UINT>{AttachLink}, host.m_received);
    // Closed so that the second run starts from no open documents.
    FirstDocument()->OnCloseDocument();

    // A script that does not start takes the document with it.
    CScriptedExtraCmdData::s_bStarts = FALSE;
    Command(ID_ROUTER_TELNET, NULL, CatalogueText("10.1.1.1"), path);
    // The second script still ran: s_scripts now holds both calls, while the document opened for
    // it is gone.
    EXPECT_EQ(2u, CScriptedExtraCmdData::s_scripts.size());
    EXPECT_EQ(0, OpenDocuments());
}

TEST_F(RouterCommands, TelnetOfAnOpenDocumentOpensItsTelnetWindow)
{
    CScriptedRouterDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_pGeneral->m_InBandAddressMask.SetAddressMask("10.2.2.2", "255.0.0.0");
    // An open document with a valid address gets its telnet window and runs no script.
    EXPECT_TRUE(Command(ID_ROUTER_TELNET, &doc, ""));
    EXPECT_EQ(std::vector<std::string>{"OpenTelnetWindow"}, doc.m_pExtraCmdData->m_Calls);

    // Without a valid address nothing happens.
    doc.m_pExtraCmdData->m_Calls.clear();
    doc.m_pGeneral->m_InBandAddressMask.SetAddressMask("0.0.0.0", "0.0.0.0");
    Command(ID_ROUTER_TELNET, &doc, "");
    EXPECT_TRUE(doc.m_pExtraCmdData->m_Calls.empty());
}

TEST_F(RouterCommands, ACatalogueCommandWithAnInvalidAddressDeletesTheDocumentItOpened)
{
    const std::string path = SavedConfiguration("0.0.0.0");
    // Each command opens the saved file, finds the invalid address and deletes the document
    // without prompting the user.
    for (UINT nID : {ID_ROUTER_TELNET, ID_ROUTER_PING, ID_LOAD_ROUTER})
    {
        Command(nID, NULL, CatalogueText("0.0.0.0"), path);
        EXPECT_EQ(0, OpenDocuments()) << nID;
    }
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(RouterCommands, LoadFromTheCatalogueOffersRetryWhileALoadRuns)
{
    const std::string path = SavedConfiguration("10.1.1.1");
    // Opened for the load: its own window goes, the load window keeps it.
    Command(ID_LOAD_ROUTER, NULL, CatalogueText("10.1.1.1"), path);
    EXPECT_TRUE(prompter.Texts().empty());
    EXPECT_EQ(std::vector<UINT>{AttachLink}, host.m_received);

    // While a load runs, Retry asks again and Cancel ends.
    auto* pDoc = static_cast<CRouterDoc*>(routerTemplate->OpenDocumentFile(path.c_str(), FALSE));
    ASSERT_NE(nullptr, pDoc);
    pDoc->m_pExtraCmdData->m_bLoadRunning = TRUE;
    // Answers are used in order: two Retries ask again and the Cancel ends, giving three prompts
    // in all.
    prompter.Answer(IDRETRY);
    prompter.Answer(IDRETRY);
    prompter.Answer(IDCANCEL);
    Command(ID_LOAD_ROUTER, pDoc, CatalogueText("10.1.1.1"));
    ASSERT_EQ(3u, prompter.Texts().size());
    EXPECT_EQ(
        "Could not log onto router with IP address 10.1.1.1 it does not seem to be reachable at this "
        "time.  \r\nThis could be due to an incorrect IP address value or network reachability problems.",
        prompter.Texts()[0]);
    EXPECT_EQ(static_cast<UINT>(MB_RETRYCANCEL | MB_ICONQUESTION),
              prompter.Messages()[0].type & (MB_TYPEMASK | MB_ICONMASK));
    // Cancelling leaves the document open and starts no load window.
    EXPECT_EQ(1, OpenDocuments());
    EXPECT_TRUE(pDoc->m_pExtraCmdData->m_Calls.empty());

    // Once the load has ended, the next one starts at once.
    prompter.Clear();
    pDoc->m_pExtraCmdData->m_bLoadRunning = FALSE;
    Command(ID_LOAD_ROUTER, pDoc, CatalogueText("10.1.1.1"));
    EXPECT_TRUE(prompter.Texts().empty());
    // With no load running, the load window opens at once and no prompt is shown.
    EXPECT_EQ(std::vector<std::string>{"OpenLoadWindow"}, pDoc->m_pExtraCmdData->m_Calls);
    pDoc->OnCloseDocument();
}

TEST_F(RouterCommands, LoadOfAnOpenDocumentValidatesSavesAndLoads)
{
    CScriptedRouterDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_strSoftwareVersion = "3.1";
    doc.m_strLicenceType = "FULL";
    doc.m_pGeneral->m_InBandAddressMask.SetAddressMask("10.2.2.2", "255.0.0.0");
    doc.SetPathName(Path("open.wdl").c_str(), FALSE);
    // The command validates and saves the document, writes the ".SRM" image beside the ".wdl"
    // path, and marks the load as running.
    Command(ID_LOAD_ROUTER, &doc, "");
    EXPECT_TRUE(doc.m_pExtraCmdData->m_bLoadRunning);
    EXPECT_TRUE(testkit::FileExists(Path("open.wdl.SRM")));
}

TEST_F(RouterCommands, PingOfACatalogueRowDeletesTheDocumentOpenedForIt)
{
    const std::string path = SavedConfiguration("127.0.0.1");
    // A real pinger is used only to learn whether ICMP is permitted here, which decides the
    // expected prompt.
    CIcmpPinger probe;
    // The row's address is pinged over the real network, so the outcome depends on where the test
    // runs.
    Command(ID_ROUTER_PING, NULL, CatalogueText("127.0.0.1"), path);
    // Whatever the outcome, the document opened for the row is deleted.
    EXPECT_EQ(0, OpenDocuments());
    ASSERT_FALSE(prompter.Texts().empty());
    if (probe.IsUnavailable())
    {
        // ICMP is not permitted here: the reason, and no offer to retry.
        EXPECT_EQ(probe.GetUnavailableText(), CString(prompter.Texts()[0].c_str()));
        EXPECT_EQ(1u, prompter.Texts().size());
    }
    else
    {
        EXPECT_EQ(std::vector<std::string>{"Ping to Router with IP address 127.0.0.1 was successful"},
                  prompter.Texts());
    }
}

TEST_F(RouterCommands, PingTimeOutsOfferRetry)
{
    // The fake network answers no echo until Answer is called, so every ping times out.
    FakeEchoNetwork network;
    CScriptedRouterDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_pGeneral->m_InBandAddressMask.SetAddressMask("10.9.9.9", "255.0.0.0");
    // Retry repeats the ping after the first time-out and Cancel ends after the second, giving two
    // identical prompts.
    prompter.Answer(IDRETRY);
    prompter.Answer(IDCANCEL);
    Command(ID_ROUTER_PING, &doc, "");
    const std::string timedOut =
        "Ping to router with IP address 10.9.9.9 timed out.  \r\nThis could be due to an "
        "incorrect IP address value or network reachability problems.";
    EXPECT_EQ((std::vector<std::string>{timedOut, timedOut}), prompter.Texts());
    EXPECT_EQ(static_cast<UINT>(MB_RETRYCANCEL | MB_ICONQUESTION),
              prompter.Messages()[0].type & (MB_TYPEMASK | MB_ICONMASK));
    // Each attempt is one echo and three more.
    EXPECT_EQ(8u, network.requests.size());

    // A router that answers.
    prompter.Clear();
    network.Answer("10.9.9.9");
    Command(ID_ROUTER_PING, &doc, "");
    EXPECT_EQ(std::vector<std::string>{"Ping to Router with IP address 10.9.9.9 was successful"},
              prompter.Texts());
}

TEST_F(RouterCommands, PingWithoutICMPPermissionShowsTheReasonOnce)
{
    FakeEchoNetwork network;
    // Opening the echo socket fails with EACCES, which makes ICMP unavailable.
    network.openError = EACCES;
    CScriptedRouterDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_pGeneral->m_InBandAddressMask.SetAddressMask("10.9.9.9", "255.0.0.0");
    // The queued Retry is never used, because an unavailable pinger shows its reason once and does
    // not offer to retry.
    prompter.Answer(IDRETRY);
    Command(ID_ROUTER_PING, &doc, "");
    ASSERT_EQ(1u, prompter.Texts().size());
    CIcmpPinger probe;
    EXPECT_EQ(std::string(static_cast<LPCTSTR>(probe.GetUnavailableText())), prompter.Texts()[0]);
    EXPECT_EQ(std::string::npos, prompter.Texts()[0].find("timed out"));
}
