// Inside CONTROLS: the library's own module (its resources in the chain).
#pragma once

#include "platform/ui/uiresources.h"

// The instance handle of CONTROLS' resource module.
HINSTANCE ControlsModuleHandle();

// A string of CONTROLS' own table (not shadowed by a host's string of the
// same id); empty when it has none.
CString ControlsString(UINT nID);
