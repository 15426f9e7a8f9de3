// The X.25 section: tables, national personality flags, details and summary.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/x25/x25records.h"

#include <cstring>
#include <initializer_list>
#include <tuple>

using namespace listingtest;
using testkit::Add;

namespace
{
// Fixture for the X.25 section. Tests build images either through record setters or as raw bytes,
// then list them for both Model values.
class X25Listing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Writes each character of text through a setter that takes a byte and its index, counting up
    // from index 0. No terminator is written, and an empty text writes nothing.
    template <class Record> static void SetText(Record& r, void (Record::*set)(BYTE, WORD), const char* text)
    {
        for (WORD k = 0; k < std::strlen(text); ++k)
            (r.*set)(static_cast<BYTE>(text[k]), k);
    }
    // Adds an address translation record. The address list bytes go to indexes 0, 1, 2 and onward
    // in order, and the X.25 address text goes in through SetText.
    void AddTranslation(CSRAMFile& image, BYTE iface, BYTE protocol, std::initializer_list<int> address,
                        const char* x25)
    {
        Add<CXADTRRecord>(image,
                          [&](CXADTRRecord& r)
                          {
                              r.set_sr_iface(iface);
                              r.set_sr_proto(protocol);
                              WORD k = 0;
                              for (int byte : address)
                                  r.set_sr_paddr(static_cast<BYTE>(byte), k++);
                              SetText(r, &CXADTRRecord::set_sr_xaddr, x25);
                          });
    }
    // Adds every personality record with values unlike the defaults.
    void AddPersonality(CSRAMFile& image)
    {
        // The low five bits are set. By the option table below, these are Follow CCITT, Clear
        // W/Diag, Frame Extended Sequence Mode, Use Multi-link Addresses and Packet Extended
        // Sequence Mode.
        Add<CXNPBITSRecord>(image, [](CXNPBITSRecord& r) { r.set_sr_enab(0x0001F); });
        // 0x5 sets the settings bits for Incoming Calls Barred and Disabled Interface Resets.
        Add<CXHSBITSRecord>(image, [](CXHSBITSRecord& r) { r.set_sr_set(0x5); });
        Add<CXNPCALRRecord>(image, [](CXNPCALRRecord& r) { r.set_sr_timer(25); });
        // Each retry count pairs with a timer: clear 19 with 3 retries, reset 17 with 4 and
        // restart 16 with 5. These are listed as 19[3 Retries] and so on.
        Add<CXNPCLRRRecord>(image, [](CXNPCLRRRecord& r) { r.set_sr_retry(3); });
        Add<CXNPCLRTRecord>(image, [](CXNPCLRTRecord& r) { r.set_sr_timer(19); });
        Add<CXNPDISCRecord>(image, [](CXNPDISCRecord& r) { r.set_sr_dproc(1); });
        // The largest WORD, listed unchanged as the DP timer.
        Add<CXNPDPTRecord>(image, [](CXNPDPTRecord& r) { r.set_sr_timer(65535); });
        Add<CXNPFWSRecord>(image, [](CXNPFWSRecord& r) { r.set_sr_wsize(7); });
        Add<CXNPNETTRecord>(image, [](CXNPNETTRecord& r) { r.set_sr_ntype(1); });
        Add<CXNPN2TORecord>(image, [](CXNPN2TORecord& r) { r.set_sr_tout(10); });
        Add<CXNPPDSRecord>(image, [](CXNPPDSRecord& r) { r.set_sr_psize(128); });
        Add<CXNPPMSRecord>(image, [](CXNPPMSRecord& r) { r.set_sr_psize(4096); });
        Add<CXNPPWSRecord>(image, [](CXNPPWSRecord& r) { r.set_sr_wsize(3); });
        Add<CXNPRSTRRecord>(image, [](CXNPRSTRRecord& r) { r.set_sr_retry(4); });
        Add<CXNPRSTTRecord>(image, [](CXNPRSTTRecord& r) { r.set_sr_timer(17); });
        Add<CXNPRESRRecord>(image, [](CXNPRESRRecord& r) { r.set_sr_retry(5); });
        Add<CXNPRESTRecord>(image, [](CXNPRESTRecord& r) { r.set_sr_timer(16); });
        Add<CXNPSTDVRecord>(image, [](CXNPSTDVRecord& r) { r.set_sr_ver(1988); });
        // Whole seconds 3 and hundredths 5 are listed as 3.05.
        Add<CXNPT1TRecord>(image,
                           [](CXNPT1TRecord& r)
                           {
                               r.set_sr_timer(3);
                               r.set_sr_timerf(5);
                           });
        // T2 is listed as 1 alone; its fraction of 50 does not show.
        Add<CXNPT2TRecord>(image,
                           [](CXNPT2TRecord& r)
                           {
                               r.set_sr_timer(1);
                               r.set_sr_timerf(50);
                           });
        Add<CXADDRRecord>(image,
                          [](CXADDRRecord& r) { SetText(r, &CXADDRRecord::set_sr_addr, "31102220001"); });
        Add<CXCALLSORecord>(image, [](CXCALLSORecord& r) { r.set_sr_ocall(300); });
        // Side 0 together with type 1 lists as DOD Defence Data Network[DCE].
        Add<CXDTEDCERecord>(image, [](CXDTEDCERecord& r) { r.set_sr_dtdc(0); });
        Add<CXDEFWSRecord>(image, [](CXDEFWSRecord& r) { r.set_sr_defws(7); });
        Add<CXMAXRETRecord>(image, [](CXMAXRETRecord& r) { r.set_sr_maxrt(9); });
        Add<CXNATPERRecord>(image, [](CXNATPERRecord& r) { r.set_sr_type(1); });
        Add<CXPVCLRecord>(image, [](CXPVCLRecord& r) { r.set_sr_chann(1); });
        Add<CXPVCHRecord>(image, [](CXPVCHRecord& r) { r.set_sr_chann(8); });
        Add<CXSVCLRecord>(image, [](CXSVCLRecord& r) { r.set_sr_chann(9); });
        Add<CXSVCHRecord>(image, [](CXSVCHRecord& r) { r.set_sr_chann(4095); });
        // Inbound has only a low channel and outbound only a high one, so each missing end lists
        // as 0.
        Add<CXIVCLRecord>(image, [](CXIVCLRecord& r) { r.set_sr_chann(20); });
        Add<CXOVCHRecord>(image, [](CXOVCHRecord& r) { r.set_sr_chann(40); });
        Add<CXITCNRecord>(image, [](CXITCNRecord& r) { r.set_sr_itcn(9600); });
        Add<CXOTCNRecord>(image, [](CXOTCNRecord& r) { r.set_sr_otcn(19200); });
        Add<CXVCIDLRecord>(image, [](CXVCIDLRecord& r) { r.set_sr_vcidl(600); });
    }
};
} // namespace

// With no records the defaults show: no flag is on, the call request timer is 20, the other
// request timers are 18 with 2 retries, T1 is DEFAULT, and GTE Telenet is on the DTE side.
TEST_P(X25Listing, Empty)
{
    auto image = MakeImage(GetParam());
    const std::string text = RoundTripSection(*image, &CConfigListing::ListX25);
    ExpectGolden(text, "x25_empty.txt");
    EXPECT_FALSE(Contains(text, "= ON"));
    EXPECT_TRUE(Contains(text, "\nCall Request Timer [decaseconds]        = 20\n"
                               "Clear Request Timer [decaseconds]       = 18[2 Retries]\n"
                               "Reset Request Timer [decaseconds]       = 18[2 Retries]\n"
                               "Restart Request Timer [decaseconds]     = 18[2 Retries]\n"
                               "T1 Timer [seconds]                      = DEFAULT\n"));
    EXPECT_TRUE(Contains(text, "\nNational Personality          = GTE Telenet[DTE]\n"));
}

TEST_P(X25Listing, Populated)
{
    auto image = MakeImage(GetParam());
    // Protocol 0 with four bytes is expected in the first row as IP 10.1.2.3.
    AddTranslation(*image, 2, 0, {10, 1, 2, 3}, "31102220001");
    // Protocol 7 with six bytes is expected as IPX with the text 00C123.
    AddTranslation(*image, 2, 7, {0x00, 0x00, 0x0C, 0x01, 0x02, 0x03}, "3110222000199");
    AddTranslation(*image, 3, 4, {0x05, 0x0D}, "12345678");
    // Protocol 9 with an empty X.25 address gives a row whose protocol and address columns are
    // blank, with nothing after the arrow.
    AddTranslation(*image, 3, 9, {1, 2, 3, 4}, "");
    // A protocol record with every size set and the largest WORD as its idle time.
    Add<CXPROTRecord>(*image,
                      [](CXPROTRecord& r)
                      {
                          r.set_sr_proto(7);
                          r.set_sr_wsize(2);
                          r.set_sr_dpsize(128);
                          r.set_sr_mpsize(1024);
                          r.set_sr_idle(65535);
                      });
    Add<CXPROTRecord>(*image, [](CXPROTRecord& r) { r.set_sr_proto(0); });
    Add<CXPVCRecord>(*image,
                     [](CXPVCRecord& r)
                     {
                         r.set_sr_iface(2);
                         r.set_sr_proto(4);
                         r.set_sr_wsize(7);
                         r.set_sr_psize(256);
                         r.set_sr_chann(1);
                         // A PVC record whose destination address is written byte by byte, like
                         // the translations.
                         SetText(r, &CXPVCRecord::set_sr_daddr, "31102220002");
                     });
    AddPersonality(*image);
    const std::string text = RoundTripSection(*image, &CConfigListing::ListX25);
    ExpectGolden(text, "x25_populated.txt");
    EXPECT_TRUE(
        Contains(text, "\n1      2            IP               10.1.2.3            -> 31102220001\n"));
    EXPECT_TRUE(
        Contains(text, "\n2      2            IPX              00C123              -> 3110222000199\n"));
    EXPECT_TRUE(Contains(text, "\n3      3            Corvane          3.261               -> 12345678\n"));
    EXPECT_TRUE(Contains(text, "\n4      3                                                 -> \n"));
    EXPECT_TRUE(Contains(text, "\nT1 Timer [seconds]                      = 3.05\n"));
    EXPECT_TRUE(Contains(text, "\nT2 Timer [seconds]                      = 1\n"));
    EXPECT_TRUE(Contains(text, "\nNational Personality          = DOD Defence Data Network[DCE]\n"));
    EXPECT_TRUE(Contains(text, "\nInbound                       LOW       = 20      HIGH      = 0\n"));
    EXPECT_TRUE(Contains(text, "\nOutbound                      LOW       = 0       HIGH      = 40\n"));
}

// Sets one option bit at a time and checks that exactly its line, and no other, reads = ON.
// Options marked fromSettings are read from the settings record and the rest from the enable
// record, so the same mask, such as 0x1, means a different option in each record.
TEST_P(X25Listing, PersonalityOptionBits)
{
    struct Option
    {
        const char* label;
        bool fromSettings;
        DWORD mask;
    };
    const Option options[] = {
        {"Follow CCITT", false, 0x1},
        {"OSI 1984", false, 0x80},
        {"OSI 1988", false, 0x100},
        {"Clear W/Diag", false, 0x2},
        {"Reset W/Diag", false, 0x20},
        {"Restart W/Diag", false, 0x40},
        {"Request Reserve Charges", false, 0x200},
        {"Accept Reverse Charges", false, 0x400},
        {"Allow Packet Restarts", false, 0x1000},
        {"Suppress Calling Addresses", false, 0x800},
        {"Suppress Cause Fields", false, 0x8000},
        {"Suppress Frame Idle Restarts", false, 0x10000},
        {"Frame Extended Sequence Mode", false, 0x4},
        {"Packet Extended Sequence Mode", false, 0x10},
        {"Use Multi-link Addresses", false, 0x8},
        {"Disabled Interface Resets", true, 0x4},
        {"Incoming Calls Barred", true, 0x1},
        {"Outgoing Calls Barred", true, 0x2},
        {"Throughput Negotiation", false, 0x2000},
        {"Flow Control Negotiation", false, 0x4000},
        {"DDN Address Translation", true, 0x8},
    };
    for (const Option& option : options)
    {
        auto image = MakeImage(GetParam());
        // Only one of the two records is added, so the other keeps its defaults.
        if (option.fromSettings)
            Add<CXHSBITSRecord>(*image, [&](CXHSBITSRecord& r) { r.set_sr_set(option.mask); });
        else
            Add<CXNPBITSRecord>(*image, [&](CXNPBITSRecord& r) { r.set_sr_enab(option.mask); });
        const std::string text = RoundTripSection(*image, &CConfigListing::ListX25PersonalityFlags);
        std::string expected = option.label;
        // Pads the label to 32 columns. For example, Follow CCITT is 12 characters, so 20 spaces
        // come before the equals sign.
        expected.resize(32, ' ');
        EXPECT_EQ(expected + "= ON", LineStartingWith(text, option.label));
        int on = 0;
        for (const auto& line : LinesOf(text))
            on += line.size() >= 4 && line.compare(line.size() - 4, 4, "= ON") == 0;
        EXPECT_EQ(1, on) << option.label;
    }
}

TEST_P(X25Listing, DetailValuesAndDefaults)
{
    auto image = MakeImage(GetParam());
    AddPersonality(*image);
    const std::string text = RoundTripSection(*image, &CConfigListing::ListX25PersonalityDetails);
    // The whole section is compared: it opens with five newlines and a banner, and its last line
    // has no trailing newline.
    EXPECT_EQ("\n\n\n\n\n"
              "+----------------------------------------------------+\n"
              "|                                                    |\n"
              "|  X.25 National Personality Detailed Configuration  |\n"
              "|                                                    |\n"
              "+----------------------------------------------------+\n\n\n\n"
              "Call Request Timer [decaseconds]        = 25\n"
              "Clear Request Timer [decaseconds]       = 19[3 Retries]\n"
              "Reset Request Timer [decaseconds]       = 17[4 Retries]\n"
              "Restart Request Timer [decaseconds]     = 16[5 Retries]\n"
              "T1 Timer [seconds]                      = 3.05\n"
              "N2 Timeouts                             = 10\n"
              "T2 Timer [seconds]                      = 1\n"
              "DP Timer [milliseconds]                 = 65535\n"
              "Standrad Version                        = 1988\n"
              "Network Type                            = DDN\n"
              "Disconnect Procedure                    = Active\n"
              "Window Size                             Frame Size= 7       Packet    = 3\n"
              "Packet Size                             Default   = 128     Maximum   = 4096",
              text);

    // A fresh image with no personality records shows DEFAULT for the disconnect procedure, the
    // window sizes and the packet sizes.
    auto empty = MakeImage(GetParam());
    const std::string defaults = RoundTripSection(*empty, &CConfigListing::ListX25PersonalityDetails);
    EXPECT_TRUE(Contains(defaults,
                         "\nDisconnect Procedure                    = DEFAULT\n"
                         "Window Size                             Frame Size= DEFAULT Packet    = DEFAULT\n"
                         "Packet Size                             Default   = DEFAULT Maximum   = DEFAULT"));
}

TEST_P(X25Listing, T1TimerHundredths)
{
    // Hundredths print as two digits with a leading zero, so 5 gives 3.05 and 50 gives 3.50. 255
    // is not clamped and gives 255.255.
    for (const auto& [seconds, hundredths, shown] : {std::tuple<BYTE, BYTE, const char*>{3, 50, "3.50"},
                                                     {3, 5, "3.05"},
                                                     {0, 0, "0.00"},
                                                     {255, 255, "255.255"}})
    {
        auto image = MakeImage(GetParam());
        Add<CXNPT1TRecord>(*image,
                           [&](CXNPT1TRecord& r)
                           {
                               r.set_sr_timer(seconds);
                               r.set_sr_timerf(hundredths);
                           });
        EXPECT_EQ(std::string("T1 Timer [seconds]                      = ") + shown,
                  LineStartingWith(RoundTripSection(*image, &CConfigListing::ListX25PersonalityDetails),
                                   "T1 Timer"));
    }
}

TEST_P(X25Listing, NationalPersonalityAndSide)
{
    // A negative type or side means that record is not added. A missing side lists as DTE, side 0
    // as DCE, side 1 as DTE and side 2 as DCE. A missing type or type 0 gives GTE Telenet, type 1
    // gives DOD, and types 2 and 255 give Private.
    const std::tuple<int, int, const char*> cases[] = {
        {-1, -1, "GTE Telenet[DTE]"}, {0, 1, "GTE Telenet[DTE]"}, {1, 0, "DOD Defence Data Network[DCE]"},
        {2, 2, "Private[DCE]"},       {255, -1, "Private[DTE]"},  {-1, 0, "GTE Telenet[DCE]"},
    };
    for (const auto& [type, side, shown] : cases)
    {
        auto image = MakeImage(GetParam());
        if (type >= 0)
            Add<CXNATPERRecord>(*image, [&](CXNATPERRecord& r) { r.set_sr_type(static_cast<BYTE>(type)); });
        if (side >= 0)
            Add<CXDTEDCERecord>(*image, [&](CXDTEDCERecord& r) { r.set_sr_dtdc(static_cast<BYTE>(side)); });
        EXPECT_EQ(std::string("National Personality          = ") + shown,
                  LineStartingWith(RoundTripSection(*image, &CConfigListing::ListX25PersonalitySummary),
                                   "National"));
    }
}

TEST_P(X25Listing, AddressesWithoutZeroBytesAndShortRecords)
{
    // Eighteen characters with no zero byte among them, used to fill whole address fields.
    const std::string full(18, '7');
    // These raw records skip the setters. One has an address field filled to its end, one has a
    // single payload byte and one has an empty payload, so the listing must cope with unterminated
    // text and with records shorter than their fields.
    const std::string records = testkit::RawRecord(15, 1,
                                                   testkit::Bytes({1, 0, 192, 168, 1, 1}) +
                                                       std::string(14, '\0') + full + testkit::Bytes({0})) +
                                testkit::RawRecord(15, 3, testkit::Bytes({1})) +
                                testkit::RawRecord(15, 24, testkit::Bytes({0}) + full) +
                                testkit::RawRecord(15, 22, "") +
                                testkit::RawRecord(15, 2, testkit::Bytes({7}));
    auto image = RawImage(GetParam(), records);
    // The raw image is listed directly, without a round trip.
    const std::string text = Section(*image, &CConfigListing::ListX25);
    // The full 18-character address must appear intact and be followed straight by a newline, with
    // nothing read past its field.
    EXPECT_TRUE(Contains(text, "IP               192.168.1.1         -> " + full + "\n"));
    EXPECT_TRUE(Contains(text, "\nNode Address                  = " + full + "\n"));
    // An empty record is expected to list its fields as zero.
    EXPECT_TRUE(Contains(text, "\nT1 Timer [seconds]                      = 0.00\n"));
    EXPECT_TRUE(Contains(text, "\n1         Protocol Number          = 7\n"));
    // Every output byte must be printable ASCII or a newline, so no raw control or zero bytes
    // reach the text.
    for (unsigned char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F));
}

// Names each instance Big or Little.
INSTANTIATE_TEST_SUITE_P(Models, X25Listing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
