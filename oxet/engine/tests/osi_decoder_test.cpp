// OSI network and transport: CLNP, ES-IS, IS-IS with the phase-IV option, the
// transport header and parameters, and the router's OSI records.
#include "protocol_test_support.h"

#include <cctype>

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Frames are found by their source tag "osi.frames:<line>". A missing line records a failure and
// returns a default-constructed Frame.
Frame OsiFrame(int line)
{
    for (const Frame& frame : FramesOf("osi.frames"))
    {
        if (frame.source == "osi.frames:" + std::to_string(line))
        {
            return frame;
        }
    }
    ADD_FAILURE() << "no frame at line " << line;
    return {};
}

// The frame's type name picks the decoder, its first word becomes word0, and verbose chooses
// between full field lines and brief lines.
Decoded DecodeFrame(const Frame& frame, bool verbose = true)
{
    DecodeSetup setup;
    setup.verbose = verbose;
    setup.word0 = frame.words[0];
    return DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data, setup);
}

// Verbose decode of one frame, reduced to its label and value pairs.
std::vector<FieldLine> FrameFields(int line)
{
    return FieldLines(DecodeFrame(OsiFrame(line)).lines);
}

// Matches a whole line exactly, not a substring.
bool Contains(const Lines& lines, const std::string& text)
{
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// rfind from position 0 can only match at the start, so this asks whether any visible line begins
// with the incomplete-packet report.
bool HasTruncatedReport(const Decoded& decoded)
{
    Lines visible = decoded.Visible();
    return std::any_of(visible.begin(), visible.end(),
                       [](const std::string& line) { return line.rfind("*** Incomplete packet, ", 0) == 0; });
}

// Frames 22 and 30 carry selectors the decoder names. Frame 32 carries one it does not know, which
// is reported by its offset and value.
TEST(OsiDecoder, SelectorOfTheDestination)
{
    struct
    {
        int line;
        const char* heading; // after "Selector: ", or "" for unmatched
    } cases[] = {
        {22, "OSI Transport"},
        {30, "Trask"},
        {32, ""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.line);
        Decoded decoded = DecodeFrame(OsiFrame(test.line));
        Lines headings = Headings(decoded.lines);
        if (test.heading[0] != '\0')
        {
            EXPECT_TRUE(Contains(headings, std::string("Selector: ") + test.heading));
        }
        else
        {
            EXPECT_TRUE(
                Contains(decoded.Visible(), "At offset 9 into the packet the value 0x99 was unmatched"));
        }
    }
}

TEST(OsiDecoder, BriefAddressesAndPhaseFourSystemId)
{
    // Source AA-00-04-00-0A-04: the phase-IV address; the destination its MAC form.
    Lines brief = DecodeFrame(OsiFrame(22), false).Visible();
    EXPECT_TRUE(Contains(brief, "1.10"));
    EXPECT_TRUE(Contains(brief, "08-00-2B-0A-0B-0C"));
    // An ES hello with two source addresses: two lines verbose, only the first brief.
    std::vector<FieldLine> fields = FrameFields(16);
    // (The first "Source Address" is the 802.3 frame's.)
    EXPECT_EQ("49000108002B0A0B0C00", FieldValue(fields, "Source Address", 1));
    EXPECT_EQ("4900010000C0A8010200", FieldValue(fields, "Source Address", 2));
    brief = DecodeFrame(OsiFrame(16), false).Visible();
    EXPECT_TRUE(Contains(brief, "49000108002B0A0B0C00"));
    // Brief output names only the first of the two source addresses.
    EXPECT_FALSE(Contains(brief, "4900010000C0A8010200"));
}

TEST(OsiDecoder, ErrorReportDecodesTheReturnedHeader)
{
    // Frame 34 is an error report that carries the header it refers to; the two packets' headings
    // must total two between them.
    Decoded decoded = DecodeFrame(OsiFrame(34));
    Lines headings = Headings(decoded.lines);
    EXPECT_EQ(2, std::count(headings.begin(), headings.end(), "OSI packet type: Error report") +
                     std::count(headings.begin(), headings.end(), "OSI packet type: Data"));
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("lifetime expired", FieldValue(fields, "Reason"));
    EXPECT_EQ("3", FieldValue(fields, "Offset of error octet"));
    EXPECT_EQ("No congestion", FieldValue(fields, "QOS option indicates"));
    // The returned header's own destination follows the report's.
    EXPECT_EQ("49000108002B0A0B0C21", FieldValue(fields, "Destination NSAP", 1));
}

TEST(OsiDecoder, IsisOptions)
{
    // Frame 6 is a link-state PDU whose options include a phase-IV address and an algorithm per
    // level. Each neighbour and each IP reachability entry is printed as one text value.
    std::vector<FieldLine> lsp = FrameFields(6);
    EXPECT_EQ("1.10", FieldValue(lsp, "PhaseIV address"));
    EXPECT_EQ("Routing Vector", FieldValue(lsp, "L1 Algorithm"));
    EXPECT_EQ("Link State", FieldValue(lsp, "L2 Algorithm"));
    // Occurrence 1 is the second IS neighbour line.
    EXPECT_EQ("cost 20 delay metric cost 5 addr 08-00-2B-0A-0B-0C.00", FieldValue(lsp, "IS neighbour", 1));
    EXPECT_EQ("cost 20(Ext) address 192.168.0.0 (0xC0A80000) mask 255.255.255.0 (0xFFFFFF00)",
              FieldValue(lsp, "IP Ext Reachability"));
    // A length that disagrees with its option is printed with the expected value in brackets.
    lsp = FrameFields(8);
    EXPECT_EQ("4 (should be 3)", FieldValue(lsp, "length", 1)); // after the 802.3 length
    EXPECT_EQ("47000", FieldValue(lsp, "Prefix neighbour", 1));
    EXPECT_EQ("3984", FieldValue(lsp, "Prefix neighbour", 2));
    EXPECT_EQ("Initializing", FieldValue(lsp, "Adjacency state"));
    // The label keeps its leading indentation and the value its trailing space, because both are
    // compared exactly as printed.
    EXPECT_EQ("08-00-2B-0A-0B-0C ", FieldValue(lsp, "    ES neighbour", 1));
    // Circuit type 4 is past the list; an unknown option by its type.
    EXPECT_EQ("illegal", FieldValue(FrameFields(4), "OSI circuit type"));
    // An option the decoder does not know is shown under its number, with its raw bytes in hex.
    EXPECT_EQ("0102", FieldValue(FrameFields(14), "Undecoded option 99"));
}

TEST(OsiDecoder, TransportParameters)
{
    // Covers the parameters of a connect request and a confirm, a disconnect's reason and data,
    // and a second request with sizes, a timer and an unknown option.
    std::vector<FieldLine> request = FrameFields(22);
    EXPECT_EQ("1024", FieldValue(request, "TPDU Size"));
    EXPECT_EQ("4: Error detection and recovery", FieldValue(request, "Class"));
    EXPECT_EQ("0x01 Expedited data", FieldValue(request, "Additional Options"));
    EXPECT_EQ("0001", FieldValue(request, "Calling TSAP"));
    std::vector<FieldLine> confirm = FrameFields(24);
    EXPECT_EQ("8192", FieldValue(confirm, "TPDU Size"));
    EXPECT_EQ("8", FieldValue(confirm, "Credit"));
    EXPECT_EQ("0x42 Extended format", FieldValue(confirm, "Class options"));
    EXPECT_EQ("Target 30 Acceptable 40", FieldValue(confirm, "Calling->called transit delay", 1));
    EXPECT_EQ("Target 66051 Acceptable 263430", FieldValue(confirm, "Called->calling throughput"));
    std::vector<FieldLine> disconnect = FrameFields(28);
    EXPECT_EQ("Application", FieldValue(disconnect, "Disconnect reason"));
    // The disconnect data is shown as hex digit pairs of its bytes.
    EXPECT_EQ("627965", FieldValue(disconnect, "Disconnect information"));
    std::vector<FieldLine> request2 = FrameFields(49);
    EXPECT_EQ("256", FieldValue(request2, "Preferred maximum TPDU size"));
    EXPECT_EQ("120000", FieldValue(request2, "Inactivity timer(ms)"));
    // An unknown parameter is labelled with its byte count and its code number.
    EXPECT_EQ("01", FieldValue(request2, "1 byte of unknown option 153"));
}

// Each TPDU code gives exactly one verbose heading and its two-letter abbreviation as the first
// brief line.
TEST(OsiDecoder, TransportCodes)
{
    struct
    {
        int line;
        const char* heading;
        const char* brief;
    } cases[] = {
        {40, "TPDU Code: TPDU Error", "ER"},
        {43, "TPDU Code: Disconnect Confirm", "DC"},
        {44, "TPDU Code: Data Acknowledgement", "AK"},
        {45, "TPDU Code: Expedited Data", "ED"},
        {46, "TPDU Code: Reject", "RJ"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.line);
        EXPECT_EQ((Lines{test.heading}), Headings(DecodeFrame(OsiFrame(test.line)).lines));
        EXPECT_EQ(test.brief, DecodeFrame(OsiFrame(test.line), false).Visible().front());
    }
    EXPECT_EQ("Invalid parameter value", FieldValue(FrameFields(40), "Cause"));
    // A cause code outside the known list is shown as illegal.
    EXPECT_EQ("illegal", FieldValue(FrameFields(41), "Cause"));
    // The code byte at offset 1 of frame 47 matches no TPDU code, so it is reported as unmatched.
    EXPECT_TRUE(Contains(DecodeFrame(OsiFrame(47)).Visible(),
                         "At offset 1 into the packet the value 0x3 was unmatched"));
}

TEST(OsiDecoder, RouterRecords)
{
    // Routing context 6: the heading and nothing else.
    Decoded decoded = DecodeFrame(OsiFrame(58));
    EXPECT_EQ((Lines{"routing context: NULLinternet"}), Headings(decoded.lines));
    EXPECT_TRUE(FieldLines(decoded.lines).empty());
    EXPECT_EQ((Lines{"routing context: OSI", "OSI packet type: Data", "Selector: OSI Transport",
                     "TPDU Code: Data"}),
              Headings(DecodeFrame(OsiFrame(57)).lines));
    EXPECT_EQ((Lines{"IPX packet types: IPX packet"}), // the IPX context has no level of its own
              Headings(DecodeFrame(OsiFrame(59)).lines));
    // Adjacency state changes: 1 to 7, and 7 to 7.
    Lines change = DecodeFrame(OsiFrame(60)).Visible();
    EXPECT_TRUE(Contains(change, "Old State                     down"));
    EXPECT_TRUE(Contains(change, "New State                     IV_up"));
    // When the old and new states are equal, a single State line replaces the Old and New pair.
    Lines same = DecodeFrame(OsiFrame(61)).Visible();
    EXPECT_TRUE(Contains(same, "State                         IV_up"));
    EXPECT_FALSE(std::any_of(same.begin(), same.end(),
                             [](const std::string& line) { return line.rfind("New ", 0) == 0; }));
    Lines brief = DecodeFrame(OsiFrame(60), false).Visible();
    ASSERT_GE(brief.size(), 3u);
    // Brief output puts the old and new states straight after its first line.
    EXPECT_EQ((Lines{"Old down", "New IV_up"}), Lines(brief.begin() + 1, brief.begin() + 3));
    EXPECT_EQ("Up", FieldValue(FrameFields(62), "Adjacency state"));
    // Frame 62 decodes under a Format heading, with its adjacency state shown as Up.
    EXPECT_EQ((Lines{"Format: L1MAN"}), Headings(DecodeFrame(OsiFrame(62)).lines));
    // A local event: its one entry has no level, so no heading; the bytes are left to the dump.
    Decoded local = DecodeFrame(OsiFrame(63));
    EXPECT_TRUE(Headings(local.lines).empty());
    EXPECT_EQ(4u, local.rest);
}

TEST(OsiDecoder, MalformedFramesEndWithTheTruncatedReport)
{
    // Each of these malformed frames must still produce the incomplete-packet report.
    for (int line : {51, 52, 53, 55})
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(HasTruncatedReport(DecodeFrame(OsiFrame(line))));
    }
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class OsiDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(OsiDecoderRun, Goldens)
{
    // The whole frame file, decoded verbose and then brief, is compared with stored golden text,
    // so a change to any line shows up.
    ExpectGolden("osi-verbose", FramesText("osi.frames", true));
    ExpectGolden("osi-brief", FramesText("osi.frames", false));
}

// Runs the program itself in pipe mode with frame 14's bytes as a hex parameter, so the
// command-line route must reach the same IS-IS decoding.
TEST_F(OsiDecoderRun, IsisHelloShownByTheProgram)
{
    // oxet -P -v -T OSI with an IS-IS hello as the hexadecimal parameter.
    std::string hex;
    for (std::uint8_t byte : OsiFrame(14).data)
    {
        // Two upper-case hex digits per byte, so the parameter is twice as long as the frame.
        hex += oxet_format("%02X", byte);
    }
    std::string text = Output({"-P", "-v", "-H", "-T", "OSI", hex});
    EXPECT_NE(std::string::npos, text.find("OSI packet type: Ptp router hello"));
    // The source is printed with its phase-IV form in brackets.
    EXPECT_NE(std::string::npos, text.find("Source                        AA-00-04-00-0A-04 [ 1.10 ]"));
    EXPECT_NE(std::string::npos, text.find("Adjacency state               Initializing"));
}

// Identifiers and addresses compared without their separators.
std::string Bare(const std::string& value)
{
    // Keeps the hex digits before the first space, upper-cased, so "AA-00-04-00-0A-04 [ 1.10 ]"
    // becomes AA0004000A04. With no space, the whole value is scanned.
    std::string bare;
    for (char character : value.substr(0, value.find(' ')))
    {
        if (std::isxdigit(static_cast<unsigned char>(character)))
        {
            bare += static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        }
    }
    return bare;
}

// For each pair, the analyser's first comma-separated value is compared with the decoder field at
// the given occurrence, both reduced by Bare. The same occurrence applies to every pair.
void ExpectSameIds(const Frame& frame, const std::vector<std::pair<std::string, std::string>>& pairs,
                   int occurrence = 0)
{
    std::vector<std::string> names;
    for (const auto& pair : pairs)
    {
        names.push_back(pair.first);
    }
    // theirs is indexed alongside pairs, so it must hold one entry per requested name.
    std::vector<std::string> theirs = AnalyserFields(frame.link, frame.data, names);
    std::vector<FieldLine> fields = FieldLines(DecodeFrame(frame).lines);
    for (std::size_t index = 0; index < pairs.size(); ++index)
    {
        EXPECT_EQ(Bare(theirs[index].substr(0, theirs[index].find(','))),
                  Bare(FieldValue(fields, pairs[index].second, occurrence)))
            << pairs[index].first;
    }
}

// IS-IS hellos, link-state PDUs and sequence-number PDUs are checked against the analyser, with
// identifiers compared digit by digit.
TEST(OsiDecoderAnalyser, IsisPdus)
{
    // LAN hellos.
    for (int line : {2, 4})
    {
        Frame frame = OsiFrame(line);
        SCOPED_TRACE(line);
        ExpectAnalyserAgrees(frame, {{"isis.hello.holding_timer", "Holding time"},
                                     {"isis.hello.pdu_length", "Segment length"},
                                     {"isis.hello.priority", "Priority"}});
        ExpectSameIds(frame, {{"isis.hello.source_id", "Source"}});
        // The analyser's area address holds its length byte as well.
        std::string area = AnalyserFields(1, frame.data, {"isis.hello.area_address"})[0];
        // Skipping two characters drops the hex of the analyser's length byte, and the value stops
        // at its first comma.
        EXPECT_EQ(area.substr(2, area.find(',') - 2),
                  NormalisedValue(FieldValue(FieldLines(DecodeFrame(frame).lines), "Area address")));
    }
    ExpectAnalyserAgrees(OsiFrame(2), {{"isis.hello.is_neighbor", "Router neighbour"},
                                       {"isis.hello.is_neighbor", "Router neighbour", 1, 1}});
    // Link-state PDUs.
    for (int line : {6, 8})
    {
        Frame frame = OsiFrame(line);
        SCOPED_TRACE(line);
        ExpectAnalyserAgrees(frame, {{"isis.lsp.pdu_length", "Segment length"},
                                     {"isis.lsp.remaining_life", "Remaining lifetime"},
                                     {"isis.lsp.sequence_number", "Sequence number"}});
        ExpectSameIds(frame, {{"isis.lsp.lsp_id", "Source"}});
    }
    // Sequence-number PDUs: their LSP entries.
    Frame csnp = OsiFrame(10);
    ExpectAnalyserAgrees(csnp, {{"isis.csnp.pdu_length", "Segment length"}});
    // The analyser returns each CSNP field as one comma-separated list covering all entries, while
    // the decoder prints one LSP line per entry.
    std::vector<std::string> theirs = AnalyserFields(
        1, csnp.data, {"isis.csnp.lsp_seq_num", "isis.csnp.lsp_remain_life", "isis.csnp.lsp_checksum"});
    std::vector<FieldLine> fields = FieldLines(DecodeFrame(csnp).lines);
    // Only the first two entries are compared.
    for (int entry = 0; entry < 2; ++entry)
    {
        std::istringstream words(FieldValue(fields, "LSP", entry));
        std::string life, lifeValue, id, idValue, seq, seqValue, checksum, checksumValue;
        // The LSP line is read as four label and value pairs: lifetime, identifier, sequence
        // number and checksum.
        words >> life >> lifeValue >> id >> idValue >> seq >> seqValue >> checksum >> checksumValue;
        // Returns the n-th comma-separated part, counting from 0, by reading n+1 parts and keeping
        // the last.
        auto nth = [](const std::string& all, int n)
        {
            std::istringstream stream(all);
            std::string part;
            for (int index = 0; index <= n; ++index)
            {
                std::getline(stream, part, ',');
            }
            return NormalisedValue(part);
        };
        EXPECT_EQ(nth(theirs[0], entry), NormalisedValue(seqValue));
        EXPECT_EQ(nth(theirs[1], entry), NormalisedValue(lifeValue));
        EXPECT_EQ(nth(theirs[2], entry), NormalisedValue(checksumValue));
    }
    ExpectAnalyserAgrees(OsiFrame(12), {{"isis.psnp.pdu_length", "Segment length"}});
}

TEST(OsiDecoderAnalyser, EsisAndClnp)
{
    ExpectAnalyserAgrees(OsiFrame(16), {{"esis.htime", "Holding time"}, {"esis.chksum", "Checksum"}});
    // The 802.3 frame shows its own "Source Address" first.
    ExpectSameIds(OsiFrame(16), {{"esis.sa", "Source Address"}}, 1);
    ExpectAnalyserAgrees(OsiFrame(18), {{"esis.htime", "Holding time"}});
    ExpectSameIds(OsiFrame(18), {{"esis.net", "Source Address"}}, 1);
    ExpectAnalyserAgrees(OsiFrame(20), {{"esis.htime", "Hold time (seconds)"}});
    ExpectSameIds(
        OsiFrame(20),
        {{"esis.da", "Destination NSAP"}, {"esis.bsnpa", "Subnet address"}, {"esis.net", "Router Address"}});
    // For each of these frames, the header length, lifetime, segment length and checksum must
    // match, and so must both NSAPs.
    for (int line : {22, 24, 26, 28, 30, 34})
    {
        Frame frame = OsiFrame(line);
        SCOPED_TRACE(line);
        ExpectAnalyserAgrees(frame, {{"clnp.len", "Header length"},
                                     {"clnp.ttl", "Lifetime (1/2 secs)"},
                                     {"clnp.pdu.len", "Segment length"},
                                     {"clnp.checksum", "Checksum"}});
        ExpectSameIds(frame, {{"clnp.dsap", "Destination NSAP"}, {"clnp.ssap", "Source NSAP"}});
    }
    ExpectAnalyserAgrees(OsiFrame(22), {{"clnp.data_unit_identifier", "Segment"}});
}

TEST(OsiDecoderAnalyser, TransportHeaders)
{
    // Source and destination references are checked for three frames, then the request and confirm
    // parameters.
    for (int line : {22, 24, 28})
    {
        Frame frame = OsiFrame(line);
        SCOPED_TRACE(line);
        ExpectAnalyserAgrees(
            frame, {{"cotp.destref", "Destination reference"}, {"cotp.srcref", "Source reference"}});
    }
    Frame request = OsiFrame(22);
    ExpectAnalyserAgrees(request,
                         {{"cotp.ack_time", "Acknowledgement time"}, {"cotp.vp_priority", "Priority"}});
    Frame confirm = OsiFrame(24);
    ExpectAnalyserAgrees(confirm, {{"cotp.res_error_rate.target_value", "Target ^10"},
                                   {"cotp.reassignment_time", "Reassignment time"}});
    // The class by its digit, the TPDU size, and delays and throughputs in their order.
    for (const Frame& frame : {request, confirm})
    {
        std::vector<std::string> theirs = AnalyserFields(
            1, frame.data,
            {"cotp.class", "cotp.tpdu_size", "cotp.transit_delay.targ_calling_called",
             "cotp.max_throughput.targ_calling_called", "cotp.max_throughput.targ_called_calling"});
        std::vector<FieldLine> fields = FieldLines(DecodeFrame(frame).lines);
        // Only the class digit at the start of the decoder's text, as in "4: Error detection and
        // recovery", is compared.
        EXPECT_EQ(theirs[0], FieldValue(fields, "Class").substr(0, 1));
        EXPECT_EQ(theirs[1], FieldValue(fields, "TPDU Size"));
        // The delay and throughput checks run only when the analyser found a transit delay in the
        // frame.
        if (!theirs[2].empty())
        {
            // "Target " is seven characters, so the decoder's value must begin with it followed by
            // exactly the analyser's digits.
            EXPECT_EQ("Target " + theirs[2],
                      FieldValue(fields, "Calling->called transit delay").substr(0, 7 + theirs[2].size()));
            EXPECT_EQ("Target " + theirs[3],
                      FieldValue(fields, "Called->calling throughput").substr(0, 7 + theirs[3].size()));
            EXPECT_EQ("Target " + theirs[4],
                      FieldValue(fields, "Calling->called throughput").substr(0, 7 + theirs[4].size()));
        }
    }
}

} // namespace
} // namespace oxet_test
