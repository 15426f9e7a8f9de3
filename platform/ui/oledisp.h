// Automation on command targets: dispatch maps, the class factories of an
// automation server, the dispatch driver of a client, and their exceptions.
// The objects travel between processes through platform/ipc (automation.h).
//
// Server: a class derived from CCmdTarget lists its members in a dispatch map
//
//     // header
//     class CAppAuto : public CCmdTarget
//     {
//         DECLARE_DYNCREATE(CAppAuto)
//         DECLARE_DISPATCH_MAP()
//         DECLARE_OLECREATE(CAppAuto)
//         BSTR GetName();
//         BOOL LoadRouter(LPCTSTR router, LPCTSTR configuration);
//     };
//     // source
//     BEGIN_DISPATCH_MAP(CAppAuto, CCmdTarget)
//         DISP_PROPERTY_EX(CAppAuto, "Name", GetName, SetNotSupported, VT_BSTR)
//         DISP_FUNCTION(CAppAuto, "LoadRouter", LoadRouter, VT_BOOL, VTS_BSTR VTS_BSTR)
//     END_DISPATCH_MAP()
//     IMPLEMENT_OLECREATE(CAppAuto, "Example.Application.1", 0x..., ...)
//
// and its InitInstance calls AfxOleInit, COleObjectFactory::RegisterAll and
// (to write the registry) COleObjectFactory::UpdateRegistryAll.
//
// Dispatch ids: an entry's id is its 1-based position in its class's own
// map. Names are looked up without regard to case in the object's own map
// first, then in its base class's map, whose entries answer as
// 0x10000 + position, then in the next base's as 0x20000 + position.
//
// Members: parameters are declared by VTS_ strings and arrive converted to
// those types (VTS_BSTR as LPCTSTR, VTS_I4 as long, VTS_I2 as short, VTS_BOOL
// as BOOL); VT_I4, VT_BOOL and VT_BSTR arguments convert into each other as
// automation converts them ("12" to 12, non-zero to TRUE); anything else is
// DISP_E_TYPEMISMATCH. A wrong number of arguments is DISP_E_BADPARAMCOUNT.
// Results of type VT_BSTR may be CString or BSTR (freed after the call). A
// member that throws COleDispatchException (or another CException) fails the
// call with DISP_E_EXCEPTION and the exception's description.
//
// Lifetime: each client's object is made by the factory's OnCreateObject and
// ends with OnFinalRelease when the client releases it or its connection
// closes. Objects hold AfxOleLockApp; when the last goes in a program that was
// started for automation ("/Automation" on its command line, seen by
// AfxOleInit) and that the user has not taken over (AfxOleSetUserCtrl), the
// program ends: its main window is destroyed, or without one its event loop
// quits.
#pragma once

#include "platform/ipc/automation.h"
#include "platform/ui/cmdtarget.h"

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#define VT_I2 2

#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_BOOL "\x0B"

using GUID = CLSID;
using LPDISPATCH = ipc::DispatchClient*;
// A text of Windows-1252 bytes that knows its length.
using BSTR = char*;

AFX_EXT_API BSTR SysAllocString(LPCTSTR text);
AFX_EXT_API BSTR SysAllocStringLen(LPCTSTR text, UINT length);
AFX_EXT_API UINT SysStringLen(BSTR text);
AFX_EXT_API void SysFreeString(BSTR text);

// ---------------------------------------------------------------------------
// Exceptions

class AFX_EXT_CLASS COleException : public CException
{
    DECLARE_DYNAMIC(COleException)
public:
    explicit COleException(SCODE sc = E_FAIL) : m_sc(sc) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
    // The status of an exception: m_sc of a COleException, E_OUTOFMEMORY of a
    // memory exception, E_UNEXPECTED of others.
    static SCODE Process(const CException* pAnyException);

    SCODE m_sc;
    // The description that came with the failure, when there was one.
    CString m_strDescription;
};

class AFX_EXT_CLASS COleDispatchException : public CException
{
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    WORD m_wCode;
    DWORD m_dwHelpContext;
    CString m_strHelpFile;
    CString m_strDescription;
    CString m_strSource;
    SCODE m_scError = 0;
};

[[noreturn]] AFX_EXT_API void AfxThrowOleException(SCODE sc);
[[noreturn]] AFX_EXT_API void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription,
                                                           UINT nHelpID = 0);
// The description is the string resource nDescriptionID of the program.
[[noreturn]] AFX_EXT_API void AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID,
                                                           UINT nHelpID = -1);

// ---------------------------------------------------------------------------
// Dispatch maps

using AFX_DISPTHUNK = HRESULT (*)(CCmdTarget* pTarget, const std::vector<ipc::Variant>& arguments,
                                  ipc::Variant& result, ipc::DispatchError& error);

struct AFX_DISPMAP_ENTRY
{
    LPCTSTR lpszName;     // NULL ends the map
    WORD wFlags;          // DISPATCH_METHOD, or DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT
    VARTYPE vt;           // result or property type
    LPCSTR lpszParams;    // VTS_ string of a method
    AFX_DISPTHUNK pfn;    // method, or property get
    AFX_DISPTHUNK pfnSet; // property put
};

struct AFX_DISPMAP
{
    const AFX_DISPMAP* (*pfnGetBaseMap)();
    const AFX_DISPMAP_ENTRY* lpEntries;
};

#define DECLARE_DISPATCH_MAP()                                                                               \
public:                                                                                                      \
    static const AFX_DISPMAP* GetThisDispatchMap();                                                          \
    const AFX_DISPMAP* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                                              \
    const AFX_DISPMAP* theClass::GetDispatchMap() const                                                      \
    {                                                                                                        \
        return GetThisDispatchMap();                                                                         \
    }                                                                                                        \
    const AFX_DISPMAP* theClass::GetThisDispatchMap()                                                        \
    {                                                                                                        \
        using TheBaseClass = baseClass;                                                                      \
        static_assert(std::is_base_of_v<CCmdTarget, theClass> && std::is_base_of_v<baseClass, theClass>);    \
        static const AFX_DISPMAP_ENTRY _dispatchEntries[] = {

#define END_DISPATCH_MAP()                                                                                   \
    {                                                                                                        \
        nullptr, 0, 0, nullptr, nullptr, nullptr                                                             \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_DISPMAP dispatchMap = {&TheBaseClass::GetThisDispatchMap, &_dispatchEntries[0]};        \
    return &dispatchMap;                                                                                     \
    }

#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams)                              \
    {szExternalName,                                                                                         \
     DISPATCH_METHOD,                                                                                        \
     vtRetVal,                                                                                               \
     vtsParams,                                                                                              \
     [](CCmdTarget* t, const std::vector<ipc::Variant>& a, ipc::Variant& r,                                  \
        ipc::DispatchError& e) -> HRESULT                                                                    \
     {                                                                                                       \
         return afxdisp::CallMember(static_cast<theClass*>(t), &theClass::pfnMember, vtRetVal, vtsParams, a, \
                                    r, e);                                                                   \
     },                                                                                                      \
     nullptr},

#define DISP_PROPERTY_EX(theClass, szExternalName, pfnGet, pfnSet, vtPropType)                               \
    {szExternalName,                                                                                         \
     DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,                                                            \
     vtPropType,                                                                                             \
     nullptr,                                                                                                \
     [](CCmdTarget* t, const std::vector<ipc::Variant>& a, ipc::Variant& r,                                  \
        ipc::DispatchError& e) -> HRESULT                                                                    \
     { return afxdisp::CallMember(static_cast<theClass*>(t), &theClass::pfnGet, vtPropType, "", a, r, e); }, \
     [](CCmdTarget* t, const std::vector<ipc::Variant>& a, ipc::Variant& r,                                  \
        ipc::DispatchError& e) -> HRESULT                                                                    \
     { return afxdisp::CallSetter(static_cast<theClass*>(t), &theClass::pfnSet, vtPropType, a, r, e); }},

// The dispatch id of a name (see above): S_OK or DISP_E_UNKNOWNNAME.
AFX_EXT_API HRESULT AfxDispatchGetIdOfName(CCmdTarget* pTarget, LPCTSTR lpszName, DISPID& id);
// Calls a member by dispatch id; the arguments in their order.
AFX_EXT_API HRESULT AfxDispatchInvoke(CCmdTarget* pTarget, DISPID id, WORD wFlags,
                                      const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                                      ipc::DispatchError& error);

// ---------------------------------------------------------------------------
// Server

// Offers the objects of one class to other processes by CLSID and ProgID.
class AFX_EXT_CLASS COleObjectFactory : public CCmdTarget
{
    DECLARE_DYNAMIC(COleObjectFactory)
public:
    // bMultiInstance is accepted; every factory serves any number of clients.
    COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance, LPCTSTR lpszProgID);
    ~COleObjectFactory() override;

    // Starts (stops) offering the class. FALSE when another process serves it.
    BOOL Register();
    void Revoke();
    BOOL IsRegistered() const { return m_registration != 0; }
    // Writes (bRegister) or removes the class's registry entries with this
    // program's path.
    virtual BOOL UpdateRegistry(BOOL bRegister = TRUE);

    static BOOL PASCAL RegisterAll();
    static void PASCAL RevokeAll();
    static BOOL PASCAL UpdateRegistryAll(BOOL bRegister = TRUE);

    REFCLSID GetClassID() const { return m_clsid; }
    LPCTSTR GetProgID() const { return m_lpszProgID; }

    // Makes the object of one client (default: the runtime class's).
    virtual CCmdTarget* OnCreateObject();

protected:
    CLSID m_clsid;
    CRuntimeClass* m_pRuntimeClass;
    LPCTSTR m_lpszProgID;
    DWORD m_registration = 0;
};

#define DECLARE_OLECREATE(class_name)                                                                        \
public:                                                                                                      \
    static COleObjectFactory factory;                                                                        \
    static const GUID guid;

#define IMPLEMENT_OLECREATE(class_name, external_name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)            \
    const GUID class_name::guid = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};                             \
    COleObjectFactory class_name::factory(class_name::guid, RUNTIME_CLASS(class_name), FALSE, external_name);

// Reads the command line ("/Automation" or "-Automation" makes the user
// control flag FALSE); TRUE.
AFX_EXT_API BOOL AFXAPI AfxOleInit();
AFX_EXT_API void AFXAPI AfxOleLockApp();
// The last unlock in a program without user control ends it (see above).
AFX_EXT_API void AFXAPI AfxOleUnlockApp();
AFX_EXT_API BOOL AFXAPI AfxOleCanExitApp();
AFX_EXT_API void AFXAPI AfxOleSetUserCtrl(BOOL bUserCtrl);
AFX_EXT_API BOOL AFXAPI AfxOleGetUserCtrl();

// ---------------------------------------------------------------------------
// Client

class AFX_EXT_CLASS COleDispatchDriver
{
public:
    COleDispatchDriver();
    explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    virtual ~COleDispatchDriver();

    // Creates an object of the class (starting its server when none runs).
    // FALSE on failure; pError then holds the status and its description.
    BOOL CreateDispatch(REFCLSID clsid, COleException* pError = NULL);
    BOOL CreateDispatch(LPCTSTR lpszProgID, COleException* pError = NULL);
    void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    LPDISPATCH DetachDispatch();
    void ReleaseDispatch();

    // The dispatch id of a member name, DISPID_UNKNOWN when the object does
    // not know it.
    DISPID GetIDOfName(LPCTSTR lpszName);

    // Calls a member. pbParamInfo lists the argument types (VTS_ string),
    // followed by the arguments: LPCTSTR for VTS_BSTR, long for VTS_I4, BOOL
    // for VTS_BOOL, short for VTS_I2. pvRet receives the result by vtRet:
    // BOOL* for VT_BOOL, long* for VT_I4, short* for VT_I2, CString* for
    // VT_BSTR; VT_EMPTY for none. Failures throw COleDispatchException (the
    // object's DISP_E_EXCEPTION, with its description) or COleException.
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp);
    // The value follows as for InvokeHelper.
    void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);

    LPDISPATCH m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;

private:
    void InvokeWith(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                    const std::vector<ipc::Variant>& args);
    COleDispatchDriver(const COleDispatchDriver&) = delete;
    COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;
};

// ---------------------------------------------------------------------------
// Member calls of the dispatch maps (used by the macros above)

namespace afxdisp
{
// Converts a variant to the type vt (VT_I2 travels as VT_I4); FALSE when it
// cannot be converted.
AFX_EXT_API BOOL Coerce(const ipc::Variant& value, VARTYPE vt, ipc::Variant& converted);
AFX_EXT_API HRESULT BadArgument(HRESULT hr, DWORD index, ipc::DispatchError& error);
AFX_EXT_API ipc::Variant TextResult(const CString& text);
AFX_EXT_API ipc::Variant TextResult(BSTR text); // frees the text

template <class T> T ArgumentAs(const ipc::Variant& value)
{
    using Bare = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_same_v<Bare, const char*> || std::is_same_v<Bare, char*>)
        return const_cast<Bare>(value.bstrVal.c_str());
    else if constexpr (std::is_same_v<Bare, CString>)
        return CString(value.bstrVal.c_str());
    else if constexpr (std::is_same_v<Bare, bool>)
        return value.vt == VT_BOOL ? value.boolVal : value.lVal != 0;
    else
        return static_cast<Bare>(value.vt == VT_BOOL ? (value.boolVal ? TRUE : FALSE) : value.lVal);
}

template <class R> ipc::Variant StoreResult(R&& value, VARTYPE vt)
{
    using Bare = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (std::is_same_v<Bare, CString> || std::is_same_v<Bare, char*>)
        return TextResult(value);
    else if constexpr (std::is_arithmetic_v<Bare>)
    {
        if (vt == VT_BOOL)
            return ipc::Variant::Bool(value != 0);
        if (vt == VT_BSTR)
            return TextResult(CString(std::to_string(static_cast<long long>(value)).c_str()));
        return ipc::Variant::Long(static_cast<LONG>(value));
    }
    else
        static_assert(std::is_arithmetic_v<Bare>, "unsupported automation result type");
}

template <class T, class Member, class R, class... A>
HRESULT Invoke(T* object, Member member, VARTYPE vtRet, LPCSTR params,
               const std::vector<ipc::Variant>& arguments, ipc::Variant& result, ipc::DispatchError& error)
{
    size_t count = std::strlen(params);
    if (count != sizeof...(A) || arguments.size() != count)
        return DISP_E_BADPARAMCOUNT;
    std::vector<ipc::Variant> converted(count);
    for (size_t index = 0; index < count; ++index)
        if (!Coerce(arguments[index], static_cast<VARTYPE>(params[index]), converted[index]))
            return BadArgument(DISP_E_TYPEMISMATCH, static_cast<DWORD>(index), error);
    auto call = [&]<size_t... I>(std::index_sequence<I...>)
    {
        return (object->*member)(ArgumentAs<A>(converted[I])...);
    };
    if constexpr (std::is_void_v<R>)
    {
        call(std::index_sequence_for<A...>{});
        result = ipc::Variant();
    }
    else
        result =
            vtRet == VT_EMPTY ? ipc::Variant() : StoreResult(call(std::index_sequence_for<A...>{}), vtRet);
    return S_OK;
}

template <class T, class C, class R, class... A>
HRESULT CallMember(T* object, R (C::*member)(A...), VARTYPE vtRet, LPCSTR params,
                   const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                   ipc::DispatchError& error)
{
    return Invoke<T, R (C::*)(A...), R, A...>(object, member, vtRet, params, arguments, result, error);
}

template <class T, class C, class R, class... A>
HRESULT CallMember(T* object, R (C::*member)(A...) const, VARTYPE vtRet, LPCSTR params,
                   const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                   ipc::DispatchError& error)
{
    return Invoke<T, R (C::*)(A...) const, R, A...>(object, member, vtRet, params, arguments, result, error);
}

// A property put: the one argument converted to the property's type; a
// setter without parameters (SetNotSupported) is called as it is.
template <class T, class C, class R, class... A>
HRESULT CallSetter(T* object, R (C::*member)(A...), VARTYPE vt, const std::vector<ipc::Variant>& arguments,
                   ipc::Variant& result, ipc::DispatchError& error)
{
    static_assert(sizeof...(A) <= 1, "a property setter takes the value only");
    if constexpr (sizeof...(A) == 0)
    {
        (void)vt;
        (void)arguments;
        (object->*member)();
        result = ipc::Variant();
        return S_OK;
    }
    else
    {
        char params[2] = {static_cast<char>(vt == VT_I2 ? VT_I2 : vt), 0};
        return Invoke<T, R (C::*)(A...), R, A...>(object, member, VT_EMPTY, params, arguments, result, error);
    }
}
} // namespace afxdisp
