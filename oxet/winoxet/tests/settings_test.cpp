// The trace settings: defaults, value copies, the checks before a start, and
// the engine's argument vector (and command-line text) built from them.
#include "oxet/winoxet/tests/winoxet_test_support.h"

#include "testing/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Arguments = std::vector<std::string>;

// Builds a heap tracepoint with the given name and instance, and adds the filters in the given
// order. The filter test shows that a leading '#' marks a filter for the filter option and that
// the '#' is stripped.
CTracePoint* MakeTracepoint(const char* name, const char* instance,
                            std::initializer_list<const char*> filters)
{
    auto* tracepoint = new CTracePoint;
    tracepoint->SetName(name);
    tracepoint->m_strInstance = instance;
    for (const char* filter : filters)
        tracepoint->GetFilters().Add(filter);
    return tracepoint;
}

// The tables member is declared before doc, so it is constructed before the document and destroyed
// after it. Each test gets its own fresh pair.
class SettingsTest : public ::testing::Test
{
protected:
    // A document holding only the given included tracepoints for router type 0.
    void Include(std::initializer_list<CTracePoint*> tracepoints)
    {
        for (CTracePoint* tracepoint : tracepoints)
            doc.m_tracepoints.m_aRouter[0].m_aIncluded.Add(tracepoint);
    }

    // Fills a new vector on each call, so a test can change a setting and call again without
    // earlier arguments carrying over.
    Arguments Built() const
    {
        Arguments args;
        doc.BuildArguments(args);
        return args;
    }

    winoxet_test::SourceTraceTables tables;
    CWinOxetDoc doc;
};

TEST_F(SettingsTest, AFreshDocumentHasTheDefaults)
{
    EXPECT_EQ(0, doc.m_parameters.m_nSource);
    EXPECT_EQ("oxet.dat", std::string(doc.m_parameters.m_strAnalysisFile));
    EXPECT_EQ("hex_strings.txt", std::string(doc.m_parameters.m_strPipeFile));
    EXPECT_EQ("IP", std::string(doc.m_parameters.m_strPipePacketType));
    EXPECT_TRUE(doc.m_parameters.HasPipePacketTypes());
    EXPECT_EQ(1569, doc.m_buffers.m_nTraceBufferSize);
    EXPECT_EQ(1500, doc.m_buffers.m_nBytesCaptured);
    EXPECT_EQ(5, doc.m_buffers.m_nMaxBuffers);
    EXPECT_EQ(1, doc.m_output.m_nMode);
    EXPECT_EQ(1, doc.m_output.m_nWidth);
    EXPECT_EQ(1000, doc.m_output.m_nMaxTextLines);
    EXPECT_EQ("oxet.lis", std::string(doc.m_outputto.m_strOutputFile));
    EXPECT_TRUE(doc.m_outputto.m_bRecordTraceData);
    EXPECT_EQ(0, doc.m_tracepoints.m_nRouterType);
    EXPECT_EQ(0, doc.m_tracepoints.m_aRouter[0].m_aIncluded.GetSize());
    EXPECT_EQ(0, doc.m_tracepoints.m_aRouter[1].m_aIncluded.GetSize());
    // Nothing has evaluated the start conditions yet, so the flag keeps its initial false.
    EXPECT_FALSE(doc.m_bCanStart);

    // The engine's names lose their " *" and get the instance "*"; a name
    // without it loses its last two letters as well.
    std::vector<std::string> names;
    const CTracePointsList& available = doc.m_tracepoints.m_aRouter[0].m_aAvailable;
    for (INT_PTR i = 0; i < available.GetSize(); ++i)
    {
        names.emplace_back(available.GetTracePoint(i)->GetName());
        EXPECT_EQ("*", std::string(available.GetTracePoint(i)->m_strInstance));
    }
    // The expected names are compared in the order m_aAvailable holds them.
    EXPECT_EQ((std::vector<std::string>{"A", "IP CIRCUIT", "IP INTERFACE", "IPX CIRCUIT", "LAN PORT"}),
              names);
}

// The start check depends on the source: live (0) needs at least one included tracepoint, analysis
// (1) starts with none, and hex (2) needs at least one pipe packet type. The source is read from
// m_nCurrentSource, not from m_parameters.m_nSource.
TEST_F(SettingsTest, UpdateCanStartFollowsTheWorkingSource)
{
    doc.UpdateCanStart();
    EXPECT_FALSE(doc.m_bCanStart); // live, nothing included
    Include({MakeTracepoint("TP1", "3", {})});
    doc.UpdateCanStart();
    EXPECT_TRUE(doc.m_bCanStart);
    doc.m_nCurrentSource = 1;
    doc.m_tracepoints.m_aRouter[0].m_aIncluded.DeleteAll();
    doc.UpdateCanStart();
    EXPECT_TRUE(doc.m_bCanStart);
    doc.m_nCurrentSource = 2;
    doc.m_parameters.m_astrPipePacketTypes.RemoveAll();
    doc.UpdateCanStart();
    EXPECT_FALSE(doc.m_bCanStart);
}

TEST_F(SettingsTest, TheWorkedExampleGivesEightArguments)
{
    doc.m_parameters.m_strNodeName = "rtr1";
    Include({MakeTracepoint("TP1", "3", {})});
    // Live mode gives "-l" plus the three buffer numbers, each joined to its letter. Node and
    // tracepoint become one argument, "node:name instance". Because recording is on by default,
    // the analysis file is the last operand.
    EXPECT_EQ((Arguments{"oxet", "-l", "-b1569", "-c1500", "-m5", "-N", "rtr1:TP1 3", "oxet.dat"}), Built());
    CString line;
    doc.BuildCommandLine(line);
    // In the display text only the part after the colon is quoted, because it holds a blank. In
    // the vector the same text is a single element with no quotes.
    EXPECT_EQ("oxet -l -b1569 -c1500 -m5 -N rtr1:\"TP1 3\" oxet.dat", std::string(line));

    // argv is laid out as a C main expects: argc counts the eight strings and argv[argc] is a null
    // pointer.
    doc.PrepareArguments();
    ASSERT_EQ(8, doc.m_argc);
    EXPECT_STREQ("oxet", doc.m_argv[0]);
    EXPECT_STREQ("rtr1:TP1 3", doc.m_argv[6]);
    EXPECT_EQ(nullptr, doc.m_argv[8]);
}

// One table row: a setter applied to a fresh document and the exact vector it must produce.
struct SourceCase
{
    const char* name;
    void (*set)(CWinOxetDoc&);
    Arguments expected;
};

// Source 1 gives "-a", and the analysis file is the final operand.
void Analysis(CWinOxetDoc& doc)
{
    doc.m_parameters.m_nSource = 1;
    doc.m_parameters.m_strAnalysisFile = "run 1.dat"; // a blank stays inside the one argument
    doc.m_outputto.m_nTextOutput = 1;                 // none of the live options reach the line
}

// Source 2 with the default hex source reads a file. The file goes out as "-I" joined to its name,
// the packet type as "-T" joined to its name, and the blank stays inside the argument.
void HexFromFile(CWinOxetDoc& doc)
{
    doc.m_parameters.m_nSource = 2;
    doc.m_parameters.m_strPipeFile = "my hex.txt";
    doc.m_parameters.m_strPipePacketType = "ETHERNET";
}

// Hex source 1 passes the typed string as a bare operand, and the packet type stays at its default
// "IP".
void HexFromString(CWinOxetDoc& doc)
{
    doc.m_parameters.m_nSource = 2;
    doc.m_parameters.m_nHexSource = 1;
    doc.m_parameters.m_strHexString = "4500";
}

// Turns every optional output flag away from its default. The expected row shows one single-letter
// option for each flag and no "-N".
void AllFlags(CWinOxetDoc& doc)
{
    doc.m_parameters.m_nSource = 1;
    doc.m_output.m_bSuppressHeaders = TRUE;
    doc.m_output.m_bTranslateNames = TRUE;
    doc.m_output.m_nTimeMode = 1;
    doc.m_output.m_nMode = 0;
    doc.m_output.m_nWidth = 0;
    doc.m_output.m_nUndecodedForm = 1;
    doc.m_output.m_nPipeOrder = 1;
}

// Mode 2 adds "-r" while "-N" stays.
void RawMode(CWinOxetDoc& doc)
{
    doc.m_parameters.m_nSource = 1;
    doc.m_output.m_nMode = 2;
}

// Quotes and an embedded "-x" stay inside the one "-s" argument. Options are joined to their text,
// so nothing is escaped.
void Expressions(CWinOxetDoc& doc)
{
    doc.m_parameters.m_nSource = 1;
    doc.m_outputto.m_strMatchExpression = "say \"hi\" -x";
    doc.m_outputto.m_strNotMatchExpression = "^ARP";
}

// An operand that starts with '-' is preceded by "--", so the engine reads it as an operand.
void OperandLikeAnOption(CWinOxetDoc& doc)
{
    doc.m_parameters.m_nSource = 1;
    doc.m_parameters.m_strAnalysisFile = "-o evil.lis";
}

// A user name with an empty password still gives both slashes, "rtr1/ops/". The buffer count 9999
// goes through unchanged. Text output adds "-o" and the file as two arguments, and with recording
// off no trailing file appears.
void LiveToAFile(CWinOxetDoc& doc)
{
    doc.m_parameters.m_strNodeName = "rtr1";
    doc.m_parameters.m_strUserName = "ops";
    doc.m_outputto.m_nTextOutput = 1;
    doc.m_outputto.m_strOutputFile = "out put.lis";
    doc.m_outputto.m_bRecordTraceData = FALSE;
    doc.m_buffers.m_nMaxBuffers = 9999;
    doc.m_tracepoints.m_aRouter[0].m_aIncluded.Add(MakeTracepoint("IP", "*", {}));
}

TEST_F(SettingsTest, EachSourceAndOptionBecomesItsOwnArguments)
{
    const SourceCase cases[] = {
        {"analysis file", Analysis, {"oxet", "-a", "-N", "run 1.dat"}},
        {"hex from a file", HexFromFile, {"oxet", "-P", "-TETHERNET", "-N", "-Imy hex.txt"}},
        {"hex from a string", HexFromString, {"oxet", "-P", "-TIP", "-N", "4500"}},
        {"every flag", AllFlags, {"oxet", "-a", "-H", "-t", "-R", "-v", "-z", "-B", "oxet.dat"}},
        {"raw mode", RawMode, {"oxet", "-a", "-r", "-N", "oxet.dat"}},
        {"expressions", Expressions, {"oxet", "-a", "-N", "-ssay \"hi\" -x", "-x^ARP", "oxet.dat"}},
        {"operand that looks like an option", OperandLikeAnOption, {"oxet", "-a", "-N", "--", "-o evil.lis"}},
        {"live to a file with an empty password",
         LiveToAFile,
         {"oxet", "-l", "-b1569", "-c1500", "-m9999", "-o", "out put.lis", "-N", "rtr1/ops/:IP *"}},
    };
    // Each row builds its own document, so no row sees settings left by another. The row name is
    // streamed so a failure shows which row failed.
    for (const SourceCase& entry : cases)
    {
        CWinOxetDoc fresh;
        entry.set(fresh);
        Arguments args;
        fresh.BuildArguments(args);
        EXPECT_EQ(entry.expected, args) << entry.name;
    }
}

// The password is only written after a user name. Index 6 is the tracepoint argument in the live
// layout from the worked example.
TEST_F(SettingsTest, TheUserNameWithoutItsPasswordIsLeftOutWhenEmpty)
{
    doc.m_parameters.m_strNodeName = "rtr1";
    doc.m_parameters.m_strPassword = "secret"; // dropped: no user name
    Include({MakeTracepoint("IP", "*", {})});
    EXPECT_EQ("rtr1:IP *", Built()[6]);
    doc.m_parameters.m_strUserName = "ops";
    doc.m_parameters.m_strPassword = "";
    EXPECT_EQ("rtr1/ops/:IP *", Built()[6]);
}

// The "-f" text has one slot per included tracepoint, and the slots are joined by ", ". Each '#'
// filter is written without its '#' and followed by a blank, and unmarked filters are dropped. A,
// B, C and D give the slots "", "F1 F3 ", "F4 " and "", which join to ", F1 F3 , F4 , ".
TEST_F(SettingsTest, FiltersStayAlignedWithTheirTracepoints)
{
    doc.m_parameters.m_strNodeName = "n";
    doc.m_outputto.m_bRecordTraceData = FALSE;
    Include({MakeTracepoint("A", "1", {}), MakeTracepoint("B", "2", {"#F1", "F2", "#F3"}),
             MakeTracepoint("C", "3", {"#F4"}), MakeTracepoint("D", "4", {"F5"})});
    EXPECT_EQ((Arguments{"oxet", "-l", "-b1569", "-c1500", "-m5", "-N", "-f, F1 F3 , F4 , ",
                         "n:A 1, B 2, C 3, D 4"}),
              Built());
    CString line;
    doc.BuildCommandLine(line);
    // The display text quotes both the filter text after "-f" and the tracepoint list after the
    // colon, because both contain blanks.
    EXPECT_EQ("oxet -l -b1569 -c1500 -m5 -N  -f\", F1 F3 , F4 , \" n:\"A 1, B 2, C 3, D 4\"",
              std::string(line));

    // Without an included filter there is no filter option at all.
    doc.m_tracepoints.m_aRouter[0].m_aIncluded.DeleteAll();
    // The only filter here is unmarked, so no tracepoint has a marked filter.
    Include({MakeTracepoint("A", "1", {"F1"})});
    EXPECT_EQ((Arguments{"oxet", "-l", "-b1569", "-c1500", "-m5", "-N", "n:A 1"}), Built());
}

// m_nRouterType selects m_aRouter[0] only when it is 0; any other value uses m_aRouter[1]. With 7,
// A from the first list is ignored and W is written.
TEST_F(SettingsTest, TheRouterTypeInUseGivesTheTracepoints)
{
    doc.m_parameters.m_strNodeName = "n";
    doc.m_outputto.m_bRecordTraceData = FALSE;
    Include({MakeTracepoint("A", "1", {})});
    doc.m_tracepoints.m_aRouter[1].m_aIncluded.Add(MakeTracepoint("W", "*", {}));
    doc.m_tracepoints.m_nRouterType = 7; // any type but 0 is the second
    EXPECT_EQ("n:W *", Built().back());
}

// The copy constructor duplicates the tracepoints themselves, so changing the copy's instance or
// filter leaves the document's entry as "1" and "#F". Assigning an object to itself must keep its
// contents, so a clear-then-copy assignment would need a self check.
TEST_F(SettingsTest, CopiesAreIndependentAndSelfAssignmentKeepsARecord)
{
    Include({MakeTracepoint("A", "1", {"#F"})});
    CTracepointsSettings copy(doc.m_tracepoints);
    copy.m_aRouter[0].m_aIncluded.GetTracePoint(0)->m_strInstance = "9";
    copy.m_aRouter[0].m_aIncluded.GetTracePoint(0)->GetFilters()[0] = "F";
    EXPECT_EQ("1", std::string(doc.m_tracepoints.m_aRouter[0].m_aIncluded.GetTracePoint(0)->m_strInstance));
    EXPECT_EQ("#F",
              std::string(doc.m_tracepoints.m_aRouter[0].m_aIncluded.GetTracePoint(0)->GetFilters()[0]));

    CTracepointsSettings& self = copy;
    copy = self;
    EXPECT_EQ(1, copy.m_aRouter[0].m_aIncluded.GetSize());
    CParametersSettings parameters = doc.m_parameters;
    CParametersSettings& sameParameters = parameters;
    parameters = sameParameters;
    EXPECT_EQ(doc.m_parameters.m_astrPipePacketTypes.GetSize(), parameters.m_astrPipePacketTypes.GetSize());
}

// Only the source in use is checked. Source 0 checks no file, and source 2 checks the pipe file
// only when the hex comes from a file (m_nHexSource 0). The failure message names the path as it
// was given.
TEST(TraceSettingsChecks, InputFilesAndOutputDirectoriesAreChecked)
{
    // The file under the temporary directory gives one path that exists and one that sits below a
    // regular file.
    testkit::TemporaryDirectory directory("winoxet-checks");
    testkit::WriteFileBytes(directory / "in.dat", "x");
    const std::string missing = directory / "missing";
    // Recorded before any check, so the final comparison catches a check that changes the working
    // directory and does not change it back.
    const std::string start = std::filesystem::current_path().string();

    CParametersSettings parameters;
    CString msg;
    parameters.m_nSource = 1;
    parameters.m_strAnalysisFile = (directory / "in.dat").c_str();
    EXPECT_TRUE(parameters.CheckInputFiles(msg));
    parameters.m_strAnalysisFile = (missing + "/x.dat").c_str();
    EXPECT_FALSE(parameters.CheckInputFiles(msg));
    EXPECT_EQ("The input trace analysis file (" + missing + "/x.dat) could not be opened.", std::string(msg));
    parameters.m_nSource = 2;
    parameters.m_strPipeFile = "no-such-hex.txt";
    EXPECT_FALSE(parameters.CheckInputFiles(msg));
    EXPECT_EQ("The input pipe data file (no-such-hex.txt) could not be opened.", std::string(msg));
    parameters.m_nHexSource = 1; // a typed string needs no file
    EXPECT_TRUE(parameters.CheckInputFiles(msg));
    parameters.m_nSource = 0;
    EXPECT_TRUE(parameters.CheckInputFiles(msg));

    COutputtoSettings outputto;
    // A bare file name has no directory part, so the current directory is accepted.
    EXPECT_TRUE(outputto.CheckOutputPaths(msg)); // bare names go to the current directory
    outputto.m_nTextOutput = 1;
    outputto.m_strOutputFile = (missing + "/out.lis").c_str();
    outputto.m_strTraceDataFile = (missing + "/trace.dat").c_str();
    // Both output paths are bad here, but the text file is checked first, so its directory (with a
    // trailing slash) is the one reported.
    EXPECT_FALSE(outputto.CheckOutputPaths(msg));
    EXPECT_EQ("The output text file path (" + missing + "/) could not be accessed.", std::string(msg));
    outputto.m_nTextOutput = 0;
    // With text output off, only the trace data file is checked.
    EXPECT_FALSE(outputto.CheckOutputPaths(msg));
    EXPECT_EQ("The output analysis file path (" + missing + "/) could not be accessed.", std::string(msg));
    outputto.m_strTraceDataFile = (directory / "trace.dat").c_str();
    EXPECT_TRUE(outputto.CheckOutputPaths(msg));
    // The directory part ends in a regular file, so the path cannot be accessed.
    outputto.m_strTraceDataFile = (directory / "in.dat/trace.dat").c_str(); // a file is no directory
    EXPECT_FALSE(outputto.CheckOutputPaths(msg));
    // With recording off, the trace data file is not checked, so the bad path passes.
    outputto.m_bRecordTraceData = FALSE;
    EXPECT_TRUE(outputto.CheckOutputPaths(msg));

    // The check leaves the current directory where it was.
    EXPECT_EQ(start, std::filesystem::current_path().string());
}
} // namespace
