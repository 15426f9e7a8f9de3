// The document of one configuration image: its listing text and its
// records, kept to save the image again.
#pragma once

#include "platform/ui/document.h"
#include "sram/sramfile.h"

class CImagelisterView;

class CImagelisterDoc : public CDocument
{
    DECLARE_DYNCREATE(CImagelisterDoc)
protected:
    CImagelisterDoc();

public:
    ~CImagelisterDoc() override;

    // The whole listing text of the opened image (owned, replaced at each
    // open).
    char* m_pszText;
    // The records of the opened image.
    CSRAMFile m_sramFile;
    // How reading the image went (SRAM_FILE_COMPLETE for a new document).
    SRAM_FILE_STATUS m_nOpenStatus = SRAM_FILE_COMPLETE;
    // Bytes found after the image's end marker (a damaged image); 0 normally.
    ULONGLONG m_nTrailingBytes = 0;

    BOOL OnNewDocument() override;
    // Lists the image into a private temporary file, reads the listing into
    // m_pszText, then reads the image again keeping its records.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // An image that could not be opened is not added to the recent files.
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;

    // Writes the text of the first view (the listing itself when no window
    // shows it) to the file; FALSE when it could not
    // be written (the file is then left as it was), with the cause in pError.
    BOOL SaveAsText(const CString& path, CString* pError = NULL);
    CImagelisterView* GetFirstView() const;

protected:
    afx_msg void OnSaveAsText();
    afx_msg void OnSaveAsSram();

    DECLARE_MESSAGE_MAP()
};
