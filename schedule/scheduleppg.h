// The property pages of the schedule control: General (the profile count),
// IMT Profile and Call Blocking Profile, each bound to the control's
// properties by name.
#pragma once

#include "platform/ui/olecontrol.h"

class AFX_EXT_CLASS CSchedulePropPage : public COlePropertyPage
{
    DECLARE_DYNCREATE(CSchedulePropPage)
public:
    CSchedulePropPage();
};

class AFX_EXT_CLASS CIMTProfilePage : public COlePropertyPage
{
    DECLARE_DYNCREATE(CIMTProfilePage)
public:
    CIMTProfilePage();
};

class AFX_EXT_CLASS CCallBlockingProfilePage : public COlePropertyPage
{
    DECLARE_DYNCREATE(CCallBlockingProfilePage)
public:
    CCallBlockingProfilePage();
    BOOL OnInitDialog() override;
};
