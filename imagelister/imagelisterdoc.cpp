/*
 * Document of one opened image. Opening runs ListImage, takes ownership of the listing text into
 * m_pszText and keeps the records in m_sramFile along with the read status. It warns when bytes
 * follow the end marker. SetPathName uses that status to decide on a recent-files entry. Save and
 * Save As Text write the first view's text, or the stored listing as a view would return it,
 * through WriteTextFile; Save As SRAM writes the kept records back as an image.
 */
#include "imagelister/imagelisterdoc.h"

#include "imagelister/imagelister.h"
#include "imagelister/imagelisterview.h"
#include "imagelister/listingconversion.h"
#include "imagelister/resource.h"
#include "platform/ui/dialog.h"

namespace
{
const char kTextFilter[] = "Text Files (*.txt) | *.txt | All Files (*.* | *.*";
const char kSramFilter[] = "SRAM Files (*.cfg) | *.cfg | All Files (*.* | *.*";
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
    // An empty string, so a view updated for a new document shows nothing.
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
    CImageListing listing;
    // ListImage fails only when its temporary file cannot be made; an unreadable image still
    // returns TRUE, and the problem is kept in listing.status.
    if (!ListImage(lpszPathName, theApp.m_pModelList, m_sramFile, listing))
    {
        AfxMessageBox(IDS_TEMPFILE_ERROR);
        return FALSE;
    }
    // The old buffer is freed before ownership of the new one passes from listing.text to the
    // document.
    delete[] m_pszText;
    m_pszText = listing.text.release();
    m_nOpenStatus = listing.status;
    m_nTrailingBytes = listing.trailingBytes;
    // Bytes after the end marker: the listing stops there, so say so.
    if (m_nTrailingBytes != 0)
    {
        CString message;
        CString count;
        count.Format("%llu", static_cast<unsigned long long>(m_nTrailingBytes));
        // The path is the first insert and the count the second, e.g. 12 trailing bytes give the
        // text "12".
        AfxFormatString2(message, IDS_TRAILING_BYTES, lpszPathName, count);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return TRUE;
}

void CImagelisterDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    // An image that could not be opened, or has an unknown model, gets no recent-files entry; a
    // partly read image is still added, and so is a new document, whose status is
    // SRAM_FILE_COMPLETE.
    const bool opened = m_nOpenStatus != SRAM_FILE_NOT_OPENED && m_nOpenStatus != SRAM_FILE_UNKNOWN_MAGIC;
    CDocument::SetPathName(lpszPathName, bAddToMRU && opened);
}

CImagelisterView* CImagelisterDoc::GetFirstView() const
{
    POSITION pos = GetFirstViewPosition();
    // NULL when no view is attached, which SaveAsText checks.
    return pos != NULL ? static_cast<CImagelisterView*>(GetNextView(pos)) : NULL;
}

BOOL CImagelisterDoc::SaveAsText(const CString& path, CString* pError)
{
    // The text the window shows; the listing itself, as the window would
    // give it back, when no window shows it.
    CImagelisterView* pView = GetFirstView();
    // With no view, the stored listing goes through WriteListingAsShown. That applies the
    // control's line-end and byte changes, so both paths write the same bytes.
    if (pView == NULL)
        return WriteTextFile(
            path, [this](CFile& file) { WriteListingAsShown(file, m_pszText); }, pError);
    // The text is streamed out before the file opens; the lambda holds it by reference, which
    // holds because WriteTextFile calls it before returning.
    const CString text = pView->GetText();
    return WriteTextFile(
        path,
        [&text](CFile& file) { file.Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength())); },
        pError);
}

void CImagelisterDoc::OnSaveAsText()
{
    CFileDialog dialog(FALSE, "txt", NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFilter);
    if (dialog.DoModal() != IDOK)
        return;
    CString cause;
    // cause receives the file exception's cause text from WriteTextFile, shown with the path.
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
        // The message is copied out, then the exception is freed with Delete before the box
        // appears.
        TCHAR cause[512] = "";
        e->GetErrorMessage(cause, sizeof(cause));
        e->Delete();
        CString message;
        AfxFormatString2(message, IDS_SAVE_FAILED, dialog.GetPathName(), cause);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
    }
}
