/*
 * Text helpers for the section writers: decimal, hexadecimal and MAC formatting, and printable
 * copies of image bytes. Columns, Table::Row and Underline build lines by padding through
 * CConfigListing::PadRight and AppendFill, with every stop counted from the start of the line.
 * Setting and LabelValue put the shared "= " text (1133) between label and value.
 */
#include "ambrel/listing/listingsupport.h"

namespace listing
{
CString Signed(long long value)
{
    CString text;
    text.Format("%lld", value);
    return text;
}

CString Unsigned(unsigned long long value)
{
    CString text;
    text.Format("%llu", value);
    return text;
}

CString Hex(DWORD value, const char* format)
{
    CString text;
    // The cast passes exactly one unsigned int, which is what a "%X" or "%02X" format reads.
    text.Format(format, static_cast<unsigned>(value));
    return text;
}

CString DashedMAC(const CMACAddress& address)
{
    CString text;
    address.GetMACAddressWithDashes(text);
    return text;
}

CString ColonMAC(const CMACAddress& address)
{
    CString text;
    address.GetMACAddressWithColons(text);
    return text;
}

CString Dashes(int count)
{
    return CString('-', count);
}

CString OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

CString Printable(const CString& text)
{
    // Only GetLength bytes are read, so nothing past the CString's end is used.
    return Printable(reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(text)),
                     static_cast<UINT>(text.GetLength()));
}

CString Printable(const BYTE* bytes, UINT length)
{
    CString text;
    for (UINT index = 0; index < length; ++index)
    {
        const BYTE byte = bytes[index];
        if (byte == 0)
            continue;
        // Bytes 'A', 0x09, 0 and 'B' give "A.B": the zero is dropped and the tab becomes '.'.
        // Bytes above 0x7F are kept as they are.
        text += (byte < 0x20 || byte == 0x7F) ? '.' : static_cast<TCHAR>(byte);
    }
    return text;
}

CString Columns(std::initializer_list<Cell> cells)
{
    CString line;
    for (const Cell& cell : cells)
        line = CConfigListing::PadRight(line + cell.text, cell.padTo);
    return line;
}

CString Table::Row(std::initializer_list<CString> cells) const
{
    CString line;
    std::size_t index = 0;
    for (const CString& cell : cells)
    {
        // Cells past the last stop get a width of 0, so they are appended without padding.
        line = CConfigListing::PadRight(line + cell, index < m_count ? m_stops[index] : 0);
        ++index;
    }
    return line;
}

CString Underline(std::initializer_list<Fill> columns, const CString& start)
{
    CString line = start;
    for (const Fill& column : columns)
        line = CConfigListing::AppendFill(line, column.dashes, column.spaces);
    return line;
}

CString EnabledText(bool enabled)
{
    return CConfigListing::LoadText(enabled ? 1134 : 1131);
}

CString Setting(const CString& label, WORD column, const CString& value)
{
    return CConfigListing::PadRight(label, column) + CConfigListing::LoadText(1133) + value;
}

CString LabelValue(const CString& label, WORD valueColumn, const CString& value)
{
    // The 3 covers the two characters of "= " and the shift from columns counted from 1. With
    // valueColumn 33, the label is padded to 30, "= " fills 30 and 31, and the value starts at
    // index 32, which is column 33. A column of 3 or less gives 0, so the WORD cannot wrap.
    return Setting(label, valueColumn > 3 ? static_cast<WORD>(valueColumn - 3) : 0, value);
}
} // namespace listing
