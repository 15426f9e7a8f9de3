// The trace document: the trace settings, the engine control object and
// everything a run needs on the program's side. Its one real task is to turn
// the settings into the engine's argument vector.
#pragma once

#include "oxet/engine/oxetinterface.h"
#include "oxet/winoxet/tracesettings.h"
#include "platform/ui/document.h"

#include <string>
#include <vector>

class CWinOxetDoc : public CDocument
{
    DECLARE_DYNCREATE(CWinOxetDoc)
public:
    CWinOxetDoc();
    ~CWinOxetDoc() override;

    // The document of the application's main frame (the program has one).
    static CWinOxetDoc* GetDoc();

    // The input-file check, then the output-path check; FALSE with the text
    // to show.
    BOOL CheckSettings(CString& msg);
    // Whether the settings allow a trace to start; after every OK of the
    // Configure Trace sheet.
    void UpdateCanStart();
    // Builds the argument vector of the next run from the settings.
    void PrepareArguments();
    // The engine's command line as text (for showing; the run's arguments
    // come from BuildArguments, one value each, never split from this text).
    void BuildCommandLine(CString& out) const;
    // The run's arguments, the program word first.
    void BuildArguments(std::vector<std::string>& args) const;
    // Starts the run of the prepared arguments; every line goes to display.
    void StartOxet(COxetDisplay* display);

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    COxetInterface m_oxet;
    CParametersSettings m_parameters;
    CBuffersSettings m_buffers;
    COutputSettings m_output;
    COutputtoSettings m_outputto;
    CTracepointsSettings m_tracepoints;
    int m_nCurrentSource = 0;
    int m_nCurrentTextOutput = 0;
    _EngineParamBlk m_engineParams{};
    BOOL m_bCanStart = FALSE;
    std::vector<std::string> m_args;
    int m_argc = 0;
    std::vector<char*> m_argv; // m_argc entries and a terminating NULL
    oxet_context_t m_context{};
    _connect_t* m_pConnection = nullptr;

private:
    // The filter text of the included tracepoints; FALSE when none of their
    // filters is included.
    BOOL FilterText(CString& text) const;
    // Node, login and tracepoint list as one argument.
    CString NodePart() const;
    const CTracePointsList& IncludedTracepoints() const;
};
