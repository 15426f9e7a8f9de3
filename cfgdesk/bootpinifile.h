// The host's access to BOOTP.INI, the BOOTP/TFTP server's client database:
// where the file is, the keys and values the host reads and writes, the text
// pass that lists the [BOOTP Clients] lines and the [View] keys, and the save
// of the table. Entries listed in [View] ("UserEntered") were made through
// the host's BOOTP table editor; only those are ever rewritten or removed
// here, every other entry (the plug-in's) is read and left as it is.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afxtempl.h"
#include "platform/win/profilebatch.h"

#include <memory>

// One client of the table: what the table shows and the details dialog
// edits, in this order.
class CBootpClientEntry : public CObject
{
public:
    CBootpClientEntry() = default;
    ~CBootpClientEntry() override = default;

    // Copies all seven texts.
    virtual void Assign(const CBootpClientEntry& other);
    // A new entry with copies of all seven texts.
    virtual CBootpClientEntry* Clone() const;
    // An entry is never archived: the table lives in BOOTP.INI only.
    void Serialize(CArchive&) override {}

    CString m_strHostName;
    CString m_strIPAddress;
    CString m_strSubnetMask;
    CString m_strHardwareAddress;
    CString m_strRequestFile;
    CString m_strLoadFile;
    CString m_strConfigName;
};

using CBootpClientEntryArray = CArray<CBootpClientEntry*, CBootpClientEntry*>;

// The BOOTP server's key under HKEY_LOCAL_MACHINE and its value that names
// the directory of the server's Bootp.ini.
inline constexpr const char* kBootpServerRegistryKey =
    "SOFTWARE\\Quellmark\\Orrindel BOOTP Server\\CurrentVersion";
inline constexpr const char* kBootpInstallPathValue = "InstallPath";

// Section names and values of BOOTP.INI as the host writes them.
inline constexpr const char* kBootpClientsSection = "BOOTP Clients";
inline constexpr const char* kBootpVendorInfoSection = "BOOTP Vendor Info";
inline constexpr const char* kBootpFilesSection = "Files";
inline constexpr const char* kBootpAccessSection = "Access";
inline constexpr const char* kBootpTftpClientsSection = "TFTP Clients";
inline constexpr const char* kBootpRoutersSection = "Ambrel Routers";
inline constexpr const char* kBootpViewSection = "View";
inline constexpr const char* kBootpUserEntered = "UserEntered";

class CBootpIniFile : public CObject
{
public:
    // The path: the server's Bootp.ini (InstallPath + "\" + "Bootp.ini") when
    // the registry names it and it is a file, else ".\BOOTP.INI".
    CBootpIniFile();
    ~CBootpIniFile() override;

    const CString& GetPath() const { return m_strPath; }
    // The table's document makes its own file the one it reads from and
    // saves into.
    void SetPath(const CString& strPath) { m_strPath = strPath; }

    // ---- Reads of one value (missing keys give empty texts)
    CString GetRouterName(const CString& strIPAddress) const;
    CString GetSubnetMask(const CString& strHardwareAddress) const;
    CString GetLoadFile(const CString& strIPAddress, const CString& strRequestFile) const;
    CString GetConfigName(const CString& strIPAddress) const;

    // ---- Writes and removals: straight into the file, or into the pending
    // changes between BeginChanges and CommitChanges.
    void WriteClient(const CString& strHardwareAddress, const CString& strIPAddress,
                     const CString& strRequestFile);
    void WriteVendorInfo(const CString& strHardwareAddress, const CString& strSubnetMask);
    void WriteLoadFile(const CString& strIPAddress, const CString& strRequestFile,
                       const CString& strLoadFile);
    void WriteTftpClient(const CString& strIPAddress);
    void WriteAccess(const CString& strLoadFile);
    void WriteRouter(const CString& strIPAddress, const CString& strHostName, const CString& strConfigName);
    void DeleteKey(LPCTSTR lpszSection, const CString& strKey);
    void WriteView(const CString& strHardwareAddress);
    // Every write is in the file once made, so there is nothing to flush.
    void Flush();

    // Collects the following writes and removals; CommitChanges applies them
    // to the file in one locked rewrite (all or none). FALSE with the last
    // error set when the file is read-only or cannot be written.
    void BeginChanges();
    BOOL CommitChanges();

    // The table's save: removes what the last read or save of the user's
    // entries wrote and writes the current user entries, in one rewrite.
    // distinctIPs receives the IP addresses of the current entries in order
    // of first appearance. FALSE with the last error set when it failed.
    BOOL SaveTable(const CBootpClientEntryArray& savedEntries, const CStringArray& savedUserEntered,
                   const CBootpClientEntryArray& currentEntries, int nEntryCount,
                   const CStringArray& currentUserEntered, CStringArray& distinctIPs);

    // A profile value read whole (the buffer grows by 260 characters while
    // the value fills it).
    static void ReadProfileString(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault, CString& rValue,
                                  LPCTSTR lpszFile);

    // The text pass: the [BOOTP Clients] lines and the keys of [View] of the
    // file. FALSE when the file cannot be read or its [BOOTP Clients] header
    // is missing or not exactly "[BOOTP Clients]"; a missing [View] gives no
    // keys.
    static BOOL ReadTableLines(LPCTSTR lpszFile, CStringArray& clientLines, CStringArray& viewKeys);
    // One entry from a [BOOTP Clients] line; the other texts are read from
    // this object's file.
    void BuildEntry(const CString& strLine, CBootpClientEntry& entry) const;

    // BOOTP.INI's line rules: the text before the first separator (empty when
    // there is none) and the text after it (all of it when there is none).
    static CString TextBefore(const CString& strText, TCHAR chSeparator);
    static CString TextAfter(const CString& strText, TCHAR chSeparator);

private:
    void WriteValue(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszValue);

    CString m_strPath;
    std::unique_ptr<win::ProfileEditBatch> m_pChanges;
};

// Whether the text is in the list (byte comparison).
BOOL IsInStringArray(const CStringArray& list, const CString& strText);
