// ISDN call budget records (block 52) and the time-profile records of block
// 12: a fixture image holding every one of them on both byte orders, the band
// encoding and the profile's own listing.
#include "sram/tests/linkrecordtest.h"

using namespace linktest;

namespace
{
// Day numbers as the band fields store them, Monday 0 to Sunday 6. A new profile's default band
// runs from startday 0 to endday 6, so it covers these same values.
enum Day : BYTE
{
    Monday = 0,
    Friday = 4,
    Saturday = 5,
    Sunday = 6,
};

// Adds eight records, one per Add call, and the test passes that same count to CheckFixtureImage.
// If a record is added or removed here, that count must change too.
void FillBudgetImage(CSRAMFile& image)
{
    Add<CBUDGET_PARAMSRecord>(image,
                              [](auto& r)
                              {
                                  // 0x0019 sets bits 0, 3 and 4. BudgetControlFlags lists this
                                  // value as controls enabled and incoming and outgoing calls
                                  // budgeted, with overdraft and warning clear.
                                  r.set_controls(0x0019);
                                  r.set_over_level(10);
                                  r.set_warn_level(80);
                                  r.set_expiry_action(0x000A);
                                  r.set_period(30);
                                  r.set_check_period(15);
                                  // 40 * 60 gives a limit of 2400.
                                  r.set_time_limit(40 * 60);
                              });
    Add<CBUDGET_CIRCUITRecord>(image,
                               [](auto& r)
                               {
                                   r.set_netid(8);
                                   // Netid 8 sets its flag bits one setter at a time. The netid 9
                                   // circuit below keeps every other field at its default.
                                   r.set_INDIVIDUAL_BUDGET_ENABLED(1);
                                   r.set_WARNING_MESSAGE_ENABLED(1);
                                   r.set_OUTGOING_CALLS_BUDGETED(1);
                                   r.set_budget_level(25);
                                   r.set_warn_level(90);
                                   r.set_OUTGOING_CALLS_BLOCKED(1);
                               });
    // The test reads this record back through FindRecord(52, 2, 2) and expects netid 9.
    Add<CBUDGET_CIRCUITRecord>(image, [](auto& r) { r.set_netid(9); });
    Add<CBUDGET_STATERecord>(image,
                             [](auto& r)
                             {
                                 r.set_charge_used(1234);
                                 r.set_time_used(86400);
                                 r.set_last_chkpnt(0x35F3A1C0);
                                 r.set_next_refresh(0x36000000);
                             });
    Add<CBUDGET_CIR_STATERecord>(image,
                                 [](auto& r)
                                 {
                                     // The per-circuit state is tied to netid 8, the same circuit
                                     // as the first budget circuit.
                                     r.set_netid(8);
                                     r.set_charge_used(17);
                                     r.set_time_used(3600);
                                 });
    // A circuit that uses only a callback profile.
    Add<CTELTIMRecord>(image,
                       [](auto& r)
                       {
                           // Only tel_cb is set. The test expects tel_imct and tel_blk to read
                           // back as 0.
                           r.set_tel_netid(8);
                           r.set_tel_cb(2);
                       });
    Add<CPROFILERecord>(image,
                        [](auto& r)
                        {
                            r.set_instance(1);
                            r.set_flags(1);
                            r.set_def_a(3);
                            r.set_def_b(1);
                            r.set_prof_name("office-hours");
                            // BandTime counts half hours: 08:30 gives 17 and 17:00 gives 34. Bands
                            // 2 to 4 keep their defaults and stay out of use.
                            r.SetBand(0, Monday, CPROFILERecord::BandTime(8, 30), Friday,
                                      CPROFILERecord::BandTime(17, 0), 0);
                            // The weekend band runs from the start of Saturday to the end of
                            // Sunday with attribute 2, which the test reads back through index 1.
                            r.SetBand(1, Saturday, 0, Sunday, PROFILE_END_OF_DAY, 2);
                        });
    Add<CPROFILERecord>(image,
                        [](auto& r)
                        {
                            // Instance 2 sets no band, so all five of its bands keep the default
                            // that is not in use.
                            r.set_instance(2);
                            r.set_flags(2);
                            r.set_def_a(1);
                            r.set_def_b(30);
                            r.set_def_c(500);
                            r.set_prof_name("callback-nights!"); // exactly 16 characters
                        });
}

// Runs once for each ModelCase, the big-endian model and the little-endian model.
class BudgetImageTest : public ::testing::TestWithParam<ModelCase>
{
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, BudgetImageTest, ::testing::Values(kBigModel, kLittleModel), ModelName);

TEST_P(BudgetImageTest, EveryRecordRoundTripsAndPrints)
{
    CSRAMFile read;
    // Passes the fill function and the record count 8, and gets back the image that was read in
    // read.
    ASSERT_NO_FATAL_FAILURE(CheckFixtureImage(GetParam(), "budget", FillBudgetImage, 8, read));

    // Block 12, record 106 is the profile, as its listing heading shows. Instance 2 is the
    // callback profile.
    auto* callback = dynamic_cast<CPROFILERecord*>(read.FindRecord(12, 106, 2));
    ASSERT_NE(nullptr, callback);
    EXPECT_EQ("callback-nights!", std::string(callback->get_prof_name()));
    EXPECT_EQ(500, callback->get_def_c());
    // Band 0 was never set, so its startday lacks the in-use bit 0x80.
    EXPECT_FALSE(callback->IsBandInUse(0));
    auto* office = dynamic_cast<CPROFILERecord*>(read.FindRecord(12, 106, 1));
    ASSERT_NE(nullptr, office);
    EXPECT_TRUE(office->IsBandInUse(1));
    // The stored startday of band 1 is 0x85, Saturday plus the in-use bit. GetBandStartDay drops
    // that bit and returns 5.
    EXPECT_EQ(Saturday, office->GetBandStartDay(1));
    EXPECT_EQ(2, office->get_band_attribute(1));
    auto* teltim = dynamic_cast<CTELTIMRecord*>(read.FindRecord(12, 107, 1));
    ASSERT_NE(nullptr, teltim);
    // Fields left unset on the teltim record come back as zero after the round trip.
    EXPECT_EQ(0, teltim->get_tel_imct());
    EXPECT_EQ(0, teltim->get_tel_blk());
    EXPECT_EQ(2, teltim->get_tel_cb());
    auto* params = dynamic_cast<CBUDGET_PARAMSRecord*>(read.FindRecord(52, 1, 1));
    ASSERT_NE(nullptr, params);
    EXPECT_EQ(1, params->get_OUTGOING_CALLS_BUDGETED());
    // Bit 1, the overdraft flag, is clear in 0x0019, so it reads back 0.
    EXPECT_EQ(0, params->get_OVERDRAFT_ENABLED());
    EXPECT_EQ(9, dynamic_cast<CBUDGET_CIRCUITRecord*>(read.FindRecord(52, 2, 2))->get_netid());
}

// ---- Single records ----

class ProfileRecordTest : public LinkRecordTest
{
};

// A new profile has instance 1, an empty name and five default bands, none of them in use.
TEST_F(ProfileRecordTest, NewProfileHasFiveFreeBands)
{
    CPROFILERecord profile;
    EXPECT_EQ(1, profile.get_instance());
    EXPECT_EQ("", std::string(profile.get_prof_name()));
    // instance, version, def_a..def_c, 16 name bytes, flags, not_used, then
    // five bands of startday 0, endday 6, start_time 0, end_time 48 and two
    // zero words.
    std::string bands;
    // Each band is 8 bytes: startday, endday, start_time, end_time, then the attribute and
    // attribute2 words. 48 is BandTime(24, 0), so the default band spans the whole week without
    // being in use.
    for (int i = 0; i < 5; ++i)
        bands += Bytes({0, 6, 0, 48, 0, 0, 0, 0});
    // The body is 8 header bytes, 16 name bytes and 4 bytes for flags and not_used, then 40 band
    // bytes: 68 in all.
    EXPECT_EQ(Hex(Bytes({1, 0, 0, 0, 0, 0, 0, 0}) + std::string(16, '\0') + Bytes({0, 0, 0, 0}) + bands),
              Hex(Body(profile)));
    for (WORD i = 0; i < 5; ++i)
        EXPECT_FALSE(profile.IsBandInUse(i));
}

// Monday 08:30 to Friday 17:00: startday 128 (Monday and the in-use bit),
// endday 4, start_time 17, end_time 34.
TEST_F(ProfileRecordTest, BandEncoding)
{
    // BandTime is hours * 2 + minutes / 30, rounded down. For example, 17:59 gives 34 + 1 = 35.
    EXPECT_EQ(17, CPROFILERecord::BandTime(8, 30));
    EXPECT_EQ(34, CPROFILERecord::BandTime(17, 0));
    EXPECT_EQ(35, CPROFILERecord::BandTime(17, 59));
    EXPECT_EQ(48, CPROFILERecord::BandTime(24, 0));

    CPROFILERecord profile;
    // Attribute 0x0102 checks which byte of the word comes first: here it is stored as 01 02.
    profile.SetBand(0, Monday, CPROFILERecord::BandTime(8, 30), Friday, CPROFILERecord::BandTime(17, 0),
                    0x0102);
    EXPECT_EQ(128, profile.get_band_startday(0));
    EXPECT_EQ(4, profile.get_band_endday(0));
    EXPECT_EQ(17, profile.get_band_start_time(0));
    EXPECT_EQ(34, profile.get_band_end_time(0));
    EXPECT_TRUE(profile.IsBandInUse(0));
    EXPECT_EQ(Monday, profile.GetBandStartDay(0));
    // Band 0 starts at body offset 28, after the 8 header bytes, the 16 name bytes and the 4 bytes
    // of flags and not_used.
    EXPECT_EQ(Hex(Bytes({128, 4, 17, 34, 0x01, 0x02, 0, 0})), Hex(Body(profile).substr(28, 8)));

    // Indexes beyond the five bands read 0 and store nothing.
    profile.set_band_attribute(5, 7);
    // Both the attribute setter at index 5 and SetBand at index 9 are ignored. The body stays 68
    // bytes, so nothing was written past the fifth band.
    profile.SetBand(9, Monday, 0, Sunday, 48, 1);
    EXPECT_EQ(0, profile.get_band_attribute(5));
    EXPECT_EQ(68u, Body(profile).size());
}

// The name takes a fixed 16 bytes at body offset 8. A shorter name is padded with NULs, a
// 16-character name fills every byte with no terminator, and a longer one is cut to 16. Reading
// stops at the first NUL or after 16 bytes.
TEST_F(ProfileRecordTest, NameIsSixteenBytesWithoutTerminator)
{
    struct Case
    {
        const char* name;
        std::string stored;
        const char* readBack;
    };
    const Case cases[] = {
        {"short", "short" + std::string(11, '\0'), "short"},
        {"exactly-sixteen!", "exactly-sixteen!", "exactly-sixteen!"},
        {"longer-than-sixteen", "longer-than-sixt", "longer-than-sixt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPROFILERecord profile;
        profile.set_prof_name(c.name);
        // Offset 8 follows instance, version and the three 2-byte def fields.
        EXPECT_EQ(c.stored, Body(profile).substr(8, 16));
        // RoundTrip encodes and decodes the profile, so the read-back covers a name with no
        // terminator at all.
        EXPECT_EQ(c.readBack, std::string(RoundTrip(profile)->get_prof_name()));
    }
}

// The profile's own layout: unlabelled names, six lines per band, and no
// blank line after the last band.
TEST_F(ProfileRecordTest, ProfileListing)
{
    CPROFILERecord profile;
    profile.set_flags(2);
    profile.set_prof_name("cb");
    // Days and times are given as raw numbers here: 17 is 08:30 and 34 is 17:00. The listing shows
    // them in hex as 11 and 22, and startday 80 is Monday with the in-use bit.
    profile.SetBand(0, Monday, 17, Friday, 34, 1);
    const std::string listing = Listing(profile);
    // find must return 0, so the listing begins with a newline and then the block heading.
    EXPECT_EQ(0u, listing.find("\nVNET Block = SR_VNET(12), Record = SR_VNET_PROFILE(106)\n"
                               "    instance = 01\n"
                               "    version = 00\n"
                               "    def_a = 0000\n"
                               "    def_b = 0000\n"
                               "    def_c = 0000\n"
                               "    prof_name = cb\n"
                               "    flags = 0002\n"
                               "    not_used = 0000\n"
                               "    startday[0] = 80\n"
                               "    endday[0] = 04\n"
                               "    start_time[0] = 11\n"
                               "    end_time[0] = 22\n"
                               "    attribute[0] = 0001\n"
                               "    attribute2[0] = 0000\n"
                               "    startday[1] = 00\n"));
    // end_time[4] = 30 is hex for the default 48. Matching rfind against the last position proves
    // the listing ends exactly at this line, with no blank line after it.
    const std::string tail = "    end_time[4] = 30\n    attribute[4] = 0000\n    attribute2[4] = 0000\n";
    EXPECT_EQ(listing.size() - tail.size(), listing.rfind(tail));
}

TEST_F(ProfileRecordTest, BudgetControlFlags)
{
    CBUDGET_PARAMSRecord params;
    params.set_controls(0x0019);
    EXPECT_NE(std::string::npos,
              Listing(params).find("Budget control flags(controls) = 0019\n"
                                   "      Budget Controls Enabled (BUDGET_CONTROLS_ENABLED) = TRUE\n"
                                   "      Overdraft Enabled (OVERDRAFT_ENABLED) = FALSE\n"
                                   "      Warning Message Enabled (WARNING_MESSAGE_ENABLED) = FALSE\n"
                                   "      Incoming Calls Budgeted (INCOMING_CALLS_BUDGETED) = TRUE\n"
                                   "      Outgoing Calls Budgeted (OUTGOING_CALLS_BUDGETED) = TRUE\n"));
    // Setting bit 1 and clearing bit 0 turns 0x0019 into 0x001A, leaving the other bits untouched.
    params.set_OVERDRAFT_ENABLED(1);
    params.set_BUDGET_CONTROLS_ENABLED(0);
    EXPECT_EQ(0x001A, params.get_controls());
    params.set_expiry_action(0xFF00);
    // The ELS warning flag is bit 3 of expiry_action. Setting it keeps the existing 0xFF00, giving
    // 0xFF08.
    params.set_ELS_WARNING_LEVEL(1);
    EXPECT_EQ(0xFF08, params.get_expiry_action());
}

} // namespace
