// The router-wide interface documents that the pages of every plughole share
// while the Interfaces dialog runs: working copies of the dial address lists,
// the ISDN profiles and call budget, and the document and dialog pointers.
#pragma once

#include "ambrel/dial/dialmodels.h"
#include "common/classversion.h"

class CInterfacesDlg;

class CTreeScratch : public CObject
{
    DECLARE_SERIAL(CTreeScratch)

public:
    static constexpr DWORD CurrentVersion = 1;

    // Creates the three address lists.
    CTreeScratch();
    // Deletes them.
    ~CTreeScratch() override;

    // The stamp only: storing writes version 1; loading accepts version 1
    // ("CTreeScratch Invalid Class Version" otherwise).
    void Serialize(CArchive& ar) override;

    CClassVersion m_Version{CurrentVersion};
    CRouterDoc* m_pDocument = NULL;                // not owned
    CISDNADDR* m_pISDNAddresses;                   // owned
    CV25BAddressDoc* m_pV25BAddresses;             // owned
    CFRDialAddressDoc* m_pFRDialAddresses;         // owned
    CString m_strText;                             // not used by the interface code
    CInterfacesDlg* m_pInterfacesDialog = NULL;    // not owned
    CISDNProfileDoc m_ISDNProfiles;
    CISDNBudgetDoc m_ISDNBudget;
};
