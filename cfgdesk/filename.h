// The host's file name: a path as stored (either '\' or '/' separates), with
// the parts the host takes from it. Nothing here creates files: full paths
// and comparisons follow the system's path rule, and a short path is the
// full path.
#pragma once

#include "cfgdesk/classversion.h"

namespace cfgdesk
{
class CFileName : public CObject
{
    DECLARE_SERIAL(CFileName)

public:
    CFileName();
    explicit CFileName(const CString& name);
    CFileName(const CFileName& other);
    ~CFileName() override = default;

    // The empty name.
    virtual void SetDefaults();
    virtual CString GetName() const;
    // The absolute path, '\' read as '/', each component found as the file
    // system has it (case-insensitively when the exact case does not exist).
    virtual CString GetFullPath() const;
    virtual CString GetShortPath() const;
    // The name up to its last separator (the whole name when it has none).
    virtual CString GetDirectory() const;
    // The name without the file name's extension; a dot in a directory is
    // not an extension.
    virtual CString GetPathWithoutExtension() const;
    // Creates every missing directory of the name's directory part, from the
    // top down; a drive ("C:\") or network ("\\server\") prefix is not
    // created. TRUE when every creation needed succeeded.
    virtual BOOL CreateDirectories() const;
    virtual BOOL Exists() const;
    virtual BOOL DirectoryExists() const;
    // The part after the last separator (the whole name when it has none).
    virtual CString GetFileName() const;
    // The file name without its extension.
    virtual CString GetTitle() const;
    // The name between double quotes.
    virtual CString GetQuoted() const;
    virtual CFileName& operator=(const CString& name);
    // Both names give the same full path by the system's path rule.
    virtual BOOL IsEqual(const CFileName& other) const;
    virtual CFileName& operator=(const CFileName& other);
    virtual CFileName& operator=(LPCTSTR lpszName);
    virtual BOOL operator==(const CString& name) const;
    virtual BOOL operator==(const CFileName& other) const;
    virtual BOOL operator!=(const CString& name) const;
    virtual BOOL operator!=(const CFileName& other) const;

    // The directories CreateDirectories looks at, top down: each but the last
    // with its trailing separator, as the name writes it.
    static void GetDirectoriesOnPath(const CString& name, CStringArray& rDirectories);

    // The class version, then the name.
    void Serialize(CArchive& ar) override;

private:
    CClassVersion m_version{1};
    CString m_strName;
};
} // namespace cfgdesk
