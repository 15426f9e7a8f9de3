/*
 * Compiles a MIB text into a serialized MIB file. The template is read from the current directory,
 * else from the installed data directory's mibs folder, and the source text is appended to it; the
 * combined text is parsed by read_mib_text, built into a CMIB and serialized into the output file.
 * Every failure comes back as a message string rather than an exception, and COMPILATION_OK on
 * success. Line numbers in parse errors are mapped back to the template or the source by
 * LineInItsFile.
 */
#include "snmptools/oidbuild/compiler.h"

#include "netmgmt/netmgmt.h"
#include "platform/win/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace
{

constexpr const char* TEMPLATE_NAME = "template.txt";

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    // Read in binary so the bytes reach the parser unchanged.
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
    // Without an installed data directory there is no second place to look, and the template
    // counts as missing.
    if (dataDirectory.empty())
        return std::nullopt;
    return ReadWholeFile(dataDirectory + "/mibs/" + TEMPLATE_NAME);
}

// The number of lines the template puts before the source's first line.
int CountLines(const std::string& text)
{
    // Counts '\n' characters only, so a last line without a newline is not counted; CompileMib
    // appends one to the template first.
    int lines = 0;
    for (char c : text)
        if (c == '\n')
            ++lines;
    return lines;
}

// The parser counts lines of template and source as one text; a user looks for the line in the file that
// holds it. "...: On or around line 232" becomes "...: On or around line 2 of router.txt".
CString LineInItsFile(const CString& message, int templateLines, const CString& source)
{
    constexpr const char* MARKER = "On or around line ";
    std::string text(static_cast<const char*>(message));
    // The last marker in the message is the one mapped.
    std::size_t at = text.rfind(MARKER);
    if (at == std::string::npos)
        return message;
    std::size_t digits = at + std::strlen(MARKER);
    std::size_t end = digits;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == digits || end != text.size())
        return message;
    int line = std::atoi(text.c_str() + digits);
    std::string file = line > templateLines ? std::string(static_cast<const char*>(source)) : TEMPLATE_NAME;
    if (line > templateLines)
        line -= templateLines;
    return (text.substr(0, digits) + std::to_string(line) + " of " + file).c_str();
}

} // namespace

CString CompileMib(const CString& source, const CString& output)
{
    std::optional<std::string> text = ReadTemplate();
    if (!text)
        return "Compilation failed: Failed to open template";
    // errno is cleared so that a value left by an earlier call is not reported; if the open fails
    // without setting errno, ENOENT is given as the reason.
    errno = 0;
    std::optional<std::string> sourceText = ReadWholeFile(static_cast<const char*>(source));
    if (!sourceText)
    {
        const int error = errno != 0 ? errno : ENOENT;
        CString result;
        result.Format("Compilation failed: Failed to open source %s: %s", static_cast<const char*>(source),
                      std::strerror(error));
        return result;
    }
    // Template and source are one text: the source's lines follow the template's.
    if (!text->empty() && text->back() != '\n')
        *text += '\n';
    const int templateLines = CountLines(*text);
    *text += *sourceText;

    // root starts NULL so that each handler below passes DeleteTree either the parsed tree or NULL
    // when read_mib_text itself threw.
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
        CString result = "Compilation failed: " + LineInItsFile(e->m_strMessage, templateLines, source);
        // MFC exceptions are thrown as pointers, so the handler deletes each one it catches.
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

// Swaps the extension of the last path component for ".mib": "router.txt" becomes "router.mib",
// while in "dir.v2/router" the dot lies in the directory, so the result is "dir.v2/router.mib".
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
