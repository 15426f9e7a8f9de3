// The frame relay switched-circuit record: body and listing.
#include "sram/records/wan/svc1490record.h"

namespace
{
// The listing label of a protocol code.
CString ProtocolLabel(DWORD protocol)
{
    // The five known codes get fixed labels. Any other code shows its number, so code 9 gives "
    // Prot UNKNOWN[9]= ".
    switch (protocol)
    {
    case 0:
        return "    Protocol IP     = ";
    case 4:
        return "    Protocol Corvane = ";
    case 7:
        return "    Protocol IPX    = ";
    case 14:
        return "    Prot AppleTalk  = ";
    case 22:
        return "    Prot AppleTalkII= ";
    default:
    {
        CString label;
        label.Format("    Prot UNKNOWN[%d]= ", static_cast<int>(protocol));
        return label;
    }
    }
}
} // namespace

CString CProtocolEntrySubRecord::GetAddress() const
{
    CString address;
    // The protocol code picks the form. IP (0) gives the first four digits dotted, so 10, 0, 0, 1
    // gives 10.0.0.1. Codes 14 and 22 read the digits as characters, up to the first zero or
    // AddressSize. Any other code gives two hex digits per byte with trailing zero bytes dropped,
    // so 0A 00 1F 00 gives 0A001F and an all-zero address gives an empty string.
    switch (Protocol)
    {
    case 0:
        address.Format("%d.%d.%d.%d", AddressDigit[0], AddressDigit[1], AddressDigit[2], AddressDigit[3]);
        break;
    case 14:
    case 22:
        for (int i = 0; i < AddressSize && AddressDigit[i] != 0; ++i)
            address += static_cast<TCHAR>(AddressDigit[i]);
        break;
    default:
    {
        int used = AddressSize;
        while (used > 0 && AddressDigit[used - 1] == 0)
            --used;
        for (int i = 0; i < used; ++i)
            address.AppendFormat("%02X", AddressDigit[i]);
        break;
    }
    }
    return address;
}

// On reading, count starts at 0 and is filled from its byte before ProcessElementCount uses it.
// The order of the calls is the body layout, with the count byte between netnum and recall_timer.
void CSVC1490Record::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    // The count is stored in one byte: writing more entries throws.
    BYTE count = write ? ByteCount(m_entries.GetCount()) : 0;
    process_char(array, write, offset, fr_address, 24);
    process_unss(array, write, offset, idle_time);
    process_unss(array, write, offset, frsvc_flags);
    process_unsb(array, write, offset, netnum);
    process_unsb(array, write, offset, count);
    process_unsb(array, write, offset, recall_timer);
    process_unsb(array, write, offset, max_recalls);
    process_unsl(array, write, offset, fr_cir);
    process_unsl(array, write, offset, fr_bc);
    process_unsl(array, write, offset, fr_be);
    process_char(array, write, offset, fr_name, 24);
    // The entries follow fr_name. Each is a four-byte protocol code, then one byte per address
    // digit.
    ProcessElementCount(m_entries, count, array, offset, write,
                        [&](CProtocolEntrySubRecord& entry)
                        {
                            process_unsl(array, write, offset, entry.Protocol);
                            for (BYTE& digit : entry.AddressDigit)
                                process_byte(array, write, offset, digit);
                        });
}

void CSVC1490Record::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nFRL Block = SR_FRL(%d), Record = SR_FRSVC1490BLK(%d)\n", BlockNumber,
                    RecordNumber);
    // Each field line is its label, then the value from the given printer, then a line end.
    auto line = [&](LPCTSTR label, auto print)
    {
        WriteCString(label, file);
        print();
        WriteCString("\n", file);
    };
    line("    fr_address = ", [&] { PrintCString(fr_address, file); });
    line("    idle_time = ", [&] { PrintUINT16(idle_time, file); });
    line("    frsvc_flags = ", [&] { PrintUINT16(frsvc_flags, file); });
    line("    netnum = ", [&] { PrintUINT8(netnum, file); });
    line("    numPE = ", [&] { PrintUINT8(Get_prot_cnt(), file); });
    line("    recall_timer = ", [&] { PrintUINT8(recall_timer, file); });
    line("    max_recalls = ", [&] { PrintUINT8(max_recalls, file); });
    line("    fr_cir = ", [&] { PrintUINT32(fr_cir, file); });
    line("    fr_bc = ", [&] { PrintUINT32(fr_bc, file); });
    line("    fr_be = ", [&] { PrintUINT32(fr_be, file); });
    line("    fr_name = ", [&] { PrintCString(fr_name, file); });

    for (WORD i = 0; i < m_entries.GetCount(); ++i)
    {
        const CProtocolEntrySubRecord& entry = m_entries.Get(i);
        CString text = ProtocolLabel(entry.Protocol);
        // The code follows the label as eight hex digits, so IPX shows 00000007.
        text.AppendFormat("%08X\n    ", static_cast<unsigned>(entry.Protocol));
        // The address is listed twice, as unpadded hex and then as decimal, so a byte of 10 shows
        // as A and as 10.
        for (BYTE digit : entry.AddressDigit)
            text.AppendFormat("%X ", digit);
        text += " [HEX]\n    ";
        for (BYTE digit : entry.AddressDigit)
            text.AppendFormat("%d ", digit);
        text += " [Dec]\n\n";
        WriteCString(text, file);
    }
}
