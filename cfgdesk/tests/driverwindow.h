// A driver window for the automation tests: a titled top-level window that
// other processes can find, recording every "WM_QRV_OLEAPP_CHANGE" it gets.
#pragma once

#include "platform/ipc/ipc.h"

#include <utility>
#include <vector>

// Each instance shares the message number and the notice list, since both are function-local
// statics. Constructing a new window therefore drops the notices gathered by an earlier one.
class DriverWindow
{
public:
    using Notice = std::pair<WPARAM, LPARAM>;

    explicit DriverWindow(const char* lpszTitle)
    {
        ipc::EnableWindowSharing();
        // Every process that registers the same string gets the same number, so a sender in
        // another process and this window agree on which message counts as a change.
        ChangeMessage() = ::RegisterWindowMessage("WM_QRV_OLEAPP_CHANGE");
        // Cleared here so Notices() holds only what arrived after the latest construction.
        Notices().clear();
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.lpszClassName = "AutomationDriverWindow";
        ::RegisterClass(&windowClass);
        m_hWnd = ::CreateWindowEx(0, "AutomationDriverWindow", lpszTitle, WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                                  NULL, NULL, NULL, NULL);
    }
    // Destroys only a window that CreateWindowEx actually returned; a failed creation leaves
    // m_hWnd NULL.
    ~DriverWindow()
    {
        if (m_hWnd != NULL)
            ::DestroyWindow(m_hWnd);
    }
    // Copies are forbidden because two copies would destroy the same handle twice.
    DriverWindow(const DriverWindow&) = delete;
    DriverWindow& operator=(const DriverWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    // The notices received so far: (wParam, lParam).
    static std::vector<Notice>& Notices()
    {
        static std::vector<Notice> notices;
        return notices;
    }
    static UINT& ChangeMessage()
    {
        static UINT message = 0;
        return message;
    }

private:
    // Records wParam and lParam of the registered change message and answers 0. Every other
    // message goes to DefWindowProc.
    static LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == ChangeMessage())
        {
            Notices().emplace_back(wParam, lParam);
            return 0;
        }
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }

    HWND m_hWnd = NULL;
};
