// The compiled MIB against the system's snmptranslate (package snmp) over the MIB texts of libsnmp-base.
//
// Each text is compiled as the MIB compiler does it: template.txt followed by the text, with the system's
// texts it imports in front of it, as a user would put them into one file. snmptranslate reads the same
// definitions: the template's modules are written out as module files beside copies of the texts. Every
// node under "iso" must have the same label, identifier, type and enumeration in both; the texts that the
// parser's subset does not accept must fail with their known message and line.
#include "netmgmt/tests/mib_test_support.h"

#include "testing/testing.h"

#include <unistd.h>

#include <map>
#include <regex>
#include <sstream>

namespace
{

const char kSystemMibs[] = "/usr/share/snmp/mibs";

struct NodeInfo
{
    std::string label;
    int type = 0;
    std::string enums; // "a(1), b(2)"
};

using NodeMap = std::map<std::string, NodeInfo>; // by dotted identifier

std::string SnmptranslatePath()
{
    for (const char* candidate : {"/usr/bin/snmptranslate", "/usr/local/bin/snmptranslate"})
        if (::access(candidate, X_OK) == 0)
            return candidate;
    return "";
}

std::string TemplateText()
{
    return testkit::ReadFileBytes(std::string(std::getenv("ROUTERCONFIG_SOURCE_DIR")) +
                                  "/data/mibs/template.txt");
}

// The template's modules in order, with their texts.
std::vector<std::pair<std::string, std::string>> TemplateModules()
{
    static const std::regex header(R"(^([A-Za-z][A-Za-z0-9-]*) DEFINITIONS ::= BEGIN)");
    std::vector<std::pair<std::string, std::string>> modules;
    std::istringstream lines(TemplateText());
    std::string line;
    bool inside = false;
    while (std::getline(lines, line))
    {
        std::smatch match;
        if (!inside && std::regex_search(line, match, header))
        {
            modules.emplace_back(match[1], "");
            inside = true;
        }
        if (inside)
            modules.back().second += line + "\n";
        if (line == "END")
            inside = false;
    }
    return modules;
}

// The type code of snmptranslate's type column.
int TypeCode(const std::string& name)
{
    static const std::map<std::string, int> codes = {
        {"ObjID", MIB_TYPE_OBJID},         {"String", MIB_TYPE_OCTETSTR},
        {"INTEGER", MIB_TYPE_INTEGER},     {"Integer32", MIB_TYPE_INTEGER},
        {"EnumVal", MIB_TYPE_INTEGER},     {"NetAddr", MIB_TYPE_IPADDR},
        {"IpAddr", MIB_TYPE_IPADDR},       {"Counter", MIB_TYPE_COUNTER},
        {"Gauge", MIB_TYPE_GAUGE},         {"Unsigned", MIB_TYPE_GAUGE},
        {"TimeTicks", MIB_TYPE_TIMETICKS}, {"Opaque", MIB_TYPE_OPAQUE},
        {"Null", MIB_TYPE_NULL},           {"Counter64", MIB_TYPE_COUNTER64},
        {"BitString", MIB_TYPE_BITSTRING}, {"NsapAddr", MIB_TYPE_NSAPADDRESS},
        {"UInteger", MIB_TYPE_UINTEGER},
    };
    auto it = codes.find(name);
    return it == codes.end() ? -1 : it->second;
}

// The nodes of snmptranslate's -Tp tree under "iso" (identifiers from the tree's indentation).
NodeMap ParseTree(const std::string& output)
{
    static const std::regex node(R"(\+--(?: (\S{4}) (\S+)\s+)?(\S+)\((\d+)\)\s*$)");
    static const std::regex values(R"(Values: (.*)$)");
    NodeMap nodes;
    std::vector<std::string> path;
    std::string last;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::smatch match;
        std::size_t column = line.find("+--");
        if (column != std::string::npos && std::regex_search(line, match, node))
        {
            std::size_t depth = column / 3;
            path.resize(depth);
            path.push_back(match[4]);
            std::string identifier;
            for (const std::string& subid : path)
                identifier += (identifier.empty() ? "" : ".") + subid;
            NodeInfo& info = nodes[identifier];
            info.label = match[3];
            info.type = match[2].matched ? TypeCode(match[2]) : MIB_TYPE_OTHER;
            last = identifier;
        }
        else if (std::regex_search(line, match, values) && !last.empty())
        {
            nodes[last].enums = match[1];
        }
    }
    return nodes;
}

// The labels of snmptranslate's -Tz list.
std::map<std::string, std::string> ParseList(const std::string& output)
{
    static const std::regex entry(R"re(^"([^"]*)"\s+"([0-9.]+)")re");
    std::map<std::string, std::string> labels;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::smatch match;
        if (std::regex_search(line, match, entry))
            labels[match[2]] = match[1];
    }
    return labels;
}

// Every node below the top-level node, as the maps above hold them.
void CollectNodes(const tree* node, const std::string& prefix, NodeMap& nodes)
{
    for (; node != nullptr; node = node->next_sibling)
    {
        std::string identifier = prefix + (prefix.empty() ? "" : ".") + std::to_string(node->subid);
        NodeInfo& info = nodes[identifier];
        info.label = node->label;
        info.type = node->type;
        for (const enum_list* entry = node->enums; entry != nullptr; entry = entry->next)
            info.enums += (info.enums.empty() ? "" : ", ") + std::string(entry->label) + "(" +
                          std::to_string(entry->value) + ")";
        CollectNodes(node->first_child, identifier, nodes);
    }
}

std::string Describe(const NodeInfo& info)
{
    return info.label + " type " + std::to_string(info.type) + " {" + info.enums + "}";
}

struct SystemText
{
    const char* module;
    std::vector<const char*> imports; // system texts put in front of it, in order
    // Empty when accepted; otherwise the text whose line fails, the line in that text and the message.
    const char* failingModule;
    int failingLine;
    const char* message;
};

const SystemText kSystemTexts[] = {
    {"NET-SNMP-MIB", {}, nullptr, 0, nullptr},
    {"NET-SNMP-TC", {"NET-SNMP-MIB"}, nullptr, 0, nullptr},
    {"UCD-SNMP-MIB", {}, nullptr, 0, nullptr},
    {"LM-SENSORS-MIB", {"UCD-SNMP-MIB"}, nullptr, 0, nullptr},
    {"UCD-DEMO-MIB", {"UCD-SNMP-MIB"}, nullptr, 0, nullptr},
    {"UCD-DISKIO-MIB", {"UCD-SNMP-MIB"}, nullptr, 0, nullptr},
    {"UCD-DLMOD-MIB", {"UCD-SNMP-MIB"}, nullptr, 0, nullptr},
    {"UCD-IPFWACC-MIB", {"UCD-SNMP-MIB"}, nullptr, 0, nullptr},
    // SnmpAdminString comes from a module libsnmp-base does not ship: a size after a plain name.
    {"NET-SNMP-AGENT-MIB", {"NET-SNMP-MIB"}, "NET-SNMP-AGENT-MIB", 364, "Should be ACCESS(()"},
    {"NET-SNMP-EXTEND-MIB",
     {"NET-SNMP-MIB", "NET-SNMP-AGENT-MIB"},
     "NET-SNMP-AGENT-MIB",
     364,
     "Should be ACCESS(()"},
    {"NET-SNMP-VACM-MIB", {"NET-SNMP-MIB"}, "NET-SNMP-VACM-MIB", 75, "Should be ACCESS(()"},
    // Objects of notifications only.
    {"NET-SNMP-EXAMPLES-MIB",
     {"NET-SNMP-MIB"},
     "NET-SNMP-EXAMPLES-MIB",
     240,
     "Bad access type(accessible-for-notify)"},
    {"NET-SNMP-PASS-MIB",
     {"NET-SNMP-MIB", "NET-SNMP-EXAMPLES-MIB"},
     "NET-SNMP-EXAMPLES-MIB",
     240,
     "Bad access type(accessible-for-notify)"},
};

class SnmptranslateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_program = SnmptranslatePath();
        if (m_program.empty() || ::access(kSystemMibs, R_OK) != 0)
            GTEST_SKIP() << "snmptranslate or libsnmp-base is not installed (scripts/setup installs them)";
        for (const auto& [name, text] : TemplateModules())
        {
            testkit::WriteFileBytes(m_mibs / name, text);
            m_templateModules += (m_templateModules.empty() ? "" : ":") + name;
        }
    }

    static std::string SystemTextOf(const std::string& module)
    {
        return testkit::ReadFileBytes(std::string(kSystemMibs) + "/" + module + ".txt");
    }

    std::string Run(const std::string& modules, const char* output)
    {
        testkit::ProgramResult result =
            testkit::RunProgram(m_program, {"-M", m_mibs.Path(), "-m", modules, output});
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        // Nothing but the note of its first run in a fresh home directory.
        std::istringstream lines(result.err);
        std::string line;
        while (std::getline(lines, line))
            EXPECT_EQ(line.rfind("Created directory: ", 0), 0u) << modules << ": " << line;
        return result.out;
    }

    testkit::TemporaryDirectory m_home;
    testkit::ScopedEnvironment m_homeVariable{"HOME", m_home.Path().c_str()};
    testkit::ScopedEnvironment m_configuration{"SNMPCONFPATH", m_home.Path().c_str()};
    testkit::ScopedEnvironment m_persistent{"SNMP_PERSISTENT_DIR", m_home.Path().c_str()};
    testkit::ScopedEnvironment m_mibsVariable{"MIBS", nullptr};
    testkit::ScopedEnvironment m_mibDirsVariable{"MIBDIRS", nullptr};
    testkit::TemporaryDirectory m_mibs;
    std::string m_program;
    std::string m_templateModules;
};

TEST_F(SnmptranslateTest, TheCompiledTextsNameEveryNodeAsSnmptranslateDoes)
{
    const std::string templateText = TemplateText();
    int accepted = 0;
    for (const SystemText& text : kSystemTexts)
    {
        SCOPED_TRACE(text.module);
        // The one text the compiler reads, and the line each system text starts on.
        std::string source = templateText;
        std::map<std::string, int> firstLines;
        std::string modules = m_templateModules;
        std::vector<const char*> parts = text.imports;
        parts.push_back(text.module);
        for (const char* part : parts)
        {
            firstLines[part] = LineCount(source) + 1;
            std::string partText = SystemTextOf(part);
            source += partText;
            if (!partText.empty() && partText.back() != '\n')
                source += '\n';
            testkit::WriteFileBytes(m_mibs / part, partText);
            modules += std::string(":") + part;
        }

        if (text.failingModule != nullptr)
        {
            EXPECT_EQ(ParseError(source),
                      std::string(text.message) + ": On or around line " +
                          std::to_string(firstLines[text.failingModule] + text.failingLine - 1));
            continue;
        }

        // Compiled: parsed, stored and loaded back.
        CMIB compiled;
        {
            ParsedTree parsed(source);
            ASSERT_NE(parsed.Root(), nullptr);
            CMIB writer;
            writer.BuildFromMIB(parsed.Root());
            CMemFile file;
            CArchive store(&file, CArchive::store);
            writer.Serialize(store);
            store.Close();
            file.SeekToBegin();
            CArchive load(&file, CArchive::load);
            compiled.Serialize(load);
        }
        tree* root = compiled.BuildToMIB();
        ASSERT_NE(root, nullptr);
        ASSERT_STREQ(root->label, "iso");
        NodeMap ours;
        CollectNodes(root->first_child, "1", ours);

        NodeMap theirs = ParseTree(Run(modules, "-Tp"));
        theirs.erase("1");
        std::map<std::string, std::string> listed = ParseList(Run(modules, "-Tz"));
        EXPECT_EQ(listed.size(), theirs.size());
        for (const auto& [identifier, label] : listed)
            EXPECT_EQ(theirs[identifier].label, label) << identifier;

        for (const auto& [identifier, info] : theirs)
        {
            auto it = ours.find(identifier);
            if (it == ours.end())
            {
                ADD_FAILURE() << identifier << " " << Describe(info) << " is missing";
                continue;
            }
            EXPECT_EQ(Describe(it->second), Describe(info)) << identifier;
        }
        for (const auto& [identifier, info] : ours)
            EXPECT_TRUE(theirs.count(identifier)) << identifier << " " << Describe(info) << " is extra";
        ++accepted;
    }
    EXPECT_EQ(accepted, 8);
}

} // namespace
