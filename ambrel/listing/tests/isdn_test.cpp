// The ISDN section: circuit map, interface and line blocks and their defaults.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/sys/systemrecords.h"
#include "sram/records/wan/isdnelementrecords.h"
#include "sram/records/wan/wanoptionrecords.h"

#include <cstring>

using namespace listingtest;
using testkit::Add;

namespace
{
// Fixture for the ISDN listing tests, run once per Model; its helpers add circuit-map, interface
// and line records to an image and list the interface part after a round trip through a file.
class IsdnListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Each call adds one more circuit-map record; the Populated test finds its two circuits listed
    // as rows 1 and 2 in the order they were added.
    void AddCircuit(CSRAMFile& image, const char* name, const char* dial, const char* subdial)
    {
        Add<CCIRMAPRecord>(image,
                           [&](CCIRMAPRecord& r)
                           {
                               r.set_is_asign(name);
                               r.set_is_dial(dial);
                               r.set_is_subdial(subdial);
                           });
    }
    // The listing prefixes the interface block with this net number, as "3" in the Populated test,
    // and AddLine takes the same kind of number for the line block.
    void AddInterface(CSRAMFile& image, BYTE net, const char* name, WORD frame, WORD timeout, BYTE retries)
    {
        Add<CISDNBLKRecord>(image,
                            [&](CISDNBLKRecord& r)
                            {
                                r.set_is_netn(net);
                                r.set_is_myname(name);
                                r.set_is_framesize(frame);
                                r.set_is_nratmo(timeout);
                                r.set_is_nratries(retries);
                            });
    }
    // Writes each character of text through the given indexed setter at positions 0 to strlen-1
    // and writes no terminating zero, so "0101234567" fills indices 0 to 9 and leaves the rest of
    // the array as the record had it.
    static void SetBytes(CISDNBLK1Record& r, void (CISDNBLK1Record::*set)(BYTE, WORD), const char* text)
    {
        for (WORD k = 0; k < std::strlen(text); ++k)
            (r.*set)(static_cast<BYTE>(text[k]), k);
    }
    // The tei defaults 240 and 241 are the values TeiBytes expects to print as "Automatic" and
    // "None"; the directory numbers and SPIDs are fixed so tests can count their lines per switch
    // variant.
    void AddLine(CSRAMFile& image, BYTE net, BYTE variant, BYTE multipoint, BYTE tei0 = 240, BYTE tei1 = 241,
                 BYTE ps1 = 0)
    {
        Add<CISDNBLK1Record>(image,
                             [&](CISDNBLK1Record& r)
                             {
                                 r.set_is_netn(net);
                                 r.set_swv_model(variant);
                                 r.set_multipt(multipoint);
                                 r.set_is_ps1(ps1);
                                 SetBytes(r, &CISDNBLK1Record::set_dn0, "496912345678");
                                 SetBytes(r, &CISDNBLK1Record::set_dn1, "496912345679");
                                 SetBytes(r, &CISDNBLK1Record::set_spid_1, "0101234567");
                                 SetBytes(r, &CISDNBLK1Record::set_spid_2, "0101234568");
                                 // Both TEI slots are always filled; whether one or two are
                                 // printed depends on the variant, as
                                 // SwitchVariantsDecideTheLineParameters checks.
                                 r.set_sigtei(tei0, 0);
                                 r.set_sigtei(tei1, 1);
                             });
    }
    // Lists only the interface part, after writing the image and reading it back, so every field
    // passes through the file format of the image's model.
    std::string Interfaces(CSRAMFile& image)
    {
        return RoundTripSection(image, &CConfigListing::ListISDNInterfaces);
    }
};

// Restarts each search one character past the last hit, so overlapping matches count: "aaa" holds
// "aa" twice.
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
} // namespace

// With no ISDN records the interface listing still prints a default interface block and a default
// line block, ETSI NET3 with automatic TEI.
TEST_P(IsdnListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListISDN);
    ExpectGolden(text, "isdn_empty.txt");
    // The section begins with an empty line, so the expected text starts with "\n".
    EXPECT_EQ("\n"
              "Local Network Address Name                                = Unassigned\n"
              "Maximum Frame-Size in Bytes                               = 2048\n"
              "Outbound Call Address Timeout                             = 180\n"
              "Maximum Restries to Non-Responding Address                = 2\n"
              "\n\n"
              "Switch Variant      = ETSI NET3\n"
              "AUTO TEI            = Automatic",
              Section(*read, &CConfigListing::ListISDNInterfaces));
}

// Covers two circuits, two interfaces on nets 3 and 4, and three lines on nets 3, 4 and 5, so net
// 5 has a line with no interface.
TEST_P(IsdnListing, Populated)
{
    auto image = MakeImage(GetParam());
    AddCircuit(*image, "branch-office", "0123456789", "77");
    // An empty name and a 20-digit dial address probe the column limits of the circuit-map row.
    AddCircuit(*image, "", "01234567890123456789", "5");
    AddInterface(*image, 3, "headquarters", 1600, 90, 5);
    AddInterface(*image, 4, "", 2048, 180, 2);
    // Variant 1 prints two B-channel TEI lines, so both 5 and 63 appear; values below 10 are
    // padded to two columns, giving " 5".
    AddLine(*image, 3, 1, 0, 5, 63, 1);
    // Variant 0 with multipoint 1 prints a single "TEI" line, here showing 0.
    AddLine(*image, 4, 0, 1, 0, 240);
    // Variant 8 prints two TEI lines; 200 takes three columns with no padding.
    AddLine(*image, 5, 8, 0, 200, 241);
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListISDN);
    ExpectGolden(text, "isdn_populated.txt");
    // A dial address reaching column 51 runs into the sub-dial address.
    EXPECT_NE(std::string::npos, text.find("\n2                                 012345678901234567895\n"));
    EXPECT_NE(std::string::npos, text.find("\n1       branch-office             0123456789       77\n"));
    EXPECT_NE(std::string::npos,
              text.find("\n3             Local Network Address Name                  = headquarters\n"));
    EXPECT_NE(std::string::npos, text.find("\n              TEI for B-Channel         =  5\n"));
    EXPECT_NE(std::string::npos, text.find("\n              TEI for B-Channel         = 63\n"));
    EXPECT_NE(std::string::npos, text.find("\n              TEI                       =  0\n"));
    EXPECT_NE(std::string::npos, text.find("\n              TEI for B-Channel         = 200\n"));
    EXPECT_NE(std::string::npos, text.find("\n              DN0 (Directort Number 0)  = 496912345678\n"));
}

// Each table row gives, for one variant byte, its printed name and which directory-number, SPID
// and TEI lines its line block holds; every row is tried with multipoint 0, 1 and 2.
TEST_P(IsdnListing, SwitchVariantsDecideTheLineParameters)
{
    struct Case
    {
        BYTE variant;
        const char* name;
        bool directoryNumbers;
        int spidLines; // "SPID For B-Channel" lines; -1: one plain "SPID" line when multipt is 1
        int teiLines;
    };
    // Variants 7 and 9 have no name of their own and both print "Switch variant not listed".
    const Case cases[] = {
        {0, "AT&T 5ESS", false, -1, 1},   {1, "NT DMS-100", true, 2, 2},
        {2, "ETSI NET3", true, 0, 1},     {3, "DBP 1TR6", true, 0, 2},
        {4, "NTT INSnet64", false, 0, 1}, {5, "US National ISDN-1", true, 2, 2},
        {6, "VN3", true, 0, 2},           {7, "Switch variant not listed", true, 0, 2},
        {8, "AUSTEL", true, 0, 2},        {9, "Switch variant not listed", true, 0, 2},
    };
    for (const Case& c : cases)
        for (BYTE multipoint : {0, 1, 2})
        {
            auto image = MakeImage(GetParam());
            AddLine(*image, 1, c.variant, multipoint);
            const std::string text = Interfaces(*image);
            const std::string at =
                "variant " + std::to_string(c.variant) + " multipt " + std::to_string(multipoint);
            std::string name = c.name;
            // Any nonzero multipoint, 1 or 2, changes the name, and only for variant 0.
            if (c.variant == 0 && multipoint != 0)
                name = "AT&T 5ESS, Multipoint";
            EXPECT_EQ("1             Switch Variant            = " + name,
                      LineStartingWith(text, "1             Switch"))
                << at;
            EXPECT_EQ(c.directoryNumbers ? 1 : 0, CountOf(text, "DN0 (Directort Number 0)")) << at;
            EXPECT_EQ(c.directoryNumbers ? 1 : 0, CountOf(text, "DN1 (Directory Number  1)")) << at;
            // -1 means no per-channel SPID lines, so it counts as 0 here.
            const int spidForChannel = c.spidLines > 0 ? c.spidLines : 0;
            EXPECT_EQ(spidForChannel, CountOf(text, "SPID For B-Channel ")) << at;
            // The plain SPID line needs multipoint exactly 1; with 2 it is absent, as with 0.
            const bool plainSpid = c.spidLines == -1 && multipoint == 1;
            EXPECT_EQ(plainSpid ? 1 : 0, CountOf(text, "SPID                      = 0101234567")) << at;
            // "TEI for B-Channel" and "TEI" followed by spaces and "= " never match each other, so
            // these two counts tell the one-TEI and two-TEI layouts apart.
            EXPECT_EQ(c.teiLines == 2 ? 2 : 0, CountOf(text, "TEI for B-Channel")) << at;
            EXPECT_EQ(c.teiLines == 1 ? 1 : 0, CountOf(text, "TEI                       = ")) << at;
        }
}

// Variant 2 prints a single TEI line, so only tei0 matters; 0 to 9 are padded to width two, 240
// and 241 print as words, and every other byte, 242 and 255 included, prints as its decimal value.
TEST_P(IsdnListing, TeiBytes)
{
    for (const auto& [tei, shown] : {std::pair<BYTE, const char*>{0, " 0"},
                                     {1, " 1"},
                                     {7, " 7"},
                                     {63, "63"},
                                     {64, "64"},
                                     {239, "239"},
                                     {240, "Automatic"},
                                     {241, "None"},
                                     {242, "242"},
                                     {255, "255"}})
    {
        auto image = MakeImage(GetParam());
        AddLine(*image, 1, 2, 0, tei);
        EXPECT_EQ(std::string("              TEI                       = ") + shown,
                  LineStartingWith(Interfaces(*image), "              TEI"))
            << int(tei);
    }
}

// When only one of the two record kinds is present, the listing prints the default block for the
// missing kind in its place.
TEST_P(IsdnListing, DefaultsStandInForTheMissingKind)
{
    const std::string header =
        "Interface     Configuration\n"
        "------------  ------------------------------------------------------------------\n";
    {
        auto image = MakeImage(GetParam());
        AddLine(*image, 1, 2, 0);
        const std::string text = Interfaces(*image);
        // Position 0 means the text begins with the default interface block, which ends with its
        // retries line "= 2" just before the header.
        EXPECT_EQ(0u, text.find("\nLocal Network Address Name  "));
        EXPECT_NE(std::string::npos, text.find("= 2\n" + header + "\n\n\n1             Switch Variant"));
        // The default line block is not printed when a real line exists.
        EXPECT_EQ(std::string::npos, text.find("AUTO TEI"));
    }
    {
        auto image = MakeImage(GetParam());
        AddInterface(*image, 1, "x", 1, 2, 3);
        const std::string text = Interfaces(*image);
        // Here the default line block, ETSI NET3 with automatic TEI, comes first and the real
        // interface follows the header.
        EXPECT_EQ(0u, text.find("\n\nSwitch Variant      = ETSI NET3\nAUTO TEI            = Automatic\n" +
                                header + "\n\n1             Local"));
        // The default interface name does not appear once an interface record exists.
        EXPECT_EQ(std::string::npos, text.find("Unassigned"));
    }
}

// The one-byte second line record is still listed, under 3 and with AT&T 5ESS as its switch
// variant.
TEST_P(IsdnListing, ShortAndUnterminatedRecords)
{
    // A line record whose numbers fill their arrays without a zero byte, and
    // bodies cut short: the arrays print up to their size, missing bytes as 0.
    const std::string records =
        testkit::RawRecord(12, 71,
                           testkit::Bytes({2, 1}) + std::string(40, '9') + testkit::Bytes({7, 8, 1}) +
                               std::string(42, '4') + testkit::Bytes({1})) +
        testkit::RawRecord(12, 71, testkit::Bytes({3})) + testkit::RawRecord(12, 70, "") +
        testkit::RawRecord(2, 27, std::string(100, 'A'));
    auto image = RawImage(GetParam(), records);
    // Both (12, 71) records are read, the one-byte one included.
    ASSERT_EQ(2u, image->GetInstanceCount(12, 71));
    const std::string text = Section(*image, &CConfigListing::ListISDN);
    // DN0 stops at 20 characters although the body holds 40 '9' bytes in a row.
    EXPECT_NE(std::string::npos, text.find("DN0 (Directort Number 0)  = " + std::string(20, '9') + "\n"));
    EXPECT_NE(std::string::npos, text.find("SPID For B-Channel 1      = " + std::string(21, '4') + "\n"));
    EXPECT_NE(std::string::npos, text.find("TEI for B-Channel         =  7\n"));
    EXPECT_NE(std::string::npos, text.find("\n3             Switch Variant            = AT&T 5ESS\n"));
}

// Every test runs once on each model, named Big and Little.
INSTANTIATE_TEST_SUITE_P(Models, IsdnListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
