// The catalogue document's operations that run a dialog, and the import.
#include "cfgdesk/cataloguedoc.h"

void CUip_cfgdeskDoc::NewConfiguration(BOOL bOnlyOnce)
{
    // With bOnlyOnce only the first call goes through: it sets m_bNewOffered, and every later such
    // call returns at once. Without bOnlyOnce the flag is neither read nor set.
    if (bOnlyOnce)
    {
        if (m_bNewOffered)
            return;
        m_bNewOffered = TRUE;
    }
}

CNewRouterConfigDlg* CUip_cfgdeskDoc::CreateNewConfigDialog()
{
    return NULL;
}

void CUip_cfgdeskDoc::OpenOrImportPath(const CString& strPath, BOOL)
{
    // The second argument is unused, and each call appends one entry to m_requests.
    m_requests.Add("Path " + strPath);
}

void CUip_cfgdeskDoc::CopyConfiguration(const CString&) {}

void CUip_cfgdeskDoc::RenameConfiguration(const CString&) {}

void CUip_cfgdeskDoc::RenameRouter(const CString&, CObArray&) {}

BOOL CUip_cfgdeskDoc::ChangeRouterSoftware(const CString&)
{
    // Always FALSE, so the view's Modify Software command never goes on to ModifySelected.
    return FALSE;
}

CString CUip_cfgdeskDoc::IdentifyDataFile(const CString&, CString*, CString*)
{
    return CString();
}

BOOL CUip_cfgdeskDoc::CanImport(const CString&, const CString&, const CString&, const CString&)
{
    return FALSE;
}

void CUip_cfgdeskDoc::ImportDirectory(const CString&) {}

void CUip_cfgdeskDoc::ImportDatabase(const CString&) {}
