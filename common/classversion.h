// The version stamp that every persistent class writes first into its archive.
#pragma once

#include "platform/afx/afx.h"

// Storing writes the version to write and the stamp's format marker; loading
// keeps the version found in the archive apart, so that the owner can switch
// on it while always storing its own current version.
class AFX_EXT_CLASS CClassVersion : public CObject
{
    DECLARE_SERIAL(CClassVersion)

public:
    // Marker written by this stamp (format 2).
    static constexpr WORD CurrentMarker = 0xAAA2;

    CClassVersion();
    // Throws CAppException for a version of 32768 or more.
    CClassVersion(DWORD version);
    CClassVersion(const CClassVersion& other);
    ~CClassVersion() override = default;

    // Copies the version to write and the version read; the markers stay.
    virtual CClassVersion& operator=(const CClassVersion& other);

    void SetVersionNumber(DWORD version) { m_version = static_cast<WORD>(version); }
    // The version read by the last load (0 until then), not the one to write.
    DWORD GetVersionNumber() const { return m_readVersion; }

    // Loading throws CAppException when the marker read is not one of a known
    // stamp format: the archive is then out of step.
    void Serialize(CArchive& ar) override;

private:
    WORD m_version = 1;
    WORD m_readVersion = 0;
    WORD m_marker = CurrentMarker;
    WORD m_readMarker = 0;
};
