// Listings and the address table's body of the SNMP records.
#include "sram/records/snmp/snmprecords.h"

// Each address element is carried in the image as community index, a pad byte, a two-byte pad,
// address and mask. This differs from the field order of SNMPADDRESS_ELEMENT, so the element macro
// is not used here. The pads are record members rather than element fields, so reading leaves the
// last element's pad values and writing puts the same values into every element.
void CSNMPAddressRecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    ProcessElementList(m_addresses, array, offset, write,
                       [&](CSNMPAddressElement& address)
                       {
                           process_byte(array, write, offset, address.community_index);
                           process_byte(array, write, offset, padding1);
                           process_unss(array, write, offset, padding2);
                           process_unsl(array, write, offset, address.ip_addr);
                           process_unsl(array, write, offset, address.ip_mask);
                       });
}

void CSNMPAddressRecord::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nSNMP Block = SR_SNMP(%d), Record = SR_SNMPADDR(%d)\n", BlockNumber,
                    RecordNumber);
    for (WORD i = 0; i < m_addresses.GetCount(); ++i)
    {
        // After each element the record's own pad members are listed, so every element shows the
        // same pad values.
        SRAM_PRINT_FIELDS(SNMPADDRESS_ELEMENT, m_addresses.Get(i), file);
        SRAM_PRINT_FIELDS(SNMPADDRESS_PADS, *this, file);
        WriteCString("\n", file);
    }
}

void CSNMPVIEWRecord::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nSNMPVIEW Record: Block = SR_SNMP(%d), Type = SR_SNMPVIEW(%d)\n", BlockNumber,
                    RecordNumber);
    // Views follow one another with no separating line; only one newline ends the whole listing.
    for (WORD i = 0; i < m_views.GetCount(); ++i)
        SRAM_PRINT_FIELDS(SNMPVIEW_ELEMENT, m_views.Get(i), file);
    WriteCString("\n", file);
}

void CSNMPSubTreeRecord::PrintRecord(CFile* file)
{
    PrintHeaderLine(file, "\nSNMPSUBTREE Record: Block = SR_SNMP(%d), Type = SR_SNMPSUBTREE(%d)\n",
                    BlockNumber, RecordNumber);
    for (WORD i = 0; i < m_subtrees.GetCount(); ++i)
    {
        const CSNMPSubTreeElement& subtree = m_subtrees.Get(i);
        // Every byte of the identifier gets a line, whatever oidLen says.
        PrintUINT8(file, "View Index", "viewIndex", subtree.viewIndex, 1);
        // All OidSize (48) bytes are listed even when oidLen is smaller.
        for (WORD k = 0; k < OidSize; ++k)
            PrintUINT8(file, "MIB OID", "oid[]", subtree.oid[k], 1);
        PrintUINT8(file, "OID Length", "oidLen", subtree.oidLen, 1);
        WriteCString("\n", file);
    }
}
