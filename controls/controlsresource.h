// Resource ids of CONTROLS: its messages.
#pragma once

#define IDS_RANGE_DECIMAL 3801     // a number outside its range (decimal limits)
#define IDS_FIELD_EMPTY 3802       // a number left empty
#define IDS_RANGE_HEXADECIMAL 3803 // a number outside its range (hexadecimal limits)
#define IDS_IP_ADDRESS_EMPTY 3804  // an IP address field left empty
#define IDS_IP_FIELD_RANGE 3805    // an IP address field above 255
#define IDS_MAC_ADDRESS_EMPTY 3806 // a MAC address field left empty
#define IDS_IP_FIELD_MISSING 3807  // an IP address without one of its fields
#define IDS_MASK_NOT_CONTIGUOUS 3808
