// CDocument: the data of one open file and the list of views that show it.
//
// A document is created by its template (dynamic creation), opened from a
// file or made new, shown by one or more views in frames, saved and closed.
// Opening and saving go through Serialize with an archive unless a class
// overrides OnOpenDocument / OnSaveDocument. Saving writes a temporary file
// beside the target and renames it over it, created owner-only.
#pragma once

#include "platform/ui/commandids.h"
#include "platform/ui/wnd.h"

class CDocTemplate;
class CView;
class CFrameWnd;

class AFX_EXT_CLASS CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The full path; with bAddToMRU it joins the recent-file list. The title
    // becomes the file's name.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    // ---- Views
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Calls OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = NULL);

    // ---- Operations the framework calls
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys every frame that shows the document, then the document.
    virtual void OnCloseDocument();
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    // Asks to save a modified document: Yes saves, No discards, Cancel
    // (FALSE) keeps it open.
    virtual BOOL SaveModified();
    // Closing the frame: TRUE when it may go (asks SaveModified when it is
    // the document's last frame).
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    virtual void OnChangedViewList();
    // Numbers the frames of the document (":1", ":2"...) when it has
    // several, and updates their titles.
    virtual void UpdateFrameCounts();
    // Saves to lpszPathName, or asks for a name when it is NULL (Save As).
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    virtual void Serialize(CArchive& ar);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()

    friend class CDocTemplate;
};
