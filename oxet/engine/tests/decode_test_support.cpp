/*
 * Helpers that turn test data into decoder runs and compare the results. Hex and FuzzInput build
 * byte inputs. DecodeLines fills decode_options_t from a DecodeSetup, collects each emitted line
 * through the Collect callback into a Decoded, and decodes a copy so it can check that the record
 * is left as it was. ExpectGolden compares text with a file, or rewrites that file. AnalyserFields
 * writes a frame as a hex dump, turns it into a capture with text2pcap, runs tshark to print the
 * fields, and splits the output on tabs, one string per field.
 */
#include "decode_test_support.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace oxet_test
{

// Digits are paired in order, and anything else, even between the two digits of a pair, is
// skipped: "8 1" gives 0x81. A trailing odd digit is dropped.
Bytes Hex(const std::string& text)
{
    Bytes bytes;
    int high = -1;
    for (char character : text)
    {
        int value = oxet_hex_value(static_cast<unsigned char>(character));
        if (value < 0)
        {
            continue;
        }
        if (high < 0)
        {
            high = value;
        }
        else
        {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    return bytes;
}

std::string VisibleLine(const std::string& line)
{
    // The two-tilde case must be tested first, since such a line also starts with one tilde; "~~ab
    // name" gives "name". A 3-character "~~x" falls to the next branch and loses 2 characters.
    if (line.size() >= 4 && line[0] == '~' && line[1] == '~')
    {
        return line.substr(4);
    }
    if (line.size() >= 2 && line[0] == '~')
    {
        return line.substr(2);
    }
    return line;
}

std::vector<std::string> Decoded::Visible() const
{
    std::vector<std::string> visible;
    for (const std::string& line : lines)
    {
        visible.push_back(VisibleLine(line));
    }
    return visible;
}

namespace
{

int Collect(void* sink, const char* line)
{
    // The sink is the Decoded's line vector set in DecodeLines; each line is appended as emitted.
    static_cast<std::vector<std::string>*>(sink)->push_back(line);
    return 1;
}

} // namespace

Decoded DecodeLines(const decode_table_t* table, const Bytes& data, const DecodeSetup& setup)
{
    Decoded decoded;
    decode_options_t options;
    options.table = table;
    options.alternate = setup.alternate;
    options.emit = Collect;
    options.sink = &decoded.lines;
    options.names = setup.names;
    options.verbose = setup.verbose;
    options.fill = setup.fill;
    options.level_low = setup.low;
    options.level_high = setup.high;
    options.flags = setup.flags;
    Bytes copy = data; // decoding must leave the record as it was
    // decode_record works on the copy, and its return value is kept as rest.
    decoded.rest = decode_record({copy.data(), copy.size(), setup.word0, setup.word1, setup.word2}, options);
    EXPECT_EQ(data, copy) << "the record's bytes changed";
    return decoded;
}

std::vector<Frame> LoadFrames()
{
    std::vector<Frame> frames = oxet_frames::ReadFrames(OXET_TEST_FRAMES);
    for (const Frame& frame : frames)
    {
        EXPECT_EQ("", frame.error) << frame.source;
        EXPECT_GE(packet_type_index(frame.type.c_str(), nullptr), 0) << frame.source << ": " << frame.type;
    }
    return frames;
}

Bytes FuzzInput(const Frame& frame, std::uint8_t flags, bool verbose, std::uint8_t level)
{
    // Bytes 5 to 7 stay zero, the fill bit of byte 2 is never set, and the alternate type is
    // always UNKNOWN.
    Bytes input(16, 0);
    const char* fullName = nullptr;
    input[0] = static_cast<std::uint8_t>(packet_type_index(frame.type.c_str(), &fullName));
    input[1] = flags;
    input[2] = verbose ? 1 : 0;
    input[3] = level;
    input[4] = static_cast<std::uint8_t>(packet_type_index("UNKNOWN", nullptr));
    put_u32le(input.data() + 8, frame.words[0]);
    put_u32le(input.data() + 12, frame.words[1]);
    input.insert(input.end(), frame.data.begin(), frame.data.end());
    return input;
}

void ExpectGolden(const std::string& name, const std::string& text)
{
    std::filesystem::path path = std::filesystem::path(OXET_TEST_GOLDENS) / (name + ".txt");
    const char* update = std::getenv("OXET_UPDATE_GOLDENS");
    // Only the exact value "1" rewrites; the rewrite returns without comparing anything.
    if (update != nullptr && std::string(update) == "1")
    {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    // A missing golden fails only this helper's caller test, with a hint on how to create it.
    ASSERT_TRUE(file.good()) << path << " is missing: run with OXET_UPDATE_GOLDENS=1 and review it";
    std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(expected, text) << "golden " << path;
}

namespace
{

// Runs a shell command; its standard output, or a test failure.
std::string Command(const std::string& command)
{
    // Reads the pipe to its end, then fails the test on a non-zero exit; the output is returned in
    // either case.
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    {
        output.append(buffer, count);
    }
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << output;
    return output;
}

} // namespace

std::vector<std::string> AnalyserFields(int link, const Bytes& frame, const std::vector<std::string>& fields,
                                        const std::string& preferences)
{
    TempDir dir;
    std::string hexPath = dir.Path("frame.txt");
    std::string pcapPath = dir.Path("frame.pcap");
    // One dump line: offset 000000 followed by every byte as two hex digits.
    std::string dump = "000000";
    for (std::uint8_t byte : frame)
    {
        dump += oxet_format(" %02x", byte);
    }
    WriteFile(hexPath, dump + "\n");
    Command("text2pcap -q -l " + std::to_string(link) + " " + hexPath + " " + pcapPath + " 2>&1");
    std::string command =
        "tshark -n -r " + pcapPath + " -T fields -E separator=/t -E occurrence=a -E aggregator=,";
    if (!preferences.empty())
    {
        command += " -o " + preferences;
    }
    for (const std::string& field : fields)
    {
        command += " -e " + field;
    }
    std::string output = Command(command + " 2>/dev/null");
    // A field missing from the output gives "": "a\tb" for three fields yields "a", "b" and "".
    if (!output.empty() && output.back() == '\n')
    {
        output.pop_back();
    }
    std::vector<std::string> values;
    std::size_t start = 0;
    for (std::size_t index = 0; index < fields.size(); ++index)
    {
        std::size_t tab = output.find('\t', start);
        values.push_back(output.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        start = tab == std::string::npos ? output.size() : tab + 1;
    }
    return values;
}

} // namespace oxet_test
