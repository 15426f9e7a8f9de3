/*
 * Implements the settings records declared in the header: member-wise value copies, engine-driven
 * defaults and the checks run before a trace. CTracePointsList owns its tracepoints, so its copy
 * clones each element and its destructor deletes them. CRouterTracepoints and CTracepointsSettings
 * copy through it, so copies of whole settings never share tracepoint objects. LoadTracepoints
 * fills the available lists of both router entries from the engine and trims their names, and
 * SetDefaults also needs the engine for its packet type list. The checks only test that inputs
 * open and that output directories can be entered; they create nothing.
 */
#include "oxet/winoxet/tracesettings.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// ---- CTracePointsList

CTracePointsList::CTracePointsList(const CTracePointsList& other) : CTracePointsArray()
{
    *this = other;
}

CTracePointsList::~CTracePointsList()
{
    // The array holds raw pointers, so the owned elements are deleted here; no other list may hold
    // and delete the same pointer.
    DeleteAll();
}

void CTracePointsList::DeleteAll()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetTracePoint(i);
    // Clearing after the deletes drops the freed pointers, so GetSize is then 0 and a second
    // DeleteAll deletes nothing.
    RemoveAll();
}

CTracePointsList& CTracePointsList::operator=(const CTracePointsList& other)
{
    // Without this check DeleteAll would free the very elements about to be cloned.
    if (this == &other)
        return *this;
    // Old elements go first, then SetSize makes room so each SetAt fills one slot; copying a
    // three-element list gives three new objects, none shared with other.
    DeleteAll();
    SetSize(other.GetSize());
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
        SetAt(i, other.GetTracePoint(i)->Clone());
    return *this;
}

// ---- Records

CParametersSettings& CParametersSettings::operator=(const CParametersSettings& other)
{
    if (this == &other)
        return *this;
    m_nSource = other.m_nSource;
    m_strAnalysisFile = other.m_strAnalysisFile;
    m_strNodeName = other.m_strNodeName;
    m_strUserName = other.m_strUserName;
    m_strPassword = other.m_strPassword;
    m_strPipeFile = other.m_strPipeFile;
    m_strHexString = other.m_strHexString;
    m_nHexSource = other.m_nHexSource;
    m_strPipePacketType = other.m_strPipePacketType;
    // Append adds to what is already there, so the list is emptied first; otherwise each repeated
    // copy would add the packet types again.
    m_astrPipePacketTypes.RemoveAll();
    m_astrPipePacketTypes.Append(other.m_astrPipePacketTypes);
    return *this;
}

void CParametersSettings::SetDefaults(COxetInterface& oxet)
{
    // The engine supplies the packet type names; the document lets the hex source start only when
    // this list is non-empty.
    oxet.GetPipePacketTypes(m_astrPipePacketTypes);
    m_strPipePacketType = "IP";
    m_nSource = 0;
    m_strAnalysisFile = "oxet.dat";
    // Only the node name is cleared; user name, password and hex string keep their values.
    m_strNodeName.Empty();
    m_strPipeFile = "hex_strings.txt";
    m_nHexSource = 0;
}

namespace
{
BOOL CanOpenForReading(const CString& fileName)
{
    // Opening and closing at once tests readability without keeping a handle.
    std::FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr)
        return FALSE;
    std::fclose(file);
    return TRUE;
}

// The directory can be entered: it exists and its search permission is
// granted. Tested without changing the process's current directory.
BOOL CanEnterDirectory(const CString& directory)
{
    struct stat status;
    return stat(directory, &status) == 0 && S_ISDIR(status.st_mode) && access(directory, X_OK) == 0;
}
} // namespace

BOOL CParametersSettings::CheckInputFiles(CString& msg) const
{
    // Only source 1 reads the analysis file; live data (source 0) needs no input file and always
    // passes.
    if (m_nSource == 1 && !CanOpenForReading(m_strAnalysisFile))
    {
        msg = "The input trace analysis file (" + m_strAnalysisFile + ") could not be opened.";
        return FALSE;
    }
    // Source 2 needs a file only when the digits come from m_strPipeFile (m_nHexSource 0); typed
    // digits need none.
    if (m_nSource == 2 && m_nHexSource == 0 && !CanOpenForReading(m_strPipeFile))
    {
        msg = "The input pipe data file (" + m_strPipeFile + ") could not be opened.";
        return FALSE;
    }
    return TRUE;
}

CBuffersSettings& CBuffersSettings::operator=(const CBuffersSettings& other)
{
    if (this == &other)
        return *this;
    m_nTraceBufferSize = other.m_nTraceBufferSize;
    m_nBytesCaptured = other.m_nBytesCaptured;
    m_nMaxBuffers = other.m_nMaxBuffers;
    return *this;
}

COutputSettings& COutputSettings::operator=(const COutputSettings& other)
{
    if (this == &other)
        return *this;
    m_bTranslateNames = other.m_bTranslateNames;
    m_nTimeMode = other.m_nTimeMode;
    m_nMode = other.m_nMode;
    m_nWidth = other.m_nWidth;
    m_bSuppressHeaders = other.m_bSuppressHeaders;
    m_nPipeOrder = other.m_nPipeOrder;
    m_nUndecodedForm = other.m_nUndecodedForm;
    m_bClearOnStart = other.m_bClearOnStart;
    m_nMaxTextLines = other.m_nMaxTextLines;
    return *this;
}

COutputtoSettings& COutputtoSettings::operator=(const COutputtoSettings& other)
{
    if (this == &other)
        return *this;
    m_nTextOutput = other.m_nTextOutput;
    m_strOutputFile = other.m_strOutputFile;
    m_strMatchExpression = other.m_strMatchExpression;
    m_strNotMatchExpression = other.m_strNotMatchExpression;
    m_bRecordTraceData = other.m_bRecordTraceData;
    m_strTraceDataFile = other.m_strTraceDataFile;
    return *this;
}

CString DirectoryOfFile(const CString& fileName)
{
    // Both separators count and the later one wins: "out\logs/t.lis" gives "out\logs/", while
    // "t.lis" has neither, so last is -1 and the result is "".
    int slash = fileName.ReverseFind('/');
    int backslash = fileName.ReverseFind('\\');
    int last = slash > backslash ? slash : backslash;
    return last < 0 ? CString() : fileName.Left(last + 1);
}

BOOL COutputtoSettings::CheckOutputPaths(CString& msg) const
{
    // Only file output (1) has a path to check; display output skips it.
    if (m_nTextOutput == 1)
    {
        CString directory = DirectoryOfFile(m_strOutputFile);
        // An empty directory stands for the current one, which is not tested.
        if (!directory.IsEmpty() && !CanEnterDirectory(directory))
        {
            msg = "The output text file path (" + directory + ") could not be accessed.";
            return FALSE;
        }
    }
    // The trace data path is checked only while recording is on.
    if (m_bRecordTraceData)
    {
        CString directory = DirectoryOfFile(m_strTraceDataFile);
        if (!directory.IsEmpty() && !CanEnterDirectory(directory))
        {
            msg = "The output analysis file path (" + directory + ") could not be accessed.";
            return FALSE;
        }
    }
    return TRUE;
}

CRouterTracepoints& CRouterTracepoints::operator=(const CRouterTracepoints& other)
{
    if (this == &other)
        return *this;
    // CTracePointsList's assignment clones each element, so this copy owns its own tracepoints.
    m_aIncluded = other.m_aIncluded;
    m_aAvailable = other.m_aAvailable;
    m_nIncludedSel = other.m_nIncludedSel;
    m_nAvailableSel = other.m_nAvailableSel;
    m_nIncludedFilterSel = other.m_nIncludedFilterSel;
    m_nUnassignedFilterSel = other.m_nUnassignedFilterSel;
    return *this;
}

void CRouterTracepoints::TrimNames()
{
    for (INT_PTR i = 0; i < m_aAvailable.GetSize(); ++i)
    {
        CTracePoint* tracepoint = m_aAvailable.GetTracePoint(i);
        const CString& name = tracepoint->GetName();
        // A name shorter than two characters becomes empty rather than calling Left with a
        // negative count; "ETH1 *" becomes "ETH1". Only the available list is trimmed.
        tracepoint->SetName(name.GetLength() < 2 ? CString() : name.Left(name.GetLength() - 2));
        tracepoint->m_strInstance = "*";
    }
}

CTracepointsSettings& CTracepointsSettings::operator=(const CTracepointsSettings& other)
{
    if (this == &other)
        return *this;
    m_aRouter[0] = other.m_aRouter[0];
    m_aRouter[1] = other.m_aRouter[1];
    m_nRouterType = other.m_nRouterType;
    return *this;
}

void CTracepointsSettings::LoadTracepoints(COxetInterface& oxet)
{
    // Loading always starts on router type 0; the included lists are left as they are.
    m_nRouterType = 0;
    oxet.GetTracePoints(m_aRouter[0].m_aAvailable, 0);
    oxet.GetTracePoints(m_aRouter[1].m_aAvailable, 1);
    m_aRouter[0].TrimNames();
    m_aRouter[1].TrimNames();
}

BOOL CTracepointsSettings::HasIncludedTracepoints() const
{
    // Counts only the entry that Current picks, and any nonzero m_nRouterType picks entry 1.
    return Current().m_aIncluded.GetSize() > 0;
}
