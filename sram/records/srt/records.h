// Block 13 (SR_SRT, SR_ARP): bridging and ARP. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/srt/bridgingrecords.h"
#include "sram/records/srt/bridgelistrecords.h"
#include "sram/records/srt/arprecords.h"
