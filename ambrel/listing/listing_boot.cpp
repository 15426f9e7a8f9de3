// The BOOT section: boot interface addresses, load files, BOOTP interfaces and
// dump settings of block 4.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/boot/bootrecords.h"

using listing::Cell;
using listing::Columns;

namespace
{
// Each entry pairs a numeric text id with its text, and the ids here are those that the LoadText
// calls of this section ask for: 1506 to 1523 give the titles, column headings and empty-table
// notes, and 1112 and 1435 give the IP Addresses and Seconds headings.
const CListingStringTable kBootStrings{
    {1112, "IP Addresses"},
    {1435, "Seconds"},
    {1506, "BOOT Configuration"},
    {1507, "Boot Interface Address"},
    {1508, "* No Newer Boot Addresses"},
    {1509, "  Configured."},
    {1510, "Interface Number"},
    {1511, "IP Address Mask"},
    {1512, "Boot File Configuration"},
    {1513, "BOOTP Interfaces"},
    {1514, "* No BOOTP Interfaces Configured."},
    {1515, "BOOTP Interface"},
    {1516, "* No BOOTP File(s) Configured."},
    {1517, "Filename"},
    {1518, "Gateway"},
    {1519, "Timeout"},
    {1520, "Dump File(s) Configuration"},
    {1521, "* No Dump Files Configured."},
    {1522, "Dumping is "},
    {1523, "Unique Naming is"},
};

// The table of load files (4/3) or dump files (4/5); both records share one layout.
template <class FileRecord> void ListFileTable(CConfigListing& out, CSRAMFile* image, UINT note)
{
    // An image holding no record of this key prints only the note, such as id 1516 for load files,
    // with no heading and no blank lines around it.
    if (listing::Count<FileRecord>(image) == 0)
    {
        out.AddLine(CConfigListing::LoadText(note));
        return;
    }
    out.AddBlankLines(2);
    // Each cell is padded to the column given with it, and the last cell has no column, so it runs
    // to the end of the line.
    out.AddLine(Columns({{CConfigListing::LoadText(1171), 7},
                         {CConfigListing::LoadText(1517), 35},
                         {CConfigListing::LoadText(1519), 44},
                         {CConfigListing::LoadText(1112), 60},
                         {CConfigListing::LoadText(1518)}}));
    // This second heading line starts "Seconds" at column 35, where the Timeout heading starts
    // once Filename is padded to 35.
    out.AddLine(CString(' ', 35) + CConfigListing::LoadText(1435));
    // Each pair gives a run of dashes and then the spaces after it. The running sums 5+2=7,
    // 7+28=35, 35+9=44 and 44+16=60 end at the same columns as the heading cells.
    out.AddLine(listing::Underline({{5, 2}, {27, 1}, {8, 1}, {15, 1}, {15, 0}}));
    out.AddBlankLines(1);
    // The first column shows the record's own instance number, not its position in the table. The
    // filename goes through Printable and the timeout is printed as a signed value.
    listing::ForEach<FileRecord>(image,
                                 [&](UINT instance, const FileRecord& file)
                                 {
                                     out.AddLine(Columns({{listing::Unsigned(instance), 7},
                                                          {listing::Printable(file.get_filename()), 35},
                                                          {listing::Signed(file.get_fil_tmo()), 44},
                                                          {file.get_fil_hst().GetIPAddress(), 60},
                                                          {file.get_fil_gw().GetIPAddress()}}));
                                     out.AddBlankLines(1);
                                 });
}

// A flag record of block 4 (instance 1): on when it exists with a non-zero byte.
template <class FlagRecord> bool IsFlagOn(CSRAMFile* image)
{
    // Only instance 1 is read, and a missing record counts as off, the same as a zero byte.
    const FlagRecord* flag = listing::Find<FlagRecord>(image, 1);
    return flag != NULL && flag->get_bol_val() != 0;
}
} // namespace

void CConfigListing::ListBoot(CSRAMFile* image)
{
    // The four subsections always appear in this order. Each one prints its own empty note, so a
    // title is never left without a body.
    AddBoxedTitle(LoadText(1506));
    AddSubTitle(LoadText(1507));
    ListBootAddresses(image);
    AddBlankLines(2);
    AddSubTitle(LoadText(1512));
    ListBootFiles(image);
    AddSubTitle(LoadText(1513));
    ListBootpInterfaces(image);
    AddSubTitle(LoadText(1520));
    ListDumpFiles(image);
    AddBlankLines(3);
}

void CConfigListing::ListBootAddresses(CSRAMFile* image)
{
    // With no boot address records, the two-line note replaces the whole table.
    if (listing::Count<CBTADDRRecord>(image) == 0)
    {
        AddLine(LoadText(1508));
        AddLine(LoadText(1509));
        return;
    }
    AddBlankLines(2);
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1510), 28}, {LoadText(1112), 50}, {LoadText(1511)}}));
    AddLine(listing::Underline({{8, 2}, {16, 2}, {18, 2}, {18, 2}}));
    AddBlankLines(1);
    listing::ForEach<CBTADDRRecord>(image,
                                    [&](UINT instance, const CBTADDRRecord& address)
                                    {
                                        // The interface number is printed signed, and the address
                                        // and the mask are both formatted by GetIPAddress.
                                        AddLine(Columns({{listing::Unsigned(instance), 10},
                                                         {listing::Signed(address.get_add_no()), 28},
                                                         {address.get_add_ip().GetIPAddress(), 50},
                                                         {address.get_add_msk().GetIPAddress()}}));
                                        AddBlankLines(1);
                                    });
}

void CConfigListing::ListBootFiles(CSRAMFile* image)
{
    // Load files use the same table layout as dump files, with note 1516 when there are none.
    ListFileTable<CBTFILERecord>(*this, image, 1516);
}

void CConfigListing::ListBootpInterfaces(CSRAMFile* image)
{
    // Unlike the other tables of this section, this one adds no blank lines before its heading.
    if (listing::Count<CBTBPDEVRecord>(image) == 0)
    {
        AddLine(LoadText(1514));
        return;
    }
    AddLine(Columns({{LoadText(1171), 10}, {LoadText(1515)}}));
    AddLine(listing::Underline({{8, 2}, {17, 0}}));
    AddBlankLines(1);
    listing::ForEach<CBTBPDEVRecord>(
        image,
        [&](UINT instance, const CBTBPDEVRecord& device)
        {
            AddLine(Columns({{listing::Unsigned(instance), 10}, {listing::Signed(device.get_ino())}}));
            AddBlankLines(1);
        });
}

void CConfigListing::ListDumpFiles(CSRAMFile* image)
{
    // Each flag line pads its label to 20, adds the separator text 1133, and then the enabled or
    // disabled wording for the flag. A flag that has no record reads as off.
    AddLine(Columns(
        {{LoadText(1522), 20}, {LoadText(1133)}, {listing::EnabledText(IsFlagOn<CBTDUMPRecord>(image))}}));
    AddLine(Columns(
        {{LoadText(1523), 20}, {LoadText(1133)}, {listing::EnabledText(IsFlagOn<CBTUNIQRecord>(image))}}));
    AddBlankLines(3);
    // The dump file table follows three blank lines and is printed whatever the two flags say.
    ListFileTable<CBTDFILERecord>(*this, image, 1521);
}
