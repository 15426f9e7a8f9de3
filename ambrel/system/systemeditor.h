// The System button's editor: runs the system settings sheet over the
// document's own models, then hands the in-band management address to the IP
// model, validates the system settings and marks the document modified.
//
//     CSystemEditor editor;
//     editor.Edit(pDoc, this);
//     pDoc->UpdateAllViews(NULL);
#pragma once

#include "platform/afx/afx.h"

class CRouterDoc;
class CWnd;

class CSystemEditor : public CObject
{
public:
    // Runs the sheet; after OK the pages have written their settings into
    // the models. Cancel leaves the document as it was (apart from the two
    // changes the SNMP and Users pages make at once).
    void Edit(CRouterDoc* pDoc, CWnd* pParent);
};
