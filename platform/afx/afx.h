// platform/afx: our stand-in for the class library's core (no GUI).
#pragma once

#include "platform/afx/afxcore.h"

#if __has_include("platform/afx/afxcoll.h")
#include "platform/afx/afxcoll.h"
#endif
#if __has_include("platform/afx/afxtempl.h")
#include "platform/afx/afxtempl.h"
#endif
