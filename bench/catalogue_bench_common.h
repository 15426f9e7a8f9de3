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

// Inserts nRows rows in one transaction; routerOf names the router of a row.
inline bool FillCatalogue(cfgdesk::CDbConnection& connection, int nRows,
                          const std::function<CString(int)>& routerOf)
{
    if (connection.BeginTransaction() != 0)
        return false;
    cfgdesk::CDbStatement statement(&connection);
    for (int i = 0; i < nRows; ++i)
    {
        CString router = routerOf(i);
        CString config;
        config.Format("configuration %05d", i);
        CString file;
        file.Format("/srv/routerconfig/configurations/%s/rf%06d.wdl", static_cast<LPCTSTR>(router), i);
        int result = statement.Execute(
            "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, HWAddr, IPAddr, "
            "ModDate, FileName, Loadable, Selected) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {router, config, "Model 7", "12.1", "Full", i % 3 == 0 ? 1 : 0, "02-00-00-0A-0B-0C", "10.1.1.1",
             "00408113D21DB201FFFFFFFFFFFF0010", file, 1, i % 3 == 0 ? 1 : 0});
        statement.Close();
        if (result != 0)
            return false;
    }
    return connection.EndTransaction(TRUE) == 0;
}

// Runs "sqlite3 <file> 'select * from Browser'" with its output thrown away;
// true on success.
inline bool RunSqlite(const std::string& file)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = "sqlite3";
    std::string query = "select * from Browser";
    std::vector<char*> arguments = {program.data(), const_cast<char*>(file.c_str()), query.data(), nullptr};
    pid_t child = 0;
    int error = posix_spawnp(&child, "sqlite3", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace catalogue_bench
