/*
 * Provides the application object and program startup. AfxWinMain runs AfxWinInit, which records
 * argv, builds the command line and names the program and its profile. It then runs InitInstance,
 * then Run, which uses the Qt event loop as the message loop with a timed idle pass, and then
 * ExitInstance. The one CWinApp is reached through g_pApp, and it owns its document templates and
 * routes opening, saving and closing through them. Settings live in the registry under Software,
 * an optional key and the profile name, where the recent-file list also keeps its entries;
 * CCommandLineInfo turns the arguments into a shell command for ProcessShellCommand.
 */
#include "platform/ui/winapp.h"

#include "platform/ui/dialog.h"
#include "platform/ui/guiprompter.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "platform/ui/printing.h"
#include "platform/ui/uiinternal.h"
#include "platform/ipc/remotewnd.h"
#include "platform/win/registry.h"

#include <QApplication>
#include <QPrinter>
#include <QTimer>

#include <string>

// Filled by AfxWinInit and read by ParseCommandLine.
int __argc = 0;
char** __argv = nullptr;

namespace
{
// Set by the CWinApp constructor and cleared by its destructor, so AfxGetApp returns the app
// constructed last.
CWinApp* g_pApp = nullptr;

// The framework's strings: status texts, prompts of the standard commands
// (prompt, then the tool tip after '\n'), indicators and messages.
const AFX_STRING_RESOURCE kStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_PREVIEWPAGEDESC, "Page %u"},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FAILED_TO_START_PRINT, "Failed to start print job."},
    {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
    {AFX_IDP_NO_PRINTER, "No printer is set up."},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document under a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Choose the printer and its settings\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Show the pages as they will be printed\nPrint Preview"},
    {ID_FILE_MRU_FILE1, "Open this document"},
    {ID_FILE_MRU_FILE2, "Open this document"},
    {ID_FILE_MRU_FILE3, "Open this document"},
    {ID_FILE_MRU_FILE4, "Open this document"},
    {ID_APP_EXIT, "Quit the program, asking to save documents\nExit"},
    {ID_APP_ABOUT, "Show the program's name and version\nAbout"},
    {ID_EDIT_CUT, "Move the selection to the clipboard\nCut"},
    {ID_EDIT_COPY, "Copy the selection to the clipboard\nCopy"},
    {ID_EDIT_PASTE, "Insert the clipboard's contents\nPaste"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_FIND, "Find a text\nFind"},
    {ID_EDIT_SELECT_ALL, "Select the whole text\nSelect All"},
    {ID_EDIT_CLEAR, "Erase the selection\nErase"},
    {ID_VIEW_TOOLBAR, "Show or hide the tool bar\nToggle Tool Bar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle Status Bar"},
    {ID_WINDOW_NEW, "Open another window on the active document\nNew Window"},
    {ID_WINDOW_CASCADE, "Arrange the windows so that they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "Arrange the windows side by side\nTile Windows"},
    {ID_WINDOW_TILE_VERT, "Arrange the windows side by side\nTile Windows"},
    {ID_WINDOW_ARRANGE, "Line up the minimised windows\nArrange Icons"},
    {ID_NEXT_PANE, "Switch to the next pane\nNext Pane"},
    {ID_PREV_PANE, "Switch to the previous pane\nPrevious Pane"},
};
// The string table is handed to a resource module built during static initialisation, before main
// runs.
CResourceModule g_resources("platform_ui_framework", {.strings = kStrings});

// Keeps the text after the last '/': "/usr/bin/app" gives "app", a name with no slash comes back
// whole, and NULL gives an empty string.
CString FileNameOf(const char* path)
{
    CString name = path != nullptr ? path : "";
    int slash = name.ReverseFind('/');
    return slash >= 0 ? name.Mid(slash + 1) : name;
}
} // namespace

CWinApp* AfxGetApp()
{
    return g_pApp;
}

LPCTSTR AfxGetAppName()
{
    // Without an app this returns an empty string rather than NULL.
    return g_pApp != nullptr ? g_pApp->m_pszAppName : "";
}

// ---------------------------------------------------------------------------
// CCommandLineInfo

CCommandLineInfo::CCommandLineInfo() = default;
CCommandLineInfo::~CCommandLineInfo() = default;

// Flags arrive without their leading '-' or '/' and are compared case-insensitively; unknown flags
// change nothing. The first plain argument is the file and turns FileNew into FileOpen; under /pt
// the second is the printer, so "/pt a.txt lp" gives FilePrintTo, file a.txt, printer lp. A /p
// before the file keeps FilePrint, since only FileNew is changed.
void CCommandLineInfo::ParseParam(LPCTSTR lpszParam, BOOL bFlag, BOOL)
{
    if (bFlag)
    {
        CString flag = lpszParam;
        if (flag.CompareNoCase("p") == 0)
            m_nShellCommand = FilePrint;
        else if (flag.CompareNoCase("pt") == 0)
            m_nShellCommand = FilePrintTo;
        else if (flag.CompareNoCase("Embedding") == 0)
            m_bRunEmbedded = TRUE;
        else if (flag.CompareNoCase("Automation") == 0)
            m_bRunAutomated = TRUE;
        return;
    }
    if (m_strFileName.IsEmpty())
    {
        m_strFileName = lpszParam;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = lpszParam;
}

// ---------------------------------------------------------------------------
// CRecentFileList

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_arrNames(new CString[static_cast<size_t>(std::max(nSize, 1))]), m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat), m_nStart(nStart), m_nSize(nSize), m_nMaxDisplayLength(nMaxDispLen)
{
}

CRecentFileList::~CRecentFileList()
{
    delete[] m_arrNames;
}

// Moves the path, made absolute, to the front: a listed path is taken out where it stood, and a
// new one pushes the last entry off. With [A,B,C,D], adding C gives [C,A,B,D] and adding E gives
// [E,A,B,C]. Empty names and a zero-size list change nothing; each change is written back at once.
void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    if (lpszPathName == NULL || *lpszPathName == '\0' || m_nSize <= 0)
        return;
    CString path = AfxFullPath(lpszPathName);
    int found = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i)
    {
        if (!m_arrNames[i].IsEmpty() && AfxComparePath(m_arrNames[i], path) == 0)
        {
            found = i;
            break;
        }
    }
    for (int i = found; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = path;
    WriteList();
}

// Closes the gap and empties the last slot, so removing index 1 from [A,B,C,D] gives
// [A,C,D,empty]; an index out of range does nothing.
void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    for (int i = nIndex; i < m_nSize - 1; ++i)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
    WriteList();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR, int, BOOL) const
{
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty())
        return FALSE;
    strName = m_arrNames[nIndex];
    // Long paths keep their beginning and their file name.
    if (m_nMaxDisplayLength > 0 && strName.GetLength() > m_nMaxDisplayLength)
    {
        CString name = AfxGetFileName(strName);
        // With a limit of 20 and the file name "file.txt", keep is 20 - 8 - 4 = 8, so the first 8
        // characters, ".../" and the name make exactly 20; when keep is 3 or less only the file
        // name is shown.
        int keep = m_nMaxDisplayLength - name.GetLength() - 4;
        if (keep > 3)
            strName = strName.Left(keep) + ".../" + name;
        else
            strName = name;
    }
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    // The item's menu text is saved on the first call and reused as the placeholder whenever the
    // list is empty.
    if (m_strOriginal.IsEmpty() && pMenu != NULL)
        pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_arrNames[0].IsEmpty())
    {
        // No recent files: the placeholder item, disabled, without the
        // entries shown before.
        if (pMenu != NULL)
            for (int i = 1; i < m_nSize; ++i)
                pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pMenu == NULL)
        return;
    // Every recent-file item is removed by command ID before the list is rebuilt, so repeated
    // updates do not pile up entries.
    for (int i = 0; i < m_nSize; ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    // Items go in at the handler's position with consecutive IDs; the loop stops at the first
    // empty slot.
    for (int i = 0; i < m_nSize; ++i)
    {
        CString name;
        if (!GetDisplayName(name, i, NULL, 0))
            break;
        // A '&' of the path is shown as itself.
        CString escaped;
        for (int c = 0; c < name.GetLength(); ++c)
        {
            // "a&b" becomes "a&&b".
            if (name[c] == '&')
                escaped += '&';
            escaped += name[c];
        }
        CString text;
        // Mnemonic digits count from m_nStart + 1 modulo 10: with m_nStart 0, entries 1 to 9 get
        // the digits 1 to 9 and a tenth gets 0.
        text.Format("&%d %s", static_cast<int>((static_cast<UINT>(i) + 1 + m_nStart) % 10),
                    static_cast<LPCTSTR>(escaped));
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, text);
    }
    // m_nIndex ends on the last inserted item and m_nIndexMax matches the grown menu.
    pCmdUI->m_nIndex--;
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}

// Entry names come from m_strEntryFormat with 1-based numbers, and survivors are packed to the
// front: File1=a, File2 empty, File3=a, File4=b gives [a,b,empty,empty]. Without an app nothing is
// read.
void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return;
    // Empty entries and second mentions of a file (written by hand or by an
    // older version) are dropped; the list is kept newest first.
    int kept = 0;
    for (int i = 0; i < m_nSize; ++i)
    {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        CString name = pApp->GetProfileString(m_strSectionName, entry, "");
        bool known = name.IsEmpty();
        for (int j = 0; j < kept && !known; ++j)
            known = AfxComparePath(m_arrNames[j], name) == 0;
        if (!known)
            m_arrNames[kept++] = name;
    }
    for (int i = kept; i < m_nSize; ++i)
        m_arrNames[i].Empty();
}

// Every slot is written under the same 1-based names; an empty slot deletes its value, so an entry
// that dropped off does not linger.
void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return;
    for (int i = 0; i < m_nSize; ++i)
    {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        if (m_arrNames[i].IsEmpty())
            pApp->WriteProfileString(m_strSectionName, entry, NULL);
        else
            pApp->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
    }
}

// ---------------------------------------------------------------------------
// CWinApp

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    // A NULL name leaves m_pszAppName unset for AfxWinInit to fill from the title string or the
    // executable name.
    if (lpszAppName != NULL)
    {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // The app owns its templates and the recent-file list and deletes them; g_pApp is cleared only
    // when no later app has replaced it.
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != NULL)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    m_templateList.RemoveAll();
    delete m_pRecentFileList;
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // The recent-file list is saved on the way out; the exit code is whatever Run stored.
    if (m_pRecentFileList != NULL)
        m_pRecentFileList->WriteList();
    return m_nExitCode;
}

int CWinApp::Run()
{
    // Without a created main window there is no loop to run, so the program goes straight to
    // ExitInstance.
    if (m_pMainWnd == NULL || m_pMainWnd->m_hWnd == NULL)
        return ExitInstance();
    // The idle work (tool and status bars) also runs now and then, so that
    // key indicators follow the keyboard.
    QTimer idleTimer;
    // The timer lives for the loop's duration and runs OnIdle every 500 ms, in addition to the
    // update scheduled just before the loop starts.
    QObject::connect(&idleTimer, &QTimer::timeout, [this] { OnIdle(0); });
    idleTimer.start(500);
    AfxScheduleIdleUpdate();
    m_bRunning = TRUE;
    // The value QApplication::exec returns becomes the exit code ExitInstance returns; m_bRunning
    // is TRUE only while the loop runs.
    m_nExitCode = QApplication::exec();
    m_bRunning = FALSE;
    idleTimer.stop();
    return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG)
{
    // Schedules another update pass and returns FALSE, asking for no further idle calls.
    AfxScheduleIdleUpdate();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // Any previous list is dropped and 0 turns the list off. At most 16 entries fit the
    // ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE16 command range, stored as File1, File2 and so on in
    // the "Recent File List" section.
    delete m_pRecentFileList;
    m_pRecentFileList = NULL;
    if (nMaxMRU == 0)
        return;
    m_pRecentFileList =
        new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(std::min(nMaxMRU, 16u)));
    m_pRecentFileList->ReadList();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // argv[0] is skipped; a leading '-' or '/' marks a flag and is stripped, and the final
    // argument is marked as last.
    for (int i = 1; i < __argc; ++i)
    {
        const char* param = __argv[i];
        bool flag = param[0] == '-' || param[0] == '/';
        rCmdInfo.ParseParam(flag ? param + 1 : param, flag, i + 1 == __argc);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    // FileNew succeeds only if it left a main window and FileOpen only if the file opened; every
    // other command, printing included, returns TRUE with nothing done here.
    switch (rCmdInfo.m_nShellCommand)
    {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return m_pMainWnd != NULL;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != NULL;
    default:
        return TRUE;
    }
}

// ---- Profile

CString CWinApp::GetProfileKeyPath() const
{
    // With registry key "Vendor" and profile "Editor" the path is Software\Vendor\Editor, and
    // without a key it is Software\Editor; the profile name is used before the app name.
    CString path = "Software\\";
    if (!m_strRegistryKey.IsEmpty())
        path += m_strRegistryKey + "\\";
    path += m_pszProfileName != nullptr ? m_pszProfileName : m_pszAppName != nullptr ? m_pszAppName : "";
    return path;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    // The default comes back when the key cannot be opened, the value is missing, or its type is
    // not REG_SZ.
    CString result = lpszDefault;
    HKEY hKey = nullptr;
    CString keyPath = GetProfileKeyPath() + "\\" + lpszSection;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return result;
    DWORD type = 0;
    DWORD size = 0;
    // The first query only learns the size; the buffer gets one extra zero byte so the text ends
    // even if it was stored without a terminator.
    if (RegQueryValueEx(hKey, lpszEntry, NULL, &type, NULL, &size) == ERROR_SUCCESS && type == REG_SZ)
    {
        std::string buffer(size + 1, '\0');
        if (RegQueryValueEx(hKey, lpszEntry, NULL, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) ==
            ERROR_SUCCESS)
            result = buffer.c_str();
    }
    RegCloseKey(hKey);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    HKEY hKey = nullptr;
    CString keyPath = GetProfileKeyPath() + "\\" + lpszSection;
    // The key path is created when missing, so a first write makes its section; a string is stored
    // with its terminating zero counted in the size.
    if (RegCreateKeyEx(HKEY_CURRENT_USER, keyPath, 0, NULL, 0, KEY_WRITE | KEY_READ, NULL, &hKey, NULL) !=
        ERROR_SUCCESS)
        return FALSE;
    LONG result = ERROR_SUCCESS;
    if (lpszEntry == NULL)
        result = ERROR_SUCCESS; // a whole section is never removed here
    else if (lpszValue == NULL)
    {
        // A NULL value deletes the entry, and deleting one that does not exist counts as success.
        result = RegDeleteValue(hKey, lpszEntry);
        if (result == ERROR_FILE_NOT_FOUND)
            result = ERROR_SUCCESS;
    }
    else
        result = RegSetValueEx(hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                               static_cast<DWORD>(strlen(lpszValue) + 1));
    RegCloseKey(hKey);
    return result == ERROR_SUCCESS;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    HKEY hKey = nullptr;
    CString keyPath = GetProfileKeyPath() + "\\" + lpszSection;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return static_cast<UINT>(nDefault);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // Only a REG_DWORD value counts; a missing key or value, or any other type, yields nDefault
    // cast to UINT.
    UINT result = static_cast<UINT>(nDefault);
    if (RegQueryValueEx(hKey, lpszEntry, NULL, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
        result = value;
    RegCloseKey(hKey);
    return result;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    HKEY hKey = nullptr;
    CString keyPath = GetProfileKeyPath() + "\\" + lpszSection;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, keyPath, 0, NULL, 0, KEY_WRITE | KEY_READ, NULL, &hKey, NULL) !=
        ERROR_SUCCESS)
        return FALSE;
    // The int is stored as its 32-bit pattern, so -1 reads back through GetProfileInt as
    // 4294967295.
    DWORD value = static_cast<DWORD>(nValue);
    LONG result =
        RegSetValueEx(hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(hKey);
    return result == ERROR_SUCCESS;
}

// ---- Documents

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // NULL and a template already listed are skipped, so the destructor deletes each template
    // once.
    if (pTemplate != NULL && m_templateList.Find(pTemplate) == NULL)
        m_templateList.AddTail(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

// Asks every template how well it matches the file and keeps the first one with the highest
// confidence, since only a strictly better match replaces it; a template reporting the file
// already open ends the search.
CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (lpszFileName == NULL || *lpszFileName == '\0')
        return NULL;
    CDocTemplate* pBestTemplate = NULL;
    CDocument* pOpenDocument = NULL;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pMatch = NULL;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pMatch);
        if (match > bestMatch)
        {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
        if (match == CDocTemplate::yesAlreadyOpen)
        {
            pOpenDocument = pMatch;
            break;
        }
    }
    if (pOpenDocument != NULL)
    {
        // The open document's window comes to the front instead.
        POSITION viewPos = pOpenDocument->GetFirstViewPosition();
        // The first view's frame is brought forward: an MDI child is activated within its parent,
        // and any other frame through ActivateFrame. A document with no views is just returned.
        if (viewPos != NULL)
        {
            CView* pView = pOpenDocument->GetNextView(viewPos);
            if (CFrameWnd* pFrame = pView->GetParentFrame())
            {
                if (auto* pChild = dynamic_cast<CMDIChildWnd*>(pFrame))
                    pChild->MDIActivate();
                else
                    pFrame->ActivateFrame();
            }
        }
        return pOpenDocument;
    }
    // No template rose above noAttempt, which includes having no templates, so the user is told
    // and NULL returned.
    if (pBestTemplate == NULL)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return NULL;
    }
    return pBestTemplate->OpenDocumentFile(lpszFileName);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList != NULL)
        m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::SaveAllModified()
{
    POSITION pos = GetFirstDocTemplatePosition();
    // The first template that returns FALSE stops the walk, and the remaining templates are not
    // asked.
    while (pos != NULL)
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

// Counts by walking each template's documents on every call.
int CWinApp::GetOpenDocumentCount()
{
    int count = 0;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        POSITION docPos = pTemplate->GetFirstDocPosition();
        while (docPos != NULL)
        {
            pTemplate->GetNextDoc(docPos);
            ++count;
        }
    }
    return count;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate)
{
    // "Name (*.ext)|*.ext|" of each template, then all files.
    CString filter;
    CString defaultExtension;
    // Filter name "Text Files (*.txt)" and extension ".txt" add "Text Files (*.txt)|*.txt|", and
    // the first such template sets the default extension to "txt"; a template lacking either
    // string is left out.
    auto addTemplate = [&](CDocTemplate* pDocTemplate)
    {
        CString name, ext;
        if (pDocTemplate->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
        {
            filter += name + "|*" + ext + "|";
            if (defaultExtension.IsEmpty())
                defaultExtension = ext.Mid(ext[0] == '.' ? 1 : 0);
        }
    };
    if (pTemplate != NULL)
        addTemplate(pTemplate);
    else
    {
        POSITION pos = GetFirstDocTemplatePosition();
        while (pos != NULL)
            addTemplate(GetNextDocTemplate(pos));
    }
    CString all;
    all.LoadString(AFX_IDS_ALLFILTER);
    // The all-files entry comes last and the filter ends with a double bar.
    filter += all + "|*.*||";

    // The read-only check box is always hidden; an empty extension or file name is passed as NULL.
    CFileDialog dialog(bOpenFileDialog,
                       defaultExtension.IsEmpty() ? NULL : static_cast<LPCTSTR>(defaultExtension),
                       fileName.IsEmpty() ? NULL : static_cast<LPCTSTR>(fileName), lFlags | OFN_HIDEREADONLY,
                       filter, m_pMainWnd);
    CString title;
    // The title is replaced only when the string ID is non-zero and the string loads.
    if (nIDSTitle != 0 && title.LoadString(nIDSTitle))
        dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

QPrinter* CWinApp::GetPrinter()
{
    // Made on first use at high resolution, after the Qt application is made sure to exist; the
    // app owns it.
    if (!m_pPrinter)
    {
        ui_detail::EnsureApplication();
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return m_pPrinter.get();
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Standard commands

void CWinApp::OnFileNew()
{
    POSITION pos = GetFirstDocTemplatePosition();
    if (pos == NULL)
        return;
    // File New always uses the first registered template and does nothing when there is none.
    GetNextDocTemplate(pos)->OpenDocumentFile(NULL);
}

void CWinApp::OnFileOpen()
{
    CString fileName;
    if (!DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, NULL))
        return;
    OpenDocumentFile(fileName);
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE);
    dialog.DoModal();
}

void CWinApp::OnAppExit()
{
    // Exit sends WM_CLOSE, so the main window's usual close handling runs; without a main window
    // nothing happens.
    if (m_pMainWnd != NULL && m_pMainWnd->m_hWnd != NULL)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// FALSE leaves the command unhandled when there is no list or the ID points past its size or at an
// empty slot; ID_FILE_MRU_FILE3 maps to index 2. A file that fails to open is removed from the
// list.
BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (m_pRecentFileList == NULL)
        return FALSE;
    int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty())
        return FALSE;
    CString path = (*m_pRecentFileList)[index];
    if (OpenDocumentFile(path) == NULL)
        m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    // With no recent-file list the first recent-file item is just greyed.
    if (m_pRecentFileList == NULL)
    {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

void CWinApp::OnHelp()
{
    if (m_pMainWnd != NULL)
        m_pMainWnd->WinHelp(0, HELP_CONTENTS);
}

// ---------------------------------------------------------------------------
// AfxWinMain

namespace
{
bool IsOffscreenPlatform()
{
    // Qt's offscreen and minimal platforms have no desktop to show dialogs on.
    QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

BOOL AfxWinInit(int argc, char** argv)
{
    __argc = argc;
    __argv = argv;
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return FALSE;
    ui_detail::EnsureApplication();
    // Titled top-level windows of a program can be found by other programs.
    ipc::EnableWindowSharing();

    // The arguments after the program name are joined with single spaces, and m_lpCmdLine points
    // into that string's buffer.
    pApp->m_strCmdLine.Empty();
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            pApp->m_strCmdLine += ' ';
        pApp->m_strCmdLine += argv[i];
    }
    pApp->m_lpCmdLine = pApp->m_strCmdLine.GetBuffer(pApp->m_strCmdLine.GetLength());
    pApp->m_strExeName = FileNameOf(argc > 0 ? argv[0] : "");
    pApp->m_pszExeName = pApp->m_strExeName;
    // An app name given to the constructor wins, then the AFX_IDS_APP_TITLE string, then the
    // executable's file name; the profile name then defaults to the app name.
    if (pApp->m_pszAppName == nullptr)
    {
        if (LPCTSTR title = AfxFindStringResource(AFX_IDS_APP_TITLE))
            pApp->m_strAppName = title;
        else
            pApp->m_strAppName = pApp->m_strExeName;
        pApp->m_pszAppName = pApp->m_strAppName;
    }
    if (pApp->m_pszProfileName == nullptr)
    {
        pApp->m_strProfileName = pApp->m_pszAppName;
        pApp->m_pszProfileName = pApp->m_strProfileName;
    }
    QCoreApplication::setApplicationName(ui_detail::ToQt(pApp->m_pszAppName));
    win::SetMessageBoxCaption(pApp->m_pszAppName);
    // On a desktop, messages are dialogs; without one they go to stderr.
    if (!IsOffscreenPlatform())
        ui::InstallGuiPrompter();
    return TRUE;
}

int AfxWinMain(int argc, char** argv)
{
    // AfxWinInit fails only when no CWinApp exists, and the program then ends with 1.
    if (!AfxWinInit(argc, argv))
        return 1;
    CWinApp* pApp = AfxGetApp();
    int nReturnCode = 0;
    try
    {
        // When InitInstance refuses, any main window it made is destroyed and the value
        // ExitInstance returns becomes the exit code.
        if (!pApp->InitInstance())
        {
            if (pApp->m_pMainWnd != NULL && pApp->m_pMainWnd->m_hWnd != NULL)
                pApp->m_pMainWnd->DestroyWindow();
            return pApp->ExitInstance();
        }
        AfxSetMainWnd(pApp->m_pMainWnd);
        nReturnCode = pApp->Run();
    }
    catch (CException* e)
    {
        // A CException thrown by InitInstance or Run is reported and deleted, the main window is
        // destroyed, and the program ends with 1 after ExitInstance.
        e->ReportError(MB_ICONSTOP);
        e->Delete();
        if (pApp->m_pMainWnd != NULL && pApp->m_pMainWnd->m_hWnd != NULL)
            pApp->m_pMainWnd->DestroyWindow();
        pApp->ExitInstance();
        return 1;
    }
    return nReturnCode;
}
