// The decode driver: packet-type roots, the Kolbe, COMMENT and UNKNOWN tables,
// and whole records through the display (goldens and layouts).
#include "decode_test_support.h"
#include "oxet/engine/decoders/kolbe.h"

#include "platform/afx/afxclock.h"

#include <ctime>

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Looks up the root decode table for a packet type name. A failed lookup records a test failure
// that names the type, and the caller still receives nullptr.
const decode_table_t* Root(const char* type)
{
    const decode_table_t* table = packet_type_lookup(type, nullptr);
    EXPECT_NE(nullptr, table) << type;
    return table;
}

// Decodes the hex bytes from the type's root table with the given setup and returns only the lines
// that would be displayed.
Lines Visible(const char* type, const char* hex, DecodeSetup setup = {})
{
    return DecodeLines(Root(type), Hex(hex), setup).Visible();
}

// Each packet type index must map to a root table whose name matches this list in index order.
// Several rows share one table name.
TEST(PacketTypes, EveryRowHasItsRootTable)
{
    // Each row's root table, by the name it shows in headings and messages.
    const char* const roots[OXET_PACKET_TYPE_COUNT] = {
        "Appletalk ARP type",
        "Appletalk",
        "ARP operation",
        "ASN.1 encoding",
        "BGP",
        "Bridge Type",
        "chdlc header",
        "CMIP - ASN.1 encoding",
        "NI length",
        "NI length",
        "Kolbe packet",
        "DME Packet kind",
        "FDDI packet",
        "FDDI packet",
        "Frame Relay frame",
        "Frame Relay frame",
        "HDLC packet",
        "ICC",
        "ICMP type",
        "IP Packet",
        "",
        "IPX packet types",
        "LAPB frame",
        "LAPBE frame",
        "LLC2 packet",
        "Pivel types",
        "NetBIOS decode",
        "NetBIOS decode",
        "Trask type",
        "OSI packet type",
        "TPDU Code",
        "OSPF type",
        "PIV pad check",
        "PPP packet",
        "memory",
        "Raduror Serial Link packet",
        "RIP command",
        "SMB command",
        "SNMP - ASN.1 encoding",
        "TCP header",
        "Operation",
        "Token-Ring",
        "UDP header",
        "X25L3 packet",
        "Format",
        "Function",
        "Function",
        "PRAM descriptor type",
        "Event type",
        "Function",
        "Command",
        "",
        "Function",
        "Event",
        "State Change",
        "dlink demultiplex",
        "Function",
        "HDLC event",
        "HDLC event",
        "HDLC internal event",
        "HDLC negotiation failure",
        "Function",
        "routing context",
        "Context(rx)",
        "Context(tx)",
        "PRAM descriptor type",
        "Event",
        "Pivel Context",
        "Event type",
        "Function",
        "Call Control",
        "routing context",
        "Secure Connection",
        "Secure Connection",
        "Secure Connection",
        "Secure Connection",
        "Static",
        "Sync",
        "unknown",
    };
    // The loop walks the rows in index order. packet_type_name labels each failure with the row's
    // type.
    for (int index = 0; index < OXET_PACKET_TYPE_COUNT; ++index)
    {
        SCOPED_TRACE(packet_type_name(index));
        // The ASSERT ends the test at the first missing table, before ->name is read on the next
        // line.
        ASSERT_NE(nullptr, packet_type_root(index));
        EXPECT_STREQ(roots[index], packet_type_root(index)->name);
    }
    // The index one past the last row has no root.
    EXPECT_EQ(nullptr, packet_type_root(OXET_PACKET_TYPE_COUNT));
    // Index 78, the row named "unknown" in the list, is unknown_table itself. That table has no
    // entries, so nothing ever matches in it.
    EXPECT_EQ(&unknown_table, packet_type_root(78));
    EXPECT_EQ(0u, unknown_table.entries.count);
    // The four secure-connection rows have four tables of one name.
    EXPECT_NE(Root("SC_DB"), Root("SC_IP"));
}

TEST(KolbeDecoder, DataFrameCountLimitsTheDecode)
{
    // Count 10 in a 30-byte record: decoding stops at offset 18, and the bytes
    // after the header (unmatched by the demultiplexer) and the 12 check bytes are dumped.
    const char* frame =
        "81 0A 00 01 02 00 00 00 99 01 02 03 04 05 06 07 08 09 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC";
    Decoded decoded = DecodeLines(Root("Kolbe"), Hex(frame));
    // Dump lines hold 16 bytes each, every byte preceded by a space. The second dump line holds
    // the remaining 6.
    EXPECT_EQ((Lines{"", "Kolbe packet: Data", "length                        0x000A",
                     "Response number               1", "Send number                   2",
                     "At offset 8 into the packet the value 0x99 was unmatched",
                     "Decoding dlink demultiplex within Data",
                     " 99 01 02 03 04 05 06 07 08 09 C1 C2 C3 C4 C5 C6", " C7 C8 C9 CA CB CC"}),
              decoded.Visible());
    // rest is 22, the 30 bytes minus the 8 header bytes consumed before the unmatched 0x99. These
    // are the 16 + 6 bytes dumped above.
    EXPECT_EQ(22u, decoded.rest);
    DecodeSetup brief;
    brief.verbose = false;
    // Brief output has one piece per value, and the dump becomes a single hex string with no
    // spaces.
    EXPECT_EQ((Lines{"Data", "1", "2", "99010203040506070809C1C2C3C4C5C6C7C8C9CACBCC"}),
              Visible("Kolbe", frame, brief));
    // A count past the record leaves end where it is.
    EXPECT_EQ((Lines{"Data", "7", "9", "991122"}),
              Visible("Kolbe", "81 FF 3F 07 09 00 00 00 99 11 22", brief));
}

// The byte at offset 1 chooses the control type, and each type shows only its own fields. A Nak
// type that is out of range prints "illegal". An unknown control type gives the unmatched report
// and a dump.
TEST(KolbeDecoder, ControlFrames)
{
    struct
    {
        const char* frame;
        Lines lines;
    } cases[] = {
        {"05 01 00 07 00 00", {"", "Kolbe control type: Ack", "Response number               7"}},
        {"05 02 03 04 00 00",
         {"", "Kolbe control type: Nak", "Response number               4",
          "Nak type                      Rep NAK"}},
        {"05 02 3F 04 00 00",
         {"", "Kolbe control type: Nak", "Response number               4",
          "Nak type                      illegal"}},
        {"05 03 00 00 05 00", {"", "Kolbe control type: Rep", "Send number                   5"}},
        {"05 06 00 00 00 00", {"", "Kolbe control type: Start"}},
        {"05 09 00 00 00 00",
         {"At offset 1 into the packet the value 0x9 was unmatched",
          "Decoding Kolbe control type within Control", " 05 09 00 00 00 00"}},
        // Cut short: the fields past the end are skipped.
        {"05 01 00", {"", "Kolbe control type: Ack"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.frame);
        EXPECT_EQ(test.lines, Visible("Kolbe", test.frame));
    }
}

// These records have no data bytes, so everything comes from word0. Kolbe_EVENT names the event or
// prints "Unknown value". Kolbe_STATE shows states and an event.
TEST(KolbeDecoder, EventsAndStateChanges)
{
    struct
    {
        const char* type;
        std::uint32_t word0;
        bool verbose;
        Lines lines;
    } cases[] = {
        {"Kolbe_EVENT", 50, true, {"", "Event: Kolbe", "Event                         Rx Overrun"}},
        {"Kolbe_EVENT", 57, true, {"", "Event: Kolbe", "Event                         Unknown value 57"}},
        {"Kolbe_EVENT", 57, false, {"Kolbe", "57"}},
        {"Kolbe_STATE",
         0x631,
         true,
         {"", "State Change: Kolbe", "Old State                     istrt",
          "New State                     running", "Event                         receive_stack"}},
        {"Kolbe_STATE",
         0x611,
         true,
         {"", "State Change: Kolbe", "State                         istrt",
          "Event                         receive_stack"}},
        {"Kolbe_STATE",
         0x099,
         true,
         {"", "State Change: Kolbe", "State                         maint",
          "Event                         Event"}},
        {"Kolbe_STATE",
         0x1944,
         true,
         {"", "State Change: Kolbe", "State                         maint",
          "Event                         rx_overrun"}},
        {"Kolbe_STATE",
         0xFFFFFF44,
         true,
         {"", "State Change: Kolbe", "State                         maint",
          "Event                         rx_overrun"}},
        {"Kolbe_STATE", 0x631, false, {"Kolbe", "Old istrt", "New running", "receive_stack"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.word0);
        DecodeSetup setup;
        setup.verbose = test.verbose;
        setup.word0 = test.word0;
        // The empty hex string leaves no data bytes, so the output depends only on the type and on
        // word0.
        EXPECT_EQ(test.lines, Visible(test.type, "", setup));
    }
}

TEST(KolbeDecoder, FunctionsCommentsAndUnknown)
{
    DecodeSetup data;
    data.word1 = 0x45; // function 5: data, then the Kolbe frame
    EXPECT_EQ((Lines{"", "Kolbe packet: Data", "length                        0x0004",
                     "Response number               1", "Send number                   2",
                     "At offset 8 into the packet the value 0x99 was unmatched",
                     "Decoding dlink demultiplex within Data", " 99 AA BB CC"}),
              Visible("Kolbe_TP", "81 04 00 01 02 00 00 00 99 AA BB CC", data));
    DecodeSetup control;
    // Function 0xC3, Update ARE, decodes no fields, so both data bytes remain after offset 0 and
    // are dumped.
    control.word1 = 0xC3;
    EXPECT_EQ((Lines{"", "Function: Update ARE",
                     "No more decoding possible but 2 octets remain after offset 0", " 01 02"}),
              Visible("Kolbe_TP", "01 02", control));

    // A comment's text is shown unchanged, marked as a comment line.
    Decoded comment = DecodeLines(Root("COMMENT"), FromString("# a comment"));
    // The raw line keeps the ~C marker. The brief Visible form below shows the text without the
    // marker, after an empty line.
    EXPECT_EQ((Lines{"~C# a comment"}), comment.lines);
    DecodeSetup brief;
    brief.verbose = false;
    EXPECT_EQ((Lines{"", "# a comment"}),
              DecodeLines(Root("COMMENT"), FromString("# a comment"), brief).Visible());

    // UNKNOWN matches nothing even at offset 0. Verbose output is the unmatched report plus a
    // dump; brief output is only the hex.
    EXPECT_EQ((Lines{"At offset 0 into the packet the value 0x0 was unmatched",
                     "Decoding unknown within original description", " 01 02 03"}),
              Visible("UNKNOWN", "01 02 03"));
    EXPECT_EQ((Lines{"010203"}), Visible("UNKNOWN", "01 02 03", brief));
}

TEST(KolbeDecoder, LevelRangeOfTheSerialLine)
{
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    // protocol_level_lookup returns 1 when the name is known and fills in the low and high levels
    // that bound what is shown.
    ASSERT_EQ(1, protocol_level_lookup("Kolbe", &low, &high));
    DecodeSetup setup;
    setup.low = low;
    setup.high = high;
    // Only the Kolbe levels show; the bounded range consumes the rest.
    Decoded decoded = DecodeLines(Root("Kolbe"), Hex("81 04 00 01 02 00 00 00 99 AA BB CC"), setup);
    EXPECT_EQ((Lines{"", "Kolbe packet: Data", "length                        0x0004",
                     "Response number               1", "Send number                   2"}),
              decoded.Visible());
    // rest is 0 because the bounded range consumed the four bytes 99 AA BB CC instead of dumping
    // them.
    EXPECT_EQ(0u, decoded.rest);
    ASSERT_EQ(1, protocol_level_lookup("IP", &low, &high));
    setup.low = low;
    setup.high = high;
    // With IP's range, no part of this Kolbe frame is in range, so no lines are produced.
    EXPECT_TRUE(DecodeLines(Root("Kolbe"), Hex("81 04 00 01 02 00 00 00 99 AA BB CC"), setup).lines.empty());
}

// ---- Whole records through the display ---------------------------------------------------------

class RecordDisplayTest : public EngineTest
{
protected:
    // The record text an oxet run writes to its -o file (line ends as LF).
    std::string Output(std::vector<std::string> arguments)
    {
        std::string path = dir.Path("out.lis");
        // The previous output file is removed first, so text from an earlier call cannot be read
        // back.
        std::remove(path.c_str());
        // The -o option and its path come before the caller's own arguments.
        std::vector<std::string> all{"-o", path};
        all.insert(all.end(), arguments.begin(), arguments.end());
        Args args(all);
        Run(args);
        Bytes bytes = ReadFile(path);
        std::string text;
        // Carriage returns are dropped, so expected text can use LF alone.
        for (std::uint8_t byte : bytes)
        {
            if (byte != '\r')
            {
                text += static_cast<char>(byte);
            }
        }
        return text;
    }
    // Writes text lines to records.txt for use as an -I input. Every call overwrites the same
    // path.
    std::string PipeFile(const std::string& lines)
    {
        std::string path = dir.Path("records.txt");
        WriteFile(path, lines);
        return path;
    }
    // Writes binary records to recorded.dat for replay with -a. Every call overwrites the same
    // path.
    std::string Recorded(const Bytes& records)
    {
        std::string path = dir.Path("recorded.dat");
        WriteFile(path, records);
        return path;
    }
};

// This is the same 30-byte data frame the driver tests above use: length 0x000A, with an unmatched
// 0x99 at offset 8.
const char* const KOLBE_DATA =
    "81 0A 00 01 02 00 00 00 99 01 02 03 04 05 06 07 08 09 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC";

TEST_F(RecordDisplayTest, Goldens)
{
    struct
    {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"kolbe-data-verbose", {"-H", "-P", "-v", "-T", "Kolbe", KOLBE_DATA}},
        {"kolbe-data-narrow", {"-H", "-P", "-v", "-N", "-T", "Kolbe", KOLBE_DATA}},
        {"kolbe-data-brief", {"-H", "-P", "-T", "Kolbe", KOLBE_DATA}},
        {"kolbe-data-text-dump", {"-H", "-P", "-v", "-z", "-T", "Kolbe", KOLBE_DATA}},
        {"kolbe-data-fill", {"-H", "-P", "-v", "-T", "Kolbe", KOLBE_DATA}},
        {"kolbe-control-nak", {"-H", "-P", "-v", "-T", "Kolbe", "05 02 03 04 00 00"}},
        {"kolbe-protocol-level", {"-H", "-P", "-v", "-p", "Kolbe", "-T", "Kolbe", KOLBE_DATA}},
        {"kolbe-raw", {"-H", "-P", "-v", "-r", "-T", "Kolbe", KOLBE_DATA}},
        {"kolbe-alternate-type",
         {"-H", "-P", "-v", "-Z", "UNKNOWN", "-T", "Kolbe", "05 01 00 07 00 00 AB CD"}},
        {"comment", {"-H", "-P", "-v", "-T", "COMMENT", "#a comment line"}},
        {"unknown-brief", {"-H", "-P", "-T", "UNKNOWN", "01 02 03"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::unique_ptr<ScopedEnv> fill;
        // Only the fill case sets OXET_SEPARATOR. The unique_ptr keeps it set for this iteration
        // alone, so it is not set for the other cases.
        if (std::string(test.name) == "kolbe-data-fill")
        {
            fill = std::make_unique<ScopedEnv>("OXET_SEPARATOR", ".");
        }
        ExpectGolden(test.name, Output(test.arguments));
    }
}

TEST_F(RecordDisplayTest, WideLayoutPairsShortFields)
{
    std::string text = Output({"-H", "-P", "-v", "-T", "Kolbe", KOLBE_DATA});
    std::string indent = "\n      ";
    std::string bar = "|  ";
    // Lines begin with their line break: the bar follows 65 visible characters.
    auto padTo66 = [](const std::string& line) { return line + std::string(66 - line.size(), ' ') + "|  "; };
    // The empty line before the heading holds only the indentation and the bar.
    EXPECT_EQ(0u, text.find(padTo66(indent)));
    std::string heading = indent + "Kolbe packet: Data";
    // The heading follows the padded empty line directly and stands on a line of its own.
    EXPECT_NE(std::string::npos, text.find(padTo66(indent) + heading + indent));
    // Two short fields share a line, the bar in the 66th column; the third starts a new line.
    std::string first = indent + "length                        0x000A";
    // The second field has no line break before it, because it continues the first field's line
    // after the bar.
    std::string second = "Response number               1";
    EXPECT_NE(std::string::npos, text.find(padTo66(first) + second + indent + "Send number"));
    // A line of 63 characters or more stands alone; dump lines start new lines.
    EXPECT_NE(std::string::npos, text.find(indent + "Decoding dlink demultiplex within Data"));
    EXPECT_NE(std::string::npos, text.find(indent + " 99 01 02"));
}

TEST_F(RecordDisplayTest, BriefWidthLimits)
{
    // -W 40: the pieces are cut at the 39th character of the record's text with "$".
    std::string text = Output({"-H", "-W", "40", "-P", "-T", "Kolbe", KOLBE_DATA});
    // With -W 40 there are 40 characters in all: the line break, 38 characters of text, then "$".
    EXPECT_EQ("\nData 1 2 99010203040506070809C1C2C3C4C$", text);
    // -W 0: no limit.
    text = Output({"-H", "-W", "0", "-P", "-T", "Kolbe", KOLBE_DATA});
    // Unlimited output ends with a trailing space after the last piece.
    EXPECT_EQ("\nData 1 2 99010203040506070809C1C2C3C4C5C6C7C8C9CACBCC ", text);
    // Narrow brief output is cut at 79 characters.
    Bytes longFrame(60, 0x11);
    longFrame[0] = 0x81;
    std::string hex;
    for (std::uint8_t byte : longFrame)
    {
        hex += oxet_format("%02X", byte);
    }
    text = Output({"-H", "-N", "-P", "-T", "Kolbe", hex});
    EXPECT_EQ(80u, text.size()); // 79 characters, the line break included, then "$"
    EXPECT_EQ('$', text.back());
}

TEST_F(RecordDisplayTest, HeadersAndLocalTime)
{
    // A record without a timestamp shows the local time of day with "L"; the clock is the platform's.
    ScopedEnv zone("TZ", "UTC");
    // tzset makes the TZ=UTC setting take effect before any time is formatted.
    tzset();
    // The clock is set to 1800000000 seconds, given in milliseconds. That number mod 86400 is
    // 28800, so the UTC time of day is 08:00:00.
    CAfxManualClock clock(static_cast<LONGLONG>(1800000000) * 1000);
    CAfxClockOverride use(&clock);
    std::string brief = Output({"-P", "-T", "Kolbe", "05 06 00 00 00 00"});
    // The brief header is the local time marked L, then the record length 6 right-aligned in four
    // columns, then the decoded text.
    EXPECT_EQ("\n08:00:00L|   6|Start ", brief);
    std::string verbose = Output({"-P", "-v", "-T", "Kolbe", "05 06 00 00 00 00"});
    EXPECT_EQ(0u, verbose.find("\n\n-OXET- 0 "));
    EXPECT_NE(std::string::npos, verbose.find(" 6 of 6    at    08:00:00L  "));
    EXPECT_NE(std::string::npos,
              verbose.find("\n      Status: 00000000         Context: 00000000        Function: 00000000"));
    // Headers off: brief records still start new lines; verbose has no header at all.
    EXPECT_EQ("\nStart ", Output({"-H", "-P", "-T", "Kolbe", "05 06 00 00 00 00"}));
    EXPECT_EQ(0u, Output({"-H", "-P", "-v", "-T", "Kolbe", "05 06 00 00 00 00"}).find("\n      "));

    // -R: seconds since the previous shown record, 0 for the first.
    clock.SetStep(3000);
    std::string relative = Output({"-R", "-I", PipeFile("050600000000\n050600000000\n"), "-T", "Kolbe"});
    std::size_t firstRecord = relative.find("\n+0s|   6|Start ");
    ASSERT_NE(std::string::npos, firstRecord);
    std::size_t secondRecord = relative.find("\n+", firstRecord + 1);
    ASSERT_NE(std::string::npos, secondRecord);
    // Once the clock has a step, the second record's offset is no longer +0s.
    EXPECT_NE("\n+0s", relative.substr(secondRecord, 4));
    // Whatever the offset is, it ends in "s" just before the next bar.
    EXPECT_EQ('s', relative[relative.find('|', secondRecord) - 1]);
}

TEST_F(RecordDisplayTest, RouterTimesAndLostRecords)
{
    Bytes first = Record(0x0100, 1, {0x05, 0x06, 0, 0, 0, 0});
    Bytes second = Record(0x0100, 2, {0x05, 0x06, 0, 0, 0, 0});
    Bytes fifth = Record(0x0100, 5, {0x05, 0x06, 0, 0, 0, 0});
    Bytes restart = Record(0x0100, 3, {0x05, 0x06, 0, 0, 0, 0});
    Bytes otherStream = Record(0x0100, 5, {0x05, 0x06, 0, 0, 0, 0}, 7);
    // 999.6 ms after a whole second rounds up into the next second.
    std::int64_t time = 10000000LL * 3600 + 9996000;
    // The 64-bit time is stored little-endian as two 32-bit halves at bytes 12 and 16, and only in
    // the first record. At 10000000 units a second, 10000000*3600 is one hour.
    put_u32le(first.data() + 12, static_cast<std::uint32_t>(time));
    put_u32le(first.data() + 16, static_cast<std::uint32_t>(time >> 32));
    std::string text =
        Output({"-a", "-T", "Kolbe", Recorded(Concat({first, second, fifth, restart, otherStream}))});
    EXPECT_NE(std::string::npos, text.find("\n01:00:01.00|0|"));
    // Sequence numbers 1, 2, 5: one loss notice of 2; going back to 3 restarts the stream
    // (nothing lost); a new stream starting at 5 reports 4 at once.
    EXPECT_NE(std::string::npos, text.find("\n\n-OXET- 2 trace records lost on tracepoint 0\n"));
    EXPECT_NE(std::string::npos, text.find("\n\n-OXET- 4 trace records lost on tracepoint 0\n"));
    EXPECT_EQ(6u, context.packets_lost);

    char formatted[32];
    // size holds the buffer length and is reset before every call. utc_format returns 0 on
    // success.
    int size = sizeof formatted;
    ASSERT_EQ(0, utc_format(formatted, &size, 9995000));
    // 9995000 units, just under one second, round up to the next whole second.
    EXPECT_STREQ("1582-10-15-00:00:01.000", formatted);
    size = sizeof formatted;
    ASSERT_EQ(0, utc_format(formatted, &size, -4000));
    // -4000 is less than a millisecond before zero and rounds to zero on the same day.
    EXPECT_STREQ("1582-10-15-00:00:00.000", formatted);
    size = sizeof formatted;
    ASSERT_EQ(0, utc_format(formatted, &size, -10000000));
    // -10000000 is exactly one second before zero, so it falls on the previous day at 23:59:59.
    EXPECT_STREQ("1582-10-04-23:59:59.000", formatted);
}

TEST_F(RecordDisplayTest, UnknownRootFallsBackToThePacketType)
{
    // Undefined events decode as UNKNOWN (a dump), which -T replaces by its packet type.
    std::string path = Recorded(Record(0x0100, 1, {0x05, 0x06, 0, 0, 0, 0}));
    // Without -T the record decodes as UNKNOWN, so the brief line shows the bytes as hex. With -T
    // Kolbe the same bytes decode as a Start control frame.
    EXPECT_EQ("\n050600000000 ", Output({"-a", "-H", path}));
    EXPECT_EQ("\nStart ", Output({"-a", "-H", "-T", "Kolbe", path}));
}

} // namespace
} // namespace oxet_test
