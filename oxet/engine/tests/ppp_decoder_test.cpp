// PPP: protocol field, LCP and the network control protocols with their
// options, bridged frames and the PPP tracepoint records.
#include "wan_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Decodes the frame on that line of ppp.frames and keeps only its labelled field lines, for tests
// that check no headings.
std::vector<FieldLine> Fields(int line)
{
    return FieldLines(DecodeFrameAt("ppp.frames", line).lines);
}

TEST(PppDecoder, LcpConfigureRequestOptionsByName)
{
    // Headings list the decoded layers in order, so the expected pair checks both the protocol
    // field and the LCP code that follows it.
    Decoded decoded = DecodeFrameAt("ppp.frames", 2);
    EXPECT_EQ((Lines{"PPP protocol: Link Control Protocol", "LCP packet: configure request"}),
              Headings(decoded.lines));
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("1500", FieldValue(fields, "Maximum Receive Unit"));
    // Control characters 0x11 and 0x13: the 18th and the 20th character.
    EXPECT_EQ("00000000000000000101000000000000", FieldValue(fields, "async control character map"));
    EXPECT_EQ("305419896", FieldValue(fields, "Magic Number"));
    // An empty string, unlike "(absent)", means the label was printed with nothing after it: these
    // options show as a bare label.
    EXPECT_EQ("", FieldValue(fields, "protocol field compression"));
    EXPECT_EQ("", FieldValue(fields, "address and control field compression"));
}

TEST(PppDecoder, WrongAndBrokenOptionLengths)
{
    // A wrong length: the length line, then the bytes unlabelled; length 0 ends the walk.
    std::vector<FieldLine> nak = Fields(4);
    // The value holds the length read from the packet and, in brackets, the length the option
    // should have.
    EXPECT_EQ("3 (should be 4)", FieldValue(nak, "MRU option length"));
    EXPECT_EQ("05", FieldValue(nak, "1 byte of unknown option 1"));
    EXPECT_EQ("Password Authentication Protocol", FieldValue(nak, "authentication protocol"));
    // The abort line is itself a field line with no value, so finding it with "" shows the walk
    // stopped there.
    EXPECT_EQ("", FieldValue(nak, "Option length 0 - abort"));
    // Length 1 cannot step past its own header: the walk ends with the length.
    std::vector<FieldLine> one = Fields(6);
    EXPECT_EQ("5 (should be 4)", FieldValue(one, "Auth length"));
    EXPECT_EQ("", FieldValue(one, "Option length 1 - abort"));
    // The option after the bad length is never decoded, so its label is missing entirely rather
    // than empty.
    EXPECT_EQ("(absent)", FieldValue(one, "address and control field compression"));
    // An option reaching past the data ends with the truncated report.
    Lines past = DecodeFrameAt("ppp.frames", 8).Visible();
    // The truncation report is a plain visible line, not a labelled field, so it is searched in
    // Visible() rather than through FieldLines.
    EXPECT_NE(past.end(),
              std::find(past.begin(), past.end(),
                        "*** Incomplete packet, 8 bytes required only 4 remaining, decoding aborted ***"));
}

TEST(PppDecoder, MoreLcpOptions)
{
    std::vector<FieldLine> fields = Fields(10);
    EXPECT_EQ("1500", FieldValue(fields, "Multilink-MRRU"));
    EXPECT_EQ("10.0.0.1 (0x0A000001)", FieldValue(fields, "MLPPP EndPoint - IP"));
    // MAC addresses are printed with a trailing space, which the expected text keeps.
    EXPECT_EQ("00-00-0C-11-22-33 ", FieldValue(fields, "MLPPP EndPoint - MAC"));
    EXPECT_EQ("ABCD", FieldValue(fields, "MLPPP EndPoint - Local"));
    EXPECT_EQ("3132", FieldValue(fields, "Callback - dialing string"));
    EXPECT_EQ("0x02 CRC-CCITT", FieldValue(fields, "FCS Alternatives"));
    EXPECT_EQ("Window 7 Address 0102", FieldValue(fields, "Numbered mode"));
    // An option type without a decoder still shows its bytes as hex, under a label giving the byte
    // count and the type number.
    EXPECT_EQ("AABB", FieldValue(fields, "2 bytes of unknown option 30"));
}

TEST(PppDecoder, ProtocolRejectDecodesTheRejectedProtocol)
{
    EXPECT_EQ((Lines{"PPP protocol: Link Control Protocol", "LCP packet: protocol reject",
                     "PPP protocol: IPV6 Network Control Protocol", "IPV6 NCP packet: configure request"}),
              Headings(DecodeFrameAt("ppp.frames", 12).lines));
    // 33021 is the decimal form of 0x80FD.
    EXPECT_EQ("33021", FieldValue(Fields(26), "Rejected code"));
}

TEST(PppDecoder, ProtocolFieldCompressionAndPivel)
{
    Lines compressed = Headings(DecodeFrameAt("ppp.frames", 17).lines);
    Lines full = Headings(DecodeFrameAt("ppp.frames", 19).lines);
    EXPECT_EQ("PPP protocol: IP", compressed.front());
    // A compressed one-byte protocol field must give exactly the same headings as the full
    // two-byte form.
    EXPECT_EQ(full, compressed);
    // 01 01 is one two-byte protocol: Pivel, which names no heading of its own.
    Lines pivel = Headings(DecodeFrameAt("ppp.frames", 21).lines);
    ASSERT_FALSE(pivel.empty());
    // rfind at position 0 only tests that the first heading begins with the prefix; the rest of
    // the heading is not checked.
    EXPECT_EQ(0u, pivel.front().rfind("Pivel types: ", 0));
}

TEST(PppDecoder, NetworkControlOptions)
{
    std::vector<FieldLine> ipcp = Fields(24);
    EXPECT_EQ("192.168.1.2 (0xC0A80102)", FieldValue(ipcp, "Destination Address"));
    EXPECT_EQ("6 (should be 4)", FieldValue(ipcp, "IP comp opt length"));
    EXPECT_EQ("Any even offset", FieldValue(Fields(29), "Alignment"));
    EXPECT_EQ("2 bytes of header", FieldValue(Fields(30), "Alignment"));
    std::vector<FieldLine> ipxcp = Fields(33);
    EXPECT_EQ("0x0000002A", FieldValue(ipxcp, "Source Address"));
    EXPECT_EQ("00-00-0C-11-22-33 ", FieldValue(ipxcp, "Source Address", 1));
    EXPECT_EQ("SRV", FieldValue(ipxcp, "Server name"));
    std::vector<FieldLine> bcp = Fields(35);
    EXPECT_EQ("CSMA-CD", FieldValue(bcp, "MAC type"));
    // The expected value is kept as the decoder joins it, with no space before its second part.
    EXPECT_EQ("IEEE 802.1DSpanning tree type Vesk Bridge", FieldValue(bcp, "Spanning tree type"));
    std::vector<FieldLine> ccp = Fields(38);
    EXPECT_EQ("Stac Electronics LZS", FieldValue(ccp, "Compression Type"));
    EXPECT_EQ("Cyclic Redundancy Check", FieldValue(ccp, "Check Type"));
    EXPECT_EQ("00000C", FieldValue(ccp, "OUI"));
    EXPECT_EQ("00000001", FieldValue(ccp, "Microsoft PPC"));
    EXPECT_EQ("IPV6 Header Compression", FieldValue(Fields(41), "Compression protocol"));
    std::vector<FieldLine> atcp = Fields(43);
    EXPECT_EQ("Net 100 Node 10", FieldValue(atcp, "Address"));
    EXPECT_EQ("RTMP", FieldValue(atcp, "Routing protocols"));
}

TEST(PppDecoder, BridgedFrameGoesToTheLanTables)
{
    // The bridged payload is decoded on through the MAC and LAN layers, so the headings run down
    // to the ICMP type.
    EXPECT_EQ((Lines{"PPP protocol: Bridged", "MAC type: CSMA-CD", "NI length: EthernetII", "IP Packet: IP",
                     "ICMP type: Echo Request"}),
              Headings(DecodeFrameAt("ppp.frames", 45).lines));
}

TEST(PppDecoder, TracepointRecords)
{
    // Word 1 bits 0-3: 0x25 is 5, data, which goes on to the descriptor (an IP
    // buffer cut short before its reason code).
    Decoded data = DecodeFrameAt("ppp.frames", 51);
    // Exactly one heading: no heading follows the descriptor's.
    EXPECT_EQ((Lines{"PRAM descriptor type: IP"}), Headings(data.lines));
    EXPECT_EQ((Lines{"Function: lnkstr"}), Headings(DecodeFrameAt("ppp.frames", 52).lines));
    // 0x10 keeps 0: no entry, though the table names 16.
    EXPECT_TRUE(Headings(DecodeFrameAt("ppp.frames", 53).lines).empty());
    Lines change = DecodeFrameAt("ppp.frames", 55).Visible();
    // A state change record prints an empty first line, then the event type, then the old and new
    // states in padded columns.
    EXPECT_EQ((Lines{"", "Event type: data event", "Old State                     req_sent",
                     "New State                     opened"}),
              change);
    Lines same = DecodeFrameAt("ppp.frames", 56).Visible();
    // When the state stays the same, a single State line is printed, and it is the last visible
    // line.
    EXPECT_EQ("State                         opened", same.back());
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class PppDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(PppDecoderRun, Goldens)
{
    // Verbose and brief output of every frame without record words is compared with stored
    // goldens.
    ExpectGolden("ppp-verbose", FramesText("ppp.frames", true));
    ExpectGolden("ppp-brief", FramesText("ppp.frames", false));
    // Verbose and brief record text are joined into one golden.
    ExpectGolden("ppp-records", RecordsText("ppp.frames", true) + RecordsText("ppp.frames", false));
}

TEST(PppDecoderAnalyser, FieldValues)
{
    // Counts frames actually compared, so a filter that skips everything still fails the final
    // check.
    int compared = 0;
    for (const Frame& frame : FramesOf("ppp.frames"))
    {
        // Only frames with link value 9 are compared here; every other frame is skipped.
        if (frame.link != 9)
        {
            continue;
        }
        // A first byte of 0xFF is followed by one more header byte; both are stepped over so that
        // at indexes the protocol field.
        std::size_t at = frame.data[0] == 0xFF ? 2 : 0;
        // An odd first protocol byte is a compressed one-byte field; otherwise two bytes are read
        // big-endian. For 21 45 the protocol is 0x21, and for 00 21 45 it is 0x0021, so both forms
        // reach case 0x21.
        unsigned protocol = frame.data[at] & 1 ? frame.data[at] : frame.data[at] << 8 | frame.data[at + 1];
        std::vector<AnalyserPair> pairs;
        switch (protocol)
        {
        case 0x21:
            pairs = {{"ip.src", "Source Address"}, {"ip.dst", "Destination Address"}};
            break;
        case 0xC021:
            // frame.data[4] is read as the packet code, which sits there only when the frame
            // starts with 0xFF, one more byte and a two-byte protocol.
            if (frame.data[4] >= 12)
            {
                break; // identification and time-remaining show no fields
            }
            pairs = {{"ppp.identifier", "Invoke ID"}, {"ppp.length", "Length"}};
            // With code 1, data[5] is read as the first option type and chooses which option pairs
            // are added.
            if (frame.data[4] == 1 && frame.data[5] == 1)
            {
                pairs.push_back({"lcp.opt.mru", "Maximum Receive Unit"});
                pairs.push_back({"lcp.opt.magic_number", "Magic Number"});
            }
            if (frame.data[4] == 1 && frame.data[5] == 5)
            {
                pairs.push_back({"lcp.opt.mrru", "Multilink-MRRU"});
            }
            break;
        case 0x8021:
            pairs = {{"ppp.identifier", "Invoke ID"}, {"ppp.length", "Length"}};
            if (frame.data[4] == 1)
            {
                pairs.push_back({"ipcp.opt.ip_address", "Source Address"});
                pairs.push_back({"ipcp.opt.pri_dns_address", "Primary DNS address"});
            }
            break;
        case 0x8023:
            pairs = {{"ppp.identifier", "Invoke ID"}, {"ppp.length", "Length"}};
            break;
        case 0x8031:
            pairs = {{"ppp.identifier", "Invoke ID"}, {"ppp.length", "Length"}};
            break;
        case 0x80FD:
            if (frame.data[4] == 1) // a reset request shows no fields
            {
                pairs = {{"ppp.identifier", "Invoke ID"}, {"ppp.length", "Length"}};
            }
            break;
        case 0x0031:
            // The eth.src pair uses the first value on each side; the ip.dst pair compares the
            // analyser's first value with our second Destination Address line.
            pairs = {{"eth.src", "Source Address"}, {"ip.dst", "Destination Address", 0, 1}};
            break;
        default:
            break;
        }
        // Frames whose protocol or packet code gives no pairs are neither compared nor counted.
        if (pairs.empty())
        {
            continue;
        }
        ExpectAnalyserAgrees(frame, pairs);
        ++compared;
    }
    // At least 12 frames must have been compared, so losing frames from ppp.frames or from the
    // filter fails the test.
    EXPECT_GE(compared, 12);
}

} // namespace
} // namespace oxet_test
