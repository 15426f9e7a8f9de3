#include "imagelister/listingconversion.h"

#include "common/ambrelpaths.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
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

// The listing's file for a conversion: opened (to be replaced atomically)
// when the first byte arrives or when the conversion ends, so that an image
// that cannot be read leaves no file. A failure to open or write is kept,
// not thrown, so that the walk over the image goes on and the failure is the
// listing's own, reported once at the end.
class ListingTargetFile : public CFile
{
public:
    explicit ListingTargetFile(const CString& path) : m_Path(path) {}
    ~ListingTargetFile() override { m_File.Abort(); }

    void Write(const void* lpBuf, UINT nCount) override
    {
        if (!Opened())
            return;
        try
        {
            m_File.Write(lpBuf, nCount);
        }
        catch (CFileException* e)
        {
            e->Delete();
            m_Failed = true;
        }
    }

    CString GetFilePath() const override { return m_Path; }

    // Closes the file, which replaces any earlier one; FALSE when anything
    // failed (the earlier file then stays as it was).
    BOOL Commit()
    {
        if (!Opened())
            return FALSE;
        try
        {
            m_File.Close();
        }
        catch (CFileException* e)
        {
            e->Delete();
            m_Failed = true;
        }
        return m_Failed ? FALSE : TRUE;
    }

private:
    bool Opened()
    {
        if (m_Failed)
            return false;
        if (m_File.m_hFile == CFile::hFileNull &&
            !m_File.Open(m_Path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite |
                                     CFile::typeBinary | CFile::modeAtomicReplace))
            m_Failed = true;
        return !m_Failed;
    }

    CString m_Path;
    CFile m_File;
    bool m_Failed = false;
};

// The printout on its way to the listing's file, turned into the text the
// window would give back as it passes.
class ListingAsShownOutput : public CFile
{
public:
    explicit ListingAsShownOutput(CFile& file) : m_Writer(file) {}

    void Write(const void* lpBuf, UINT nCount) override
    {
        m_Writer.Write(static_cast<const char*>(lpBuf), nCount);
    }
    CString GetFilePath() const override { return m_Writer.GetFile().GetFilePath(); }

    void Finish() { m_Writer.Finish(); }

private:
    CListingAsShownWriter m_Writer;
};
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

namespace
{
// The bytes the window changes, and the NUL that ends its text.
const std::array<bool, 256> kChangedBytes = []
{
    std::array<bool, 256> table{};
    for (const unsigned char byte : {'\r', '\n', '\xA0', '\x81', '\x8D', '\x8F', '\x90', '\x9D', '\0'})
        table[byte] = true;
    return table;
}();

// Eight bytes none of which can change: none below 0x0E (where NUL, LF and
// CR lie) and none from 0x80 up. Text is mostly such bytes, and this passes
// over them eight at a time.
bool PlainWord(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof(word));
    constexpr std::uint64_t kLow = 0x0E0E0E0E0E0E0E0EULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    // A byte below 0x0E borrows and sets its top bit in word - kLow; a byte
    // with its top bit already set is caught by word & kHigh.
    return (((word - kLow) & ~word) | word) & kHigh ? false : true;
}

// The first byte from p on that the window changes, or end.
const char* SkipPlainBytes(const char* p, const char* end)
{
    for (;;)
    {
        while (end - p >= 8 && PlainWord(p))
            p += 8;
        if (p == end || kChangedBytes[static_cast<unsigned char>(*p)])
            return p;
        ++p;
    }
}
} // namespace

void CListingAsShownWriter::Write(const char* text, size_t length)
{
    const char* p = text;
    const char* const end = text + length;
    while (p != end && !m_Ended)
    {
        if (m_PendingReturns != 0)
        {
            // CR LF is one line end, and so is CR CR LF: the control takes CR LF
            // for a line feed first, and the lone CR left before it then pairs
            // with that line feed. Any other CR is a line end of its own.
            if (*p == '\n')
            {
                AppendLineEnd();
                m_PendingReturns = 0;
                ++p;
            }
            else if (*p == '\r')
            {
                if (m_PendingReturns == 2)
                    AppendLineEnd();
                m_PendingReturns = 2;
                ++p;
            }
            else
            {
                for (; m_PendingReturns != 0; --m_PendingReturns)
                    AppendLineEnd();
            }
            continue;
        }
        // The plain bytes up to the next one that changes, in one copy. A CR
        // LF stays as it is, so it does not end the run.
        const char* run = p;
        for (;;)
        {
            p = SkipPlainBytes(p, end);
            if (end - p < 2 || p[0] != '\r' || p[1] != '\n')
                break;
            p += 2;
        }
        Append(run, static_cast<size_t>(p - run));
        if (p == end)
            break;
        switch (static_cast<unsigned char>(*p))
        {
        case '\0':
            m_Ended = true;
            break;
        case '\r':
            m_PendingReturns = 1;
            break;
        case '\n':
            AppendLineEnd();
            break;
        case 0xA0:
            Append(" ", 1);
            break;
        default: // the code page's undefined bytes
            Append("?", 1);
            break;
        }
        ++p;
    }
}

void CListingAsShownWriter::Finish()
{
    for (; m_PendingReturns != 0; --m_PendingReturns)
        AppendLineEnd();
    m_Ended = true;
    Flush();
}

void CListingAsShownWriter::Append(const char* bytes, size_t length)
{
    while (length != 0)
    {
        if (m_Used == sizeof(m_Buffer))
            Flush();
        const size_t part = std::min(length, sizeof(m_Buffer) - m_Used);
        std::memcpy(m_Buffer + m_Used, bytes, part);
        m_Used += part;
        bytes += part;
        length -= part;
    }
}

void CListingAsShownWriter::AppendLineEnd()
{
    Append("\r\n", 2);
}

void CListingAsShownWriter::Flush()
{
    if (m_Used == 0)
        return;
    // Emptied first: bytes the file refused are not offered again.
    const size_t used = m_Used;
    m_Used = 0;
    m_File.Write(m_Buffer, static_cast<UINT>(used));
}

void WriteListingAsShown(CFile& file, LPCTSTR lpszText)
{
    CListingAsShownWriter writer(file);
    writer.Write(lpszText, std::strlen(lpszText));
    writer.Finish();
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
    // The printout goes straight to the listing's file, as the window would
    // show it: the same bytes as listing the image into the window and
    // saving its text, without holding the text.
    const LPCTSTR imageName = image;
    CSRAMFile records;
    ListingTargetFile target(textFile);
    ListingAsShownOutput output(target);
    const SRAM_FILE_STATUS status = records.PrintSRAMFile(image, pModelList, &output);
    switch (status)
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
    output.Finish();
    if (!target.Commit())
    {
        std::fprintf(stderr, "imagelister: cannot write the listing to %s\n", static_cast<LPCTSTR>(textFile));
        return 1;
    }
    if (status != SRAM_FILE_COMPLETE)
    {
        std::fprintf(stderr, "imagelister: the configuration image %s could not be read completely\n",
                     imageName);
        return 1;
    }
    // The listing stops at the end marker: what follows it is counted.
    const ULONGLONG trailingBytes = records.GetTrailingByteCount();
    if (trailingBytes != 0)
    {
        std::fprintf(
            stderr,
            "imagelister: the configuration image %s may be damaged: %llu bytes follow its end marker "
            "and are not listed\n",
            imageName, static_cast<unsigned long long>(trailingBytes));
        return 1;
    }
    return 0;
}
