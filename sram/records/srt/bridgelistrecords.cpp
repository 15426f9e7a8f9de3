/*
 * Carries and lists three records of the SRT block, each made of fixed fields followed by a list
 * of elements. Every ProcessRecord handles the fixed fields first and then hands its list to
 * ProcessElementList with a lambda that handles one element. The write flag chooses between
 * reading and writing, so both go through the same sequence of steps. PrintRecord lists the fixed
 * fields once and then each element, each followed by a newline.
 */
#include "sram/records/srt/bridgelistrecords.h"

namespace
{
// Wraps the out-parameter form of GetMACAddressWithDashes so an address can be formatted inline
// inside a print call.
CString WithDashes(const CMACAddress& address)
{
    CString text;
    address.GetMACAddressWithDashes(text);
    return text;
}
} // namespace

// ---- SRTPERM_DB ----

void CSRT_PERM_DBASERecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    // The fixed fields must come first, because the element list takes whatever follows offset.
    SRAM_PROCESS_FIELDS(CSRT_PERM_DBASE_FIELDS, *this, array, offset, write);
    ProcessElementList(m_entries, array, offset, write,
                       [&](CSRTPermDBEntry& entry)
                       { SRAM_PROCESS_FIELDS(SRTPERM_DB_ENTRY_FIELDS, entry, array, offset, write); });
}

void CSRT_PERM_DBASERecord::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nSRT Block = SR_SRT (%d), Record = SR_SRTPERM_DB(%d)\n", BlockNumber,
                    RecordNumber);
    PrintCString(file, "Physical Address Entry", "address", WithDashes(address), 1);
    PrintCString(file, "Non-Canonical Address Format", "ncaddress", WithDashes(ncaddress), 1);
    PrintUINT32(file, "Flag Identityfing Type of Entry", "flag", flag, 1);
    for (WORD i = 0; i < m_entries.GetCount(); ++i)
    {
        const CSRTPermDBEntry& entry = m_entries.Get(i);
        // The record's own count of entries, as the router gave it.
        PrintUINT16(file, "Number of IO Port Map Pairs", "count", count2, 1);
        PrintUINT8(file, "Input Port Number", "inpn", entry.inpn, 1);
        // This is listed under the same key, "count", as count2 above.
        PrintUINT8(file, "Number of Entries in Output pmap", "count", entry.count1, 1);
        WriteCString("\n", file);
    }
}

// ---- SRTFAGAMAP ----

void CSRTFAGAMAPRecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    process_unsb(array, write, offset, prsize);
    // The pad after prsize is sized by the structure alignment, so lsap and the later fields sit
    // at the offsets the image layout expects.
    ProcessPad(array, write, offset, GetAlignment(SRAM_STRUCT));
    process_unsb(array, write, offset, lsap);
    // The SNAP header is processed one byte at a time, SnapLength bytes in all.
    for (WORD i = 0; i < SnapLength; ++i)
        process_unsb(array, write, offset, snap[i]);
    process_unss(array, write, offset, fagacnt);
    ProcessElementList(m_pairs, array, offset, write,
                       [&](CSRTFaGaPair& pair)
                       { SRAM_PROCESS_FIELDS(SRTFAGAMAP_PAIR_FIELDS, pair, array, offset, write); });
}

void CSRTFAGAMAPRecord::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nSRT Block = SR_SRT (%d), Record = SR_SRTFAGAMAP(%d)\n", BlockNumber,
                    RecordNumber);
    PrintUINT8(file, "Size of Protocol Field", "prsize", prsize, 1);
    PrintUINT8(file, "1 Byte LSAP", "lsap", lsap, 1);
    PrintUINT16(file, "2 Byte Ethernet Type Value", "ethtype", ethtype, 1);
    CString snapText;
    // Each SNAP byte becomes two uppercase hex digits with no separator, so SnapLength bytes give
    // twice as many characters; for example, bytes AA and 03 start the text as "AA03".
    for (WORD i = 0; i < SnapLength; ++i)
    {
        CString digits;
        digits.Format("%02X", snap[i]);
        snapText += digits;
    }
    PrintCString(file, "6 Bytes of SNAP Header", "snap", snapText, 1);
    // fagacnt is listed as stored and is not recomputed from the number of pairs read.
    PrintUINT16(file, "Count of Entries in FA<=>GA Table", "fagacnt", fagacnt, 1);
    for (WORD i = 0; i < m_pairs.GetCount(); ++i)
    {
        const CSRTFaGaPair& pair = m_pairs.Get(i);
        PrintCString(file, "6 Byte Group Address in Canonical Format", "ga", WithDashes(pair.ga), 1);
        PrintCString(file, "6 Byte Functional Address in Non-Canonical Format", "fa", WithDashes(pair.fa), 1);
        WriteCString("\n", file);
    }
}

// ---- NBFILTER ----

void CNBFILTERRecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    // This record follows the same pattern: its fixed fields first, then the filter entries up to
    // where ProcessElementList stops.
    SRAM_PROCESS_FIELDS(CNBFILTER_FIELDS, *this, array, offset, write);
    ProcessElementList(m_filters, array, offset, write,
                       [&](CNBFilterEntry& entry)
                       { SRAM_PROCESS_FIELDS(NBFILTER_ENTRY_FIELDS, entry, array, offset, write); });
}

void CNBFILTERRecord::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nSRT Block = SR_SRT (%d), Record = SR_NBFILTER(%d)\n", BlockNumber, RecordNumber);
    SRAM_PRINT_FIELDS(CNBFILTER_FIELDS, *this, file);
    for (WORD i = 0; i < m_filters.GetCount(); ++i)
    {
        SRAM_PRINT_FIELDS(NBFILTER_ENTRY_FIELDS, m_filters.Get(i), file);
        WriteCString("\n", file);
    }
}
