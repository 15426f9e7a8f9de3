// The command-line program as a shell user meets it: its options checked
// before a run, error lines on standard error with the file and the reason,
// and the exit status.
#include "testing/run_program.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const std::string kProgram = OXET_PROGRAM;

TEST(OxetProgram, AnUnknownOptionGetsGetoptsOwnMessageAndStatus2)
{
    const struct
    {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"-q", "-P"}, "invalid option -- 'q'"},
        {{"-P", "-T"}, "option requires an argument -- 'T'"},
        {{"--verbose"}, "unrecognized option '--verbose'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        const testkit::ProgramResult result = testkit::RunProgram(kProgram, c.arguments);
        EXPECT_EQ(2, result.exitStatus);
        EXPECT_EQ("", result.out);
        EXPECT_EQ(kProgram + ": " + c.message + "\nTry '" + kProgram + " --help' for more information.\n",
                  result.err);
    }
}

TEST(OxetProgram, AnInputFileThatCannotBeOpenedIsNamedWithTheReasonOnStderr)
{
    const testkit::TemporaryDirectory directory("oxet-cli");
    const std::string missing = directory / "no-such-frames.txt";
    const testkit::ProgramResult result =
        testkit::RunProgram(kProgram, {"-H", "-I", missing, "-T", "CSMA-CD"}, directory.Path());
    EXPECT_EQ(1, result.exitStatus);
    EXPECT_NE(std::string::npos, result.err.find("-OXET Error- failed to open input file: " + missing +
                                                 ": No such file or directory"))
        << result.err;
    EXPECT_EQ(std::string::npos, result.out.find("-OXET Error-")) << result.out;
    EXPECT_EQ(std::string::npos, result.out.find('\x1b')) << "a terminal code into a pipe";
}

// What a shell user gets wrong, or a router that is not there, is said on
// standard error with the exit status; the run's start-up lines appear only
// when a run starts.
TEST(OxetProgram, MistakesAndFailuresAreSaid)
{
    const testkit::TemporaryDirectory directory("oxet-cli");
    const struct
    {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        int status;
        std::string word;
        bool runStarts;
    } cases[] = {
        {{}, {}, 2, "usage: oxet", false},
        {{"-P", "-T", "IP", "zz"}, {}, 1, "not hexadecimal text: 'zz'", false},
        {{"-P", "-T", "IP", "0x45"}, {}, 1, "not hexadecimal text", false},
        // A port nothing listens on: refused, in the system's words.
        {{"-l", "-H", "127.0.0.1:TP1"},
         {"OXET_PORT=9"},
         1,
         "connect: Connection refused (WSAECONNREFUSED)",
         true},
    };
    for (const auto& row : cases)
    {
        std::vector<std::string> words = row.environment;
        words.push_back(kProgram);
        words.insert(words.end(), row.arguments.begin(), row.arguments.end());
        const testkit::ProgramResult result = testkit::RunProgram("/usr/bin/env", words, directory.Path());
        const std::string label = row.arguments.empty() ? "(none)" : row.arguments.back();
        EXPECT_EQ(row.status, result.exitStatus) << label << "\n" << result.err;
        EXPECT_NE(std::string::npos, result.err.find(row.word)) << label << ": " << result.err;
        EXPECT_EQ(row.runStarts, result.out.find("-OXET- Initializing") != std::string::npos) << label;
        // No bare error line anywhere.
        EXPECT_EQ(std::string::npos, (result.out + result.err).find("-OXET Error- \n")) << label;
        EXPECT_EQ(std::string::npos, result.out.find("-OXET Error-")) << label << ": " << result.out;
    }
}

TEST(OxetProgram, TypedInHexTextIsDecoded)
{
    const testkit::TemporaryDirectory directory("oxet-cli");
    const testkit::ProgramResult result = testkit::RunProgram(
        kProgram, {"-H", "-P", "-T", "CSMA-CD", "ffffffffffff 0000 0c12 3456 0806"}, directory.Path());
    EXPECT_EQ(0, result.exitStatus) << result.err;
}

} // namespace
