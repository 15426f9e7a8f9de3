/*
 * Supplies the listing tests with images, listing text and golden-file checks. A test builds an
 * image with MakeImage from the catalogue model, adds records, and passes it to RoundTrip, which
 * writes it into the temporary installation and reads it back; RawImage instead reads a file
 * assembled from raw record bytes. Section then runs one CConfigListing writer on a fresh listing,
 * and Text joins its lines with "\n". ExpectGolden compares that text with a file under the source
 * tree, or rewrites the file when LISTING_UPDATE_GOLDEN is "1". The fixture constructor copies
 * routers.ini into the installation's data directory before any test body runs.
 */
#include "ambrel/listing/tests/listingtest.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace listingtest
{
namespace
{
// Splits on every '\n' and keeps the piece after the last one, so "a\n" gives "a" and an empty
// line, and a missing final newline shows up as a line difference.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;)
    {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// The line with its trailing spaces shown as '~'.
std::string ShowTrailingSpaces(const std::string& line)
{
    std::string shown = line;
    // Only the run of spaces at the end is replaced: "a b  " becomes "a b~~".
    for (auto position = shown.size(); position > 0 && shown[position - 1] == ' '; --position)
        shown[position - 1] = '~';
    return shown;
}

bool UpdatingGoldens()
{
    const char* update = std::getenv("LISTING_UPDATE_GOLDEN");
    // Only the exact value "1" turns on rewriting.
    return update != nullptr && std::string(update) == "1";
}
} // namespace

std::string SourcePath(const std::string& relativePath)
{
    const char* root = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    // The environment variable, when set, overrides the compiled-in source directory.
    return std::string(root != nullptr ? root : LISTING_TESTS_SOURCE_DIR) + "/" + relativePath;
}

std::string Text(const CConfigListing& listing)
{
    std::string text;
    for (int index = 0; index < listing.GetLineCount(); ++index)
    {
        // No "\n" follows the last line, and a listing with no lines gives an empty string.
        if (index > 0)
            text += '\n';
        text += static_cast<LPCTSTR>(listing.GetLine(index));
    }
    return text;
}

std::string Lines(const std::function<void(CConfigListing&)>& fn)
{
    CConfigListing listing;
    fn(listing);
    return Text(listing);
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;)
    {
        const auto end = text.find('\n', start);
        // When no '\n' remains, end - start wraps to a huge count and substr takes the rest of the
        // text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

std::string LineStartingWith(const std::string& text, const std::string& start)
{
    for (const auto& line : LinesOf(text))
        if (line.compare(0, start.size(), start) == 0)
            return line;
    return "<none>";
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string Section(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*))
{
    return Lines([&](CConfigListing& listing) { (listing.*writer)(&image); });
}

std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return std::string();
    const auto want = SplitLines(expected);
    const auto got = SplitLines(actual);
    for (std::size_t line = 0; line < std::max(want.size(), got.size()); ++line)
    {
        const std::string a = line < want.size() ? want[line] : "<no line>";
        const std::string b = line < got.size() ? got[line] : "<no line>";
        if (a == b)
            continue;
        std::size_t column = 0;
        // column counts the equal leading characters and is reported from 1: "abc" against "abd"
        // gives column 3.
        while (column < a.size() && column < b.size() && a[column] == b[column])
            ++column;
        std::ostringstream report;
        report << "line " << line + 1 << ", column " << column + 1 << "\n  expected: \""
               << ShowTrailingSpaces(a) << "\"\n  actual:   \"" << ShowTrailingSpaces(b) << "\"";
        return report.str();
    }
    return "the texts differ in their line ends";
}

void ExpectGolden(const std::string& actual, const std::string& name)
{
    const std::string path = SourcePath("ambrel/listing/tests/golden/" + name);
    // Rewriting skips the comparison, so the test passes whatever the text.
    if (UpdatingGoldens())
    {
        testkit::WriteFileBytes(path, actual);
        return;
    }
    if (!testkit::FileExists(path))
    {
        ADD_FAILURE() << "no golden file " << path << " (LISTING_UPDATE_GOLDEN=1 writes it)";
        return;
    }
    const std::string expected = testkit::ReadFileBytes(path);
    const std::string difference = FirstDifference(expected, actual);
    EXPECT_TRUE(difference.empty()) << name << ": " << difference;
}

ListingTest::ListingTest()
{
    testkit::WriteFileBytes(install.DataPath("routers.ini"),
                            testkit::ReadFileBytes(SourcePath("data/routers.ini")));
}

CRouterModel* ListingTest::ModelOf(Model model) const
{
    CModelList* catalogue = GetListingCatalogue();
    if (catalogue == NULL)
        return NULL;
    return catalogue->GetRouterDefinitionFromMagic(model == Model::Big ? kBigMagic : kLittleMagic);
}

std::unique_ptr<CSRAMFile> ListingTest::MakeImage(Model model) const
{
    auto image = std::make_unique<CSRAMFile>();
    image->SetRouterModel(ModelOf(model));
    image->SetHostName("listing-test");
    return image;
}

std::unique_ptr<CSRAMFile> ListingTest::RoundTrip(CSRAMFile& image) const
{
    const std::string path = install.Path("roundtrip.srm");
    image.WriteSRAMFile(path.c_str());
    auto read = std::make_unique<CSRAMFile>();
    // A failed read is recorded without stopping the test, and the image is returned as read.
    EXPECT_EQ(SRAM_FILE_COMPLETE, read->ReadSRAMFile(path.c_str(), GetListingCatalogue()));
    return read;
}

std::string ListingTest::RoundTripSection(CSRAMFile& image, void (CConfigListing::*writer)(CSRAMFile*)) const
{
    auto read = RoundTrip(image);
    return Section(*read, writer);
}

std::unique_ptr<CSRAMFile> ListingTest::RawImage(Model model, const std::string& records,
                                                 bool endMarker) const
{
    const std::string path = install.Path("raw.srm");
    testkit::WriteFileBytes(
        path, testkit::ImageBytes(model == Model::Big ? kBigMagic : kLittleMagic, "raw", records, endMarker));
    auto read = std::make_unique<CSRAMFile>();
    // The read result is not checked, so images with short or unknown records still reach the
    // listing.
    read->ReadSRAMFile(path.c_str(), GetListingCatalogue());
    return read;
}
} // namespace listingtest
