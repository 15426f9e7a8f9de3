// Input sources: hexadecimal pipe text, recorded analysis files (well formed
// and malformed), the data-file names, and what the display makes of records.
#include "engine_test_support.h"

#include <algorithm>
#include <sys/stat.h>

namespace oxet_test
{
namespace
{

class PipeTextTest : public EngineTest
{
protected:
    // Zeroes the context the fixture set up and takes the hex text straight from node, with a
    // capture size of 1500 bytes.
    void UseText(const char* text, std::uint32_t extraFlags = 0)
    {
        std::memset(&context, 0, sizeof context);
        context.flags = OXET_FLAG_PIPE | OXET_FLAG_DISPLAY | extraFlags;
        context.capture_size = 1500;
        context.node = text;
    }
    // As UseText, but the text comes from a file in the temporary directory. A small capture size
    // lets tests see records grow past it.
    void UseFile(const std::string& content, int captureSize = 1500)
    {
        std::string path = dir.Path("pipe.txt");
        WriteFile(path, content);
        std::memset(&context, 0, sizeof context);
        context.flags = OXET_FLAG_PIPE | OXET_FLAG_DISPLAY;
        context.capture_size = captureSize;
        context.pipe_in = oxet_stream_open(&context, path.c_str());
        ASSERT_NE(nullptr, context.pipe_in);
    }
    // The next record (header and data), or nothing at the end of the input.
    std::optional<Bytes> Next()
    {
        // The fixed header comes first. Its 16-bit little-endian length at offset 51 gives the
        // number of data bytes that follow.
        Bytes record(OXET_RECORD_HEADER);
        std::uint32_t status = oxet_read(&context, record.data(), OXET_RECORD_HEADER);
        // The result is nothing only when a header read reports the end of input.
        if (status == OXET_END_OF_INPUT)
        {
            return std::nullopt;
        }
        EXPECT_EQ(OXET_OK, status);
        int length = get_u16le(record.data() + 51);
        record.resize(OXET_RECORD_HEADER + static_cast<std::size_t>(length));
        EXPECT_EQ(OXET_OK, oxet_read(&context, record.data() + OXET_RECORD_HEADER, length));
        return record;
    }
    static Bytes Data(const Bytes& record)
    {
        return Bytes(record.begin() + OXET_RECORD_HEADER, record.end());
    }
};

TEST_F(PipeTextTest, TextParameterGivesOneRecord)
{
    UseText("45 00 00 1c");
    auto record = Next();
    ASSERT_TRUE(record);
    EXPECT_EQ((Bytes{0x45, 0x00, 0x00, 0x1C}), Data(*record));
    // Header values of a hex record: offset 45 counts records from 1, offsets 49 and 54 hold 4
    // (the data length in this case), and offset 60 is zero for hexadecimal data.
    EXPECT_EQ(8u, get_u32le(record->data()));
    EXPECT_EQ(1u, get_u32le(record->data() + 4));
    EXPECT_EQ(1u, get_u32le(record->data() + 45));
    EXPECT_EQ(4, get_u16le(record->data() + 49));
    EXPECT_EQ(4, get_u16le(record->data() + 54));
    EXPECT_EQ(0u, get_u32le(record->data() + 60));
    // A text parameter yields exactly one record, and later reads keep reporting the end.
    EXPECT_FALSE(Next());
    EXPECT_FALSE(Next());
}

TEST_F(PipeTextTest, BackwardsReversesTheBytes)
{
    UseText("45 00 00 1c", OXET_FLAG_BACKWARDS);
    auto record = Next();
    ASSERT_TRUE(record);
    // The backwards flag reverses the data bytes within the record.
    EXPECT_EQ((Bytes{0x1C, 0x00, 0x00, 0x45}), Data(*record));
}

TEST_F(PipeTextTest, CommentLineIsStoredUnchanged)
{
    UseText("#123456789");
    auto record = Next();
    ASSERT_TRUE(record);
    EXPECT_EQ(FromString("#123456789"), Data(*record));
    // A value of 1 at offset 60 marks a record holding a comment line, which is kept byte for
    // byte, # included.
    EXPECT_EQ(1u, get_u32le(record->data() + 60));
}

TEST_F(PipeTextTest, TextWithoutDigitsGivesNoRecord)
{
    // Text with no hex pairs produces no record at all, not even an empty one.
    UseText("no digits here? xyz");
    EXPECT_FALSE(Next());
}

TEST_F(PipeTextTest, FileLinesAreNumberedAndEmptyLinesSkipped)
{
    UseFile("4500\n\n0102\n");
    auto first = Next();
    auto second = Next();
    ASSERT_TRUE(first && second);
    // Numbering counts records, not file lines: 0102 sits on the third line but is record 2.
    EXPECT_EQ(1u, get_u32le(first->data() + 45));
    EXPECT_EQ(2u, get_u32le(second->data() + 45));
    EXPECT_EQ((Bytes{0x01, 0x02}), Data(*second));
    // The end of the file right after a record gives one record without data.
    auto last = Next();
    ASSERT_TRUE(last);
    EXPECT_EQ(0, get_u16le(last->data() + 51));
    EXPECT_FALSE(Next());
}

TEST_F(PipeTextTest, BrokenPairsAndContinuations)
{
    // The last line ends in CR LF, and the comment record keeps #ab without the carriage return.
    UseFile("4 5\n4\\\n5 \\41\n#ab\r\n");
    auto joined = Next();
    ASSERT_TRUE(joined);
    // "4 5" gave no byte and was passed over; the backslash joined "4" and "5".
    EXPECT_EQ((Bytes{0x45, 0x41}), Data(*joined));
    auto comment = Next();
    ASSERT_TRUE(comment);
    EXPECT_EQ(FromString("#ab"), Data(*comment));
}

TEST_F(PipeTextTest, LongLinesGrowTheRecord)
{
    // 400 hex digits give 200 bytes, far past the capture size of 10, and all of them arrive in
    // one record.
    UseFile(std::string(400, 'a') + "\n", 10);
    auto record = Next();
    ASSERT_TRUE(record);
    EXPECT_EQ(Bytes(200, 0xAA), Data(*record));
}

TEST_F(PipeTextTest, RunShowsUndecodedDataAndStatistics)
{
    Args brief{"-P", "-T", "UNKNOWN", "45 00 00 1c"};
    EXPECT_EQ(OXET_OK, Run(brief));
    std::string text = display.Text();
    // The run opens with the tracing banner and the type in use; with -P and a text argument the
    // source is named stdin.
    EXPECT_NE(std::string::npos, text.find("\n-OXET- tracing data from stdin"));
    EXPECT_NE(std::string::npos, text.find(" as type UNKNOWN"));
    // The brief undecoded line shows the data length, 4, and then the bytes after the bar.
    EXPECT_NE(std::string::npos, text.find("L|   4|4500001C "));
    EXPECT_NE(std::string::npos, text.find(oxet_format("\n %-32s%-8d", "Packets displayed:", 1)));
    EXPECT_EQ(1u, context.packets_received);
    // The statistics lines, each its own text; one record gives no rate per second.
    std::vector<std::string> lines = display.Lines();
    auto statistics = std::find(lines.begin(), lines.end(),
                                std::string("\n\n-OXET- statistics, timings taken from the Local Host\n"));
    ASSERT_NE(lines.end(), statistics);
    // The heading and the four statistics lines after it must all be present.
    ASSERT_GE(lines.end() - statistics, 5);
    // A run shorter than a second shows 0 seconds and a rate of 0 per minute.
    EXPECT_EQ(oxet_format("\n %-32s%-8d", "Total session time (seconds):", 0), statistics[1]);
    EXPECT_EQ(oxet_format("\n %-32s%-8d %-25s%8d", "Packets displayed:", 1, "Packet rate per minute:", 0),
              statistics[2]);
    EXPECT_EQ(oxet_format("\n %-32s%-8d %-25s%8d", "Packets received:", 1, "Bytes received:", 4),
              statistics[3]);
    EXPECT_EQ(oxet_format("\n %-32s%-8d%s", "Packets lost:", 0, "\n\n"), statistics[4]);
    // Standard output starts with the socket-library banner at position 0.
    EXPECT_EQ(0u, standardOutput.find("-OXET- Initializing WINSOCK..."));

    Args verbose{"-P", "-v", "-T", "UNKNOWN", "000102030405060708090a0b0c0d0e0f10"};
    EXPECT_EQ(OXET_OK, Run(verbose));
    text = display.Text();
    // Dump lines of 16 bytes, each on its own output line, padded to the bar.
    std::string firstLine = "\n       00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F";
    // Seven spaces of indent plus 16 bytes at three characters each fill 55 columns, so 66 - 7 -
    // 48 = 11 spaces reach the bar at column 66. The seventeenth byte, 10, starts the next line.
    EXPECT_NE(std::string::npos, text.find(firstLine + std::string(66 - 7 - 48, ' ') + "|  \n       10 "));

    Args asText{"-P", "-z", "-H", "-T", "UNKNOWN", "41424301"};
    EXPECT_EQ(OXET_OK, Run(asText));
    // With -z and -H the bytes 41 42 43 01 are shown as characters, and the non-printing 01 as a
    // dot.
    EXPECT_NE(std::string::npos, display.Text().find("\nABC. "));
}

TEST_F(PipeTextTest, RecordsGoToTheDataFile)
{
    std::string data = dir.Path("pipe.dat");
    // OXET_DATA names the file the run writes its records to.
    ScopedEnv file("OXET_DATA", data.c_str());
    Args args{"-P", "-T", "UNKNOWN", "0102"};
    EXPECT_EQ(OXET_OK, Run(args));
    Bytes recorded = ReadFile(data);
    // One record with two data bytes takes 70 bytes in the file: 68 bytes come before the data.
    ASSERT_EQ(70u, recorded.size());
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET- data output file " + data));
    EXPECT_EQ((Bytes{0x01, 0x02}), Bytes(recorded.begin() + 68, recorded.end()));

    // Replaying the written file with -a yields that one record.
    Args replay{"-a", data};
    EXPECT_EQ(OXET_OK, Run(replay));
    EXPECT_EQ(1u, context.packets_received);
}

TEST_F(PipeTextTest, DataFileThatDoesNotOpenLetsTheRunGoOn)
{
    // The parent directories do not exist, so the data file cannot be opened.
    std::string data = dir.Path("no/such/dir/pipe.dat");
    ScopedEnv file("OXET_DATA", data.c_str());
    Args args{"-P", "-T", "UNKNOWN", "0102"};
    EXPECT_EQ(OXET_OK, Run(args));
    EXPECT_NE(std::string::npos,
              display.Text().find("\n-OXET Error- failed to open output analysis data file"));
    // The open failure is reported, yet the record is still decoded and displayed and the run
    // returns OXET_OK.
    EXPECT_EQ(1u, context.packets_displayed);
}

TEST_F(PipeTextTest, DebugLinesTraceAllocationsAndCleanUp)
{
    Args args{"-d", "-P", "-T", "UNKNOWN", "0102"};
    EXPECT_EQ(OXET_OK, Run(args));
    std::string text = display.Text();
    // With -d every allocation and release is traced, and oxet_free_all brackets its work with a
    // start line and an end line.
    EXPECT_NE(std::string::npos, text.find("\n-OXET Debug - allocated "));
    EXPECT_NE(std::string::npos, text.find("\n-OXET Debug - freeing "));
    std::size_t all = text.find("\n-OXET Debug - oxet_free_all()");
    ASSERT_NE(std::string::npos, all);
    EXPECT_NE(std::string::npos, text.find("\n-OXET Debug - oxet_free_all() end", all));
}

TEST_F(PipeTextTest, FreeingABlockNotAllocatedIsReported)
{
    // A zeroed context tracks one block. The address freed next lies inside a local array, so
    // oxet_alloc never returned it.
    std::memset(&context, 0, sizeof context);
    void* tracked = oxet_alloc(&context, 16);
    std::uint64_t untracked[4] = {};
    oxet_free(&context, &untracked[2]);
    // The error text is the last thing displayed, and the tracked list is left as it was.
    EXPECT_EQ("\n-OXET Error- internal error: attempt to free unallocated memory block",
              display.Lines().back());
    EXPECT_NE(nullptr, context.alloc_list); // nothing was freed
    oxet_free(&context, tracked);
    // Freeing the tracked block empties the list.
    EXPECT_EQ(nullptr, context.alloc_list);
}

TEST_F(PipeTextTest, MissingInputFileEndsTheRun)
{
    Args args{"-I", dir.Path("absent.txt"), "-T", "UNKNOWN"};
    // A missing -I file ends the run with OXET_FILE_NOT_OPENED and an error line.
    EXPECT_EQ(OXET_FILE_NOT_OPENED, Run(args));
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET Error- failed to open input file"));
}

// ---- Recorded analysis files -----------------------------------------------------------------

class AnalysisTest : public EngineTest
{
protected:
    // Writes the bytes to recorded.dat and replays them with -a. Only the first of the options is
    // passed, placed before the path.
    std::uint32_t Replay(const Bytes& content, std::initializer_list<std::string> options = {})
    {
        std::string path = dir.Path("recorded.dat");
        WriteFile(path, content);
        Args args = options.size() == 0 ? Args{"-a", path} : Args{"-a", *options.begin(), path};
        return Run(args);
    }
};

// Returns the first length bytes; length must not exceed the size of bytes.
Bytes Cut(const Bytes& bytes, std::size_t length)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

struct MalformedCase
{
    const char* name;
    Bytes content;
    std::uint32_t status;
    std::uint32_t received;
};

TEST_F(AnalysisTest, MalformedStreamsEndWithAFailureStatus)
{
    Bytes good = Record(0x0100, 1, {0x42});
    Bytes hugeRecord = Record(0x0100, 1, Bytes(65535, 0x77));
    Bytes longItem = ItemBytes(1, Bytes(65531, 0x01));
    // The first six cases add a cut-off piece after one good record, so one record counts before
    // the run stops with OXET_INVALID_MESSAGE. The others end with OXET_OK. The 65531-byte item is
    // read whole. The 65535-byte record is received, so two count. The slot-7 record is dropped
    // with an unsupported-tracepoint error while the good record still counts. An empty file
    // yields nothing.
    const MalformedCase cases[] = {
        {"short record header", Concat({good, {8, 0, 0, 0, 1, 2, 3}}), OXET_INVALID_MESSAGE, 1},
        {"short record data", Concat({good, Cut(Record(0x0100, 2, Bytes(100, 1)), 90)}), OXET_INVALID_MESSAGE,
         1},
        {"item cut short", Concat({good, Cut(ItemBytes(5, Bytes(300, 1)), 50)}), OXET_INVALID_MESSAGE, 1},
        {"message item cut short", Concat({good, Cut(ItemBytes(1, Bytes(300, 1)), 50)}), OXET_INVALID_MESSAGE,
         1},
        {"partial message start", Concat({good, {8, 0}}), OXET_INVALID_MESSAGE, 1},
        {"short filler", Concat({good, {19, 0, 0, 0, 1}}), OXET_INVALID_MESSAGE, 1},
        {"huge item read whole", Concat({longItem, good}), OXET_OK, 1},
        {"item below four bytes", Concat({{2, 0, 9, 0}, good}), OXET_OK, 1},
        {"largest record", Concat({hugeRecord, good}), OXET_OK, 2},
        {"slot beyond the array", Concat({Record(0x0107, 1, {1, 2, 3}), good}), OXET_OK, 1},
        {"empty file", Bytes(), OXET_OK, 0},
    };
    for (const MalformedCase& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.status, Replay(entry.content));
        EXPECT_EQ(entry.received, context.packets_received);
    }
    // The slot-7 case and the failing cases leave these error texts in the display.
    EXPECT_NE(std::string::npos,
              display.Text().find("\n-OXET Error- trace record dropped, unsupported tracepoint '7'"));
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET Error- trace aborted"));
}

TEST_F(AnalysisTest, SettingsReportTexts)
{
    std::string output = dir.Path("out.lis");
    std::string path = dir.Path("recorded.dat");
    WriteFile(path, Record(0x0100, 1, {0x45}));
    // Router type 0 names an event ARP for every tracepoint.
    WriteFile(dir.Path("events.dat"), "0 Router\n");
    // The events file for router type 0 gets the extension .000, the three hex digits checked in
    // DataFileNamesAndOverrides.
    WriteFile(dir.Path("events.000"), "[ common ]\n3 ARP 0=ARP\n");
    env.push_back(std::make_unique<ScopedEnv>("OXET_EVENTS", dir.Path("events.dat").c_str()));
    // -t, -v, -N and -s appear in the options report; -f ARP is reported as the source filter of
    // tracepoint 0.
    Args args{"-a", "-t", "-v", "-N", "-s", "45", "-f", "ARP", "-o", output, path};
    EXPECT_EQ(OXET_OK, Run(args));
    const std::vector<std::string> expected = {
        "\n-OXET- tracing from record file '" + path + "'",
        " to " + output,
        "\n-OXET- options ",
        "\"",
        "translate ",
        "verbose ",
        "narrow ",
        "search ",
        "\"",
    };
    std::vector<std::string> lines = display.Lines();
    ASSERT_GE(lines.size(), expected.size());
    // The banner, the output file, and then each option word as its own text between two quote
    // texts, in the order translate, verbose, narrow, search.
    EXPECT_EQ(expected, std::vector<std::string>(lines.begin(), lines.begin() + expected.size()));
    std::string text = display.Text();
    std::size_t type = text.find("\n-OXET- router type is Router (0)");
    ASSERT_NE(std::string::npos, type);
    // The filter report is searched for only after the router type line.
    EXPECT_NE(std::string::npos, text.find("\n-OXET- tracepoint-0 is using source filters \"ARP\"", type));
}

// The text output holds decoded community strings: it is created for its
// owner only, whatever the umask, like the data file.
TEST_F(AnalysisTest, TextOutputIsCreatedOwnerOnly)
{
    std::string output = dir.Path("decoded.lis");
    std::string path = dir.Path("recorded.dat");
    WriteFile(path, Record(0x0100, 1, {0x45}));
    // With umask 0 the mode shows only what the creation asks for. The old mask is restored before
    // any assertion can end the test.
    const mode_t previous = umask(0);
    Args args{"-a", "-o", output, path};
    const std::uint32_t status = Run(args);
    umask(previous);
    EXPECT_EQ(OXET_OK, status);
    struct stat file;
    ASSERT_EQ(0, stat(output.c_str(), &file));
    // Only owner read and write, with no execute or special bits.
    EXPECT_EQ(0600u, file.st_mode & 07777);
}

TEST_F(AnalysisTest, MessageItemsAreReportedByName)
{
    // Message items (tag 1) of type 2, 4 or 6 are reported by name; any other type shows as
    // Unknown with its number.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {2, "\n\n-OXET- START_TRACE_RESPONSE(2) message received"},
        {4, "\n\n-OXET- TRACE_ON_RESPONSE(4) message received"},
        {6, "\n\n-OXET- SHOW_TRACE_RESPONSE(6) message received"},
        {9, "\n\n-OXET- Unknown(9) message received"},
    };
    for (const auto& [type, text] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(OXET_OK, Replay(Item(1, type)));
        EXPECT_NE(std::string::npos, display.Text().find(text));
    }
    std::size_t before = display.Count();
    std::memset(&context, 0, sizeof context); // records not displayed: no report
    oxet_report_message(&context, 2);
    // The report added nothing to the display.
    EXPECT_EQ(before, display.Count());
}

TEST_F(AnalysisTest, FileWrittenByTwoRunsReplaysBoth)
{
    // Each run's part of the file opens with a message item, router type 26 and two more items.
    // The second opening does not stop the replay, so both records arrive.
    Bytes start = Concat({Item(1, 2), Item(47, 26), Item(4, 0x1234), Item(23, 1)});
    EXPECT_EQ(OXET_OK, Replay(Concat({start, Record(0x0100, 1, {1}), start, Record(0x0100, 1, {2})})));
    EXPECT_EQ(2u, context.packets_received);
    std::string text = display.Text();
    std::size_t first = text.find("-OXET- START_TRACE_RESPONSE(2) message received");
    ASSERT_NE(std::string::npos, first);
    // The report appears twice, once for each opening.
    EXPECT_NE(std::string::npos, text.find("-OXET- START_TRACE_RESPONSE(2) message received", first + 1));
}

TEST_F(AnalysisTest, LongRecordGrowsTheReceiveBufferOnce)
{
    std::string path = dir.Path("long.dat");
    WriteFile(path, Concat({Record(0x0100, 1, Bytes(2000, 1)), Record(0x0100, 2, Bytes(2500, 2))}));
    std::memset(&context, 0, sizeof context);
    context.flags = OXET_FLAG_ANALYSIS;
    // A capture size of 100 makes the receive buffer grow for the 2000-byte record.
    context.capture_size = 100;
    context.analysis_in = oxet_stream_open(&context, path.c_str());
    ASSERT_NE(nullptr, context.analysis_in);
    // The loop returns OXET_END_OF_INPUT when the file ends between records.
    EXPECT_EQ(OXET_END_OF_INPUT, oxet_receive_loop(&context));
    EXPECT_EQ(2u, context.packets_received);
    // The buffer grown for the first record, 2000 + 1092 = 3092 bytes, took the 2500-byte second
    // record without growing again.
    EXPECT_EQ(2000 + 1092, context.receive_size);
}

TEST_F(AnalysisTest, RouterTypeItemMakesTheNextRecordReportItAgain)
{
    // The next record of a slot not yet known loads and reports the new type.
    Replay(Concat({Item(47, 26), Record(0x0100, 1, {1}), Item(47, 27), Record(0x0101, 1, {2})}));
    std::string text = display.Text();
    // Item 47 carries the router type. Types 26 and 27 have no name here, so each is reported as
    // Unknown with its number.
    EXPECT_NE(std::string::npos, text.find("\n-OXET- router type is Unknown (26)"));
    EXPECT_NE(std::string::npos, text.find("\n-OXET- router type is Unknown (27)"));
}

TEST_F(AnalysisTest, MissingFileEndsTheRun)
{
    Args args{"-a", dir.Path("absent.dat")};
    EXPECT_EQ(OXET_FILE_NOT_OPENED, Run(args));
    EXPECT_NE(std::string::npos,
              display.Text().find("\n-OXET Error- failed to open input analysis data file"));
}

TEST_F(AnalysisTest, LostRecordsAreCountedPerStream)
{
    // Sequence numbers are tracked per stream. Stream 1 goes 1, 2, 5 and so loses 3 and 4. The
    // stream 2 record starts at 5 and so loses 1 to 4. That makes 2 + 4 = 6 in all.
    Replay(Concat(
        {Record(0x0100, 1, {1}), Record(0x0100, 2, {2}), Record(0x0100, 5, {5}), Record(0x0100, 5, {6}, 2)}));
    EXPECT_EQ(6u, context.packets_lost);
    std::string text = display.Text();
    // Both losses are reported against tracepoint 0, the low byte of word 0x0100.
    EXPECT_NE(std::string::npos, text.find("\n\n-OXET- 2 trace records lost on tracepoint 0\n"));
    EXPECT_NE(std::string::npos, text.find("\n\n-OXET- 4 trace records lost on tracepoint 0\n"));
}

TEST_F(AnalysisTest, RecordsOfUnnamedSlotsAdoptTheirTracepoint)
{
    // Word 0x0102 addresses slot 2, so the tracepoint count grows to 3, and the record is still
    // decoded under router type 26.
    Replay(Concat({Item(47, 26), Record(0x0102, 1, {1})}));
    EXPECT_EQ(3, context.tracepoint_count);
    EXPECT_EQ(26, context.router_type);
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET- router type is Unknown (26)"));
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET- tracing from record file '"));
}

TEST_F(AnalysisTest, SearchAndExclusionExpressions)
{
    Bytes two = Concat({Record(0x0100, 1, {0x45, 0x00}), Record(0x0100, 2, {0x01, 0x02})});
    // -s shows only the record containing 45 00, and -x shows only the other record.
    Replay(two, {"-s4500"});
    EXPECT_EQ(1u, context.packets_displayed);
    EXPECT_NE(std::string::npos, display.Text().find("|4500 "));
    Replay(two, {"-x4500"});
    EXPECT_EQ(1u, context.packets_displayed);
    EXPECT_NE(std::string::npos, display.Text().find("|0102 "));
}

TEST_F(AnalysisTest, RouterTimesAndRates)
{
    // Two records one second apart in router time, shown as time of day.
    Bytes first = Record(0x0100, 1, {1});
    Bytes second = Record(0x0100, 2, {2});
    // Router time counts units of 100 ns, 10000000 per second. 365 whole days end at midnight, so
    // the display shows 00:00:00.00.
    std::int64_t start = 10000000LL * 3600 * 24 * 365; // a year after the epoch
    std::int64_t later = start + 10000000LL;
    // The 64-bit time is stored little endian, low word at offset 12 and high word at offset 16.
    put_u32le(first.data() + 12, static_cast<std::uint32_t>(start));
    put_u32le(first.data() + 16, static_cast<std::uint32_t>(start >> 32));
    put_u32le(second.data() + 12, static_cast<std::uint32_t>(later));
    put_u32le(second.data() + 16, static_cast<std::uint32_t>(later >> 32));
    Replay(Concat({first, second}));
    std::string text = display.Text();
    EXPECT_NE(std::string::npos, text.find("\n00:00:00.00|0|"));
    EXPECT_NE(std::string::npos, text.find("\n00:00:01.00|0|"));
    EXPECT_NE(std::string::npos, text.find("timings taken from the Router"));
    // Records one second apart give a rate of 1 per second, and the statistics take their timings
    // from the router.
    EXPECT_NE(std::string::npos, text.find(oxet_format("%-25s%8d", "Packet rate per second:", 1)));
}

// ---- Names and times --------------------------------------------------------------------------

TEST_F(EngineTest, DataFileNamesAndOverrides)
{
    // With OXET_NAMES unset and no OXET_EVENTS, the names are fixed, with no directory.
    ScopedEnv noNames("OXET_NAMES", nullptr);
    std::string path;
    oxet_tracepoints_file(path);
    EXPECT_EQ("OXET_TRACEPOINTS.DAT", path);
    oxet_names_file(path);
    EXPECT_EQ("OXET_NAMES.DAT", path);
    oxet_local_names_file(path);
    EXPECT_EQ("OXET_LOCAL.DAT", path);
    // The router events name appends the type as three hex digits to the name from
    // oxet_events_file: 26 is 0x01a.
    oxet_events_file(path);
    oxet_router_events_file(path, 26);
    EXPECT_EQ("OXET_EVENTS.01a", path);

    // When OXET_EVENTS is set, the names file and the local names file sit in its directory. A
    // 100-character directory shows the paths are not cut short.
    std::string longPath = "/" + std::string(100, 'd') + "/rtrevent.dat";
    ScopedEnv events("OXET_EVENTS", longPath.c_str());
    oxet_names_file(path);
    EXPECT_EQ("/" + std::string(100, 'd') + "/rtrname.dat", path);
    oxet_local_names_file(path);
    EXPECT_EQ("/" + std::string(100, 'd') + "/rtrlocal.dat", path);
    path = "events.txt";
    // The suffix is appended to whatever path is passed in, here 0x1ab as 1ab.
    oxet_router_events_file(path, 0x1ab);
    EXPECT_EQ("events.txt.1ab", path);

    // A per-type variable, OXET_EVENTS_ plus the three hex digits, replaces the derived name
    // outright.
    ScopedEnv own("OXET_EVENTS_01a", "special.dat");
    oxet_router_events_file(path, 26);
    EXPECT_EQ("special.dat", path);
}

TEST(RouterTime, Formatting)
{
    // Time 0 is 1582-10-15, and one second before it is 1582-10-04 23:59:59. 78 days (17 left of
    // October, 30 and 31) reach 1583-01-01. 78 + 365 + 366 + 365 + 59 reaches 1586-03-01, with
    // 1584 a leap year. Two more 365-day years land on 1588-02-29. 12345 units are 1.2345 ms,
    // shown truncated as .001.
    struct
    {
        std::int64_t time;
        const char* text;
    } cases[] = {
        {0, "1582-10-15-00:00:00.000"},
        {10000000, "1582-10-15-00:00:01.000"},
        {-10000000, "1582-10-04-23:59:59.000"},
        {10000000LL * 86400 * 78, "1583-01-01-00:00:00.000"},
        {10000000LL * 86400 * (78 + 365 + 366 + 365 + 59), "1586-03-01-00:00:00.000"},
        {10000000LL * 86400 * (78 + 365 + 366 + 365 * 3 + 59), "1588-02-29-00:00:00.000"},
        {12345, "1582-10-15-00:00:00.001"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        char text[32];
        int size = sizeof text;
        ASSERT_EQ(0, utc_format(text, &size, entry.time));
        EXPECT_STREQ(entry.text, text);
        // Every formatted time is 23 characters long.
        EXPECT_EQ(23, size);
    }
    char small[8];
    int size = sizeof small;
    // A buffer of 8 cannot hold the time, so the call returns -1 and sets size to -1.
    EXPECT_EQ(-1, utc_format(small, &size, 0));
    EXPECT_EQ(-1, size);

    // The low word comes first, so a is 2^32 and b is 1. Their difference, 2^32 - 1, needs a
    // borrow across the words.
    std::uint32_t a[2] = {0, 1};
    std::uint32_t b[2] = {1, 0};
    std::uint32_t difference[2];
    utc_subtract(a, b, difference);
    EXPECT_EQ(0xFFFFFFFFu, difference[0]);
    EXPECT_EQ(0u, difference[1]);
}

} // namespace
} // namespace oxet_test
