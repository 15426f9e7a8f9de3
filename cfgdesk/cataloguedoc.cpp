#include "cfgdesk/cataloguedoc.h"

#include "cfgdesk/resource.h"

// ---------------------------------------------------------------------------
// CUip_cfgdeskDoc

IMPLEMENT_DYNCREATE(CUip_cfgdeskDoc, CDocument)

BEGIN_MESSAGE_MAP(CUip_cfgdeskDoc, CDocument)
ON_COMMAND(ID_ROUTER_NEW, OnRouterNew)
END_MESSAGE_MAP()

CUip_cfgdeskDoc::CUip_cfgdeskDoc() = default;
CUip_cfgdeskDoc::~CUip_cfgdeskDoc() = default;

void CUip_cfgdeskDoc::OpenOrImportPath(const CString& strPath, BOOL)
{
    m_requests.Add("Path " + strPath);
}

void CUip_cfgdeskDoc::OpenBestMatchForAddress(const CString& strIPAddress)
{
    m_requests.Add("Address " + strIPAddress);
}

void CUip_cfgdeskDoc::NewConfiguration(BOOL bAtStart)
{
    if (bAtStart)
    {
        if (m_bNewOffered)
            return;
        m_bNewOffered = TRUE;
    }
    m_requests.Add(bAtStart ? "New at start" : "New");
}

BOOL CUip_cfgdeskDoc::LoadRouter(const CString& strRouterName, const CString& strConfigName)
{
    m_requests.Add("Load " + strRouterName + "/" + strConfigName);
    return FALSE;
}

void CUip_cfgdeskDoc::OnConfigSaving(CDocument*)
{
    m_requests.Add("Saving");
}

void CUip_cfgdeskDoc::OnConfigDiscarded(CDocument*)
{
    m_requests.Add("Discarded");
}

void CUip_cfgdeskDoc::MarkConfigurationCurrent(const CString& strRouterName, const CString& strConfigName)
{
    m_requests.Add("Current " + strRouterName + "/" + strConfigName);
}

void CUip_cfgdeskDoc::OnRouterNew()
{
    NewConfiguration(FALSE);
}

// ---------------------------------------------------------------------------
// CUip_cfgdeskView

using cfgdesk::CListViewEx;
IMPLEMENT_DYNCREATE(CUip_cfgdeskView, CListViewEx)

CUip_cfgdeskView::CUip_cfgdeskView() = default;
CUip_cfgdeskView::~CUip_cfgdeskView() = default;

int CUip_cfgdeskView::GetItemCount() const
{
    return GetListCtrl().GetItemCount();
}

int CUip_cfgdeskView::FindRow(int nColumn, const CString& strText) const
{
    CListCtrl& list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, nColumn) == strText)
            return i;
    return -1;
}

void CUip_cfgdeskView::ForEachConfiguration(WPARAM, LPARAM) {}

void CUip_cfgdeskView::OnInitialUpdate()
{
    cfgdesk::CListViewEx::OnInitialUpdate();
}

void CUip_cfgdeskView::OnDraw(CDC*) {}
