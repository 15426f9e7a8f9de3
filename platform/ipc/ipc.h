// platform/ipc: cross-process window messages, named markers and automation
// objects over Unix-domain sockets of the user's private directory.
#pragma once

#include "platform/ipc/channel.h"
#include "platform/ipc/remotewnd.h"
#include "platform/ipc/marker.h"
#include "platform/ipc/automation.h"
#include "platform/ipc/inproc.h"
