// The array of a document's plugholes, indexed by slot index, and the
// Interfaces dialog that edits it.
#pragma once

#include "ambrel/interfaces/plughole.h"
#include "platform/ui/ui.h"

class CPlugHoleArray : public CObArray
{
    DECLARE_DYNCREATE(CPlugHoleArray)

public:
    CPlugHoleArray() = default;
    // The entries stay: their owner deletes them.
    ~CPlugHoleArray() override = default;

    void Serialize(CArchive& ar) override;

    CPlugHole* GetPlugHole(INT_PTR index) const { return static_cast<CPlugHole*>(GetAt(index)); }
    // Stores the plughole in the first entry that holds a null plughole
    // (which is deleted), else appends it; returns the index.
    INT_PTR Add(CPlugHole* pPlugHole);
    // Removes the entry (not deleting it) and renumbers the entries after it:
    // their slot indexes, and parent and child indexes above it, go down by
    // one.
    void RemovePlugHole(INT_PTR index);

    // The interfaces were last edited without errors.
    BYTE m_bInterfacesDone = FALSE;
};

// The Interfaces dialog over a document's plugholes.
class CInterfacesDlg : public CDialog
{
public:
    CInterfacesDlg() = default;
    void SetDocument(CRouterDoc* pDoc) { m_pDocument = pDoc; }
    CRouterDoc* GetDocument() const { return m_pDocument; }
    // Counts the runs and answers IDCANCEL: nothing is edited.
    INT_PTR DoModal() override;

    int m_nRuns = 0;

private:
    CRouterDoc* m_pDocument = NULL;
};
