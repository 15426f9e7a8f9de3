// probetool: the SNMP tester's application object; the program is its dialog.
#include "platform/startup/startup.h"
#include "platform/ui/ui.h"
#include "snmptools/probetool/probedlg.h"

class CProbeApp : public CWinApp
{
public:
    // The dialog is the main window only while it runs; FALSE ends the program once it closes,
    // with no message loop.
    BOOL InitInstance() override
    {
        CProbeDlg dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = NULL;
        return FALSE;
    }
};

CProbeApp theApp;

namespace
{
const char kUsage[] =
    "Usage: probetool\nOpens the SNMP tester: the compiled MIB as a tree, and Get, Walk and Set "
    "of a variable on an agent.\n";
} // namespace

int main(int argc, char** argv)
{
    // Help and version options are answered before any window opens, and a missing display is
    // reported instead of starting the framework.
    const int status = startup::AnswerStandardOptions({"probetool", kUsage}, argc, argv);
    if (status != startup::kContinue)
        return status;
    if (!startup::HasDisplay())
        return startup::ReportNoDisplay("probetool");
    return AfxWinMain(argc, argv);
}
