// Block 14 (SR_SNMP, SR_IPHOST): SNMP agent and in-band management host. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/snmp/snmprecords.h"
#include "sram/records/snmp/iphostrecords.h"
