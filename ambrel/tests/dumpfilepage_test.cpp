// The Dump/Boot Files page of the System sheet, in a sheet of its own.
#include "ambrel/system/dumpfiledoc.h"
#include "ambrel/system/dumpfilepage.h"
#include "ambrel/tests/systemsheettest.h"

using systemtest::CFakePlugHole;
using systemtest::SystemSheetTest;

namespace
{
using Texts = std::vector<std::string>;

// Reads the list box's current selection with LB_GETCURSEL, where -1 means nothing is selected.
int Selection(const CWnd& page)
{
    return static_cast<int>(ui::driver::FindControl(page, IDC_DUMP_LIST)->SendMessage(LB_GETCURSEL));
}

// Returns a new entry with only its name, dump flag and file name set, while every other field
// keeps its default.
CBootFileInfo* MakeFile(const char* name, BOOL bDump, const char* fileName = "core.bin")
{
    auto* pFile = new CBootFileInfo;
    pFile->m_strName = name;
    pFile->m_bIsDumpFile = bDump;
    pFile->m_strFileName = fileName;
    return pFile;
}
} // namespace

TEST_F(SystemSheetTest, DumpFilesNameCharacters)
{
    // The permitted characters come back as one comma-separated string. Only its head, one stretch
    // in the middle and its tail are checked.
    const CString set = DumpFile::NameCharacters();
    EXPECT_EQ(set.Left(6), "A,B,C,");
    EXPECT_NE(set.Find("Y,Za,b"), -1);
    const CString tail = "x,y,z-,_,0,1,2,3,4,5,6,7,8,9,:,\\,/,.,\"";
    EXPECT_EQ(set.Right(tail.GetLength()), tail);
}

TEST_F(SystemSheetTest, DumpFilesLimitsAndTheEnableSwitch)
{
    // One LAN plug hole gives the page an interface to list.
    AddPlugHole();
    DumpFile page(&doc);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 Click(page, IDC_DUMP_ADD_DUMP); // disabled while dumping is off
                 EXPECT_TRUE(Items(page, IDC_DUMP_LIST).empty());
                 Click(page, IDC_DUMP_ENABLED);
                 // Nine clicks on Add Dump leave eight entries, and the ninth click also greys out
                 // the button.
                 for (int i = 0; i < 9; ++i)
                     Click(page, IDC_DUMP_ADD_DUMP);
                 EXPECT_EQ(Items(page, IDC_DUMP_LIST).size(), 8U);
                 EXPECT_FALSE(Enabled(page, IDC_DUMP_ADD_DUMP));
                 EXPECT_TRUE(Enabled(page, IDC_DUMP_ADD_BOOT));
                 // Boot entries stop at sixteen, so 8 dump entries plus 16 boot entries make 24
                 // after 17 clicks.
                 for (int i = 0; i < 17; ++i)
                     Click(page, IDC_DUMP_ADD_BOOT);
                 EXPECT_EQ(Items(page, IDC_DUMP_LIST).size(), 24U);
                 EXPECT_FALSE(Enabled(page, IDC_DUMP_ADD_BOOT));
                 // The last added entry stays selected, so its fields show: the type, an
                 // auto-numbered name and the default timeout of 10.
                 EXPECT_EQ(Text(page, IDC_DUMP_FILE_TYPE), "Boot File");
                 EXPECT_EQ(Text(page, IDC_DUMP_NAME), "BootAddress16");
                 EXPECT_EQ(Text(page, IDC_DUMP_TIMEOUT), "10");
                 // Cancel discards every added entry, which the zero count below confirms.
                 Click(sheet, IDCANCEL);
             });
    EXPECT_EQ(doc.m_pDumpFiles->m_Files.GetSize(), 0);

    // Add Dump and Add Boot add nothing while "Enable Dumping" is clear.
    doc.m_pDumpFiles->AddFile(MakeFile("kept", TRUE));
    DumpFile off(&doc);
    RunPages({&off},
             [&](CTabDlg& sheet)
             {
                 // Sending BN_CLICKED directly reaches the handler even though the button is
                 // disabled. This tests the handler's own check on the dumping switch.
                 off.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DUMP_ADD_BOOT, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(off.GetDlgItem(IDC_DUMP_ADD_BOOT)->m_hWnd));
                 EXPECT_EQ(Items(off, IDC_DUMP_LIST), Texts{"kept"});
                 Click(sheet, IDOK);
             });
    // OK keeps the entry that was already in the document.
    EXPECT_EQ(doc.m_pDumpFiles->m_Files.GetSize(), 1);
}

TEST_F(SystemSheetTest, DumpFilesDeleteSelectsTheNeighbour)
{
    // Each case adds entries named DumpAddress1 to n, then deletes the entry at index deleted. It
    // records the names left, the selection index and the name shown. For example, deleting index
    // 2 of 3 removes the last entry, so the selection moves back to index 1, DumpAddress2.
    const struct
    {
        int entries;
        int deleted;
        Texts left;
        int selected;
        const char* shownName;
    } cases[] = {
        {3, 0, {"DumpAddress2", "DumpAddress3"}, 1, "DumpAddress3"},
        {3, 2, {"DumpAddress1", "DumpAddress2"}, 1, "DumpAddress2"},
        {3, 1, {"DumpAddress1", "DumpAddress3"}, 0, "DumpAddress1"},
        {2, 0, {"DumpAddress2"}, 0, "DumpAddress2"},
        {1, 0, {}, -1, ""},
    };
    AddPlugHole();
    // Dumping is switched on before the page opens, so the add buttons start enabled.
    doc.m_pDumpFiles->m_bDumpingEnabled = TRUE;
    for (const auto& c : cases)
    {
        // Each case gets a fresh page, and Cancel leaves the document unchanged for the next case.
        DumpFile page(&doc);
        RunPages({&page},
                 [&](CTabDlg& sheet)
                 {
                     for (int i = 0; i < c.entries; ++i)
                         Click(page, IDC_DUMP_ADD_DUMP);
                     Select(page, IDC_DUMP_LIST, c.deleted);
                     Click(page, IDC_DUMP_DELETE);
                     EXPECT_EQ(Items(page, IDC_DUMP_LIST), c.left) << c.entries << "/" << c.deleted;
                     EXPECT_EQ(Selection(page), c.selected) << c.entries << "/" << c.deleted;
                     EXPECT_EQ(Text(page, IDC_DUMP_NAME), c.shownName) << c.entries << "/" << c.deleted;
                     // With nothing left, the detail fields are blanked instead of keeping the
                     // deleted entry's text.
                     if (c.left.empty())
                     {
                         EXPECT_EQ(Text(page, IDC_DUMP_FILE_TYPE), "");
                         EXPECT_EQ(Text(page, IDC_DUMP_FILE_NAME), "");
                     }
                     Click(sheet, IDCANCEL);
                 });
    }
}

TEST_F(SystemSheetTest, DumpFilesNamesMustBeGivenAndUnique)
{
    AddPlugHole();
    doc.m_pDumpFiles->m_bDumpingEnabled = TRUE;
    // There is one dump entry and one boot entry, so the second shows as a Boot File.
    doc.m_pDumpFiles->AddFile(MakeFile("first", TRUE));
    doc.m_pDumpFiles->AddFile(MakeFile("second", FALSE));
    DumpFile page(&doc);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 Select(page, IDC_DUMP_LIST, 1);
                 EXPECT_EQ(Text(page, IDC_DUMP_FILE_TYPE), "Boot File");
                 Focus(page, IDC_DUMP_NAME);
                 // A duplicate name renames the list item at once. Leaving the field is refused,
                 // though, and focus is returned to the name.
                 Type(page, IDC_DUMP_NAME, "first");
                 EXPECT_EQ(Items(page, IDC_DUMP_LIST), (Texts{"first", "first"}));
                 Focus(page, IDC_DUMP_FILE_NAME);
                 EXPECT_TRUE(HasFocus(page, IDC_DUMP_NAME));
                 // An empty name is refused in the same way.
                 Type(page, IDC_DUMP_NAME, "");
                 Focus(page, IDC_DUMP_FILE_NAME);
                 EXPECT_TRUE(HasFocus(page, IDC_DUMP_NAME));
                 Type(page, IDC_DUMP_NAME, "");
                 // The keys are sent one at a time, so the name field's character filter sees each
                 // of them.
                 ui::driver::TypeKeys(Control(page, IDC_DUMP_NAME), "bo*o t");
                 EXPECT_EQ(Text(page, IDC_DUMP_NAME), "boot"); // '*' and the blank are refused
                 Focus(page, IDC_DUMP_FILE_NAME);
                 Type(page, IDC_DUMP_FILE_NAME, "router.img");
                 Focus(page, IDC_DUMP_TIMEOUT);
                 Type(page, IDC_DUMP_TIMEOUT, "30");
                 Focus(page, IDC_DUMP_NAME);
                 Screenshot(sheet, "dump_files");
                 Click(sheet, IDOK);
             });
    // Each refusal showed one message, in order: the duplicate first, then the empty name.
    EXPECT_EQ(Messages(), (Texts{"Name already exists\nChange its name or delete it",
                                 "Please enter a unique name for the Address."}));
    ASSERT_EQ(doc.m_pDumpFiles->m_Files.GetSize(), 2);
    const CBootFileInfo* pBoot = doc.m_pDumpFiles->GetFile(1);
    EXPECT_EQ(pBoot->m_strName, "boot");
    EXPECT_EQ(pBoot->m_strFileName, "router.img");
    // The timeout typed as text is stored as a number.
    EXPECT_EQ(pBoot->m_dwTftpTimeout, 30U);
    EXPECT_FALSE(pBoot->m_bIsDumpFile);
}

TEST_F(SystemSheetTest, DumpFilesClassMasksForInterfaceAddresses)
{
    AddPlugHole();
    const struct
    {
        const char* address;
        const char* mask;
    } cases[] = {
        {"10.1.2.3", "255.0.0.0"},
        {"150.1.2.3", "255.255.0.0"},
        {"200.1.2.3", "255.255.255.0"},
    };
    for (const auto& c : cases)
    {
        // Each case starts with no stored interface entry, so exactly one is saved.
        doc.m_pDumpFiles->RemoveAllInterfaceAddresses();
        DumpFile page(&doc);
        RunPages({&page},
                 [&](CTabDlg& sheet)
                 {
                     EXPECT_EQ(Items(page, IDC_DUMP_INTERFACE), Texts{"Ethernet/0"});
                     // Address editing stays off until the interface's enable box is ticked.
                     EXPECT_FALSE(ui::driver::IsEnabled(page.m_AddressEdit));
                     Click(page, IDC_DUMP_INTERFACE_ENABLED);
                     // The mask is cleared so that the page has to fill it when focus leaves the
                     // address.
                     page.m_MaskEdit.SetWindowText("");
                     TypeAddress(page.m_AddressEdit, c.address);
                     // Moving focus away from the address triggers the mask fill.
                     Focus(page, IDC_DUMP_UNIQUE);
                     EXPECT_EQ(ui::driver::WindowText(page.m_MaskEdit), c.mask) << c.address;
                     Click(sheet, IDOK);
                 });
        ASSERT_EQ(doc.m_pDumpFiles->m_InterfaceAddresses.GetSize(), 1);
        const CBootInterfaceAddress* pEntry = doc.m_pDumpFiles->GetInterfaceAddress(0);
        EXPECT_TRUE(pEntry->m_bDumpingEnabled);
        EXPECT_EQ(pEntry->m_AddressMask.GetIPAddress().GetIPAddress(), c.address);
        EXPECT_EQ(pEntry->m_AddressMask.GetIPMask().GetIPAddress(), c.mask);
    }
}

TEST_F(SystemSheetTest, DumpFilesInterfaceTakesItsChannelAddress)
{
    CFakePlugHole* pLan = AddPlugHole();
    auto* pChannel = new CIPChannel;
    pChannel->m_AddressMask = CIPAddressMask(CString("192.168.4.1"), CString("255.255.255.0"));
    // The channel gives the plug hole an address. Ticking the interface copies that address and
    // its mask into the edits.
    pLan->Bundle().Channels().Add(pChannel);
    DumpFile page(&doc);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 Click(page, IDC_DUMP_INTERFACE_ENABLED);
                 EXPECT_EQ(ui::driver::WindowText(page.m_AddressEdit), "192.168.4.1");
                 EXPECT_EQ(ui::driver::WindowText(page.m_MaskEdit), "255.255.255.0");
                 Click(sheet, IDOK);
             });
    EXPECT_EQ(doc.m_pDumpFiles->GetInterfaceAddress(0)->m_AddressMask.GetIPAddress().GetIPAddress(),
              "192.168.4.1");
}

TEST_F(SystemSheetTest, DumpFilesKeepOnlyTopLevelLanInterfaces)
{
    AddPlugHole();                      // 0: LAN
    AddPlugHole()->m_bLAN = FALSE;      // 1: serial
    AddPlugHole()->m_bTopLevel = FALSE; // 2: a LAN below another interface
    AddPlugHole();                      // 3: LAN
    // Stored entries exist for a serial interface and a LAN interface, but only the entry for
    // interface 3 is listed.
    for (DWORD number : {1U, 3U})
    {
        auto* pEntry = new CBootInterfaceAddress;
        pEntry->m_dwInterfaceNumber = number;
        pEntry->m_bDumpingEnabled = TRUE;
        pEntry->m_AddressMask = CIPAddressMask(CString("10.0.0.9"), CString("255.0.0.0"));
        doc.m_pDumpFiles->AddInterfaceAddress(pEntry);
    }
    DumpFile page(&doc);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 // Only top-level LAN plug holes appear, named by their index.
                 EXPECT_EQ(Items(page, IDC_DUMP_INTERFACE), (Texts{"Ethernet/0", "Ethernet/3"}));
                 Select(page, IDC_DUMP_INTERFACE, 1);
                 EXPECT_TRUE(IsChecked(page, IDC_DUMP_INTERFACE_ENABLED));
                 EXPECT_EQ(ui::driver::WindowText(page.m_AddressEdit), "10.0.0.9");
                 Click(sheet, IDOK);
             });
    // Saving rebuilds the list with one entry per listed interface. Interface 0 is added with
    // dumping off, interface 1's entry is dropped and interface 3 keeps its values.
    ASSERT_EQ(doc.m_pDumpFiles->m_InterfaceAddresses.GetSize(), 2);
    EXPECT_EQ(doc.m_pDumpFiles->GetInterfaceAddress(0)->m_dwInterfaceNumber, 0U);
    EXPECT_FALSE(doc.m_pDumpFiles->GetInterfaceAddress(0)->m_bDumpingEnabled);
    EXPECT_EQ(doc.m_pDumpFiles->GetInterfaceAddress(1)->m_dwInterfaceNumber, 3U);
    EXPECT_TRUE(doc.m_pDumpFiles->GetInterfaceAddress(1)->m_bDumpingEnabled);
}

TEST_F(SystemSheetTest, DumpFilesWithoutLanInterfaces)
{
    AddPlugHole()->m_bLAN = FALSE;
    DumpFile page(&doc);
    RunPages({&page},
             [&](CTabDlg& sheet)
             {
                 EXPECT_TRUE(Items(page, IDC_DUMP_INTERFACE).empty());
                 // The address edit shows an empty dotted address.
                 EXPECT_EQ(ui::driver::WindowText(page.m_AddressEdit), "...");
                 Click(sheet, IDOK);
             });
    // With no LAN interface, no interface entry is saved.
    EXPECT_EQ(doc.m_pDumpFiles->m_InterfaceAddresses.GetSize(), 0);
}

TEST_F(SystemSheetTest, DumpFilesPageNeverOpenedKeepsTheEntries)
{
    AddPlugHole();
    doc.m_pDumpFiles->m_bDumpingEnabled = TRUE;
    doc.m_pDumpFiles->AddFile(MakeFile("kept", TRUE));
    // Presses OK on the whole editor without ever showing this page.
    RunEditor([&](CPropertySheet& sheet) { Click(sheet, IDOK); });
    ASSERT_EQ(doc.m_pDumpFiles->m_Files.GetSize(), 1);
    EXPECT_EQ(doc.m_pDumpFiles->GetFile(0)->m_strName, "kept");
    EXPECT_TRUE(doc.m_pDumpFiles->m_bDumpingEnabled);
    // An interface entry appears for the single LAN even though the page never opened. The file
    // entries and the dumping switch are kept.
    EXPECT_EQ(doc.m_pDumpFiles->m_InterfaceAddresses.GetSize(), 1);
}
