/*
 * Constructs messages and keeps CErrorList the owner: Add allocates each CErrorOb, and ClearAll,
 * also run by the destructor, deletes them.
 */
#include "common/errorlist.h"

CErrorOb::CErrorOb(const char* lpszText, Level level, int nCtrlID, int nTabPg)
    : m_strMsg(lpszText), m_level(level), m_nCtrlID(nCtrlID), m_nTabPg(nTabPg)
{
}

CErrorList::~CErrorList()
{
    ClearAll();
}

void CErrorList::Add(const char* lpszText, CErrorOb::Level level)
{
    CPtrArray::Add(new CErrorOb(lpszText, level, -1, -1));
}

void CErrorList::ClearAll()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetErrorAt(i);
    RemoveAll();
}
