#include "ambrel/protocols/protocolmodels.h"

#include "ambrel/core/configurationcontext.h"

IMPLEMENT_DYNCREATE(CBridgeGeneral, CObject)
IMPLEMENT_DYNCREATE(CCorvaneGeneral, CObject)
IMPLEMENT_DYNCREATE(COSIGeneral, CObject)
IMPLEMENT_DYNCREATE(CCorvaneOSICompatibility, CObject)
IMPLEMENT_DYNCREATE(CIPXGeneral, CObject)
IMPLEMENT_DYNCREATE(CIPChannel, CObject)
IMPLEMENT_DYNCREATE(CIPChannelArray, CObArray)
IMPLEMENT_DYNCREATE(CChannelInfo, CObject)

// The archive forms, records and editors of these protocols come with their
// editors.

namespace
{
void MarkModified(CRouterDoc* pDoc)
{
    if (pDoc != NULL)
        GetConfigurationContext(pDoc)->SetModifiedFlag();
}
} // namespace

void CBridgeGeneral::Serialize(CArchive&) {}

int CBridgeGeneral::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

int CBridgeGeneral::Validate(CRouterDoc*, CErrorList&)
{
    m_bDone = TRUE;
    return 0;
}

void CBridgeGeneral::Reset(CRouterDoc* pDoc)
{
    m_bDone = FALSE;
    MarkModified(pDoc);
}

void CBridgeGeneral::SetWanted(CRouterDoc*, BOOL bWanted)
{
    m_bWanted = bWanted ? TRUE : FALSE;
}

void CBridgeGeneral::AssignPortNumbers(CPlugHoleArray*) {}

void CCorvaneGeneral::Reset(CRouterDoc* pDoc)
{
    MarkModified(pDoc);
}

void CCorvaneGeneral::SetDefaultCircuitNames(CRouterDoc* pDoc)
{
    m_bDefaultCircuitNames = TRUE;
    MarkModified(pDoc);
}

void COSIGeneral::Reset(CRouterDoc* pDoc)
{
    MarkModified(pDoc);
}

CCorvaneOSICompatibility::CCorvaneOSICompatibility()
    : m_pCorvaneGeneral(new CCorvaneGeneral), m_pOSIGeneral(new COSIGeneral)
{
}

CCorvaneOSICompatibility::~CCorvaneOSICompatibility()
{
    delete m_pCorvaneGeneral;
    delete m_pOSIGeneral;
}

void CCorvaneOSICompatibility::Serialize(CArchive&) {}

int CCorvaneOSICompatibility::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

void CCorvaneOSICompatibility::SetWanted(CRouterDoc*, BOOL bWanted)
{
    m_bWanted = bWanted ? TRUE : FALSE;
}

void CIPXGeneral::Serialize(CArchive&) {}

int CIPXGeneral::WriteToSRAM(CSRAMFile*, CRouterDoc*)
{
    return 0;
}

void CIPXGeneral::Reset(CRouterDoc* pDoc)
{
    m_bDone = FALSE;
    MarkModified(pDoc);
}

void CIPXGeneral::SetWanted(CRouterDoc*, BOOL bWanted)
{
    m_bWanted = bWanted ? TRUE : FALSE;
}

BOOL CBridgingEditor::Edit(CRouterDoc*, CView*)
{
    return FALSE;
}

BOOL CIPXEditor::Edit(CRouterDoc*, CView*)
{
    return FALSE;
}

BOOL CCorvaneOSIEditor::Edit(CRouterDoc*, CView*)
{
    return FALSE;
}

CIPChannelArray::~CIPChannelArray()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
}
