// CRouterCommandHandler: the plug-in's command handler, bound to the router
// document class. It merges the tools menu and tool bar into the host and
// receives the host's commands; the commands themselves come with the
// plug-in's command handling.
#pragma once

#include "controls/commandhandler.h"

class CRouterCommandHandler : public CCommandHandler
{
public:
    CRouterCommandHandler();
};

// The plug-in's one handler (a static object of the library).
CRouterCommandHandler& GetRouterCommandHandler();
