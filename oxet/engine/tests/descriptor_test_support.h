// Helpers of the descriptor decoders' tests (inter-card descriptors, packet
// memory, ATM): the frame behind a descriptor must decode exactly as the same
// frame does alone under its own packet type.
#pragma once

#include "wan_test_support.h"

namespace oxet_test
{

// The lines of the record at the line of the file end with the lines of the
// frame (its last frameLength bytes) decoded alone as frameType, in verbose and
// in brief output; shown: the descriptor has lines of its own in front.
inline void ExpectFrameBehindDecodesAlone(const std::string& file, int line, const std::string& frameType,
                                          std::size_t frameLength, bool shown = true)
{
    std::vector<Frame> frames = FramesOf(file);
    const Frame* frame = FrameAt(frames, file, line);
    ASSERT_NE(nullptr, frame);
    ASSERT_LE(frameLength, frame->data.size());
    Bytes alone(frame->data.end() - static_cast<std::ptrdiff_t>(frameLength), frame->data.end());
    for (bool verbose : {true, false})
    {
        SCOPED_TRACE(file + ":" + std::to_string(line) + (verbose ? " verbose" : " brief"));
        std::vector<std::string> whole = DecodeFrameAt(file, line, verbose).Visible();
        DecodeSetup setup;
        setup.verbose = verbose;
        std::vector<std::string> expected =
            DecodeLines(packet_type_lookup(frameType.c_str(), nullptr), alone, setup).Visible();
        ASSERT_FALSE(expected.empty());
        ASSERT_GE(whole.size(), expected.size());
        std::vector<std::string> tail(whole.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                      whole.end());
        EXPECT_EQ(expected, tail);
        if (shown)
        {
            EXPECT_LT(expected.size(), whole.size()) << "the descriptor shows something of its own";
        }
    }
}

} // namespace oxet_test
