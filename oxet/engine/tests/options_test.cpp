// Option limits and messages, positional parameters, the data file, the
// brief-line description, node strings, and the lookups options rely on.
#include "engine_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace oxet_test
{
namespace
{

class OptionsTest : public EngineTest
{
protected:
    // Parses the options of a run; what went to standard output is kept.
    std::uint32_t Parse(Args& args)
    {
        Release(); // what an earlier parse left in the context
        // Zeroing after Release means any default a case sees comes from the parser alone, not
        // from fields that an earlier Parse in the same test left set.
        std::memset(&context, 0, sizeof context);
        context.argc = args.argc();
        context.argv = args.argv();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Both streams are captured only around this call, so text written while parsing is kept
        // off the real streams. Both captures are ended before the status is returned.
        std::uint32_t status = oxet_parse_options(&context);
        // Getopt-style complaints such as "illegal option -- q" land here, while the engine's own
        // error text goes to standardOutput or to the window.
        standardError = ::testing::internal::GetCapturedStderr();
        standardOutput = ::testing::internal::GetCapturedStdout();
        return status;
    }
    // Standard error text of the most recent Parse; each call overwrites it.
    std::string standardError;
};

// One trial of a numeric option: an accepted value must leave the window untouched, and a refused
// one must add exactly the given message.
struct LimitCase
{
    const char* option;
    const char* value;
    bool accepted;
    const char* message; // window message when refused
};

// Each value sits on or just past an edge, so the ranges proven are -c 0 to 4999, -b 0 to 5068 and
// -m 1 to 65534. A negative capture size is refused like an oversized one.
TEST_F(OptionsTest, NumericLimits)
{
    const LimitCase cases[] = {
        {"-c", "4999", true, nullptr},
        {"-c", "5000", false, "\n-OXET Error- capture size out of range"},
        {"-c", "-1", false, "\n-OXET Error- capture size out of range"},
        {"-c", "0", true, nullptr},
        {"-b", "5068", true, nullptr},
        {"-b", "5069", false, "\n-OXET Error- buffer size out of range"},
        {"-b", "0", true, nullptr},
        {"-m", "1", true, nullptr},
        {"-m", "65534", true, nullptr},
        {"-m", "0", false, "\n-OXET Error- maximum buffers out of range"},
        {"-m", "65535", false, "\n-OXET Error- maximum buffers out of range"},
    };
    for (const LimitCase& limit : cases)
    {
        SCOPED_TRACE(std::string(limit.option) + " " + limit.value);
        // The count taken before parsing lets an accepted case prove that no window line was
        // added, and a refused case that exactly one was.
        std::size_t before = display.Count();
        // A node parameter follows the option, so the value under test is the only thing that
        // changes between cases.
        Args args{limit.option, limit.value, "rtr:IP"};
        std::uint32_t status = Parse(args);
        if (limit.accepted)
        {
            EXPECT_EQ(OXET_OK, status);
            EXPECT_EQ(before, display.Count());
        }
        else
        {
            EXPECT_EQ(OXET_BAD_ARGUMENT, status);
            ASSERT_EQ(before + 1, display.Count());
            EXPECT_EQ(limit.message, display.Lines().back());
        }
        // Parse already releases before it starts, so this call covers what the final case leaves
        // allocated.
        Release();
    }
}

TEST_F(OptionsTest, DefaultsAndBufferRaisedToFitTheCapture)
{
    Args defaults{"rtr:IP"};
    ASSERT_EQ(OXET_OK, Parse(defaults));
    // The defaults are capture 1500 and buffer 1569, 69 bytes apart. The -c 2000 run below gives
    // 2069, again 69 over the capture size.
    EXPECT_EQ(1500, context.capture_size);
    EXPECT_EQ(1569, context.buffer_size);
    EXPECT_EQ(5, context.max_buffers);
    EXPECT_EQ(132, context.width);
    EXPECT_EQ(OXET_FLAG_HEADERS | OXET_FLAG_SEARCH_MARKS | OXET_FLAG_COLOUR | OXET_FLAG_DECODE,
              context.flags);
    // Tracepoint 0's first selector defaults to all ones, and tracepoint 3 gets the level range 1
    // to 65534 without any -p.
    EXPECT_EQ(0xFFFFFFFFu, context.tracepoint[0].selector[0]);
    EXPECT_EQ(1, context.tracepoint[3].level_low);
    EXPECT_EQ(65534, context.tracepoint[3].level_high);
    Release();

    Args capture{"-c", "2000", "rtr:IP"};
    ASSERT_EQ(OXET_OK, Parse(capture));
    EXPECT_EQ(2069, context.buffer_size);
    Release();

    // A value that is not a number is not refused: -b lots leaves the 1569 default, and -N narrows
    // the width from 132 to 80.
    Args unreadable{"-b", "lots", "-N", "rtr:IP"};
    ASSERT_EQ(OXET_OK, Parse(unreadable));
    EXPECT_EQ(1569, context.buffer_size);
    EXPECT_EQ(80, context.width);
    Release();

    // -w many gives page length 0 yet still sets the page prompt flag, and -c x leaves the capture
    // size at 1500; the parse still succeeds.
    Args page{"-w", "many", "-c", "x", "rtr:IP"};
    ASSERT_EQ(OXET_OK, Parse(page));
    EXPECT_EQ(0, context.page_length);
    EXPECT_TRUE(context.flags & OXET_FLAG_PAGE_PROMPT);
    EXPECT_EQ(1500, context.capture_size);
}

// -h means nothing to the parser, so it is refused like any other unknown letter.
TEST_F(OptionsTest, UnknownOptionsAndHelp)
{
    Args help{"-h", "rtr:IP"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(help));
    EXPECT_EQ("\n-OXET Error- unrecognised option -h", standardOutput);

    Args unknown{"-q", "rtr:IP"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(unknown));
    // The window text always names the option as -?; only standard error carries the real letter.
    EXPECT_EQ("\n-OXET Error- unrecognised option -?", standardOutput);
    EXPECT_EQ("oxet: illegal option -- q\n", standardError);

    // Here -c comes after the node, so it is taken as a positional parameter and no value is
    // demanded for it.
    Args missing{"rtr:IP", "-c"};
    EXPECT_EQ(OXET_OK, Parse(missing)); // options end at the first parameter
    // A value-taking option at the end of the words gives the same -? text, with "option requires
    // an argument" on standard error.
    Args missingValue{"-c"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(missingValue));
    EXPECT_EQ("\n-OXET Error- unrecognised option -?", standardOutput);
    EXPECT_EQ("oxet: option requires an argument -- c\n", standardError);
}

// Run reports a refused argument with its own "bad input argument" line, which ends up as the
// window's last line.
TEST_F(OptionsTest, RunReportsBadInputArgument)
{
    Args args{"-m", "0", "rtr:IP"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Run(args));
    EXPECT_EQ("\n-OXET Error- bad input argument", display.Lines().back());
}

// Several flags share one word and -c takes an attached value. A named output file gets CRLF line
// ends, unlike the _1 descriptor case below, where output_crlf is 0.
TEST_F(OptionsTest, GroupedOptionsAndAttachedValues)
{
    Args args{"-lNv", "-c100", "-o", dir.Path("out.lis"), "rtr:IP"};
    ASSERT_EQ(OXET_OK, Parse(args));
    EXPECT_TRUE(context.flags & OXET_FLAG_LIST);
    EXPECT_TRUE(context.flags & OXET_FLAG_NARROW);
    EXPECT_TRUE(context.flags & OXET_FLAG_VERBOSE);
    EXPECT_EQ(100, context.capture_size);
    EXPECT_NE(nullptr, context.output);
    EXPECT_EQ(1, context.output_crlf);
}

// Every case passes -z and -Z h before the value under test. HEX ending at zero in both masks
// shows that the last -Z clears what the earlier ones set. Here a and 0 are accepted for ASCII and
// NONE, and the packet type name ip sets the extra-type display flag.
TEST_F(OptionsTest, DumpOptions)
{
    struct
    {
        const char* value;
        std::uint32_t flags;
        std::uint32_t displayFlags;
    } cases[] = {
        {"ASCII", OXET_FLAG_TEXT_DUMP, OXET_DISPLAY_TEXT_DUMP},
        {"a", OXET_FLAG_TEXT_DUMP, OXET_DISPLAY_TEXT_DUMP},
        {"NONE", OXET_FLAG_NO_DUMP, OXET_DISPLAY_NO_DUMP},
        {"0", OXET_FLAG_NO_DUMP, OXET_DISPLAY_NO_DUMP},
        {"HEX", 0, 0},
        {"ip", 0, OXET_DISPLAY_EXTRA_TYPE},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.value);
        Args args{"-z", "-Z", "h", "-Z", entry.value, "rtr:IP"};
        ASSERT_EQ(OXET_OK, Parse(args));
        EXPECT_EQ(entry.flags, context.flags & (OXET_FLAG_TEXT_DUMP | OXET_FLAG_NO_DUMP));
        EXPECT_EQ(entry.displayFlags, context.display_flags);
        Release();
    }
    // A word that is neither a dump kind nor a packet type is refused, and the word is echoed in
    // the message.
    Args bad{"-Z", "nosuchtype", "rtr:IP"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(bad));
    EXPECT_EQ("\n-OXET Error- unrecognised parameter for -Z option nosuchtype", standardOutput);
}

// In pipe mode (-P) a -T type is required. A missing type is reported on standard output, while an
// unknown one goes to the window.
TEST_F(OptionsTest, PacketTypeForPipeMode)
{
    Args withoutType{"-P", "4500"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(withoutType));
    EXPECT_EQ("\n-OXET Error- you must specify a packet type (-T) in pipe mode", standardOutput);

    Args unknownType{"-P", "-T", "nosuch", "4500"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(unknownType));
    EXPECT_EQ("\n-OXET Error- unsupported type", display.Lines().back());

    // ipv is accepted as a prefix and stored by its full name, IPV6. The string parameter becomes
    // the node, the transport is none and no data file is set.
    Args prefix{"-P", "-T", "ipv", "4500"};
    ASSERT_EQ(OXET_OK, Parse(prefix));
    EXPECT_STREQ("IPV6", context.packet_type_name);
    EXPECT_STREQ("4500", context.node);
    EXPECT_EQ(OXET_TRANSPORT_NONE, context.transport);
    EXPECT_EQ(nullptr, context.data_file);
}

TEST_F(OptionsTest, PositionalParametersAndTheDataFile)
{
    // Live tracing defaults the data file to oxet.dat and leaves the display flag off.
    Args live{"rtr:IP"};
    ASSERT_EQ(OXET_OK, Parse(live));
    EXPECT_STREQ("oxet.dat", context.data_file);
    EXPECT_FALSE(context.flags & OXET_FLAG_DISPLAY);
    Release();

    // Listing with -l has no data file unless a second parameter or OXET_DATA names one.
    Args list{"-l", "rtr:IP"};
    ASSERT_EQ(OXET_OK, Parse(list));
    EXPECT_EQ(nullptr, context.data_file);
    Release();

    Args named{"-l", "rtr:IP", "mine.dat"};
    ASSERT_EQ(OXET_OK, Parse(named));
    EXPECT_STREQ("mine.dat", context.data_file);
    Release();

    {
        ScopedEnv data("OXET_DATA", "env.dat");
        Args withEnv{"-l", "rtr:IP"};
        ASSERT_EQ(OXET_OK, Parse(withEnv));
        EXPECT_STREQ("env.dat", context.data_file);
        Release();
        // With -a and no parameter, the node becomes oxet.dat even though OXET_DATA says env.dat,
        // and data_file stays null.
        Args analysis{"-a"};
        ASSERT_EQ(OXET_OK, Parse(analysis));
        EXPECT_EQ(nullptr, context.data_file);
        EXPECT_STREQ("oxet.dat", context.node);
        Release();
    }

    Args noName{"-l"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(noName));
    EXPECT_EQ("\n-OXET Error- no name specified", standardOutput);

    // With -a, a second parameter is refused, because a data file applies only when tracing a
    // system.
    Args analysisData{"-a", "in.dat", "out.dat"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(analysisData));
    EXPECT_EQ("\n-OXET Error- data file only valid when tracing a system", standardOutput);

    // An -I input file and a string parameter cannot be given together.
    Args both{"-I", "in.txt", "-T", "UNKNOWN", "4500"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(both));
    EXPECT_EQ("\n-OXET Error- specify either -I file OR a string parameter, not both", standardOutput);
}

// Giving more -f filters or -p protocols than there are tracepoints is refused: here three filters
// for two tracepoints, and three protocols for one.
TEST_F(OptionsTest, FilterAndProtocolLists)
{
    Args filters{"-f", "ARP,IP,X25", "rtr:IP,OSPF"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(filters));
    EXPECT_EQ("\n-OXET Error- too many filters supplied for the number of tracepoints", standardOutput);

    Args protocols{"-p", "IP,TCP,UDP", "rtr:IP"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(protocols));
    EXPECT_EQ("\n-OXET Error- too many protocols supplied for the number of tracepoints", standardOutput);

    // Five names are given but only four tracepoints are kept. An empty filter between commas
    // leaves that tracepoint's filter null. IP+ widens IP's level 4002 up to 65534, and LAPF fixes
    // both bounds at 1013.
    Args good{"-f", "ARP,,IP", "-p", "IP+,!!,LAPF", "rtr:a,b,c,d,e"};
    ASSERT_EQ(OXET_OK, Parse(good));
    EXPECT_EQ(4, context.tracepoint_count);
    EXPECT_STREQ("d", context.tracepoint[3].name); // the fourth comma ends the list
    EXPECT_STREQ("ARP", context.tracepoint[0].source_filters);
    EXPECT_EQ(nullptr, context.tracepoint[1].source_filters);
    EXPECT_STREQ("IP", context.tracepoint[2].source_filters);
    EXPECT_EQ(4002, context.tracepoint[0].level_low);
    EXPECT_EQ(65534, context.tracepoint[0].level_high);
    EXPECT_EQ(1, context.tracepoint[1].level_low); // no character from 0 to z: unchanged
    EXPECT_EQ(1013, context.tracepoint[2].level_low);
    EXPECT_EQ(1013, context.tracepoint[2].level_high);
    Release();

    // An unknown protocol name is reported in the window, not on standard output.
    Args unknownLevel{"-p", "NOSUCH", "rtr:IP"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(unknownLevel));
    EXPECT_EQ("\n-OXET Error- unsupported protocol level specified", display.Lines().back());
}

TEST_F(OptionsTest, SearchExpressions)
{
    Args good{"-s", "ab+c", "-x", "^z", "rtr:IP"};
    // Both expressions compile to non-null handles, and Release sets the search handle back to
    // null.
    ASSERT_EQ(OXET_OK, Parse(good));
    EXPECT_NE(nullptr, context.search_regexp);
    EXPECT_NE(nullptr, context.exclude_regexp);
    Release();
    EXPECT_EQ(nullptr, context.search_regexp);

    std::size_t before = display.Count();
    // The unbalanced pattern adds exactly one window line, and only its fixed error prefix is
    // compared.
    Args bad{"-s", "a(b", "rtr:IP"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(bad));
    ASSERT_EQ(before + 1, display.Count());
    EXPECT_EQ(0u, display.Lines().back().find("\n-OXET Error- "));
}

TEST_F(OptionsTest, OutputToAnOpenDescriptorLeavesItOpen)
{
    // _1 names the already open descriptor 1: output is set without CRLF, and the name is kept as
    // given.
    Args args{"-o", "_1", "rtr:IP"};
    ASSERT_EQ(OXET_OK, Parse(args));
    EXPECT_NE(nullptr, context.output);
    EXPECT_EQ(0, context.output_crlf);
    EXPECT_STREQ("_1", context.output_name);
    Release();
    // Release must not have closed descriptor 1; fcntl returns -1 on a closed descriptor.
    EXPECT_NE(-1, fcntl(1, F_GETFD));

    Args badPipe{"-o", "_987", "rtr:IP"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(badPipe));
    // The system's text, then the name and the reason.
    EXPECT_EQ("\n-OXET Error- cannot open output pipe: _987: Bad file descriptor", display.Lines().back());

    // An output path inside a missing directory fails, and the system's "No such file or
    // directory" text follows the path.
    Args badFile{"-o", dir.Path("no/such/dir/out.lis"), "rtr:IP"};
    EXPECT_EQ(OXET_BAD_ARGUMENT, Parse(badFile));
    EXPECT_EQ("\n-OXET Error- cannot open output file: " + std::string(dir.Path("no/such/dir/out.lis")) +
                  ": No such file or directory",
              display.Lines().back());
}

// Through Run, the pipe-mode record for 4500 goes to the named file with CRLF line ends, and not
// to the window.
TEST_F(OptionsTest, TextOutputFileIsWrittenWithCrLf)
{
    std::string path = dir.Path("out.lis");
    Args args{"-o", path, "-P", "-T", "UNKNOWN", "4500"};
    Run(args);
    std::string text(reinterpret_cast<const char*>(ReadFile(path).data()), ReadFile(path).size());
    EXPECT_NE(std::string::npos, text.find("\r\n"));
    EXPECT_NE(std::string::npos, text.find("|4500 "));
    EXPECT_EQ(std::string::npos, display.Text().find("|4500 ")); // the record went to the file only
}

// Each |-separated word names a field and adds a conversion to the template. "name=-10" becomes
// %-10.10s and "size:5" becomes %5.5d, with field codes 0, 4 and 5 for time, name and size.
TEST_F(OptionsTest, BriefFormatFromTheEnvironment)
{
    {
        ScopedEnv format("OXET_BRIEF_FORMAT", "time|name=-10|size:5");
        Args args{"rtr:IP"};
        ASSERT_EQ(OXET_OK, Parse(args));
        EXPECT_STREQ("\n%s|%-10.10s|%5.5d|", context.brief_template);
        EXPECT_EQ(0, context.brief_codes[0]);
        EXPECT_EQ(4, context.brief_codes[1]);
        EXPECT_EQ(5, context.brief_codes[2]);
        Release();
    }
    {
        // An unknown field name is not an error; the template comes out as the four-field form
        // shown.
        ScopedEnv format("OXET_BRIEF_FORMAT", "nosuchfield");
        Args args{"rtr:IP"};
        ASSERT_EQ(OXET_OK, Parse(args));
        EXPECT_STREQ("\n%s|%d|%-8s|%-8s|", context.brief_template);
        Release();
    }
    {
        // In pipe mode the leading empty word adds nothing, and the resulting template has two
        // fields with no 999 width in it.
        ScopedEnv format("OXET_BRIEF_FORMAT", "|SEQUENCE=999|event");
        Args args{"-P", "-T", "UNKNOWN", "00"};
        ASSERT_EQ(OXET_OK, Parse(args));
        EXPECT_STREQ("\n%d|%s|", context.brief_template);
        Release();
    }
}

TEST_F(OptionsTest, Separator)
{
    // The separator is the variable's first character: with no value or a control character it is
    // a space, while * from "*x" and a digit are kept.
    const std::pair<const char*, char> cases[] = {{nullptr, ' '}, {"*x", '*'}, {"\x01", ' '}, {"7", '7'}};
    for (const auto& [value, expected] : cases)
    {
        ScopedEnv separator("OXET_SEPARATOR", value);
        Args args{"rtr:IP"};
        ASSERT_EQ(OXET_OK, Parse(args));
        EXPECT_EQ(expected, context.separator);
        Release();
    }
}

TEST(NodeString, PartsAndTransport)
{
    struct
    {
        const char* text;
        const char* node;
        const char* user;
        const char* password;
        const char* tracepoints;
        int tcp;
    } cases[] = {
        {"rtr1/admin/pw:IP,OSPF", "rtr1", "admin", "pw", "IP,OSPF", 1},
        {"rtr1 admin pw : \"IP CIRCUIT ETH-1\"", "rtr1", "admin", "pw", "IP CIRCUIT ETH-1", 1},
        {"1.5::IP", "1.5", "", "", "IP", 0},
        {"1.5", "1.5", "", "", "", 0},
        {"10.1.2.3", "10.1.2.3", "", "", "", 1},
        {"rtr1", "rtr1", "", "", "", 1},
        {"1.5:IP", "1.5", "", "", "IP", 1},
        {"a:b:c", "a", "", "", "b:c", 0},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        // A writable copy is passed because the function takes char*. The four results are read
        // while the copy is still in scope.
        std::string text = entry.text;
        char *node, *user, *password, *tracepoints;
        EXPECT_EQ(entry.tcp, node_string_parse(text.data(), &node, &user, &password, &tracepoints));
        EXPECT_STREQ(entry.node, node);
        EXPECT_STREQ(entry.user, user);
        EXPECT_STREQ(entry.password, password);
        EXPECT_STREQ(entry.tracepoints, tracepoints);
    }
}

TEST(Lookups, PacketTypesAndProtocolLevels)
{
    const char* full = nullptr;
    // packet_type_index matches a prefix without regard to case and reports the full name: "ip"
    // gives 19 (IP), "ipv" gives 20 (IPV6), an empty string gives 0, and a name longer than any
    // entry gives -1.
    EXPECT_EQ(19, packet_type_index("ip", &full));
    EXPECT_STREQ("IP", full);
    EXPECT_EQ(20, packet_type_index("ipv", &full));
    EXPECT_STREQ("IPV6", full);
    EXPECT_EQ(8, packet_type_index("csma", &full));
    EXPECT_EQ(0, packet_type_index("", &full));
    EXPECT_EQ(-1, packet_type_index("IPV6X", &full));
    // Index 78 names UNKNOWN; 79 returns null.
    EXPECT_STREQ("UNKNOWN", packet_type_name(78));
    EXPECT_EQ(nullptr, packet_type_name(79));

    // A trailing + raises the high bound to 65534 and a trailing - lowers the low bound to 1.
    // "token" gives the same 1013 as LAPF, DATALINK spans 1000 to 1999, and the single letters F
    // and S are accepted.
    struct
    {
        const char* text;
        int found;
        int low;
        int high;
    } levels[] = {
        {"IP", 1, 4002, 4002},   {"IP+", 1, 4002, 65534},  {"IP-", 1, 1, 4002},
        {"LAPF", 1, 1013, 1013}, {"token", 1, 1013, 1013}, {"DATALINK", 1, 1000, 1999},
        {"F", 1, 501, 501},      {"S", 1, 3005, 3005},     {"NOSUCH", 0, 1, 65534},
    };
    for (const auto& entry : levels)
    {
        SCOPED_TRACE(entry.text);
        // Starting both bounds at 0 shows that a failed lookup still writes the full range 1 to
        // 65534.
        std::uint16_t low = 0, high = 0;
        EXPECT_EQ(entry.found, protocol_level_lookup(entry.text, &low, &high));
        EXPECT_EQ(entry.low, low);
        EXPECT_EQ(entry.high, high);
    }
}

// oxet_strnicmp compares at most n characters without regard to case. IPV6 and ip agree over two,
// IP is less than ipv6 over four, abc and xyz are equal when n is 0, and abc is greater than ab.
// oxet_strupr raises letters in place and leaves the hyphen, space and digit alone.
TEST(Strings, CaseInsensitiveComparisons)
{
    EXPECT_EQ(0, oxet_strnicmp("IPV6", "ip", 2));
    EXPECT_EQ(-1, oxet_strnicmp("IP", "ipv6", 4));
    EXPECT_EQ(0, oxet_strnicmp("abc", "xyz", 0));
    EXPECT_EQ(1, oxet_strnicmp("b", "A", 1));
    EXPECT_EQ(1, oxet_strnicmp("abc", "ab", 3));
    EXPECT_EQ(0, oxet_stricmp("tcpports", "TcpPorts"));
    EXPECT_EQ(-1, oxet_stricmp("tcp", "tcpports"));
    char text[] = "Mixed-Case 1";
    oxet_strupr(text);
    EXPECT_STREQ("MIXED-CASE 1", text);
}

// With standard output captured to a file, cleanup prints nothing even though search marks are
// set, and it empties alloc_list.
TEST_F(OptionsTest, CleanUpOfARunThatOpenedNothing)
{
    std::memset(&context, 0, sizeof context);
    context.flags = OXET_FLAG_SEARCH_MARKS;
    // Gives the context one 32-byte allocation for cleanup to release.
    oxet_alloc(&context, 32);
    ::testing::internal::CaptureStdout();
    oxet_cleanup(&context);
    // Standard output is a file here: the terminal's colour reset stays out.
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, context.alloc_list);

    context.flags = 0; // -D: no reset
    ::testing::internal::CaptureStdout();
    // A second cleanup on the same context, after its list was emptied, must also print nothing.
    oxet_cleanup(&context);
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
}

// Standard output is swapped for the slave side of a pseudo-terminal so that cleanup sees a
// terminal; it is restored before the master is read.
TEST_F(OptionsTest, CleanUpResetsTheColoursOfATerminal)
{
    // Standard output on a pseudo-terminal for the clean-up.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(0, grantpt(master));
    ASSERT_EQ(0, unlockpt(master));
    // Opening the slave by name requires grantpt and unlockpt to have succeeded first.
    int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // Flushes stdio before the descriptor swap, so text buffered earlier is not sent to the
    // terminal.
    std::fflush(stdout);
    int savedStdout = dup(STDOUT_FILENO);
    ASSERT_GE(dup2(terminal, STDOUT_FILENO), 0);
    std::memset(&context, 0, sizeof context);
    context.flags = OXET_FLAG_SEARCH_MARKS;
    oxet_cleanup(&context);
    // Flushes again so the reset reaches the terminal before standard output is restored.
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    // The slave side is closed before the read, so the master returns what cleanup wrote.
    close(terminal);
    char buffer[16] = {};
    ssize_t got = read(master, buffer, sizeof buffer - 1);
    close(master);
    // A failed read counts as an empty string, so it fails the comparison instead of building a
    // string from a negative length.
    EXPECT_EQ(std::string("\x1b[m"), std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0));
}

// Splitting stops at four parts. The empty field between commas comes back as "", the fourth part
// ends at its comma, and e and f are not returned. An empty string yields zero parts.
TEST(Split, AtMostFourParts)
{
    char text[] = "a,b,,d,e,f";
    char* parts[4] = {};
    ASSERT_EQ(4, oxet_split(text, ',', 4, parts));
    EXPECT_STREQ("a", parts[0]);
    EXPECT_STREQ("", parts[2]);
    EXPECT_STREQ("d", parts[3]);
    char empty[] = "";
    EXPECT_EQ(0, oxet_split(empty, ',', 4, parts));
}

} // namespace
} // namespace oxet_test
