// Block 9 (SR_IPX): IPX. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/ipx/ipxrecords.h"
