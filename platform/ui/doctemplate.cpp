/*
 * Document templates create documents and their frames, and keep track of which open documents
 * belong to them. CDocTemplate holds the resource id, the runtime classes and the
 * newline-separated strings, and does the shared steps: it makes a document from its runtime
 * class, builds a frame through LoadFrame with a create context naming the view class, and matches
 * a path to an open or native document. The subclasses differ in storage. CSingleDocTemplate keeps
 * one pointer and reuses that document on each open. CMultiDocTemplate keeps a list, a counter for
 * new titles, and a menu and accelerator table shared by its MDI child frames. Documents point
 * back through m_pDocTemplate, and each side clears that link when it goes away.
 */
#include "platform/ui/doctemplate.h"

#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <string>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    // Because this runs inside the base constructor, it always calls CDocTemplate::LoadTemplate
    // and never an override, so CMultiDocTemplate calls its own version again in its constructor.
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    // Strings load only while they are empty, so a second call keeps them. A missing resource
    // leaves them empty: windowTitle then comes back empty and any later part returns FALSE.
    if (m_strDocStrings.IsEmpty())
    {
        if (LPCTSTR text = AfxFindStringResource(m_nIDResource))
            m_strDocStrings = text;
    }
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    CString rest = m_strDocStrings;
    // Each step skips one '\n'-separated part. Example: with "Notes\nNote\n\nNote files\n.nte" and
    // docName (1), one skip leaves "Note\n\nNote files\n.nte", and "Note", the text before the
    // next newline, is returned. Asking past the last newline returns FALSE with rString empty. An
    // empty part, such as fileNewName here, returns TRUE with an empty string.
    for (int i = 0; i < static_cast<int>(index); ++i)
    {
        int newline = rest.Find('\n');
        if (newline < 0)
            return FALSE;
        rest = rest.Mid(newline + 1);
    }
    int newline = rest.Find('\n');
    rString = newline >= 0 ? rest.Left(newline) : rest;
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    // Only the back-link is set here; the subclasses add the document to their own storage after
    // calling this.
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // The link is cleared only while it still points here, so a document now owned by another
    // template keeps that link.
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = NULL;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // GetNextDoc moves pos past pDoc before OnCloseDocument runs, which may delete the document
    // and take it out of this template's storage.
    POSITION pos = GetFirstDocPosition();
    while (pos != NULL)
    {
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
    }
}

BOOL CDocTemplate::SaveAllModified()
{
    // Stops at the first document whose prompt is cancelled or whose save fails and returns FALSE;
    // documents after it are not asked.
    POSITION pos = GetFirstDocPosition();
    while (pos != NULL)
    {
        CDocument* pDoc = GetNextDoc(pos);
        if (!pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == NULL)
        return NULL;
    // The runtime class must produce a CDocument. Any other object is deleted and NULL is
    // returned, so only a real document gets linked to this template.
    CObject* pObject = m_pDocClass->CreateObject();
    auto* pDocument = dynamic_cast<CDocument*>(pObject);
    if (pDocument == NULL)
    {
        delete pObject;
        return NULL;
    }
    AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == NULL)
        return NULL;
    CObject* pObject = m_pFrameClass->CreateObject();
    auto* pFrame = dynamic_cast<CFrameWnd*>(pObject);
    if (pFrame == NULL)
    {
        delete pObject;
        return NULL;
    }
    // MDI child frames get the template's shared menu. The accelerator table is copied only when
    // the template has one; otherwise the child keeps its own.
    if (auto* pChild = dynamic_cast<CMDIChildWnd*>(pFrame))
    {
        pChild->m_hMenuShared = m_hMenuShared;
        if (m_hAccelTable != nullptr)
            pChild->m_hAccelTable = m_hAccelTable;
    }
    // New frames are parented to the application's main window; with no application object or no
    // main window yet, the parent is NULL.
    CWnd* pParent = AfxGetApp() != NULL ? AfxGetApp()->m_pMainWnd : NULL;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, pParent, &context))
    {
        // A frame whose window never existed is deleted here.
        if (pFrame->m_hWnd == NULL)
            delete pFrame;
        return NULL;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    // Open documents are checked first. A document whose full path equals the full form of
    // lpszPathName is returned in rpDocMatch with yesAlreadyOpen. Documents that have no path are
    // skipped.
    rpDocMatch = NULL;
    CString full = AfxFullPath(lpszPathName);
    POSITION pos = GetFirstDocPosition();
    while (pos != NULL)
    {
        CDocument* pDoc = GetNextDoc(pos);
        if (!pDoc->GetPathName().IsEmpty() && AfxComparePath(pDoc->GetPathName(), full) == 0)
        {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    // Otherwise the filter extension decides, compared case-insensitively against the end of the
    // path. With ".nte", "notes/A.NTE" gives yesAttemptNative and "A.txt" gives yesAttemptForeign.
    // A missing or empty extension always gives yesAttemptForeign.
    if (GetDocString(ext, filterExt) && !ext.IsEmpty())
    {
        CString name = lpszPathName;
        if (name.GetLength() >= ext.GetLength() && name.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

// ---------------------------------------------------------------------------
// CSingleDocTemplate

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The document is unlinked so its destructor does not call RemoveDocument on a template that
    // no longer exists.
    if (m_pOnlyDoc != NULL)
        m_pOnlyDoc->m_pDocTemplate = NULL;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // Positions here are only markers: the non-NULL value 1 means the one document is next.
    // GetNextDoc returns it and sets the position to NULL, so a loop visits it exactly once.
    return m_pOnlyDoc != NULL ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(1)) : NULL;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* pDoc = rPos != NULL ? m_pOnlyDoc : NULL;
    rPos = NULL;
    return pDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    // Any earlier pointer is replaced; this template tracks a single document.
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = NULL;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    // SDI titles get no number: the document-name part as it stands, or the untitled string when
    // that part is missing or empty.
    if (!GetDocString(title, docName) || title.IsEmpty())
        title.LoadString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = m_pOnlyDoc;
    CFrameWnd* pFrame = NULL;
    bool created = false;
    if (pDocument != NULL)
    {
        // The one document is reused: it is asked to save first.
        if (!pDocument->SaveModified())
            return NULL;
        // A reused document stays in its existing frame, which is found as the parent frame of its
        // first view.
        POSITION pos = pDocument->GetFirstViewPosition();
        if (pos != NULL)
            pFrame = pDocument->GetNextView(pos)->GetParentFrame();
    }
    else
    {
        pDocument = CreateNewDocument();
        if (pDocument == NULL)
        {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return NULL;
        }
        created = true;
        // Auto-delete is off while the frame is built. Otherwise a view created and then removed
        // during a failed LoadFrame could close and delete the document through OnChangedViewList,
        // and the delete below would free it a second time. The flag is restored right after.
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, NULL);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (pFrame == NULL)
        {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            delete pDocument;
            return NULL;
        }
    }

    if (lpszPathName == NULL)
    {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument())
        {
            // On failure, only a frame made by this call is destroyed; a reused document keeps its
            // frame.
            if (created)
                pFrame->DestroyWindow();
            return NULL;
        }
    }
    else
    {
        if (!pDocument->OnOpenDocument(lpszPathName))
        {
            // A reused document whose load failed may have had its contents deleted by
            // OnOpenDocument, so its views are refreshed instead.
            if (created)
                pFrame->DestroyWindow();
            else
                pDocument->UpdateAllViews(NULL);
            return NULL;
        }
        // SetPathName also sets the title to the file name and adds the file to the recent-file
        // list.
        pDocument->SetPathName(lpszPathName);
    }
    CWinApp* pApp = AfxGetApp();
    // The first frame made while the application has no main window becomes the main window.
    if (created && pApp != NULL && pApp->m_pMainWnd == NULL)
        pApp->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---------------------------------------------------------------------------
// CMultiDocTemplate

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    // This call is qualified because the base constructor ran only the base LoadTemplate. The menu
    // and accelerators load here, once the object is a CMultiDocTemplate.
    CMultiDocTemplate::LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Remaining documents are unlinked so their destructors do not call back into this template.
    // The shared menu is then destroyed, since Detach in LoadTemplate left the template holding
    // it.
    POSITION pos = m_docList.GetHeadPosition();
    while (pos != NULL)
        static_cast<CDocument*>(m_docList.GetNext(pos))->m_pDocTemplate = NULL;
    if (m_hMenuShared != nullptr)
    {
        CMenu menu;
        menu.Attach(m_hMenuShared);
        menu.DestroyMenu();
        m_hMenuShared = nullptr;
    }
}

void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    // The menu is loaded only when none is loaded yet and a menu resource with the template's id
    // exists. Detach keeps the temporary CMenu from destroying the handle. Accelerators use the
    // same id and stay NULL when there are none.
    if (m_hMenuShared == nullptr && AfxFindMenuResource(MAKEINTRESOURCE(m_nIDResource)) != nullptr)
    {
        CMenu menu;
        if (menu.LoadMenu(m_nIDResource))
            m_hMenuShared = menu.Detach();
    }
    if (m_hAccelTable == nullptr)
        m_hAccelTable = ::LoadAccelerators(NULL, MAKEINTRESOURCE(m_nIDResource));
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    // Returns the document at rPos and moves rPos to the next node, which is NULL after the tail.
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    // A document already in the list is not added again, so adding it twice leaves one entry.
    if (m_docList.Find(pDoc) == NULL)
        m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = m_docList.Find(pDoc); pos != NULL)
        m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    // Each new document gets the next number after the name part: with docName "Note" the first is
    // "Note1" and the next is "Note2". The counter advances only on this branch; the untitled
    // string gets no number.
    if (GetDocString(title, docName) && !title.IsEmpty())
        title += CString(std::to_string(++m_nUntitledCount).c_str());
    else
        title.LoadString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    // Each call creates a new document and frame; nothing here checks whether the path is already
    // open.
    CDocument* pDocument = CreateNewDocument();
    if (pDocument == NULL)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return NULL;
    }
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE; // a failed frame must not delete it
    CFrameWnd* pFrame = CreateNewFrame(pDocument, NULL);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == NULL)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete pDocument;
        return NULL;
    }

    if (lpszPathName == NULL)
    {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument())
        {
            pFrame->DestroyWindow();
            return NULL;
        }
    }
    else
    {
        if (!pDocument->OnOpenDocument(lpszPathName))
        {
            // Destroying the frame removes the view and so the document.
            pFrame->DestroyWindow();
            return NULL;
        }
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
