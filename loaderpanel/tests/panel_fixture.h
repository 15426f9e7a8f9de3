// The panel's tests: a temporary installation with a BOOTP.INI on free
// loopback ports, the registry keys the panel reads, and a private socket
// directory shared with the processes the tests start.
#pragma once

#include "loaderpanel/loaderpaneldlg.h"
#include "loaderpanel/tests/bootprequest.h"
#include "platform/win/win.h"
#include "testing/event_pump.h"
#include "testing/files.h"
#include "testing/gui_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace paneltest
{
inline void SetMachineValue(LPCTSTR key, LPCTSTR name, const std::string& value)
{
    HKEY hKey = nullptr;
    RegCreateKey(HKEY_LOCAL_MACHINE, key, &hKey);
    RegSetValueEx(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(hKey);
}

inline void DeleteMachineValue(LPCTSTR key, LPCTSTR name)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS)
    {
        RegDeleteValue(hKey, name);
        RegCloseKey(hKey);
    }
}

class PanelFixture : public testkit::GuiTest
{
protected:
    PanelFixture()
    {
        m_iniPath = m_install / "BOOTP.INI";
        m_bootpPort = FreeUdpPort();
        m_tftpPort = FreeUdpPort();
        SetIni("Server", "BOOTPServerPort", std::to_string(m_bootpPort).c_str());
        SetIni("Server", "BOOTPClientPort", std::to_string(FreeUdpPort()).c_str());
        SetIni("Server", "TFTPPort", std::to_string(m_tftpPort).c_str());
        SetIni("Server", "TFTPRoot", m_install.Path().c_str());
        SetIni("Server", "broadcast", "0");
        SetMachineValue(LOADERPANEL_KEY, "InstallPath", m_install.Path());
        SetMachineValue(LOADERPANEL_KEY, "LoadClientProgram", LOADERPANEL_RECORDER);
        ::setenv("LOADERPANEL_RECORD", m_record.c_str(), 1);
    }
    ~PanelFixture() override
    {
        DeleteMachineValue(LOADERPANEL_KEY, "InstallPath");
        DeleteMachineValue(LOADERPANEL_KEY, "LoadClientProgram");
    }

    void SetIni(const char* section, const char* key, const char* value)
    {
        WritePrivateProfileString(section, key, value, m_iniPath.c_str());
    }

    // Runs the event loop until the condition holds or the time is up.
    testkit::TemporaryDirectory m_install{"loaderpanel-test"};
    std::string m_iniPath;
    std::string m_record = m_install / "recorded.txt";
    unsigned short m_bootpPort = 0;
    unsigned short m_tftpPort = 0;
};
} // namespace paneltest
