// Block 47 (SR_IPV6): IPv6. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/ipv6/ipv6records.h"
