// Window messages and timers on the Qt Core event loop, Windows Sockets with
// window-message notification, local network addresses and ICMP echo.
#pragma once

#include "platform/net/msgpump.h"
#include "platform/net/netaddr.h"
#include "platform/net/winmsg.h"
#include "platform/net/winsock.h"
#include "platform/net/icmpecho.h"
