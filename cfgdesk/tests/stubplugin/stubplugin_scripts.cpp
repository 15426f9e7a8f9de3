// The stub plug-in's scripts, conversions and system object identifiers.
//
// ScriptRouterEx first asks the catalogue side (stubplugin_view.cpp, whose
// own export is built under the name StubViewScriptRouterEx) whether the
// script starts; a started script copies the sample image
// ($ROUTERCONFIG_SOURCE_DIR/data/sample.srm) to the image file when that is a
// full path, reports the script running, and ends it after
// $ROUTERCONFIG_STUB_SCRIPT_MS (default 300) milliseconds, telling the host
// through the command ID_SCRIPT_STATE_CHANGED (40308). When
// $ROUTERCONFIG_STUB_SCRIPT_END_FILE names a file, a script runs until that
// file exists (looked for at the same interval), so that a test decides when
// it ends. ConvertSRAMToTextFile
// writes the image's record printout through the image viewer's conversion
// (the program STUB_IMAGELISTER, "imagelister IMAGE LISTING"), so that the
// stub links no image library and unloads cleanly. The identifier
// 1.3.6.1.4.1.88801.2.15.11.3.1 is a "Stub Router" of version 1.0, licence
// FULL. The minimal variant exports none of them.
#ifndef STUB_MINIMAL
#include "platform/ui/ui.h"
#include "platform/win/process.h"
#include "platform/win/sync.h"

#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

// The catalogue side's answers to a script start and stop.
extern "C" BOOL StubViewScriptRouterEx(CDocument* pDoc, void* pUnused, CString* pScript, CString* pLog,
                                       CString* pImage, int n1, int n2, int n3);
extern "C" void StubViewStopScript(CDocument* pDoc, void* pUnused, void* pFlag);

namespace
{
constexpr UINT kScriptStateChanged = 40308;
const char kStubObjectId[] = "1.3.6.1.4.1.88801.2.15.11.3.1";

// The documents whose script runs, with the automatic-script state.
std::map<CDocument*, int>& RunningScripts()
{
    static std::map<CDocument*, int> running;
    return running;
}

// The timers that end scripts. They go with the module: one left to fire
// after the host unloaded it would call into code no longer there.
class ScriptTimers
{
public:
    ~ScriptTimers()
    {
        for (QPointer<QTimer>& timer : m_timers)
            delete timer.data();
    }
    QTimer* Add()
    {
        std::erase_if(m_timers, [](const QPointer<QTimer>& timer) { return timer.isNull(); });
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        m_timers.emplace_back(timer);
        return timer;
    }

private:
    std::vector<QPointer<QTimer>> m_timers;
};

ScriptTimers& PendingScriptEnds()
{
    static ScriptTimers timers;
    return timers;
}

std::string SourceDirectory()
{
    const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

// TRUE when a running script may end now.
bool ScriptMayEnd()
{
    const char* endFile = std::getenv("ROUTERCONFIG_STUB_SCRIPT_END_FILE");
    return endFile == nullptr || *endFile == '\0' || ::access(endFile, F_OK) == 0;
}

void RecordScript(const std::string& line)
{
    if (const char* log = std::getenv("ROUTERCONFIG_STUB_LOG"); log != nullptr && *log != '\0')
        std::ofstream(log, std::ios::app) << "script:" << line << '\n';
}
} // namespace

STUB_EXPORT BOOL ScriptRouterEx(CDocument* pDoc, void* pUnused, CString* pScript, CString* pLog,
                                CString* pImage, int n1, int n2, int n3)
{
    if (!StubViewScriptRouterEx(pDoc, pUnused, pScript, pLog, pImage, n1, n2, n3))
        return FALSE;
    RecordScript("ScriptRouterEx " + std::string(pScript ? static_cast<LPCTSTR>(*pScript) : "") + "|" +
                 (pLog ? static_cast<LPCTSTR>(*pLog) : "<none>") + "|" +
                 (pImage ? static_cast<LPCTSTR>(*pImage) : "") + "|" + std::to_string(n1) +
                 std::to_string(n2) + std::to_string(n3));
    if (pDoc == NULL)
        return FALSE;
    if (pImage != NULL && !pImage->IsEmpty() && (*pImage)[0] == '/')
    {
        std::ifstream sample(SourceDirectory() + "/data/sample.srm", std::ios::binary);
        std::ofstream image(static_cast<LPCTSTR>(*pImage), std::ios::binary | std::ios::trunc);
        image << sample.rdbuf();
    }
    RunningScripts()[pDoc] = 7;
    const char* delay = std::getenv("ROUTERCONFIG_STUB_SCRIPT_MS");
    QTimer* timer = PendingScriptEnds().Add();
    QObject::connect(timer, &QTimer::timeout,
                     [pDoc, timer]
                     {
                         if (RunningScripts().count(pDoc) != 0 && !ScriptMayEnd())
                         {
                             timer->start();
                             return;
                         }
                         timer->deleteLater();
                         if (RunningScripts().erase(pDoc) == 0)
                             return;
                         RecordScript("ended");
                         if (CWnd* pMainWnd = AfxGetMainWnd(); pMainWnd != NULL && pMainWnd->GetSafeHwnd())
                             pMainWnd->SendMessage(WM_COMMAND, kScriptStateChanged);
                     });
    timer->start(delay != nullptr ? std::atoi(delay) : 300);
    return TRUE;
}

STUB_EXPORT void StopScript(CDocument* pDoc, void* pUnused, void* pFlag)
{
    StubViewStopScript(pDoc, pUnused, pFlag);
    RecordScript("StopScript");
    RunningScripts().erase(pDoc);
}

STUB_EXPORT void GetScriptRunningFlag(BOOL* pbRunning, CDocument* pDoc)
{
    *pbRunning = RunningScripts().count(pDoc) != 0;
}

STUB_EXPORT void GetAutoScriptState(int* pnState, CDocument* pDoc)
{
    auto found = RunningScripts().find(pDoc);
    *pnState = found != RunningScripts().end() ? found->second : 0;
}

STUB_EXPORT void GetPrimaryView(CView** ppView, CDocument* pDoc)
{
    *ppView = NULL;
    if (pDoc == NULL)
        return;
    POSITION position = pDoc->GetFirstViewPosition();
    if (position != NULL)
        *ppView = pDoc->GetNextView(position);
}

STUB_EXPORT BOOL ConvertSRAMToTextFile(CString strImageFile, CString strTextFile)
{
    RecordScript(std::string("ConvertSRAMToTextFile ") + static_cast<LPCTSTR>(strImageFile) + "|" +
                 static_cast<LPCTSTR>(strTextFile));
    HANDLE hProcess =
        win::StartProcess({STUB_IMAGELISTER, std::string(strImageFile), std::string(strTextFile)});
    if (hProcess == NULL)
        return FALSE;
    DWORD dwExitCode = 1;
    if (WaitForSingleObject(hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(hProcess, &dwExitCode);
    else
        TerminateProcess(hProcess, 1);
    CloseHandle(hProcess);
    return dwExitCode == 0;
}

STUB_EXPORT void GetRouterHWFromOID(const CString& strOID, CString& rOut)
{
    if (strOID == kStubObjectId)
        rOut = "Stub Router";
}

STUB_EXPORT void GetRouterSWVersionFromOID(const CString& strOID, CString& rOut)
{
    if (strOID == kStubObjectId)
        rOut = "1.0";
}

STUB_EXPORT void GetRouterSWLicenceFromOID(const CString& strOID, CString& rOut)
{
    if (strOID == kStubObjectId)
        rOut = "FULL";
}
#endif
