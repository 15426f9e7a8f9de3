// COMMON_UI: the windows of COMMON (the validation window); the part of
// COMMON that needs the window layer, so that COMMON itself holds no Qt.
#pragma once

#include "common/ui/errordlg.h"
