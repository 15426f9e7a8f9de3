// The interface kinds' strings: type names, button texts and messages.
#include "ambrel/interfaces/plughole.h"

#include "platform/ui/ui.h"

#include <memory>
#include <mutex>

namespace
{
// The interface kinds' string table, keyed by resource id. The label and button texts in
// plughole.cpp load from it once EnsureInterfacesResources has registered it.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_TYPE_PPP_FR, "PPP-FR"},
    {IDS_PLUGHOLE_ADD, "Add"},
    {IDS_TYPE_MPPP, "MPPP"},
    {IDS_TYPE_ETHERNET, "Eth"},
    {IDS_TYPE_FDDI, "FDDI"},
    {IDS_TYPE_FRAME_RELAY, "FR"},
    {IDS_TYPE_PPP, "PPP"},
    {IDS_TYPE_PSL, "SL"},
    {IDS_TYPE_TOKEN_RING, "TKR"},
    {IDS_PLUGHOLE_DELETE, "Delete"},
    {IDS_TYPE_WRS, "WRS"},
    {IDS_TYPE_FR_PVC, "FR-PVC"},
    {IDS_TYPE_NULL, "NULL"},
    {IDS_INTERFACE_HAS_CHILDREN, "Interface has children, continue with Delete ?"},
    {IDS_BUNDLE_LINK_LIMIT, "Cannot add any more Interfaces to this bundle because the maximum number of links\n"
                            "this bundle can have will be exceeded."},
    {IDS_TYPE_FR_SVC_DIAL, "FR SVC Dial"},
    {IDS_TYPE_FR_DIAL, "FR-Dial Circuit"},
    {IDS_TYPE_PPP_FR_DIAL, "PPP FR-Dial"},
    {IDS_TYPE_MP_BUNDLE, "MP Bundle"},
    {IDS_TYPE_V25B, "V25B"},
    {IDS_TYPE_ISDN, "ISDN"},
    {IDS_TYPE_ISDN_PRI30, "ISDN-PRI30"},
    {IDS_TYPE_ISDN_PRI23, "ISDN-PRI23"},
    {IDS_TYPE_ISDN_MP, "ISDN-MP"},
    {IDS_TYPE_V25B_MP, "V25B-MP"},
    {IDS_TYPE_PPP_FR_DIAL_IN_MP, "PPP FR-Dial-InMP"},
    {IDS_TYPE_PPP_FR_IN_MP, "PPP FR-InMP"},
};
} // namespace

// Registers the table as the "AMBRELINTERFACES" resource module on the first call; later calls
// find the module already made and return. The mutex makes the check and the creation one step
// when threads call at once, so the module is made only once. The module is kept in a static until
// the program exits.
void EnsureInterfacesResources()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    static std::unique_ptr<CResourceModule> module;
    if (!module)
        module = std::make_unique<CResourceModule>("AMBRELINTERFACES", AFX_RESOURCE_TABLES{.strings = kStrings});
}
