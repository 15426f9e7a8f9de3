/*
 * Holds the dump and boot file settings and turns them into SRAM records. CDumpFileDoc owns two
 * CObArray lists of heap entries, one CBootInterfaceAddress per LAN interface and one
 * CBootFileInfo per file, and frees them in its destructor. Each of the three classes writes a
 * version stamp and, on load, reads into a temporary before copying. WriteToSRAM writes nothing
 * while m_bValid is clear, and Validate is the method here that sets it.
 */
#include "ambrel/system/dumpfiledoc.h"

#include "ambrel/core/archiveform.h"
#include "sram/sram.h"

IMPLEMENT_SERIAL(CBootFileInfo, CObject, 1)
IMPLEMENT_SERIAL(CBootInterfaceAddress, CObject, 1)
IMPLEMENT_SERIAL(CDumpFileDoc, CObject, 1)

using archiveform::Exchange;

// ---- CBootFileInfo ----

CBootFileInfo::CBootFileInfo()
{
    SetDefaults();
}

// Delegates to operator=, so both copy paths copy the same fields and m_Version keeps its own
// initial value.
CBootFileInfo::CBootFileInfo(const CBootFileInfo& other) : CObject()
{
    *this = other;
}

CBootFileInfo& CBootFileInfo::operator=(const CBootFileInfo& other)
{
    m_bValid = other.m_bValid;
    m_bIsDumpFile = other.m_bIsDumpFile;
    m_strName = other.m_strName;
    m_strFileName = other.m_strFileName;
    m_HostAddress = other.m_HostAddress;
    m_GatewayAddress = other.m_GatewayAddress;
    m_dwTftpTimeout = other.m_dwTftpTimeout;
    return *this;
}

void CBootFileInfo::SetDefaults()
{
    // A new entry is valid and a dump file, with empty names, default addresses and a TFTP timeout
    // of 10.
    m_bValid = TRUE;
    m_bIsDumpFile = TRUE;
    m_strName.Empty();
    m_strFileName.Empty();
    m_HostAddress = CIPAddress();
    m_GatewayAddress = CIPAddress();
    m_dwTftpTimeout = 10;
}

void CBootFileInfo::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // Stamps the class version ahead of the fields; the order of the Exchange calls below is the
    // archive layout and must not change.
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CBootFileInfo", 1, 1);
    // On load the fields go into a temporary and reach this object only after every read has
    // returned, so an archive exception partway through leaves this entry unchanged.
    CBootFileInfo loaded;
    CBootFileInfo& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_strName);
    Exchange(ar, fields.m_strFileName);
    Exchange(ar, fields.m_dwTftpTimeout);
    Exchange(ar, fields.m_bValid);
    Exchange(ar, fields.m_bIsDumpFile);
    Exchange(ar, fields.m_HostAddress);
    Exchange(ar, fields.m_GatewayAddress);
    if (ar.IsLoading())
        *this = loaded;
}

namespace
{
// Shared by the dump and boot writers, which differ only in the record type; an entry whose
// m_bValid is clear adds nothing.
template <class Record> void WriteFileRecord(CSRAMFile* pSRAMFile, const CBootFileInfo& entry)
{
    if (!entry.m_bValid)
        return;
    auto* record = new Record;
    record->set_fil_hst(entry.m_HostAddress);
    record->set_fil_gw(entry.m_GatewayAddress);
    // Narrowed to short; the page limits the timeout to 0..32767, which fits.
    record->set_fil_tmo(static_cast<short>(entry.m_dwTftpTimeout));
    record->set_filename(entry.m_strFileName);
    // The record is allocated here and handed to the SRAM file; nothing in this file deletes it.
    pSRAMFile->AddRecord(record);
}
} // namespace

int CBootFileInfo::WriteDumpFileToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc*, int) const
{
    WriteFileRecord<CBTDFILERecord>(pSRAMFile, *this);
    return 0;
}

int CBootFileInfo::WriteBootFileToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc*, int) const
{
    WriteFileRecord<CBTFILERecord>(pSRAMFile, *this);
    return 0;
}

// ---- CBootInterfaceAddress ----

CBootInterfaceAddress::CBootInterfaceAddress()
{
    SetDefaults();
}

CBootInterfaceAddress::CBootInterfaceAddress(const CBootInterfaceAddress& other) : CObject()
{
    *this = other;
}

CBootInterfaceAddress& CBootInterfaceAddress::operator=(const CBootInterfaceAddress& other)
{
    m_bValid = other.m_bValid;
    m_dwInterfaceNumber = other.m_dwInterfaceNumber;
    m_AddressMask = other.m_AddressMask;
    // The mask's status is copied explicitly after the assignment, so the copy reports the same
    // status as the source.
    m_AddressMask.SetAddressMaskStatus(other.m_AddressMask.GetAddressMaskStatus());
    m_bDumpingEnabled = other.m_bDumpingEnabled;
    return *this;
}

void CBootInterfaceAddress::SetDefaults()
{
    m_bValid = FALSE;
    m_dwInterfaceNumber = 0;
    m_AddressMask.SetAddressMask("0.0.0.0", "255.0.0.0");
    m_bDumpingEnabled = FALSE;
}

void CBootInterfaceAddress::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    const DWORD version =
        archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CBootInterfaceAddress", 1, 2);
    CBootInterfaceAddress loaded;
    CBootInterfaceAddress& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_dwInterfaceNumber);
    Exchange(ar, fields.m_bValid);
    Exchange(ar, fields.m_AddressMask);
    // Archives stamped version 1 carry no dumping flag, so loaded keeps its default FALSE.
    if (version >= 2)
        Exchange(ar, fields.m_bDumpingEnabled);
    if (ar.IsLoading())
        *this = loaded;
}

int CBootInterfaceAddress::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc*, int) const
{
    // A valid interface with dumping off gives no record, so there can be fewer BTADDR records
    // than interface entries.
    if (!m_bValid || !m_bDumpingEnabled)
        return 0;
    auto* record = new CBTADDRRecord;
    record->set_add_no(static_cast<short>(m_dwInterfaceNumber));
    record->set_add_ip(m_AddressMask.GetIPAddress());
    record->set_add_msk(m_AddressMask.GetIPMask());
    pSRAMFile->AddRecord(record);
    return 0;
}

// ---- CDumpFileDoc ----

CDumpFileDoc::CDumpFileDoc()
{
    SetDefaults();
}

CDumpFileDoc::~CDumpFileDoc()
{
    // Both lists own their entries, so they are freed here.
    RemoveAllInterfaceAddresses();
    RemoveAllFiles();
}

void CDumpFileDoc::SetDefaults()
{
    m_bValid = FALSE;
    m_bDumpingEnabled = FALSE;
    m_bMakeFileNameUnique = FALSE;
}

void CDumpFileDoc::RemoveAllInterfaceAddresses()
{
    archiveform::DeleteAll(m_InterfaceAddresses);
}

void CDumpFileDoc::RemoveAllFiles()
{
    archiveform::DeleteAll(m_Files);
}

void CDumpFileDoc::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CDumpFileDoc", 1, 1);
    CDumpFileDoc loaded;
    // As in the entry classes, loading fills a temporary document first; the flags and both lists
    // reach this document only after both arrays have been read.
    CDumpFileDoc& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_bDumpingEnabled);
    Exchange(ar, fields.m_bMakeFileNameUnique);
    Exchange(ar, fields.m_bValid);
    archiveform::ExchangeObjectArray<CBootInterfaceAddress>(ar, fields.m_InterfaceAddresses);
    archiveform::ExchangeObjectArray<CBootFileInfo>(ar, fields.m_Files);
    if (ar.IsStoring())
        return;
    m_bDumpingEnabled = loaded.m_bDumpingEnabled;
    m_bMakeFileNameUnique = loaded.m_bMakeFileNameUnique;
    m_bValid = loaded.m_bValid;
    archiveform::TakeElements(m_InterfaceAddresses, loaded.m_InterfaceAddresses);
    archiveform::TakeElements(m_Files, loaded.m_Files);
}

BOOL CDumpFileDoc::Validate(CErrorList& errors)
{
    // Only file names are checked; the document and every interface entry are marked valid up
    // front. Example: with three files whose second has no file name, the first is marked valid,
    // one error names the second, and the third keeps its earlier m_bValid.
    m_bValid = TRUE;
    for (INT_PTR i = 0; i < m_InterfaceAddresses.GetSize(); ++i)
        GetInterfaceAddress(i)->m_bValid = TRUE;
    for (INT_PTR i = 0; i < m_Files.GetSize(); ++i)
    {
        CBootFileInfo* entry = GetFile(i);
        if (entry->m_strFileName.IsEmpty())
        {
            CString text;
            text.Format("General Tab Page - For Dumpfile %s you have not specified a filename.",
                        static_cast<LPCTSTR>(entry->m_strName));
            errors.Add(text, CErrorOb::Error);
            // Stops at the first failure, so each call adds at most one error.
            return FALSE;
        }
        entry->m_bValid = TRUE;
    }
    return TRUE;
}

int CDumpFileDoc::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const
{
    // Records go out in a fixed order: BTDUMP, BTUNIQ, one BTADDR per qualifying interface, then
    // one record per valid file in list order.
    if (!m_bValid)
        return 0;
    auto* dump = new CBTDUMPRecord;
    // Flags are stored as 255 for on and 0 for off.
    dump->set_bol_val(m_bDumpingEnabled ? 255 : 0);
    pSRAMFile->AddRecord(dump);
    auto* unique = new CBTUNIQRecord;
    unique->set_bol_val(m_bMakeFileNameUnique ? 255 : 0);
    pSRAMFile->AddRecord(unique);
    for (INT_PTR i = 0; i < m_InterfaceAddresses.GetSize(); ++i)
        GetInterfaceAddress(i)->WriteToSRAM(pSRAMFile, pDoc, static_cast<int>(i));
    for (INT_PTR i = 0; i < m_Files.GetSize(); ++i)
    {
        const CBootFileInfo* entry = GetFile(i);
        // m_bIsDumpFile picks the record type: BTDFILE for dump files, BTFILE for boot files.
        if (entry->m_bIsDumpFile)
            entry->WriteDumpFileToSRAM(pSRAMFile, pDoc, static_cast<int>(i));
        else
            entry->WriteBootFileToSRAM(pSRAMFile, pDoc, static_cast<int>(i));
    }
    return 0;
}
