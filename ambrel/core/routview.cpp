#include "ambrel/core/routview.h"

IMPLEMENT_DYNCREATE(CRoutView, CView)
IMPLEMENT_DYNCREATE(CSRAMListView, CView)

void CRoutView::OnDraw(CDC*) {}

void CSRAMListView::OnDraw(CDC*) {}
