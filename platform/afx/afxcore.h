// The core of platform/afx without the collections: what afxcoll.h and
// afxtempl.h build on.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxobject.h"
#include "platform/afx/afxmsgbox.h"
#include "platform/afx/afxexcept.h"
#include "platform/afx/afxclock.h"
#include "platform/afx/afxtime.h"
#include "platform/afx/afxpath.h"
#include "platform/afx/afxsave.h"
#include "platform/afx/afxfile.h"
#include "platform/afx/afxarchive.h"
#include "platform/afx/afxdump.h"
