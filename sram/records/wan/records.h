// Block 12 (SR_FRL, SR_MCF, SR_SDLC, SR_WRS, SR_VNET, SR_SLC, SR_ISDN, SR_LLC, SR_V25BIS): WAN links, ISDN,
// MAC filters, bandwidth reservation, dial circuits and time profiles. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/wan/dialrecords.h"
#include "sram/records/wan/wanoptionrecords.h"
#include "sram/records/wan/isdnelementrecords.h"
#include "sram/records/wan/profilerecords.h"
#include "sram/records/wan/framerelayrecords.h"
#include "sram/records/wan/svc1490record.h"
