/*
 * Carries automation-style calls between processes over the ipc channel and endpoint layer.
 * Classes are named by CLSIDs registered under HKEY_CLASSES_ROOT. A server offers a class by
 * listening on a socket named after its CLSID, and each connection gets its own object from the
 * registered factory. A client connects, starting the registered LocalServer32 program if nothing
 * answers, then exchanges frames. kFrameCreate makes the object, kFrameGetId maps a name to a
 * DISPID, and kFrameInvoke calls it with Variants encoded by PutVariant and GetVariant. The client
 * releases its channel after any transport failure, unexpected reply kind or malformed reply.
 */
#include "platform/ipc/automation.h"
#include "platform/ipc/inproc.h"

#include "platform/win/process.h"
#include "platform/win/registry.h"
#include "platform/win/sync.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// The socket name of a class: its CLSID in lower case, without braces.
std::string ClassSocketName(const CLSID& clsid)
{
    // StringFromClsid gives 38 characters in braces, so substr(1, size - 2) drops just the braces
    // before lower-casing.
    std::string text = ipc::StringFromClsid(clsid);
    std::string name = "c-";
    for (char c : text.substr(1, text.size() - 2))
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return name;
}

BOOL ReadDefaultValue(const std::string& keyPath, std::string& value)
{
    char buffer[1024];
    LONG size = sizeof buffer;
    if (RegQueryValue(HKEY_CLASSES_ROOT, keyPath.c_str(), buffer, &size) != ERROR_SUCCESS)
        return FALSE;
    // strnlen, bounded by the returned size, keeps the text up to its first NUL whether or not the
    // count included one; a size of 0 gives "".
    value.assign(buffer, size > 0 ? strnlen(buffer, static_cast<size_t>(size)) : 0);
    return TRUE;
}

BOOL WriteDefaultValue(const std::string& keyPath, const std::string& value)
{
    return RegSetValue(HKEY_CLASSES_ROOT, keyPath.c_str(), REG_SZ, value.c_str(),
                       static_cast<DWORD>(value.size())) == ERROR_SUCCESS;
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix)
{
    // A suffix longer than the text can never match; otherwise the tail is compared ignoring ASCII
    // case.
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

// The program of a LocalServer32 value: the text before " /Automation",
// without surrounding quotes.
std::string ProgramOfLocalServer(std::string command)
{
    // 12 is the length of " /Automation", so a value written by RegisterServer turns back into the
    // program path; quotes are then removed only when both ends have one.
    if (EndsWithNoCase(command, " /Automation"))
        command.resize(command.size() - 12);
    while (!command.empty() && command.back() == ' ')
        command.pop_back();
    if (command.size() >= 2 && command.front() == '"' && command.back() == '"')
        command = command.substr(1, command.size() - 2);
    return command;
}

// Fills the optional error with source cleared, argumentError 0 and either the given text or
// DescribeError's. It returns hr unchanged so callers can write return Fail(...).
HRESULT Fail(HRESULT hr, ipc::DispatchError* error, std::string description = std::string())
{
    if (error)
    {
        error->source.clear();
        error->description = description.empty() ? ipc::DescribeError(hr) : std::move(description);
        error->argumentError = 0;
    }
    return hr;
}

// The endpoint of one offered class: one object per connection.
class ClassEndpoint : public ipc::Endpoint
{
public:
    explicit ClassEndpoint(ipc::ObjectFactory factory) : m_factory(std::move(factory)) {}

    BOOL OnFrame(ipc::ServerConnection& connection, BYTE kind, ipc::FrameReader& payload, BYTE& replyKind,
                 ipc::FrameWriter& reply) override
    {
        // connection.state holds this connection's object and stays null until a create succeeds;
        // the shared_ptr copy keeps the object alive through this frame.
        auto object = std::static_pointer_cast<ipc::DispatchTarget>(connection.state);
        switch (kind)
        {
        case ipc::kFrameCreate:
            replyKind = ipc::kFrameStatus;
            // A create frame must have no payload and may come only once per connection; otherwise
            // the reply is E_UNEXPECTED, still followed by the process id.
            if (!payload.AtEnd() || object)
            {
                reply.PutDword(static_cast<DWORD>(E_UNEXPECTED));
                reply.PutDword(static_cast<DWORD>(::getpid()));
                return TRUE;
            }
            {
                std::unique_ptr<ipc::DispatchTarget> created;
                try
                {
                    // Any exception from the factory counts as a null result, which is answered
                    // with E_OUTOFMEMORY.
                    created = m_factory();
                }
                catch (...)
                {
                    created.reset();
                }
                if (created)
                    connection.state = std::shared_ptr<ipc::DispatchTarget>(std::move(created));
                reply.PutDword(static_cast<DWORD>(connection.state ? S_OK : E_OUTOFMEMORY));
                reply.PutDword(static_cast<DWORD>(::getpid()));
            }
            return TRUE;
        case ipc::kFrameGetId:
        {
            replyKind = ipc::kFrameDispatchId;
            std::string name;
            payload.GetText(name, 255);
            DISPID id = DISPID_UNKNOWN;
            // Trailing payload gives E_INVALIDARG and a missing object gives E_UNEXPECTED before
            // the object is asked; on any failure the id is sent as DISPID_UNKNOWN.
            HRESULT hr = !payload.AtEnd() ? E_INVALIDARG
                         : !object        ? E_UNEXPECTED
                                          : object->GetIdOfName(name, id);
            reply.PutDword(static_cast<DWORD>(hr));
            reply.PutDword(static_cast<DWORD>(SUCCEEDED(hr) ? id : DISPID_UNKNOWN));
            return TRUE;
        }
        case ipc::kFrameInvoke:
            replyKind = ipc::kFrameInvokeResult;
            Invoke(object.get(), payload, reply);
            return TRUE;
        default:
            // Unknown kinds get an error reply and return TRUE, like the known ones.
            ipc::PutError(replyKind, reply, ERROR_INVALID_FUNCTION, "Unknown request");
            return TRUE;
        }
    }

private:
    // Writes the invoke reply in the order the client reads it: status, variant, source,
    // description, argument index. A failed call always carries an empty variant and a
    // description, with DescribeError's text as the fallback.
    static void Answer(ipc::FrameWriter& reply, HRESULT hr, const ipc::Variant& result,
                       const ipc::DispatchError& error)
    {
        reply.PutDword(static_cast<DWORD>(hr));
        ipc::PutVariant(reply, FAILED(hr) ? ipc::Variant() : result);
        reply.PutText(error.source);
        reply.PutText(FAILED(hr) && error.description.empty() ? ipc::DescribeError(hr) : error.description);
        reply.PutDword(error.argumentError);
    }

    // Decoding errors are answered before the object is checked; argumentError names the first
    // argument that failed to decode.
    static void Invoke(ipc::DispatchTarget* object, ipc::FrameReader& payload, ipc::FrameWriter& reply)
    {
        DWORD id = 0;
        WORD flags = 0;
        DWORD count = 0;
        ipc::Variant result;
        ipc::DispatchError error;
        if (!payload.GetDword(id) || !payload.GetWord(flags) || !payload.GetDword(count))
            return Answer(reply, E_INVALIDARG, result, error);
        // The count is checked before the vector is sized, so an oversized count never reaches the
        // allocation.
        if (count > ipc::kMaxArguments)
            return Answer(reply, DISP_E_BADPARAMCOUNT, result, error);
        std::vector<ipc::Variant> arguments(count);
        for (DWORD index = 0; index < count; ++index)
        {
            BOOL badType = FALSE;
            if (!ipc::GetVariant(payload, arguments[index], &badType))
            {
                error.argumentError = index;
                return Answer(reply, badType ? DISP_E_BADVARTYPE : E_INVALIDARG, result, error);
            }
        }
        if (!payload.AtEnd())
            return Answer(reply, E_INVALIDARG, result, error);
        if (!object)
            return Answer(reply, E_UNEXPECTED, result, error);
        // At least one of the method, property-get or property-put flags must be set.
        if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT)) == 0)
            return Answer(reply, E_INVALIDARG, result, error);
        HRESULT hr;
        try
        {
            hr = object->Invoke(static_cast<DISPID>(id), flags, arguments, result, error);
        }
        catch (const std::exception& exception)
        {
            // Only std::exception is turned into DISP_E_EXCEPTION, with its what() text as the
            // description.
            hr = DISP_E_EXCEPTION;
            error.description = exception.what();
        }
        // The client reads text results with the same kMaxTextLength limit, so an over-long result
        // is refused here as a type mismatch.
        if (SUCCEEDED(hr) && result.vt == VT_BSTR && result.bstrVal.size() > ipc::kMaxTextLength)
        {
            hr = DISP_E_TYPEMISMATCH;
            error.description = "Result text too long";
        }
        Answer(reply, hr, result, error);
    }

    ipc::ObjectFactory m_factory;
};

// Owns the endpoint handed to Listen; the map key equals listenerId.
struct ClassRegistration
{
    DWORD listenerId = 0;
    std::unique_ptr<ClassEndpoint> endpoint;
};

std::mutex registrationMutex;
// The map is allocated once and never deleted, so it outlives static destruction; every access is
// made under registrationMutex.
std::map<DWORD, ClassRegistration>& Registrations()
{
    static auto* registrations = new std::map<DWORD, ClassRegistration>;
    return *registrations;
}
} // namespace

// ---------------------------------------------------------------------------
// Class ids and registration

BOOL ipc::ClsidFromString(const std::string& text, CLSID& clsid)
{
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return FALSE;
    // Indices of the four dashes inside the braces; every other inner character must be a hex
    // digit, giving 32 digits in all.
    static const int dashes[] = {9, 14, 19, 24};
    std::string digits;
    for (size_t index = 1; index + 1 < text.size(); ++index)
    {
        if (std::find(std::begin(dashes), std::end(dashes), static_cast<int>(index)) != std::end(dashes))
        {
            if (text[index] != '-')
                return FALSE;
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(text[index])))
            return FALSE;
        digits.push_back(text[index]);
    }
    // Slices the 32 digits into 8 for Data1, 4 each for Data2 and Data3, then 2 for each of the
    // eight Data4 bytes.
    auto value = [&digits](size_t from, size_t count)
    { return static_cast<DWORD>(std::stoul(digits.substr(from, count), nullptr, 16)); };
    clsid.Data1 = value(0, 8);
    clsid.Data2 = static_cast<WORD>(value(8, 4));
    clsid.Data3 = static_cast<WORD>(value(12, 4));
    for (size_t index = 0; index < 8; ++index)
        clsid.Data4[index] = static_cast<BYTE>(value(16 + 2 * index, 2));
    return TRUE;
}

std::string ipc::StringFromClsid(const CLSID& clsid)
{
    char text[40];
    // Upper-case hex in braces is 38 characters plus the NUL, which fits in 40.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", clsid.Data1,
                  clsid.Data2, clsid.Data3, clsid.Data4[0], clsid.Data4[1], clsid.Data4[2], clsid.Data4[3],
                  clsid.Data4[4], clsid.Data4[5], clsid.Data4[6], clsid.Data4[7]);
    return text;
}

HRESULT ipc::ClsidFromProgId(const std::string& progId, CLSID& clsid)
{
    std::string text;
    // An empty ProgId, a missing key and a malformed stored value all map to CO_E_CLASSSTRING.
    if (progId.empty() || !ReadDefaultValue(progId + "\\CLSID", text) || !ClsidFromString(text, clsid))
        return CO_E_CLASSSTRING;
    return S_OK;
}

BOOL ipc::RegisterServer(const CLSID& clsid, const std::string& progId, const std::string& description,
                         const std::string& programPath)
{
    std::string classKey = "CLSID\\" + StringFromClsid(clsid);
    // Writes both directions, ProgId to CLSID and CLSID to ProgId and LocalServer32; && stops at
    // the first failed write and leaves earlier keys in place.
    return WriteDefaultValue(progId, description) &&
           WriteDefaultValue(progId + "\\CLSID", StringFromClsid(clsid)) &&
           WriteDefaultValue(classKey, description) && WriteDefaultValue(classKey + "\\ProgID", progId) &&
           WriteDefaultValue(classKey + "\\LocalServer32", programPath + " /Automation");
}

BOOL ipc::UnregisterServer(const CLSID& clsid, const std::string& progId)
{
    std::string classKey = "CLSID\\" + StringFromClsid(clsid);
    // Child keys are deleted before their parents; only the last delete decides the result, and
    // earlier failures are ignored.
    RegDeleteKey(HKEY_CLASSES_ROOT, (classKey + "\\LocalServer32").c_str());
    RegDeleteKey(HKEY_CLASSES_ROOT, (classKey + "\\ProgID").c_str());
    RegDeleteKey(HKEY_CLASSES_ROOT, classKey.c_str());
    RegDeleteKey(HKEY_CLASSES_ROOT, (progId + "\\CLSID").c_str());
    return RegDeleteKey(HKEY_CLASSES_ROOT, progId.c_str()) == ERROR_SUCCESS;
}

std::string ipc::DescribeError(HRESULT hr)
{
    switch (hr)
    {
    case S_OK:
        return std::string();
    case DISP_E_UNKNOWNNAME:
        return "Unknown name.";
    case DISP_E_MEMBERNOTFOUND:
        return "Member not found.";
    case DISP_E_BADPARAMCOUNT:
        return "Invalid number of parameters.";
    case DISP_E_TYPEMISMATCH:
        return "Type mismatch.";
    case DISP_E_BADVARTYPE:
        return "Bad variable type.";
    case DISP_E_PARAMNOTFOUND:
        return "Parameter not found.";
    case DISP_E_EXCEPTION:
        return "Exception occurred.";
    case REGDB_E_CLASSNOTREG:
        return "Class not registered.";
    case CO_E_CLASSSTRING:
        return "Invalid class string.";
    case CO_E_SERVER_EXEC_FAILURE:
        return "Server execution failed.";
    case RPC_E_DISCONNECTED:
        return "The object invoked has disconnected from its clients.";
    case E_OUTOFMEMORY:
        return "Out of memory.";
    case E_INVALIDARG:
        return "The parameter is incorrect.";
    case E_UNEXPECTED:
        return "Catastrophic failure.";
    case E_NOTIMPL:
        return "Not implemented.";
    default:
        // The timeout is tested in default; any other code is printed in hex, so hr 0x1234 gives
        // "Error 0x00001234.".
        if (hr == HRESULT_FROM_WIN32(ERROR_TIMEOUT))
            return "This operation returned because the timeout period expired.";
        char text[32];
        std::snprintf(text, sizeof text, "Error 0x%08X.", static_cast<unsigned>(hr));
        return text;
    }
}

// ---------------------------------------------------------------------------
// Variants

ipc::Variant ipc::Variant::Long(LONG value)
{
    Variant variant;
    variant.vt = VT_I4;
    variant.lVal = value;
    return variant;
}

ipc::Variant ipc::Variant::Bool(bool value)
{
    Variant variant;
    variant.vt = VT_BOOL;
    variant.boolVal = value;
    return variant;
}

ipc::Variant ipc::Variant::Text(std::string value)
{
    Variant variant;
    variant.vt = VT_BSTR;
    variant.bstrVal = std::move(value);
    return variant;
}

bool ipc::Variant::operator==(const Variant& other) const
{
    // Values of different types are never equal; for any type other than VT_I4, VT_BOOL and
    // VT_BSTR, only the type is compared.
    if (vt != other.vt)
        return false;
    switch (vt)
    {
    case VT_I4:
        return lVal == other.lVal;
    case VT_BOOL:
        return boolVal == other.boolVal;
    case VT_BSTR:
        return bstrVal == other.bstrVal;
    default:
        return true;
    }
}

void ipc::PutVariant(FrameWriter& writer, const Variant& value)
{
    // Writes the type word, then a payload chosen by type. VT_I2 keeps the low 16 bits of lVal,
    // VT_BOOL is written as 0xFFFF or 0, and other types carry no payload.
    writer.PutWord(value.vt);
    switch (value.vt)
    {
    case VT_I4:
        writer.PutDword(static_cast<DWORD>(value.lVal));
        break;
    case VT_I2:
        writer.PutWord(static_cast<WORD>(static_cast<short>(value.lVal)));
        break;
    case VT_BOOL:
        writer.PutWord(value.boolVal ? 0xFFFF : 0);
        break;
    case VT_BSTR:
        writer.PutText(value.bstrVal);
        break;
    default:
        break;
    }
}

BOOL ipc::GetVariant(FrameReader& reader, Variant& value, BOOL* pBadType)
{
    if (pBadType)
        *pBadType = FALSE;
    WORD type = 0;
    if (!reader.GetWord(type))
        return FALSE;
    // The value is reset before decoding, so a failure never leaves fields from an earlier value.
    // pBadType separates a type or bool encoding the protocol refuses from a frame that simply ran
    // short.
    value = Variant();
    value.vt = type;
    switch (type)
    {
    case VT_EMPTY:
        return TRUE;
    case VT_I4:
    {
        DWORD number = 0;
        if (!reader.GetDword(number))
            return FALSE;
        value.lVal = static_cast<LONG>(number);
        return TRUE;
    }
    case VT_I2:
    {
        WORD number = 0;
        if (!reader.GetWord(number))
            return FALSE;
        value.lVal = static_cast<short>(number);
        return TRUE;
    }
    case VT_BOOL:
    {
        WORD flag = 0;
        if (!reader.GetWord(flag))
            return FALSE;
        // Only 0 and 0xFFFF are accepted, the two values PutVariant writes.
        if (flag != 0 && flag != 0xFFFF)
        {
            if (pBadType)
                *pBadType = TRUE;
            return FALSE;
        }
        value.boolVal = flag != 0;
        return TRUE;
    }
    case VT_BSTR:
        return reader.GetText(value.bstrVal, kMaxTextLength);
    default:
        if (pBadType)
            *pBadType = TRUE;
        return FALSE;
    }
}

ipc::DispatchTarget::~DispatchTarget() = default;

// ---------------------------------------------------------------------------
// Server

DWORD ipc::RegisterClassObject(const CLSID& clsid, ObjectFactory factory)
{
    if (!factory)
    {
        // An empty factory fails with ERROR_INVALID_PARAMETER as the last error; a return of 0
        // means failure, as it does from Listen.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Listen gets a raw pointer while the unique_ptr still owns the endpoint; ownership moves into
    // the map only after listening succeeded.
    auto endpoint = std::make_unique<ClassEndpoint>(std::move(factory));
    DWORD listenerId = Listen(ClassSocketName(clsid), endpoint.get());
    if (listenerId == 0)
        return 0;
    std::lock_guard lock(registrationMutex);
    // The listener id doubles as the registration handle returned to the caller.
    Registrations()[listenerId] = ClassRegistration{listenerId, std::move(endpoint)};
    return listenerId;
}

void ipc::RevokeClassObject(DWORD registration)
{
    // The entry is moved out under the lock, and StopListening runs after the lock is released;
    // the endpoint is destroyed only when removed goes out of scope, after the listener is
    // stopped.
    ClassRegistration removed;
    {
        std::lock_guard lock(registrationMutex);
        auto found = Registrations().find(registration);
        if (found == Registrations().end())
            return;
        removed = std::move(found->second);
        Registrations().erase(found);
    }
    // Closing the listener closes the connections made through it as well;
    // their objects go with them.
    StopListening(removed.listenerId);
}

BOOL ipc::IsClassObjectRunning(const CLSID& clsid)
{
    Channel channel;
    // A class counts as running when a connection to its socket succeeds.
    return channel.Connect(ClassSocketName(clsid)) == ERROR_SUCCESS;
}

// ---------------------------------------------------------------------------
// Client

ipc::DispatchClient::DispatchClient() = default;

ipc::DispatchClient::~DispatchClient()
{
    Release();
}

BOOL ipc::DispatchClient::IsCreated() const
{
    return m_channel && m_channel->IsOpen();
}

void ipc::DispatchClient::Release()
{
    // Every failure path ends the session this way, which clears the server process id too.
    m_channel.reset();
    m_serverProcessId = 0;
}

HRESULT ipc::DispatchClient::Create(const std::string& progId, DispatchError* error)
{
    CLSID clsid{};
    if (HRESULT hr = ClsidFromProgId(progId, clsid); FAILED(hr))
        return Fail(hr, error, "Invalid class string: \"" + progId + "\" is not registered.");
    return Create(clsid, error);
}

HRESULT ipc::DispatchClient::Create(const CLSID& clsid, DispatchError* error)
{
    // A server that is ending may still take a connection and then close it
    // unanswered; the class is asked for again, from a new server if need be.
    HRESULT hr = S_OK;
    // Up to three attempts, 50 ms apart, repeated only while the create frame met
    // RPC_E_DISCONNECTED; any other result, success or failure, is returned at once.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        BOOL bServerWentAway = FALSE;
        hr = CreateOnce(clsid, error, bServerWentAway);
        if (!bServerWentAway)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return hr;
}

HRESULT ipc::DispatchClient::CreateOnce(const CLSID& clsid, DispatchError* error, BOOL& bServerWentAway)
{
    // Any previous session is dropped first, so a failed create always leaves the client released.
    Release();
    bServerWentAway = FALSE;
    std::string name = ClassSocketName(clsid);
    auto channel = std::make_unique<Channel>();
    DWORD connected = channel->Connect(name);
    // Access denied means a server answers but refuses, and starting another copy would not change
    // that.
    if (connected == ERROR_ACCESS_DENIED)
        return Fail(E_ACCESSDENIED, error);
    if (connected != ERROR_SUCCESS)
    {
        // No server runs: start the registered program and wait for its class.
        std::string command;
        if (!ReadDefaultValue("CLSID\\" + StringFromClsid(clsid) + "\\LocalServer32", command) ||
            ProgramOfLocalServer(command).empty())
            return Fail(REGDB_E_CLASSNOTREG, error);
        // The path comes from the LocalServer32 value with " /Automation" and quotes removed;
        // "/Automation" is passed again as a separate argument.
        std::string program = ProgramOfLocalServer(command);
        HANDLE process = win::StartProcess({program, "/Automation"});
        if (!process)
            return Fail(CO_E_SERVER_EXEC_FAILURE, error,
                        "Server execution failed: " + program + " cannot be started.");
        // Polls every 5 ms until the class answers, the started process ends, or GetStartTimeout
        // milliseconds pass.
        Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(GetStartTimeout());
        for (;;)
        {
            connected = channel->Connect(name);
            if (connected == ERROR_SUCCESS || connected == ERROR_ACCESS_DENIED)
                break;
            DWORD exitCode = 0;
            if (GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE)
            {
                // It may have ended because another copy serves the class.
                connected = channel->Connect(name);
                break;
            }
            if (Clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        CloseHandle(process); // the server runs on by itself
        if (connected != ERROR_SUCCESS)
            return Fail(CO_E_SERVER_EXEC_FAILURE, error,
                        "Server execution failed: " + program + " did not offer its class in time.");
    }
    m_channel = std::move(channel);
    std::string reply;
    // The create frame has an empty payload, and its kFrameStatus reply must hold exactly two
    // DWORDs: status and server process id.
    HRESULT hr = Call(kFrameCreate, std::string(), kFrameStatus, reply, error);
    if (FAILED(hr))
    {
        Release();
        // Only a disconnect during create asks Create to try again.
        bServerWentAway = hr == RPC_E_DISCONNECTED;
        return hr;
    }
    FrameReader reader(reply);
    DWORD status = 0;
    DWORD processId = 0;
    if (!reader.GetDword(status) || !reader.GetDword(processId) || !reader.AtEnd())
    {
        Release();
        return Fail(RPC_E_DISCONNECTED, error, "The server's answer was malformed.");
    }
    if (FAILED(static_cast<HRESULT>(status)))
    {
        Release();
        return Fail(static_cast<HRESULT>(status), error);
    }
    m_serverProcessId = processId;
    // A successful create clears any error left by earlier attempts.
    if (error)
        *error = DispatchError();
    return S_OK;
}

HRESULT ipc::DispatchClient::Call(BYTE kind, const std::string& payload, BYTE expectedKind,
                                  std::string& reply, DispatchError* error)
{
    if (!IsCreated())
        return Fail(RPC_E_DISCONNECTED, error);
    BYTE replyKind = 0;
    // A timeout and any other transport failure or wrong reply kind both release the channel, so
    // IsCreated is false afterwards; a timeout keeps its own HRESULT.
    DWORD result = m_channel->Call(kind, payload, replyKind, reply, GetSendTimeout());
    if (result == ERROR_TIMEOUT)
    {
        Release();
        return Fail(HRESULT_FROM_WIN32(ERROR_TIMEOUT), error);
    }
    if (result != ERROR_SUCCESS || replyKind != expectedKind)
    {
        Release();
        return Fail(RPC_E_DISCONNECTED, error);
    }
    return S_OK;
}

HRESULT ipc::DispatchClient::GetIdOfName(const std::string& name, DISPID& id, DispatchError* error)
{
    id = DISPID_UNKNOWN;
    FrameWriter writer;
    writer.PutText(name);
    std::string reply;
    if (HRESULT hr = Call(kFrameGetId, writer.Bytes(), kFrameDispatchId, reply, error); FAILED(hr))
        return hr;
    FrameReader reader(reply);
    DWORD status = 0;
    DWORD number = 0;
    if (!reader.GetDword(status) || !reader.GetDword(number) || !reader.AtEnd())
    {
        Release();
        return Fail(RPC_E_DISCONNECTED, error, "The server's answer was malformed.");
    }
    // A failed lookup keeps the channel open; the name is added to the description, as in "Unknown
    // name. (Foo)".
    if (FAILED(static_cast<HRESULT>(status)))
        return Fail(static_cast<HRESULT>(status), error,
                    ipc::DescribeError(static_cast<HRESULT>(status)) + " (" + name + ")");
    id = static_cast<DISPID>(number);
    return S_OK;
}

HRESULT ipc::DispatchClient::Invoke(DISPID id, WORD flags, const std::vector<Variant>& arguments,
                                    Variant& result, DispatchError& error)
{
    // Result and error are reset first, so nothing from an earlier call leaks into this one.
    result = Variant();
    error = DispatchError();
    // Limits are checked before sending: the argument count, each text's length, and the whole
    // payload plus one byte against kMaxFrameLength.
    if (arguments.size() > kMaxArguments)
        return Fail(DISP_E_BADPARAMCOUNT, &error);
    FrameWriter writer;
    writer.PutDword(static_cast<DWORD>(id));
    writer.PutWord(flags);
    writer.PutDword(static_cast<DWORD>(arguments.size()));
    for (const Variant& argument : arguments)
    {
        if (argument.vt == VT_BSTR && argument.bstrVal.size() > kMaxTextLength)
            return Fail(DISP_E_TYPEMISMATCH, &error, "Argument text too long.");
        PutVariant(writer, argument);
    }
    if (writer.Bytes().size() + 1 > kMaxFrameLength)
        return Fail(E_INVALIDARG, &error, "Arguments too long.");
    std::string reply;
    if (HRESULT hr = Call(kFrameInvoke, writer.Bytes(), kFrameInvokeResult, reply, &error); FAILED(hr))
        return hr;
    FrameReader reader(reply);
    DWORD status = 0;
    // The reply is read in the server's Answer order; any deviation counts as malformed and
    // releases the channel.
    if (!reader.GetDword(status) || !GetVariant(reader, result) ||
        !reader.GetText(error.source, kMaxTextLength) || !reader.GetText(error.description, kMaxTextLength) ||
        !reader.GetDword(error.argumentError) || !reader.AtEnd())
    {
        Release();
        result = Variant();
        return Fail(RPC_E_DISCONNECTED, &error, "The server's answer was malformed.");
    }
    // The server's status is returned as is, with result and error filled from the reply; a failed
    // status does not release the channel.
    return static_cast<HRESULT>(status);
}
