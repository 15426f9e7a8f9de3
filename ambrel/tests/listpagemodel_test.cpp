// The list pages' working list: the model's own cases, then the same life
// (New, Cancel discards, OK commits, the model untouched until OK) through
// the four system list pages.
#include "ambrel/core/listpagemodel.h"
#include "ambrel/system/dumpfilepage.h"
#include "ambrel/system/general.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/syslistpages.h"
#include "ambrel/system/systemresource.h"
#include "ambrel/system/users.h"
#include "ambrel/tests/systemsheettest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using systemtest::SystemSheetTest;

namespace
{
// A named element as a model would hold it.
struct CNamed
{
    // The one field the list's name function reads.
    CString strName;
};

using CNamedList = CListPageModel<CNamed>;

// The model the list is loaded from and committed to.
struct CNamedModel
{
    std::vector<std::unique_ptr<CNamed>> elements;
};

// Reads each name through GetName, so it shows what the name function passed to the list's
// constructor returns.
std::vector<std::string> NamesOf(const CNamedList& list)
{
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < list.GetCount(); ++i)
        names.push_back(static_cast<LPCTSTR>(list.GetName(i)));
    return names;
}

// Reads the model's own elements directly. It is used to show what has or has not reached the
// model.
std::vector<std::string> NamesOf(const CNamedModel& model)
{
    std::vector<std::string> names;
    for (const auto& element : model.elements)
        names.push_back(static_cast<LPCTSTR>(element->strName));
    return names;
}
} // namespace

// Each case loads a two-element model into a list, applies one edit, then either commits or leaves
// it. The model must keep "alpha", "beta" until Commit. After Commit the model holds the edited
// elements and the list is empty. Without Commit the list keeps the edit.
TEST(ListPageModel, EditsCopiesAndCommitsOnlyOnOK)
{
    struct Case
    {
        const char* name;
        std::function<void(CNamedList&)> edit;
        BOOL bCommit;
        std::vector<std::string> expectedList;
        std::vector<std::string> expectedModel;
    };
    // The returned closure keeps the name pointer. This works because each pointer given to it is
    // a string literal.
    auto add = [](const char* name)
    {
        return [name](CNamedList& list)
        {
            auto pNew = std::make_unique<CNamed>();
            pNew->strName = name;
            list.Add(std::move(pNew));
        };
    };
    const std::vector<Case> cases = {
        {"nothing changed, OK", [](CNamedList&) {}, TRUE, {}, {"alpha", "beta"}},
        {"new, Cancel", add("gamma"), FALSE, {"alpha", "beta", "gamma"}, {"alpha", "beta"}},
        {"new, OK", add("gamma"), TRUE, {}, {"alpha", "beta", "gamma"}},
        {"delete, Cancel", [](CNamedList& l) { l.RemoveAt(0); }, FALSE, {"beta"}, {"alpha", "beta"}},
        {"delete, OK", [](CNamedList& l) { l.RemoveAt(0); }, TRUE, {}, {"beta"}},
        {"rename, OK", [](CNamedList& l) { l.GetAt(1)->strName = "delta"; }, TRUE, {}, {"alpha", "delta"}},
        {"delete out of range", [](CNamedList& l) { l.RemoveAt(5); }, TRUE, {}, {"alpha", "beta"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CNamedModel model;
        for (const char* name : {"alpha", "beta"})
            model.elements.push_back(std::make_unique<CNamed>(CNamed{name}));
        // Both GetName and the name checks read names through this function.
        CNamedList list([](const CNamed& element) { return element.strName; });
        // Load is given a count and a getter for each model element. The check after the edit
        // shows that the list's changes, renames included, do not reach these elements.
        list.Load(static_cast<INT_PTR>(model.elements.size()),
                  [&](INT_PTR i) { return model.elements[static_cast<size_t>(i)].get(); });
        c.edit(list);
        EXPECT_EQ(NamesOf(model), (std::vector<std::string>{"alpha", "beta"})); // untouched until OK
        if (c.bCommit)
        {
            // The model is emptied first because Commit hands the list's elements over one by one
            // through the callback. Without the clear, the model would hold the old elements and
            // the committed ones.
            model.elements.clear();
            list.Commit([&](std::unique_ptr<CNamed> element)
                        { model.elements.push_back(std::move(element)); });
        }
        EXPECT_EQ(NamesOf(list), c.expectedList);
        EXPECT_EQ(NamesOf(model), c.expectedModel);
    }
}

// A list of six names exercises CheckName, NextNumber, HasName and the selection.
TEST(ListPageModel, ChecksNamesAndNumbersDefaults)
{
    CNamedList list([](const CNamed& element) { return element.strName; });
    for (const char* name : {"Comm1", "public", "", "PUBLIC", "...", "Comm7"})
        list.Add(std::make_unique<CNamed>(CNamed{name}));
    struct Case
    {
        INT_PTR index;
        const char* blankText;
        BOOL bMatchCase;
        CNamedList::NameCheck expected;
    };
    // Index 1 ("public") clashes with "PUBLIC" only when case is ignored. An empty name is blank.
    // "..." is blank only when it is the given blankText. An index past the end has nothing to
    // check.
    const Case cases[] = {
        {0, "", FALSE, CNamedList::NameValid},    {1, "", FALSE, CNamedList::NameTaken},
        {1, "", TRUE, CNamedList::NameValid},     {2, "", FALSE, CNamedList::NameBlank},
        {4, "...", FALSE, CNamedList::NameBlank}, {4, "", FALSE, CNamedList::NameValid},
        {9, "", FALSE, CNamedList::NameValid}, // no such item: nothing to refuse
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, list.CheckName(c.index, c.blankText, c.bMatchCase)) << c.index;
    // Comm1 and Comm7 give 8, one past the highest number after the prefix, not the first gap at
    // 2.
    EXPECT_EQ(8, list.NextNumber("Comm"));
    // With no name starting with the prefix, numbering starts at 1.
    EXPECT_EQ(1, list.NextNumber("Trap"));
    EXPECT_TRUE(list.HasName("public"));
    // HasName compares with case, so "Public" does not match "public".
    EXPECT_FALSE(list.HasName("Public"));
    // Each Add selects the item just added. Six adds leave index 5 selected.
    EXPECT_EQ(5, list.GetSelected()); // the last added
    list.RemoveAt(0);
    // Removing an item clears the selection to -1. It is not shifted down to follow the item.
    EXPECT_EQ(-1, list.GetSelected());
}

// ---- Through the four list pages: New, then Cancel or OK.

TEST_F(SystemSheetTest, ListPagesCommitNewItemsOnlyOnOK)
{
    AddPlugHole();
    doc.m_pSNMP->m_bSetUp = TRUE; // past the first-time set-up, which changes the model at once
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CPropertyPage>()> makePage;
        std::function<void(CPropertyPage&)> addItem;
        std::function<INT_PTR()> modelCount;
    };
    // Each case gives a page factory, a click that adds one item, and a reader of the document's
    // count for that page.
    const std::vector<Case> cases = {
        {"BOOTP relay", [&] { return std::make_unique<CBootpTabPg>(doc.m_pBootpForwarding); },
         [](CPropertyPage& page) { Click(page, IDC_RELAY_NEW); },
         [&] { return doc.m_pBootpForwarding->GetServerAddressCount(); }},
        {"SNMP communities", [&] { return std::make_unique<CSNMPTabpg>(doc.m_pSNMP); },
         [](CPropertyPage& page) { Click(page, IDC_SNMP_NEW_COMMUNITY); },
         [&] { return doc.m_pSNMP->GetCommunityCount(); }},
        {"users", [&] { return std::make_unique<CUserTabpg>(doc.m_pUsers); },
         [](CPropertyPage& page) { Click(page, IDC_USER_NEW); },
         [&] { return doc.m_pUsers->GetUserCount(); }},
        {"dump and boot files", [&] { return std::make_unique<DumpFile>(&doc); },
         [](CPropertyPage& page)
         {
             // The box is clicked only when unchecked, because a click on a checked box would turn
             // dumping off again.
             if (!IsChecked(page, IDC_DUMP_ENABLED))
                 Click(page, IDC_DUMP_ENABLED);
             Click(page, IDC_DUMP_ADD_DUMP);
         },
         [&] { return doc.m_pDumpFiles->m_Files.GetSize(); }},
    };
    for (const Case& c : cases)
    {
        // Cancel runs before OK for each page. nBefore is read again on each pass, so OK's one
        // extra item is measured from the count Cancel left.
        for (int nButton : {IDCANCEL, IDOK})
        {
            SCOPED_TRACE(std::string(c.name) + (nButton == IDOK ? ", OK" : ", Cancel"));
            const INT_PTR nBefore = c.modelCount();
            std::unique_ptr<CPropertyPage> page = c.makePage();
            // Starts at -1 so the equality check below fails if the sheet callback never runs.
            INT_PTR nDuring = -1;
            RunPages({page.get()},
                     [&](CTabDlg& sheet)
                     {
                         c.addItem(*page);
                         nDuring = c.modelCount();
                         Click(sheet, nButton);
                     });
            EXPECT_EQ(nBefore, nDuring); // the model is untouched while the sheet is open
            EXPECT_EQ(nButton == IDOK ? nBefore + 1 : nBefore, c.modelCount());
            // No message box may be raised on the way.
            EXPECT_TRUE(Messages().empty());
        }
    }
}
