// The library's entry: when a process loads CONTROLS, the library joins the
// chain of resource modules (its string resources are found through it) and
// its runtime classes join the module list in load order (done by each
// class's registration as the library loads). Nothing happens on unload
// beyond leaving the chain.
#include "controls/controlsmodule.h"
#include "controls/controlsresource.h"

namespace
{
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_RANGE_DECIMAL, "Value is out of range. Please enter a value between %-ld and %-ld."},
    {IDS_FIELD_EMPTY, "The field is empty, you must enter a value."},
    {IDS_RANGE_HEXADECIMAL, "Value is out of range. Please enter a value between %-lx and %-lx."},
    {IDS_IP_ADDRESS_EMPTY, "You must enter an IP address in this field"},
    {IDS_IP_FIELD_RANGE, "Invalid IP Address. Each field in the address is in the range of 0 to 255."},
    {IDS_MAC_ADDRESS_EMPTY, "You must enter a MAC address in this field."},
    {IDS_IP_FIELD_MISSING, "There is a field missing from the IP address"},
    {IDS_MASK_NOT_CONTIGUOUS, "The IP Mask must have contiguous bits."},
};

CResourceModule& ControlsResources()
{
    static CResourceModule resources("CONTROLS", {.strings = kStrings});
    return resources;
}

// Joins the chain as the library is loaded, not at first use.
struct ControlsLibraryEntry
{
    ControlsLibraryEntry() { ControlsResources(); }
} g_entry;
} // namespace

HINSTANCE ControlsModuleHandle()
{
    return ControlsResources().GetHandle();
}

CString ControlsString(UINT nID)
{
    LPCTSTR text = ControlsResources().FindString(nID);
    return text != nullptr ? CString(text) : CString();
}
