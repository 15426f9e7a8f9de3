// The MIB: compiling the template with each MIB text of libsnmp-base that the compiler accepts, against
// the system's snmptranslate -Tz reading the same modules (both as programs, and the compilation alone in
// this process); compiling generated modules of 2,000, 20,000 and 200,000 nodes against snmptranslate -Tp
// on the same modules, with the growth from 20,000 to 200,000 nodes and each program's peak memory; then
// CMIB::Initialize of the installed qmk.mib and of a generated 5,000-node file, which
// the call-cost report pays on every page. Prints median times and the ratio.
#include "netmgmt/netmgmt.h"
#include "platform/win/registry.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const char kSystemMibs[] = "/usr/share/snmp/mibs";

// The accepted texts, each with the system texts it imports in front of it.
const std::vector<std::vector<std::string>> kAcceptedTexts = {
    {"NET-SNMP-MIB"},
    {"NET-SNMP-MIB", "NET-SNMP-TC"},
    {"UCD-SNMP-MIB"},
    {"UCD-SNMP-MIB", "LM-SENSORS-MIB"},
    {"UCD-SNMP-MIB", "UCD-DEMO-MIB"},
    {"UCD-SNMP-MIB", "UCD-DISKIO-MIB"},
    {"UCD-SNMP-MIB", "UCD-DLMOD-MIB"},
    {"UCD-SNMP-MIB", "UCD-IPFWACC-MIB"},
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

double Milliseconds(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(int repetitions, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i)
        times.push_back(Milliseconds(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The peak resident memory of the last program that RunQuietly ran.
double g_LastResidentBytes = 0;

// Runs a program with its output discarded; whether it exited with status 0.
bool RunQuietly(const std::string& program, const std::vector<std::string>& arguments,
                const fs::path& directory)
{
    std::fflush(stdout);
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0 || ::chdir(directory.c_str()) != 0)
            ::_exit(127);
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    ::wait4(child, &status, 0, &usage);
    g_LastResidentBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Parses, converts and stores in memory, as the compiler does.
void CompileInProcess(const std::string& text)
{
    tree* root = read_mib_text(text);
    CMIB mib;
    mib.BuildFromMIB(root);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    mib.Serialize(ar);
    ar.Close();
    CMIB::DeleteTree(root);
}

// `count` objects in tables of 99 columns, every third column with an enumeration.
std::string GeneratedMib(int count = 5000)
{
    std::ostringstream text;
    text << "GEN-MIB DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM SNMPv2-SMI;\n"
         << "gen OBJECT IDENTIFIER ::= { enterprises 99 }\n";
    int nodes = 1;
    for (int table = 1; nodes < count; ++table)
    {
        text << "genTable" << table << " OBJECT IDENTIFIER ::= { gen " << table << " }\n";
        ++nodes;
        for (int column = 1; column < 100 && nodes < count; ++column, ++nodes)
        {
            text << "gen" << table << "x" << column << " OBJECT-TYPE SYNTAX ";
            if (column % 3 == 0)
                text << "INTEGER { up(1), down(2), testing(3) }";
            else
                text << "Counter32";
            text << " MAX-ACCESS read-only STATUS current DESCRIPTION \"A generated column.\"\n    ::= { "
                    "genTable"
                 << table << " " << column << " }\n";
        }
    }
    text << "END\n";
    return text.str();
}

void Compile(const std::string& text, const fs::path& output)
{
    tree* root = read_mib_text(text);
    CMIB mib;
    mib.BuildFromMIB(root);
    CFile file(output.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    mib.Serialize(ar);
    ar.Close();
    file.Close();
    CMIB::DeleteTree(root);
}

void PointRegistryAt(const fs::path& mib)
{
    HKEY key = NULL;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, SNMP_SETTINGS_KEY, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL);
    std::string value = mib.string();
    RegSetValueEx(key, "MIB", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

} // namespace

int main()
{
    const fs::path source = ROUTERCONFIG_SOURCE_DIR;
    const fs::path work = fs::temp_directory_path() / ("mib_bench." + std::to_string(::getpid()));
    fs::create_directories(work / "mibs");
    setenv("ROUTERCONFIG_REGISTRY", (work / "registry").c_str(), 1);
    setenv("HOME", work.c_str(), 1);
    setenv("SNMPCONFPATH", work.c_str(), 1);
    setenv("SNMP_PERSISTENT_DIR", work.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("MIBS");
    unsetenv("MIBDIRS");
    const int repetitions = 9;

    const std::string templateText = ReadFile(source / "data/mibs/template.txt");
    WriteFile(work / "template.txt", templateText);
    // Each module runs from a "NAME DEFINITIONS ::= BEGIN" line to a line that is exactly "END",
    // and is written to mibs/NAME. Lines outside any module are dropped. The names are collected
    // colon-separated (for example "A:B") for snmptranslate's -m option.
    std::string templateModules;
    {
        static const std::regex header(R"(^([A-Za-z][A-Za-z0-9-]*) DEFINITIONS ::= BEGIN)");
        std::istringstream lines(templateText);
        std::string line;
        std::string name;
        std::string module;
        while (std::getline(lines, line))
        {
            std::smatch match;
            // A header is only taken while no module is open, so a matching line inside a module
            // stays part of that module.
            if (name.empty() && std::regex_search(line, match, header))
                name = match[1];
            if (!name.empty())
                module += line + "\n";
            // Only a bare "END" closes a module. A trailing space or carriage return does not
            // match, and the module keeps growing.
            if (line == "END" && !name.empty())
            {
                WriteFile(work / "mibs" / name, module);
                templateModules += (templateModules.empty() ? "" : ":") + name;
                name.clear();
                module.clear();
            }
        }
    }

    std::printf("Compiling the template with each accepted text of libsnmp-base, median of %d runs\n",
                repetitions);
    std::printf("%-32s %12s %12s %12s %8s\n", "", "in process", "oidbuild", "snmptransl.", "ratio");
    // When either check fails, both comparison loops break at once and only the install hint is
    // printed.
    bool systemTexts = ::access(kSystemMibs, R_OK) == 0 && ::access("/usr/bin/snmptranslate", X_OK) == 0;
    double ourTotal = 0;
    double theirTotal = 0;
    for (const auto& parts : kAcceptedTexts)
    {
        if (!systemTexts)
            break;
        // In each entry the imported texts come first and the accepted text is last, so
        // parts.back() labels the row.
        std::string sourceText;
        // The module list is the template modules plus each part, e.g.
        // "...:UCD-SNMP-MIB:UCD-DISKIO-MIB".
        std::string modules = templateModules;
        for (const std::string& part : parts)
        {
            std::string text = ReadFile(fs::path(kSystemMibs) / (part + ".txt"));
            WriteFile(work / "mibs" / part, text);
            sourceText += text + "\n";
            modules += ":" + part;
        }
        WriteFile(work / "source.txt", sourceText);
        // The in-process time is printed for reference only; it goes into neither total nor ratio.
        double inProcess = Median(repetitions, [&] { CompileInProcess(templateText + sourceText); });
        // The &= keeps the flag across all runs, so one failed run out of nine marks the whole row
        // failed.
        bool compiled = true;
        double program = Median(repetitions,
                                [&] {
                                    compiled &= RunQuietly(OIDBUILD_PROGRAM, {"source.txt", "out.mib"}, work);
                                });
        bool translated = true;
        double theirs =
            Median(repetitions,
                   [&]
                   {
                       translated &= RunQuietly("/usr/bin/snmptranslate",
                                                {"-M", (work / "mibs").string(), "-m", modules, "-Tz"}, work);
                   });
        if (!compiled || !translated)
        {
            // When both programs failed, the row names oidbuild. A failed row adds nothing to the
            // totals.
            std::printf("%-32s %s failed\n", parts.back().c_str(), compiled ? "snmptranslate" : "oidbuild");
            continue;
        }
        ourTotal += program;
        theirTotal += theirs;
        std::printf("%-32s %9.2f ms %9.2f ms %9.2f ms %8.2f\n", parts.back().c_str(), inProcess, program,
                    theirs, program / theirs);
    }
    // theirTotal above zero means at least one row succeeded.
    if (systemTexts && theirTotal > 0)
        std::printf("%-32s %12s %9.2f ms %9.2f ms %8.2f\n", "all", "", ourTotal, theirTotal,
                    ourTotal / theirTotal);
    else
        std::printf("(snmptranslate or libsnmp-base is missing: scripts/setup installs them)\n");
    std::printf("(ratio: oidbuild time / snmptranslate time; below 1 is faster)\n\n");

    // Generated modules: the compiler as a program against snmptranslate -Tp on the same module.
    std::printf("Compiling a generated module (template + GEN-MIB), median of 3 runs\n");
    std::printf("%-10s %12s %12s %8s %8s %12s %12s\n", "nodes", "oidbuild", "snmptransl.", "ratio", "target",
                "oidbuild MB", "snmptr. MB");
    std::vector<double> generatedTimes;
    for (const int nodes : {2000, 20000, 200000})
    {
        if (!systemTexts)
            break;
        const std::string module = GeneratedMib(nodes);
        // The same module is written once as mibs/GEN-MIB for snmptranslate's -M/-m and once as
        // generated.txt for oidbuild.
        WriteFile(work / "mibs" / "GEN-MIB", module);
        WriteFile(work / "generated.txt", module);
        bool compiled = true;
        // The memory columns show the largest peak of the three runs, not a median.
        double ourResident = 0;
        double program =
            Median(3,
                   [&]
                   {
                       compiled &= RunQuietly(OIDBUILD_PROGRAM, {"generated.txt", "out.mib"}, work);
                       // g_LastResidentBytes is read right after each run because the next
                       // RunQuietly overwrites it.
                       ourResident = std::max(ourResident, g_LastResidentBytes);
                   });
        bool translated = true;
        double theirResident = 0;
        double theirs =
            Median(3,
                   [&]
                   {
                       translated &= RunQuietly(
                           "/usr/bin/snmptranslate",
                           {"-M", (work / "mibs").string(), "-m", templateModules + ":GEN-MIB", "-Tp"}, work);
                       theirResident = std::max(theirResident, g_LastResidentBytes);
                   });
        if (!compiled || !translated)
        {
            std::printf("%-10d %s failed\n", nodes, compiled ? "snmptranslate" : "oidbuild");
            continue;
        }
        // Only successful sizes are stored, so the growth line needs all three to have succeeded.
        generatedTimes.push_back(program);
        std::printf("%-10d %9.2f ms %9.2f ms %8.2f %8s %12.1f %12.1f\n", nodes, program, theirs,
                    program / theirs, "<= 1.2", ourResident / 1e6, theirResident / 1e6);
    }
    // 200,000 nodes are ten times 20,000, so 10 means linear growth; 50 ms becoming 520 ms prints
    // 10.40x.
    if (generatedTimes.size() == 3)
        std::printf("growth 20000 -> 200000 nodes: %.2fx the time (10 is linear)\n\n",
                    generatedTimes[2] / generatedTimes[1]);

    // 9 × 11 gives 99 runs.
    std::printf("CMIB::Initialize, median of %d runs\n", repetitions * 11);
    const fs::path installed = COMPILED_MIB;
    const fs::path generated = work / "generated.mib";
    // GeneratedMib's default gives 5,000 nodes: 50 tables, the last with 98 columns, after the
    // template's modules.
    Compile(templateText + GeneratedMib(), generated);
    for (const auto& [title, file] : {std::pair<const char*, fs::path>{"qmk.mib (call-cost MIB)", installed},
                                      std::pair<const char*, fs::path>{"generated, 5,000 nodes", generated}})
    {
        // A missing file, such as an uninstalled qmk.mib, prints its path and is skipped.
        if (!fs::exists(file))
        {
            std::printf("%-32s missing: %s\n", title, file.c_str());
            continue;
        }
        // The file's path is written to the registry before its series of Initialize runs.
        PointRegistryAt(file);
        // Each run builds a fresh CMIB, so every Initialize starts from a new object.
        double time = Median(repetitions * 11,
                             []
                             {
                                 CMIB mib;
                                 mib.Initialize();
                             });
        std::printf("%-32s %9.3f ms (%ju bytes)\n", title, time,
                    static_cast<std::uintmax_t>(fs::file_size(file)));
    }
    // This also removes the registry file that ROUTERCONFIG_REGISTRY points into.
    fs::remove_all(work);
    return 0;
}
