// The hidden window of the library: socket notifications and timer messages
// of both servers arrive here.
#pragma once

#include "bootserve/serverlib.h"

class CServerWindow
{
public:
    CServerWindow() = default;
    CServerWindow(const CServerWindow&) = delete;
    CServerWindow& operator=(const CServerWindow&) = delete;

    static LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnSocketNotify(SOCKET s);
};
