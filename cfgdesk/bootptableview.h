// The BOOTP table's list: one row per client entry in file order, a state
// image telling the plug-in's entries (1) from the user's (2), and the
// commands that add, edit and delete the user's entries.
#pragma once

#include "cfgdesk/bootptabledoc.h"
#include "cfgdesk/listviewex.h"

// The host's full-row list drawn from the items' own column texts, with the
// column widths as the user left them.
class CBootPTableListViewEx : public cfgdesk::CListViewEx
{
    DECLARE_DYNCREATE(CBootPTableListViewEx)
public:
    CBootPTableListViewEx();
    ~CBootPTableListViewEx() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};

class CBOOTPTableView : public CBootPTableListViewEx
{
    DECLARE_DYNCREATE(CBOOTPTableView)
public:
    CBOOTPTableView();
    ~CBOOTPTableView() override;

    CBOOTPTableDoc* GetDocument() const { return static_cast<CBOOTPTableDoc*>(m_pDocument); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    // The six columns and the state images.
    void SetupColumns();
    // One row per current entry, in order.
    void FillList(int nCount);
    // The details dialog on the row's entry, when it is the user's.
    void EditEntry(int nRow);
    // Asks, then deletes the row's entry, when it is the user's.
    void DeleteEntry(int nRow);
    // Whether the row's entry may be edited and deleted.
    BOOL CanEditRow(int nRow) const;

protected:
    void SetRowTexts(int nRow, const CBootpClientEntry& entry);

    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnDelete();
    afx_msg void OnUpdateEditOrDelete(CCmdUI* pCmdUI);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    CImageList m_stateImages;
};
