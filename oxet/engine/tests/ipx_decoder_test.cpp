// IPX: the header, the socket that chooses RIP or SAP, and their column tables.
#include "oxet/engine/decoders/ipx.h"
#include "protocol_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// The frame of ipx.frames at that line.
Frame IpxFrame(int line)
{
    // Matches the frame's source tag against "ipx.frames:" and the line. A miss records a
    // non-fatal failure and returns a default Frame.
    for (const Frame& frame : FramesOf("ipx.frames"))
    {
        if (frame.source == "ipx.frames:" + std::to_string(line))
        {
            return frame;
        }
    }
    ADD_FAILURE() << "no frame at line " << line;
    return {};
}

Decoded DecodeFrame(const Frame& frame, DecodeSetup setup = {})
{
    // The frame's own type name chooses the decoder table. setup carries flags and name tables and
    // is empty by default.
    return DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data, setup);
}

// The visible lines after the one equal to first (exclusive), count of them.
Lines LinesAfter(const Decoded& decoded, const std::string& first, int count)
{
    // Compares whole visible lines. A missing line yields one marker line naming it, so the
    // comparison fails with readable text.
    Lines visible = decoded.Visible();
    auto at = std::find(visible.begin(), visible.end(), first);
    if (at == visible.end())
    {
        return {"(no line " + first + ")"};
    }
    ++at;
    // Clamps count to the lines that remain, so asking past the end returns fewer lines instead of
    // running off the vector.
    return Lines(at, at + std::min<std::ptrdiff_t>(count, visible.end() - at));
}

// The three column names appear twice across the line. Narrow output prints one copy, as
// RipColumns checks.
const std::string RIP_HEADING_WIDE =
    "Network          hops    ticks                                Network          hops    ticks ";

TEST(IpxDecoder, DestinationSocketChoosesTheDecoder)
{
    struct
    {
        int line;
        Lines headings; // the final headings
    } cases[] = {
        {2, {"IPX packet types: IPX RIP packet", "RIP command: Response"}},
        {4, {"IPX packet types: IPX RIP packet", "RIP command: Request"}},
        {6, {"IPX packet types: IPX SAP packet", "SAP command: Response"}},
        {8, {"IPX packet types: IPX SAP packet", "SAP command: Get Nearest Server Request"}},
        // From socket 0x0453 to socket 0x4000: not RIP.
        {10, {"IPX packet types: IPX packet"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.line);
        // Compares only the tail of the headings, as many as the case lists.
        Lines headings = Headings(DecodeFrame(IpxFrame(test.line)).lines);
        // Without this the tail slice could start before begin().
        ASSERT_GE(headings.size(), test.headings.size());
        EXPECT_EQ(test.headings,
                  Lines(headings.end() - static_cast<std::ptrdiff_t>(test.headings.size()), headings.end()));
    }
}

TEST(IpxDecoder, RipColumns)
{
    Decoded decoded = DecodeFrame(IpxFrame(2));
    // Three entries: the count line, a blank, the heading, then network, hops and ticks for each
    // entry.
    EXPECT_EQ((Lines{
                  "RIP Networks...               3",
                  "",
                  RIP_HEADING_WIDE,
                  "0x0000000A        1        2  ",
                  "0x01020304        3        7  ",
                  "0xCAFE0001       16      400  ",
              }),
              LinesAfter(decoded, "RIP command: Response", 6));
    // Narrow output: the short heading, padded to the label column like the entries.
    DecodeSetup narrow;
    // DECODE_NARROW_HEX selects the narrow layout. The third line after the command is then the
    // short heading.
    narrow.flags = DECODE_NARROW_HEX;
    Lines lines = LinesAfter(DecodeFrame(IpxFrame(2), narrow), "RIP command: Response", 3);
    EXPECT_EQ("Network          hops    ticks ", lines.back());
}

TEST(IpxDecoder, SapColumnsAndNameWidths)
{
    const std::string wide =
        "Name                                                  Type      Network          "
        "Node            Socket     Hops ";
    Decoded decoded = DecodeFrame(IpxFrame(6));
    EXPECT_EQ((Lines{
                  "SAP Services...               2",
                  "",
                  wide,
                  "FILESERVER_WITH_A_LONG_NAME_30                       0x0004    0x00000010    "
                  "00-A0-24-0B-1C-2D    0x0451        1 ",
                  "PRINTQ                                               0x0047    0x00000020    "
                  "00-00-C0-A8-01-01    0x8060        2 ",
              }),
              LinesAfter(decoded, "SAP command: Response", 5));
    DecodeSetup narrow;
    narrow.flags = DECODE_NARROW_HEX;
    // Narrow output cuts the name to 20 characters, FILESERVER_WITH_A_LO, and keeps the five-space
    // gap before the type.
    Lines lines = LinesAfter(DecodeFrame(IpxFrame(6), narrow), "SAP command: Response", 4);
    EXPECT_EQ("Name                      Type      Network          Node            Socket     Hops ",
              lines[2]);
    EXPECT_EQ("FILESERVER_WITH_A_LO     0x0004    0x00000010    00-A0-24-0B-1C-2D    0x0451        1 ",
              lines[3]);
    // A name filling its 48 bytes without a zero; a partial second entry is not counted.
    lines = LinesAfter(DecodeFrame(IpxFrame(14)), "SAP command: Response", 4);
    // The count is 1, so the cut-off second entry is not counted. The name takes 48 characters,
    // and with five spaces and the type that fills 48 + 5 + 6 = 59.
    EXPECT_EQ("SAP Services...               1", lines[0]);
    EXPECT_EQ(std::string(48, 'X') + "     0x0004", lines[3].substr(0, 59));
}

TEST(IpxDecoder, EmptyTablesPrintOnlyTheCount)
{
    // A get-nearest-server request holds the operation and a service type: no entry.
    Decoded decoded = DecodeFrame(IpxFrame(8));
    // With no entry, the count line and a blank are all that follow the command.
    EXPECT_EQ((Lines{"SAP Services...               0", ""}),
              LinesAfter(decoded, "SAP command: Get Nearest Server Request", 2));
    Lines visible = decoded.Visible();
    // No column heading is printed for an empty table.
    EXPECT_TRUE(std::none_of(visible.begin(), visible.end(),
                             [](const std::string& line) { return line.rfind("Name ", 0) == 0; }));
}

TEST(IpxDecoder, LengthFieldEndsThePacket)
{
    // Frame 12's IPX length of 40 is the 30-byte header plus 10 payload bytes.
    Decoded decoded = DecodeFrame(IpxFrame(12));
    EXPECT_EQ("40", FieldValue(FieldLines(decoded.lines), "length"));
    Lines visible = decoded.Visible();
    EXPECT_NE(visible.end(), std::find(visible.begin(), visible.end(),
                                       "No more decoding possible but 10 octets remain after offset 30"));
    EXPECT_EQ(30u, decoded.rest); // the 10 payload bytes and the 20 past the length
}

TEST(IpxDecoder, NamesOfProtocolsAndSockets)
{
    // Frame 10 goes from socket 0x0453 to 0x4000 with packet type 20. Without name tables both
    // values print as "Unknown value" with the decimal number (0x4000 = 16384).
    Frame frame = IpxFrame(10);
    std::vector<FieldLine> fields = FieldLines(DecodeFrame(frame).lines);
    EXPECT_EQ("Unknown value 20", FieldValue(fields, "IPX Protocol"));
    EXPECT_EQ("Unknown value 16384", FieldValue(fields, "Destination port"));
    // The counts passed below, 2 each, match these tables' entries.
    static const value_entry_t protocols[] = {{4, "PXP"}, {20, "NetBIOS"}};
    static const value_entry_t ports[] = {{0x0453, "RIP"}, {0x4000, "Local"}};
    // Zero-initialised, so only the protocol and port tables are set. It reaches the decoder
    // through setup.names.
    decode_names_t names{};
    set_ipx_protocols(&names, 2, protocols);
    set_ipx_ports(&names, 2, ports);
    DecodeSetup setup;
    setup.names = &names;
    fields = FieldLines(DecodeFrame(frame, setup).lines);
    EXPECT_EQ("NetBIOS", FieldValue(fields, "IPX Protocol"));
    EXPECT_EQ("Local", FieldValue(fields, "Destination port"));
    // The source socket takes its name from the same port table, although only the destination
    // socket chooses the decoder.
    EXPECT_EQ("RIP", FieldValue(fields, "Source port"));
    EXPECT_EQ("0x00000010", FieldValue(fields, "Destination network"));
    // Compares only the first 17 characters, the six MAC bytes written with dashes.
    EXPECT_EQ("00-A0-24-0B-1C-2D", FieldValue(fields, "Destination host").substr(0, 17));
}

TEST(IpxDecoder, MalformedPackets)
{
    // Cut before the destination socket: the selector's bytes are missing.
    Lines visible = DecodeFrame(IpxFrame(16)).Visible();
    // Frame 16 ends before the 2-byte destination socket, so decoding aborts at that field.
    EXPECT_NE(visible.end(),
              std::find(visible.begin(), visible.end(),
                        "*** Incomplete packet, 2 bytes required only 0 remaining, decoding aborted ***"));
    // Cut inside the second RIP entry: the whole first entry only.
    Lines lines = LinesAfter(DecodeFrame(IpxFrame(18)), "RIP command: Response", 4);
    // Frame 18 holds one whole entry, so only that entry is counted and shown.
    EXPECT_EQ("RIP Networks...               1", lines[0]);
    EXPECT_EQ("0x0000000A        1        2  ", lines[3]);
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class IpxDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(IpxDecoderRun, Goldens)
{
    ExpectGolden("ipx-verbose", FramesText("ipx.frames", true));
    ExpectGolden("ipx-brief", FramesText("ipx.frames", false));
}

TEST_F(IpxDecoderRun, SapResponseShownByTheProgram)
{
    // oxet -P -v -T IPX with a SAP response as the hexadecimal parameter.
    std::string hex;
    // Each byte becomes two uppercase hex digits with no separators, forming one argument.
    for (std::uint8_t byte : IpxFrame(14).data)
    {
        hex += oxet_format("%02X", byte);
    }
    // Runs the program with these arguments and returns its printed text.
    std::string text = Output({"-P", "-v", "-H", "-T", "IPX", hex});
    EXPECT_NE(std::string::npos, text.find("SAP command: Response"));
    EXPECT_NE(std::string::npos, text.find("SAP Services...               1"));
    EXPECT_NE(std::string::npos,
              text.find(std::string(48, 'X') + "     0x0004    0x00000010    00-A0-24-0B-1C-2D    "
                                               "0x0451        3"));
}

// Our table lines after the heading, split into words.
std::vector<Lines> TableWords(const Frame& frame, const std::string& heading, int count)
{
    // Reads count + 3 lines (the count line, the blank, the column heading, then one line per
    // entry) and splits each at whitespace.
    std::vector<Lines> rows;
    for (const std::string& line : LinesAfter(DecodeFrame(frame), heading, count + 3))
    {
        std::istringstream words(line);
        Lines row;
        std::string word;
        while (words >> word)
        {
            row.push_back(word);
        }
        rows.push_back(row);
    }
    // Drops those three leading rows, or fewer if the table came out shorter, leaving one word
    // list per entry.
    rows.erase(rows.begin(), rows.begin() + std::min<std::size_t>(3, rows.size()));
    return rows;
}

Lines Split(const std::string& values)
{
    Lines parts;
    // The analyser joins a repeated field's values with commas. Each part is normalised as our
    // words are, so both sides use one format.
    std::istringstream stream(values);
    std::string part;
    while (std::getline(stream, part, ','))
    {
        parts.push_back(NormalisedValue(part));
    }
    return parts;
}

TEST(IpxDecoderAnalyser, HeaderFields)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("ipx.frames"))
    {
        if (frame.link != 1)
        {
            continue;
        }
        // 802.3 frames show their own length first.
        int lengths = frame.data[12] < 0x06 ? 1 : 0;
        // A type/length value below 0x0600 at offset 12 marks an 802.3 frame. lengths, the pair's
        // last value, then selects the second "length" line, the IPX one.
        ExpectAnalyserAgrees(frame, {{"ipx.len", "length", 0, lengths},
                                     {"ipx.hops", "hop count"},
                                     {"ipx.packet_type", "IPX Protocol"},
                                     {"ipx.dst.net", "Destination network"},
                                     {"ipx.dst.node", "Destination host"},
                                     {"ipx.dst.socket", "Destination port"},
                                     {"ipx.src.net", "source network"},
                                     {"ipx.src.node", "source host"},
                                     {"ipx.src.socket", "Source port"}});
        ++compared;
    }
    // Fails if fewer than five frames were compared, so skipped frames cannot make the test pass.
    EXPECT_GE(compared, 5);
}

TEST(IpxDecoderAnalyser, RipAndSapEntries)
{
    // RIP: network, hops and ticks of each entry.
    Frame rip = IpxFrame(2);
    // One string per requested field, holding that field's value for each entry, joined by commas.
    std::vector<std::string> theirs =
        AnalyserFields(1, rip.data, {"ipxrip.route_vector", "ipxrip.hops", "ipxrip.ticks"});
    std::vector<Lines> ours = TableWords(rip, "RIP command: Response", 3);
    // The row loops below index ours by row, so the count must match first.
    ASSERT_EQ(3u, ours.size());
    for (std::size_t column = 0; column < 3; ++column)
    {
        // The analyser fields are listed in our column order, so column indexes line up.
        Lines values = Split(theirs[column]);
        ASSERT_EQ(3u, values.size()) << theirs[column];
        for (std::size_t row = 0; row < 3; ++row)
        {
            EXPECT_EQ(values[row], NormalisedValue(ours[row][column])) << row << "/" << column;
        }
    }
    // SAP: name, type, network, node, socket and hops of each service.
    Frame sap = IpxFrame(6);
    theirs =
        AnalyserFields(1, sap.data,
                       {"ipxsap.server.name", "ipxsap.server.type", "ipxsap.server.network",
                        "ipxsap.server.node", "ipxsap.server.socket", "ipxsap.server.intermediate_networks"});
    // Two services, each split into name, type, network, node, socket and hops words.
    ours = TableWords(sap, "SAP command: Response", 2);
    ASSERT_EQ(2u, ours.size());
    for (std::size_t column = 0; column < 6; ++column)
    {
        Lines values = Split(theirs[column]);
        ASSERT_EQ(2u, values.size()) << theirs[column];
        for (std::size_t row = 0; row < 2; ++row)
        {
            EXPECT_EQ(values[row], NormalisedValue(ours[row][column])) << row << "/" << column;
        }
    }
}

} // namespace
} // namespace oxet_test
