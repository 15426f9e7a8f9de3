#include "imagelister/imagelisterdoc.h"

#include "imagelister/imagelister.h"
#include "imagelister/imagelisterview.h"
#include "imagelister/resource.h"
#include "platform/ui/dialog.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char kTextFilter[] = "Text Files (*.txt) | *.txt | All Files (*.* | *.*";
const char kSramFilter[] = "SRAM Files (*.cfg) | *.cfg | All Files (*.* | *.*";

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
} // namespace

IMPLEMENT_DYNCREATE(CImagelisterDoc, CDocument)

BEGIN_MESSAGE_MAP(CImagelisterDoc, CDocument)
ON_COMMAND(ID_SAVEAS_TEXT, OnSaveAsText)
ON_COMMAND(ID_SAVEAS_SRAM, OnSaveAsSram)
// Save never writes the listing over the opened image: it saves the text.
ON_COMMAND(ID_FILE_SAVE, OnSaveAsText)
END_MESSAGE_MAP()

CImagelisterDoc::CImagelisterDoc() : m_pszText(new char[10])
{
    m_pszText[0] = '\0';
}

CImagelisterDoc::~CImagelisterDoc()
{
    delete[] m_pszText;
}

BOOL CImagelisterDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

BOOL CImagelisterDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    CModelList* pModelList = theApp.m_pModelList;

    ListingTempFile listing;
    if (!listing.Create())
    {
        AfxMessageBox(IDS_TEMPFILE_ERROR);
        return FALSE;
    }
    {
        CFile output(listing.Descriptor());
        m_nOpenStatus = m_sramFile.PrintSRAMFile(lpszPathName, pModelList, &output);
    }
    char* text = listing.ReadText();
    delete[] m_pszText;
    m_pszText = text;

    SRAM_FILE_STATUS readStatus = m_sramFile.ReadSRAMFile(lpszPathName, pModelList);
    if (m_nOpenStatus == SRAM_FILE_COMPLETE)
        m_nOpenStatus = readStatus;
    // Bytes after the end marker: the listing stops there, so say so (a
    // conversion reports it on stderr instead).
    m_nTrailingBytes = m_nOpenStatus == SRAM_FILE_COMPLETE ? m_sramFile.GetTrailingByteCount() : 0;
    if (m_nTrailingBytes != 0 && !theApp.IsConverting())
    {
        CString message;
        CString count;
        count.Format("%llu", static_cast<unsigned long long>(m_nTrailingBytes));
        AfxFormatString2(message, IDS_TRAILING_BYTES, lpszPathName, count);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return TRUE;
}

void CImagelisterDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    const bool opened = m_nOpenStatus != SRAM_FILE_NOT_OPENED && m_nOpenStatus != SRAM_FILE_UNKNOWN_MAGIC;
    CDocument::SetPathName(lpszPathName, bAddToMRU && opened);
}

CImagelisterView* CImagelisterDoc::GetFirstView() const
{
    POSITION pos = GetFirstViewPosition();
    return pos != NULL ? static_cast<CImagelisterView*>(GetNextView(pos)) : NULL;
}

void CImagelisterDoc::WriteTextAsShown(CFile& file, LPCTSTR lpszText)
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
        const char* run = p;
        while (!special[static_cast<unsigned char>(*p)])
            ++p;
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

BOOL CImagelisterDoc::SaveAsText(const CString& path, CString* pError)
{
    // A conversion from the command line shows no window: the listing goes
    // straight to the file, as the window would have given it back.
    CImagelisterView* pView = theApp.IsConverting() ? NULL : GetFirstView();
    CString text = pView != NULL ? pView->GetText() : CString();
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
        if (pView != NULL)
            file.Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength()));
        else
            WriteTextAsShown(file, m_pszText);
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

void CImagelisterDoc::OnSaveAsText()
{
    CFileDialog dialog(FALSE, "txt", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFilter);
    if (dialog.DoModal() != IDOK)
        return;
    CString cause;
    if (!SaveAsText(dialog.GetPathName(), &cause))
    {
        CString message;
        AfxFormatString2(message, IDS_SAVE_FAILED, dialog.GetPathName(), cause);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
    }
}

void CImagelisterDoc::OnSaveAsSram()
{
    // Without a router model the image's field sizes are unknown.
    if (m_sramFile.GetRouterModel() == NULL)
    {
        AfxMessageBox(IDS_SRAM_NO_IMAGE, MB_ICONEXCLAMATION);
        return;
    }
    CFileDialog dialog(FALSE, "cfg", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSramFilter);
    if (dialog.DoModal() != IDOK)
        return;
    try
    {
        m_sramFile.WriteSRAMFile(dialog.GetPathName());
    }
    catch (CException* e)
    {
        TCHAR cause[512] = "";
        e->GetErrorMessage(cause, sizeof(cause));
        e->Delete();
        CString message;
        AfxFormatString2(message, IDS_SAVE_FAILED, dialog.GetPathName(), cause);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
    }
}
