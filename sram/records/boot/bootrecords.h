// Records of the boot block (block 4, SR_BOOT): network dumping and booting.
// Whether dumping is enabled and dump names made unique (255 enabled, any
// other value disabled), the interfaces dumping is enabled on, the boot and
// dump files with the TFTP host, gateway and time-out of each, and one further
// interface number found only in images read back.
#pragma once

#include "sram/recorddecl.h"

// One interface on which dumping is enabled, with the address and mask it uses.
#define CBTADDR_FIELDS(X)                                                                                    \
    X(FIELD, add_no, ints, 1, short, INT16, "Interface Number")                                              \
    X(FIELD, add_ip, unsl, 1, CIPAddress, CIPAddress, "IP Address")                                          \
    X(FIELD, add_msk, unsl, 1, CIPAddress, CIPAddress, "Address Mask")
SRAM_RECORD(CBTADDRRecord, "BTADDR", SR_BOOT, 4, SR_BTADDR, 1, CBTADDR_FIELDS);

// A boot or dump file: the TFTP host holding it, the gateway towards that
// host, the time-out and the name. The name is a text and its NUL (at most 79
// characters), so the pads that follow move with its length.
#define CBTFILE_FIELDS(X)                                                                                    \
    X(FIELD, fil_hst, unsl, 1, CIPAddress, CIPAddress, "IP Address of Host")                                 \
    X(FIELD, fil_gw, unsl, 1, CIPAddress, CIPAddress, "IP Address of Gateway")                               \
    X(FIELD, fil_tmo, ints, 1, short, INT16, "TFTP Timeout Value")                                           \
    X(FIELD, filename, string, 80, CString, CString, "Filename")                                             \
    X(FIELD, pad1, unsb, 1, BYTE, UINT8, "Padding")                                                          \
    X(FIELD, pad2, unsb, 1, BYTE, UINT8, "Padding")
SRAM_RECORD(CBTFILERecord, "BTFILE", SR_BOOT, 4, SR_BTFILE, 3, CBTFILE_FIELDS);
SRAM_RECORD(CBTDFILERecord, "BTDFILE", SR_BOOT, 4, SR_BTDFILE, 5, CBTFILE_FIELDS);

// Switches: 255 enabled, any other value disabled.
#define CBTFLAG_FIELDS(X) X(FIELD, bol_val, byte, 1, BYTE, UINT8, "255 = Enabled,  else is Disabled")
SRAM_RECORD(CBTDUMPRecord, "BTDUMP", SR_BOOT, 4, SR_BTDUMP, 4, CBTFLAG_FIELDS);
SRAM_RECORD(CBTUNIQRecord, "BTUNIQ", SR_BOOT, 4, SR_BTUNIQ, 6, CBTFLAG_FIELDS);

#define CBTBPDEV_FIELDS(X) X(FIELD, ino, ints, 1, short, INT16, "Interface Number")
SRAM_RECORD(CBTBPDEVRecord, "BTBPDEV", SR_BOOT, 4, SR_BTBPDEV, 9, CBTBPDEV_FIELDS);
