// Block 15 (SR_X25): X.25. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/x25/x25records.h"
