// Resource modules: string tables searched in chain order, formatted
// strings, and dialog, menu and accelerator look-ups.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

namespace
{
using ResourcesTest = testkit::GuiTest;

// IDS_SHARED also exists in the tests' own module, with different text, while 2999 exists only in
// this later module.
const AFX_STRING_RESOURCE kLaterStrings[] = {{IDS_SHARED, "the later module's text"}, {2999, "only later"}};
const DialogResource kLaterDialogs[] = {
    {0, "Named Template", "Named", WS_POPUP | WS_CAPTION, 0, 0, 80, 40, "MS Sans Serif", 8, {}},
};

TEST_F(ResourcesTest, StringsLoadThroughCStringAndTheMessageBox)
{
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_GREETING));
    EXPECT_EQ(text, "Hello from the tests");
    EXPECT_FALSE(text.LoadString(9876));
    AfxMessageBox(IDS_GREETING);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Hello from the tests");
    EXPECT_EQ(prompter.Messages()[0].helpId, static_cast<UINT>(IDS_GREETING));
    // A buffer of 6 holds 5 characters and the terminator, so the 20-character greeting is cut to
    // "Hello" and the count leaves out the terminator. An unknown id returns 0 and leaves an empty
    // string.
    char buffer[6];
    EXPECT_EQ(LoadString(nullptr, IDS_GREETING, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Hello");
    EXPECT_EQ(LoadString(nullptr, 9876, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ResourcesTest, TheLatestModuleIsSearchedFirstUnlessOneIsChosen)
{
    HINSTANCE original = AfxGetResourceHandle();
    {
        // Constructing the module puts it at the front of the resource chain. It leaves the chain
        // again when the block ends, as the look-ups after the block show.
        CResourceModule later("later", {.strings = kLaterStrings, .dialogs = kLaterDialogs});
        CString text;
        text.LoadString(IDS_SHARED);
        EXPECT_EQ(text, "the later module's text");
        EXPECT_EQ(AfxGetResourceChain().front(), &later);
        std::vector<CResourceModule*> chain = AfxGetResourceChain();
        CResourceModule* tests = nullptr;
        for (CResourceModule* module : chain)
            if (CString(module->GetName()) == "ui_tests")
                tests = module;
        ASSERT_NE(tests, nullptr);
        // The chosen handle's module is searched first, and the rest of the chain is still
        // searched after it.
        AfxSetResourceHandle(tests->GetHandle());
        text.LoadString(IDS_SHARED);
        EXPECT_EQ(text, "the tests' own text");
        text.LoadString(2999);
        EXPECT_EQ(text, "only later"); // the rest of the chain still counts
        char buffer[32];
        // A look-up through one module's handle searches only that module, so the greeting from
        // the tests' module is not found.
        EXPECT_EQ(LoadString(later.GetHandle(), IDS_GREETING, buffer, sizeof buffer), 0);
        // Template names match regardless of case.
        EXPECT_NE(AfxFindDialogResource("named template"), nullptr);
        AfxSetResourceHandle(original);
    }
    CString text;
    text.LoadString(IDS_SHARED);
    EXPECT_EQ(text, "the tests' own text");
    EXPECT_FALSE(text.LoadString(2999));
    EXPECT_EQ(AfxFindDialogResource("Named Template"), nullptr);
}

TEST_F(ResourcesTest, FormattedStringsReplaceTheirArguments)
{
    CString text;
    // Each placeholder is replaced wherever it appears. AfxFormatString1 fills the second
    // placeholder with nothing, and an unknown id gives an empty string.
    AfxFormatString2(text, IDS_TWO_ARGUMENTS, "a", "b");
    EXPECT_EQ(text, "Copy a to b, then a again (100%)");
    AfxFormatString1(text, IDS_TWO_ARGUMENTS, "only");
    EXPECT_EQ(text, "Copy only to , then only again (100%)");
    AfxFormatString1(text, 9876, "x");
    EXPECT_EQ(text, "");
}

TEST_F(ResourcesTest, TemplatesAreFoundByIdOrName)
{
    const DialogResource* form = AfxFindDialogResource(MAKEINTRESOURCE(IDD_FORM));
    ASSERT_NE(form, nullptr);
    EXPECT_STREQ(form->caption, "Form");
    EXPECT_EQ(form->items.size(), 12u);
    EXPECT_EQ(AfxFindDialogResource(MAKEINTRESOURCE(4711)), nullptr);
    EXPECT_NE(AfxFindMenuResource(MAKEINTRESOURCE(IDM_CONTEXT)), nullptr);
    EXPECT_NE(AfxFindAcceleratorResource(MAKEINTRESOURCE(IDR_ACCELERATORS)), nullptr);
    EXPECT_NE(AfxFindBitmapResource(MAKEINTRESOURCE(IDB_ICONS)), nullptr);
}

TEST_F(ResourcesTest, DialogUnitsFollowTheTemplateFont)
{
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_FORM));
    CRect small(0, 0, 4, 8);
    // MapDialogRect converts dialog units to pixels using the template's font. A rectangle ten
    // times larger should map to about ten times the pixels, with 5 pixels allowed for rounding.
    dialog.MapDialogRect(&small);
    CRect large(0, 0, 40, 80);
    dialog.MapDialogRect(&large);
    EXPECT_GT(small.Width(), 0);
    EXPECT_NEAR(large.Width(), 10 * small.Width(), 5);
    EXPECT_NEAR(large.Height(), 10 * small.Height(), 5);
    CRect client;
    dialog.GetClientRect(&client);
    // The client area must equal the template size of 220 by 150 dialog units, mapped the same
    // way.
    CRect expected(0, 0, 220, 150);
    dialog.MapDialogRect(&expected);
    EXPECT_EQ(client.Width(), expected.Width());
    EXPECT_EQ(client.Height(), expected.Height());
}
} // namespace
