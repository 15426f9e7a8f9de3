#include "cfgdesk/cataloguedoc.h"

using cfgdesk::CBrowserRecord;
using cfgdesk::CListViewEx;

IMPLEMENT_DYNCREATE(CUip_cfgdeskView, CListViewEx)

BEGIN_MESSAGE_MAP(CUip_cfgdeskView, CListViewEx)
END_MESSAGE_MAP()

CUip_cfgdeskView::CUip_cfgdeskView()
{
    SetDefaults();
}

CUip_cfgdeskView::~CUip_cfgdeskView() = default;

BOOL CUip_cfgdeskView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CListViewEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CUip_cfgdeskView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                              CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CListViewEx::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

BOOL CUip_cfgdeskView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CListViewEx::PreCreateWindow(cs);
}

void CUip_cfgdeskView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CListViewEx::OnUpdate(pSender, lHint, pHint);
}

LPCTSTR CUip_cfgdeskView::GetCellText(DWORD_PTR, int, int&)
{
    return NULL;
}

CBrowserRecord* CUip_cfgdeskView::FindRow(const CString&, int, CBrowserRecord*) const
{
    return NULL;
}

int CUip_cfgdeskView::FindItem(const CBrowserRecord*) const
{
    return -1;
}

int CUip_cfgdeskView::GetSelectedIndex() const
{
    return GetCurSel();
}

CBrowserRecord* CUip_cfgdeskView::GetSelectedRow() const
{
    return NULL;
}

CBrowserRecord* CUip_cfgdeskView::GetItemRow(int) const
{
    return NULL;
}

int CUip_cfgdeskView::GetItemCount() const
{
    return GetListCtrl().GetItemCount();
}

void CUip_cfgdeskView::AddRow(CBrowserRecord*, BOOL, BOOL) {}

void CUip_cfgdeskView::RemoveRow(CBrowserRecord*, BOOL) {}

void CUip_cfgdeskView::SetSortColumn(int, BOOL) {}

int CUip_cfgdeskView::ColumnPosition(int) const
{
    return -1;
}

int CUip_cfgdeskView::LogicalColumn(int) const
{
    return -1;
}

int CUip_cfgdeskView::CompareRows(const CBrowserRecord*, const CBrowserRecord*) const
{
    return 0;
}

void CUip_cfgdeskView::SortItems() {}

CDocument* CUip_cfgdeskView::OpenRow(CBrowserRecord*, BOOL)
{
    return NULL;
}

void CUip_cfgdeskView::SelectForLoad(CBrowserRecord*, BOOL) {}

BOOL CUip_cfgdeskView::LoadRouter(const CString&, const CString&)
{
    return FALSE;
}

BOOL CUip_cfgdeskView::ScriptRouter(const CString&, CString*, CString*, CString*, BOOL, BOOL, BOOL)
{
    return FALSE;
}

void CUip_cfgdeskView::StopScript(const CString&, BOOL) {}

void CUip_cfgdeskView::ForEachConfiguration(WPARAM, LPARAM) {}

CString CUip_cfgdeskView::MakeCommandText(const CBrowserRecord&)
{
    return CString();
}

BOOL CUip_cfgdeskView::LoadRows()
{
    return FALSE;
}

void CUip_cfgdeskView::RefreshLoadability() {}

void CUip_cfgdeskView::WriteAllRows() {}

void CUip_cfgdeskView::RefillList() {}

void CUip_cfgdeskView::SetDefaults()
{
    cfgdesk::CViewSettings defaults;
    for (int c = 0; c < kColumnCount; ++c)
    {
        m_nWidths[c] = defaults.widths[c];
        m_bShown[c] = defaults.shown[c];
        m_bAscending[c] = TRUE;
    }
    m_bCurrentOnly = defaults.currentOnly;
    m_nSortColumn = defaults.sortColumn;
}

BOOL CUip_cfgdeskView::ReadSettings()
{
    return FALSE;
}

void CUip_cfgdeskView::WriteSettings() {}

cfgdesk::CViewSettings CUip_cfgdeskView::GetSettings() const
{
    return cfgdesk::CViewSettings();
}

CString CUip_cfgdeskView::GetSettingsPath()
{
    return CString();
}

void CUip_cfgdeskView::InsertColumn(int) {}

void CUip_cfgdeskView::DeleteColumn(int) {}

int CUip_cfgdeskView::InsertItem(CBrowserRecord*)
{
    return -1;
}

int CUip_cfgdeskView::ItemImage(const CBrowserRecord&)
{
    return kImageNotLoadable;
}

CMultiDocTemplate* CUip_cfgdeskView::RowTemplate(const CBrowserRecord&, CRouterDLL**) const
{
    return NULL;
}

CDocument* CUip_cfgdeskView::OpenDocumentOf(const CBrowserRecord&) const
{
    return NULL;
}

void CUip_cfgdeskView::ModifySelected() {}
void CUip_cfgdeskView::DeleteSelected() {}
void CUip_cfgdeskView::ToggleColumn(int) {}
void CUip_cfgdeskView::CheckMainMenuItem(UINT, BOOL) {}

int CUip_cfgdeskView::ItemAt(CPoint) const
{
    return -1;
}

void CUip_cfgdeskView::OnDestroy() {}
void CUip_cfgdeskView::OnColumnClick(NMHDR*, LRESULT*) {}
void CUip_cfgdeskView::OnShowColumn(UINT) {}
void CUip_cfgdeskView::OnUpdateShowColumn(CCmdUI*) {}
void CUip_cfgdeskView::OnCurrentOnly() {}
void CUip_cfgdeskView::OnUpdateCurrentOnly(CCmdUI*) {}
void CUip_cfgdeskView::OnSortColumn(UINT) {}
void CUip_cfgdeskView::OnUpdateSortColumn(CCmdUI*) {}
void CUip_cfgdeskView::OnRouterModify() {}
void CUip_cfgdeskView::OnUpdateRouterModify(CCmdUI*) {}
void CUip_cfgdeskView::OnRouterModifySoftware() {}
void CUip_cfgdeskView::OnUpdateRouterModifySoftware(CCmdUI*) {}
void CUip_cfgdeskView::OnRouterDelete() {}
void CUip_cfgdeskView::OnRouterCopy() {}
void CUip_cfgdeskView::OnRouterRenameConfiguration() {}
void CUip_cfgdeskView::OnUpdateRowClosed(CCmdUI*) {}
void CUip_cfgdeskView::OnRouterRenameRouter() {}
void CUip_cfgdeskView::OnUpdateRouterRenameRouter(CCmdUI*) {}
void CUip_cfgdeskView::OnRouterUseBootp() {}
void CUip_cfgdeskView::OnUpdateRouterUseBootp(CCmdUI*) {}
void CUip_cfgdeskView::OnLButtonDown(UINT, CPoint) {}
void CUip_cfgdeskView::OnLButtonDblClk(UINT, CPoint) {}
void CUip_cfgdeskView::OnRButtonDown(UINT, CPoint) {}
void CUip_cfgdeskView::OnRButtonDblClk(UINT, CPoint) {}
void CUip_cfgdeskView::OnKeyDown(UINT, UINT, UINT) {}
