// SRAM: the configuration image (CSRAMFile), its records (CSRAMRecord and the
// record classes of every block), the record declaration mechanism and the
// record factory.
#pragma once

#include "sram/sramrecord.h"
#include "sram/sramfile.h"
#include "sram/unknownrecord.h"
#include "sram/recorddecl.h"
#include "sram/records/records.h"
