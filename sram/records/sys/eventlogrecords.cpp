// The event group definition: its body and its listing.
#include "sram/records/sys/eventlogrecords.h"

void CELSDEFRecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    if (write)
    {
        // A record that never had a fixed part or a pair keeps an empty body.
        if (!m_hasFixedPart && m_definitions.GetCount() == 0)
            return;
    }
    else
    {
        // An empty body holds nothing; pairs are made only for pairs read.
        if (offset >= GetRecordEnd(array))
            return;
        m_hasFixedPart = TRUE;
    }
    SRAM_PROCESS_FIELDS(CELSDEF_FIELDS, *this, array, offset, write);
    ProcessElementList(m_definitions, array, offset, write,
                       [&](CELSDEFEntry& entry)
                       { SRAM_PROCESS_FIELDS(ELSDEF_ENTRY, entry, array, offset, write); });
}

void CELSDEFRecord::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nSYS Block = SR_SYS(%d), Record = SR_ELS_DEF(%d)\n", BlockNumber, RecordNumber);
    for (WORD i = 0; i < m_definitions.GetCount(); ++i)
    {
        SRAM_PRINT_FIELDS(CELSDEF_FIELDS, *this, file);
        SRAM_PRINT_FIELDS(ELSDEF_ENTRY, m_definitions.Get(i), file);
        WriteCString("\n", file);
    }
    // A fixed part without pairs is still shown, once.
    if (m_definitions.GetCount() == 0 && m_hasFixedPart)
    {
        SRAM_PRINT_FIELDS(CELSDEF_FIELDS, *this, file);
        WriteCString("\n", file);
    }
}
