// The host's automation objects in-process: their dispatch tables, read-only
// properties, arguments from outside, the driver window's registration and
// notices, and image conversion through a stub plug-in.
#include "cfgdesk/autoobject.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/tests/driverwindow.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The machine registry key under which the conversion test stores ImageName, the path of the stub
// plug-in library that the router DLL list then loads.
const char kWendleKey[] = "SOFTWARE\\Quellmark\\Orrindel Router Configurator\\CurrentVersion";
// Window title by which RegisterDriverName finds the test's driver window; the expected refusal
// message quotes this same text twice.
const char kDriverTitle[] = "Automation Driver";

// Fixture that keeps every automation object a test makes and releases each one at the end, so the
// static status-client slot set by one test is not seen by the next.
class AutomationObjectTest : public testkit::GuiTest
{
protected:
    // Temporary install that holds the registry values and data files the tests write, and gives
    // paths inside it.
    testkit::TemporaryInstall install;

    AutomationObjectTest()
    {
        // Written in the constructor, before Make can create any object, so the value is already
        // in place for every object of the test.
        testkit::TemporaryInstall::SetMachineDword(cfgdesk::kHostKey, "AutomationPostPause", 0);
    }
    ~AutomationObjectTest() override
    {
        // Objects still listed are released here; those released during the test through Release
        // were taken off the list first, so none is released twice.
        for (CCfgdeskAutoObject1* pObject : objects)
            pObject->OnFinalRelease();
    }

    // Creates T with new and records it as a CCfgdeskAutoObject1 pointer, so T must derive from
    // that class, as CCfgdeskAutoObject0 does in DispatchIdsOfBothClasses.
    template <class T> T* Make()
    {
        T* pObject = new T;
        objects.push_back(pObject);
        return pObject;
    }
    void Release(CCfgdeskAutoObject1* pObject)
    {
        // Precondition: pObject came from Make and has not been released yet; otherwise find
        // returns end() and erasing end() is undefined behaviour.
        objects.erase(std::find(objects.begin(), objects.end(), pObject));
        // Removed from the list before the release, so the destructor does not release it a second
        // time.
        pObject->OnFinalRelease();
    }

    void CreateDriverWindow()
    {
        driver = std::make_unique<DriverWindow>(kDriverTitle);
        // A failed ASSERT here returns from this helper only, not from the calling test.
        ASSERT_NE(driver->Handle(), nullptr);
    }

    // Runs one dispatch call as an outside client would, through AfxDispatchInvoke, and returns
    // its HRESULT; the result and the error description are copied out only when a pointer is
    // given, so callers pass nullptr for what they do not check.
    static HRESULT Invoke(CCmdTarget* pObject, DISPID id, WORD flags, std::vector<ipc::Variant> arguments,
                          ipc::Variant* pResult = nullptr, std::string* pDescription = nullptr)
    {
        ipc::Variant result;
        ipc::DispatchError error;
        HRESULT hr = AfxDispatchInvoke(pObject, id, flags, arguments, result, error);
        if (pResult != nullptr)
            *pResult = result;
        if (pDescription != nullptr)
            *pDescription = error.description;
        return hr;
    }

    std::vector<CCfgdeskAutoObject1*> objects;
    std::unique_ptr<DriverWindow> driver;
};

// Member names in dispatch-id order: index i has id i + 1 on the current class, so
// CurrentConfigName is 1, ScriptState 5, GetRouterListing 14 and MarkRouterAsLoaded 19; the tests
// below use these ids as bare numbers.
const char* const kMemberNames[] = {"CurrentConfigName",   "CurrentMacAddr",     "CurrentIPAddr",
                                    "ScriptInProgress",    "ScriptState",        "SetVisible",
                                    "LoadRouter",          "ScriptRouter",       "StopScript",
                                    "LoadRouterIPAddress", "RegisterDriverName", "CloseCurrentConfig",
                                    "EditRouterIPAddress", "GetRouterListing",   "ConvertSramToText",
                                    "ScriptRouterEx",      "NewCommandLine",     "GetRouterListingWithCreate",
                                    "MarkRouterAsLoaded"};

// Short form for a text argument to a dispatch call.
ipc::Variant Bstr(const char* text)
{
    return ipc::Variant::Text(text);
}
} // namespace

TEST(AutomationHelpers, ListingImageNames)
{
    // The cases give the rule: the last extension of the file name is replaced by .TMP, or .TMP is
    // appended when there is none; a dot inside a directory name ('my.lists') or a leading dot
    // ('.profile', '.hidden') is not an extension, and 'a.b.c' keeps 'a.b'.
    const struct
    {
        const char* listFile;
        const char* image;
    } cases[] = {
        {"/tmp/lists/r1.txt", "/tmp/lists/r1.TMP"},   {"r1", "r1.TMP"},
        {"/tmp/my.lists/r1", "/tmp/my.lists/r1.TMP"}, {".profile", ".profile.TMP"},
        {"/tmp/.hidden", "/tmp/.hidden.TMP"},         {"a.b.c", "a.b.TMP"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(std::string(cfgdesk::ListingImageName(test.listFile)), test.image) << test.listFile;
}

TEST(AutomationHelpers, NamesOfAnAutomaticallyCreatedRouter)
{
    const struct
    {
        const char* address;
        const char* router;
        const char* expectedRouter;
        const char* expectedConfig;
    } cases[] = {
        {"10.1.2.3", "", "Rtr_10.1.2.3", "Rtr_10.1.2.3_A"},
        {"192.168.100.200", "", "Rtr_192.168.100.200", "Rtr_192.168.100.200_"},
        {"10.0.0.1", "Edge", "Edge", "Edge_A"},
        {"10.0.0.1", "A router with a long name", "A router with a long", "A router with a long"},
    };
    for (const auto& test : cases)
    {
        CString router;
        CString config;
        cfgdesk::MakeAutoCreateNames(test.address, test.router, router, config);
        EXPECT_EQ(std::string(router), test.expectedRouter);
        EXPECT_EQ(std::string(config), test.expectedConfig);
    }
}

TEST(AutomationHelpers, NamesAndIdentifiersFromOutside)
{
    // The empty name is accepted; a quote, '|' or ',' is refused, and the length limit is 80
    // characters, so 80 passes and 81 fails.
    EXPECT_TRUE(cfgdesk::IsAcceptableRouterArgument(""));
    EXPECT_TRUE(cfgdesk::IsAcceptableRouterArgument("Edge router 7"));
    EXPECT_FALSE(cfgdesk::IsAcceptableRouterArgument("O'Brien"));
    EXPECT_FALSE(cfgdesk::IsAcceptableRouterArgument("a|b"));
    EXPECT_FALSE(cfgdesk::IsAcceptableRouterArgument("a,b"));
    EXPECT_TRUE(cfgdesk::IsAcceptableRouterArgument(CString('x', 80)));
    EXPECT_FALSE(cfgdesk::IsAcceptableRouterArgument(CString('x', 81)));

    // Only digit groups joined by single dots pass: one group is enough, while empty input, a
    // leading, trailing or doubled dot, a letter, a blank or quote characters are refused.
    EXPECT_TRUE(cfgdesk::IsDottedObjectId("1.3.6.1.4.1.88801.2.15.11.3.1"));
    EXPECT_TRUE(cfgdesk::IsDottedObjectId("7"));
    for (const char* bad : {"", ".1.3", "1.3.", "1..3", "1.3.x", "1.3 .6", "1.3');--"})
        EXPECT_FALSE(cfgdesk::IsDottedObjectId(bad)) << bad;
}

TEST_F(AutomationObjectTest, DispatchIdsOfBothClasses)
{
    CCfgdeskAutoObject1* pCurrent = Make<CCfgdeskAutoObject1>();
    CCfgdeskAutoObject1* pOlder = Make<CCfgdeskAutoObject0>();
    // All 19 names are checked on both classes; on the older class only the last,
    // MarkRouterAsLoaded, has 0x10013 in place of 19.
    for (DISPID index = 0; index < 19; ++index)
    {
        DISPID id = 0;
        ASSERT_EQ(AfxDispatchGetIdOfName(pCurrent, kMemberNames[index], id), S_OK);
        EXPECT_EQ(id, index + 1) << kMemberNames[index];
        ASSERT_EQ(AfxDispatchGetIdOfName(pOlder, kMemberNames[index], id), S_OK);
        EXPECT_EQ(id, index < 18 ? index + 1 : 0x10013) << kMemberNames[index];
    }
    DISPID id = 0;
    // Name lookup ignores case: the lowercase name still gives id 19.
    EXPECT_EQ(AfxDispatchGetIdOfName(pCurrent, "markrouterasloaded", id), S_OK);
    EXPECT_EQ(id, 19);
    EXPECT_EQ(AfxDispatchGetIdOfName(pCurrent, "Nonsense", id), DISP_E_UNKNOWNNAME);
    // The older object answers MarkRouterAsLoaded only by its base id.
    EXPECT_EQ(Invoke(pOlder, 0x10013, DISPATCH_METHOD, {Bstr("R1"), Bstr("Main")}), S_OK);
    // Id 19 is unknown to the older class, so the same call by the current id is refused.
    EXPECT_EQ(Invoke(pOlder, 19, DISPATCH_METHOD, {Bstr("R1"), Bstr("Main")}), DISP_E_MEMBERNOTFOUND);
}

TEST_F(AutomationObjectTest, PropertiesAreReadOnly)
{
    CCfgdeskAutoObject1* pObject = Make<CCfgdeskAutoObject1>();
    // One value of a fitting type for each of the five properties, ids 1 to 5; each put is refused
    // with DISP_E_EXCEPTION, while a get on the same id still succeeds.
    const ipc::Variant values[] = {Bstr("x"), Bstr("x"), Bstr("x"), ipc::Variant::Bool(true),
                                   ipc::Variant::Long(5)};
    for (DISPID id = 1; id <= 5; ++id)
    {
        std::string description;
        EXPECT_EQ(Invoke(pObject, id, DISPATCH_PROPERTYPUT, {values[id - 1]}, nullptr, &description),
                  DISP_E_EXCEPTION)
            << id;
        // The refusal is checked by the text of the exception description as well as by the
        // HRESULT.
        EXPECT_NE(description.find("not supported"), std::string::npos) << description;
        ipc::Variant result;
        EXPECT_EQ(Invoke(pObject, id, DISPATCH_PROPERTYGET, {}, &result), S_OK) << id;
    }
    ipc::Variant state;
    // A freshly made object reports a ScriptState of 0.
    ASSERT_EQ(Invoke(pObject, 5, DISPATCH_PROPERTYGET, {}, &state), S_OK);
    EXPECT_EQ(state, ipc::Variant::Long(0));
}

TEST_F(AutomationObjectTest, HostileArgumentsChangeNothing)
{
    CCfgdeskAutoObject1* pObject = Make<CCfgdeskAutoObject1>();
    // State that is not the default, set beforehand, so any member that ran in spite of bad
    // arguments would show up as a changed field.
    pObject->m_nOperation = kOperationListing;
    pObject->m_nStatus = kListingDone;
    pObject->m_strPendingText = "keep.txt";
    // Snapshot of the application's queued count; refused calls must not add to it.
    const INT_PTR queued = GetCfgdeskApp()->GetQueuedCount();
    // Each row breaks one rule: a text where a BOOL is expected (SetVisible, StopScript, the last
    // argument of ScriptRouterEx), too few or too many arguments, or an id outside 1 to 19 (20, 0
    // and -5).
    const struct
    {
        DISPID id;
        std::vector<ipc::Variant> arguments;
        HRESULT expected;
    } cases[] = {
        {6, {Bstr("yes")}, DISP_E_TYPEMISMATCH},
        {6, {}, DISP_E_BADPARAMCOUNT},
        {7, {Bstr("R1")}, DISP_E_BADPARAMCOUNT},
        {7, {Bstr("R1"), Bstr("Main"), Bstr("extra")}, DISP_E_BADPARAMCOUNT},
        {9, {Bstr("maybe"), Bstr("10.0.0.1"), Bstr("")}, DISP_E_TYPEMISMATCH},
        {11, {}, DISP_E_BADPARAMCOUNT},
        {12, {Bstr("x")}, DISP_E_BADPARAMCOUNT},
        {14, {Bstr("10.0.0.1"), Bstr("a.srm")}, DISP_E_BADPARAMCOUNT},
        {16,
         {Bstr("s"), Bstr("l"), Bstr("i"), Bstr("10.0.0.1"), Bstr(""), ipc::Variant::Bool(true),
          ipc::Variant::Bool(true), Bstr("no")},
         DISP_E_TYPEMISMATCH},
        {17, {}, DISP_E_BADPARAMCOUNT},
        {17, {Bstr("/C"), Bstr("/B-")}, DISP_E_BADPARAMCOUNT},
        {18, {Bstr("10.0.0.1")}, DISP_E_BADPARAMCOUNT},
        {20, {}, DISP_E_MEMBERNOTFOUND},
        {0, {}, DISP_E_MEMBERNOTFOUND},
        {-5, {}, DISP_E_MEMBERNOTFOUND},
    };
    for (const auto& test : cases)
    {
        // After every refused call, the preset operation, status and pending text must still be
        // there.
        EXPECT_EQ(Invoke(pObject, test.id, DISPATCH_METHOD, test.arguments), test.expected) << test.id;
        EXPECT_EQ(pObject->m_nOperation, kOperationListing) << test.id;
        EXPECT_EQ(pObject->m_nStatus, kListingDone) << test.id;
        EXPECT_EQ(pObject->m_strPendingText, "keep.txt") << test.id;
    }
    EXPECT_EQ(GetCfgdeskApp()->GetQueuedCount(), queued);
    // No message was shown for any of the refused calls.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AutomationObjectTest, WithoutACatalogueAddressMembersRefuse)
{
    CCfgdeskAutoObject1* pObject = Make<CCfgdeskAutoObject1>();
    pObject->m_strPendingText = "old.txt";
    ipc::Variant result;
    // LoadRouterIPAddress (10) and EditRouterIPAddress (13) return FALSE in the result while the
    // call itself succeeds with S_OK, so the failure must be read from the result.
    for (DISPID id : {10, 13})
    {
        ASSERT_EQ(Invoke(pObject, id, DISPATCH_METHOD, {Bstr("10.0.0.1")}, &result), S_OK);
        EXPECT_EQ(result, ipc::Variant::Bool(false)) << id;
    }
    // GetRouterListing also succeeds as a call and returns FALSE; the checks below show that it
    // clears the pending text set before the call.
    ASSERT_EQ(Invoke(pObject, 14, DISPATCH_METHOD, {Bstr("10.0.0.1"), Bstr(""), Bstr("r1.txt")}, &result),
              S_OK);
    EXPECT_EQ(result, ipc::Variant::Bool(false));
    // No row: a pending listing is forgotten.
    EXPECT_EQ(pObject->m_strPendingText, "");
    EXPECT_EQ(pObject->m_nOperation, 0);
}

TEST_F(AutomationObjectTest, OneStatusClientRegistersItsDriverWindow)
{
    CCfgdeskAutoObject1* pFirst = Make<CCfgdeskAutoObject1>();
    CCfgdeskAutoObject1* pSecond = Make<CCfgdeskAutoObject1>();
    // With no window of that title, registration fails and leaves the static slot empty and the
    // change message 0.
    EXPECT_FALSE(pFirst->RegisterDriverName("No Such Window"));
    EXPECT_EQ(CCfgdeskAutoObject1::s_pStatusClient, nullptr);
    EXPECT_EQ(pFirst->m_nChangeMsg, 0u);

    CreateDriverWindow();
    // Once the window exists, the first object takes the static s_pStatusClient slot and records
    // the window handle and the driver's change message.
    EXPECT_TRUE(pFirst->RegisterDriverName(kDriverTitle));
    EXPECT_EQ(CCfgdeskAutoObject1::s_pStatusClient, pFirst);
    EXPECT_EQ(pFirst->m_nChangeMsg, DriverWindow::ChangeMessage());
    EXPECT_EQ(pFirst->m_hDriverWnd, driver->Handle());

    // A second object cannot take a slot that is held; the refusal is reported in a single message
    // that names both titles.
    EXPECT_FALSE(pSecond->RegisterDriverName(kDriverTitle));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "Orrindel Router Configurator OLE Automation Message:\r\n Could not register application "
                  "[Automation Driver] for status updates because an existing application [Automation "
                  "Driver] is currently registered."});

    // An empty title gives the place up, and never takes it.
    EXPECT_FALSE(pSecond->RegisterDriverName(""));
    EXPECT_EQ(CCfgdeskAutoObject1::s_pStatusClient, pFirst);
    // The holder giving up with an empty title clears the slot and its own change message.
    EXPECT_FALSE(pFirst->RegisterDriverName(""));
    EXPECT_EQ(CCfgdeskAutoObject1::s_pStatusClient, nullptr);
    EXPECT_EQ(pFirst->m_nChangeMsg, 0u);
    // The freed slot is now open to the other object.
    EXPECT_TRUE(pSecond->RegisterDriverName(kDriverTitle));
    EXPECT_EQ(CCfgdeskAutoObject1::s_pStatusClient, pSecond);

    // The place goes with its object.
    Release(pSecond);
    // Checked right after the release because the slot is static and outlives every object.
    EXPECT_EQ(CCfgdeskAutoObject1::s_pStatusClient, nullptr);
}

TEST_F(AutomationObjectTest, TheDriverIsToldOncePerChangedStateWord)
{
    CreateDriverWindow();
    CCfgdeskAutoObject1* pClient = Make<CCfgdeskAutoObject1>();
    CCfgdeskAutoObject1* pOther = Make<CCfgdeskAutoObject1>();
    ASSERT_TRUE(pClient->RegisterDriverName(kDriverTitle));

    // Listing while converting makes the state word 0x00020001, as the check of m_dwLastState
    // below shows.
    pClient->m_nOperation = kOperationListing;
    pClient->m_nStatus = kListingConverting;
    // The same state twice gives one notice: the second call finds the word equal to
    // m_dwLastState.
    pClient->OnStateChange(0, 0);
    pClient->OnStateChange(0, 0);
    // Runs the event loop so the posted notice reaches the driver window before Notices is read.
    ui::driver::ProcessEvents(50);
    EXPECT_EQ(DriverWindow::Notices(), (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
    EXPECT_EQ(pClient->m_dwLastState, 0x00020001u);

    // A word the driver has read already is not posted again.
    pClient->m_nStatus = kListingDone;
    ipc::Variant state;
    // The get reports 0x00020003 for listing done; compared with 0x00020001, only the low half
    // changed with m_nStatus, and after this read OnStateChange adds no notice.
    ASSERT_EQ(Invoke(pClient, 5, DISPATCH_PROPERTYGET, {}, &state), S_OK);
    EXPECT_EQ(state, ipc::Variant::Long(0x00020003));
    pClient->OnStateChange(0, 0);
    ui::driver::ProcessEvents(50);
    EXPECT_EQ(DriverWindow::Notices().size(), 1u);

    // The message's values pass through; other objects post nothing.
    pClient->m_nStatus = kListingFailed;
    GetCfgdeskApp()->NotifyAutomationObjects(5, 6);
    // pOther changes state too, but it is not registered, so only the registered client posts.
    pOther->m_nOperation = kOperationListing;
    pOther->OnStateChange(0, 0);
    ui::driver::ProcessEvents(50);
    EXPECT_EQ(DriverWindow::Notices(), (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}, {5, 6}}));
}

TEST_F(AutomationObjectTest, ConversionThroughThePluginsSetsTheState)
{
    // Points the plug-in list at the stub library built with the tests.
    testkit::TemporaryInstall::SetMachineString(kWendleKey, "ImageName",
                                                std::string(STUB_PLUGIN_DIR) + "/stub_wdl.so");
    // The conversion reads the catalogue of router models from the install directory.
    const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    // Falls back to the working directory when the variable is unset.
    const std::string sourceDirectory = source != nullptr ? source : ".";
    // routers.ini is copied from the source tree into the temporary install before LoadRouterDLLs
    // runs.
    install.WriteDataFile("routers.ini", testkit::ReadFileBytes(sourceDirectory + "/data/routers.ini"));
    CRouterDLLList& dlls = GetCfgdeskApp()->m_routerDLLs;
    // Must run after ImageName and routers.ini are in place; UnloadRouterDLLs at the end undoes
    // it.
    dlls.LoadRouterDLLs();
    CCfgdeskAutoObject1* pObject = Make<CCfgdeskAutoObject1>();

    const std::string text = install.Path("r1.txt");
    // A missing source file and an empty path both fail before any operation starts, so
    // m_nOperation stays none.
    EXPECT_FALSE(pObject->ConvertSramToText(install.Path("missing.srm").c_str(), text.c_str()));
    EXPECT_FALSE(pObject->ConvertSramToText("", text.c_str()));
    EXPECT_EQ(pObject->m_nOperation, kOperationNone);

    const std::string sample = sourceDirectory + "/data/sample.srm";
    // A real sample image converts: the object is left in listing-done state, a non-empty text
    // file is written, and GetScriptState gives the same word, 0x00020003, that ScriptState gave
    // above.
    EXPECT_TRUE(pObject->ConvertSramToText(sample.c_str(), text.c_str()));
    EXPECT_EQ(pObject->m_nOperation, kOperationListing);
    EXPECT_EQ(pObject->m_nStatus, kListingDone);
    EXPECT_FALSE(testkit::ReadFileBytes(text).empty());
    EXPECT_EQ(pObject->GetScriptState(), 0x00020003);

    const std::string garbage = install.Path("garbage.srm");
    testkit::WriteFileBytes(garbage, "not an image");
    // An image that cannot be read leaves the status failed.
    EXPECT_FALSE(pObject->ConvertSramToText(garbage.c_str(), text.c_str()));
    EXPECT_EQ(pObject->m_nStatus, kListingFailed);
    // Unloads the plug-ins so the next test starts without them.
    dlls.UnloadRouterDLLs();
}
