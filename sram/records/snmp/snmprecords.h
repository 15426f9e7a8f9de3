// Records of the SNMP agent (block 14, SR_SNMP): the header with the agent's
// switches and table sizes, and the four tables (communities, permitted
// addresses, MIB view names, MIB subtrees), each one record holding the whole
// table as a list of elements. No count is stored: a table's elements run to
// the end of its record's body.
#pragma once

#include "sram/recorddecl.h"

// The agent's switches and table sizes. numSubtree is listed under the same
// description as numCommunity.
#define CSNMPHEADER_FIELDS(X)                                                                                \
    X(FIELD, version, byte, 1, BYTE, UINT8, "SNMP Version Number")                                           \
    X(FIELD, enabled, byte, 1, int, BOOL, "SNMP Enabled")                                                    \
    X(FIELD, numCommunity, byte, 1, BYTE, UINT8, "Number of Communities")                                    \
    X(FIELD, numAddr, byte, 1, BYTE, UINT8, "Number of IP Addresses")                                        \
    X(FIELD, numView, byte, 1, BYTE, UINT8, "Number of Views")                                               \
    X(FIELD, numSubtree, byte, 1, BYTE, UINT8, "Number of Communities")                                      \
    X(FIELD, trapUdpPort, unss, 1, WORD, UINT16, "UDP Port Number")
SRAM_RECORD(CSNMPHEADERRecord, "SNMPHEADER", SR_SNMP, 14, SR_SNMPHEADER, 4, CSNMPHEADER_FIELDS);

// ---- Communities ----

// One community; trapflags holds one bit per generic trap kind, in the order
// of the generic-trap numbers.
#define SNMPCOMMUNITY_ELEMENT(X)                                                                             \
    X(FIELD, namelen, unsb, 1, BYTE, UINT8, "Name Length")                                                   \
    X(FIELD, accesstype, byte, 1, BYTE, UINT8, "Access Type")                                                \
    X(FIELD, viewindex, byte, 1, BYTE, UINT8, "View Index")                                                  \
    X(FIELD, name, char, 32, CString, CString, "Community Name")                                             \
    X(FIELD, trapflags, bitl, 1, DWORD, UINT32, "Trap Flags")                                                \
    X(FLAG, trapflags, trap_rescold, 0, "Cold start")                                                        \
    X(FLAG, trapflags, trap_reswarm, 1, "Warm start")                                                        \
    X(FLAG, trapflags, trap_lnkdown, 2, "Link down")                                                         \
    X(FLAG, trapflags, trap_lnkup, 3, "Link up")                                                             \
    X(FLAG, trapflags, trap_authfail, 4, "Authentication failure")                                           \
    X(FLAG, trapflags, trap_egploss, 5, "EGP neighbour loss")                                                \
    X(FLAG, trapflags, trap_specific, 6, "Enterprise specific")
SRAM_ELEMENT(CSNMPCommunityElement, SNMPCOMMUNITY_ELEMENT);

// The community table. It has no listing: community names are what an SNMP
// manager presents as its credential.
class AFX_EXT_CLASS CSNMPCOMMUNITYRecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CSNMPCOMMUNITYRecord, 14, 5)
    // The setters take the value first and the index last.
    SRAM_ELEMENT_ACCESSORS_VALUE_FIRST(m_communities, SNMPCOMMUNITY_ELEMENT)
    WORD GetCommunityCount() const { return m_communities.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
    {
        ProcessElementList(m_communities, array, offset, write,
                           [&](CSNMPCommunityElement& community)
                           { SRAM_PROCESS_FIELDS(SNMPCOMMUNITY_ELEMENT, community, array, offset, write); });
    }

protected:
    void GrowCommunity(WORD index) { m_communities.Grow(index); }

    CSRAMElementList<CSNMPCommunityElement> m_communities;
};

// ---- Permitted addresses ----

// One address and mask naming a community by index, in listing order.
#define SNMPADDRESS_ELEMENT(X)                                                                               \
    X(FIELD, ip_addr, unsl, 1, CIPAddress, CIPAddress, "IP Address")                                         \
    X(FIELD, ip_mask, unsl, 1, CIPAddress, CIPAddress, "IP Address Mask")                                    \
    X(FIELD, community_index, byte, 1, BYTE, UINT8, "Community Index")
SRAM_ELEMENT(CSNMPAddressElement, SNMPADDRESS_ELEMENT);

// The record's two pad members go into every element; reading leaves the
// values of the last element.
#define SNMPADDRESS_PADS(X)                                                                                  \
    X(FIELD, padding1, byte, 1, BYTE, UINT8, "This is a dummy padding field")                                \
    X(FIELD, padding2, unss, 1, WORD, UINT16, "This is a dummy padding field")

class AFX_EXT_CLASS CSNMPAddressRecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CSNMPAddressRecord, 14, 6)
    SRAM_FIELD_MEMBERS(SNMPADDRESS_PADS)
    SRAM_ELEMENT_ACCESSORS(m_addresses, SNMPADDRESS_ELEMENT)
    WORD get_address_count() const { return m_addresses.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override;
    void PrintRecord(CFile* file) override;

protected:
    void GrowAddresses(WORD index) { m_addresses.Grow(index); }

    CSRAMElementList<CSNMPAddressElement> m_addresses;
};

// ---- MIB views ----

#define SNMPVIEW_ELEMENT(X) X(FIELD, name, char, 32, CString, CString, "View Name")
SRAM_ELEMENT(CSNMPViewElement, SNMPVIEW_ELEMENT);

class AFX_EXT_CLASS CSNMPVIEWRecord : public CSRAMRecord
{
public:
    SRAM_RECORD_NUMBERS(CSNMPVIEWRecord, 14, 7)
    SRAM_ELEMENT_ACCESSORS(m_views, SNMPVIEW_ELEMENT)
    WORD getViewCount() const { return m_views.GetCount(); }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
    {
        ProcessElementList(m_views, array, offset, write,
                           [&](CSNMPViewElement& view)
                           { SRAM_PROCESS_FIELDS(SNMPVIEW_ELEMENT, view, array, offset, write); });
    }
    void PrintRecord(CFile* file) override;

protected:
    void GrowViews(WORD index) { m_views.Grow(index); }

    CSRAMElementList<CSNMPViewElement> m_views;
};

// ---- MIB subtrees ----

// One subtree of a view: the view's index and an object identifier in its
// encoded form (the first byte carries the first two arcs), oidLen bytes of
// the 48 in use.
#define SNMPSUBTREE_ELEMENT(X)                                                                               \
    X(FIELD, viewIndex, byte, 1, BYTE, UINT8, "View Index")                                                  \
    X(ARRAY, oid, byte, 48, BYTE, UINT8, "MIB OID")                                                          \
    X(FIELD, oidLen, byte, 1, BYTE, UINT8, "OID Length")
SRAM_ELEMENT(CSNMPSubTreeElement, SNMPSUBTREE_ELEMENT);

class AFX_EXT_CLASS CSNMPSubTreeRecord : public CSRAMRecord
{
public:
    static constexpr WORD OidSize = 48;

    SRAM_RECORD_NUMBERS(CSNMPSubTreeRecord, 14, 8)
    SRAM_ELEMENT_ACCESSORS(m_subtrees, SNMPSUBTREE_ELEMENT)
    WORD GetSubTreeCount() const { return m_subtrees.GetCount(); }

    // Copies all 48 bytes of the encoded identifier into subtree index.
    void set_oid(WORD index, const BYTE* oid)
    {
        CSNMPSubTreeElement& subtree = m_subtrees.Grow(index);
        for (WORD k = 0; k < OidSize; ++k)
            subtree.oid[k] = oid[k];
    }
    // Byte k of subtree index's identifier; 0 beyond the list or the 48 bytes.
    BYTE get_oid(WORD index, WORD k) const { return k < OidSize ? m_subtrees.Get(index).oid[k] : 0; }

    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
    {
        ProcessElementList(m_subtrees, array, offset, write,
                           [&](CSNMPSubTreeElement& subtree)
                           { SRAM_PROCESS_FIELDS(SNMPSUBTREE_ELEMENT, subtree, array, offset, write); });
    }
    void PrintRecord(CFile* file) override;

protected:
    void GrowSubtrees(WORD index) { m_subtrees.Grow(index); }

    CSRAMElementList<CSNMPSubTreeElement> m_subtrees;
};
