// Helpers of the section writers (inside the library only): typed record
// look-ups, the instance walk, number and text formatting.
#pragma once

#include "ambrel/listing/configlisting.h"
#include "common/macaddress.h"
#include "sram/sramfile.h"

#include <cstddef>
#include <initializer_list>

namespace listing
{
// The record of that instance as its class, or NULL (absent, or another class
// filed under the key).
template <class Record> const Record* Find(CSRAMFile* image, UINT instance)
{
    if (instance > 0xFFFF)
        return NULL;
    return dynamic_cast<const Record*>(
        image->FindRecord(Record::BlockNumber, Record::RecordNumber, static_cast<WORD>(instance)));
}

// The number of records filed under the record's key.
template <class Record> UINT Count(CSRAMFile* image)
{
    return image->GetInstanceCount(Record::BlockNumber, Record::RecordNumber);
}

// Calls visit(instance, record) for instances 1 to the count, in order,
// skipping the instances that are missing.
template <class Record, class Visit> void ForEach(CSRAMFile* image, Visit visit)
{
    const UINT count = Count<Record>(image);
    for (UINT instance = 1; instance <= count; ++instance)
    {
        if (const Record* record = Find<Record>(image, instance))
            visit(instance, *record);
    }
}

// Decimal texts: signed and unsigned.
CString Signed(long long value);
CString Unsigned(unsigned long long value);

// A number through a printf format of one unsigned value ("%X", "%02X").
CString Hex(DWORD value, const char* format = "%X");

// A MAC address as pairs of hexadecimal digits joined by '-' or by ':'.
CString DashedMAC(const CMACAddress& address);
CString ColonMAC(const CMACAddress& address);

// A run of count dashes.
CString Dashes(int count);

// "ON" or "OFF".
CString OnOff(bool on);

// A text from the image made safe to print: zero bytes are dropped, and bytes
// below 0x20 and 0x7F become '.', so that no image breaks the line structure.
CString Printable(const CString& text);
// The same for a byte array holding characters.
CString Printable(const BYTE* bytes, UINT length);

// One line of columns: each text is appended and the line so far is padded
// to the cell's width (counted from the line's start; 0 pads nothing).
struct Cell
{
    CString text;
    WORD padTo = 0;
};
CString Columns(std::initializer_list<Cell> cells);

// A table's column stops, written once for its heading lines, its rule and
// its rows: cell i is appended and the line padded to stop i (counted from
// the line's start); the cells past the last stop are not padded.
class Table
{
public:
    static constexpr std::size_t kMaxStops = 16;

    constexpr Table(std::initializer_list<WORD> stops)
    {
        for (WORD stop : stops)
            if (m_count < kMaxStops)
                m_stops[m_count++] = stop;
    }

    CString Row(std::initializer_list<CString> cells) const;

private:
    WORD m_stops[kMaxStops] = {};
    std::size_t m_count = 0;
};

// An underline row: per column, AppendFill of its dashes and spaces.
struct Fill
{
    WORD dashes;
    WORD spaces;
};
CString Underline(std::initializer_list<Fill> columns, const CString& start = CString());

// "Enabled" (1134) or "Disabled" (1131).
CString EnabledText(bool enabled);

// A setting line: the label padded to the column (counted from 0), "= " (1133)
// and the value. Each section keeps its own column.
CString Setting(const CString& label, WORD column, const CString& value);

// A label/value line: label padded to column - 1 (columns from 1), "= " (1133)
// and the value.
CString LabelValue(const CString& label, WORD valueColumn, const CString& value);
} // namespace listing
