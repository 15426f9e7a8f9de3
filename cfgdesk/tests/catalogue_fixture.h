// A fixture for the catalogue's dialogs and import: a temporary installation
// with the catalogue database in a SQLite file behind a data source of its
// own odbc.ini, the host's stub plug-ins loaded into the application's list,
// and helpers for stub documents, table rows and the dialogs that follow one
// another during an import.
#pragma once

#include "cfgdesk/cataloguedatabase.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/hostregistry.h"
#include "platform/ui/uidriver.h"
#include "testing/files.h"
#include "testing/gui_fixture.h"
#include "testing/temporary_install.h"

#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern CCfgdeskApp theApp;

// Makes the ODBC installer forget what it read of odbc.ini (it keeps it for
// the life of the process, whatever file ODBCINI names).
void ForgetOdbcIni();

namespace testkit
{
// The fields of a stub document file beyond its configuration name.
struct StubDocument
{
    std::string config;
    std::string router;
    std::string hardware = "Stub Router";
    std::string version = "1.0";
    std::string licence = "Standard";
};

class CatalogueFixture : public GuiTest
{
protected:
    TemporaryInstall install;
    ScopedEnvironment odbcIni{"ODBCINI", install.Path("var/odbc.ini").c_str()};
    ScopedEnvironment stubData{"ROUTERCONFIG_STUB_DATA_DIR", install.Path("stubdata").c_str()};

    // The plug-ins: the sibling slot and the Wendle slot (stub variants).
    void LoadPlugins(const char* halvorn = "stub_halvorn", const char* wendle = "stub_second")
    {
        static char name[] = "cfgdesk";
        static char* argv[] = {name, nullptr};
        AfxWinInit(1, argv);
        const char kHalvornKey[] = "SOFTWARE\\Quellmark\\Orrindel Halvorn Configurator\\CurrentVersion";
        const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
        TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath", install.DataDirectory());
        TemporaryInstall::SetMachineString(kWendleKey, "Version", "2.2");
        TemporaryInstall::SetMachineString(kHalvornKey, "ImageName", Stub(halvorn));
        TemporaryInstall::SetMachineString(kWendleKey, "ImageName", Stub(wendle));
        theApp.m_routerDLLs.UnloadRouterDLLs();
        theApp.m_routerDLLs.LoadRouterDLLs();
    }

    // The catalogue: the shipped empty database as browser.mdb, connected
    // as the application's connection.
    void OpenCatalogue()
    {
        ForgetOdbcIni();
        RemoveTree(install.Path("var/odbc.ini"));
        WriteFileBytes(install.DataPath("nbrowser.mdb"), ReadFileBytes(EMPTY_CATALOGUE));
        BOOL bUpgraded = FALSE;
        ASSERT_TRUE(cfgdesk::OpenCatalogueDatabase(theApp.m_pDbConnection, bUpgraded, FALSE));
    }

    void TearDown() override
    {
        if (theApp.m_pDbConnection != nullptr)
        {
            theApp.m_pDbConnection->Disconnect();
            delete theApp.m_pDbConnection;
            theApp.m_pDbConnection = nullptr;
        }
        theApp.m_routerDLLs.UnloadRouterDLLs();
    }

    static std::string Stub(const char* name) { return std::string(STUB_PLUGIN_DIR) + "/" + name + ".so"; }

    // Writes a stub document file; returns its path.
    static std::string WriteDocument(const std::string& path, const StubDocument& document)
    {
        WriteFileBytes(path, document.config + "\nRouter=" + document.router +
                                 "\nHardware=" + document.hardware + "\nVersion=" + document.version +
                                 "\nLicence=" + document.licence + "\n");
        return path;
    }

    // The rows of a statement on the application's connection.
    static std::vector<std::vector<std::string>> Query(const char* sql)
    {
        std::vector<std::vector<std::string>> rows;
        cfgdesk::CDbStatement statement(theApp.m_pDbConnection);
        if (statement.Execute(sql) != 0)
            return rows;
        while (const CStringArray* pRow = statement.Fetch())
        {
            std::vector<std::string> row;
            for (INT_PTR i = 0; i < pRow->GetSize(); ++i)
                row.emplace_back(static_cast<LPCTSTR>(pRow->GetAt(i)));
            rows.push_back(row);
        }
        return rows;
    }

    static void InsertRow(const std::string& router, const std::string& config, const std::string& hardware,
                          const std::string& file, const std::string& version = "1.0",
                          const std::string& licence = "Standard")
    {
        cfgdesk::CDbStatement statement(theApp.m_pDbConnection);
        ASSERT_EQ(
            statement.Execute("insert into Browser (RouterName, ConfigName, HWType, SWVer, SWLic, HWAddr, "
                              "IPAddr, ModDate, FileName) values (?, ?, ?, ?, ?, '', '', '', ?)",
                              {router.c_str(), config.c_str(), hardware.c_str(), version.c_str(),
                               licence.c_str(), file.c_str()}),
            0);
    }

    // Runs code that opens modal dialogs one after another: each script
    // takes the next dialog that opens (a dialog with no script left is
    // cancelled). Returns the number of dialogs seen.
    static int RunDialogs(const std::function<void()>& code, std::deque<std::function<void(CWnd&)>> scripts)
    {
        int seen = 0;
        HWND hLast = nullptr;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout,
                         [&]
                         {
                             CWnd* pWindow = ui::driver::ActiveModalWindow();
                             if (pWindow == nullptr || pWindow->m_hWnd == hLast)
                                 return;
                             hLast = pWindow->m_hWnd;
                             ++seen;
                             if (!scripts.empty())
                             {
                                 std::function<void(CWnd&)> script = scripts.front();
                                 scripts.pop_front();
                                 script(*pWindow);
                             }
                             if (pWindow->ContinueModal())
                                 pWindow->EndModalLoop(IDCANCEL);
                         });
        timer.start();
        code();
        return seen;
    }
};
} // namespace testkit
