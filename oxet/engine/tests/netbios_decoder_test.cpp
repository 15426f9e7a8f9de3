// NetBIOS name service, datagram service and SMB: messages, encoded names,
// mailslot targets and browser announcements.
#include "oxet/engine/decoders/netbios.h"
#include "protocol_test_support.h"

#include <map>
#include <sstream>

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// Returns the frame tagged with this line of netbios.frames. A missing line records a failure and
// yields an empty Frame.
Frame NetbiosFrame(int line)
{
    for (const Frame& frame : FramesOf("netbios.frames"))
    {
        if (frame.source == "netbios.frames:" + std::to_string(line))
        {
            return frame;
        }
    }
    ADD_FAILURE() << "no frame at line " << line;
    return {};
}

// Verbose unless the caller asks otherwise; the announcement test uses the brief form.
Decoded DecodeFrame(const Frame& frame, bool verbose = true)
{
    DecodeSetup setup;
    setup.verbose = verbose;
    return DecodeLines(packet_type_lookup(frame.type.c_str(), nullptr), frame.data, setup);
}

// Verbose decode of one frame, reduced to its labelled fields.
std::vector<FieldLine> FrameFields(int line)
{
    return FieldLines(DecodeFrame(NetbiosFrame(line)).lines);
}

bool Contains(const Lines& lines, const std::string& text)
{
    // Matches whole lines only, not substrings.
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

const std::string TRUNCATED_START = "*** Incomplete packet, ";

bool EndsTruncated(const Decoded& decoded)
{
    Lines visible = decoded.Visible();
    // rfind starting at position 0 matches only at the start of a line. The result is true when
    // any visible line begins with the incomplete-packet marker.
    return std::any_of(visible.begin(), visible.end(),
                       [](const std::string& line) { return line.rfind(TRUNCATED_START, 0) == 0; });
}

TEST(NetbiosDecoder, RegistrationRequest)
{
    Decoded decoded = DecodeFrame(NetbiosFrame(2));
    std::vector<FieldLine> fields = FieldLines(decoded.lines);
    EXPECT_EQ("32769", FieldValue(fields, "Name Transaction ID"));
    EXPECT_EQ("Registration", FieldValue(fields, "Operation"));
    // Values keep the decoder's trailing blanks, so Flags and Packet contains are compared with
    // them.
    EXPECT_EQ("Recursion Desired  Broadcast  ", FieldValue(fields, "Flags"));
    EXPECT_EQ("1 query 1 additional record ", FieldValue(fields, "Packet contains"));
    // The query's name and then, on the same line, its type and class.
    EXPECT_EQ("\"WORKGROUP       \" Service Record  Internet Class", FieldValue(fields, "Query record"));
    EXPECT_EQ("\"WORKGROUP       \" ", FieldValue(fields, "Additional Record"));
    // The label begins with a blank, as the decoder writes it.
    EXPECT_EQ("Broadcast node  Group name  IP address 192.168.1.10",
              FieldValue(fields, " NetBIOS Name service data"));
}

TEST(NetbiosDecoder, ResponsesAndRecords)
{
    std::vector<FieldLine> fields = FrameFields(6);
    EXPECT_EQ("Query Response Success", FieldValue(fields, "Operation"));
    EXPECT_EQ("Authoritative Answer  Recursion Desired  ", FieldValue(fields, "Flags"));
    EXPECT_EQ("1 answer ", FieldValue(fields, "Packet contains"));
    // A response carrying only an answer has no additional record field.
    EXPECT_EQ("(absent)", FieldValue(fields, "Additional Record"));
    // Flags 0x6000: a name server, unique name; the record's own encoded name.
    fields = FrameFields(8);
    EXPECT_EQ("NetBIOS name server  Unique name  IP address 10.0.0.1",
              FieldValue(fields, " NetBIOS Name service data"));
    EXPECT_EQ("\"DC1             \" ", FieldValue(fields, "Additional Record"));
    // Status record; a negative response with a type-10 record and an unlisted type.
    EXPECT_EQ("\"*               \" Status Record  Internet Class",
              FieldValue(FrameFields(10), "Query record"));
    fields = FrameFields(12);
    EXPECT_EQ("Registration Response Active", FieldValue(fields, "Operation"));
    EXPECT_EQ("Authoritative Answer  Recursion Available  ", FieldValue(fields, "Flags"));
    EXPECT_EQ("\"HOST            \" ", FieldValue(fields, "Additional Record"));
    // The unlisted type 0x0099 is shown raw, as its type, class, time to live and data bytes in
    // hex.
    EXPECT_EQ("\"HOST            \"  type 0x0099 class 0x0003 time to live 0x12345678data DEADBEEF",
              FieldValue(fields, "Additional Record", 1));
}

TEST(NetbiosDecoder, EncodedNameCharacters)
{
    // E,B gives "A"; A,A gives the zero character, shown as a blank; an odd length takes one more pair.
    struct
    {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"04 45 42 41 41", "\"A \" "},
        {"03 45 42 45 43", "\"AB\" "},
        {"02 41 42", "\" \" "}, // 0x01
        {"00", "\"\" "},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.bytes);
        Bytes data = Hex(test.bytes);
        // A bare context over the case's bytes, with end equal to length so the whole buffer can
        // be read. Verbose detail makes the name a field line.
        decode_ctx_t context;
        context.data = data.data();
        context.length = context.end = static_cast<int>(data.size());
        context.detail = DETAIL_VERBOSE;
        // Decodes the name from offset 0 under the label Name. The line it leaves in context.line
        // is parsed as a field.
        nbns_encoded_name(&context, 0, "Name", 0);
        std::vector<FieldLine> fields = FieldLines({context.line});
        EXPECT_EQ(test.shown, FieldValue(fields, "Name"));
    }
}

TEST(NetbiosDecoder, MalformedNameServiceMessages)
{
    // Each of frames 29, 30 and 31 must be reported as incomplete.
    for (int line : {29, 30, 31})
    {
        SCOPED_TRACE(line);
        EXPECT_TRUE(EndsTruncated(DecodeFrame(NetbiosFrame(line))));
    }
    // The record after one of 256 data bytes.
    std::vector<FieldLine> fields = FrameFields(33);
    EXPECT_EQ("Point-to-point node  Unique name  IP address 10.1.2.3",
              FieldValue(fields, " NetBIOS Name service data"));
}

TEST(NetbiosDecoder, DatagramHeader)
{
    std::vector<FieldLine> fields = FrameFields(14);
    EXPECT_EQ("4386", FieldValue(fields, "Datagram ID"));
    EXPECT_EQ("192.168.1.10", FieldValue(fields, "Source IP address"));
    EXPECT_EQ("138", FieldValue(fields, "Source port", 1)); // after the UDP header's
    EXPECT_EQ("0", FieldValue(fields, "offset"));
    EXPECT_EQ("\"HOST1           \" ", FieldValue(fields, "Source Name"));
    EXPECT_EQ("\"WORKGROUP       \" ", FieldValue(fields, "Destination Name"));
    Lines visible = DecodeFrame(NetbiosFrame(14)).Visible();
    // The flag text sits on a continuation line indented by 29 blanks, so the whole line is
    // matched.
    EXPECT_TRUE(Contains(visible, std::string(29, ' ') + "First datagram  Broadcast node"));
    visible = DecodeFrame(NetbiosFrame(18)).Visible();
    EXPECT_TRUE(Contains(visible, std::string(29, ' ') + "More datagrams  First datagram  Mixed mode node"));
    // Cut inside the destination name.
    EXPECT_TRUE(EndsTruncated(DecodeFrame(NetbiosFrame(35))));
}

TEST(NetbiosDecoder, MailslotTargets)
{
    struct
    {
        int line;
        const char* heading; // the final heading
    } cases[] = {
        {14, "SMB browse types: host announce"},
        {16, "SMB browse types: local master announce"}, // the name in lower case
        {18, "SMB browse types: domain announce"},
        {20, "SMB browse types: election"},
        {22, "SMB targets: Logon"},
        {24, "SMB targets: Unknown target"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.line);
        Lines headings = Headings(DecodeFrame(NetbiosFrame(test.line)).lines);
        // Stops the case before back() could be called on an empty list.
        ASSERT_FALSE(headings.empty());
        EXPECT_EQ(test.heading, headings.back());
    }
    // An unknown target still shows the mailslot path it was sent to.
    EXPECT_EQ("\\MAILSLOT\\MESSNGR", FieldValue(FrameFields(24), "Target was"));
    std::vector<FieldLine> fields = FrameFields(14);
    EXPECT_EQ("17", FieldValue(fields, "Variable word count"));
    EXPECT_EQ("86", FieldValue(fields, "DS offset"));
}

TEST(NetbiosDecoder, Announcements)
{
    std::vector<FieldLine> fields = FrameFields(14);
    EXPECT_EQ("3", FieldValue(fields, "Update count"));
    EXPECT_EQ("720000", FieldValue(fields, "Time to live", 1)); // after the IP header's
    EXPECT_EQ("HOST1", FieldValue(fields, "Browse name"));
    EXPECT_EQ("V4.0", FieldValue(fields, "Version"));
    // The flag word is shown in hex followed by the names of its set bits. Frame 16's word sets
    // many more bits.
    EXPECT_EQ("0x00011003 workstation, server, nt, potential_browser",
              FieldValue(fields, "Server type flags"));
    EXPECT_EQ("Office printer host", FieldValue(fields, "Comment"));
    EXPECT_EQ(
        "0xE03FFFFF workstation, server, sqlserver, domain_ctrl, domain_bakctrl, time_source, afp, novell, "
        "domain_member, printq_server, dialin_server, server_unix, nt, wfw, server_mfpn, server_nt, "
        "potential_browser, backup_browser, master_browser, domain_master, server_osf, server_vms, "
        "alternate_xport, local_list_only, domain_enum",
        FieldValue(FrameFields(16), "Server type flags"));
    // Brief output: the transaction says nothing, the announcement its name and browse name.
    Lines brief = DecodeFrame(NetbiosFrame(14), false).Visible();
    EXPECT_TRUE(Contains(brief, "host announce"));
    EXPECT_TRUE(Contains(brief, "HOST1"));
    // No transaction line appears in brief output.
    EXPECT_FALSE(Contains(brief, "transaction"));
}

TEST(NetbiosDecoder, SmbCommands)
{
    Lines headings = Headings(DecodeFrame(NetbiosFrame(26)).lines);
    // Frame 26 decodes to a single SMB heading and nothing else.
    EXPECT_EQ((Lines{"SMB command: read a block of data with no smb header"}), headings);
    // A transaction without its word count: the target selector's byte is missing.
    EXPECT_TRUE(EndsTruncated(DecodeFrame(NetbiosFrame(27))));
}

// ---- Goldens and the packet analyser ----------------------------------------------------------

class NetbiosDecoderRun : public ProtocolDecodeTest
{
};

TEST_F(NetbiosDecoderRun, Goldens)
{
    ExpectGolden("netbios-verbose", FramesText("netbios.frames", true));
    ExpectGolden("netbios-brief", FramesText("netbios.frames", false));
}

// An encoded name as we show it, without quotes and trailing blanks (the final character is the suffix).
std::string ShownName(const std::string& value)
{
    // Values shorter than 18 characters or without an opening quote, such as (absent), are
    // returned as they are. Otherwise the 15 characters after the quote are kept, dropping the
    // suffix. For example, "WORKGROUP       " with quotes gives WORKGROUP.
    if (value.size() < 18 || value[0] != '"')
    {
        return value;
    }
    std::string name = value.substr(1, 15);
    while (!name.empty() && name.back() == ' ')
    {
        name.pop_back();
    }
    return name;
}

// The analyser's name without its "<xx>" suffix.
std::string AnalyserName(const std::string& value)
{
    // When there is no '<', find gives npos and the whole value is kept; HOST<20> gives HOST.
    return value.substr(0, value.find('<'));
}

TEST(NetbiosDecoderAnalyser, NameService)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("netbios.frames"))
    {
        // Byte 23 picks name-service frames (137) here and datagram frames (138) in the next test.
        if (frame.link != 101 || frame.data[23] != 137)
        {
            continue;
        }
        SCOPED_TRACE(frame.source);
        ExpectAnalyserAgrees(frame, {{"nbns.id", "Name Transaction ID"}});
        // The analyser's values come back in the order requested, so theirs[0] to theirs[10]
        // follow this list.
        std::vector<std::string> theirs =
            AnalyserFields(frame.link, frame.data,
                           {"nbns.count.queries", "nbns.count.answers", "nbns.count.auth_rr",
                            "nbns.count.add_rr", "nbns.name", "nbns.type", "nbns.addr", "nbns.nb_flags.group",
                            "nbns.nb_flags.ont", "nbns.flags.opcode", "nbns.flags.rcode"});
        std::vector<FieldLine> fields = FieldLines(DecodeFrame(frame).lines);
        // The counts, from "Packet contains".
        std::istringstream contains(FieldValue(fields, "Packet contains"));
        std::map<std::string, std::string> counts;
        std::string number, noun;
        // Reads number and noun pairs and keys each count by the noun's first four letters. For
        // example, "1 query 1 additional record" gives quer 1 and addi 1. The extra word "record"
        // after authority or additional is skipped.
        while (contains >> number >> noun)
        {
            counts[noun.substr(0, 4)] = number;
            if (noun == "authority" || noun == "additional")
            {
                contains >> noun;
            }
        }
        // A count missing from our line compares as 0.
        auto count = [&](const char* noun) { return counts.count(noun) ? counts[noun] : std::string("0"); };
        EXPECT_EQ(theirs[0], count("quer"));
        EXPECT_EQ(theirs[1], count("answ"));
        EXPECT_EQ(theirs[2], count("auth"));
        EXPECT_EQ(theirs[3], count("addi"));
        // The query name, and its type (0x20 service, 0x21 status).
        Lines names;
        std::istringstream all(theirs[4]);
        // The analyser lists several names separated by commas; each is stripped of its suffix.
        for (std::string name; std::getline(all, name, ',');)
        {
            names.push_back(AnalyserName(name));
        }
        std::string query = FieldValue(fields, "Query record");
        if (query != "(absent)")
        {
            ASSERT_FALSE(names.empty());
            EXPECT_EQ(names[0], ShownName(query));
            // Only the first of the analyser's comma-separated types is compared.
            std::string type = theirs[5].substr(0, theirs[5].find(','));
            EXPECT_EQ(type == "32", query.find("Service Record") != std::string::npos);
            EXPECT_EQ(type == "33", query.find("Status Record") != std::string::npos);
        }
        // The operation and, for a response, the result, by their list positions.
        static const Lines OPERATIONS = {"Query",        "illegal", "illegal", "illegal", "illegal",
                                         "Registration", "Release", "WACK",    "Refreash"};
        // The first word of Operation is looked up in the list, and its index is compared with the
        // opcode. For example, Registration is at index 5 and "Query Response Success" gives 0. A
        // word not in the list gives 9.
        std::istringstream operation(FieldValue(fields, "Operation"));
        std::string word;
        operation >> word;
        EXPECT_EQ(theirs[9],
                  std::to_string(std::find(OPERATIONS.begin(), OPERATIONS.end(), word) - OPERATIONS.begin()));
        // A name record: address, group flag and owner node type.
        std::string data = FieldValue(fields, " NetBIOS Name service data");
        if (data != "(absent)")
        {
            // The node type's index is compared with the analyser's; for example, Point-to-point
            // gives 1.
            static const Lines NODE_TYPES = {"Broadcast", "Point-to-point", "Mixed", "NetBIOS"};
            std::istringstream words(data);
            std::string node;
            words >> node;
            EXPECT_EQ(theirs[8], std::to_string(std::find(NODE_TYPES.begin(), NODE_TYPES.end(), node) -
                                                NODE_TYPES.begin()));
            // The analyser writes the group flag as either 1 or True.
            EXPECT_EQ(theirs[7] == "1" || theirs[7] == "True", data.find("Group name") != std::string::npos);
            // The address is the last word after the final blank.
            EXPECT_EQ(theirs[6], data.substr(data.rfind(' ') + 1));
        }
        ++compared;
    }
    // At least six name-service frames must be compared.
    EXPECT_GE(compared, 6);
}

TEST(NetbiosDecoderAnalyser, DatagramsAndAnnouncements)
{
    int compared = 0;
    for (const Frame& frame : FramesOf("netbios.frames"))
    {
        if (frame.link != 101 || frame.data[23] != 138)
        {
            continue;
        }
        SCOPED_TRACE(frame.source);
        // These pairs are compared for every datagram frame. The browser pairs are added below
        // only for announcements.
        std::vector<AnalyserPair> pairs = {
            {"nbdgm.dgram_id", "Datagram ID"},
            {"nbdgm.src.ip", "Source IP address"},
            {"nbdgm.src.port", "Source port", 0, 1},
            {"nbdgm.pkt_offset", "offset"},
            {"smb.wct", "Variable word count"},
            {"smb.tdc", "TDS count"},
            {"smb.pc", "PS count"},
            {"smb.po", "PS offset"},
            {"smb.dc", "DS count"},
            {"smb.data_offset", "DS offset"},
            {"smb.sc", "SUW count"},
            {"smb.transaction.flags", "flags"},
        };
        std::vector<std::string> theirs =
            AnalyserFields(frame.link, frame.data,
                           {"nbdgm.source_name", "nbdgm.destination_name", "smb.trans_name",
                            "browser.command", "browser.comment"});
        std::vector<FieldLine> fields = FieldLines(DecodeFrame(frame).lines);
        EXPECT_EQ(AnalyserName(theirs[0]), ShownName(FieldValue(fields, "Source Name")));
        std::string destination = ShownName(FieldValue(fields, "Destination Name"));
        if (destination.find("MSBROWSE") == std::string::npos) // its control characters: blanks to us
        {
            EXPECT_EQ(AnalyserName(theirs[1]), destination);
        }
        std::string target = FieldValue(fields, "Target was");
        if (target != "(absent)")
        {
            EXPECT_EQ(theirs[2], target);
        }
        // For these three browser command values, the announcement fields are compared too.
        if (theirs[3] == "0x01" || theirs[3] == "0x0c" || theirs[3] == "0x0f")
        {
            pairs.insert(pairs.end(), {{"browser.update_count", "Update count"},
                                       {"browser.period", "Time to live", 0, 1},
                                       {"browser.server", "Browse name"},
                                       {"browser.server_type", "Server type flags"}});
        }
        // A comment is compared only when the analyser reports one.
        if (!theirs[4].empty())
        {
            EXPECT_EQ(theirs[4], FieldValue(fields, "Comment"));
        }
        ExpectAnalyserAgrees(frame, pairs);
        ++compared;
    }
    // At least six datagram frames must be compared.
    EXPECT_GE(compared, 6);
}

} // namespace
} // namespace oxet_test
