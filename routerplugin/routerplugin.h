// The contract between the host and a router plug-in: the functions a plug-in
// exports, the messages it sends to the host, the part of its router document
// that the host knows and the context of the commands it is given.
#pragma once

#include "routerplugin/commandcontext.h"
#include "routerplugin/commonrouterdoc.h"
#include "routerplugin/hostmessages.h"
#include "routerplugin/pluginexports.h"
