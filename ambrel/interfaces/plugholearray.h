// The array of a configuration's plugholes, indexed by slot index, the free
// functions over a whole array, the Interfaces dialog's services that the
// kinds call, and the tree scratch that the dialog's pages share.
#pragma once

#include "ambrel/interfaces/plugholekinds.h"
#include "platform/ui/ui.h"

class CPlugHoleArray : public CObArray
{
    DECLARE_DYNAMIC(CPlugHoleArray)

public:
    static constexpr DWORD CurrentVersion = 1;

    CPlugHoleArray() = default;
    // Deletes every plughole.
    ~CPlugHoleArray() override;

    // The stamp, the all-valid byte, then the plugholes as class-library
    // objects. Loading accepts version 1 only ("CPlugHole Invalid Class
    // Version" otherwise) and only plugholes, each owned once; the array
    // changes only once everything is read, and every loaded entry's owner
    // array is this one.
    void Serialize(CArchive& ar) override;

    CPlugHole* GetAt(INT_PTR index) const { return static_cast<CPlugHole*>(CObArray::GetAt(index)); }
    CPlugHole* GetPlugHole(INT_PTR index) const { return GetAt(index); }
    void SetAt(INT_PTR index, CPlugHole* pPlugHole) { CObArray::SetAt(index, pPlugHole); }

    // Stores the plughole in the first empty slot (deleting the placeholder)
    // or appends it; sets its slot index and returns the entry index.
    int Add(CPlugHole* pPlugHole);
    // Puts an empty slot into entry i; the previous object is not deleted.
    BOOL ReplaceWithNull(int index);
    // Removes the entry of that slot index (not deleting it) and renumbers
    // every index above it; FALSE, changing nothing, for an index that is not
    // in the array or lies in the heading range.
    BOOL RemovePlugHole(UINT slotIndex);
    // The first empty slot, or the size.
    int GetFirstFreeIndex();
    // Deletes this array's plugholes and takes clones of the source's; the
    // all-valid flag stays.
    CPlugHoleArray& Copy(const CPlugHoleArray& source);
    // Asks every entry for IsValid and sets the all-valid flag.
    void ValidateAll();
    // Deletes every plughole (parents and stand-alone ones first, each entry
    // nulled as it goes) and empties the array.
    void DeleteAll();

    // Every plughole reported valid at the last ValidateAll.
    BYTE m_bInterfacesDone = FALSE;

protected:
    void StoreV1(CArchive& ar);
    void LoadV1(CArchive& ar);

    CClassVersion m_Version{CurrentVersion};
};

// The Interfaces dialog. The kinds change its tree and working array only
// through these services; the editor itself comes later.
class CInterfacesDlg : public CDialog
{
public:
    CInterfacesDlg();
    ~CInterfacesDlg() override;
    void SetDocument(CRouterDoc* pDoc);
    CRouterDoc* GetDocument() const { return m_pDocument; }
    // Counts the runs and answers IDCANCEL: nothing is edited.
    INT_PTR DoModal() override;

    // Inserts the plughole's item under the parent plughole's item (NULL:
    // the Interfaces heading).
    virtual void InsertTreeItem(CPlugHole* pPlugHole, CPlugHole* pParent);
    virtual void InsertTreeItemAfter(CPlugHole* pPlugHole, CPlugHole* pParent, CPlugHole* pAfter);
    // Removes the plughole's item under the parent plughole's item.
    virtual void DeleteTreeItem(CPlugHole* pPlugHole, CPlugHole* pParent);
    // The heading plugholes of the tree.
    virtual CPlugHole* GetInterfacesHeader();
    virtual CPlugHole* GetMultilinkHeader();
    virtual void RefreshAllLabels();
    // The window that pages post WM_CONVERT_PLUGHOLE and
    // WM_REFRESH_PLUGHOLE_LABEL to.
    virtual CWnd* GetMessageWindow();
    // The working copy of the document's plugholes.
    CPlugHoleArray* GetWorkingArray() { return &m_WorkingArray; }
    CTreeScratch* GetTreeScratch() const { return m_pTreeScratch; }

    int m_nRuns = 0;

protected:
    CRouterDoc* m_pDocument = NULL;
    CPlugHoleArray m_WorkingArray;
    CTreeScratch* m_pTreeScratch;
};

// Messages that interface pages post to the Interfaces dialog.
#define WM_CONVERT_PLUGHOLE (WM_USER + 1)
#define WM_REFRESH_PLUGHOLE_LABEL (WM_USER + 2)

// For kinds 13, 16 and 19 the first multilink bundle that holds the member,
// for kind 20 the first WAN-restoral primary; 65535 when none or for any
// other kind.
UINT FindBundleOfMember(CPlugHoleArray* pArray, UINT member, short kind);
// The interface number of the member's multilink bundle (kinds 13, 16, 19);
// 65535 otherwise.
UINT GetBundleInterfaceNumber(CPlugHoleArray* pArray, UINT member, short kind);
// How many member links one multilink bundle may have on the document's
// router model.
BYTE GetBundleLinkLimit(CRouterDoc* pDoc);
// The bundle's children of kind 14 or 27.
BYTE CountDialBundleMembers(CPlugHoleArray* pArray, CPlugHole* pBundle);
// Deletes the plughole's children after asking; FALSE when the user
// declines (nothing changed).
BOOL DeletePlugHoleChildren(CInterfacesDlg* pDialog, CPlugHole* pPlugHole);
