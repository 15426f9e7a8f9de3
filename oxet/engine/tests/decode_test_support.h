// Helpers of the decoder tests: hexadecimal frames, decoding a frame into its
// emitted lines, the shared test frames (tests/frames/*.frames), hand-reviewed
// goldens (tests/goldens/), the fuzz harness's input layout, and the packet
// analyser used as a peer (text2pcap and tshark).
//
// Conventions for decoder tests:
// - Every frame a test decodes goes into a .frames file as well: the fuzz
//   seeds test runs each one in every output mode, the fuzzer starts from
//   them, and the decode benchmark builds its files from them.
// - A golden is the whole text of one oxet run, compared byte for byte; run the
//   tests with OXET_UPDATE_GOLDENS=1 to write them, then review them by hand.
#pragma once

#include "engine_test_support.h"
#include "frames_file.h"
#include "oxet/engine/decoders/decoder.h"

#include <string>
#include <vector>

namespace oxet_test
{

// "81 0A 00" or "810A00" to bytes (anything but hexadecimal digits is skipped).
Bytes Hex(const std::string& text);

// How DecodeLines decodes.
struct DecodeSetup
{
    bool verbose = true;
    std::uint32_t flags = 0; // DECODE_ bits
    std::uint16_t low = 1;
    std::uint16_t high = 65534;
    std::uint32_t word0 = 0;
    std::uint32_t word1 = 0;
    std::uint32_t word2 = 0;
    char fill = ' ';
    const decode_names_t* names = nullptr;
    const decode_table_t* alternate = nullptr;
};

struct Decoded
{
    std::vector<std::string> lines; // as emitted, markers included
    std::size_t rest = 0;           // what decode_record returned
    // The lines as shown: markers removed.
    std::vector<std::string> Visible() const;
};

Decoded DecodeLines(const decode_table_t* table, const Bytes& data, const DecodeSetup& setup = {});
// A line as shown: the 4-character label marker or the 2-character marker removed.
std::string VisibleLine(const std::string& line);

using Frame = oxet_frames::Frame;
// Every frame of tests/frames (a line with an unknown key fails the test).
std::vector<Frame> LoadFrames();

// The fuzz harness's input: a 16-byte header, then the record's data.
//   [0] packet type  [1] display flags  [2] bit 0 verbose, bit 1 '.' as fill
//   [3] level range: 0 the default, else row (n & 63) % 53 of the level table,
//       bits 6-7: 1 "+", 2 "-"   [4] alternate packet type  [8..15] word0, word1
Bytes FuzzInput(const Frame& frame, std::uint8_t flags, bool verbose, std::uint8_t level = 0);

// Compares text with tests/goldens/<name>.txt (written when OXET_UPDATE_GOLDENS=1).
void ExpectGolden(const std::string& name, const std::string& text);

// The packet analyser's values of the fields for one frame of the link type;
// one string per field ("" for an absent field), several occurrences joined by ",".
std::vector<std::string> AnalyserFields(int link, const Bytes& frame, const std::vector<std::string>& fields,
                                        const std::string& preferences = "");

} // namespace oxet_test
