// The test bed of the script sessions: a session view that records what the
// engine shows, a host main window that records the script state commands
// and change messages, the telnet port setting, and a fixture with a router
// document and its view.
#pragma once

#include "ambrel/sessions/scriptengine.h"
#include "ambrel/sessions/sessionlinks.h"
#include "ambrel/sessions/verbbase.h"
#include "ambrel/tests/routerdoctest.h"
#include "common/ambrelpaths.h"
#include "platform/win/registry.h"
#include "testing/event_pump.h"
#include "testing/fake_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ambreltest
{
// A session view: shows what the engine gives it and lends its window to the
// verbs' timers.
class CTestScriptView : public CView, public CTelnetScriptEngine
{
public:
    void OnDraw(CDC*) override {}
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && CTelnetScriptEngine::OnTimer(static_cast<UINT>(wParam)))
            return 0;
        return CView::WindowProc(message, wParam, lParam);
    }
    void DisplayReceivedText(const char* pData, int nLength) override { received.append(pData, nLength); }
    void UpdateStateText(int nState, const CString& text) override
    {
        states.push_back(nState);
        stateTexts.push_back(std::string(text));
        ReportAutoScriptState(nState);
    }
    void OnScriptEnd(BOOL bSuccess) override { ends.push_back(bSuccess); }
    void OnTraceText(const CString& line) override
    {
        traces.push_back(std::string(line));
        CTelnetScriptEngine::OnTraceText(line);
    }

    std::string received;
    std::vector<int> states;
    std::vector<std::string> stateTexts;
    std::vector<BOOL> ends;
    std::vector<std::string> traces;
};

// The host's main window, recording the script state commands and the change
// messages.
class CScriptHostWindow : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && wParam == ID_SCRIPT_STATE_CHANGED)
            events.push_back("state changed");
        else if (message == RegisterWindowMessage(QRV_OLEAPP_CHANGE_MESSAGE))
            events.push_back("change");
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> events;
};

inline void SetTelnetPort(unsigned short port)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, AMBREL_CONFIGURATOR_KEY, 0, nullptr, 0, KEY_WRITE, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    const DWORD value = port;
    RegSetValueEx(key, AMBREL_TELNET_PORT_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                  sizeof value);
    RegCloseKey(key);
}

// An unused loopback port: one that was free a moment ago.
inline unsigned short ClosedPort()
{
    testkit::FakeRouter probe({});
    probe.Start();
    const unsigned short port = probe.Port();
    probe.Stop();
    return port;
}

class ScriptEngineTest : public RouterDocTest
{
protected:
    void SetUp() override
    {
        RouterDocTest::SetUp();
        ASSERT_TRUE(mainWindow.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        AfxSetMainWnd(&mainWindow);
        ASSERT_TRUE(doc.OnNewDocument());
        doc.m_bAutoDelete = FALSE; // the test owns it
        doc.m_strConfigurationName = "branch";
        ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_CHILD, CRect(0, 0, 10, 10), &mainWindow, 1));
        doc.AddView(&view);
        view.CTelnetScriptEngine::SetOwner(&view);
        g_nGapTime = 200;
    }
    void TearDown() override
    {
        view.Close();
        doc.RemoveView(&view);
        view.DestroyWindow();
        AfxSetMainWnd(nullptr);
        mainWindow.DestroyWindow();
        g_nGapTime = 200;
        RouterDocTest::TearDown();
    }

    // Compiles and starts the script; the step code of the start.
    int Run(const char* script)
    {
        EXPECT_TRUE(view.CompileScript(script, "test.scp"));
        return view.StartScript();
    }
    // Opens a session to the fake router in interactive mode.
    void ConnectTo(testkit::FakeRouter& router)
    {
        ASSERT_TRUE(router.Start());
        SetTelnetPort(router.Port());
        ASSERT_TRUE(view.Connect("127.0.0.1"));
        ASSERT_TRUE(testkit::PumpUntil([&] { return view.IsSessionOpen() && router.Connections() > 0; }));
    }

    CScriptHostWindow mainWindow;
    CRouterDoc doc;
    CTestScriptView view;
};
} // namespace ambreltest
