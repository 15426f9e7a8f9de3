// What the catalogue benchmarks share: a table Browser filled with generated
// rows, and the sqlite3 program reading it as the yardstick.
#pragma once

#include "cfgdesk/dbconnection.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace catalogue_bench
{
using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

inline constexpr const char* kInsertStatement =
    "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, HWAddr, IPAddr, "
    "ModDate, FileName, Loadable, Selected) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The values of generated row i.
inline std::vector<cfgdesk::CDbValue> RowValues(int i, const CString& router)
{
    CString config;
    config.Format("configuration %05d", i);
    CString file;
    file.Format("/srv/routerconfig/configurations/%s/rf%06d.wdl", static_cast<LPCTSTR>(router), i);
    return {router,
            config,
            "Model 7",
            "12.1",
            "Full",
            i % 3 == 0 ? 1 : 0,
            "02-00-00-0A-0B-0C",
            "10.1.1.1",
            "00408113D21DB201FFFFFFFFFFFF0010",
            file,
            1,
            i % 3 == 0 ? 1 : 0};
}

// Inserts nRows rows in one transaction with one prepared statement, as the
// catalogue's merge does; routerOf names the router of a row.
inline bool FillCatalogue(cfgdesk::CDbConnection& connection, int nRows,
                          const std::function<CString(int)>& routerOf)
{
    if (connection.BeginTransaction() != 0)
        return false;
    bool ok = true;
    {
        cfgdesk::CDbStatement statement(&connection);
        ok = statement.Prepare(kInsertStatement) == 0;
        for (int i = 0; i < nRows && ok; ++i)
            ok = statement.ExecutePrepared(RowValues(i, routerOf(i))) == 0;
    }
    return connection.EndTransaction(ok ? TRUE : FALSE) == 0 && ok;
}

// Runs a program found on the path with its output thrown away and its input
// from inputFile (none when empty); true when it exits with 0.
inline bool RunProgram(std::vector<std::string> words, const std::string& inputFile = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!inputFile.empty())
        posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    int error = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs "sqlite3 <file> 'select * from Browser'" with its output thrown away;
// true on success.
inline bool RunSqlite(const std::string& file)
{
    return RunProgram({"sqlite3", file, "select * from Browser"});
}
} // namespace catalogue_bench
