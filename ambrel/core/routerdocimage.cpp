// The router document's configuration image: the writers in their order and
// the features of the router software.
#include "ambrel/core/dumpfiledoc.h"
#include "ambrel/core/general.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/core/snmpsettings.h"
#include "ambrel/core/systemdaytime.h"
#include "ambrel/core/users.h"
#include "ambrel/dial/dialmodels.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/protocols/protocolmodels.h"
#include "hwcatalog/routermodel.h"
#include "sram/sramfile.h"

void CRouterDoc::WriteSRAMFile(CString& path)
{
    CSRAMFile image;
    image.SetRouterModel(m_pRouterModel);
    image.SetHostName(m_pGeneral->m_strRouterName);

    m_pGeneral->WriteToSRAM(&image, this);
    m_pUsers->WriteToSRAM(&image, this);
    m_pSNMP->WriteToSRAM(&image, this);
    m_pBootpForwarding->WriteToSRAM(&image, this);
    m_pSystemDayTime->WriteToSRAM(&image, this);
    m_pHubMembership->WriteToSRAM(&image, this);
    m_pBridgeGeneral->WriteToSRAM(&image, this);
    m_pIPGeneral->WriteToSRAM(&image, this);
    m_pIPXGeneral->WriteToSRAM(&image, this);
    m_pCorvaneOSI->WriteToSRAM(&image, this);
    for (INT_PTR index = 0; index < m_PlugHoleArray.GetSize(); ++index)
    {
        CPlugHole* pPlugHole = m_PlugHoleArray.GetPlugHole(index);
        if (pPlugHole == NULL)
            continue;
        pPlugHole->WriteToSRAM(&image, this);
        if (pPlugHole->m_pIPFilter1 != NULL)
            pPlugHole->m_pIPFilter1->WriteToSRAM(&image, pPlugHole->m_nSlotIndex);
        if (pPlugHole->m_pIPFilter2 != NULL)
            pPlugHole->m_pIPFilter2->WriteToSRAM(&image, pPlugHole->m_nSlotIndex);
    }
    m_pISDNAddresses->WriteToSRAM(&image, this);
    m_pV25BAddresses->WriteToSRAM(&image, this);
    const BOOL bTollwise = IsTollwiseSupported();
    m_pISDNProfiles->m_bTollwise = bTollwise;
    m_pISDNBudget->m_bTollwise = bTollwise;
    m_pISDNProfiles->WriteToSRAM(&image);
    m_pISDNBudget->WriteToSRAM(&image);
    m_pFRDialAddresses->WriteToSRAM(&image, this);
    m_pDumpFiles->WriteToSRAM(&image, this);

    // Files the records in block, record and instance order; the image and
    // its records go when it leaves this scope, also when writing throws.
    image.WriteSRAMFile(path);
}

CImageModel* CRouterDoc::GetImageModel(const CString& version, const CString& licence)
{
    if (m_pRouterModel == NULL)
        return NULL;
    return m_pRouterModel->GetImage(version.IsEmpty() ? m_strSoftwareVersion : version,
                                    licence.IsEmpty() ? m_strLicenceType : licence);
}

BOOL CRouterDoc::IsTollwiseSupported()
{
    CImageModel* pImage =
        m_pRouterModel != NULL ? m_pRouterModel->GetImage(m_strSoftwareVersion, m_strLicenceType) : NULL;
    return pImage != NULL && pImage->m_TollWise;
}

BOOL CRouterDoc::IsSvcSupported()
{
    CImageModel* pImage =
        m_pRouterModel != NULL ? m_pRouterModel->GetImage(m_strSoftwareVersion, m_strLicenceType) : NULL;
    return pImage != NULL && pImage->m_SvcSupported;
}

BOOL CRouterDoc::IsBundlePseudoDeviceSupported()
{
    CImageModel* pImage = GetImageModel(CString(), CString());
    return pImage != NULL && pImage->m_BundlePHPseudoDevices;
}

BOOL CRouterDoc::IsMultilinkSupported()
{
    CImageModel* pImage = GetImageModel(CString(), CString());
    return pImage != NULL && pImage->m_Multilink;
}
