// The catalogue document and its list view in the host's main frame, over a
// SQLite catalogue in a temporary installation and the stub plug-in. After
// each step the sqlite3 program reads table Browser and the test compares it
// with the rows the list holds.
#include "routerplugin/hostmessages.h"
#include "cfgdesk/cataloguedatabase.h"
#include "cfgdesk/bootptableview.h"
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/catalogueids.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/mainfrm.h"
#include "cfgdesk/odbcheaders.h"
#include "cfgdesk/resource.h"
#include "platform/ui/dropfiles.h"
#include "testing/gui_fixture.h"
#include "testing/run_program.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Tests the configurator's catalogue document and list view against a catalogue database that sits
// in a temporary installation and is reset for every test. The fixture registers the stub plug-in,
// copies in an empty catalogue, opens the application's database connection and registers the
// document templates. Start then opens the main frame and the catalogue. Most tests follow the
// same order: Insert rows, call Start so the list reads them, script stub answers, act through
// commands, notifications or key presses, then read back the list flags, the stub's call log and
// the host's messages. Rows inserted after Start appear in the table but not in the list until the
// frame is closed and started again.
extern CCfgdeskApp theApp;

namespace
{
using cfgdesk::CBrowserRecord;
using Strings = std::vector<std::string>;

// SetUp points this key's ImageName at the stub plug-in image, and Stub later finds that plug-in
// under the name Wdl.
const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
// Only the loadability test gives this key an InstallPath, set to the data directory; every other
// test leaves it unset.
const char kBootpServerKey[] = "SOFTWARE\\Quellmark\\Orrindel BOOTP Server\\CurrentVersion";

// A row of table Browser as a test writes it.
struct Row
{
    std::string router;
    std::string config;
    std::string ip = "";
    std::string mac = "";
    // These three become the Current, Loadable and Selected columns, which Flags reads back in
    // that order as a string such as "011".
    int current = 0;
    int loadable = 0;
    int selected = 0;
    // A data file name in the data directory, written with the configuration
    // name as its first line unless it is "missing:" something.
    std::string file = "";
    // Any other type, such as "Unknown Router", gives a row whose hardware type is not supported,
    // and the tests use that to check the host's handling of it.
    std::string hardware = "Stub Router";
    // Written into ModDate unchanged; the date sort compares these values and ignores the display
    // text.
    std::string modDate = "";
};

// Records the state an update handler gives a command.
class RecordingCmdUI : public CCmdUI
{
public:
    // m_nID is set so that update handlers reached through OnCmdMsg see the command they are asked
    // about.
    explicit RecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { enabled = bOn != FALSE; }
    void SetCheck(int nCheck) override { checked = nCheck; }

    // Defaults that show whether a handler acted: enabled stays true and checked stays -1 when
    // Enable or SetCheck is never called, and one test relies on that -1.
    bool enabled = true;
    int checked = -1;
};

// Each test gets its own installation and database connection, while theApp and its document
// templates last for the whole process.
class CatalogueTest : public testkit::GuiTest
{
protected:
    testkit::TemporaryInstall install;
    // Members are built in declaration order, so install already exists when its path is handed to
    // the ODBCINI variable.
    testkit::ScopedEnvironment odbcIni{"ODBCINI", install.Path("var/odbc.ini").c_str()};
    // None of these pointers is owned by the test; CloseFrame clears them after closing the
    // documents and destroying the frame.
    CMainFrame* pFrame = nullptr;
    CUip_cfgdeskDoc* pCatalogue = nullptr;
    CUip_cfgdeskView* pView = nullptr;

    void SetUp() override
    {
        // The storage is static, so argv stays valid after SetUp returns.
        static char name[] = "cfgdesk";
        static char* argv[] = {name, nullptr};
        AfxWinInit(1, argv);
        // Places the host's data directory inside the temporary installation, which is where the
        // tests later read BrowseVw.ini and the data files.
        testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath",
                                                    install.DataDirectory());
        testkit::TemporaryInstall::SetMachineString(kWendleKey, "ImageName",
                                                    std::string(STUB_PLUGIN_DIR) + "/stub_wdl.so");
        // The ODBC installer keeps what it read of odbc.ini until a write.
        SQLWritePrivateProfileString("Catalogue View Test Start", NULL, NULL, "odbc.ini");
        // The file is removed after the write, so no entries from that write or from an earlier
        // test remain when the catalogue opens.
        testkit::RemoveTree(install.Path("var/odbc.ini"));
        // The empty catalogue is copied in as nbrowser.mdb, while Catalogue() and sqlite3 read
        // browser.mdb.
        testkit::WriteFileBytes(install.DataPath("nbrowser.mdb"), testkit::ReadFileBytes(EMPTY_CATALOGUE));
        BOOL bUpgraded = FALSE;
        // An ASSERT in SetUp ends SetUp and fails the test before its body runs; the upgrade
        // result is not checked here.
        ASSERT_TRUE(cfgdesk::OpenCatalogueDatabase(theApp.m_pDbConnection, bUpgraded, FALSE));
        theApp.m_bDatabaseUpgraded = FALSE;
        // theApp outlives each test, so the templates are created and added only once; doing it
        // again would register a second pair.
        if (theApp.m_pCatalogueTemplate == nullptr)
        {
            theApp.m_pCatalogueTemplate =
                new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CUip_cfgdeskDoc),
                                      RUNTIME_CLASS(CBrowserMDIChildWnd), RUNTIME_CLASS(CUip_cfgdeskView));
            theApp.AddDocTemplate(theApp.m_pCatalogueTemplate);
            theApp.m_pBootpTableTemplate =
                new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CBOOTPTableDoc),
                                      RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CBOOTPTableView));
            theApp.AddDocTemplate(theApp.m_pBootpTableTemplate);
        }
        // Clears application state that an earlier test could have left behind: interactive mode,
        // the busy flag and queued commands.
        theApp.m_bInteractive = TRUE;
        theApp.m_bBusy = FALSE;
        theApp.m_commandQueue.RemoveAll();
    }

    void TearDown() override
    {
        // Documents close before the plug-ins unload, and the connection is dropped last, so the
        // next SetUp opens a fresh one.
        CloseFrame();
        theApp.m_routerDLLs.UnloadRouterDLLs();
        if (theApp.m_pDbConnection != nullptr)
        {
            theApp.m_pDbConnection->Disconnect();
            delete theApp.m_pDbConnection;
            theApp.m_pDbConnection = nullptr;
        }
        // Releases any modifier that HoldKeys left down when a test failed partway through.
        ui::driver::ReleaseKeys();
    }

    // ---- The catalogue

    std::string Catalogue() const { return install.DataPath("browser.mdb"); }

    // Gives the absolute path inside the data directory; Insert stores paths in this form as
    // FileName.
    std::string DataFile(const std::string& name) const { return install.DataPath(name); }

    // The file name defaults to the configuration name plus ".stb". A "missing:" prefix is dropped
    // and no file is written, so {"missing:gone.stb"} stores DataPath("gone.stb") for a file that
    // does not exist. Otherwise the file is created only when it is absent, holding the
    // configuration name and a newline.
    void Insert(const Row& row)
    {
        std::string file = row.file.empty() ? row.config + ".stb" : row.file;
        if (file.rfind("missing:", 0) == 0)
            file = file.substr(8);
        else if (!testkit::FileExists(DataFile(file)))
            install.WriteDataFile(file, row.config + "\n");
        // Every value is bound as a parameter, so names such as "O'Brien's config" need no
        // quoting; software version and licence are always "1.0" and "Full".
        CDbStatementRunner("insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, "
                           "HWAddr, IPAddr, ModDate, "
                           "FileName, Loadable, Selected) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           {row.router.c_str(), row.config.c_str(), row.hardware.c_str(), "1.0", "Full",
                            row.current, row.mac.c_str(), row.ip.c_str(), row.modDate.c_str(),
                            DataFile(file).c_str(), row.loadable, row.selected});
    }

    // Execute must return 0. A failing ASSERT here returns only from this helper: the test is
    // marked failed, but the caller carries on.
    static void CDbStatementRunner(const char* sql, const std::vector<cfgdesk::CDbValue>& values)
    {
        cfgdesk::CDbStatement statement(theApp.m_pDbConnection);
        ASSERT_EQ(statement.Execute(sql, values), 0) << sql;
    }

    // What sqlite3 reads, and the rows of the list in the same form.
    // What the sqlite3 program reads from the catalogue (and what it says on error).
    std::string Sqlite(const std::string& sql) const
    {
        // Fields are separated by "|". The program's error text is appended to its output, so a
        // failing query breaks the comparison instead of disappearing, and an empty result means
        // the statement printed nothing.
        testkit::ProgramResult result =
            testkit::RunProgram(SQLITE3_PROGRAM, {"-separator", "|", Catalogue(), sql});
        return result.out + result.err;
    }

    std::string Table() const
    {
        // Loadable and Selected are cast so they print as 0 or 1, matching the %d that ListRows
        // writes. SQLite's default ordering here is byte order, as std::sort's is, so "A2" comes
        // before "a1" in both.
        return Sqlite("select ConfigName, RouterName, Current, cast(Loadable as integer), cast(Selected as "
                      "integer), IPAddr, HWAddr from Browser order by ConfigName");
    }

    // Walks the view's records through GetRow. Items, by contrast, walks the displayed list items
    // through GetItemRow.
    std::string ListRows() const
    {
        // By configuration name, as the table's order is.
        std::vector<std::pair<std::string, std::string>> lines;
        for (INT_PTR i = 0; i < pView->GetRowCount(); ++i)
        {
            const CBrowserRecord& row = *pView->GetRow(i);
            char flags[64];
            // Current, loadable and selected go between the router and the IP address, in the same
            // order as Table's columns; 64 bytes hold three ints with room to spare.
            std::snprintf(flags, sizeof flags, "|%d|%d|%d|", row.m_nCurrent, row.m_nLoadable,
                          row.m_nSelected);
            lines.emplace_back(std::string(row.m_strConfigName),
                               std::string(row.m_strConfigName) + "|" + std::string(row.m_strRouterName) +
                                   flags + std::string(row.m_strIPAddress) + "|" +
                                   std::string(row.m_strHardwareAddress) + "\n");
        }
        // Sorts by configuration name first and falls back to the whole line when two names are
        // equal.
        std::sort(lines.begin(), lines.end());
        std::string joined;
        for (const auto& line : lines)
            joined += line.second;
        return joined;
    }

    // The configuration names of the list's items, in list order.
    Strings Items() const
    {
        Strings items;
        for (int i = 0; i < pView->GetItemCount(); ++i)
            items.emplace_back(pView->GetItemRow(i)->m_strConfigName);
        return items;
    }

    CBrowserRecord* RowOf(const char* config) const
    {
        // Returns nullptr when no row has that configuration name; Flags reports that case as
        // "none".
        return pView->FindRow(config, CUip_cfgdeskView::kColumnConfig);
    }

    // The flags of a row in the list: "current loadable selected".
    std::string Flags(const char* config) const
    {
        CBrowserRecord* pRow = RowOf(config);
        if (pRow == nullptr)
            return "none";
        return std::to_string(pRow->m_nCurrent) + std::to_string(pRow->m_nLoadable) +
               std::to_string(pRow->m_nSelected);
    }

    // ---- The frame

    // bReset: the stub plug-in forgets its scripted answers and calls.
    void Start(bool bReset = true)
    {
        // Plug-ins are loaded only when none are loaded yet; the loadability test loads them
        // itself before calling Start.
        if (theApp.m_routerDLLs.GetSize() == 0)
            theApp.m_routerDLLs.LoadRouterDLLs();
        pFrame = new CMainFrame;
        ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME));
        theApp.m_pMainWnd = pFrame;
        AfxSetMainWnd(pFrame);
        // Passing NULL creates the catalogue document and its view without a file; the asserts
        // that follow fetch both from the application.
        theApp.m_pCatalogueTemplate->OpenDocumentFile(NULL);
        pFrame->ShowWindow(SW_SHOW);
        pFrame->RecalcLayout();
        pCatalogue = theApp.GetCatalogueDocument();
        ASSERT_NE(pCatalogue, nullptr);
        pView = pCatalogue->GetCatalogueView();
        ASSERT_NE(pView, nullptr);
        // Start(false) keeps the answers that a test scripted before Start, so they are still
        // there when opening the list asks its questions.
        if (bReset)
            Stub<void (*)()>("StubResetView")();
    }

    void CloseFrame()
    {
        // Calling this twice is harmless, which lets TearDown call it after a test has already
        // closed the frame.
        if (pFrame == nullptr)
            return;
        theApp.CloseAllDocuments(FALSE);
        pFrame->DestroyWindow();
        theApp.m_pMainWnd = NULL;
        AfxSetMainWnd(NULL);
        pFrame = nullptr;
        pView = nullptr;
        pCatalogue = nullptr;
        // Delivers pending messages from the teardown before the next Start or the end of the
        // test.
        ui::driver::ProcessEvents();
    }

    // ---- The stub plug-in

    template <class Function> static Function Stub(const char* name)
    {
        // The plug-in is found by the name Wdl and the export by its symbol name. The cast trusts
        // that Function matches the export's signature, and a missing plug-in or export throws,
        // which gtest reports as a test failure.
        CRouterDLL* pDLL = theApp.m_routerDLLs.FindByName("Wdl");
        auto pfn =
            pDLL != NULL ? reinterpret_cast<Function>(::GetProcAddress(pDLL->GetModule(), name)) : nullptr;
        if (pfn == nullptr)
            throw std::runtime_error(std::string("the stub plug-in has no ") + name);
        return pfn;
    }
    static void Answer(const std::string& question, int answer)
    {
        // Questions are keyed by text such as "IsLoadable A" or "OnSelectRouter B", and must be
        // scripted before the call that asks them.
        Stub<void (*)(const char*, int)>("StubScriptAnswer")(question.c_str(), answer);
    }
    static void SetValue(CDocument* pDoc, const char* key, const char* value)
    {
        Stub<void (*)(CDocument*, const char*, const char*)>("StubSetDocumentValue")(pDoc, key, value);
    }
    static Strings Calls()
    {
        // Splits the log at each newline. Text after the last newline is dropped, and an empty log
        // gives an empty vector.
        std::string text = Stub<const char* (*)()>("StubViewCalls")();
        Strings calls;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            calls.push_back(text.substr(start, end - start));
        return calls;
    }
    static Strings StubRecord()
    {
        // Reads a separate log from Calls(); its entries, such as "wdl:OnCmdMsg 43603 pass 0", are
        // split the same way.
        std::string text = Stub<const char* (*)()>("StubCallRecord")();
        Strings calls;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            calls.push_back(text.substr(start, end - start));
        return calls;
    }
    static void NotifySaving(CDocument* pDoc) { Stub<LRESULT (*)(CDocument*)>("StubNotifySaving")(pDoc); }
    static void NotifyDiscarded(CDocument* pDoc)
    {
        Stub<LRESULT (*)(CDocument*)>("StubNotifyDiscarded")(pDoc);
    }

    // The row's document, opened without a window.
    CDocument* Open(const char* config)
    {
        CBrowserRecord* pRow = RowOf(config);
        // Returns nullptr when no row has the name, so callers can assert on the result.
        return pRow != nullptr ? pView->OpenRow(pRow, FALSE) : nullptr;
    }

    RecordingCmdUI Update(UINT nID)
    {
        // Routes the update request through the view's command map and returns the recorder by
        // value, holding the state the handler set.
        RecordingCmdUI cmdUI(nID);
        pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &cmdUI, NULL);
        return cmdUI;
    }

    void Command(UINT nID) { pView->OnCmdMsg(nID, CN_COMMAND, NULL, NULL); }

    // Selects the list item that shows the named configuration's record.
    void SelectItem(const char* config) { pView->SetCurSel(pView->FindItem(RowOf(config))); }

    int ListColumns() const
    {
        LVCOLUMN column{};
        column.mask = LVCF_WIDTH;
        int count = 0;
        // Asks each column for its width until GetColumn fails, so the count covers only the
        // columns currently inserted in the list control.
        while (pView->GetListCtrl().GetColumn(count, &column))
            ++count;
        return count;
    }
};

// Compares the catalogue table with the list's records after a step; both sides are "|"-separated
// lines in configuration-name order.
#define EXPECT_TABLE_MATCHES_LIST() EXPECT_EQ(Table(), ListRows())

// ---------------------------------------------------------------------------
// Save and discard notifications

TEST_F(CatalogueTest, SavingAConfigurationInNoRowUpdatesItsTableRowWithoutDateAndFlags)
{
    // Start runs before Insert, so the list holds none of this row and the save can reach only the
    // table.
    Start();
    // A row the list does not hold (it came after the list was read).
    Insert({"R1", "Elsewhere", "10.0.0.1", "02-00-00-00-00-01", 0, 1, 1, "", "Stub Router", "1770120000"});
    install.WriteDataFile("else.stb", "Elsewhere\n");
    // The configuration is opened through the plug-in list, not through a list row.
    CDocument* pDoc =
        theApp.m_routerDLLs.OpenConfiguration("Stub Router", DataFile("else.stb").c_str(), FALSE, FALSE);
    ASSERT_NE(pDoc, nullptr);
    SetValue(pDoc, "ip", "10.0.0.7");
    SetValue(pDoc, "mac", "02-00-00-00-00-07");
    SetValue(pDoc, "version", "2.0");
    NotifySaving(pDoc);
    // Addresses and software version take the saved values, while ModDate 1770120000 and the 1|1
    // flags keep what Insert wrote.
    EXPECT_EQ(Sqlite("select IPAddr, HWAddr, SWVer, ModDate, cast(Loadable as integer), cast(Selected as "
                     "integer) from Browser"),
              "10.0.0.7|02-00-00-00-00-07|2.0|1770120000|1|1\n");
    // Because no list row is involved, the plug-in gets no select or deselect call and no message
    // appears.
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Messages().empty());
    pDoc->OnCloseDocument();
}

TEST_F(CatalogueTest, ARoutersOnlyConfigurationBecomingLoadableIsSelectedAndTakesTheSelectionFromItsAddresses)
{
    // A starts at 000. The others are loadable and selected: SameIP shares the IP that A will get,
    // SameMAC shares its hardware address, and Other shares neither.
    Insert({"R1", "A", "0.0.0.0", "00-00-00-00-00-00"});
    Insert({"R2", "SameIP", "10.0.0.1", "02-00-00-00-00-02", 0, 1, 1});
    Insert({"R3", "SameMAC", "10.0.0.3", "02-00-00-00-00-01", 0, 1, 1});
    Insert({"R4", "Other", "10.0.0.4", "02-00-00-00-00-04", 0, 1, 1});
    Start();
    EXPECT_TABLE_MATCHES_LIST();

    CDocument* pDoc = Open("A");
    ASSERT_NE(pDoc, nullptr);
    Answer("IsLoadable A", 1);
    SetValue(pDoc, "ip", "10.0.0.1");
    SetValue(pDoc, "mac", "02-00-00-00-00-01");
    NotifySaving(pDoc);
    // As R1's only configuration, A becomes loadable and selected. SameIP and SameMAC lose the
    // selection over the shared addresses, while Other keeps its own.
    EXPECT_EQ(Flags("A"), "011");
    EXPECT_EQ(Flags("SameIP"), "010");
    EXPECT_EQ(Flags("SameMAC"), "010");
    EXPECT_EQ(Flags("Other"), "011");
    EXPECT_EQ(Calls(), (Strings{"IsLoadable R1 A", "OnSelectRouter R1 A 1"}));
    EXPECT_TABLE_MATCHES_LIST();
    // The previous addresses are kept for a declined save.
    EXPECT_STREQ(RowOf("A")->m_strPreviousIPAddress, "0.0.0.0");

    // A declined save puts back the addresses from before that save.
    NotifyDiscarded(pDoc);
    EXPECT_STREQ(RowOf("A")->m_strIPAddress, "0.0.0.0");
    EXPECT_STREQ(RowOf("A")->m_strHardwareAddress, "00-00-00-00-00-00");
    EXPECT_TABLE_MATCHES_LIST();
    EXPECT_TRUE(Messages().empty());
    pDoc->OnCloseDocument();
}

TEST_F(CatalogueTest, ARouterWithTwoConfigurationsGetsNoAutomaticSelection)
{
    // "R1" and "r1" count as one router here, so that router has two configurations.
    Insert({"R1", "A"});
    Insert({"r1", "B"});
    Start();
    CDocument* pDoc = Open("A");
    ASSERT_NE(pDoc, nullptr);
    Answer("IsLoadable A", 1);
    NotifySaving(pDoc);
    // A turns loadable but is not selected, and IsLoadable is the only call made.
    EXPECT_EQ(Flags("A"), "010");
    EXPECT_EQ(Calls(), Strings{"IsLoadable R1 A"});
    EXPECT_TABLE_MATCHES_LIST();
    pDoc->OnCloseDocument();
}

TEST_F(CatalogueTest, ASelectedConfigurationThatIsNoLongerLoadableIsDeselected)
{
    // A starts at 111. Answering 0 to IsLoadable clears loadable and selected but keeps current,
    // and the plug-in is told to deselect.
    Insert({"R1", "A", "10.0.0.1", "02-00-00-00-00-01", 1, 1, 1});
    Start();
    CDocument* pDoc = Open("A");
    ASSERT_NE(pDoc, nullptr);
    Answer("IsLoadable A", 0);
    NotifySaving(pDoc);
    EXPECT_EQ(Flags("A"), "100");
    EXPECT_EQ(Calls(), (Strings{"IsLoadable R1 A", "OnDeSelectRouter R1 A"}));
    EXPECT_TABLE_MATCHES_LIST();

    // Still loadable, but the plug-in refuses the selection.
    Insert({"R2", "B", "10.0.0.2", "02-00-00-00-00-02", 0, 1, 1});
    // The frame is restarted so the list reads B, which was inserted after Start.
    CloseFrame();
    Start();
    CDocument* pOther = Open("B");
    ASSERT_NE(pOther, nullptr);
    Answer("IsLoadable B", 1);
    // A refused selection leaves B loadable and unselected (010).
    Answer("OnSelectRouter B", 0);
    NotifySaving(pOther);
    EXPECT_EQ(Flags("B"), "010");
    EXPECT_TABLE_MATCHES_LIST();
    pOther->OnCloseDocument();
}

TEST_F(CatalogueTest, UnsavedChangesClearCurrentAndAnUnchangedSaveKeepsIt)
{
    // Both rows start at 110. Only A carries unsaved changes when the save notices arrive.
    Insert({"R1", "A", "10.0.0.1", "02-00-00-00-00-01", 1, 1, 0});
    Insert({"R2", "B", "10.0.0.2", "02-00-00-00-00-02", 1, 1, 0});
    Start();
    Answer("IsLoadable A", 1);
    Answer("IsLoadable B", 1);
    CDocument* pChanged = Open("A");
    CDocument* pUnchanged = Open("B");
    ASSERT_NE(pChanged, nullptr);
    ASSERT_NE(pUnchanged, nullptr);
    pChanged->SetModifiedFlag(TRUE);
    NotifySaving(pChanged);
    NotifySaving(pUnchanged);
    // The save with changes drops A's current flag, and the unchanged save keeps B's.
    EXPECT_EQ(Flags("A"), "010");
    EXPECT_EQ(Flags("B"), "110");
    EXPECT_TABLE_MATCHES_LIST();
    pChanged->SetModifiedFlag(FALSE);
    pChanged->OnCloseDocument();
    pUnchanged->OnCloseDocument();
}

TEST_F(CatalogueTest, TheZeroIPAddressNeverDeselectsButTheZeroHardwareAddressDoes)
{
    Insert({"R1", "A"});
    // ZeroIP shares the zero IP that A gets and ZeroMAC shares the zero hardware address; only
    // ZeroMAC loses its selection.
    Insert({"R2", "ZeroIP", "0.0.0.0", "02-00-00-00-00-02", 0, 1, 1});
    Insert({"R3", "ZeroMAC", "10.0.0.3", "00-00-00-00-00-00", 0, 1, 1});
    Start();
    CDocument* pDoc = Open("A");
    ASSERT_NE(pDoc, nullptr);
    Answer("IsLoadable A", 1);
    SetValue(pDoc, "ip", "0.0.0.0");
    SetValue(pDoc, "mac", "00-00-00-00-00-00");
    NotifySaving(pDoc);
    EXPECT_EQ(Flags("A"), "011");
    EXPECT_EQ(Flags("ZeroIP"), "011");
    EXPECT_EQ(Flags("ZeroMAC"), "010");
    EXPECT_TABLE_MATCHES_LIST();
    pDoc->OnCloseDocument();
}

// ---------------------------------------------------------------------------
// Marking the loaded configuration

TEST_F(CatalogueTest, MarkingCurrentClearsTheRouterAndItsRealAddressesOnly)
{
    // A gets marked current. The rows sharing its router (case aside), its IP or its hardware
    // address are cleared. Rows without addresses or with zero addresses keep current, as do Blank
    // and Zero once they are marked in turn.
    Insert({"R1", "A", "10.0.0.1", "02-00-00-00-00-01"});
    Insert({"r1", "SameRouter", "10.0.0.9", "02-00-00-00-00-09", 1});
    Insert({"R2", "SameIP", "10.0.0.1", "02-00-00-00-00-02", 1});
    Insert({"R3", "SameMAC", "10.0.0.3", "02-00-00-00-00-01", 1});
    Insert({"R4", "Other", "10.0.0.4", "02-00-00-00-00-04", 1});
    Insert({"R5", "NoAddresses", "", "", 1});
    Insert({"R6", "ZeroAddresses", "0.0.0.0", "00-00-00-00-00-00", 1});
    Insert({"R7", "Blank", "", "", 0});
    Insert({"R8", "Zero", "0.0.0.0", "00-00-00-00-00-00", 0});
    Start();

    // Through the main frame, as a plug-in reports a load.
    CDocument* pDoc = Open("A");
    ASSERT_NE(pDoc, nullptr);
    // The document travels in LPARAM. The mark happens during SendMessage, so the flags can be
    // checked after the document is closed.
    pFrame->SendMessage(WM_HOST_CONFIG_LOADED, 0, reinterpret_cast<LPARAM>(pDoc));
    pDoc->OnCloseDocument();
    EXPECT_EQ(Flags("A"), "100");
    for (const char* cleared : {"SameRouter", "SameIP", "SameMAC"})
        EXPECT_EQ(Flags(cleared), "000") << cleared;
    for (const char* kept : {"Other", "NoAddresses", "ZeroAddresses"})
        EXPECT_EQ(Flags(kept), "100") << kept;
    EXPECT_TABLE_MATCHES_LIST();

    // Rows without a real address share no router with other such rows.
    pCatalogue->MarkConfigurationCurrent("R7", "Blank");
    EXPECT_EQ(Flags("Blank"), "100");
    EXPECT_EQ(Flags("NoAddresses"), "100");
    pCatalogue->MarkConfigurationCurrent("R8", "Zero");
    EXPECT_EQ(Flags("Zero"), "100");
    EXPECT_EQ(Flags("ZeroAddresses"), "100");
    EXPECT_TABLE_MATCHES_LIST();
    EXPECT_TRUE(Messages().empty());
}

// ---------------------------------------------------------------------------
// Best match

TEST_F(CatalogueTest, TheBestMatchPrefersCurrentThenSelectedThenLoadableThenTheLastByName)
{
    Insert({"R1", "a-plain", "10.0.0.1", "02-00-00-00-00-01"});
    Insert({"R1", "z-plain", "10.0.0.1", "02-00-00-00-00-01"});
    Insert({"R2", "loadable", "10.0.0.2", "02-00-00-00-00-02", 0, 1, 0});
    Insert({"R2", "selected", "10.0.0.2", "02-00-00-00-00-02", 0, 1, 1});
    Insert({"R2", "current", "10.0.0.2", "02-00-00-00-00-22", 1, 0, 0});
    Insert({"R3", "b-loadable", "10.0.0.3", "02-00-00-00-00-03", 0, 1, 0});
    Insert({"R3", "a-loadable", "10.0.0.3", "02-00-00-00-00-03", 0, 1, 0});
    Start();
    const struct
    {
        const char* ip;
        const char* mac;
        const char* expected; // "" for no match
    } cases[] = {
        {"10.0.0.1", "", "z-plain"},
        {"10.0.0.2", "", "current"},
        {"10.0.0.2", "02-00-00-00-00-02", "selected"},
        {"", "02-00-00-00-00-02", "selected"},
        {"10.0.0.3", "", "b-loadable"},
        {"10.0.0.1", "02-00-00-00-00-02", ""},
        {"10.9.9.9", "", ""},
        {"", "", ""},
        {"x' or '1'='1", "", ""},
    };
    for (const auto& c : cases)
    {
        // The name starts at "previous" so the check shows that a failed search leaves it empty.
        CString name = "previous";
        EXPECT_EQ(pCatalogue->FindBestMatch(name, c.ip, c.mac) != FALSE, *c.expected != '\0')
            << c.ip << c.mac;
        EXPECT_STREQ(name, c.expected) << c.ip << " " << c.mac;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CatalogueTest, OpeningByAddressOpensTheBestMatchOfAValidAddress)
{
    Insert({"R1", "A", "10.0.0.1", "02-00-00-00-00-01"});
    Start();
    pCatalogue->OpenBestMatchForAddress("10.0.0.300");
    pCatalogue->OpenBestMatchForAddress("");
    EXPECT_EQ(pCatalogue->FindOpenDocument(RowOf("A")->m_strDataFile, "Stub Router"), nullptr);
    pCatalogue->OpenBestMatchForAddress("10.0.0.1");
    CDocument* pDoc = pCatalogue->FindOpenDocument(RowOf("A")->m_strDataFile, "Stub Router");
    ASSERT_NE(pDoc, nullptr);
    pDoc->OnCloseDocument();
}

// ---------------------------------------------------------------------------
// Adding and deleting

TEST_F(CatalogueTest, NamesWithApostrophesAreAddedUpdatedAndDeleted)
{
    Start();
    const std::string path = DataFile("obrien.stb");
    CDocument* pDoc = theApp.m_routerDLLs.OpenConfiguration("Stub Router", path.c_str(), FALSE, TRUE);
    ASSERT_NE(pDoc, nullptr);
    SetValue(pDoc, "ip", "10.0.0.5");
    Answer("IsLoadable O'Brien's config", 1);
    // The new row is listed and selected at index 0. The hardware address shows the zero form,
    // because only the IP was set on the document.
    ASSERT_TRUE(pCatalogue->AddConfiguration(pDoc, "O'Brien's router", "O'Brien's config", "Stub Router",
                                             "1.0", "Full", path.c_str()));
    EXPECT_EQ(Items(), Strings{"O'Brien's config"});
    EXPECT_STREQ(RowOf("O'Brien's config")->m_strHardwareAddress, "00-00-00-00-00-00");
    EXPECT_EQ(pView->GetSelectedIndex(), 0);
    // The insert names and software; the addresses come with the save.
    EXPECT_EQ(Sqlite("select RouterName, ConfigName, HWType, SWVer, SWLic, FileName from Browser"),
              "O'Brien's router|O'Brien's config|Stub Router|1.0|Full|" + path + "\n");

    pDoc->OnCloseDocument();
    // The stub's documents take their name from the file, which the save emptied.
    install.WriteDataFile("obrien.stb", "O'Brien's config\n");
    pDoc = Open("O'Brien's config");
    ASSERT_NE(pDoc, nullptr);
    NotifySaving(pDoc);
    pDoc->OnCloseDocument();
    EXPECT_TABLE_MATCHES_LIST();
    EXPECT_EQ(Flags("O'Brien's config"), "011");

    // With FALSE only the row goes: list item and table row are both removed.
    pCatalogue->DeleteConfiguration("O'Brien's config", FALSE);
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(Table(), "");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CatalogueTest, DeletingWithFilesRemovesThemOnlyWhenTheFileExistsAndItsPluginIsInstalled)
{
    // Full and RowOnly have their files and the stub's type. Missing points at an absent file, and
    // Foreign has a type that is not supported.
    Insert({"R1", "Full"});
    Insert({"R1", "RowOnly"});
    Insert({"R2", "Missing", "", "", 0, 0, 0, "missing:gone.stb"});
    Insert({"R3", "Foreign", "", "", 0, 0, 0, "", "Unknown Router"});
    Start();
    pCatalogue->DeleteConfiguration("Full", TRUE);
    pCatalogue->DeleteConfiguration("RowOnly", FALSE);
    pCatalogue->DeleteConfiguration("Missing", TRUE);
    pCatalogue->DeleteConfiguration("Foreign", TRUE);
    EXPECT_FALSE(testkit::FileExists(DataFile("Full.stb")));
    EXPECT_TRUE(testkit::FileExists(DataFile("RowOnly.stb")));
    EXPECT_TRUE(testkit::FileExists(DataFile("Foreign.stb")));
    // Only Full's file is deleted from disk. The BOOTP removal is called for Full and RowOnly, but
    // not for Missing or Foreign, while all four rows leave the list and the table.
    EXPECT_EQ(Calls(), (Strings{"DeleteRouterFromBootp Full", "DeleteFromDisk Full",
                                "DeleteRouterFromBootp RowOnly"}));
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(Table(), "");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CatalogueTest, ARowWhoseDeleteFailsStaysListed)
{
    Insert({"R1", "A"});
    Insert({"R1", "B"});
    Start();
    // The table refuses deletes from now on.
    EXPECT_EQ(Sqlite("create trigger keep before delete on Browser begin select raise(abort, 'kept'); end"),
              "");
    pCatalogue->DeleteConfiguration("A", FALSE);
    // A failed delete produces a database-error message and then the advice to retry, and both
    // rows stay listed.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].rfind("*** DATABASE ERROR ***", 0), 0u);
    EXPECT_EQ(Messages()[1],
              "An error occurred while deleting records from the database.\nQuit application and retry.");
    EXPECT_EQ(Items(), (Strings{"A", "B"}));
    EXPECT_TABLE_MATCHES_LIST();
}

// ---------------------------------------------------------------------------
// The list view

TEST_F(CatalogueTest, EachSortColumnOrdersTheRows)
{
    Insert({"beta", "b2", "10.0.0.10", "02-00-00-00-00-0B", 0, 0, 0, "", "Stub Router", "1800014400"});
    Insert({"Alpha", "a1", "10.0.0.9", "02-00-00-00-00-0A", 1, 0, 0, "", "Stub Router", "1796126400"});
    Insert({"alpha", "A2", "bad", "02-00-00-00-00-0C", 0, 0, 0, "", "Other Router", "1770120000"});
    Start();
    const struct
    {
        int column;
        Strings order;
    } cases[] = {
        {CUip_cfgdeskView::kColumnCurrent, {"a1", "A2", "b2"}},
        {CUip_cfgdeskView::kColumnRouter, {"a1", "A2", "b2"}},
        {CUip_cfgdeskView::kColumnConfig, {"a1", "A2", "b2"}},
        {CUip_cfgdeskView::kColumnHardwareType, {"A2", "a1", "b2"}},
        {CUip_cfgdeskView::kColumnIPAddress, {"A2", "a1", "b2"}},
        {CUip_cfgdeskView::kColumnHardwareAddress, {"a1", "b2", "A2"}},
        {CUip_cfgdeskView::kColumnDate, {"A2", "a1", "b2"}},
        {CUip_cfgdeskView::kColumnFileName, {"a1", "A2", "b2"}},
    };
    for (const auto& c : cases)
    {
        // FALSE is passed for every case, and each call yields the ascending order listed.
        pView->SetSortColumn(c.column, FALSE);
        EXPECT_EQ(Items(), c.order) << c.column;
    }
    // The date column orders by time, whatever its display text says.
    Strings byText = {"a1", "A2", "b2"};
    // Sorting by display text gives a different order than the date sort, which shows that the
    // sort uses the stored time.
    std::sort(byText.begin(), byText.end(),
              [&](const std::string& a, const std::string& b)
              { return RowOf(a.c_str())->GetModDateDisplay() < RowOf(b.c_str())->GetModDateDisplay(); });
    EXPECT_NE(byText, (Strings{"A2", "a1", "b2"}));

    // A sort command makes its column the sort column, and a second one
    // flips its direction.
    Command(ID_BROWSER_SORT_DATE);
    EXPECT_EQ(Items(), (Strings{"A2", "a1", "b2"}));
    Command(ID_BROWSER_SORT_DATE);
    EXPECT_EQ(Items(), (Strings{"b2", "a1", "A2"}));
    EXPECT_EQ(Update(ID_BROWSER_SORT_DATE).checked, -1); // checked in the main menu itself
    CMenu* pMenu = CMenu::FromHandle(pFrame->GetMenuBar());
    ASSERT_NE(pMenu, nullptr);
    EXPECT_TRUE(pMenu->GetMenuState(ID_BROWSER_SORT_DATE, MF_BYCOMMAND) & MF_CHECKED);
    // The router item is updated but stays unchecked in the menu bar, because date is the sort
    // column.
    Update(ID_BROWSER_SORT_ROUTER);
    EXPECT_FALSE(pMenu->GetMenuState(ID_BROWSER_SORT_ROUTER, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(CatalogueTest, HeaderClicksSortAndColumnOneChangesNothing)
{
    Insert({"R2", "A"});
    Insert({"R1", "B"});
    Start();
    // Sends the header-click notice to the view's parent, the way the list control would, for
    // display position "position".
    auto clickHeader = [&](int position)
    {
        NMLISTVIEW notify{};
        notify.hdr.hwndFrom = pView->m_hWnd;
        notify.hdr.idFrom = static_cast<UINT_PTR>(pView->GetDlgCtrlID());
        notify.hdr.code = LVN_COLUMNCLICK;
        notify.iItem = -1;
        notify.iSubItem = position;
        pView->GetParent()->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
    };
    EXPECT_EQ(Items(), (Strings{"B", "A"}));
    // Position 1 selects the router column, which already sorts B (R1) before A (R2), so the order
    // stays the same.
    clickHeader(1);
    EXPECT_EQ(pView->GetSortColumn(), CUip_cfgdeskView::kColumnRouter);
    EXPECT_EQ(Items(), (Strings{"B", "A"}));
    // Position 3 selects the configuration column, ascending at first; each further click on it
    // reverses the direction.
    clickHeader(3);
    EXPECT_EQ(pView->GetSortColumn(), CUip_cfgdeskView::kColumnConfig);
    EXPECT_EQ(Items(), (Strings{"A", "B"}));
    clickHeader(3);
    EXPECT_EQ(Items(), (Strings{"B", "A"}));
    clickHeader(3);
    EXPECT_EQ(Items(), (Strings{"A", "B"}));
}

TEST_F(CatalogueTest, HidingTheSortColumnSortsByRouterAndKeepsItsDirection)
{
    Insert({"R2", "A", "10.0.0.1"});
    Insert({"R1", "B", "10.0.0.2"});
    Start();
    // Five columns show by default. The shown IP column is appended at position 5.
    EXPECT_EQ(ListColumns(), 5);
    Command(ID_BROWSER_SHOW_IP_ADDRESS);
    EXPECT_TRUE(pView->IsColumnShown(CUip_cfgdeskView::kColumnIPAddress));
    EXPECT_EQ(pView->ColumnPosition(CUip_cfgdeskView::kColumnIPAddress), 5);
    Command(ID_BROWSER_SORT_IP_ADDRESS);
    Command(ID_BROWSER_SORT_IP_ADDRESS);
    EXPECT_EQ(Items(), (Strings{"B", "A"}));
    EXPECT_FALSE(pView->IsAscending(CUip_cfgdeskView::kColumnIPAddress));

    // Hiding the sorted column switches the sort to router. The IP column's descending direction
    // is kept for when it returns, and position 5 no longer maps to a column.
    Command(ID_BROWSER_SHOW_IP_ADDRESS);
    EXPECT_FALSE(pView->IsColumnShown(CUip_cfgdeskView::kColumnIPAddress));
    EXPECT_EQ(pView->GetSortColumn(), CUip_cfgdeskView::kColumnRouter);
    EXPECT_EQ(Items(), (Strings{"B", "A"}));
    EXPECT_FALSE(pView->IsAscending(CUip_cfgdeskView::kColumnIPAddress));
    EXPECT_EQ(pView->LogicalColumn(5), -1);
}

TEST_F(CatalogueTest, CurrentOnlyListsCurrentRowsAndARowAddedMeanwhile)
{
    Insert({"R1", "A", "", "", 1});
    Insert({"R2", "B"});
    Start();
    // With current-only on, the command shows as checked and only the current row A is listed.
    Command(ID_BROWSER_CURRENT_ONLY);
    EXPECT_TRUE(pView->IsCurrentOnly());
    EXPECT_EQ(Update(ID_BROWSER_CURRENT_ONLY).checked, 1);
    EXPECT_EQ(Items(), Strings{"A"});

    // A copy's row is listed although it is not current.
    auto* pCopy = new CBrowserRecord;
    pCopy->m_strRouterName = "R3";
    pCopy->m_strConfigName = "Copy";
    // Added while the filter is on; Copy is listed even though its current flag is not set.
    pView->AddRow(pCopy, TRUE, TRUE);
    EXPECT_EQ(Items(), (Strings{"A", "Copy"}));

    Command(ID_BROWSER_CURRENT_ONLY);
    EXPECT_EQ(Items(), (Strings{"A", "B", "Copy"}));
}

TEST_F(CatalogueTest, UseBootpTakesTheSelectionFromTheRouterAndItsAddresses)
{
    // A is loadable and unselected. SameRouter shares A's router, SameIP its IP and SameMAC its
    // hardware address, all three selected. NotLoadable is used to check that the command is
    // disabled.
    Insert({"R1", "A", "10.0.0.1", "02-00-00-00-00-01", 0, 1, 0});
    Insert({"R1", "SameRouter", "10.0.0.8", "02-00-00-00-00-08", 0, 1, 1});
    Insert({"R2", "SameIP", "10.0.0.1", "02-00-00-00-00-02", 0, 1, 1});
    Insert({"R3", "SameMAC", "10.0.0.3", "02-00-00-00-00-01", 0, 1, 1});
    Insert({"R4", "Other", "10.0.0.4", "02-00-00-00-00-04", 0, 1, 1});
    Insert({"R5", "NotLoadable", "10.0.0.5", "02-00-00-00-00-05", 0, 0, 0});
    Start();
    SelectItem("A");
    RecordingCmdUI before = Update(ID_ROUTER_USE_BOOTP);
    EXPECT_TRUE(before.enabled);
    EXPECT_EQ(before.checked, 0);
    Command(ID_ROUTER_USE_BOOTP);
    // A is selected, the three rows it conflicts with lose their selection, and Other keeps its
    // own. Of those three, only SameRouter gets a plug-in deselect call.
    EXPECT_EQ(Flags("A"), "011");
    for (const char* lost : {"SameRouter", "SameIP", "SameMAC"})
        EXPECT_EQ(Flags(lost), "010") << lost;
    EXPECT_EQ(Flags("Other"), "011");
    EXPECT_EQ(Calls(), (Strings{"OnDeSelectRouter R1 SameRouter", "OnSelectRouter R1 A 0"}));
    EXPECT_EQ(Update(ID_ROUTER_USE_BOOTP).checked, 1);
    EXPECT_TABLE_MATCHES_LIST();

    // Again: the selection is taken away.
    Command(ID_ROUTER_USE_BOOTP);
    EXPECT_EQ(Flags("A"), "010");
    EXPECT_TABLE_MATCHES_LIST();

    // Refused by the plug-in: the previous selection comes back.
    Command(ID_ROUTER_USE_BOOTP);
    EXPECT_EQ(Flags("A"), "011");
    SelectItem("SameRouter");
    EXPECT_EQ(pView->GetSelectedRow(), RowOf("SameRouter"));
    // SameRouter's selection is refused, so it stays 010 and A keeps the selection it had just
    // regained.
    Answer("OnSelectRouter SameRouter", 0);
    Command(ID_ROUTER_USE_BOOTP);
    EXPECT_EQ(Flags("SameRouter"), "010");
    EXPECT_EQ(Flags("A"), "011");
    EXPECT_TABLE_MATCHES_LIST();

    SelectItem("NotLoadable");
    EXPECT_FALSE(Update(ID_ROUTER_USE_BOOTP).enabled);
}

TEST_F(CatalogueTest, CommandsTheViewDoesNotHandleGoToTheRowsPluginWithTheRowsText)
{
    Insert({"R1", "A", "", ""});
    Start();
    CBrowserRecord* pRow = RowOf("A");
    // Empty addresses still produce their keys, and loadable 0 is written as FALSE.
    EXPECT_STREQ(CUip_cfgdeskView::MakeCommandText(*pRow), "VIEW=BROWSER\nMAC_ADDR="
                                                           "\n"
                                                           "IP_ADDR="
                                                           "\n"
                                                           "LOADABLE="
                                                           "FALSE");
    pRow->m_strHardwareAddress = "02-00-00-00-00-01";
    pRow->m_strIPAddress = "10.0.0.1";
    pRow->m_nLoadable = 1;
    EXPECT_STREQ(CUip_cfgdeskView::MakeCommandText(*pRow),
                 "VIEW=BROWSER\nMAC_ADDR=02-00-00-00-00-01\nIP_ADDR=10.0.0.1\nLOADABLE=TRUE");

    // The stub handles its command on the second pass.
    SelectItem("A");
    // The view has no handler for 43603, so the command goes to the selected row's plug-in; the
    // stub records pass 0 and pass 1 and handles it on the second pass.
    EXPECT_TRUE(pView->OnCmdMsg(43603, CN_COMMAND, NULL, NULL));
    Strings record = StubRecord();
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[record.size() - 2], "wdl:OnCmdMsg 43603 pass 0");
    EXPECT_EQ(record.back(), "wdl:OnCmdMsg 43603 pass 1");

    // Without a selected row nothing is forwarded.
    pView->SetCurSel(-1);
    EXPECT_FALSE(pView->OnCmdMsg(43603, CN_COMMAND, NULL, NULL));
}

TEST_F(CatalogueTest, RowCommandsAreAvailableByTheTable)
{
    // Closed is loadable and has no open document. Opened has an open document. Foreign has a
    // hardware type that is not supported.
    Insert({"R1", "Closed", "", "", 0, 1, 0});
    Insert({"R2", "Opened", "", "", 0, 0, 0});
    Insert({"R3", "Foreign", "", "", 0, 0, 0, "", "Unknown Router"});
    Start();
    CDocument* pOpen = Open("Opened");
    ASSERT_NE(pOpen, nullptr);
    SetValue(pOpen, "router", "R2");

    const UINT commands[] = {ID_ROUTER_MODIFY,   ID_ROUTER_MODIFY_SOFTWARE,      ID_ROUTER_DELETE,
                             ID_ROUTER_COPY,     ID_ROUTER_RENAME_CONFIGURATION, ID_ROUTER_RENAME_ROUTER,
                             ID_ROUTER_USE_BOOTP};
    const struct
    {
        const char* selected; // nullptr: no selection
        std::vector<bool> enabled;
    } cases[] = {
        {nullptr, {false, false, false, false, false, false, false}},
        {"Closed", {true, true, true, true, true, true, true}},
        {"Opened", {true, false, false, false, false, false, false}},
        {"Foreign", {true, false, true, true, true, true, false}},
    };
    for (const auto& c : cases)
    {
        if (c.selected != nullptr)
            SelectItem(c.selected);
        else
            pView->SetCurSel(-1);
        for (size_t i = 0; i < std::size(commands); ++i)
            EXPECT_EQ(Update(commands[i]).enabled, c.enabled[i])
                << (c.selected != nullptr ? c.selected : "none") << " " << commands[i];
    }
    pOpen->OnCloseDocument();
}

TEST_F(CatalogueTest, AMissingFileOrPluginIsOfferedForDeletion)
{
    Insert({"R1", "Missing", "", "", 0, 0, 0, "missing:gone.stb"});
    Insert({"R2", "Foreign", "", "", 0, 0, 0, "", "Unknown Router"});
    Start();
    // The answer is queued before OpenRow asks. IDNO keeps the row, while IDYES for Foreign
    // deletes it from the list and the table.
    prompter.Answer(IDNO);
    EXPECT_EQ(pView->OpenRow(RowOf("Missing"), FALSE), nullptr);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "The datafile associated with this row does not exist:\n\n\t" +
                                 DataFile("gone.stb") +
                                 "\n\nDo you wish to delete this configuration from the browser database?\n");
    EXPECT_EQ(Items(), (Strings{"Missing", "Foreign"}));

    prompter.Answer(IDYES);
    EXPECT_EQ(pView->OpenRow(RowOf("Foreign"), FALSE), nullptr);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1],
              "Router hardware type \"Unknown Router\" is not supported. This could be because\nthe "
              "configurator component that created it has been de-installed.\n\nDo you wish to "
              "delete this configuration?\n");
    EXPECT_EQ(Items(), Strings{"Missing"});
    EXPECT_TABLE_MATCHES_LIST();
}

// The document name stays empty when no plug-in claims the document, but it is still appended to
// the Strings that lParam points to.
void CollectConfiguration(CDocument* pDoc, LPARAM lParam)
{
    CString name;
    if (CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc))
        pPlugin->GetRouterConfigurationName(name, pDoc);
    reinterpret_cast<Strings*>(lParam)->emplace_back(name);
}

TEST_F(CatalogueTest, EveryReadableConfigurationReachesTheCallback)
{
    // Of five rows, only A and B can be read: Empty has an empty file, Missing has no file, and
    // Foreign has no installed plug-in. None of these three reaches the callback, and no message
    // is shown.
    Insert({"R1", "A"});
    Insert({"R1", "Empty", "", "", 0, 0, 0, "empty.stb"});
    Insert({"R2", "Missing", "", "", 0, 0, 0, "missing:gone.stb"});
    Insert({"R3", "Foreign", "", "", 0, 0, 0, "", "Unknown Router"});
    Insert({"R4", "B"});
    install.WriteDataFile("empty.stb", "");
    Start();
    CDocument* pOpen = Open("B");
    ASSERT_NE(pOpen, nullptr);
    Strings seen;
    pFrame->SendMessage(WM_HOST_FOR_EACH_CONFIG, reinterpret_cast<WPARAM>(&CollectConfiguration),
                        reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (Strings{"A", "B"}));
    EXPECT_TRUE(theApp.m_bReportFileErrors);
    // The open document stays open; the ones made for the call are gone.
    EXPECT_EQ(pCatalogue->FindOpenDocument(RowOf("B")->m_strDataFile, "Stub Router"), pOpen);
    EXPECT_EQ(pCatalogue->FindOpenDocument(RowOf("A")->m_strDataFile, "Stub Router"), nullptr);
    EXPECT_TRUE(Messages().empty());
    pOpen->OnCloseDocument();
}

TEST_F(CatalogueTest, LoadScriptAndStopReachThePlugin)
{
    Insert({"R1", "A"});
    Start();
    // "r1"/"a" finds R1's configuration A, and the call log shows the stored names; R1 has no
    // configuration B.
    EXPECT_TRUE(pCatalogue->LoadRouter("r1", "a"));
    EXPECT_FALSE(pCatalogue->LoadRouter("R1", "B"));
    CString script = "run.scp", image = "a.srm";
    EXPECT_TRUE(pCatalogue->ScriptRouter("A", &script, NULL, &image, TRUE, TRUE, FALSE));
    // Scripting leaves the configuration's document open, so the test closes it when the check has
    // found it.
    CDocument* pRunning = pCatalogue->FindOpenDocument(RowOf("A")->m_strDataFile, "Stub Router");
    EXPECT_NE(pRunning, nullptr);
    pCatalogue->StopScript("A", TRUE);
    EXPECT_EQ(Calls(),
              (Strings{"LoadRouter R1 A", "ScriptRouterEx A run.scp (none) a.srm 010", "StopScript A 1"}));
    if (pRunning != nullptr)
        pRunning->OnCloseDocument();
}

TEST_F(CatalogueTest, LoadabilityIsRefreshedWhenTheBootpTableIsMissing)
{
    Insert({"R1", "A", "", "", 1, 0, 1});
    Insert({"R2", "B", "", "", 0, 0, 1});
    Insert({"R3", "Missing", "", "", 1, 1, 1, "missing:gone.stb"});
    // The plug-ins are loaded and the answers scripted before Start(false), so neither is reset
    // before the list asks.
    testkit::TemporaryInstall::SetMachineString(kBootpServerKey, "InstallPath", install.DataDirectory());
    theApp.m_routerDLLs.LoadRouterDLLs();
    Answer("IsLoadable A", 1);
    Answer("IsLoadable Missing", 1);
    prompter.Answer(IDNO);
    Start(false);
    // A answers loadable and keeps current and selected (111). B, though never asked, loses its
    // selection (000). Missing, with no file, is declined by IDNO and ends at 000 with one
    // message.
    EXPECT_EQ(Flags("A"), "111");
    EXPECT_EQ(Flags("B"), "000");
    EXPECT_EQ(Flags("Missing"), "000");
    EXPECT_TABLE_MATCHES_LIST();
    EXPECT_EQ(Messages().size(), 1u);
}

// ---------------------------------------------------------------------------
// BrowseVw.ini and the picture of the list

TEST_F(CatalogueTest, TheLayoutIsKeptButNotTheDirection)
{
    Insert({"R1", "A", "10.0.0.1", "02-00-00-00-00-01", 1, 1, 0, "", "Stub Router", "1796126400"});
    Insert({"R2", "B", "10.0.0.2", "02-00-00-00-00-02", 0, 1, 1, "", "Stub Router", "1800014400"});
    Insert({"R3", "C", "10.0.0.3", "", 0, 0, 0, "", "Stub Router", "1770120000"});
    Start();
    // IP and date columns are shown, configuration becomes the sort column, and a second command
    // makes it descending (C, B, A) before the width is set.
    Command(ID_BROWSER_SHOW_IP_ADDRESS);
    Command(ID_BROWSER_SHOW_DATE);
    Command(ID_BROWSER_SORT_CONFIG);
    Command(ID_BROWSER_SORT_CONFIG);
    EXPECT_EQ(Items(), (Strings{"C", "B", "A"}));
    pView->GetListCtrl().SetColumnWidth(pView->ColumnPosition(CUip_cfgdeskView::kColumnIPAddress), 123);
    SaveScreenshot(*pFrame, "catalogue");
    CloseFrame();

    const std::string file = testkit::ReadFileBytes(install.DataPath("BrowseVw.ini"));
    EXPECT_NE(file.find("SORT COLUMN 3\r\n"), std::string::npos);
    EXPECT_NE(file.find("COLUMN ENABLED IP_ADDRESS YES\r\nCOLUMN WIDTH IP_ADDRESS 123\r\n"),
              std::string::npos);

    // After reopening, the columns, the width and the sort column are back, but the sort is
    // ascending again.
    Start();
    EXPECT_TRUE(pView->IsColumnShown(CUip_cfgdeskView::kColumnIPAddress));
    EXPECT_TRUE(pView->IsColumnShown(CUip_cfgdeskView::kColumnDate));
    EXPECT_EQ(pView->GetColumnWidth(CUip_cfgdeskView::kColumnIPAddress), 123);
    EXPECT_EQ(pView->GetSortColumn(), CUip_cfgdeskView::kColumnConfig);
    EXPECT_TRUE(pView->IsAscending(CUip_cfgdeskView::kColumnConfig));
    EXPECT_EQ(Items(), (Strings{"A", "B", "C"}));
}

TEST_F(CatalogueTest, AnInvalidSettingsFileGivesTheDefaultLayout)
{
    // With this file the whole layout falls back to the default: the IP column stays hidden and
    // router is the sort column.
    install.WriteDataFile("BrowseVw.ini", "VERSION 1\r\nCOLUMN ENABLED IP_ADDRESS YES\r\nSORT COLUMN 12\r\n");
    Insert({"R1", "A"});
    Start();
    EXPECT_FALSE(pView->IsColumnShown(CUip_cfgdeskView::kColumnIPAddress));
    EXPECT_EQ(pView->GetSortColumn(), CUip_cfgdeskView::kColumnRouter);
}

TEST_F(CatalogueTest, KeysAndMouseReachModifyDeleteAndTheRowMenu)
{
    Insert({"R1", "A"});
    Insert({"R2", "B"});
    Start();
    SelectItem("A");
    // Delete on A asks the row-only question, and IDNO keeps both rows.
    prompter.Answer(IDNO);
    ui::driver::PressKey(*pView, VK_DELETE);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0],
              "Are you sure you want to delete the row with configuration\n\n\tA\n\nfrom the browser "
              "database?\n\n( Use SHIFT + DELETE to delete the row AND the datafiles )");
    EXPECT_EQ(Items(), (Strings{"A", "B"}));

    // With this modifier held, Delete asks the full-delete question, and IDYES removes the row
    // together with A.stb.
    ui::driver::HoldKeys(false, false, true);
    prompter.Answer(IDYES);
    ui::driver::PressKey(*pView, VK_DELETE, true);
    ui::driver::ReleaseKeys();
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1],
              "Are you sure you want to fully delete configuration\n\n\tA\n\nincluding the datafile "
              "and related support files");
    EXPECT_EQ(Items(), Strings{"B"});
    EXPECT_FALSE(testkit::FileExists(DataFile("A.stb")));
    EXPECT_TABLE_MATCHES_LIST();

    // Enter opens the selected configuration in its window.
    SelectItem("B");
    ui::driver::PressKey(*pView, VK_RETURN);
    CDocument* pDoc = pCatalogue->FindOpenDocument(RowOf("B")->m_strDataFile, "Stub Router");
    ASSERT_NE(pDoc, nullptr);
    // An open configuration is not deleted by its key.
    ui::driver::PressKey(*pView, VK_DELETE);
    EXPECT_EQ(Messages().size(), 2u);
    pDoc->OnCloseDocument();

    // The right button on a row selects it and offers the row's commands.
    CRect item;
    // B is now the only item. The clicks go 80 pixels into its row, and then 100 pixels below it.
    ASSERT_TRUE(pView->GetListCtrl().GetItemRect(0, &item, LVIR_BOUNDS));
    pView->SetCurSel(-1);
    // The menu choice is queued before the right-button press that opens the popup.
    ui::driver::ChoosePopupMenuItem(0);
    pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(item.left + 80, item.CenterPoint().y));
    EXPECT_EQ(pView->GetSelectedRow(), RowOf("B"));
    Strings texts;
    for (const MenuItemSnapshot& entry : ui::driver::LastPopupMenu())
        texts.emplace_back(entry.text);
    EXPECT_EQ(texts, (Strings{"&Modify", "R&ename", "&Copy...", "&Delete...", "Use &BOOTP"}));

    // A click beside every row changes nothing.
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 80, item.bottom + 100));
    EXPECT_EQ(pView->GetSelectedRow(), RowOf("B"));
}

TEST_F(CatalogueTest, TheCatalogueWindowStaysAndItsTitleIsBrowser)
{
    Start();
    // The title stays "Browser" after SetTitle, the frame refuses to close, and Save stays
    // disabled.
    EXPECT_STREQ(pCatalogue->GetTitle(), "Browser");
    pCatalogue->SetTitle("Other");
    EXPECT_STREQ(pCatalogue->GetTitle(), "Browser");
    EXPECT_FALSE(pCatalogue->CanCloseFrame(pView->GetParentFrame()));
    RecordingCmdUI save(ID_FILE_SAVE);
    pCatalogue->OnCmdMsg(ID_FILE_SAVE, CN_UPDATE_COMMAND_UI, &save, NULL);
    EXPECT_FALSE(save.enabled);

    // While an automation object waits for notices the document stays.
    CCmdTarget listener;
    // While a notify object is registered, OnCloseDocument leaves the catalogue as the
    // application's document; the listener is removed afterwards so later tests do not see it.
    theApp.AddNotifyObject(&listener);
    pCatalogue->OnCloseDocument();
    EXPECT_EQ(theApp.GetCatalogueDocument(), pCatalogue);
    theApp.RemoveNotifyObject(&listener);
}
} // namespace
