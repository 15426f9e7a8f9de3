// The BOOT section.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/boot/bootrecords.h"

using namespace listingtest;
using testkit::Add;
using testkit::IP;

namespace
{
// Fixture for the BOOT listing tests, run once for each Model value listed at the end of the file.
class BootListing : public ListingTest, public ::testing::WithParamInterface<Model>
{
protected:
    void AddLoadFile(CSRAMFile& image, const char* name, short timeout)
    {
        Add<CBTFILERecord>(image,
                           [&](CBTFILERecord& r)
                           {
                               r.set_filename(name);
                               r.set_fil_tmo(timeout);
                               r.set_fil_hst(IP("10.1.1.1"));
                               r.set_fil_gw(IP("0.0.0.0"));
                           });
    }
};

} // namespace

TEST_P(BootListing, Empty)
{
    auto image = MakeImage(GetParam());
    auto read = RoundTrip(*image);
    ExpectGolden(Section(*read, &CConfigListing::ListBoot), "boot_empty.txt");
}

TEST_P(BootListing, Populated)
{
    auto image = MakeImage(GetParam());
    Add<CBTADDRRecord>(*image,
                       [](CBTADDRRecord& r)
                       {
                           // Address numbers 0 and -1 are checked only through the golden file.
                           r.set_add_no(0);
                           r.set_add_ip(IP("192.168.1.1"));
                           r.set_add_msk(IP("255.255.255.0"));
                       });
    Add<CBTADDRRecord>(*image,
                       [](CBTADDRRecord& r)
                       {
                           r.set_add_no(-1);
                           r.set_add_ip(IP("10.0.0.254"));
                           r.set_add_msk(IP("255.0.0.0"));
                       });
    AddLoadFile(*image, "boot.img", 5);
    // The 30-character name and the negative timeout -3 together test column overflow and signed
    // printing of the timeout.
    AddLoadFile(*image, "a-load-file-name-of-30-chars.x", -3);
    // A dump flag of 1 prints Enabled and a unique-naming flag of 0 prints Disabled, as checked
    // below.
    Add<CBTDUMPRecord>(*image, [](CBTDUMPRecord& r) { r.set_bol_val(1); });
    Add<CBTUNIQRecord>(*image, [](CBTUNIQRecord& r) { r.set_bol_val(0); });
    Add<CBTDFILERecord>(*image,
                        [](CBTDFILERecord& r)
                        {
                            // The name holds the control bytes 0x01 and 0x7F. Each prints as '.',
                            // so the text must contain "dump...bin".
                            r.set_filename("dump\x01\x7F.bin");
                            r.set_fil_tmo(30);
                            r.set_fil_hst(IP("10.2.2.2"));
                            r.set_fil_gw(IP("10.2.2.1"));
                        });
    // The boot device record is checked only through the golden file.
    Add<CBTBPDEVRecord>(*image, [](CBTBPDEVRecord& r) { r.set_ino(2); });
    auto read = RoundTrip(*image);
    const std::string text = Section(*read, &CConfigListing::ListBoot);
    ExpectGolden(text, "boot_populated.txt");

    // Columns 1, 8, 36, 45 and 61 of a load file's row.
    EXPECT_EQ("1      boot.img                    5        10.1.1.1        0.0.0.0",
              LineStartingWith(text, "1      boot"));
    // A 30-character name pushes the time-out right after it.
    EXPECT_EQ("2      a-load-file-name-of-30-chars.x-3     10.1.1.1        0.0.0.0",
              LineStartingWith(text, "2      a-load"));
    // The labels are padded to 20 characters before "= ".
    EXPECT_EQ("Dumping is          = Enabled", LineStartingWith(text, "Dumping is"));
    EXPECT_EQ("Unique Naming is    = Disabled", LineStartingWith(text, "Unique Naming"));
    // Control characters of a name print as '.'.
    EXPECT_NE(std::string::npos, text.find("dump...bin"));
}

// The same Big and Little instantiation as the other listing suites.
INSTANTIATE_TEST_SUITE_P(Models, BootListing, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
