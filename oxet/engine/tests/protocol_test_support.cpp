/*
 * Supplies the shared helpers of the protocol decoder tests: selecting loaded frames by source
 * file and line, parsing decoded lines into headings and label/value fields, and comparing those
 * fields with values printed by the packet analyser. WriteAnalyserNamesFile builds a names file
 * from fixed tables and the analyser's services and manuf data, and ProtocolDecodeTest::SetUp
 * writes it before each test of the fixture. FramesText drives one oxet run per frame through
 * Output, which reads the listing back, while ExpectAnalyserAgrees decodes the frame in-process
 * and matches label values against the analyser's comma-separated output.
 */
#include "protocol_test_support.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace oxet_test
{

std::vector<Frame> FramesOf(const std::string& file)
{
    std::vector<Frame> frames;
    for (const Frame& frame : LoadFrames())
    {
        // A frame's source reads "file:line", so matching the prefix with its colon keeps a file
        // name from also selecting files that merely start with it.
        if (frame.source.rfind(file + ":", 0) == 0)
        {
            frames.push_back(frame);
        }
    }
    // An empty selection is recorded as a failure naming the file, and the empty vector is still
    // returned.
    EXPECT_FALSE(frames.empty()) << file;
    return frames;
}

const Frame& FrameAt(const std::string& file, int line)
{
    // Frames of each file are loaded once and cached; map elements never move, so references
    // returned below stay valid across later calls.
    static std::map<std::string, std::vector<Frame>> files;
    auto found = files.find(file);
    if (found == files.end())
    {
        found = files.emplace(file, FramesOf(file)).first;
    }
    for (const Frame& frame : found->second)
    {
        // Only an exact "file:line" match is taken; a line holding no frame falls through to the
        // failure.
        if (frame.source == file + ":" + std::to_string(line))
        {
            return frame;
        }
    }
    ADD_FAILURE() << "no frame at " << file << ":" << line;
    // A static default Frame lets the function still return a reference after recording the
    // failure.
    static const Frame none;
    return none;
}

namespace
{

const char* const ANALYSER_DATA = "/usr/share/wireshark";

std::string Quoted(const std::string& name)
{
    // Names holding a space or tab are wrapped in double quotes; other names are written as they
    // are.
    return name.find_first_of(" \t") == std::string::npos ? name : "\"" + name + "\"";
}

// The first service name of each port of the protocol in the services file.
std::map<unsigned, std::string> ServicePorts(const std::string& protocol)
{
    std::map<unsigned, std::string> ports;
    // A missing services file opens in a failed state, getline returns false at once, and the map
    // comes back empty.
    std::ifstream file(std::string(ANALYSER_DATA) + "/services");
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string name, numbers;
        // Lines with fewer than two words, comment lines and names containing a double quote are
        // skipped.
        if (!(words >> name >> numbers) || name[0] == '#' || name.find('"') != std::string::npos)
        {
            continue;
        }
        std::size_t slash = numbers.find('/');
        // The part after the first slash is wrapped in slashes before the search, so "53/tcp/udp"
        // matches udp, and a protocol name cannot match inside a longer one.
        if (slash == std::string::npos ||
            ("/" + numbers.substr(slash + 1) + "/").find("/" + protocol + "/") == std::string::npos)
        {
            continue;
        }
        // strtoul stops at the slash, so "80/tcp" gives port 80.
        unsigned port = static_cast<unsigned>(std::strtoul(numbers.c_str(), nullptr, 10));
        // emplace leaves an existing key alone, so each port keeps the first name listed for it.
        ports.emplace(port, name);
    }
    return ports;
}

// The 24-bit organisation codes of the manuf file with their short names.
std::map<unsigned, std::string> Organisations()
{
    std::map<unsigned, std::string> codes;
    std::ifstream file(std::string(ANALYSER_DATA) + "/manuf");
    std::string line;
    while (std::getline(file, line))
    {
        // Only lines of the form XX:XX:XX followed by a tab are taken; longer prefixes have a
        // colon at index 8 and are skipped.
        if (line.size() < 10 || line[8] != '\t' || line[2] != ':' || line[5] != ':')
        {
            continue;
        }
        std::size_t end = line.find('\t', 9);
        // The short name runs from index 9 to the next tab, or to the line end when there is none.
        std::string name = line.substr(9, end == std::string::npos ? std::string::npos : end - 9);
        if (name.empty() || name.find('"') != std::string::npos)
        {
            continue;
        }
        // The three hex pairs are joined and read as one number: "00:00:0C" becomes 0x00000C.
        std::string digits = line.substr(0, 2) + line.substr(3, 2) + line.substr(6, 2);
        codes.emplace(static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 16)), name);
    }
    return codes;
}

} // namespace

void WriteAnalyserNamesFile(const std::string& path)
{
    std::ostringstream text;
    // Every section ends with END; the IP protocol and EtherType sections are fixed, the rest are
    // generated from the analyser's files.
    text << "[ IpProtocols ]\n1\ticmp\n2\tigmp\n4\tipencap\n6\ttcp\n17\tudp\n41\tipv6\n43\tipv6-route\n"
            "44\tipv6-frag\n58\tipv6-icmp\n59\tipv6-nonxt\n60\tipv6-opts\n89\tospf\n103\tpim\nEND\n";
    text << "[ EthernetProtocols ]\n0x0800\tIP\n0x0806\tARP\n0x6003\t\"Phase IV\"\n0x809B\tAppletalk\n"
            "0x8137\tIPX\n0x86DD\tIPv6\n0x9000\tLoopback\nEND\n";
    for (const char* protocol : {"tcp", "udp"})
    {
        text << (std::string(protocol) == "tcp" ? "[ TcpPorts ]\n" : "[ UdpPorts ]\n");
        for (const auto& [port, name] : ServicePorts(protocol))
        {
            text << port << '\t' << Quoted(name) << '\n';
        }
        text << "END\n";
    }
    text << "[ EthernetOUIs ]\n";
    for (const auto& [code, name] : Organisations())
    {
        // Codes are written as six hex digits with leading zeros, so code 12 prints as 0x00000C.
        text << oxet_format("0x%06X", code) << '\t' << Quoted(name) << '\n';
    }
    text << "END\n";
    WriteFile(path, text.str());
}

std::vector<FieldLine> FieldLines(const std::vector<std::string>& lines)
{
    std::vector<FieldLine> fields;
    for (const std::string& line : lines)
    {
        // A field line starts with "~~", a byte giving the label width, and 'L'; every other line
        // is skipped.
        if (line.size() < 4 || line[0] != '~' || line[1] != '~' || line[3] != 'L')
        {
            continue;
        }
        // The width byte is read unsigned, so widths above 127 stay positive. With width 30 the
        // label is the 30 characters from index 4 and the value starts at index 34.
        std::size_t width = static_cast<unsigned char>(line[2]);
        std::string label = line.substr(4, width);
        // Trailing fill spaces are dropped, so labels compare by their text alone.
        while (!label.empty() && label.back() == ' ')
        {
            label.pop_back();
        }
        // A line ending at its label gives an empty value, which callers of FieldValue see as ""
        // rather than "(absent)".
        fields.push_back({label, line.size() > 4 + width ? line.substr(4 + width) : std::string()});
    }
    return fields;
}

std::vector<std::string> Headings(const std::vector<std::string>& lines)
{
    std::vector<std::string> headings;
    for (const std::string& line : lines)
    {
        // Heading lines begin with "~H"; that marker is cut off.
        if (line.rfind("~H", 0) == 0)
        {
            headings.push_back(line.substr(2));
        }
    }
    return headings;
}

std::string FieldValue(const std::vector<FieldLine>& lines, const std::string& label, int occurrence)
{
    for (const FieldLine& line : lines)
    {
        // The count drops only on a matching label, so occurrence 1 passes over the first match
        // and returns the second.
        if (line.label == label && occurrence-- == 0)
        {
            return line.value;
        }
    }
    // No matching label, or fewer matches than asked for, gives "(absent)".
    return "(absent)";
}

std::string NormalisedValue(std::string value)
{
    for (char& character : value)
    {
        character =
            character == ':' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    // Case is already raised, so a "0x" prefix reads "0X". Only one to eight hex digits are turned
    // into decimal, so "0x1234" becomes "4660" and hex and decimal forms compare equal.
    if (value.rfind("0X", 0) == 0 && value.size() > 2 && value.size() <= 10)
    {
        value = std::to_string(std::stoul(value, nullptr, 16));
    }
    return value;
}

void ExpectAnalyserAgrees(const Frame& frame, const std::vector<AnalyserPair>& pairs,
                          const std::string& preferences)
{
    SCOPED_TRACE(frame.source);
    // Each field once: the analyser prints a field named twice only once.
    std::vector<std::string> names;
    for (const AnalyserPair& pair : pairs)
    {
        if (std::find(names.begin(), names.end(), pair.analyser) == names.end())
        {
            names.push_back(pair.analyser);
        }
    }
    // values is indexed like names, one string per distinct analyser field.
    std::vector<std::string> values = AnalyserFields(frame.link, frame.data, names, preferences);
    const decode_table_t* root = packet_type_lookup(frame.type.c_str(), nullptr);
    std::vector<FieldLine> lines = FieldLines(DecodeLines(root, frame.data).lines);
    for (std::size_t index = 0; index < pairs.size(); ++index)
    {
        const AnalyserPair& pair = pairs[index];
        // Each pair finds its analyser value through the position of its field name in names.
        std::string all = values[std::find(names.begin(), names.end(), pair.analyser) - names.begin()];
        std::string theirs;
        int occurrence = pair.occurrence;
        std::size_t start = 0;
        while (true)
        {
            // Repeated analyser values are comma-separated; the loop stops at the wanted item, or
            // at the last one if there are fewer. For "a,b,c" and occurrence 1 the first pass
            // takes "a", the second takes "b" and stops.
            std::size_t comma = all.find(',', start);
            theirs = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (occurrence-- == 0 || comma == std::string::npos)
            {
                break;
            }
            start = comma + 1;
        }
        std::string ours = FieldValue(lines, pair.label, pair.ours);
        if (ours.rfind("Unknown value ", 0) == 0)
        {
            ours = ours.substr(14); // a number without a name: compared as the number
        }
        ours = ours.substr(0, ours.find(' '));
        EXPECT_EQ(NormalisedValue(theirs), NormalisedValue(ours)) << pair.analyser << " / " << pair.label;
    }
}

void ProtocolDecodeTest::SetUp()
{
    // The base setup runs first; then the names file is written into the fixture's directory for
    // the runs.
    EngineTest::SetUp();
    WriteAnalyserNamesFile(dir.Path("names.dat"));
}

std::string ProtocolDecodeTest::Output(std::vector<std::string> arguments)
{
    std::string path = dir.Path("out.lis");
    // The old listing is removed so that a run writing nothing cannot leave the previous frame's
    // text to be read back.
    std::remove(path.c_str());
    std::vector<std::string> all{"-o", path};
    all.insert(all.end(), arguments.begin(), arguments.end());
    Args args(all);
    Run(args);
    Release();
    std::string text;
    for (std::uint8_t byte : ReadFile(path))
    {
        // Carriage returns are dropped, so the text compares with goldens using LF line ends only.
        if (byte != '\r')
        {
            text += static_cast<char>(byte);
        }
    }
    return text;
}

std::string ProtocolDecodeTest::FramesText(const std::string& file, bool verbose)
{
    std::string text;
    for (const Frame& frame : FramesOf(file))
    {
        if (frame.words[0] != 0 || frame.words[1] != 0 || frame.words[2] != 0)
        {
            continue; // pipe input carries no record words: such frames are decoded by the unit tests
        }
        std::string hex;
        for (std::uint8_t byte : frame.data)
        {
            // Each byte becomes two hex digits and a space, so the file ends with a space but no
            // line end.
            hex += oxet_format("%02X ", byte);
        }
        std::string input = dir.Path("frame.txt");
        WriteFile(input, hex); // no line end: a final line end would add an empty record
        // Output puts "-o path" ahead of these arguments; for verbose runs -v goes at their front.
        std::vector<std::string> arguments{"-H", "-I", input, "-T", frame.type};
        if (verbose)
        {
            arguments.insert(arguments.begin(), "-v");
        }
        // Each frame's output follows a "=== source type" line, so the goldens show which frame
        // produced each block.
        text += "=== " + frame.source + " " + frame.type + "\n" + Output(arguments) + "\n";
    }
    return text;
}

} // namespace oxet_test
