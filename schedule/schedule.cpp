// The schedule control library: its resources, the class factory of the
// control, and the exports through which a container creates the control and
// an installer registers it.

#include "schedule/schedule.h"

#include "platform/ui/uiresources.h"
#include "platform/win/registry.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The control's toolbox image, served as IDB_SCHEDULE and named by ToolboxBitmap32 when the
// control is registered.
const char* const kToolboxXpm[] = {
    "16 15 3 1",        "  c #C0C0C0",      ". c #000000",      "x c #FF0000",      "                ",
    " .............. ", " .            . ", " . xxxx       . ", " .............. ", " .    xxxxxx  . ",
    " .............. ", " .  xxx       . ", " .............. ", " .      xxxx  . ", " .............. ",
    " . xxxxxxx    . ", " .............. ", "                ", "                "};

// The strings of the resource module, keyed by their IDS_ identifiers.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_SCHEDULE, "Schedule Control"},    {IDS_SCHEDULE_PPG, "Schedule Property Page"},
    {IDS_IMT_PROFILE_PPG, "IMT Profile"},  {IDS_CALLBLOCKING_PROFILE_PPG, "Call Blocking Profile"},
    {IDS_SCHEDULE_PPG_CAPTION, "General"},
};

// The about box is a modal popup; the three property pages are child windows with a caption, for a
// property sheet.
const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX_SCHEDULE,
     nullptr,
     "About Schedule Control",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     0,
     0,
     200,
     60,
     "MS Sans Serif",
     8,
     {rc::LText("Schedule Control, Version 1.0", IDC_STATIC, 40, 12, 150, 8),
      rc::DefPushButton("OK", IDOK, 140, 38, 50, 14)}},
    {IDD_PROPPAGE_SCHEDULE,
     nullptr,
     "General",
     WS_CHILD | WS_CAPTION,
     0,
     0,
     250,
     62,
     "MS Sans Serif",
     8,
     {rc::LText("Count of Profiles", IDC_STATIC, 7, 9, 70, 8),
      rc::EditText(IDC_PROFILE_COUNT, 80, 7, 40, 12, ES_READONLY)}},
    {IDD_PROPPAGE_IMT_PROFILE,
     nullptr,
     "IMT Profile",
     WS_CHILD | WS_CAPTION,
     0,
     0,
     250,
     62,
     "MS Sans Serif",
     8,
     {rc::LText("&Profile", IDC_STATIC, 7, 9, 70, 8), rc::EditText(IDC_PROFILE_NAME, 80, 7, 100, 12),
      rc::LText("Bands", IDC_STATIC, 7, 25, 70, 8), rc::EditText(IDC_BAND_COUNT, 80, 23, 30, 12, ES_READONLY),
      rc::LText("&Default Timer", IDC_STATIC, 7, 41, 70, 8),
      rc::EditText(IDC_DEFAULT_TIMER, 80, 39, 40, 12, ES_NUMBER),
      rc::LText("seconds", IDC_STATIC, 125, 41, 40, 8)}},
    {IDD_PROPPAGE_CALLBLOCKING_PROFILE,
     nullptr,
     "Call Blocking Profile",
     WS_CHILD | WS_CAPTION,
     0,
     0,
     250,
     78,
     "MS Sans Serif",
     8,
     {rc::LText("&Profile", IDC_STATIC, 7, 9, 70, 8), rc::EditText(IDC_PROFILE_NAME, 80, 7, 100, 12),
      rc::LText("Bands", IDC_STATIC, 7, 25, 70, 8), rc::EditText(IDC_BAND_COUNT, 80, 23, 30, 12, ES_READONLY),
      rc::LText("&Action", IDC_STATIC, 7, 41, 70, 8), rc::ComboBox(IDC_PROFILE_ACTION, 80, 39, 70, 60),
      rc::AutoCheckBox("Default &Clear Active Calls", IDC_CLEAR_ACTIVE_CALLS, 7, 57, 150, 10)}},
};

// Combines the toolbox bitmap with the band bitmaps from the profile library, so that this one
// module serves all four bitmap IDs.
std::vector<BitmapResource> MakeBitmaps()
{
    std::vector<BitmapResource> bitmaps = {{IDB_SCHEDULE, nullptr, kToolboxXpm}};
    for (const BitmapResource& band : GetBandBitmapResources())
        bitmaps.push_back(band);
    return bitmaps;
}
const std::vector<BitmapResource> kBitmaps = MakeBitmaps();

// Declared after kBitmaps because objects in one file are initialised in order. Moved above it,
// this would see an empty vector.
CResourceModule resources("SCHEDULE", {.strings = kStrings, .dialogs = kDialogs, .bitmaps = kBitmaps});

// Atomic, so that increments and decrements from different threads keep an exact count.
std::atomic<int> liveObjects{0};

// The control's object as its container holds it; counts the objects alive
// for DllCanUnloadNow.
class ScheduleObject : public COleControlObject
{
public:
    // The base takes the new control. Construction and destruction each adjust the count that
    // DllCanUnloadNow reads.
    ScheduleObject() : COleControlObject(new CScheduleCtrl) { ++liveObjects; }
    ~ScheduleObject() override { --liveObjects; }
};

class ScheduleFactory : public ipc::InprocClassFactory
{
public:
    HRESULT CreateInstance(ipc::InprocObject** object) override
    {
        // A null output pointer is rejected. Otherwise the caller receives and owns a new object.
        if (object == nullptr)
            return E_INVALIDARG;
        *object = new ScheduleObject;
        return S_OK;
    }
};

// The classes the library registers.
struct RegisteredClass
{
    // Points at a class ID held elsewhere; the table does not own it.
    const CLSID* clsid;
    const char* progId;
    const char* name;
    // True adds the control-only keys in RegisterClass.
    bool control;
};
// Only the first entry is a control; the property pages get just the common ProgID and CLSID keys.
const RegisteredClass kClasses[] = {
    {&schedule::kControlClassId, "SCHEDULE.ScheduleCtrl.1", "Schedule Control", true},
    {&schedule::kGeneralPageClassId, "SCHEDULE.SchedulePropPage.1", "Schedule Property Page", false},
    {&schedule::kIMTPageClassId, "Schedule.CIMTProfilePage", "IMT Profile", false},
    {&schedule::kCallBlockingPageClassId, "Schedule.CCallBlockingProfilePage", "Call Blocking Profile",
     false},
};

std::string VersionText()
{
    // For example, major 1 and minor 0 give "1.0".
    return std::to_string(schedule::kTypeLibraryMajor) + "." + std::to_string(schedule::kTypeLibraryMinor);
}

std::string TypeLibraryKey()
{
    // Gives TypeLib\{libid}\major.minor, the key that both registering and unregistering use.
    return "TypeLib\\" + ipc::StringFromClsid(schedule::kTypeLibraryId) + "\\" + VersionText();
}

std::string Hex(DWORD value)
{
    char text[16];
    // Lower-case hex without a prefix; for example, 255 gives "ff".
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

std::string Signature(const schedule::TypeLibraryMember& member)
{
    // A property gives "type name", and a method gives "type name(t1 a, t2 b)", with no parameters
    // giving "type name()".
    std::string text = std::string(member.type) + " " + member.name;
    if (member.property)
        return text;
    text += "(";
    for (size_t n = 0; n < member.parameters.size(); ++n)
        text += std::string(n > 0 ? ", " : "") + member.parameters[n].type + " " + member.parameters[n].name;
    return text + ")";
}

BOOL RegisterTypeLibrary(const std::string& path)
{
    const schedule::TypeLibrary& library = schedule::GetTypeLibrary();
    std::string key = TypeLibraryKey();
    std::string libid = ipc::StringFromClsid(library.libid);
    // && stops at the first failed write, so later keys are not written and the result is FALSE.
    BOOL ok = ipc::SetClassesRootValue(key, library.helpString) &&
              ipc::SetClassesRootNamedValue(key, "Name", library.name) &&
              ipc::SetClassesRootValue(key + "\\" + Hex(library.language) + "\\linux", path) &&
              ipc::SetClassesRootValue(key + "\\FLAGS", "0") &&
              ipc::SetClassesRootValue(key + "\\HELPDIR", std::filesystem::path(path).parent_path().string());
    for (const schedule::TypeLibraryInterface& interface : library.interfaces)
    {
        std::string interfaceKey = "Interface\\" + ipc::StringFromClsid(interface.iid);
        // ok is tested first, so after any failure no further interface or member keys are
        // written.
        ok = ok && ipc::SetClassesRootValue(interfaceKey, interface.name) &&
             ipc::SetClassesRootNamedValue(interfaceKey, "HelpString", interface.helpString) &&
             ipc::SetClassesRootValue(interfaceKey + "\\TypeLib", libid) &&
             ipc::SetClassesRootNamedValue(interfaceKey + "\\TypeLib", "Version", VersionText());
        for (const schedule::TypeLibraryMember& member : interface.members)
            ok = ok && ipc::SetClassesRootValue(interfaceKey + "\\Members\\" + std::to_string(member.id),
                                                Signature(member));
    }
    return ok;
}

BOOL UnregisterTypeLibrary()
{
    const schedule::TypeLibrary& library = schedule::GetTypeLibrary();
    BOOL ok = TRUE;
    for (const schedule::TypeLibraryInterface& interface : library.interfaces)
        ok = ipc::DeleteClassesRootTree("Interface\\" + ipc::StringFromClsid(interface.iid)) && ok;
    ok = ipc::DeleteClassesRootTree(TypeLibraryKey()) && ok;
    // The library's key goes with its last version.
    std::string libraryKey = "TypeLib\\" + ipc::StringFromClsid(library.libid);
    HKEY handle = nullptr;
    char name[256];
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, libraryKey.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS)
    {
        // If enumerating index 0 fails, no subkey is left, so no other version still uses the
        // library's key.
        bool empty = RegEnumKey(handle, 0, name, sizeof name) != ERROR_SUCCESS;
        RegCloseKey(handle);
        if (empty)
            ok = ipc::DeleteClassesRootTree(libraryKey) && ok;
    }
    return ok;
}

BOOL RegisterClass(const RegisteredClass& entry, const std::string& path)
{
    std::string clsid = ipc::StringFromClsid(*entry.clsid);
    std::string classKey = "CLSID\\" + clsid;
    BOOL ok = ipc::SetClassesRootValue(entry.progId, entry.name) &&
              ipc::SetClassesRootValue(std::string(entry.progId) + "\\CLSID", clsid) &&
              ipc::SetClassesRootValue(classKey, entry.name) &&
              ipc::SetClassesRootValue(classKey + "\\InprocServer32", path) &&
              ipc::SetClassesRootNamedValue(classKey + "\\InprocServer32", "ThreadingModel", "Apartment") &&
              ipc::SetClassesRootValue(classKey + "\\ProgID", entry.progId);
    // Control-only keys: the toolbox bitmap entry is the library path followed by the bitmap ID.
    if (ok && entry.control)
        ok = ipc::SetClassesRootValue(classKey + "\\Control", "") &&
             ipc::SetClassesRootValue(classKey + "\\ToolboxBitmap32",
                                      path + ", " + std::to_string(IDB_SCHEDULE)) &&
             ipc::SetClassesRootValue(classKey + "\\MiscStatus", "0") &&
             ipc::SetClassesRootValue(classKey + "\\MiscStatus\\1",
                                      std::to_string(schedule::kControlMiscStatus)) &&
             ipc::SetClassesRootValue(classKey + "\\TypeLib",
                                      ipc::StringFromClsid(schedule::kTypeLibraryId)) &&
             ipc::SetClassesRootValue(classKey + "\\Version", VersionText());
    return ok;
}

BOOL UnregisterClass(const RegisteredClass& entry)
{
    // Both deletes are attempted, and a failure in either gives FALSE.
    BOOL ok = ipc::DeleteClassesRootTree("CLSID\\" + ipc::StringFromClsid(*entry.clsid));
    return ipc::DeleteClassesRootTree(entry.progId) && ok;
}
} // namespace

std::string schedule::GetLibraryPath()
{
    Dl_info info{};
    // dladdr on a function exported by this library finds the file it was loaded from. An empty
    // result makes DllRegisterServer report a type library error.
    if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
    // If the path cannot be made absolute, the name dladdr reported is used as it is.
    return error ? std::string(info.dli_fname) : path.lexically_normal().string();
}

std::unique_ptr<ipc::InprocObject> schedule::CreateScheduleObject()
{
    // The same class the factory creates, so objects made here also count toward DllCanUnloadNow.
    return std::make_unique<ScheduleObject>();
}

extern "C" AFX_EXT_API HRESULT DllGetClassObject(const CLSID& clsid, ipc::InprocClassFactory** factory)
{
    if (factory == nullptr)
        return E_INVALIDARG;
    *factory = nullptr;
    // Only the control's class ID gets a factory; any other ID gets CLASS_E_CLASSNOTAVAILABLE with
    // *factory left null.
    if (!(clsid == schedule::kControlClassId))
        return CLASS_E_CLASSNOTAVAILABLE;
    *factory = new ScheduleFactory;
    return S_OK;
}

extern "C" AFX_EXT_API HRESULT DllCanUnloadNow()
{
    // S_FALSE while any ScheduleObject is alive.
    return liveObjects == 0 ? S_OK : S_FALSE;
}

extern "C" AFX_EXT_API HRESULT DllRegisterServer()
{
    std::string path = schedule::GetLibraryPath();
    // The type library is registered first, before the classes that name its ID and version.
    if (path.empty() || !RegisterTypeLibrary(path))
        return SELFREG_E_TYPELIB;
    // Stops at the first class that fails, and classes registered before it stay registered.
    for (const RegisteredClass& entry : kClasses)
        if (!RegisterClass(entry, path))
            return SELFREG_E_CLASS;
    return S_OK;
}

extern "C" AFX_EXT_API HRESULT DllUnregisterServer()
{
    // A type library failure returns before any class is unregistered.
    if (!UnregisterTypeLibrary())
        return SELFREG_E_TYPELIB;
    BOOL ok = TRUE;
    // Every class is attempted, and a failure in any of them gives SELFREG_E_CLASS.
    for (const RegisteredClass& entry : kClasses)
        ok = UnregisterClass(entry) && ok;
    return ok ? S_OK : SELFREG_E_CLASS;
}
