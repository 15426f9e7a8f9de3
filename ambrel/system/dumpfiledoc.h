// Dump and boot file settings: whether the router dumps its memory to a TFTP
// host when it fails, the address each LAN interface dumps from, and the list
// of dump and boot files.
#pragma once

#include "common/classversion.h"
#include "common/errorlist.h"
#include "common/ipaddress.h"
#include "platform/afx/afx.h"

class CSRAMFile;
class CSystemSettingsDoc;

// One dump or boot file.
class CBootFileInfo : public CObject
{
    DECLARE_SERIAL(CBootFileInfo)

public:
    static constexpr DWORD CurrentVersion = 1;

    CBootFileInfo();
    // Copy every field except the class version.
    CBootFileInfo(const CBootFileInfo& other);
    CBootFileInfo& operator=(const CBootFileInfo& other);
    ~CBootFileInfo() override = default;

    void SetDefaults();
    void Serialize(CArchive& ar) override;

    // A valid entry gives one BTDFILE (dump) or BTFILE (boot) record.
    int WriteDumpFileToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc, int index) const;
    int WriteBootFileToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc, int index) const;

    CClassVersion m_Version{CurrentVersion};
    BYTE m_bValid = TRUE;
    BYTE m_bIsDumpFile = TRUE;
    CString m_strName; // the entry's label, unique within the list
    CString m_strFileName;
    CIPAddress m_HostAddress;
    CIPAddress m_GatewayAddress;
    DWORD m_dwTftpTimeout = 10;
};

// The dump settings of one LAN interface.
class CBootInterfaceAddress : public CObject
{
    DECLARE_SERIAL(CBootInterfaceAddress)

public:
    static constexpr DWORD CurrentVersion = 2;

    CBootInterfaceAddress();
    // Copy every field except the class version.
    CBootInterfaceAddress(const CBootInterfaceAddress& other);
    CBootInterfaceAddress& operator=(const CBootInterfaceAddress& other);
    ~CBootInterfaceAddress() override = default;

    void SetDefaults();
    // Version 1 lacks the last byte: dumping on the interface then stays off.
    void Serialize(CArchive& ar) override;

    // A valid entry with dumping on gives one BTADDR record.
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc, int index) const;

    CClassVersion m_Version{CurrentVersion};
    BYTE m_bValid = FALSE;
    DWORD m_dwInterfaceNumber = 0; // index of the plughole in the document
    CIPAddressMask m_AddressMask;
    BYTE m_bDumpingEnabled = FALSE;
};

class CDumpFileDoc : public CObject
{
    DECLARE_SERIAL(CDumpFileDoc)

public:
    static constexpr DWORD CurrentVersion = 1;

    CDumpFileDoc();
    ~CDumpFileDoc() override;

    // Clears the three flags; the lists stay.
    void SetDefaults();
    void Serialize(CArchive& ar) override;
    // Marks the model and its interface entries valid, then the file entries
    // in order up to the first without a file name, which is reported.
    BOOL Validate(CErrorList& errors);
    // Nothing unless the model is marked valid.
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const;

    // Appends (the list owns the entry); returns its index.
    INT_PTR AddInterfaceAddress(CBootInterfaceAddress* entry) { return m_InterfaceAddresses.Add(entry); }
    INT_PTR AddFile(CBootFileInfo* entry) { return m_Files.Add(entry); }
    CBootInterfaceAddress* GetInterfaceAddress(INT_PTR index) const
    {
        return static_cast<CBootInterfaceAddress*>(m_InterfaceAddresses.GetAt(index));
    }
    CBootFileInfo* GetFile(INT_PTR index) const { return static_cast<CBootFileInfo*>(m_Files.GetAt(index)); }
    void RemoveAllInterfaceAddresses();
    void RemoveAllFiles();

    CClassVersion m_Version{CurrentVersion};
    BYTE m_bValid = FALSE;
    BYTE m_bDumpingEnabled = FALSE;
    BYTE m_bMakeFileNameUnique = FALSE;
    CObArray m_InterfaceAddresses; // of CBootInterfaceAddress, owned
    CObArray m_Files;              // of CBootFileInfo, owned
};
