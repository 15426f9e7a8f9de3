/*
 * Implements the version stamp: copies carry both the version to write and the last version read,
 * Serialize stores the one and loads into the other, and SerializeClassVersion rejects a bad
 * loaded stamp.
 */
#include "cfgdesk/classversion.h"

#include "cfgdesk/appexception.h"

namespace cfgdesk
{
IMPLEMENT_SERIAL(CClassVersion, CObject, 1)

CClassVersion::CClassVersion(const CClassVersion& other)
    : CObject(), m_dwVersion(other.m_dwVersion), m_dwReadVersion(other.m_dwReadVersion)
{
}

CClassVersion& CClassVersion::operator=(const CClassVersion& other)
{
    m_dwVersion = other.m_dwVersion;
    m_dwReadVersion = other.m_dwReadVersion;
    return *this;
}

void CClassVersion::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_dwVersion;
    else
        ar >> m_dwReadVersion;
}

void SerializeClassVersion(CArchive& ar, CClassVersion& version, LPCTSTR lpszInvalidVersionText)
{
    version.Serialize(ar);
    // Checked only on load, after the read; a stamp of 0 or 2, for example, throws.
    if (ar.IsLoading() && version.GetReadVersion() != 1)
        throw new CAppException(lpszInvalidVersionText);
}
} // namespace cfgdesk
