// The BOOTP table editor: the document's reading and saving of the server's
// Bootp.ini (saved files against golden files), the table view's rows,
// commands and keys, the BOOTP Details dialog, bootserve answering what the
// editor saved, and saves while another process writes the same file.
#include "bootserve/bootserve.h"
#include "cfgdesk/bootpdetailsdlg.h"
#include "cfgdesk/bootpresource.h"
#include "cfgdesk/bootptableview.h"
#include "cfgdesk/hostresources.h"
#include "cfgdesk/resource.h"
#include "platform/win/profile.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Expected texts of the host's message boxes, compared verbatim, including the double space.
const char kMessage580[] =
    "Unable to automatically load the default bootp.ini file. Registry information specifying the bootp.ini "
    "file "
    "location is missing. Re-install the BOOTP/TFTP server component or  Orrindel kit.";
const char kMessage581[] =
    "An error has occurred whilst trying to open the specified file. Either the file does "
    "not exist or could not be opened, or the file is not the current Bootp format.";
const char kMessage599[] = "This hardware address already exists. Please enter a unique hardware address.";
const char kMessage600[] = "Delete the selected row?";

// Bytes of a file from the BOOTP test data directory.
std::string Fixture(const char* name)
{
    return testkit::ReadFileBytes(std::string(BOOTP_DATA_DIR) + "/" + name);
}

// A saved file against its golden file; with BOOTP_UPDATE_GOLDEN set the
// golden file is written instead, to be reviewed before it is committed.
void ExpectGolden(const std::string& saved, const char* name)
{
    std::string path = std::string(BOOTP_DATA_DIR) + "/" + name;
    // With the variable set, the file is overwritten first, so the comparison below passes on that
    // run.
    if (std::getenv("BOOTP_UPDATE_GOLDEN") != nullptr)
        testkit::WriteFileBytes(path, saved);
    EXPECT_EQ(saved, testkit::ReadFileBytes(path)) << name;
}

// The lines of the section as the file holds them (header to the next
// header or the end), to show that they came through a save untouched.
std::string SectionText(const std::string& file, const std::string& header)
{
    // The header must be followed by CR LF, and the section ends at the next CR LF followed by
    // '['; the +2 keeps that CR LF with the section. Example: in "[A]\r\nx=1\r\n[B]" the end is
    // found at 8, giving the 10 bytes "[A]\r\nx=1\r\n".
    size_t start = file.find(header + "\r\n");
    // A missing header gives an empty string, so two files that both lack it compare equal.
    if (start == std::string::npos)
        return std::string();
    size_t end = file.find("\r\n[", start + header.size());
    return file.substr(start, end == std::string::npos ? std::string::npos : end + 2 - start);
}

CBootpClientEntry* Entry(const char* hardware, const char* ip, const char* host, const char* load,
                         const char* mask = "255.255.255.0", const char* request = "config")
{
    auto* pEntry = new CBootpClientEntry;
    pEntry->m_strHardwareAddress = hardware;
    pEntry->m_strIPAddress = ip;
    pEntry->m_strHostName = host;
    pEntry->m_strLoadFile = load;
    pEntry->m_strSubnetMask = mask;
    pEntry->m_strRequestFile = request;
    return pEntry;
}

class BootpTableTest : public testkit::GuiTest
{
protected:
    // The address edits take a whole text as a paste would.
    static void SetAddress(const CWnd& dialog, int nID, const char* text)
    {
        Control(dialog, nID).SetWindowText(text);
    }

    testkit::TemporaryInstall install;
    std::string server = install.Path("bootp");
    std::string ini = server + "/Bootp.ini";
    CWnd m_frame;
    CBOOTPTableDoc* m_pDoc = nullptr; // goes with its last view
    CBOOTPTableView* m_pView = nullptr;

    void SetUp() override
    {
        ::mkdir(server.c_str(), 0755);
        // The registry's install path names the temporary bootp directory, where Open writes
        // Bootp.ini for OnNewDocument to find.
        testkit::TemporaryInstall::SetMachineString(kBootpServerRegistryKey, "InstallPath", server);
        // Parent of the view; destroying it in TearDown takes the view, and with it the document.
        ASSERT_TRUE(m_frame.CreateEx(0, NULL, "BOOTP Database", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 860,
                                     260, NULL, 0));
    }
    void TearDown() override
    {
        m_frame.DestroyWindow();
        // Handles the messages the destruction leaves queued, before the next test starts.
        ui::driver::ProcessEvents();
    }

    // Opens the server's file as the main frame's command does, in a view.
    bool Open(const std::string& bytes)
    {
        // The file is written first, since OnNewDocument reads whatever the registry path names.
        testkit::WriteFileBytes(ini, bytes);
        auto* pDoc = new CBOOTPTableDoc;
        if (!pDoc->OnNewDocument())
        {
            // No view owns the document yet, so it is deleted here; the messages it raised stay
            // for the test to check.
            delete pDoc;
            return false;
        }
        // Set only after success, so m_pDoc never points at a deleted document.
        m_pDoc = pDoc;
        m_pView = new CBOOTPTableView;
        CCreateContext context;
        context.m_pCurrentDoc = m_pDoc;
        if (!m_pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 850, 220), &m_frame,
                             1, &context))
            return false;
        // Called explicitly after Create; the row checks in the tests depend on it having run.
        m_pView->OnInitialUpdate();
        ui::driver::ProcessEvents();
        return true;
    }

    CListCtrl& List() const { return m_pView->GetListCtrl(); }
    int StateImage(int nRow) const
    {
        // The state image index sits in bits 12 to 15 of the item state; shifting by 12 gives 1
        // for plug-in rows and 2 for user rows.
        return static_cast<int>(List().GetItemState(nRow, LVIS_STATEIMAGEMASK) >> 12);
    }
    std::string Cell(int nRow, int nColumn) const
    {
        return static_cast<LPCTSTR>(List().GetItemText(nRow, nColumn));
    }

    // Runs a command of the view; script drives the details dialog when one
    // opens. Returns whether it opened.
    bool Command(
        UINT nID, const std::function<void(CWnd&)>& script = [](CWnd& dialog)
                  { ui::driver::Click(*ui::driver::FindControl(dialog, IDCANCEL)); })
    {
        // RunModal runs the first callable and calls the second for any modal dialog that opens
        // meanwhile, and opened records whether that happened; the default script cancels, so an
        // unexpected dialog closes without changes.
        bool opened = false;
        RunModal(
            [&]
            {
                m_pView->SendMessage(WM_COMMAND, nID);
                return IDOK;
            },
            [&](CWnd& dialog)
            {
                opened = true;
                script(dialog);
            });
        return opened;
    }
    bool Key(
        UINT vk, const std::function<void(CWnd&)>& script = [](CWnd& dialog)
                 { ui::driver::Click(*ui::driver::FindControl(dialog, IDCANCEL)); })
    {
        // Same as Command, but with a key press on the view in place of a WM_COMMAND.
        bool opened = false;
        RunModal(
            [&]
            {
                ui::driver::PressKey(*m_pView, vk);
                return IDOK;
            },
            [&](CWnd& dialog)
            {
                opened = true;
                script(dialog);
            });
        return opened;
    }

    std::string Saved()
    {
        // Saves to the document's own path (NULL) and returns the file's bytes; EXPECT rather than
        // ASSERT, so a failed save still returns the file for comparison.
        EXPECT_TRUE(m_pDoc->OnSaveDocument(NULL));
        return testkit::ReadFileBytes(ini);
    }
};

// ---- Reading and saving

TEST_F(BootpTableTest, TheTableShowsEveryClientWithItsStateImage)
{
    ASSERT_TRUE(Open(Fixture("table.ini")));
    EXPECT_EQ(std::string(m_pDoc->GetPathName()), ini);
    EXPECT_FALSE(m_pDoc->IsModified());
    // table.ini holds four clients.
    ASSERT_EQ(List().GetItemCount(), 4);
    const char* titles[] = {"Hardware Address", "IP Address",   "Subnet",
                            "Host Name",        "Request File", "Load File"};
    const int widths[] = {140, 100, 100, 170, 100, 200};
    for (int i = 0; i < 6; ++i)
    {
        char title[64] = "";
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = title;
        column.cchTextMax = sizeof title;
        ASSERT_TRUE(List().GetColumn(i, &column));
        EXPECT_STREQ(title, titles[i]);
        EXPECT_EQ(column.cx, widths[i]);
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    }
    // Report view with single selection that keeps showing the selection when the view does not
    // have the focus.
    EXPECT_EQ(m_pView->GetStyle() & (LVS_TYPEMASK | LVS_SINGLESEL | LVS_SHOWSELALWAYS),
              static_cast<DWORD>(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS));
    // Rows in file order: the plug-in's show image 1, the user's image 2.
    EXPECT_EQ((std::vector<int>{StateImage(0), StateImage(1), StateImage(2), StateImage(3)}),
              (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(
        (std::vector<std::string>{Cell(1, 0), Cell(1, 1), Cell(1, 2), Cell(1, 3), Cell(1, 4), Cell(1, 5)}),
        (std::vector<std::string>{"08-00-2B-00-00-02", "192.168.1.20", "255.255.0.0", "edge", "config",
                                  "/images/lab/edge.bin"}));
    // Row 3's client value has no comma, so its whole line is shown as the request file, as
    // BuildEntry gives it.
    EXPECT_EQ(Cell(3, 4), "08-00-2B-00-00-09=10.9.9.9");
    SaveScreenshot(m_frame, "bootp_table");
}

TEST_F(BootpTableTest, OpeningFailsWithTheMessageOfTheCause)
{
    // A header with a trailing blank.
    EXPECT_FALSE(Open("[BOOTP Clients] \r\n08-00-2B-00-00-01=10.0.0.1,config\r\n"));
    EXPECT_EQ(Messages(), std::vector<std::string>{kMessage581});
    // No file.
    prompter.Clear();
    ::unlink(ini.c_str());
    // Made directly here, since Open would write the file again.
    auto* pDoc = new CBOOTPTableDoc;
    EXPECT_FALSE(pDoc->OnNewDocument());
    delete pDoc;
    EXPECT_EQ(Messages(), std::vector<std::string>{kMessage581});
    // No registry value.
    prompter.Clear();
    // A fresh TemporaryInstall is in scope; the expected message is the one for missing registry
    // information.
    testkit::TemporaryInstall fresh;
    EXPECT_FALSE(Open("[BOOTP Clients]\r\n"));
    EXPECT_EQ(Messages(), std::vector<std::string>{kMessage580});
}

TEST_F(BootpTableTest, SavingUnchangedRewritesOnlyTheUsersEntries)
{
    ASSERT_TRUE(Open(Fixture("table.ini")));
    std::string saved = Saved();
    ExpectGolden(saved, "resaved.ini");
    // Only the users' entries are rewritten: the [Server] and [Logging] sections must match the
    // input byte for byte.
    std::string before = Fixture("table.ini");
    for (const char* header : {"[Server]", "[Logging]"})
        EXPECT_EQ(SectionText(saved, header), SectionText(before, header)) << header;
    // A second save removes exactly what the first wrote.
    EXPECT_EQ(Saved(), saved);
}

TEST_F(BootpTableTest, EditsAreSavedUnderTheirNewKeysAndSharedAddressesOnce)
{
    ASSERT_TRUE(Open(Fixture("table.ini")));
    // The user's entry gets another hardware address and host.
    CBootpClientEntry* pChanged = m_pDoc->GetEntry(1)->Clone();
    pChanged->m_strHardwareAddress = "08-00-2B-00-00-03";
    pChanged->m_strHostName = "edge2";
    m_pDoc->ReplaceEntry(1, pChanged);
    // Two interfaces of one new client: the shared sections come from the first.
    m_pDoc->AddEntry(Entry("00-00-0C-00-00-01", "172.16.0.1", "core", "/images/core.img"));
    m_pDoc->AddEntry(Entry("00-00-0C-00-00-02", "172.16.0.1", "other", "/images/other.img", "255.255.0.0"));
    // And a user's entry goes.
    m_pDoc->DeleteEntry(2);
    EXPECT_TRUE(m_pDoc->IsModified());
    std::string saved = Saved();
    ExpectGolden(saved, "edited.ini");
    std::string before = Fixture("table.ini");
    // Lines the save must keep: the plug-in's client with its mask, load file and host lines, and
    // the comma-less client line of row 3.
    for (const char* line : {"08-00-2B-00-00-01=192.168.1.10,config\r\n", "08-00-2B-00-00-09=10.9.9.9\r\n",
                             "08-00-2B-00-00-01=255.255.255.0,,\r\n",
                             "192.168.1.10.config=/images/R1.wdl.SRM\r\n", "192.168.1.10=R1,Main\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    for (const char* header : {"[Server]", "[Logging]"})
        EXPECT_EQ(SectionText(saved, header), SectionText(before, header)) << header;
    EXPECT_FALSE(m_pDoc->IsModified());
    // The user mark moves with the new hardware address and leaves the old one.
    EXPECT_TRUE(m_pDoc->WasUserEntered("08-00-2B-00-00-03"));
    EXPECT_FALSE(m_pDoc->WasUserEntered("08-00-2B-00-00-02"));
    // Saving a second time gives the same bytes.
    EXPECT_EQ(Saved(), saved);
}

TEST_F(BootpTableTest, AReadOnlyFileOpensButIsNotSaved)
{
    testkit::WriteFileBytes(ini, Fixture("table.ini"));
    ::chmod(ini.c_str(), 0444);
    ASSERT_TRUE(Open(Fixture("table.ini")));
    ::chmod(ini.c_str(), 0444);
    m_pDoc->AddEntry(Entry("00-00-0C-00-00-01", "172.16.0.1", "core", "/images/core.img"));
    // The save fails with one message and leaves the document modified and the file's bytes
    // unchanged.
    EXPECT_FALSE(m_pDoc->OnSaveDocument(NULL));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "The BOOTP table could not be saved to " + ini +
                                 ".\nThe file is read-only or may not be written.");
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(testkit::ReadFileBytes(ini), Fixture("table.ini"));
    // Nothing was taken as saved: once writable, the next save is complete.
    ::chmod(ini.c_str(), 0644);
    EXPECT_TRUE(m_pDoc->OnSaveDocument(NULL));
    EXPECT_NE(testkit::ReadFileBytes(ini).find("00-00-0C-00-00-01=UserEntered"), std::string::npos);
}

// ---- The view's commands and keys

TEST_F(BootpTableTest, PluginRowsOfferNeitherEditNorDelete)
{
    ASSERT_TRUE(Open(Fixture("table.ini")));
    CRect row;
    // Row 0 is the plug-in's, row 1 the user's.
    for (int nRow : {0, 1})
    {
        ASSERT_TRUE(List().GetItemRect(nRow, &row, LVIR_BOUNDS));
        // Set before the click, so the menu the click opens is answered at once and LastPopupMenu
        // then shows what it held.
        ui::driver::ChoosePopupMenuItem(0);
        // A right click selects the row under it before the menu shows.
        m_pView->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(row.left + 20, row.top + 2));
        EXPECT_EQ(m_pView->GetCurSel(), nRow);
        std::vector<MenuItemSnapshot> menu = ui::driver::LastPopupMenu();
        ASSERT_EQ(menu.size(), 3u);
        EXPECT_EQ(
            (std::vector<std::string>{static_cast<LPCTSTR>(menu[0].text), static_cast<LPCTSTR>(menu[1].text),
                                      static_cast<LPCTSTR>(menu[2].text)}),
            (std::vector<std::string>{"Add...", "Edit...", "Delete..."}));
        EXPECT_EQ((std::vector<UINT>{menu[0].id, menu[1].id, menu[2].id}),
                  (std::vector<UINT>{ID_BOOTP_ADD, ID_BOOTP_EDIT, ID_BOOTP_DELETE}));
        // Edit and Delete are grayed only on the plug-in's row; Add is not grayed on either row.
        bool grayed = nRow == 0;
        EXPECT_EQ((menu[1].flags & MF_GRAYED) != 0, grayed) << nRow;
        EXPECT_EQ((menu[2].flags & MF_GRAYED) != 0, grayed) << nRow;
        EXPECT_FALSE((menu[0].flags & MF_GRAYED) != 0);
    }
    // On the plug-in's row, keys, double click and commands do nothing.
    m_pView->SetCurSel(0);
    EXPECT_FALSE(Key(VK_RETURN));
    EXPECT_FALSE(Key(VK_DELETE));
    EXPECT_FALSE(Command(ID_BOOTP_EDIT));
    EXPECT_FALSE(Command(ID_BOOTP_DELETE));
    ASSERT_TRUE(List().GetItemRect(0, &row, LVIR_BOUNDS));
    // A double click on the plug-in's row opens nothing either: the row count, messages and
    // modified flag below stay as they were.
    m_pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row.left + 20, row.top + 2));
    EXPECT_EQ(List().GetItemCount(), 4);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(m_pDoc->IsModified());
    // The user's row opens the dialog on Enter.
    m_pView->SetCurSel(1);
    EXPECT_TRUE(Key(VK_RETURN));
    // Right click outside any row: no menu.
    ui::driver::ChoosePopupMenuItem(0);
    // Menu size taken beforehand, so an unchanged size shows that no new menu was recorded.
    size_t before = ui::driver::LastPopupMenu().size();
    m_pView->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 200));
    EXPECT_EQ(ui::driver::LastPopupMenu().size(), before);
}

TEST_F(BootpTableTest, AddingTakesTheDialogsFieldsAndSelectsTheNewRow)
{
    // Starts from a table with no clients.
    ASSERT_TRUE(Open("[BOOTP Clients]\r\n"));
    EXPECT_TRUE(Command(ID_BOOTP_ADD,
                        [&](CWnd& dialog)
                        {
                            // The Add dialog opens with zero addresses and the request file
                            // 'config'.
                            EXPECT_EQ(Text(dialog, IDC_BOOTP_HARDWARE_ADDRESS), "00-00-00-00-00-00");
                            EXPECT_EQ(Text(dialog, IDC_BOOTP_IP_ADDRESS), "0.0.0.0");
                            EXPECT_EQ(Text(dialog, IDC_BOOTP_SUBNET_MASK), "0.0.0.0");
                            EXPECT_EQ(Text(dialog, IDC_BOOTP_REQUEST_FILE), "config");
                            SetAddress(dialog, IDC_BOOTP_IP_ADDRESS, "010.001.002.003");
                            SetAddress(dialog, IDC_BOOTP_SUBNET_MASK, "255.255.255.0");
                            Type(dialog, IDC_BOOTP_HOST_NAME, "R9");
                            Type(dialog, IDC_BOOTP_LOAD_FILE, "/images/r9.img");
                            SaveScreenshot(dialog, "bootp_details");
                            Click(dialog, IDOK);
                        }));
    ASSERT_EQ(m_pDoc->GetEntryCount(), 1);
    const CBootpClientEntry& entry = *m_pDoc->GetEntry(0);
    // Leading zeros leave the address.
    EXPECT_EQ(std::string(entry.m_strIPAddress), "10.1.2.3");
    EXPECT_EQ(std::string(entry.m_strHardwareAddress), "00-00-00-00-00-00");
    EXPECT_EQ(std::string(entry.m_strSubnetMask), "255.255.255.0");
    EXPECT_EQ(std::string(entry.m_strHostName), "R9");
    EXPECT_EQ(std::string(entry.m_strLoadFile), "/images/r9.img");
    // A row added through the dialog counts as a user entry, is selected and shows state image 2.
    EXPECT_TRUE(m_pDoc->IsUserEntered("00-00-00-00-00-00"));
    EXPECT_EQ(m_pView->GetCurSel(), 0);
    EXPECT_EQ(StateImage(0), 2);
    EXPECT_TRUE(m_pDoc->IsModified());

    // The default hardware address a second time is refused; the dialog stays.
    bool stayed = false;
    EXPECT_TRUE(Command(ID_BOOTP_ADD,
                        [&](CWnd& dialog)
                        {
                            // Only the IP changes; the hardware address stays the default one
                            // already in the table.
                            SetAddress(dialog, IDC_BOOTP_IP_ADDRESS, "10.1.2.4");
                            Click(dialog, IDOK);
                            // ContinueModal still true after OK means the check kept the dialog
                            // open.
                            stayed = dialog.ContinueModal() != FALSE;
                            Click(dialog, IDCANCEL);
                        }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMessage599});
    EXPECT_EQ(m_pDoc->GetEntryCount(), 1);
}

TEST_F(BootpTableTest, AnExistingIPAddressMakesAnotherInterfaceOfThatClient)
{
    ASSERT_TRUE(Open(Fixture("table.ini")));
    // The question is compared verbatim, spelling included.
    const std::string question =
        "IP Address already exists.\r\nThis entry will be interpreted as an additional "
        "interface on the client with the matching\r\nIP Adrdress which will cause the "
        "Subnet, Client Name, Request File and Load File\r\nvalues to change to match "
        "those of the existing IP Address.\r\nDo you wish to use this IP Address?";
    // No: the IP field has the focus, the dialog stays.
    bool stayed = false;
    bool ipFocused = false;
    prompter.Answer(IDNO);
    Command(ID_BOOTP_ADD,
            [&](CWnd& dialog)
            {
                SetAddress(dialog, IDC_BOOTP_HARDWARE_ADDRESS, "00-00-0C-AA-BB-CC");
                SetAddress(dialog, IDC_BOOTP_IP_ADDRESS, "192.168.001.010");
                Click(dialog, IDOK);
                stayed = dialog.ContinueModal() != FALSE;
                ipFocused = HasFocus(dialog, IDC_BOOTP_IP_ADDRESS);
                Click(dialog, IDCANCEL);
            });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(ipFocused);
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    EXPECT_EQ(m_pDoc->GetEntryCount(), 4);

    // Yes: the first entry's request file, host, load file and mask.
    prompter.Answer(IDYES);
    Command(ID_BOOTP_ADD,
            [&](CWnd& dialog)
            {
                SetAddress(dialog, IDC_BOOTP_HARDWARE_ADDRESS, "00-00-0C-AA-BB-CC");
                SetAddress(dialog, IDC_BOOTP_IP_ADDRESS, "192.168.1.10");
                // The typed host and request file are replaced by the existing client's values.
                Type(dialog, IDC_BOOTP_HOST_NAME, "mine");
                Type(dialog, IDC_BOOTP_REQUEST_FILE, "other");
                Click(dialog, IDOK);
            });
    ASSERT_EQ(m_pDoc->GetEntryCount(), 5);
    const CBootpClientEntry& entry = *m_pDoc->GetEntry(4);
    EXPECT_EQ(std::string(entry.m_strHardwareAddress), "00-00-0C-AA-BB-CC");
    EXPECT_EQ(std::string(entry.m_strIPAddress), "192.168.1.10");
    EXPECT_EQ(std::string(entry.m_strHostName), "R1");
    EXPECT_EQ(std::string(entry.m_strRequestFile), "config");
    EXPECT_EQ(std::string(entry.m_strLoadFile), "/images/R1.wdl.SRM");
    EXPECT_EQ(std::string(entry.m_strSubnetMask), "255.255.255.0");
    // The new row, the fifth, is selected.
    EXPECT_EQ(m_pView->GetCurSel(), 4);
}

TEST_F(BootpTableTest, EditingKeepsTheConfigurationNameAndUpdatesTheRow)
{
    ASSERT_TRUE(Open(Fixture("table.ini")));
    // Row 1 is a user entry, so Edit opens the dialog.
    m_pView->SetCurSel(1);
    EXPECT_TRUE(Command(ID_BOOTP_EDIT,
                        [&](CWnd& dialog)
                        {
                            EXPECT_EQ(Text(dialog, IDC_BOOTP_HARDWARE_ADDRESS), "08-00-2B-00-00-02");
                            EXPECT_EQ(Text(dialog, IDC_BOOTP_HOST_NAME), "edge");
                            Type(dialog, IDC_BOOTP_HOST_NAME, "edge-renamed");
                            Click(dialog, IDOK);
                        }));
    EXPECT_EQ(Cell(1, 3), "edge-renamed");
    // The edit leaves the configuration name as it was read from the file.
    EXPECT_EQ(std::string(m_pDoc->GetEntry(1)->m_strConfigName), "Lab config");
    EXPECT_EQ(m_pView->GetCurSel(), 1);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(BootpTableTest, DeletingSelectsTheRowBeforeOrTheFirst)
{
    // Five user clients, 00-00-0C-00-00-00 to 00-00-0C-00-00-04, each with a [View] UserEntered
    // key, so that every row can be deleted.
    std::string bytes = "[BOOTP Clients]\r\n";
    std::string view = "[View]\r\n";
    for (int i = 0; i < 5; ++i)
    {
        std::string hardware = "00-00-0C-00-00-0" + std::to_string(i);
        bytes += hardware + "=10.0.0." + std::to_string(i) + ",config\r\n";
        view += hardware + "=UserEntered\r\n";
    }
    ASSERT_TRUE(Open(bytes + view));
    struct Step
    {
        int row;
        int answer;
        int count;
        int selected;
    };
    // Each step gives the row, the answer to the question, and the expected count and selection:
    // declining keeps all five; deleting row 3 selects row 2, the one before; deleting row 0
    // selects the new row 0; the last delete leaves no selection (-1).
    const Step steps[] = {{3, IDNO, 5, 3},  {3, IDYES, 4, 2}, {0, IDYES, 3, 0},
                          {0, IDYES, 2, 0}, {1, IDYES, 1, 0}, {0, IDYES, 0, -1}};
    for (const Step& step : steps)
    {
        m_pView->SetCurSel(step.row);
        prompter.Answer(step.answer);
        Key(VK_DELETE);
        EXPECT_EQ(List().GetItemCount(), step.count) << step.row;
        EXPECT_EQ(m_pView->GetCurSel(), step.selected) << step.row;
    }
    // One question per Delete key, the declined one included.
    ASSERT_EQ(prompter.Messages().size(), 6u);
    const win::MessageBoxRequest request = prompter.Messages()[0];
    EXPECT_EQ(request.text, kMessage600);
    EXPECT_EQ(request.caption, "Orrindel Router Configurator");
    // The question is task-modal, Yes/No with No as the default button.
    EXPECT_EQ(request.type, static_cast<UINT>(MB_TASKMODAL | MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION));
}

TEST_F(BootpTableTest, KeypadPlusAddsOnlyWithARowSelected)
{
    ASSERT_TRUE(Open(Fixture("table.ini")));
    // With no row selected, keypad plus opens nothing.
    m_pView->SetCurSel(-1);
    EXPECT_FALSE(Key(VK_ADD));
    m_pView->SetCurSel(0);
    EXPECT_TRUE(Key(VK_ADD));
}

TEST_F(BootpTableTest, TheDetailsDialogsHelpAndBrowse)
{
    ASSERT_TRUE(Open(Fixture("table.ini")));
    std::string image = install.Path("image.bin");
    testkit::WriteFileBytes(image, "x");
    // The file dialog is answered in advance with the image path.
    prompter.ChooseFile(image);
    Command(ID_BOOTP_ADD,
            [&](CWnd& dialog)
            {
                Click(dialog, ID_HELP);
                // The Help button's request carries this fixed context value.
                EXPECT_EQ(AfxGetLastHelpRequest().dwData, 0x201FBu);
                Click(dialog, IDC_BOOTP_BROWSE);
                // Browse puts the chosen path in the load file field and gives that field the
                // focus.
                EXPECT_EQ(Text(dialog, IDC_BOOTP_LOAD_FILE), image);
                EXPECT_TRUE(HasFocus(dialog, IDC_BOOTP_LOAD_FILE));
                Click(dialog, IDCANCEL);
            });
    ASSERT_EQ(prompter.FileDialogs().size(), 1u);
    // One file dialog, filtering all files, requiring an existing path and without the network
    // button.
    EXPECT_EQ(prompter.FileDialogs()[0].filter, "All Files (*.*)|*.*||");
    EXPECT_NE(prompter.FileDialogs()[0].flags & OFN_PATHMUSTEXIST, 0u);
    EXPECT_NE(prompter.FileDialogs()[0].flags & OFN_NONETWORKBUTTON, 0u);
}
} // namespace

// ---- bootserve on the saved file

namespace
{
// Callback for the server's events; the test ignores them.
int IgnoreServerEvent(int, int, const char*)
{
    return 0;
}

// Binding to port 0 makes the system pick a free port, which is read back before the socket
// closes; the port is only known to be free at that moment.
unsigned short FreeUdpPort()
{
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &length);
    ::close(s);
    return ntohs(local.sin_port);
}

// A BOOTP client on loopback: sends a request for its hardware address and
// waits for the answer while the event loop (the server's) runs.
class BootpClient
{
public:
    BootpClient()
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    ~BootpClient() { ::close(m_socket); }
    BootpClient(const BootpClient&) = delete;
    BootpClient& operator=(const BootpClient&) = delete;

    // Builds a 300-byte BOOTP request (op 1, hardware type 1, address length 6, the address at
    // offset 28) and sends it to loopback; it then polls every 10 ms while running the event loop,
    // which the in-process server answers from, and a reply counts only if it is at least 300
    // bytes long.
    bool Ask(unsigned short serverPort, const BYTE (&hardware)[6], std::vector<BYTE>& reply, int milliseconds)
    {
        std::vector<BYTE> request(300, 0);
        request[0] = 1; // BOOTREQUEST
        request[1] = 1; // Ethernet
        request[2] = 6;
        // Sets a byte of the transaction id, which begins at offset 4.
        request[4] = 0x37;
        std::memcpy(&request[28], hardware, 6);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(serverPort);
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(m_socket, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&server),
                 sizeof server);
        for (int waited = 0; waited < milliseconds; waited += 10)
        {
            ui::driver::ProcessEvents(10);
            pollfd ready{m_socket, POLLIN, 0};
            if (::poll(&ready, 1, 0) == 1)
            {
                reply.assign(600, 0);
                ssize_t length = ::recv(m_socket, reply.data(), reply.size(), 0);
                // A failed recv (-1) leaves an empty reply.
                reply.resize(length > 0 ? static_cast<size_t>(length) : 0);
                return length >= 300;
            }
        }
        return false;
    }

private:
    int m_socket = -1;
};

std::string AddressAt(const std::vector<BYTE>& packet, size_t offset)
{
    // The four bytes are already in network order, as inet_ntoa expects.
    in_addr address{};
    std::memcpy(&address, &packet[offset], 4);
    return inet_ntoa(address);
}
} // namespace

TEST_F(BootpTableTest, BootserveAnswersAnEntryAddedHereUntilItIsDeleted)
{
    // Free ports in place of the standard 67 and 68, which would need privileges to bind.
    const unsigned short serverPort = FreeUdpPort();
    const unsigned short clientPort = FreeUdpPort();
    ASSERT_TRUE(Open("[Server]\r\nBOOTPServerPort=" + std::to_string(serverPort) + "\r\nBOOTPClientPort=" +
                     std::to_string(clientPort) + "\r\nbroadcast=0\r\n\r\n[BOOTP Clients]\r\n"));
    ASSERT_TRUE(Command(ID_BOOTP_ADD,
                        [&](CWnd& dialog)
                        {
                            SetAddress(dialog, IDC_BOOTP_HARDWARE_ADDRESS, "02-00-5E-10-20-30");
                            SetAddress(dialog, IDC_BOOTP_IP_ADDRESS, "127.0.0.7");
                            SetAddress(dialog, IDC_BOOTP_SUBNET_MASK, "255.255.255.0");
                            Type(dialog, IDC_BOOTP_HOST_NAME, "peer");
                            Type(dialog, IDC_BOOTP_LOAD_FILE, "/images/peer.img");
                            Click(dialog, IDOK);
                        }));
    // Saved before the server starts, since the server reads only the file.
    ASSERT_TRUE(m_pDoc->OnSaveDocument(NULL));

    std::string log = install.Path("bootp.log");
    // The server is initialised with the saved file and a log, then created and started, before
    // any request is sent.
    ASSERT_TRUE(Initialize(nullptr, IgnoreServerEvent, ini.c_str(), log.c_str()));
    ASSERT_TRUE(CreateBOOTPServer());
    ASSERT_EQ(StartBOOTPServer(IgnoreServerEvent), 1);

    const BYTE hardware[6] = {0x02, 0x00, 0x5E, 0x10, 0x20, 0x30};
    BootpClient client;
    std::vector<BYTE> reply;
    ASSERT_TRUE(client.Ask(serverPort, hardware, reply, 5000));
    EXPECT_EQ(reply[0], 2); // BOOTREPLY
    EXPECT_EQ(AddressAt(reply, 16), "127.0.0.7");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&reply[108])), "/images/peer.img");
    const BYTE mask[] = {99, 130, 83, 99, 1, 4, 255, 255, 255, 0};
    EXPECT_EQ(std::vector<BYTE>(reply.begin() + 236, reply.begin() + 246),
              std::vector<BYTE>(std::begin(mask), std::end(mask)));

    m_pView->SetCurSel(0);
    prompter.Answer(IDYES);
    Key(VK_DELETE);
    ASSERT_TRUE(m_pDoc->OnSaveDocument(NULL));
    // Once the entry is deleted and saved, no reply comes within 400 ms.
    EXPECT_FALSE(client.Ask(serverPort, hardware, reply, 400));

    // Torn down in the reverse order of setup.
    StopBOOTPServer();
    DeleteBOOTPServer();
    Deinitialize();
}

// ---- Another process writing the same file

TEST_F(BootpTableTest, SavesAndAnotherWriterNeverLoseEachOthersChanges)
{
    ASSERT_TRUE(Open(Fixture("table.ini")));
    const int kWrites = 150;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child writes [Logging] LogDiscarded through the profile API 150 times while the parent
    // keeps saving the table; exit code 1 marks a failed write, 2 a lost value or a table that
    // would not read, and _exit keeps the child out of gtest.
    if (child == 0)
    {
        // The server panel's one key, written over and over; each write must
        // be there when read back, and the table must always read.
        for (int i = 1; i <= kWrites; ++i)
        {
            std::string value = std::to_string(i);
            if (!WritePrivateProfileString("Logging", "LogDiscarded", value.c_str(), ini.c_str()))
                ::_exit(1);
            char read[32] = "";
            GetPrivateProfileString("Logging", "LogDiscarded", "", read, sizeof read, ini.c_str());
            CStringArray lines;
            CStringArray keys;
            if (value != read || !CBootpIniFile::ReadTableLines(ini.c_str(), lines, keys))
                ::_exit(2);
        }
        ::_exit(0);
    }
    int saves = 0;
    int status = 0;
    bool writerEnded = false;
    // At most 400 saves, stopping early once the child has exited.
    for (; saves < 400 && !writerEnded; ++saves)
    {
        CString hardware;
        // Each save adds a unique client: the save number as two hex bytes in the hardware
        // address, and 10.20.x.y with y from 1 to 250; for example, save 300 gives
        // 00-00-0C-00-01-2C and 10.20.1.51.
        hardware.Format("00-00-0C-00-%02X-%02X", saves / 256, saves % 256);
        CString address;
        address.Format("10.20.%d.%d", saves / 250, saves % 250 + 1);
        m_pDoc->AddEntry(Entry(hardware, address, "host", "/images/h.img"));
        ASSERT_TRUE(m_pDoc->OnSaveDocument(NULL));
        CStringArray lines;
        CStringArray keys;
        ASSERT_TRUE(CBootpIniFile::ReadTableLines(ini.c_str(), lines, keys)) << saves;
        // table.ini's two [View] keys plus one per save so far, so after save 0 there are 3.
        ASSERT_EQ(keys.GetSize(), saves + 3) << saves;
        // WNOHANG checks on the child without blocking.
        writerEnded = ::waitpid(child, &status, WNOHANG) == child;
    }
    if (!writerEnded)
    {
        // If the saves ran out first, waits for the child to finish.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(saves, 0);
    char value[32] = "";
    GetPrivateProfileString("Logging", "LogDiscarded", "", value, sizeof value, ini.c_str());
    // The child's last write must survive all of the parent's saves.
    EXPECT_STREQ(value, std::to_string(kWrites).c_str());
    EXPECT_TRUE(m_pDoc->OnSaveDocument(NULL));
    // The document still names the same file after the saves.
    EXPECT_EQ(std::string(m_pDoc->GetPathName()), ini);
}
