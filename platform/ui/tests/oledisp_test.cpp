// Dispatch maps, class factories and the dispatch driver. The server runs in
// this process: a call's wait serves this thread's own endpoints.
#include "platform/ui/oledisp.h"
#include "testing/files.h"
#include "testing/gui_fixture.h"

#include <gtest/gtest.h>

namespace
{
// CTestAuto is exposed through the dispatch map and a class factory; s_live counts live instances
// so the tests can see when the factory's object is released.
class CTestAuto : public CCmdTarget
{
    DECLARE_DYNCREATE(CTestAuto)
public:
    CTestAuto() { ++s_live; }
    ~CTestAuto() override { --s_live; }

    static int s_live;
    BOOL m_bVisible = FALSE;

    BSTR GetName() { return SysAllocString("Test\x80Name"); }
    long GetCount() { return 7; }
    BOOL GetVisible() { return m_bVisible; }
    void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
    BOOL LoadRouter(LPCTSTR router, LPCTSTR configuration)
    {
        m_strLast = CString(router) + "," + configuration;
        // The call returns TRUE only when the router is "R1", and it always records both arguments
        // joined by a comma, for example "12,B".
        return CString(router) == "R1";
    }
    // Because b is a short, an argument that does not fit in a short is rejected with a type
    // mismatch before Add runs.
    long Add(long a, short b) { return a + b; }
    CString Last() { return m_strLast; }
    // The text of the thrown dispatch exception becomes the error description the caller sees.
    void Fail() { AfxThrowOleDispatchException(0, "Nothing to fail"); }
    // This method is exposed as "MarkLoaded"; the name in the map does not have to match the
    // method's name.
    void Nothing() {}

    CString m_strLast;

    DECLARE_DISPATCH_MAP()
    DECLARE_OLECREATE(CTestAuto)
};

int CTestAuto::s_live = 0;

// Dispatch IDs are the map entries' positions counted from 1, giving Name 1, Count 2, Visible 3,
// LoadRouter 4, Add 5, Last 6, Fail 7 and MarkLoaded 8.
IMPLEMENT_DYNCREATE(CTestAuto, CCmdTarget)

BEGIN_DISPATCH_MAP(CTestAuto, CCmdTarget)
DISP_PROPERTY_EX(CTestAuto, "Name", GetName, SetNotSupported, VT_BSTR)
DISP_PROPERTY_EX(CTestAuto, "Count", GetCount, SetNotSupported, VT_I4)
DISP_PROPERTY_EX(CTestAuto, "Visible", GetVisible, SetVisible, VT_BOOL)
DISP_FUNCTION(CTestAuto, "LoadRouter", LoadRouter, VT_BOOL, VTS_BSTR VTS_BSTR)
DISP_FUNCTION(CTestAuto, "Add", Add, VT_I4, VTS_I4 VTS_I2)
DISP_FUNCTION(CTestAuto, "Last", Last, VT_BSTR, VTS_NONE)
DISP_FUNCTION(CTestAuto, "Fail", Fail, VT_EMPTY, VTS_NONE)
DISP_FUNCTION(CTestAuto, "MarkLoaded", Nothing, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

IMPLEMENT_OLECREATE(CTestAuto, "Test.UiAutomation.1", 0x6a1f0c22, 0x51d3, 0x4e0b, 0x8f, 0x11, 0x2c, 0x3d,
                    0x4e, 0x5f, 0x60, 0x71)

// An older interface: its own table repeats the first members; the rest are
// found in the base table.
class CTestAutoOld : public CTestAuto
{
    DECLARE_DYNCREATE(CTestAutoOld)
    DECLARE_DISPATCH_MAP()
};

// The derived table holds only Name (1) and Count (2); entries found one level up in the base
// table answer with 0x10000 added, so MarkLoaded becomes 0x10008.
IMPLEMENT_DYNCREATE(CTestAutoOld, CTestAuto)

BEGIN_DISPATCH_MAP(CTestAutoOld, CTestAuto)
DISP_PROPERTY_EX(CTestAutoOld, "Name", GetName, SetNotSupported, VT_BSTR)
DISP_PROPERTY_EX(CTestAutoOld, "Count", GetCount, SetNotSupported, VT_I4)
END_DISPATCH_MAP()

ipc::Variant Invoke(CCmdTarget& target, DISPID id, WORD flags, std::vector<ipc::Variant> arguments,
                    HRESULT expected = S_OK)
{
    ipc::Variant result;
    ipc::DispatchError error;
    // The description is printed only when the HRESULT differs from the one expected; the result
    // is returned either way.
    EXPECT_EQ(AfxDispatchInvoke(&target, id, flags, arguments, result, error), expected) << error.description;
    return result;
}

class OleDispatchTest : public testkit::GuiTest
{
protected:
    testkit::TemporaryDirectory runtime{"ui-runtime"};
    // It is declared after runtime, so the directory already exists when the variable is pointed
    // at it.
    testkit::ScopedEnvironment runtimeVariable{"XDG_RUNTIME_DIR", runtime.Path().c_str()};
};
} // namespace

TEST_F(OleDispatchTest, IdsFollowTheTableAndBaseNamesAnswerAbove0x10000)
{
    CTestAuto current;
    DISPID id = 0;
    struct
    {
        const char* name;
        DISPID id;
    } names[] = {{"Name", 1}, {"visible", 3}, {"LOADROUTER", 4}, {"MarkLoaded", 8}};
    for (const auto& entry : names)
    {
        EXPECT_EQ(AfxDispatchGetIdOfName(&current, entry.name, id), S_OK) << entry.name;
        EXPECT_EQ(id, entry.id) << entry.name;
    }
    EXPECT_EQ(AfxDispatchGetIdOfName(&current, "Missing", id), DISP_E_UNKNOWNNAME);

    CTestAutoOld old;
    EXPECT_EQ(AfxDispatchGetIdOfName(&old, "count", id), S_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(AfxDispatchGetIdOfName(&old, "MarkLoaded", id), S_OK);
    EXPECT_EQ(id, 0x10008);
    EXPECT_EQ(Invoke(old, 0x10004, DISPATCH_METHOD, {ipc::Variant::Text("R1"), ipc::Variant::Text("Main")}),
              ipc::Variant::Bool(true));
    EXPECT_EQ(old.m_strLast, "R1,Main");
    // Plain ID 3 is looked up only in the derived table, which has no third entry, and 0x20001
    // names a second base level that holds nothing.
    Invoke(old, 3, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND);
    Invoke(old, 0x20001, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND);
}

TEST_F(OleDispatchTest, ArgumentsAreConvertedToTheirDeclaredTypes)
{
    CTestAuto target;
    EXPECT_EQ(Invoke(target, 5, DISPATCH_METHOD, {ipc::Variant::Long(40), ipc::Variant::Long(2)}),
              ipc::Variant::Long(42));
    // "-40" converts to the long -40, and true converts to a short as VARIANT_TRUE, which is -1,
    // so the sum is -41.
    EXPECT_EQ(Invoke(target, 5, DISPATCH_METHOD, {ipc::Variant::Text("-40"), ipc::Variant::Bool(true)}),
              ipc::Variant::Long(-41));
    // 40000 exceeds 32767, the largest short.
    Invoke(target, 5, DISPATCH_METHOD, {ipc::Variant::Long(1), ipc::Variant::Long(40000)},
           DISP_E_TYPEMISMATCH);
    Invoke(target, 5, DISPATCH_METHOD, {ipc::Variant::Text("4x"), ipc::Variant::Long(1)},
           DISP_E_TYPEMISMATCH);
    Invoke(target, 5, DISPATCH_METHOD, {ipc::Variant(), ipc::Variant::Long(1)}, DISP_E_TYPEMISMATCH);
    // Add declares two parameters, so a single argument is a parameter-count error.
    Invoke(target, 5, DISPATCH_METHOD, {ipc::Variant::Long(1)}, DISP_E_BADPARAMCOUNT);
    // The long 12 is converted to the text "12" for a BSTR parameter.
    EXPECT_EQ(Invoke(target, 4, DISPATCH_METHOD, {ipc::Variant::Long(12), ipc::Variant::Text("B")}),
              ipc::Variant::Bool(false));
    EXPECT_EQ(target.m_strLast, "12,B");
    EXPECT_EQ(Invoke(target, 6, DISPATCH_METHOD, {}), ipc::Variant::Text("12,B"));
    EXPECT_EQ(Invoke(target, 1, DISPATCH_PROPERTYGET, {}), ipc::Variant::Text("Test\x80Name"));
}

TEST_F(OleDispatchTest, PropertiesAndFailures)
{
    CTestAuto target;
    // The long 1 is converted to the BOOL true.
    Invoke(target, 3, DISPATCH_PROPERTYPUT, {ipc::Variant::Long(1)});
    EXPECT_TRUE(target.m_bVisible);
    EXPECT_EQ(Invoke(target, 3, DISPATCH_PROPERTYGET, {}), ipc::Variant::Bool(true));
    // A property get takes no arguments, so passing one is a parameter-count error.
    Invoke(target, 3, DISPATCH_PROPERTYGET, {ipc::Variant::Long(1)}, DISP_E_BADPARAMCOUNT);

    ipc::Variant result;
    ipc::DispatchError error;
    // Count is read-only; its SetNotSupported setter throws, which arrives as DISP_E_EXCEPTION
    // with a description.
    EXPECT_EQ(AfxDispatchInvoke(&target, 2, DISPATCH_PROPERTYPUT, {ipc::Variant::Long(3)}, result, error),
              DISP_E_EXCEPTION);
    EXPECT_NE(error.description.find("not supported"), std::string::npos);
    EXPECT_EQ(AfxDispatchInvoke(&target, 7, DISPATCH_METHOD, {}, result, error), DISP_E_EXCEPTION);
    EXPECT_EQ(error.description, "Nothing to fail");
    // ID 4 is a method, so a property put on it finds no member.
    Invoke(target, 4, DISPATCH_PROPERTYPUT, {ipc::Variant::Long(1)}, DISP_E_MEMBERNOTFOUND);
}

TEST_F(OleDispatchTest, TheDriverCallsAnObjectOfARegisteredFactory)
{
    // The ProgID mapping has to be written first so that ClsidFromProgId and CreateDispatch can
    // resolve the name; RegisterAll then lets the factories serve create requests.
    ASSERT_TRUE(COleObjectFactory::UpdateRegistryAll());
    CLSID clsid{};
    ASSERT_EQ(ipc::ClsidFromProgId("Test.UiAutomation.1", clsid), S_OK);
    EXPECT_TRUE(clsid == CTestAuto::guid);
    ASSERT_TRUE(COleObjectFactory::RegisterAll());

    {
        COleDispatchDriver driver;
        COleException error;
        ASSERT_TRUE(driver.CreateDispatch("Test.UiAutomation.1", &error)) << error.m_strDescription;
        EXPECT_EQ(CTestAuto::s_live, 1);
        EXPECT_EQ(driver.GetIDOfName("loadrouter"), 4);
        // An unknown name gives DISPID_UNKNOWN instead of throwing.
        EXPECT_EQ(driver.GetIDOfName("Unknown"), DISPID_UNKNOWN);

        // The VTS list must match the types of the variadic arguments that follow, which is why
        // 30L is a long and -5 is cast to short; 30 plus -5 gives 25.
        static const BYTE loadParams[] = VTS_BSTR VTS_BSTR;
        BOOL loaded = FALSE;
        driver.InvokeHelper(4, DISPATCH_METHOD, VT_BOOL, &loaded, loadParams, "R1", "Main");
        EXPECT_TRUE(loaded);
        CString name;
        driver.GetProperty(1, VT_BSTR, &name);
        EXPECT_EQ(name, "Test\x80Name");
        driver.SetProperty(3, VT_BOOL, TRUE);
        BOOL visible = FALSE;
        driver.GetProperty(3, VT_BOOL, &visible);
        EXPECT_TRUE(visible);
        static const BYTE addParams[] = VTS_I4 VTS_I2;
        long sum = 0;
        driver.InvokeHelper(5, DISPATCH_METHOD, VT_I4, &sum, addParams, 30L, static_cast<short>(-5));
        EXPECT_EQ(sum, 25);

        try
        {
            // A failing call throws a heap-allocated exception, and the catch block must Delete
            // it.
            driver.SetProperty(2, VT_I4, 5L);
            ADD_FAILURE() << "a read-only property was set";
        }
        catch (COleDispatchException* exception)
        {
            EXPECT_NE(std::string(exception->m_strDescription).find("not supported"), std::string::npos);
            exception->Delete();
        }
        try
        {
            // An unknown dispatch ID throws a COleException carrying DISP_E_MEMBERNOTFOUND, not a
            // dispatch exception.
            driver.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr,
                                reinterpret_cast<const BYTE*>(VTS_NONE));
            ADD_FAILURE() << "an unknown member was called";
        }
        catch (COleException* exception)
        {
            EXPECT_EQ(exception->m_sc, DISP_E_MEMBERNOTFOUND);
            exception->Delete();
        }
    }
    // Released with the driver: the object went through OnFinalRelease.
    for (int round = 0; round < 1000 && CTestAuto::s_live != 0; ++round)
        ui::driver::ProcessEvents();
    EXPECT_EQ(CTestAuto::s_live, 0);
    // The factories are revoked only after the object is gone, so later create requests by this
    // ProgID are no longer served.
    COleObjectFactory::RevokeAll();

    COleDispatchDriver driver;
    COleException error;
    EXPECT_FALSE(driver.CreateDispatch("Test.NotThere.1", &error));
    // A ProgID that was never registered fails with CO_E_CLASSSTRING.
    EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);
    // Passing FALSE removes the registry entries, so the ProgID no longer resolves.
    COleObjectFactory::UpdateRegistryAll(FALSE);
    EXPECT_NE(ipc::ClsidFromProgId("Test.UiAutomation.1", clsid), S_OK);
}
