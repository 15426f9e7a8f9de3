// The text-file export (WriteListingTextFile).
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/boot/bootrecords.h"

#include <sys/stat.h>

using namespace listingtest;

namespace
{
class ListingExport : public ListingTest
{
protected:
    // Checks the result of WriteListingTextFile against expected, then returns the text file's
    // bytes. It returns an empty string when no file exists, so failure cases can go on to check
    // that none was made.
    std::string Convert(const std::string& image, const std::string& text, BOOL expected)
    {
        EXPECT_EQ(expected, WriteListingTextFile(image.c_str(), text.c_str())) << image;
        return testkit::FileExists(text) ? testkit::ReadFileBytes(text) : std::string();
    }
    // Writes the bytes to the temp path image.srm and returns that path for Convert.
    std::string ImageFile(const std::string& bytes)
    {
        const std::string path = TempPath("image.srm");
        testkit::WriteFileBytes(path, bytes);
        return path;
    }
};

// Counts occurrences by restarting the search one past each match, so overlapping ones count:
// "aaa" holds "aa" twice.
int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (auto position = text.find(what); position != std::string::npos;
         position = text.find(what, position + 1))
        ++count;
    return count;
}
} // namespace

TEST_F(ListingExport, SampleImageMatchesItsGolden)
{
    const std::string text = Convert(SourcePath("data/sample.srm"), TempPath("sample.txt"), TRUE);
    ExpectGolden(text, "sample_listing.txt");
}

TEST_F(ListingExport, LineBreakBeforeEveryLineAndNoneAfterTheLast)
{
    auto image = MakeImage(Model::Little);
    auto read = RoundTrip(*image);
    CConfigListing listing;
    listing.Generate(read.get(), "MULTIPROTOCOL");

    const std::string text = Convert(TempPath("roundtrip.srm"), TempPath("out.txt"), TRUE);
    // The file must hold as many CR LF pairs as the listing has lines, with the first at offset 0.
    // Each line is preceded by CR LF and nothing follows the last, as the joined string rebuilds
    // exactly.
    EXPECT_EQ(listing.GetLineCount(), Count(text, "\r\n"));
    EXPECT_EQ(0u, text.find("\r\n"));
    std::string joined;
    for (int index = 0; index < listing.GetLineCount(); ++index)
        joined += "\r\n" + std::string(listing.GetLine(index));
    EXPECT_EQ(joined, text);
}

TEST_F(ListingExport, ReplacesAnExistingTextFile)
{
    const std::string out = TempPath("out.txt");
    testkit::WriteFileBytes(out, "old contents that are longer than nothing");
    const std::string text = Convert(SourcePath("data/sample.srm"), out, TRUE);
    EXPECT_EQ(std::string::npos, text.find("old contents"));
}

TEST_F(ListingExport, FailuresCreateNoFile)
{
    // Each case must give FALSE and leave no text file: a missing path, a directory, a bad magic
    // number, a three-byte header, and a 100-character host name with no end.
    const std::string records = testkit::RawRecord(4, 6, testkit::Bytes({1}));
    const struct
    {
        const char* what;
        std::string image;
    } cases[] = {
        {"missing", TempPath("missing.srm")},
        {"directory", install.DataDirectory()},
        {"unknown magic", ImageFile(testkit::ImageBytes(0x12345678, "x", records))},
        {"header only", ImageFile(testkit::Bytes({0xD7, 0x44, 0x00}))},
        {"host name without end", ImageFile(testkit::ImageBytes(kBigMagic, std::string(100, 'h'), records))},
    };
    for (const auto& c : cases)
    {
        const std::string out = TempPath("failed.txt");
        Convert(c.image, out, FALSE);
        EXPECT_FALSE(testkit::FileExists(out)) << c.what;
    }
}

TEST_F(ListingExport, UnwritableTextPathGivesFalse)
{
    Convert(SourcePath("data/sample.srm"), TempPath("no/such/directory/out.txt"), FALSE);
}

TEST_F(ListingExport, TruncatedImageListsWhatWasRead)
{
    CBTDUMPRecord dump;
    dump.set_bol_val(1);
    auto image = MakeImage(Model::Big);
    dump.SetFile(image.get());
    CByteArray raw;
    dump.FormatRecord(raw);
    const std::string records(reinterpret_cast<const char*>(raw.GetData()), raw.GetSize());
    // One whole CBTDUMP record is followed by the first four bytes of a copy. The conversion still
    // succeeds and lists the whole record's setting.
    const std::string path =
        ImageFile(testkit::ImageBytes(kBigMagic, "cut", records + records.substr(0, 4), false));
    const std::string text = Convert(path, TempPath("cut.txt"), TRUE);
    EXPECT_NE(std::string::npos, text.find("Dumping is          = Enabled"));
}

TEST_F(ListingExport, UnreadableRoutersIniGivesFalse)
{
    // The catalogue is dropped, so the next conversion must read routers.ini again. Without that
    // file, or with an incomplete one, conversion fails, writes nothing and leaves no catalogue;
    // restoring the file lets it succeed.
    ForgetListingCatalogue();
    testkit::RemoveTree(install.DataPath("routers.ini"));
    const std::string out = TempPath("out.txt");
    Convert(SourcePath("data/sample.srm"), out, FALSE);
    EXPECT_FALSE(testkit::FileExists(out));

    // An incomplete routers.ini is refused the same way, and nothing is kept.
    testkit::WriteFileBytes(install.DataPath("routers.ini"), "[Routers]\r\nNumRouters=1\r\n");
    Convert(SourcePath("data/sample.srm"), out, FALSE);
    EXPECT_FALSE(testkit::FileExists(out));
    EXPECT_EQ(nullptr, GetListingCatalogue());

    testkit::WriteFileBytes(install.DataPath("routers.ini"),
                            testkit::ReadFileBytes(SourcePath("data/routers.ini")));
    Convert(SourcePath("data/sample.srm"), out, TRUE);
}

TEST_F(ListingExport, TheCatalogueIsBuiltOnce)
{
    // After the first build, a conversion keeps the same catalogue object and does not rebuild it.
    ASSERT_NE(nullptr, GetListingCatalogue());
    CModelList* first = GetListingCatalogue();
    Convert(SourcePath("data/sample.srm"), TempPath("a.txt"), TRUE);
    EXPECT_EQ(first, GetListingCatalogue());
}
