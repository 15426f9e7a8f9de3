/*
 * Runs the System settings sheet for a router document and commits its results. Each page is a
 * stack object built over a model taken from the document's configuration context. The Hub and
 * BOOTP EasyStart pages are always constructed but are added only when the router model or its
 * interfaces call for them. After OK, the in-band address goes to the IP model, seven models are
 * validated into one error list, and the document is marked modified.
 */
#include "ambrel/system/systemeditor.h"

#include "ambrel/system/dumpfiledoc.h"
#include "ambrel/system/dumpfilepage.h"
#include "ambrel/system/general.h"
#include "ambrel/core/configurationcontext.h"
#include "ambrel/interfaces/plugholearray.h"
#include "common/ui/errordlg.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/syslistpages.h"
#include "ambrel/system/systemdaytime.h"
#include "ambrel/system/systempages.h"
#include "ambrel/system/systemresource.h"
#include "ambrel/system/users.h"
#include "ambrel/interfaces/plughole.h"
#include "ambrel/ip/ipgeneral.h"
#include "hwcatalog/routermodel.h"

namespace
{
// TRUE when the model is known and supports at least one of the four hub chassis; a NULL model
// gives FALSE, so no Hub tab is added.
BOOL SupportsAnyHub(const CRouterModel* pModel)
{
    return pModel != NULL && (pModel->IsSupportedinWexbay() || pModel->IsSupportedinWexlet() ||
                              pModel->IsSupportedinSolobay() || pModel->IsSupportedinStackableHub());
}

// Whether an interface with channels can be loaded by BOOTP.
BOOL HasBootpLoading(CConfigurationContext* pContext)
{
    // Scans every plug hole without stopping at the first match. NULL entries are skipped, and a
    // hole counts only when it has at least one channel and supports BOOTP loading.
    BOOL bFound = FALSE;
    for (INT_PTR i = 0; i < pContext->GetPlugHoleArray().GetSize(); ++i)
    {
        CPlugHole* pPlugHole = pContext->GetPlugHoleArray().GetPlugHole(i);
        if (pPlugHole != NULL && pPlugHole->GetChannelCount() > 0 && pPlugHole->SupportsBootpLoad())
            bFound = TRUE;
    }
    return bFound;
}
} // namespace

void CSystemEditor::Edit(CRouterDoc* pDoc, CWnd* pParent)
{
    if (pDoc == NULL)
        return;
    CConfigurationContext* pContext = GetConfigurationContext(pDoc);
    EnsureSystemResources();
    CString caption = SystemString(IDS_SYSTEM_CAPTION) + pContext->GetConfigurationName();
    CTabDlg sheet(caption, pParent, 0);

    // The Hub page is built first, even when it is not added, because the General page takes a
    // pointer to it.
    CHubTabPg hubPage(pDoc, &sheet);
    CGeneralTabpg generalPage(pDoc, &hubPage);
    sheet.AddPage(&generalPage);
    if (SupportsAnyHub(pContext->GetRouterModel()))
        sheet.AddPage(&hubPage);
    CBootpTabPg bootpPage(pContext->GetBootpForwarding());
    sheet.AddPage(&bootpPage);
    CSNMPTabpg snmpPage(pContext->GetSNMP());
    sheet.AddPage(&snmpPage);
    CUserTabpg usersPage(pContext->GetUsers());
    sheet.AddPage(&usersPage);
    const BOOL bBootpLoading = HasBootpLoading(pContext);
    CBootpTabPage easyStartPage(pDoc);
    if (bBootpLoading)
        sheet.AddPage(&easyStartPage);
    CSystemTimeTabpg timePage(pContext->GetSystemDayTime());
    sheet.AddPage(&timePage);
    DumpFile dumpPage(pDoc);
    sheet.AddPage(&dumpPage);

    // Any result other than OK leaves before a model or the modified flag is touched.
    if (sheet.DoModal() != IDOK)
        return;

    if (!pContext->GetGeneral()->m_bBridgeOnly && !IsEmptyAddressText(generalPage.m_strInBandAddress))
        pContext->GetIPGeneral()->SetInBandAddress(pDoc, generalPage.m_strInBandAddress,
                                                   generalPage.m_strInBandMask,
                                                   static_cast<int>(generalPage.m_nInterfaceNumber));

    // Only the first five decide whether the list is shown; the time and the
    // dump and boot settings add to it.
    CErrorList errors;
    BOOL bShow = FALSE;
    bShow |= pContext->GetGeneral()->Validate(pContext, errors);
    bShow |= pContext->GetHubMembership()->Validate(pContext, errors);
    bShow |= pContext->GetBootpForwarding()->Validate(pContext, errors);
    bShow |= pContext->GetSNMP()->Validate(pContext, errors);
    bShow |= pContext->GetUsers()->Validate(pContext, errors);
    pContext->GetSystemDayTime()->Validate(pContext, errors);
    pContext->GetDumpFiles()->Validate(errors);
    if (bShow)
        pContext->GetErrorDlg().Display(pContext->GetConfigurationName(), errors);
    pContext->SetModifiedFlag(TRUE);
}
