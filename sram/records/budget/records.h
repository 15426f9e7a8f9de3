// Block 52 (SR_BUDGET): ISDN call budget. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/budget/budgetrecords.h"
