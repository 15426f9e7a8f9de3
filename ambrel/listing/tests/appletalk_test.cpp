// The AppleTalk section: phase I settings and interfaces, phase II settings
// and interfaces with their zones, filters and IP tunnels.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/apl/appletalkrecords.h"

#include <string>

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
// The fixture is instantiated once per Model, so every test runs on both Big and Little images.
// Its helpers each add one record through testkit::Add, with a lambda that sets the record's
// fields.
class AppleTalkListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    static void AddPhase1Interface(CSRAMFile& image, BYTE enabled, BYTE header, DWORD net, WORD node,
                                   const char* zone)
    {
        Add<CAPLINTRecord>(image,
                           [&](CAPLINTRecord& r)
                           {
                               r.set_api_enb(enabled);
                               r.set_api_hdr(header);
                               r.set_api_net(net);
                               r.set_api_node(node);
                               r.set_api_zone(zone);
                           });
    }
    static void AddPhase2Interface(CSRAMFile& image, WORD first, WORD last, BYTE node)
    {
        Add<CAP2INTRecord>(image,
                           [&](CAP2INTRecord& r)
                           {
                               r.set_NetRange_first(first);
                               r.set_NetRange_last(last);
                               r.set_Node(node);
                           });
    }
    // The name is passed as raw stored bytes. The listing drops the first stored byte, which the
    // tests below depend on.
    static void AddZone(CSRAMFile& image, BYTE iface, BYTE isDefault, const std::string& stored)
    {
        Add<CAP2ZNMRecord>(image,
                           [&](CAP2ZNMRecord& r)
                           {
                               r.set_iface(iface);
                               r.set_defaultzone(isDefault);
                               r.set_ZoneName(CString(stored.c_str()));
                           });
    }
};
} // namespace

TEST_P(AppleTalkListing, Empty)
{
    auto image = MakeImage(GetParam());
    // The section is listed from the image that RoundTrip returns, not from the image built in
    // memory.
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListAppleTalk), "appletalk_empty.txt");
}

TEST_P(AppleTalkListing, Populated)
{
    auto image = MakeImage(GetParam());
    Add<CAPLENBRecord>(*image, [](CAPLENBRecord& r) { r.set_onoff(1); });
    Add<CAPLXSMRecord>(*image, [](CAPLXSMRecord& r) { r.set_onoff(2); });
    Add<CAPLTKDRecord>(*image, [](CAPLTKDRecord& r) { r.set_onoff(1); });
    Add<CAPLTSZRecord>(*image, [](CAPLTSZRecord& r) { r.set_tblsz(-1); });
    AddPhase1Interface(*image, 0, 2, 1, 1, "Hidden");
    AddPhase1Interface(*image, 1, 2, 10, 3, "Accounting");
    // A net of 4000000000, a node of 65535 and an empty zone name check how the largest values and
    // an empty text appear in the golden file.
    AddPhase1Interface(*image, 1, 1, 4000000000u, 65535, "");
    // Phase II switches are their records, whatever their bytes say.
    Add<CAP2ENBRecord>(*image, [](CAP2ENBRecord& r) { r.set_onoff(0); });
    Add<CAP2XLATERecord>(*image);
    Add<CAP2CHSZRecord>(*image, [](CAP2CHSZRecord& r) { r.set_cache_size(65535); });
    AddPhase2Interface(*image, 100, 199, 7);
    AddPhase2Interface(*image, 200, 200, 254);
    AddPhase2Interface(*image, 0, 0, 0);
    AddZone(*image, 0, 0, "\x05Sales");
    AddZone(*image, 1, 0, "\x04Labs");
    AddZone(*image, 0, 1, "\x0ATechnology");
    // Interface 9 is none of the three phase II interfaces added here.
    AddZone(*image, 9, 1, "\x05Other");
    Add<CAP2FIERecord>(*image,
                       [](CAP2FIERecord& r)
                       {
                           r.set_interfaceno(1);
                           r.set_direction(1);
                           r.set_type(2);
                           r.set_clusion(2);
                       });
    Add<CAP2FIERecord>(*image,
                       [](CAP2FIERecord& r)
                       {
                           r.set_interfaceno(2);
                           r.set_direction(2);
                           r.set_type(1);
                           r.set_clusion(1);
                       });
    Add<CAP2FIERecord>(*image, [](CAP2FIERecord& r) { r.set_direction(3); });
    Add<CAP2ZFILTRecord>(*image,
                         [](CAP2ZFILTRecord& r)
                         {
                             r.set_interfaceno(1);
                             r.set_direction(2);
                             r.set_zonename("\x05Sales");
                         });
    Add<CAP2ZFILTRecord>(*image, [](CAP2ZFILTRecord& r) { r.set_zonename("\x04Labs"); });
    Add<CAP2NFILTRecord>(*image,
                         [](CAP2NFILTRecord& r)
                         {
                             r.set_interfaceno(3);
                             r.set_first(1);
                             r.set_last(65535);
                         });
    Add<CAP2NFILTRecord>(*image);
    Add<CAP2_IPRecord>(*image,
                       [](CAP2_IPRecord& r)
                       {
                           r.set_ipaddr(IP("192.168.10.1"));
                           r.set_encap(1);
                       });
    Add<CAP2_IPRecord>(*image, [](CAP2_IPRecord& r) { r.set_ipaddr(IP("10.0.0.2")); });
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListAppleTalk), "appletalk_populated.txt");
}

TEST_P(AppleTalkListing, AllPhase1InterfacesDisabled)
{
    auto image = MakeImage(GetParam());
    AddPhase1Interface(*image, 0, 2, 1, 1, "A");
    AddPhase1Interface(*image, 0, 2, 1, 1, "B");
    auto read = RoundTrip(*image);
    EXPECT_EQ("* No APL Interfaces Enabled.", Section(*read, &CConfigListing::ListAppleTalkPhase1Interfaces));
}

TEST_P(AppleTalkListing, ZoneNamesLoseTheirFirstStoredByte)
{
    // Each case shows that the first stored byte is dropped whatever its value: "A" shows nothing,
    // "XSales" shows "Sales", and an empty name stays empty.
    const struct
    {
        std::string stored;
        std::string shown;
    } cases[] = {{"", ""},       {"\x01", ""},           {"A", ""},
                 {"\x01Z", "Z"}, {"\x05Sales", "Sales"}, {"XSales", "Sales"}};
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddPhase2Interface(*image, 1, 2, 3);
        AddZone(*image, 0, 0, c.stored);
        // The zone filter gets the same stored bytes, so both sections are checked for the same
        // shown text.
        Add<CAP2ZFILTRecord>(*image, [&](CAP2ZFILTRecord& r) { r.set_zonename(CString(c.stored.c_str())); });
        auto read = RoundTrip(*image);
        // The interface's zone line is the 10-space indent, the label padded up to "= ", and then
        // the shown name.
        EXPECT_EQ(std::string(10, ' ') + "Zone Name(s)                  = " + c.shown,
                  LineStartingWith(Section(*read, &CConfigListing::ListAppleTalkPhase2Interfaces),
                                   std::string(10, ' ') + "Zone Name(s)"));
        // The filter row ends with the shown name after its padded columns, so an empty name
        // leaves only the padding.
        EXPECT_EQ("1         0              " + std::string(15, ' ') + c.shown,
                  LineStartingWith(Section(*read, &CConfigListing::ListAppleTalkZoneFilters), "1 "));
    }
}

TEST_P(AppleTalkListing, ZoneLinesOfAnInterface)
{
    // The three cases are: no zone records prints "None Configured."; zones of another interface
    // only prints "No Zones Match the Current Interface."; matching zones print one per line,
    // later ones indented 42 spaces, and the default zone gets " [Default Zone]".
    const struct
    {
        std::vector<std::pair<BYTE, const char*>> zones; // interface, stored name
        std::string lines;
    } cases[] = {
        {{}, "None Configured."},
        {{{5, "\x03"
              "Far"}},
         "No Zones Match the Current Interface."},
        {{{0, "\x03One"},
          {5, "\x03"
              "Far"},
          {0, "\x03Two"}},
         "One\n" + std::string(42, ' ') + "Two [Default Zone]"},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddPhase2Interface(*image, 1, 2, 3);
        for (const auto& [iface, name] : c.zones)
            AddZone(*image, iface, std::string(name) == "\x03Two" ? 1 : 0, name);
        auto read = RoundTrip(*image);
        const std::string text = Section(*read, &CConfigListing::ListAppleTalkPhase2Interfaces);
        const std::string label = std::string(10, ' ') + "Zone Name(s)                  = ";
        const auto start = text.find(label);
        ASSERT_NE(std::string::npos, start);
        // The zone lines are the last lines of the section, so everything from the label to the
        // end must match exactly.
        EXPECT_EQ(label + c.lines + "\n", text.substr(start));
    }
}

TEST_P(AppleTalkListing, FilterRowTexts)
{
    // Clusion 2 prints Inclusive and 1 prints Exclusive; type 2 prints Zone; direction 1 prints IN
    // and 2 prints OUT. The last two cases show that 0 and values out of range fall back to
    // Disabled, Node and an empty direction.
    const struct
    {
        BYTE clusion;
        BYTE type;
        BYTE direction;
        const char* row;
    } cases[] = {
        {2, 2, 1, "1         4              Inclusive      Zone      IN"},
        {1, 1, 2, "1         4              Exclusive      Node      OUT"},
        {0, 0, 0, "1         4              Disabled       Node      "},
        {3, 200, 9, "1         4              Disabled       Node      "},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        Add<CAP2FIERecord>(*image,
                           [&](CAP2FIERecord& r)
                           {
                               r.set_interfaceno(4);
                               r.set_clusion(c.clusion);
                               r.set_type(c.type);
                               r.set_direction(c.direction);
                           });
        auto read = RoundTrip(*image);
        // The interface number 4 appears in the row's second column.
        EXPECT_EQ(c.row, LineStartingWith(Section(*read, &CConfigListing::ListAppleTalkFilters), "1 "));
    }
}

// The name generator adds Big or Little to each test's name, so a failure shows which model it
// came from.
INSTANTIATE_TEST_SUITE_P(Models, AppleTalkListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
