/*
 * Holds the BOOTP table as two arrays of heap entries: the current ones being edited and the saved
 * ones matching the file as last read or written. Beside them it keeps two lists of user-entered
 * keys, which are compared against hardware addresses. OpenTable normalises the path, empties the
 * lists, has ReadTable pull the client lines and [View] keys through CBootpIniFile, then
 * BuildEntries makes one entry per line plus a clone for the saved side. AddEntry, DeleteEntry and
 * ReplaceEntry change only the current side and set the modified flag. OnSaveDocument hands both
 * sides to SaveTable and, on success, copies current into saved.
 */
#include "cfgdesk/bootptabledoc.h"

#include "cfgdesk/bootpresource.h"
#include "cfgdesk/hostregistry.h"
#include "platform/win/files.h"

namespace
{
// Why a save failed, for the message that names the file.
CString SaveFailureReason(DWORD dwError)
{
    // Maps the error left by SaveTable to a sentence; any code not listed, for example 1234, gives
    // "System error 1234.".
    switch (dwError)
    {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return "The file is read-only or may not be written.";
    case ERROR_DISK_FULL:
        return "The disk is full.";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return "Its directory does not exist.";
    case ERROR_INVALID_PARAMETER:
        return "An entry holds a text that cannot be written into the file.";
    default:
    {
        CString strReason;
        strReason.Format("System error %lu.", static_cast<unsigned long>(dwError));
        return strReason;
    }
    }
}
} // namespace

IMPLEMENT_SERIAL(CBOOTPTableDoc, CDocument, 1)

CBOOTPTableDoc::CBOOTPTableDoc() = default;

CBOOTPTableDoc::~CBOOTPTableDoc()
{
    // Both arrays are freed because saved entries are clones, distinct objects from the current
    // ones, so each is deleted exactly once.
    DeleteEntries(m_currentEntries);
    DeleteEntries(m_savedEntries);
}

void CBOOTPTableDoc::DeleteEntries(CBootpClientEntryArray& entries)
{
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        delete entries[i];
    // Emptied after deleting so no freed pointer stays in an array that BuildEntries or
    // OnSaveDocument will refill.
    entries.RemoveAll();
}

BOOL CBOOTPTableDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    CString strInstallPath;
    // Without the install path there is no file to open, so the message is shown and no document
    // is created.
    if (!cfgdesk::ReadRegistryString(HKEY_LOCAL_MACHINE, kBootpServerRegistryKey, kBootpInstallPathValue,
                                     strInstallPath))
    {
        AfxMessageBox(IDS_BOOTP_NO_REGISTRY, MB_OK);
        return FALSE;
    }
    CString strName;
    strName.LoadString(IDS_BOOTP_INI_NAME);
    // For example, an install path of C:\BOOTP opens C:\BOOTP\Bootp.ini.
    if (!OpenTable(CString(strInstallPath + "\\" + strName)))
        return FALSE;
    // Uses the normalised path that OpenTable stored, so the title and later saves name the file
    // actually read.
    SetPathName(m_strPath);
    return TRUE;
}

BOOL CBOOTPTableDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    return OpenTable(lpszPathName);
}

BOOL CBOOTPTableDoc::OpenTable(const CString& strPath)
{
    // The normalised path is used for the read, for m_iniFile and for OnNewDocument's SetPathName
    // alike.
    m_strPath = win::NativePath(std::string(strPath)).c_str();
    m_clientLines.RemoveAll();
    m_currentUserEntered.RemoveAll();
    m_savedUserEntered.RemoveAll();
    if (!ReadTable(m_strPath))
        return FALSE;
    BuildEntries();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CBOOTPTableDoc::ReadTable(const CString& strPath)
{
    // Every value of the entries is read from, and every save goes to, the
    // file the table comes from.
    m_iniFile.SetPath(strPath);
    // TRUE only while ReadTableLines runs.
    m_bFileOpen = TRUE;
    CStringArray viewKeys;
    BOOL bRead = CBootpIniFile::ReadTableLines(strPath, m_clientLines, viewKeys);
    m_bFileOpen = FALSE;
    if (!bRead)
    {
        m_clientLines.RemoveAll();
        m_nEntryCount = 0;
        AfxMessageBox(IDS_BOOTP_OPEN_FAILED, MB_OK);
        return FALSE;
    }
    // Current and saved user lists start equal, so IsUserEntered and WasUserEntered agree until
    // the first edit.
    m_currentUserEntered.Copy(viewKeys);
    m_savedUserEntered.Copy(viewKeys);
    m_nEntryCount = static_cast<LONG>(m_clientLines.GetSize());
    return TRUE;
}

void CBOOTPTableDoc::BuildEntries()
{
    DeleteEntries(m_currentEntries);
    DeleteEntries(m_savedEntries);
    m_distinctIPs.RemoveAll();
    // Each line read becomes one entry built through m_iniFile, whose path ReadTable has just set.
    // The saved side gets a Clone, so the two arrays never share an object.
    for (int i = 0; i < m_nEntryCount; ++i)
    {
        auto* pEntry = new CBootpClientEntry;
        m_iniFile.BuildEntry(m_clientLines[i], *pEntry);
        m_savedEntries.Add(pEntry->Clone());
        m_currentEntries.Add(pEntry);
    }
    // Views refill from GetEntryCount, which now equals the number of lines read.
    UpdateAllViews(NULL);
}

BOOL CBOOTPTableDoc::OnSaveDocument(LPCTSTR)
{
    if (!m_iniFile.SaveTable(m_savedEntries, m_savedUserEntered, m_currentEntries, m_nEntryCount,
                             m_currentUserEntered, m_distinctIPs))
    {
        // Read straight after the failed call, before the message box can change the error code.
        DWORD dwError = GetLastError();
        AfxMessageBox("The BOOTP table could not be saved to " + m_iniFile.GetPath() + ".\n" +
                          SaveFailureReason(dwError),
                      MB_OK | MB_ICONEXCLAMATION);
        // Returns before the saved arrays are replaced, so they still describe the file as it was
        // and the modified flag stays set.
        return FALSE;
    }
    DeleteEntries(m_savedEntries);
    // Bounded by both the count and the array size, so a count larger than the array cannot index
    // past its end.
    for (int i = 0; i < m_nEntryCount && i < m_currentEntries.GetSize(); ++i)
        m_savedEntries.Add(m_currentEntries[i]->Clone());
    m_savedUserEntered.Copy(m_currentUserEntered);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CBOOTPTableDoc::AddEntry(CBootpClientEntry* pEntry)
{
    m_currentEntries.Add(pEntry);
    // Recording the hardware address makes the new row draw state image 2 and lets CanEditRow
    // accept it.
    m_currentUserEntered.Add(pEntry->m_strHardwareAddress);
    ++m_nEntryCount;
    SetModifiedFlag();
    UpdateAllViews(NULL);
}

void CBOOTPTableDoc::DeleteEntry(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_currentEntries.GetSize())
        return;
    CBootpClientEntry* pEntry = m_currentEntries[nIndex];
    // Walks backwards so RemoveAt does not skip the element that slides down. Every copy of the
    // address is removed, not only the first.
    for (INT_PTR i = m_currentUserEntered.GetSize() - 1; i >= 0; --i)
        if (m_currentUserEntered[i] == pEntry->m_strHardwareAddress)
            m_currentUserEntered.RemoveAt(i);
    m_currentEntries.RemoveAt(nIndex);
    // Only the current side's object is deleted; the saved side holds its own clone.
    delete pEntry;
    --m_nEntryCount;
    SetModifiedFlag();
    UpdateAllViews(NULL);
}

void CBOOTPTableDoc::ReplaceEntry(int nIndex, CBootpClientEntry* pEntry)
{
    // The document owns pEntry even when the index is out of range, so the entry is deleted rather
    // than leaked.
    if (nIndex < 0 || nIndex >= m_currentEntries.GetSize())
    {
        delete pEntry;
        return;
    }
    CBootpClientEntry* pOld = m_currentEntries[nIndex];
    m_currentEntries[nIndex] = pEntry;
    // Only the first matching key is renamed. If the dialog changed the hardware address from A to
    // B, the list now holds B and the row stays user-entered.
    for (INT_PTR i = 0; i < m_currentUserEntered.GetSize(); ++i)
    {
        if (m_currentUserEntered[i] == pOld->m_strHardwareAddress)
        {
            m_currentUserEntered[i] = pEntry->m_strHardwareAddress;
            break;
        }
    }
    delete pOld;
    // Views are not refreshed here; the view's EditEntry rewrites the row itself.
    SetModifiedFlag();
}

BOOL CBOOTPTableDoc::IsUserEntered(const CString& strHardwareAddress) const
{
    return IsInStringArray(m_currentUserEntered, strHardwareAddress);
}

BOOL CBOOTPTableDoc::WasUserEntered(const CString& strHardwareAddress) const
{
    return IsInStringArray(m_savedUserEntered, strHardwareAddress);
}

// Compares with exact, case-sensitive CString equality. An index of -1 excludes no row, which
// suits a new entry; an edited row's own index keeps it from clashing with itself.
BOOL CBOOTPTableDoc::IsUnique(BOOL bByIP, const CString& strText, int nExceptIndex) const
{
    for (int i = 0; i < m_nEntryCount && i < m_currentEntries.GetSize(); ++i)
    {
        if (i == nExceptIndex)
            continue;
        const CBootpClientEntry& entry = *m_currentEntries[i];
        if ((bByIP ? entry.m_strIPAddress : entry.m_strHardwareAddress) == strText)
            return FALSE;
    }
    return TRUE;
}

// The outputs are left untouched when no current entry has the IP address.
void CBOOTPTableDoc::FindByIP(const CString& strIPAddress, CString& strRequestFile, CString& strHostName,
                              CString& strLoadFile, CString& strSubnetMask) const
{
    for (INT_PTR i = 0; i < m_currentEntries.GetSize(); ++i)
    {
        const CBootpClientEntry& entry = *m_currentEntries[i];
        if (entry.m_strIPAddress != strIPAddress)
            continue;
        strRequestFile = entry.m_strRequestFile;
        strHostName = entry.m_strHostName;
        strLoadFile = entry.m_strLoadFile;
        strSubnetMask = entry.m_strSubnetMask;
        return;
    }
}
