// COxetInterface, the worker thread, the three process-wide flags, the
// display hand-off and the stop machinery.
#include "oxet/engine/oxetinterface.h"
#include "oxet/engine/oxet_internal.h"

#include "platform/win/win.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace
{

// The three flags shared by the window thread and the worker: atomic words,
// read and written without ever waiting (the worker reads the terminate flag
// for every record, so a lock per access would cost the run dearly).
std::atomic<BOOL> g_bTerminate{FALSE};
std::atomic<BOOL> g_bUnderway{FALSE};
std::atomic<BOOL> g_bDisplayRequired{FALSE};

std::atomic<COxetDisplay*> g_pDisplay{nullptr};
std::thread* g_pWorker = nullptr;
std::atomic<oxet_context_t*> g_pContext{nullptr};
_connect_t** g_ppPendingConnection = nullptr;
std::mutex g_pendingMutex;

std::atomic<bool> g_forcedStop{false};
std::atomic<std::uint32_t> g_lastStatus{OXET_OK};

// Run state of the calling thread.
thread_local bool t_inRun = false;
thread_local bool t_ending = false;

// Thrown to end a run from wherever the worker is; caught by oxet_run.
struct OxetRunEnded
{
    bool forced;
};

BOOL ReadFlag(const std::atomic<BOOL>& flag)
{
    return flag.load();
}

void WriteFlag(std::atomic<BOOL>& flag, BOOL value)
{
    flag.store(value);
}

// The wake pipe: a forced stop writes one byte so that every blocking wait of
// the worker returns.
int g_wakePipe[2] = {-1, -1};
std::once_flag g_wakeOnce;

void CreateWakePipe()
{
    if (pipe2(g_wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    {
        g_wakePipe[0] = g_wakePipe[1] = -1;
    }
}

void WakeWorker()
{
    int fd = oxet_wake_fd();
    if (fd >= 0)
    {
        char byte = 1;
        ssize_t written = write(g_wakePipe[1], &byte, 1);
        (void)written;
    }
}

// A run that has ended leaves nothing pending; the caller's variable is not
// needed any more (its owner may be gone by the next stop).
void ForgetConnectionVariable()
{
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    g_ppPendingConnection = nullptr;
}

void oxet_thread_proc(_EngineParamBlk* block)
{
    oxet_set_underway(1);
    oxet_run(block->argc, block->argv, block->context);
    // A forced stop clears the flag itself once the worker has ended.
    if (!g_forcedStop.load())
    {
        ForgetConnectionVariable();
        oxet_set_underway(0);
    }
}

void JoinWorker()
{
    if (g_pWorker == nullptr)
    {
        return;
    }
    if (g_pWorker->get_id() == std::this_thread::get_id())
    {
        return; // the worker cannot wait for itself
    }
    if (g_pWorker->joinable())
    {
        g_pWorker->join();
    }
    delete g_pWorker;
    g_pWorker = nullptr;
}

} // namespace

// ---- Flags and hand-off ------------------------------------------------------

int oxet_is_terminate_requested()
{
    return ReadFlag(g_bTerminate);
}

void oxet_set_underway(int value)
{
    WriteFlag(g_bUnderway, value == 1 ? TRUE : FALSE);
}

void oxet_set_display_required(int value)
{
    WriteFlag(g_bDisplayRequired, value == 1 ? TRUE : FALSE);
}

void oxet_set_display(COxetDisplay* display)
{
    g_pDisplay.store(display);
}

void oxet_display_string(const char* text)
{
    // Nothing of a run reaches the window once its stop has been forced.
    if (t_inRun && g_forcedStop.load())
    {
        throw OxetRunEnded{true};
    }
    oxet_set_display_required(1);
    CString line(text != nullptr ? text : "");
    if (COxetDisplay* display = g_pDisplay.load())
    {
        display->DisplayString(line);
    }
    oxet_set_display_required(0);
}

void oxet_set_pending_connection(_connect_t* connection)
{
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    if (g_ppPendingConnection != nullptr)
    {
        *g_ppPendingConnection = connection;
    }
}

_connect_t* oxet_get_pending_connection()
{
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    return g_ppPendingConnection != nullptr ? *g_ppPendingConnection : nullptr;
}

// ---- Ending a run --------------------------------------------------------------

bool oxet_in_run()
{
    return t_inRun;
}

bool oxet_stop_forced()
{
    return g_forcedStop.load();
}

void oxet_force_stop(bool forced)
{
    g_forcedStop.store(forced);
    if (forced)
    {
        WakeWorker();
    }
    else
    {
        oxet_wake_clear();
    }
}

int oxet_wake_fd()
{
    std::call_once(g_wakeOnce, CreateWakePipe);
    return g_wakePipe[0];
}

void oxet_wake_clear()
{
    int fd = oxet_wake_fd();
    if (fd < 0)
    {
        return;
    }
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0)
    {
    }
}

int oxet_wait_fd(int fd, short events)
{
    for (;;)
    {
        if (g_forcedStop.load())
        {
            return 0;
        }
        pollfd fds[2] = {{fd, events, 0}, {oxet_wake_fd(), POLLIN, 0}};
        int count = fds[1].fd >= 0 ? 2 : 1;
        int ready = poll(fds, count, -1);
        if (ready < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return -1;
        }
        if (count == 2 && (fds[1].revents & POLLIN) != 0 && !g_forcedStop.load())
        {
            oxet_wake_clear(); // a byte left from an earlier stop
        }
        if (fds[0].revents != 0)
        {
            return 1;
        }
    }
}

void oxet_end_thread()
{
    // Only the thread running the trace ends itself; the statistics written
    // while it ends must not end it a second time.
    if (!t_inRun || t_ending)
    {
        return;
    }
    t_ending = true;
    oxet_context_t* context = g_pContext.load();
    oxet_statistics(context);
    oxet_cleanup(context);
    throw OxetRunEnded{false};
}

void oxet_check_stop()
{
    if (!t_inRun)
    {
        return;
    }
    if (g_forcedStop.load())
    {
        throw OxetRunEnded{true};
    }
    if (oxet_is_terminate_requested())
    {
        oxet_end_thread();
    }
}

std::uint32_t oxet_run(int argc, char** argv, oxet_context_t* context)
{
    std::uint32_t status = OXET_OK;
    g_pContext.store(context);
    t_inRun = true;
    t_ending = false;
    try
    {
        status = oxet_main(argc, argv, context);
        oxet_cleanup(context);
    }
    catch (const OxetRunEnded&)
    {
        status = OXET_OK;
    }
    catch (const std::exception&)
    {
        // Memory ran out outside the engine's own allocations: the run ends.
        status = OXET_SEND_RECEIVE_FAILED;
        if (!g_forcedStop.load())
        {
            try
            {
                oxet_cleanup(context);
            }
            catch (const OxetRunEnded&)
            {
            }
        }
    }
    t_inRun = false;
    t_ending = false;
    g_lastStatus.store(status);
    return status;
}

std::uint32_t oxet_last_status()
{
    return g_lastStatus.load();
}

// ---- COxetInterface --------------------------------------------------------------

COxetInterface::COxetInterface() : m_pContext(nullptr), m_hThread(nullptr), m_pParamBlk(nullptr)
{
    g_bTerminate.store(FALSE);
    g_bUnderway.store(FALSE);
    g_bDisplayRequired.store(FALSE);
}

COxetInterface::~COxetInterface() = default;

int COxetInterface::StartOxet(int argc, char** argv, oxet_context_t* context, COxetDisplay* display,
                              _EngineParamBlk* block, _connect_t** connection)
{
    // The previous worker has left its run (the caller saw it not underway);
    // wait for its thread so that it no longer touches anything of ours.
    JoinWorker();

    m_pContext = context;
    g_pContext.store(context);
    std::memset(context, 0, sizeof *context);
    oxet_set_display(display);

    block->argc = argc;
    block->argv = argv;
    block->context = context;
    m_pParamBlk = block;

    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        g_ppPendingConnection = connection;
    }
    oxet_force_stop(false);

    // Underway from the start, so that the caller never sees a run that has
    // not yet begun as ended.
    oxet_set_underway(1);
    try
    {
        g_pWorker = new std::thread(oxet_thread_proc, block);
        m_hThread = reinterpret_cast<void*>(g_pWorker->native_handle());
    }
    catch (const std::exception&)
    {
        g_pWorker = nullptr;
        m_hThread = nullptr;
        oxet_set_underway(0);
    }
    return 1;
}

void COxetInterface::StopOxet()
{
    if (g_pWorker != nullptr && g_pWorker->get_id() == std::this_thread::get_id())
    {
        oxet_force_stop(true); // called from inside the run: it ends at its next wait
        return;
    }
    if (g_pWorker != nullptr)
    {
        oxet_force_stop(true);
        soc_shutdown_all();
        JoinWorker();
    }

    // A connection that was still being opened.
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        if (g_ppPendingConnection != nullptr && *g_ppPendingConnection != nullptr)
        {
            _connect_t* pending = *g_ppPendingConnection;
            if (pending->socket >= 0)
            {
                close(pending->socket);
            }
            std::free(pending);
            *g_ppPendingConnection = nullptr;
        }
        g_ppPendingConnection = nullptr;
    }
    oxet_set_underway(0);
}

void COxetInterface::Cleanup()
{
    oxet_cleanup(m_pContext);
}

void COxetInterface::ShowStats()
{
    if (m_pContext != nullptr && m_pContext->packets_displayed != 0)
    {
        oxet_statistics(m_pContext);
    }
}

void COxetInterface::SignalToTerminate(int bTerminate)
{
    WriteFlag(g_bTerminate, bTerminate);
}

int COxetInterface::IsTraceUnderway()
{
    return ReadFlag(g_bUnderway);
}

int COxetInterface::IsDisplayRequired()
{
    return ReadFlag(g_bDisplayRequired);
}

void COxetInterface::DisplayNotRequired()
{
    oxet_set_display_required(0);
}

DWORD COxetInterface::GetRunStatus()
{
    return oxet_last_status();
}

void COxetInterface::SetStandardOutputToDisplay(int bToDisplay)
{
    oxet_set_stdout_to_display(bToDisplay != 0);
}

void COxetInterface::Serialize(CArchive&) {}

void COxetInterface::AssertValid() const {}

void COxetInterface::Dump(CDumpContext&) const {}
