// The router document's configuration image: the sections' writers in their
// order, and the features of the router software.
#include "ambrel/core/routerdoc.h"
#include "hwcatalog/routermodel.h"
#include "sram/sramfile.h"

#include <algorithm>
#include <vector>

void CRouterDoc::WriteSRAMFile(CString& path)
{
    CSRAMFile image;
    image.SetRouterModel(m_pRouterModel);
    image.SetHostName(GetRouterName());

    std::vector<const Section*> writers;
    for (const Section& section : GetSections())
        if (section.write != nullptr)
            writers.push_back(&section);
    std::sort(writers.begin(), writers.end(),
              [](const Section* a, const Section* b) { return a->writeOrder < b->writeOrder; });
    for (const Section* pSection : writers)
        pSection->write(*this, image);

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
