/*
 * Reads the key names and integer values of one SecCon.INI section through the private-profile
 * API, either straight from the file on each call or from arrays that Load fills once. While the
 * list is uncached, FileExists resolves m_strPath again before each read, so GetNames and
 * GetNumber always use the current install path. Load builds the cache from GetNames and
 * GetNumber, and marks it cached only when names were found, so an empty or missing section keeps
 * being read from the file.
 */
#include "ambrel/core/portnamelist.h"

#include "common/ambrelpaths.h"
#include "platform/win/profile.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CPortNameList, CObject)
IMPLEMENT_DYNAMIC(CTcpPortNameList, CPortNameList)
IMPLEMENT_DYNAMIC(CUdpPortNameList, CPortNameList)

CPortNameList::CPortNameList()
{
    Reset();
}

void CPortNameList::Reset()
{
    m_strFileName = "SecCon.INI";
    m_strPath.Empty();
    m_bCached = FALSE;
    m_Names.RemoveAll();
    m_Numbers.RemoveAll();
}

BOOL CPortNameList::FileExists()
{
    m_strPath = GetAmbrelFilePath(m_strFileName);
    CFile file;
    if (!file.Open(m_strPath, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    file.Close();
    return TRUE;
}

void CPortNameList::GetNames(CStringArray& names)
{
    names.RemoveAll();
    if (m_bCached)
    {
        names.Copy(m_Names);
        return;
    }
    if (!FileExists())
        return;
    CString section;
    GetSectionName(section);
    std::vector<char> buffer(NameBufferSize, '\0');
    // A NULL key asks for every key name of the section. The code treats a returned "Unknown" as
    // meaning the section has no names.
    const DWORD length =
        GetPrivateProfileString(section, NULL, "Unknown", buffer.data(), NameBufferSize, m_strPath);
    if (length == 0 || std::strcmp(buffer.data(), "Unknown") == 0)
        return;
    // A list of names, each ended by a NUL, the list by a second one.
    for (const char* name = buffer.data(); name < buffer.data() + length && *name != '\0';
         name += std::strlen(name) + 1)
        names.Add(name);
}

BOOL CPortNameList::GetNumber(const CString& name, int& number)
{
    if (m_bCached)
    {
        for (INT_PTR i = 0; i < m_Names.GetSize(); ++i)
        {
            if (m_Names[i] == name)
            {
                // -1 stands for a key without a number, as it does in the file.
                number = m_Numbers[i];
                return number != -1;
            }
        }
        return FALSE;
    }
    if (!FileExists())
        return FALSE;
    CString section;
    GetSectionName(section);
    number = static_cast<int>(GetPrivateProfileInt(section, name, -1, m_strPath));
    return number != -1;
}

void CPortNameList::Load(BOOL bLoad)
{
    if (!bLoad)
    {
        m_bCached = FALSE;
        m_Names.RemoveAll();
        m_Numbers.RemoveAll();
        return;
    }
    if (m_bCached)
        return;
    CStringArray names;
    GetNames(names);
    CArray<int, int> numbers;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
    {
        int number = -1;
        // A name whose lookup fails keeps -1, so m_Names and m_Numbers stay aligned index for
        // index.
        GetNumber(names[i], number);
        numbers.Add(number);
    }
    m_Names.Copy(names);
    m_Numbers.Copy(numbers);
    m_bCached = names.GetSize() > 0;
}

void CPortNameList::CopyFrom(const CPortNameList& other)
{
    m_strFileName = other.m_strFileName;
    m_strPath = other.m_strPath;
    // The cached flag is copied with the arrays, so the copy answers from memory exactly when the
    // source did.
    m_bCached = other.m_bCached;
    m_Names.Copy(other.m_Names);
    m_Numbers.Copy(other.m_Numbers);
}
