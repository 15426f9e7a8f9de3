// The reader of the router definition file (routers.ini): the whole file is
// read once into named sections of named values, which the model classes then
// look up strictly. A missing section or key is never defaulted: the look-up
// throws CRouterModelException naming what is missing.
#pragma once

#include "platform/afx/afx.h"
#include "common/xstring.h"

#include <map>
#include <memory>

// A section or key that the definition file lacks. Thrown as an object, not as
// a pointer: catch it by reference.
class AFX_EXT_CLASS CRouterModelException : public CException
{
public:
    explicit CRouterModelException(const CString& text);
    CRouterModelException(const CRouterModelException& other);
    ~CRouterModelException() override;

    CString m_strMessage;
};

// One key and its value.
class AFX_EXT_CLASS CIniPair : public CObject
{
public:
    CIniPair();
    CIniPair(const CString& name, const CString& value);
    ~CIniPair() override;

    LPCTSTR GetName() const { return m_Name; }
    LPCTSTR GetValue() const { return m_Value; }

    // Reads one name and value from the front of a text buffer and removes
    // them from it; 1 when a pair was read, 0 at the end of the text or when a
    // section header ("[") comes first (the buffer then starts with it).
    BYTE LoadFromBuffer(CXString& text);

private:
    CString m_Name;
    CString m_Value;
};

// One section: its keys compare case-sensitively; a key added again replaces
// the earlier value.
class AFX_EXT_CLASS CIniTable : public CObject
{
public:
    CIniTable();
    explicit CIniTable(const CString& name);
    ~CIniTable() override;

    LPCTSTR GetTableName() const { return m_Name; }
    DWORD GetNumberOfEntries() const { return static_cast<DWORD>(m_Entries.size()); }

    void AddEntry(const CString& key, const CString& value);

    // The value of the key; throws CRouterModelException "Name %s not found in
    // table %s" when the section has no such key. The text lives as long as
    // the table.
    LPCTSTR GetValueFromName(const CString& key) const;

    // The n-th pair in iteration order, counting from 1; NULL for 0 and for n
    // beyond the number of entries.
    CIniPair* GetEntry(DWORD n) const;

    // Reads one section ("[name]" and its pairs) from the front of a text
    // buffer and removes it; 1 when text remains afterwards.
    BYTE LoadFromBuffer(CXString& text);

private:
    CString m_Name;
    std::map<CString, std::unique_ptr<CIniPair>> m_Entries;
};

// The whole definition file. Sections compare case-sensitively; a section
// that appears again replaces the earlier one entirely.
class AFX_EXT_CLASS CIniFile : public CObject
{
public:
    CIniFile();
    ~CIniFile() override;

    // Reads the file at path. 1 when it was read to its end; 0 when it could
    // not be opened or read, after a message box naming the file and the
    // cause (sections read before the error stay). Running out of memory
    // shows a message box and passes the memory exception on.
    BYTE Parse(const CString& path);

    // The section of that name; throws CRouterModelException "Table %s not
    // found" when there is none.
    const CIniTable* FindTable(const CString& name) const;

    // FindTable(section)->GetValueFromName(key): either exception can come out.
    // The text lives as long as the file object.
    LPCTSTR GetValue(const CString& section, const CString& key) const;

    // Appends every section name to the array; returns the array's new size.
    DWORD GetTableNames(CStringArray& names) const;

private:
    void AddLine(const CString& line, CIniTable*& currentTable);

    std::map<CString, std::unique_ptr<CIniTable>> m_Tables;
};
