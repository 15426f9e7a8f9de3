// Resource ids of the host program's edit controls: the multi-field edit's
// context menu and the messages of the address edits.
#pragma once

#define IDR_MULTIEDIT_POPUP 9409 // one popup "PopUp"
#define ID_MULTIEDIT_UNDO 49401
#define ID_MULTIEDIT_CUT 49402
#define ID_MULTIEDIT_COPY 49403
#define ID_MULTIEDIT_PASTE 49404
#define ID_MULTIEDIT_DELETE 49405
#define ID_MULTIEDIT_SELECT_ALL 49406

#define IDS_HOST_IP_FIELD_RANGE 9405
#define IDS_HOST_MAC_ADDRESS_EMPTY 9406
#define IDS_HOST_IP_FIELD_MISSING 9407
#define IDS_HOST_MASK_NOT_CONTIGUOUS 9408
