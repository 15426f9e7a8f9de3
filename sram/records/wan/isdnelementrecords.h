// Records of block 12 that keep part of their body in a list of a fixed
// number of entries: the ISDN interface (ISDNBLK, eight account names) and the
// bandwidth reservation of the protocols (BW_PROT, 25 entries) and of the
// special filters (BW_FILT, 15 entries) of one interface.
//
// The body always holds the full count: reading makes every entry, writing
// emits entries 0 to count - 1, zeroed ones where the list holds fewer. The
// listing shows the same entries the body holds.
#pragma once

#include "sram/recorddecl.h"

// ---- ISDN interface ----

#define ISDNBLK_ACCOUNT_FIELDS(X) X(FIELD, is_acct, char, 24, CString, CString, "Account")
SRAM_ELEMENT(CISDNAccountEntry, ISDNBLK_ACCOUNT_FIELDS);

#define CISDNBLK_HEAD_FIELDS(X)                                                                              \
    X(FIELD, is_netn, unsb, 1, BYTE, UINT8, "Network Interface")                                             \
    X(FIELD, is_nratries, unsb, 1, BYTE, UINT8, "Maximum Retries to Non-Responding Address")                 \
    X(PAD)                                                                                                   \
    X(FIELD, is_myname, char, 24, CString, CString, "Local Address")                                         \
    X(FIELD, is_framesize, unss, 1, WORD, UINT16, "Maximum Frame Size in Bytes")
#define CISDNBLK_TAIL_FIELDS(X)                                                                              \
    X(FIELD, is_nratmo, unss, 1, WORD, UINT16, "Non-Responding Address Time-out")                            \
    X(FIELD, is_rsv1, unss, 1, WORD, UINT16, "Reserved and Assigned Zero")

// One ISDN interface: its retry limit and time-out for a non-responding
// address, the local address name, the maximum frame size and eight account
// names (between is_framesize and is_nratmo in the body).
class AFX_EXT_CLASS CISDNBLKRecord : public CSRAMRecord
{
public:
    static constexpr WORD AccountCount = 8;

    SRAM_RECORD_NUMBERS(CISDNBLKRecord, 12, 70)
    SRAM_FIELD_MEMBERS(CISDNBLK_HEAD_FIELDS)
    SRAM_FIELD_MEMBERS(CISDNBLK_TAIL_FIELDS)
    SRAM_ELEMENT_ACCESSORS(m_accounts, ISDNBLK_ACCOUNT_FIELDS)

    // The number of account entries held.
    WORD GetAccountCount() const { return m_accounts.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;

protected:
    void GrowVCNames(WORD i) { m_accounts.Grow(i); }

    CSRAMElementList<CISDNAccountEntry> m_accounts;
};

// ---- Bandwidth reservation elements ----

// The class, priority and filter assigned to one protocol or special filter.
// The first field is named class in the listing and the accessors.
class AFX_EXT_CLASS CBRSElementEntry : public CObject
{
public:
    BYTE class_ = 0;
    BYTE prio = 0;
    BYTE filter = 0;
    BYTE pad = 0;
};

#define CBRS_ELEMENT_HEAD_FIELDS(X)                                                                          \
    X(FIELD, interfaceno, intl, 1, int, INT32, "Interface Number")                                           \
    X(PAD)
#define CBRS_ELEMENT_TAIL_FIELDS(X)                                                                          \
    X(FIELD, pad6, intl, 1, int, INT32, "Dummy Padding Field")                                               \
    X(FIELD, circ, intl, 1, int, INT32, "Circuit")                                                           \
    X(FIELD, type, intl, 1, int, INT32, "Type")

// What BW_PROT and BW_FILT share: the interface, a fixed number of elements,
// the circuit and the element type.
class AFX_EXT_CLASS CBRSElementRecord : public CSRAMRecord
{
public:
    SRAM_FIELD_MEMBERS(CBRS_ELEMENT_HEAD_FIELDS)
    SRAM_FIELD_MEMBERS(CBRS_ELEMENT_TAIL_FIELDS)

    BYTE get_class(WORD i) const { return m_elements.Get(i).class_; }
    void set_class(WORD i, BYTE value) { GrowElements(i).class_ = value; }
    BYTE get_prio(WORD i) const { return m_elements.Get(i).prio; }
    void set_prio(WORD i, BYTE value) { GrowElements(i).prio = value; }
    BYTE get_filter(WORD i) const { return m_elements.Get(i).filter; }
    void set_filter(WORD i, BYTE value) { GrowElements(i).filter = value; }
    BYTE get_pad(WORD i) const { return m_elements.Get(i).pad; }
    void set_pad(WORD i, BYTE value) { GrowElements(i).pad = value; }

    // The number of elements the body holds (25 or 15), and the number held.
    WORD GetElementSlots() const { return m_slots; }
    WORD GetElementCount() const { return m_elements.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;

protected:
    CBRSElementRecord(WORD slots, LPCTSTR header) : m_slots(slots), m_header(header) {}
    CBRSElementEntry& GrowElements(WORD i) { return m_elements.Grow(i); }

    CSRAMElementList<CBRSElementEntry> m_elements;

private:
    const WORD m_slots;
    const LPCTSTR m_header;
};

// The bandwidth reservation of the 25 protocols of one interface.
class AFX_EXT_CLASS CSRAM_PROT_ELEMENTRecord : public CBRSElementRecord
{
public:
    static constexpr BYTE BlockNumber = 12;
    static constexpr BYTE RecordNumber = 63;
    static constexpr WORD ElementCount = 25;

    CSRAM_PROT_ELEMENTRecord()
        : CBRSElementRecord(ElementCount, "\nBRS Block = SR_BRS(%d), Record = BW_PROT(%d)\n")
    {
        SetBlockNum(BlockNumber);
        SetRecordNum(RecordNumber);
    }
};

// The bandwidth reservation of the 15 special filters of one interface.
class AFX_EXT_CLASS CSRAM_FILT_ELEMENTRecord : public CBRSElementRecord
{
public:
    static constexpr BYTE BlockNumber = 12;
    static constexpr BYTE RecordNumber = 64;
    static constexpr WORD ElementCount = 15;

    CSRAM_FILT_ELEMENTRecord()
        : CBRSElementRecord(ElementCount, "\nBRS Block = SR_BRS(%d), Record = BW_FILT(%d)\n")
    {
        SetBlockNum(BlockNumber);
        SetRecordNum(RecordNumber);
    }
};
