// Opening the catalogue in its list view: the document and view of a
// 10,000-row table Browser are made in the host's main frame (rows read
// through the SQLite3 ODBC driver, an item made for each, the list sorted by
// router name), next to the sqlite3 program printing the same rows from the
// same file. Prints the best of five runs of each and their ratio.
#include "cfgdesk/cataloguedatabase.h"
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/mainfrm.h"
#include "cfgdesk/resource.h"
#include "platform/ui/uidriver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

CCfgdeskApp theApp;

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
        // Routers in an order of their own, so that the sort has work to do.
        CString router;
        router.Format("router-%04d", (i * 7919) % (kRows / 3));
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

// Opens the catalogue document with its view; the number of items, or -1.
long OpenCatalogue(CMultiDocTemplate& catalogueTemplate)
{
    CDocument* pDoc = catalogueTemplate.OpenDocumentFile(NULL);
    auto* pCatalogue = dynamic_cast<CUip_cfgdeskDoc*>(pDoc);
    CUip_cfgdeskView* pView = pCatalogue != NULL ? pCatalogue->GetCatalogueView() : NULL;
    return pView != NULL ? pView->GetItemCount() : -1;
}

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
    const fs::path directory =
        fs::temp_directory_path() / ("catalogueview-bench-" + std::to_string(getpid()));
    fs::create_directories(directory);
    setenv("ODBCINI", (directory / "odbc.ini").c_str(), 1);
    setenv("ROUTERCONFIG_REGISTRY", (directory / "registry").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string file = (directory / "browser.mdb").string();
    fs::copy_file(EMPTY_CATALOGUE, file);
    // The view keeps its layout file in the install directory.
    HKEY hKey = NULL;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, cfgdesk::kHostKey, 0, NULL, 0, KEY_SET_VALUE, NULL, &hKey, NULL) ==
        ERROR_SUCCESS)
    {
        std::string installPath = directory.string();
        RegSetValueEx(hKey, "InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(installPath.c_str()),
                      static_cast<DWORD>(installPath.size() + 1));
        RegCloseKey(hKey);
    }

    static char name[] = "catalogueview_bench";
    static char* argv[] = {name, nullptr};
    ui::driver::EnsureApplication();
    AfxWinInit(1, argv);

    int status = 1;
    auto* pConnection = new cfgdesk::CDbConnection;
    if (pConnection->CreateDataSource(cfgdesk::kCatalogueDataSource, file.c_str()) != 0 ||
        pConnection->Connect(cfgdesk::kCatalogueDataSource) != 0 || !FillCatalogue(*pConnection))
        std::fprintf(stderr, "catalogueview_bench: cannot build the catalogue %s\n", file.c_str());
    else
    {
        theApp.m_pDbConnection = pConnection;
        auto* pTemplate =
            new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CUip_cfgdeskDoc),
                                  RUNTIME_CLASS(CBrowserMDIChildWnd), RUNTIME_CLASS(CUip_cfgdeskView));
        theApp.m_pCatalogueTemplate = pTemplate;
        theApp.AddDocTemplate(pTemplate);
        auto* pFrame = new CMainFrame;
        if (!pFrame->LoadFrame(IDR_MAINFRAME))
            std::fprintf(stderr, "catalogueview_bench: the main frame cannot be made\n");
        else
        {
            theApp.m_pMainWnd = pFrame;
            AfxSetMainWnd(pFrame);
            double best = 1e300;
            double bestSqlite = 1e300;
            bool ok = true;
            for (int run = 0; run < kRepetitions && ok; ++run)
            {
                Clock::time_point start = Clock::now();
                ok = OpenCatalogue(*pTemplate) == kRows;
                best = std::min(best, Milliseconds(Clock::now() - start));
                theApp.CloseAllDocuments(FALSE);
                ui::driver::ProcessEvents();
                start = Clock::now();
                ok = ok && RunSqlite(file);
                bestSqlite = std::min(bestSqlite, Milliseconds(Clock::now() - start));
            }
            if (!ok)
                std::fprintf(stderr,
                             "catalogueview_bench: a run failed (is the sqlite3 program installed?)\n");
            else
            {
                std::printf("%d rows opened in the catalogue view:  %8.1f ms\n", kRows, best);
                std::printf("%d rows printed by sqlite3:            %8.1f ms\n", kRows, bestSqlite);
                std::printf("ratio (catalogue view / sqlite3):      %8.2f\n", best / bestSqlite);
                status = 0;
            }
            pFrame->DestroyWindow();
            theApp.m_pMainWnd = NULL;
            AfxSetMainWnd(NULL);
        }
        theApp.m_pDbConnection = nullptr;
    }
    pConnection->Disconnect();
    delete pConnection;
    fs::remove_all(directory);
    return status;
}
