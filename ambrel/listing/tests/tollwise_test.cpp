// The Tollwise section.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/budget/budgetrecords.h"
#include "sram/records/wan/profilerecords.h"

using namespace listingtest;
using testkit::Add;

namespace
{
// Fixture for the Tollwise section. Every test runs once for each Model value given at the
// instantiation below, so each expectation must hold for both Big and Little images.
class TollwiseListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    // Adds one profile record and returns it, so the caller can set bands on it before the round
    // trip. The kind goes into the flags field, and the three WORD values fill def_a, def_b and
    // def_c.
    CPROFILERecord& AddProfile(CSRAMFile& image, BYTE number, WORD kind, const char* name, WORD a, WORD b,
                               WORD c)
    {
        return Add<CPROFILERecord>(image,
                                   [&](CPROFILERecord& r)
                                   {
                                       r.set_instance(number);
                                       r.set_flags(kind);
                                       r.set_prof_name(name);
                                       r.set_def_a(a);
                                       r.set_def_b(b);
                                       r.set_def_c(c);
                                   });
    }
    // Adds one circuit record that ties network id net to three profile numbers. The Populated
    // test relies on these numbers to pick profile names, including 0 and numbers that have no
    // profile.
    void AddCircuit(CSRAMFile& image, BYTE net, BYTE timer, BYTE blocking, BYTE callback)
    {
        Add<CTELTIMRecord>(image,
                           [&](CTELTIMRecord& r)
                           {
                               r.set_tel_netid(net);
                               r.set_tel_imct(timer);
                               r.set_tel_blk(blocking);
                               r.set_tel_cb(callback);
                           });
    }
};
} // namespace

TEST_P(TollwiseListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListTollwise);
    ExpectGolden(text, "tollwise_empty.txt");
    // The first occurrence of the two notes must start exactly at text.size() minus their length,
    // so the notes form the tail of the section and nothing follows them.
    EXPECT_EQ(text.size() - std::string("\n\n* No profiles defined\n\n* No budget details\n\n").size(),
              text.find("\n\n* No profiles defined\n\n* No budget details\n\n"));
}

TEST_P(TollwiseListing, Populated)
{
    auto image = MakeImage(GetParam());
    CPROFILERecord& timer = AddProfile(*image, 1, 0, "office", 120, 0, 0);
    // The last value, 90, is the one the row checked below lists as 00090.
    timer.SetBand(0, 4, 17, 5, 34, 90);
    timer.SetBand(1, 0, 0, 6, 48, 65535);
    // Band 2 is left unset, so this band lies after an unused one.
    timer.SetBand(3, 1, 2, 3, 4, 5);
    CPROFILERecord& blocking = AddProfile(*image, 2, 1, "nights", 3, 0, 0);
    blocking.SetBand(0, 0, 36, 0, 47, 1);
    blocking.SetBand(1, 9, 1, 200, 3, 7);
    AddProfile(*image, 3, 1, "weekend", 9, 1, 0);
    CPROFILERecord& callback = AddProfile(*image, 7, 2, "back", 2, 30, 500);
    callback.SetBand(0, 6, 0, 6, 1, 1);
    // Kind 5 is outside the kinds 0, 1 and 2 that the other profiles use; its listing is pinned
    // only by the golden file.
    AddProfile(*image, 8, 5, "strange-kind", 0, 0, 0);
    // Circuit 4 points at profiles 1 and 7, which both exist, and uses 0 for blocking.
    AddCircuit(*image, 4, 1, 0, 7);
    // Circuit 5 points at profile 9, which is never added and so gives the unknown-profile text;
    // its callback 0 is listed as None.
    AddCircuit(*image, 5, 9, 2, 0);
    Add<CBUDGET_PARAMSRecord>(*image,
                              [](CBUDGET_PARAMSRecord& r)
                              {
                                  // The low bit is set here. With it clear, BudgetStates expects
                                  // "Budgeting disabled" whatever the other bits hold.
                                  r.set_controls(0x1F);
                                  r.set_over_level(10);
                                  r.set_warn_level(80);
                                  r.set_expiry_action(0x05);
                                  r.set_period(30);
                                  r.set_check_period(15);
                                  // All 32 bits are set, and the listing is expected to show the
                                  // value as -1 hours.
                                  r.set_time_limit(0xFFFFFFFF);
                                  r.set_charge_limit(0);
                              });
    Add<CBUDGET_CIRCUITRecord>(*image,
                               [](CBUDGET_CIRCUITRecord& r)
                               {
                                   r.set_netid(4);
                                   r.set_controls(0x03);
                                   r.set_budget_level(50);
                                   r.set_expiry_action(0x0A);
                               });
    // This circuit has only its network id set, so every other budget field keeps the record's
    // default.
    Add<CBUDGET_CIRCUITRecord>(*image, [](CBUDGET_CIRCUITRecord& r) { r.set_netid(5); });
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListTollwise);
    ExpectGolden(text, "tollwise_populated.txt");
    EXPECT_NE(std::string::npos, text.find(" 1    Friday     Saturday    08:30       17:00     00090\n"));
    EXPECT_NE(std::string::npos, text.find("Clear Active Calls :- Enable\n"));
    EXPECT_NE(std::string::npos, text.find("Clear Active Calls :- Disable\n"));
    EXPECT_NE(std::string::npos, text.find("name: None\n"));
    EXPECT_NE(std::string::npos, text.find("name: * Error: unknown profile\n"));
    EXPECT_NE(std::string::npos, text.find("Overdraft              10%\n"));
    EXPECT_NE(std::string::npos, text.find("Time Limit             -1 hours\n"));
    // A band not in use ends the list.
    EXPECT_EQ(std::string::npos, text.find(" 3    "));
}

// Each case adds a lone budget-parameters record. With bit 0 clear the other bits are ignored, and
// bit 0 alone is rejected as invalid. 0x08 selects incoming calls, 0x10 selects outgoing calls,
// and setting both gives both calls.
TEST_P(TollwiseListing, BudgetStates)
{
    const struct
    {
        WORD controls;
        const char* expected;
    } cases[] = {
        {0x00, "* Budgeting disabled\n"},
        {0x1E, "* Budgeting disabled\n"},
        {0x01, "* ERROR - invalid value\nPeriod"},
        {0x09, "BudgetControls         enabled on incoming calls\n"},
        {0x11, "BudgetControls         enabled on outgoing calls\n"},
        {0x19, "BudgetControls         enabled on both calls\n"},
    };
    for (const auto& c : cases)
    {
        auto image = MakeImage(GetParam());
        Add<CBUDGET_PARAMSRecord>(*image, [&](CBUDGET_PARAMSRecord& r) { r.set_controls(c.controls); });
        auto read = RoundTrip(*image);
        const std::string text = Section(*read, &CConfigListing::ListTollwise);
        EXPECT_NE(std::string::npos, text.find(c.expected)) << c.controls;
        // No circuit records are added in this loop, so the per-circuit note is expected for every
        // case.
        EXPECT_NE(std::string::npos, text.find("* No budgeting per circuit\n")) << c.controls;
    }
}

TEST_P(TollwiseListing, ProfileNames)
{
    auto image = MakeImage(GetParam());
    AddProfile(*image, 3, 2, "three", 0, 0, 0);
    AddProfile(*image, 5, 0, "fi\x01ve", 0, 0, 0);
    auto read = RoundTrip(*image);
    // Number 0 gives None even though no profile 0 exists, and the byte 0x01 inside a name is
    // listed as a dot. Number 1 was never added, so it gives the error text.
    EXPECT_EQ("None", std::string(CConfigListing::GetTollwiseProfileName(read.get(), 0)));
    EXPECT_EQ("three", std::string(CConfigListing::GetTollwiseProfileName(read.get(), 3)));
    EXPECT_EQ("fi.ve", std::string(CConfigListing::GetTollwiseProfileName(read.get(), 5)));
    EXPECT_EQ("* Error: unknown profile", std::string(CConfigListing::GetTollwiseProfileName(read.get(), 1)));
}

// The name generator turns the parameter into the Big or Little suffix of each test name.
INSTANTIATE_TEST_SUITE_P(Models, TollwiseListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
