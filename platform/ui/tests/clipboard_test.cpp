// The clipboard of the process: registered formats, owned blocks, text
// shared with the desktop, and contents replaced from elsewhere.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>

namespace
{
using ClipboardTest = testkit::GuiTest;

// Copies the bytes into a new moveable, shareable block. The caller hands the block over to
// SetClipboardData.
HGLOBAL BlockWith(const void* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

TEST_F(ClipboardTest, RegisteredFormatsKeepTheirNumberAndName)
{
    // Registered formats are numbered from 0xC000 up. Names compare without case, so "plughole"
    // gets the same number, while a different name gets a new one.
    UINT format = RegisterClipboardFormat("PlugHole");
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("plughole"), format);
    EXPECT_NE(RegisterClipboardFormat("IPFilterTreeItem"), format);
    char name[32] = {};
    // The result is the length of "PlugHole" without its terminator. The stored spelling is the
    // one first registered.
    EXPECT_EQ(GetClipboardFormatName(format, name, sizeof name), 8);
    EXPECT_STREQ(name, "PlugHole");
    // Predefined formats such as CF_TEXT have no registered name, so the length is 0.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);
}

TEST_F(ClipboardTest, APayloadRoundTripsThroughTheClipboard)
{
    UINT format = RegisterClipboardFormat("DragListClipboard");
    const unsigned char payload[] = {0xFF, 0xFF, 0x01, 0x00, 0x12, 0x00, 'C'};
    // A null owner window is accepted when opening the clipboard.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = BlockWith(payload, sizeof payload);
    EXPECT_EQ(SetClipboardData(format, block), block);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    // Checking availability works while the clipboard is closed, but reading data needs it open.
    EXPECT_EQ(GetClipboardData(format), nullptr); // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL read = GetClipboardData(format);
    ASSERT_NE(read, nullptr);
    // The block read back is exactly the size of the payload, with no padding.
    ASSERT_EQ(GlobalSize(read), sizeof payload);
    EXPECT_EQ(std::memcmp(GlobalLock(read), payload, sizeof payload), 0);
    GlobalUnlock(read);
    // Emptying removes the private format. After that, closing succeeds once and fails a second
    // time.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(format));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
}

TEST_F(ClipboardTest, OnlyOneWindowHasTheClipboardOpen)
{
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, nullptr, "a", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(second.CreateEx(0, nullptr, "b", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(OpenClipboard(first.m_hWnd));
    // While the first window holds the clipboard open, the second cannot open it.
    EXPECT_FALSE(OpenClipboard(second.m_hWnd));
    EXPECT_EQ(GetOpenClipboardWindow(), first.m_hWnd);
    EXPECT_TRUE(EmptyClipboard());
    // EmptyClipboard makes the window that opened the clipboard its owner.
    EXPECT_EQ(GetClipboardOwner(), first.m_hWnd);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(second.m_hWnd));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, TextIsSharedWithTheDesktopAndACopyElsewhereReplacesEverything)
{
    UINT format = RegisterClipboardFormat("IPAccessControlTreeItem");
    const char text[] = "10.0.0.1";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, BlockWith(text, sizeof text));
    SetClipboardData(format, BlockWith("x", 1));
    CloseClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("10.0.0.1"));
    EXPECT_TRUE(IsClipboardFormatAvailable(format));

    // Text set from outside replaces the whole clipboard, so the private format disappears.
    // CF_TEXT then reads back the outside text.
    QGuiApplication::clipboard()->setText(QStringLiteral("from another program"));
    EXPECT_FALSE(IsClipboardFormatAvailable(format));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL block = GetClipboardData(CF_TEXT);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "from another program");
    GlobalUnlock(block);
    CloseClipboard();
}

TEST_F(ClipboardTest, GlobalMemoryRefusesWhatIsNotABlock)
{
    // GHND gives a moveable block filled with zeros.
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_EQ(static_cast<const char*>(GlobalLock(block))[15], 0); // zero filled
    GlobalUnlock(block);
    // A successful free returns null. After that the handle locks to null and has size 0, and
    // freeing it again returns the handle to show failure.
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalFree(block), block);
}
} // namespace
