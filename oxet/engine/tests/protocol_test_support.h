// Helpers of the protocol decoders' tests: the frames of one .frames file,
// whole-file goldens in verbose and brief output through an oxet run with a
// names file built from the packet analyser's own name data, and field values
// compared with the packet analyser (tshark) frame by frame.
#pragma once

#include "decode_test_support.h"

#include <string>
#include <vector>

namespace oxet_test
{

// The frames of tests/frames/<file> (for example "lan.frames"), in file order.
std::vector<Frame> FramesOf(const std::string& file);
// The frame on that line of tests/frames/<file> (a failure when there is none).
const Frame& FrameAt(const std::string& file, int line);

// Writes a names file: fixed IpProtocols and EthernetProtocols sections, and
// TcpPorts, UdpPorts and EthernetOUIs generated from the packet analyser's
// services and manuf files (libwireshark-data).
void WriteAnalyserNamesFile(const std::string& path);

// One of our verbose field lines (a line with a label marker) as label and
// value: the label without its fill, the value what follows it.
struct FieldLine
{
    std::string label;
    std::string value;
};
std::vector<FieldLine> FieldLines(const std::vector<std::string>& lines);
// The heading lines ("table: description") of the emitted lines.
std::vector<std::string> Headings(const std::vector<std::string>& lines);
// The value of the n-th field (from 0) with that label, or "(absent)".
std::string FieldValue(const std::vector<FieldLine>& lines, const std::string& label, int occurrence = 0);

// A pair of an analyser field and our label; the n-th occurrence of each (both
// counted from 0). The compared value is the first word of ours, normalised
// (MAC separators, case, "0x" numbers as decimal), against the analyser's.
struct AnalyserPair
{
    std::string analyser;
    std::string label;
    int occurrence = 0;
    int ours = 0;
};
// Decodes the frame (verbose, the names of the analyser) and compares every pair.
void ExpectAnalyserAgrees(const Frame& frame, const std::vector<AnalyserPair>& pairs,
                          const std::string& preferences = "");
std::string NormalisedValue(std::string value);

// Fixture: an oxet run over frames as the trace program would run it.
class ProtocolDecodeTest : public EngineTest
{
protected:
    void SetUp() override;
    // The record text of one run (line ends as LF).
    std::string Output(std::vector<std::string> arguments);
    // Every frame of the file without record words, each by its own run of
    // "-H [-v] -I file -T type", under a line naming the frame.
    std::string FramesText(const std::string& file, bool verbose);
};

} // namespace oxet_test
