/*
 * These tests check that module loading opens a shared object, finds exports by name and counts
 * openings, so that a second LoadLibrary returns the same module with shared state. They also
 * check that failures return null and set both GetLastError and the loader's text in
 * win::LastLibraryError.
 */
#include "platform/win/library.h"
#include "platform/win/files.h"

#include <gtest/gtest.h>

namespace
{
using CountCallFunction = int (*)();

TEST(LibraryTest, LoadsAModuleAndFindsItsExportByName)
{
    // WIN_TEST_MODULE is the test module's path; each successful load is matched by a FreeLibrary
    // below.
    HMODULE module = LoadLibrary(WIN_TEST_MODULE);
    ASSERT_NE(module, nullptr) << win::LastLibraryError();
    auto countCall = reinterpret_cast<CountCallFunction>(GetProcAddress(module, "CountCall"));
    ASSERT_NE(countCall, nullptr);
    int first = countCall();

    // A second opening is the same module: its state is shared.
    HMODULE again = LoadLibraryEx(WIN_TEST_MODULE, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_EQ(again, module);
    // The counter advances, so both openings share one copy of the module.
    EXPECT_EQ(reinterpret_cast<CountCallFunction>(GetProcAddress(again, "CountCall"))(), first + 1);

    char path[1024] = "";
    EXPECT_GT(GetModuleFileName(module, path, sizeof path), 0u);
    // The module's file name is the path it was loaded by.
    EXPECT_STREQ(path, WIN_TEST_MODULE);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(LibraryTest, AMissingExportIsNullWithTheLoadersText)
{
    HMODULE module = LoadLibrary(WIN_TEST_MODULE);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // The loader's text names the missing symbol.
    EXPECT_NE(win::LastLibraryError().find("NoSuchExport"), std::string::npos) << win::LastLibraryError();
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(LibraryTest, AMissingLibraryIsNullWithTheLoadersText)
{
    EXPECT_EQ(LoadLibrary("/nonexistent/dir/libnothing.so"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_NE(win::LastLibraryError().find("libnothing.so"), std::string::npos) << win::LastLibraryError();

    // Backslashes are separators, as in paths read from stored settings.
    EXPECT_EQ(LoadLibrary("\\nonexistent\\libnothing.so"), nullptr);
    // The path has been converted to slashes before loading.
    EXPECT_NE(win::LastLibraryError().find("/nonexistent/libnothing.so"), std::string::npos);

    // Empty or null arguments fail without loading anything.
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "CountCall"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}
} // namespace
