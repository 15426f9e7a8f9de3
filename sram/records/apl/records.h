// Block 6 (SR_APL, SR_AP2): AppleTalk. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/apl/appletalkrecords.h"
