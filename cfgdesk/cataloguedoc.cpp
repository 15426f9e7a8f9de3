#include "cfgdesk/cataloguedoc.h"

#include "cfgdesk/resource.h"

// ---------------------------------------------------------------------------
// CUip_cfgdeskDoc

IMPLEMENT_DYNCREATE(CUip_cfgdeskDoc, CDocument)

BEGIN_MESSAGE_MAP(CUip_cfgdeskDoc, CDocument)
ON_COMMAND(ID_ROUTER_NEW, OnRouterNew)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
END_MESSAGE_MAP()

CUip_cfgdeskDoc::CUip_cfgdeskDoc() = default;
CUip_cfgdeskDoc::~CUip_cfgdeskDoc() = default;

void CUip_cfgdeskDoc::SetTitle(LPCTSTR lpszTitle)
{
    CDocument::SetTitle(lpszTitle);
}

BOOL CUip_cfgdeskDoc::CanCloseFrame(CFrameWnd* pFrame)
{
    return CDocument::CanCloseFrame(pFrame);
}

void CUip_cfgdeskDoc::OnCloseDocument()
{
    CDocument::OnCloseDocument();
}

CUip_cfgdeskView* CUip_cfgdeskDoc::GetCatalogueView() const
{
    POSITION pos = GetFirstViewPosition();
    return pos != NULL ? dynamic_cast<CUip_cfgdeskView*>(GetNextView(pos)) : NULL;
}

void CUip_cfgdeskDoc::OnConfigSaving(CDocument*)
{
    m_requests.Add("Saving");
}

void CUip_cfgdeskDoc::OnConfigDiscarded(CDocument*) {}

void CUip_cfgdeskDoc::MarkConfigurationCurrent(const CString&, const CString&) {}

void CUip_cfgdeskDoc::WriteRowFlags(cfgdesk::CBrowserRecord*) {}

BOOL CUip_cfgdeskDoc::AddConfiguration(CDocument*, const CString&, const CString&, const CString&,
                                       const CString&, const CString&, const CString&)
{
    return FALSE;
}

void CUip_cfgdeskDoc::DeleteConfiguration(const CString&, BOOL) {}

BOOL CUip_cfgdeskDoc::CanRenameRouter(const CString&)
{
    return FALSE;
}

BOOL CUip_cfgdeskDoc::ReadNameLists(CStringArray* pRouterNames, CStringArray* pHardwareTypes,
                                    CStringArray* pConfigNames, CStringArray* pDataFiles)
{
    for (CStringArray* pArray : {pRouterNames, pHardwareTypes, pConfigNames, pDataFiles})
        if (pArray != NULL)
            pArray->RemoveAll();
    return FALSE;
}

CDocument* CUip_cfgdeskDoc::FindOpenDocument(const CString&, const CString&)
{
    return NULL;
}

CDocument* CUip_cfgdeskDoc::OpenConfiguration(const CString&, BOOL)
{
    return NULL;
}

void CUip_cfgdeskDoc::SetNewRouterHW(const CString& strHardwareType)
{
    m_strCurrentHardwareType = strHardwareType;
}

BOOL CUip_cfgdeskDoc::FindBestMatch(CString& rstrConfigName, const CString&, const CString&)
{
    rstrConfigName.Empty();
    return FALSE;
}

void CUip_cfgdeskDoc::OpenBestMatchForAddress(const CString& strIPAddress)
{
    m_requests.Add("Address " + strIPAddress);
}

BOOL CUip_cfgdeskDoc::LoadRouter(const CString&, const CString&)
{
    return FALSE;
}

BOOL CUip_cfgdeskDoc::ScriptRouter(const CString&, CString*, CString*, CString*, BOOL, BOOL, BOOL)
{
    return FALSE;
}

void CUip_cfgdeskDoc::StopScript(const CString&, BOOL) {}

void CUip_cfgdeskDoc::DeselectOthers(cfgdesk::CBrowserRecord*) {}

void CUip_cfgdeskDoc::ActivateFirstFrame(CDocument*) {}

void CUip_cfgdeskDoc::OnRouterNew()
{
    NewConfiguration(FALSE);
}

void CUip_cfgdeskDoc::OnUpdateFileSave(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// ---------------------------------------------------------------------------
// The BOOTP table

IMPLEMENT_DYNCREATE(CBOOTPTableDoc, CDocument)
CBOOTPTableDoc::CBOOTPTableDoc() = default;
CBOOTPTableDoc::~CBOOTPTableDoc() = default;

IMPLEMENT_DYNCREATE(CBOOTPTableView, CListView)
CBOOTPTableView::CBOOTPTableView() = default;
CBOOTPTableView::~CBOOTPTableView() = default;
