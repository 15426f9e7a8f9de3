// Reading the catalogue: 10,000 rows of table Browser fetched through the
// SQLite3 ODBC driver into CBrowserRecords, next to the sqlite3 program
// printing the same rows ("select * from Browser") from the same file. Prints
// the best of five runs of each and their ratio.
#include "cfgdesk/browserrecord.h"
#include "cfgdesk/cataloguedatabase.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr int kRows = 10000;
constexpr int kRepetitions = 5;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

bool FillCatalogue(cfgdesk::CDbConnection& connection)
{
    if (connection.BeginTransaction() != 0)
        return false;
    cfgdesk::CDbStatement statement(&connection);
    for (int i = 0; i < kRows; ++i)
    {
        CString router;
        router.Format("router-%04d", i / 3);
        CString config;
        config.Format("configuration %05d", i);
        CString file;
        file.Format("/srv/routerconfig/configurations/%s/rf%06d.wdl", static_cast<LPCTSTR>(router), i);
        int result = statement.Execute(
            "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, HWAddr, IPAddr, "
            "ModDate, "
            "FileName, Loadable, Selected) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {router, config, "Model 7", "12.1", "Full", i % 3 == 0 ? 1 : 0, "02-00-00-0A-0B-0C", "10.1.1.1",
             "00408113D21DB201FFFFFFFFFFFF0010", file, 1, i % 3 == 0 ? 1 : 0});
        statement.Close();
        if (result != 0)
            return false;
    }
    return connection.EndTransaction(TRUE) == 0;
}

// Fetches every row into records; the number of records, or -1.
long FetchRecords(cfgdesk::CDbConnection& connection)
{
    std::vector<std::unique_ptr<cfgdesk::CBrowserRecord>> records;
    cfgdesk::CDbStatement statement(&connection);
    if (statement.Execute("select * from Browser") != 0)
        return -1;
    while (const CStringArray* pRow = statement.Fetch())
        records.push_back(std::make_unique<cfgdesk::CBrowserRecord>(*pRow));
    return static_cast<long>(records.size());
}

// Runs the sqlite3 program with its output thrown away; true on success.
bool RunSqlite(const std::string& file)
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
} // namespace

int main()
{
    namespace fs = std::filesystem;
    const fs::path directory = fs::temp_directory_path() / ("catalogue-bench-" + std::to_string(getpid()));
    fs::create_directories(directory);
    setenv("ODBCINI", (directory / "odbc.ini").c_str(), 1);
    setenv("ROUTERCONFIG_REGISTRY", (directory / "registry").c_str(), 1);
    const std::string file = (directory / "browser.mdb").string();
    fs::copy_file(EMPTY_CATALOGUE, file);

    int status = 1;
    cfgdesk::CDbConnection connection;
    if (connection.CreateDataSource(cfgdesk::kCatalogueDataSource, file.c_str()) != 0 ||
        connection.Connect(cfgdesk::kCatalogueDataSource) != 0 || !FillCatalogue(connection))
        std::fprintf(stderr, "catalogue_bench: cannot build the catalogue %s\n", file.c_str());
    else
    {
        double best = 1e300;
        double bestSqlite = 1e300;
        bool ok = true;
        for (int run = 0; run < kRepetitions && ok; ++run)
        {
            Clock::time_point start = Clock::now();
            ok = FetchRecords(connection) == kRows;
            best = std::min(best, Milliseconds(Clock::now() - start));
            start = Clock::now();
            ok = ok && RunSqlite(file);
            bestSqlite = std::min(bestSqlite, Milliseconds(Clock::now() - start));
        }
        if (!ok)
            std::fprintf(stderr, "catalogue_bench: a run failed (is the sqlite3 program installed?)\n");
        else
        {
            std::printf("%d rows into CBrowserRecords over ODBC: %8.1f ms\n", kRows, best);
            std::printf("%d rows printed by sqlite3:            %8.1f ms\n", kRows, bestSqlite);
            std::printf("ratio (ODBC records / sqlite3):        %8.2f\n", best / bestSqlite);
            status = 0;
        }
    }
    connection.Disconnect();
    fs::remove_all(directory);
    return status;
}
