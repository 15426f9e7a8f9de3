#include "imagelister/imagelisterdoc.h"

#include "imagelister/imagelister.h"
#include "imagelister/imagelisterview.h"
#include "imagelister/resource.h"
#include "platform/ui/dialog.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
        char buffer[65536];
        ::lseek(m_fd, 0, SEEK_SET);
        for (;;)
        {
            ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        std::string text;
        text.reserve(bytes.size() + bytes.size() / 16);
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
                text += '\r';
            text += bytes[i];
        }
        char* result = new char[text.size() + 1];
        std::memcpy(result, text.data(), text.size());
        result[text.size()] = '\0';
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

BOOL CImagelisterDoc::SaveAsText(const CString& path, CString* pError)
{
    CImagelisterView* pView = GetFirstView();
    CString text = pView != NULL ? pView->GetText() : CString(m_pszText);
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
        file.Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength()));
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
