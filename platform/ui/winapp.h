// CWinApp: the one application object of a program with windows.
//
// The program defines one global object of a class derived from CWinApp and
// calls AfxWinMain from main(): it creates the Qt application, parses the
// command line into m_lpCmdLine (and __argc/__argv), calls InitInstance,
// runs the event loop while InitInstance succeeded and the main window
// lives, and returns ExitInstance's result as the exit code.
//
// The profile (GetProfileString...) is kept in the registry stand-in under
// HKEY_CURRENT_USER "Software\<registry key>\<profile name>" when
// SetRegistryKey was called, else "Software\<profile name>"; the recent-file
// list lives in its section "Recent File List" (entries "File1"...).
#pragma once

#include "platform/ui/commandids.h"
#include "platform/ui/doctemplate.h"

#include <memory>

class CDocTemplate;
class CDocument;
class CRecentFileList;
class QPrinter;

// The parsed command line: what the program was asked to do at start.
class AFX_EXT_CLASS CCommandLineInfo : public CObject
{
public:
    enum
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand = FileNew;

    CCommandLineInfo();
    ~CCommandLineInfo() override;

    // One argument: a flag (after '/' or '-', without it) or a parameter.
    virtual void ParseParam(LPCTSTR lpszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
    CString m_strPrinterName;
};

// The most recently used files, the latest first.
class AFX_EXT_CLASS CRecentFileList
{
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = 30);
    virtual ~CRecentFileList();

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex) { return m_arrNames[nIndex]; }
    const CString& operator[](int nIndex) const { return m_arrNames[nIndex]; }
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The text of entry nIndex in the menu (without its "&n " prefix).
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Replaces the menu's entries (the item of pCmdUI and those after it).
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    CString* m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nSize;
    int m_nMaxDisplayLength;
    CString m_strOriginal; // the placeholder item's text
};

class AFX_EXT_CLASS CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    ~CWinApp() override;

    // ---- Overridables
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    // Called when the event queue is empty; TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // ---- Initialisation helpers
    BOOL Enable3dControls() { return TRUE; }
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // ---- Profile
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = NULL);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // The registry key of the profile under HKEY_CURRENT_USER.
    CString GetProfileKeyPath() const;

    // ---- Documents
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // Opens the file with the template that fits (an open document of that
    // file is activated instead); NULL on failure.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // Asks every modified document to be saved; FALSE when one was cancelled.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // The file dialog of File Open and Save As, through the prompter.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    int GetOpenDocumentCount();

    // TRUE while Run's event loop runs (the main window's end ends it).
    BOOL IsRunning() const { return m_bRunning; }

    // ---- Printing
    // The printer of File Print, as Print Setup left it.
    QPrinter* GetPrinter();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CWnd* m_pMainWnd = nullptr;
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    HINSTANCE m_hInstance = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;

    // Standard command handlers (programs add them to their message maps).
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg void OnHelp();

protected:
    // The exit code of the event loop (ExitInstance's result).
    int m_nExitCode = 0;
    BOOL m_bRunning = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    CPtrList m_templateList;
    CString m_strAppName;
    CString m_strExeName;
    CString m_strProfileName;
    CString m_strRegistryKey;
    CString m_strCmdLine;
    std::unique_ptr<QPrinter> m_pPrinter;

    friend AFX_EXT_API BOOL AfxWinInit(int argc, char** argv);
};

AFX_EXT_API CWinApp* AfxGetApp();
AFX_EXT_API LPCTSTR AfxGetAppName();
// Creates the Qt application and prepares the application object: the
// command line, its names, the message-box caption and prompter.
AFX_EXT_API BOOL AfxWinInit(int argc, char** argv);
// AfxWinInit, then the application object's InitInstance, event loop and
// ExitInstance; returns the exit code.
AFX_EXT_API int AfxWinMain(int argc, char** argv);

// The program's arguments as main() received them (set by AfxWinMain).
AFX_EXT_API extern int __argc;
AFX_EXT_API extern char** __argv;
