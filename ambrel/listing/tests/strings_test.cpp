// The listing's string table: every id the sources ask for exists, and no id
// has two texts.
#include "ambrel/listing/tests/listingtest.h"

#include <filesystem>
#include <regex>

using namespace listingtest;

TEST(ListingStringTable, EveryIdTheSourcesAskForHasAText)
{
    // Only calls with a literal number are found, so an id passed through a variable escapes the
    // check. directory_iterator also does not descend into subfolders.
    const std::regex call(R"(LoadText\(\s*(\d+)\s*\))");
    int calls = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("ambrel/listing")))
    {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string source = testkit::ReadFileBytes(entry.path().string());
        for (std::sregex_iterator match(source.begin(), source.end(), call), end; match != end; ++match)
        {
            const UINT id = static_cast<UINT>(std::stoul((*match)[1].str()));
            ++calls;
            EXPECT_GE(id, CListingStringTable::FirstId) << entry.path().filename();
            EXPECT_LE(id, CListingStringTable::LastId) << entry.path().filename();
            EXPECT_NE(nullptr, CListingStringTable::Find(id)) << entry.path().filename() << ": " << id;
        }
    }
    // Guards against the scan passing vacuously when the path or the pattern matches nothing.
    EXPECT_GT(calls, 0);
}

TEST(ListingStringTable, NoIdHasTwoTexts)
{
    EXPECT_TRUE(CListingStringTable::Conflicts().empty());
    // Without this check, an empty table would pass the conflict test.
    EXPECT_FALSE(CListingStringTable::Ids().empty());
}
