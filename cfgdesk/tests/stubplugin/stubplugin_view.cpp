// The stub plug-in's side of the catalogue: what it knows of each open
// document (the names, addresses and software the host tells it), scripted
// answers to the loadability and selection questions, deletion from disk,
// loading and scripts, and the save and discard messages a plug-in document
// sends to the host. Every call is recorded (StubViewCalls).
//
// Scripted answers (StubScriptAnswer) are keyed by the question and the
// document's configuration name: "IsLoadable <name>" (default 0),
// "OnSelectRouter <name>" (default 1), "LoadRouter <name>" (default 1),
// "ScriptRouterEx <name>" (default 1). A load is also written to the log file
// named by $ROUTERCONFIG_STUB_LOG, as "<stub>:LoadRouter <router> <name>".
#include "routerplugin/hostmessages.h"
#include "platform/ui/ui.h"
#include "platform/win/files.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef STUB_MINIMAL
// The configuration name the document file holds (stubplugin.cpp).
extern "C" void GetRouterConfigurationName(CString& name, CDocument* pDocument);

namespace
{
struct DocumentValues
{
    std::map<std::string, std::string> values;
};

std::map<CDocument*, DocumentValues>& Documents()
{
    static std::map<CDocument*, DocumentValues> documents;
    return documents;
}

std::map<std::string, int>& Answers()
{
    static std::map<std::string, int> answers;
    return answers;
}

std::vector<std::string>& ViewCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::string ConfigurationOf(CDocument* pDoc)
{
    CString name;
    if (pDoc != NULL)
        GetRouterConfigurationName(name, pDoc);
    return static_cast<LPCTSTR>(name);
}

int Answer(const std::string& question, CDocument* pDoc, int fallback)
{
    auto found = Answers().find(question + " " + ConfigurationOf(pDoc));
    return found != Answers().end() ? found->second : fallback;
}

void RecordCall(const std::string& call)
{
    ViewCalls().push_back(call);
}

void SetValue(CDocument* pDoc, const char* key, const CString& text)
{
    if (pDoc != NULL)
        Documents()[pDoc].values[key] = static_cast<LPCTSTR>(text);
}

void GetValue(CDocument* pDoc, const char* key, CString& rOut)
{
    auto document = Documents().find(pDoc);
    if (document == Documents().end())
        return;
    auto value = document->second.values.find(key);
    if (value != document->second.values.end())
        rOut = value->second.c_str();
}
} // namespace

// ---- Test controls
STUB_EXPORT void StubScriptAnswer(const char* question, int answer)
{
    Answers()[question] = answer;
}
STUB_EXPORT void StubSetDocumentValue(CDocument* pDoc, const char* key, const char* value)
{
    SetValue(pDoc, key, value);
}
// A value the host or the document file set; FALSE when none was.
STUB_EXPORT BOOL StubGetDocumentValue(CDocument* pDoc, const char* key, CString& rValue)
{
    auto document = Documents().find(pDoc);
    if (document == Documents().end() || document->second.values.count(key) == 0)
        return FALSE;
    rValue = document->second.values[key].c_str();
    return TRUE;
}
STUB_EXPORT const char* StubViewCalls()
{
    static std::string joined;
    joined.clear();
    for (const std::string& call : ViewCalls())
        joined += call + "\n";
    return joined.c_str();
}
STUB_EXPORT void StubResetView()
{
    ViewCalls().clear();
    Answers().clear();
    Documents().clear();
}
// What a router document sends when it is saved, or when the user declines
// to save it.
STUB_EXPORT LRESULT StubNotifySaving(CDocument* pDoc)
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != NULL ? pMain->SendMessage(WM_HOST_CONFIG_SAVING, 0, reinterpret_cast<LPARAM>(pDoc)) : 0;
}
STUB_EXPORT LRESULT StubNotifyDiscarded(CDocument* pDoc)
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != NULL ? pMain->SendMessage(WM_HOST_CONFIG_DISCARDED, 0, reinterpret_cast<LPARAM>(pDoc))
                         : 0;
}

// ---- Names and addresses the host passes in and reads back
STUB_EXPORT void SetRouterNameInRouter(const CString& text, CDocument* pDoc)
{
    SetValue(pDoc, "router", text);
}
STUB_EXPORT void SetRouterConfigurationName(const CString& text, CDocument* pDoc)
{
    SetValue(pDoc, "config", text);
}
STUB_EXPORT void SetRouterHardwareType(const CString& text, CDocument* pDoc)
{
    SetValue(pDoc, "hardware", text);
}
STUB_EXPORT void SetRouterSoftwareVersion(const CString& text, CDocument* pDoc)
{
    SetValue(pDoc, "version", text);
}
STUB_EXPORT void SetRouterSoftwareLicense(const CString& text, CDocument* pDoc)
{
    SetValue(pDoc, "licence", text);
}
STUB_EXPORT void SetRouterMacAddress(const CString& text, CDocument* pDoc)
{
    SetValue(pDoc, "mac", text);
}
STUB_EXPORT void SetRouterIPAddress(const CString& text, CDocument* pDoc)
{
    SetValue(pDoc, "ip", text);
}
STUB_EXPORT void GetRouterNameInRouter(CString& text, CDocument* pDoc)
{
    GetValue(pDoc, "router", text);
}
STUB_EXPORT void GetRouterHardwareType(CString& text, CDocument* pDoc)
{
    text = "Stub Router";
    GetValue(pDoc, "hardware", text);
}
STUB_EXPORT void GetRouterSoftwareVersion(CString& text, CDocument* pDoc)
{
    GetValue(pDoc, "version", text);
}
STUB_EXPORT void GetRouterSoftwareLicense(CString& text, CDocument* pDoc)
{
    GetValue(pDoc, "licence", text);
}
STUB_EXPORT void GetRouterMacAddress(CString& text, CDocument* pDoc)
{
    GetValue(pDoc, "mac", text);
}
STUB_EXPORT void GetRouterIPAddressFromDoc(CString& text, CDocument* pDoc)
{
    GetValue(pDoc, "ip", text);
}

// ---- Loadability, the next-load selection, deletion
STUB_EXPORT BOOL IsLoadable(const CString& router, CDocument* pDoc)
{
    RecordCall("IsLoadable " + std::string(router) + " " + ConfigurationOf(pDoc));
    return Answer("IsLoadable", pDoc, 0);
}
STUB_EXPORT BOOL OnSelectRouter(const CString& router, CDocument* pDoc, BOOL bUpdate)
{
    RecordCall("OnSelectRouter " + std::string(router) + " " + ConfigurationOf(pDoc) + " " +
               std::to_string(bUpdate));
    return Answer("OnSelectRouter", pDoc, 1);
}
STUB_EXPORT BOOL OnDeSelectRouter(const CString& router, CDocument* pDoc)
{
    RecordCall("OnDeSelectRouter " + std::string(router) + " " + ConfigurationOf(pDoc));
    return TRUE;
}
STUB_EXPORT void DeleteRouterFromBootp(CDocument* pDoc)
{
    RecordCall("DeleteRouterFromBootp " + ConfigurationOf(pDoc));
}
STUB_EXPORT void DeleteFromDisk(CDocument* pDoc)
{
    RecordCall("DeleteFromDisk " + ConfigurationOf(pDoc));
    if (pDoc != NULL)
        ::DeleteFile(pDoc->GetPathName());
}

// ---- Loading and scripts
STUB_EXPORT BOOL LoadRouter(const CString& router, CDocument* pDoc)
{
    RecordCall("LoadRouter " + std::string(router) + " " + ConfigurationOf(pDoc));
    // A load is asked for from outside the host as well: the tests of those
    // requests find it in the log file.
    if (const char* log = std::getenv("ROUTERCONFIG_STUB_LOG"); log != nullptr && *log != '\0')
        std::ofstream(log, std::ios::app) << STUB_NAME << ":LoadRouter " << static_cast<LPCTSTR>(router)
                                          << ' ' << ConfigurationOf(pDoc) << '\n';
    return Answer("LoadRouter", pDoc, 1);
}
STUB_EXPORT BOOL ScriptRouterEx(CDocument* pDoc, void*, CString* pScript, CString* pLog, CString* pImage,
                                int n1, int n2, int n3)
{
    auto text = [](const CString* p) { return p != NULL ? std::string(*p) : std::string("(none)"); };
    RecordCall("ScriptRouterEx " + ConfigurationOf(pDoc) + " " + text(pScript) + " " + text(pLog) + " " +
               text(pImage) + " " + std::to_string(n1) + std::to_string(n2) + std::to_string(n3));
    return Answer("ScriptRouterEx", pDoc, 1);
}
STUB_EXPORT void StopScript(CDocument* pDoc, void*, void* pFlag)
{
    RecordCall("StopScript " + ConfigurationOf(pDoc) + " " +
               std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(pFlag))));
}
#endif
