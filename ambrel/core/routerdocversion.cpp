// Converting a document's interfaces between the router software
// generations: multilink lines of version 2.0 become bundles with members
// from 3.0 on, and back.
#include "ambrel/core/routerdoc.h"
#include "ambrel/dial/dialmodels.h"

#include <algorithm>
#include <locale.h>
#include <cstdlib>
#include <vector>

namespace
{
// A version text read as a decimal number, whatever the process's locale.
double VersionNumber(const CString& text)
{
    // The C numeric locale is created on the first call and kept for the rest of the process.
    // uselocale switches only the calling thread, so other threads keep their own number parsing
    // while it is in force.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    // The thread's previous locale is saved and put back right after parsing; without the restore
    // the calling thread would go on parsing numbers in the C locale.
    const locale_t previous = uselocale(cLocale);
    // atof gives 0.0 for text that is not a number, so an empty or unreadable version reads as 0.0
    // and takes neither conversion in SetRouterSoftwareVersion.
    const double value = std::atof(text);
    uselocale(previous);
    return value;
}

// True only for a non-null plughole whose kind is in the list; a null entry never matches, so
// callers can pass At() results straight in.
bool IsKind(CPlugHole* pPlugHole, std::initializer_list<int> kinds)
{
    return pPlugHole != NULL && std::find(kinds.begin(), kinds.end(), pPlugHole->GetKind()) != kinds.end();
}

// Copies the child indices into a vector first, so callers can remove, replace or delete children
// while walking the copy. The count is taken once up front, and GetNextChild advances position
// from NULL.
std::vector<UINT> Children(CPlugHole* pPlugHole)
{
    std::vector<UINT> children;
    POSITION position = NULL;
    for (int i = pPlugHole->GetChildCount(); i > 0; --i)
        children.push_back(pPlugHole->GetNextChild(position));
    return children;
}

// Edits the document's plughole array in place. A replaced plughole keeps its index, so parents
// and bundles that list that index as a child stay valid.
class CGenerationConverter
{
public:
    // m_array refers to the document's own array, so every edit acts on the document directly; the
    // converter must not outlive pDoc.
    CGenerationConverter(CRouterDoc* pDoc) : m_pDoc(pDoc), m_array(pDoc->m_PlugHoleArray) {}

    CPlugHole* At(UINT index) const
    {
        // Indices past the end give NULL instead of reaching the array, for example a parent index
        // that points nowhere.
        return index < static_cast<UINT>(m_array.GetSize()) ? m_array.GetPlugHole(index) : NULL;
    }

    // Puts the replacement in the entry of the old plughole.
    void Replace(UINT index, CPlugHole* pNew)
    {
        // The old plughole at this index is not deleted here; the caller still holds it and
        // deletes it once it has read what it needs from it.
        pNew->SetOwnerArray(&m_array);
        m_array.SetAt(index, pNew);
    }

    void UnlinkFromParent(CPlugHole* pPlugHole, UINT index)
    {
        // When the parent index is out of range, At gives NULL and nothing is unlinked.
        if (CPlugHole* pParent = At(pPlugHole->GetParentIndex()))
            pParent->RemoveChild(index);
    }

    // A null plughole takes the entry; the old one leaves its parent and goes.
    void Empty(UINT index)
    {
        CPlugHole* pOld = At(index);
        if (pOld == NULL)
            return;
        // The null plughole takes the same index, so no other entry's index shifts.
        Replace(index, new CNullPlugHole(index));
        // The parent index is read from the old plughole before it is deleted on the next line.
        UnlinkFromParent(pOld, index);
        delete pOld;
    }

    // The stand-alone form takes the entry; the old one goes.
    void MakeStandalone(UINT index)
    {
        CPlugHole* pOld = At(index);
        // When there is no stand-alone form, the entry is left unchanged and the old plughole is
        // kept.
        CPlugHole* pStandalone = pOld != NULL ? pOld->ConvertToStandalone() : NULL;
        if (pStandalone == NULL)
            return;
        pStandalone->SetDocument(m_pDoc);
        Replace(index, pStandalone);
        delete pOld;
    }

    void ToBundles();
    void ToMultilinkLines();

private:
    CRouterDoc* m_pDoc;
    CPlugHoleArray& m_array;
};

void CGenerationConverter::ToBundles()
{
    // GetSize is read again on each pass, so the bundle headers appended below are visited too;
    // they are not multilink kinds and are skipped.
    for (INT_PTR i = 0; i < m_array.GetSize(); ++i)
    {
        const UINT index = static_cast<UINT>(i);
        CPlugHole* pOld = At(index);
        if (!IsKind(pOld, {KindSerialMultilink, KindISDNDialMultilink, KindV25bisDialMultilink}))
            continue;
        CPlugHole* pMember = pOld->ConvertToBundleMember();
        if (pMember == NULL)
            continue; // a line without a member form stays as it is

        auto* pBundle = new CMPBundleHeader;
        // Settings are copied only when the old line implements CMultilinkSettings; otherwise the
        // bundle keeps its defaults.
        if (auto* pSettings = dynamic_cast<CMultilinkSettings*>(pOld))
            pBundle->SetBundleSettings(pSettings->GetCHAP(), pSettings->GetPAP(), pSettings->GetGeneralExt(),
                                       pSettings->GetBandwidthOnDemand());
        pBundle->SetDocument(m_pDoc);
        pBundle->SetOwnerArray(&m_array);
        // Add returns the new entry's index, and the bundle records it as its own slot index.
        pBundle->SetSlotIndex(static_cast<UINT>(m_array.Add(pBundle)));

        pMember->SetDocument(m_pDoc);
        // The member takes the old line's index, so anything that referred to the line now refers
        // to the member.
        Replace(index, pMember);
        // The member becomes the bundle's first child; ToMultilinkLines later turns a bundle's
        // first child back into the multilink line.
        pBundle->AddChild(index);
        // The children are read from the old line, which is still alive until the delete below.
        for (UINT child : Children(pOld))
            pBundle->AddChild(child);
        // Clears any children the member carries, so each former child is listed only under the
        // bundle.
        pMember->RemoveAllChildren();
        delete pOld;
    }
}

void CGenerationConverter::ToMultilinkLines()
{
    // Circuits the first generation does not know go; PPP over Frame Relay
    // members become stand-alone PVC users.
    int links = 0;
    // links counts the bundle members of other kinds across all bundles in the document, not per
    // bundle; the second pass caps each line's maximum links by it.
    for (INT_PTR i = 0; i < m_array.GetSize(); ++i)
    {
        const UINT index = static_cast<UINT>(i);
        CPlugHole* pPlugHole = At(index);
        if (pPlugHole == NULL)
            continue;
        switch (pPlugHole->GetKind())
        {
        case KindFrameRelaySwitchedDial:
        case KindPPPOverFrameRelayDial:
            Empty(index);
            break;
        case KindFrameRelayDial:
            // The children become null plugholes without being unlinked one by one, since their
            // parent is emptied right after.
            for (UINT child : Children(pPlugHole))
            {
                if (CPlugHole* pChild = At(child))
                {
                    Replace(child, new CNullPlugHole(child));
                    delete pChild;
                }
            }
            Empty(index);
            break;
        case KindMultilinkBundle:
            for (UINT child : Children(pPlugHole))
            {
                CPlugHole* pChild = At(child);
                if (pChild == NULL)
                    continue;
                if (pChild->GetKind() == KindPPPOverFrameRelayBundleMember)
                {
                    CPlugHole* pStandalone = pChild->ConvertToStandalone();
                    if (pStandalone == NULL)
                        continue;
                    pStandalone->SetDocument(m_pDoc);
                    Replace(child, pStandalone);
                    // The member leaves the bundle, so it is neither counted in links nor kept as
                    // a link of the converted line.
                    pPlugHole->RemoveChild(child);
                    auto* pMember = DYNAMIC_DOWNCAST(CPlugHolePPPFRInMP, pChild);
                    auto* pUser = DYNAMIC_DOWNCAST(CPlugHolePPPFR, pStandalone);
                    if (pMember != NULL && pUser != NULL)
                    {
                        // The member's PVC moves to the stand-alone user. When the user's parent
                        // is a simple Frame Relay plughole, that parent also gets a new PVC record
                        // built from it.
                        pUser->AssignPVC(pMember->GetPVC());
                        if (auto* pFrameRelay = DYNAMIC_DOWNCAST(CPlugHoleSimpleFrameRelay,
                                                                 At(pStandalone->GetParentIndex())))
                            pFrameRelay->AddPVC(new CFrameRelayPVC(pMember->GetPVC()));
                    }
                    // The member is deleted only after its PVC has been read.
                    delete pChild;
                }
                else if (pChild->GetKind() == KindPPPOverFrameRelayDialBundleMember)
                {
                    // A dial member leaves the bundle, and its entry becomes a null plughole.
                    pPlugHole->RemoveChild(child);
                    Empty(child);
                }
                else
                    ++links;
            }
            break;
        default:
            break;
        }
    }

    // Each bundle becomes a multilink line of its first link, with as many of
    // its links as the router model allows over the whole document.
    const BYTE limit = GetBundleLinkLimit(m_pDoc);
    // Links are counted over the whole document. For example, with a limit of 4: bundle A with 3
    // links keeps all 3; bundle B with 3 links keeps only its first, because the first is always
    // kept, and its other two become stand-alone.
    int linksKept = 0;
    // Holds each bundle's index as it was before any removal; the removal loop below matches
    // against these.
    std::vector<UINT> convertedBundles;
    for (INT_PTR i = 0; i < m_array.GetSize(); ++i)
    {
        CPlugHole* pBundle = At(static_cast<UINT>(i));
        if (!IsKind(pBundle, {KindMultilinkBundle}))
            continue;
        const std::vector<UINT> children = Children(pBundle);
        if (children.empty())
        {
            // An empty bundle has no link to become a line and is only removed.
            convertedBundles.push_back(static_cast<UINT>(i));
            continue;
        }
        CPlugHole* pFirst = At(children.front());
        if (!IsKind(pFirst, {KindV25bisDialBundleMember, KindISDNDialBundleMember, KindSerialBundleMember}))
            continue; // stays a bundle with its links
        CPlugHole* pMultilink = pFirst->ConvertToMultilink();
        if (pMultilink == NULL)
            continue;
        pMultilink->SetDocument(m_pDoc);
        if (auto* pSettings = dynamic_cast<CMultilinkSettings*>(pMultilink))
        {
            // The bundle's settings are copied back into the line; DYNAMIC_DOWNCAST gives NULL
            // when pBundle is not a CMPBundleHeader.
            pSettings->CopyBundleSettings(DYNAMIC_DOWNCAST(CMPBundleHeader, pBundle));
            CMPBandwidthOnDemand& bandwidth = pSettings->GetBandwidthOnDemand();
            // Max links is min(links, limit): with links 5 and limit 4 it is 4. Base links is then
            // clamped below it, so a base of 6 also becomes 4.
            bandwidth.m_dwMaxLinks = static_cast<DWORD>(std::min(links, static_cast<int>(limit)));
            bandwidth.m_dwBaseLinks = std::min(bandwidth.m_dwBaseLinks, bandwidth.m_dwMaxLinks);
        }
        // The line takes the first member's index; the member itself is deleted after its siblings
        // have been handled.
        Replace(children.front(), pMultilink);
        ++linksKept;
        for (auto child = children.begin() + 1; child != children.end(); ++child)
        {
            CPlugHole* pLink = At(*child);
            if (pLink == NULL)
                continue;
            // Top-level links always become stand-alone, whatever the limit.
            if (pLink->IsTopLevel())
                MakeStandalone(*child);
            else if (linksKept < limit)
            {
                pMultilink->AddChild(*child);
                ++linksKept;
            }
            else
                MakeStandalone(*child);
        }
        delete pFirst;
        convertedBundles.push_back(static_cast<UINT>(i));
    }

    // The converted bundles leave the array, which renumbers the entries
    // after each.
    const INT_PTR steps = m_array.GetSize();
    INT_PTR index = 0;
    int removed = 0;
    for (INT_PTR step = 0; step < steps && index < m_array.GetSize(); ++step)
    {
        // Each removal shifts the later entries down by one, so index plus removed gives the index
        // before removal. For example, with bundles at 5 and 7: once 5 is removed, the entry that
        // was 7 sits at 6, and 6 + 1 = 7 matches.
        const UINT original = static_cast<UINT>(index + removed);
        CPlugHole* pPlugHole = m_array.GetPlugHole(index);
        if (std::find(convertedBundles.begin(), convertedBundles.end(), original) != convertedBundles.end())
        {
            // Entry i holds slot index i; an entry out of step leaves
            // without renumbering the others.
            if (!m_array.RemovePlugHole(static_cast<UINT>(index)))
                m_array.RemoveAt(index);
            // The bundle is deleted only after it has left the array.
            delete pPlugHole;
            ++removed;
            continue;
        }
        ++index;
    }
}
} // namespace

void CRouterDoc::SetRouterSoftwareVersion(const CString& version)
{
    // Both versions are read before the stored text is overwritten.
    const double newVersion = VersionNumber(version);
    const double oldVersion = VersionNumber(m_strSoftwareVersion);
    m_strSoftwareVersion = version;

    CGenerationConverter converter(this);
    // Only 2.0 to 3.0 or later converts to bundles, and only 3.0 or later to the exact text "2.0"
    // converts back. Any other change, such as 3.1 to 3.0, leaves the interfaces as they are.
    if (oldVersion == 2.0 && newVersion >= 3.0)
        converter.ToBundles();
    else if (oldVersion >= 3.0 && version == "2.0")
        converter.ToMultilinkLines();
}
