// An image's listing as the viewer holds and saves it, and the command-line
// conversion of an image to a text file. Nothing here needs a window system,
// so the conversion runs without loading one.
#pragma once

#include "hwcatalog/modellist.h"
#include "sram/sramfile.h"

#include <functional>
#include <memory>
#include <vector>

// What the command line asks for: nothing (a new document), an image to
// show, or an image and the text file to convert it into.
struct ImagelisterCommandLine
{
    CString strImage;
    CString strTextFile;
    BOOL IsConversion() const { return !strTextFile.IsEmpty(); }
};

// One argument holding the whole command line is trimmed and split at
// blanks: the first word is the image, the second the text file, any other
// words are ignored (quotes are not recognised). Separate arguments are
// taken as they are: the first is the image, the second the text file.
AFX_EXT_API ImagelisterCommandLine ParseImagelisterCommandLine(const std::vector<CString>& arguments);

// The catalogue of router models from routers.ini; ends the program when the
// file cannot be read. Where it was looked for, and what changes that, goes
// to stderr first.
AFX_EXT_API CModelList* ReadRouterCatalogue();

// The text shown when the listing's temporary file cannot be made.
extern AFX_EXT_DATA const char kTempFileErrorText[];

struct CImageListing
{
    // The library's printout, every line ending in CR LF.
    std::unique_ptr<char[]> text;
    // How reading the image went.
    SRAM_FILE_STATUS status = SRAM_FILE_NOT_OPENED;
    // Bytes after the image's end marker (a damaged image); 0 normally.
    ULONGLONG trailingBytes = 0;
};

// Lists the image into a private temporary file and reads the text back,
// then reads the image again into records. FALSE when the temporary file
// could not be made.
AFX_EXT_API BOOL ListImage(LPCTSTR lpszPathName, CModelList* pModelList, CSRAMFile& records,
                           CImageListing& listing);

// Text turned, as it passes, into what the read-only window gives back for
// it, and written to a file through a buffer: every line end (CR LF, CR CR
// LF, a lone LF or a lone CR) becomes CR LF, a no-break space a space, and
// the five bytes the ANSI code page leaves undefined '?'. The text ends at
// its first NUL, as the window's does. It may arrive in pieces of any size:
// a line end split between two pieces is one line end.
class AFX_EXT_CLASS CListingAsShownWriter
{
public:
    explicit CListingAsShownWriter(CFile& file) : m_File(file) {}
    CListingAsShownWriter(const CListingAsShownWriter&) = delete;
    CListingAsShownWriter& operator=(const CListingAsShownWriter&) = delete;

    void Write(const char* text, size_t length);
    // Ends the text: a line end still open is closed and what is buffered is
    // written. Nothing is written when the object goes without it.
    void Finish();

    CFile& GetFile() const { return m_File; }

private:
    void Append(const char* bytes, size_t length);
    void AppendLineEnd();
    void Flush();

    CFile& m_File;
    char m_Buffer[65536];
    size_t m_Used = 0;
    // Carriage returns seen whose line end depends on what follows (0 to 2).
    int m_PendingReturns = 0;
    bool m_Ended = false;
};

// Writes the text as the read-only window gives it back, in one pass.
AFX_EXT_API void WriteListingAsShown(CFile& file, LPCTSTR lpszText);

// Creates or replaces the file with what write puts into it; the file is
// replaced only when all was written. FALSE with the cause in pError (when
// given) otherwise.
AFX_EXT_API BOOL WriteTextFile(const CString& path, const std::function<void(CFile&)>& write,
                               CString* pError);

// `imagelister IMAGE TEXTFILE`: writes the listing of the image to the text
// file and reports failures on stderr. The program's exit status.
AFX_EXT_API int ConvertImageToText(CModelList* pModelList, const CString& image, const CString& textFile);
