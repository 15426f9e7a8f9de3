/*
 * Test helpers that find repository files, edit fixture text and build a catalogue from a
 * definition string. LoadCatalogue writes the text to routers.ini in a temporary directory and
 * builds CModelList from that path. CatalogueError wraps it and turns a thrown
 * CRouterModelException into its message.
 */
#include "hwcatalog/tests/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace hwcatalog_test
{

std::string SourcePath(const std::string& relativePath)
{
    const char* root = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    // Without the variable, paths resolve against the current directory, so "data/a.ini" becomes
    // "./data/a.ini".
    return std::string(root != nullptr ? root : ".") + "/" + relativePath;
}

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
    {
        // ADD_FAILURE is nonfatal: the test goes on with the text unchanged.
        ADD_FAILURE() << "\"" << from << "\" does not occur in the definition";
        return text;
    }
    return text.replace(at, from.size(), to);
}

std::unique_ptr<CModelList> LoadCatalogue(const std::string& definition)
{
    const testkit::TemporaryDirectory directory("hwcatalog-test");
    const std::string path = directory / "routers.ini";
    testkit::WriteFileBytes(path, definition);
    return std::make_unique<CModelList>(CString(path.c_str()));
}

std::string CatalogueError(const std::string& definition)
{
    try
    {
        LoadCatalogue(definition);
    }
    catch (const CRouterModelException& e)
    {
        return static_cast<LPCTSTR>(e.m_strMessage);
    }
    return std::string();
}

} // namespace hwcatalog_test
