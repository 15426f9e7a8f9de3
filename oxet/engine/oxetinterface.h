// The trace engine's control class. A window program starts one trace run at
// a time on a worker thread, asks whether it still runs, stops it, and shows
// its statistics. Every text line of the run reaches the program through its
// display sink, synchronously, in the order the run produced them.
#pragma once

#include "platform/afx/afx.h"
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

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;

    oxet_context_t* m_pContext;
    void* m_hThread;
    _EngineParamBlk* m_pParamBlk;
};
