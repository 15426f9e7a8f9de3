/*
 * Implements the base protocol channel: defaults of configured and enabled, a version-stamped
 * archive of the two flags, and plain virtual accessors that subclasses may override.
 */
#include "ambrel/system/protocolchannel.h"

#include "ambrel/core/archiveform.h"

IMPLEMENT_SERIAL(CProtocolChannel, CObject, 1)

CProtocolChannel::CProtocolChannel()
{
    // The call is qualified so the base defaults are set explicitly; during construction a derived
    // override would not run in any case.
    CProtocolChannel::SetDefaults();
}

void CProtocolChannel::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CProtocolChannel", 1, 1);
    if (ar.IsStoring())
    {
        ar << m_bConfigured << m_bEnabled;
        return;
    }
    // Both flags are read into locals and assigned only after both reads return, so a failed read
    // leaves the flags unchanged.
    BYTE configured = 0;
    BYTE enabled = 0;
    ar >> configured >> enabled;
    m_bConfigured = configured;
    m_bEnabled = enabled;
}

void CProtocolChannel::Assign(const CProtocolChannel& source)
{
    // The version stamp is not copied, only the two flags.
    m_bConfigured = source.m_bConfigured;
    m_bEnabled = source.m_bEnabled;
}

void CProtocolChannel::SetDefaults()
{
    m_bConfigured = TRUE;
    m_bEnabled = TRUE;
}

void CProtocolChannel::ResetToDefaults()
{
    SetDefaults();
}

BOOL CProtocolChannel::IsSupported()
{
    return TRUE;
}

BYTE CProtocolChannel::IsConfigured()
{
    return m_bConfigured;
}

void CProtocolChannel::SetConfigured(BYTE configured)
{
    m_bConfigured = configured;
}

BYTE CProtocolChannel::IsEnabled()
{
    return m_bEnabled;
}

void CProtocolChannel::SetEnabled(BYTE enabled)
{
    m_bEnabled = enabled;
}

CString CProtocolChannel::GetItemText()
{
    return CString();
}
