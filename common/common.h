// COMMON: the network value types, the version stamp and application
// exceptions, the path, registry and INI helpers, the extended string and the
// password scrambler.
#pragma once

#include "platform/afx/afx.h"

#include "common/classversion.h"
#include "common/appexception.h"
#include "common/ipaddress.h"
#include "common/macaddress.h"
#include "common/hexnumber.h"
#include "common/corvaneaddress.h"
#include "common/ipv6address.h"
#include "common/nsap.h"
#include "common/ambrelpaths.h"
#include "common/profileex.h"
#include "common/xstring.h"
#include "common/encryptpass.h"
#include "common/errorlist.h"
