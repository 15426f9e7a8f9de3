#include "sram/records/wan/profilerecords.h"

// The listing of a profile field: its label, the value through the value
// printer, a line end. Band labels carry the band's index.
#define PROFILE_PRINT(kind, name, codec, count, Type, Printer, label, ...)                                   \
    WriteCString(label, file);                                                                               \
    Print##Printer(name, file);                                                                              \
    WriteCString("\n", file);
#define PROFILE_BAND_PRINT(kind, name, codec, count, Type, Printer, label, ...)                              \
    {                                                                                                        \
        CString text;                                                                                        \
        text.Format(label, static_cast<int>(i));                                                             \
        WriteCString(text, file);                                                                            \
        Print##Printer(bands[i].name, file);                                                                 \
        WriteCString("\n", file);                                                                            \
    }

void CPROFILERecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    SRAM_PROCESS_FIELDS(CPROFILE_FIELDS, *this, array, offset, write);
    SRAM_PROCESS_FIELDS(CPROFILE_RESERVED_FIELDS, *this, array, offset, write);
    for (WORD i = 0; i < PROFILE_BAND_COUNT; ++i)
        SRAM_PROCESS_FIELDS(PROFILE_BAND_FIELDS, bands[i], array, offset, write);
}

// Its own layout: header, unlabelled field lines, the six lines of each band,
// and no blank line after the last band.
void CPROFILERecord::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nVNET Block = SR_VNET(%d), Record = SR_VNET_PROFILE(%d)\n", BlockNumber,
                    RecordNumber);
    CPROFILE_FIELDS(PROFILE_PRINT)
    CPROFILE_RESERVED_FIELDS(PROFILE_PRINT)
    for (WORD i = 0; i < PROFILE_BAND_COUNT; ++i)
    {
        PROFILE_BAND_FIELDS(PROFILE_BAND_PRINT)
    }
}
