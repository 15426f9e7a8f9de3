// SNMP manager library: message encoding and authentication, party tables and the session layer.
#pragma once

#include "netmgmt/ber.h"
#include "netmgmt/md5.h"
#include "netmgmt/message.h"
#include "netmgmt/party.h"
#include "netmgmt/pdu.h"
#include "netmgmt/session.h"
#include "netmgmt/snmpexception.h"
