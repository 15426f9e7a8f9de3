// Block 5 (SR_IP, SR_BGP): IP, RIP, EGP, filters, OSPF and BGP. Includes the header of every record
// class of the block; the block's entries of the factory's table are in
// factory.inc beside this file.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/ip/iprecords.h"
#include "sram/records/ip/riprecords.h"
#include "sram/records/ip/ipfilterrecords.h"
#include "sram/records/ip/ospfrecords.h"
#include "sram/records/ip/bgprecords.h"
