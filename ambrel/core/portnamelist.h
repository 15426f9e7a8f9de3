// Named TCP and UDP ports for the IP filter editors, from the sections
// "TCP/IP Ports" and "UDP/IP Ports" of SecCon.INI in the install directory.
// Each list is loaded into memory once; a list whose section was empty or
// whose file was missing then reads the file again on every look-up.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afxtempl.h"

class CPortNameList : public CObject
{
    DECLARE_DYNAMIC(CPortNameList)

public:
    // Buffer of the section's key names.
    static constexpr DWORD NameBufferSize = 64351;

    CPortNameList();
    ~CPortNameList() override = default;

    virtual void GetSectionName(CString& section) const = 0;
    virtual void Assign(const CPortNameList& other) = 0;

    // File name "SecCon.INI", no path, not cached, no names or numbers.
    void Reset();
    // Sets the path (the file in the install directory); TRUE when the file
    // can be opened for reading.
    BOOL FileExists();
    // The section's key names in section order (from memory once cached).
    void GetNames(CStringArray& names);
    // The number of the first name equal to the given one (exact case); from
    // the file while not cached. A missing key and the value -1 are not found.
    BOOL GetNumber(const CString& name, int& number);
    // TRUE: caches the section (unless it already is), marked cached when it
    // held at least one name. FALSE: forgets it.
    void Load(BOOL bLoad);

    BOOL IsCached() const { return m_bCached; }
    const CString& GetPath() const { return m_strPath; }

protected:
    // Copies file name, path, cached flag, names and numbers.
    void CopyFrom(const CPortNameList& other);

    CString m_strPath;
    CString m_strFileName;
    BOOL m_bCached = FALSE;
    CStringArray m_Names;
    CArray<int, int> m_Numbers;
};

class CTcpPortNameList : public CPortNameList
{
    DECLARE_DYNAMIC(CTcpPortNameList)

public:
    void GetSectionName(CString& section) const override { section = "TCP/IP Ports"; }
    void Assign(const CPortNameList& other) override { CopyFrom(other); }
};

class CUdpPortNameList : public CPortNameList
{
    DECLARE_DYNAMIC(CUdpPortNameList)

public:
    void GetSectionName(CString& section) const override { section = "UDP/IP Ports"; }
    void Assign(const CPortNameList& other) override { CopyFrom(other); }
};
