/*
 * Turns the trace settings into the engine's arguments and starts runs. The constructor loads
 * tracepoints and packet types from the engine, so the settings are complete before any page shows
 * them. PrepareArguments builds m_args through BuildArguments and points m_argv into those
 * strings; StartOxet passes m_argc and m_argv, so it must follow PrepareArguments, with m_args
 * unchanged in between. BuildCommandLine writes the same options as one quoted string for display.
 * The file-level pointer lets GetDoc find the document when the main frame has no active document.
 */
#include "oxet/winoxet/winoxetdoc.h"

#include "platform/ui/frame.h"
#include "platform/ui/wnd.h"

namespace
{
// Set by the constructor and cleared only by the destructor of that same document; GetDoc falls
// back on it.
CWinOxetDoc* g_pTheDocument = nullptr;

// The format flags in the engine's order, each an option of its own.
std::vector<const char*> FormatFlags(const COutputSettings& output)
{
    std::vector<const char*> flags;
    // Flags are pushed in a fixed order; brief mode, narrow width and the other defaults yield
    // just "-N".
    if (output.m_bSuppressHeaders)
        flags.push_back("-H");
    if (output.m_bTranslateNames)
        flags.push_back("-t");
    if (output.m_nTimeMode == 1)
        flags.push_back("-R");
    if (output.m_nMode == 0)
        flags.push_back("-v");
    if (output.m_nMode == 2)
        flags.push_back("-r");
    if (output.m_nWidth == 1)
        flags.push_back("-N");
    if (output.m_nUndecodedForm == 1)
        flags.push_back("-z");
    if (output.m_nPipeOrder == 1)
        flags.push_back("-B");
    return flags;
}

std::string Text(const CString& text)
{
    return std::string(text.View());
}
} // namespace

IMPLEMENT_DYNCREATE(CWinOxetDoc, CDocument)

CWinOxetDoc::CWinOxetDoc()
{
    // A window program has no console: option errors and notes of a run go
    // to its window too.
    m_oxet.SetStandardOutputToDisplay(TRUE);
    // Both calls read from m_oxet after the line above has sent its standard output to the
    // display.
    m_tracepoints.LoadTracepoints(m_oxet);
    m_parameters.SetDefaults(m_oxet);
    g_pTheDocument = this;
}

CWinOxetDoc::~CWinOxetDoc()
{
    if (g_pTheDocument == this)
        g_pTheDocument = nullptr;
}

CWinOxetDoc* CWinOxetDoc::GetDoc()
{
    // Prefers the main frame's active document; before a frame exists, the remembered pointer is
    // returned, which may be null.
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        if (auto* document = dynamic_cast<CWinOxetDoc*>(frame->GetActiveDocument()))
            return document;
    return g_pTheDocument;
}

void CWinOxetDoc::Serialize(CArchive&) {}

BOOL CWinOxetDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

BOOL CWinOxetDoc::CheckSettings(CString& msg)
{
    if (!m_parameters.CheckInputFiles(msg))
        return FALSE;
    return m_outputto.CheckOutputPaths(msg);
}

void CWinOxetDoc::UpdateCanStart()
{
    // Keyed on m_nCurrentSource, not m_parameters.m_nSource. Live data needs an included
    // tracepoint, hex digits need the engine's packet types, and an analysis file may always
    // start.
    switch (m_nCurrentSource)
    {
    case 0:
        m_bCanStart = m_tracepoints.HasIncludedTracepoints();
        break;
    case 2:
        m_bCanStart = m_parameters.HasPipePacketTypes();
        break;
    default:
        m_bCanStart = TRUE;
        break;
    }
}

const CTracePointsList& CWinOxetDoc::IncludedTracepoints() const
{
    // Same choice as CTracepointsSettings::Current: any nonzero router type picks entry 1.
    return m_tracepoints.m_aRouter[m_tracepoints.m_nRouterType == 0 ? 0 : 1].m_aIncluded;
}

BOOL CWinOxetDoc::FilterText(CString& text) const
{
    text.Empty();
    BOOL bIncluded = FALSE;
    const CTracePointsList& included = IncludedTracepoints();
    for (INT_PTR i = 0; i < included.GetSize(); ++i)
    {
        const CStringArray& filters = included.GetTracePoint(i)->m_astrFilters;
        for (INT_PTR f = 0; f < filters.GetSize(); ++f)
        {
            // Only filters that start with '#' are taken, with the '#' dropped and a space added;
            // filters "#ip" and "tcp" give "ip ".
            if (filters[f].GetLength() > 0 && filters[f][0] == '#')
            {
                text += filters[f].Mid(1) + " ";
                bIncluded = TRUE;
            }
        }
        // The ", " follows every tracepoint but the last, even one with no taken filter; the
        // result only reports whether any filter was taken.
        if (i + 1 < included.GetSize())
            text += ", ";
    }
    return bIncluded;
}

CString CWinOxetDoc::NodePart() const
{
    CString node = m_parameters.m_strNodeName;
    if (!m_parameters.m_strUserName.IsEmpty())
        node += "/" + m_parameters.m_strUserName + "/" + m_parameters.m_strPassword;
    // The colon always closes the node part; node "r1" with tracepoints "A 1" and "B *" gives
    // "r1:A 1, B *".
    node += ":";
    const CTracePointsList& included = IncludedTracepoints();
    for (INT_PTR i = 0; i < included.GetSize(); ++i)
    {
        if (i > 0)
            node += ", ";
        node += included.GetTracePoint(i)->GetName() + " " + included.GetTracePoint(i)->m_strInstance;
    }
    return node;
}

void CWinOxetDoc::BuildCommandLine(CString& out) const
{
    out = "oxet ";
    auto appendFlags = [&]
    {
        for (const char* flag : FormatFlags(m_output))
            out += CString(flag) + " ";
    };
    auto appendMatches = [&]
    {
        if (!m_outputto.m_strMatchExpression.IsEmpty())
            out += "-s\"" + m_outputto.m_strMatchExpression + "\" ";
        if (!m_outputto.m_strNotMatchExpression.IsEmpty())
            out += "-x\"" + m_outputto.m_strNotMatchExpression + "\" ";
    };
    switch (m_parameters.m_nSource)
    {
    case 0:
    {
        CString buffers;
        // For live data the buffer sizes come first; sizes 2000, 1500 and 5 give "-b2000 -c1500
        // -m5 ".
        buffers.Format("-b%d -c%d -m%d ", m_buffers.m_nTraceBufferSize, m_buffers.m_nBytesCaptured,
                       m_buffers.m_nMaxBuffers);
        out += "-l " + buffers;
        if (m_outputto.m_nTextOutput != 0)
            out += "-o " + m_outputto.m_strOutputFile + " ";
        appendFlags();
        appendMatches();
        CString filters;
        if (FilterText(filters))
            out += " -f\"" + filters + "\" ";
        // The first colon splits NodePart, so "r1:A 1" is written as r1:"A 1".
        CString node = NodePart();
        int colon = node.Find(':');
        // The tracepoint list is quoted on the line and joins the node part.
        out += node.Left(colon + 1) + "\"" + node.Mid(colon + 1) + "\"";
        if (m_outputto.m_bRecordTraceData)
            out += " " + m_outputto.m_strTraceDataFile;
        break;
    }
    case 1:
        out += "-a ";
        appendFlags();
        appendMatches();
        out += m_parameters.m_strAnalysisFile;
        break;
    default:
        // Any source other than 0 or 1 is handled as the pipe source.
        out += "-P -T\"" + m_parameters.m_strPipePacketType + "\" ";
        appendFlags();
        appendMatches();
        if (m_parameters.m_nHexSource == 0)
            out += "-I\"" + m_parameters.m_strPipeFile + "\" ";
        else
            out += "\"" + m_parameters.m_strHexString + "\" ";
        break;
    }
}

void CWinOxetDoc::BuildArguments(std::vector<std::string>& args) const
{
    // assign discards earlier contents and leaves only the program word.
    args.assign(1, "oxet");
    // Operands are kept apart and added after every option.
    std::vector<std::string> operands;
    auto appendFlags = [&]
    {
        for (const char* flag : FormatFlags(m_output))
            args.emplace_back(flag);
    };
    auto appendMatches = [&]
    {
        if (!m_outputto.m_strMatchExpression.IsEmpty())
            args.push_back("-s" + Text(m_outputto.m_strMatchExpression));
        if (!m_outputto.m_strNotMatchExpression.IsEmpty())
            args.push_back("-x" + Text(m_outputto.m_strNotMatchExpression));
    };
    switch (m_parameters.m_nSource)
    {
    case 0:
    {
        args.emplace_back("-l");
        // Each option and its value form one argument, so values with spaces need no quotes here.
        args.push_back("-b" + std::to_string(m_buffers.m_nTraceBufferSize));
        args.push_back("-c" + std::to_string(m_buffers.m_nBytesCaptured));
        args.push_back("-m" + std::to_string(m_buffers.m_nMaxBuffers));
        if (m_outputto.m_nTextOutput != 0)
        {
            // "-o" and its file are two separate arguments here.
            args.emplace_back("-o");
            args.push_back(Text(m_outputto.m_strOutputFile));
        }
        appendFlags();
        appendMatches();
        CString filters;
        if (FilterText(filters))
            args.push_back("-f" + Text(filters));
        // Node, login and tracepoint list travel as one unquoted operand.
        operands.push_back(Text(NodePart()));
        if (m_outputto.m_bRecordTraceData)
            operands.push_back(Text(m_outputto.m_strTraceDataFile));
        break;
    }
    case 1:
        args.emplace_back("-a");
        appendFlags();
        appendMatches();
        operands.push_back(Text(m_parameters.m_strAnalysisFile));
        break;
    default:
        args.emplace_back("-P");
        args.push_back("-T" + Text(m_parameters.m_strPipePacketType));
        appendFlags();
        appendMatches();
        if (m_parameters.m_nHexSource == 0)
            args.push_back("-I" + Text(m_parameters.m_strPipeFile));
        else
            operands.push_back(Text(m_parameters.m_strHexString));
        break;
    }
    // The engine stops reading options at the first operand; an operand that
    // looks like an option is marked as an operand so it stays one.
    for (const std::string& operand : operands)
        if (!operand.empty() && operand[0] == '-')
        {
            // One "--" before all operands is enough; hex digits "-12" end the vector as "--",
            // "-12".
            args.emplace_back("--");
            break;
        }
    args.insert(args.end(), operands.begin(), operands.end());
}

void CWinOxetDoc::PrepareArguments()
{
    BuildArguments(m_args);
    // The count leaves out the terminating null that is pushed below.
    m_argc = static_cast<int>(m_args.size());
    m_argv.clear();
    // These pointers stay valid only while m_args is not rebuilt or resized; each PrepareArguments
    // rebuilds both together.
    for (std::string& argument : m_args)
        m_argv.push_back(argument.data());
    m_argv.push_back(nullptr);
}

void CWinOxetDoc::StartOxet(COxetDisplay* display)
{
    m_oxet.StartOxet(m_argc, m_argv.data(), &m_context, display, &m_engineParams, &m_pConnection);
}
