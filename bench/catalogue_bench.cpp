// The catalogue against the sqlite3 program, each as a program started
// afresh, as a user meets them: inserting 10,000 rows of table Browser in one
// transaction (one prepared statement executed per row, against sqlite3
// running the same inserts as SQL text), and fetching the 10,000 rows through
// the SQLite3 ODBC driver into CBrowserRecords from a cold start (against
// sqlite3 printing "select * from Browser" from the same file). Prints the
// median of five runs of each, their ratio and its target.
#include "bench/catalogue_bench_common.h"
#include "cfgdesk/browserrecord.h"
#include "cfgdesk/cataloguedatabase.h"

#include <algorithm>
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

CString RouterOf(int i)
{
    CString router;
    router.Format("router-%04d", i / 3);
    return router;
}

// The inserts as the sqlite3 program reads them: the same statement with the
// values written into it, in one transaction.
void WriteInsertScript(const std::string& path)
{
    std::FILE* script = std::fopen(path.c_str(), "w");
    if (script == nullptr)
        std::exit(1);
    std::fputs("begin;\n", script);
    for (int i = 0; i < kRows; ++i)
    {
        std::string values;
        for (const cfgdesk::CDbValue& value : catalogue_bench::RowValues(i, RouterOf(i)))
        {
            values += values.empty() ? "" : ", ";
            if (value.IsNumber())
                values += std::to_string(value.GetNumber());
            else
            {
                values += '\'';
                for (const char c : std::string(value.GetText()))
                    values += c == '\'' ? std::string("''") : std::string(1, c);
                values += '\'';
            }
        }
        std::fprintf(
            script,
            "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, HWAddr, IPAddr, "
            "ModDate, FileName, Loadable, Selected) values (%s);\n",
            values.c_str());
    }
    std::fputs("commit;\n", script);
    std::fclose(script);
}

// This program again, with one option; its time in milliseconds, or -1.
double RunSelf(const char* option)
{
    const Clock::time_point start = Clock::now();
    if (!catalogue_bench::RunProgram({"/proc/self/exe", option}))
        return -1;
    return Milliseconds(Clock::now() - start);
}

double RunSqliteProgram(const std::vector<std::string>& words, const std::string& input = {})
{
    const Clock::time_point start = Clock::now();
    if (!catalogue_bench::RunProgram(words, input))
        return -1;
    return Milliseconds(Clock::now() - start);
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// `--insert` and `--select`: the work of one run, on the data source that the
// parent set up. 0 on success.
int RunChild(const std::string& option)
{
    cfgdesk::CDbConnection connection;
    if (connection.Connect(cfgdesk::kCatalogueDataSource) != 0)
        return 1;
    bool ok = option == "--insert" ? catalogue_bench::FillCatalogue(connection, kRows, RouterOf)
                                   : FetchRecords(connection) == kRows;
    connection.Disconnect();
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2)
        return RunChild(argv[1]);

    namespace fs = std::filesystem;
    const fs::path directory = fs::temp_directory_path() / ("catalogue-bench-" + std::to_string(getpid()));
    fs::create_directories(directory);
    setenv("ODBCINI", (directory / "odbc.ini").c_str(), 1);
    setenv("ROUTERCONFIG_REGISTRY", (directory / "registry").c_str(), 1);
    const std::string file = (directory / "browser.mdb").string();
    const std::string script = (directory / "insert.sql").string();
    fs::copy_file(EMPTY_CATALOGUE, file);
    WriteInsertScript(script);

    int status = 1;
    cfgdesk::CDbConnection connection;
    if (connection.CreateDataSource(cfgdesk::kCatalogueDataSource, file.c_str()) != 0)
        std::fprintf(stderr, "catalogue_bench: cannot set up the data source for %s\n", file.c_str());
    else
    {
        std::vector<double> insert, insertSqlite, select, selectSqlite;
        bool ok = true;
        for (int run = 0; run < kRepetitions && ok; ++run)
        {
            fs::copy_file(EMPTY_CATALOGUE, file, fs::copy_options::overwrite_existing);
            insertSqlite.push_back(RunSqliteProgram({"sqlite3", file}, script));
            fs::copy_file(EMPTY_CATALOGUE, file, fs::copy_options::overwrite_existing);
            insert.push_back(RunSelf("--insert"));
            ok = insert.back() >= 0 && insertSqlite.back() >= 0;
        }
        for (int run = 0; run < kRepetitions && ok; ++run)
        {
            select.push_back(RunSelf("--select"));
            selectSqlite.push_back(RunSqliteProgram({"sqlite3", file, "select * from Browser"}));
            ok = select.back() >= 0 && selectSqlite.back() >= 0;
        }
        if (!ok)
            std::fprintf(stderr, "catalogue_bench: a run failed (is the sqlite3 program installed?)\n");
        else
        {
            const double in = Median(insert), inSqlite = Median(insertSqlite);
            const double out = Median(select), outSqlite = Median(selectSqlite);
            std::printf("%-46s %10s %10s %8s %8s\n", "work (a fresh process each, median of 5)", "catalogue",
                        "sqlite3", "ratio", "target");
            std::printf("%-46s %8.1fms %8.1fms %8.2f %8s\n", "insert 10000 rows in one transaction", in,
                        inSqlite, in / inSqlite, "<= 1");
            std::printf("%-46s %8.1fms %8.1fms %8.2f %8s\n", "select 10000 rows into CBrowserRecords", out,
                        outSqlite, out / outSqlite, "<= 2");
            status = 0;
        }
    }
    connection.Disconnect();
    fs::remove_all(directory);
    return status;
}
