// Trask messages, session-control connect data and the secure-connection records.
#include "oxet/engine/decoders/trask.h"
#include "protocol_test_support.h"

#include <algorithm>

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Looks up a frame of trask.frames by the line it sits on in that file, so every number the tests
// below pass is such a line, and moving a frame there means changing the number here as well.
const Frame& FrameAt(int line)
{
    // The qualification makes lookup reach the two-argument helper of oxet_test; unqualified, this
    // one-argument overload in the unnamed namespace would hide it.
    return oxet_test::FrameAt("trask.frames", line);
}

// Decodes with the table that packet_type_lookup returns for the frame's type name; Fields uses
// the default setup, while Brief and the name-table tests change only the members they set.
Decoded DecodeFrame(int line, DecodeSetup setup = {})
{
    const Frame& frame = FrameAt(line);
    return DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data, setup);
}

// Labelled field lines of a default decode; FieldValue gives "(absent)" for a label the decoder
// never wrote, which is how the tests below check that a field is left out.
std::vector<FieldLine> Fields(int line)
{
    return FieldLines(DecodeFrame(line).lines);
}

// Raw lines with verbose off, which the tests read by position; for frame 3 they begin "data",
// "4097", "8194", "Ack 5", "6".
Lines Brief(int line)
{
    DecodeSetup brief;
    brief.verbose = false;
    return DecodeFrame(line, brief).lines;
}

// Matches whole lines only, not substrings, so callers must give a line exactly, trailing padding
// included.
bool Contains(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(TraskDecoder, AcknowledgementsAndNaks)
{
    std::vector<FieldLine> ack = Fields(3);
    EXPECT_EQ("5", FieldValue(ack, "Ack for segment"));
    EXPECT_EQ("6", FieldValue(ack, "Segment number"));
    EXPECT_EQ("4097", FieldValue(ack, "Destination link"));
    EXPECT_EQ("8194", FieldValue(ack, "Source link"));
    EXPECT_EQ("5", FieldValue(Fields(4), "NAK for segment"));
    Lines brief = Brief(3);
    // Stops the test before the iterator range on the next line could run past the end of a
    // shorter vector.
    ASSERT_GE(brief.size(), 5u);
    EXPECT_EQ((Lines{"data", "4097", "8194", "Ack 5", "6"}), Lines(brief.begin(), brief.begin() + 5));
    ASSERT_GE(Brief(4).size(), 4u);
    // Index 3 is the fourth brief item, after the type and the two links, the same place "Ack 5"
    // takes for frame 3.
    EXPECT_EQ("NAK 5", Brief(4)[3]);

    // Both acknowledgements: the data one first, then the other subchannel's.
    std::vector<FieldLine> both = Fields(5);
    EXPECT_EQ("3", FieldValue(both, "Ack for segment"));
    EXPECT_EQ("2", FieldValue(both, "Ack(intrpt/link serv)"));
    EXPECT_EQ("7", FieldValue(both, "Segment number"));
    // In brief output the other subchannel's acknowledgement carries its own prefix, so it is not
    // mistaken for the data acknowledgement.
    EXPECT_TRUE(Contains(Brief(5), "OthAck 2"));
    // An acknowledgement of the other subchannel alone is not taken for a data one.
    std::vector<FieldLine> other = Fields(6);
    EXPECT_EQ("(absent)", FieldValue(other, "Ack for segment"));
    EXPECT_EQ("2", FieldValue(other, "Ack(intrpt/link serv)"));
    // The data after the header is left over.
    EXPECT_TRUE(
        Contains(DecodeFrame(3).Visible(), "No more decoding possible but 5 octets remain after offset 9"));
}

TEST(TraskDecoder, LinkServiceFlowAndCredit)
{
    // Frame 9 sets flow control only, so no credit field is written; frame 11 shows the reverse.
    std::vector<FieldLine> xoff = Fields(9);
    EXPECT_EQ("XOFF", FieldValue(xoff, "Flow Control"));
    EXPECT_EQ("(absent)", FieldValue(xoff, "Credit control"));
    // Credit is printed with an explicit sign, "-2" here and "+3" for frame 11.
    EXPECT_EQ("-2", FieldValue(Fields(10), "Interrupt Credit control"));
    std::vector<FieldLine> credit = Fields(11);
    EXPECT_EQ("4", FieldValue(credit, "NAK(intrpt/link serv)"));
    EXPECT_EQ("3", FieldValue(credit, "Segment number"));
    EXPECT_EQ("+3", FieldValue(credit, "Credit control"));
    EXPECT_EQ("(absent)", FieldValue(credit, "Flow Control"));
    EXPECT_EQ("4", FieldValue(Fields(13), "Ack(intrpt/link serv)"));
}

TEST(TraskDecoder, ConnectDataWithTaskNames)
{
    // Without a TraskTaskNumbers table the number has no name.
    std::vector<FieldLine> unnamed = Fields(15);
    EXPECT_EQ("Unknown value 17", FieldValue(unnamed, "Task Number"));

    // Maps task numbers to names; the count passed next, 2, must match the array's length, and
    // names must outlive each decode that points at it through setup.
    const value_entry_t tasks[] = {{17, "FAL"}, {25, "MAIL"}};
    decode_names_t names{};
    set_trask_task_numbers(&names, 2, tasks);
    DecodeSetup setup;
    setup.names = &names;
    Decoded decoded = DecodeFrame(15, setup);
    // Two headings in order: the Trask message type, then the session-control part it carries.
    EXPECT_EQ((Lines{"Trask type: Connect Initiate", "Session control: connection"}),
              Headings(decoded.lines));
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("FAL", FieldValue(fields, "Task Number"));
    EXPECT_EQ("1", FieldValue(fields, "group code"));
    EXPECT_EQ("2", FieldValue(fields, "user code"));
    EXPECT_EQ("JOE", FieldValue(fields, "Source user"));
    EXPECT_EQ("0x03 Access, Data", FieldValue(fields, "MenuVer"));
    EXPECT_EQ("SMITH", FieldValue(fields, "RequestorID"));
    // The password label is written with an empty value, so the line is there but shows nothing.
    EXPECT_EQ("", FieldValue(fields, "Password (suppressed)"));
    EXPECT_EQ("ACCT1", FieldValue(fields, "Account"));
    EXPECT_EQ("010203", FieldValue(fields, "User Data"));
    EXPECT_EQ("V2", FieldValue(fields, "Version"));
    EXPECT_EQ("1480", FieldValue(fields, "Segment size"));

    // The same setup is reused, so frame 17's task number also resolves through the table, here to
    // MAIL.
    std::vector<FieldLine> named = FieldLines(DecodeFrame(17, setup).lines);
    EXPECT_EQ("MAIL", FieldValue(named, "Destination user"));
    EXPECT_EQ("MAIL", FieldValue(named, "Task Number"));
    EXPECT_EQ("0x00", FieldValue(named, "MenuVer"));
}

TEST(TraskDecoder, PasswordIsNeverShown)
{
    // Both output modes are checked on frame 15, and every line of each must lack the text
    // "secret".
    for (bool verbose : {true, false})
    {
        DecodeSetup setup;
        setup.verbose = verbose;
        for (const std::string& line : DecodeFrame(15, setup).lines)
        {
            EXPECT_EQ(std::string::npos, line.find("secret")) << line;
        }
    }
    // "Password (suppressed)" is 21 characters padded with spaces to 30, with nothing after it, so
    // this matches only the line whose value is empty.
    EXPECT_TRUE(Contains(DecodeFrame(15).Visible(), "Password (suppressed)         "));
    // Brief output: no password line at all; the other access items remain.
    Lines brief = Brief(15);
    EXPECT_TRUE(Contains(brief, "SMITH"));
    EXPECT_TRUE(Contains(brief, "ACCT1"));
    for (const std::string& line : brief)
    {
        EXPECT_EQ(std::string::npos, line.find("Password")) << line;
    }
    // An empty password prints nothing, and empty account and user data neither.
    std::vector<FieldLine> empty = Fields(18);
    EXPECT_EQ("SMITH", FieldValue(empty, "RequestorID"));
    EXPECT_EQ("(absent)", FieldValue(empty, "Password (suppressed)"));
    EXPECT_EQ("(absent)", FieldValue(empty, "Account"));
    // The MenuVer value prints in hex followed by the names of its flags, here three of them.
    EXPECT_EQ("0x25 Access, Proxy, V3", FieldValue(empty, "MenuVer"));
}

TEST(TraskDecoder, ConfirmAndDisconnects)
{
    std::vector<FieldLine> confirm = Fields(20);
    EXPECT_EQ("ABCD", FieldValue(confirm, "User data"));
    EXPECT_EQ("0x01", FieldValue(confirm, "Functions"));
    EXPECT_EQ("Bad User", FieldValue(Fields(21), "Disconnect reason"));
    // A reason code with no name falls back to "Unknown value" and the number, the same fallback
    // as the unnamed task number above.
    EXPECT_EQ("Unknown value 7", FieldValue(Fields(22), "Disconnect reason"));
    EXPECT_EQ("Disconnect Confirm", FieldValue(Fields(23), "Disconnect reason"));
    // Brief output of a disconnect confirm starts with the short code "DC".
    EXPECT_EQ("DC", Brief(23).front());
}

TEST(TraskDecoder, MalformedMessages)
{
    EXPECT_TRUE(
        Contains(DecodeFrame(25).Visible(), "At offset 0 into the packet the value 0x70 was unmatched"));
    // A cut acknowledgement: the links are shown, and nothing is read past the data.
    std::vector<FieldLine> cut = Fields(26);
    EXPECT_EQ("4097", FieldValue(cut, "Destination link"));
    EXPECT_EQ("(absent)", FieldValue(cut, "Segment number"));
}

TEST(SecureConnectionDecoder, DatabaseRecords)
{
    std::vector<FieldLine> load = Fields(28);
    EXPECT_EQ("Load Database", FieldValue(load, "Action"));
    EXPECT_EQ("Success", FieldValue(load, "Status"));
    std::vector<FieldLine> past = Fields(29);
    // Codes outside the action and status tables both print "illegal".
    EXPECT_EQ("illegal", FieldValue(past, "Action"));
    EXPECT_EQ("illegal", FieldValue(past, "Status"));
}

TEST(SecureConnectionDecoder, IpRecords)
{
    const value_entry_t tcp[] = {{23, "telnet"}};
    const value_entry_t udp[] = {{53, "domain"}};
    decode_names_t names{};
    // Separate TCP and UDP tables; frame 32 resolves its destination port through the UDP table,
    // frame 31 through the TCP one.
    set_tcp_ports(&names, 1, tcp);
    set_udp_ports(&names, 1, udp);
    DecodeSetup setup;
    setup.names = &names;
    std::vector<FieldLine> fields = FieldLines(DecodeFrame(31, setup).lines);
    EXPECT_EQ("E1", FieldValue(fields, "Input circuit"));
    EXPECT_EQ("S2", FieldValue(fields, "Output circuit"));
    // Addresses print dotted and then as hex in parentheses.
    EXPECT_EQ("10.0.0.1 (0x0A000001)", FieldValue(fields, "Source Address"));
    EXPECT_EQ("10.0.0.2 (0x0A000002)", FieldValue(fields, "Destination Address"));
    // 1047 is in neither table, so it falls back to "Unknown value".
    EXPECT_EQ("Unknown value 1047", FieldValue(fields, "Source port"));
    EXPECT_EQ("telnet", FieldValue(fields, "Destination port"));
    // DecodeLines checks as well that the record's bytes are left as they came.
    EXPECT_EQ("domain", FieldValue(FieldLines(DecodeFrame(32, setup).lines), "Destination port"));

    std::vector<FieldLine> icmp = Fields(33);
    EXPECT_EQ("echo request", FieldValue(icmp, "Message Type"));
    EXPECT_EQ("0x00", FieldValue(icmp, "Message Code"));

    Decoded misc = DecodeFrame(34);
    // The first heading names the MISC record kind; an ICMP heading follows further down.
    EXPECT_EQ("Secure Connection: MISC", Headings(misc.lines).front());
    std::vector<FieldLine> miscFields = FieldLines(misc.lines);
    EXPECT_EQ("E1", FieldValue(miscFields, "Input Circuit"));
    EXPECT_EQ("S2", FieldValue(miscFields, "Output Circuit"));
    EXPECT_TRUE(Contains(Headings(misc.lines), "ICMP type: Echo Request"));
}

TEST(SecureConnectionDecoder, ShortRecordsShowWhatTheyHold)
{
    // The report gives the bytes the next field needs and the bytes left, e.g. frame 36 shows the
    // source address, then has only 2 of the 4 bytes of the destination address.
    const std::string report =
        "*** Incomplete packet, 4 bytes required only 2 remaining, decoding aborted ***";
    Decoded tcp = DecodeFrame(36);
    EXPECT_EQ("10.0.0.1 (0x0A000001)", FieldValue(FieldLines(tcp.lines), "Source Address"));
    EXPECT_EQ("(absent)", FieldValue(FieldLines(tcp.lines), "Destination Address"));
    EXPECT_TRUE(Contains(tcp.Visible(), report));
    Decoded icmp = DecodeFrame(37);
    EXPECT_EQ("destination unreachable", FieldValue(FieldLines(icmp.lines), "Message Type"));
    EXPECT_TRUE(Contains(icmp.Visible(),
                         "*** Incomplete packet, 1 bytes required only 0 remaining, decoding aborted ***"));
    Decoded circuit = DecodeFrame(38);
    EXPECT_EQ("E1", FieldValue(FieldLines(circuit.lines), "Input circuit"));
    EXPECT_TRUE(Contains(circuit.Visible(),
                         "*** Incomplete packet, 10 bytes required only 2 remaining, decoding aborted ***"));
    Decoded osi = DecodeFrame(50);
    // Frame 50 shows the part of the OSI destination address it holds before the report.
    EXPECT_EQ("490001", FieldValue(FieldLines(osi.lines), "Destination Address"));
    EXPECT_TRUE(Contains(osi.Visible(),
                         "*** Incomplete packet, 4 bytes required only 2 remaining, decoding aborted ***"));
}

TEST(SecureConnectionDecoder, RecordsEndingEarlyEndWithTheReport)
{
    struct Case
    {
        int line;
        const char* shown; // the last field shown, "" for none
        const char* report;
    };
    // Each case lists a frame, the label of its last field line, and the report that must be the
    // very last visible line.
    const Case cases[] = {
        {40, "Action", "*** Incomplete packet, 2 bytes required only 1 remaining, decoding aborted ***"},
        {41, "", "*** Incomplete packet, 2 bytes required only 1 remaining, decoding aborted ***"},
        {42, "", "*** Incomplete packet, 6 bytes required only 3 remaining, decoding aborted ***"},
        {43, "Input Circuit",
         "*** Incomplete packet, 1 bytes required only 0 remaining, decoding aborted ***"},
        {44, "Input Circuit",
         "*** Incomplete packet, 5 bytes required only 2 remaining, decoding aborted ***"},
        {45, "Input circuit",
         "*** Incomplete packet, 3 bytes required only 1 remaining, decoding aborted ***"},
    };
    for (const Case& test : cases)
    {
        // Tags each failure with the frame's line, since the loop otherwise gives no sign of which
        // case failed.
        SCOPED_TRACE(test.line);
        Decoded decoded = DecodeFrame(test.line);
        Lines visible = decoded.Visible();
        ASSERT_FALSE(visible.empty());
        EXPECT_EQ(test.report, visible.back());
        std::vector<FieldLine> fields = FieldLines(decoded.lines);
        // The empty check keeps back() off an empty vector and turns "no field at all" into the ""
        // the table expects.
        EXPECT_EQ(test.shown, fields.empty() ? std::string() : fields.back().label);
    }
    // An empty record of the OSI and phase-IV kinds.
    for (const decode_table_t* table : {&secure_osi_table, &secure_phase4_table})
    {
        // With no bytes at all, each of these record kinds aborts on its first 1-byte read.
        Lines visible = DecodeLines(table, Bytes{}).Visible();
        ASSERT_FALSE(visible.empty());
        EXPECT_EQ("*** Incomplete packet, 1 bytes required only 0 remaining, decoding aborted ***",
                  visible.back());
    }
}

TEST(SecureConnectionDecoder, OsiAndPhase4Records)
{
    std::vector<FieldLine> osi = Fields(47);
    // OSI addresses print as plain hex digits, while phase-IV addresses print as "1.5" and "1.6".
    EXPECT_EQ("490001AA000400050420", FieldValue(osi, "Destination Address"));
    EXPECT_EQ("490001AA000400060420", FieldValue(osi, "Source Address"));
    EXPECT_EQ("FTAM", FieldValue(osi, "Task Name"));
    EXPECT_EQ("SYSTEM", FieldValue(osi, "User Name"));

    const value_entry_t tasks[] = {{17, "FAL"}};
    decode_names_t names{};
    set_trask_task_numbers(&names, 1, tasks);
    DecodeSetup setup;
    setup.names = &names;
    std::vector<FieldLine> phase4 = FieldLines(DecodeFrame(48, setup).lines);
    EXPECT_EQ("1.5", FieldValue(phase4, "Destination Address"));
    EXPECT_EQ("1.6", FieldValue(phase4, "Source Address"));
    // The task object resolves through the table only because setup carries it; frame 49, decoded
    // without it, holds no task fields at all.
    EXPECT_EQ("FAL", FieldValue(phase4, "Task Object"));
    EXPECT_EQ("MAIL", FieldValue(phase4, "Task Name"));
    EXPECT_EQ("SYSTEM", FieldValue(phase4, "User Name"));
    std::vector<FieldLine> bare = Fields(49);
    EXPECT_EQ("(absent)", FieldValue(bare, "Task Object"));
    EXPECT_EQ("(absent)", FieldValue(bare, "Task Name"));
    EXPECT_EQ("GUEST", FieldValue(bare, "User Name"));
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class TraskDecoderRun : public ProtocolDecodeTest
{
protected:
    // The base SetUp runs first, before the names file it provides is read and extended below.
    void SetUp() override
    {
        ProtocolDecodeTest::SetUp();
        // The analyser's names and a TraskTaskNumbers section.
        std::string path = dir.Path("names.dat");
        Bytes names = ReadFile(path);
        std::string text(names.begin(), names.end());
        // Appends a TraskTaskNumbers section to the analyser's names and rewrites the file whole,
        // so runs name tasks 17 and 25 as FAL and MAIL, as the tables built by hand above do.
        WriteFile(path, text + "[ TraskTaskNumbers ]\n17\tFAL\n25\tMAIL\nEND\n");
    }
};

TEST_F(TraskDecoderRun, Goldens)
{
    std::string verbose = FramesText("trask.frames", true);
    std::string brief = FramesText("trask.frames", false);
    ExpectGolden("trask-verbose", verbose);
    ExpectGolden("trask-brief", brief);
    // These checks hold whatever the golden files say: the password label appears only in verbose
    // output, and the password text in neither mode.
    EXPECT_NE(std::string::npos, verbose.find("Password (suppressed)"));
    EXPECT_EQ(std::string::npos, brief.find("Password"));
    EXPECT_EQ(std::string::npos, (verbose + brief).find("secret"));
}

TEST(TraskDecoderAnalyser, FieldValues)
{
    // The analyser reads the session data only as far as the source's codes.
    ExpectAnalyserAgrees(FrameAt(52), {{"dec_dna.nsp.segsize", "Segment size"},
                                       {"dec_dna.sess.obj_type", "Task Number"},
                                       {"dec_dna.sess.grp_code", "group code"},
                                       {"dec_dna.sess.usr_code", "user code"}});
    ExpectAnalyserAgrees(FrameAt(53), {{"dec_dna.nsp.segnum", "Segment number"}});
}

} // namespace
} // namespace oxet_test
