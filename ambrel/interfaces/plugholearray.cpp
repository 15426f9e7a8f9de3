#include "ambrel/interfaces/plugholearray.h"

IMPLEMENT_DYNCREATE(CPlugHoleArray, CObArray)

void CPlugHoleArray::Serialize(CArchive&)
{
    // The archive form of the plugholes comes with the interface editor.
}

INT_PTR CPlugHoleArray::Add(CPlugHole* pPlugHole)
{
    for (INT_PTR index = 0; index < GetSize(); ++index)
    {
        CObject* entry = GetAt(index);
        if (entry != NULL && entry->IsKindOf(RUNTIME_CLASS(CNullPlugHole)))
        {
            delete entry;
            SetAt(index, pPlugHole);
            return index;
        }
    }
    return CObArray::Add(pPlugHole);
}

void CPlugHoleArray::RemovePlugHole(INT_PTR index)
{
    if (index < 0 || index >= GetSize())
        return;
    RemoveAt(index);
    const UINT removed = static_cast<UINT>(index);
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        CPlugHole* pPlugHole = GetPlugHole(i);
        if (pPlugHole == NULL)
            continue;
        pPlugHole->SetSlotIndex(static_cast<UINT>(i));
        if (pPlugHole->m_nParentIndex != NoParentIndex && pPlugHole->m_nParentIndex > removed)
            --pPlugHole->m_nParentIndex;
        for (POSITION pos = pPlugHole->m_Children.GetHeadPosition(); pos != NULL;)
        {
            UINT& child = pPlugHole->m_Children.GetNext(pos);
            if (child > removed)
                --child;
        }
    }
}

INT_PTR CInterfacesDlg::DoModal()
{
    ++m_nRuns;
    return IDCANCEL;
}
