// Helpers of the WAN link decoders' tests (PPP, HDLC, cHDLC, serial link,
// frame relay, X.25): one frame of a .frames file by its line, and the text of
// the tracepoint records, which carry record words that pipe input cannot.
#pragma once

#include "protocol_test_support.h"

#include <string>
#include <vector>

namespace oxet_test
{

inline const Frame* FrameAt(const std::vector<Frame>& frames, const std::string& file, int line)
{
    for (const Frame& frame : frames)
    {
        if (frame.source == file + ":" + std::to_string(line))
        {
            return &frame;
        }
    }
    ADD_FAILURE() << "no frame at " << file << ":" << line;
    return nullptr;
}

// Decodes the frame at the line of the file with its record words.
inline Decoded DecodeFrameAt(const std::string& file, int line, bool verbose = true)
{
    std::vector<Frame> frames = FramesOf(file);
    const Frame* frame = FrameAt(frames, file, line);
    if (frame == nullptr)
    {
        return {};
    }
    DecodeSetup setup;
    setup.verbose = verbose;
    setup.word0 = frame->words[0];
    setup.word1 = frame->words[1];
    setup.word2 = frame->words[2];
    return DecodeLines(packet_type_lookup(frame->type.c_str(), nullptr), frame->data, setup);
}

// The visible lines of every frame with record words, each under a line naming it.
inline std::string RecordsText(const std::string& file, bool verbose)
{
    std::string text;
    for (const Frame& frame : FramesOf(file))
    {
        if (frame.words[0] == 0 && frame.words[1] == 0 && frame.words[2] == 0)
        {
            continue;
        }
        text += "=== " + frame.source + " " + frame.type + "\n";
        std::string line = frame.source.substr(frame.source.rfind(':') + 1);
        for (const std::string& visible : DecodeFrameAt(file, std::stoi(line), verbose).Visible())
        {
            text += visible + "\n";
        }
    }
    return text;
}

} // namespace oxet_test
