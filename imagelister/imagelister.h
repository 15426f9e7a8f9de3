// imagelister: shows configuration images as their record listings, prints
// them and saves them as text or as images. The conversion of an image to a
// text file from the command line is listingconversion.h's.
#pragma once

#include "hwcatalog/modellist.h"
#include "imagelister/listingconversion.h"
#include "platform/ui/winapp.h"

class CImagelisterApp : public CWinApp
{
public:
    CImagelisterApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The catalogue of router models: NULL until start-up creates it,
    // deleted at exit.
    CModelList* m_pModelList = NULL;

protected:
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};

extern CImagelisterApp theApp;
