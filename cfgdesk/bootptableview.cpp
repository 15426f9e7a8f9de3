/*
 * Shows the document's entries in a six-column report list and routes Add, Edit and Delete to the
 * details dialog and the document. Those commands can come from the command map, a right-click
 * menu, a double click or keys. OnUpdate rebuilds every row, and a row gets state image 2 when its
 * hardware address is in the document's user-entered list. CanEditRow is the single test that edit
 * and delete paths, menu greying and command enabling all pass through. CBootPTableListViewEx
 * owner-draws each row, reading every cell's text back from the list control.
 */
#include "cfgdesk/bootptableview.h"

#include "cfgdesk/bootpdetailsdlg.h"
#include "cfgdesk/bootpresource.h"
#include "cfgdesk/resource.h"
#include "controls/ownerdrawnrows.h"

#include <vector>

namespace
{
// Must match both kColumns and the texts array in SetRowTexts.
const int kColumnCount = 6;

struct Column
{
    UINT nTitle;
    int nWidth;
};
// Widths are in pixels, and the order matches SetRowTexts.
const Column kColumns[kColumnCount] = {
    {IDS_BOOTP_COLUMN_HARDWARE, 140}, {IDS_BOOTP_COLUMN_IP, 100},      {IDS_BOOTP_COLUMN_SUBNET, 100},
    {IDS_BOOTP_COLUMN_HOST, 170},     {IDS_BOOTP_COLUMN_REQUEST, 100}, {IDS_BOOTP_COLUMN_LOAD, 200},
};

// Report view, one row selected at a time, the selection shown always.
const DWORD kTableStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;

// State image of a row: 1 for the plug-in's entries, 2 for the user's.
UINT StateImage(BOOL bUserEntered)
{
    // The macro shifts the index into the item's state-image bits. Index 1 selects the first image
    // of the state list and 2 the second.
    return INDEXTOSTATEIMAGEMASK(bUserEntered ? 2 : 1);
}
} // namespace

// ---------------------------------------------------------------------------
// CBootPTableListViewEx

using cfgdesk::CListViewEx;
IMPLEMENT_DYNCREATE(CBootPTableListViewEx, CListViewEx)

CBootPTableListViewEx::CBootPTableListViewEx() = default;
CBootPTableListViewEx::~CBootPTableListViewEx() = default;

void CBootPTableListViewEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == NULL)
        return;
    CListCtrl& list = GetListCtrl();
    ownerdrawn_rows::RowLayout layout;
    layout.clientWidthHighlight = m_bClientWidthHighlight;
    layout.stateImageOffset = m_nStateImageOffset;
    // Falls back to 16 by 16, the size SetupColumns gives the state images.
    layout.imageSize = m_bUseImageSize ? CSize(m_nImageWidth, m_nImageHeight) : CSize(16, 16);
    ownerdrawn_rows::DrawRow(list, *lpDrawItemStruct, layout,
                             [&list](int nColumn, const LVITEM& item, ownerdrawn_rows::RowCell& cell)
                             {
                                 // Holds 256 chars including the terminator, so GetItem truncates
                                 // longer cell texts.
                                 char text[256] = "";
                                 LVITEM cellItem{};
                                 cellItem.mask = LVIF_TEXT;
                                 cellItem.iItem = item.iItem;
                                 cellItem.iSubItem = nColumn;
                                 cellItem.pszText = text;
                                 cellItem.cchTextMax = sizeof text;
                                 // A failed read is reported to DrawRow instead of drawing a stale
                                 // buffer.
                                 if (!list.GetItem(&cellItem))
                                     return FALSE;
                                 cell.text = text;
                                 return TRUE;
                             });
}

// ---------------------------------------------------------------------------
// CBOOTPTableView

IMPLEMENT_DYNCREATE(CBOOTPTableView, CBootPTableListViewEx)

BEGIN_MESSAGE_MAP(CBOOTPTableView, CBootPTableListViewEx)
ON_COMMAND(ID_BOOTP_ADD, OnAdd)
ON_COMMAND(ID_BOOTP_EDIT, OnEdit)
ON_COMMAND(ID_BOOTP_DELETE, OnDelete)
ON_UPDATE_COMMAND_UI(ID_BOOTP_EDIT, OnUpdateEditOrDelete)
ON_UPDATE_COMMAND_UI(ID_BOOTP_DELETE, OnUpdateEditOrDelete)
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CBOOTPTableView::CBOOTPTableView() = default;
CBOOTPTableView::~CBOOTPTableView() = default;

BOOL CBOOTPTableView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The style is added before the base call creates the window, so the list starts as a
    // single-selection report.
    cs.style |= kTableStyle;
    return CBootPTableListViewEx::PreCreateWindow(cs);
}

void CBOOTPTableView::OnInitialUpdate()
{
    // Columns must exist first, because the base OnInitialUpdate calls OnUpdate, which fills the
    // rows.
    SetupColumns();
    CBootPTableListViewEx::OnInitialUpdate();
}

void CBOOTPTableView::OnUpdate(CView*, LPARAM, CObject*)
{
    if (CBOOTPTableDoc* pDoc = GetDocument())
        FillList(pDoc->GetEntryCount());
}

void CBOOTPTableView::SetupColumns()
{
    CListCtrl& list = GetListCtrl();
    // Removes the columns of an earlier call; on an empty list DeleteColumn just fails.
    for (int i = 0; i < kColumnCount; ++i)
        list.DeleteColumn(0);
    m_stateImages.DeleteImageList();
    // Built with 16-pixel images, growth 1 and red as the mask. If Create fails, the rows show no
    // state image.
    if (m_stateImages.Create(IDB_BOOTP_STATE_IMAGES, 16, 1, RGB(0xFF, 0, 0)))
        list.SetImageList(&m_stateImages, LVSIL_STATE);
    for (int i = 0; i < kColumnCount; ++i)
    {
        CString strTitle;
        strTitle.LoadString(kColumns[i].nTitle);
        list.InsertColumn(i, strTitle, LVCFMT_LEFT, kColumns[i].nWidth);
    }
}

void CBOOTPTableView::SetRowTexts(int nRow, const CBootpClientEntry& entry)
{
    CListCtrl& list = GetListCtrl();
    const CString* texts[kColumnCount] = {&entry.m_strHardwareAddress, &entry.m_strIPAddress,
                                          &entry.m_strSubnetMask,      &entry.m_strHostName,
                                          &entry.m_strRequestFile,     &entry.m_strLoadFile};
    for (int i = 0; i < kColumnCount; ++i)
        list.SetItemText(nRow, i, *texts[i]);
}

void CBOOTPTableView::FillList(int nCount)
{
    CBOOTPTableDoc* pDoc = GetDocument();
    CListCtrl& list = GetListCtrl();
    // Cleared before the null check, so a view without a document shows an empty list.
    list.DeleteAllItems();
    if (pDoc == NULL)
        return;
    for (int i = 0; i < nCount; ++i)
    {
        const CBootpClientEntry& entry = *pDoc->GetEntry(i);
        // The row is inserted with empty text and only the state-image bits set. SetRowTexts then
        // writes all six columns, the first included.
        int nRow = list.InsertItem(LVIF_TEXT | LVIF_STATE, i, "",
                                   StateImage(pDoc->IsUserEntered(entry.m_strHardwareAddress)),
                                   LVIS_STATEIMAGEMASK, 0, 0);
        // A failed insert returns -1, and that row is skipped.
        if (nRow >= 0)
            SetRowTexts(nRow, entry);
    }
}

BOOL CBOOTPTableView::CanEditRow(int nRow) const
{
    CBOOTPTableDoc* pDoc = GetDocument();
    // The range check comes before GetEntry, so an out-of-range or -1 row never reaches the array.
    return pDoc != NULL && pDoc->IsEditAllowed() && nRow >= 0 && nRow < pDoc->GetEntryCount() &&
           pDoc->IsUserEntered(pDoc->GetEntry(nRow)->m_strHardwareAddress);
}

void CBOOTPTableView::OnAdd()
{
    CBOOTPTableDoc* pDoc = GetDocument();
    if (pDoc == NULL)
        return;
    CBootpDetailsDlg dialog(pDoc, NULL, -1, this);
    if (dialog.DoModal() != IDOK)
        return;
    auto* pEntry = new CBootpClientEntry;
    dialog.SaveTo(*pEntry);
    // AddEntry appends the entry and refills the list through UpdateAllViews, so the new row is
    // the last one.
    pDoc->AddEntry(pEntry);
    SetCurSel(GetListCtrl().GetItemCount() - 1);
}

void CBOOTPTableView::EditEntry(int nRow)
{
    if (!CanEditRow(nRow))
        return;
    CBOOTPTableDoc* pDoc = GetDocument();
    CBootpClientEntry* pOld = pDoc->GetEntry(nRow);
    CBootpDetailsDlg dialog(pDoc, pOld, nRow, this);
    if (dialog.DoModal() != IDOK)
        return;
    auto* pEntry = new CBootpClientEntry;
    dialog.SaveTo(*pEntry);
    // The config name is taken from the replaced entry so it survives the edit.
    pEntry->m_strConfigName = pOld->m_strConfigName;
    // ReplaceEntry deletes pOld, so pOld is not touched after this call. The document does not
    // refresh views, hence the row texts are set here.
    pDoc->ReplaceEntry(nRow, pEntry);
    SetRowTexts(nRow, *pEntry);
    SetCurSel(nRow);
}

void CBOOTPTableView::DeleteEntry(int nRow)
{
    if (!CanEditRow(nRow))
        return;
    CString strTitle;
    strTitle.LoadString(IDR_MAINFRAME);
    CString strQuestion;
    strQuestion.LoadString(IDS_BOOTP_DELETE_ROW);
    // No is the default button, so a stray Enter keeps the row.
    if (::MessageBox(NULL, strQuestion, strTitle,
                     MB_TASKMODAL | MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) != IDYES)
        return;
    // The document's UpdateAllViews refills the list. Selection then moves up a row: deleting row
    // 3 selects row 2, and deleting row 0 selects the new row 0.
    GetDocument()->DeleteEntry(nRow);
    int nCount = GetListCtrl().GetItemCount();
    if (nCount > 0)
        SetCurSel(nRow > 0 ? nRow - 1 : 0);
}

void CBOOTPTableView::OnEdit()
{
    EditEntry(GetCurSel());
}

void CBOOTPTableView::OnDelete()
{
    DeleteEntry(GetCurSel());
}

void CBOOTPTableView::OnUpdateEditOrDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEditRow(GetCurSel()));
}

void CBOOTPTableView::OnRButtonDown(UINT nFlags, CPoint point)
{
    // A click outside every row does nothing, not even the default handling.
    int nRow = GetListCtrl().HitTest(point);
    if (nRow < 0)
        return;
    CBootPTableListViewEx::OnRButtonDown(nFlags, point);
    // The clicked row becomes the selection, so OnEdit and OnDelete, which read GetCurSel, act on
    // it.
    SetCurSel(nRow);
    BOOL bEditable = CanEditRow(nRow);
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendMenu(MF_STRING, ID_BOOTP_ADD, "Add...");
    menu.AppendMenu(MF_STRING | (bEditable ? 0u : MF_GRAYED), ID_BOOTP_EDIT, "Edit...");
    menu.AppendMenu(MF_STRING | (bEditable ? 0u : MF_GRAYED), ID_BOOTP_DELETE, "Delete...");
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The main window owns the menu; the choice comes back to this view,
    // which holds the row it was opened on.
    CWnd* pOwner = AfxGetMainWnd() != NULL ? AfxGetMainWnd() : this;
    // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed, instead of posting it
    // to the owner. Sending it here runs this view's command map.
    UINT nChosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, pOwner));
    if (nChosen != 0)
        SendMessage(WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
}

void CBOOTPTableView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CBootPTableListViewEx::OnLButtonDblClk(nFlags, point);
    int nRow = GetListCtrl().HitTest(point);
    if (nRow >= 0)
        EditEntry(nRow);
}

void CBOOTPTableView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Return, Delete and numeric-keypad plus act only while a row is selected; the base handler
    // always runs afterwards.
    int nRow = GetCurSel();
    if (nRow >= 0)
    {
        switch (nChar)
        {
        case VK_RETURN:
            EditEntry(nRow);
            break;
        case VK_DELETE:
            DeleteEntry(nRow);
            break;
        case VK_ADD:
            OnAdd();
            break;
        default:
            break;
        }
    }
    CBootPTableListViewEx::OnKeyDown(nChar, nRepCnt, nFlags);
}
