/*
 * Shows the catalogue's Browser table as a report list. Each table row becomes a CBrowserRecord
 * owned by m_rows, and each list item holds only a pointer to its record, getting its texts from
 * GetCellText when drawn. Columns are known by logical number and mapped to list positions through
 * m_bShown. Widths, shown columns, sort column and the current-only filter are read from a
 * settings file at construction and written at destruction. Commands on the selected row open its
 * router document through its plug-in when it is not already open, act on it, and close only what
 * they opened.
 */
#include "routerplugin/hostmessages.h"
#include "cfgdesk/cataloguedoc.h"
#include "cfgdesk/catalogueids.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/hostregistry.h"
#include "cfgdesk/ipaddress.h"
#include "cfgdesk/resource.h"
#include "cfgdesk/routerdll.h"
#include "platform/win/files.h"

#include <memory>

using cfgdesk::CBrowserRecord;
using cfgdesk::CListViewEx;

namespace
{
// The BOOTP server's key: its install directory holds the BOOTP table.
const char kBootpServerKey[] = "SOFTWARE\\Quellmark\\Orrindel BOOTP Server\\CurrentVersion";
// When this file is missing from the BOOTP server's install directory, LoadRows rechecks the
// loadability of every row.
const char kBootpTableFile[] = "Bootp.ini";

// The show and sort commands of the Browser menu, by logical column.
struct ColumnCommands
{
    UINT nShow;
    UINT nSort;
};
// Indexed by logical column, so the entries must follow the kColumn constants' order. A 0 means
// the column has no such command; the lookups below skip those zeros.
constexpr ColumnCommands kColumnCommands[CUip_cfgdeskView::kColumnCount] = {
    {0, ID_BROWSER_SORT_LOADED},
    {0, 0},
    {0, ID_BROWSER_SORT_ROUTER},
    {0, ID_BROWSER_SORT_CONFIG},
    {0, ID_BROWSER_SORT_HW_TYPE},
    {ID_BROWSER_SHOW_SW_LICENSE, 0},
    {ID_BROWSER_SHOW_SW_VERSION, 0},
    {ID_BROWSER_SHOW_IP_ADDRESS, ID_BROWSER_SORT_IP_ADDRESS},
    {ID_BROWSER_SHOW_HW_ADDRESS, ID_BROWSER_SORT_HW_ADDRESS},
    {ID_BROWSER_SHOW_DATE, ID_BROWSER_SORT_DATE},
    {ID_BROWSER_SHOW_FILENAME, ID_BROWSER_SORT_FILENAME},
};

// Returns the logical column owning a show command, or -1 when there is none; ToggleColumn ignores
// -1.
int ColumnOfShowCommand(UINT nID)
{
    for (int c = 0; c < CUip_cfgdeskView::kColumnCount; ++c)
        if (kColumnCommands[c].nShow != 0 && kColumnCommands[c].nShow == nID)
            return c;
    return -1;
}

// Same search for sort commands; a -1 result makes SetSortColumn return without doing anything.
int ColumnOfSortCommand(UINT nID)
{
    for (int c = 0; c < CUip_cfgdeskView::kColumnCount; ++c)
        if (kColumnCommands[c].nSort != 0 && kColumnCommands[c].nSort == nID)
            return c;
    return -1;
}

// Texts compare without regard to ASCII case.
int CompareText(const CString& a, const CString& b)
{
    int n = a.CompareNoCase(b);
    // CompareNoCase may return any negative or positive value, and it is folded to -1, 0 or 1
    // here.
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// Valid addresses by their value, an invalid one before a valid one.
int CompareIPAddresses(const CString& a, const CString& b)
{
    cfgdesk::CIPAddress first(a);
    cfgdesk::CIPAddress second(b);
    BOOL bFirstValid = first.ValidateIPAddress();
    BOOL bSecondValid = second.ValidateIPAddress();
    if (!bFirstValid || !bSecondValid)
        return bFirstValid == bSecondValid ? 0 : bFirstValid ? 1 : -1;
    DWORD dwFirst = first.GetIPAddressInt();
    DWORD dwSecond = second.GetIPAddressInt();
    return dwFirst < dwSecond ? -1 : dwFirst > dwSecond ? 1 : 0;
}

int CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    // The list's sort callback. lParamSort is this view, and each lParam is a record pointer, as
    // stored by InsertItem and passed by SortItems.
    auto* pView = reinterpret_cast<const CUip_cfgdeskView*>(lParamSort);
    return pView->CompareRows(reinterpret_cast<const CBrowserRecord*>(lParam1),
                              reinterpret_cast<const CBrowserRecord*>(lParam2));
}

CCfgdeskApp* App()
{
    return GetCfgdeskApp();
}

// Closes a router document this view opened for one step.
void CloseDocument(CDocument* pDoc)
{
    if (pDoc != NULL)
        pDoc->OnCloseDocument();
}

// The application's busy section around a dialog of the catalogue.
class BusySection
{
public:
    // Keeps the app busy for the object's lifetime, so EndBusy also runs when the dialog code
    // returns early or throws.
    BusySection() { App()->BeginBusy(); }
    ~BusySection() { App()->EndBusy(); }
    BusySection(const BusySection&) = delete;
    BusySection& operator=(const BusySection&) = delete;
};
} // namespace

IMPLEMENT_DYNCREATE(CUip_cfgdeskView, CListViewEx)

BEGIN_MESSAGE_MAP(CUip_cfgdeskView, CListViewEx)
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
ON_COMMAND_RANGE(ID_BROWSER_SHOW_FILENAME, ID_BROWSER_SHOW_FILENAME, OnShowColumn)
ON_COMMAND_RANGE(ID_BROWSER_SHOW_HW_ADDRESS, ID_BROWSER_SHOW_SW_LICENSE, OnShowColumn)
ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_SHOW_FILENAME, ID_BROWSER_SHOW_FILENAME, OnUpdateShowColumn)
ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_SHOW_HW_ADDRESS, ID_BROWSER_SHOW_SW_LICENSE, OnUpdateShowColumn)
ON_COMMAND(ID_BROWSER_CURRENT_ONLY, OnCurrentOnly)
ON_UPDATE_COMMAND_UI(ID_BROWSER_CURRENT_ONLY, OnUpdateCurrentOnly)
ON_COMMAND_RANGE(ID_BROWSER_SORT_FILENAME, ID_BROWSER_SORT_FILENAME, OnSortColumn)
ON_COMMAND_RANGE(ID_BROWSER_SORT_ROUTER, ID_BROWSER_SORT_IP_ADDRESS, OnSortColumn)
ON_COMMAND_RANGE(ID_BROWSER_SORT_CONFIG, ID_BROWSER_SORT_HW_TYPE, OnSortColumn)
ON_COMMAND_RANGE(ID_BROWSER_SORT_DATE, ID_BROWSER_SORT_LOADED, OnSortColumn)
ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_SORT_FILENAME, ID_BROWSER_SORT_FILENAME, OnUpdateSortColumn)
ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_SORT_ROUTER, ID_BROWSER_SORT_IP_ADDRESS, OnUpdateSortColumn)
ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_SORT_CONFIG, ID_BROWSER_SORT_HW_TYPE, OnUpdateSortColumn)
ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_SORT_DATE, ID_BROWSER_SORT_LOADED, OnUpdateSortColumn)
ON_COMMAND(ID_ROUTER_MODIFY, OnRouterModify)
ON_UPDATE_COMMAND_UI(ID_ROUTER_MODIFY, OnUpdateRouterModify)
ON_COMMAND(ID_ROUTER_MODIFY_SOFTWARE, OnRouterModifySoftware)
ON_UPDATE_COMMAND_UI(ID_ROUTER_MODIFY_SOFTWARE, OnUpdateRouterModifySoftware)
ON_COMMAND(ID_ROUTER_DELETE, OnRouterDelete)
ON_UPDATE_COMMAND_UI(ID_ROUTER_DELETE, OnUpdateRowClosed)
ON_COMMAND(ID_ROUTER_COPY, OnRouterCopy)
ON_UPDATE_COMMAND_UI(ID_ROUTER_COPY, OnUpdateRowClosed)
ON_COMMAND(ID_ROUTER_RENAME_CONFIGURATION, OnRouterRenameConfiguration)
ON_UPDATE_COMMAND_UI(ID_ROUTER_RENAME_CONFIGURATION, OnUpdateRowClosed)
ON_COMMAND(ID_ROUTER_RENAME_ROUTER, OnRouterRenameRouter)
ON_UPDATE_COMMAND_UI(ID_ROUTER_RENAME_ROUTER, OnUpdateRouterRenameRouter)
ON_COMMAND(ID_ROUTER_USE_BOOTP, OnRouterUseBootp)
ON_UPDATE_COMMAND_UI(ID_ROUTER_USE_BOOTP, OnUpdateRouterUseBootp)
END_MESSAGE_MAP()

CUip_cfgdeskView::CUip_cfgdeskView()
{
    // ReadSettings seeds its CViewSettings from the current members, so the defaults must be in
    // place before it runs.
    SetDefaults();
    if (!ReadSettings())
        SetDefaults();
}

CUip_cfgdeskView::~CUip_cfgdeskView()
{
    // Saves the widths that OnDestroy captured from the list. The records belong to m_rows and are
    // deleted here.
    WriteSettings();
    for (INT_PTR i = m_rows.GetSize() - 1; i >= 0; --i)
        delete GetRow(i);
    m_rows.RemoveAll();
    delete m_pImageList;
}

// ---------------------------------------------------------------------------
// Creation and destruction

BOOL CUip_cfgdeskView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Label editing is switched off, and report mode with an always-visible selection is forced,
    // whatever style the caller asked for.
    cs.style &= ~LVS_EDITLABELS;
    cs.style |= LVS_REPORT | LVS_SHOWSELALWAYS;
    return CListViewEx::PreCreateWindow(cs);
}

BOOL CUip_cfgdeskView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                              CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (!CListViewEx::Create(lpszClassName, lpszWindowName, dwStyle | WS_BORDER | WS_HSCROLL | LVS_SINGLESEL,
                             rect, pParentWnd, nID, pContext))
        return FALSE;
    CListCtrl& list = GetListCtrl();
    // LoadRows fills m_rows and adds list items. All items are removed and reinserted below once
    // the columns exist.
    LoadRows();

    m_pImageList = new CImageList;
    // The order of the Add calls fixes the image indices 0–4 that ItemImage and GetCellText refer
    // to through the kImage constants.
    if (m_pImageList->Create(32, 16, ILC_COLOR | ILC_MASK, 5, 0))
    {
        const UINT images[][2] = {{IDB_ROW_CURRENT, IDB_ROW_STATUS_MASK},
                                  {IDB_ROW_LOADABLE, IDB_ROW_STATUS_MASK},
                                  {IDB_ROW_NOT_LOADABLE, IDB_ROW_STATUS_MASK},
                                  {IDB_ROW_SELECTED, IDB_ROW_SELECTED_MASK},
                                  {IDB_ROW_NOT_SELECTED, IDB_ROW_NOT_SELECTED_MASK}};
        for (const auto& image : images)
        {
            CBitmap picture, mask;
            picture.LoadBitmap(image[0]);
            mask.LoadBitmap(image[1]);
            m_pImageList->Add(&picture, &mask);
        }
        list.SetImageList(m_pImageList, LVSIL_SMALL);
    }
    // Inserting in logical order means each column's ColumnPosition matches its list position at
    // the moment it is inserted.
    for (int c = 0; c < kColumnCount; ++c)
        if (m_bShown[c])
            InsertColumn(c);
    SetImageSize(TRUE, 32, 16);

    list.DeleteAllItems();
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
        if (!m_bCurrentOnly || GetRow(i)->m_nCurrent)
            InsertItem(GetRow(i));
    SortItems();
    // The first item is selected when there is one; an empty list passes -1 to SetCurSel.
    SetCurSel(list.GetItemCount() > 0 ? 0 : -1);
    if (CDocument* pDoc = GetDocument())
        pDoc->UpdateAllViews(NULL);
    return TRUE;
}

void CUip_cfgdeskView::OnDestroy()
{
    CListCtrl& list = GetListCtrl();
    // The image list is detached from the control before it is deleted. Widths are read while the
    // columns still exist, so the destructor can save them.
    list.SetImageList(NULL, LVSIL_SMALL);
    delete m_pImageList;
    m_pImageList = nullptr;
    for (int c = 0; c < kColumnCount; ++c)
        if (m_bShown[c])
            m_nWidths[c] = list.GetColumnWidth(ColumnPosition(c));
    CListViewEx::OnDestroy();
}

void CUip_cfgdeskView::InsertColumn(int nColumn)
{
    CString strTitle;
    strTitle.LoadString(IDS_COLUMN_TITLE_FIRST + nColumn);
    // The title is string IDS_COLUMN_TITLE_FIRST + nColumn and the width comes from m_nWidths. The
    // position counts only the shown columns before nColumn.
    GetListCtrl().InsertColumn(ColumnPosition(nColumn), strTitle, LVCFMT_LEFT, m_nWidths[nColumn]);
}

void CUip_cfgdeskView::DeleteColumn(int nColumn)
{
    GetListCtrl().DeleteColumn(ColumnPosition(nColumn));
}

int CUip_cfgdeskView::ColumnPosition(int nColumn) const
{
    if (nColumn < 0 || nColumn >= kColumnCount)
        return -1;
    // Counts the shown columns before nColumn. With columns 0, 2 and 4 shown, column 4 sits at
    // position 2.
    int nPosition = 0;
    for (int c = 0; c < nColumn; ++c)
        if (m_bShown[c])
            ++nPosition;
    return nPosition;
}

int CUip_cfgdeskView::LogicalColumn(int nPosition) const
{
    // The inverse of ColumnPosition. With columns 0, 2 and 4 shown, position 2 gives column 4; a
    // position past the last shown column gives -1.
    for (int c = 0; c < kColumnCount; ++c)
        if (m_bShown[c] && nPosition-- == 0)
            return c;
    return -1;
}

// ---------------------------------------------------------------------------
// Rows and items

CBrowserRecord* CUip_cfgdeskView::FindRow(const CString& strText, int nColumn,
                                          CBrowserRecord* pAfterRow) const
{
    // Searching resumes after pAfterRow, so repeated calls can walk through every match. A
    // pAfterRow not in m_rows starts past the end and finds nothing.
    INT_PTR nStart = 0;
    if (pAfterRow != NULL)
    {
        nStart = m_rows.GetSize();
        for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
            if (GetRow(i) == pAfterRow)
            {
                nStart = i + 1;
                break;
            }
    }
    for (INT_PTR i = nStart; i < m_rows.GetSize(); ++i)
    {
        CBrowserRecord* pRow = GetRow(i);
        const CString* pValue = NULL;
        switch (nColumn)
        {
        case kColumnRouter:
            pValue = &pRow->m_strRouterName;
            break;
        case kColumnConfig:
            pValue = &pRow->m_strConfigName;
            break;
        case kColumnIPAddress:
            pValue = &pRow->m_strIPAddress;
            break;
        case kColumnHardwareAddress:
            pValue = &pRow->m_strHardwareAddress;
            break;
        case kColumnFileName:
            pValue = &pRow->m_strDataFile;
            break;
        // A column without searchable text returns NULL as soon as the first row is checked.
        default:
            return NULL;
        }
        if (pValue->CompareNoCase(strText) == 0)
            return pRow;
    }
    return NULL;
}

BOOL CUip_cfgdeskView::HasRow(const CBrowserRecord* pRow) const
{
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
        if (GetRow(i) == pRow)
            return TRUE;
    return FALSE;
}

int CUip_cfgdeskView::FindItem(const CBrowserRecord* pRow) const
{
    if (pRow == NULL)
        return -1;
    // Items are found by the record pointer stored as their item data, not by their text.
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = reinterpret_cast<LPARAM>(pRow);
    return GetListCtrl().FindItem(&find);
}

int CUip_cfgdeskView::GetSelectedIndex() const
{
    return GetListCtrl().GetNextItem(-1, LVNI_SELECTED);
}

CBrowserRecord* CUip_cfgdeskView::GetSelectedRow() const
{
    return GetItemRow(GetSelectedIndex());
}

CBrowserRecord* CUip_cfgdeskView::GetItemRow(int nItem) const
{
    // An out-of-range index, including -1 when nothing is selected, gives NULL, which the command
    // handlers test for.
    if (nItem < 0 || nItem >= GetListCtrl().GetItemCount())
        return NULL;
    return reinterpret_cast<CBrowserRecord*>(GetListCtrl().GetItemData(nItem));
}

int CUip_cfgdeskView::GetItemCount() const
{
    return GetListCtrl().GetItemCount();
}

int CUip_cfgdeskView::ItemImage(const CBrowserRecord& row)
{
    // Current wins over loadable: a row that is both shows the current lamp.
    return row.m_nCurrent ? kImageCurrent : row.m_nLoadable ? kImageLoadable : kImageNotLoadable;
}

int CUip_cfgdeskView::InsertItem(CBrowserRecord* pRow)
{
    CListCtrl& list = GetListCtrl();
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // New items go at the end, and SortItems puts them in order later.
    item.iItem = list.GetItemCount();
    // LPSTR_TEXTCALLBACK leaves the cell texts to GetCellText, so a changed record shows on the
    // next repaint without updating the item.
    item.pszText = LPSTR_TEXTCALLBACK;
    item.cchTextMax = 64;
    item.iImage = ItemImage(*pRow);
    item.lParam = reinterpret_cast<LPARAM>(pRow);
    return list.InsertItem(&item);
}

void CUip_cfgdeskView::AddRow(CBrowserRecord* pRow, BOOL bAddToRows, BOOL bSortNow)
{
    if (pRow == NULL)
        return;
    if (bAddToRows)
        m_rows.Add(pRow);
    int nItem = InsertItem(pRow);
    // When nothing is selected, the newly added item becomes the selection.
    if (GetSelectedIndex() < 0 && nItem >= 0)
        SetCurSel(nItem);
    // RefillList passes FALSE here and sorts once after adding every row.
    if (bSortNow)
    {
        SortItems();
        EnsureSelectedVisible();
    }
}

void CUip_cfgdeskView::RemoveRow(CBrowserRecord* pRow, BOOL bDeleteRecord)
{
    CListCtrl& list = GetListCtrl();
    int nItem = FindItem(pRow);
    if (nItem >= 0)
        list.DeleteItem(nItem);
    // Without bDeleteRecord only the list item goes; the record stays in m_rows and remains owned
    // by the view.
    if (!bDeleteRecord)
        return;
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
        if (GetRow(i) == pRow)
        {
            m_rows.RemoveAt(i);
            break;
        }
    delete pRow;
    int nCount = list.GetItemCount();
    // The selection moves to the item that took the removed one's place, or to the new last item.
    // Removing item 4 of 5 selects item 3.
    if (nItem >= 0 && nCount > 0)
        SetCurSel(nItem < nCount ? nItem : nCount - 1);
}

void CUip_cfgdeskView::EnsureSelectedVisible()
{
    int nSelected = GetSelectedIndex();
    if (nSelected >= 0)
        GetListCtrl().EnsureVisible(nSelected, FALSE);
}

// ---------------------------------------------------------------------------
// Cells

CString CUip_cfgdeskView::CellText(const CBrowserRecord& row, int nColumn)
{
    switch (nColumn)
    {
    case kColumnSelected:
        // The text form of the selected flag; GetCellText shows this column as an image instead.
        return row.m_nSelected > 0 ? "Yes" : "No";
    case kColumnRouter:
        return row.m_strRouterName;
    case kColumnConfig:
        return row.m_strConfigName;
    case kColumnHardwareType:
        return row.m_strHardwareType;
    case kColumnLicence:
        return row.m_strSoftwareLicence;
    case kColumnVersion:
        return row.m_strSoftwareVersion;
    case kColumnIPAddress:
        return row.m_strIPAddress;
    case kColumnHardwareAddress:
        return row.m_strHardwareAddress;
    case kColumnDate:
        // The date cell uses the display form, while WriteAllRows stores GetModDateText.
        return row.GetModDateDisplay();
    case kColumnFileName:
        return row.m_strDataFile;
    default:
        return CString();
    }
}

LPCTSTR CUip_cfgdeskView::GetCellText(DWORD_PTR dwItemData, int nColumn, int& isImage)
{
    isImage = 0;
    auto* pRow = reinterpret_cast<const CBrowserRecord*>(dwItemData);
    int nLogical = LogicalColumn(nColumn);
    // nColumn is a list position and is turned into a logical column first. An unknown record, or
    // a logical column at or below kColumnCurrent (which includes -1), gives no text; the status
    // cell shows only the item's image.
    if (pRow == NULL || nLogical <= kColumnCurrent)
        return NULL;
    if (nLogical == kColumnSelected)
    {
        isImage = 1;
        // The image index travels in the text pointer, and isImage tells the caller to read it
        // that way.
        return reinterpret_cast<LPCTSTR>(
            static_cast<INT_PTR>(pRow->m_nSelected > 0 ? kImageSelected : kImageNotSelected));
    }
    // The text is kept in m_strCellText so the returned pointer stays valid until the next call.
    m_strCellText = CellText(*pRow, nLogical);
    return m_strCellText;
}

// ---------------------------------------------------------------------------
// Sorting

int CUip_cfgdeskView::CompareRows(const CBrowserRecord* pRow1, const CBrowserRecord* pRow2) const
{
    if (pRow1 == NULL || pRow2 == NULL)
        return 0;
    // Descending order is made by swapping the operands, so every case below is written for
    // ascending order.
    if (m_nSortColumn >= 0 && m_nSortColumn < kColumnCount && !m_bAscending[m_nSortColumn])
        std::swap(pRow1, pRow2);
    const CBrowserRecord& a = *pRow1;
    const CBrowserRecord& b = *pRow2;
    auto byNames = [&]
    {
        int n = CompareText(a.m_strRouterName, b.m_strRouterName);
        return n != 0 ? n : CompareText(a.m_strConfigName, b.m_strConfigName);
    };
    // Ties are broken by router name, then by configuration name.
    auto thenByNames = [&](int n) { return n != 0 ? n : byNames(); };
    switch (m_nSortColumn)
    {
    case kColumnCurrent:
        // Current rows sort first; rows with the same current state fall back to router name, then
        // configuration name.
        if ((a.m_nCurrent != 0) != (b.m_nCurrent != 0))
            return a.m_nCurrent ? -1 : 1;
        return byNames();
    case kColumnRouter:
        return byNames();
    case kColumnConfig:
        // Configuration, IP address, hardware address, date and file name sort with no name
        // tie-break.
        return CompareText(a.m_strConfigName, b.m_strConfigName);
    case kColumnHardwareType:
        return thenByNames(CompareText(a.m_strHardwareType, b.m_strHardwareType));
    case kColumnLicence:
        return thenByNames(CompareText(a.m_strSoftwareLicence, b.m_strSoftwareLicence));
    case kColumnVersion:
        return thenByNames(CompareText(a.m_strSoftwareVersion, b.m_strSoftwareVersion));
    case kColumnIPAddress:
        return CompareIPAddresses(a.m_strIPAddress, b.m_strIPAddress);
    case kColumnHardwareAddress:
        return CompareText(a.m_strHardwareAddress, b.m_strHardwareAddress);
    case kColumnDate:
        return a.GetModTime() < b.GetModTime() ? -1 : a.GetModTime() > b.GetModTime() ? 1 : 0;
    case kColumnFileName:
        return CompareText(a.m_strDataFile, b.m_strDataFile);
    default:
        return 0;
    }
}

void CUip_cfgdeskView::SortItems()
{
    GetListCtrl().SortItems(CompareItems, reinterpret_cast<DWORD_PTR>(this));
}

void CUip_cfgdeskView::SetSortColumn(int nColumn, BOOL bToggle)
{
    if (nColumn < 0 || nColumn >= kColumnCount)
        return;
    // bToggle flips the direction only when the column is already the sort column. Choosing a
    // different column keeps that column's last direction.
    if (bToggle && nColumn == m_nSortColumn)
        m_bAscending[nColumn] = !m_bAscending[nColumn];
    m_nSortColumn = nColumn;
    SortItems();
    EnsureSelectedVisible();
    if (CDocument* pDoc = GetDocument())
        pDoc->UpdateAllViews(NULL);
}

void CUip_cfgdeskView::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pListView = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    int nColumn = LogicalColumn(pListView->iSubItem);
    *pResult = 0;
    // Clicks on the selected column or on an unknown position are ignored. Unlike SetSortColumn,
    // this path neither scrolls to the selection nor updates the other views.
    if (nColumn < 0 || nColumn == kColumnSelected)
        return;
    if (nColumn == m_nSortColumn)
        m_bAscending[nColumn] = !m_bAscending[nColumn];
    else
        m_nSortColumn = nColumn;
    SortItems();
}

void CUip_cfgdeskView::OnSortColumn(UINT nID)
{
    SetSortColumn(ColumnOfSortCommand(nID), TRUE);
}

void CUip_cfgdeskView::OnUpdateSortColumn(CCmdUI* pCmdUI)
{
    // Checks the menu item of the current sort column through the main frame's menu.
    CheckMainMenuItem(pCmdUI->m_nID, ColumnOfSortCommand(pCmdUI->m_nID) == m_nSortColumn);
}

// ---------------------------------------------------------------------------
// Columns and the filter

void CUip_cfgdeskView::ToggleColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= kColumnCount)
        return;
    CDocument* pDoc = GetDocument();
    if (!m_bShown[nColumn])
    {
        m_bShown[nColumn] = TRUE;
        InsertColumn(nColumn);
    }
    else
    {
        // The width is saved before the column is deleted, so showing the column again restores
        // it.
        m_nWidths[nColumn] = GetListCtrl().GetColumnWidth(ColumnPosition(nColumn));
        DeleteColumn(nColumn);
        m_bShown[nColumn] = FALSE;
        if (nColumn == m_nSortColumn)
        {
            // Hiding the sort column moves sorting to the router column and resorts. This branch
            // returns without calling Invalidate.
            m_nSortColumn = kColumnRouter;
            SortItems();
            if (pDoc != NULL)
                pDoc->UpdateAllViews(NULL);
            return;
        }
    }
    // The repaint makes GetCellText fill the cells in the changed column layout.
    Invalidate();
    if (pDoc != NULL)
        pDoc->UpdateAllViews(NULL);
}

void CUip_cfgdeskView::OnShowColumn(UINT nID)
{
    ToggleColumn(ColumnOfShowCommand(nID));
}

void CUip_cfgdeskView::OnUpdateShowColumn(CCmdUI* pCmdUI)
{
    int nColumn = ColumnOfShowCommand(pCmdUI->m_nID);
    CheckMainMenuItem(pCmdUI->m_nID, nColumn >= 0 && m_bShown[nColumn]);
}

void CUip_cfgdeskView::CheckMainMenuItem(UINT nID, BOOL bCheck)
{
    // Checks the item in the main frame's menu bar directly rather than through a CCmdUI. Nothing
    // happens when there is no frame or menu.
    auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    HMENU hMenu = pFrame != NULL ? pFrame->GetMenuBar() : NULL;
    if (CMenu* pMenu = hMenu != NULL ? CMenu::FromHandle(hMenu) : NULL)
        pMenu->CheckMenuItem(nID, MF_BYCOMMAND | (bCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CUip_cfgdeskView::OnCurrentOnly()
{
    // The list is emptied and rebuilt from m_rows under the toggled filter; the records themselves
    // are kept.
    GetListCtrl().DeleteAllItems();
    m_bCurrentOnly = !m_bCurrentOnly;
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
        if (!m_bCurrentOnly || GetRow(i)->m_nCurrent)
            InsertItem(GetRow(i));
    SortItems();
    if (CDocument* pDoc = GetDocument())
        pDoc->UpdateAllViews(NULL);
}

void CUip_cfgdeskView::OnUpdateCurrentOnly(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bCurrentOnly ? 1 : 0);
}

void CUip_cfgdeskView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Each document update scrolls the selection into view before the base class handles it.
    EnsureSelectedVisible();
    CListViewEx::OnUpdate(pSender, lHint, pHint);
}

// ---------------------------------------------------------------------------
// The table

BOOL CUip_cfgdeskView::LoadRows()
{
    cfgdesk::CDbConnection* pConnection = App()->m_pDbConnection;
    // Without a catalogue connection start-up has reported why.
    if (pConnection == NULL)
        return FALSE;
    cfgdesk::CDbStatement statement(pConnection);
    // Each fetched record becomes a CBrowserRecord owned by m_rows, with its own list item. A
    // fetch error ends the loop and is reported after it, and the rows read so far are kept.
    if (statement.Execute("select * from Browser ") != 0)
    {
        AfxMessageBox(IDS_DB_READ_ERROR);
        return FALSE;
    }
    while (const CStringArray* pRecord = statement.Fetch())
    {
        auto* pRow = new CBrowserRecord(*pRecord);
        m_rows.Add(pRow);
        InsertItem(pRow);
    }
    BOOL bRead = !statement.FetchFailed();
    if (!bRead)
        AfxMessageBox(IDS_DB_READ_ERROR);
    statement.Close();

    // Loadability is rechecked after a catalogue upgrade, or when the BOOTP server's install path
    // is registered but its table file is missing. Without that registry value nothing is
    // rechecked.
    BOOL bRefresh = App()->m_bDatabaseUpgraded;
    CString strBootpDirectory;
    if (!bRefresh &&
        cfgdesk::ReadRegistryString(HKEY_LOCAL_MACHINE, kBootpServerKey, "InstallPath", strBootpDirectory))
        bRefresh = GetFileAttributes(strBootpDirectory + "\\" + kBootpTableFile) == INVALID_FILE_ATTRIBUTES;
    if (bRefresh)
        RefreshLoadability();
    return bRead;
}

void CUip_cfgdeskView::RefreshLoadability()
{
    // Each row's document is opened hidden in turn. A row whose file or plug-in is gone may be
    // deleted by OpenRow if the user agrees.
    for (INT_PTR i = 0; i < m_rows.GetSize();)
    {
        CBrowserRecord* pRow = GetRow(i);
        CDocument* pDoc = OpenRow(pRow, FALSE);
        if (pDoc == NULL && !HasRow(pRow))
            continue; // deleted: the same index holds the next row
        ++i;
        CRouterDLL* pPlugin = pDoc != NULL ? GetRouterDLLOfDocument(pDoc) : NULL;
        if (pPlugin == NULL)
        {
            // Without a document or a plug-in, the row is marked neither loadable, selected nor
            // current.
            pRow->m_nLoadable = pRow->m_nSelected = pRow->m_nCurrent = 0;
            CloseDocument(pDoc);
            continue;
        }
        // A row that is not loadable loses its selection. A loadable selected row keeps it only if
        // OnSelectRouter, called with TRUE, accepts it.
        BOOL bLoadable = pPlugin->IsLoadable(pRow->m_strRouterName, pDoc);
        pRow->m_nLoadable = bLoadable ? 1 : 0;
        if (!bLoadable)
            pRow->m_nSelected = 0;
        else if (pRow->m_nSelected && !pPlugin->OnSelectRouter(pRow->m_strRouterName, pDoc, TRUE))
            pRow->m_nSelected = 0;
        CloseDocument(pDoc);
    }
    // All rows are written back, and the list is rebuilt so the new lamps show.
    WriteAllRows();
    RefillList();
}

void CUip_cfgdeskView::WriteAllRows()
{
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
    {
        const CBrowserRecord& row = *GetRow(i);
        // ConfigName is the key of each update. The first failing statement stops the loop, and
        // the later rows stay unwritten.
        if (cfgdesk::RunCatalogueStatement(
                "update Browser set RouterName = ?, HWType = ?, SWVer = ?, SWLic = ?, Current = ?, HWAddr = "
                "?, "
                "IPAddr = ?, MODDate = ?, FileName = ?, Loadable = ?, Selected = ? where ConfigName = ?",
                {row.m_strRouterName, row.m_strHardwareType, row.m_strSoftwareVersion,
                 row.m_strSoftwareLicence, row.m_nCurrent, row.m_strHardwareAddress, row.m_strIPAddress,
                 row.GetModDateText(), row.m_strDataFile, row.m_nLoadable, row.m_nSelected,
                 row.m_strConfigName}) != 0)
            break;
    }
}

void CUip_cfgdeskView::RefillList()
{
    // Items are removed one by one by record rather than with DeleteAllItems, then added back
    // without sorting and sorted once.
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
    {
        int nItem = FindItem(GetRow(i));
        if (nItem >= 0)
            GetListCtrl().DeleteItem(nItem);
    }
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
        if (!m_bCurrentOnly || GetRow(i)->m_nCurrent)
            AddRow(GetRow(i), FALSE, FALSE);
    SortItems();
    if (CDocument* pDoc = GetDocument())
        pDoc->UpdateAllViews(NULL);
}

// ---------------------------------------------------------------------------
// Documents of rows

CMultiDocTemplate* CUip_cfgdeskView::RowTemplate(const CBrowserRecord& row, CRouterDLL** ppOwner) const
{
    // The plug-in template is chosen by the row's hardware type; ppOwner may be NULL when the
    // owner is not wanted.
    return App()->m_routerDLLs.GetRouterTemplate(row.m_strHardwareType, ppOwner);
}

CDocument* CUip_cfgdeskView::OpenDocumentOf(const CBrowserRecord& row) const
{
    CUip_cfgdeskDoc* pDoc = GetDocument();
    // A row's document counts as open when the catalogue finds one for the row's data file and
    // hardware type.
    return pDoc != NULL ? pDoc->FindOpenDocument(row.m_strDataFile, row.m_strHardwareType) : NULL;
}

CDocument* CUip_cfgdeskView::OpenRow(CBrowserRecord* pRow, BOOL bMakeVisible)
{
    CUip_cfgdeskDoc* pCatalogue = GetDocument();
    if (pRow == NULL || pCatalogue == NULL)
        return NULL;
    CString strMessage;
    CDocument* pDoc = NULL;
    // A missing file, or a hardware type with no template, ends in a Yes/No box offering to delete
    // the configuration, with No as the default. NULL is returned either way, and after Yes the
    // record may be gone, which callers check with HasRow.
    if (GetFileAttributes(pRow->m_strDataFile) != INVALID_FILE_ATTRIBUTES)
    {
        // The catalogue is told the hardware type before the template is looked up and the
        // document opened.
        pCatalogue->SetNewRouterHW(pRow->m_strHardwareType);
        if (RowTemplate(*pRow, NULL) == NULL)
            strMessage.Format(IDS_HARDWARE_NOT_SUPPORTED, static_cast<LPCTSTR>(pRow->m_strHardwareType));
        else
            pDoc = cfgdesk::OpenRouterDocument(pRow->m_strHardwareType, pRow->m_strDataFile, bMakeVisible,
                                               FALSE);
    }
    else
        strMessage.Format(IDS_DATAFILE_MISSING, static_cast<LPCTSTR>(pRow->m_strDataFile));

    if (!strMessage.IsEmpty())
    {
        CString strCaption;
        strCaption.LoadString(IDS_CATALOGUE_CAPTION);
        CWnd* pMain = AfxGetMainWnd();
        if (::MessageBox(pMain != NULL ? pMain->m_hWnd : NULL, strMessage, strCaption,
                         MB_YESNO | MB_TASKMODAL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES)
            pCatalogue->DeleteConfiguration(CString(pRow->m_strConfigName), FALSE);
        return NULL;
    }
    if (pDoc == NULL)
        return NULL;
    if (CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc))
    {
        // The row's names, type, software and addresses are pushed into the opened document, so
        // the catalogue's values replace what the file holds.
        pPlugin->SetRouterNameInRouter(pRow->m_strRouterName, pDoc);
        pPlugin->SetRouterConfigurationName(pRow->m_strConfigName, pDoc);
        pPlugin->SetRouterHardwareType(pRow->m_strHardwareType, pDoc);
        pPlugin->SetRouterSoftwareVersion(pRow->m_strSoftwareVersion, pDoc);
        pPlugin->SetRouterSoftwareLicense(pRow->m_strSoftwareLicence, pDoc);
        pPlugin->SetRouterMacAddress(pRow->m_strHardwareAddress, pDoc);
        pPlugin->SetRouterIPAddress(pRow->m_strIPAddress, pDoc);
    }
    pDoc->SetTitle("");
    pDoc->UpdateAllViews(NULL);
    return pDoc;
}

void CUip_cfgdeskView::SelectForLoad(CBrowserRecord* pRow, BOOL bSelect)
{
    CUip_cfgdeskDoc* pCatalogue = GetDocument();
    if (pRow == NULL || pCatalogue == NULL)
        return;
    const CString strRouterName = pRow->m_strRouterName;

    // 1. The router's selected rows give up their selection.
    CBrowserRecord* pPrevious = NULL;
    for (INT_PTR i = 0; i < m_rows.GetSize();)
    {
        CBrowserRecord* pOther = GetRow(i);
        // Only this router's selected rows are touched, including pRow itself when it is already
        // selected.
        if (pOther->m_strRouterName != strRouterName || !pOther->m_nSelected)
        {
            ++i;
            continue;
        }
        CDocument* pDoc = OpenDocumentOf(*pOther);
        // bOpened marks a document opened here just for this step, which must be closed again. A
        // document already open in the app is left open.
        BOOL bOpened = pDoc == NULL;
        if (bOpened)
        {
            pDoc = OpenRow(pOther, FALSE);
            if (pDoc == NULL && !HasRow(pOther))
            {
                // If OpenRow deleted the row being selected, there is nothing left to select. If
                // it deleted another row, index i now holds the next row.
                if (pOther == pRow)
                    return;
                continue;
            }
        }
        if (CRouterDLL* pPlugin = pDoc != NULL ? GetRouterDLLOfDocument(pDoc) : NULL)
            pPlugin->OnDeSelectRouter(strRouterName, pDoc);
        if (bOpened)
            CloseDocument(pDoc);
        // The flag is cleared and written even when no document or plug-in could be reached.
        pOther->m_nSelected = 0;
        pCatalogue->WriteRowFlags(pOther);
        // Only the last deselected row is remembered, and it is the one a refused selection
        // restores.
        pPrevious = pOther;
        ++i;
    }
    if (!bSelect)
        return;

    // 2. The row is offered to its plug-in.
    CDocument* pDoc = OpenDocumentOf(*pRow);
    BOOL bOpened = pDoc == NULL;
    if (bOpened)
    {
        pDoc = OpenRow(pRow, FALSE);
        if (pDoc == NULL && !HasRow(pRow))
            return;
    }
    CRouterDLL* pPlugin = pDoc != NULL ? GetRouterDLLOfDocument(pDoc) : NULL;
    // The plug-in alone decides the selection; with no document or plug-in it counts as refused.
    BOOL bSelected = pPlugin != NULL && pPlugin->OnSelectRouter(strRouterName, pDoc, FALSE);

    if (bSelected)
    {
        // 3. It takes the selection from rows with its addresses.
        pRow->m_nSelected = 1;
        // Only the flag is set here; OnRouterUseBootp writes pRow's flags after this returns.
        const CString strIPAddress = pRow->m_strIPAddress;
        const CString strHardwareAddress = pRow->m_strHardwareAddress;
        for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
        {
            CBrowserRecord* pOther = GetRow(i);
            if (pOther == pRow || !pOther->m_nSelected)
                continue;
            if ((strIPAddress != "0.0.0.0" && pOther->m_strIPAddress == strIPAddress) ||
                pOther->m_strHardwareAddress == strHardwareAddress)
            {
                pOther->m_nSelected = 0;
                pCatalogue->WriteRowFlags(pOther);
            }
        }
    }
    else
    {
        // 4. Refused: the previous selection is registered again.
        pRow->m_nSelected = 0;
        // Only a different previously selected row is restored; if pRow was itself the one
        // deselected, it stays unselected.
        if (pPrevious != NULL && pPrevious != pRow)
        {
            CDocument* pPreviousDoc = OpenDocumentOf(*pPrevious);
            BOOL bPreviousOpened = pPreviousDoc == NULL;
            if (bPreviousOpened)
                pPreviousDoc = OpenRow(pPrevious, FALSE);
            // The previous row is selected again only if it survived OpenRow. Its flag is set back
            // even when no plug-in is reached.
            if (HasRow(pPrevious))
            {
                if (CRouterDLL* pPreviousPlugin =
                        pPreviousDoc != NULL ? GetRouterDLLOfDocument(pPreviousDoc) : NULL)
                    pPreviousPlugin->OnSelectRouter(strRouterName, pPreviousDoc, FALSE);
                pPrevious->m_nSelected = 1;
                pCatalogue->WriteRowFlags(pPrevious);
            }
            if (bPreviousOpened)
                CloseDocument(pPreviousDoc);
        }
    }
    // 5.
    if (bOpened)
        CloseDocument(pDoc);
}

BOOL CUip_cfgdeskView::LoadRouter(const CString& strRouterName, const CString& strConfigName)
{
    CBrowserRecord* pRow = NULL;
    // Both names match without regard to case, and the first match wins.
    for (INT_PTR i = 0; i < m_rows.GetSize() && pRow == NULL; ++i)
        if (GetRow(i)->m_strRouterName.CompareNoCase(strRouterName) == 0 &&
            GetRow(i)->m_strConfigName.CompareNoCase(strConfigName) == 0)
            pRow = GetRow(i);
    if (pRow == NULL)
        return FALSE;
    CDocument* pDoc = OpenDocumentOf(*pRow);
    BOOL bOpened = pDoc == NULL;
    // A document already open is reused; otherwise it is opened hidden, and a failure to open
    // gives FALSE.
    if (bOpened && (pDoc = OpenRow(pRow, FALSE)) == NULL)
        return FALSE;
    CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc);
    BOOL bLoaded = pPlugin != NULL && pPlugin->LoadRouter(pRow->m_strRouterName, pDoc);
    if (bOpened)
    {
        // A document opened here is closed by destroying its first view's frame when it has one,
        // and directly otherwise.
        POSITION pos = pDoc->GetFirstViewPosition();
        CView* pFirst = pos != NULL ? pDoc->GetNextView(pos) : NULL;
        if (CFrameWnd* pFrame = pFirst != NULL ? pFirst->GetParentFrame() : NULL)
            pFrame->DestroyWindow();
        else
            CloseDocument(pDoc);
    }
    return bLoaded;
}

BOOL CUip_cfgdeskView::ScriptRouter(const CString& strConfigName, CString* pstrScriptFile,
                                    CString* pstrLogFile, CString* pstrImageFile, BOOL bOption1,
                                    BOOL bOption2, BOOL bOption3)
{
    CBrowserRecord* pRow = FindRow(strConfigName, kColumnConfig);
    if (pRow == NULL)
        return FALSE;
    CDocument* pDoc = OpenDocumentOf(*pRow);
    BOOL bOpened = FALSE;
    // Without bOption1 a fresh document is always opened, even if one is already open, and
    // bOption1 is passed on as FALSE. An open document is reused only when bOption1 is set.
    if (pDoc == NULL || !bOption1)
    {
        pDoc = OpenRow(pRow, FALSE);
        bOpened = TRUE;
        bOption1 = FALSE;
        if (pDoc == NULL)
            return FALSE;
    }
    CString strName = strConfigName;
    CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc);
    // The plug-in gets a pointer to a copy of the name, so strConfigName itself is not handed
    // over.
    BOOL bStarted = pPlugin != NULL && pPlugin->ScriptRouterEx(pDoc, &strName, pstrScriptFile, pstrLogFile,
                                                               pstrImageFile, bOption1, bOption2, bOption3);
    // A running script keeps its document.
    if (bOpened && !bStarted)
        CloseDocument(pDoc);
    return bStarted;
}

void CUip_cfgdeskView::StopScript(const CString& strConfigName, BOOL bFlag)
{
    CBrowserRecord* pRow = FindRow(strConfigName, kColumnConfig);
    // Nothing is stopped unless the configuration's document is already open. bFlag reaches the
    // plug-in as a pointer-sized integer.
    CDocument* pDoc = pRow != NULL ? OpenDocumentOf(*pRow) : NULL;
    if (pDoc == NULL)
        return;
    CString strName = strConfigName;
    if (CRouterDLL* pPlugin = GetRouterDLLOfDocument(pDoc))
        pPlugin->StopScript(pDoc, &strName, reinterpret_cast<void*>(static_cast<INT_PTR>(bFlag)));
}

void CUip_cfgdeskView::ForEachConfiguration(WPARAM pfnCallback, LPARAM lParam)
{
    using Callback = void (*)(CDocument*, LPARAM);
    // The callback arrives as a WPARAM and is cast back to a function taking the document and
    // lParam; a null callback does nothing.
    auto pfn = reinterpret_cast<Callback>(pfnCallback);
    if (pfn == nullptr)
        return;
    CCfgdeskApp* pApp = App();
    // File-error boxes stay off for the whole walk and are switched on (TRUE) at the end, whatever
    // their earlier value was.
    pApp->m_bReportFileErrors = FALSE;
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
    {
        const CBrowserRecord& row = *GetRow(i);
        CDocument* pDoc = OpenDocumentOf(row);
        BOOL bCreated = FALSE;
        if (pDoc == NULL)
        {
            CRouterDLL* pPlugin = NULL;
            CMultiDocTemplate* pTemplate = RowTemplate(row, &pPlugin);
            // Rows whose hardware type has no template, or whose file fails to read, are skipped
            // without a message; a read that throws counts as failed.
            if (pTemplate == NULL || (pDoc = pTemplate->CreateNewDocument()) == NULL)
                continue;
            bCreated = TRUE;
            BeginWaitCursor();
            if (pPlugin != NULL)
                pPlugin->SetFirstInDLLList();
            BOOL bRead = FALSE;
            try
            {
                bRead = pDoc->OnOpenDocument(row.m_strDataFile);
            }
            catch (CException* e)
            {
                e->Delete();
            }
            EndWaitCursor();
            if (!bRead)
            {
                CloseDocument(pDoc);
                continue;
            }
            pDoc->SetPathName(row.m_strDataFile, TRUE);
        }
        // For a document with no plug-in link, the main window is asked to attach one for the
        // row's hardware type, with the type text and the document as parameters.
        if (GetRouterDLLOfDocument(pDoc) == NULL)
            if (CWnd* pMain = AfxGetMainWnd())
                pMain->SendMessage(WM_HOST_ATTACH_DLL_LINK,
                                   reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(row.m_strHardwareType)),
                                   reinterpret_cast<LPARAM>(pDoc));
        pfn(pDoc, lParam);
        // Only documents created here are closed; documents that were already open stay open.
        if (bCreated)
            CloseDocument(pDoc);
    }
    pApp->m_bReportFileErrors = TRUE;
}

// ---------------------------------------------------------------------------
// Commands

CString CUip_cfgdeskView::MakeCommandText(const CBrowserRecord& row)
{
    return "VIEW=BROWSER\nMAC_ADDR=" + row.m_strHardwareAddress + "\n" + "IP_ADDR=" + row.m_strIPAddress +
           "\n" + "LOADABLE=" + (row.m_nLoadable ? "TRUE" : "FALSE");
}

BOOL CUip_cfgdeskView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A command the base class leaves unhandled goes to the selected row's plug-in, first with 0
    // and then with 1 as the fifth argument. An open row passes its document with no template or
    // file; a closed row passes its template and data file instead.
    if (CListViewEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CBrowserRecord* pRow = GetSelectedRow();
    if (pRow == NULL)
        return FALSE;
    CRouterDLL* pPlugin = NULL;
    CMultiDocTemplate* pTemplate = RowTemplate(*pRow, &pPlugin);
    // Without a plug-in for the row's hardware type, the command stays unhandled.
    if (pPlugin == NULL)
        return FALSE;
    CString strText = MakeCommandText(*pRow);
    if (CDocument* pDoc = OpenDocumentOf(*pRow))
    {
        CString strNoFile;
        if (pPlugin->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, 0, pDoc, NULL, strNoFile, strText))
            return TRUE;
        return pPlugin->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, 1, pDoc, NULL, strNoFile, strText);
    }
    if (pTemplate == NULL)
        return FALSE;
    CString strDataFile = pRow->m_strDataFile;
    if (pPlugin->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, 0, NULL, pTemplate, strDataFile, strText))
        return TRUE;
    return pPlugin->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, 1, NULL, pTemplate, strDataFile, strText);
}

void CUip_cfgdeskView::ModifySelected()
{
    CBrowserRecord* pRow = GetSelectedRow();
    if (pRow == NULL)
        return;
    CDocument* pDoc = OpenDocumentOf(*pRow);
    // When the row's document is not open, it is opened visible and nothing more happens here.
    if (pDoc == NULL)
    {
        OpenRow(pRow, TRUE);
        return;
    }
    BOOL bShown = FALSE;
    // Looks for the two router view classes by runtime class name, then shows, restores and raises
    // their frames; other views of the document are left alone.
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos != NULL;)
    {
        CView* pView = pDoc->GetNextView(pos);
        CString strClass = pView->GetRuntimeClass()->m_lpszClassName;
        if (strClass != "CRoutView" && strClass != "CHalvornView")
            continue;
        bShown = TRUE;
        pView->ShowWindow(SW_SHOW);
        if (CFrameWnd* pFrame = pView->GetParentFrame())
        {
            pFrame->ShowWindow(SW_SHOW);
            pFrame->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
            pFrame->BringWindowToTop();
        }
    }
    if (bShown)
        return;
    // An open document with neither of those views gets a new frame from its template.
    CDocTemplate* pTemplate = pDoc->GetDocTemplate();
    if (CFrameWnd* pFrame = pTemplate != NULL ? pTemplate->CreateNewFrame(pDoc, NULL) : NULL)
        pTemplate->InitialUpdateFrame(pFrame, pDoc, TRUE);
}

void CUip_cfgdeskView::DeleteSelected()
{
    CBrowserRecord* pRow = GetSelectedRow();
    CUip_cfgdeskDoc* pCatalogue = GetDocument();
    if (pRow == NULL || pCatalogue == NULL)
        return;
    BusySection busy;
    // Holding Shift when the command runs switches to a full delete, with the matching question
    // and a warning icon; No is the default button.
    const BOOL bShift = GetKeyState(VK_SHIFT) < 0;
    const CString strConfigName = pRow->m_strConfigName;
    CString strQuestion;
    strQuestion.Format(bShift ? IDS_CONFIRM_FULL_DELETE : IDS_CONFIRM_DELETE,
                       static_cast<LPCTSTR>(strConfigName));
    UINT nType = MB_YESNO | MB_DEFBUTTON2 | (bShift ? MB_ICONEXCLAMATION : MB_ICONQUESTION);
    if (AfxMessageBox(strQuestion, nType) == IDYES)
        pCatalogue->DeleteConfiguration(strConfigName, bShift);
}

void CUip_cfgdeskView::OnRouterModify()
{
    ModifySelected();
}

void CUip_cfgdeskView::OnUpdateRouterModify(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetSelectedRow() != NULL);
}

void CUip_cfgdeskView::OnRouterModifySoftware()
{
    CBrowserRecord* pRow = GetSelectedRow();
    CUip_cfgdeskDoc* pCatalogue = GetDocument();
    if (pRow == NULL || pCatalogue == NULL)
        return;
    BusySection busy;
    // The selected row is modified only after the software change succeeds.
    if (pCatalogue->ChangeRouterSoftware(CString(pRow->m_strConfigName)))
        ModifySelected();
}

void CUip_cfgdeskView::OnUpdateRouterModifySoftware(CCmdUI* pCmdUI)
{
    CBrowserRecord* pRow = GetSelectedRow();
    BOOL bEnable = FALSE;
    // Enabled only for a row whose document is closed and whose hardware type lists at least one
    // software version.
    if (pRow != NULL && OpenDocumentOf(*pRow) == NULL)
    {
        CStringArray versions;
        App()->m_routerDLLs.GetListOfSWVersions(pRow->m_strHardwareType, versions);
        bEnable = versions.GetSize() > 0;
    }
    pCmdUI->Enable(bEnable);
}

void CUip_cfgdeskView::OnRouterDelete()
{
    DeleteSelected();
}

void CUip_cfgdeskView::OnRouterCopy()
{
    CBrowserRecord* pRow = GetSelectedRow();
    if (pRow != NULL && GetDocument() != NULL)
    {
        BusySection busy;
        GetDocument()->CopyConfiguration(CString(pRow->m_strConfigName));
    }
}

void CUip_cfgdeskView::OnRouterRenameConfiguration()
{
    CBrowserRecord* pRow = GetSelectedRow();
    if (pRow != NULL && GetDocument() != NULL)
    {
        BusySection busy;
        GetDocument()->RenameConfiguration(CString(pRow->m_strConfigName));
    }
}

void CUip_cfgdeskView::OnUpdateRowClosed(CCmdUI* pCmdUI)
{
    CBrowserRecord* pRow = GetSelectedRow();
    // Delete, Copy and Rename Configuration all need the row's document to be closed.
    pCmdUI->Enable(pRow != NULL && OpenDocumentOf(*pRow) == NULL);
}

void CUip_cfgdeskView::OnRouterRenameRouter()
{
    CBrowserRecord* pRow = GetSelectedRow();
    if (pRow != NULL && GetDocument() != NULL)
    {
        BusySection busy;
        GetDocument()->RenameRouter(CString(pRow->m_strRouterName), m_rows);
    }
}

void CUip_cfgdeskView::OnUpdateRouterRenameRouter(CCmdUI* pCmdUI)
{
    CBrowserRecord* pRow = GetSelectedRow();
    // Whether the router can be renamed is left to the catalogue document.
    pCmdUI->Enable(pRow != NULL && GetDocument() != NULL &&
                   GetDocument()->CanRenameRouter(pRow->m_strRouterName));
}

void CUip_cfgdeskView::OnRouterUseBootp()
{
    CBrowserRecord* pRow = GetSelectedRow();
    CUip_cfgdeskDoc* pCatalogue = GetDocument();
    if (pRow == NULL || pCatalogue == NULL || !pRow->m_nLoadable)
        return;
    // Toggles the row's BOOTP selection. SelectForLoad may delete the row through OpenRow, so its
    // flags are written only if it is still in m_rows.
    SelectForLoad(pRow, !pRow->m_nSelected);
    if (HasRow(pRow))
        pCatalogue->WriteRowFlags(pRow);
    pCatalogue->UpdateAllViews(NULL);
}

void CUip_cfgdeskView::OnUpdateRouterUseBootp(CCmdUI* pCmdUI)
{
    CBrowserRecord* pRow = GetSelectedRow();
    pCmdUI->Enable(pRow != NULL && pRow->m_nLoadable);
    // The check mark follows the selected flag, and it is cleared when nothing is selected.
    pCmdUI->SetCheck(pRow != NULL && pRow->m_nSelected > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Mouse and keys

int CUip_cfgdeskView::ItemAt(CPoint point) const
{
    // Gives -1 when the point hits no item, and the mouse handlers then ignore the click.
    return GetListCtrl().HitTest(point);
}

void CUip_cfgdeskView::OnLButtonDown(UINT, CPoint point)
{
    int nItem = ItemAt(point);
    if (nItem < 0)
        return;
    // Default lets the control handle the click before the item is selected; clicks off any item
    // are swallowed.
    Default();
    SetCurSel(nItem);
}

void CUip_cfgdeskView::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    // A right double-click acts as a single left click.
    OnLButtonDown(nFlags, point);
}

void CUip_cfgdeskView::OnLButtonDblClk(UINT, CPoint point)
{
    int nItem = ItemAt(point);
    if (nItem < 0)
        return;
    SetCurSel(nItem);
    // The double-clicked item is selected first so ModifySelected acts on it.
    ModifySelected();
}

void CUip_cfgdeskView::OnRButtonDown(UINT, CPoint point)
{
    int nItem = ItemAt(point);
    if (nItem < 0)
        return;
    CWnd* pParent = GetParent();
    // The window two levels up is raised before the menu opens.
    if (CWnd* pGrandParent = pParent != NULL ? pParent->GetParent() : NULL)
        pGrandParent->BringWindowToTop();
    Default();
    SetCurSel(nItem);

    CMenu modify, rename, menu;
    if (!modify.CreatePopupMenu() || !rename.CreatePopupMenu() || !menu.CreatePopupMenu())
        return;
    modify.AppendMenu(MF_STRING, ID_ROUTER_MODIFY, "&Configuration...");
    modify.AppendMenu(MF_STRING, ID_ROUTER_MODIFY_SOFTWARE, "Router &Software...");
    rename.AppendMenu(MF_STRING, ID_ROUTER_RENAME_CONFIGURATION, "&Configuration...");
    rename.AppendMenu(MF_STRING, ID_ROUTER_RENAME_ROUTER, "&Router...");
    // Detach hands each submenu to the main popup, which owns and destroys it together with
    // itself.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(modify.Detach()), "&Modify");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(rename.Detach()), "R&ename");
    menu.AppendMenu(MF_STRING, ID_ROUTER_COPY, "&Copy...");
    menu.AppendMenu(MF_STRING, ID_ROUTER_DELETE, "&Delete...");
    menu.AppendMenu(MF_STRING, ID_ROUTER_USE_BOOTP, "Use &BOOTP");
    ClientToScreen(&point);
    // Menu commands go to the main window when there is one, so they travel the normal command
    // routing.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd() != NULL ? AfxGetMainWnd() : this);
}

void CUip_cfgdeskView::OnKeyDown(UINT nChar, UINT, UINT)
{
    CBrowserRecord* pRow = GetSelectedRow();
    if (pRow != NULL && nChar == VK_RETURN)
    {
        ModifySelected();
        return;
    }
    if (pRow != NULL && nChar == VK_DELETE)
    {
        // Delete from the keyboard works only while the row's document is closed, as in
        // OnUpdateRowClosed. Other keys, or any key with no selection, go to the control.
        if (OpenDocumentOf(*pRow) == NULL)
            DeleteSelected();
        return;
    }
    Default();
}

// ---------------------------------------------------------------------------
// BrowseVw.ini

void CUip_cfgdeskView::SetDefaults()
{
    cfgdesk::CViewSettings defaults;
    for (int c = 0; c < kColumnCount; ++c)
    {
        // Every column starts ascending; the ascending flags are not part of the settings file.
        m_nWidths[c] = defaults.widths[c];
        m_bShown[c] = defaults.shown[c];
        m_bAscending[c] = TRUE;
    }
    m_bCurrentOnly = defaults.currentOnly;
    m_nSortColumn = defaults.sortColumn;
}

CString CUip_cfgdeskView::GetSettingsPath()
{
    CString strDirectory = cfgdesk::GetCfgdeskInstallPath(FALSE);
    // Without an install path, no settings file is read or written.
    if (strDirectory.IsEmpty())
        return CString();
    // The settings file sits in the install directory under the name kViewSettingsFile.
    return strDirectory + "\\" + cfgdesk::kViewSettingsFile;
}

cfgdesk::CViewSettings CUip_cfgdeskView::GetSettings() const
{
    cfgdesk::CViewSettings settings;
    for (int c = 0; c < kColumnCount; ++c)
    {
        settings.widths[c] = m_nWidths[c];
        settings.shown[c] = m_bShown[c];
    }
    settings.currentOnly = m_bCurrentOnly;
    settings.sortColumn = m_nSortColumn;
    return settings;
}

BOOL CUip_cfgdeskView::ReadSettings()
{
    CString strPath = GetSettingsPath();
    if (strPath.IsEmpty())
        return FALSE;
    // The file is read into a copy of the current values, and the members change only when the
    // read succeeds.
    cfgdesk::CViewSettings settings = GetSettings();
    if (!cfgdesk::ReadViewSettingsFile(strPath, settings))
        return FALSE;
    for (int c = 0; c < kColumnCount; ++c)
    {
        m_nWidths[c] = settings.widths[c];
        m_bShown[c] = settings.shown[c];
    }
    m_bCurrentOnly = settings.currentOnly;
    m_nSortColumn = settings.sortColumn;
    return TRUE;
}

void CUip_cfgdeskView::WriteSettings()
{
    CString strPath = GetSettingsPath();
    if (!strPath.IsEmpty())
        cfgdesk::WriteViewSettingsFile(strPath, GetSettings());
}
