// The plug-in as the host meets it: ambrel.so loaded with dlopen into a
// program with an application object over a temporary installation, every
// export found by name and answering.
#include "routerplugin/pluginexports.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace
{
// Every name in this list must resolve with dlsym in the loaded module.
const char* const kExportNames[] = {
    "InitNavigationDLL",
    "SetFirstInDLLList",
    "UseThisDLLsHelp",
    "MergeMenus",
    "MergeTools",
    "OnCmdMsg",
    "GetDLLVersion",
    "MigrationSupported",
    "SetBootpServerEnabled",
    "SetTftpServerEnabled",
    "SetNewRouterHW",
    "GetRouterTemplate",
    "AddListOfRouterTypes",
    "GetListOfSWVersions",
    "GetListOfSWLicences",
    "GetRouterHWFromOID",
    "GetRouterSWVersionFromOID",
    "GetRouterSWLicenceFromOID",
    "SetRouterNameInRouter",
    "GetRouterNameInRouter",
    "SetRouterConfigurationName",
    "GetRouterConfigurationName",
    "SetRouterHardwareType",
    "GetRouterHardwareType",
    "SetRouterSoftwareVersion",
    "GetRouterSoftwareVersion",
    "SetRouterSoftwareLicense",
    "GetRouterSoftwareLicense",
    "SetRouterMacAddress",
    "GetRouterMacAddress",
    "SetRouterIPAddress",
    "GetRouterIPAddressFromDoc",
    "GetScriptRunningFlag",
    "GetAutoScriptState",
    "GetPrimaryView",
    "CloseCurrentConfig",
    "LoadRouter",
    "IsLoadable",
    "OnSelectRouter",
    "OnDeSelectRouter",
    "DeleteRouterFromBootp",
    "ScriptRouterEx",
    "StopScript",
    "ConvertSRAMToTextFile",
    "AutoGenDataFileName",
    "DeleteFromDisk",
};

// Reads reference data from the source tree named by ROUTERCONFIG_SOURCE_DIR, and falls back to
// the working directory when that variable is unset.
std::string SourceFile(const std::string& relativePath)
{
    const char* root = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/" + relativePath;
}

class CHostApp : public CWinApp
{
public:
    CHostApp() : CWinApp("cfgdesk") {}
};

// One installation, application and loaded plug-in for the whole program,
// as in the host.
struct Host
{
    // The application and both data files are set up before dlopen, so the start in SetUp finds
    // them in the temporary installation.
    Host()
    {
        ui::driver::EnsureApplication();
        install.WriteDataFile("routers.ini", testkit::ReadFileBytes(SourceFile("data/routers.ini")));
        install.WriteDataFile("SecCon.INI", testkit::ReadFileBytes(SourceFile("data/SecCon.INI")));
        // RTLD_NOW resolves every symbol at load and RTLD_LOCAL keeps the module's symbols out of
        // the global scope. A null handle is reported in SetUp with dlerror.
        module = dlopen(AMBREL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    }

    template <class Function> Function* Bind(const char* name) const
    {
        // The symbol is cast to the type of the header declaration of the same name, so every call
        // is checked against that signature.
        return reinterpret_cast<Function*>(dlsym(module, name));
    }

    testkit::TemporaryInstall install;
    CHostApp app;
    void* module = nullptr;
    BOOL initialised = FALSE;
    // Starts TRUE, so a start that never writes the flag reads as an error.
    BOOL error = TRUE;
};

Host& TheHost()
{
    // The function-local static is built on first use and keeps one loaded plug-in for every test
    // until program exit.
    static Host host;
    return host;
}

// decltype of the header declaration supplies the function type, and the stringised identifier
// supplies the symbol name.
#define EXPORT(name) (*TheHost().Bind<decltype(name)>(#name))

class PluginHost : public testkit::GuiTest
{
protected:
    void SetUp() override
    {
        Host& host = TheHost();
        ASSERT_NE(nullptr, host.module) << dlerror();
        // The plug-in is started only once for the whole program. Later tests reuse it, and
        // StartsWithItsTemplatesAndCatalogue checks the error flag written here.
        if (!host.initialised)
        {
            host.initialised = EXPORT(InitNavigationDLL)(&host.error);
            ASSERT_TRUE(host.initialised);
        }
    }

    // A new router document of the model's template.
    CDocument* NewDocument(const char* hardwareType)
    {
        // The type is handed to the plug-in before creation. The template lookup returns null for
        // an unknown type.
        EXPORT(SetNewRouterHW)(hardwareType);
        CMultiDocTemplate* pTemplate = EXPORT(GetRouterTemplate)(hardwareType);
        if (pTemplate == nullptr)
            return nullptr;
        CDocument* pDoc = pTemplate->CreateNewDocument();
        // A document whose OnNewDocument fails is deleted here, so the caller sees only null.
        if (pDoc != nullptr && !pDoc->OnNewDocument())
        {
            delete pDoc;
            return nullptr;
        }
        return pDoc;
    }
};
} // namespace

TEST_F(PluginHost, EveryExportIsFoundAndNothingElse)
{
    for (const char* name : kExportNames)
        EXPECT_NE(nullptr, dlsym(TheHost().module, name)) << name;
    // These names must stay unexported.
    for (const char* name : {"DoMigratePreParse", "DoMigrate", "LockConfiguration", "UnlockConfiguration"})
        EXPECT_EQ(nullptr, dlsym(TheHost().module, name)) << name;
    // The plug-in's classes stay inside it.
    EXPECT_EQ(nullptr, dlsym(TheHost().module, "_ZN10CRouterDoc11WriteSRAMFileER7CString"));
    // The listing library no longer exports the conversion: the plug-in does.
    void* listing = dlopen("libambrel_listing.so", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD returns a handle only if the listing library is already loaded, which shows the
    // plug-in pulled it in. The call raises the reference count, and dlclose drops it again.
    ASSERT_NE(nullptr, listing);
    EXPECT_EQ(nullptr, dlsym(listing, "ConvertSRAMToTextFile"));
    dlclose(listing);
}

TEST_F(PluginHost, StartsWithItsTemplatesAndCatalogue)
{
    // This is the flag written by the shared start in SetUp.
    EXPECT_FALSE(TheHost().error);
    CString version;
    EXPORT(GetDLLVersion)(version);
    EXPECT_STREQ("Wendle Router DLL Version 2.2 Build 17", version);
    EXPECT_FALSE(EXPORT(MigrationSupported)());

    // Ten templates joined the application's list: nine router families and
    // the summary.
    int templates = 0;
    // Walks the application's template list by POSITION and counts each template.
    for (POSITION position = TheHost().app.GetFirstDocTemplatePosition(); position != NULL;)
    {
        TheHost().app.GetNextDocTemplate(position);
        ++templates;
    }
    EXPECT_EQ(10, templates);

    // A second start finds everything in place.
    BOOL error = TRUE;
    // A repeated start must succeed and clear the flag.
    EXPECT_TRUE(EXPORT(InitNavigationDLL)(&error));
    EXPECT_FALSE(error);
}

TEST_F(PluginHost, TemplateOfEachRouterFamily)
{
    // Each hardware type maps to its template's resource id, and every template shares the same
    // file type name.
    const struct
    {
        const char* hardwareType;
        UINT templateId;
    } cases[] = {
        {"Wendle 1100", 3608}, {"Wendle 1200", 3607}, {"Wendle 1400", 3609},
        {"Wendle 4100", 3603}, {"Wendle 4300", 3604}, {"Wendle 4500", 3605},
    };
    for (const auto& c : cases)
    {
        CMultiDocTemplate* pTemplate = EXPORT(GetRouterTemplate)(c.hardwareType);
        ASSERT_NE(nullptr, pTemplate) << c.hardwareType;
        EXPECT_EQ(c.templateId, pTemplate->m_nIDResource) << c.hardwareType;
        CString name;
        EXPECT_TRUE(pTemplate->GetDocString(name, CDocTemplate::regFileTypeName));
        EXPECT_STREQ("Ambrel Document", name);
    }
    // An unknown type yields no template.
    EXPECT_EQ(nullptr, EXPORT(GetRouterTemplate)("Wendle 9999"));
}

TEST_F(PluginHost, HelpContextsOfThePlugin)
{
    // Each row gives a help context, the help command and whether the plug-in claims that pair.
    // The rows vary the upper word, the lower number or the command.
    const struct
    {
        DWORD context;
        UINT command;
        BOOL ours;
    } cases[] = {
        {0x10000 | 41001, HELP_CONTEXT, TRUE},
        {0x60000 | 9000, HELP_CONTEXTPOPUP, TRUE},
        {0x10000 | 1001, HELP_CONTEXT, TRUE},
        {0x70000 | 2000, HELP_CONTEXT, FALSE},
        {0x10000 | 1000, HELP_CONTEXT, FALSE},
        {0x10000 | 9001, HELP_CONTEXT, FALSE},
        {0x10000 | 2000, 2, FALSE},
        {0x10000 | 40000, HELP_CONTEXT, FALSE},
        {0x00000 | 2000, HELP_CONTEXT, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ours, EXPORT(UseThisDLLsHelp)(c.context, c.command)) << std::hex << c.context;
}

TEST_F(PluginHost, CatalogueQueries)
{
    CStringArray types;
    EXPORT(AddListOfRouterTypes)(types);
    // Requires at least six types and checks only the first exactly.
    ASSERT_GE(types.GetSize(), 6);
    EXPECT_STREQ("Wendle 1100", types[0]);

    CStringArray versions;
    // The stale entry shows that the call clears the array before filling it.
    versions.Add("stale");
    EXPORT(GetListOfSWVersions)("Wendle 1100", versions);
    ASSERT_EQ(2, versions.GetSize());
    EXPECT_STREQ("2.1", versions[0]);
    EXPECT_STREQ("3.0", versions[1]);

    CStringArray licences;
    EXPORT(GetListOfSWLicences)("Wendle 1100", "3.0", licences);
    ASSERT_EQ(2, licences.GetSize());
    EXPECT_STREQ("FULL", licences[0]);
    EXPECT_STREQ("IP_ONLY", licences[1]);

    // The preset output shows that an unknown OID leaves the string untouched.
    CString hardware = "unchanged";
    EXPORT(GetRouterHWFromOID)("1.3.6.1.4.1.88801.2.15.11.3.1", hardware);
    EXPECT_STREQ("Wendle 1100", hardware);
    CString version;
    EXPORT(GetRouterSWVersionFromOID)("1.3.6.1.4.1.88801.2.15.11.3.1", version);
    EXPECT_STREQ("3.0", version);
    hardware = "unchanged";
    EXPORT(GetRouterHWFromOID)("1.2.3", hardware);
    EXPECT_STREQ("unchanged", hardware);
}

TEST_F(PluginHost, PerDocumentValuesOfARouterDocumentOnly)
{
    CDocument* pDoc = NewDocument("Wendle 4300");
    ASSERT_NE(nullptr, pDoc);
    EXPORT(SetRouterNameInRouter)("edge", pDoc);
    EXPORT(SetRouterConfigurationName)("branch", pDoc);
    EXPORT(SetRouterHardwareType)("Wendle 4300", pDoc);
    EXPORT(SetRouterSoftwareVersion)("3.1", pDoc);
    EXPORT(SetRouterSoftwareLicense)("FULL", pDoc);
    EXPORT(SetRouterMacAddress)("00:a0:24:01:02:03", pDoc);
    EXPORT(SetRouterIPAddress)("10.1.1.1", pDoc);

    CString text;
    EXPORT(GetRouterNameInRouter)(text, pDoc);
    EXPECT_STREQ("edge", text);
    EXPORT(GetRouterConfigurationName)(text, pDoc);
    EXPECT_STREQ("branch", text);
    EXPORT(GetRouterHardwareType)(text, pDoc);
    EXPECT_STREQ("Wendle 4300", text);
    EXPORT(GetRouterSoftwareVersion)(text, pDoc);
    EXPECT_STREQ("3.1", text);
    EXPORT(GetRouterSoftwareLicense)(text, pDoc);
    EXPECT_STREQ("FULL", text);
    text.Empty();
    EXPORT(GetRouterMacAddress)(text, pDoc);
    // The MAC comes back dash-separated, and lowering the case makes the check independent of how
    // hex letters are cased.
    EXPECT_STREQ("00-a0-24-01-02-03", text.MakeLower());
    EXPORT(GetRouterIPAddressFromDoc)(text, pDoc);
    EXPECT_STREQ("10.1.1.1", text);

    // Outputs are preset to 7 or to a non-null pointer, which proves that each call writes them.
    BOOL running = 7;
    EXPORT(GetScriptRunningFlag)(&running, pDoc);
    EXPECT_EQ(FALSE, running);
    int state = 7;
    EXPORT(GetAutoScriptState)(&state, pDoc);
    EXPECT_EQ(0, state);
    CView* pView = reinterpret_cast<CView*>(1);
    EXPORT(GetPrimaryView)(&pView, pDoc);
    EXPECT_EQ(nullptr, pView);
    EXPECT_TRUE(EXPORT(CloseCurrentConfig)(pDoc));
    EXPECT_FALSE(EXPORT(IsLoadable)("", pDoc));
    // The first load succeeds and a second load on the same document is refused.
    EXPECT_TRUE(EXPORT(LoadRouter)("", pDoc));
    EXPECT_FALSE(EXPORT(LoadRouter)("", pDoc));
    EXPECT_TRUE(EXPORT(OnDeSelectRouter)("", pDoc));
    EXPORT(StopScript)(pDoc, nullptr, nullptr);
    CString script = "LDR_CONF.SCP";
    EXPECT_FALSE(EXPORT(ScriptRouterEx)(pDoc, nullptr, &script, nullptr, nullptr, 1, 2, 3));

    // Any other document is left alone: outputs unchanged, results 0.
    CDocument other;
    text = "unchanged";
    EXPORT(GetRouterNameInRouter)(text, &other);
    EXPECT_STREQ("unchanged", text);
    EXPORT(SetRouterNameInRouter)("x", &other);
    EXPECT_FALSE(EXPORT(CloseCurrentConfig)(&other));
    EXPECT_FALSE(EXPORT(LoadRouter)("", &other));
    // A null document is refused as well.
    EXPECT_FALSE(EXPORT(IsLoadable)("", nullptr));
    EXPECT_FALSE(EXPORT(ScriptRouterEx)(nullptr, nullptr, &script, nullptr, nullptr, 0, 0, 0));
    EXPORT(StopScript)(nullptr, nullptr, nullptr);
    EXPORT(DeleteFromDisk)(&other);
    running = 7;
    EXPORT(GetScriptRunningFlag)(&running, &other);
    EXPECT_EQ(FALSE, running);
    // The test owns the document that NewDocument created.
    delete pDoc;
}

TEST_F(PluginHost, SavedDocumentWritesAnImageThatTheViewerLists)
{
    CDocument* pDoc = NewDocument("Wendle 1100");
    ASSERT_NE(nullptr, pDoc);
    EXPORT(SetRouterNameInRouter)("edge", pDoc);
    EXPORT(SetRouterHardwareType)("Wendle 1100", pDoc);
    EXPORT(SetRouterSoftwareVersion)("3.0", pDoc);
    EXPORT(SetRouterSoftwareLicense)("FULL", pDoc);
    const std::string path = TheHost().install.Path("r.wdl");
    pDoc->SetPathName(path.c_str(), FALSE);
    // Saving must succeed, and the file gets mode 0600, which is read and write for the owner
    // only.
    ASSERT_TRUE(pDoc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(0600, testkit::FileMode(path) & 0777);

    // Selecting the router registers it for BOOTP and writes its image.
    EXPECT_TRUE(EXPORT(OnSelectRouter)("", pDoc, FALSE));
    // The image is the document path with .SRM appended.
    ASSERT_TRUE(testkit::FileExists(path + ".SRM"));
#ifdef IMAGELISTER_PROGRAM
    // The image viewer lists it completely.
    const testkit::ProgramResult listed =
        testkit::RunProgram(IMAGELISTER_PROGRAM, {path + ".SRM", "/dev/stdout"});
    EXPECT_EQ(0, listed.exitStatus) << listed.err;
    EXPECT_NE(std::string::npos, listed.out.find("edge")) << listed.out;
#endif
    const std::string text = TheHost().install.Path("r.txt");
    // Conversion succeeds for the written image and returns false for an image that does not
    // exist.
    EXPECT_TRUE(EXPORT(ConvertSRAMToTextFile)((path + ".SRM").c_str(), text.c_str()));
    EXPECT_TRUE(testkit::FileExists(text));
    EXPECT_FALSE(EXPORT(ConvertSRAMToTextFile)(TheHost().install.Path("none.SRM").c_str(), text.c_str()));

    // Deleting it takes the companions that exist.
    testkit::WriteFileBytes(path + ".SRX", "x");
    // The extra .SRX file shows that deletion removes companions beyond the image.
    EXPORT(DeleteFromDisk)(pDoc);
    EXPECT_FALSE(testkit::FileExists(path));
    EXPECT_FALSE(testkit::FileExists(path + ".SRM"));
    EXPECT_FALSE(testkit::FileExists(path + ".SRX"));
    delete pDoc;
}

TEST_F(PluginHost, DataFileNamesComeFromTheInstallDirectory)
{
    // A given name comes back unchanged. An empty name gets a generated one inside the data
    // directory.
    CString name = "given.wdl";
    EXPORT(AutoGenDataFileName)(name, "", "");
    EXPECT_STREQ("given.wdl", name);
    name.Empty();
    EXPORT(AutoGenDataFileName)(name, "", "");
    const std::string generated = static_cast<LPCTSTR>(name);
    // A find result of 0 means the name starts with the data directory followed by rf, and the
    // next check requires .wdl at the end.
    EXPECT_EQ(0u, generated.find(TheHost().install.DataDirectory() + "/rf"));
    EXPECT_EQ(generated.size() - 4, generated.find(".wdl"));
}

TEST_F(PluginHost, ItsResourcesCanBeMovedToTheFront)
{
    // A module registered after the plug-in answers id 3632 first. Moving the plug-in to the front
    // makes its own string win.
    const AFX_STRING_RESOURCE strings[] = {{3632, "another plug-in's text"}};
    CResourceModule other("OTHER", {.strings = strings});
    EXPECT_STREQ("another plug-in's text", AfxFindStringResource(3632));
    EXPORT(SetFirstInDLLList)();
    EXPECT_STREQ("Version not available", AfxFindStringResource(3632));
}

TEST_F(PluginHost, MenusAndCommandsReachTheHandler)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    const int before = menu.GetMenuItemCount();
    // Merging adds at least one item to the empty menu.
    EXPECT_NE(0, EXPORT(MergeMenus)(&menu));
    EXPECT_GT(menu.GetMenuItemCount(), before);

    CString file;
    CString extra;
    // This command id is not handled with these null arguments.
    EXPECT_FALSE(EXPORT(OnCmdMsg)(43611, CN_COMMAND, nullptr, nullptr, 1, nullptr, nullptr, file, extra));
    // Both setters return the value they were given in these two calls.
    EXPECT_EQ(1, EXPORT(SetBootpServerEnabled)(1));
    EXPECT_EQ(0, EXPORT(SetTftpServerEnabled)(0));
}
