// The phase-IV routing section: node information, circuits and recall tables,
// area routing filters and access controls.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/sys/systemrecords.h"
#include "sram/records/vk/phaseivrecords.h"

#include <algorithm>
#include <sstream>
#include <vector>

using namespace listingtest;
using testkit::Add;

namespace
{
// Hardware type numbers given to CIFRECRecord; the trailing comments hold the names the listing
// shows. The character counts matter to CircuitNamesPastTwentyCharactersContinue, where a
// 20-character name fits its column and a 21-character one spills its last character onto the next
// line.
constexpr short kEthernet = 56;       // "Ethernet"
constexpr short kSerialPPP = 16;      // "Serial Board with PPP": 21 characters
constexpr short kSccX25 = 36;         // "SCC Serial with X.25": 20 characters
constexpr short kQuadFrameRelay = 46; // "Quad Serial with Frame Relay"

// Splits text at each '\n' with getline, so "a\n\nb" gives "a", "", "b"; a final newline adds no
// empty element, and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines from the one starting with start, count of them.
std::vector<std::string> LinesFrom(const std::string& text, const std::string& start, std::size_t count)
{
    // Returns the first line that begins with start, plus the lines after it, at most count in
    // all; rfind at position 0 is a prefix test. With three lines, a match at index 2 and count 4,
    // min(3, 6) yields one line. No match gives an empty vector.
    const auto lines = SplitLines(text);
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind(start, 0) == 0)
            return std::vector<std::string>(lines.begin() + k,
                                            lines.begin() + std::min(lines.size(), k + count));
    return {};
}

// Each TEST_P of this fixture runs once for Model::Big and once for Model::Little, as instantiated
// below.
class CorvaneListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds one CIFRECRecord per type in the given order. The order numbers the interfaces: the
    // first is listed as circuit 0 in the circuit table and as Ethernet/0 in the area filters.
    static void AddInterfaces(CSRAMFile& image, std::initializer_list<short> types)
    {
        for (short type : types)
            Add<CIFRECRecord>(image, [&](CIFRECRecord& r) { r.set_hdw_type(type); });
    }
    // Adds one filter record for circuit: CVKCAFIRecord for input, CVKCAFORecord for output. It
    // stores enable as given and calls set_df_areas(1, area) for each listed area; an empty list
    // sets no area, which the listing shows as [NONE].
    template <class Record>
    static void AddFilter(CSRAMFile& image, WORD circuit, short enable, std::initializer_list<WORD> areas)
    {
        Add<Record>(image,
                    [&](Record& r)
                    {
                        r.set_df_circuit(circuit);
                        r.set_df_enable(enable);
                        for (WORD area : areas)
                            r.set_df_areas(1, area);
                    });
    }
    // One access control entry: source, source mask, destination and destination mask, each a WORD
    // that the listing prints in area.node form.
    struct Entry
    {
        WORD src, smsk, dst, dmsk;
    };
    // Adds one CVKCACRRecord for circuit, with the entries stored at indices 0 upward. Passing
    // count lets a test store an entry count that differs from the number of entries held.
    static void AddAccess(CSRAMFile& image, WORD circuit, BYTE enabled, BYTE type, std::vector<Entry> entries,
                          int count = -1)
    {
        Add<CVKCACRRecord>(image,
                           [&](CVKCACRRecord& r)
                           {
                               r.set_dac_circuit(circuit);
                               r.set_dac_enabled(enabled);
                               r.set_dac_type(type);
                               // A negative count, the default -1, stores entries.size(). Any
                               // other count is stored as given, so one entry with count 500
                               // stores 500 beside that single entry.
                               r.set_dac_count(static_cast<WORD>(count < 0 ? entries.size() : count));
                               for (WORD j = 0; j < entries.size(); ++j)
                               {
                                   r.set_dac_src(j, entries[j].src);
                                   r.set_dac_smsk(j, entries[j].smsk);
                                   r.set_dac_dst(j, entries[j].dst);
                                   r.set_dac_dmsk(j, entries[j].dmsk);
                               }
                           });
    }

    // Passes the image through RoundTrip and lists the result with the given CConfigListing
    // member, so each test lists the image RoundTrip returns rather than the one it built.
    std::string Listed(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*))
    {
        auto read = RoundTrip(image);
        return Section(*read, writer);
    }
};
} // namespace

TEST_P(CorvaneListing, Empty)
{
    auto image = MakeImage(GetParam());
    ExpectGolden(Listed(*image, &CConfigListing::ListCorvane), "corvane_empty.txt");
}

// The golden file holds what the listing shows when interfaces exist but no phase-IV record does.
TEST_P(CorvaneListing, InterfacesWithoutPhaseIVRecordsShowTheDefaults)
{
    auto image = MakeImage(GetParam());
    AddInterfaces(*image, {kEthernet, kSerialPPP});
    ExpectGolden(Listed(*image, &CConfigListing::ListCorvane), "corvane_interfaces_only.txt");
}

// Four interfaces are numbered 0 to 3, so the access records below cover circuit 3, which exists,
// and circuit 9, which does not. One record of each node-level type is added.
TEST_P(CorvaneListing, Populated)
{
    auto image = MakeImage(GetParam());
    AddInterfaces(*image, {kEthernet, kSerialPPP, kSccX25, kQuadFrameRelay});
    Add<CHOSTRecord>(*image, [](CHOSTRecord& r) { r.set_hostname("RTR1"); });
    Add<CVKHARecord>(*image, [](CVKHARecord& r) { r.set_vkhomearea(5); });
    Add<CVKHNRecord>(*image, [](CVKHNRecord& r) { r.set_vkhomenode(12); });
    Add<CVKSTRecord>(*image, [](CVKSTRecord& r) { r.set_vkstate(1); });
    // The comma operator sets both fields in one expression. Level 0 with extension 5 is the pair
    // that NodeTypeAndExecutorAddress expects to list as Raduror-Area.
    Add<CVKTYPRecord>(*image, [](CVKTYPRecord& r) { r.set_rtr_level(0), r.set_rtr_extension(5); });
    Add<CVKNARecord>(*image, [](CVKNARecord& r) { r.set_vkNA(40); });
    Add<CVKBCT1Record>(*image, [](CVKBCT1Record& r) { r.set_vkbct1(600); });
    Add<CVKNNRecord>(*image, [](CVKNNRecord& r) { r.set_vkNN(1023); });
    Add<CVKAMCRecord>(*image, [](CVKAMCRecord& r) { r.set_vkamc(0); });
    Add<CVKAMHRecord>(*image, [](CVKAMHRecord& r) { r.set_vkamh(10); });
    Add<CVKNBEARecord>(*image, [](CVKNBEARecord& r) { r.set_vknbea(100); });
    Add<CVKNBRARecord>(*image, [](CVKNBRARecord& r) { r.set_tot_vkcnr(20); });
    Add<CVKMCRecord>(*image, [](CVKMCRecord& r) { r.set_vkmc(500); });
    Add<CVKMHRecord>(*image, [](CVKMHRecord& r) { r.set_vkmh(15); });
    Add<CVKMVRecord>(*image, [](CVKMVRecord& r) { r.set_vkmv(31); });
    // Interface 1 alone has its circuit records, stored first; interface 2
    // has two cost records (the first wins) and routing type 3.
    Add<CVKCCSTRecord>(*image, [](CVKCCSTRecord& r) { r.set_interfaceno(1), r.set_vkccst(7); });
    Add<CVKCCSTRecord>(*image, [](CVKCCSTRecord& r) { r.set_interfaceno(2), r.set_vkccst(9); });
    Add<CVKCCSTRecord>(*image, [](CVKCCSTRecord& r) { r.set_interfaceno(2), r.set_vkccst(99); });
    Add<CVKCT3Record>(*image, [](CVKCT3Record& r) { r.set_circuit(1), r.set_timer(20); });
    Add<CVKCNRRecord>(*image, [](CVKCNRRecord& r) { r.set_interfaceno(1), r.set_vkcnr(33); });
    Add<CVKCPRIRecord>(*image, [](CVKCPRIRecord& r) { r.set_interfaceno(1), r.set_vkpriority(127); });
    Add<CVKCENARecord>(*image, [](CVKCENARecord& r) { r.set_interfaceno(1), r.set_vkpresent(1); });
    Add<CVKCROUTETYPERecord>(*image,
                             [](CVKCROUTETYPERecord& r) { r.set_interfaceno(1), r.set_vkcroutetype(2); });
    Add<CVKCROUTETYPERecord>(*image,
                             [](CVKCROUTETYPERecord& r) { r.set_interfaceno(2), r.set_vkcroutetype(3); });
    Add<CVKCMRCRecord>(*image, [](CVKCMRCRecord& r) { r.set_interfaceno(1), r.set_value(3); });
    Add<CVKCRCTRecord>(*image, [](CVKCRCTRecord& r) { r.set_interfaceno(1), r.set_value(60); });
    // Circuit 1 gets an enabled input filter on areas 1, 2 and 63, and a disabled output filter on
    // nine areas, one more than fits on a line. Circuit 2 gets an input filter with enable -1 and
    // no areas.
    AddFilter<CVKCAFIRecord>(*image, 1, 1, {1, 2, 63});
    AddFilter<CVKCAFORecord>(*image, 1, 0, {10, 11, 12, 13, 14, 15, 16, 17, 18});
    AddFilter<CVKCAFIRecord>(*image, 2, -1, {});
    // Two entries on circuit 1: 5132 is 5 * 1024 + 12 and lists as 5.12, while 65535 lists as
    // 63.1023. Circuit 1 then gets a second record with no entries.
    AddAccess(*image, 1, 1, 1, {{5132, 65535, 0, 1024}, {1025, 64512, 2048, 65535}});
    AddAccess(*image, 1, 0, 2, {});
    AddAccess(*image, 3, 1, 7, {{1, 2, 3, 4}});
    AddAccess(*image, 9, 1, 0, {{1, 2, 3, 4}});
    ExpectGolden(Listed(*image, &CConfigListing::ListCorvane), "corvane_populated.txt");
}

TEST_P(CorvaneListing, NodeTypeAndExecutorAddress)
{
    // Each case adds a VKTYP record with the given level and extension, except level -1, which
    // adds none. Values without a name are listed as numbers: level 7 gives "7" and extension 300
    // gives "300".
    const struct
    {
        int level, extension; // -1: no VKTYP record
        const char* type;
    } types[] = {
        {-1, 0, "Raduror-Routing IV"},
        {0, 5, "Raduror-Area"},
        {3, 6, "Nonrouting IV"},
        {0, 0, "None"},
        {6, 0, "VKV level1"},
        {7, 0, "7"},
        {0, 300, "300"},
    };
    for (const auto& c : types)
    {
        auto image = MakeImage(GetParam());
        if (c.level >= 0)
            Add<CVKTYPRecord>(*image,
                              [&](CVKTYPRecord& r)
                              {
                                  r.set_rtr_level(static_cast<WORD>(c.level));
                                  r.set_rtr_extension(static_cast<WORD>(c.extension));
                              });
        // The Type line is the sixth line of the node section, index 5; the failure message names
        // the level/extension pair.
        const auto lines = SplitLines(Listed(*image, &CConfigListing::ListCorvaneNode));
        ASSERT_GT(lines.size(), 5u);
        EXPECT_EQ(std::string("Type                     = ") + c.type, lines[5])
            << c.level << "/" << c.extension;
    }

    // The executor address is area.node followed by the host name in brackets. It lists as 0.0
    // unless both the home area (5) and home node (12) records exist, and a missing CHOSTRecord
    // gives No Host Name Configured.
    const struct
    {
        bool area, node, host;
        const char* executor;
    } addresses[] = {
        {true, true, true, "5.12 [RTR1]"},
        {true, false, true, "0.0 [RTR1]"},
        {false, true, false, "0.0 [No Host Name Configured]"},
        {true, true, false, "5.12 [No Host Name Configured]"},
    };
    for (const auto& c : addresses)
    {
        auto image = MakeImage(GetParam());
        if (c.area)
            Add<CVKHARecord>(*image, [](CVKHARecord& r) { r.set_vkhomearea(5); });
        if (c.node)
            Add<CVKHNRecord>(*image, [](CVKHNRecord& r) { r.set_vkhomenode(12); });
        if (c.host)
            Add<CHOSTRecord>(*image, [](CHOSTRecord& r) { r.set_hostname("RTR1"); });
        const auto lines = SplitLines(Listed(*image, &CConfigListing::ListCorvaneNode));
        ASSERT_GT(lines.size(), 1u);
        EXPECT_EQ(std::string("Executor Node            = ") + c.executor, lines[1]);
    }
}

TEST_P(CorvaneListing, StateIsOnOnlyForOne)
{
    // The test expects ON for 1 and for 0x10001, whose low 16 bits equal 1, and OFF for 0 and 2.
    // The State line is at index 3.
    for (int state : {0, 1, 2, 0x10001})
    {
        auto image = MakeImage(GetParam());
        Add<CVKSTRecord>(*image, [&](CVKSTRecord& r) { r.set_vkstate(state); });
        const auto lines = SplitLines(Listed(*image, &CConfigListing::ListCorvaneNode));
        ASSERT_GT(lines.size(), 3u);
        EXPECT_EQ(state == 1 || state == 0x10001 ? "State                    = ON"
                                                 : "State                    = OFF",
                  lines[3])
            << state;
    }
}

TEST_P(CorvaneListing, CircuitNamesPastTwentyCharactersContinue)
{
    auto image = MakeImage(GetParam());
    // SCC Serial with X.25 is exactly 20 characters and fits. Serial Board with PPP is 21, so its
    // row ends at PP and the next line holds P after ten spaces.
    AddInterfaces(*image, {kSccX25, kSerialPPP});
    const auto lines = SplitLines(Listed(*image, &CConfigListing::ListCorvaneCircuits));
    ASSERT_GT(lines.size(), 9u);
    // Rows start at index 4, and each circuit is followed by a blank line. The values OFF, 4, 64,
    // 15, 16 and Standard match the defaults that LookUpsFindTheFirstRecordOfTheInterface expects
    // from the getters.
    EXPECT_EQ("0         SCC Serial with X.25   OFF   4     64       15     16       Standard", lines[4]);
    EXPECT_EQ("", lines[5]);
    EXPECT_EQ("1         Serial Board with PP   OFF   4     64       15     16       Standard", lines[6]);
    EXPECT_EQ("          P", lines[7]);
    EXPECT_EQ("", lines[8]);
}

TEST_P(CorvaneListing, LookUpsFindTheFirstRecordOfTheInterface)
{
    auto image = MakeImage(GetParam());
    // The getters take a circuit number one above the record's interfaceno. GetCorvanePriority(3)
    // finds the interfaceno 2 records and returns 1 from the first of them, not 2;
    // GetCorvanePriority(1) finds none and returns the default 64.
    AddInterfaces(*image, {kEthernet, kEthernet, kEthernet});
    Add<CVKCPRIRecord>(*image, [](CVKCPRIRecord& r) { r.set_interfaceno(2), r.set_vkpriority(1); });
    Add<CVKCPRIRecord>(*image, [](CVKCPRIRecord& r) { r.set_interfaceno(2), r.set_vkpriority(2); });
    Add<CVKCMRCRecord>(*image, [](CVKCMRCRecord& r) { r.set_interfaceno(0), r.set_value(0); });
    Add<CVKCAFORecord>(*image, [](CVKCAFORecord& r) { r.set_df_circuit(1), r.set_df_enable(-1); });
    auto read = RoundTrip(*image);
    EXPECT_EQ(64, CConfigListing::GetCorvanePriority(1, read.get()));
    EXPECT_EQ(1, CConfigListing::GetCorvanePriority(3, read.get()));
    // The interfaceno 0 record with value 0 answers for circuit 1, so a stored 0 is returned and
    // not replaced by the default 10 that circuit 2 gets.
    EXPECT_EQ(0, CConfigListing::GetCorvaneMaxRecalls(1, read.get()));
    EXPECT_EQ(10, CConfigListing::GetCorvaneMaxRecalls(2, read.get()));
    EXPECT_EQ(30, CConfigListing::GetCorvaneRecallTimer(1, read.get()));
    EXPECT_EQ(4, CConfigListing::GetCorvaneCost(1, read.get()));
    EXPECT_EQ(15, CConfigListing::GetCorvaneHelloTimer(1, read.get()));
    EXPECT_EQ(16, CConfigListing::GetCorvaneMaxRouters(1, read.get()));
    EXPECT_EQ(0, CConfigListing::GetCorvaneCircuitState(1, read.get()));
    EXPECT_EQ("Standard", std::string(CConfigListing::GetCorvaneRoutingTypeName(1, read.get())));
    // df_enable -1 on df_circuit 1 reads back through circuit 2 as 0xFFFF. Circuit 2 has no input
    // filter record, so its input state is 0.
    EXPECT_EQ(0, CConfigListing::GetCorvaneOutFilterState(1, read.get()));
    EXPECT_EQ(0xFFFF, CConfigListing::GetCorvaneOutFilterState(2, read.get()));
    EXPECT_EQ(0, CConfigListing::GetCorvaneInFilterState(2, read.get()));
}

TEST_P(CorvaneListing, AreaListsWrapAfterEightAreas)
{
    // Each case marks areas 1 to areas on the input filter of interface 0. The expected text shows
    // eight areas per line, the first in a six-character column and the rest in eight.
    // Continuation lines are indented by fourteen spaces, the width of "Filter-IN   = ". Exactly
    // eight areas still leave a line holding only the indent, and 63 areas take eight lines.
    const std::string pad14(14, ' ');
    const struct
    {
        WORD areas;
        std::vector<std::string> lines; // the Filter-IN line and its continuations
    } cases[] = {
        {0, {"Filter-IN   = [NONE]"}},
        {1, {"Filter-IN   = 1     "}},
        {3, {"Filter-IN   = 1     2       3       "}},
        {8, {"Filter-IN   = 1     2       3       4       5       6       7       8       ", pad14}},
        {9,
         {"Filter-IN   = 1     2       3       4       5       6       7       8       ", pad14 + "9     "}},
        {63,
         {"Filter-IN   = 1     2       3       4       5       6       7       8       ",
          pad14 + "9     10      11      12      13      14      15      16      ",
          pad14 + "17    18      19      20      21      22      23      24      ",
          pad14 + "25    26      27      28      29      30      31      32      ",
          pad14 + "33    34      35      36      37      38      39      40      ",
          pad14 + "41    42      43      44      45      46      47      48      ",
          pad14 + "49    50      51      52      53      54      55      56      ",
          pad14 + "57    58      59      60      61      62      63      "}},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddInterfaces(*image, {kEthernet});
        Add<CVKCAFIRecord>(*image,
                           [&](CVKCAFIRecord& r)
                           {
                               r.set_df_circuit(0);
                               for (WORD a = 1; a <= c.areas; ++a)
                                   r.set_df_areas(1, a);
                           });
        const std::string text = Listed(*image, &CConfigListing::ListCorvaneAreaFilters);
        EXPECT_EQ(c.lines, LinesFrom(text, "Filter-IN", c.lines.size())) << c.areas;
        // No output filter record is added, so State-OUT lists as OFF and the section ends with
        // Filter-OUT [NONE] whatever the input filter holds.
        EXPECT_EQ(std::vector<std::string>{"State-OUT   = OFF"}, LinesFrom(text, "State-OUT", 1));
        EXPECT_EQ(SplitLines(text).back(), "Filter-OUT  = [NONE]") << c.areas;
    }
}

TEST_P(CorvaneListing, FilterRecordsOfOtherInterfacesOnly)
{
    // Filter records are added for circuit 4 while only interface 0 exists. Circuit 1 of the
    // section, Ethernet/0, still lists OFF and [NONE] for both directions.
    auto image = MakeImage(GetParam());
    AddInterfaces(*image, {kEthernet});
    AddFilter<CVKCAFIRecord>(*image, 4, 1, {1, 2});
    AddFilter<CVKCAFORecord>(*image, 4, 1, {1, 2});
    const std::string text = Listed(*image, &CConfigListing::ListCorvaneAreaFilters);
    EXPECT_EQ((std::vector<std::string>{"Circuit 1", "=========", "", "Circuit     = Ethernet/0",
                                        "State-IN    = OFF", "Filter-IN   = [NONE]", "State-OUT   = OFF",
                                        "Filter-OUT  = [NONE]"}),
              LinesFrom(text, "Circuit 1", 9));
}

TEST_P(CorvaneListing, AccessEntriesInAreaNodeForm)
{
    // Each expected text is value / 1024 and value % 1024: 5132 gives 5.12, 65535 gives 63.1023,
    // 1024 gives 1.0 and 1023 gives 0.1023.
    const struct
    {
        WORD value;
        const char* text;
    } cases[] = {{0, "0.0"}, {5132, "5.12"}, {65535, "63.1023"}, {1024, "1.0"}, {1023, "0.1023"}};
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddInterfaces(*image, {kEthernet});
        // The same value goes into all four fields, so both the first listed line (source result)
        // and the fourth (destination mask) show it.
        AddAccess(*image, 0, 1, 2, {{c.value, c.value, c.value, c.value}});
        const auto lines = LinesFrom(Listed(*image, &CConfigListing::ListCorvaneAccessControls),
                                     "          Source Result", 4);
        ASSERT_EQ(4u, lines.size());
        EXPECT_EQ(std::string("          Source Result       = ") + c.text, lines[0]);
        EXPECT_EQ(std::string("          Destination Mask    = ") + c.text, lines[3]);
    }
}

TEST_P(CorvaneListing, AccessCountBeyondTheEntriesHeldListsTheEntriesHeld)
{
    auto image = MakeImage(GetParam());
    AddInterfaces(*image, {kEthernet});
    // The record claims 500 entries but holds one. Only that one is listed, and the section ends
    // with its Destination Mask line and a newline.
    AddAccess(*image, 0, 1, 1, {{5132, 65535, 0, 0}}, 500);
    const std::string text = Listed(*image, &CConfigListing::ListCorvaneAccessControls);
    const auto lines = SplitLines(text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("          Destination Mask    = 0.0", lines.back());
    EXPECT_EQ('\n', text.back());
    std::size_t entries = 0;
    for (const auto& line : lines)
        entries += line.rfind("          Source Result", 0) == 0 ? 1 : 0;
    EXPECT_EQ(1u, entries);
}

TEST_P(CorvaneListing, NotesWithoutInterfacesOrAccessRecords)
{
    auto image = MakeImage(GetParam());
    // With no interface, the whole section is the single note line, even though an access record
    // exists.
    AddAccess(*image, 0, 1, 1, {});
    EXPECT_EQ("* No Interfaces Configured.", Listed(*image, &CConfigListing::ListCorvaneAccessControls));

    // With an interface but no CVKCACRRecord, the section is the two-line note, with no trailing
    // newline.
    auto withInterface = MakeImage(GetParam());
    AddInterfaces(*withInterface, {kEthernet});
    EXPECT_EQ("* No Corvane Per Circuit Access\n  Control Configuration Found.",
              Listed(*withInterface, &CConfigListing::ListCorvaneAccessControls));
}

INSTANTIATE_TEST_SUITE_P(Models, CorvaneListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });

// ---- Both sections and the option ----

class RoutedSections : public ListingTest
{
};

TEST_F(RoutedSections, LeftOutOnlyForIpOnly)
{
    auto image = MakeImage(Model::Big);
    Add<CIFRECRecord>(*image, [](CIFRECRecord& r) { r.set_hdw_type(kEthernet); });
    auto read = RoundTrip(*image);
    const struct
    {
        const char* option;
        bool listed;
    } cases[] = {{"IP_ONLY", false}, {"ip_only", false}, {"MULTIPROTOCOL", true}, {"IP_ONLY ", true}};
    for (const auto& c : cases)
    {
        const std::string text = Lines([&](CConfigListing& l) { l.Generate(read.get(), c.option); });
        EXPECT_EQ(c.listed, text.find("%   ISO OSI Configuration") != std::string::npos) << c.option;
        EXPECT_EQ(c.listed, text.find("%   Corvane CONFIGURATION") != std::string::npos) << c.option;
    }
}
