// The views of the plug-in's templates: the router form (CRoutView) and the
// configuration summary (CSRAMListView), shown in MDI child frames. Until
// the form and the summary are built they are plain views that draw nothing.
#pragma once

#include "platform/ui/ui.h"

class CRoutView : public CView
{
    DECLARE_DYNCREATE(CRoutView)

public:
    void OnDraw(CDC* pDC) override;
};

class CSRAMListView : public CView
{
    DECLARE_DYNCREATE(CSRAMListView)

public:
    void OnDraw(CDC* pDC) override;
};
