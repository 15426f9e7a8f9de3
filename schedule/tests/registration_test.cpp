// Self-registration, creation through the registry and the type library.
#include "scheduletest.h"

namespace scheduletest
{
namespace
{
// The ProgIds of the control and its three pages, in the same order as kClassIds. After
// unregistering, each one must be gone.
const char* const kProgIds[] = {"SCHEDULE.ScheduleCtrl.1", "SCHEDULE.SchedulePropPage.1",
                                "Schedule.CIMTProfilePage", "Schedule.CCallBlockingProfilePage"};
const CLSID* const kClassIds[] = {&schedule::kControlClassId, &schedule::kGeneralPageClassId,
                                  &schedule::kIMTPageClassId, &schedule::kCallBlockingPageClassId};

std::string ReadValue(const std::string& key)
{
    char buffer[1024];
    LONG size = sizeof buffer;
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), buffer, &size) != ERROR_SUCCESS)
        return "<none>";
    return buffer;
}

class RegistrationTest : public testkit::GuiTest
{
protected:
    // Each test starts with the library registered through its registration export (TRUE).
    // TearDown unregisters it (FALSE) and ignores the result, because one test has already
    // unregistered by then.
    void SetUp() override
    {
        ipc::DispatchError error;
        ASSERT_EQ(ipc::CallRegistrationExport(schedule::GetLibraryPath(), TRUE, &error), S_OK)
            << error.description;
    }
    void TearDown() override { ipc::CallRegistrationExport(schedule::GetLibraryPath(), FALSE); }
};

TEST_F(RegistrationTest, RegistersTheControlItsPagesAndTypeLibrary)
{
    std::string control = "CLSID\\" + ipc::StringFromClsid(schedule::kControlClassId);
    EXPECT_EQ(ReadValue("SCHEDULE.ScheduleCtrl.1\\CLSID"), ipc::StringFromClsid(schedule::kControlClassId));
    EXPECT_EQ(ReadValue(control), "Schedule Control");
    EXPECT_EQ(ReadValue(control + "\\InprocServer32"), schedule::GetLibraryPath());
    // 131473 is kControlMiscStatus (0x20191) written in decimal: 2 × 65536 + 0x191 = 131072 + 401.
    EXPECT_EQ(ReadValue(control + "\\MiscStatus\\1"), "131473");
    EXPECT_EQ(ReadValue(control + "\\TypeLib"), ipc::StringFromClsid(schedule::kTypeLibraryId));
    // The major and minor version of the type library, 1 and 0.
    EXPECT_EQ(ReadValue(control + "\\Version"), "1.0");
    EXPECT_TRUE(ipc::ClassesRootKeyExists(control + "\\Control"));
    EXPECT_EQ(ReadValue("CLSID\\" + ipc::StringFromClsid(schedule::kIMTPageClassId)), "IMT Profile");
    std::string library = "TypeLib\\" + ipc::StringFromClsid(schedule::kTypeLibraryId) + "\\1.0";
    EXPECT_EQ(ReadValue(library), "Schedule OLE Control module");
    // The path sits under the language key 409, which is kTypeLibraryLanguage in hex, and then
    // under the platform name.
    EXPECT_EQ(ReadValue(library + "\\409\\linux"), schedule::GetLibraryPath());
    std::string dispatch = "Interface\\" + ipc::StringFromClsid(schedule::kDispatchInterfaceId);
    EXPECT_EQ(ReadValue(dispatch), "_DSchedule");
    // The member text is built from the tables: the result type, the name, then each parameter's
    // type and name.
    EXPECT_EQ(ReadValue(dispatch + "\\Members\\26"),
              "BOOL GetProfileType(short Index, BSTR* Name, short* Type)");
    EXPECT_EQ(ReadValue("Interface\\" + ipc::StringFromClsid(schedule::kEventInterfaceId) + "\\Members\\3"),
              "void BandChanged(BSTR Profile, short Index)");
}

TEST_F(RegistrationTest, CreatesTheControlByProgIdAndByClassId)
{
    // Each pass creates a fresh object, once from the ProgId and once from the class id string,
    // and checks that both can be called, advised and given a window.
    for (std::string name :
         {std::string("SCHEDULE.ScheduleCtrl.1"), ipc::StringFromClsid(schedule::kControlClassId)})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<ipc::InprocObject> object;
        ipc::DispatchError error;
        ASSERT_EQ(ipc::CreateInprocObject(name, object, &error), S_OK) << error.description;
        DISPID id = 0;
        ASSERT_EQ(object->GetIdOfName("AddIMTProfile", id), S_OK);
        Variant result;
        // AddIMTProfile takes a name and a default timer and returns a BOOL result. A new name is
        // accepted.
        ASSERT_EQ(object->Invoke(id, DISPATCH_METHOD, {Str("X"), Variant::Long(5)}, result, error), S_OK);
        EXPECT_TRUE(result.boolVal);
        EventRecorder recorder;
        object->Advise(&recorder);
        ASSERT_NE(object->CreateControlWindow(nullptr, 0, 0, 300, 200), nullptr);
    }
}

TEST_F(RegistrationTest, UnregisteringLeavesNothingBehind)
{
    ASSERT_EQ(ipc::CallRegistrationExport(schedule::GetLibraryPath(), FALSE), S_OK);
    for (const char* progId : kProgIds)
        EXPECT_FALSE(ipc::ClassesRootKeyExists(progId)) << progId;
    for (const CLSID* clsid : kClassIds)
        EXPECT_FALSE(ipc::ClassesRootKeyExists("CLSID\\" + ipc::StringFromClsid(*clsid)));
    EXPECT_FALSE(ipc::ClassesRootKeyExists("TypeLib\\" + ipc::StringFromClsid(schedule::kTypeLibraryId)));
    EXPECT_FALSE(
        ipc::ClassesRootKeyExists("Interface\\" + ipc::StringFromClsid(schedule::kDispatchInterfaceId)));
    std::unique_ptr<ipc::InprocObject> object;
    // Once unregistered, the ProgId no longer resolves at all (CO_E_CLASSSTRING). The class id
    // string is still a well-formed id, but no class is registered under it.
    EXPECT_EQ(ipc::CreateInprocObject("SCHEDULE.ScheduleCtrl.1", object), CO_E_CLASSSTRING);
    EXPECT_EQ(ipc::CreateInprocObject(ipc::StringFromClsid(schedule::kControlClassId), object),
              REGDB_E_CLASSNOTREG);
}

TEST_F(RegistrationTest, ALibraryThatCannotBeLoadedIsAServerFailure)
{
    CLSID other = schedule::kControlClassId;
    // XOR with 0xFF turns the low byte 0x40 into 0xBF. That gives a class id none of this
    // library's ids use.
    other.Data1 ^= 0xFF;
    std::string key = "CLSID\\" + ipc::StringFromClsid(other);
    ASSERT_TRUE(ipc::SetClassesRootValue(key + "\\InprocServer32", "/nonexistent/libnothing.so"));
    std::unique_ptr<ipc::InprocObject> object;
    ipc::DispatchError error;
    // A server path that cannot be loaded is reported as CO_E_SERVER_EXEC_FAILURE, together with a
    // description.
    EXPECT_EQ(ipc::CreateInprocObject(ipc::StringFromClsid(other), object, &error), CO_E_SERVER_EXEC_FAILURE);
    EXPECT_FALSE(error.description.empty());
    // The library is there, but it does not serve that class.
    ASSERT_TRUE(ipc::SetClassesRootValue(key + "\\InprocServer32", schedule::GetLibraryPath()));
    EXPECT_EQ(ipc::CreateInprocObject(ipc::StringFromClsid(other), object, &error),
              CLASS_E_CLASSNOTAVAILABLE);
    // Removes the hand-made key so later tests see no stray class.
    ipc::DeleteClassesRootTree(key);
    // Calling the registration export of a library that cannot be loaded fails the same way.
    EXPECT_EQ(ipc::CallRegistrationExport("/nonexistent/libnothing.so", TRUE), CO_E_SERVER_EXEC_FAILURE);
}

TEST_F(ScheduleTest, TheTypeLibraryAgreesWithTheDispatchMap)
{
    const schedule::TypeLibrary& library = schedule::GetTypeLibrary();
    EXPECT_STREQ(library.helpString, "Schedule OLE Control module");
    EXPECT_EQ(library.language, 0x409u);
    ASSERT_EQ(library.interfaces.size(), 2u);
    EXPECT_STREQ(library.interfaces[0].helpString, "Dispatch interface for Schedule Control");
    EXPECT_STREQ(library.interfaces[1].helpString, "Event interface for Schedule Control");
    for (const schedule::TypeLibraryMember& member : library.interfaces[0].members)
    {
        SCOPED_TRACE(member.name);
        DISPID id = 0;
        // Every dispatch-interface member named in the type library must resolve through the
        // control, and to the same id.
        ASSERT_EQ(object->GetIdOfName(member.name, id), S_OK);
        EXPECT_EQ(id, member.id);
    }
}

TEST(FontValueTest, ReadsOnlyWellFormedFontTexts)
{
    ipc::FontValue font;
    // The font text has four semicolon-separated fields: face, points, a weight (700 here), and an
    // italic flag of 0 or 1.
    EXPECT_TRUE(ipc::FontValue::FromVariant(ipc::Variant::Text("Arial;12;700;1"), font));
    EXPECT_EQ(font.face, "Arial");
    EXPECT_EQ(font.points, 12);
    EXPECT_TRUE(font.italic);
    // The refused texts cover an empty text, too few fields, an empty face, negative points, an
    // italic flag of 2, points too large, and a fifth field.
    for (const char* bad : {"", "Arial", "Arial;12;700", ";12;700;0", "Arial;-1;700;0", "Arial;12;700;2",
                            "Arial;99999999;700;0", "Arial;12;700;0;9"})
        EXPECT_FALSE(ipc::FontValue::FromVariant(ipc::Variant::Text(bad), font)) << bad;
    // A variant that is not text is refused as well.
    EXPECT_FALSE(ipc::FontValue::FromVariant(ipc::Variant::Long(3), font));
    // The face read earlier is still there after every refused text, so a failed read did not
    // clear it.
    EXPECT_EQ(font.face, "Arial");
}
} // namespace
} // namespace scheduletest
