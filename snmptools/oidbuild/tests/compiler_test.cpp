// The MIB compiler: compilation results, output names, the command line, the program itself, and the
// compiled call-cost MIB that the SNMP programs load.
#include "netmgmt/netmgmt.h"
#include "snmptools/oidbuild/compiler.h"
#include "snmptools/oidbuild/commandline.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The mibs folder of the source tree named by the environment variable ROUTERCONFIG_SOURCE_DIR,
// which the tests need set.
std::string MibDirectory()
{
    return std::string(std::getenv("ROUTERCONFIG_SOURCE_DIR")) + "/data/mibs";
}

std::string TemplateText()
{
    // The real template, so each test compiles on the same base as the installed program.
    return testkit::ReadFileBytes(MibDirectory() + "/template.txt");
}

// Counts newline characters, so a text of N lines that ends in a newline gives N. The template
// test adds one to this to find the line of a text appended after it.
int LineCount(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

const char kSmallMib[] = "SMALL-MIB DEFINITIONS ::= BEGIN\n"
                         "IMPORTS enterprises FROM SNMPv2-SMI;\n"
                         "small OBJECT IDENTIFIER ::= { enterprises 99 }\n"
                         "END\n";

// Loads a compiled file into a CMIB without making its tree current.
std::unique_ptr<CMIB> LoadCompiled(const std::string& path)
{
    // The compiled file is read back through CMIB::Serialize with a load archive. The locals are
    // destroyed in reverse order, so the archive closes before the file it reads.
    auto mib = std::make_unique<CMIB>();
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    mib->Serialize(ar);
    return mib;
}

// The labels from the top level down to the node of the identifier ("" when a step is missing).
std::string LabelPath(const CMIB& mib, const std::vector<unsigned long>& identifier)
{
    // Starts at the top-level trees. For each sub-id it scans the current list for a node with
    // that sub-id, appends ".label" and descends into that node's children; for example {1, 3, 6}
    // gives ".iso.org.dod".
    const CObList* list = &mib.m_listTrees;
    std::string path;
    for (unsigned long subid : identifier)
    {
        const CTree* match = nullptr;
        for (POSITION position = list->GetHeadPosition(); position != NULL;)
        {
            const auto* node = static_cast<const CTree*>(list->GetNext(position));
            // The scan does not stop at a match, so if two nodes share a sub-id the last one in
            // the list wins.
            if (node->GetSubID() == subid)
                match = node;
        }
        // A missing step returns "" rather than the partial path, so a check cannot pass on a
        // prefix alone.
        if (match == nullptr)
            return "";
        path += "." + std::string(match->GetLabel());
        list = &match->m_listChildren;
    }
    return path;
}

// Members are built in declaration order: a temporary install, then a work directory, then a scope
// that makes the work directory current. They are destroyed the other way round, so the previous
// directory is restored before the work directory is removed.
class CompilerTest : public ::testing::Test
{
protected:
    CompilerTest() : m_directory(m_work.Path()) {}

    // A path inside the work directory as a std::string, which the tests pass to CompileMib
    // through c_str().
    std::string Path(const char* name) const { return m_work / name; }

    testkit::TemporaryInstall m_install;
    testkit::TemporaryDirectory m_work;
    testkit::ScopedCurrentDirectory m_directory;
};

TEST_F(CompilerTest, CompilesTheSourceBehindTheTemplateOfTheCurrentDirectory)
{
    // template.txt in the current directory is the first place looked at.
    testkit::WriteFileBytes(Path("template.txt"), TemplateText());
    testkit::WriteFileBytes(Path("small.txt"), kSmallMib);

    // ASSERT ends the test on failure, since the checks after it load the output file.
    ASSERT_EQ(CompileMib(Path("small.txt").c_str(), Path("small.mib").c_str()), "Compilation ok");

    std::unique_ptr<CMIB> mib = LoadCompiled(Path("small.mib"));
    // The small module's own node and the standard system group from the template are both in one
    // compiled tree.
    EXPECT_EQ(LabelPath(*mib, {1, 3, 6, 1, 4, 1, 99}), ".iso.org.dod.internet.private.enterprises.small");
    EXPECT_EQ(LabelPath(*mib, {1, 3, 6, 1, 2, 1, 1, 1}), ".iso.org.dod.internet.mgmt.mib-2.system.sysDescr");
    // Nothing is left behind in the current directory.
    EXPECT_FALSE(testkit::FileExists(Path("mib.tmp")));
}

TEST_F(CompilerTest, TakesTheInstalledTemplateWhenTheCurrentDirectoryHasNone)
{
    // Only the installed data directory holds a template here; the work directory has none.
    m_install.WriteDataFile("mibs/template.txt", TemplateText());
    testkit::WriteFileBytes(Path("small.txt"), kSmallMib);

    EXPECT_EQ(CompileMib(Path("small.txt").c_str(), Path("small.mib").c_str()), "Compilation ok");
}

TEST_F(CompilerTest, ReportsWhatFailed)
{
    // Without a template nothing else is looked at.
    EXPECT_EQ(CompileMib(Path("missing.txt").c_str(), Path("out.mib").c_str()),
              "Compilation failed: Failed to open template");

    // With the template present, the missing source is reported with its path and the system's
    // error text. Neither the output nor the temporary file is created.
    testkit::WriteFileBytes(Path("template.txt"), TemplateText());
    EXPECT_EQ(
        CompileMib(Path("missing.txt").c_str(), Path("out.mib").c_str()),
        ("Compilation failed: Failed to open source " + Path("missing.txt") + ": No such file or directory")
            .c_str());
    EXPECT_FALSE(testkit::FileExists(Path("out.mib")));
    EXPECT_FALSE(testkit::FileExists(Path("mib.tmp")));

    // A parser error names the line within the file that holds it.
    testkit::WriteFileBytes(Path("bad.txt"), "\nx OBJECT IDENTIFIER ::= { y }\n");
    std::string expected =
        "Compilation failed: Missing end of oid: On or around line 2 of " + Path("bad.txt");
    EXPECT_EQ(CompileMib(Path("bad.txt").c_str(), Path("out.mib").c_str()), expected.c_str());

    // An error in the template names the template.
    testkit::WriteFileBytes(Path("template.txt"), TemplateText() + "x OBJECT IDENTIFIER ::= { y }\n");
    testkit::WriteFileBytes(Path("small.txt"), kSmallMib);
    // The appended line follows the template's last newline, so with N newlines in the template it
    // is line N + 1, counted within template.txt.
    expected = "Compilation failed: Missing end of oid: On or around line " +
               std::to_string(LineCount(TemplateText()) + 1) + " of template.txt";
    EXPECT_EQ(CompileMib(Path("small.txt").c_str(), Path("out.mib").c_str()), expected.c_str());
    // Restores the good template before the write-failure case.
    testkit::WriteFileBytes(Path("template.txt"), TemplateText());

    testkit::WriteFileBytes(Path("small.txt"), kSmallMib);
    // Parsing succeeds, and only the write into a directory that does not exist fails.
    EXPECT_EQ(CompileMib(Path("small.txt").c_str(), Path("no/such/directory/out.mib").c_str()),
              "Compilation failed: failed to write output");
}

TEST_F(CompilerTest, AFailedCompilationLeavesThePreviousOutput)
{
    testkit::WriteFileBytes(Path("template.txt"), TemplateText());
    testkit::WriteFileBytes(Path("out.mib"), "previous");
    // An OBJECT-TYPE with nothing after it cannot be parsed; the existing out.mib holding
    // "previous" must keep its bytes.
    testkit::WriteFileBytes(Path("bad.txt"), "x OBJECT-TYPE\n");

    EXPECT_NE(CompileMib(Path("bad.txt").c_str(), Path("out.mib").c_str()), "Compilation ok");
    EXPECT_EQ(testkit::ReadFileBytes(Path("out.mib")), "previous");
}

TEST(CompiledFileName, ReplacesOnlyTheExtensionOfTheFileName)
{
    // Only the text after the last dot of the file name is an extension. A dot in a directory is
    // not, an uppercase .TXT becomes lowercase .mib, a name with two dots keeps the first one, and
    // backslashes also count as directory separators.
    const struct
    {
        const char* source;
        const char* output;
    } cases[] = {
        {"/mibs/ROUTER.TXT", "/mibs/ROUTER.mib"},
        {"/my.dir/x.txt", "/my.dir/x.mib"},
        {"/my.dir/readme", "/my.dir/readme.mib"},
        {"/mibs/router.v2.txt", "/mibs/router.v2.mib"},
        {"router", "router.mib"},
        {"C:\\MY.DIR\\X.TXT", "C:\\MY.DIR\\X.mib"},
    };
    // Streaming the source names the failing case in the message.
    for (const auto& test : cases)
        EXPECT_EQ(CompiledFileName(test.source), test.output) << test.source;
}

TEST(OidbuildCommandLine, TwoArgumentsOrOneSplitAtItsFirstBlank)
{
    // Two arguments are taken as they are, blanks included. A single argument is split at its
    // first blank, so "mib.txt out file.mib" gives mib.txt and "out file.mib". One argument with
    // no blank, or three arguments, is Wrong, and none means the dialog. Source and output stay
    // empty for every action but Compile.
    const struct
    {
        std::vector<CString> arguments;
        OidbuildCommandLine::Action action;
        const char* source;
        const char* output;
    } cases[] = {
        {{}, OidbuildCommandLine::ShowDialog, "", ""},
        {{"my mib.txt", "my out.mib"}, OidbuildCommandLine::Compile, "my mib.txt", "my out.mib"},
        {{"mib.txt out file.mib"}, OidbuildCommandLine::Compile, "mib.txt", "out file.mib"},
        {{"mib.txt"}, OidbuildCommandLine::Wrong, "", ""},
        {{"a", "b", "c"}, OidbuildCommandLine::Wrong, "", ""},
        {{"--help"}, OidbuildCommandLine::Help, "", ""},
        {{"--version"}, OidbuildCommandLine::Version, "", ""},
    };
    for (const auto& test : cases)
    {
        OidbuildCommandLine command = ParseOidbuildCommandLine(test.arguments);
        EXPECT_EQ(command.action, test.action);
        EXPECT_EQ(command.strSource, test.source);
        EXPECT_EQ(command.strOutput, test.output);
    }
}

// The program, run as a user runs it.
class OidbuildProgramTest : public CompilerTest
{
protected:
    testkit::ProgramResult Run(const std::vector<std::string>& arguments)
    {
        // Runs the built program as a separate process, with the work directory as its current
        // directory.
        return testkit::RunProgram(OIDBUILD_PROGRAM, arguments, m_work.Path());
    }
};

TEST_F(OidbuildProgramTest, CompilesTheCallCostMibSilently)
{
    // The template comes only from the temporary install, as for an installed program run from
    // elsewhere.
    m_install.WriteDataFile("mibs/template.txt", TemplateText());

    testkit::ProgramResult result = Run({MibDirectory() + "/qmk-tollwise-mib.txt", "out.mib"});

    EXPECT_EQ(result.exitStatus, 0);
    // A successful compile prints nothing on either stream.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // The same bytes as the compiled MIB the build installs.
    EXPECT_EQ(testkit::ReadFileBytes(Path("out.mib")), testkit::ReadFileBytes(OIDBUILD_COMPILED_MIB));
}

// Failures go to standard error with the prefix "oidbuild: " and status 1. The source path is
// reported as it was given, relative to the work directory.
TEST_F(OidbuildProgramTest, ReportsFailuresOnStandardErrorWithStatusOne)
{
    testkit::WriteFileBytes(Path("template.txt"), TemplateText());

    testkit::ProgramResult missing = Run({"missing.txt", "out.mib"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err,
              "oidbuild: Compilation failed: Failed to open source missing.txt: No such file or directory\n");
    EXPECT_EQ(missing.out, "");

    // One argument without a blank is the Wrong action, reported the same way.
    testkit::ProgramResult single = Run({"mib.txt"});
    EXPECT_EQ(single.exitStatus, 1);
    EXPECT_EQ(single.err, "oidbuild: Incorrect number of arguments\n");
}

TEST_F(OidbuildProgramTest, AnswersHelpAndVersion)
{
    testkit::ProgramResult help = Run({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // rfind at position 0 is a starts-with check: help must begin with the usage line.
    EXPECT_EQ(help.out.rfind("usage: oidbuild [SOURCE OUTPUT]\n", 0), 0u);

    testkit::ProgramResult version = Run({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // The name and version are those main passes to AnswerStandardOptions.
    EXPECT_EQ(version.out, "oidbuild 1.0\n");
}

// The compiled call-cost MIB as the SNMP programs load it: the registry value "MIB" names it.
class CompiledMibTest : public ::testing::Test
{
protected:
    CompiledMibTest()
    {
        // The value is set before Initialize so that m_mib loads the compiled file the build
        // installs. m_install, declared first, already exists here.
        testkit::TemporaryInstall::SetMachineString(SNMP_SETTINGS_KEY, "MIB", OIDBUILD_COMPILED_MIB);
        m_mib.Initialize();
    }

    static std::string Resolve(const std::string& name)
    {
        oid subids[MAX_OID_LEN];
        int count = MAX_OID_LEN;
        // parse_name fills at most MAX_OID_LEN sub-ids and sets count to the number used. Any
        // return other than 1 yields "(empty component)", which matches no dotted expectation.
        if (parse_name(name.c_str(), subids, count) != 1)
            return "(empty component)";
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i == 0 ? "" : ".") + std::to_string(subids[i]);
        return text;
    }

    // The label path of an identifier written as the service writes it (".1.3.6...").
    static std::string Name(const std::string& dotted)
    {
        std::vector<oid> subids;
        // Starts after the leading dot and takes each dot-separated number, so ".1.3.6" gives {1,
        // 3, 6}. When no dot remains, the last piece runs to the end of the string.
        for (std::size_t start = 1; start <= dotted.size();)
        {
            std::size_t end = dotted.find('.', start);
            if (end == std::string::npos)
                end = dotted.size();
            subids.push_back(static_cast<oid>(std::stoul(dotted.substr(start, end - start))));
            start = end + 1;
        }
        CString text;
        // find_node writes the label path of the sub-ids into text, looked up in the tree that
        // CMIB::GetTree returns.
        find_node(subids.data(), static_cast<int>(subids.size()), CMIB::GetTree(), text);
        return static_cast<const char*>(text);
    }

    testkit::TemporaryInstall m_install;
    CMIB m_mib;
};

// The label path from iso down to tolwObjects, without a leading dot; the tests prepend "." for
// absolute names.
const char kTollwise[] =
    "iso.org.dod.internet.private.enterprises.quellmark.qmkRouters.orrindel.orrindelMibs."
    "tollwise.tolwObjects";

TEST_F(CompiledMibTest, TheReportsSymbolicGroupPathsNameTheCallCostGroups)
{
    // The report writes the group paths from ".iso" down as the compiled MIB names its nodes.
    EXPECT_EQ(Name(".1.3.6.1.4.1.88801.2.18.20.3.1.1"), std::string(kTollwise) + ".tolwSys");
    EXPECT_EQ(Name(".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1"),
              std::string(kTollwise) + ".tolwPeer.tolwPeerTable.tolwPeerEntry");

    // Name maps numbers to labels and Resolve maps labels to numbers, so both directions of the
    // compiled tree are checked. The trailing instance sub-id 0 passes through unchanged.
    EXPECT_EQ(Resolve("." + std::string(kTollwise) + ".tolwSys.tolwSysBudgetStatus.0"),
              "1.3.6.1.4.1.88801.2.18.20.3.1.1.1.0");
    // The row index 3 is likewise appended after the column's sub-id 1.
    EXPECT_EQ(Resolve("." + std::string(kTollwise) +
                      ".tolwPeer.tolwPeerTable.tolwPeerEntry.tolwPeerBudgetStatus.3"),
              "1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.1.3");
    // Resolve also takes a name that starts at the standard system group rather than at iso.
    EXPECT_EQ(Resolve("system.sysDescr.0"), "1.3.6.1.2.1.1.1.0");
    EXPECT_EQ(Resolve("system.sysUpTime.0"), "1.3.6.1.2.1.1.3.0");
}

TEST_F(CompiledMibTest, EveryObjectOfTheReportResolves)
{
    // Object names without their tolwSys prefix; the loop supplies the group path and the prefix.
    const char* const systemObjects[] = {
        "BudgetStatus",
        "BudgetPeriod",
        "BudgetPeriodUsed",
        "BudgetPeriodUsedPercent",
        "BudgetChargeUnits",
        "BudgetChargeUnitsUsed",
        "BudgetChargeUnitsUsedPercent",
        "BudgetTime",
        "BudgetTimeUsed",
        "BudgetTimeUsedPercent",
        "ThresholdPercentage",
        "ThresholdAlarmAction",
        "BudgetOverdraftUnits",
        "BudgetOverdraftUnitsUsed",
        "BudgetOverdraftTime",
        "BudgetOverdraftTimeUsed",
        "BudgetAlarmStatus",
        "BudgetProfileStatus",
        "CallPolicyAction",
        "OutCallsBlockedByBudget",
        "InCallsBlockedByBudget",
        "OutCallsBlockedByBlocking",
        "InCallsBlockedByBlocking",
        "NoPeerRejects",
        "TotalShortCallsOut",
        "TotalShortCallsIn",
        "TollwiseTime",
        "TotalOutCalls",
        "TotalConnectTimeOut",
        "AverageOutDuration",
        "TotalInCalls",
        "TotalConnectTimeIn",
        "AverageInDuration",
        "IpCallInitiations",
        "IpxCallInitiations",
        "OsiCallInitiations",
        "IvCallInitiations",
        "ApxCallInitiations",
        "CallBackResponseCallInitiations",
        "TriggerRipInitiations",
        "OverallCompressionRatio",
        "OverallDecompressionRatio",
        "TxUtilisation",
        "RxUtilisation",
    };
    // Column names without their tolwPeer prefix, completed the same way for the peer entry.
    const char* const peerObjects[] = {
        "BudgetStatus",
        "BudgetChargeUnits",
        "BudgetChargeUnitsUsed",
        "BudgetChargeUnitsUsedPercent",
        "BudgetTime",
        "BudgetTimeUsed",
        "BudgetTimeUsedPercent",
        "ThresholdPercentage",
        "ThresholdAlarmAction",
        "BudgetOverdraftUnits",
        "BudgetOverdraftUnitsUsed",
        "BudgetOverdraftTime",
        "BudgetOverdraftTimeUsed",
        "BudgetAlarmStatus",
        "BudgetProfileStatus",
        "CallPolicyAction",
        "IMCT",
        "Idle",
        "BlockingAction",
        "CallBackAction",
        "CompressionOptions",
        "MinimumChannels",
        "MaximumChannels",
        "OutCallsBlockedByBudget",
        "InCallsBlockedByBudget",
        "OutCallsBlockedByBlocking",
        "InCallsBlockedByBlocking",
        "LastDisconnectReason",
        "LastCallFailureReason",
        "LastNetworkCauseCode",
        "LastNetworkDiagCode",
        "LastIncomingRejectReason",
        "TotalShortCallsOut",
        "TotalShortCallsIn",
        "TollwiseTime",
        "TotalOutCalls",
        "TotalConnectTimeOut",
        "AverageOutDuration",
        "TotalInCalls",
        "TotalConnectTimeIn",
        "AverageInDuration",
        "TimeSinceLastCall",
        "LastCallInitiationReason",
        "IpCallInitiations",
        "IpxCallInitiations",
        "OsiCallInitiations",
        "IvCallInitiations",
        "ApxCallInitiations",
        "CallBackResponseCallInitiations",
        "TriggerRipInitiations",
        "OverallCompressionRatio",
        "OverallDecompressionRatio",
        "RecentCompressionRatio",
        "RecentDecompressionRatio",
        "TxUtilisation",
        "RxUtilisation",
        "CurrentCallDirection",
        "CurrentCallDuration",
        "CurrentChannels",
        "CurrentCallRawTxBytes",
        "CurrentCallDataTxBytes",
        "CurrentCallRawRxBytes",
        "CurrentCallDataRxBytes",
        "CurrentCallCompressionRatio",
        "CurrentCallDecompressionRatio",
        "CalledName",
        "CalledAddress",
        "CalledSubAddress",
        "CallingName",
        "CallingAddress",
        "CallingSubAddress",
    };
    // The path ends in tolwSys.tolwSys, so appending BudgetStatus gives
    // ...tolwSys.tolwSysBudgetStatus.
    const std::string systemGroup = "." + std::string(kTollwise) + ".tolwSys.tolwSys";
    // Only the numeric prefix of the group is checked, not each object's own sub-id. An unresolved
    // name yields "(empty component)" and fails the starts-with test.
    for (const char* object : systemObjects)
        EXPECT_EQ(Resolve(systemGroup + object + ".0").rfind("1.3.6.1.4.1.88801.2.18.20.3.1.1.", 0), 0u)
            << object;
    // Ends in tolwPeerEntry.tolwPeer, so each column name is completed and then given row index 1.
    const std::string peerEntry =
        "." + std::string(kTollwise) + ".tolwPeer.tolwPeerTable.tolwPeerEntry.tolwPeer";
    for (const char* object : peerObjects)
        EXPECT_EQ(Resolve(peerEntry + object + ".1").rfind("1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.", 0), 0u)
            << object;
}

TEST_F(CompiledMibTest, TheServicesVariableListsNameTheReportsObjects)
{
    // Each numeric identifier must end, in its label path, with the given object. Only the tail is
    // compared, so the long enterprise path is not repeated in every case.
    const struct
    {
        const char* identifier;
        const char* object;
    } cases[] = {
        // The box list: budget state of the router and the number of circuits.
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.1.0", "tolwSysBudgetStatus.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.7.0", "tolwSysBudgetChargeUnitsUsedPercent.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.10.0", "tolwSysBudgetTimeUsedPercent.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.11.0", "tolwSysThresholdPercentage.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.13.0", "tolwSysBudgetOverdraftUnits.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.15.0", "tolwSysBudgetOverdraftTime.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.17.0", "tolwSysBudgetAlarmStatus.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.2.1.0", "tolwPeerNumber.0"},
        // The circuit columns: the same figures per circuit.
        {".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.1", "tolwPeerBudgetStatus"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.4", "tolwPeerBudgetChargeUnitsUsedPercent"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.7", "tolwPeerBudgetTimeUsedPercent"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.8", "tolwPeerThresholdPercentage"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.10", "tolwPeerBudgetOverdraftUnits"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.12", "tolwPeerBudgetOverdraftTime"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.14", "tolwPeerBudgetAlarmStatus"},
        // The reset list: the router's writable budget settings.
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.2.0", "tolwSysBudgetPeriod.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.5.0", "tolwSysBudgetChargeUnits.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.8.0", "tolwSysBudgetTime.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.18.0", "tolwSysBudgetProfileStatus.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.19.0", "tolwSysCallPolicyAction.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.20.0", "tolwSysIMCT.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.30.0", "tolwSysIdle.0"},
        {".1.3.6.1.4.1.88801.2.18.20.3.1.1.49.0", "tolwSysCounterReset.0"},
    };
    for (const auto& test : cases)
    {
        std::string name = Name(test.identifier);
        std::string object = test.object;
        // Guards the substr below: with a shorter name the start position would wrap around and
        // substr would throw, so the case fails here instead.
        ASSERT_GE(name.size(), object.size()) << test.identifier;
        EXPECT_EQ(name.substr(name.size() - object.size()), object) << test.identifier;
    }
}

} // namespace
