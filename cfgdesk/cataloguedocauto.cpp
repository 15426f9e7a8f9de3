// What the automation objects ask of the catalogue document.
#include "cfgdesk/cataloguedoc.h"

#include "cfgdesk/currentconfig.h"
#include "cfgdesk/routerdll.h"

// Fills the automation record for the configuration whose row's name matches strConfigName (case
// ignored); FALSE without a view, a record or such a row.
BOOL CUip_cfgdeskDoc::FillCurrentConfigRecord(const CString& strConfigName, CCurrentConfigRecord* pRecord)
{
    CUip_cfgdeskView* pView = GetCatalogueView();
    if (pView == NULL || pRecord == NULL)
        return FALSE;
    cfgdesk::CBrowserRecord* pRow = pView->FindRow(strConfigName, CUip_cfgdeskView::kColumnConfig);
    if (pRow == NULL)
        return FALSE;

    // An open document of the row's data file takes precedence: m_bChanged records whether it
    // differs from the document the record held before, and its plug-in fills the rest.
    if (CDocument* pOpen = FindOpenDocument(pRow->m_strDataFile, pRow->m_strHardwareType))
    {
        // The open document speaks for the configuration, through its plug-in.
        pRecord->m_bChanged = pOpen != pRecord->m_pDocument;
        pRecord->m_pDocument = pOpen;
        CRouterDLL* pOwner = GetRouterDLLOfDocument(pOpen);
        return pOwner != NULL && pOwner->ReadCurrentConfig(pOpen, pRecord);
    }
    // Without an open document the record is rebuilt from the row's stored values alone, holding
    // no document and reported unchanged.
    pRecord->Clear();
    pRecord->SetConfigName(pRow->m_strConfigName);
    pRecord->SetRouterName(pRow->m_strRouterName);
    pRecord->SetIPAddress(pRow->m_strIPAddress);
    pRecord->SetMacAddress(pRow->m_strHardwareAddress);
    pRecord->SetHardwareType(pRow->m_strHardwareType);
    pRecord->SetPathName(pRow->m_strDataFile);
    pRecord->m_pDocument = NULL;
    pRecord->m_bChanged = FALSE;
    return TRUE;
}
