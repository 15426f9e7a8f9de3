// What the system settings models read of the router document that holds them.
// The router document implements it; tests give a stand-in.
#pragma once

#include "platform/afx/afx.h"

class CSystemSettingsDoc
{
public:
    virtual ~CSystemSettingsDoc() = default;

    // The router software version, major and minor number separated by a
    // point ("3.1"); empty while the document has none.
    virtual CString GetSoftwareVersion() const = 0;
};
