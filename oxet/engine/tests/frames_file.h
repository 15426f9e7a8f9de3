// The test frames (tests/frames/*.frames), read by the decoder tests and the decode benchmark:
//   <packet type> [word0=<hex>] [word1=<hex>] [word2=<hex>] [link=<pcap link type>] <hex bytes>
// "#" starts a comment line.
#pragma once

#include "platform/afx/afxtext.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace oxet_frames
{

struct Frame
{
    std::string source; // file:line
    std::string type;
    std::uint32_t words[3] = {0, 0, 0}; // the record's Context, Function and Status words
    int link = -1;                      // the pcap link type when the packet analyser knows the frame
    std::vector<std::uint8_t> data;
    std::string error; // a key the line does not know, or ""
};

// False for comment and empty lines.
inline bool ParseFrame(const std::string& text, Frame& frame)
{
    std::istringstream words(text);
    if (!(words >> frame.type) || frame.type[0] == '#')
    {
        return false;
    }
    std::string word;
    int high = -1;
    while (words >> word)
    {
        std::size_t equals = word.find('=');
        if (equals == std::string::npos)
        {
            for (char character : word)
            {
                int digit = AfxHexDigitValue(character);
                if (digit < 0)
                    continue;
                if (high < 0)
                    high = digit;
                else
                {
                    frame.data.push_back(static_cast<std::uint8_t>(high << 4 | digit));
                    high = -1;
                }
            }
            continue;
        }
        std::string key = word.substr(0, equals);
        std::string value = word.substr(equals + 1);
        if (key == "link")
            frame.link = std::stoi(value);
        else if (key == "word0" || key == "word1" || key == "word2")
            frame.words[key[4] - '0'] = static_cast<std::uint32_t>(std::stoul(value, nullptr, 16));
        else
            frame.error = "unknown key " + key;
    }
    return true;
}

inline std::vector<Frame> ReadFrames(const std::string& directory)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
    {
        if (entry.path().extension() == ".frames")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Frame> frames;
    for (const auto& path : files)
    {
        std::ifstream file(path);
        std::string text;
        int number = 0;
        while (std::getline(file, text))
        {
            ++number;
            Frame frame;
            if (ParseFrame(text, frame))
            {
                frame.source = path.filename().string() + ":" + std::to_string(number);
                frames.push_back(frame);
            }
        }
    }
    return frames;
}

} // namespace oxet_frames
