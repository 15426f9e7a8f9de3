// The Corvane suite's records as the engine stores them: the display decodes a
// record before it is appended to the analysis data file, so decoding must
// leave every byte as it came, and a replay shows the same text again.
#include "protocol_test_support.h"

#include <set>

namespace oxet_test
{
namespace
{

const char* const CORVANE_FRAMES[] = {"phase4.frames", "sarn.frames", "trask.frames", "pivel.frames"};

class CorvaneRecords : public ProtocolDecodeTest
{
protected:
    std::string Hexadecimal(const Bytes& data)
    {
        std::string hex;
        for (std::uint8_t byte : data)
        {
            hex += oxet_format("%02X", byte);
        }
        return hex;
    }
};

TEST_F(CorvaneRecords, StoredBytesAreTheReceivedBytes)
{
    std::string data = dir.Path("records.dat");
    ScopedEnv file("OXET_DATA", data.c_str());
    std::set<std::string> types;
    for (const char* frames : CORVANE_FRAMES)
    {
        for (const Frame& frame : FramesOf(frames))
        {
            SCOPED_TRACE(frame.source);
            if (frame.words[0] != 0 || frame.words[1] != 0)
            {
                continue; // pipe text carries no record words: DecodeLines checks these records
            }
            std::remove(data.c_str());
            std::string shown = Output({"-P", "-v", "-T", frame.type, Hexadecimal(frame.data)});
            Bytes stored = ReadFile(data);
            ASSERT_EQ(68 + frame.data.size(), stored.size());
            EXPECT_EQ(frame.data, Bytes(stored.begin() + 68, stored.end()));
            // The replay shows what the live run showed, record header apart.
            std::string replayed = Output({"-a", "-v", "-T", frame.type, data});
            EXPECT_EQ(shown.substr(shown.find("\n      Status")),
                      replayed.substr(replayed.find("\n      Status")));
            types.insert(frame.type);
        }
    }
    // Every packet type of the suite (Sarn travels in Ethernet frames).
    for (const char* type : {"PhaseIV", "Trask", "SC_DB", "SC_IP", "SC_OSI", "SC_PIV", "Pivel", "CSMA-CD"})
    {
        EXPECT_TRUE(types.count(type)) << type;
    }
}

TEST_F(CorvaneRecords, ReplayedSecureConnectionRecordKeepsItsAddresses)
{
    // A TCP filter record whose addresses are stored least significant byte first.
    const std::string record = "00024531025332010000 0A0200000A06170417 00";
    std::string data = dir.Path("records.dat");
    {
        ScopedEnv file("OXET_DATA", data.c_str());
        std::string live = Output({"-P", "-v", "-T", "SC_IP", record});
        EXPECT_NE(std::string::npos, live.find("10.0.0.1 (0x0A000001)"));
    }
    Bytes stored = ReadFile(data);
    ASSERT_EQ(68u + 20u, stored.size());
    EXPECT_EQ(Hex(record), Bytes(stored.begin() + 68, stored.end()));
    for (int replay = 0; replay < 2; ++replay)
    {
        std::string text = Output({"-a", "-v", "-T", "SC_IP", data});
        EXPECT_NE(std::string::npos, text.find("Source Address                10.0.0.1 (0x0A000001)"))
            << text;
        EXPECT_NE(std::string::npos, text.find("Destination Address           10.0.0.2 (0x0A000002)"))
            << text;
    }
    EXPECT_EQ(stored, ReadFile(data));
}

} // namespace
} // namespace oxet_test
