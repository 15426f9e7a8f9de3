/*
 * Applies a window's WM_GETMINMAXINFO answer as Qt size limits on the top-level widget that
 * contains it.
 */
#include "platform/ui/minmax.h"
#include "platform/ui/uiinternal.h"

#include <QWidget>

using namespace ui_detail;

void AfxApplyMinMaxInfo(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr)
        return;
    MINMAXINFO info{};
    // Maxima the handler leaves unset stay unbounded, and minima stay 0.
    info.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    pWnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    WindowRecord* record = FindRecord(pWnd->m_hWnd);
    if (record == nullptr || record->widget == nullptr)
        return;
    QWidget* widget = record->widget->window();
    // Negative minima are clamped to 0.
    widget->setMinimumSize(std::max(0, static_cast<int>(info.ptMinTrackSize.x)),
                           std::max(0, static_cast<int>(info.ptMinTrackSize.y)));
    widget->setMaximumSize(static_cast<int>(info.ptMaxTrackSize.x), static_cast<int>(info.ptMaxTrackSize.y));
}
