/*
 * Implements the shared scratch: the constructor creates the three address lists, the destructor
 * deletes them, and archiving handles only the version stamp.
 */
#include "ambrel/interfaces/treescratch.h"

#include "ambrel/core/archiveform.h"

IMPLEMENT_SERIAL(CTreeScratch, CObject, 1)

CTreeScratch::CTreeScratch()
    : m_pISDNAddresses(new CISDNADDR), m_pV25BAddresses(new CV25BAddressDoc),
      m_pFRDialAddresses(new CFRDialAddressDoc)
{
}

CTreeScratch::~CTreeScratch()
{
    delete m_pISDNAddresses;
    delete m_pV25BAddresses;
    delete m_pFRDialAddresses;
}

void CTreeScratch::Serialize(CArchive& ar)
{
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CTreeScratch", 1, 1);
}
