// Views: the windows that show a document inside a frame.
//
// CView draws itself (OnDraw) and prints (OnFilePrint runs the printing
// loop: OnPreparePrinting, OnBeginPrinting, per page OnPrepareDC and
// OnPrint, OnEndPrinting). The control views are a control that is also a
// view: CEditView (a multi-line edit), CListView and CTreeView (the list and
// tree controls) and CFormView (a dialog template).
#pragma once

#include "platform/ui/frame.h"

#include <memory>

class CDC;
class CPrintInfo;
class CEdit;
class CListCtrl;
class CTreeCtrl;

class AFX_EXT_CLASS CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    // ---- Updates
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

    // ---- Drawing and printing
    virtual void OnDraw(CDC* pDC);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = NULL);
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    // Shows the print dialog (not in preview); FALSE when it was cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    // The printing loop on the printer the user chose; TRUE when every page
    // was printed.
    BOOL PrintDocument(CPrintInfo* pInfo);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()

    friend class CDocument;
    friend class CFrameWnd;
};

// A view that is a control of the given window class.
class AFX_EXT_CLASS CCtrlView : public CView
{
    DECLARE_DYNCREATE(CCtrlView)
public:
    CCtrlView(LPCTSTR lpszClass = NULL, DWORD dwStyle = 0);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;

    CString m_strClass;
    DWORD m_dwDefaultStyle;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// A plain-text editor view over a multi-line edit control.
class AFX_EXT_CLASS CEditView : public CCtrlView
{
    DECLARE_DYNCREATE(CEditView)
public:
    CEditView();
    ~CEditView() override;

    CEdit& GetEditCtrl() const;
    // The text as it stands (CR LF line ends).
    void GetWindowText(CString& rString) const;
    void SetWindowText(LPCTSTR lpszString);
    // Reads (loading) or writes (storing) the whole text as the file's bytes.
    void SerializeRaw(CArchive& ar);

protected:
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditUndo();
    afx_msg void OnEditSelectAll();
    afx_msg void OnEditClear();
    afx_msg void OnUpdateNeedSel(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNeedText(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnEditChange();

    DECLARE_MESSAGE_MAP()

private:
    mutable std::unique_ptr<CEdit> m_pEdit;
};

// A view over a list control (report, icon or list style).
class AFX_EXT_CLASS CListView : public CCtrlView
{
    DECLARE_DYNCREATE(CListView)
public:
    CListView();
    ~CListView() override;
    CListCtrl& GetListCtrl() const;

private:
    mutable std::unique_ptr<CListCtrl> m_pList;
};

// A view over a tree control.
class AFX_EXT_CLASS CTreeView : public CCtrlView
{
    DECLARE_DYNCREATE(CTreeView)
public:
    CTreeView();
    ~CTreeView() override;
    CTreeCtrl& GetTreeCtrl() const;

private:
    mutable std::unique_ptr<CTreeCtrl> m_pTree;
};

// A view made from a dialog template: its controls, data exchange and
// notifications behave as in a dialog.
class AFX_EXT_CLASS CFormView : public CView
{
    DECLARE_DYNAMIC(CFormView)
public:
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    LPCTSTR m_lpszTemplateName;

protected:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCTSTR lpszTemplateName);
};
