// Reading the catalogue: 10,000 rows of table Browser fetched through the
// SQLite3 ODBC driver into CBrowserRecords, next to the sqlite3 program
// printing the same rows ("select * from Browser") from the same file. Prints
// the best of five runs of each and their ratio.
#include "bench/catalogue_bench_common.h"
#include "cfgdesk/browserrecord.h"
#include "cfgdesk/cataloguedatabase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kRows = 10000;
constexpr int kRepetitions = 5;

using catalogue_bench::Clock;
using catalogue_bench::Milliseconds;
using catalogue_bench::RunSqlite;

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
        connection.Connect(cfgdesk::kCatalogueDataSource) != 0 ||
        !catalogue_bench::FillCatalogue(connection, kRows,
                                        [](int i)
                                        {
                                            CString router;
                                            router.Format("router-%04d", i / 3);
                                            return router;
                                        }))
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
