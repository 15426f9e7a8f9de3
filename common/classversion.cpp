/*
 * Reads and writes the version stamp. Storing emits the version to write and the current marker.
 * Loading keeps what it read in separate fields and checks the marker against the two known stamp
 * formats before the owner reads its own data.
 */
#include "common/classversion.h"

#include "common/appexception.h"

IMPLEMENT_SERIAL(CClassVersion, CObject, 2)

namespace
{
// Stamps written before the marker existed read as 0; the first marker was
// 0xAAA1. Both are format 1, 0xAAA2 is format 2.
int StampFormat(WORD readMarker)
{
    if (readMarker == 0)
        return 1;
    // Adding 0x5560 in 16 bits maps 0xAAA1 to 0x10001, truncated to 1, and 0xAAA2 to 2; any other
    // marker gives another number and fails the check.
    return static_cast<WORD>(readMarker + 0x5560);
}
} // namespace

CClassVersion::CClassVersion() = default;

CClassVersion::CClassVersion(DWORD version)
{
    if (version >= 32768)
        throw new CAppException("CClassVersion Invalid Class Version number");
    m_version = static_cast<WORD>(version);
}

CClassVersion::CClassVersion(const CClassVersion& other)
    : CObject(), m_version(other.m_version), m_readVersion(other.m_readVersion), m_marker(other.m_marker),
      m_readMarker(other.m_readMarker)
{
}

CClassVersion& CClassVersion::operator=(const CClassVersion& other)
{
    // Markers are left as they are, so the marker to write stays the current one.
    m_version = other.m_version;
    m_readVersion = other.m_readVersion;
    return *this;
}

void CClassVersion::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_version << m_marker;
        return;
    }
    ar >> m_readVersion >> m_readMarker;
    int format = StampFormat(m_readMarker);
    if (format == 1 || format == 2)
        return;
    CString text;
    text.Format(
        "CClassVersion Serialisation faiure detected\r\nRead client class version number %d, and this "
        "class version number =%d.\r\n(Magic number read = %d [%x]. Look in preceeding classes for error)",
        m_readVersion, format, m_readMarker, m_readMarker);
    throw new CAppException(text);
}
