/*
 * Runs the modal system settings sheet for a router document and, after OK, pushes the result into
 * the document. The general page, the hub page and the time page are built on the stack around one
 * CTabDlg, and the hub page is shown only for router models that support some hub. After OK the
 * in-band address is applied, the system models are validated into one error list, and the
 * document is marked modified.
 */
#include "ambrel/core/systemeditor.h"

#include "ambrel/core/dumpfiledoc.h"
#include "ambrel/core/general.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/core/snmpsettings.h"
#include "ambrel/core/systemdaytime.h"
#include "ambrel/core/systempages.h"
#include "ambrel/core/systemresource.h"
#include "ambrel/core/users.h"
#include "ambrel/ip/ipgeneral.h"
#include "hwcatalog/routermodel.h"

namespace
{
// A null model counts as supporting no hub, so the hub page is left out.
BOOL SupportsAnyHub(const CRouterModel* pModel)
{
    return pModel != NULL && (pModel->IsSupportedinWexbay() || pModel->IsSupportedinWexlet() ||
                              pModel->IsSupportedinSolobay() || pModel->IsSupportedinStackableHub());
}

} // namespace

void CSystemEditor::Edit(CRouterDoc* pDoc, CWnd* pParent)
{
    if (pDoc == NULL)
        return;
    EnsureSystemResources();
    CString caption = SystemString(IDS_SYSTEM_CAPTION) + pDoc->m_strConfigurationName;
    CTabDlg sheet(caption, pParent, 0);

    // The hub page is always constructed, even when it is not added, because the general page
    // keeps a pointer to it.
    CHubTabPg hubPage(pDoc, &sheet);
    CGeneralTabpg generalPage(pDoc, &hubPage);
    sheet.AddPage(&generalPage);
    if (SupportsAnyHub(pDoc->m_pRouterModel))
        sheet.AddPage(&hubPage);
    CSystemTimeTabpg timePage(pDoc->m_pSystemDayTime);
    sheet.AddPage(&timePage);

    // On Cancel nothing is validated and the document's modified flag is left alone.
    if (sheet.DoModal() != IDOK)
        return;

    // The in-band address is set only when the configuration is not bridge-only and the address
    // text is not empty.
    if (!pDoc->m_pGeneral->m_bBridgeOnly && !IsEmptyAddressText(generalPage.m_strInBandAddress))
        pDoc->m_pIPGeneral->SetInBandAddress(pDoc, generalPage.m_strInBandAddress,
                                             generalPage.m_strInBandMask,
                                             static_cast<int>(generalPage.m_nInterfaceNumber));

    // Only the first five decide whether the list is shown; the time and the
    // dump and boot settings add to it.
    CErrorList errors;
    BOOL bShow = FALSE;
    bShow |= pDoc->m_pGeneral->Validate(pDoc, errors);
    bShow |= pDoc->m_pHubMembership->Validate(pDoc, errors);
    bShow |= pDoc->m_pBootpForwarding->Validate(pDoc, errors);
    bShow |= pDoc->m_pSNMP->Validate(pDoc, errors);
    bShow |= pDoc->m_pUsers->Validate(pDoc, errors);
    pDoc->m_pSystemDayTime->Validate(pDoc, errors);
    pDoc->m_pDumpFiles->Validate(errors);
    if (bShow)
        pDoc->m_ErrorDlg.Display(pDoc->m_strConfigurationName, errors);
    // The document is marked modified after every OK, whether or not anything changed or
    // validation reported errors.
    pDoc->SetModifiedFlag(TRUE);
}
