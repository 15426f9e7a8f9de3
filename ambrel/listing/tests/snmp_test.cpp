// The SNMP CONFIGURATION section.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/snmp/snmprecords.h"

#include <vector>

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
// Each test runs once per byte order through the Model parameter. It builds an image with the Add
// helpers, passes it through RoundTrip and lists one section of the copy that was read back, so
// every value must survive both writing and reading.
class SnmpListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Fills the single header record. The trap port is fixed at 162 so that only the enabled flag
    // and the two counts vary between tests. The counts are written as given, even when they
    // exceed the entries actually added.
    CSNMPHEADERRecord& AddHeader(CSRAMFile& image, int enabled, BYTE communities, BYTE views)
    {
        return Add<CSNMPHEADERRecord>(image,
                                      [&](CSNMPHEADERRecord& r)
                                      {
                                          r.set_enabled(enabled);
                                          r.set_trapUdpPort(162);
                                          r.set_numCommunity(communities);
                                          r.set_numView(views);
                                      });
    }

    struct Community
    {
        const char* name;
        BYTE access;
        DWORD traps;
    };
    // All communities go into one record, with entry j taking the j-th element. An empty name is
    // still written, as the third community in Populated shows.
    void AddCommunities(CSRAMFile& image, const std::vector<Community>& communities)
    {
        Add<CSNMPCOMMUNITYRecord>(image,
                                  [&](CSNMPCOMMUNITYRecord& r)
                                  {
                                      for (WORD j = 0; j < communities.size(); ++j)
                                      {
                                          r.set_name(communities[j].name, j);
                                          r.set_accesstype(communities[j].access, j);
                                          r.set_trapflags(communities[j].traps, j);
                                      }
                                  });
    }

    struct Address
    {
        BYTE community;
        const char* address;
        const char* mask;
    };
    // Addresses also share one record. The community field is an index into the community entries,
    // not a name, so {2, ...} in Populated points at the third community.
    void AddAddresses(CSRAMFile& image, const std::vector<Address>& addresses)
    {
        Add<CSNMPAddressRecord>(image,
                                [&](CSNMPAddressRecord& r)
                                {
                                    for (WORD k = 0; k < addresses.size(); ++k)
                                    {
                                        r.set_community_index(k, addresses[k].community);
                                        r.set_ip_addr(k, IP(addresses[k].address));
                                        r.set_ip_mask(k, IP(addresses[k].mask));
                                    }
                                });
    }

    struct Subtree
    {
        BYTE view;
        std::vector<BYTE> oid;
        BYTE length;
    };
    // View names go into one record, entry v in vector order. The subtree record is added only
    // when subtrees are given, so an empty list leaves the image with no subtree record at all
    // rather than one with zero entries.
    void AddViews(CSRAMFile& image, const std::vector<const char*>& names,
                  const std::vector<Subtree>& subtrees)
    {
        Add<CSNMPVIEWRecord>(image,
                             [&](CSNMPVIEWRecord& r)
                             {
                                 for (WORD v = 0; v < names.size(); ++v)
                                     r.set_name(v, names[v]);
                             });
        if (subtrees.empty())
            return;
        Add<CSNMPSubTreeRecord>(image,
                                [&](CSNMPSubTreeRecord& r)
                                {
                                    for (WORD t = 0; t < subtrees.size(); ++t)
                                    {
                                        // The OID is copied into a zero-filled buffer of the
                                        // record's fixed size and cut off at that size. The length
                                        // is stored separately and is not checked against the
                                        // bytes copied, which lets ObjectIdentifiers store a
                                        // length of 200 over 48 bytes.
                                        BYTE oid[CSNMPSubTreeRecord::OidSize] = {};
                                        for (std::size_t k = 0; k < subtrees[t].oid.size() && k < sizeof(oid);
                                             ++k)
                                            oid[k] = subtrees[t].oid[k];
                                        r.set_oid(t, oid);
                                        r.set_viewIndex(t, subtrees[t].view);
                                        r.set_oidLen(t, subtrees[t].length);
                                    }
                                });
    }
};

// Lists only the views part of the SNMP section, for tests that look for OID lines alone.
std::string Views(CSRAMFile& image)
{
    return Section(image, &CConfigListing::ListSnmpViews);
}
} // namespace

TEST_P(SnmpListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListSNMP);
    ExpectGolden(text, "snmp_empty.txt");
    // With no header record, the community access table must not appear at all.
    EXPECT_EQ(std::string::npos, text.find("SNMP Community Access Configuration"));
}

TEST_P(SnmpListing, Populated)
{
    auto image = MakeImage(GetParam());
    AddHeader(*image, 1, 4, 2);
    // The odd entries are deliberate: an empty name, an access code of 9 and unusual trap flags.
    // There is also an address pointing at community 2 and a subtree pointing at view 3 when only
    // two views exist.
    AddCommunities(*image, {{"public", 1, 0x00000011}, {"private", 2, 0}, {"", 0, 0x7F}, {"odd", 9, 0x200}});
    AddAddresses(*image, {{0, "10.1.1.0", "255.255.255.0"},
                          {0, "10.2.0.0", "255.255.0.0"},
                          {2, "1.2.3.4", "255.255.255.255"}});
    AddViews(*image, {"everything", "nothing"},
             {{0, {43, 6, 1}, 3}, {0, {0x2B, 6, 1, 4, 1, 0x82, 0x37}, 7}, {3, {43}, 1}});
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListSNMP);
    ExpectGolden(text, "snmp_populated.txt");
    // Community names are credentials.
    EXPECT_EQ(std::string::npos, text.find("public"));
    EXPECT_EQ(std::string::npos, text.find("private"));
}

TEST_P(SnmpListing, HeaderWithoutTheOtherRecords)
{
    auto image = MakeImage(GetParam());
    // A header claiming one community and one view with no records behind it, so the listing has
    // to cope with counts that nothing backs.
    AddHeader(*image, 2, 1, 1);
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListSNMP), "snmp_header_only.txt");
}

TEST_P(SnmpListing, AccessTextsFollowTheCommunitysAddresses)
{
    auto image = MakeImage(GetParam());
    // Access codes 0 to 3 each appear twice, and only the odd-indexed communities get an address,
    // so each pair shows the text with and without an address. Code 1 reads Gets Only at row 3 but
    // Gets and Traps at row 4, while codes 0 and 3 print the same either way.
    AddHeader(*image, 1, 8, 0);
    AddCommunities(*image, {{"a", 0, 0},
                            {"b", 0, 0},
                            {"c", 1, 0},
                            {"d", 1, 0},
                            {"e", 2, 0},
                            {"f", 2, 0},
                            {"g", 3, 0},
                            {"h", 3, 0}});
    AddAddresses(*image, {{1, "1.1.1.1", "255.0.0.0"},
                          {3, "1.1.1.1", "255.0.0.0"},
                          {5, "1.1.1.1", "255.0.0.0"},
                          {7, "1.1.1.1", "255.0.0.0"}});
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListSnmpCommunityAccess);
    const char* expected[] = {"Traps Only",       "Traps Only",      "Gets Only",
                              "Gets and Traps",   "Gets and Sets",   "Gets, Sets and Traps",
                              "Undefined Access", "Undefined Access"};
    std::string::size_type position = 0;
    for (int j = 0; j < 8; ++j)
    {
        // Each expected row is the 1-based number padded to 10, then eight asterisks in place of
        // the name padded to 50, then the access text. Searching on from the last match also
        // checks that rows come in community order.
        const std::string row =
            std::string(CConfigListing::PadRight(
                CConfigListing::PadRight(std::to_string(j + 1).c_str(), 10) + "********", 50)) +
            std::string(expected[j]);
        position = text.find(row, position);
        EXPECT_NE(std::string::npos, position) << row;
    }
    // The index is 0-based: community 7 is the eighth, which has an address, while 6 has none.
    EXPECT_TRUE(CConfigListing::HasCommunityAddress(read.get(), 7));
    EXPECT_FALSE(CConfigListing::HasCommunityAddress(read.get(), 6));
}

TEST_P(SnmpListing, ObjectIdentifiers)
{
    // Cases follow BER encoding. The first byte 43 splits into 43/40 = 1 and 43%40 = 3, giving
    // 1.3. Bytes with the top bit set carry on, so 0x82 0x37 is 2*128 + 55 = 311. Likewise 0x88
    // 0x37 is 1079, and since it is at least 80 the first arc is 2 and the second is 1079 - 80 =
    // 999.
    const struct
    {
        std::vector<BYTE> oid;
        BYTE length;
        const char* text;
    } cases[] = {
        {{43, 6, 1}, 3, "1.3.6.1"},
        {{0x2B, 6, 1, 4, 1, 0x82, 0x37}, 7, "1.3.6.1.4.1.311"},
        {{0x88, 0x37, 5}, 3, "2.999.5"},
        {{0x50}, 1, "2.0"},
        {{39}, 1, "0.39"},
        {{40, 0x81}, 2, "1.0.1"},
        {{43, 6, 1}, 1, "1.3"},
    };
    // The last cases test edges: 0x50 alone is 80, giving 2.0, and a trailing 0x81 whose
    // continuation never ends still yields 1. A stored length of 1 reads only the first byte of
    // {43, 6, 1}.
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        AddHeader(*image, 1, 0, 1);
        AddViews(*image, {"v"}, {{0, c.oid, c.length}});
        auto read = RoundTrip(*image);
        EXPECT_NE(std::string::npos, Views(*read).find(std::string("MIB OID   = ") + c.text + "\n"))
            << c.text;
    }
    // A stored length beyond the 48 bytes reads the 48.
    auto image = MakeImage(GetParam());
    AddHeader(*image, 1, 0, 1);
    AddViews(*image, {"v"}, {{0, std::vector<BYTE>(48, 1), 200}});
    auto read = RoundTrip(*image);
    // The first byte 1 gives 0.1 and each of the other 47 bytes adds .1, so the whole buffer is
    // read and nothing past it.
    std::string expected = "0.1";
    for (int k = 1; k < 48; ++k)
        expected += ".1";
    EXPECT_NE(std::string::npos, Views(*read).find("= " + expected + "\n"));
}

TEST_P(SnmpListing, CountsNeverWalkPastTheEntriesHeld)
{
    auto image = MakeImage(GetParam());
    // The header claims 200 communities and 200 views while only one of each is held. No row for a
    // second community may appear, and the view with no subtree record must show the no-subtrees
    // text.
    AddHeader(*image, 1, 200, 200);
    AddCommunities(*image, {{"x", 1, 0}});
    AddViews(*image, {"v"}, {});
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListSNMP);
    EXPECT_EQ(std::string::npos, text.find("\n2   "));
    EXPECT_NE(std::string::npos, text.find("No Subtrees Configured On This View"));
}

// Every test runs for both byte orders, and the name generator gives the readable suffixes Big and
// Little instead of index numbers.
INSTANTIATE_TEST_SUITE_P(Models, SnmpListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
