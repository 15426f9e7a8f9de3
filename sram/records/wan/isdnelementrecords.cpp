/*
 * Reads, writes and lists the ISDN interface record and the shared bandwidth reservation record.
 * Both keep a fixed-count list of entries between a head and a tail of fields. ProcessRecord moves
 * one shared offset through the head, then each entry, then the tail, and the write flag chooses
 * whether the bytes are read or written. The three calls must keep this order. PrintRecord lists
 * the same parts in the same order.
 */
#include "sram/records/wan/isdnelementrecords.h"

// ---- ISDNBLK ----

void CISDNBLKRecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    SRAM_PROCESS_FIELDS(CISDNBLK_HEAD_FIELDS, *this, array, offset, write);
    // The lambda moves each account through the same offset, so eight accounts of 24 characters
    // take 192 bytes before the tail fields.
    ProcessElementCount(m_accounts, AccountCount, array, offset, write,
                        [&](CISDNAccountEntry& account)
                        { SRAM_PROCESS_FIELDS(ISDNBLK_ACCOUNT_FIELDS, account, array, offset, write); });
    SRAM_PROCESS_FIELDS(CISDNBLK_TAIL_FIELDS, *this, array, offset, write);
}

void CISDNBLKRecord::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nISDN Block = SR_ISDN(%d), Record = SR_ISDNBLK(%d)\n", BlockNumber, RecordNumber);
    SRAM_PRINT_FIELDS(CISDNBLK_HEAD_FIELDS, *this, file);
    for (WORD i = 0; i < AccountCount; ++i)
    {
        SRAM_PRINT_FIELDS(ISDNBLK_ACCOUNT_FIELDS, m_accounts.Get(i), file);
        WriteCString("\n", file);
    }
    SRAM_PRINT_FIELDS(CISDNBLK_TAIL_FIELDS, *this, file);
}

// ---- BW_PROT, BW_FILT ----

void CBRSElementRecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    SRAM_PROCESS_FIELDS(CBRS_ELEMENT_HEAD_FIELDS, *this, array, offset, write);
    // m_slots sets the entry count: 25 for BW_PROT, 15 for BW_FILT. At four bytes per entry the
    // list takes 100 or 60 bytes between head and tail.
    ProcessElementCount(m_elements, m_slots, array, offset, write,
                        [&](CBRSElementEntry& element)
                        {
                            // The order of these four calls is the byte order of one entry in the
                            // body.
                            process_byte(array, write, offset, element.class_);
                            process_byte(array, write, offset, element.prio);
                            process_byte(array, write, offset, element.filter);
                            process_byte(array, write, offset, element.pad);
                        });
    SRAM_PROCESS_FIELDS(CBRS_ELEMENT_TAIL_FIELDS, *this, array, offset, write);
}

void CBRSElementRecord::PrintRecord(CFile* file)
{
    // The subclass supplies the header format, which takes the block and record numbers.
    PrintHeaderLine(file, m_header, GetBlockNum(), GetRecordNum());
    // The head is listed by hand, as one line for interfaceno, while the tail goes through its
    // field list.
    PrintINT32(file, "Interface Number", "interface", interfaceno, 1);
    for (WORD i = 0; i < m_slots; ++i)
    {
        const CBRSElementEntry& element = m_elements.Get(i);
        PrintUINT8(file, "Class", "class", element.class_, 1);
        PrintUINT8(file, "Prio", "prio", element.prio, 1);
        PrintUINT8(file, "Filter", "filter", element.filter, 1);
        PrintUINT8(file, "Dummy Padding Field", "pad", element.pad, 1);
    }
    SRAM_PRINT_FIELDS(CBRS_ELEMENT_TAIL_FIELDS, *this, file);
}
