// In-process components: a library that serves classes inside the caller's
// process (an OLE control, for example).
//
// Registration (HKEY_CLASSES_ROOT of the registry stand-in, written by the
// library's DllRegisterServer):
//   <ProgID>\CLSID                  (default) = "{...}"
//   CLSID\{...}\InprocServer32      (default) = path of the library
//
// CreateInprocObject finds the class by ProgID or CLSID, loads the library
// (dlopen; it stays loaded for the life of the process), asks its export
//   extern "C" HRESULT DllGetClassObject(const CLSID& clsid, ipc::InprocClassFactory** factory)
// for the class's factory and makes a new object. The object answers calls by
// dispatch id (DispatchTarget) and fires its events into the sink the
// container advises, by the event's dispatch id.
//
// Values: VT_I2 travels in lVal. A colour (OLE_COLOR) is VT_I4; its top byte
// 0x80 marks a system colour index in the low byte. A font is VT_BSTR in the
// form "face;points;weight;italic" (FontValue below).
#pragma once

#include "platform/ipc/automation.h"

#include <memory>

#ifndef VT_I2
#define VT_I2 2
#endif

// Self-registration failures of a component library.
#define SELFREG_E_TYPELIB static_cast<HRESULT>(0x80040200u)
#define SELFREG_E_CLASS static_cast<HRESULT>(0x80040201u)
#define CLASS_E_CLASSNOTAVAILABLE static_cast<HRESULT>(0x80040111u)

// Verbs of an embedded object.
#define OLEIVERB_PRIMARY 0
#define OLEIVERB_PROPERTIES (-7)

using OLE_COLOR = DWORD;

namespace ipc
{
// The events of one object, as the container receives them.
class AFX_EXT_CLASS EventSink
{
public:
    virtual ~EventSink();
    // arguments: the first first.
    virtual void OnEvent(DISPID id, const std::vector<Variant>& arguments) = 0;
};

// An object of an in-process class.
class AFX_EXT_CLASS InprocObject : public DispatchTarget
{
public:
    // Events go to the sink from now on (NULL: nowhere).
    virtual void Advise(EventSink* sink) = 0;
    // Shows the object as a child window of parent (NULL: a window of its
    // own) at x, y with the size cx by cy; its handle, NULL on failure.
    virtual HWND CreateControlWindow(HWND parent, int x, int y, int cx, int cy) = 0;
    // Runs a verb (OLEIVERB_PROPERTIES: the property pages); S_OK or
    // E_NOTIMPL.
    virtual HRESULT DoVerb(LONG verb, HWND parent) = 0;
    // The persistent state as bytes, and back (FALSE for bytes that do not
    // hold a state of the object).
    virtual BOOL SaveState(std::string& bytes) = 0;
    virtual BOOL LoadState(const std::string& bytes) = 0;
    // Back to the state of a new object.
    virtual void ResetState() = 0;
};

class AFX_EXT_CLASS InprocClassFactory
{
public:
    virtual ~InprocClassFactory();
    // A new object; the caller owns it.
    virtual HRESULT CreateInstance(InprocObject** object) = 0;
};

using DllGetClassObjectFunction = HRESULT (*)(const CLSID& clsid, InprocClassFactory** factory);
using DllRegisterFunction = HRESULT (*)();

// The object of the class registered for a ProgID or a "{...}" class id:
// S_OK, CO_E_CLASSSTRING (no such ProgID), REGDB_E_CLASSNOTREG (no library
// registered), CO_E_SERVER_EXEC_FAILURE (the library or its export cannot be
// loaded), or the factory's failure. error receives the description.
AFX_EXT_API HRESULT CreateInprocObject(const std::string& progIdOrClsid,
                                       std::unique_ptr<InprocObject>& object, DispatchError* error = nullptr);
// The library path registered for a class, empty when none.
AFX_EXT_API std::string GetInprocServerPath(const CLSID& clsid);
// Loads a library and calls its DllRegisterServer (bRegister) or
// DllUnregisterServer, as regsvr32 does; the export's result, or
// CO_E_SERVER_EXEC_FAILURE when the library or export cannot be loaded.
AFX_EXT_API HRESULT CallRegistrationExport(const std::string& libraryPath, BOOL bRegister,
                                           DispatchError* error = nullptr);

// Registry helpers for a library's DllRegisterServer: the default value of a
// key (created with its parents), a named string value, and the removal of a
// key with every subkey (TRUE when it is gone).
AFX_EXT_API BOOL SetClassesRootValue(const std::string& key, const std::string& value);
AFX_EXT_API BOOL SetClassesRootNamedValue(const std::string& key, const std::string& name,
                                          const std::string& value);
AFX_EXT_API BOOL DeleteClassesRootTree(const std::string& key);
AFX_EXT_API BOOL ClassesRootKeyExists(const std::string& key);

// Variants of the types the controls use.
AFX_EXT_API Variant ShortValue(short value);
AFX_EXT_API Variant ColourValue(OLE_COLOR colour);

struct AFX_EXT_CLASS FontValue
{
    std::string face = "MS Sans Serif";
    int points = 8;
    int weight = 400;
    bool italic = false;

    Variant ToVariant() const;
    // FALSE for a variant that is not a font text.
    static BOOL FromVariant(const Variant& value, FontValue& font);
    bool operator==(const FontValue& other) const = default;
};
} // namespace ipc
