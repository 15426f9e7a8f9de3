// The SERIAL LINE CONFIGURATION section: serial lines, SDLC relay and frame relay.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/wan/framerelayrecords.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

using namespace listingtest;
using testkit::Add;

namespace
{
class SerialListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds one interface record whose hardware type is `type`. Interfaces are numbered in the
    // order they are added, starting at 0, as the comments in Populated show. Serial line, frame
    // relay and PVC records refer to that number through their net field.
    void AddInterface(CSRAMFile& image, short type)
    {
        Add<CIFRECRecord>(image, [&](CIFRECRecord& r) { r.set_hdw_type(type); });
    }
    // Returns the added record, so a test can set more fields on it. `options` is the word that
    // PseudoEthernetIpxEncapsulation varies to pick the IPX encapsulation line.
    CSLBRGRecord& AddSerialLine(CSRAMFile& image, BYTE net, WORD options = 0)
    {
        return Add<CSLBRGRecord>(image,
                                 [&](CSLBRGRecord& r)
                                 {
                                     r.set_sl_netn(net);
                                     r.set_sl_opts(options);
                                 });
    }
    // `rate` is what the listing prints as the Line Access Rate. `adjustment` multiplies a PVC's
    // CIR into its Size, as PvcSizeFromCirAndAdjustment checks.
    CFRBLKRecord& AddFrameRelay(CSRAMFile& image, BYTE net, DWORD rate = 0, WORD adjustment = 0)
    {
        return Add<CFRBLKRecord>(image,
                                 [&](CFRBLKRecord& r)
                                 {
                                     r.set_fr_netn(net);
                                     r.set_fr_lrate(rate);
                                     r.set_fr_ciradj(adjustment);
                                 });
    }
    void AddPVC(CSRAMFile& image, BYTE net, WORD dlci, WORD attributes, DWORD cir, DWORD burst, DWORD excess)
    {
        Add<CFRPVCRecord>(image,
                          [&](CFRPVCRecord& r)
                          {
                              r.set_fr_netn(net);
                              r.set_fr_dlci(dlci);
                              r.set_fr_atrb(attributes);
                              r.set_fr_cir(cir);
                              r.set_fr_burst(burst);
                              r.set_fr_excess(excess);
                          });
    }
    void AddName(CSRAMFile& image, WORD dlci, const char* name)
    {
        Add<CFRNAMRecord>(image,
                          [&](CFRNAMRecord& r)
                          {
                              r.set_fr_dlci(dlci);
                              r.set_fr_name(name);
                          });
    }
    // Writes the address one byte at a time from position 0 upward, so the list's length is the
    // address length. Taking ints lets tests mix numbers and character literals; each value is cut
    // to a BYTE.
    void AddAddress(CSRAMFile& image, BYTE protocol, WORD dlci, std::initializer_list<int> bytes)
    {
        Add<CFRADDRecord>(image,
                          [&](CFRADDRecord& r)
                          {
                              r.set_fr_prot(protocol);
                              r.set_fr_dlci(dlci);
                              WORD k = 0;
                              for (int byte : bytes)
                                  r.set_fr_padd(static_cast<BYTE>(byte), k++);
                          });
    }
    void AddGroup(CSRAMFile& image, WORD number, WORD state)
    {
        Add<CSDLC_GCNFGRecord>(image,
                               [&](CSDLC_GCNFGRecord& r)
                               {
                                   r.set_group_num(number);
                                   r.set_group_state(state);
                               });
    }
    // A station joins a group by group number, so it can name a group that has no group record, as
    // in Populated. `ip` goes through testkit::IP before it is stored.
    void AddStation(CSRAMFile& image, WORD group, WORD options, WORD address, WORD net, const char* ip)
    {
        Add<CSDLC_PCNFGRecord>(image,
                               [&](CSDLC_PCNFGRecord& r)
                               {
                                   r.set_group_num(group);
                                   r.set_port_opts(options);
                                   r.set_sdlc_addr(address);
                                   r.set_inet_num(net);
                                   r.set_dst_ip_addr(testkit::IP(ip));
                               });
    }
};
} // namespace

// With no records at all, the whole serial section is checked against its golden file.
TEST_P(SerialListing, Empty)
{
    auto image = MakeImage(GetParam());
    ExpectGolden(RoundTripSection(*image, &CConfigListing::ListSerialLines), "serial_empty.txt");
}

// A type 56 interface with no serial line or frame relay record still gets a Line Access Rate line
// with the value 11.
TEST_P(SerialListing, InterfacesOnly)
{
    auto image = MakeImage(GetParam());
    AddInterface(*image, 56);
    const std::string text = RoundTripSection(*image, &CConfigListing::ListSerialLines);
    ExpectGolden(text, "serial_interfaces_only.txt");
    EXPECT_TRUE(Contains(text, "\nLine Access Rate (bps)           = 11\n"));
}

// Each record kind is mixed with edge cases: an unused interface type, lines on every interface,
// frame relay beyond the interfaces, duplicate names and unknown protocols. The asserted lines
// below pin the parts that are easiest to break.
TEST_P(SerialListing, Populated)
{
    auto image = MakeImage(GetParam());
    AddInterface(*image, 58); // 0: pseudo Ethernet with a cable type
    AddInterface(*image, 33); // 1: two frame relay records
    AddInterface(*image, 21); // 2: counted only
    AddInterface(*image, 7);  // 3: not a serial line
    // 0x0001 | 0x0004 | 0x0010 is 0x15, the case that PseudoEthernetIpxEncapsulation maps to
    // ETHERNET_8023; the check at 293 expects that.
    CSLBRGRecord& first = AddSerialLine(*image, 0, 0x0001 | 0x0004 | 0x0010);
    first.set_sl_mac(testkit::MAC("00-A0-C9-12-34-56"));
    first.set_sl_mtu(1500);
    // 0x12 in the second byte and 0x34 in the first give 0x1234 = 4660. On a type 58 interface
    // this is shown with the "extra flags" suffix (see 292).
    first.set_sl_slfcn1(0x34);
    first.set_sl_slfcn2(0x12);
    first.set_sl_clk(0);
    first.set_sl_cable(3);
    first.set_sl_spd(64000);
    CSLBRGRecord& second = AddSerialLine(*image, 1);
    second.set_sl_enc(1);
    second.set_sl_idl(1);
    second.set_sl_clk(2);
    second.set_sl_cable(3);
    // The largest 32-bit MTU is used so that the golden file covers the widest value.
    second.set_sl_mtu(4294967295u);
    second.set_sl_spd(2048000);
    AddSerialLine(*image, 2);
    AddSerialLine(*image, 3);
    // Interface 1 gets two frame relay blocks. Their rates, 1544000 and 64000, must appear as two
    // Line Access Rate lines in a row (294). This block's adjustment of 2 also sets the PVC size
    // at 296.
    CFRBLKRecord& lmi = AddFrameRelay(*image, 1, 1544000, 2);
    lmi.set_fr_opts(0x0001 | 0x0004 | 0x0008 | 0x0040 | 0x0080);
    lmi.set_fr_lmid(1023);
    lmi.set_fr_P1(100);
    lmi.set_fr_P1t(12);
    lmi.set_fr_T1(15);
    lmi.set_fr_N1(6);
    lmi.set_fr_N2(3);
    lmi.set_fr_N3(4);
    CFRBLKRecord& other = AddFrameRelay(*image, 1, 64000, 0);
    other.set_fr_opts(0x0002 | 0x0010 | 0x0200);
    // No interface 9 exists, so this block must not produce an "Interface = 9" header (298).
    AddFrameRelay(*image, 9, 128000, 1); // beyond the interfaces
    // This PVC is on interface 1 with CIR 64000. The first frame relay block of interface 1 has
    // adjustment 2, so the Size line shows 64000 × 2 = 128000 (296).
    AddPVC(*image, 1, 16, 1, 64000, 0, 0);
    AddPVC(*image, 1, 17, 0, 4294967295u, 8000, 16000);
    AddPVC(*image, 0, 0, 0, 9600, 0, 0);
    AddName(*image, 16, "head-office");
    // A second name for the same DLCI 16.
    AddName(*image, 16, "second name");
    AddAddress(*image, 7, 17, {0x00, 0x00, 0x0A, 0x1B, 0x2C, 0x3D});
    AddAddress(*image, 0, 16, {10, 1, 2, 3});
    AddAddress(*image, 4, 16, {0x05, 0x0D});
    AddAddress(*image, 22, 18, {'6', '5', '2', '8', '0', '.', '1', '2'});
    AddAddress(*image, 14, 18, {'1', '2', '3'});
    AddAddress(*image, 5, 19, {1, 2, 3});
    AddAddress(*image, 9, 20, {1, 2, 3});
    AddGroup(*image, 1, 0);
    AddGroup(*image, 2, 2);
    AddGroup(*image, 3, 0);
    AddStation(*image, 1, 0, 0xC1, 0, "0.0.0.0");
    AddStation(*image, 2, 2, 0x0A, 0xFFFF, "192.168.7.1");
    AddStation(*image, 2, 0, 0x0B, 0xFFFF, "0.0.0.0");
    // Group 7 has no group record, so this station belongs to no listed group.
    AddStation(*image, 7, 2, 0x0C, 1, "0.0.0.0");
    const std::string text = RoundTripSection(*image, &CConfigListing::ListSerialLines);
    ExpectGolden(text, "serial_populated.txt");
    EXPECT_TRUE(Contains(text, "\nTransmit Delay Counter           = 4660 extra flags\n"));
    EXPECT_TRUE(Contains(text, "\nEthernet IPX Encapsulation= ETHERNET_8023\n"));
    EXPECT_TRUE(Contains(text, "\nLine Access Rate (bps)           = 1544000\n"
                               "Line Access Rate (bps)           = 64000\n"));
    EXPECT_TRUE(Contains(text, "\n          Size                               = 128000\n"));
    EXPECT_FALSE(Contains(text, "Pseudo Serial Ethernet = Disabled"));
    EXPECT_FALSE(Contains(text, "Interface = 9"));
}

// With a type 33 interface and no serial line record, the block is made of defaults. The fixed
// "Line Access Rate = 11" line appears only when the interface has no frame relay block;
// everything else in the block stays the same.
TEST_P(SerialListing, FixedBlockLineAccessRateOnlyWithoutFrameRelay)
{
    for (bool frameRelay : {false, true})
    {
        auto image = MakeImage(GetParam());
        AddInterface(*image, 33);
        if (frameRelay)
            AddFrameRelay(*image, 0, 64000);
        const std::string text = RoundTripSection(*image, &CConfigListing::ListSerialLineInterfaces);
        EXPECT_EQ(std::string("\n\nPseudo Serial Ethernet = Disabled\n\n"
                              "Transmit Delay Counter           = 0\n"
                              "HDLC Data Encoding               = NRZ\n"
                              "HDLC Idle State                  = Flag\n"
                              "Synchronous Clocking             = External\n"
                              "Cable Type                       = Unkown, assuming DTE other than (X.21)\n") +
                      (frameRelay ? "" : "Line Access Rate (bps)           = 11\n") +
                      "Speed                            = 0\n\n",
                  text);
    }
}

// On type 58, cable indexes 0 to 7 name entries in the table. Indexes 8 and 200 show nothing after
// "= ". On type 33 the cable field is ignored and "Undefined" is always shown.
TEST_P(SerialListing, CableTypeByIndex)
{
    const std::pair<BYTE, const char*> cases[] = {{0, "Unkown, assuming DTE other than (X.21)"},
                                                  {1, "RS-232 DTE"},
                                                  {2, "RS-232 DCE"},
                                                  {3, "V.35 DCE"},
                                                  {4, "V.36 DTE"},
                                                  {5, "RS-449 DTE"},
                                                  {6, "X.21 DTE"},
                                                  {7, "Undefined"},
                                                  {8, ""},
                                                  {200, ""}};
    for (const auto& [cable, name] : cases)
        for (short type : {58, 33})
        {
            auto image = MakeImage(GetParam());
            AddInterface(*image, type);
            AddSerialLine(*image, 0).set_sl_cable(cable);
            // The spelling "Unkown" matches the listing's output text and must stay as is.
            const std::string expected = type == 58 ? name : "Undefined";
            EXPECT_EQ("Cable Type                       = " + expected,
                      LineStartingWith(RoundTripSection(*image, &CConfigListing::ListSerialLineInterfaces),
                                       "Cable Type"))
                << int(cable) << " on type " << type;
        }
}

// The two counter bytes combine as slfcn2 × 256 + slfcn1 = 0x12 × 256 + 0x34 = 4660. Among these
// types only 58 takes the "extra flags" suffix; the rest take "units".
TEST_P(SerialListing, TransmitDelayUnitsAndClocking)
{
    for (short type : {33, 44, 58, 59, 61})
    {
        auto image = MakeImage(GetParam());
        AddInterface(*image, type);
        CSLBRGRecord& line = AddSerialLine(*image, 0);
        line.set_sl_slfcn1(0x34);
        line.set_sl_slfcn2(0x12);
        const std::string text = RoundTripSection(*image, &CConfigListing::ListSerialLineInterfaces);
        EXPECT_EQ(std::string("Transmit Delay Counter           = 4660") +
                      (type == 58 ? " extra flags" : " units"),
                  LineStartingWith(text, "Transmit Delay"))
            << type;
        // With a serial line record whose clock field is left at 0, clocking reads "Internal "
        // with a trailing space. A block without a serial line record shows "External" instead
        // (see 310).
        EXPECT_EQ("Synchronous Clocking             = Internal ",
                  LineStartingWith(text, "Synchronous Clocking"));
        // An MTU of 0 is printed as "0 Bytes" with an "(Interface MTU)" note on the next line.
        EXPECT_TRUE(Contains(text, " = Enabled\n\n\nMaximum Network Layer Frame Size = 0 Bytes\n"
                                   "                 (Interface MTU)\n"));
    }
}

// The cases imply these rules. Bit 0x01 must be set, or no Ethernet lines appear (0x1E). Then 0x02
// gives ETHERNET_II, else 0x04 gives ETHERNET_8023, else 0x08 gives ETHERNET_8022, else 0x10 gives
// ETHERNET_SNAP. For example, 0x19 has both 0x08 and 0x10 and gives ETHERNET_8022. Bit 0x01 alone
// gives "Not Configured Or Invalid".
TEST_P(SerialListing, PseudoEthernetIpxEncapsulation)
{
    const std::pair<WORD, const char*> cases[] = {{0x01, "Not Configured Or Invalid"},
                                                  {0x03, "ETHERNET_II"},
                                                  {0x1F, "ETHERNET_II"},
                                                  {0x15, "ETHERNET_8023"},
                                                  {0x09, "ETHERNET_8022"},
                                                  {0x19, "ETHERNET_8022"},
                                                  {0x11, "ETHERNET_SNAP"},
                                                  {0x1E, nullptr}};
    for (const auto& [options, shown] : cases)
    {
        auto image = MakeImage(GetParam());
        AddInterface(*image, 44);
        AddSerialLine(*image, 0, options).set_sl_mac(testkit::MAC("02-00-00-00-00-01"));
        const std::string text = RoundTripSection(*image, &CConfigListing::ListSerialLineInterfaces);
        if (shown == nullptr)
        {
            EXPECT_FALSE(Contains(text, "Ethernet")) << options;
            continue;
        }
        EXPECT_EQ(std::string("Ethernet IPX Encapsulation= ") + shown, LineStartingWith(text, "Ethernet IPX"))
            << options;
        EXPECT_EQ("Ethernet MAC Address      = 02-00-00-00-00-01", LineStartingWith(text, "Ethernet MAC"));
    }
}

// Each interface type gets one serial line on net 0 plus an extra line on net 5, which has no
// interface. Only type 7 makes the Disabled text appear, and only type 33 makes the "Interface =
// 0" line appear.
TEST_P(SerialListing, ClosingLineOnlyAfterABlockThatShowedNoSerialLine)
{
    for (short type : {7, 21, 33})
    {
        auto image = MakeImage(GetParam());
        AddInterface(*image, type);
        AddSerialLine(*image, 0);
        AddSerialLine(*image, 5); // no such interface
        const std::string text = RoundTripSection(*image, &CConfigListing::ListSerialLineInterfaces);
        EXPECT_EQ(type == 7, Contains(text, "Pseudo Serial Ethernet = Disabled")) << type;
        EXPECT_EQ(type == 33, Contains(text, "Interface              = 0")) << type;
        // Type 21 adds one empty line and nothing else.
        if (type == 21)
        {
            // The text must end with a '+' followed by exactly four line breaks.
            EXPECT_EQ("+\n\n\n\n", text.substr(text.size() - 5));
        }
    }
}

// Groups 4 and 6 have no station, so each gets the "No Ports Configured" line. A network number of
// 0xFFFF is shown as "-", and the station address is printed in hex, here 1F.
TEST_P(SerialListing, SdlcStations)
{
    auto image = MakeImage(GetParam());
    AddGroup(*image, 4, 0);
    AddGroup(*image, 5, 0);
    AddGroup(*image, 6, 0);
    AddStation(*image, 5, 0, 0x1F, 0xFFFF, "10.0.0.9");
    const std::string text = RoundTripSection(*image, &CConfigListing::ListSDLCGroups);
    EXPECT_EQ("Group                         Network   SDLC Station\n"
              "Number  Port Status           Number    Address [Hex]    IP Addresses\n"
              "------- --------------------- --------- ---------------- ---------------\n"
              "\n"
              "4       No Ports Configured for this Group\n"
              "5 (D)   Remote            (D) -         1F               10.0.0.9\n"
              "\n"
              "6       No Ports Configured for this Group",
              text);
}

// The output is grouped by protocol code, not record order: 0, then 4 (records kept in their
// order), 5, 7, 14 and 22. Code 1 is dropped. Code 4 reads the second byte as high: bytes 0x05 and
// 0x0D give 0x0D05 = 3333, shown as 3333 / 1024 = 3 and 3333 % 1024 = 261, that is "3.261".
// Likewise 0xFFFF gives 63.1023. Code 5 prints blank type and address columns.
TEST_P(SerialListing, FrameRelayAddressesGroupedByProtocol)
{
    auto image = MakeImage(GetParam());
    AddAddress(*image, 22, 1, {'1', '2'});
    AddAddress(*image, 14, 2, {'3', '4', '5'});
    AddAddress(*image, 7, 3, {0, 0, 0x0A, 0x1B, 0x2C, 0x3D});
    AddAddress(*image, 5, 4, {9, 9});
    AddAddress(*image, 4, 5, {0xFF, 0xFF});
    AddAddress(*image, 0, 6, {192, 168, 0, 1});
    AddAddress(*image, 4, 7, {0x05, 0x0D});
    AddAddress(*image, 1, 8, {1});
    EXPECT_EQ("Type        Protocol Address  Circuit Number\n"
              "----------- ----------------- ---------------\n"
              "\n"
              "IP          192.168.0.1       6\n"
              "\n"
              "Corvane     63.1023           5\n"
              "\n"
              "Corvane     3.261             7\n"
              "\n"
              "                              4\n"
              "\n"
              "IPX         00A1B2C3D         3\n"
              "\n"
              "AppleTalk I 34                2\n"
              "\n"
              "AppleTalk II12                1\n",
              RoundTripSection(*image, &CConfigListing::ListFrameRelayAddresses));

    // If every address has a dropped protocol code, the output is empty, with not even the column
    // header.
    auto unknownOnly = MakeImage(GetParam());
    AddAddress(*unknownOnly, 3, 1, {1});
    EXPECT_EQ("", RoundTripSection(*unknownOnly, &CConfigListing::ListFrameRelayAddresses));
}

// PVC Size is CIR times the adjustment of the first frame relay block on the PVC's interface. The
// block for interface 3 and the later block with 7 are ignored, so the size is 64000 × 2 = 128000.
// With no block at all, the size is 0.
TEST_P(SerialListing, PvcSizeFromCirAndAdjustment)
{
    for (bool withInterface : {true, false})
    {
        auto image = MakeImage(GetParam());
        if (withInterface)
        {
            AddFrameRelay(*image, 3, 0, 5); // another interface first
            AddFrameRelay(*image, 2, 0, 2);
            AddFrameRelay(*image, 2, 0, 7); // not the first of its interface
        }
        AddPVC(*image, 2, 100, 0, 64000, 0, 0);
        AddPVC(*image, 2, 101, 0, 64000, 1000, 0);
        const std::string text = RoundTripSection(*image, &CConfigListing::ListFrameRelayPVCs);
        EXPECT_EQ(withInterface ? "          Size                               = 128000"
                                : "          Size                               = 0",
                  LineStartingWith(text, "          Size"));
        // The burst of 1000 on the second PVC must be shown whether or not an interface exists.
        EXPECT_TRUE(Contains(text, "= 1000\n")) << withInterface;
    }
}

// Circuits are numbered 1, 2, 3 in record order. A name is shown only when a name record has the
// PVC's DLCI, so "unused" for DLCI 18 never appears. The expected types are MULTICAST for DLCI 16
// and "Unkown" for DLCI 0.
TEST_P(SerialListing, PvcNamesAndTypes)
{
    auto image = MakeImage(GetParam());
    AddPVC(*image, 0, 16, 0, 1, 1, 1);
    AddPVC(*image, 0, 17, 0, 1, 1, 1);
    AddPVC(*image, 0, 0, 0, 1, 1, 1);
    AddName(*image, 16, "first");
    AddName(*image, 18, "unused");
    const std::string text = RoundTripSection(*image, &CConfigListing::ListFrameRelayPVCs);
    EXPECT_TRUE(Contains(text, "\n1         Circuit Name                       = first\n"
                               "          Circuit Number                     = 16\n"
                               "          Circuit Type                       = MULTICAST\n"));
    EXPECT_TRUE(Contains(text, "\n2         Circuit Number                     = 17\n"));
    EXPECT_TRUE(Contains(text, "\n3         Circuit Number                     = 0\n"
                               "          Circuit Type                       = Unkown\n"));
}

// A two-column line of the interface settings: labels from columns 0 and 40.
std::string SettingsLine(std::string left, std::string leftValue, std::string right, std::string rightValue)
{
    // The left label is padded to 21 columns before its value, then the whole left part to 40
    // columns. A left part already longer than 40 is not cut.
    left.resize(21, ' ');
    left += leftValue;
    left.resize(std::max<std::size_t>(left.size(), 40), ' ');
    // The right label takes 30 columns. For "LMI Type" and "= CCITT", the right label therefore
    // starts at column 40 and its value at column 70.
    right.resize(30, ' ');
    return left + right + rightValue;
}

// The low two bits of the options pick the LMI type: 0 and 3 give CCITT, 1 gives ANSI, 2 gives
// REV1. With no other bits set, every flag reads No except Congestion Monitoring, which reads Yes.
TEST_P(SerialListing, LmiTypeAndFlags)
{
    const std::pair<WORD, const char*> cases[] = {
        {0, "= CCITT"}, {1, "= ANSI"}, {2, "= REV1"}, {3, "= CCITT"}};
    for (const auto& [options, shown] : cases)
    {
        auto image = MakeImage(GetParam());
        AddInterface(*image, 33);
        AddFrameRelay(*image, 0).set_fr_opts(options);
        const std::string text = RoundTripSection(*image, &CConfigListing::ListFrameRelayInterfaces);
        EXPECT_EQ(SettingsLine("LMI Type", shown, "LMI Orphans OK", "= No "),
                  LineStartingWith(text, "LMI Type"));
        EXPECT_EQ(SettingsLine("LMI Enabled", "= No ", "LMI DLCI", "= 0"),
                  LineStartingWith(text, "LMI Enabled"));
        EXPECT_EQ(SettingsLine("Protocol Broadcast", "= No ", "Congestion Monitoring", "= Yes "),
                  LineStartingWith(text, "Protocol"));
        EXPECT_EQ(SettingsLine("Emulate Multicast", "= No ", "CIR Monitoring", "= No "),
                  LineStartingWith(text, "Emulate"));
        // The interface header is underlined with 13 '=' signs, as long as "Interface = 0".
        EXPECT_EQ("Interface = 0\n=============\n", text.substr(text.find("Interface = 0"), 28));
    }
    auto image = MakeImage(GetParam());
    AddInterface(*image, 33);
    // 0x02DC leaves the low two bits clear, so the type stays CCITT. It flips each flag checked
    // above, so Congestion Monitoring turns to No.
    AddFrameRelay(*image, 0).set_fr_opts(0x02DC);
    const std::string text = RoundTripSection(*image, &CConfigListing::ListFrameRelayInterfaces);
    EXPECT_EQ(SettingsLine("LMI Enabled", "= Yes", "LMI DLCI", "= 0"), LineStartingWith(text, "LMI Enabled"));
    EXPECT_EQ(SettingsLine("LMI Type", "= CCITT", "LMI Orphans OK", "= Yes"),
              LineStartingWith(text, "LMI Type"));
    EXPECT_EQ(SettingsLine("Protocol Broadcast", "= Yes", "Congestion Monitoring", "= No"),
              LineStartingWith(text, "Protocol"));
    EXPECT_EQ(SettingsLine("Emulate Multicast", "= Yes", "CIR Monitoring", "= Yes"),
              LineStartingWith(text, "Emulate"));
}

// Two type 33 interfaces with no frame relay blocks produce no "Interface = " header. Instead one
// block of fixed values is listed, ending with the PVC totals.
TEST_P(SerialListing, FixedFrameRelaySettings)
{
    auto image = MakeImage(GetParam());
    AddInterface(*image, 33);
    AddInterface(*image, 33);
    const std::string text = RoundTripSection(*image, &CConfigListing::ListFrameRelayInterfaces);
    EXPECT_FALSE(Contains(text, "Interface = "));
    const std::string block =
        SettingsLine("LMI Enabled", "= Yes", "LMI DLCI", "= 3") + "\n" +
        SettingsLine("LMI Type", "= REV1", "LMI Orphans OK", "= Yes") + "\n" +
        SettingsLine("Protocol Broadcast", "= Yes", "Congestion Monitoring", "= Yes") + "\n" +
        SettingsLine("Emulate Multicast", "= Yes", "CIR Monitoring", "= No ") + "\n" +
        SettingsLine("PVCs P1 Allowed", "= 8", "CIR Monitor Adjustment", "= 1") + "\n" +
        SettingsLine("Timer T1 (seconds)", "= 9", "Counter N1 increments", "= 5") + "\n" +
        SettingsLine("LMI N2 Threshold", "= 6", "LMI N3 Error Threshold Window", "= 7") +
        "\n\n\n\n"
        "Maximum PVCs Supported   = 8\n"
        "Total PVCs Supported     = 0\n\n";
    EXPECT_TRUE(Contains(text, "\n" + block)) << text;
}

// The first record is a type 58 interface whose two bytes are written in the model's own order.
// The rest are frame relay records with bodies cut short, an address or name that runs to the
// body's end without a zero byte, and counts beyond their data.
TEST_P(SerialListing, OddRecords)
{
    // An AppleTalk II address of 32 digits without a zero byte, short bodies
    // and counts beyond their data.
    const std::string records =
        testkit::RawRecord(3, 1,
                           GetParam() == Model::Big ? testkit::Bytes({0, 58}) : testkit::Bytes({58, 0})) +
        testkit::RawRecord(12, 40, testkit::Bytes({0, 22, 0, 0, 0, 9}) + std::string(32, '7')) +
        testkit::RawRecord(12, 40, testkit::Bytes({0, 7})) + testkit::RawRecord(12, 39, "") +
        testkit::RawRecord(
            12, 41, testkit::Bytes({0, 0, 0, 0, 0, 0}) + "name-without-end-and-longer-than-its-field") +
        testkit::RawRecord(12, 45, testkit::Bytes({0})) + testkit::RawRecord(12, 38, testkit::Bytes({0xFF})) +
        testkit::RawRecord(12, 30, "") + testkit::RawRecord(12, 31, testkit::Bytes({0, 2}));
    auto image = RawImage(GetParam(), records);
    // Section lists the raw image as built; Section is called here where the other tests call
    // RoundTripSection. The 32 digits must appear whole, and interface 0 must still be listed.
    const std::string text = Section(*image, &CConfigListing::ListSerialLines);
    EXPECT_TRUE(Contains(text, "\nAppleTalk II" + std::string(32, '7')));
    EXPECT_TRUE(Contains(text, "Interface              = 0\n"));
    // Odd bytes must never reach the text: every character is a line break or printable ASCII.
    for (unsigned char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F));
}

// Every test runs once per model, named Big and Little.
INSTANTIATE_TEST_SUITE_P(Models, SerialListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
