// The set-up script's package lists: what make run installs brings no server
// daemon; the daemons the tests use are installed by the test set-up only,
// without starting or enabling their services.
#include "testing/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{
// Reads scripts/setup under the directory named by ROUTERCONFIG_SOURCE_DIR, or under the current
// directory when that variable is unset.
std::string SetupScript()
{
    const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    return testkit::ReadFileBytes(std::string(source != nullptr ? source : ".") + "/scripts/setup");
}

// The bash arrays "name=( ... )" of the script, by name.
std::map<std::string, std::set<std::string>> PackageLists(const std::string& script)
{
    std::map<std::string, std::set<std::string>> lists;
    std::istringstream lines(script);
    std::string line;
    std::string current;
    while (std::getline(lines, line))
    {
        // An empty name means no array is open, so only a line with "=(" can start one.
        if (current.empty())
        {
            const size_t open = line.find("=(");
            // Any space, tab, '#' or '$' before "=(" means the line is not a plain array
            // assignment at its start, so it is skipped.
            if (open == std::string::npos || line.find_first_of(" \t#$") < open)
                continue;
            current = line.substr(0, open);
            line = line.substr(open + 2);
            // Creates the entry at once, so an empty array such as "x=()" still appears in the
            // map.
            lists[current];
        }
        // Text after '#' is a bash comment and holds no package names.
        const size_t comment = line.find('#');
        std::istringstream words(line.substr(0, comment));
        std::string word;
        while (words >> word)
        {
            // A word ending in ')' closes the array: "cmake)" adds "cmake", a bare ")" adds
            // nothing, and the rest of that line is ignored.
            bool closes = word.back() == ')';
            if (closes)
                word.pop_back();
            if (!word.empty())
                lists[current].insert(word);
            if (closes)
            {
                current.clear();
                break;
            }
        }
    }
    return lists;
}

TEST(SetupScript, RunningTheSystemInstallsNoServerDaemon)
{
    auto lists = PackageLists(SetupScript());
    ASSERT_EQ(lists.count("run_packages"), 1u);
    ASSERT_EQ(lists.count("test_packages"), 1u);
    ASSERT_EQ(lists.count("daemon_packages"), 1u);
    const auto& run = lists["run_packages"];
    const auto& tests = lists["test_packages"];
    EXPECT_TRUE(run.count("qt6-base-dev") == 1 && run.count("cmake") == 1);
    // Packages that start a server when installed.
    for (const char* daemon : {"tftpd-hpa", "snmpd", "atftpd", "tftpd", "snmptrapd", "isc-dhcp-server",
                               "postgresql", "inetutils-inetd", "inetutils-telnetd"})
        EXPECT_EQ(run.count(daemon), 0u) << daemon;
    // Each daemon package must be left out of the run list and be in the test list.
    for (const std::string& daemon : lists["daemon_packages"])
    {
        EXPECT_EQ(run.count(daemon), 0u) << daemon;
        EXPECT_EQ(tests.count(daemon), 1u) << daemon;
    }
    // Pins the exact daemon list, so adding or dropping a daemon package means changing this set
    // too.
    EXPECT_EQ(lists["daemon_packages"],
              (std::set<std::string>{"tftpd-hpa", "snmpd", "postgresql", "inetutils-inetd"}));
}

} // namespace
