// BrowseVw.ini: the default file against a golden copy, a round trip through
// the file, and the files that are not applied at all.
#include "cfgdesk/viewsettings.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using cfgdesk::CViewSettings;

// The golden default file lives in the test data directory the build defines.
const std::string kDefaultFile = std::string(CFGDESK_TEST_DATA) + "/BrowseVw-default.ini";

TEST(ViewSettings, TheDefaultFileIsTheGoldenOne)
{
    // Formatting the default settings must give the golden file byte for byte. Parsing that text
    // over a changed sort column then gives exactly the defaults.
    CString text = cfgdesk::FormatViewSettings(CViewSettings());
    EXPECT_EQ(std::string(text), testkit::ReadFileBytes(kDefaultFile));

    CViewSettings read;
    read.sortColumn = 7;
    EXPECT_TRUE(cfgdesk::ParseViewSettings(std::string(text), read));
    EXPECT_TRUE(read == CViewSettings());
}

TEST(ViewSettings, ARoundTripThroughTheFileKeepsEverySetting)
{
    testkit::TemporaryDirectory directory;
    // Stored as the host names it: the install directory, "\" and the name.
    const CString path = CString(directory.Path().c_str()) + "\\BrowseVw.ini";
    CViewSettings settings;
    settings.sortColumn = 9;
    settings.currentOnly = TRUE;
    settings.shown[7] = TRUE;
    settings.shown[10] = TRUE;
    settings.widths[3] = 0;
    settings.widths[8] = 10000;
    // Widths 0 and 10000 are the ends of the accepted range, and a path written with '\\' lands in
    // the directory as the '/' path.
    ASSERT_TRUE(cfgdesk::WriteViewSettingsFile(path, settings));
    EXPECT_TRUE(testkit::FileExists(directory.Path() + "/BrowseVw.ini"));

    CViewSettings read;
    EXPECT_TRUE(cfgdesk::ReadViewSettingsFile(path, read));
    EXPECT_TRUE(read == settings);
}

TEST(ViewSettings, StatementsApplyInAnyOrderAndKeywordsInAnyCase)
{
    CViewSettings settings;
    // Line breaks are only separators, so statements may share or split lines, and keywords match
    // in any case. A later statement overrides an earlier one (130 over 120), a '+' sign is
    // allowed, and IP_ADDRESS is index 7.
    ASSERT_TRUE(cfgdesk::ParseViewSettings("\t version 1\n"
                                           "column width ip_address 120 Column Enabled Ip_Address yes\n"
                                           "COLUMN WIDTH IP_ADDRESS +130\r\n"
                                           "current load only YES\r\nsort column 7\n\n",
                                           settings));
    EXPECT_EQ(settings.widths[7], 130);
    EXPECT_TRUE(settings.shown[7]);
    EXPECT_TRUE(settings.currentOnly);
    EXPECT_EQ(settings.sortColumn, 7);

    // Only the version: every default, read successfully.
    CViewSettings onlyVersion;
    EXPECT_TRUE(cfgdesk::ParseViewSettings("VERSION 1\r\n", onlyVersion));
    EXPECT_TRUE(onlyVersion == CViewSettings());

    // A sort column that is a sign alone reads as column 0.
    CViewSettings sign;
    EXPECT_TRUE(cfgdesk::ParseViewSettings("VERSION 1 SORT COLUMN +", sign));
    EXPECT_EQ(sign.sortColumn, 0);
}

TEST(ViewSettings, AFileThatIsNotUnderstoodIsNotAppliedAtAll)
{
    const std::string valid = "VERSION 1\r\nCOLUMN WIDTH ROUTER 90\r\n";
    // A file is refused for a missing or repeated VERSION, or any version text but 1. Unknown
    // words or keys, a number with letters or a sign alone, and a width outside 0 to 10000 are
    // refused too. So are a sort column outside 0 to 10, hiding ROUTER or CURRENT, and a statement
    // cut short.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no VERSION", "SORT COLUMN 3\r\n"},
        {"VERSION 2", "VERSION 2\r\n"},
        {"VERSION 01", "VERSION 01\r\n"},
        {"a second VERSION", valid + "VERSION 1\r\n"},
        {"the key NAME", valid + "COLUMN WIDTH NAME 80\r\n"},
        {"MAYBE for YES", valid + "COLUMN ENABLED DATE MAYBE\r\n"},
        {"neither WIDTH nor ENABLED", valid + "COLUMN HEIGHT DATE 10\r\n"},
        {"SORT without COLUMN", valid + "SORT ROW 3\r\n"},
        {"CURRENT without LOAD ONLY", valid + "CURRENT ONLY YES\r\n"},
        {"a width that is a sign", valid + "COLUMN WIDTH DATE -\r\n"},
        {"a width with letters", valid + "COLUMN WIDTH DATE 7O\r\n"},
        {"a sort column with letters", valid + "SORT COLUMN 2x\r\n"},
        {"sort column 11", valid + "SORT COLUMN 11\r\n"},
        {"sort column -1", valid + "SORT COLUMN -1\r\n"},
        {"width -5", valid + "COLUMN WIDTH DATE -5\r\n"},
        {"width 10001", valid + "COLUMN WIDTH DATE 10001\r\n"},
        {"a huge number", valid + "COLUMN WIDTH DATE 99999999999999999999\r\n"},
        {"ROUTER hidden", valid + "COLUMN ENABLED ROUTER NO\r\n"},
        {"CURRENT hidden", valid + "COLUMN ENABLED CURRENT NO\r\n"},
        {"a cut statement", valid + "COLUMN WIDTH DATE"},
        {"an unknown word", valid + "ZOOM 2\r\n"},
        {"binary bytes", valid + std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const auto& c : cases)
    {
        CViewSettings settings;
        EXPECT_FALSE(cfgdesk::ParseViewSettings(c.text, settings)) << c.what;
    }

    // Control characters are separators like spaces.
    CViewSettings settings;
    // NUL, 0x01, 0x7F and tab all separate words; the length is passed so the embedded NUL stays
    // in the text.
    const char withControls[] = "VERSION\0"
                                "1\x01SORT\x7f"
                                "COLUMN\t4";
    EXPECT_TRUE(cfgdesk::ParseViewSettings(std::string(withControls, sizeof withControls - 1), settings));
    EXPECT_EQ(settings.sortColumn, 4);
}

TEST(ViewSettings, AnInvalidOrOversizedOrMissingFileGivesTheDefaults)
{
    testkit::TemporaryDirectory directory;
    const std::string path = directory.Path() + "/BrowseVw.ini";
    CViewSettings settings;
    settings.sortColumn = 5;
    // A missing file returns FALSE and resets the settings, so the earlier sort column 5 is gone.
    EXPECT_FALSE(cfgdesk::ReadViewSettingsFile(path.c_str(), settings));
    EXPECT_TRUE(settings == CViewSettings());

    // Applied statement by statement, then found invalid: nothing is kept.
    testkit::WriteFileBytes(path, "VERSION 1\r\nSORT COLUMN 4\r\nCOLUMN WIDTH NAME 80\r\n");
    EXPECT_FALSE(cfgdesk::ReadViewSettingsFile(path.c_str(), settings));
    EXPECT_TRUE(settings == CViewSettings());

    // A valid file padded beyond 64 KB.
    std::string large = "VERSION 1\r\nSORT COLUMN 4\r\n" + std::string(cfgdesk::kViewSettingsMaxSize, ' ');
    testkit::WriteFileBytes(path, large);
    EXPECT_FALSE(cfgdesk::ReadViewSettingsFile(path.c_str(), settings));
    EXPECT_TRUE(settings == CViewSettings());
    testkit::WriteFileBytes(path, large.substr(0, cfgdesk::kViewSettingsMaxSize));
    EXPECT_TRUE(cfgdesk::ReadViewSettingsFile(path.c_str(), settings));
    EXPECT_EQ(settings.sortColumn, 4);
}
} // namespace
