/*
 * Provides automation on both sides of a call: length-prefixed BSTR strings, OLE exceptions and
 * their messages, dispatch through a class's dispatch map, argument coercion, an application lock,
 * class factories and a client-side dispatch driver. On the serving side, a registered factory
 * creates a CCmdTarget and wraps it in a DispatchObject that locks the application while the
 * object lives. Each call on that object goes through AfxDispatchGetIdOfName or AfxDispatchInvoke,
 * which find the map entry from the id and turn any CException thrown by pointer into an HRESULT
 * plus a DispatchError. On the calling side, COleDispatchDriver packs variadic arguments into
 * variants, invokes them, coerces the result into the caller's variable and rethrows failures as
 * COleException or COleDispatchException. The lock count and the user-control flag are the shared
 * state that decides when a program started with /Automation ends.
 */
#include "platform/ui/oledisp.h"
#include "platform/ui/winapp.h"
#include "platform/ui/wnd.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <strings.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// BSTR

BSTR SysAllocStringLen(LPCTSTR text, UINT length)
{
    // The length sits before the text, as the system keeps it.
    auto* block = static_cast<char*>(std::malloc(sizeof(UINT) + length + 1));
    if (!block)
        return nullptr;
    // The length is stored in a native UINT just before the text, and the pointer returned is past
    // it, so SysStringLen and SysFreeString step back sizeof(UINT). With a 4-byte UINT, "abc"
    // takes an 8-byte block and the BSTR is block+4.
    std::memcpy(block, &length, sizeof length);
    // A null text gives length zero bytes.
    if (text)
        std::memcpy(block + sizeof(UINT), text, length);
    else
        std::memset(block + sizeof(UINT), 0, length);
    // The terminator lets the BSTR be read as a C string too; the prefix still counts any embedded
    // nulls.
    block[sizeof(UINT) + length] = '\0';
    return block + sizeof(UINT);
}

BSTR SysAllocString(LPCTSTR text)
{
    // The length stops at the first null, and a null text gives a null BSTR rather than an empty
    // one.
    return text ? SysAllocStringLen(text, static_cast<UINT>(std::strlen(text))) : nullptr;
}

UINT SysStringLen(BSTR text)
{
    UINT length = 0;
    // A null BSTR has length 0.
    if (text)
        std::memcpy(&length, text - sizeof(UINT), sizeof length);
    return length;
}

void SysFreeString(BSTR text)
{
    // Frees the start of the block, so only pointers made by SysAllocStringLen may be passed.
    if (text)
        std::free(text - sizeof(UINT));
}

// ---------------------------------------------------------------------------
// Exceptions

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace
{
// Truncates to nMaxError - 1 characters and always terminates: "Type mismatch" with nMaxError 5
// gives "Type". Returns FALSE when there is no buffer or it has no room.
BOOL CopyMessage(const std::string& text, LPTSTR lpszError, UINT nMaxError)
{
    if (!lpszError || nMaxError == 0)
        return FALSE;
    size_t length = std::min<size_t>(text.size(), nMaxError - 1);
    std::memcpy(lpszError, text.data(), length);
    lpszError[length] = '\0';
    return TRUE;
}
} // namespace

BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // An explicit description wins over the generic text for the code.
    std::string text = m_strDescription.IsEmpty() ? ipc::DescribeError(m_sc) : std::string(m_strDescription);
    return CopyMessage(text, lpszError, nMaxError);
}

// A COleException keeps its code, a memory exception becomes E_OUTOFMEMORY and anything else
// becomes E_UNEXPECTED.
SCODE COleException::Process(const CException* pAnyException)
{
    if (const auto* ole = dynamic_cast<const COleException*>(pAnyException))
        return ole->m_sc;
    if (dynamic_cast<const CMemoryException*>(pAnyException))
        return E_OUTOFMEMORY;
    return E_UNEXPECTED;
}

COleDispatchException::COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_dwHelpContext(nHelpID), m_strDescription(lpszDescription ? lpszDescription : "")
{
}

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = m_dwHelpContext;
    return CopyMessage(std::string(m_strDescription), lpszError, nMaxError);
}

void AfxThrowOleException(SCODE sc)
{
    // Thrown by pointer, so the catcher must call Delete, as AfxDispatchInvoke does.
    throw new COleException(sc);
}

void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID)
{
    auto* exception = new COleDispatchException(lpszDescription, nHelpID, wCode);
    // The source is the application name, or empty when there is none.
    exception->m_strSource = AfxGetAppName() ? AfxGetAppName() : "";
    throw exception;
}

void AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID)
{
    CString description;
    AfxLoadString(nDescriptionID, description);
    // A help id of -1 means the description's string id is used as the help id.
    AfxThrowOleDispatchException(wCode, description,
                                 nHelpID == static_cast<UINT>(-1) ? nDescriptionID : nHelpID);
}

// ---------------------------------------------------------------------------
// Dispatch maps

const AFX_DISPMAP* CCmdTarget::GetThisDispatchMap()
{
    // Holds only the terminator and has no base, so a target without its own map has no members
    // and lookups stop here.
    static const AFX_DISPMAP_ENTRY noEntries[] = {{nullptr, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_DISPMAP map = {nullptr, noEntries};
    return &map;
}

const AFX_DISPMAP* CCmdTarget::GetDispatchMap() const
{
    return GetThisDispatchMap();
}

void CCmdTarget::OnFinalRelease()
{
    // Deletes the target, which must therefore be on the heap; DispatchObject's destructor calls
    // this.
    delete this;
}

void CCmdTarget::SetNotSupported()
{
    // Throws a dispatch exception with code 0, which AfxDispatchInvoke returns as DISP_E_EXCEPTION
    // carrying this description.
    AfxThrowOleDispatchException(0, "Setting this property is not supported.");
}

void CCmdTarget::GetNotSupported()
{
    AfxThrowOleDispatchException(0, "Reading this property is not supported.");
}

namespace
{
// The entry of a dispatch id: level (high word) maps down the base chain,
// position (low word) from 1.
const AFX_DISPMAP_ENTRY* FindEntry(const AFX_DISPMAP* map, DISPID id)
{
    // Stock ids are negative and DISPID_UNKNOWN is -1, so no id of 0 or less names a map entry.
    if (id <= 0)
        return nullptr;
    // Climbs level bases; for id 0x00020003 this is the map two bases up, and its third entry is
    // wanted.
    for (WORD level = HIWORD(static_cast<DWORD>(id)); map && level > 0; --level)
        map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr;
    if (!map)
        return nullptr;
    WORD position = LOWORD(static_cast<DWORD>(id));
    // The scan stops at the terminator, so a position past the map's end gives null instead of
    // reading beyond it.
    for (WORD index = 1; map->lpEntries[index - 1].lpszName; ++index)
        if (index == position)
            return &map->lpEntries[index - 1];
    return nullptr;
}
} // namespace

HRESULT AfxDispatchGetIdOfName(CCmdTarget* pTarget, LPCTSTR lpszName, DISPID& id)
{
    // The id stays DISPID_UNKNOWN on every failure.
    id = DISPID_UNKNOWN;
    if (!pTarget || !lpszName)
        return DISP_E_UNKNOWNNAME;
    // The derived map is searched first, so a name there hides the same name in a base.
    WORD level = 0;
    for (const AFX_DISPMAP* map = pTarget->GetDispatchMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr, ++level)
    {
        // Names match without regard to case.
        for (WORD index = 0; map->lpEntries[index].lpszName; ++index)
            if (strcasecmp(map->lpEntries[index].lpszName, lpszName) == 0)
            {
                // The inverse of FindEntry: for the second entry of the immediate base,
                // MAKELONG(2, 1) gives 0x00010002.
                id = static_cast<DISPID>(MAKELONG(index + 1, level));
                return S_OK;
            }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT AfxDispatchInvoke(CCmdTarget* pTarget, DISPID id, WORD wFlags,
                          const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                          ipc::DispatchError& error)
{
    // Cleared first so that every failure returns an empty result.
    result = ipc::Variant();
    const AFX_DISPMAP_ENTRY* entry = pTarget ? FindEntry(pTarget->GetDispatchMap(), id) : nullptr;
    if (!entry)
        return DISP_E_MEMBERNOTFOUND;
    AFX_DISPTHUNK thunk = nullptr;
    // A method entry answers both method and get flags and leaves the argument count to its thunk.
    if (entry->wFlags & DISPATCH_METHOD)
    {
        if (wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))
            thunk = entry->pfn;
    }
    else if (wFlags & DISPATCH_PROPERTYPUT)
    {
        if (arguments.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        thunk = entry->pfnSet;
    }
    else if (wFlags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))
    {
        if (!arguments.empty())
            return DISP_E_BADPARAMCOUNT;
        thunk = entry->pfn;
    }
    // A put on a method entry, or on a property without pfnSet, ends here.
    if (!thunk)
        return DISP_E_MEMBERNOTFOUND;
    // Only CException pointers are caught; other thrown types pass through to the caller.
    try
    {
        return thunk(pTarget, arguments, result, error);
    }
    catch (CException* exception)
    {
        result = ipc::Variant();
        HRESULT hr = DISP_E_EXCEPTION;
        // A nonzero m_scError in the dispatch exception replaces DISP_E_EXCEPTION as the result.
        if (auto* dispatch = dynamic_cast<COleDispatchException*>(exception))
        {
            error.source = dispatch->m_strSource;
            error.description = dispatch->m_strDescription;
            if (dispatch->m_scError != 0)
                hr = dispatch->m_scError;
        }
        else
        {
            // Other exceptions give up to 511 characters of message, with the application name as
            // the source.
            char message[512];
            if (exception->GetErrorMessage(message, sizeof message))
                error.description = message;
            error.source = AfxGetAppName() ? AfxGetAppName() : "";
        }
        // Frees the exception that was thrown by pointer.
        exception->Delete();
        return hr;
    }
}

// ---------------------------------------------------------------------------
// Member calls

BOOL afxdisp::Coerce(const ipc::Variant& value, VARTYPE vt, ipc::Variant& converted)
{
    // VT_I2 is converted as VT_I4 and range-checked afterwards. 40000 asked for as VT_I2 fills
    // converted but returns FALSE.
    VARTYPE wanted = vt == VT_I2 ? VT_I4 : vt;
    if (value.vt == wanted)
    {
        converted = value;
        return vt != VT_I2 || (value.lVal >= -32768 && value.lVal <= 32767);
    }
    switch (wanted)
    {
    case VT_I4:
        if (value.vt == VT_BOOL)
        {
            // True becomes -1 and false 0.
            converted = ipc::Variant::Long(value.boolVal ? -1 : 0);
            return TRUE;
        }
        if (value.vt == VT_BSTR)
        {
            // The whole text must be a number.
            const char* text = value.bstrVal.c_str();
            char* end = nullptr;
            errno = 0;
            // strtol skips leading spaces, so " 12" passes, while "12x", "", an overflow, a value
            // beyond 32 bits or text with an embedded null fails.
            long number = std::strtol(text, &end, 10);
            if (!*text || *end || errno != 0 || number < -2147483648L || number > 2147483647L ||
                value.bstrVal.size() != std::strlen(text))
                return FALSE;
            converted = ipc::Variant::Long(static_cast<LONG>(number));
            // In range for VT_I4, the value can still fail as VT_I2, with converted already set.
            return vt != VT_I2 || (number >= -32768 && number <= 32767);
        }
        return FALSE;
    case VT_BOOL:
        if (value.vt == VT_I4)
        {
            converted = ipc::Variant::Bool(value.lVal != 0);
            return TRUE;
        }
        if (value.vt == VT_BSTR)
        {
            const char* text = value.bstrVal.c_str();
            // "true" and "#TRUE#" match in any case, and likewise for false. Other text must be a
            // number, so "0" is false, "5" is true and "yes" fails.
            if (strcasecmp(text, "true") == 0 || strcasecmp(text, "#TRUE#") == 0)
                converted = ipc::Variant::Bool(true);
            else if (strcasecmp(text, "false") == 0 || strcasecmp(text, "#FALSE#") == 0)
                converted = ipc::Variant::Bool(false);
            else
            {
                ipc::Variant number;
                if (!Coerce(value, VT_I4, number))
                    return FALSE;
                converted = ipc::Variant::Bool(number.lVal != 0);
            }
            return TRUE;
        }
        return FALSE;
    case VT_BSTR:
        if (value.vt == VT_I4)
        {
            converted = ipc::Variant::Text(std::to_string(value.lVal));
            return TRUE;
        }
        if (value.vt == VT_BOOL)
        {
            // A bool becomes the text "True" or "False".
            converted = ipc::Variant::Text(value.boolVal ? "True" : "False");
            return TRUE;
        }
        return FALSE;
    // All other target types fail.
    default:
        return FALSE;
    }
}

HRESULT afxdisp::BadArgument(HRESULT hr, DWORD index, ipc::DispatchError& error)
{
    // Records the index of the failing argument and the text for hr in the caller's error.
    error.argumentError = index;
    error.description = ipc::DescribeError(hr);
    return hr;
}

ipc::Variant afxdisp::TextResult(const CString& text)
{
    // Uses GetLength, so embedded nulls are kept.
    return ipc::Variant::Text(std::string(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength())));
}

// Takes the BSTR's length from its prefix and frees it, so the caller must not use it afterwards.
ipc::Variant afxdisp::TextResult(BSTR text)
{
    ipc::Variant result = ipc::Variant::Text(text ? std::string(text, SysStringLen(text)) : std::string());
    SysFreeString(text);
    return result;
}

// ---------------------------------------------------------------------------
// Application lock

namespace
{
// lockCount counts live client objects plus explicit locks; userControl is FALSE when the program
// was started with /Automation.
int lockCount = 0;
BOOL userControl = TRUE;

// The object of one client: made by the factory, released with the client.
class DispatchObject : public ipc::DispatchTarget
{
public:
    // Each client object holds a lock while it lives. Its destructor first releases the target
    // through OnFinalRelease, then unlocks, which may end the program.
    explicit DispatchObject(CCmdTarget* target) : m_target(target) { AfxOleLockApp(); }
    ~DispatchObject() override
    {
        m_target->OnFinalRelease();
        AfxOleUnlockApp();
    }

    HRESULT GetIdOfName(const std::string& name, DISPID& id) override
    {
        return AfxDispatchGetIdOfName(m_target, name.c_str(), id);
    }

    HRESULT Invoke(DISPID id, WORD flags, const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                   ipc::DispatchError& error) override
    {
        return AfxDispatchInvoke(m_target, id, flags, arguments, result, error);
    }

private:
    CCmdTarget* m_target;
};

CPtrList& Factories()
{
    // Allocated once and never freed, so the list still exists when a static factory's destructor
    // removes itself.
    static auto* factories = new CPtrList;
    return *factories;
}

std::string ProgramPath()
{
    char path[4096];
    // readlink does not add a terminator, so the returned length is used; on failure the path is
    // empty.
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}
} // namespace

BOOL AfxOleInit()
{
    // "/Automation" or "-Automation" in any case, at any position, turns user control off.
    for (int index = 1; index < __argc && __argv; ++index)
    {
        const char* argument = __argv[index];
        if (argument && (argument[0] == '/' || argument[0] == '-') &&
            strcasecmp(argument + 1, "Automation") == 0)
            AfxOleSetUserCtrl(FALSE);
    }
    return TRUE;
}

void AfxOleLockApp()
{
    ++lockCount;
}

void AfxOleUnlockApp()
{
    // Only the step down to zero ends the program, and only without user control: the main window
    // is destroyed if it exists, else the Qt loop quits. Unlocking at zero does nothing.
    if (lockCount > 0 && --lockCount == 0 && !userControl)
    {
        // Started for automation and no client is left: the program ends.
        CWinApp* application = AfxGetApp();
        if (application && application->m_pMainWnd && application->m_pMainWnd->GetSafeHwnd())
            application->m_pMainWnd->DestroyWindow();
        else if (QCoreApplication::instance())
            QCoreApplication::quit();
    }
}

BOOL AfxOleCanExitApp()
{
    return lockCount == 0;
}

void AfxOleSetUserCtrl(BOOL bUserCtrl)
{
    userControl = bUserCtrl;
}

BOOL AfxOleGetUserCtrl()
{
    return userControl;
}

// ---------------------------------------------------------------------------
// Class factories

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

COleObjectFactory::COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL, LPCTSTR lpszProgID)
    : m_clsid(clsid), m_pRuntimeClass(pRuntimeClass), m_lpszProgID(lpszProgID)
{
    // Factories join the list in construction order, which the *All functions follow.
    Factories().AddTail(this);
}

COleObjectFactory::~COleObjectFactory()
{
    // Revokes before leaving the list, so the registered callback never outlives the factory it
    // captures.
    Revoke();
    if (POSITION position = Factories().Find(this))
        Factories().RemoveAt(position);
}

CCmdTarget* COleObjectFactory::OnCreateObject()
{
    // A created object that is not a CCmdTarget is deleted and null is returned.
    CObject* object = m_pRuntimeClass ? m_pRuntimeClass->CreateObject() : nullptr;
    auto* target = dynamic_cast<CCmdTarget*>(object);
    if (object && !target)
        delete object;
    return target;
}

BOOL COleObjectFactory::Register()
{
    // m_registration 0 means not registered, so a second Register does nothing.
    if (m_registration != 0)
        return TRUE;
    // Each creation wraps a new target in its own DispatchObject; a null target yields no object.
    m_registration = ipc::RegisterClassObject(m_clsid,
                                              [this]() -> std::unique_ptr<ipc::DispatchTarget>
                                              {
                                                  CCmdTarget* target = OnCreateObject();
                                                  if (!target)
                                                      return nullptr;
                                                  return std::make_unique<DispatchObject>(target);
                                              });
    return m_registration != 0;
}

void COleObjectFactory::Revoke()
{
    if (m_registration != 0)
        ipc::RevokeClassObject(m_registration);
    m_registration = 0;
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister)
{
    // Without a ProgID, both registering and unregistering fail.
    if (!m_lpszProgID)
        return FALSE;
    if (!bRegister)
        return ipc::UnregisterServer(m_clsid, m_lpszProgID);
    // The description is the application name when it is non-empty, else the ProgID.
    LPCTSTR description = AfxGetAppName() && *AfxGetAppName() ? AfxGetAppName() : m_lpszProgID;
    return ipc::RegisterServer(m_clsid, m_lpszProgID, description, ProgramPath());
}

BOOL COleObjectFactory::RegisterAll()
{
    BOOL all = TRUE;
    // Keeps going after a failure and returns FALSE if any factory failed.
    for (POSITION position = Factories().GetHeadPosition(); position;)
        if (!static_cast<COleObjectFactory*>(Factories().GetNext(position))->Register())
            all = FALSE;
    return all;
}

void COleObjectFactory::RevokeAll()
{
    for (POSITION position = Factories().GetHeadPosition(); position;)
        static_cast<COleObjectFactory*>(Factories().GetNext(position))->Revoke();
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister)
{
    BOOL all = TRUE;
    for (POSITION position = Factories().GetHeadPosition(); position;)
        if (!static_cast<COleObjectFactory*>(Factories().GetNext(position))->UpdateRegistry(bRegister))
            all = FALSE;
    return all;
}

// ---------------------------------------------------------------------------
// Dispatch driver

COleDispatchDriver::COleDispatchDriver() = default;

COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease)
{
}

COleDispatchDriver::~COleDispatchDriver()
{
    ReleaseDispatch();
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError)
{
    // Any current object is released first, so a failure leaves the driver empty.
    ReleaseDispatch();
    auto client = std::make_unique<ipc::DispatchClient>();
    ipc::DispatchError error;
    HRESULT hr = client->Create(clsid, &error);
    if (FAILED(hr))
    {
        if (pError)
        {
            pError->m_sc = hr;
            pError->m_strDescription = error.description.c_str();
        }
        return FALSE;
    }
    // The driver owns the client and deletes it on release.
    m_lpDispatch = client.release();
    m_bAutoRelease = TRUE;
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR lpszProgID, COleException* pError)
{
    CLSID clsid{};
    // A null ProgID is looked up as the empty string.
    HRESULT hr = ipc::ClsidFromProgId(lpszProgID ? lpszProgID : "", clsid);
    if (FAILED(hr))
    {
        if (pError)
        {
            pError->m_sc = hr;
            pError->m_strDescription = ipc::DescribeError(hr).c_str();
        }
        return FALSE;
    }
    return CreateDispatch(clsid, pError);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease)
{
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

// Does not release; the caller takes the object.
LPDISPATCH COleDispatchDriver::DetachDispatch()
{
    LPDISPATCH dispatch = m_lpDispatch;
    m_lpDispatch = nullptr;
    return dispatch;
}

void COleDispatchDriver::ReleaseDispatch()
{
    // Deletes the object only under auto-release; otherwise it is only forgotten.
    if (m_lpDispatch && m_bAutoRelease)
        delete m_lpDispatch;
    m_lpDispatch = nullptr;
}

DISPID COleDispatchDriver::GetIDOfName(LPCTSTR lpszName)
{
    // Starts at DISPID_UNKNOWN; the HRESULT of the lookup is ignored and the id is whatever the
    // call leaves.
    DISPID id = DISPID_UNKNOWN;
    if (m_lpDispatch && lpszName)
        m_lpDispatch->GetIdOfName(lpszName, id);
    return id;
}

namespace
{
// Reads the arguments that follow pbParamInfo; FALSE at a type it cannot read.
BOOL ReadArguments(const BYTE* pbParamInfo, va_list arguments, std::vector<ipc::Variant>& values)
{
    // pbParamInfo is a null-terminated list of VT codes, one per argument; a null list means none.
    // VT_I2 and VT_BOOL are read as int because of default argument promotion.
    for (const BYTE* type = pbParamInfo; type && *type; ++type)
        switch (*type)
        {
        case VT_BSTR:
        {
            const char* text = va_arg(arguments, const char*);
            values.push_back(ipc::Variant::Text(text ? text : ""));
            break;
        }
        case VT_I4:
            values.push_back(ipc::Variant::Long(static_cast<LONG>(va_arg(arguments, long))));
            break;
        case VT_I2:
            values.push_back(ipc::Variant::Long(static_cast<short>(va_arg(arguments, int))));
            break;
        case VT_BOOL:
            values.push_back(ipc::Variant::Bool(va_arg(arguments, int) != 0));
            break;
        default:
            return FALSE;
        }
    return TRUE;
}
} // namespace

void COleDispatchDriver::InvokeWith(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                    const std::vector<ipc::Variant>& args)
{
    // Without an object, a COleException with E_UNEXPECTED is thrown.
    if (!m_lpDispatch)
        AfxThrowOleException(E_UNEXPECTED);
    ipc::Variant result;
    ipc::DispatchError error;
    HRESULT hr = m_lpDispatch->Invoke(dwDispID, wFlags, args, result, error);
    // DISP_E_EXCEPTION carries the server's description and source into a COleDispatchException;
    // any other failure becomes a COleException with the code.
    if (hr == DISP_E_EXCEPTION)
    {
        auto* exception = new COleDispatchException(error.description.c_str(), 0, 0);
        exception->m_strSource = error.source.c_str();
        exception->m_scError = hr;
        throw exception;
    }
    if (FAILED(hr))
    {
        auto* exception = new COleException(hr);
        exception->m_strDescription = error.description.c_str();
        throw exception;
    }
    // With VT_EMPTY or no pvRet, the result is ignored.
    if (vtRet == VT_EMPTY || !pvRet)
        return;
    ipc::Variant converted;
    // pvRet must point to the type vtRet selects: BOOL, long, short or CString.
    if (!afxdisp::Coerce(result, vtRet, converted))
        AfxThrowOleException(DISP_E_TYPEMISMATCH);
    switch (vtRet)
    {
    case VT_BOOL:
        *static_cast<BOOL*>(pvRet) = converted.boolVal ? TRUE : FALSE;
        break;
    case VT_I4:
        *static_cast<long*>(pvRet) = converted.lVal;
        break;
    case VT_I2:
        *static_cast<short*>(pvRet) = static_cast<short>(converted.lVal);
        break;
    case VT_BSTR:
        *static_cast<CString*>(pvRet) = CString(converted.bstrVal.c_str());
        break;
    default:
        // Any other type throws after the call has already run.
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...)
{
    va_list arguments;
    va_start(arguments, pbParamInfo);
    std::vector<ipc::Variant> values;
    BOOL read = ReadArguments(pbParamInfo, arguments, values);
    // va_end runs before the possible throw.
    va_end(arguments);
    if (!read)
        AfxThrowOleException(DISP_E_BADVARTYPE);
    InvokeWith(dwDispID, wFlags, vtRet, pvRet, values);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp)
{
    InvokeWith(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, {});
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    // A one-entry type list, so exactly one variadic value is read as the property's new value.
    BYTE params[2] = {static_cast<BYTE>(vtProp), 0};
    va_list arguments;
    va_start(arguments, vtProp);
    std::vector<ipc::Variant> values;
    BOOL read = ReadArguments(params, arguments, values);
    va_end(arguments);
    if (!read)
        AfxThrowOleException(DISP_E_BADVARTYPE);
    InvokeWith(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, values);
}
