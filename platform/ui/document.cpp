/*
 * A document holds its title, full path, modified flag and list of views, and drives opening,
 * saving and closing. Views join through AddView and leave through RemoveView. Each change either
 * renumbers the frame titles or, once the list is empty and m_bAutoDelete is set, closes and
 * deletes the document. Loading and storing both run Serialize over a CArchive on a CFile, and
 * failures are reported through ReportSaveLoadException. Closing destroys every frame that shows
 * the document, then clears the contents and deletes it. Save prompts come from SaveModified, and
 * commands the document does not handle pass on to its template.
 */
#include "platform/ui/document.h"

#include "platform/ui/doctemplate.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <string>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views still attached no longer have a document.
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CView* pView = GetNextView(pos);
        pView->m_pDocument = NULL;
    }
    // The list is emptied without destroying any view, then the template drops the document from
    // its storage.
    m_viewList.RemoveAll();
    if (m_pDocTemplate != NULL)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    // Every title change also refreshes the titles of the frames that show the document.
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = AfxFullPath(lpszPathName);
    SetTitle(AfxGetFileName(m_strPathName));
    if (bAddToMRU)
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
    }
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

// ---- Views

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView)
{
    // Null and already-listed views are ignored, so OnChangedViewList runs only on a real change.
    if (pView == NULL || m_viewList.Find(pView) != NULL)
        return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    // A view that is not in the list is left untouched.
    if (pos == NULL)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = NULL;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // The last view gone: the document goes too.
    if (m_viewList.IsEmpty() && m_bAutoDelete)
    {
        // Returns at once because, with auto-delete on, OnCloseDocument deletes this object, and
        // nothing may touch its members afterwards.
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> frames;
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CView* pView = GetNextView(pos);
        // Views without a window are skipped, and a frame holding several views is counted only
        // once.
        if (pView->m_hWnd == NULL)
            continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    int number = 1;
    for (CFrameWnd* pFrame : frames)
    {
        // Example: two frames get m_nWindow 1 and 2 in view-list order, while a single frame gets
        // -1, so its title carries no number.
        pFrame->m_nWindow = frames.size() > 1 ? number++ : -1;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
    AfxScheduleIdleUpdate();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CView* pView = GetNextView(pos);
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

// ---- Opening, saving, closing

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    // A new document starts with no path and unmodified; DeleteContents, empty here, is where
    // subclasses clear their data.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // Contents are cleared only after the file has opened, so a file that cannot be opened leaves
    // the document as it was.
    DeleteContents();
    SetModifiedFlag(TRUE); // dirty while loading
    try
    {
        CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(loadArchive);
        loadArchive.Close();
        file.Close();
    }
    catch (CException* e)
    {
        // Abort closes the file without raising further errors. The half-loaded contents are
        // deleted before the message is shown.
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    // Only a complete load clears the modified flag.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The old file stays until the new one is complete; documents may hold
    // secrets, so the file is the owner's only.
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName,
                   CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive |
                       CFile::modeAtomicReplace | CFile::modeOwnerOnly,
                   &error))
    {
        ReportSaveLoadException(lpszPathName, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try
    {
        CArchive saveArchive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(saveArchive);
        saveArchive.Close();
        file.Close();
    }
    catch (CException* e)
    {
        // A failed save leaves the modified flag unchanged, so the document still asks to be
        // saved.
        file.Abort();
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    // A CUserException leads to no message at all.
    if (e != NULL && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return; // already reported
    CString cause;
    if (e != NULL)
    {
        // The exception's own text, when there is any, becomes the last line of the message.
        TCHAR text[512] = "";
        if (e->GetErrorMessage(text, sizeof(text)) && text[0] != '\0')
            cause = text;
    }
    CString prompt;
    if (LPCTSTR format = AfxFindStringResource(nIDPDefault))
        prompt = format;
    else
        prompt = bSaving ? "Failed to save document." : "Failed to open document.";
    // Example: if opening "a.nte" fails with the cause "Access denied", the box shows "a.nte",
    // then the AFX_IDP_FAILED_TO_OPEN_DOC text (or the fixed fallback when that resource is
    // missing), then "Access denied".
    if (lpszPathName != NULL && *lpszPathName != '\0')
        prompt = CString(lpszPathName) + "\n" + prompt;
    if (!cause.IsEmpty())
        prompt += "\n" + cause;
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument()
{
    // Closing the frames removes the views; the document must not close
    // itself again meanwhile.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty())
    {
        // Each pass takes the current head view. Destroying its frame may remove several views at
        // once.
        auto* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL && pFrame->m_hWnd != NULL)
        {
            // PreCloseFrame, empty here, runs before each frame is destroyed.
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        }
        // A view whose frame is gone (or never had one) leaves the list.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    // The flag is restored before the check, so a document with auto-delete off is only emptied
    // and stays alive.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // The prompt names the path, or else the title, or else the untitled string.
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE))
    {
    case IDCANCEL:
        return FALSE;
    // Yes returns the result of the save, so a failed or cancelled save keeps the document open.
    case IDYES:
        return DoFileSave();
    case IDNO:
    // No, and any other answer, return TRUE, so the caller goes on without saving.
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        // If any view sits in a frame other than pFrameArg, that frame keeps the document alive
        // and no prompt is shown.
        if (pFrame != NULL && pFrame != pFrameArg)
            return TRUE; // another frame still shows the document
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoFileSave()
{
    // Without a path this becomes Save As.
    if (m_strPathName.IsEmpty())
        return DoSave(NULL);
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName;
    // An empty name means Save As. The dialog is seeded with the path, or else with the title plus
    // the template's extension when the title has no dot. Example: title "Note1" with ".nte" gives
    // "Note1.nte", while "a.txt" stays as it is. Having no application or cancelling the dialog
    // returns FALSE.
    if (newName.IsEmpty())
    {
        newName = m_strPathName;
        if (newName.IsEmpty())
        {
            newName = m_strTitle;
            CString ext;
            if (m_pDocTemplate != NULL && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) &&
                !ext.IsEmpty() && newName.Find('.') < 0)
                newName += ext;
        }
        CWinApp* pApp = AfxGetApp();
        if (pApp == NULL ||
            !pApp->DoPromptFileName(newName, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                    m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // With bReplace FALSE the file is written, but the document keeps its old path and title.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileClose()
{
    // Cancel at the save prompt keeps the document open.
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(NULL);
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands that the document's own map does not handle are offered to its template, if it has
    // one.
    return m_pDocTemplate != NULL && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
