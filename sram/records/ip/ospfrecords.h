// OSPF records of block 5 (SR_IP): OSPF enabled with its table sizes, the
// OSPF settings of one interface address, one area with its address ranges,
// the AS boundary router, multicast forwarding, the neighbours of
// non-broadcast interfaces and virtual links.
//
// Interface keys (SPIFC, SPVRTL) are written to the image as the router needs
// them and listed as "********".
#pragma once

#include "sram/recorddecl.h"

// OSPF is enabled on the router.
#define CENSPF_FIELDS(X)                                                                                     \
    X(FIELD, spc_exmax, unss, 1, WORD, UINT16, "Number of AS externals")                                     \
    X(FIELD, spc_nrtrs, unss, 1, WORD, UINT16, "Number of OSPF routers")
SRAM_RECORD(CENSPFRecord, "ENSPF", SR_IP, 5, SR_ENSPF, 48, CENSPF_FIELDS);

// The OSPF settings of one IP interface address. spc_area names the area by
// its identifier (spc_area of that area's SPAREA); spc_cost holds one cost per
// type of service; spc_key is the simple password, up to 8 characters.
#define CSPIFC_FIELDS(X)                                                                                     \
    X(FIELD, spc_ipaddr, unsl, 1, CIPAddress, CIPAddress, "IP address")                                      \
    X(FIELD, spc_ipmask, unsl, 1, CIPAddress, CIPAddress, "IP mask")                                         \
    X(FIELD, spc_rxmt, unss, 1, WORD, UINT16, "Retransmission interval")                                     \
    X(FIELD, spc_tdly, unss, 1, WORD, UINT16, "Transmission delay")                                          \
    X(FIELD, spc_drpri, unsb, 1, BYTE, UINT8, "Designated router priority")                                  \
    X(FIELD, spc_hint, unsb, 1, BYTE, UINT8, "Hello interval")                                               \
    X(FIELD, spc_dint, unss, 1, WORD, UINT16, "Dead router interval")                                        \
    X(ARRAY, spc_cost, unss, 8, WORD, UINT16, "Costs for each TOS")                                          \
    X(PAD)                                                                                                   \
    X(FIELD, spc_key, char, 8, CString, Secret, "Authentication password")                                   \
    X(FIELD, spc_area, unsl, 1, CIPAddress, CIPAddress, "Attached area")                                     \
    X(FIELD, spi_menb, unsb, 1, int, BOOL, "Multicast enabled")                                              \
    X(FIELD, spi_muni, unsb, 1, int, BOOL, "Forward receives as unicast")                                    \
    X(FIELD, spi_migmp, unsb, 1, int, BOOL, "IGMP enabled")                                                  \
    X(FIELD, spi_mpint, unss, 1, WORD, UINT16, "IGMP polling interval")                                      \
    X(FIELD, spi_mtmo, unss, 1, WORD, UINT16, "IGMP timeout")
SRAM_RECORD(CSPIFCRecord, "SPIFC", SR_IP, 5, SR_SPIFC, 35, CSPIFC_FIELDS);

// The neighbour summary of one non-broadcast interface.
#define CSPNBRD_FIELDS(X)                                                                                    \
    X(FIELD, spc_ipaddr, unsl, 1, CIPAddress, CIPAddress, "IP Address of Non-Broadcast IFC")                 \
    X(FIELD, spc_poll, unss, 1, WORD, UINT16, "Poll Interval")                                               \
    X(FIELD, spc_drnbr, unss, 1, WORD, UINT16, "Number of Neighbors who are DRs")                            \
    X(FIELD, spc_nodrnbr, unss, 1, WORD, UINT16, "Number of Non-DR Neighbors")                               \
    X(FIELD, spc_nipaddr, unsl, 1, CIPAddress, CIPAddress, "First of the Neighbors IP Addresses")
SRAM_RECORD(CSPNBRDRecord, "SPNBRD", SR_IP, 5, SR_SPNBRD, 37, CSPNBRD_FIELDS);

// One virtual link.
#define CSPVRTL_FIELDS(X)                                                                                    \
    X(FIELD, spc_nbrid, unsl, 1, CIPAddress, CIPAddress, "Router ID of Neghbor")                             \
    X(FIELD, spc_taid, unsl, 1, CIPAddress, CIPAddress, "Transit Areas ID")                                  \
    X(FIELD, spc_rxmt, unss, 1, WORD, UINT16, "Retransmission Interval")                                     \
    X(FIELD, spc_tdly, unss, 1, WORD, UINT16, "Transmission Delay")                                          \
    X(FIELD, spc_hint, unsb, 1, BYTE, UINT8, "Hello Interval")                                               \
    X(FIELD, spc_dint, unss, 1, WORD, UINT16, "Dead Router Interval")                                        \
    X(PAD)                                                                                                   \
    X(FIELD, spc_key, char, 8, CString, Secret, "Authentication Key")
SRAM_RECORD(CSPVRTLRecord, "SPVRTL", SR_IP, 5, SR_SPVRTL, 38, CSPVRTL_FIELDS);

// A switch: the record's presence is its whole content.
SRAM_EMPTY_RECORD(CSPCMPRecord, "SPCMP", SR_IP, 5, SR_SPCMP, 50);

// Multicast forwarding between areas and between autonomous systems.
#define CSPMFWD_FIELDS(X)                                                                                    \
    X(FIELD, spc_area, unsb, 1, BYTE, UINT8, "Inter-Area Forwarding ?")                                      \
    X(FIELD, spc_as, unsb, 1, BYTE, UINT8, "Inter-AS Forwarding ?")
SRAM_RECORD(CSPMFWDRecord, "SPMFWD", SR_IP, 5, SR_SPMFWD, 59, CSPMFWD_FIELDS);

// The router acts as AS boundary router: which routes it imports and how it
// originates a default route.
#define CSPASBR_FIELDS(X)                                                                                    \
    X(FIELD, spc_egp, unsb, 1, BYTE, UINT8, "Import EGP Routes ?")                                           \
    X(FIELD, spc_rip, unsb, 1, BYTE, UINT8, "Import RIP Routes ?")                                           \
    X(FIELD, spc_sta, unsb, 1, BYTE, UINT8, "Import Static Routes ?")                                        \
    X(FIELD, spc_od, unsb, 1, BYTE, UINT8, "Originate Default ?")                                            \
    X(FIELD, spc_dt, unsb, 1, BYTE, UINT8, "Default Type")                                                   \
    X(FIELD, pad4, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                              \
    X(FIELD, pad5, unss, 1, WORD, UINT16, "Dummy Padding Field")                                             \
    X(FIELD, spc_dc, unsl, 1, DWORD, UINT32, "Default Cost")                                                 \
    X(FIELD, spc_dir, unsb, 1, BYTE, UINT8, "Import Direct Routes ?")                                        \
    X(FIELD, spc_sbn, unsb, 1, BYTE, UINT8, "Import Subnets ?")                                              \
    X(FIELD, spc_as, unss, 1, WORD, UINT16, "AS Number For Default")                                         \
    X(FIELD, spc_net, unsl, 1, CIPAddress, CIPAddress, "Net Number For Default")                             \
    X(FIELD, spc_faddr, unsl, 1, CIPAddress, CIPAddress, "Forwarding Address")                               \
    X(FIELD, spc_bgp, unsl, 1, DWORD, UINT32, "Imports BGP Routes ?")                                        \
    X(FIELD, spc_autotag, unsb, 1, BYTE, UINT8, "Generate Tags Automatically")                               \
    X(FIELD, padding_field1, unsb, 1, BYTE, UINT8, "Dummy Padding Field")                                    \
    X(FIELD, padding_field2, unss, 1, WORD, UINT16, "Dummy Padding Field")
SRAM_RECORD(CSPASBRRecord, "SPASBR", SR_IP, 5, SR_SPASBR, 49, CSPASBR_FIELDS);

// ---- Areas ----

// The fixed head and tail of an area; the ranges lie between them. It has no
// listing, so the printer column is never used.
#define CSPAREA_HEAD(X)                                                                                      \
    X(FIELD, spc_area, unsl, 1, CIPAddress, CIPAddress, "Area")                                              \
    X(FIELD, spc_auth, unss, 1, WORD, UINT16, "Authentication type")                                         \
    X(FIELD, spc_numrg, unss, 1, WORD, UINT16, "Number of ranges")
#define CSPAREA_TAIL(X)                                                                                      \
    X(FIELD, spc_stub, unsl, 1, DWORD, UINT32, "Stub area")                                                  \
    X(FIELD, spc_dfcost, unsl, 1, DWORD, UINT32, "Default cost")                                             \
    X(FIELD, spc_nosumm, unsl, 1, DWORD, UINT32, "No summary")                                               \
    X(FIELD, spc_nnoadv, unsl, 1, DWORD, UINT32, "Number of ranges not advertised")

// One OSPF area with its address ranges. The body holds the ranges that are
// not advertised first, then the advertised ones, each as the address and the
// mask in 32-bit fields; no count but spc_numrg (all ranges) and spc_nnoadv
// (those not advertised) is stored. Reading takes the number of ranges from
// the record's length, and the first spc_nnoadv of them as not advertised.
// The record has no listing.
class AFX_EXT_CLASS CSPAREARecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CSPAREARecord, 5, 34)

    SRAM_FIELD_MEMBERS(CSPAREA_HEAD)

    // Appends a copy to the advertised ranges; spc_numrg counts it.
    void add_spc_range(CIPAddressMask range);
    // Appends a copy to the ranges not advertised; spc_numrg and spc_nnoadv
    // count it.
    void add_spc_noadv_range(CIPAddressMask range);
    // A copy of the range at the position (from 0); an empty range beyond
    // the list.
    CIPAddressMask get_spc_range(WORD index) const { return spc_range.Get(index); }
    CIPAddressMask get_spc_noadv_range(WORD index) const { return spc_noadv_range.Get(index); }
    // The number of ranges each list holds.
    WORD GetRangeCount() const { return spc_range.GetCount(); }
    WORD GetNoAdvRangeCount() const { return spc_noadv_range.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;

    // The number of address and mask pairs a body of the record's length
    // holds between the head, ending at offset, and the tail; 0 when the
    // body is too short or the model has no width for 32-bit fields.
    WORD RangeCountFromLength(const CByteArray& array, UINT offset) const;

protected:
    CSRAMElementList<CIPAddressMask> spc_range;
    CSRAMElementList<CIPAddressMask> spc_noadv_range;

public:
    SRAM_FIELD_MEMBERS(CSPAREA_TAIL)

private:
    void ProcessRange(CByteArray& array, UINT& offset, BOOL write, CIPAddressMask& range);
};

// ---- Neighbours of non-broadcast interfaces ----

#define SPFNBRS_ELEMENT(X)                                                                                   \
    X(FIELD, spc_ipaddr, unsl, 1, CIPAddress, CIPAddress, "IP Address of Interface")                         \
    X(FIELD, spc_drnbr, unss, 1, WORD, UINT16, "DR Neighbors")                                               \
    X(FIELD, spc_nodrnbr, unss, 1, WORD, UINT16, "Non-DR Neighbors")                                         \
    X(FIELD, spc_nipaddr, unsl, 1, CIPAddress, CIPAddress, "First of Neighbors IP Address")
SRAM_ELEMENT(CSPFNBRSNeighbor, SPFNBRS_ELEMENT);

// The neighbour entries, one after the other, with no count: their number
// follows from the record's length.
class AFX_EXT_CLASS CSPFNBRSRecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CSPFNBRSRecord, 5, 66)
    // Index first; the setters make the entry (and any before it).
    SRAM_ELEMENT_ACCESSORS(m_neighbors, SPFNBRS_ELEMENT)
    WORD get_neighbor_count() const { return m_neighbors.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
    {
        ProcessElementList(m_neighbors, array, offset, write,
                           [&](CSPFNBRSNeighbor& neighbor)
                           { SRAM_PROCESS_FIELDS(SPFNBRS_ELEMENT, neighbor, array, offset, write); });
    }
    void PrintRecord(CFile* file) override
    {
        PrintHeaderLine(file, "\nIP Block = SR_IP(%d), Record = SR_SPFNBRS(%d)\n", BlockNumber, RecordNumber);
        for (WORD i = 0; i < m_neighbors.GetCount(); ++i)
        {
            SRAM_PRINT_FIELDS(SPFNBRS_ELEMENT, m_neighbors.Get(i), file);
            WriteCString("\n", file);
        }
    }

protected:
    void GrowNeighbors(WORD index) { m_neighbors.Grow(index); }

    CSRAMElementList<CSPFNBRSNeighbor> m_neighbors;
};
