// The library's entry: when a process loads CONTROLS, the library joins the
// chain of resource modules (its string resources are found through it) and
// its runtime classes join the module list in load order (done by each
// class's registration as the library loads). Nothing happens on unload
// beyond leaving the chain.
#include "controls/controlsmodule.h"

namespace
{
CResourceModule& ControlsResources()
{
    static CResourceModule resources("CONTROLS", {});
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
