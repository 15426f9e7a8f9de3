// The editor core's models: protocol channel base, system settings, dump and
// boot file settings.
#pragma once

#include "ambrel/core/dumpfiledoc.h"
#include "ambrel/core/general.h"
#include "ambrel/core/protocolchannel.h"
#include "ambrel/core/snmpsettings.h"
#include "ambrel/core/systemdaytime.h"
#include "ambrel/core/systemdocument.h"
#include "ambrel/core/users.h"
