// The bridging records of block 13 (SR_SRT) that end in a list whose length
// only the record's length tells: a permanent entry of the filtering database
// with its per-port entries (SRTPERM_DB), the map between functional and group
// MAC addresses (SRTFAGAMAP) and the NetBIOS filter lists of one bridge port
// (NBFILTER).
//
// Reading takes entries up to the end of the body; writing emits every entry
// held. The counts the records carry (count2, fagacnt, num_bytes) are kept as
// stored and never size the list, so an image read back is written again
// unchanged. Setters of entry fields grow the list to their index.
#pragma once

#include "sram/recorddecl.h"
#include "sram/records/srt/portmap.h"

// ---- Permanent database entry ----

// Per input port: the number of output ports and the output port map.
#define SRTPERM_DB_ENTRY_FIELDS(X)                                                                           \
    X(FIELD, inpn, unsb, 1, BYTE, UINT8, "Input Port Number")                                                \
    X(FIELD, count1, unsb, 1, BYTE, UINT8, "Number of Entries in Output pmap")                               \
    X(ARRAY, pmap, unsl, SRT_PORTMAP_WORDS, DWORD, UINT32, "Output Port Map")
SRAM_ELEMENT(CSRTPermDBEntry, SRTPERM_DB_ENTRY_FIELDS);

#define CSRT_PERM_DBASE_FIELDS(X)                                                                            \
    X(FIELD, address, byte, 6, CMACAddress, CString, "Physical Address Entry")                               \
    X(FIELD, count2, unss, 1, WORD, UINT16, "Number of IO Port Map Pairs")                                   \
    X(FIELD, ncaddress, byte, 6, CMACAddress, CString, "Non-Canonical Address Format")                       \
    X(FIELD, flag, unsl, 1, DWORD, UINT32, "Flag Identityfing Type of Entry")

// One MAC address of the permanent database with, per input port, the ports
// it may be forwarded to.
class AFX_EXT_CLASS CSRT_PERM_DBASERecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CSRT_PERM_DBASERecord, 13, 21)
    SRAM_FIELD_MEMBERS(CSRT_PERM_DBASE_FIELDS)
    SRAM_ELEMENT_ACCESSORS(m_entries, SRTPERM_DB_ENTRY_FIELDS)

    // Word index (0 to 7) of the output port map of entry i.
    DWORD get_pmap(WORD i, WORD index) const { return m_entries.Get(i).pmap[index]; }
    void set_pmap(WORD i, DWORD value, WORD index) { m_entries.Grow(i).pmap[index] = value; }
    // The number of entries held (not the stored count2), and entry i (NULL
    // beyond them).
    WORD GetEntryCount() const { return m_entries.GetCount(); }
    const CSRTPermDBEntry* GetEntry(WORD i) const { return m_entries.GetAt(i); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;

protected:
    void GrowPermanentDatabase(WORD i) { m_entries.Grow(i); }

    CSRAMElementList<CSRTPermDBEntry> m_entries;
};

// ---- Functional and group address map ----

#define SRTFAGAMAP_PAIR_FIELDS(X)                                                                            \
    X(FIELD, ga, unsb, 6, CMACAddress, CString, "6 Byte Group Address in Canonical Format")                  \
    X(FIELD, fa, unsb, 6, CMACAddress, CString, "6 Byte Functional Address in Non-Canonical Format")
SRAM_ELEMENT(CSRTFaGaPair, SRTFAGAMAP_PAIR_FIELDS);

// Members before and after the SNAP bytes. ethtype is a member with a listing
// line but no part of the body.
#define CSRTFAGAMAP_HEAD_FIELDS(X)                                                                           \
    X(FIELD, prsize, unsb, 1, BYTE, UINT8, "Size of Protocol Field")                                         \
    X(FIELD, lsap, unsb, 1, BYTE, UINT8, "1 Byte LSAP")                                                      \
    X(FIELD, ethtype, unss, 1, WORD, UINT16, "2 Byte Ethernet Type Value")
#define CSRTFAGAMAP_TAIL_FIELDS(X)                                                                           \
    X(FIELD, fagacnt, unss, 1, WORD, UINT16, "Count of Entries in FA<=>GA Table")

// The protocol a map applies to and its (group address, functional address) pairs.
class AFX_EXT_CLASS CSRTFAGAMAPRecord : public CSRAMRecord
{
public:
    static constexpr WORD SnapLength = 5;

    SRAM_RECORD_NUMBERS(CSRTFAGAMAPRecord, 13, 23)
    SRAM_FIELD_MEMBERS(CSRTFAGAMAP_HEAD_FIELDS)
    BYTE snap[SnapLength]{};
    SRAM_FIELD_MEMBERS(CSRTFAGAMAP_TAIL_FIELDS)
    SRAM_ELEMENT_ACCESSORS(m_pairs, SRTFAGAMAP_PAIR_FIELDS)

    // Copies the five SNAP bytes.
    void set_snap(const BYTE* bytes)
    {
        for (WORD i = 0; i < SnapLength; ++i)
            snap[i] = bytes[i];
    }
    BYTE get_snap(int i) const { return snap[i]; }
    WORD GetPairCount() const { return m_pairs.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;

protected:
    void GrowFaGaRecords(WORD i) { m_pairs.Grow(i); }

    CSRAMElementList<CSRTFaGaPair> m_pairs;
};

// ---- NetBIOS filters of a bridge port ----

#define NBFILTER_ENTRY_FIELDS(X)                                                                             \
    X(FIELD, flist, unss, 1, WORD, UINT16, "Filter List Numer")                                              \
    X(FIELD, op, unss, 1, WORD, UINT16, "Operator (AND, OR, END)")
SRAM_ELEMENT(CNBFilterEntry, NBFILTER_ENTRY_FIELDS);

#define CNBFILTER_FIELDS(X)                                                                                  \
    X(FIELD, num_bytes, unss, 1, WORD, UINT16, "Number of Bytes of this variable length config record")      \
    X(FIELD, port, unsb, 1, BYTE, UINT8, "Port Number for this record")                                      \
    X(FIELD, io, unsb, 1, BYTE, UINT8, "0 = Input OR 1 = Output")                                            \
    X(PAD)

// The filter lists (NBFLIST fl_num) applied to one bridge port in one
// direction, combined by operators.
class AFX_EXT_CLASS CNBFILTERRecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CNBFILTERRecord, 13, 28)
    SRAM_FIELD_MEMBERS(CNBFILTER_FIELDS)
    SRAM_ELEMENT_ACCESSORS(m_filters, NBFILTER_ENTRY_FIELDS)

    // The number of entries held (not the stored num_bytes).
    WORD get_filter_list_count() const { return m_filters.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;

protected:
    void GrowFilterList(WORD i) { m_filters.Grow(i); }

    CSRAMElementList<CNBFilterEntry> m_filters;
};
