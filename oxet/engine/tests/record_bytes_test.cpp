// Decoding reads a record and never writes it: the bytes of every frame of the
// IPX, AppleTalk, NetBIOS and SMB, and OSI packet types are the same after
// decoding, in every output mode.
#include "decode_test_support.h"

namespace oxet_test
{
namespace
{

int Discard(void*, const char*)
{
    return 1;
}

TEST(RecordBytes, UnchangedAfterDecoding)
{
    const std::string files[] = {"ipx.frames", "appletalk.frames", "netbios.frames", "osi.frames"};
    int decoded = 0;
    for (const Frame& frame : LoadFrames())
    {
        std::string file = frame.source.substr(0, frame.source.find(':'));
        if (std::find(std::begin(files), std::end(files), file) == std::end(files))
        {
            continue;
        }
        SCOPED_TRACE(frame.source);
        const decode_table_t* table = packet_type_lookup(frame.type.c_str(), nullptr);
        ASSERT_NE(nullptr, table);
        for (std::uint32_t flags : {0u, 0x01u, 0x02u, 0x08u, 0x20u})
        {
            for (bool verbose : {false, true})
            {
                Bytes record = frame.data;
                decode_options_t options;
                options.table = table;
                options.alternate = table;
                options.emit = Discard;
                options.verbose = verbose;
                options.flags = flags;
                std::size_t rest = decode_record(
                    {record.data(), record.size(), frame.words[0], frame.words[1], frame.words[2]}, options);
                EXPECT_EQ(frame.data, record) << "flags " << flags << (verbose ? " verbose" : " brief");
                EXPECT_LE(rest, record.size());
            }
        }
        ++decoded;
    }
    EXPECT_GE(decoded, 75);
}

} // namespace
} // namespace oxet_test
