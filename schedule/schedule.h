// The schedule control library (an in-process control server): the control,
// its property pages, its type library and its registration exports.
#pragma once

#include "schedule/schedulectrl.h"
#include "schedule/scheduleids.h"
#include "schedule/scheduleppg.h"
#include "schedule/scheduletypelib.h"

#include "platform/ipc/inproc.h"

#include <memory>
#include <string>

namespace schedule
{
// The absolute path of this library as the registration writes it.
AFX_EXT_API std::string GetLibraryPath();
// A new control object without going through the registry.
AFX_EXT_API std::unique_ptr<ipc::InprocObject> CreateScheduleObject();
} // namespace schedule

extern "C" AFX_EXT_API HRESULT DllGetClassObject(const CLSID& clsid, ipc::InprocClassFactory** factory);
extern "C" AFX_EXT_API HRESULT DllCanUnloadNow();
extern "C" AFX_EXT_API HRESULT DllRegisterServer();
extern "C" AFX_EXT_API HRESULT DllUnregisterServer();
