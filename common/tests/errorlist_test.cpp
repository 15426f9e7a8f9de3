// Validation messages and the list that owns them.
#include "common/errorlist.h"

#include <gtest/gtest.h>

namespace
{
TEST(ErrorListTest, AddAppendsMessagesWithoutControlOrPage)
{
    // Add takes only text and a level, so a message's control ID and tab page both come out as -1;
    // the list's title starts empty.
    CErrorList list;
    list.Add("first", CErrorOb::Error);
    list.Add("second", CErrorOb::Warning);
    ASSERT_EQ(list.GetSize(), 2);
    const CErrorOb* first = list.GetErrorAt(0);
    EXPECT_EQ(first->GetMsg(), "first");
    EXPECT_EQ(first->GetErrLev(), CErrorOb::Error);
    EXPECT_EQ(first->GetCtrlID(), -1);
    EXPECT_EQ(first->GetTabPg(), -1);
    EXPECT_EQ(list.GetErrorAt(1)->GetErrLev(), CErrorOb::Warning);
    EXPECT_TRUE(list.GetTitle().IsEmpty());
}

TEST(ErrorListTest, ClearAllEmptiesTheListAndKeepsTheTitle)
{
    // ClearAll removes the messages but keeps the title, and the list takes new messages
    // afterwards.
    CErrorList list;
    list.SetTitle("Interfaces");
    list.Add("gone", CErrorOb::Information);
    list.ClearAll();
    EXPECT_EQ(list.GetSize(), 0);
    list.Add("again", CErrorOb::Error);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetTitle(), "Interfaces");
}

TEST(ErrorListTest, MessagesCopyAllTheirMembers)
{
    // Copy construction and assignment each carry over the text, level, control ID and tab page.
    CErrorOb original("text", CErrorOb::Warning, 1201, 2);
    CErrorOb copy(original);
    EXPECT_EQ(copy.GetMsg(), "text");
    EXPECT_EQ(copy.GetErrLev(), CErrorOb::Warning);
    EXPECT_EQ(copy.GetCtrlID(), 1201);
    EXPECT_EQ(copy.GetTabPg(), 2);
    CErrorOb assigned("other", CErrorOb::Error);
    assigned = original;
    EXPECT_EQ(assigned.GetMsg(), "text");
    EXPECT_EQ(assigned.GetCtrlID(), 1201);
    // Levels outside the three named ones are kept as given.
    EXPECT_EQ(CErrorOb("odd", CErrorOb::Level(0)).GetErrLev(), 0);
}
} // namespace
