// SNMP manager library: message encoding and authentication, party tables, the session layer, the session
// classes and the MIB.
#pragma once

#include "netmgmt/ber.h"
#include "netmgmt/md5.h"
#include "netmgmt/message.h"
#include "netmgmt/mib.h"
#include "netmgmt/mibnames.h"
#include "netmgmt/mibparse.h"
#include "netmgmt/party.h"
#include "netmgmt/pdu.h"
#include "netmgmt/session.h"
#include "netmgmt/snmp.h"
#include "netmgmt/snmpexception.h"
