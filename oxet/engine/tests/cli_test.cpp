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

} // namespace
