// The trace settings: one record per page of the Configure Trace sheet, with
// their defaults, value copies and the checks that run before a trace
// starts. Nothing here is stored: every start of the program begins with the
// defaults.
#pragma once

#include "oxet/engine/oxetinterface.h"
#include "platform/afx/afx.h"
#include "platform/afx/afxcoll.h"

// A CObArray that owns its CTracePoint elements: it deletes them when it goes
// and copies them by cloning.
class CTracePointsList : public CTracePointsArray
{
public:
    CTracePointsList() = default;
    CTracePointsList(const CTracePointsList& other);
    ~CTracePointsList() override;
    CTracePointsList& operator=(const CTracePointsList& other);

    CTracePoint* GetTracePoint(INT_PTR nIndex) const { return static_cast<CTracePoint*>(GetAt(nIndex)); }
    // Deletes every element.
    void DeleteAll();
};

class CParametersSettings : public CObject
{
public:
    CParametersSettings() = default;
    CParametersSettings(const CParametersSettings& other) { *this = other; }
    CParametersSettings& operator=(const CParametersSettings& other);

    // Asks the engine for its packet type names and resets the source fields.
    void SetDefaults(COxetInterface& oxet);
    BOOL HasPipePacketTypes() const { return m_astrPipePacketTypes.GetSize() > 0; }
    // TRUE when the input of the chosen source can be read; else FALSE and
    // the message to show.
    BOOL CheckInputFiles(CString& msg) const;

    void SetAnalysisFile(CString text) { m_strAnalysisFile = text; }
    void SetNodeName(CString text) { m_strNodeName = text; }
    void SetUserName(CString text) { m_strUserName = text; }
    void SetPassword(CString text) { m_strPassword = text; }
    void SetPipeFile(CString text) { m_strPipeFile = text; }
    void SetHexString(CString text) { m_strHexString = text; }
    void SetPipePacketType(CString text) { m_strPipePacketType = text; }

    int m_nSource = 0; // 0 live data, 1 analysis file, 2 hex digits
    CString m_strAnalysisFile = "oxet.dat";
    CString m_strNodeName;
    CString m_strUserName;
    CString m_strPassword;
    CString m_strPipeFile = "hex_strings.txt";
    CString m_strHexString;
    int m_nHexSource = 0; // 0 from m_strPipeFile, 1 from m_strHexString
    CString m_strPipePacketType = "IP";
    CStringArray m_astrPipePacketTypes;
};

class CBuffersSettings : public CObject
{
public:
    CBuffersSettings() = default;
    CBuffersSettings(const CBuffersSettings& other) { *this = other; }
    CBuffersSettings& operator=(const CBuffersSettings& other);

    int m_nTraceBufferSize = 1569;
    int m_nBytesCaptured = 1500;
    int m_nMaxBuffers = 5;
};

class COutputSettings : public CObject
{
public:
    COutputSettings() = default;
    COutputSettings(const COutputSettings& other) { *this = other; }
    COutputSettings& operator=(const COutputSettings& other);

    BOOL m_bTranslateNames = FALSE;
    int m_nTimeMode = 0; // 0 absolute, 1 relative to the last trace packet
    int m_nMode = 1;     // 0 verbose, 1 brief, 2 raw
    int m_nWidth = 1;    // 0 wide (132 columns), 1 narrow (80 columns)
    BOOL m_bSuppressHeaders = FALSE;
    int m_nPipeOrder = 0;     // 0 as received, 1 reversed
    int m_nUndecodedForm = 0; // 0 hex, 1 ASCII
    BOOL m_bClearOnStart = FALSE;
    int m_nMaxTextLines = 1000;
};

class COutputtoSettings : public CObject
{
public:
    COutputtoSettings() = default;
    COutputtoSettings(const COutputtoSettings& other) { *this = other; }
    COutputtoSettings& operator=(const COutputtoSettings& other);

    // TRUE when the directories of the output files in use can be reached;
    // else FALSE and the message to show.
    BOOL CheckOutputPaths(CString& msg) const;

    void SetOutputFile(CString text) { m_strOutputFile = text; }
    void SetMatchExpression(CString text) { m_strMatchExpression = text; }
    void SetNotMatchExpression(CString text) { m_strNotMatchExpression = text; }
    void SetTraceDataFile(CString text) { m_strTraceDataFile = text; }

    int m_nTextOutput = 0; // 0 display, 1 file
    CString m_strOutputFile = "oxet.lis";
    CString m_strMatchExpression;
    CString m_strNotMatchExpression;
    BOOL m_bRecordTraceData = TRUE;
    CString m_strTraceDataFile = "oxet.dat";
};

// The tracepoint lists of one router type and the rows last selected in the
// page's four lists.
class CRouterTracepoints : public CObject
{
public:
    CRouterTracepoints() = default;
    CRouterTracepoints(const CRouterTracepoints& other) { *this = other; }
    CRouterTracepoints& operator=(const CRouterTracepoints& other);

    // Each available tracepoint loses the last two characters of its name
    // (the engine's " *" instance mark) and gets the instance "*".
    void TrimNames();
    int GetTracepointCount() const
    {
        return static_cast<int>(m_aIncluded.GetSize() + m_aAvailable.GetSize());
    }

    CTracePointsList m_aIncluded; // at most 4
    CTracePointsList m_aAvailable;
    int m_nIncludedSel = -1;
    int m_nAvailableSel = 0;
    int m_nIncludedFilterSel = -1;
    int m_nUnassignedFilterSel = -1;
};

class CTracepointsSettings : public CObject
{
public:
    CTracepointsSettings() = default;
    CTracepointsSettings(const CTracepointsSettings& other) { *this = other; }
    CTracepointsSettings& operator=(const CTracepointsSettings& other);

    // Reads the engine's tracepoints of both router types.
    void LoadTracepoints(COxetInterface& oxet);
    BOOL HasIncludedTracepoints() const;
    // The entry of the router type in use.
    const CRouterTracepoints& Current() const { return m_aRouter[m_nRouterType == 0 ? 0 : 1]; }

    CRouterTracepoints m_aRouter[2]; // 0 the Halvorn routers, 1 the Wendle routers
    int m_nRouterType = 0;
};

// The directory part of a file name as a path split gives it (trailing
// separator kept); "" for a bare name.
CString DirectoryOfFile(const CString& fileName);
