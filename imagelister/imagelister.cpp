#include "imagelister/imagelister.h"

#include "common/ambrelpaths.h"
#include "imagelister/imagelisterdoc.h"
#include "imagelister/imagelisterview.h"
#include "imagelister/mainfrm.h"
#include "imagelister/resource.h"
#include "platform/ui/dialog.h"
#include "platform/ui/mdi.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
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

void PrintError(UINT nIDFormat, const CString& argument)
{
    CString message;
    AfxFormatString1(message, nIDFormat, argument);
    std::fprintf(stderr, "%s\n", static_cast<LPCTSTR>(message));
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

// ---------------------------------------------------------------------------
// The About box

class CAboutDlg : public CDialog
{
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};

// ---------------------------------------------------------------------------

CImagelisterApp theApp;

BEGIN_MESSAGE_MAP(CImagelisterApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CImagelisterApp::CImagelisterApp() = default;

BOOL CImagelisterApp::InitInstance()
{
    Enable3dControls();
    std::vector<CString> arguments;
    for (int i = 1; i < __argc; ++i)
        arguments.emplace_back(__argv[i]);
    ImagelisterCommandLine command = ParseImagelisterCommandLine(arguments);
    // A conversion from the command line leaves the recent files alone.
    if (!command.IsConversion())
        LoadStdProfileSettings(4);

    CMultiDocTemplate* pDocTemplate =
        new CMultiDocTemplate(IDR_IMAGELTYPE, RUNTIME_CLASS(CImagelisterDoc), RUNTIME_CLASS(CMDIChildWnd),
                              RUNTIME_CLASS(CImagelisterView));
    AddDocTemplate(pDocTemplate);

    CMainFrame* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    m_pMainWnd = pMainFrame;

    // Reads routers.ini; ends the program when the file cannot be read. Where
    // it was looked for, and what changes that, goes to stderr first.
    const CString catalogue = GetAmbrelFilePath("routers.ini");
    if (access(catalogue, R_OK) != 0)
        std::fprintf(stderr,
                     "imagelister: cannot read the router catalogue %s: %s (the registry's InstallPath, else "
                     "ROUTERCONFIG_DATA_DIR, names the directory that holds routers.ini)\n",
                     static_cast<LPCTSTR>(catalogue), std::strerror(errno));
    m_pModelList = new CModelList;

    if (command.IsConversion())
    {
        m_bConverting = TRUE;
        m_nConversionExitCode = ConvertToText(command.strImage, command.strTextFile);
        return FALSE;
    }
    if (command.strImage.IsEmpty())
        OnFileNew();
    else
        OpenDocumentFile(command.strImage);
    pMainFrame->ShowWindow(m_nCmdShow);
    pMainFrame->UpdateWindow();
    return TRUE;
}

int CImagelisterApp::ConvertToText(const CString& image, const CString& textFile)
{
    auto* pDoc = static_cast<CImagelisterDoc*>(OpenDocumentFile(image));
    if (pDoc == NULL)
        return 1;
    switch (pDoc->m_nOpenStatus)
    {
    case SRAM_FILE_NOT_OPENED:
        PrintError(IDS_CONVERT_NOT_OPENED, image);
        return 1;
    case SRAM_FILE_UNKNOWN_MAGIC:
        PrintError(IDS_CONVERT_UNKNOWN_IMAGE, image);
        return 1;
    default:
        break;
    }
    if (!pDoc->SaveAsText(textFile))
    {
        PrintError(IDS_CONVERT_NOT_WRITTEN, textFile);
        return 1;
    }
    if (pDoc->m_nOpenStatus != SRAM_FILE_COMPLETE)
    {
        PrintError(IDS_CONVERT_INCOMPLETE, image);
        return 1;
    }
    if (pDoc->m_nTrailingBytes != 0)
    {
        CString message;
        CString count;
        count.Format("%llu", static_cast<unsigned long long>(pDoc->m_nTrailingBytes));
        AfxFormatString2(message, IDS_CONVERT_TRAILING_BYTES, image, count);
        std::fprintf(stderr, "%s\n", static_cast<LPCTSTR>(message));
        return 1;
    }
    return 0;
}

int CImagelisterApp::ExitInstance()
{
    delete m_pModelList;
    m_pModelList = NULL;
    int nExitCode = CWinApp::ExitInstance();
    return m_nConversionExitCode != 0 ? m_nConversionExitCode : nExitCode;
}

void CImagelisterApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
