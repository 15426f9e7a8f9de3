// The PPP section: defaults of every sub-section and the records' groups.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/pppidrecords.h"
#include "sram/records/ifcs/ppprecords.h"

#include <cstring>

using namespace listingtest;
using testkit::Add;

namespace
{
// Fixture run once per Model value; its helpers add PPP records to an image that each test then
// lists, mostly after a round trip.
class PppListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Fills any of the four identity record types used below. It sets the network number, stores
    // each string's strlen in a single byte as its length, then copies the characters one by one.
    // An empty string gives length 0 and sets no elements, and a string over 255 characters would
    // get a truncated length.
    template <class Record> void AddIdentity(CSRAMFile& image, BYTE net, const char* id, const char* password)
    {
        Add<Record>(image,
                    [&](Record& r)
                    {
                        r.set_netnum(net);
                        r.set_id_len(static_cast<BYTE>(std::strlen(id)));
                        r.set_pwd_len(static_cast<BYTE>(std::strlen(password)));
                        for (WORD k = 0; k < std::strlen(id); ++k)
                            r.set_id_element(k, static_cast<BYTE>(id[k]));
                        for (WORD k = 0; k < std::strlen(password); ++k)
                            r.set_pwd_element(k, static_cast<BYTE>(password[k]));
                    });
    }
    // Sets only the first negotiate word and slot count. IpcpCompressionOnlyWithVanJacobson shows
    // that bit 0x0004 of negotiate alone decides whether Van Jacobson and the slot count are
    // listed.
    void AddIPCP(CSRAMFile& image, BYTE net, WORD negotiate, WORD slots)
    {
        Add<CPPP_IPCP_BLKRecord>(image,
                                 [&](CPPP_IPCP_BLKRecord& r)
                                 {
                                     r.set_netnum(net);
                                     r.set_negotiate1(negotiate);
                                     r.set_slots1(slots);
                                 });
    }
    // Adds a CHAP record with the fixed values 3, 15, 65535 and 30000, which ThreeChapRecords
    // expects in each record's group of lines.
    void AddChap(CSRAMFile& image, BYTE net)
    {
        Add<CPPP_CHAP_PARAMRecord>(image,
                                   [&](CPPP_CHAP_PARAMRecord& r)
                                   {
                                       r.set_netnum(net);
                                       r.set_try_req(3);
                                       r.set_chap_rpt(15);
                                       r.set_rtrytmo(65535);
                                       r.set_reqtmo(30000);
                                   });
    }
};
} // namespace

TEST_P(PppListing, Empty)
{
    auto image = MakeImage(GetParam());
    const std::string text = RoundTripSection(*image, &CConfigListing::ListPPP);
    ExpectGolden(text, "ppp_empty.txt");
    // Besides the golden file, the two default Retry Timer lines are checked directly: 3 at the
    // top level and 3000 in an indented sub-section.
    EXPECT_TRUE(Contains(text, "\nRetry Timer              = 3\n"));
    EXPECT_TRUE(Contains(text, "\n       Retry Timer            = 3000\n"));
}

TEST_P(PppListing, Populated)
{
    auto image = MakeImage(GetParam());
    Add<CPPP_PARAM_BLKRecord>(*image,
                              [](CPPP_PARAM_BLKRecord& r)
                              {
                                  r.set_try_req(5);
                                  r.set_try_nak(6);
                                  r.set_try_terminate(7);
                                  r.set_timeout(-1);
                              });
    Add<CPPP_PAP_PARAMRecord>(*image,
                              [](CPPP_PAP_PARAMRecord& r)
                              {
                                  r.set_netnum(2);
                                  r.set_try_req(4);
                                  r.set_rtrytmo(2500);
                                  r.set_reqtmo(12000);
                              });
    Add<CPPP_LCP_BLKRecord>(*image,
                            [](CPPP_LCP_BLKRecord& r)
                            {
                                r.set_netnum(2);
                                r.set_try_req(11);
                                r.set_try_nak(12);
                                r.set_try_terminate(13);
                                r.set_timeout(4000);
                                r.set_mru1(1500);
                                r.set_magic_number1(0x80000000u);
                            });
    // A second LCP record that sets only its network number, so its other fields are listed as Add
    // leaves them.
    Add<CPPP_LCP_BLKRecord>(*image, [](CPPP_LCP_BLKRecord& r) { r.set_netnum(3); });
    AddChap(*image, 2);
    AddChap(*image, 3);
    AddChap(*image, 4);
    // The CHAP local password has six characters, yet the listing is expected to show eight
    // asterisks. The remote password is empty and must list as empty.
    AddIdentity<CPPP_CHAP_LCL_IDRecord>(*image, 2, "router-a", "secret");
    AddIdentity<CPPP_CHAP_RMT_IDRecord>(*image, 2, "router-b", "");
    AddIPCP(*image, 2, 0x0004, 16);
    AddIPCP(*image, 3, 0x0003, 16);
    // The PAP local identity has an empty ID and a password that must not appear anywhere in the
    // text.
    AddIdentity<CPPP_PAP_LCL_IDRecord>(*image, 3, "", "pap-password");
    AddIdentity<CPPP_PAP_RMT_IDRecord>(*image, 3, "peer", "x");
    // Adds five authentication records for protocols 0 to 4, each on network protocol + 1. The
    // last one, protocol 4 on network 5, lists with an empty protocol name, which gives the line
    // with two 5 columns checked at the end.
    for (BYTE protocol = 0; protocol <= 4; ++protocol)
        Add<CPPP_AUTH_BLKRecord>(*image,
                                 [&](CPPP_AUTH_BLKRecord& r)
                                 {
                                     r.set_netnum(static_cast<BYTE>(protocol + 1));
                                     r.set_auth_protocol(protocol);
                                 });
    Add<CPPP_MP_BLKRecord>(*image,
                           [](CPPP_MP_BLKRecord& r)
                           {
                               r.set_netnum(9);
                               // A base link of -1 and BoD values at and above 2^31 check that the
                               // listing prints them, signed and unsigned respectively, in full,
                               // as the Contains checks below expect.
                               r.set_base_link(-1);
                               r.set_max_link(4);
                               r.set_bod_bw_threshold(4294967295u);
                               r.set_bod_sample_period(2147483648u);
                               r.set_bod_line_speed(128000);
                               r.set_bod_add_persist(6);
                               r.set_bod_del_persist(12);
                               r.set_is_name("far-end");
                           });
    Add<CPPP_CCP_BLKRecord>(*image,
                            [](CPPP_CCP_BLKRecord& r)
                            {
                                // A network number of 4000000000 with only the top flag bit set.
                                // MagicNumberAndCompressionFlags shows that this bit alone enables
                                // data compression.
                                r.set_netnum(4000000000u);
                                r.set_flags(0x80000000u);
                            });
    Add<CPPP_CCP_BLKRecord>(*image, [](CPPP_CCP_BLKRecord& r) { r.set_netnum(2); });
    const std::string text = RoundTripSection(*image, &CConfigListing::ListPPP);
    ExpectGolden(text, "ppp_populated.txt");
    // Passwords never show; an empty one stays empty.
    EXPECT_FALSE(Contains(text, "secret"));
    EXPECT_FALSE(Contains(text, "pap-password"));
    EXPECT_TRUE(Contains(text, "          Local Password      = ********\n"));
    EXPECT_TRUE(Contains(text, "          Remote Password     = \n"));
    // The Count column numbers records by their listing position, so the only PAP record, on
    // network 2, shows count 1.
    EXPECT_TRUE(Contains(text, "\n1         Network Number                          = 2\n"
                               "          Times to try an Authentication Request  = 4\n"));
    EXPECT_TRUE(Contains(text, "          BoD Threshold                           = 4294967295\n"));
    EXPECT_TRUE(Contains(text, "          BoD Sample Time                         = 2147483648\n"));
    EXPECT_TRUE(Contains(text, "          Base Links                              = -1\n"));
    EXPECT_TRUE(
        Contains(text, "          IPCP Compression    = Van Jacobson      Compression Slots   = 16\n"));
    EXPECT_TRUE(Contains(text, "\n5         5         \n"));
}

TEST_P(PppListing, ParameterRecordWithoutItsFirstInstanceListsDefaults)
{
    // Built in memory: one record numbered 2, so the count is 1 and
    // instance 1 is missing.
    auto image = MakeImage(GetParam());
    Add<CPPP_PARAM_BLKRecord>(*image,
                              [](CPPP_PARAM_BLKRecord& r)
                              {
                                  r.SetInstanceNum(2);
                                  r.set_try_req(99);
                              });
    ASSERT_EQ(1, image->GetInstanceCount(3, 33));
    // The listing shows the defaults 20, 10, 10 and 3, and the 99 set on instance 2 does not
    // appear.
    EXPECT_EQ("Config Request Tries     = 20\n"
              "Config NAK Tries         = 10\n"
              "Terminate Tries          = 10\n"
              "Retry Timer              = 3",
              Section(*image, &CConfigListing::ListPPPDefaults));
}

TEST_P(PppListing, MagicNumberAndCompressionFlags)
{
    // Any nonzero magic number, including the top bit alone and all bits set, lists as Yes; only 0
    // lists as No.
    for (const auto& [magic, shown] :
         {std::pair<DWORD, const char*>{0, "No"}, {1, "Yes"}, {0x80000000u, "Yes"}, {0xFFFFFFFFu, "Yes"}})
    {
        auto image = MakeImage(GetParam());
        Add<CPPP_LCP_BLKRecord>(*image, [&](CPPP_LCP_BLKRecord& r) { r.set_magic_number1(magic); });
        EXPECT_EQ(std::string("       Magic Number           = ") + shown,
                  LineStartingWith(RoundTripSection(*image, &CConfigListing::ListLCP), "       Magic"));
    }
    // Only bit 0x80000000 enables data compression, so 0x7FFFFFFF, with every other bit set, still
    // lists Disabled. The algorithm line shows Stac-LZS in every case.
    for (const auto& [flags, shown] :
         {std::pair<DWORD, const char*>{0, "Disabled"}, {0x7FFFFFFFu, "Disabled"}, {0x80000000u, "Enabled"}})
    {
        auto image = MakeImage(GetParam());
        Add<CPPP_CCP_BLKRecord>(*image, [&](CPPP_CCP_BLKRecord& r) { r.set_flags(flags); });
        const std::string text = RoundTripSection(*image, &CConfigListing::ListPPPCompression);
        EXPECT_EQ(std::string("          Data Compression              = ") + shown,
                  LineStartingWith(text, "          Data"));
        EXPECT_TRUE(Contains(text, "          Algorithm                     = Stac-LZS\n"));
    }
}

TEST_P(PppListing, IpcpCompressionOnlyWithVanJacobson)
{
    // Values with and without bit 0x0004: 0x0000 and 0x0003 list None, while 0x0004 and 0xFFFF
    // list Van Jacobson with 16 slots.
    for (WORD negotiate : {0x0000, 0x0003, 0x0004, 0xFFFF})
    {
        auto image = MakeImage(GetParam());
        AddIPCP(*image, 1, negotiate, 16);
        const std::string text = RoundTripSection(*image, &CConfigListing::ListIPCP);
        EXPECT_EQ((negotiate & 4) != 0
                      ? "          IPCP Compression    = Van Jacobson      Compression Slots   = 16"
                      : "          IPCP Compression    = None",
                  LineStartingWith(text, "          IPCP"))
            << negotiate;
        // No IP Address line appears for any negotiate value, including 0xFFFF with every bit set.
        EXPECT_FALSE(Contains(text, "IP Address"));
    }
}

TEST_P(PppListing, ThreeChapRecords)
{
    auto image = MakeImage(GetParam());
    // Three records on networks 1 to 3 with identical fixed values, so one group string serves all
    // of them.
    for (BYTE net = 1; net <= 3; ++net)
        AddChap(*image, net);
    const std::string text = RoundTripSection(*image, &CConfigListing::ListCHAP);
    const std::string group = "       Authentication Request Tries     = 3\n"
                              "       Repeat Authentication Timer      = 15\n"
                              "       Retry Timer                      = 65535\n"
                              "       Request Timer                    = 30000\n\n";
    // The whole section is compared, header and underline included. Appending a newline to the
    // listing lets the last record end with the same group string, blank line included, as the
    // others.
    EXPECT_EQ("CHAP Parameters\n===============\n\n\n\n"
              "Count  Configuration\n"
              "------ ----------------------------------------------------------------------\n\n"
              "1      Network Number                   = 1\n" +
                  group + "2      Network Number                   = 2\n" + group +
                  "3      Network Number                   = 3\n" + group,
              text + "\n");
}

TEST_P(PppListing, IdentityArraysShorterThanTheirLengths)
{
    // Length bytes of 10 and 255 over bodies that hold 3 and 0 characters.
    const std::string records = testkit::RawRecord(3, 35, testkit::Bytes({1, 10, 255, 'a', 'b', 'c'})) +
                                testkit::RawRecord(3, 37, testkit::Bytes({2, 200, 3})) +
                                testkit::RawRecord(3, 38, "") +
                                testkit::RawRecord(3, 36, testkit::Bytes({4, 3, 0, 'x', 0x01, 'y'}));
    // Parsed from raw bytes rather than built with setters, so the listing meets lengths larger
    // than the bodies that follow them.
    auto image = RawImage(GetParam(), records);
    const std::string text = Section(*image, &CConfigListing::ListPPP);
    // The ID shows only the three characters held, and a password length over an empty body lists
    // nothing.
    EXPECT_TRUE(Contains(text, "          Local ID            = abc\n"
                               "          Local Password      = \n"));
    // The control byte between x and y is shown as a dot.
    EXPECT_TRUE(Contains(text, "          Remote ID           = x.y\n"));
    // Every character of the listing must be a newline or printable ASCII, so no raw byte from the
    // over-long lengths or the control byte reaches the text.
    for (unsigned char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F));

    // In memory a record may hold fewer characters than its lengths say.
    auto held = MakeImage(GetParam());
    // An ID length of 200 with two elements set lists only id. A password length of 9 with no
    // elements set lists an empty password rather than asterisks.
    Add<CPPP_PAP_LCL_IDRecord>(*held,
                               [](CPPP_PAP_LCL_IDRecord& r)
                               {
                                   r.SetInstanceNum(1);
                                   r.set_id_len(200);
                                   r.set_pwd_len(9);
                                   r.set_id_element(0, 'i');
                                   r.set_id_element(1, 'd');
                               });
    EXPECT_TRUE(Contains(Section(*held, &CConfigListing::ListPAPLocalID),
                         "          Local ID            = id\n"
                         "          Local Password      = \n"));
}

TEST_P(PppListing, AuthenticationProtocols)
{
    auto image = MakeImage(GetParam());
    // Protocols 0 to 3 list as None, PAP, CHAP and Either, while 4 and 255 list with an empty
    // name. No network number is set, so the interface column shows 0 each time.
    for (BYTE protocol : {0, 1, 2, 3, 4, 255})
        Add<CPPP_AUTH_BLKRecord>(*image, [&](CPPP_AUTH_BLKRecord& r) { r.set_auth_protocol(protocol); });
    EXPECT_EQ("Count     Interface Authentication Protocol\n"
              "--------- --------- ------------------------------------------------------------\n\n"
              "1         0         None\n\n"
              "2         0         PAP\n\n"
              "3         0         CHAP\n\n"
              "4         0         Either\n\n"
              "5         0         \n\n"
              "6         0         \n",
              RoundTripSection(*image, &CConfigListing::ListPPPAuthProtocols));
}

// Runs every PPP test for Model::Big and Model::Little, naming each run Big or Little.
INSTANTIATE_TEST_SUITE_P(Models, PppListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
