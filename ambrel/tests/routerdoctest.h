// The test bed of the router document: a temporary installation, the shipped
// router catalogue as the plug-in's model list, a BOOTP link, a scripted
// prompter, and a host main window that records the messages the plug-in
// sends it.
#pragma once

#include "routerplugin/hostmessages.h"
#include "ambrel/core/pluginstate.h"
#include "ambrel/core/routerdoc.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace ambreltest
{
inline std::string SourceFile(const std::string& relativePath)
{
    const char* root = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/" + relativePath;
}

// The host's main window: records every WM_HOST_* message it receives and
// answers WM_HOST_QUERY_QUIET_ERRORS with m_quiet.
class CHostWindow : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message <= WM_USER + 40)
        {
            m_received.push_back(message - WM_USER);
            return message == WM_HOST_QUERY_QUIET_ERRORS ? m_quiet : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // Message numbers above WM_USER, in order.
    std::vector<UINT> m_received;
    LRESULT m_quiet = 0;
};

class RouterDocTest : public testkit::GuiTest
{
protected:
    void SetUp() override
    {
        CAmbrelPluginState& state = GetPluginState();
        state.pModelList = std::make_unique<CModelList>(CString(SourceFile("data/routers.ini").c_str()));
        state.pBootpLink = std::make_unique<CBootpServerLink>();
        state.strNewRouterHardwareType = "Wendle 4300";
        state.companionExtensions.RemoveAll();
        for (const char* extension : {"SRM", "SRV", "SRX"})
            state.companionExtensions.Add(extension);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        AfxSetMainWnd(&host);
    }

    void TearDown() override
    {
        AfxSetMainWnd(nullptr);
        host.DestroyWindow();
        ReleasePluginObjects();
        GetPluginState().strNewRouterHardwareType.Empty();
    }

    std::string Path(const std::string& name) const { return install.Path(name); }

    testkit::TemporaryInstall install;
    CHostWindow host;
};
} // namespace ambreltest
