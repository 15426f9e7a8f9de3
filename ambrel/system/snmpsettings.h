// The router's SNMP agent settings and its communities.
#pragma once

#include "common/classversion.h"
#include "common/errorlist.h"
#include "common/ipaddress.h"
#include "platform/afx/afx.h"

class CSRAMFile;
class CSystemSettingsDoc;

// One community: its name, access, traps and trap hosts.
class CSNMPCommunity : public CObject
{
    DECLARE_SERIAL(CSNMPCommunity)

public:
    static constexpr DWORD CurrentVersion = 1;

    enum Access : int
    {
        AccessNone = -1,
        TrapsOnly = 0,
        GetsOnly,
        TrapsAndGets,
        GetsAndSets,
        TrapsGetsAndSets,
    };

    CSNMPCommunity();
    ~CSNMPCommunity() override;

    void Serialize(CArchive& ar) override;
    // Copies the fields and appends a copy of each of the source's trap
    // address pairs.
    virtual void Assign(const CSNMPCommunity& source);

    // Flag TRUE, trap flags 1, view index 0, no trap addresses; the name and
    // the access stay.
    void SetDefaults();
    void Reset(CSystemSettingsDoc* pDoc);

    // Appends the pair (the list owns it); returns its index.
    INT_PTR AddTrapAddress(CIPAddressMask* pair) { return m_TrapAddresses.Add(pair); }
    // TRUE when there was at least one.
    BOOL RemoveAllTrapAddresses();
    INT_PTR GetTrapAddressCount() const { return m_TrapAddresses.GetSize(); }
    CIPAddressMask* GetTrapAddress(INT_PTR index) const
    {
        return static_cast<CIPAddressMask*>(m_TrapAddresses.GetAt(index));
    }

    // The accesstype of the image's community element.
    static BYTE AccessType(int accessIndex);
    // Fills community element index of the image's community record (added
    // when missing) and appends the trap addresses to its address record.
    // Writes the first addressLimit trap addresses at most; returns the
    // number written.
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc, int index, int addressLimit = 255) const;

    CClassVersion m_Version{CurrentVersion};
    BYTE m_bFlag = TRUE;
    int m_nAccess = AccessNone;
    CString m_strName;
    DWORD m_dwTrapFlags = 1;
    BYTE m_nViewIndex = 0;
    CObArray m_TrapAddresses; // of CIPAddressMask, owned
};

// Kept for the agent's view and subtree lists, which nothing fills.
class CSNMPView : public CObject
{
    DECLARE_SERIAL(CSNMPView)

public:
    CClassVersion m_Version{1};
};

class CSNMPSubTree : public CObject
{
    DECLARE_SERIAL(CSNMPSubTree)

public:
    CClassVersion m_Version{1};
};

class CSNMP : public CObject
{
    DECLARE_SERIAL(CSNMP)

public:
    static constexpr DWORD CurrentVersion = 1;

    CSNMP();
    ~CSNMP() override;

    void SetDefaults();
    void Reset(CSystemSettingsDoc* pDoc);
    void Serialize(CArchive& ar) override;
    // One message per community that holds an invalid trap address pair.
    BOOL Validate(CSystemSettingsDoc* pDoc, CErrorList& errors);
    // The header, then the communities and their trap addresses. The
    // header's counts are those of the elements written: at most 255
    // communities and 255 trap addresses, the widths of the header's counts
    // and of an address's community index.
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const;

    INT_PTR AddCommunity(CSNMPCommunity* community) { return m_Communities.Add(community); }
    void RemoveAllCommunities();
    BOOL IsSetUp() const { return m_bSetUp; }
    INT_PTR GetCommunityCount() const { return m_Communities.GetSize(); }
    CSNMPCommunity* GetCommunity(INT_PTR index) const
    {
        return static_cast<CSNMPCommunity*>(m_Communities.GetAt(index));
    }

    BYTE m_bValid = FALSE;
    CClassVersion m_Version{CurrentVersion};
    BYTE m_bInUse = TRUE;
    BYTE m_bEnabled = TRUE;
    BYTE m_nSNMPVersion = 0;
    WORD m_nTrapUdpPort = 162;
    CObArray m_Communities; // of CSNMPCommunity, owned
    CObList m_Views;        // of CSNMPView; nothing adds to it
    CObList m_SubTrees;     // of CSNMPSubTree; nothing adds to it
    BYTE m_bSetUp = FALSE;
    BYTE m_nCommunityCount = 0;   // as counted by the page
    BYTE m_nTrapAddressCount = 0; // as counted by the page
};
