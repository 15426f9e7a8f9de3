// Automation objects between processes: a server program offers a class by
// its CLSID, a client creates an object of it by ProgID and calls its members
// by name or dispatch id with variant arguments.
//
// Registration (HKEY_CLASSES_ROOT of the registry stand-in, written by
// RegisterServer):
//   <ProgID>                        (default) = description
//   <ProgID>\CLSID                  (default) = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
//   CLSID\{...}                     (default) = description
//   CLSID\{...}\ProgID              (default) = ProgID
//   CLSID\{...}\LocalServer32       (default) = program path + " /Automation"
//
// A server calls RegisterClassObject for each class it serves; the class then
// listens on the socket "c-<clsid>" of the private directory (channel.h).
// Each client connection asks for one object, which the class's factory
// makes; the object lives until the client releases it or its connection
// closes (the client ended), whichever comes first.
//
// DispatchClient::Create looks the ProgID up, connects to the class, and when
// no server runs starts the registered program with the arguments
// (program, "/Automation") and waits for its class to appear, at most the
// "StartTimeout" setting (channel.h). Calls wait at most "SendTimeout".
//
// Failures are HRESULTs: DISP_E_UNKNOWNNAME for a name the object does not
// know, DISP_E_MEMBERNOTFOUND for a dispatch id or an access it does not
// support (a put of a read-only property), DISP_E_BADPARAMCOUNT,
// DISP_E_TYPEMISMATCH, DISP_E_BADVARTYPE, DISP_E_EXCEPTION (the object threw:
// source and description tell why); the client side adds REGDB_E_CLASSNOTREG,
// CO_E_CLASSSTRING, CO_E_SERVER_EXEC_FAILURE, RPC_E_DISCONNECTED and
// HRESULT_FROM_WIN32(ERROR_TIMEOUT). Every failure comes with a description.
//
// Variants carry VT_EMPTY, VT_I4, VT_BOOL and VT_BSTR; a BSTR is a text of
// Windows-1252 bytes (the system's CString), at most 60000 bytes.
#pragma once

#include "platform/ipc/channel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using HRESULT = LONG;
using SCODE = LONG;
using DISPID = LONG;
using VARTYPE = WORD;
using VARIANT_BOOL = short;

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define S_OK static_cast<HRESULT>(0)
#define S_FALSE static_cast<HRESULT>(1)
#define E_UNEXPECTED static_cast<HRESULT>(0x8000FFFFu)
#define E_NOTIMPL static_cast<HRESULT>(0x80004001u)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define E_ACCESSDENIED static_cast<HRESULT>(0x80070005u)
#define DISP_E_MEMBERNOTFOUND static_cast<HRESULT>(0x80020003u)
#define DISP_E_PARAMNOTFOUND static_cast<HRESULT>(0x80020004u)
#define DISP_E_TYPEMISMATCH static_cast<HRESULT>(0x80020005u)
#define DISP_E_UNKNOWNNAME static_cast<HRESULT>(0x80020006u)
#define DISP_E_BADVARTYPE static_cast<HRESULT>(0x80020008u)
#define DISP_E_EXCEPTION static_cast<HRESULT>(0x80020009u)
#define DISP_E_BADPARAMCOUNT static_cast<HRESULT>(0x8002000Eu)
#define REGDB_E_CLASSNOTREG static_cast<HRESULT>(0x80040154u)
#define CO_E_CLASSSTRING static_cast<HRESULT>(0x800401F3u)
#define CO_E_SERVER_EXEC_FAILURE static_cast<HRESULT>(0x80080005u)
#define RPC_E_DISCONNECTED static_cast<HRESULT>(0x80010108u)
#define HRESULT_FROM_WIN32(x)                                                                                \
    (static_cast<HRESULT>(x) <= 0                                                                            \
         ? static_cast<HRESULT>(x)                                                                           \
         : static_cast<HRESULT>((static_cast<DWORD>(x) & 0x0000FFFFu) | 0x80070000u))

#define VT_EMPTY 0
#define VT_I4 3
#define VT_BSTR 8
#define VT_BOOL 11

#define VARIANT_TRUE static_cast<VARIANT_BOOL>(-1)
#define VARIANT_FALSE static_cast<VARIANT_BOOL>(0)

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4

#define DISPID_UNKNOWN (-1)

struct CLSID
{
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = CLSID;
using REFCLSID = const CLSID&;

inline bool operator==(const CLSID& a, const CLSID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::equal(a.Data4, a.Data4 + 8, b.Data4);
}

namespace ipc
{
constexpr DWORD kMaxTextLength = 60000;
constexpr DWORD kMaxArguments = 32;

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (hexadecimal digits of either case).
AFX_EXT_API BOOL ClsidFromString(const std::string& text, CLSID& clsid);
// The braced form with upper-case digits.
AFX_EXT_API std::string StringFromClsid(const CLSID& clsid);
// The class a ProgID is registered for: S_OK, or CO_E_CLASSSTRING.
AFX_EXT_API HRESULT ClsidFromProgId(const std::string& progId, CLSID& clsid);

// Writes a class's entries (see above); FALSE with GetLastError on failure.
AFX_EXT_API BOOL RegisterServer(const CLSID& clsid, const std::string& progId, const std::string& description,
                                const std::string& programPath);
AFX_EXT_API BOOL UnregisterServer(const CLSID& clsid, const std::string& progId);

// The text that describes an HRESULT ("Unknown name." ...).
AFX_EXT_API std::string DescribeError(HRESULT hr);

class AFX_EXT_CLASS Variant
{
public:
    Variant() = default;
    static Variant Long(LONG value);
    static Variant Bool(bool value);
    static Variant Text(std::string value);

    VARTYPE vt = VT_EMPTY;
    LONG lVal = 0;
    bool boolVal = false;
    std::string bstrVal;

    bool operator==(const Variant& other) const;
};

// What an object reports with DISP_E_EXCEPTION, and every failure's text.
struct DispatchError
{
    std::string source;
    std::string description;
    // The argument (0 the first) that was wrong, for DISP_E_TYPEMISMATCH.
    DWORD argumentError = 0;
};

// An automation object as a server offers it.
class AFX_EXT_CLASS DispatchTarget
{
public:
    virtual ~DispatchTarget();
    // Names compare without regard to case.
    virtual HRESULT GetIdOfName(const std::string& name, DISPID& id) = 0;
    // arguments: the first argument first; for a property put, the value.
    virtual HRESULT Invoke(DISPID id, WORD flags, const std::vector<Variant>& arguments, Variant& result,
                           DispatchError& error) = 0;
};

using ObjectFactory = std::function<std::unique_ptr<DispatchTarget>()>;

// Offers the class from the calling thread's event loop. Returns a
// registration id, 0 on failure (GetLastError; ERROR_ALREADY_EXISTS when
// another process serves the class).
AFX_EXT_API DWORD RegisterClassObject(const CLSID& clsid, ObjectFactory factory);
// Stops offering the class; objects already made keep their connections.
AFX_EXT_API void RevokeClassObject(DWORD registration);
// TRUE while some process serves the class.
AFX_EXT_API BOOL IsClassObjectRunning(const CLSID& clsid);

// A client's link to one object of another process.
class AFX_EXT_CLASS DispatchClient
{
public:
    DispatchClient();
    ~DispatchClient();
    DispatchClient(const DispatchClient&) = delete;
    DispatchClient& operator=(const DispatchClient&) = delete;

    // Creates an object of the class registered for the ProgID, or of the
    // class itself; error receives the failure's description.
    HRESULT Create(const std::string& progId, DispatchError* error = nullptr);
    HRESULT Create(const CLSID& clsid, DispatchError* error = nullptr);
    BOOL IsCreated() const;
    // Releases the object.
    void Release();

    HRESULT GetIdOfName(const std::string& name, DISPID& id, DispatchError* error = nullptr);
    HRESULT Invoke(DISPID id, WORD flags, const std::vector<Variant>& arguments, Variant& result,
                   DispatchError& error);

    // The process that serves the object (0 when not created).
    DWORD GetServerProcessId() const { return m_serverProcessId; }

private:
    HRESULT CreateOnce(const CLSID& clsid, DispatchError* error, BOOL& bServerWentAway);
    HRESULT Call(BYTE kind, const std::string& payload, BYTE expectedKind, std::string& reply,
                 DispatchError* error);

    std::unique_ptr<Channel> m_channel;
    DWORD m_serverProcessId = 0;
};

// Variant encoding on the wire (shared with tests of malformed frames).
AFX_EXT_API void PutVariant(FrameWriter& writer, const Variant& value);
// FALSE for a truncated variant; *pBadType TRUE for an unknown type.
AFX_EXT_API BOOL GetVariant(FrameReader& reader, Variant& value, BOOL* pBadType = nullptr);
} // namespace ipc
