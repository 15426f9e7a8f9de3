// Inside CONTROLS: the library's own module (its resources in the chain).
#pragma once

#include "platform/ui/uiresources.h"

// The instance handle of CONTROLS' resource module.
HINSTANCE ControlsModuleHandle();
