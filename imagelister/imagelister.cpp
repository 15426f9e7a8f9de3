/*
 * Application object of imagelister. Start-up parses the command line and registers the template
 * that pairs CImagelisterDoc with CImagelisterView in MDI child frames. It then loads the main
 * frame and creates the router catalogue. Last, it opens the image named on the command line, or a
 * new document when none is named. The catalogue lives in m_pModelList until ExitInstance deletes
 * it.
 */
#include "imagelister/imagelister.h"

#include "imagelister/imagelisterdoc.h"
#include "imagelister/imagelisterview.h"
#include "imagelister/mainfrm.h"
#include "imagelister/resource.h"
#include "platform/ui/dialog.h"
#include "platform/ui/mdi.h"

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
    // A conversion never gets here: the program converts before it loads the
    // window system.
    Enable3dControls();
    std::vector<CString> arguments;
    for (int i = 1; i < __argc; ++i)
        arguments.emplace_back(__argv[i]);
    // Only strImage is read here.
    ImagelisterCommandLine command = ParseImagelisterCommandLine(arguments);
    LoadStdProfileSettings(4);

    CMultiDocTemplate* pDocTemplate =
        new CMultiDocTemplate(IDR_IMAGELTYPE, RUNTIME_CLASS(CImagelisterDoc), RUNTIME_CLASS(CMDIChildWnd),
                              RUNTIME_CLASS(CImagelisterView));
    AddDocTemplate(pDocTemplate);

    CMainFrame* pMainFrame = new CMainFrame;
    // When the frame fails to load, m_pMainWnd stays unset and start-up stops.
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    m_pMainWnd = pMainFrame;

    // This must come before any document opens, since CImagelisterDoc::OnOpenDocument hands
    // theApp.m_pModelList to ListImage.
    m_pModelList = ReadRouterCatalogue();

    // With no image named, an empty document is created; otherwise the named image goes through
    // the template's open path.
    if (command.strImage.IsEmpty())
        OnFileNew();
    else
        OpenDocumentFile(command.strImage);
    pMainFrame->ShowWindow(m_nCmdShow);
    pMainFrame->UpdateWindow();
    return TRUE;
}

int CImagelisterApp::ExitInstance()
{
    delete m_pModelList;
    // Reset after the delete, so the application object keeps no pointer to freed memory.
    m_pModelList = NULL;
    return CWinApp::ExitInstance();
}

void CImagelisterApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
