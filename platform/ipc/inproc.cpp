/*
 * Creates objects of in-process classes by resolving a ProgID or class id through
 * HKEY_CLASSES_ROOT to a library path, loading that library at most once per process with dlopen,
 * and asking its DllGetClassObject export for a factory that makes the object. The same library
 * cache serves the self-registration exports, and small registry helpers write, test and remove
 * the keys those exports manage. It also converts the controls' short, colour and font values to
 * and from Variant, with a font carried as semicolon-separated text.
 */
#include "platform/ipc/inproc.h"

#include "platform/win/registry.h"

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <mutex>

namespace
{
// Stores hr in result and, only when error is given, fills its source and description; it always
// returns FALSE.
BOOL Fail(HRESULT& result, HRESULT hr, const std::string& description, ipc::DispatchError* error)
{
    result = hr;
    if (error != nullptr)
    {
        error->source = "in-process component";
        error->description = description;
    }
    return FALSE;
}

// Libraries stay loaded once loaded, as the objects they made may outlive
// any one caller's interest in them.
void* LoadLibraryOnce(const std::string& path, std::string& failure)
{
    // The cache is static and shared by every thread; the lock keeps two first loads of one path
    // from racing on the map. It is keyed by the exact path text, and handles are never closed.
    static std::mutex lock;
    static std::map<std::string, void*> loaded;
    std::lock_guard<std::mutex> guard(lock);
    auto found = loaded.find(path);
    if (found != loaded.end())
        return found->second;
    // RTLD_NOW resolves every symbol now, so a library with an unresolved symbol fails here rather
    // than in a later call. A failed load is not cached, so the next call tries again.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* text = dlerror();
        // Falls back to a generic text when dlerror has nothing.
        failure = text != nullptr ? text : "cannot load " + path;
        return nullptr;
    }
    loaded.emplace(path, handle);
    return handle;
}

BOOL ReadClassesRootValue(const std::string& key, std::string& value)
{
    char buffer[2048];
    LONG size = sizeof buffer;
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), buffer, &size) != ERROR_SUCCESS)
        return FALSE;
    // size comes back as the bytes written. strnlen stops at the first NUL inside them, so the
    // terminator is not kept: "abc" stored as 4 bytes yields 3 characters.
    value.assign(buffer, size > 0 ? strnlen(buffer, static_cast<size_t>(size)) : 0);
    return TRUE;
}
} // namespace

ipc::EventSink::~EventSink() = default;
ipc::InprocClassFactory::~InprocClassFactory() = default;

std::string ipc::GetInprocServerPath(const CLSID& clsid)
{
    std::string path;
    // Clearing on failure makes an empty path the only sign of "not registered".
    if (!ReadClassesRootValue("CLSID\\" + StringFromClsid(clsid) + "\\InprocServer32", path))
        path.clear();
    return path;
}

HRESULT ipc::CreateInprocObject(const std::string& progIdOrClsid, std::unique_ptr<InprocObject>& object,
                                DispatchError* error)
{
    object.reset();
    HRESULT result = S_OK;
    CLSID clsid{};
    // Tries the text as a "{...}" class id first, and only then looks it up as a ProgID.
    if (!ClsidFromString(progIdOrClsid, clsid) && ClsidFromProgId(progIdOrClsid, clsid) != S_OK)
    {
        Fail(result, CO_E_CLASSSTRING, "No class is registered for \"" + progIdOrClsid + "\".", error);
        return result;
    }
    std::string path = GetInprocServerPath(clsid);
    if (path.empty())
    {
        Fail(result, REGDB_E_CLASSNOTREG, "Class not registered: " + StringFromClsid(clsid) + ".", error);
        return result;
    }
    std::string failure;
    void* library = LoadLibraryOnce(path, failure);
    if (library == nullptr)
    {
        Fail(result, CO_E_SERVER_EXEC_FAILURE, failure, error);
        return result;
    }
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
    if (getClassObject == nullptr)
    {
        Fail(result, CO_E_SERVER_EXEC_FAILURE, path + " has no DllGetClassObject.", error);
        return result;
    }
    InprocClassFactory* factory = nullptr;
    HRESULT hr = getClassObject(clsid, &factory);
    if (FAILED(hr) || factory == nullptr)
    {
        // A factory reported as success but left NULL becomes CLASS_E_CLASSNOTAVAILABLE.
        Fail(result, FAILED(hr) ? hr : CLASS_E_CLASSNOTAVAILABLE,
             path + " does not serve " + StringFromClsid(clsid) + ".", error);
        return result;
    }
    InprocObject* created = nullptr;
    hr = factory->CreateInstance(&created);
    // The factory is deleted whether or not CreateInstance succeeded. A success that still yields
    // no object is reported as E_OUTOFMEMORY.
    delete factory;
    if (FAILED(hr) || created == nullptr)
    {
        Fail(result, FAILED(hr) ? hr : E_OUTOFMEMORY, "The object could not be created.", error);
        return result;
    }
    object.reset(created);
    return S_OK;
}

HRESULT ipc::CallRegistrationExport(const std::string& libraryPath, BOOL bRegister, DispatchError* error)
{
    HRESULT result = S_OK;
    std::string failure;
    void* library = LoadLibraryOnce(libraryPath, failure);
    if (library == nullptr)
    {
        Fail(result, CO_E_SERVER_EXEC_FAILURE, failure, error);
        return result;
    }
    const char* name = bRegister ? "DllRegisterServer" : "DllUnregisterServer";
    auto function = reinterpret_cast<DllRegisterFunction>(dlsym(library, name));
    if (function == nullptr)
    {
        Fail(result, CO_E_SERVER_EXEC_FAILURE, libraryPath + " has no " + name + ".", error);
        return result;
    }
    // The export's own result is returned unchanged, and error is not filled for it.
    return function();
}

BOOL ipc::SetClassesRootValue(const std::string& key, const std::string& value)
{
    return RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(),
                       static_cast<DWORD>(value.size())) == ERROR_SUCCESS;
}

BOOL ipc::SetClassesRootNamedValue(const std::string& key, const std::string& name, const std::string& value)
{
    HKEY handle = nullptr;
    if (RegCreateKey(HKEY_CLASSES_ROOT, key.c_str(), &handle) != ERROR_SUCCESS)
        return FALSE;
    LONG status = RegSetValueEx(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

BOOL ipc::ClassesRootKeyExists(const std::string& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(handle);
    return TRUE;
}

BOOL ipc::DeleteClassesRootTree(const std::string& key)
{
    HKEY handle = nullptr;
    // A key that cannot be opened counts as already gone.
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return TRUE;
    std::vector<std::string> children;
    char name[512];
    // Child names are gathered and the key closed before any deletion, so the enumeration indices
    // do not shift under the loop.
    for (DWORD index = 0; RegEnumKey(handle, index, name, sizeof name) == ERROR_SUCCESS; ++index)
        children.emplace_back(name);
    RegCloseKey(handle);
    for (const std::string& child : children)
        DeleteClassesRootTree(key + "\\" + child);
    RegDeleteKey(HKEY_CLASSES_ROOT, key.c_str());
    // Success is judged by whether the key still exists, not by RegDeleteKey's status.
    return !ClassesRootKeyExists(key);
}

ipc::Variant ipc::ShortValue(short value)
{
    // The value is stored as a long; only the type tag changes to VT_I2.
    Variant variant = Variant::Long(value);
    variant.vt = VT_I2;
    return variant;
}

ipc::Variant ipc::ColourValue(OLE_COLOR colour)
{
    // The bits are kept as they are, so a system colour such as 0x80000005 becomes a negative
    // LONG.
    return Variant::Long(static_cast<LONG>(colour));
}

ipc::Variant ipc::FontValue::ToVariant() const
{
    // The default font gives "MS Sans Serif;8;400;0".
    return Variant::Text(face + ";" + std::to_string(points) + ";" + std::to_string(weight) + ";" +
                         (italic ? "1" : "0"));
}

BOOL ipc::FontValue::FromVariant(const Variant& value, FontValue& font)
{
    if (value.vt != VT_BSTR)
        return FALSE;
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        // Splits at every ';' and keeps empty fields, so "a;;b" gives three fields and a trailing
        // ';' adds an empty fourth.
        size_t end = value.bstrVal.find(';', start);
        fields.push_back(
            value.bstrVal.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (fields.size() != 4 || fields[0].empty())
        return FALSE;
    auto number = [](const std::string& text, int low, int high, int& out)
    {
        // Accepts at most six digits and no sign, so stoi can neither throw nor overflow. The
        // range is checked afterwards, so "1001" fails for points.
        if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(text);
        return out >= low && out <= high;
    };
    FontValue parsed;
    parsed.face = fields[0];
    int italic = 0;
    if (!number(fields[1], 1, 1000, parsed.points) || !number(fields[2], 1, 1000, parsed.weight) ||
        !number(fields[3], 0, 1, italic))
        return FALSE;
    parsed.italic = italic != 0;
    // font is assigned only after every field parsed, so a rejected text leaves it unchanged.
    font = parsed;
    return TRUE;
}
