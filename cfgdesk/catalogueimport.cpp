/*
 * Decides which plug-in can read a data file and whether a configuration may enter the catalogue.
 * IdentifyDataFile tries the plug-ins in kIdentifyingPlugins order through ReadWithPlugin, which
 * opens the file into a new document of the plug-in's first listed hardware type. The plug-in that
 * read it then reports the type and names from that document, which is closed afterwards.
 * CanImport makes its name, file and template checks before any query, then runs three Browser
 * lookups through SearchOne, which closes the shared statement before each one.
 */
#include "cfgdesk/catalogueimport.h"

#include "cfgdesk/catalognames.h"
#include "cfgdesk/cfgdeskapp.h"
#include "cfgdesk/dbconnection.h"
#include "cfgdesk/hostdialogsresource.h"
#include "platform/win/files.h"

#include <sys/stat.h>

namespace cfgdesk
{
namespace
{
// The plug-ins tried in turn to read a data file: the sibling family first.
const char* const kIdentifyingPlugins[] = {"Halvorn", "Wdl"};

// A document of the plug-in that has read the file, or NULL. Any hardware
// type a plug-in serves reads all of its documents: the first it lists is
// taken.
CDocument* ReadWithPlugin(CRouterDLL* pPlugin, const CString& strDataFile)
{
    CStringArray types;
    pPlugin->AddListOfRouterTypes(types);
    if (types.GetSize() == 0)
        return NULL;
    CMultiDocTemplate* pTemplate = pPlugin->GetRouterTemplate(types[0]);
    if (pTemplate == NULL)
        return NULL;
    CDocument* pDoc = pTemplate->CreateNewDocument();
    if (pDoc == NULL)
        return NULL;
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL)
        pApp->BeginWaitCursor();
    pPlugin->SetFirstInDLLList();
    BOOL bRead = FALSE;
    // A read that throws counts as a failed read: the exception object is deleted here, and the
    // wait cursor is still ended below.
    try
    {
        bRead = pDoc->OnOpenDocument(strDataFile);
    }
    catch (CException* e)
    {
        e->Delete();
        bRead = FALSE;
    }
    if (pApp != NULL)
        pApp->EndWaitCursor();
    if (!bRead)
    {
        pDoc->OnCloseDocument();
        return NULL;
    }
    pDoc->SetPathName(strDataFile);
    return pDoc;
}
} // namespace

CString IdentifyDataFile(CRouterDLLList& plugins, const CString& strDataFile, CString* pRouterName,
                         CString* pConfigName)
{
    struct stat info;
    // Missing, non-regular and zero-length files are rejected before any plug-in is asked to read
    // them.
    if (strDataFile.IsEmpty() ||
        ::stat(win::NativePath(static_cast<LPCTSTR>(strDataFile)).c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode) || info.st_size == 0)
        return CString();

    CCfgdeskApp* pApp = GetCfgdeskApp();
    // Without an app object TRUE is assumed and nothing is switched; otherwise the old value is
    // restored after the loop, whether or not a read succeeded.
    BOOL bReportFileErrors = pApp != nullptr ? pApp->m_bReportFileErrors : TRUE;
    if (pApp != nullptr)
        pApp->m_bReportFileErrors = FALSE;
    CDocument* pDoc = NULL;
    CRouterDLL* pOwner = NULL;
    for (const char* name : kIdentifyingPlugins)
    {
        pOwner = plugins.FindByName(name);
        // The loop stops at the first plug-in whose read succeeds. When none succeeds pDoc stays
        // NULL and an empty type is returned, even if pOwner still points at the last plug-in
        // found.
        if (pOwner != NULL && (pDoc = ReadWithPlugin(pOwner, strDataFile)) != NULL)
            break;
    }
    if (pApp != nullptr)
        pApp->m_bReportFileErrors = bReportFileErrors;

    CString hardwareType;
    if (pDoc == NULL)
        return hardwareType;
    pOwner->GetRouterHardwareType(hardwareType, pDoc);
    if (pRouterName != NULL)
        pOwner->GetRouterNameInRouter(*pRouterName, pDoc);
    if (pConfigName != NULL)
        pOwner->GetRouterConfigurationName(*pConfigName, pDoc);
    pDoc->OnCloseDocument();
    return hardwareType;
}

namespace
{
// Runs the search on the statement: 1 when a row came back (its first
// column in rFirst), 0 when none, -1 when it failed (after 532).
int SearchOne(CDbStatement& statement, LPCTSTR lpszSQL, const CString& strValue, CString* pFirst = NULL)
{
    statement.Close();
    if (statement.Execute(lpszSQL, {strValue}) != 0)
    {
        AfxMessageBox(IDS_DB_READ_ERROR, MB_OK);
        return -1;
    }
    const CStringArray* pRow = statement.Fetch();
    if (pRow == NULL)
    {
        // A NULL row is either the end of the results (0) or a fetch error (-1, after the box);
        // FetchFailed tells the two apart.
        if (statement.FetchFailed())
        {
            AfxMessageBox(IDS_DB_READ_ERROR, MB_OK);
            return -1;
        }
        return 0;
    }
    if (pFirst != NULL && pRow->GetSize() > 0)
        *pFirst = pRow->GetAt(0);
    return 1;
}
} // namespace

BOOL CanImport(CRouterDLLList& plugins, CDbConnection* pConnection, const CString& strRouterName,
               const CString& strConfigName, const CString& strHardwareType, const CString& strDataFile)
{
    // The dialogs' name rules hold for imported names too.
    if (!IsAcceptableName(strRouterName) || !IsAcceptableName(strConfigName) || strHardwareType.IsEmpty() ||
        strDataFile.IsEmpty() || strDataFile.GetLength() > kMaxDataFileLength)
        return FALSE;
    DWORD dwAttributes = ::GetFileAttributes(strDataFile);
    // Any attribute bit other than FILE_ATTRIBUTE_ARCHIVE rejects the file, so read-only, hidden
    // or directory entries fail here; INVALID_FILE_ATTRIBUTES means the path does not exist.
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & ~FILE_ATTRIBUTE_ARCHIVE) != 0 ||
        !IsPlainFile(strDataFile))
        return FALSE;
    if (plugins.GetRouterTemplate(strHardwareType) == NULL)
        return FALSE;
    if (pConnection == nullptr)
        return FALSE;

    CDbStatement statement(pConnection);
    CString listedType;
    int nFound =
        SearchOne(statement, "select HWType from Browser where RouterName = ?", strRouterName, &listedType);
    // A router that is already listed is accepted only with the same hardware type. Router R
    // listed as type A rejects an import of R as type B, while an unlisted router gives nFound 0
    // and passes.
    if (nFound < 0 || (nFound > 0 && listedType != strHardwareType))
        return FALSE;
    // The configuration name and the data file must both be absent: a found row (1) and a failed
    // search (-1) both reject.
    if (SearchOne(statement, "select ConfigName from Browser where ConfigName = ?", strConfigName) != 0)
        return FALSE;
    if (SearchOne(statement, "select FileName from Browser where FileName = ?", strDataFile) != 0)
        return FALSE;
    statement.Close();
    return TRUE;
}
} // namespace cfgdesk
