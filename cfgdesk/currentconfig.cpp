/*
 * Clears a current-configuration record and fills it from what a router plug-in reports about an
 * open document.
 */
#include "cfgdesk/currentconfig.h"

#include "cfgdesk/routerdll.h"

CCurrentConfigRecord::CCurrentConfigRecord() = default;

CCurrentConfigRecord::~CCurrentConfigRecord() = default;

void CCurrentConfigRecord::Clear()
{
    m_strConfigName.Empty();
    m_strRouterName.Empty();
    m_strIPAddress.Empty();
    m_strMacAddress.Empty();
    m_strHardwareType.Empty();
    m_strPathName.Empty();
    m_pDocument = nullptr;
    m_bScriptRunning = FALSE;
    m_bChanged = FALSE;
}

BOOL CRouterDLL::ReadCurrentConfig(CDocument* pDoc, CCurrentConfigRecord* pRecord)
{
    // With no loaded module, document or record nothing is read and the record stays as it was.
    if (m_hModule == NULL || pDoc == NULL || pRecord == NULL)
        return FALSE;
    CString strIPAddress;
    CString strMacAddress;
    CString strRouterName;
    CString strHardwareType;
    GetRouterIPAddressFromDoc(strIPAddress, pDoc);
    GetRouterMacAddress(strMacAddress, pDoc);
    GetRouterNameInRouter(strRouterName, pDoc);
    GetRouterHardwareType(strHardwareType, pDoc);
    BOOL bScriptRunning = FALSE;
    int nAutoScriptState = 0;
    CView* pPrimaryView = NULL;
    GetScriptRunningFlag(&bScriptRunning, pDoc);
    GetAutoScriptState(&nAutoScriptState, pDoc);
    GetPrimaryView(&pPrimaryView, pDoc);

    // Taken before the setters run. Each setter rewrites m_bChanged from its own comparison, so
    // the final assignment replaces them all: name and address changes leave no mark, only a
    // script starting or stopping does, e.g. FALSE before and TRUE now marks the record changed.
    const BOOL bWasRunning = pRecord->m_bScriptRunning;
    pRecord->SetRouterName(strRouterName);
    pRecord->SetIPAddress(strIPAddress);
    pRecord->SetMacAddress(strMacAddress);
    pRecord->SetHardwareType(strHardwareType);
    pRecord->m_pDocument = pDoc;
    pRecord->SetPathName(pDoc->GetPathName());
    pRecord->m_bScriptRunning = bScriptRunning;
    pRecord->m_pPrimaryView = pPrimaryView;
    pRecord->m_nAutoScriptState = nAutoScriptState;
    // The mark tells whether the script started or ended.
    pRecord->m_bChanged = (bWasRunning != 0) != (bScriptRunning != 0);
    return TRUE;
}
