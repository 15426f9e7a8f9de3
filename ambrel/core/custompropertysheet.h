// The property sheet and page of the protocol editors, on the editors' page
// kit.
//
// CCustomPropertySheet has no Apply button, never closes on Enter or Escape,
// opens on the page the caller remembers and, after OK, commits every page
// at once (ApplyChanges) and writes the active page's index back.
// CCustomPropertyPage knows its sheet, can be hidden before the sheet shows,
// and validates an edit field the moment it loses the focus.
//
//     CCustomPropertySheet sheet(IDS_IP_CAPTION, this);
//     sheet.m_pStartPage = &m_nLastIPPage;
//     CGeneralIPPage general(...);
//     CIPInterfacesPage interfaces(...);
//     interfaces.m_bShow = document.IsIPSupported();
//     sheet.AddPage(&general);
//     sheet.AddPage(&interfaces);
//     if (sheet.DoModal() == IDOK)
//         ... copy the edited models back ...
#pragma once

#include "ambrel/core/pagekit.h"

class CCustomPropertySheet;

class CCustomPropertyPage : public CEditorPage
{
    DECLARE_DYNAMIC(CCustomPropertyPage)

public:
    CCustomPropertyPage();
    explicit CCustomPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CCustomPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CCustomPropertyPage() override = default;

    // Replaces the excluded controls by a copy of the ids; returns their
    // number.
    int SetExcludedControls(const CDWordArray& ids);
    // The validation entry of a derived page's kill-focus handlers: runs the
    // page's data exchange unless the focus went to the sheet's buttons or
    // tabs or to an excluded control. TRUE when it ran and succeeded.
    BOOL CheckOnKillFocus(CWnd* pControl);

    // Removes the hidden pages from the sheet, then initialises the dialog.
    BOOL OnInitDialog() override;

    // FALSE removes the page from its sheet before the sheet is first shown.
    BOOL m_bShow = TRUE;
    // The sheet the page was added to (CCustomPropertySheet::AddPage).
    CCustomPropertySheet* m_pCustomSheet = NULL;
    // Controls that may take the focus without the control that lost it
    // being validated.
    CDWordArray m_ExcludedControls;

private:
    void RemoveHiddenPages();
};

class CCustomPropertySheet : public CEditorSheet
{
    DECLARE_DYNAMIC(CCustomPropertySheet)

public:
    explicit CCustomPropertySheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CCustomPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CCustomPropertySheet() override = default;

    // Tells the page its sheet, then adds it.
    void AddPage(CPropertyPage* pPage);
    // Opens on the remembered page; after OK every page's ApplyChanges runs
    // in tab order and the active index is written back.
    INT_PTR DoModal() override;

    // The control that had the focus when Help was pressed; the help
    // handler gives the focus back to it.
    CWnd* m_pFocusRestore = NULL;
    // The caller's remembered page index: read at the start of DoModal,
    // written after OK, then cleared. NULL: the sheet opens on page 0.
    int* m_pStartPage = NULL;

protected:
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
