// The desktop's work area: the primary screen without the panels and docks
// the desktop keeps for itself.
#pragma once

#include "platform/ui/uitypes.h"

#define SPI_GETWORKAREA 0x0030

// SPI_GETWORKAREA: pvParam points to a RECT that receives the work area in
// screen coordinates. FALSE for other actions, or when there is no screen.
AFX_EXT_API BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);
