// Importing a directory into the catalogue: a tree of 2,000 stub plug-in
// documents taken in by the catalogue document (each file identified by the
// plug-in, checked against the table, opened, added and saved), next to
// `find DIR -type f | xargs cat` reading the same files. Prints the time of
// the import, the best of five runs of the reading, and their ratio.
#include "cfgdesk/cataloguedatabase.h"
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/mainfrm.h"
#include "cfgdesk/resource.h"
#include "platform/ui/uidriver.h"
#include "platform/win/prompter.h"
#include "testing/files.h"
#include "testing/temporary_install.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

CCfgdeskApp theApp;

namespace
{
constexpr int kDirectories = 20;
constexpr int kFilesPerDirectory = 100;
constexpr int kRepetitions = 5;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void WriteTree(const std::string& root)
{
    for (int d = 0; d < kDirectories; ++d)
        for (int f = 0; f < kFilesPerDirectory; ++f)
        {
            int n = d * kFilesPerDirectory + f;
            std::string text = "Configuration " + std::to_string(n) + "\nRouter=router-" +
                               std::to_string(n / 4) +
                               "\nHardware=Stub Router\nVersion=1.0\nLicence=Standard\nIP=10.0." +
                               std::to_string(n / 250) + "." + std::to_string(n % 250) + "\nMAC=\n";
            testkit::WriteFileBytes(root + "/site" + std::to_string(d) + "/rf" + std::to_string(n) + ".stb",
                                    text);
        }
}

int CountRows()
{
    cfgdesk::CDbStatement statement(theApp.m_pDbConnection);
    const CStringArray* pRow = nullptr;
    if (statement.Execute("select count(*) from Browser") != 0 || (pRow = statement.Fetch()) == nullptr)
        return -1;
    return std::atoi(pRow->GetAt(0));
}
} // namespace

int main()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testkit::TemporaryInstall install;
    testkit::ScopedEnvironment odbcIni("ODBCINI", install.Path("var/odbc.ini").c_str());
    win::ConsolePrompter prompter;
    win::SetPrompter(&prompter);
    ui::driver::EnsureApplication();
    static char name[] = "cfgdesk";
    static char* argv[] = {name, nullptr};
    AfxWinInit(1, argv);

    testkit::TemporaryInstall::SetMachineString(cfgdesk::kHostKey, "InstallPath", install.DataDirectory());
    testkit::TemporaryInstall::SetMachineString(
        "SOFTWARE\\Quellmark\\Orrindel Halvorn Configurator\\CurrentVersion", "ImageName", STUB_PLUGIN);
    // Only the one plug-in: the other family's loads beside a configurator of 2.2 or later.
    testkit::TemporaryInstall::SetMachineString(
        "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion", "Version", "2.1");
    testkit::WriteFileBytes(install.DataPath("nbrowser.mdb"), testkit::ReadFileBytes(EMPTY_CATALOGUE));
    BOOL bUpgraded = FALSE;
    if (!cfgdesk::OpenCatalogueDatabase(theApp.m_pDbConnection, bUpgraded, FALSE))
    {
        std::fprintf(stderr, "catalogue_import_bench: cannot open the catalogue\n");
        return 1;
    }
    theApp.m_routerDLLs.LoadRouterDLLs();
    theApp.m_pCatalogueTemplate =
        new CMultiDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CUip_cfgdeskDoc),
                              RUNTIME_CLASS(CBrowserMDIChildWnd), RUNTIME_CLASS(CUip_cfgdeskView));
    theApp.AddDocTemplate(theApp.m_pCatalogueTemplate);
    auto* pFrame = new CMainFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME))
        return 1;
    theApp.m_pMainWnd = pFrame;
    AfxSetMainWnd(pFrame);
    theApp.m_pCatalogueTemplate->OpenDocumentFile(NULL);
    CUip_cfgdeskDoc* pCatalogue = theApp.GetCatalogueDocument();
    if (pCatalogue == nullptr)
        return 1;

    const std::string root = install.Path("tree");
    WriteTree(root);
    const int files = kDirectories * kFilesPerDirectory;

    Clock::time_point start = Clock::now();
    pCatalogue->ImportDirectory(root.c_str());
    double import = Milliseconds(Clock::now() - start);
    int rows = CountRows();

    double bestRead = 1e300;
    const std::string command = "find '" + root + "' -type f | xargs cat > /dev/null";
    for (int run = 0; run < kRepetitions; ++run)
    {
        start = Clock::now();
        if (std::system(command.c_str()) != 0)
        {
            std::fprintf(stderr, "catalogue_import_bench: %s failed\n", command.c_str());
            return 1;
        }
        bestRead = std::min(bestRead, Milliseconds(Clock::now() - start));
    }

    int status = 0;
    if (rows != files)
    {
        std::fprintf(stderr, "catalogue_import_bench: %d of %d documents imported\n", rows, files);
        status = 1;
    }
    std::printf("%d documents imported into the catalogue: %9.1f ms\n", files, import);
    std::printf("the same files read by find | xargs cat:   %9.1f ms\n", bestRead);
    std::printf("ratio (import / reading):                  %9.1f\n", import / bestRead);

    theApp.CloseAllDocuments(FALSE);
    pFrame->DestroyWindow();
    theApp.m_pMainWnd = NULL;
    AfxSetMainWnd(NULL);
    theApp.m_routerDLLs.UnloadRouterDLLs();
    theApp.m_pDbConnection->Disconnect();
    delete theApp.m_pDbConnection;
    theApp.m_pDbConnection = nullptr;
    win::SetPrompter(nullptr);
    return status;
}
