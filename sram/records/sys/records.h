// Block 2 (SR_SYS): system settings and event logging. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/sys/systemrecords.h"
#include "sram/records/sys/eventlogrecords.h"
