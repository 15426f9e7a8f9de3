// winoxet: configures a router trace in the Configure Trace sheet, runs the
// trace engine on a worker thread and shows its lines.
#pragma once

#include "platform/ui/winapp.h"

class CWinOxetApp : public CWinApp
{
public:
    CWinOxetApp();

    BOOL InitInstance() override;

    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};

extern CWinOxetApp theApp;

// Points the engine at the installed trace tables when the environment and
// the current directory do not provide them.
void UseInstalledTraceTables();
