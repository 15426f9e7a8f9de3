// The one application object of the host's test program.
#include "platform/ui/ui.h"

namespace
{
class CHostTestApp : public CWinApp
{
public:
    CHostTestApp() : CWinApp("cfgdesk_host_tests") {}
};
CHostTestApp theHostTestApp;
} // namespace
