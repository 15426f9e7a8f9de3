/*
 * Finds a free name for a new document's data file, and deletes a document's files.
 * GenerateDataFileName starts from a 24-bit number taken from the clock and steps through
 * candidates. The step lives in g_dwStep, grows after every candidate and carries over from one
 * call to the next until ResetDataFileNameStep restores it. A candidate that opens is taken;
 * ENOENT marks it free; any other open error ends the search with one message box.
 * DeleteDocumentFiles removes the path and at most three companions, skipping any file it cannot
 * open.
 */
#include "ambrel/core/datafiles.h"

#include "common/ambrelpaths.h"
#include "platform/ui/ui.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace
{
// Lives for the process, as the step between the candidates of every call.
DWORD g_dwStep = 17;

// Masking with NameSpace - 1 keeps the low 24 bits, which is exactly what %06x prints: 0xFFFFF0
// plus a step of 17 wraps to 0x000001.
constexpr DWORD NameSpace = 0x1000000; // 24 bits of candidates

// Whole seconds from 29 April 1996 00:00:00 local time (standard time) to now.
DWORD SecondsSinceEpoch()
{
    std::tm epochTime{};
    epochTime.tm_year = 1996 - 1900;
    epochTime.tm_mon = 3;
    epochTime.tm_mday = 29;
    epochTime.tm_isdst = 0;
    // With tm_isdst set to 0, mktime reads the fields as standard local time.
    const time_t epoch = std::mktime(&epochTime);
    time_t now = AfxGetWallTime();
    // If the wall clock fails, the count becomes 0 and the first candidate ends in 000000.
    if (now == static_cast<time_t>(-1))
        now = epoch;
    const long long seconds = static_cast<long long>(std::difftime(now, epoch));
    // A clock set before the epoch gives a negative count. The DWORD cast wraps it modulo 2^32,
    // and the mask still gives a value below 2^24.
    return static_cast<DWORD>(seconds) & (NameSpace - 1);
}

void ReportFailure(const CString& directory, const CString& reason)
{
    AfxMessageBox("No data file name can be generated in " + directory + ": " + reason, MB_ICONEXCLAMATION);
}
} // namespace

void ResetDataFileNameStep()
{
    g_dwStep = 17;
}

void GenerateDataFileName(CString& fileName)
{
    if (!fileName.IsEmpty())
        return;
    const CString installPath = GetAmbrelInstallPath();
    if (installPath.IsEmpty())
    {
        ReportFailure("the install directory", "the install directory is not known");
        return;
    }
    const CString base = installPath + "/rf";
    DWORD n = SecondsSinceEpoch();
    for (DWORD tries = 0; tries < NameSpace; ++tries)
    {
        CString candidate;
        candidate.Format("%s%06x.wdl", static_cast<LPCTSTR>(base), static_cast<unsigned>(n));
        // The step grows by 1401 after each candidate, so successive probes, even those of later
        // calls, land at uneven distances.
        n = (n + g_dwStep) & (NameSpace - 1);
        g_dwStep += 1401;

        CFile file;
        CFileException error;
        if (file.Open(candidate, CFile::modeRead | CFile::shareDenyNone, &error))
        {
            file.Close();
            continue; // taken
        }
        if (error.m_lOsError == ENOENT)
        {
            fileName = candidate;
            return;
        }
        // A positive OS error is shown through strerror; otherwise the exception's cause text is
        // shown.
        ReportFailure(installPath, error.m_lOsError > 0
                                       ? CString(std::strerror(static_cast<int>(error.m_lOsError)))
                                       : CString(CFileException::GetCauseText(error.m_cause)));
        return;
    }
    ReportFailure(installPath, "every name is taken");
}

void DeleteDocumentFiles(const CString& pathName, const CStringArray& companionExtensions)
{
    if (pathName.IsEmpty())
        return;
    // Index 0 is the path itself. Indexes 1 to 3 add the first three companion extensions, and the
    // loop stops early when there are fewer.
    for (INT_PTR i = 0; i <= 3; ++i)
    {
        if (i > companionExtensions.GetSize())
            break;
        const CString name = i == 0 ? pathName : pathName + "." + companionExtensions[i - 1];
        CFile file;
        if (!file.Open(name, CFile::modeRead | CFile::shareDenyNone))
            continue;
        file.Close();
        try
        {
            CFile::Remove(name);
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
}
