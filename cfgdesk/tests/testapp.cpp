// The one application object of the host's test program: the host's own.
#include "cfgdesk/cfgdeskapp.h"

CCfgdeskApp theApp;
