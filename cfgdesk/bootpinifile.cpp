/*
 * Reads and writes the BOOTP server's INI database through the Windows profile calls and a raw
 * text pass. Single values are read with ReadProfileString and cut at the first comma. Writes go
 * through WriteValue, which queues them while a batch is open between BeginChanges and
 * CommitChanges and otherwise writes the file at once. SaveTable uses such a batch: it removes the
 * keys the previous user entries wrote, writes the current user entries, and commits everything in
 * one rewrite. ReadTableLines reads the file as plain text, and BuildEntry turns each client line
 * into an entry by looking up the other sections.
 */
#include "cfgdesk/bootpinifile.h"

#include "cfgdesk/hostregistry.h"
#include "platform/win/atomicfile.h"
#include "platform/win/files.h"
#include "platform/win/profile.h"

#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
const DWORD kProfileBufferStep = 260;

// A file the host may use as the server's database: a file, not a directory.
bool IsFile(const CString& strPath)
{
    // A path that cannot be examined counts as no file, so a missing server file keeps the default
    // path.
    struct stat status;
    return ::stat(win::NativePath(static_cast<LPCTSTR>(strPath)).c_str(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

// The lines of a text file without their line ends (LF or CR LF).
std::vector<CString> SplitLines(const std::string& text)
{
    std::vector<CString> lines;
    size_t start = 0;
    while (start < text.size())
    {
        // Lines end at LF, and a CR just before it is dropped. For example, "a\r\n\r\nb\n" gives
        // "a", "" and "b": a final LF adds no empty line, but an empty line inside the text is
        // kept.
        size_t end = text.find('\n', start);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text.substr(start, end - start).c_str());
        start = next;
    }
    return lines;
}

// The lines of a section: the first line that holds the header text must be
// exactly the header; then every non-empty line up to the end of the file or
// to the next line holding a '['. FALSE when there is no such header.
BOOL ReadSectionLines(const std::vector<CString>& lines, const CString& strHeader, CStringArray& sectionLines)
{
    size_t i = 0;
    // The search matches the header text anywhere in a line. A line such as "; [BOOTP Clients]"
    // before the real header is therefore found first, and the read fails.
    while (i < lines.size() && lines[i].Find(strHeader) < 0)
        ++i;
    if (i == lines.size() || lines[i] != strHeader)
        return FALSE;
    // Any line containing '[' ends the section, even when it is not a header, and empty lines are
    // skipped.
    for (++i; i < lines.size() && lines[i].Find('[') < 0; ++i)
        if (!lines[i].IsEmpty())
            sectionLines.Add(lines[i]);
    return TRUE;
}

using TextSet = std::unordered_set<std::string>;

TextSet MakeTextSet(const CStringArray& texts)
{
    TextSet set;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        set.insert(std::string(texts[i]));
    return set;
}
} // namespace

// ---------------------------------------------------------------------------
// CBootpClientEntry

void CBootpClientEntry::Assign(const CBootpClientEntry& other)
{
    m_strHostName = other.m_strHostName;
    m_strIPAddress = other.m_strIPAddress;
    m_strSubnetMask = other.m_strSubnetMask;
    m_strHardwareAddress = other.m_strHardwareAddress;
    m_strRequestFile = other.m_strRequestFile;
    m_strLoadFile = other.m_strLoadFile;
    m_strConfigName = other.m_strConfigName;
}

CBootpClientEntry* CBootpClientEntry::Clone() const
{
    // The caller owns the returned entry.
    auto* pEntry = new CBootpClientEntry;
    pEntry->Assign(*this);
    return pEntry;
}

BOOL IsInStringArray(const CStringArray& list, const CString& strText)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == strText)
            return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------------------
// CBootpIniFile

CBootpIniFile::CBootpIniFile() : m_strPath(".\\BOOTP.INI")
{
    CString strInstallPath;
    // Without an install path in the registry, the default path stays. With one, the server's file
    // replaces the default only if it exists as a regular file.
    if (!cfgdesk::ReadRegistryString(HKEY_LOCAL_MACHINE, kBootpServerRegistryKey, kBootpInstallPathValue,
                                     strInstallPath))
        return;
    CString strPath = strInstallPath + "\\" + "Bootp.ini";
    if (IsFile(strPath))
        m_strPath = strPath;
}

CBootpIniFile::~CBootpIniFile() = default;

CString CBootpIniFile::TextBefore(const CString& strText, TCHAR chSeparator)
{
    int nAt = strText.Find(chSeparator);
    return nAt < 0 ? CString() : strText.Left(nAt);
}

CString CBootpIniFile::TextAfter(const CString& strText, TCHAR chSeparator)
{
    int nAt = strText.Find(chSeparator);
    return nAt < 0 ? strText : strText.Mid(nAt + 1);
}

void CBootpIniFile::ReadProfileString(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault,
                                      CString& rValue, LPCTSTR lpszFile)
{
    // GetPrivateProfileString returns the size minus one when it had to cut the value. The loop
    // then grows the buffer by 260 characters and reads again until the value fits. A value of
    // exactly size minus one characters also causes one more read with a larger buffer.
    std::vector<char> buffer(kProfileBufferStep, '\0');
    for (;;)
    {
        DWORD nSize = static_cast<DWORD>(buffer.size());
        DWORD nCopied =
            GetPrivateProfileString(lpszSection, lpszKey, lpszDefault, buffer.data(), nSize, lpszFile);
        if (nCopied != nSize - 1)
            break;
        buffer.assign(buffer.size() + kProfileBufferStep, '\0');
    }
    rValue = buffer.data();
}

CString CBootpIniFile::GetRouterName(const CString& strIPAddress) const
{
    CString strValue;
    // Values in the routers section have the form "host,config". For example, "r1,cfgA" gives "r1"
    // here and "cfgA" from GetConfigName. A value without a comma gives an empty router name, and
    // the whole value becomes the configuration name.
    ReadProfileString(kBootpRoutersSection, strIPAddress, "", strValue, m_strPath);
    return TextBefore(strValue, ',');
}

CString CBootpIniFile::GetSubnetMask(const CString& strHardwareAddress) const
{
    CString strValue;
    ReadProfileString(kBootpVendorInfoSection, strHardwareAddress, "", strValue, m_strPath);
    return TextBefore(strValue, ',');
}

CString CBootpIniFile::GetLoadFile(const CString& strIPAddress, const CString& strRequestFile) const
{
    CString strValue;
    ReadProfileString(kBootpFilesSection, strIPAddress + "." + strRequestFile, "", strValue, m_strPath);
    return strValue;
}

CString CBootpIniFile::GetConfigName(const CString& strIPAddress) const
{
    CString strValue;
    ReadProfileString(kBootpRoutersSection, strIPAddress, "", strValue, m_strPath);
    return TextAfter(strValue, ',');
}

void CBootpIniFile::WriteValue(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszValue)
{
    // While a batch is open, writes reach the file only at CommitChanges.
    if (m_pChanges != nullptr)
        m_pChanges->WriteString(lpszSection, lpszKey, lpszValue);
    else
        ::WritePrivateProfileString(lpszSection, lpszKey, lpszValue, m_strPath);
}

void CBootpIniFile::WriteClient(const CString& strHardwareAddress, const CString& strIPAddress,
                                const CString& strRequestFile)
{
    WriteValue(kBootpClientsSection, strHardwareAddress, strIPAddress + "," + strRequestFile);
}

void CBootpIniFile::WriteVendorInfo(const CString& strHardwareAddress, const CString& strSubnetMask)
{
    // The trailing comma lets GetSubnetMask, which cuts at the first comma, return the mask.
    // Without the comma, TextBefore would find no separator and return an empty text.
    WriteValue(kBootpVendorInfoSection, strHardwareAddress, strSubnetMask + ",");
}

void CBootpIniFile::WriteLoadFile(const CString& strIPAddress, const CString& strRequestFile,
                                  const CString& strLoadFile)
{
    WriteValue(kBootpFilesSection, strIPAddress + "." + strRequestFile, strLoadFile);
}

void CBootpIniFile::WriteTftpClient(const CString& strIPAddress)
{
    WriteValue(kBootpTftpClientsSection, strIPAddress, "1");
}

void CBootpIniFile::WriteAccess(const CString& strLoadFile)
{
    WriteValue(kBootpAccessSection, strLoadFile, "R");
}

void CBootpIniFile::WriteRouter(const CString& strIPAddress, const CString& strHostName,
                                const CString& strConfigName)
{
    WriteValue(kBootpRoutersSection, strIPAddress, strHostName + "," + strConfigName);
}

void CBootpIniFile::DeleteKey(LPCTSTR lpszSection, const CString& strKey)
{
    // A NULL value requests removal: WritePrivateProfileString deletes the key, and the batch
    // receives the same NULL.
    WriteValue(lpszSection, strKey, NULL);
}

void CBootpIniFile::WriteView(const CString& strHardwareAddress)
{
    WriteValue(kBootpViewSection, strHardwareAddress, kBootpUserEntered);
}

void CBootpIniFile::Flush()
{
    ::WritePrivateProfileString(NULL, NULL, NULL, m_strPath);
}

void CBootpIniFile::BeginChanges()
{
    m_pChanges = std::make_unique<win::ProfileEditBatch>();
}

BOOL CBootpIniFile::CommitChanges()
{
    // The batch is moved out first. The object is then back in direct-write mode whatever the
    // outcome, and a second call without a new batch returns TRUE.
    std::unique_ptr<win::ProfileEditBatch> pChanges = std::move(m_pChanges);
    if (pChanges == nullptr)
        return TRUE;
    // A read-only file is the user's statement that it must not change,
    // whoever runs the program.
    struct stat status;
    std::string path = win::ProfileFilePath(m_strPath);
    // Only the owner's write bit is checked. A file that cannot be examined goes on to Apply.
    if (::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return pChanges->Apply(m_strPath);
}

BOOL CBootpIniFile::SaveTable(const CBootpClientEntryArray& savedEntries,
                              const CStringArray& savedUserEntered,
                              const CBootpClientEntryArray& currentEntries, int nEntryCount,
                              const CStringArray& currentUserEntered, CStringArray& distinctIPs)
{
    int nCurrent = static_cast<int>(currentEntries.GetSize());
    // Only the first nEntryCount entries count when the array holds more.
    if (nEntryCount < nCurrent)
        nCurrent = nEntryCount;
    // Looked up once per entry: hashed, so that a large table saves in time
    // linear in its size.
    const TextSet savedUser = MakeTextSet(savedUserEntered);
    const TextSet currentUser = MakeTextSet(currentUserEntered);

    // The distinct IP addresses in order of first appearance, each with the
    // first of the user's entries that has it.
    distinctIPs.RemoveAll();
    std::unordered_map<std::string, int> firstUserEntry;
    for (int i = 0; i < nCurrent; ++i)
    {
        const CBootpClientEntry& entry = *currentEntries[i];
        std::string address(entry.m_strIPAddress);
        auto [found, added] = firstUserEntry.emplace(address, -1);
        if (added)
            distinctIPs.Add(entry.m_strIPAddress);
        if (found->second < 0 && currentUser.count(std::string(entry.m_strHardwareAddress)) != 0)
            found->second = i;
    }

    // The removals are queued before the writes that may set the same keys again.
    BeginChanges();
    // What the last read or save of the user's entries wrote goes first.
    for (INT_PTR i = 0; i < savedEntries.GetSize(); ++i)
    {
        const CBootpClientEntry& entry = *savedEntries[i];
        // Only entries the user made lose their keys, and the plug-in's entries are left alone.
        // The keys come from the saved entry's texts, so an entry whose address or request file
        // changed loses its old keys.
        if (savedUser.count(std::string(entry.m_strHardwareAddress)) == 0)
            continue;
        DeleteKey(kBootpClientsSection, entry.m_strHardwareAddress);
        DeleteKey(kBootpVendorInfoSection, entry.m_strHardwareAddress);
        DeleteKey(kBootpAccessSection, entry.m_strLoadFile);
        DeleteKey(kBootpFilesSection, entry.m_strIPAddress + "." + entry.m_strRequestFile);
        DeleteKey(kBootpTftpClientsSection, entry.m_strIPAddress);
        DeleteKey(kBootpRoutersSection, entry.m_strIPAddress);
    }
    for (INT_PTR i = 0; i < savedUserEntered.GetSize(); ++i)
        DeleteKey(kBootpViewSection, savedUserEntered[i]);

    // Every user entry's client line and subnet mask.
    for (int i = 0; i < nCurrent; ++i)
    {
        const CBootpClientEntry& entry = *currentEntries[i];
        if (currentUser.count(std::string(entry.m_strHardwareAddress)) == 0)
            continue;
        WriteClient(entry.m_strHardwareAddress, entry.m_strIPAddress, entry.m_strRequestFile);
        WriteVendorInfo(entry.m_strHardwareAddress, entry.m_strSubnetMask);
    }
    // Entries that share an IP address are interfaces of one client: its
    // file, access and router name come from the first of them.
    for (INT_PTR nAddress = 0; nAddress < distinctIPs.GetSize(); ++nAddress)
    {
        const CString& strIPAddress = distinctIPs[nAddress];
        // Every distinct address was inserted in the first loop, so this lookup finds an existing
        // value.
        int nFirst = firstUserEntry[std::string(strIPAddress)];
        if (nFirst < 0)
            continue;
        const CBootpClientEntry& entry = *currentEntries[nFirst];
        WriteLoadFile(strIPAddress, entry.m_strRequestFile, entry.m_strLoadFile);
        WriteAccess(entry.m_strLoadFile);
        WriteTftpClient(strIPAddress);
        WriteRouter(strIPAddress, entry.m_strHostName, entry.m_strConfigName);
    }
    // Marks each current user entry in [View], so the next save knows which entries it may remove.
    for (INT_PTR i = 0; i < currentUserEntered.GetSize(); ++i)
        WriteView(currentUserEntered[i]);
    return CommitChanges();
}

BOOL CBootpIniFile::ReadTableLines(LPCTSTR lpszFile, CStringArray& clientLines, CStringArray& viewKeys)
{
    // Both lists are emptied first. Because ReadSectionLines adds nothing when the header is
    // missing, a FALSE result always leaves clientLines empty.
    clientLines.RemoveAll();
    viewKeys.RemoveAll();
    ::WritePrivateProfileString(NULL, NULL, NULL, lpszFile);
    std::string text;
    if (win::ReadWholeFile(win::NativePath(lpszFile), text) != 0)
        return FALSE;
    std::vector<CString> lines = SplitLines(text);
    if (!ReadSectionLines(lines, CString("[") + kBootpClientsSection + "]", clientLines))
        return FALSE;
    CStringArray viewLines;
    // A missing [View] section is not an error: the result is ignored and viewKeys stays empty. A
    // view line without '=' gives an empty key.
    ReadSectionLines(lines, CString("[") + kBootpViewSection + "]", viewLines);
    for (INT_PTR i = 0; i < viewLines.GetSize(); ++i)
        viewKeys.Add(TextBefore(viewLines[i], '='));
    ::WritePrivateProfileString(NULL, NULL, NULL, lpszFile);
    return TRUE;
}

void CBootpIniFile::BuildEntry(const CString& strLine, CBootpClientEntry& entry) const
{
    entry.m_strHardwareAddress = TextBefore(strLine, '=');
    entry.m_strIPAddress = TextAfter(TextBefore(strLine, ','), '=');
    entry.m_strRequestFile = TextAfter(strLine, ',');
    entry.m_strSubnetMask = GetSubnetMask(entry.m_strHardwareAddress);
    entry.m_strLoadFile = GetLoadFile(entry.m_strIPAddress, entry.m_strRequestFile);
    entry.m_strHostName = GetRouterName(entry.m_strIPAddress);
    entry.m_strConfigName = GetConfigName(entry.m_strIPAddress);
}
