// The tool tip control: its tools, and Qt's tool tip shown for the tools it
// watches.
#include "platform/ui/tooltip.h"

#include "platform/ui/uiinternal.h"

#include <QHelpEvent>
#include <QToolTip>

#include <cstring>

namespace ui_detail
{
namespace
{
// Declared in advance because ToolWatcher keeps a pointer to its owner before the class is
// defined.
class ToolTipImpl;

// One registered tool, keyed by the pair (hwnd, uId). The tool owns its watcher, which exists only
// for TTF_SUBCLASS tools.
struct Tool
{
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    CRect rect;
    HINSTANCE hinst = nullptr;
    CString text;
    bool callback = false;
    LPARAM lParam = 0;
    std::unique_ptr<QObject> watcher;

    // With TTF_IDISHWND the id itself is the tool's window handle; otherwise the tool lives in
    // hwnd.
    HWND ToolWindow() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(uId) : hwnd; }
    bool Contains(HWND hWnd, CPoint point) const
    {
        if (hWnd != ToolWindow())
            return false;
        // A window tool covers the whole window. A rectangle tool needs the point, in client
        // coordinates of hwnd, to lie inside rect.
        return (flags & TTF_IDISHWND) || rect.PtInRect(point);
    }
    // Copies every key field except cbSize and lpszText, so the caller's text pointer is left as
    // it was.
    void Describe(TOOLINFO& info) const
    {
        info.uFlags = flags;
        info.hwnd = hwnd;
        info.uId = uId;
        info.rect = rect;
        info.hinst = hinst;
        info.lParam = lParam;
    }
};

// Watches a tool's window for Qt's tool-tip requests.
class ToolWatcher : public QObject
{
public:
    // Holds raw pointers. The Tool owns this watcher, so the tool outlives it.
    ToolWatcher(const ToolTipImpl* owner, const Tool* tool) : m_owner(owner), m_tool(tool) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ToolTipImpl* m_owner;
    const Tool* m_tool;
};

class ToolTipImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord&, QWidget*) override
    {
        // The control's own window is never shown: Qt's tool tip is.
        auto* widget = new QWidget(nullptr, Qt::ToolTip);
        // The widget is created hidden and stays unparented, so no tool-tip window of the control
        // itself ever appears.
        widget->hide();
        return widget;
    }

    std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CToolTipCtrl>(); }

    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case TTM_ACTIVATE:
            // Any nonzero wParam activates the control. Deactivating hides a tip already on
            // screen, and ToolWatcher checks active before showing another.
            active = wParam != 0;
            if (!active)
                QToolTip::hideText();
            return 0;
        case TTM_ADDTOOL:
            return AddTool(reinterpret_cast<const TOOLINFO*>(lParam));
        case TTM_DELTOOL:
            // Removes the tool keyed by exactly (hwnd, uId); a missing tool is ignored. The
            // message returns 0 in both cases.
            if (auto* info = reinterpret_cast<const TOOLINFO*>(lParam))
                if (auto found = Find(info->hwnd, info->uId); found != tools.end())
                    tools.erase(found);
            return 0;
        case TTM_GETTOOLCOUNT:
            return static_cast<LRESULT>(tools.size());
        case TTM_GETTOOLINFO:
        case TTM_GETTEXT:
        {
            auto* info = reinterpret_cast<TOOLINFO*>(lParam);
            if (info == nullptr)
                return FALSE;
            auto found = Find(info->hwnd, info->uId);
            if (found == tools.end())
                return FALSE;
            // TTM_GETTEXT copies only the text. TTM_GETTOOLINFO also overwrites the key fields but
            // keeps the caller's lpszText, which is what the check below tests.
            if (message == TTM_GETTOOLINFO)
                (*found)->Describe(*info);
            if (info->lpszText != nullptr && info->lpszText != LPSTR_TEXTCALLBACK)
            {
                // With TTM_GETTEXT and a nonzero wParam, wParam is the buffer size; otherwise 256
                // is assumed, the size of CToolInfo::szText. For example, a 300-character text
                // with room 256 copies 255 characters plus the terminator.
                size_t room = message == TTM_GETTEXT && wParam != 0 ? wParam : 256;
                size_t length = std::min(static_cast<size_t>((*found)->text.GetLength()), room - 1);
                std::memcpy(info->lpszText, static_cast<LPCTSTR>((*found)->text), length);
                info->lpszText[length] = '\0';
            }
            return TRUE;
        }
        case TTM_HITTEST:
        {
            auto* hit = reinterpret_cast<TTHITTESTINFO*>(lParam);
            // The first tool, in the order tools were added, that contains the point is the one
            // described.
            const Tool* tool = hit != nullptr ? ToolAt(hit->hwnd, hit->pt) : nullptr;
            if (tool == nullptr)
                return FALSE;
            tool->Describe(hit->ti);
            return TRUE;
        }
        default:
            return ControlImpl::DefaultProc(record, message, wParam, lParam);
        }
    }

    const Tool* ToolAt(HWND hWnd, CPoint point) const
    {
        for (const auto& tool : tools)
            if (tool->Contains(hWnd, point))
                return tool.get();
        return nullptr;
    }

    // Public so that ToolWatcher can read it. A new control starts active.
    bool active = true;

private:
    std::vector<std::unique_ptr<Tool>> tools;

    std::vector<std::unique_ptr<Tool>>::iterator Find(HWND hWnd, UINT_PTR uId)
    {
        // Matches both hwnd and uId exactly; flags are not compared.
        return std::find_if(tools.begin(), tools.end(),
                            [&](const auto& tool) { return tool->hwnd == hWnd && tool->uId == uId; });
    }

    BOOL AddTool(const TOOLINFO* info)
    {
        if (info == nullptr)
            return FALSE;
        auto tool = std::make_unique<Tool>();
        tool->flags = info->uFlags;
        tool->hwnd = info->hwnd;
        tool->uId = info->uId;
        tool->rect = info->rect;
        tool->hinst = info->hinst;
        tool->lParam = info->lParam;
        // A callback tool stores no text, so ToolWatcher never shows anything for it.
        tool->callback = info->lpszText == LPSTR_TEXTCALLBACK;
        if (!tool->callback && info->lpszText != nullptr)
            tool->text = info->lpszText;
        // The tool's window must already exist with a widget; otherwise the new Tool is discarded
        // and FALSE is returned.
        WindowRecord* window = FindRecord(tool->ToolWindow());
        if (window == nullptr || !window->widget)
            return FALSE;
        if (tool->flags & TTF_SUBCLASS)
        {
            tool->watcher = std::make_unique<ToolWatcher>(this, tool.get());
            // The filter goes on the client widget, so tip positions arrive in client coordinates,
            // as rect uses.
            ClientWidgetOf(*window)->installEventFilter(tool->watcher.get());
        }
        // Adding an existing (hwnd, uId) key replaces the old Tool, and its watcher is destroyed
        // with it.
        if (auto found = Find(tool->hwnd, tool->uId); found != tools.end())
            *found = std::move(tool);
        else
            tools.push_back(std::move(tool));
        return TRUE;
    }
};

bool ToolWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Only tool-tip requests sent to widgets are handled. Returning false lets Qt's own handling
    // go on.
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    CPoint point(help->pos().x(), help->pos().y());
    // Contains is given the tool's own window, so only the point is tested here. An inactive
    // control, a callback tool or an empty text leaves the event to Qt.
    if (!m_owner->active || m_tool->callback || m_tool->text.IsEmpty() ||
        !m_tool->Contains(m_tool->ToolWindow(), point))
        return false;
    // The tip stays up while the mouse remains in this area: the whole widget for a window tool,
    // the tool's rectangle otherwise.
    QRect area = (m_tool->flags & TTF_IDISHWND) ? widget->rect() : ToQRect(m_tool->rect);
    QToolTip::showText(help->globalPos(), ToQt(m_tool->text), widget, area);
    // Returning true consumes the event, so Qt does not show a tip of its own as well.
    return true;
}

struct RegisterToolTipClass
{
    RegisterToolTipClass()
    {
        // Registration runs during static initialization, so TOOLTIPS_CLASS windows can be created
        // before main starts.
        RegisterControlClass(TOOLTIPS_CLASS, WindowKind::Window,
                             [] { return std::make_unique<ToolTipImpl>(); });
    }
} g_registerToolTipClass;
} // namespace
} // namespace ui_detail

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace
{
// The tool of a window (nIDTool 0: the window itself, held by its parent)
// as the control identifies it.
TOOLINFO ToolOf(CWnd* pWnd, UINT_PTR nIDTool)
{
    // A null pWnd yields a descriptor with only cbSize set and a null hwnd and uId 0.
    TOOLINFO info{};
    info.cbSize = sizeof(TOOLINFO);
    if (pWnd == NULL)
        return info;
    // A window tool is keyed by its parent's handle and flagged TTF_IDISHWND, with the window's
    // own handle as the id.
    if (nIDTool == 0)
    {
        CWnd* pParent = pWnd->GetParent();
        info.hwnd = pParent != NULL ? pParent->m_hWnd : NULL;
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    }
    else
    {
        info.hwnd = pWnd->m_hWnd;
        info.uId = nIDTool;
    }
    return info;
}
} // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // The control is always created as a popup with an empty rectangle, whatever dwStyle holds.
    return CreateEx(0, TOOLTIPS_CLASS, NULL, WS_POPUP | dwStyle, CRect(0, 0, 0, 0), pParentWnd, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (pWnd == NULL)
        return FALSE;
    TOOLINFO info = ToolOf(pWnd, nIDTool);
    if (lpRectTool != NULL)
        info.rect = *lpRectTool;
    // Every tool added through this wrapper is watched, so the tips show without the caller
    // relaying mouse messages.
    info.uFlags |= TTF_SUBCLASS;
    // The default text is LPSTR_TEXTCALLBACK, which makes a tool that shows nothing.
    info.lpszText = const_cast<LPTSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO info = ToolOf(pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT));
}

BOOL CToolTipCtrl::GetToolInfo(CToolInfo& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // The key fields come from ToolOf. lpszText points at szText, so the control copies at most
    // 255 characters there.
    static_cast<TOOLINFO&>(ToolInfo) = ToolOf(pWnd, nIDTool);
    ToolInfo.szText[0] = '\0';
    ToolInfo.lpszText = ToolInfo.szText;
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ToolInfo)));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    CToolInfo info;
    // On a failed lookup the string is emptied rather than left unchanged.
    str = GetToolInfo(info, pWnd, nIDTool) ? CString(info.szText) : CString();
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const
{
    if (pWnd == NULL)
        return FALSE;
    TTHITTESTINFO hit{};
    hit.hwnd = pWnd->m_hWnd;
    hit.pt = pt;
    // The hit's ti has a null lpszText, so TTM_HITTEST copies no text into it.
    hit.ti.cbSize = sizeof(TOOLINFO);
    if (!SendMessage(TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)))
        return FALSE;
    if (lpToolInfo != NULL)
        *lpToolInfo = hit.ti;
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    // Any nonzero BOOL activates the control.
    SendMessage(TTM_ACTIVATE, bActivate);
}
