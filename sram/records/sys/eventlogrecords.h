// Event logging records of the system block (block 2, SR_SYS): levels per
// subsystem, flags per event group and per event, group definitions, the
// display, trap and packet bit vectors, the pin value and the event time
// stamp. The editors build none of them; they come from images read back and
// are listed and written back unchanged.
#pragma once

#include "sram/recorddecl.h"

// The logging levels of one subsystem.
#define CELS_SUB_FIELDS(X)                                                                                   \
    X(FIELD, subsys, unss, 1, short, INT16, "Subsystem number")                                              \
    X(FIELD, dlevel, bits, 1, short, INT16, "Logging level for console display")                             \
    X(FIELD, tlevel, bits, 1, short, INT16, "Logging level for SNMP trap")                                   \
    X(FIELD, plevel, bits, 1, short, INT16, "Logging level for SNMP packet level trap")
SRAM_RECORD(CELS_SUBRecord, "ELS_SUB", SR_SYS, 2, SR_ELS_SUB, 15, CELS_SUB_FIELDS);

// The flags of one event group.
#define CELS_GRP_FIELDS(X)                                                                                   \
    X(FIELD, flag, bitb, 1, BYTE, UINT8, "display/trap flags")                                               \
    X(FIELD, group, unsb, 1, BYTE, UINT8, "Group number")
SRAM_RECORD(CELS_GRPRecord, "ELS_GRP", SR_SYS, 2, SR_ELS_GRP, 16, CELS_GRP_FIELDS);

// The flags of one event of one subsystem.
#define CELS_EVN_FIELDS(X)                                                                                   \
    X(FIELD, flag, bitb, 1, BYTE, UINT8, "display/trap flags")                                               \
    X(FIELD, pad1, byte, 1, BYTE, UINT8, "Padding 1")                                                        \
    X(FIELD, subsys, unss, 1, WORD, UINT16, "Subsystem number")                                              \
    X(FIELD, event, unss, 1, WORD, UINT16, "Event Number")
SRAM_RECORD(CELS_EVNRecord, "ELS_EVN", SR_SYS, 2, SR_ELS_EVN, 17, CELS_EVN_FIELDS);

// Two-byte bit vectors for display, trap and packet output.
#define CELS_SVD_FIELDS(X) X(ARRAY, dvec, bitb, 2, BYTE, UINT8, "Display Bit Vector")
SRAM_RECORD(CELS_SVDRecord, "ELS_SVD", SR_SYS, 2, SR_ELS_SVD, 19, CELS_SVD_FIELDS);
#define CELS_SVT_FIELDS(X) X(ARRAY, tvec, bitb, 2, BYTE, UINT8, "Trap Bit Vector")
SRAM_RECORD(CELS_SVTRecord, "ELS_SVT", SR_SYS, 2, SR_ELS_SVT, 20, CELS_SVT_FIELDS);
#define CELS_SVP_FIELDS(X) X(ARRAY, pvec, bitb, 2, BYTE, UINT8, "Packet Bit Vector")
SRAM_RECORD(CELS_SVPRecord, "ELS_SVP", SR_SYS, 2, SR_ELS_SVP, 21, CELS_SVP_FIELDS);

#define CELS_PIN_FIELDS(X) X(FIELD, maxtrap, unss, 1, WORD, UINT16, "Pin Value")
SRAM_RECORD(CELS_PINRecord, "ELS_PIN", SR_SYS, 2, SR_ELS_PIN, 22, CELS_PIN_FIELDS);

#define CELS_TIME_FIELDS(X) X(FIELD, timestamp, unsl, 1, DWORD, UINT32, "Event Timestamp")
SRAM_RECORD(CELS_TIMERecord, "ELS_TIME", SR_SYS, 2, SR_ELS_TIME, 41, CELS_TIME_FIELDS);

// ---- Event group definition ----

// The fixed part of a group definition.
#define CELSDEF_FIELDS(X)                                                                                    \
    X(FIELD, name, char, 16, CString, CString, "Group Name")                                                 \
    X(FIELD, group, unss, 1, WORD, UINT16, "Group Number")                                                   \
    X(FIELD, count, unss, 1, WORD, UINT16, "Number of Events in Group")

// One (subsystem, event) pair of a group.
#define ELSDEF_ENTRY(X)                                                                                      \
    X(FIELD, subsys, unss, 1, WORD, UINT16, "Subsystem Number")                                              \
    X(FIELD, event, unss, 1, WORD, UINT16, "Event Number")
SRAM_ELEMENT(CELSDEFEntry, ELSDEF_ENTRY);

// One event group: its fixed part (name, group number, count) and its pairs.
// The body is empty when the record holds neither; otherwise the fixed part
// once, then the pairs, as many as the body holds (count is kept as stored
// and does not bound the reading). The listing repeats the fixed part before
// each pair.
class AFX_EXT_CLASS CELSDEFRecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CELSDEFRecord, 2, 18)
    SRAM_ELEMENT_ACCESSORS(m_definitions, ELSDEF_ENTRY)

    CString get_name() const { return name; }
    void set_name(CString value)
    {
        name = value;
        m_hasFixedPart = TRUE;
    }
    WORD get_group() const { return group; }
    void set_group(WORD value)
    {
        group = value;
        m_hasFixedPart = TRUE;
    }
    // The number of pairs held, not the stored count field.
    WORD get_count() const { return m_definitions.GetCount(); }
    void set_count(WORD value)
    {
        count = value;
        m_hasFixedPart = TRUE;
    }
    // The count field as stored.
    WORD get_stored_count() const { return count; }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;

protected:
    void GrowDefinitions(WORD index) { m_definitions.Grow(index); }

    CELSDEF_FIELDS(SRAM_MEMBER)
    CSRAMElementList<CELSDEFEntry> m_definitions;
    // The fixed part was read or set: it is written even without a pair.
    BOOL m_hasFixedPart = FALSE;
};
