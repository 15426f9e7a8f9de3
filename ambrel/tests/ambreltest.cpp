/*
 * Helpers that move bytes between archives and spaced hexadecimal text through a CMemFile, and
 * that turn the class library's pointer exceptions into plain results after deleting them. Test
 * data is located through ROUTERCONFIG_SOURCE_DIR. ImageListing writes an image with a catalogue
 * model to a temporary file and reads it back into a printed listing. ExpectMatchesGolden then
 * compares that text with a file under the golden directory, or rewrites the file.
 */
#include "ambrel/tests/ambreltest.h"

#include "common/appexception.h"
#include "platform/afx/afxtext.h"
#include "testing/testing.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace ambreltest
{
std::string FromHex(const std::string& text)
{
    std::string bytes;
    int high = -1;
    for (char character : text)
    {
        const int digit = AfxHexDigitValue(character);
        if (digit < 0) // spaces between the bytes
            continue;
        // Digits pair up regardless of what lies between them, and a trailing odd digit is
        // dropped: "0a 1" gives the single byte 0x0A.
        if (high < 0)
        {
            high = digit;
            continue;
        }
        bytes.push_back(static_cast<char>(high * 16 + digit));
        high = -1;
    }
    return bytes;
}

std::string ToHex(const std::string& bytes)
{
    std::string text;
    // Room for two digits and the terminating null.
    char buffer[4];
    for (unsigned char byte : bytes)
    {
        std::snprintf(buffer, sizeof buffer, "%02X", byte);
        if (!text.empty())
            text += ' ';
        text += buffer;
    }
    return text;
}

std::string HexString(const std::string& text)
{
    // One length byte, then the characters: "ab" gives "02 61 62".
    return ToHex(std::string(1, static_cast<char>(text.size())) + text);
}

std::string StoredHex(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        // Closing flushes the archive's buffer into the file before the file's length is read.
        ar.Close();
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return ToHex(bytes);
}

void LoadHex(const std::string& hex, const std::function<void(CArchive&)>& load)
{
    std::string bytes = FromHex(hex);
    BYTE empty = 0;
    // An empty text still gets a non-null buffer of length zero; the bytes must outlive the
    // archive, which load uses inside this scope.
    CMemFile file(bytes.empty() ? &empty : reinterpret_cast<BYTE*>(bytes.data()),
                  static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
}

std::string AppExceptionText(const std::function<void()>& code)
{
    try
    {
        code();
    }
    catch (CAppException* e)
    {
        std::string text = static_cast<LPCTSTR>(e->m_strMessage);
        // Exceptions thrown as pointers are freed with Delete in every branch; anything else
        // propagates.
        e->Delete();
        return text;
    }
    catch (CException* e)
    {
        e->Delete();
        return "(another exception)";
    }
    return "(none)";
}

bool ThrowsArchiveException(const std::function<void()>& code)
{
    try
    {
        code();
    }
    catch (CArchiveException* e)
    {
        e->Delete();
        return true;
    }
    catch (CException* e)
    {
        e->Delete();
        return false;
    }
    return false;
}

namespace
{
std::string SourcePath(const std::string& relativePath)
{
    const char* root = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    // Without the variable, paths are relative to the current directory.
    return std::string(root != nullptr ? root : ".") + "/" + relativePath;
}
} // namespace

CModelList& ShippedModels()
{
    // Built once on first use and shared by every test after it.
    static CModelList models(CString(SourcePath("data/routers.ini").c_str()));
    return models;
}

CRouterModel* BigEndianModel()
{
    return ShippedModels().GetRouterDefinition(CString("Wendle 1100"));
}

CRouterModel* LittleEndianModel()
{
    return ShippedModels().GetRouterDefinition(CString("Wendle 4300"));
}

std::string ImageListing(CRouterModel* model, const std::function<void(CSRAMFile&)>& fill)
{
    testkit::TemporaryDirectory directory("ambrel-image");
    const std::string path = directory / "router.srm";
    {
        CSRAMFile image;
        image.SetRouterModel(model);
        fill(image);
        image.WriteSRAMFile(path.c_str());
    }
    CSRAMFile reader;
    CMemFile listing;
    // A failed read is recorded as a test failure, but whatever listing was printed is still
    // returned.
    EXPECT_EQ(SRAM_FILE_COMPLETE, reader.PrintSRAMFile(path.c_str(), &ShippedModels(), &listing));
    std::string text(static_cast<std::size_t>(listing.GetLength()), '\0');
    listing.SeekToBegin();
    if (!text.empty())
        listing.Read(text.data(), static_cast<UINT>(text.size()));
    return text;
}

void ExpectMatchesGolden(const std::string& actual, const std::string& name)
{
    const std::string path = SourcePath("ambrel/tests/golden/" + name);
    const char* update = std::getenv("AMBREL_UPDATE_GOLDEN");
    // Only the exact value 1 switches to writing.
    if (update != nullptr && std::string(update) == "1")
    {
        testkit::WriteFileBytes(path, actual);
        return;
    }
    // A missing golden file fails rather than being created.
    if (!testkit::FileExists(path))
    {
        ADD_FAILURE() << name << " does not exist (AMBREL_UPDATE_GOLDEN=1 writes it)";
        return;
    }
    EXPECT_EQ(testkit::ReadFileBytes(path), actual) << "differs from golden/" << name;
}
} // namespace ambreltest
