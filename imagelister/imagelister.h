// imagelister: shows configuration images as their record listings, prints
// them and saves them as text or as images; with two names on its command
// line it converts an image to a text file without a window.
#pragma once

#include "hwcatalog/modellist.h"
#include "platform/ui/winapp.h"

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
ImagelisterCommandLine ParseImagelisterCommandLine(const std::vector<CString>& arguments);

class CImagelisterApp : public CWinApp
{
public:
    CImagelisterApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The catalogue of router models: NULL until start-up creates it,
    // deleted at exit.
    CModelList* m_pModelList = NULL;

    // The exit code of a command-line conversion (0 when it succeeded or
    // none ran).
    int m_nConversionExitCode = 0;
    // TRUE while a command-line conversion runs (its reports go to stderr).
    BOOL IsConverting() const { return m_bConverting; }

protected:
    BOOL m_bConverting = FALSE;

    // Opens the image, writes its listing to the text file and reports
    // failures on stderr; the exit code of the conversion.
    int ConvertToText(const CString& image, const CString& textFile);

    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};

extern CImagelisterApp theApp;
