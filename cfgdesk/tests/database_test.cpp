// The catalogue database through the real SQLite3 ODBC driver, on data
// sources that the code under test writes into a temporary odbc.ini: the
// statements, the merge of an upgraded database, the data-source set-up and
// the rows read into CBrowserRecord. The statement table runs against a
// PostgreSQL server too when postgres_test.sh provides one.
#include "cfgdesk/browserrecord.h"
#include "cfgdesk/cataloguedatabase.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/odbcheaders.h"
#include "testing/install_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utime.h>
#include <vector>

namespace
{
using cfgdesk::CBrowserRecord;
using cfgdesk::CDbConnection;
using cfgdesk::CDbStatement;
using cfgdesk::CDbValue;
using Rows = std::vector<std::vector<std::string>>;

// Each fixture file is written through this data source rather than the catalogue's own, so making
// a file never alters the catalogue's entry in odbc.ini. MakeCatalogue points it at a new path on
// every call.
const char* const kFixtureDataSource = "Catalogue Test Fixture";

// One row of table Browser as the tests write it.
struct BrowserRow
{
    std::string router;
    std::string config;
    // The three flags default to 0, so a row given only as {"rtr1", "C1"} is written with Current,
    // Loadable and Selected all off.
    int current = 0;
    int loadable = 0;
    int selected = 0;
    std::string modDate = "";
    // Every row that names no file shares this path. The merge expectations compare FileName
    // against it, so changing it changes what they expect.
    std::string file = "/srv/routers/rf.wdl";
};

// The insert of a whole row, as the merge writes it.
const char* const kInsertWholeRow =
    "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, HWAddr, IPAddr, ModDate, "
    "FileName, Loadable, Selected) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The values follow the order of kInsertWholeRow's twelve placeholders. The columns that
// BrowserRow has no field for (hardware type, software version, licence, hardware address and IP
// address) take the same fixed texts in every row.
std::vector<CDbValue> WholeRowValues(const BrowserRow& row)
{
    return {row.router.c_str(),
            row.config.c_str(),
            "Model 7",
            "12.1",
            "Full",
            row.current,
            "02-00-00-0A-0B-0C",
            "10.1.1.1",
            row.modDate.c_str(),
            row.file.c_str(),
            row.loadable,
            row.selected};
}

// Every row of a statement's result, as texts.
Rows Query(CDbConnection& connection, const char* sql, const std::vector<CDbValue>& values = {})
{
    CDbStatement statement(&connection);
    Rows rows;
    // A failing statement returns no rows here, which looks the same as an empty result. Tests
    // that must tell the two apart call ExecuteSql and check its status.
    if (statement.Execute(sql, values) != 0)
        return rows;
    // Fetch gives null after the last row. Each fetched row's cells are copied as texts, so NULL
    // columns arrive as whatever text the row holds for them.
    while (const CStringArray* pRow = statement.Fetch())
    {
        std::vector<std::string> row;
        for (INT_PTR i = 0; i < pRow->GetSize(); ++i)
            row.emplace_back((*pRow)[i]);
        rows.push_back(row);
    }
    return rows;
}

// The returned status is Execute's: 0 on success and -1 on failure, as the statement table checks.
int ExecuteSql(CDbConnection& connection, const char* sql, const std::vector<CDbValue>& values = {})
{
    CDbStatement statement(&connection);
    return statement.Execute(sql, values);
}

// Standard output of a shell command.
std::string Capture(const std::string& command)
{
    std::string output;
    // If the command cannot be started, the result is empty text. The command's exit status is
    // dropped by pclose, so callers compare output only.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t n;
    // Reads in 4096-byte pieces until fread returns 0, appending each piece whole.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

// Wraps text in single quotes for the shell and turns each apostrophe into '\'' (close, escaped
// quote, reopen). For example, O'Brien becomes 'O'\''Brien'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Start-up's catalogue step: the connection it made, or null (and then no
// connection was left behind).
std::unique_ptr<CDbConnection> OpenCatalogue(BOOL& rbUpgraded, BOOL bInteractive = TRUE)
{
    CDbConnection* pConnection = nullptr;
    rbUpgraded = FALSE;
    BOOL bOpened = cfgdesk::OpenCatalogueDatabase(pConnection, rbUpgraded, bInteractive);
    // Opening succeeds exactly when a connection comes back; a failed open must leave no
    // connection behind.
    EXPECT_EQ(bOpened != FALSE, pConnection != nullptr);
    // The unique_ptr owns the connection from here. A null pointer gives an empty unique_ptr,
    // which the tests check as false.
    return std::unique_ptr<CDbConnection>(pConnection);
}

// The statements every driver must run alike: apostrophes stored as they
// are, long paths read whole, flags compared as numbers, NULL read empty, a
// search that matches nothing succeeding, and a failing statement reported.
void RunStatementTable(CDbConnection& connection, testkit::ScriptedPrompter& prompter)
{
    // 13 characters of "/srv/o'brien/" plus 287 letters make 300, so the path both carries an
    // apostrophe and has a fixed length that the sqlite3 check compares.
    const std::string longPath = "/srv/o'brien/" + std::string(287, 'p');
    ASSERT_EQ(longPath.size(), 300u);

    // Emptying the table first makes the two-row counts below hold whatever the catalogue held
    // before, including a server's tables.
    EXPECT_EQ(ExecuteSql(connection, "delete from Browser"), 0);
    BrowserRow first{"O'Brien's router", "Config 'A'", 1, 1, 0, "", longPath};
    EXPECT_EQ(ExecuteSql(connection, kInsertWholeRow, WholeRowValues(first)), 0);
    // The second row leaves out Current, Loadable, Selected and the two spare columns, so they
    // come from the column defaults or stay NULL.
    EXPECT_EQ(
        ExecuteSql(
            connection,
            "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, HWAddr, IPAddr, ModDate, "
            "FileName) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"rtr2", "Config B", "Model 7", "12.1", "Full", "", "", "0", "/srv/rtr2.wdl"}),
        0);

    // The apostrophe sorts before 'B', so "Config 'A'" is row 0. The fourteen columns run in the
    // order MakeCatalogue declares: 5 is Current, 8 ModDate, 9 and 10 the spares, 11 FileName, 12
    // Loadable and 13 Selected.
    Rows rows = Query(connection, "select * from Browser order by ConfigName");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 14u);
    EXPECT_EQ(rows[0][0], "O'Brien's router");
    EXPECT_EQ(rows[0][1], "Config 'A'");
    EXPECT_EQ(rows[0][6], "02-00-00-0A-0B-0C");
    EXPECT_EQ(rows[0][11], longPath);
    // Flags go through FlagFromText rather than being compared as text, so a FLOAT column's text
    // such as 1.0 and an integer's 1 both read as the number.
    EXPECT_EQ(CBrowserRecord::FlagFromText(rows[0][5].c_str()), 1);
    EXPECT_EQ(CBrowserRecord::FlagFromText(rows[0][12].c_str()), 1);
    EXPECT_EQ(CBrowserRecord::FlagFromText(rows[0][13].c_str()), 0);
    // The row after the long path is there, with its defaults and NULLs.
    EXPECT_EQ(rows[1][1], "Config B");
    // Spare1 was never written, so this checks that a NULL column reads as empty text.
    EXPECT_EQ(rows[1][9], "");
    for (int column : {5, 12, 13})
        EXPECT_EQ(CBrowserRecord::FlagFromText(rows[1][column].c_str()), 0) << column;

    {
        CDbStatement statement(&connection);
        // The parameter carries the apostrophes as they are, so the match shows the stored text
        // was not altered.
        ASSERT_EQ(statement.Execute("select * from Browser where ConfigName = ?", {"Config 'A'"}), 0);
        const CStringArray* pRow = statement.Fetch();
        ASSERT_NE(pRow, nullptr);
        // A record built from a fetched row without a version reads it as version 2, so Loadable
        // is taken from column 12.
        CBrowserRecord read(*pRow);
        EXPECT_STREQ(read.m_strRouterName, "O'Brien's router");
        EXPECT_STREQ(read.m_strDataFile, longPath.c_str());
        EXPECT_EQ(read.m_nCurrent, 1);
        EXPECT_EQ(read.m_nLoadable, 1);
        // A null Fetch together with FetchFailed false means the result simply ended; a failed
        // fetch would also give null.
        EXPECT_EQ(statement.Fetch(), nullptr);
        EXPECT_FALSE(statement.FetchFailed());
    }

    // An update or delete that matches no row still returns 0.
    EXPECT_EQ(ExecuteSql(connection, "update Browser set Current = ? where ConfigName = ?",
                         {1, "No such configuration"}),
              0);
    EXPECT_EQ(ExecuteSql(connection, "delete from Browser where ConfigName = ?", {"No such configuration"}),
              0);
    EXPECT_EQ(ExecuteSql(connection, "update Browser set Selected = ? where ConfigName = ?", {1, "Config B"}),
              0);
    // Selected is matched with an integer parameter; the match succeeds only if the driver
    // compares the stored flag with that parameter as a number.
    EXPECT_EQ(Query(connection, "select ConfigName from Browser where Selected = ?", {1}),
              Rows{{"Config B"}});
    EXPECT_EQ(Query(connection, "select ConfigName from Browser where Loadable = ?", {1}),
              Rows{{"Config 'A'"}});
    // No message box has appeared so far, because every statement above succeeded.
    EXPECT_TRUE(prompter.Texts().empty());

    // The failure returns -1 and shows exactly one message through the prompter.
    EXPECT_EQ(ExecuteSql(connection, "select * from NoSuchTable"), -1);
    ASSERT_EQ(prompter.Texts().size(), 1u);
    const std::string box = prompter.Texts()[0];
    // rfind with position 0 is a starts-with test: the box opens with the header, the failing
    // routine and the state.
    EXPECT_EQ(box.rfind("*** DATABASE ERROR ***\nRoutine SQLExecDirect  State ", 0), 0u) << box;
    EXPECT_EQ(box.back(), '\n');
    // The box must be longer than the header and a bare state, so the driver's own text follows
    // them.
    EXPECT_GT(box.size(),
              std::string("*** DATABASE ERROR ***\nRoutine SQLExecDirect  State 42S02\n\n").size());
    // Clearing leaves the prompter empty for the caller's later checks.
    prompter.Clear();
}

class CatalogueTest : public testkit::InstallTest
{
protected:
    // ODBCINI sends the ODBC installer to a file inside the temporary install. TZ is set to UTC so
    // date texts do not depend on the machine. The four paths are the catalogue in use, the
    // waiting upgrade, the backup of the previous catalogue and the file a merge works in.
    CatalogueTest()
        : odbcIni("ODBCINI", install.Path("var/odbc.ini").c_str()), timeZone("TZ", "UTC"),
          catalogue(install.DataPath("browser.mdb")), upgrade(install.DataPath("nbrowser.mdb")),
          previous(install.DataPath("obrowser.mdb")), merging(install.DataPath("mbrowser.mdb"))
    {
        // tzset makes the C library read the TZ value that timeZone has just set; localtime and
        // friends would otherwise keep the zone they read before.
        tzset();
        // The catalogue code looks for its files in the directory named by InstallPath. The
        // expected messages name browser.mdb and nbrowser.mdb in DataDirectory.
        testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath",
                                                    install.DataDirectory());
        // The ODBC installer keeps what it read of "odbc.ini" for the life of
        // the process, whatever file ODBCINI names; any write through it
        // forgets that, so each test starts from its own empty file.
        SQLWritePrivateProfileString("Catalogue Test Start", NULL, NULL, "odbc.ini");
        testkit::RemoveTree(OdbcIni());
    }
    ~CatalogueTest() override { tzset(); }

    // This is the same path the constructor gives ODBCINI, so tests can read back what was
    // written.
    std::string OdbcIni() const { return install.Path("var/odbc.ini"); }

    // The shipped empty catalogue as nbrowser.mdb.
    void PlaceUpgrade() { testkit::WriteFileBytes(upgrade, testkit::ReadFileBytes(EMPTY_CATALOGUE)); }

    // A catalogue file of a schema version with rows; extraColumns adds to
    // table Browser's definition (a constraint, for instance).
    void MakeCatalogue(const std::string& path, int version, const std::vector<BrowserRow>& rows,
                       const std::string& extraColumns = "")
    {
        CDbConnection connection;
        // The fixture data source is written anew for each path, then connected; both must succeed
        // before the schema is made.
        ASSERT_EQ(connection.CreateDataSource(kFixtureDataSource, path.c_str()), 0);
        ASSERT_EQ(connection.Connect(kFixtureDataSource), 0);
        std::string columns =
            "RouterName VARCHAR(80), ConfigName VARCHAR(80), HWType VARCHAR(80), SWVer "
            "VARCHAR(80), SWLic VARCHAR(80), Current INTEGER DEFAULT 0, HWAddr VARCHAR(32), "
            "IPAddr VARCHAR(32), ModDate VARCHAR(32), Spare1 VARCHAR(80), Spare2 VARCHAR(80), "
            "FileName VARCHAR(260)";
        // Version 1 has no Loadable or Selected columns. Every other version adds both as FLOAT
        // with default 0, which is why sqlite3 later prints them as 1.0 and 0.0.
        if (version != 1)
            columns += ", Loadable FLOAT DEFAULT 0, Selected FLOAT DEFAULT 0";
        // extraColumns goes right after the last column inside the parentheses, so it must start
        // with a comma, as ", unique (ConfigName)" does.
        ASSERT_EQ(ExecuteSql(connection, ("create table Browser (" + columns + extraColumns + ")").c_str()),
                  0);
        // The merge reads the schema version from AmbrelDbVer; versions it does not know, such as
        // 7, are refused.
        ASSERT_EQ(ExecuteSql(connection, "create table AmbrelDbVer (Ver INTEGER)"), 0);
        ASSERT_EQ(ExecuteSql(connection, "insert into AmbrelDbVer (Ver) values (?)", {version}), 0);
        for (const BrowserRow& row : rows)
        {
            // A version 1 row has nowhere to keep loadable and selected, so those fields of
            // BrowserRow are ignored here.
            if (version == 1)
            {
                ASSERT_EQ(
                    ExecuteSql(
                        connection,
                        "insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, Current, HWAddr, "
                        "IPAddr, ModDate, FileName) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {row.router.c_str(), row.config.c_str(), "Model 7", "12.1", "Full", row.current,
                         "02-00-00-0A-0B-0C", "10.1.1.1", row.modDate.c_str(), row.file.c_str()}),
                    0);
            }
            else
                ASSERT_EQ(ExecuteSql(connection, kInsertWholeRow, WholeRowValues(row)), 0);
        }
        // Disconnecting finishes the file before tests read its bytes or open it another way.
        ASSERT_EQ(connection.Disconnect(), 0);
    }

    // What the sqlite3 program reads from a file.
    static std::string Sqlite(const std::string& path, const std::string& sql)
    {
        // '|' joins the columns and each row ends its own line. Because stderr is merged into the
        // output, an sqlite3 error shows up in the compared text rather than passing silently.
        return Capture("sqlite3 -separator '|' " + Quoted(path) + " " + Quoted(sql) + " 2>&1");
    }

    testkit::ScopedEnvironment odbcIni;
    testkit::ScopedEnvironment timeZone;
    const std::string catalogue;
    const std::string upgrade;
    const std::string previous;
    const std::string merging;
};

TEST_F(CatalogueTest, StatementsThroughTheSqliteDriver)
{
    // With no catalogue yet, the upgrade becomes the catalogue, so bUpgraded stays false.
    PlaceUpgrade();
    BOOL bUpgraded = FALSE;
    std::unique_ptr<CDbConnection> connection = OpenCatalogue(bUpgraded);
    ASSERT_TRUE(connection);
    EXPECT_FALSE(bUpgraded);
    RunStatementTable(*connection, prompter);

    // The sqlite3 program and isql read what was written.
    EXPECT_EQ(Sqlite(catalogue,
                     "select RouterName, ConfigName, Current, Loadable, Selected, length(FileName) from "
                     "Browser order by ConfigName"),
              "O'Brien's router|Config 'A'|1|1.0|0.0|300\nrtr2|Config B|0|0.0|1.0|13\n");
    // isql -b runs in batch mode with '|' between columns, through the catalogue's data source.
    // This shows that the entry written to odbc.ini works for another ODBC client too.
    EXPECT_EQ(
        Capture("echo \"select RouterName, ConfigName from Browser order by ConfigName\" | isql -b -d'|' " +
                Quoted(cfgdesk::kCatalogueDataSource) + " 2>&1"),
        "O'Brien's router|Config 'A'\nrtr2|Config B\n");
    EXPECT_EQ(connection->Disconnect(), 0);
}

// A team's catalogue on a PostgreSQL server: postgres_test.sh starts the
// server, creates the tables and sets the catalogue's data source to it.
TEST(CatalogueServer, StatementsThroughThePostgresqlDriver)
{
    // Both variables come from postgres_test.sh; without them there is no server to reach.
    if (std::getenv("CATALOGUE_SERVER") == nullptr || std::getenv("ODBCINI") == nullptr)
        GTEST_SKIP() << "runs under postgres_test.sh, which starts a PostgreSQL server";
    testkit::TemporaryInstall install;
    testkit::ScriptedPrompter prompter;
    testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath", install.DataDirectory());
    // An upgrade waiting in the install directory is not merged into a server.
    const std::string upgrade = install.DataPath("nbrowser.mdb");
    testkit::WriteFileBytes(upgrade, testkit::ReadFileBytes(EMPTY_CATALOGUE));
    // The server's odbc.ini is saved so the test can show that opening the catalogue leaves the
    // entry untouched.
    const std::string odbcIni = testkit::ReadFileBytes(std::getenv("ODBCINI"));

    BOOL bUpgraded = FALSE;
    std::unique_ptr<CDbConnection> connection = OpenCatalogue(bUpgraded);
    ASSERT_TRUE(connection);
    EXPECT_EQ(testkit::ReadFileBytes(std::getenv("ODBCINI")), odbcIni);
    // On a server the upgrade stays in place and no local browser.mdb is made.
    EXPECT_TRUE(testkit::FileExists(upgrade));
    EXPECT_FALSE(testkit::FileExists(install.DataPath("browser.mdb")));
    // The server's tables are at schema version 3, as postgres_test.sh creates them.
    EXPECT_EQ(Query(*connection, "select Ver from AmbrelDbVer"), Rows{{"3"}});
    RunStatementTable(*connection, prompter);
    EXPECT_EQ(connection->Disconnect(), 0);
}

TEST_F(CatalogueTest, DataSourcesAreWrittenForTheDriverOfTheSetting)
{
    struct Case
    {
        const char* setting; // nullptr: the default
        std::string expected;
    };
    const std::string file = install.DataDirectory() + "/browser.mdb";
    const Case cases[] = {
        {nullptr, "[Orrindel Router Configurator DB]\nDriver=SQLite3\nDatabase=" + file + "\n\n"},
        {"SQLite", "[Orrindel Router Configurator DB]\nDriver=SQLite\nDatabase=" + file + "\n\n"},
        {"Microsoft Access Driver (*.mdb)",
         "[Orrindel Router Configurator DB]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=" + file + "\n\n"},
    };
    // Each case writes only when its setting is given, and a setting stays for later cases. The
    // default case must therefore come first.
    for (const Case& c : cases)
    {
        // Removing the file makes each expected text the whole of odbc.ini, not an addition to the
        // previous case.
        testkit::RemoveTree(OdbcIni());
        if (c.setting != nullptr)
            testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "CatalogueDriver", c.setting);
        CDbConnection connection;
        // The name as stored, with its backslash.
        EXPECT_EQ(connection.CreateDataSource(cfgdesk::kCatalogueDataSource,
                                              (install.DataDirectory() + "\\browser.mdb").c_str()),
                  0);
        EXPECT_EQ(testkit::ReadFileBytes(OdbcIni()), c.expected) << (c.setting ? c.setting : "default");
    }
    // Writing a data source makes no database file.
    EXPECT_FALSE(testkit::FileExists(catalogue));
}

// The driver manager keeps the driver it found for a data source for the
// life of the process, so a test that changes a data source's driver runs in
// a process of its own (a CTest entry of its own sets CATALOGUE_OWN_PROCESS).
class CatalogueOwnProcessTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        if (std::getenv("CATALOGUE_OWN_PROCESS") == nullptr)
            GTEST_SKIP() << "runs in a process of its own (ctest -R cfgdesk_foreign_data_source_test)";
    }
};

TEST_F(CatalogueOwnProcessTest, ADataSourceOfAnotherDriverIsOnlyConnected)
{
    MakeCatalogue(catalogue, 3, {{"rtr1", "C1"}});
    PlaceUpgrade();
    // A team's server, set up through the ODBC installer as odbcinst does.
    ASSERT_TRUE(SQLWriteDSNToIni(cfgdesk::kCatalogueDataSource, "PostgreSQL ANSI"));
    // Servername is a path in the install where no server listens, so connecting fails without
    // reaching any real host.
    ASSERT_TRUE(SQLWritePrivateProfileString(cfgdesk::kCatalogueDataSource, "Servername",
                                             install.Path("no-server").c_str(), "odbc.ini"));
    const std::string server = testkit::ReadFileBytes(OdbcIni());
    const std::string catalogueBytes = testkit::ReadFileBytes(catalogue);

    // The entry's driver is not one the catalogue code writes, so IsForeignDataSource reports it.
    EXPECT_TRUE(CDbConnection::IsForeignDataSource(cfgdesk::kCatalogueDataSource));
    CDbConnection connection;
    // CreateDataSource still returns 0, but the file check below shows it left the entry exactly
    // as it was.
    EXPECT_EQ(connection.CreateDataSource(cfgdesk::kCatalogueDataSource, catalogue.c_str()), 0);
    EXPECT_EQ(testkit::ReadFileBytes(OdbcIni()), server);

    // No merge; the connection fails only because no server runs there.
    BOOL bUpgraded = FALSE;
    // Opening fails only because there is no server. No merge is tried: the upgrade, the catalogue
    // bytes and the missing backup all stay as they were, and no message is shown.
    EXPECT_FALSE(OpenCatalogue(bUpgraded));
    EXPECT_EQ(testkit::ReadFileBytes(OdbcIni()), server);
    EXPECT_TRUE(testkit::FileExists(upgrade));
    EXPECT_EQ(testkit::ReadFileBytes(catalogue), catalogueBytes);
    EXPECT_FALSE(testkit::FileExists(previous));
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(CatalogueTest, NoCatalogueFileIsNoConnection)
{
    BOOL bUpgraded = FALSE;
    EXPECT_FALSE(OpenCatalogue(bUpgraded));
    // Without a catalogue or an upgrade, opening fails quietly.
    EXPECT_FALSE(testkit::FileExists(catalogue)); // the driver did not make an empty one
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(CatalogueTest, AFirstStartTakesTheUpgradeAsTheCatalogue)
{
    PlaceUpgrade();
    BOOL bUpgraded = FALSE;
    std::unique_ptr<CDbConnection> connection = OpenCatalogue(bUpgraded);
    ASSERT_TRUE(connection);
    EXPECT_FALSE(bUpgraded);
    // The upgrade file is taken as the catalogue itself, so nbrowser.mdb is gone and browser.mdb
    // holds the shipped empty catalogue byte for byte. There was nothing to back up, so
    // obrowser.mdb is not made.
    EXPECT_FALSE(testkit::FileExists(upgrade));
    EXPECT_FALSE(testkit::FileExists(previous));
    EXPECT_EQ(testkit::ReadFileBytes(catalogue), testkit::ReadFileBytes(EMPTY_CATALOGUE));
    EXPECT_EQ(Query(*connection, "select Ver from AmbrelDbVer"), Rows{{"3"}});
    EXPECT_TRUE(Query(*connection, "select * from Browser").empty());
    EXPECT_EQ(testkit::ReadFileBytes(OdbcIni()),
              "[Orrindel Router Configurator DB]\nDriver=SQLite3\nDatabase=" + catalogue + "\n\n");
}

TEST_F(CatalogueTest, MergesEverySchemaVersion)
{
    // Hexadecimal stamps stay as they are (in upper case); ten digits are
    // seconds since 1970.
    const std::string stamp = "00408113D21DB201FFFFFFFFFFFF0010";
    // The expected stored text for a ten-digit decimal ModDate is worked out through
    // CBrowserRecord itself, with no data file to fall back on.
    const std::string stampOf2001 = []
    {
        CBrowserRecord record;
        record.SetModDate("1000000000", nullptr);
        return std::string(record.GetModDateText());
    }();
    // Row "r1" differs from "R1" only in case; under exact name comparison it counts as a router
    // with a single configuration.
    const std::vector<BrowserRow> rows = {
        {"R1", "C1", 1, 1, 0, "00408113d21db201ffffffffffff0010"},
        {"R1", "C2", 0, 0, 1, "1000000000"},
        {"R2", "C3", 0, 1, 0, stamp},
        {"r1", "C5", 0, 0, 0, stamp},
    };
    struct Case
    {
        int version;
        // Loadable and Selected of each row after the merge.
        std::vector<std::pair<int, int>> flags;
    };
    // Tracing version 1: R1 has C1 (Current 1) and C2, so only C1 is selected; R2 and r1 each have
    // one configuration, so both are selected. Versions 2 and 3 keep the flags as written.
    const Case cases[] = {
        // Version 1: current configurations and single configurations of a
        // router (names compared exactly) are selected; nothing is loadable.
        {1, {{0, 1}, {0, 0}, {0, 1}, {0, 1}}},
        {2, {{1, 0}, {0, 1}, {1, 0}, {0, 0}}},
        {3, {{1, 0}, {0, 1}, {1, 0}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        // The three files are removed so every version starts alike.
        for (const std::string& file : {catalogue, upgrade, previous})
            testkit::RemoveTree(file);
        // An old backup is put in place to show that the merge replaces it with the bytes of the
        // catalogue it upgraded.
        testkit::WriteFileBytes(previous, "the previous backup");
        MakeCatalogue(catalogue, c.version, rows);
        const std::string oldBytes = testkit::ReadFileBytes(catalogue);
        PlaceUpgrade();

        BOOL bUpgraded = FALSE;
        std::unique_ptr<CDbConnection> connection = OpenCatalogue(bUpgraded);
        ASSERT_TRUE(connection);
        // Only the version 1 merge reports bUpgraded, although every version is merged into the
        // new schema.
        EXPECT_EQ(bUpgraded, c.version == 1);
        EXPECT_FALSE(testkit::FileExists(upgrade));
        EXPECT_FALSE(testkit::FileExists(merging));
        EXPECT_EQ(testkit::ReadFileBytes(previous), oldBytes);
        EXPECT_TRUE(prompter.Texts().empty());

        std::string expected;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // Loadable and Selected print with ".0" because they are FLOAT. Row 1's decimal stamp
            // becomes stampOf2001, and every other row shows the upper-case stamp, including row
            // 0, which was written in lower case.
            expected += rows[i].router + "|" + rows[i].config + "|" + std::to_string(rows[i].current) + "|" +
                        std::to_string(c.flags[i].first) + ".0|" + std::to_string(c.flags[i].second) + ".0|" +
                        (i == 1 ? stampOf2001 : stamp) + "|" + rows[i].file + "\n";
        }
        EXPECT_EQ(Sqlite(catalogue,
                         "select RouterName, ConfigName, Current, Loadable, Selected, ModDate, FileName "
                         "from Browser order by ConfigName"),
                  expected);
        // After the merge, the catalogue carries the upgrade's schema version whatever version it
        // started from.
        EXPECT_EQ(Sqlite(catalogue, "select Ver from AmbrelDbVer"), "3\n");
        // The connection is on the merged catalogue.
        EXPECT_EQ(Query(*connection, "select count(*) from Browser"), Rows{{"4"}});
        // The data source still names the catalogue path, so the connection works on the merged
        // file.
        EXPECT_EQ(testkit::ReadFileBytes(OdbcIni()).find("Database=" + catalogue + "\n") != std::string::npos,
                  true);
    }
}

TEST_F(CatalogueTest, AnUnknownSchemaVersionIsNotMerged)
{
    MakeCatalogue(catalogue, 7, {{"R1", "C1"}});
    PlaceUpgrade();
    const std::string oldBytes = testkit::ReadFileBytes(catalogue);
    const std::string upgradeBytes = testkit::ReadFileBytes(upgrade);

    BOOL bUpgraded = FALSE;
    // Version 7 is refused before anything is changed: both files keep their bytes and no backup
    // or merge file is left.
    EXPECT_FALSE(OpenCatalogue(bUpgraded));
    EXPECT_EQ(testkit::ReadFileBytes(catalogue), oldBytes);
    EXPECT_EQ(testkit::ReadFileBytes(upgrade), upgradeBytes);
    EXPECT_FALSE(testkit::FileExists(previous));
    EXPECT_FALSE(testkit::FileExists(merging));
    ASSERT_EQ(prompter.Texts().size(), 1u);
    EXPECT_EQ(prompter.Texts()[0],
              "The catalogue database could not be upgraded:\n\nbrowser.mdb has schema version "
              "7, which cannot be merged.\n\nbrowser.mdb and nbrowser.mdb in\n\n\t" +
                  install.DataDirectory() + "\n\nare unchanged.");
    // Not interactive: the same result without a message.
    prompter.Clear();
    // Without interaction, opening fails the same way but shows no message.
    EXPECT_FALSE(OpenCatalogue(bUpgraded, FALSE));
    EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(CatalogueTest, AFailureMidwayLeavesEveryFileAsItWas)
{
    // A newer schema with a unique configuration name meets an old file that
    // holds one twice: the third insert fails.
    MakeCatalogue(upgrade, 3, {}, ", unique (ConfigName)");
    // The upgrade's unique constraint meets C2 twice; the second C2, the third row, fails to
    // insert.
    MakeCatalogue(catalogue, 3, {{"R1", "C1"}, {"R1", "C2"}, {"R2", "C2"}, {"R3", "C4"}});
    testkit::WriteFileBytes(previous, "the previous backup");
    const std::string oldBytes = testkit::ReadFileBytes(catalogue);
    const std::string upgradeBytes = testkit::ReadFileBytes(upgrade);

    BOOL bUpgraded = FALSE;
    CString failure;
    // The merge is called directly, with the data directory, so its failure text can be checked.
    EXPECT_FALSE(cfgdesk::MergeUpgradedDatabase(install.DataDirectory().c_str(), bUpgraded, failure));
    EXPECT_STREQ(failure, "The row of configuration \"C2\" could not be copied into the upgraded database.");
    EXPECT_EQ(testkit::ReadFileBytes(catalogue), oldBytes);
    EXPECT_EQ(testkit::ReadFileBytes(upgrade), upgradeBytes);
    EXPECT_EQ(testkit::ReadFileBytes(previous), "the previous backup");
    EXPECT_FALSE(testkit::FileExists(merging));
    ASSERT_EQ(prompter.Texts().size(), 1u);
    EXPECT_EQ(prompter.Texts()[0].rfind("*** DATABASE ERROR ***\nRoutine SQLExecDirect  State ", 0), 0u);
    // The upgrade still has no rows, so the two rows copied before the failure were not left in
    // nbrowser.mdb.
    EXPECT_EQ(Sqlite(upgrade, "select count(*) from Browser"), "0\n");

    // The catalogue in use still opens as it was once the upgrade is gone.
    testkit::RemoveTree(upgrade);
    std::unique_ptr<CDbConnection> connection = OpenCatalogue(bUpgraded);
    ASSERT_TRUE(connection);
    EXPECT_EQ(Query(*connection, "select count(*) from Browser"), Rows{{"4"}});
}

TEST_F(CatalogueTest, DisconnectWaitsComeFromTheSetting)
{
    PlaceUpgrade();
    // The manual clock starts at a fixed tick. The override makes AfxGetTickCount64 read it, so
    // the elapsed time is exact.
    CAfxManualClock clock(1000000);
    CAfxClockOverride useClock(&clock);
    for (DWORD wait : {0u, 200u})
    {
        // The wait is read from the setting for each connection. Disconnect takes three waits: 600
        // ticks for 200 and none for 0.
        testkit::TemporaryInstall::SetMachineDword(cfgdesk::kHostKey, "DisconnectWait", wait);
        CDbConnection connection;
        ASSERT_EQ(connection.CreateDataSource(cfgdesk::kCatalogueDataSource, upgrade.c_str()), 0);
        ASSERT_EQ(connection.Connect(cfgdesk::kCatalogueDataSource), 0);
        const ULONGLONG before = AfxGetTickCount64();
        EXPECT_EQ(connection.Disconnect(), 0);
        EXPECT_EQ(AfxGetTickCount64() - before, 3 * wait);
    }
}

class BrowserRecordTest : public CatalogueTest
{
protected:
    // Adds the texts in order as the cells of a fetched row.
    static void FillRow(CStringArray& row, std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            row.Add(text);
    }
};

TEST_F(BrowserRecordTest, ColumnsByVersion)
{
    CStringArray row;
    // Fourteen cells in the catalogue's column order; Loadable and Selected are "1.0" as sqlite3
    // gives FLOAT values.
    FillRow(row, {"rtr", "cfg", "Model 7", "12.1", "Full", "1", "0200000A0B0C", "10.1.1.1", "0", "spare",
                  "spare", "/srv/rf.wdl", "1.0", "1.0"});
    struct Case
    {
        int version;
        const char* router;
        int current, loadable, selected;
    };
    // Version 1 does not read Loadable or Selected, so they stay 0. Versions 0 and 4 are unknown
    // and leave the whole record empty.
    const Case cases[] = {
        {1, "rtr", 1, 0, 0}, {2, "rtr", 1, 1, 1}, {3, "rtr", 1, 1, 1}, {0, "", 0, 0, 0}, {4, "", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        CBrowserRecord record(row, c.version);
        EXPECT_STREQ(record.m_strRouterName, c.router) << c.version;
        EXPECT_EQ(record.m_nCurrent, c.current) << c.version;
        EXPECT_EQ(record.m_nLoadable, c.loadable) << c.version;
        EXPECT_EQ(record.m_nSelected, c.selected) << c.version;
        if (*c.router != '\0')
        {
            EXPECT_STREQ(record.m_strConfigName, "cfg");
            EXPECT_STREQ(record.m_strSoftwareLicence, "Full");
            EXPECT_STREQ(record.m_strPreviousHardwareAddress, "0200000A0B0C");
            EXPECT_STREQ(record.m_strPreviousIPAddress, "10.1.1.1");
            EXPECT_STREQ(record.m_strDataFile, "/srv/rf.wdl");
            EXPECT_STREQ(record.GetModDateDisplay(), "1/1/1970");
        }
        else
        {
            EXPECT_EQ(record.GetModTime(), 0u); // 15 October 1582
            EXPECT_STREQ(record.GetModDateDisplay(), "");
        }
    }
    // The row of the database in use reads as version 2; a short row reads
    // what it has.
    EXPECT_EQ(CBrowserRecord(row).m_nSelected, 1);
    CStringArray shortRow;
    FillRow(shortRow, {"rtr", "cfg"});
    // Cells missing from a short row read as empty, so a two-cell row still fills the names.
    CBrowserRecord shortRecord(shortRow, 3);
    EXPECT_STREQ(shortRecord.m_strConfigName, "cfg");
    EXPECT_STREQ(shortRecord.m_strDataFile, "");
}

TEST_F(BrowserRecordTest, ModDateForms)
{
    CAfxManualClock clock(1700000000000LL); // 14 November 2023 22:13:20 UTC
    CAfxClockOverride useClock(&clock);
    const std::string dataFile = install.Path("rf.wdl");
    // utime below sets the data file's modification time, which SetModDate falls back on.
    testkit::WriteFileBytes(dataFile, "x");
    struct utimbuf times = {1234567890, 1234567890}; // 13 February 2009 23:31:30 UTC
    ASSERT_EQ(utime(dataFile.c_str(), &times), 0);

    struct Case
    {
        const char* text;
        bool withFile;
        const char* display;
    };
    // Thirty-two hex digits in either case are kept as given. Ten decimal digits are seconds. Any
    // other text falls back on the data file's time, or on the clock when the file is missing.
    const Case cases[] = {
        {"00408113D21DB201FFFFFFFFFFFF0010", false, "1/1/1970"},
        {"00408113d21db201ffffffffffff0010", false, "1/1/1970"},
        {"", true, "1/1/1970"},
        {"0", true, "1/1/1970"},
        {"1000000000", true, "9/9/2001 1:46:40 AM"},
        {"0001000000", false, "1/12/1970 1:46:40 PM"},
        {"12345678901", true, "2/13/2009 11:31:30 PM"}, // eleven digits: the data file's time
        {"garbage", true, "2/13/2009 11:31:30 PM"},
        {"garbage", false, "11/14/2023 10:13:20 PM"}, // no data file: now
        {"00408113D21DB201FFFFFFFFFFFF001", true, "2/13/2009 11:31:30 PM"},
        {"00408113D21DB201FFFFFFFFFFFF001000", true, "2/13/2009 11:31:30 PM"}, // 17 bytes
    };
    for (const Case& c : cases)
    {
        CBrowserRecord record;
        record.SetModDate(c.text, c.withFile ? dataFile.c_str() : install.Path("missing.wdl").c_str());
        EXPECT_STREQ(record.GetModDateDisplay(), c.display) << c.text;
        // Whatever form the date took, every stored text ends in the same sixteen hex digits.
        EXPECT_EQ(std::string(record.GetModDateText()).substr(16), "FFFFFFFFFFFF0010") << c.text;
    }

    CBrowserRecord lower;
    lower.SetModDate("00408113d21db201ffffffffffff0010", nullptr);
    // The stored text is upper case even when the given text was lower case.
    EXPECT_STREQ(lower.GetModDateText(), "00408113D21DB201FFFFFFFFFFFF0010");
    EXPECT_EQ(lower.GetModTime(), 0x01B21DD213814000ULL);

    CBrowserRecord touched;
    // Touch takes the clock's current time, so it matches the "now" case above.
    touched.Touch();
    EXPECT_STREQ(touched.GetModDateDisplay(), "11/14/2023 10:13:20 PM");
}
} // namespace
