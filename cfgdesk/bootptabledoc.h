// The BOOTP table document: the clients of the BOOTP server's Bootp.ini as
// the host's table editor shows and edits them. The document reads the file
// when opened and writes it only when saved; entries the user made here
// (listed in [View]) can be changed and removed, the plug-in's entries are
// shown only.
#pragma once

#include "cfgdesk/bootpinifile.h"
#include "platform/ui/ui.h"

class CBOOTPTableDoc : public CDocument
{
    DECLARE_SERIAL(CBOOTPTableDoc)
public:
    CBOOTPTableDoc();
    ~CBOOTPTableDoc() override;

    // The server's Bootp.ini named by the registry (message 580 when the
    // registry does not name it, 581 when it cannot be read).
    BOOL OnNewDocument() override;
    // The given file (message 581 when it cannot be read).
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Writes into the file the table was read from; a read-only file or a
    // failed write is reported with the file's name and leaves the document
    // modified (FALSE).
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Loading and saving are the document's own.
    void Serialize(CArchive&) override {}

    // The document owns the entry it is given.
    void AddEntry(CBootpClientEntry* pEntry);
    void DeleteEntry(int nIndex);
    void ReplaceEntry(int nIndex, CBootpClientEntry* pEntry);

    BOOL IsUserEntered(const CString& strHardwareAddress) const;
    BOOL WasUserEntered(const CString& strHardwareAddress) const;
    // FALSE when another current entry than nExceptIndex has the IP address
    // (bByIP) or the hardware address.
    BOOL IsUnique(BOOL bByIP, const CString& strText, int nExceptIndex) const;
    // The fields of the first current entry with the IP address; nothing
    // when there is none.
    void FindByIP(const CString& strIPAddress, CString& strRequestFile, CString& strHostName,
                  CString& strLoadFile, CString& strSubnetMask) const;

    int GetEntryCount() const { return m_nEntryCount; }
    CBootpClientEntry* GetEntry(int nIndex) const { return m_currentEntries[nIndex]; }
    // Editing and deleting are offered only while this holds.
    BOOL IsEditAllowed() const { return m_nEditFlag == 1; }
    const CBootpIniFile& GetIniFile() const { return m_iniFile; }

protected:
    // The path taken, the lists emptied, the file read and the entries built.
    BOOL OpenTable(const CString& strPath);
    // Reads the file's [BOOTP Clients] lines and [View] keys; FALSE after
    // message 581.
    BOOL ReadTable(const CString& strPath);
    // Makes the current and saved entries from the lines read.
    void BuildEntries();
    static void DeleteEntries(CBootpClientEntryArray& entries);

    CBootpIniFile m_iniFile;
    CStringArray m_savedUserEntered;
    BOOL m_bFileOpen = FALSE;
    CString m_strPath;
    CBootpClientEntryArray m_currentEntries;
    CBootpClientEntryArray m_savedEntries;
    CStringArray m_currentUserEntered;
    CStringArray m_clientLines;
    CStringArray m_distinctIPs;
    LONG m_nEditFlag = 1;
    LONG m_nEntryCount = 0;
};
