// CUnknownRecord: a record whose key no record class claims. It keeps the
// record's raw bytes, header included, and writes them back unchanged; it has
// no field list and no listing.
#pragma once

#include "sram/sramrecord.h"

class AFX_EXT_CLASS CUnknownRecord : public CSRAMRecord
{
public:
    CUnknownRecord();
    ~CUnknownRecord() override;

    // Copies all the bytes given, from position 0.
    void SetRecord(const CByteArray& raw);
    const CByteArray& GetRecord() const { return m_Record; }

    // The bytes kept, unchanged; without bytes, the header of an empty body.
    void FormatRecord(CByteArray& array) override;

private:
    CByteArray m_Record;
};
