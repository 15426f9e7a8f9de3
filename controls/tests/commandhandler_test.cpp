/*
 * Tests how CCommandHandler merges a plug-in's menus and tool bars into the host's and pairs host
 * and plug-in command ids whose items match. It also checks how a command is routed through its id
 * and then through each equivalent. A probe handler records every id that routing offers it and
 * handles only chosen ones, so each test reads the routing order from that record. Host commands
 * carry a document, a template, a path and extra text, and further tests check how the handler
 * exposes them, filters by document class, and opens and owns a document from the path. The
 * tool-bar tests build a frame with the host's bar for each test.
 */
#include "controls/controls.h"
#include "controls/tests/test_resources.h"
#include "testing/files.h"
#include "testing/gui_fixture.h"

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Records every id it is offered; handles only the ids in m_handled.
class CProbeHandler : public CCommandHandler
{
public:
    // A document class given here limits the handler to host commands whose document class is
    // exactly that one.
    explicit CProbeHandler(CRuntimeClass* pDocClass = NULL) : CCommandHandler(pDocClass) {}

    // Ids in the order routing offered them; only Route empties it, so direct OnCmdMsg calls add
    // to what is already there.
    std::vector<UINT> m_offered;
    std::set<UINT> m_handled;
    // Runs from inside the routing when an id is handled, so a test can send a nested command
    // while the handler is busy.
    std::function<void()> m_onHandled;

    // What the routing offers for one command, and whether it was taken.
    std::vector<UINT> Route(UINT nID, BOOL* pHandled = NULL)
    {
        m_offered.clear();
        // The four-argument form is a plain routing: no document, template, path or extra text,
        // and it clears the handler's context.
        BOOL bHandled = OnCmdMsg(nID, CN_COMMAND, NULL, NULL);
        if (pHandled != NULL)
            *pHandled = bHandled;
        return m_offered;
    }

protected:
    BOOL OnAnyCommand(UINT nID)
    {
        // Recorded before the check, so refused ids also show in the routing order.
        m_offered.push_back(nID);
        if (!m_handled.count(nID))
            return FALSE;
        if (m_onHandled)
            m_onHandled();
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// Every id from 1 to 0xFFFF reaches OnAnyCommand; the EX form lets its return value decide whether
// routing stops or goes on to the next equivalent id.
BEGIN_MESSAGE_MAP(CProbeHandler, CCommandHandler)
ON_COMMAND_EX_RANGE(1, 0xFFFF, OnAnyCommand)
END_MESSAGE_MAP()

// Documents that open any file without reading it, and count themselves.
class CRouterTestDoc : public CDocument
{
    DECLARE_DYNCREATE(CRouterTestDoc)
public:
    // The live count lets tests see whether the handler closed a document it opened.
    CRouterTestDoc() { ++s_live; }
    ~CRouterTestDoc() override { --s_live; }
    // Opening succeeds without reading, so any file the handler accepts yields a document.
    BOOL OnOpenDocument(LPCTSTR) override { return TRUE; }
    static inline int s_live = 0;
};
IMPLEMENT_DYNCREATE(CRouterTestDoc, CDocument)

class CDerivedTestDoc : public CRouterTestDoc
{
    // Derives from CRouterTestDoc to show that a derived class does not match a handler bound to
    // its base.
    DECLARE_DYNCREATE(CDerivedTestDoc)
};
IMPLEMENT_DYNCREATE(CDerivedTestDoc, CRouterTestDoc)

class COtherTestDoc : public CDocument
{
    // Unrelated to CRouterTestDoc; stands for a document of the wrong class.
    DECLARE_DYNCREATE(COtherTestDoc)
};
IMPLEMENT_DYNCREATE(COtherTestDoc, CDocument)

class CRouterTestView : public CView
{
    DECLARE_DYNCREATE(CRouterTestView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CRouterTestView, CView)

std::vector<CString> Texts(CMenu* pMenu)
{
    std::vector<CString> texts;
    // A null menu gives an empty list; a separator gives an empty string.
    for (UINT i = 0; pMenu != NULL && i < pMenu->GetMenuItemCount(); ++i)
    {
        CString text;
        pMenu->GetMenuString(i, text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

std::vector<UINT> Ids(CMenu* pMenu)
{
    std::vector<UINT> ids;
    // A separator gives id 0, which the separator checks below rely on.
    for (UINT i = 0; pMenu != NULL && i < pMenu->GetMenuItemCount(); ++i)
        ids.push_back(pMenu->GetMenuItemID(static_cast<int>(i)));
    return ids;
}

// Offers a command with the host's context.
BOOL HostCommand(CCommandHandler& handler, UINT nID, CDocument* pDocument, CMultiDocTemplate* pTemplate,
                 CString strPath = CString(), CString strExtra = CString())
{
    // The eight-argument form carries the host's context, which the handler keeps until the next
    // command.
    return handler.OnCmdMsg(nID, CN_COMMAND, NULL, NULL, pDocument, pTemplate, strPath, strExtra);
}

class CommandHandlerTest : public testkit::GuiTest
{
protected:
    CMenu m_host;
    // A fresh host menu for each test, so no merge carries over from another test.
    void SetUp() override { ASSERT_TRUE(m_host.LoadMenu(IDR_HOST)); }
};

// ---------------------------------------------------------------------------
// Menus

TEST_F(CommandHandlerTest, PopupOfTheHostsTextGetsTheNewCommandsAndPairsTheEqualOne)
{
    CProbeHandler handler;
    ASSERT_TRUE(handler.MergeMenus(&m_host, IDR_PLUGIN));

    // &Router exists in both menus, so the plug-in's popup merges into the host's instead of being
    // appended.
    EXPECT_EQ((std::vector<CString>{"&File", "&Router"}), Texts(&m_host)) << "no second popup";
    CMenu* pRouter = m_host.GetSubMenu(1);
    // The host's Telnet stays, and the plug-in's equal Telnet is not added; only Load and Summary
    // are new.
    EXPECT_EQ((std::vector<CString>{"&Telnet", "&Load", "&Summary"}), Texts(pRouter));
    EXPECT_EQ((std::vector<UINT>{ID_HOST_TELNET, ID_PLUGIN_LOAD, ID_PLUGIN_SUMMARY}), Ids(pRouter));
    // The host's Telnet stands for the plug-in's.
    EXPECT_EQ((std::vector<UINT>{ID_HOST_TELNET, ID_PLUGIN_TELNET}), handler.Route(ID_HOST_TELNET));
    EXPECT_EQ((std::vector<UINT>{ID_PLUGIN_LOAD}), handler.Route(ID_PLUGIN_LOAD));
}

TEST_F(CommandHandlerTest, MenuItemsMergeByTheirWholeText)
{
    // 255 blanks: with a last letter added, texts longer than 255 bytes must be compared in full
    // to tell A from B.
    CString prefix(' ', 255);
    struct Case
    {
        const char* name;
        CString hostText;
        CString ownText;
        bool merged;
    };
    const Case cases[] = {
        {"equal", "&Ping", "&Ping", true},
        {"ampersand differs", "&Ping", "P&ing", false},
        {"accelerator text differs", "&Ping\tF5", "&Ping", false},
        {"case differs", "&Ping", "&PING", false},
        {"same first 255 bytes", prefix + "A", prefix + "B", false},
        {"long and equal", prefix + "A", prefix + "A", true},
    };
    for (const Case& c : cases)
    {
        CMenu host, own;
        host.CreatePopupMenu();
        own.CreatePopupMenu();
        host.AppendMenu(MF_STRING, ID_HOST_PING, c.hostText);
        own.AppendMenu(MF_STRING, ID_PLUGIN_PING, c.ownText);
        CProbeHandler handler;
        ASSERT_TRUE(handler.MergeMenus(&host, &own)) << c.name;
        // Equal texts leave one item; different texts add the plug-in's item as a second.
        EXPECT_EQ(c.merged ? 1u : 2u, host.GetMenuItemCount()) << c.name;
        std::vector<UINT> expected{ID_HOST_PING};
        if (c.merged)
            expected.push_back(ID_PLUGIN_PING);
        EXPECT_EQ(expected, handler.Route(ID_HOST_PING)) << c.name;
    }
}

TEST_F(CommandHandlerTest, SeparatorsMatchTheFirstSeparatorOfTheHost)
{
    CMenu* pFile = m_host.GetSubMenu(0); // Open, separator, Exit
    CMenu own;
    own.CreatePopupMenu();
    own.AppendMenu(MF_STRING, ID_PLUGIN_LOAD, "&Load");
    own.AppendMenu(MF_SEPARATOR);
    own.AppendMenu(MF_STRING, ID_PLUGIN_SUMMARY, "&Summary");
    CProbeHandler handler;
    ASSERT_TRUE(handler.MergeMenus(pFile, &own));
    // The host's File already has a separator, so the plug-in's separator adds nothing, and Load
    // and Summary go at the end.
    EXPECT_EQ((std::vector<CString>{"&Open...\tCtrl+O", "", "E&xit", "&Load", "&Summary"}), Texts(pFile));

    // A menu without a separator gets one.
    CMenu* pRouter = m_host.GetSubMenu(1);
    // The same handler and plug-in menu, merged into a second host popup.
    ASSERT_TRUE(handler.MergeMenus(pRouter, &own));
    // Here the plug-in's separator is inserted in its own place between Load and Summary.
    EXPECT_EQ((std::vector<UINT>{ID_HOST_TELNET, ID_PLUGIN_LOAD, 0, ID_PLUGIN_SUMMARY}), Ids(pRouter));
    EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), pRouter->GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR);
}

TEST_F(CommandHandlerTest, ANewPopupIsFilledByTheSameRuleAndItemsKeepTheirState)
{
    CMenu own;
    own.CreateMenu();
    CMenu tools;
    tools.CreatePopupMenu();
    tools.AppendMenu(MF_STRING | MF_GRAYED, ID_PLUGIN_OPTIONS, "&Options");
    tools.AppendMenu(MF_STRING | MF_CHECKED, ID_PLUGIN_PING, "&Ping");
    // The popup item itself is grayed, besides its items.
    own.AppendMenu(MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(tools.Detach()), "&Tools");
    CProbeHandler handler;
    ASSERT_TRUE(handler.MergeMenus(&m_host, &own));

    EXPECT_EQ((std::vector<CString>{"&File", "&Router", "&Tools"}), Texts(&m_host));
    // The new top-level item keeps the grayed state of the plug-in's popup.
    EXPECT_NE(0u, m_host.GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
    CMenu* pTools = m_host.GetSubMenu(2);
    ASSERT_NE(nullptr, pTools);
    // The host gets its own copy of the popup, not the plug-in's menu handle.
    EXPECT_NE(pTools->GetSafeHmenu(), own.GetSubMenu(0)->GetSafeHmenu()) << "a copy, not the plug-in's popup";
    EXPECT_EQ((std::vector<UINT>{ID_PLUGIN_OPTIONS, ID_PLUGIN_PING}), Ids(pTools));
    EXPECT_NE(0u, pTools->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_NE(0u, pTools->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);
}

TEST_F(CommandHandlerTest, UnusableMenusGiveFalseAndLeaveTheHostAsItWas)
{
    CProbeHandler handler;
    // Never created or loaded, so it has no menu handle.
    CMenu empty; // no menu behind it
    CMenu own;
    own.LoadMenu(IDR_PLUGIN);
    EXPECT_FALSE(handler.MergeMenus(NULL, &own));
    EXPECT_FALSE(handler.MergeMenus(&m_host, static_cast<CMenu*>(NULL)));
    EXPECT_FALSE(handler.MergeMenus(&m_host, &empty));
    EXPECT_FALSE(handler.MergeMenus(&empty, &own));
    EXPECT_FALSE(handler.MergeMenus(&m_host, IDR_MISSING));
    EXPECT_FALSE(handler.MergeMenus(NULL, IDR_PLUGIN));
    // Each failing call left both popups, and Router's single item, in place.
    EXPECT_EQ((std::vector<CString>{"&File", "&Router"}), Texts(&m_host));
    EXPECT_EQ(1u, m_host.GetSubMenu(1)->GetMenuItemCount());
}

// ---------------------------------------------------------------------------
// Id pairs and routing

TEST_F(CommandHandlerTest, APairIsRecordedOnceInEitherOrientationAndNeverWithEqualIds)
{
    CProbeHandler handler;
    ASSERT_TRUE(handler.MergeMenus(&m_host, IDR_PLUGIN));
    // Merged twice: the Telnet pair must still be recorded only once.
    ASSERT_TRUE(handler.MergeMenus(&m_host, IDR_PLUGIN)); // offered twice

    CMenu reversedHost, reversedOwn;
    reversedHost.CreatePopupMenu();
    reversedOwn.CreatePopupMenu();
    // Reversed roles: the host holds the plug-in's Telnet id and the plug-in holds the host's.
    reversedHost.AppendMenu(MF_STRING, ID_PLUGIN_TELNET, "&Telnet");
    reversedOwn.AppendMenu(MF_STRING, ID_HOST_TELNET, "&Telnet");
    reversedHost.AppendMenu(MF_STRING, ID_HOST_PING, "&Ping");
    reversedOwn.AppendMenu(MF_STRING, ID_HOST_PING, "&Ping"); // equal ids
    ASSERT_TRUE(handler.MergeMenus(&reversedHost, &reversedOwn));

    // One equivalent each way and no duplicate from the second merge: a pair works in either
    // direction.
    EXPECT_EQ((std::vector<UINT>{ID_HOST_TELNET, ID_PLUGIN_TELNET}), handler.Route(ID_HOST_TELNET));
    EXPECT_EQ((std::vector<UINT>{ID_PLUGIN_TELNET, ID_HOST_TELNET}), handler.Route(ID_PLUGIN_TELNET));
    // Equal ids make no pair, so Ping is offered only once.
    EXPECT_EQ((std::vector<UINT>{ID_HOST_PING}), handler.Route(ID_HOST_PING));
}

TEST_F(CommandHandlerTest, AHostIdIsOfferedUnderEachEquivalentUntilOneIsHandled)
{
    struct Case
    {
        const char* name;
        std::set<UINT> handled;
        std::vector<UINT> offered;
        BOOL result;
    };
    // IDR_PLUGIN_SECOND adds another Telnet whose id becomes a further equivalent, offered after
    // the first.
    const Case cases[] = {
        {"nobody", {}, {ID_HOST_TELNET, ID_PLUGIN_TELNET, ID_PLUGIN_TELNET_AGAIN}, FALSE},
        {"the host id", {ID_HOST_TELNET}, {ID_HOST_TELNET}, TRUE},
        {"the first equivalent",
         {ID_PLUGIN_TELNET, ID_PLUGIN_TELNET_AGAIN},
         {ID_HOST_TELNET, ID_PLUGIN_TELNET},
         TRUE},
        {"the second equivalent",
         {ID_PLUGIN_TELNET_AGAIN},
         {ID_HOST_TELNET, ID_PLUGIN_TELNET, ID_PLUGIN_TELNET_AGAIN},
         TRUE},
    };
    for (const Case& c : cases)
    {
        CProbeHandler handler;
        ASSERT_TRUE(handler.MergeMenus(&m_host, IDR_PLUGIN));
        ASSERT_TRUE(handler.MergeMenus(&m_host, IDR_PLUGIN_SECOND));
        handler.m_handled = c.handled;
        BOOL handled = FALSE;
        // Routing stops at the first id whose handler returns TRUE; with only the second
        // equivalent handled, for example, all three ids are offered.
        EXPECT_EQ(c.offered, handler.Route(ID_HOST_TELNET, &handled)) << c.name;
        EXPECT_EQ(c.result, handled) << c.name;
    }
}

TEST_F(CommandHandlerTest, ABusyHandlerRefusesANestedCommand)
{
    CProbeHandler handler;
    handler.m_handled = {ID_PLUGIN_LOAD, ID_PLUGIN_PING};
    BOOL nestedPlain = TRUE;
    BOOL nestedHost = TRUE;
    // Runs inside the handling of Load; the back() check keeps it from firing again when Ping is
    // handled later.
    handler.m_onHandled = [&]
    {
        if (handler.m_offered.back() != ID_PLUGIN_LOAD)
            return;
        nestedPlain = handler.OnCmdMsg(ID_PLUGIN_PING, CN_COMMAND, NULL, NULL);
        nestedHost = HostCommand(handler, ID_PLUGIN_PING, NULL, NULL);
    };
    EXPECT_TRUE(HostCommand(handler, ID_PLUGIN_LOAD, NULL, NULL));
    // Both forms of a nested command are refused while Load is being handled.
    EXPECT_FALSE(nestedPlain);
    EXPECT_FALSE(nestedHost);
    // The nested Ping never reached OnAnyCommand.
    EXPECT_EQ((std::vector<UINT>{ID_PLUGIN_LOAD}), handler.m_offered);
    // Not busy afterwards.
    BOOL handled = FALSE;
    // The busy state ended with the outer command, so Ping is now taken.
    handler.Route(ID_PLUGIN_PING, &handled);
    EXPECT_TRUE(handled);
}

TEST_F(CommandHandlerTest, AHandlerForADocumentClassTakesOnlyCommandsOfExactlyThatClass)
{
    CMultiDocTemplate routerTemplate(IDR_HOST, RUNTIME_CLASS(CRouterTestDoc), RUNTIME_CLASS(CFrameWnd),
                                     RUNTIME_CLASS(CRouterTestView));
    CMultiDocTemplate otherTemplate(IDR_HOST, RUNTIME_CLASS(COtherTestDoc), RUNTIME_CLASS(CFrameWnd),
                                    RUNTIME_CLASS(CRouterTestView));
    CRouterTestDoc router;
    CDerivedTestDoc derived;
    COtherTestDoc other;
    struct Case
    {
        const char* name;
        CDocument* pDocument;
        CMultiDocTemplate* pTemplate;
        bool handled;
    };
    // A document decides when there is one, so another document with the right template is
    // refused; the template counts only when there is no document.
    const Case cases[] = {
        {"no document, no template", NULL, NULL, false},
        {"its document", &router, NULL, true},
        {"its template", NULL, &routerTemplate, true},
        {"a derived document", &derived, NULL, false},
        {"another document", &other, &routerTemplate, false},
        {"another template", NULL, &otherTemplate, false},
    };
    for (const Case& c : cases)
    {
        CProbeHandler handler(RUNTIME_CLASS(CRouterTestDoc));
        handler.m_handled = {ID_PLUGIN_LOAD};
        EXPECT_EQ(c.handled, HostCommand(handler, ID_PLUGIN_LOAD, c.pDocument, c.pTemplate) != FALSE)
            << c.name;
        EXPECT_EQ(c.handled, !handler.m_offered.empty()) << c.name;
        // A plain routing has no document.
        handler.m_offered.clear();
        // A plain routing carries no document, so a class-bound handler takes nothing.
        EXPECT_FALSE(handler.OnCmdMsg(ID_PLUGIN_LOAD, CN_COMMAND, NULL, NULL)) << c.name;
        EXPECT_TRUE(handler.m_offered.empty()) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Context

TEST_F(CommandHandlerTest, ExtraInformationIsReadByKey)
{
    // The catalogue's text: the last line has no line feed.
    CString extra = "VIEW=BROWSER\nMAC_ADDR=00:A0:1B:22:33:44\nIP_ADDR=192.168.10.7\nLOADABLE=TRUE";
    CProbeHandler handler;
    // The extra text is stored with the command's context for GetExtraInfo to read.
    HostCommand(handler, ID_PLUGIN_LOAD, NULL, NULL, CString(), extra);
    struct Case
    {
        const char* key;
        const char* value;
    };
    // The last value is read though no line feed ends it; BROWSER, present only as a value, gives
    // an empty string just as a missing key does.
    const Case cases[] = {
        {"VIEW", "BROWSER"},
        {"MAC_ADDR", "00:A0:1B:22:33:44"},
        {"IP_ADDR", "192.168.10.7"},
        {"LOADABLE", "TRUE"},
        {"ADDR", "00:A0:1B:22:33:44"}, // a plain search: the tail of MAC_ADDR
        {"SERIAL", ""},
        {"BROWSER", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.value, handler.GetExtraInfo(c.key)) << c.key;

    // A plain routing clears the context.
    handler.OnCmdMsg(ID_PLUGIN_LOAD, CN_COMMAND, NULL, NULL);
    EXPECT_STREQ("", handler.GetExtraInfo("VIEW"));
}

TEST_F(CommandHandlerTest, TheCommandsDocumentAndItsClassComeFirst)
{
    CMultiDocTemplate routerTemplate(IDR_HOST, RUNTIME_CLASS(CRouterTestDoc), RUNTIME_CLASS(CFrameWnd),
                                     RUNTIME_CLASS(CRouterTestView));
    COtherTestDoc other;
    CProbeHandler handler;
    // With both given, the document's own class wins over the template's.
    HostCommand(handler, ID_PLUGIN_LOAD, &other, &routerTemplate);
    EXPECT_EQ(&other, handler.GetDocument(TRUE));
    EXPECT_EQ(RUNTIME_CLASS(COtherTestDoc), handler.GetDocumentRuntimeClass());
    HostCommand(handler, ID_PLUGIN_LOAD, NULL, &routerTemplate);
    // Without a document, the class comes from the template.
    EXPECT_EQ(RUNTIME_CLASS(CRouterTestDoc), handler.GetDocumentRuntimeClass());
    // A plain routing drops both the document and the class.
    handler.OnCmdMsg(ID_PLUGIN_LOAD, CN_COMMAND, NULL, NULL);
    EXPECT_EQ(nullptr, handler.GetDocumentRuntimeClass());
    EXPECT_EQ(nullptr, handler.GetDocument(TRUE));
}

TEST_F(CommandHandlerTest, ADocumentIsOpenedOnlyFromAPlainWritableFile)
{
    testkit::TemporaryDirectory directory;
    std::string plain = directory / "plain.wdl";
    std::string readOnly = directory / "readonly.wdl";
    testkit::WriteFileBytes(plain, "x");
    testkit::WriteFileBytes(readOnly, "x");
    // 0444 makes the file read-only, one of the refused cases.
    ASSERT_EQ(0, ::chmod(readOnly.c_str(), 0444));
    CMultiDocTemplate routerTemplate(IDR_HOST, RUNTIME_CLASS(CRouterTestDoc), RUNTIME_CLASS(CFrameWnd),
                                     RUNTIME_CLASS(CRouterTestView));
    struct Case
    {
        const char* name;
        std::string path;
        BOOL bCreate;
        bool withTemplate;
        bool opened;
    };
    const Case cases[] = {
        {"plain file", plain, TRUE, true, true},
        {"without create", plain, FALSE, true, false},
        {"without template", plain, TRUE, false, false},
        {"read-only file", readOnly, TRUE, true, false},
        {"missing file", directory / "missing.wdl", TRUE, true, false},
        {"directory", directory.Path(), TRUE, true, false},
        {"no path", "", TRUE, true, false},
    };
    for (const Case& c : cases)
    {
        CProbeHandler handler;
        HostCommand(handler, ID_PLUGIN_LOAD, NULL, c.withTemplate ? &routerTemplate : NULL, c.path.c_str());
        // FALSE only returns a document already held; TRUE opens one through the template from the
        // path, when that path is an existing, writable plain file.
        CDocument* pDocument = handler.GetDocument(c.bCreate);
        EXPECT_EQ(c.opened, pDocument != nullptr) << c.name;
        // A count of 0 in the refused cases also shows that the previous iteration's handler
        // closed its document when it went.
        EXPECT_EQ(c.opened ? 1 : 0, CRouterTestDoc::s_live) << c.name;
        if (pDocument != nullptr)
        {
            EXPECT_TRUE(pDocument->IsKindOf(RUNTIME_CLASS(CRouterTestDoc)));
            // A second request returns the same document rather than opening another.
            EXPECT_EQ(pDocument, handler.GetDocument(TRUE)) << "opened once";
        }
    }
    // Each handler closed its document when it went.
    EXPECT_EQ(0, CRouterTestDoc::s_live);
}

TEST_F(CommandHandlerTest, AnOpenedDocumentLastsUntilTheNextCommandUnlessReleased)
{
    testkit::TemporaryDirectory directory;
    std::string path = directory / "router.wdl";
    testkit::WriteFileBytes(path, "x");
    CMultiDocTemplate routerTemplate(IDR_HOST, RUNTIME_CLASS(CRouterTestDoc), RUNTIME_CLASS(CFrameWnd),
                                     RUNTIME_CLASS(CRouterTestView));
    CProbeHandler handler;
    HostCommand(handler, ID_PLUGIN_LOAD, NULL, &routerTemplate, path.c_str());
    ASSERT_NE(nullptr, handler.GetDocument(TRUE));
    EXPECT_EQ(1, CRouterTestDoc::s_live);
    // A new command deletes the document that the handler opened for the previous one.
    HostCommand(handler, ID_PLUGIN_LOAD, NULL, NULL);
    EXPECT_EQ(0, CRouterTestDoc::s_live) << "deleted at the next command";

    HostCommand(handler, ID_PLUGIN_LOAD, NULL, &routerTemplate, path.c_str());
    CDocument* pDocument = handler.GetDocument(TRUE);
    ASSERT_NE(nullptr, pDocument);
    // After release the handler no longer deletes the document; the caller closes it.
    handler.ReleaseCreatedDocument();
    HostCommand(handler, ID_PLUGIN_LOAD, NULL, NULL);
    EXPECT_EQ(1, CRouterTestDoc::s_live) << "released: the caller owns it";
    pDocument->OnCloseDocument();
    EXPECT_EQ(0, CRouterTestDoc::s_live);

    HostCommand(handler, ID_PLUGIN_LOAD, NULL, &routerTemplate, path.c_str());
    ASSERT_NE(nullptr, handler.GetDocument(TRUE));
    // Deletes at once, without waiting for the next command.
    handler.DeleteCreatedDocument();
    EXPECT_EQ(0, CRouterTestDoc::s_live);
    EXPECT_EQ(nullptr, handler.GetDocument(FALSE));
}

// ---------------------------------------------------------------------------
// Tool bars

class ToolBarMergeTest : public CommandHandlerTest
{
protected:
    void SetUp() override
    {
        CommandHandlerTest::SetUp();
        m_pFrame = new CFrameWnd;
        // The frame loads the host's resources; the bar then gets the host's tool bar, which has
        // two images.
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_HOST, WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(m_bar.Create(m_pFrame));
        ASSERT_TRUE(m_bar.LoadToolBar(IDR_HOST));
    }
    void TearDown() override
    {
        // The bar goes before its frame, and the frame only while it still has a window.
        m_bar.DestroyWindow();
        if (m_pFrame != nullptr && m_pFrame->m_hWnd != NULL)
            m_pFrame->DestroyWindow();
    }

    std::vector<UINT> BarIds() const
    {
        std::vector<UINT> ids;
        for (int i = 0; i < m_bar.GetCount(); ++i)
            ids.push_back(m_bar.GetItemID(i));
        return ids;
    }
    int Image(int nIndex) const
    {
        TBBUTTON button{};
        // iBitmap is the button's index into the bar's image strip.
        m_bar.GetButton(nIndex, &button);
        return button.iBitmap;
    }

    CFrameWnd* m_pFrame = nullptr;
    CToolBar m_bar;
};

TEST_F(ToolBarMergeTest, NewButtonsLandAtTheInsertPositionWithTheirOwnImages)
{
    CProbeHandler handler;
    int imagesBefore = m_bar.GetImageCount();
    ASSERT_EQ(2, imagesBefore);
    // Inserted at button position 1, right after Open.
    ASSERT_TRUE(handler.MergeToolBars(&m_bar, IDR_PLUGIN, 1));

    // Telnet matched the host's by its string; the plug-in's separator
    // matched the host's; one separator closes the inserted buttons.
    EXPECT_EQ((std::vector<UINT>{ID_HOST_OPEN, ID_PLUGIN_LOAD, ID_PLUGIN_SUMMARY, ID_SEPARATOR, ID_SEPARATOR,
                                 ID_HOST_TELNET}),
              BarIds());
    // The strip grew by the resource's button count; each new button shows
    // its own image of it (Load the second, Summary the third).
    EXPECT_EQ(imagesBefore + 4, m_bar.GetImageCount());
    // The plug-in strip is appended after the host's two images, so image n of the plug-in lands
    // at imagesBefore + n.
    EXPECT_EQ(imagesBefore + 1, Image(1));
    EXPECT_EQ(imagesBefore + 2, Image(2));
    // back() is the last id offered: the plug-in's Telnet, after the host's.
    EXPECT_EQ(ID_PLUGIN_TELNET, handler.Route(ID_HOST_TELNET).back()) << "matched by its string";
}

TEST_F(ToolBarMergeTest, ABarWhoseButtonsAllMatchInsertsNothingNotEvenTheSeparator)
{
    TBBUTTON ping{};
    ping.idCommand = ID_HOST_PING;
    ping.iBitmap = 1;
    ping.fsState = TBSTATE_ENABLED;
    // A host Ping makes every button of IDR_PLUGIN_ALL_KNOWN a match.
    ASSERT_TRUE(m_bar.InsertButton(m_bar.GetCount(), &ping));
    std::vector<UINT> before = BarIds();
    CProbeHandler handler;
    ASSERT_TRUE(handler.MergeToolBars(&m_bar, IDR_PLUGIN_ALL_KNOWN, 0));
    EXPECT_EQ(before, BarIds());
    EXPECT_EQ(2, m_bar.GetImageCount()) << "no images added";
    // Matching buttons still record their id pairs although nothing is inserted.
    EXPECT_EQ((std::vector<UINT>{ID_HOST_TELNET, ID_PLUGIN_TELNET}), handler.Route(ID_HOST_TELNET));
    EXPECT_EQ((std::vector<UINT>{ID_HOST_PING, ID_PLUGIN_PING}), handler.Route(ID_HOST_PING));
}

TEST_F(ToolBarMergeTest, AnUnloadableResourceGivesFalseAndLeavesTheBarAsItWas)
{
    std::vector<UINT> before = BarIds();
    CProbeHandler handler;
    EXPECT_FALSE(handler.MergeToolBars(&m_bar, IDR_MISSING, 0));
    EXPECT_FALSE(handler.MergeToolBars(&m_bar, IDR_PLUGIN_NO_BITMAP, 0));
    EXPECT_FALSE(handler.MergeToolBars(NULL, IDR_PLUGIN, 0));
    CToolBar notCreated;
    // A CToolBar whose window was never created counts as unusable.
    EXPECT_FALSE(handler.MergeToolBars(&notCreated, IDR_PLUGIN, 0));
    EXPECT_EQ(before, BarIds());
    EXPECT_EQ(2, m_bar.GetImageCount());
}

TEST_F(ToolBarMergeTest, ScreenshotsOfTheHostBeforeAndAfterMerging)
{
    // The frame is sized, shown and its events processed, so the screenshot shows the laid-out
    // window.
    m_pFrame->SetWindowPos(NULL, 0, 0, 420, 200, SWP_NOMOVE | SWP_NOZORDER);
    m_pFrame->ShowWindow(SW_SHOW);
    ui::driver::ProcessEvents();
    SaveScreenshot(*m_pFrame, "controls_host_before_merge");

    CProbeHandler handler;
    CMenu* pMenu = CMenu::FromHandle(m_pFrame->GetMenuBar());
    ASSERT_TRUE(handler.MergeMenus(pMenu, IDR_PLUGIN));
    // The plug-in's buttons are appended after the host's last button.
    ASSERT_TRUE(handler.MergeToolBars(&m_bar, IDR_PLUGIN, m_bar.GetCount()));
    // Sets the merged menu bar on the frame again before the second screenshot.
    m_pFrame->SetMenuBar(m_pFrame->GetMenuBar());
    ui::driver::ProcessEvents();
    SaveScreenshot(*m_pFrame, "controls_host_after_merge");
    // Router now holds Telnet, Load and Summary.
    EXPECT_EQ(3u, pMenu->GetSubMenu(1)->GetMenuItemCount());
}
} // namespace
