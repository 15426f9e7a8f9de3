/*
 * Holds the document's plughole array and the helpers that walk the interface tree stored in it.
 * Each plughole's slot, parent and child indexes name positions in this same array. Removing an
 * entry therefore renumbers every reference above it. Deletions that must keep positions fixed put
 * a CNullPlugHole in the gap, and Add later reuses the first such gap. Indexes from
 * FirstSentinelIndex up (no parent and the two headings) are never renumbered. The free functions
 * find the bundle that lists a member among its children, look up the model's bundle link limit,
 * and delete a plughole's children after asking the user.
 */
#include "ambrel/interfaces/plugholearray.h"

#include "ambrel/core/archiveform.h"
#include "ambrel/core/configurationcontext.h"
#include "ambrel/interfaces/treescratch.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CPlugHoleArray, CObArray)

namespace
{
// Deletes the entries of an array of plugholes: parents and stand-alone
// plugholes first, then the rest, each entry nulled before the next is
// deleted (a kind's destructor may look up its parent or children).
void DeleteEntries(CObArray& entries)
{
    // Two passes over the same array: the first deletes some entries, and the second deletes
    // whatever the first left non-null.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (INT_PTR index = 0; index < entries.GetSize(); ++index)
        {
            auto* pPlugHole = static_cast<CPlugHole*>(entries.GetAt(index));
            if (pPlugHole == NULL)
                continue;
            // Pass 0 skips only childless plugholes that have a parent. Example: a bundle with
            // parent NoParentIndex and children {3,4} goes in pass 0, while its members 3 and 4
            // wait for pass 1.
            if (pass == 0 && pPlugHole->GetParentIndex() != NoParentIndex && pPlugHole->GetChildCount() == 0)
                continue;
            // Nulling before delete means a later step of the loop never sees a pointer that has
            // already been deleted.
            entries.SetAt(index, NULL);
            delete pPlugHole;
        }
    }
    entries.RemoveAll();
}

bool IsSentinel(UINT index)
{
    // True for NoParentIndex (65535) and the heading indexes 0xFFFE and 0xFFFD, since all lie at
    // or above 65435; such values are markers, not array positions.
    return index >= FirstSentinelIndex;
}
} // namespace

// ---- CPlugHoleArray

CPlugHoleArray::~CPlugHoleArray()
{
    DeleteAll();
}

void CPlugHoleArray::DeleteAll()
{
    DeleteEntries(*this);
}

void CPlugHoleArray::Serialize(CArchive& ar)
{
    // The stamp comes before the body; the body is version 1 whichever way the archive runs.
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CPlugHole", 1, 1);
    if (ar.IsStoring())
        StoreV1(ar);
    else
        LoadV1(ar);
}

void CPlugHoleArray::StoreV1(CArchive& ar)
{
    // The order (done flag, count, objects) must match LoadV1 field for field.
    ar << m_bInterfacesDone;
    ar.WriteCount(static_cast<DWORD>(GetSize()));
    for (INT_PTR i = 0; i < GetSize(); ++i)
        ar.WriteObject(GetAt(i));
}

void CPlugHoleArray::LoadV1(CArchive& ar)
{
    BYTE bDone = 0;
    ar >> bDone;
    // Entries are read into a local array so a failure part way leaves this array untouched; the
    // catch frees only what was read.
    CObArray loaded;
    try
    {
        // Each plughole is a new object, owned once.
        for (DWORD count = ar.ReadCount(); count > 0; --count)
        {
            CObject* pObject = ReadOwnedObject(ar, RUNTIME_CLASS(CPlugHole), false);
            loaded.Add(pObject);
        }
    }
    catch (...)
    {
        DeleteEntries(loaded);
        throw;
    }
    // The old contents are deleted only after every object has loaded.
    DeleteAll();
    Append(loaded);
    m_bInterfacesDone = bDone;
    // Loaded plugholes get this array as owner; null entries are left as they are.
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        if (CPlugHole* pPlugHole = GetAt(i))
            pPlugHole->SetOwnerArray(this);
    }
}

int CPlugHoleArray::Add(CPlugHole* pPlugHole)
{
    // Reuses the first CNullPlugHole gap, deleting it. Example: with entries [Ethernet, Null,
    // FDDI] the new plughole takes position 1 and slot index 1; with no gap it is appended at
    // GetSize().
    for (INT_PTR index = 0; index < GetSize(); ++index)
    {
        CPlugHole* pEntry = GetAt(index);
        if (pEntry != NULL && pEntry->IsKindOf(RUNTIME_CLASS(CNullPlugHole)))
        {
            delete pEntry;
            SetAt(index, pPlugHole);
            pPlugHole->SetSlotIndex(static_cast<UINT>(index));
            return static_cast<int>(index);
        }
    }
    pPlugHole->SetSlotIndex(static_cast<UINT>(GetSize()));
    const INT_PTR index = CObArray::Add(pPlugHole);
    pPlugHole->SetOwnerArray(this);
    return static_cast<int>(index);
}

// SetAt does not delete the previous entry, so the caller must already have detached or deleted
// it; the answer is always TRUE.
BOOL CPlugHoleArray::ReplaceWithNull(int index)
{
    auto* pNull = new CNullPlugHole(static_cast<UINT>(index));
    pNull->SetOwnerArray(this);
    SetAt(index, pNull);
    return TRUE;
}

BOOL CPlugHoleArray::RemovePlugHole(UINT slotIndex)
{
    // Sentinel values name no entry, so nothing is removed for them.
    if (IsSentinel(slotIndex))
        return FALSE;
    INT_PTR removed = -1;
    // The entry is found by its slot index, not by its position.
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        CPlugHole* pEntry = GetAt(i);
        if (pEntry != NULL && pEntry->GetSlotIndex() == slotIndex)
        {
            removed = i;
            break;
        }
    }
    if (removed < 0)
        return FALSE;
    // Renumbers every other entry as if the removed position had closed up. Example: removing slot
    // 2 turns slot 3 into 2, a child list {2,5} into {4}, and parent 5 into 4, while sentinel
    // parents and children stay as they are.
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        CPlugHole* pEntry = GetAt(i);
        if (i == removed || pEntry == NULL)
            continue;
        if (pEntry->GetSlotIndex() > slotIndex)
            pEntry->SetSlotIndex(pEntry->GetSlotIndex() - 1);
        for (POSITION position = pEntry->m_Children.GetHeadPosition(); position != NULL;)
        {
            const POSITION current = position;
            // GetNext returns a reference, so decrementing child edits the list in place. The
            // position has already moved past the node, so removing it does not disturb the walk.
            UINT& child = pEntry->m_Children.GetNext(position);
            if (child == slotIndex)
                pEntry->m_Children.RemoveAt(current);
            else if (child > slotIndex && !IsSentinel(child))
                --child;
        }
        const UINT parent = pEntry->GetParentIndex();
        if (!IsSentinel(parent) && parent > slotIndex)
            pEntry->SetParentIndex(parent - 1);
        // PVCs keep their own array indexes for the frame relay line and the user; they shift the
        // same way, and validity is recomputed after each change.
        if (auto* pFrameRelay = DYNAMIC_DOWNCAST(CPlugHoleSimpleFrameRelay, pEntry))
        {
            for (INT_PTR p = 0; p < pFrameRelay->m_PVCs.GetSize(); ++p)
            {
                auto* pPVC = static_cast<CFrameRelayPVC*>(pFrameRelay->m_PVCs.GetAt(p));
                if (pPVC == NULL)
                    continue;
                if (pPVC->m_nFrameRelayIndex > slotIndex && !IsSentinel(pPVC->m_nFrameRelayIndex))
                {
                    --pPVC->m_nFrameRelayIndex;
                    pPVC->UpdateValidity();
                }
                if (pPVC->m_nUserIndex > slotIndex && !IsSentinel(pPVC->m_nUserIndex))
                {
                    --pPVC->m_nUserIndex;
                    pPVC->UpdateValidity();
                }
            }
        }
    }
    // Done last, so that the renumbered indexes match the positions left after the shift.
    RemoveAt(removed);
    return TRUE;
}

int CPlugHoleArray::GetFirstFreeIndex()
{
    // Makes the same choice as Add: the first null plughole, otherwise the position one past the
    // end.
    for (INT_PTR index = 0; index < GetSize(); ++index)
    {
        CPlugHole* pEntry = GetAt(index);
        if (pEntry != NULL && pEntry->IsKindOf(RUNTIME_CLASS(CNullPlugHole)))
            return static_cast<int>(index);
    }
    return static_cast<int>(GetSize());
}

CPlugHoleArray& CPlugHoleArray::Copy(const CPlugHoleArray& source)
{
    // Without this check, DeleteAll would destroy the source before it is cloned.
    if (&source == this)
        return *this;
    DeleteAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
    {
        CPlugHole* pEntry = source.GetAt(i);
        // Each entry is cloned, so the two arrays share no plughole; null entries stay null.
        CObArray::Add(pEntry != NULL ? pEntry->Clone() : NULL);
    }
    return *this;
}

void CPlugHoleArray::ValidateAll()
{
    // Every entry is checked, and the flag is set only when all non-null entries are valid. An
    // empty array counts as done.
    BOOL bAllValid = TRUE;
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        CPlugHole* pEntry = GetAt(i);
        if (pEntry != NULL && !pEntry->IsValid())
            bAllValid = FALSE;
    }
    m_bInterfacesDone = bAllValid;
}

// ---- CInterfacesDlg

CInterfacesDlg::CInterfacesDlg() : m_pTreeScratch(new CTreeScratch)
{
    // The dialog owns the scratch, and the scratch points back at the dialog.
    m_pTreeScratch->m_pInterfacesDialog = this;
}

CInterfacesDlg::~CInterfacesDlg()
{
    delete m_pTreeScratch;
}

void CInterfacesDlg::SetDocument(CRouterDoc* pDoc)
{
    m_pDocument = pDoc;
    // Keeps the scratch's document the same as the dialog's.
    m_pTreeScratch->m_pDocument = pDoc;
}

INT_PTR CInterfacesDlg::DoModal()
{
    ++m_nRuns;
    return IDCANCEL;
}

void CInterfacesDlg::InsertTreeItem(CPlugHole*, CPlugHole*)
{
}

void CInterfacesDlg::InsertTreeItemAfter(CPlugHole*, CPlugHole*, CPlugHole*)
{
}

void CInterfacesDlg::DeleteTreeItem(CPlugHole*, CPlugHole*)
{
}

CPlugHole* CInterfacesDlg::GetInterfacesHeader()
{
    return NULL;
}

CPlugHole* CInterfacesDlg::GetMultilinkHeader()
{
    return NULL;
}

void CInterfacesDlg::RefreshAllLabels()
{
}

CWnd* CInterfacesDlg::GetMessageWindow()
{
    return this;
}

// ---- Free functions

namespace
{
bool HoldsChild(CPlugHole* pPlugHole, UINT member)
{
    return pPlugHole->m_Children.Find(member) != NULL;
}

// Returns the first multilink bundle whose child list holds the member's index, or NULL when none
// does.
CPlugHole* FindMultilinkBundle(CPlugHoleArray* pArray, UINT member)
{
    for (INT_PTR i = 0; i < pArray->GetSize(); ++i)
    {
        CPlugHole* pEntry = pArray->GetAt(i);
        if (pEntry != NULL && pEntry->IsMultilinkBundle() && HoldsChild(pEntry, member))
            return pEntry;
    }
    return NULL;
}

bool IsMultilinkMemberKind(short kind)
{
    return kind == KindISDNDialMultilink || kind == KindV25bisDialMultilink || kind == KindSerialMultilink;
}

struct LinkLimit
{
    const char* model;
    BYTE withoutPseudoDevices;
    BYTE withPseudoDevices;
};

// The router family: three access models, four central-site models and the
// switch models.
const LinkLimit kLinkLimits[] = {
    {"Wendle 1100", 3, 32}, {"Wendle 1200", 3, 32}, {"Wendle 1400", 3, 32}, {"Wendle 4100", 8, 32},
    {"Wendle 4300", 8, 32}, {"Wendle 4500", 8, 32}, {"Wendle 4700", 8, 32}, {"Wendle 6600", 0, 0},
    {"Wendle 6800", 0, 0},
};
} // namespace

// Multilink member kinds answer the bundle's slot index. The serial restoral kind answers the
// array position of the restoral primary that lists the member. Every other kind, or a null array,
// answers NoParentIndex.
UINT FindBundleOfMember(CPlugHoleArray* pArray, UINT member, short kind)
{
    if (pArray == NULL)
        return NoParentIndex;
    if (IsMultilinkMemberKind(kind))
    {
        CPlugHole* pBundle = FindMultilinkBundle(pArray, member);
        return pBundle != NULL ? pBundle->GetSlotIndex() : NoParentIndex;
    }
    if (kind == KindSerialRestoral)
    {
        for (INT_PTR i = 0; i < pArray->GetSize(); ++i)
        {
            CPlugHole* pEntry = pArray->GetAt(i);
            if (pEntry != NULL && pEntry->IsWANRestoralPrimary() && HoldsChild(pEntry, member))
                return static_cast<UINT>(i);
        }
    }
    return NoParentIndex;
}

// Answers the bundle's interface number (its count among numbered entries), not its slot index.
UINT GetBundleInterfaceNumber(CPlugHoleArray* pArray, UINT member, short kind)
{
    if (pArray == NULL || !IsMultilinkMemberKind(kind))
        return NoParentIndex;
    CPlugHole* pBundle = FindMultilinkBundle(pArray, member);
    return pBundle != NULL ? pBundle->GetInterfaceNumber() : NoParentIndex;
}

// An unknown hardware type or a missing configuration context gives 0. Otherwise the pseudo-device
// support picks the column: a central-site model gives 8 without it and 32 with it.
BYTE GetBundleLinkLimit(CRouterDoc* pDoc)
{
    CConfigurationContext* pContext = GetConfigurationContext(pDoc);
    if (pContext == NULL)
        return 0;
    const CString hardwareType = pContext->GetHardwareType();
    for (const LinkLimit& limit : kLinkLimits)
    {
        // The hardware type must match the model text exactly.
        if (std::strcmp(limit.model, hardwareType) == 0)
            return pContext->IsBundlePseudoDeviceSupported() ? limit.withPseudoDevices : limit.withoutPseudoDevices;
    }
    return 0;
}

BYTE CountDialBundleMembers(CPlugHoleArray* pArray, CPlugHole* pBundle)
{
    if (pArray == NULL || pBundle == NULL)
        return 0;
    BYTE count = 0;
    // Child indexes that are NoParentIndex or lie past the end of the array are skipped, not
    // counted.
    for (POSITION position = pBundle->GetFirstChildPosition(); position != NULL;)
    {
        const UINT child = pBundle->GetNextChildIndex(position);
        if (child == NoParentIndex || child >= static_cast<UINT>(pArray->GetSize()))
            continue;
        CPlugHole* pChild = pArray->GetAt(child);
        if (pChild != NULL &&
            (pChild->GetKind() == KindISDNDialBundleMember || pChild->GetKind() == KindPPPOverFrameRelayDialBundleMember))
            ++count;
    }
    return count;
}

BOOL DeletePlugHoleChildren(CInterfacesDlg* pDialog, CPlugHole* pPlugHole)
{
    if (pPlugHole == NULL)
        return FALSE;
    // A plughole with no children is handled without asking the user.
    if (pPlugHole->GetChildCount() == 0)
    {
        pPlugHole->RemoveAllChildren();
        return TRUE;
    }
    EnsureInterfacesResources();
    CString question;
    question.LoadString(IDS_INTERFACE_HAS_CHILDREN);
    // Any answer but Yes returns FALSE with nothing changed.
    if (AfxMessageBox(question, MB_YESNO) != IDYES)
        return FALSE;
    CPlugHoleArray* pArray = pPlugHole->GetOwnerArray();
    // The indexes are copied first because RemoveChild changes the list that the loop would
    // otherwise be walking.
    std::vector<UINT> children;
    for (POSITION position = pPlugHole->GetFirstChildPosition(); position != NULL;)
        children.push_back(pPlugHole->GetNextChildIndex(position));
    for (UINT child : children)
    {
        if (child == NoParentIndex)
            continue;
        CPlugHole* pChild =
            pArray != NULL && child < static_cast<UINT>(pArray->GetSize()) ? pArray->GetAt(child) : NULL;
        // A serial bundle member is not deleted outright: it becomes a stand-alone line under the
        // interfaces heading and keeps its array position.
        if (pChild != NULL && pChild->GetKind() == KindSerialBundleMember)
        {
            if (CPlugHole* pStandalone = pChild->ConvertToStandalone())
            {
                if (pDialog != NULL)
                {
                    pDialog->DeleteTreeItem(pChild, pPlugHole);
                    pDialog->DeleteTreeItem(pChild, pDialog->GetInterfacesHeader());
                    pDialog->InsertTreeItem(pStandalone, pDialog->GetInterfacesHeader());
                }
                // The stand-alone line takes the member's entry; the member
                // itself is referenced by nothing any more.
                if (pArray->GetAt(child) == pChild)
                {
                    pStandalone->SetOwnerArray(pArray);
                    pArray->SetAt(child, pStandalone);
                }
                delete pChild;
            }
        }
        else if (pChild != NULL)
        {
            const UINT parent = pChild->GetParentIndex();
            CPlugHole* pChildParent =
                parent < static_cast<UINT>(pArray->GetSize()) ? pArray->GetAt(parent) : NULL;
            if (pDialog != NULL)
            {
                pDialog->DeleteTreeItem(pChild, pPlugHole);
                pDialog->DeleteTreeItem(pChild, pChildParent);
            }
            // The entry is nulled before the delete, and the null plughole then fills the gap so
            // that no other index moves.
            pArray->SetAt(child, NULL);
            delete pChild;
            pArray->ReplaceWithNull(static_cast<int>(child));
            // The child is also taken out of the child list of the parent it records, when that
            // parent differs from this plughole.
            if (pChildParent != NULL && pChildParent != pChild)
                pChildParent->RemoveChild(child);
        }
        pPlugHole->RemoveChild(child);
    }
    pPlugHole->RemoveAllChildren();
    return TRUE;
}
