// Block 3 (SR_IFCS, SR_PPP): interfaces and PPP. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/ifcs/ppprecords.h"
#include "sram/records/ifcs/pppidrecords.h"
