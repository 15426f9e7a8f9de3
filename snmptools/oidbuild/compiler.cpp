#include "snmptools/oidbuild/compiler.h"

#include "netmgmt/netmgmt.h"
#include "platform/win/files.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace
{

constexpr const char* TEMPLATE_NAME = "template.txt";

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream stream(win::NativePath(path), std::ios::binary);
    if (!stream)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

std::optional<std::string> ReadTemplate()
{
    if (auto text = ReadWholeFile(TEMPLATE_NAME))
        return text;
    std::string dataDirectory = win::InstalledDataDirectory();
    if (dataDirectory.empty())
        return std::nullopt;
    return ReadWholeFile(dataDirectory + "/mibs/" + TEMPLATE_NAME);
}

} // namespace

CString CompileMib(const CString& source, const CString& output)
{
    std::optional<std::string> text = ReadTemplate();
    if (!text)
        return "Compilation failed: Failed to open template";
    std::optional<std::string> sourceText = ReadWholeFile(static_cast<const char*>(source));
    if (!sourceText)
        return "Compilation failed: Failed to open source";
    // Template and source are one text: the source's lines follow the template's.
    if (!text->empty() && text->back() != '\n')
        *text += '\n';
    *text += *sourceText;

    tree* root = NULL;
    try
    {
        root = read_mib_text(*text);
        CMIB mib;
        mib.BuildFromMIB(root);
        CFile file(output, CFile::modeCreate | CFile::modeWrite | CFile::modeAtomicReplace);
        CArchive ar(&file, CArchive::store, 4096);
        mib.Serialize(ar);
        ar.Close();
        file.Close();
    }
    catch (CSNMPException* e)
    {
        CString result = "Compilation failed: " + e->m_strMessage;
        e->Delete();
        CMIB::DeleteTree(root);
        return result;
    }
    catch (CException* e)
    {
        e->Delete();
        CMIB::DeleteTree(root);
        return "Compilation failed: failed to write output";
    }
    CMIB::DeleteTree(root);
    return COMPILATION_OK;
}

CString CompiledFileName(const CString& source)
{
    std::string name(static_cast<const char*>(source));
    std::size_t base = name.find_last_of("/\\");
    base = base == std::string::npos ? 0 : base + 1;
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot >= base)
        name.erase(dot);
    name += ".mib";
    return name.c_str();
}
