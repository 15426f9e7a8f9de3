// The host's version stamp: one 32-bit value that each persistent class of
// the host writes before its fields.
#pragma once

#include "platform/afx/afx.h"

namespace cfgdesk
{
class CClassVersion : public CObject
{
    DECLARE_SERIAL(CClassVersion)

public:
    CClassVersion() = default;
    explicit CClassVersion(DWORD dwVersion) : m_dwVersion(dwVersion) {}
    CClassVersion(const CClassVersion& other);
    ~CClassVersion() override = default;

    // Copies the version to write and the version read.
    CClassVersion& operator=(const CClassVersion& other);

    // The version this build writes.
    DWORD GetVersion() const { return m_dwVersion; }
    // The version found by the last load; 0 until then.
    DWORD GetReadVersion() const { return m_dwReadVersion; }

    // Storing writes the version as a little-endian DWORD; loading reads it
    // into the read version.
    void Serialize(CArchive& ar) override;

private:
    DWORD m_dwVersion = 1;
    DWORD m_dwReadVersion = 0;
};

// Serialises a value class's version stamp first; when loading, any read
// version other than 1 throws CAppException with the class's own text.
void SerializeClassVersion(CArchive& ar, CClassVersion& version, LPCTSTR lpszInvalidVersionText);
} // namespace cfgdesk
