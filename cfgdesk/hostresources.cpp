// The host program's resources of its edit controls.
#include "cfgdesk/hostresources.h"

#include "platform/ui/ui.h"

namespace
{
// Message texts keyed by the IDS_HOST_* ids; the address edits show them when a check fails.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_HOST_IP_FIELD_RANGE, "Invalid IP Address. Each field in the address is in the range of 0 to 255."},
    {IDS_HOST_MAC_ADDRESS_EMPTY, "You must enter a MAC address in this field."},
    {IDS_HOST_IP_FIELD_MISSING, "There is a field missing from the IP address"},
    {IDS_HOST_MASK_NOT_CONTIGUOUS, "The IP Mask must have contiguous bits."},
};

// The multi-field edit's context menu: one popup whose items send the ID_MULTIEDIT_* commands,
// with Undo and Select All set apart by separators.
const MenuResource kMenus[] = {
    {IDR_MULTIEDIT_POPUP,
     nullptr,
     {rc::Popup("PopUp",
                {rc::MenuItem("&Undo", ID_MULTIEDIT_UNDO), rc::Separator(),
                 rc::MenuItem("Cu&t", ID_MULTIEDIT_CUT), rc::MenuItem("&Copy", ID_MULTIEDIT_COPY),
                 rc::MenuItem("&Paste", ID_MULTIEDIT_PASTE), rc::MenuItem("&Delete", ID_MULTIEDIT_DELETE),
                 rc::Separator(), rc::MenuItem("Select &All", ID_MULTIEDIT_SELECT_ALL)})}},
};

// A namespace-scope object, built before main runs, that holds both tables under one module name.
CResourceModule g_hostEditResources("cfgdesk edits", {.strings = kStrings, .menus = kMenus});
} // namespace
