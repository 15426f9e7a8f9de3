// Phase-IV routing records (block 8, SR_VK). Router-wide: the address space,
// the own address, cost and hop limits, the broadcast timer, adjacency limits,
// path splitting, node level and layer state. Per circuit (the first field
// names the circuit): cost, hello timer, routers, priority, enabled state,
// routing type, two further circuit values, the access-control list and the
// inbound and outbound area filters. Block 8 has no record 20.
#pragma once

#include "sram/recorddecl.h"

// ---- One 16-bit value ----

#define CVKNN_FIELDS(X) X(FIELD, vkNN, unss, 1, WORD, UINT16, "Number of nodes in area")
SRAM_RECORD(CVKNNRecord, "VKNN", SR_VK, 8, SR_VKNN, 1, CVKNN_FIELDS);

#define CVKNA_FIELDS(X) X(FIELD, vkNA, unss, 1, WORD, UINT16, "Number of areas")
SRAM_RECORD(CVKNARecord, "VKNA", SR_VK, 8, SR_VKNA, 2, CVKNA_FIELDS);

#define CVKMC_FIELDS(X) X(FIELD, vkmc, unss, 1, WORD, UINT16, "Max cost allowed in routing")
SRAM_RECORD(CVKMCRecord, "VKMC", SR_VK, 8, SR_VKMC, 3, CVKMC_FIELDS);

#define CVKMH_FIELDS(X) X(FIELD, vkmh, unss, 1, WORD, UINT16, "Max hop count allowed in routing")
SRAM_RECORD(CVKMHRecord, "VKMH", SR_VK, 8, SR_VKMH, 4, CVKMH_FIELDS);

#define CVKMV_FIELDS(X) X(FIELD, vkmv, unss, 1, WORD, UINT16, "Max hop count allowed in forwarding packet")
SRAM_RECORD(CVKMVRecord, "VKMV", SR_VK, 8, SR_VKMV, 5, CVKMV_FIELDS);

#define CVKAMC_FIELDS(X) X(FIELD, vkamc, unss, 1, WORD, UINT16, "Max cost allowed in area routing")
SRAM_RECORD(CVKAMCRecord, "VKAMC", SR_VK, 8, SR_VKAMC, 6, CVKAMC_FIELDS);

#define CVKAMH_FIELDS(X) X(FIELD, vkamh, unss, 1, WORD, UINT16, "Max hop count allowed in area routing")
SRAM_RECORD(CVKAMHRecord, "VKAMH", SR_VK, 8, SR_VKAMH, 7, CVKAMH_FIELDS);

#define CVKBCT1_FIELDS(X) X(FIELD, vkbct1, unss, 1, WORD, UINT16, "Time between broadcasting routing info")
SRAM_RECORD(CVKBCT1Record, "VKBCT1", SR_VK, 8, SR_VKBCT1, 8, CVKBCT1_FIELDS);

#define CVKNBRA_FIELDS(X) X(FIELD, tot_vkcnr, unss, 1, WORD, UINT16, "Number of broadcase router adjacencies")
SRAM_RECORD(CVKNBRARecord, "VKNBRA", SR_VK, 8, SR_VKNBRA, 9, CVKNBRA_FIELDS);

#define CVKNBEA_FIELDS(X) X(FIELD, vknbea, unss, 1, WORD, UINT16, "Number of endnode adjacencies")
SRAM_RECORD(CVKNBEARecord, "VKNBEA", SR_VK, 8, SR_VKNBEA, 10, CVKNBEA_FIELDS);

#define CVKHA_FIELDS(X) X(FIELD, vkhomearea, unss, 1, WORD, UINT16, "My area")
SRAM_RECORD(CVKHARecord, "VKHA", SR_VK, 8, SR_VKHA, 11, CVKHA_FIELDS);

#define CVKHN_FIELDS(X) X(FIELD, vkhomenode, unss, 1, WORD, UINT16, "My node")
SRAM_RECORD(CVKHNRecord, "VKHN", SR_VK, 8, SR_VKHN, 12, CVKHN_FIELDS);

#define CVKMPS_FIELDS(X) X(FIELD, vkmps, unss, 1, WORD, UINT16, "Max paths to be split among")
SRAM_RECORD(CVKMPSRecord, "VKMPS", SR_VK, 8, SR_VKMPS, 24, CVKMPS_FIELDS);

// ---- Two 16-bit values: a circuit and its setting (VKTYP: router-wide) ----

#define SRAM_VK_CIRCUIT_VALUE(X, value)                                                                      \
    X(FIELD, interfaceno, unss, 1, WORD, UINT16, "Circuit number")                                           \
    X(FIELD, value, unss, 1, WORD, UINT16, "Value")

#define CVKCCST_FIELDS(X) SRAM_VK_CIRCUIT_VALUE(X, vkccst)
SRAM_RECORD(CVKCCSTRecord, "VKCCST", SR_VK, 8, SR_VKCCST, 13, CVKCCST_FIELDS);

#define CVKCT3_FIELDS(X)                                                                                     \
    X(FIELD, circuit, unss, 1, WORD, UINT16, "Circuit")                                                      \
    X(FIELD, timer, unss, 1, WORD, UINT16, "Per circuit T3 (hello timer)")
SRAM_RECORD(CVKCT3Record, "VKCT3", SR_VK, 8, SR_VKCT3, 14, CVKCT3_FIELDS);

#define CVKCNR_FIELDS(X) SRAM_VK_CIRCUIT_VALUE(X, vkcnr)
SRAM_RECORD(CVKCNRRecord, "VKCNR", SR_VK, 8, SR_VKCNR, 15, CVKCNR_FIELDS);

#define CVKCPRI_FIELDS(X) SRAM_VK_CIRCUIT_VALUE(X, vkpriority)
SRAM_RECORD(CVKCPRIRecord, "VKCPRI", SR_VK, 8, SR_VKCPRI, 17, CVKCPRI_FIELDS);

#define CVKTYP_FIELDS(X)                                                                                     \
    X(FIELD, rtr_level, unss, 1, WORD, UINT16, "Corvane Node Level")                                         \
    X(FIELD, rtr_extension, unss, 1, WORD, UINT16, "Extended Type")
SRAM_RECORD(CVKTYPRecord, "VKTYP", SR_VK, 8, SR_VKTYP, 19, CVKTYP_FIELDS);

#define CVKCROUTETYPE_FIELDS(X) SRAM_VK_CIRCUIT_VALUE(X, vkcroutetype)
SRAM_RECORD(CVKCROUTETYPERecord, "VKCROUTETYPE", SR_VK, 8, SR_VKCROUTETYPE, 25, CVKCROUTETYPE_FIELDS);

#define CVKCMRC_FIELDS(X) SRAM_VK_CIRCUIT_VALUE(X, value)
SRAM_RECORD(CVKCMRCRecord, "VKCMRC", SR_VK, 8, SR_VKCMRC, 26, CVKCMRC_FIELDS);

#define CVKCRCT_FIELDS(X) SRAM_VK_CIRCUIT_VALUE(X, value)
SRAM_RECORD(CVKCRCTRecord, "VKCRCT", SR_VK, 8, SR_VKCRCT, 27, CVKCRCT_FIELDS);

// ---- State and circuit enable ----

// The state of the phase-IV routing layer (zero off, non-zero on).
#define CVKST_FIELDS(X) X(FIELD, vkstate, swrd, 1, int, BOOL, "Corvane layer state")
SRAM_RECORD(CVKSTRecord, "VKST", SR_VK, 8, SR_VKST, 16, CVKST_FIELDS);

// Whether phase-IV routing runs on one circuit.
#define CVKCENA_FIELDS(X)                                                                                    \
    X(FIELD, interfaceno, unss, 1, WORD, UINT16, "Circuit number")                                           \
    X(FIELD, vkpresent, unss, 1, int, BOOL, "Value")
SRAM_RECORD(CVKCENARecord, "VKCENA", SR_VK, 8, SR_VKCENA, 18, CVKCENA_FIELDS);

// ---- Area filters of one circuit: one byte per area 0 to 63 (area 0 unused) ----

#define SRAM_VK_AREA_FILTER(X, description)                                                                  \
    X(FIELD, df_circuit, unss, 1, WORD, UINT16, "Circuit number")                                            \
    X(FIELD, df_enable, swrd, 1, short, INT16, "Enable/Disable")                                             \
    X(ARRAY, df_areas, byte, 64, BYTE, UINT8, description)

#define CVKCAFI_FIELDS(X) SRAM_VK_AREA_FILTER(X, "Mask, 0 unused")
SRAM_RECORD(CVKCAFIRecord, "VKCAFI", SR_VK, 8, SR_VKCAFI, 22, CVKCAFI_FIELDS);

#define CVKCAFO_FIELDS(X) SRAM_VK_AREA_FILTER(X, "mask, 0 unused")
SRAM_RECORD(CVKCAFORecord, "VKCAFO", SR_VK, 8, SR_VKCAFO, 23, CVKCAFO_FIELDS);

// ---- The access-control list of one circuit ----

// One entry: source and destination phase-IV addresses with their masks, in
// the 16-bit form (area in bits 10 to 15, node in bits 0 to 9).
#define CVKCACR_ENTRY(X)                                                                                     \
    X(FIELD, dac_src, unss, 1, WORD, UINT16, "Source Result")                                                \
    X(FIELD, dac_smsk, unss, 1, WORD, UINT16, "Source Mask")                                                 \
    X(FIELD, dac_dst, unss, 1, WORD, UINT16, "Destination Result")                                           \
    X(FIELD, dac_dmsk, unss, 1, WORD, UINT16, "Destination Mask")
SRAM_ELEMENT(CVKAccrEntry, CVKCACR_ENTRY);

// The fixed part. dac_count is a stored number like any other: the entries
// written are those of the list, and reading takes entries up to the end of
// the body whatever it says. dac_type tells whether the list includes or
// excludes what its entries match, dac_enabled whether it is in force.
#define CVKCACR_FIXED(X)                                                                                     \
    X(FIELD, dac_circuit, unss, 1, WORD, UINT16, "Circuit Number")                                           \
    X(FIELD, dac_count, unss, 1, WORD, UINT16, "Number of dac Entries")                                      \
    X(FIELD, dac_type, byte, 1, BYTE, INT8, "Type - incl/excl")                                              \
    X(FIELD, dac_enabled, byte, 1, BYTE, INT8, "")

class AFX_EXT_CLASS CVKCACRRecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CVKCACRRecord, 8, 21)
    SRAM_FIELD_MEMBERS(CVKCACR_FIXED)
    SRAM_ELEMENT_ACCESSORS(CVKAccrEntry, m_entries, CVKCACR_ENTRY)

    // The number of entries held (not dac_count).
    WORD GetEntryCount() const { return m_entries.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
    {
        // A body of length 0 reads nothing, not even the fixed part.
        if (!write && offset >= GetRecordEnd(array))
            return;
        SRAM_PROCESS_FIELDS(CVKCACR_FIXED, *this, array, offset, write);
        ProcessElementList(m_entries, array, offset, write,
                           [&](CVKAccrEntry& entry)
                           { SRAM_PROCESS_FIELDS(CVKCACR_ENTRY, entry, array, offset, write); });
    }

    void PrintRecord(CFile* file) override
    {
        PrintHeaderLine(file, "\nVK Block = SR_VK (%d), Record = SR_VKCACR (%d)\n", BlockNumber,
                        RecordNumber);
        PrintUINT16(file, "Circuit Number", "dac_circuit", dac_circuit, 1);
        PrintUINT16(file, "Number of dac Entries", "dac_count", dac_count, 1);
        PrintINT8(file, "Type - incl/excl", "dac_type", static_cast<char>(dac_type), 1);
        // This line has no description; the text stands where the field name would.
        PrintINT8(file, "", "State - Enabled/Disabled", static_cast<char>(dac_enabled), 1);
        for (WORD index = 0; index < m_entries.GetCount(); ++index)
        {
            SRAM_PRINT_FIELDS(CVKCACR_ENTRY, m_entries.Get(index), file);
            WriteCString("\r\n", file);
        }
    }

protected:
    void GrowVKAccrList(WORD index) { m_entries.Grow(index); }

    CSRAMElementList<CVKAccrEntry> m_entries;
};
