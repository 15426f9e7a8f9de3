// Block 46 (SR_PIM): PIM. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/pim/pimrecords.h"
