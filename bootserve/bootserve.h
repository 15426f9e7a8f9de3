// BOOTP and TFTP server library: a plain function interface over a hidden
// message window on the caller's thread. Every socket notifies that window and
// TFTP retransmission runs on thread timers, so all work happens inside the
// caller's event loop and every callback is made from there.
//
// Calling order: Initialize; CreateBOOTPServer and CreateTFTPServer; each
// server's Start and Stop, any number of times; then StopTFTPServer,
// StopBOOTPServer, DeleteTFTPServer, DeleteBOOTPServer and Deinitialize.
//
// Settings come from BOOTP.INI (the path given to Initialize). Besides the
// keys the servers have always read, [Server] may hold "BOOTPServerPort"
// (67), "BOOTPClientPort" (68), "TFTPPort" (69) and "TFTPRoot" (the directory
// whose files TFTP may serve without a BOOTP.INI entry; default: the current
// directory).
#pragma once

#include "platform/afx/afxtypes.h"

// Receives the library's events and log lines. text is valid only during the
// call and may be NULL; the result is ignored.
typedef int (*ServerEventCallback)(int code, int value, const char* text);

// Event codes.
#define SE_BOOTP_REQUEST 1
#define SE_BOOTP_REPLY 2
#define SE_TFTP_FAILED 5
#define SE_TFTP_COMPLETE 6
#define SE_TFTP_READ_REQUEST 7
#define SE_TFTP_WRITE_REQUEST 8
#define SE_TFTP_BLOCK 9
#define SE_BOOTP_HWADDR 10
#define SE_TFTP_PEER 11
#define SE_TFTP_FILE 12
#define SE_TFTP_TIMEOUT 13
#define SE_BOOTP_NO_HOST 14
#define SE_LOG_LINE 15
#define SE_ROUTER_LOAD 16

extern "C"
{
    // Keeps the INI and log paths (copies; a NULL log path means "LOADER.LOG"
    // in the current directory), starts sockets and creates the hidden window.
    // FALSE when sockets or the window are not available.
    AFX_EXT_API BOOL Initialize(HINSTANCE hInstance, ServerEventCallback logCallback, const char* iniPath,
                                const char* logPath);
    // Closes the log file, cleans sockets up and destroys the hidden window.
    // FALSE when called from inside one of the library's callbacks.
    AFX_EXT_API BOOL Deinitialize();

    AFX_EXT_API BOOL CreateBOOTPServer();
    // 1 started; 0 no local host name or address, or no server object; -1 a
    // port could not be bound.
    AFX_EXT_API int StartBOOTPServer(ServerEventCallback callback);
    AFX_EXT_API BOOL StopBOOTPServer();
    AFX_EXT_API BOOL DeleteBOOTPServer();

    AFX_EXT_API BOOL CreateTFTPServer();
    // TRUE started; FALSE the port could not be bound or no server object.
    AFX_EXT_API BOOL StartTFTPServer(ServerEventCallback callback);
    AFX_EXT_API BOOL StopTFTPServer();
    AFX_EXT_API BOOL DeleteTFTPServer();

    AFX_EXT_API BOOL IsDebugLogEnabled();
    // While set, packets are dumped into the log and the log file is written
    // whatever BOOTP.INI says.
    AFX_EXT_API void EnableDebugLog(BOOL enable);
}
