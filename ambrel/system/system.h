// The system settings editor's models: general settings, hub membership, BOOTP
// forwarding, SNMP, users, day and time, dump and boot files, and the protocol
// channel base.
#pragma once

#include "ambrel/system/dumpfiledoc.h"
#include "ambrel/system/general.h"
#include "ambrel/system/protocolchannel.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/systemdaytime.h"
#include "ambrel/system/systemdocument.h"
#include "ambrel/system/users.h"
