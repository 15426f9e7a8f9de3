/*
 * Keeps a record's bytes as given and writes them back unchanged, using the base encoding only
 * when none were set.
 */
#include "sram/unknownrecord.h"

CUnknownRecord::CUnknownRecord() = default;

CUnknownRecord::~CUnknownRecord() = default;

void CUnknownRecord::SetRecord(const CByteArray& raw)
{
    m_Record.Copy(raw);
}

void CUnknownRecord::FormatRecord(CByteArray& array)
{
    if (m_Record.IsEmpty())
        CSRAMRecord::FormatRecord(array);
    else
        array.Copy(m_Record);
}
