// The trace engine's control class. A window program starts one trace run at
// a time on a worker thread, asks whether it still runs, stops it, and shows
// its statistics. Every text line of the run reaches the program through its
// display sink, synchronously, in the order the run produced them.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afxcoll.h"
#include "oxet/engine/oxet_context.h"

// Name of the registered window message by which a window program receives the
// run's text lines (wParam 0, lParam the address of a CString valid only while
// the message is handled).
#define OXET_DISPLAY_MESSAGE_NAME "WM_OXET_DISPLAY_STRING"

// Receiver of the run's text lines. DisplayString is called on the worker
// thread (and on the caller's thread for ShowStats); it must have shown or
// stored the text before it returns. A window program implements it by sending
// the registered message to its window; the command-line program prints.
class AFX_EXT_CLASS COxetDisplay
{
public:
    virtual ~COxetDisplay() = default;
    virtual void DisplayString(const CString& text) = 0;
};

// One tracepoint a router type offers: its name, the instance text the trace
// program fills in, and the names of the events it can report (the candidates
// for its source filters), in alphabetical order.
class AFX_EXT_CLASS CTracePoint : public CObject
{
    DECLARE_DYNAMIC(CTracePoint)

public:
    CTracePoint() = default;
    ~CTracePoint() override;

    // The name, and each element of the comma list (empty ones too) as a filter.
    void SetFromList(const CString& name, const CString& list);

    // Value copies for the trace program's settings: name, instance and the
    // filter list element by element. Clone gives a new copy the caller owns.
    CTracePoint& operator=(const CTracePoint& other);
    CTracePoint* Clone() const;
    CStringArray& GetFilters() { return m_astrFilters; }
    void SetFilters(const CStringArray& filters);
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }

    CStringArray m_astrFilters;
    CString m_strName;
    CString m_strInstance;
};

// The trace program's tracepoints; the engine appends, the program owns them.
class AFX_EXT_CLASS CTracePointsArray : public CObArray
{
};

class AFX_EXT_CLASS COxetInterface : public CObject
{
public:
    COxetInterface();
    ~COxetInterface() override;

    // Starts a run of the argument vector on a new worker thread; the caller
    // owns argv, context, block and connection and changes none of them while
    // the run is underway. Always 1.
    int StartOxet(int argc, char** argv, oxet_context_t* context, COxetDisplay* display,
                  _EngineParamBlk* block, _connect_t** connection);
    // Forced stop: the worker is woken wherever it waits and ends without
    // writing anything further; returns once it has ended. Not to be called
    // while IsDisplayRequired() is TRUE from the thread that serves the display.
    void StopOxet();
    void Cleanup();
    void ShowStats();
    void SignalToTerminate(int bTerminate);
    int IsTraceUnderway();
    int IsDisplayRequired();
    void DisplayNotRequired();
    // Status of the last run that ended by itself (1 until a run has ended);
    // for programs that turn it into an exit code.
    DWORD GetRunStatus();
    // A window program has no console: with TRUE, the option errors and
    // notes a run writes to standard output also reach its display.
    void SetStandardOutputToDisplay(int bToDisplay);

    // The tracepoints of the definitions file for a router type (all of them
    // for a type below 0), each with its event names, appended to the array;
    // and the packet types pipe mode decodes. Neither touches a run: they may
    // be called while one is underway.
    void GetTracePoints(CTracePointsArray& array, DWORD routerType);
    void GetPipePacketTypes(CStringArray& array);

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;

    oxet_context_t* m_pContext;
    void* m_hThread;
    _EngineParamBlk* m_pParamBlk;
};
