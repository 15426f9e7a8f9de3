// The listing framework: lines, layout helpers, names, Generate's order and
// option, the EXTRA COMMANDS section and the whole listing of an empty image.
#include "ambrel/listing/tests/listingtest.h"

#include "sram/records/ifcs/interfacerecords.h"

#include <set>

using namespace listingtest;

TEST(ListingLines, AddAndReadBack)
{
    // AddBlankLines(0) adds nothing and AddBlankLines(2) adds two empty lines. That makes four
    // lines, which Text joins with '\n' and no trailing newline.
    CConfigListing listing;
    EXPECT_EQ(0, listing.GetLineCount());
    listing.AddLine("first");
    listing.AddBlankLines(0);
    listing.AddBlankLines(2);
    listing.AddLine("last");
    ASSERT_EQ(4, listing.GetLineCount());
    EXPECT_EQ("first\n\n\nlast", Text(listing));
}

// Lines sent to a file go there as they come, CR LF before each, and are not
// held; a line longer than the buffer goes whole; NULL writes out the rest and
// holds lines again.
TEST(ListingLines, WrittenToAFileAsTheyCome)
{
    CMemFile file;
    CConfigListing listing;
    listing.WriteLinesTo(&file);
    listing.AddLine("first");
    listing.AddBlankLines(1);
    listing.AddLine(CString('x', 70000));
    listing.AddLine("last");
    listing.WriteLinesTo(NULL);
    // After WriteLinesTo(NULL) lines are held again, and the lines written earlier are not among
    // them.
    listing.AddLine("held");
    EXPECT_EQ("held", Text(listing));

    // Reads the whole memory file from the start. CR LF precedes each line, the blank line
    // included, and nothing follows the last.
    std::string written(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(written.data(), static_cast<UINT>(written.size()));
    EXPECT_EQ("\r\nfirst\r\n\r\n" + std::string(70000, 'x') + "\r\nlast", written);
}

TEST(ListingLines, AFileThatFailsThrowsItsException)
{
    BYTE bytes[16];
    // A CMemFile over a fixed 16-byte buffer cannot grow, and the 30-character line plus its CR LF
    // does not fit. The exception is expected from WriteLinesTo(NULL), which writes out what is
    // held; it is caught as CException* and freed with Delete.
    CMemFile file(bytes, sizeof bytes); // cannot grow
    CConfigListing listing;
    listing.WriteLinesTo(&file);
    listing.AddLine("more than sixteen bytes in all");
    bool thrown = false;
    try
    {
        listing.WriteLinesTo(NULL);
    }
    catch (CException* e)
    {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(ListingLayout, BoxedTitleIsEightyColumnsWithTheTitleInColumnFive)
{
    // Five lines, each 80 wide: a row of '%', a framed blank row, the title after "%   " so it
    // starts in column five, then the blank row and the border again.
    const auto lines = LinesOf(Lines([](CConfigListing& l) { l.AddBoxedTitle("EXTRA COMMANDS SCRIPT"); }));
    ASSERT_EQ(5u, lines.size());
    for (const auto& line : lines)
        EXPECT_EQ(80u, line.size()) << line;
    EXPECT_EQ(std::string(80, '%'), lines[0]);
    EXPECT_EQ("%" + std::string(78, ' ') + "%", lines[1]);
    EXPECT_EQ("%   EXTRA COMMANDS SCRIPT", lines[2].substr(0, 25));
    EXPECT_EQ(lines[1], lines[3]);
    EXPECT_EQ(lines[0], lines[4]);
}

TEST(ListingLayout, LongBoxedTitleIsNotCut)
{
    const std::string title(90, 'T');
    // A 90-character title runs past column 80. The line is "%   ", the title and a closing '%'
    // with no padding, 95 characters in all.
    const auto lines = LinesOf(Lines([&](CConfigListing& l) { l.AddBoxedTitle(title.c_str()); }));
    EXPECT_EQ("%   " + title + "%", lines[2]);
}

TEST(ListingLayout, SubTitleOfEmptyAndShortTexts)
{
    // The output is four blank lines, a box two columns wider than the text on each side, and two
    // blank lines. An empty text gives a box four wide, and "Nine char" one thirteen wide, eleven
    // lines in all.
    EXPECT_EQ("\n\n\n\n+----+\n|    |\n|    |\n|    |\n+----+\n\n",
              Lines([](CConfigListing& l) { l.AddSubTitle(""); }));
    const auto lines = LinesOf(Lines([](CConfigListing& l) { l.AddSubTitle("Nine char"); }));
    ASSERT_EQ(11u, lines.size());
    EXPECT_EQ("+" + std::string(13, '-') + "+", lines[4]);
    EXPECT_EQ("|  Nine char  |", lines[6]);
    EXPECT_EQ("|" + std::string(13, ' ') + "|", lines[5]);
}

TEST(ListingLayout, UnderlinedHeading)
{
    // The underline has one '=' per character of the heading, followed by a blank line. An empty
    // heading leaves three empty lines.
    EXPECT_EQ("Routing Filters\n" + std::string(15, '=') + "\n\n",
              Lines([](CConfigListing& l) { l.AddUnderlinedHeading("Routing Filters"); }));
    EXPECT_EQ("\n\n\n", Lines([](CConfigListing& l) { l.AddUnderlinedHeading(""); }));
}

TEST(ListingLayout, Banner)
{
    // Each character gets a three-wide box that shares borders with its neighbour, and a space
    // becomes a two-column gap. EXTRA COMMANDS has thirteen letters in runs of five and eight, so
    // it is 21 + 2 + 33 = 56 columns.
    const auto lines = LinesOf(Lines([](CConfigListing& l) { l.AddBanner("AB C"); }));
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("+---+---+  +---+", lines[0]);
    EXPECT_EQ("|   |   |  |   |", lines[1]);
    EXPECT_EQ("| A | B |  | C |", lines[2]);
    EXPECT_EQ(lines[1], lines[3]);
    EXPECT_EQ(lines[0], lines[4]);
    for (const auto& line : LinesOf(Lines([](CConfigListing& l) { l.AddBanner("EXTRA COMMANDS"); })))
        EXPECT_EQ(56u, line.size());
}

TEST(ListingLayout, DefaultsNote)
{
    EXPECT_EQ("\n       PLEASE NOTE : THE FOLLOWING LISTING OF INFORMATION IS THE ROUTER'S\n"
              "                     CONFIGURATION INCLUDING THE RESPECTIVE DEFAULTS.",
              Lines([](CConfigListing& l) { l.AddDefaultsNote(); }));
}

TEST(ListingLayout, PaddingAndFill)
{
    const struct
    {
        const char* text;
        WORD width;
        const char* padded;
    } cases[] = {
        {"abc", 2, "abc"}, {"", 7, "       "}, {"ab", 2, "ab"}, {"a", 3, "a  "}, {"", 0, ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.padded, std::string(CConfigListing::PadRight(c.text, c.width))) << c.text << c.width;
        EXPECT_EQ(c.padded, std::string(CConfigListing::PadToWidth(c.text, c.width))) << c.text << c.width;
    }
    // AppendFill adds the given number of '-', then the given number of spaces: ("x", 2, 2) gives
    // "x--  ".
    EXPECT_EQ("------ ", std::string(CConfigListing::AppendFill("", 6, 1)));
    EXPECT_EQ("x--  ", std::string(CConfigListing::AppendFill("x", 2, 2)));
    // MinWord returns the smaller WORD whichever way round the arguments come, and 0xFFFF when
    // both are 0xFFFF.
    EXPECT_EQ(3, CConfigListing::MinWord(3, 8));
    EXPECT_EQ(3, CConfigListing::MinWord(8, 3));
    EXPECT_EQ(0xFFFF, CConfigListing::MinWord(0xFFFF, 0xFFFF));
}

TEST(ListingStrings, LoadTextOfKnownAndUnknownIds)
{
    // Ids with text return it; ids without text return an empty string.
    EXPECT_EQ("= ", std::string(CConfigListing::LoadText(1133)));
    EXPECT_EQ("Enabled", std::string(CConfigListing::LoadText(1134)));
    EXPECT_EQ("", std::string(CConfigListing::LoadText(1100)));
    EXPECT_EQ("", std::string(CConfigListing::LoadText(1894)));
    EXPECT_EQ("", std::string(CConfigListing::LoadText(0)));
}

TEST(ListingGenerate, IpOnlyOption)
{
    const struct
    {
        const char* option;
        BOOL ipOnly;
    } cases[] = {
        {"IP_ONLY", TRUE},        {"ip_only", TRUE}, {"Ip_Only", TRUE}, {"IP_ONLY ", FALSE},
        {"MULTIPROTOCOL", FALSE}, {"", FALSE},       {"IP", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ipOnly, CConfigListing::IsIPOnly(c.option)) << c.option;
}

TEST(ListingGenerate, AppendsWithoutClearingAndListsANullImageAsEmpty)
{
    // A NULL image lists the same as an empty CSRAMFile. A second Generate appends a full listing
    // and doubles the line count.
    CSRAMFile empty;
    CConfigListing once;
    once.Generate(&empty, "MULTIPROTOCOL");
    CConfigListing twice;
    twice.Generate(NULL, "MULTIPROTOCOL");
    EXPECT_EQ(Text(once), Text(twice));
    twice.Generate(&empty, "MULTIPROTOCOL");
    EXPECT_EQ(2 * once.GetLineCount(), twice.GetLineCount());
}

TEST(ListingGenerate, OpensWithTheBannerAndEndsWithExtraCommands)
{
    CSRAMFile empty;
    CConfigListing listing;
    listing.Generate(&empty, "IP_ONLY");
    const auto lines = LinesOf(Text(listing));
    ASSERT_GT(lines.size(), 16u);
    // The banner's letter row is index 2, and four empty lines follow at 5 to 8. The defaults note
    // begins at 9, and the listing ends with exactly what ListExtraCommands writes, so its last
    // match lies at the very end.
    EXPECT_EQ("| R | O | U | T | E | R |  | C | O | N | F | I | G | U | R | A | T | I | O | N |", lines[2]);
    for (int k = 5; k < 8; ++k)
        EXPECT_EQ("", lines[k]);
    EXPECT_EQ("", lines[8]);
    EXPECT_EQ(0u, lines[9].find("       PLEASE NOTE"));
    const std::string extra = Lines([](CConfigListing& l) { l.ListExtraCommands(); });
    const std::string all = Text(listing);
    EXPECT_EQ(all.size() - extra.size(), all.rfind(extra));
}

TEST(ListingGenerate, ExtraCommands)
{
    // Seventeen lines: the EXTRA COMMANDS banner with its letter row at index 2, a boxed title
    // whose text row is index 11, and an empty last line.
    const auto lines = LinesOf(Lines([](CConfigListing& l) { l.ListExtraCommands(); }));
    ASSERT_EQ(17u, lines.size());
    EXPECT_EQ("| E | X | T | R | A |  | C | O | M | M | A | N | D | S |", lines[2]);
    EXPECT_EQ("%   EXTRA COMMANDS SCRIPT", lines[11].substr(0, 25));
    EXPECT_EQ("", lines[16]);
}

// ---- Datalink and hardware-type names ----

TEST(ListingNames, DatalinkNames)
{
    // Numbers 0 to 7 are named. Every other short, negatives included, gives Undefined.
    const struct
    {
        short number;
        const char* name;
    } cases[] = {
        {0, "[NONE]"},
        {1, "Raduror Serial Line"},
        {2, "Point to Point Protocol"},
        {3, "X.25 Protocol"},
        {4, "Frame Relay"},
        {5, "SDLC Relay"},
        {6, "IBM SDLC"},
        {7, "V.25 bis"},
        {8, "Undefined"},
        {-1, "Undefined"},
        {32767, "Undefined"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, std::string(CConfigListing::DatalinkNameOf(c.number))) << c.number;
}

TEST(ListingNames, HardwareTypeTable)
{
    // Walks every short value, with the cast check skipping ints outside the range, and expects
    // names only from 7 to 102. There are 63 named values but 62 distinct texts, since 7 and 57
    // share one.
    std::set<std::string> texts;
    int named = 0;
    for (int type = -40000; type <= 40000; ++type)
    {
        const short value = static_cast<short>(type);
        if (value != type)
            continue;
        const std::string name(CConfigListing::HardwareTypeNameOf(value));
        if (name == "Undefined Type")
            continue;
        EXPECT_GE(type, 7);
        EXPECT_LE(type, 102);
        ++named;
        texts.insert(name);
    }
    EXPECT_EQ(63, named);
    EXPECT_EQ(62u, texts.size());
    EXPECT_EQ(CConfigListing::HardwareTypeNameOf(7), CConfigListing::HardwareTypeNameOf(57));
    EXPECT_EQ("Undefined Type", std::string(CConfigListing::HardwareTypeNameOf(5)));
    EXPECT_EQ("Undefined Type", std::string(CConfigListing::HardwareTypeNameOf(103)));
    // Each of these hardware type numbers must have a name.
    for (short used :
         {7, 8, 21, 33, 38, 40, 41, 44, 56, 57, 58, 59, 61, 64, 66, 67, 68, 80, 84, 85, 86, 87, 88, 89})
        EXPECT_NE("Undefined Type", std::string(CConfigListing::HardwareTypeNameOf(used))) << used;
}

class ListingNamesOfImage : public ListingTest
{
};

TEST_F(ListingNamesOfImage, LooksUpTheInterfaceRecord)
{
    // GetHardwareTypeName and GetDatalinkName number interfaces from 1: number 1 reads the first
    // CIFRECRecord and number 2 the second, which holds unnamed values. Numbers 3 and 0 match no
    // record, and each getter answers with its own note.
    auto image = MakeImage(Model::Big);
    testkit::Add<CIFRECRecord>(*image,
                               [](CIFRECRecord& r)
                               {
                                   r.set_hdw_type(56);
                                   r.set_hdw_dlink(2);
                               });
    testkit::Add<CIFRECRecord>(*image,
                               [](CIFRECRecord& r)
                               {
                                   r.set_hdw_type(5);
                                   r.set_hdw_dlink(8);
                               });
    auto read = RoundTrip(*image);
    EXPECT_EQ("Ethernet", std::string(CConfigListing::GetHardwareTypeName(1, read.get())));
    EXPECT_EQ("Point to Point Protocol", std::string(CConfigListing::GetDatalinkName(1, read.get())));
    EXPECT_EQ("Undefined Type", std::string(CConfigListing::GetHardwareTypeName(2, read.get())));
    EXPECT_EQ("Undefined", std::string(CConfigListing::GetDatalinkName(2, read.get())));
    EXPECT_EQ("No Hardware Type Configured", std::string(CConfigListing::GetHardwareTypeName(3, read.get())));
    EXPECT_EQ("No Datalink Protocol Configured", std::string(CConfigListing::GetDatalinkName(0, read.get())));
}

TEST_F(ListingNamesOfImage, EveryHardwareTypeOfTheShippedCatalogueHasAName)
{
    CModelList* catalogue = GetListingCatalogue();
    ASSERT_NE(nullptr, catalogue);
    int slots = 0;
    // Walks every router until GetRouterDefinition returns null, then every plughole and datalink
    // of each. A zero hardware type is skipped and any other must have a name; slots > 0 shows the
    // catalogue was not empty.
    for (WORD index = 0; CRouterModel* router = catalogue->GetRouterDefinition(index); ++index)
    {
        for (DWORD slot = 0; slot < router->GetNumberOfPlugholes(); ++slot)
        {
            const CPlugholeModel* plughole = router->GetPlugholeDefinition(slot);
            ++slots;
            for (DWORD type = 0; type < DATALINK_TYPE_COUNT; ++type)
            {
                const DWORD hardwareType = plughole->GetSRAMHardwareType(static_cast<DATALINK_TYPE>(type));
                if (hardwareType == 0)
                    continue;
                EXPECT_NE("Undefined Type",
                          std::string(CConfigListing::HardwareTypeNameOf(static_cast<short>(hardwareType))))
                    << router->GetName() << ' ' << plughole->GetDescription() << ' ' << hardwareType;
            }
        }
    }
    EXPECT_GT(slots, 0);
}

TEST_F(ListingNamesOfImage, DatalinkNumbersOfTheShippedCatalogueAreTheListingsOwn)
{
    ASSERT_NE(nullptr, GetListingCatalogue());
    // Each DATALINK_TYPE must map through GetSRAMDatalinkNumber to the number whose listing name
    // matches. The test first asserts that the catalogue is loaded.
    const struct
    {
        DATALINK_TYPE type;
        const char* name;
    } cases[] = {
        {NO_DATALINK, "[NONE]"},
        {RADUROR_SERIAL, "Raduror Serial Line"},
        {PPP, "Point to Point Protocol"},
        {FRAME_RELAY, "Frame Relay"},
        {SDLC_RELAY, "SDLC Relay"},
        {SDLC, "IBM SDLC"},
        {V25_BIS, "V.25 bis"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, std::string(CConfigListing::DatalinkNameOf(
                              static_cast<short>(CModelList::GetSRAMDatalinkNumber(c.type)))))
            << c.type;
}

// ---- The whole listing of an empty image ----

class WholeListing : public ListingTest
{
};

TEST_F(WholeListing, EmptyImage)
{
    // Compares the full MULTIPROTOCOL listing of an empty big-model image with its golden file.
    auto image = MakeImage(Model::Big);
    auto read = RoundTrip(*image);
    ExpectGolden(Lines([&](CConfigListing& l) { l.Generate(read.get(), "MULTIPROTOCOL"); }),
                 "empty_image.txt");
}
