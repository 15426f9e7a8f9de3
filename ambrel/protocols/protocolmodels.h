// The document's bridging, phase-IV and OSI, and IPX models, their editors,
// and the channel bundle that each interface holds.
//
// What is here holds its state in memory and answers with defaults; the
// protocol editors give each its pages, records and archive form.
#pragma once

#include "common/errorlist.h"
#include "common/ipaddress.h"
#include "platform/afx/afx.h"

class CPlugHoleArray;
class CRouterDoc;
class CSRAMFile;
class CView;

class CBridgeGeneral : public CObject
{
    DECLARE_DYNCREATE(CBridgeGeneral)

public:
    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
    // Non-zero when it found errors; sets the done flag when it found none.
    virtual int Validate(CRouterDoc* pDoc, CErrorList& errors);
    // The defaults, and every plughole's bridge channel; marks the document modified.
    virtual void Reset(CRouterDoc* pDoc);
    void SetWanted(CRouterDoc* pDoc, BOOL bWanted);
    // Gives every bridging plughole without a port number the lowest free one.
    void AssignPortNumbers(CPlugHoleArray* pArray);

    BYTE m_bWanted = FALSE;
    BYTE m_bDone = FALSE;
};

class CCorvaneGeneral : public CObject
{
    DECLARE_DYNCREATE(CCorvaneGeneral)

public:
    // Each marks the document modified.
    virtual void Reset(CRouterDoc* pDoc);
    virtual void SetDefaultCircuitNames(CRouterDoc* pDoc);

    BOOL m_bDefaultCircuitNames = FALSE;
};

class COSIGeneral : public CObject
{
    DECLARE_DYNCREATE(COSIGeneral)

public:
    // Marks the document modified.
    virtual void Reset(CRouterDoc* pDoc);
};

class CCorvaneOSICompatibility : public CObject
{
    DECLARE_DYNCREATE(CCorvaneOSICompatibility)

public:
    CCorvaneOSICompatibility();
    ~CCorvaneOSICompatibility() override;

    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
    void SetWanted(CRouterDoc* pDoc, BOOL bWanted);

    // Owned; a caller may put an object of a derived class in their place.
    CCorvaneGeneral* m_pCorvaneGeneral;
    COSIGeneral* m_pOSIGeneral;
    BOOL m_bWanted = FALSE;
    BOOL m_bDone = FALSE;
};

class CIPXGeneral : public CObject
{
    DECLARE_DYNCREATE(CIPXGeneral)

public:
    void Serialize(CArchive& ar) override;
    virtual int WriteToSRAM(CSRAMFile* pSRAMFile, CRouterDoc* pDoc);
    virtual void Reset(CRouterDoc* pDoc);
    void SetWanted(CRouterDoc* pDoc, BOOL bWanted);

    BOOL m_bWanted = FALSE;
    BOOL m_bDone = FALSE;
};

class CBridgingEditor
{
public:
    static BOOL Edit(CRouterDoc* pDoc, CView* pView);
};

class CIPXEditor
{
public:
    static BOOL Edit(CRouterDoc* pDoc, CView* pView);
};

class CCorvaneOSIEditor
{
public:
    static BOOL Edit(CRouterDoc* pDoc, CView* pView);
};

// One IP channel of an interface: its address and mask.
class CIPChannel : public CObject
{
    DECLARE_DYNCREATE(CIPChannel)

public:
    CIPAddressMask m_AddressMask;
};

class CIPChannelArray : public CObArray
{
    DECLARE_DYNCREATE(CIPChannelArray)

public:
    ~CIPChannelArray() override;
    CIPChannel* GetChannel(INT_PTR index) const { return static_cast<CIPChannel*>(GetAt(index)); }
};

// The protocol channels (bridge, phase IV, OSI, IP, IPX) of one interface.
class CChannelInfo : public CObject
{
    DECLARE_DYNCREATE(CChannelInfo)

public:
    CIPChannelArray& GetIPChannelArray() { return m_IPChannels; }

    CIPChannelArray m_IPChannels;
};
