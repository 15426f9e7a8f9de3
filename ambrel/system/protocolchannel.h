// CProtocolChannel: the settings of one protocol on one interface (or one
// sub-circuit of it). The base of every concrete channel: two flags, a
// versioned archive form and the operations through which the protocol tree
// page, its child dialogs, the image writers and the editors treat any
// channel alike.
#pragma once

#include "common/classversion.h"
#include "platform/afx/afx.h"

class CProtocolChannel : public CObject
{
    DECLARE_SERIAL(CProtocolChannel)

public:
    static constexpr DWORD CurrentVersion = 1;

    // Version 1, configured and enabled.
    CProtocolChannel();
    ~CProtocolChannel() override = default;

    // Storing writes the stamp, configured and enabled; loading accepts
    // version 1 only and changes no flag before the stamp has been checked.
    void Serialize(CArchive& ar) override;

    // Copies configured and enabled; subclasses copy their own fields too.
    virtual void Assign(const CProtocolChannel& source);
    // Configured and enabled.
    virtual void SetDefaults();
    // The defaults of the most derived class.
    virtual void ResetToDefaults();
    virtual BOOL IsSupported();
    // A subclass that keeps its configured flag elsewhere overrides both.
    virtual BYTE IsConfigured();
    virtual void SetConfigured(BYTE configured);
    virtual BYTE IsEnabled();
    virtual void SetEnabled(BYTE enabled);
    // The label of the channel's item in a protocol tree page; empty here.
    virtual CString GetItemText();

protected:
    CClassVersion m_Version{CurrentVersion};
    BYTE m_bConfigured = TRUE;
    BYTE m_bEnabled = TRUE;
};
