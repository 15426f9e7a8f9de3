// probetool: the SNMP tester's application object; the program is its dialog.
#include "platform/ui/ui.h"
#include "snmptools/probetool/probedlg.h"

#include <cstdio>
#include <cstring>

class CProbeApp : public CWinApp
{
public:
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

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::fputs(
                "Usage: probetool\nOpens the SNMP tester: the compiled MIB as a tree, and Get, Walk and Set "
                "of a variable on an agent.\n",
                stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::fputs("probetool 1.0\n", stdout);
            return 0;
        }
    }
    return AfxWinMain(argc, argv);
}
