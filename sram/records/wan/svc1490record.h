// The frame relay switched-circuit record of block 12 (SR_FRL): one switched
// virtual circuit with its address, timers, traffic parameters and name, and
// a list of protocol entries, each a routed protocol carried on the circuit
// with the protocol address reached through it.
#pragma once

#include "sram/recorddecl.h"

// One protocol entry: the protocol code (0 IP, 4 Corvane phase IV, 7 IPX,
// 14 AppleTalk, 22 AppleTalk phase 2) and its address, one byte per position:
// IP the four octets, phase IV two bytes, IPX the six bytes of the network
// number, AppleTalk the decimal text of the network number; the rest is 0.
class AFX_EXT_CLASS CProtocolEntrySubRecord : public CObject
{
public:
    static constexpr int AddressSize = 32;

    DWORD GetProtocol() const { return Protocol; }
    void SetProtocol(DWORD protocol) { Protocol = protocol; }
    // Position i from 0 to 31; any other i reads 0 and stores nothing.
    BYTE GetAddressDigit(int i) const { return i >= 0 && i < AddressSize ? AddressDigit[i] : 0; }
    void SetAddressDigit(BYTE value, int i)
    {
        if (i >= 0 && i < AddressSize)
            AddressDigit[i] = value;
    }
    // The address in the form of its protocol: dotted octets for IP, the
    // text for AppleTalk, hexadecimal digits of the positions in use otherwise.
    CString GetAddress() const;

    DWORD Protocol = 255;
    BYTE AddressDigit[AddressSize]{};
};

class AFX_EXT_CLASS CSVC1490Record : public CSRAMRecord
{
public:
    // The two texts keep at most this many characters.
    static constexpr int TextLength = 23;

    SRAM_RECORD_NUMBERS(CSVC1490Record, 12, 37)

    CString Get_fr_address() const { return fr_address.Left(TextLength); }
    void Set_fr_address(CString value) { fr_address = value.Left(TextLength); }
    CString Get_fr_name() const { return fr_name.Left(TextLength); }
    void Set_fr_name(CString value) { fr_name = value.Left(TextLength); }
    WORD Get_idle_time() const { return idle_time; }
    void Set_idle_time(WORD value) { idle_time = value; }
    WORD Get_frsvc_flags() const { return frsvc_flags; }
    void Set_frsvc_flags(WORD value) { frsvc_flags = value; }
    BYTE Get_netnum() const { return netnum; }
    void Set_netnum(BYTE value) { netnum = value; }
    BYTE Get_recall_timer() const { return recall_timer; }
    void Set_recall_timer(BYTE value) { recall_timer = value; }
    BYTE Get_max_recalls() const { return max_recalls; }
    void Set_max_recalls(BYTE value) { max_recalls = value; }
    DWORD Get_fr_cir() const { return fr_cir; }
    void Set_fr_cir(DWORD value) { fr_cir = value; }
    DWORD Get_fr_bc() const { return fr_bc; }
    void Set_fr_bc(DWORD value) { fr_bc = value; }
    DWORD Get_fr_be() const { return fr_be; }
    void Set_fr_be(DWORD value) { fr_be = value; }

    // The number of entries held (its low byte).
    BYTE Get_prot_cnt() const { return static_cast<BYTE>(m_entries.GetCount()); }
    // Appends the entry and takes ownership; NULL is ignored.
    void AddPEsr(CProtocolEntrySubRecord* entry)
    {
        m_entries.Add(std::unique_ptr<CProtocolEntrySubRecord>(entry));
    }
    // The entry at position i, or NULL.
    CProtocolEntrySubRecord* GetPEsr(int i) const
    {
        return i >= 0 && i < m_entries.GetCount() ? m_entries.GetAt(static_cast<WORD>(i)) : NULL;
    }

    // Writing more than 255 entries throws CAppException: the count is
    // stored in one byte.
    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;

protected:
    CString fr_address;
    WORD idle_time = 0;
    WORD frsvc_flags = 0;
    BYTE netnum = 0;
    BYTE recall_timer = 0;
    BYTE max_recalls = 0;
    DWORD fr_cir = 0;
    DWORD fr_bc = 0;
    DWORD fr_be = 0;
    CString fr_name;
    CSRAMElementList<CProtocolEntrySubRecord> m_entries;
};
