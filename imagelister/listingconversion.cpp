#include "imagelister/listingconversion.h"

#include "common/ambrelpaths.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

const char kTempFileErrorText[] = "Error: Unable to open temporrary output file";

namespace
{
// The private temporary file that receives the listing: created owner-only
// in the temporary directory, removed when the object goes.
class ListingTempFile
{
public:
    ListingTempFile() = default;
    ~ListingTempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    ListingTempFile(const ListingTempFile&) = delete;
    ListingTempFile& operator=(const ListingTempFile&) = delete;

    bool Create()
    {
        const char* directory = std::getenv("TMPDIR");
        std::string pattern = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
                              "/imagelister-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_fd = ::mkstemp(name.data());
        if (m_fd < 0)
            return false;
        m_path = name.data();
        return true;
    }

    int Descriptor() const { return m_fd; }

    // What was written, as text with CR LF line ends: a line feed gets its
    // carriage return unless it has one already.
    char* ReadText() const
    {
        std::string bytes;
        struct stat status
        {
        };
        if (::fstat(m_fd, &status) == 0 && status.st_size > 0)
            bytes.reserve(static_cast<size_t>(status.st_size));
        char buffer[65536];
        ::lseek(m_fd, 0, SEEK_SET);
        for (;;)
        {
            ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        // Sized once: the text needs one byte more for each bare line feed.
        const char* const begin = bytes.data();
        const char* const end = begin + bytes.size();
        size_t length = bytes.size();
        for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr;
             ++p)
        {
            if (p == begin || p[-1] != '\r')
                ++length;
        }
        char* result = new char[length + 1];
        char* out = result;
        const char* from = begin;
        for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr;
             ++p)
        {
            if (p == begin || p[-1] != '\r')
            {
                std::memcpy(out, from, static_cast<size_t>(p - from));
                out += p - from;
                *out++ = '\r';
                from = p;
            }
        }
        std::memcpy(out, from, static_cast<size_t>(end - from));
        out += end - from;
        *out = '\0';
        return result;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

CString Trimmed(const CString& text)
{
    CString result = text;
    result.TrimLeft(' ');
    result.TrimRight(' ');
    return result;
}

// The text up to the first blank.
CString FirstWord(const CString& text)
{
    int blank = text.Find(' ');
    return blank < 0 ? text : text.Left(blank);
}
} // namespace

ImagelisterCommandLine ParseImagelisterCommandLine(const std::vector<CString>& arguments)
{
    ImagelisterCommandLine result;
    if (arguments.size() >= 2)
    {
        result.strImage = arguments[0];
        result.strTextFile = arguments[1];
        return result;
    }
    if (arguments.empty())
        return result;
    CString line = Trimmed(arguments[0]);
    int blank = line.Find(' ');
    if (blank < 0)
    {
        result.strImage = line;
        return result;
    }
    result.strImage = line.Left(blank);
    result.strTextFile = FirstWord(Trimmed(line.Mid(blank + 1)));
    return result;
}

CModelList* ReadRouterCatalogue()
{
    const CString catalogue = GetAmbrelFilePath("routers.ini");
    if (access(catalogue, R_OK) != 0)
        std::fprintf(stderr,
                     "imagelister: cannot read the router catalogue %s: %s (the registry's InstallPath, else "
                     "ROUTERCONFIG_DATA_DIR, names the directory that holds routers.ini)\n",
                     static_cast<LPCTSTR>(catalogue), std::strerror(errno));
    return new CModelList;
}

BOOL ListImage(LPCTSTR lpszPathName, CModelList* pModelList, CSRAMFile& records, CImageListing& listing)
{
    ListingTempFile file;
    if (!file.Create())
        return FALSE;
    {
        CFile output(file.Descriptor());
        listing.status = records.PrintSRAMFile(lpszPathName, pModelList, &output);
    }
    listing.text.reset(file.ReadText());

    const SRAM_FILE_STATUS readStatus = records.ReadSRAMFile(lpszPathName, pModelList);
    if (listing.status == SRAM_FILE_COMPLETE)
        listing.status = readStatus;
    // The listing stops at the end marker: what follows it is counted.
    listing.trailingBytes = listing.status == SRAM_FILE_COMPLETE ? records.GetTrailingByteCount() : 0;
    return TRUE;
}

void WriteListingAsShown(CFile& file, LPCTSTR lpszText)
{
    // What the read-only window gives back for the text set into it: every
    // line end (CR LF, CR CR LF, a lone LF or a lone CR) becomes CR LF, a no-break space
    // a space, and the five bytes the ANSI code page leaves undefined '?'.
    static const auto special = []
    {
        std::array<bool, 256> table{};
        for (const unsigned char byte : {'\r', '\n', '\xA0', '\x81', '\x8D', '\x8F', '\x90', '\x9D', '\0'})
            table[byte] = true;
        return table;
    }();
    char buffer[65536];
    size_t used = 0;
    const char* p = lpszText;
    for (;;)
    {
        // The plain bytes up to the next one that changes, in one copy.
        // A CR LF stays as it is, so it does not end the run.
        const char* run = p;
        for (;;)
        {
            while (!special[static_cast<unsigned char>(*p)])
                ++p;
            if (p[0] != '\r' || p[1] != '\n')
                break;
            p += 2;
        }
        for (size_t count = static_cast<size_t>(p - run); count != 0;)
        {
            if (used == sizeof(buffer))
            {
                file.Write(buffer, static_cast<UINT>(used));
                used = 0;
            }
            const size_t part = std::min(count, sizeof(buffer) - used);
            std::memcpy(buffer + used, run, part);
            used += part;
            run += part;
            count -= part;
        }
        if (*p == '\0')
            break;
        if (used > sizeof(buffer) - 2)
        {
            file.Write(buffer, static_cast<UINT>(used));
            used = 0;
        }
        switch (static_cast<unsigned char>(*p))
        {
        case '\r':
            // CR LF is one line end, and so is CR CR LF: the control takes CR LF
            // for a line feed first, and the lone CR left before it then pairs
            // with that line feed.
            if (p[1] == '\n')
                ++p;
            else if (p[1] == '\r' && p[2] == '\n')
                p += 2;
            [[fallthrough]];
        case '\n':
            buffer[used++] = '\r';
            buffer[used++] = '\n';
            break;
        case 0xA0:
            buffer[used++] = ' ';
            break;
        default: // the code page's undefined bytes
            buffer[used++] = '?';
            break;
        }
        ++p;
    }
    if (used != 0)
        file.Write(buffer, static_cast<UINT>(used));
}

BOOL WriteTextFile(const CString& path, const std::function<void(CFile&)>& write, CString* pError)
{
    CFile file;
    CFileException error;
    if (!file.Open(path,
                   CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary |
                       CFile::modeAtomicReplace,
                   &error))
    {
        if (pError != NULL)
            *pError = CFileException::GetCauseText(error.m_cause);
        return FALSE;
    }
    try
    {
        write(file);
        file.Close();
    }
    catch (CFileException* e)
    {
        if (pError != NULL)
            *pError = CFileException::GetCauseText(e->m_cause);
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

int ConvertImageToText(CModelList* pModelList, const CString& image, const CString& textFile)
{
    const LPCTSTR imageName = image;
    CSRAMFile records;
    CImageListing listing;
    if (!ListImage(image, pModelList, records, listing))
    {
        std::fprintf(stderr, "%s\n", kTempFileErrorText);
        return 1;
    }
    switch (listing.status)
    {
    case SRAM_FILE_NOT_OPENED:
        std::fprintf(stderr, "imagelister: cannot open the configuration image %s\n", imageName);
        return 1;
    case SRAM_FILE_UNKNOWN_MAGIC:
        std::fprintf(stderr, "imagelister: %s is not a configuration image of a known router model\n",
                     imageName);
        return 1;
    default:
        break;
    }
    if (!WriteTextFile(
            textFile, [&listing](CFile& file) { WriteListingAsShown(file, listing.text.get()); }, NULL))
    {
        std::fprintf(stderr, "imagelister: cannot write the listing to %s\n", static_cast<LPCTSTR>(textFile));
        return 1;
    }
    if (listing.status != SRAM_FILE_COMPLETE)
    {
        std::fprintf(stderr, "imagelister: the configuration image %s could not be read completely\n",
                     imageName);
        return 1;
    }
    if (listing.trailingBytes != 0)
    {
        std::fprintf(
            stderr,
            "imagelister: the configuration image %s may be damaged: %llu bytes follow its end marker "
            "and are not listed\n",
            imageName, static_cast<unsigned long long>(listing.trailingBytes));
        return 1;
    }
    return 0;
}
