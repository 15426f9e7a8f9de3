// The IPX, BGP, ARP, AppleTalk, DVMRP and PIM sections within the whole
// listing: their places in Generate's order, "IP_ONLY", and odd records.
#include "ambrel/listing/tests/listingtest.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace listingtest;
using testkit::Bytes;
using testkit::RawRecord;

namespace
{
class RoutingSections : public ListingTest, public ::testing::WithParamInterface<Model>
{
};

const char* const kTitles[] = {
    "IPX CONFIGURATION",
    "Border Gateway Protocol [BGP] Configuration",
    "Address Resolution Protocol (ARP) Configuration",
    "AppleTalk Phase I Configuration",
    "Distance Vector Multicast Routing Protocol (DVMRP) Configuration",
    "Protocol Independent Multicast (PIM) Configuration",
};

// The boxed title lines of the text, in order.
std::vector<std::string> BoxedTitles(const std::string& text)
{
    std::vector<std::string> titles;
    for (const std::string& line : LinesOf(text))
        if (line.size() == 80 && line.rfind("%   ", 0) == 0)
        {
            const auto end = line.find_last_not_of(" %");
            titles.push_back(line.substr(4, end - 3));
        }
    return titles;
}

std::vector<std::string> Present(const std::vector<std::string>& titles)
{
    std::vector<std::string> present;
    for (const std::string& title : titles)
        for (const char* mine : kTitles)
            if (title == mine)
                present.push_back(title);
    return present;
}

// No control character but the line breaks between lines.
bool HasOnlyPrintableLines(const std::string& text)
{
    return std::none_of(text.begin(), text.end(),
                        [](unsigned char c) { return c != '\n' && (c < 0x20 || c == 0x7F); });
}
} // namespace

TEST_P(RoutingSections, InGenerateOrderAndLeftOutUnderIPOnly)
{
    auto image = RoundTrip(*MakeImage(GetParam()));
    CConfigListing all;
    all.Generate(image.get(), "MULTIPROTOCOL");
    EXPECT_EQ(std::vector<std::string>(std::begin(kTitles), std::end(kTitles)),
              Present(BoxedTitles(Text(all))));

    CConfigListing ipOnly;
    ipOnly.Generate(image.get(), "ip_only");
    EXPECT_EQ((std::vector<std::string>{kTitles[1], kTitles[2], kTitles[4], kTitles[5]}),
              Present(BoxedTitles(Text(ipOnly))));
    EXPECT_EQ(std::string::npos, Text(ipOnly).find("AppleTalk Phase II Configuration"));
}

TEST_P(RoutingSections, OddRecordsListSafely)
{
    const std::string records =
        // IPX: interfaces and per-interface records of one byte, a service
        // name running to the body's end, an access control cut short.
        RawRecord(3, 1, Bytes({0, 57})) + RawRecord(3, 1, Bytes({0})) + RawRecord(9, 5, Bytes({0xFF})) +
        RawRecord(9, 5, "") + RawRecord(9, 11, Bytes({0})) + RawRecord(9, 11, "") +
        RawRecord(9, 12, "\x7F\x01") + RawRecord(9, 7, Bytes({0xAB, 0xCD}) + std::string(80, '\x09')) +
        RawRecord(9, 9, Bytes({1, 2, 3})) + RawRecord(9, 18, Bytes({1})) + RawRecord(9, 19, "") +
        RawRecord(9, 20, "") +
        // ARP: entries and groups cut short, an unknown group type.
        RawRecord(13, 10, Bytes({255, 7, 1})) + RawRecord(13, 10, "") + RawRecord(13, 12, Bytes({1, 250})) +
        RawRecord(13, 11, Bytes({224})) +
        // DVMRP: an unknown interface type, a body of one byte.
        RawRecord(11, 4, Bytes({9, 1, 1, 1, 10})) + RawRecord(11, 4, Bytes({3})) + RawRecord(11, 3, "x") +
        // PIM: groups and interfaces cut short.
        RawRecord(46, 1, "") + RawRecord(46, 3, Bytes({0x80})) + RawRecord(46, 4, Bytes({239, 0, 0, 1, 10})) +
        RawRecord(46, 2, Bytes({1})) + RawRecord(5, 60, "") +
        // AppleTalk: zones of no and one byte, filters with unknown codes.
        RawRecord(6, 11, "") + RawRecord(6, 14, "") + RawRecord(6, 14, Bytes({0, 0, 1})) +
        RawRecord(6, 16, Bytes({1, 7, 7, 7})) + RawRecord(6, 17, Bytes({0, 9, 0x0A})) + RawRecord(6, 2, "") +
        // A phase I interface cut inside its zone name, which holds a line
        // break; an IP tunnel of one byte.
        RawRecord(6, 2, std::string(9, '\x01') + "Zo\nne") + RawRecord(6, 19, Bytes({10})) +
        // BGP: a speaker of one byte, a neighbour and policies cut short.
        RawRecord(5, 120, Bytes({1})) + RawRecord(5, 121, Bytes({10, 0, 0, 1, 0xFF})) +
        RawRecord(5, 123, Bytes({10})) + RawRecord(5, 124, "") + RawRecord(5, 126, Bytes({1, 2})) +
        RawRecord(5, 125, "") + RawRecord(5, 127, Bytes({1}));
    for (bool endMarker : {true, false})
    {
        auto image = RawImage(GetParam(), records, endMarker);
        CConfigListing listing;
        listing.Generate(image.get(), "MULTIPROTOCOL");
        const std::string text = Text(listing);
        EXPECT_TRUE(HasOnlyPrintableLines(text));
        EXPECT_EQ(std::vector<std::string>(std::begin(kTitles), std::end(kTitles)),
                  Present(BoxedTitles(text)));
        EXPECT_NE(std::string::npos, text.find("EXTRA COMMANDS SCRIPT"));
        EXPECT_NE(std::string::npos, text.find("List of all IPX SAP Filter Records"));
        EXPECT_NE(std::string::npos, text.find("Zo.ne"));
    }
}

INSTANTIATE_TEST_SUITE_P(Models, RoutingSections, ::testing::Values(Model::Big, Model::Little),
                         [](const auto& info) { return info.param == Model::Big ? "Big" : "Little"; });
