// The INTERFACE CONFIGURATION section.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/ipx/ipxrecords.h"

#include <string>
#include <tuple>

using namespace listingtest;
using testkit::Add;

namespace
{
// Fixture for the interface listing tests. Each case builds its own image, so records from one
// case never reach the next, and each TEST_P runs once per byte order.
class InterfacesListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds one interface record. Its position among the CIFRECRecord records is the interface
    // number that other records name, as the tests below rely on. The second CSR is the first plus
    // 0x100, or 0 when the first is 0; for 0xFFFFFFFF the unsigned sum wraps to 0xFF.
    void AddInterface(CSRAMFile& image, short type, DWORD csr = 0, short datalink = 0)
    {
        Add<CIFRECRecord>(image,
                          [&](CIFRECRecord& r)
                          {
                              r.set_hdw_type(type);
                              r.set_hdw_csr(csr);
                              r.set_hdw_csr2(csr == 0 ? 0 : csr + 0x100);
                              r.set_hdw_int(5);
                              r.set_hdw_int2(255);
                              r.set_hdw_dlink(datalink);
                          });
    }
    // Adds an Ethernet record for the interface with the given number. Media and version choose
    // the row texts tabled in EthernetMediaAndEncapsulations.
    void AddEthernet(CSRAMFile& image, short number, WORD media, WORD version)
    {
        Add<CIFETHRecord>(image,
                          [&](CIFETHRecord& r)
                          {
                              r.set_eth_ifc(number);
                              r.set_media(media);
                              r.set_version(version);
                          });
    }
    // Adds an IPX interface record holding only its encapsulation code. The FDDI test below shows
    // that listing reads only the first such record.
    void AddIPX(CSRAMFile& image, WORD encapsulation)
    {
        Add<CIPXINTRecord>(image, [&](CIPXINTRecord& r) { r.set_xpi_encaps(encapsulation); });
    }
    // Runs writer on the image RoundTrip returns, not on the one built, so the text shows the
    // records after they have passed through RoundTrip.
    std::string Of(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*))
    {
        auto read = RoundTrip(image);
        return Section(*read, writer);
    }
};
} // namespace

// Even with no records the section has a fixed layout, held in the golden file.
TEST_P(InterfacesListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListInterfaces), "interfaces_empty.txt");
}

// Mixes matched and mismatched records: a second Ethernet record for interface 0, one naming a
// serial interface, interfaces lacking their own records, and a datalink of -1. The golden file
// fixes how each is listed.
TEST_P(InterfacesListing, Populated)
{
    auto image = MakeImage(GetParam());
    AddInterface(*image, 56, 0x0FE00000, 0); // Ethernet, IPX ETHERNET_II
    AddInterface(*image, 57, 0xFFFFFFFF, 1); // token ring, 16 Mbit unshielded
    AddInterface(*image, 66, 0x10, 2);       // Ethernet, no IPX record
    AddInterface(*image, 7, 0x20, 7);        // token ring without its record
    AddInterface(*image, 64, 0x30, 9);       // V.25bis, unknown datalink
    AddInterface(*image, 80, 0, -1);         // virtual circuit
    AddInterface(*image, 34, 0, 3);          // serial
    AddEthernet(*image, 0, 3, 8);
    AddEthernet(*image, 2, 9, 1);
    AddEthernet(*image, 0, 1, 0); // a second record for interface 0: not shown
    AddEthernet(*image, 6, 2, 0); // names a serial interface: not shown
    // Two token-ring records with different sizes, the second also with flags 3, so the golden
    // text shows which value lands in which row.
    Add<CIFTKRRecord>(*image, [](CIFTKRRecord& r) { r.set_tkr_size(2052); });
    Add<CIFTKRRecord>(*image,
                      [](CIFTKRRecord& r)
                      {
                          r.set_tkr_size(4472);
                          r.set_tkr_flags(3);
                      });
    // Code 1 lists as ETHERNET_II and 23 as TOKEN-RING_SNAP LSB, per the encapsulation tables
    // below.
    AddIPX(*image, 1);
    AddIPX(*image, 23);
    // The times are scaled on listing: T_REQ 100000 × 80 shows as 8.000000 and TMAX 2062500 × 80
    // as 165.000000, as the checks at the end confirm. One LER cutoff is the largest DWORD.
    Add<CZLT_FDDI_IFCRecord>(*image,
                             [](CZLT_FDDI_IFCRecord& r)
                             {
                                 r.set_apple_i(1);
                                 r.set_t_req(100000);
                                 r.set_tvx(32768);
                                 r.set_tmax_lower(2062500);
                                 r.set_ring_purger(2);
                                 r.set_status_rep_pol(0);
                                 r.set_ler_cutoff(7, 0);
                                 r.set_ler_cutoff(4294967295u, 1);
                                 r.set_ler_alarm(9, 0);
                                 r.set_ler_alarm(10, 1);
                             });
    const std::string text = Of(*image, &CConfigListing::ListInterfaces);
    ExpectGolden(text, "interfaces_populated.txt");
    // The CSR prints in upper-case hex without leading zeros: 0x0FE00000 gives FE00000, and
    // 0xFFFFFFFF prints whole.
    EXPECT_NE(std::string::npos, text.find("CSR Address 1                 = FE00000\n"));
    EXPECT_NE(std::string::npos, text.find("CSR Address 1                 = FFFFFFFF\n"));
    // 100000 × 80 = 8000000, shown divided by one million to six places.
    EXPECT_NE(std::string::npos, text.find("Corvane T_REQ                 = 8.000000\n"));
    EXPECT_NE(std::string::npos, text.find("TMAX Lower Bound              = 165.000000\n"));
}

// With no interface records, each of the three lists is only its own note, compared as the whole
// text.
TEST_P(InterfacesListing, NoInterfaces)
{
    auto image = MakeImage(GetParam());
    EXPECT_EQ("\n* No Interface Configured To\n  Display Ethernet Configuration.",
              Of(*image, &CConfigListing::ListEthernetInterfaces));
    EXPECT_EQ("\n* No Interfaces Have Been\n  Configured For This Router.",
              Of(*image, &CConfigListing::ListTokenRingInterfaces));
    EXPECT_EQ("\n* No Interface Configuration Found.", Of(*image, &CConfigListing::ListGeneralInterfaces));
}

// One serial interface changes both results. The Ethernet list gives a different note, and the
// token-ring list gives [NONE FOUND] instead of the note an image with no interfaces gets.
TEST_P(InterfacesListing, SerialLinesOnly)
{
    auto image = MakeImage(GetParam());
    AddInterface(*image, 34);
    EXPECT_EQ("\n* The Current Hardware Setup Does\n  Not Favour Ethernet Configuration.",
              Of(*image, &CConfigListing::ListEthernetInterfaces));
    EXPECT_EQ("\n\n[NONE FOUND]", Of(*image, &CConfigListing::ListTokenRingInterfaces));
}

// Interface 1 (type 66) has no Ethernet record, yet the text must end with its row, listed with
// the default media text and dashes.
TEST_P(InterfacesListing, EthernetWithoutAnyEthernetRecord)
{
    auto image = MakeImage(GetParam());
    AddInterface(*image, 34);
    AddInterface(*image, 66);
    const std::string text = Of(*image, &CConfigListing::ListEthernetInterfaces);
    const std::string tail = "1           Default Media Type\n"
                             "            is Hardware Dependent    -                   -";
    // rfind equal to size minus tail size means the tail sits exactly at the end.
    EXPECT_EQ(text.size() - tail.size(), text.rfind(tail));
}

// The only Ethernet record names interface 5, which does not exist. Interface 0 then gets no row:
// no media text such as AUI appears, and the text ends with the newline of its empty line.
TEST_P(InterfacesListing, EthernetInterfaceNoRecordNames)
{
    auto image = MakeImage(GetParam());
    AddInterface(*image, 56);
    AddEthernet(*image, 5, 1, 0);
    const std::string text = Of(*image, &CConfigListing::ListEthernetInterfaces);
    // The heading, its rule and the empty line, and nothing for interface 0.
    EXPECT_EQ(std::string::npos, text.find("AUI"));
    EXPECT_EQ(text.size() - 1, text.rfind("\n"));
}

// Reading the table: media 1 to 4 give the four named types, and 0 or 5 give Hardware Selectable.
// IPX 0 to 3 give the four Ethernet framings, and 9 or 0xFFFF give ETHERNET_802.3. Version 8 or
// 0xFFFF gives IEEE-802.3, while 0 or 2 gives ETHER.
TEST_P(InterfacesListing, EthernetMediaAndEncapsulations)
{
    const struct
    {
        WORD media;
        WORD ipx;
        WORD version;
        const char* row;
    } cases[] = {
        {1, 0, 0, "0           AUI (10BASE5)            ETHERNET_802.3      ETHER"},
        {2, 1, 8, "0           BNC (10BASE2)            ETHERNET_II         IEEE-802.3"},
        {3, 2, 2, "0           RJ45 (10BASET)           ETHERNET_8022       ETHER"},
        {4, 3, 0xFFFF, "0           AUTO-CONFIG              ETHERNET_SNAP       IEEE-802.3"},
        {0, 9, 0, "0           Hardware Selectable      ETHERNET_802.3      ETHER"},
        {5, 0xFFFF, 0, "0           Hardware Selectable      ETHERNET_802.3      ETHER"},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddInterface(*image, 56);
        AddEthernet(*image, 0, c.media, c.version);
        AddIPX(*image, c.ipx);
        const std::string text = Of(*image, &CConfigListing::ListEthernetInterfaces);
        // The row and its empty line end the text.
        const std::string row = std::string("\n") + c.row + "\n";
        // The row plus the newlines around it must be the very end of the text.
        EXPECT_EQ(text.size() - row.size(), text.rfind(row)) << c.row;
    }
}

// Codes 6 and 14 list alike, as do 7 and 15. 22 and 23 are the LSB texts, and the unknown 9 and 0
// give the padded TOKEN_RING text.
TEST_P(InterfacesListing, TokenRingEncapsulations)
{
    for (const auto& [encapsulation, shown] : {std::pair<WORD, const char*>{6, "TOKEN-RING MSB"},
                                               {14, "TOKEN-RING MSB"},
                                               {7, "TOKEN-RING_SNAP MSB"},
                                               {15, "TOKEN-RING_SNAP MSB"},
                                               {22, "TOKEN-RING LSB"},
                                               {23, "TOKEN-RING_SNAP LSB"},
                                               {9, "TOKEN_RING     MSB"},
                                               {0, "TOKEN_RING     MSB"}})
    {
        auto image = MakeImage(GetParam());
        AddInterface(*image, 7);
        AddIPX(*image, encapsulation);
        const std::string text = Of(*image, &CConfigListing::ListTokenRingInterfaces);
        EXPECT_NE(std::string::npos, text.find(std::string("NetWare IPX Encapsualtion  = ") + shown + "\n"))
            << encapsulation;
    }
}

// With no FDDI record the times print unscaled (T_REQ 100000, not 8.000000). The ring purger reads
// OFF but the status report policy ON, each LER value is 8, and the text has no final newline.
TEST_P(InterfacesListing, FDDIDefaults)
{
    auto image = MakeImage(GetParam());
    EXPECT_EQ("Apple Type                    = INTEROPERABLE\n"
              "IPX Encapsulation             = No IPX Configuration Found\n"
              "Corvane T_REQ                 = 100000\n"
              "Corvane TVX                   = 32768\n"
              "TMAX Lower Bound              = 2062500\n"
              "Ring Purger State             = OFF\n"
              "Status Report Policy          = ON\n"
              "LER Cutoff A is               = 8\n"
              "LER Cutoff B is               = 8\n"
              "LER Alarm A is                = 8\n"
              "LER Alarm B is                = 8",
              Of(*image, &CConfigListing::ListFDDIInterface));
}

// The case's record comes first and a code-4 record second. Each expectation follows the first
// record alone, so the second is not consulted. Codes 0 and 1 give the padded FDDI_SNAP text.
TEST_P(InterfacesListing, FDDIEncapsulationOfTheFirstIPXRecord)
{
    for (const auto& [encapsulation, shown] : {std::pair<WORD, const char*>{4, "FDDI"},
                                               {5, "FDDI_SNAP"},
                                               {0, "FDDI_SNAP      "},
                                               {1, "FDDI_SNAP      "}})
    {
        auto image = MakeImage(GetParam());
        AddIPX(*image, encapsulation);
        AddIPX(*image, 4);
        const std::string text = Of(*image, &CConfigListing::ListFDDIIPXEncapsulation);
        EXPECT_EQ(std::string("IPX Encapsulation             = ") + shown, text) << encapsulation;
    }
}

// Expected texts are value × factor divided by one million, to six places: 32768 × 80 = 2621440
// gives 2.621440. 53687092 × 80 = 4294967360 is just over 2^32, so the product must not wrap at 32
// bits.
TEST(FDDITime, Texts)
{
    const struct
    {
        DWORD value;
        DWORD factor;
        const char* text;
    } cases[] = {
        {100000, 80, "8.000000"},
        {32768, 80, "2.621440"},
        {2062500, 80, "165.000000"},
        {0, 80, "0.000000"},
        {1, 1, "0.000001"},
        // Products beyond 32 bits keep every digit.
        {53687092, 80, "4294.967360"},
        {0xFFFFFFFFu, 80, "343597.383600"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, "18446744065119.617025"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.text), std::string(CConfigListing::FormatFDDITime(c.value, c.factor)))
            << c.value;
}

// For both switches only the value 1 lists as ON. 0, 2 and values with the top bit set all read
// OFF.
TEST_P(InterfacesListing, FDDISwitches)
{
    for (const auto& [purger, policy, shownPurger, shownPolicy] :
         {std::tuple<DWORD, DWORD, const char*, const char*>{1, 1, "ON", "ON"},
          {2, 0, "OFF", "OFF"},
          {0, 2, "OFF", "OFF"},
          {0x80000001u, 0xFFFFFFFFu, "OFF", "OFF"}})
    {
        auto image = MakeImage(GetParam());
        Add<CZLT_FDDI_IFCRecord>(*image,
                                 [&](CZLT_FDDI_IFCRecord& r)
                                 {
                                     r.set_ring_purger(purger);
                                     r.set_status_rep_pol(policy);
                                 });
        auto read = RoundTrip(*image);
        EXPECT_EQ(std::string("Ring Purger State             = ") + shownPurger,
                  Section(*read, &CConfigListing::ListFDDIRingPurger));
        EXPECT_EQ(std::string("Status Report Policy          = ") + shownPolicy,
                  Section(*read, &CConfigListing::ListFDDIStatusReportPolicy));
    }
}

// Runs every TEST_P here for Model::Big and Model::Little, naming them Big and Little.
INSTANTIATE_TEST_SUITE_P(Models, InterfacesListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
