/*
 * Wraps window handles in CWnd objects that look up a shared per-handle WindowRecord, which holds
 * the Qt widget, style bits, child list, owner, font and the CWnd objects bound to that handle.
 * Messages sent through the global message functions come back into WindowProc, which tries the
 * message map chain and then the record's impl or the global default procedure. Commands and
 * notifications are reflected to a control's own permanent object first and then routed to the
 * parent's command map. Modal loops are nested QEventLoops kept in a per-object map and a global
 * stack. UpdateData locks out control notifications while data is exchanged, and help requests are
 * recorded globally.
 */
#include "platform/ui/wnd.h"
#include "platform/ui/dataexchange.h"
#include "platform/ui/gdi.h"
#include "platform/ui/uiresources.h"
#include "platform/ui/uiinternal.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

using namespace ui_detail;

namespace
{
// Set and read only through AfxSetMainWnd and AfxGetMainWnd; this file never deletes the object it
// points to.
CWnd* g_pMainWnd = nullptr;

// Optional callback that WinHelp calls after it has recorded the request; AfxSetHelpHandler swaps
// it in.
AFX_HELP_HANDLER g_helpHandler = nullptr;
// Last request made through WinHelp, together with a running count, so callers can read help
// activity back even when no handler is installed.
AFX_HELP_REQUEST g_lastHelpRequest;
int g_helpRequestCount = 0;

// Modal loops by window object.
std::map<const CWnd*, QEventLoop*>& ModalLoops()
{
    // Allocated once and never deleted, so CWnd destructors that run during program exit can still
    // erase from it, including those of the static wndTop family.
    static auto* loops = new std::map<const CWnd*, QEventLoop*>;
    return *loops;
}

// Handle for the object that GetDesktopWindow returns; GetWindowRect and GetClientRect compare
// against it and report the primary screen instead of looking for a record.
const HWND kDesktopHandle = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x7FFF0001));

WindowRecord* RecordOf(const CWnd* pWnd)
{
    // Tolerates a null CWnd and returns null, so callers can pass optional windows such as an
    // alternate owner or a new parent.
    return pWnd != nullptr ? FindRecord(pWnd->m_hWnd) : nullptr;
}

QRect ScreenGeometry()
{
    EnsureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to a 1024 by 768 area at the origin when Qt reports no primary screen.
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Controls reached by Tab in a dialog, in order; child dialogs that are
// control parents are entered.
void CollectControls(HWND hWnd, std::vector<HWND>& controls)
{
    // Depth-first over each record's children in list order. A child with WS_EX_CONTROLPARENT is
    // not added itself, but its own children are; for example, children [Edit,
    // Panel(controlparent: [Check]), OK] give [Edit, Check, OK]. Handles without a record are
    // skipped.
    WindowRecord* record = FindRecord(hWnd);
    if (record == nullptr)
        return;
    for (HWND child : record->children)
    {
        WindowRecord* childRecord = FindRecord(child);
        if (childRecord == nullptr)
            continue;
        if (childRecord->exStyle & WS_EX_CONTROLPARENT)
            CollectControls(child, controls);
        else
            controls.push_back(child);
    }
}

// A control is a tab stop only if it has WS_TABSTOP and a widget that is visible and enabled right
// now, so hidden or disabled controls are passed over.
bool IsTabStop(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    return record != nullptr && (record->style & WS_TABSTOP) && record->widget &&
           record->widget->isVisible() && record->widget->isEnabled();
}
} // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
// Sentinel objects that wrap the HWND_* placement values, so they can be passed as pWndInsertAfter
// to SetWindowPos, which compares their m_hWnd.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() = default;

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

// Only the permanent owner of a handle destroys the window. A temporary wrapper from FromHandle
// leaves it alone. If the record is still present afterwards, its permanent pointer is cleared so
// FromHandle cannot hand out this dead object. Erasing the modal entry keeps EndModalLoop from
// reaching a QEventLoop that belonged to this object.
CWnd::~CWnd()
{
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    if (m_hWnd != nullptr)
    {
        if (WindowRecord* record = FindRecord(m_hWnd); record != nullptr && record->permanent == this)
            record->permanent = nullptr;
    }
    ModalLoops().erase(this);
}

// Returns null for an unknown handle and the attached permanent object when there is one.
// Otherwise it creates one wrapper per record on first use, taken from the impl's MakeWrapper when
// the record has an impl and a plain CWnd otherwise. The record owns this wrapper, so later calls
// get the same pointer for as long as the record keeps it.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    if (record == nullptr)
        return nullptr;
    if (record->permanent != nullptr)
        return record->permanent;
    if (!record->wrapper)
    {
        record->wrapper = record->impl ? record->impl->MakeWrapper() : std::make_unique<CWnd>();
        record->wrapper->m_hWnd = hWnd;
    }
    return record->wrapper.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    WindowRecord* record = FindRecord(hWnd);
    return record != nullptr ? record->permanent : nullptr;
}

// Fails if the handle has no record, if another object already owns it, or if this object already
// holds a handle. Attaching the same handle twice therefore fails because m_hWnd is already set.
BOOL CWnd::Attach(HWND hWndNew)
{
    WindowRecord* record = FindRecord(hWndNew);
    if (record == nullptr || (record->permanent != nullptr && record->permanent != this) || m_hWnd != nullptr)
        return FALSE;
    record->permanent = this;
    m_hWnd = hWndNew;
    return TRUE;
}

// Clears the record's permanent pointer only if it points at this object, and returns the previous
// handle, which is null when nothing was attached. The window itself stays alive.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (WindowRecord* record = FindRecord(hWnd); record != nullptr && record->permanent == this)
        record->permanent = nullptr;
    m_hWnd = nullptr;
    return hWnd;
}

// PreSubclassWindow runs only after a successful Attach, so an override can rely on m_hWnd being
// set.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr)
        return FALSE;
    // The control is found by ID among the parent's children; a missing ID makes the call fail
    // without touching this object.
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

// ---------------------------------------------------------------------------
// Creation

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is always added, so windows made through Create are children and their nID becomes
    // the control ID.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Converts the rectangle to origin and size; for example, left 10, top 20, right 110, bottom
    // 70 becomes x 10, y 20, width 100, height 50. The control ID travels in the HMENU slot.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // An object can hold only one window, so creating again while a handle is set fails.
    if (m_hWnd != nullptr)
        return FALSE;
    // The arguments are filled in CREATESTRUCT member order so a PreCreateWindow override can
    // change any of them. Everything below reads from cs, not from the original arguments.
    CREATESTRUCT cs{lpParam,
                    nullptr,
                    nIDorHMenu,
                    hWndParent,
                    nHeight,
                    nWidth,
                    y,
                    x,
                    static_cast<LONG>(dwStyle),
                    lpszWindowName,
                    lpszClassName,
                    dwExStyle};
    if (!PreCreateWindow(cs))
        return FALSE;
    CreateParams params;
    params.exStyle = cs.dwExStyle;
    // A null class name or an integer resource in place of a name is replaced by "AfxWnd".
    params.className = cs.lpszClass != nullptr && !IS_INTRESOURCE(cs.lpszClass) ? cs.lpszClass : "AfxWnd";
    params.windowName = cs.lpszName;
    params.style = static_cast<DWORD>(cs.style);
    // CW_USEDEFAULT in x asks for default placement, and each CW_USEDEFAULT coordinate becomes 0.
    // A default width or height becomes 400 or 300, and negative sizes are clamped to 0, so cx -5
    // gives width 0.
    params.useDefaultPosition = cs.x == CW_USEDEFAULT;
    params.rect = QRect(cs.x == CW_USEDEFAULT ? 0 : cs.x, cs.y == CW_USEDEFAULT ? 0 : cs.y,
                        cs.cx == CW_USEDEFAULT ? 400 : std::max(0, cs.cx),
                        cs.cy == CW_USEDEFAULT ? 300 : std::max(0, cs.cy));
    params.parent = cs.hwndParent;
    // Only child windows take an ID from hMenu; for a top-level window that value is not used as
    // an ID and the ID stays 0.
    params.id = (cs.style & WS_CHILD) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu)) : 0;
    params.param = cs.lpCreateParams;
    // A new window starts with its parent widget's font when the parent has a widget.
    if (WindowRecord* parent = FindRecord(cs.hwndParent); parent != nullptr && parent->widget)
    {
        params.font = parent->widget->font();
        params.hasFont = true;
    }
    // This object is passed to CreateWindowRecord. The function succeeds only if m_hWnd is set
    // when creation returns, not merely if a handle came back.
    HWND hWnd = CreateWindowRecord(params, this);
    if (hWnd == nullptr)
    {
        m_hWnd = nullptr;
        return FALSE;
    }
    // Only top-level windows created with WS_VISIBLE are shown and activated here.
    if (WindowRecord* record = FindRecord(hWnd);
        record != nullptr && record->widget && record->widget->isWindow() && (params.style & WS_VISIBLE))
    {
        record->widget->show();
        ActivateTopLevel(record->widget.data());
    }
    return m_hWnd != nullptr;
}

// Fails without a window; otherwise the whole tree under this handle is torn down by
// DestroyWindowTree.
BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    return DestroyWindowTree(m_hWnd);
}

// Returning FALSE from an override aborts CreateEx before any record is made.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

void CWnd::PostNcDestroy() {}

void CWnd::PreSubclassWindow() {}

// ---------------------------------------------------------------------------
// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    // Does nothing when this object has no record.
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr)
        return;
    // The child list is copied because handlers may create or destroy children while it is walked;
    // IsWindow then skips children destroyed by earlier sends.
    std::vector<HWND> children = record->children;
    for (HWND child : children)
    {
        if (!IsWindow(child))
            continue;
        // bOnlyPerm filters only who receives the message. With bDeep the walk still descends
        // through every child, and FromHandle creates wrappers for those that lack a permanent
        // object.
        if (!bOnlyPerm || FromHandlePermanent(child) != nullptr)
            ::SendMessage(child, message, wParam, lParam);
        if (bDeep)
            if (CWnd* pChild = FromHandle(child))
                pChild->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

// Passes the message now being dispatched to DefWindowProc, so it must only be called while a
// message is being handled, as the On* handlers below do.
LRESULT CWnd::Default()
{
    const MSG* msg = GetCurrentMessage();
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // The message map gets the first chance; DefWindowProc runs only when OnWndMsg reports the
    // message as unhandled.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    // A handled WM_COMMAND always yields 1. WM_NOTIFY is refused when lParam or its sender handle
    // is null. Any other message is looked up in the message maps.
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    }
    else if (message == WM_NOTIFY)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr || header->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    }
    else
    {
        bool handled = false;
        // Walks this class's map and then each base map through pfnGetBaseMap; the first matching
        // entry wins and the walk stops.
        for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr && !handled;
             map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
        {
            // A table ends at the first entry whose pfn is null.
            for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry)
            {
                // Below 0xC000 an entry must name the message with zero nCode and nID, so command
                // and notify entries never match plain messages. From 0xC000 up, the entry must
                // hold 0xC000 and point at the registered message value to compare against.
                bool matches = message < 0xC000
                                   ? entry->nMessage == message && entry->nCode == 0 && entry->nID == 0
                                   : entry->nMessage == 0xC000 && entry->pRegisteredMessage != nullptr &&
                                         *entry->pRegisteredMessage == message;
                if (!matches)
                    continue;
                AFX_MSGCALL call;
                call.nMessage = message;
                call.wParam = wParam;
                call.lParam = lParam;
                // The handler writes its result into call.lResult, which becomes the message
                // result.
                entry->pfn(this, call);
                lResult = call.lResult;
                handled = true;
                break;
            }
        }
        if (!handled)
            return FALSE;
    }
    // pResult is optional; the return value alone tells whether the message was handled.
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

// Windows whose record has an impl get its DefaultProc for control-specific default behaviour; all
// others fall back to the global default procedure.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record != nullptr && record->impl)
        return record->impl->DefaultProc(*record, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    // A null lParam means the command did not come from a control.
    if (hWndCtrl == nullptr)
    {
        // A menu item or accelerator: refused while its command is disabled.
        if (nID == 0)
            return FALSE;
        // Probe CCmdUI that records only Enable calls. It lets the command's update handlers
        // decide whether the command may run, and its other calls are ignored.
        class CTestCmdUI : public CCmdUI
        {
        public:
            void Enable(BOOL bOn) override
            {
                m_bEnabled = bOn;
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int) override {}
            void SetRadio(BOOL) override {}
            void SetText(LPCTSTR) override {}
            BOOL m_bEnabled = TRUE;
        } state;
        state.m_nID = nID;
        // If no update handler calls Enable, m_bEnabled stays TRUE and the command goes ahead. A
        // disabled command returns TRUE, so it counts as handled and nothing else sees it.
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // The command is then routed with code CN_COMMAND, whatever the high word of wParam held.
        nCode = CN_COMMAND;
    }
    else
    {
        if (LockoutWindow() == m_hWnd)
            return TRUE; // notifications are ignored during UpdateData
        // The control's own permanent object gets the notification first. If it handles the
        // reflected message, this window's map is not consulted.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        // A control notification with ID 0 is not routed.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    // Relies on OnWndMsg having already checked that header and its sender are not null.
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = header->hwndFrom;
    UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
    // The notify code is packed with WM_NOTIFY through MAKELONG so notify entries are told apart
    // from command entries with the same ID; AFX_NOTIFY gives the handler the result slot and the
    // header.
    int nCode = static_cast<int>(header->code);
    if (LockoutWindow() == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, header};
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_COMMAND:
    {
        int nCode = HIWORD(wParam);
        // Reflected messages are routed with ID 0 and a code offset by WM_REFLECT_BASE. The
        // qualified call uses CCmdTarget's routing directly, bypassing any override in a derived
        // window. A handled reflected command reports a result of 1.
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr))
        {
            if (pResult != nullptr)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY:
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // When the caller passes no result slot, a local one is used, so a reflected notify
        // handler always has somewhere to write its result.
        LRESULT unused = 0;
        AFX_NOTIFY notify{pResult != nullptr ? pResult : &unused, header};
        return CCmdTarget::OnCmdMsg(0, MAKELONG(static_cast<int>(header->code), WM_REFLECT_BASE + WM_NOTIFY),
                                    &notify, nullptr);
    }
    default:
        return FALSE;
    }
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // Only permanent objects, such as subclassed controls, take part in reflection; temporary
    // wrappers never do.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == nullptr)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // Reflection works on the message currently being dispatched, not on arguments passed in.
    const MSG* msg = GetCurrentMessage();
    return OnChildNotify(msg->message, msg->wParam, msg->lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    return DialogKeyboard(this, lpMsg);
}

int CWnd::RunModalLoop(DWORD)
{
    // EndModalLoop may have run already (a dialog that ends in OnInitDialog).
    if (!ContinueModal())
        return m_nModalResult;
    // WF_CONTINUEMODAL is never set here, so the caller must set it beforehand. The loop is
    // registered so EndModalLoop can quit it, and it is pushed on ModalStack, innermost last.
    m_nFlags |= WF_MODALLOOP;
    QEventLoop loop;
    ModalLoops()[this] = &loop;
    ModalStack().push_back(this);
    while (ContinueModal())
    {
        // quit() makes exec return 0, and the loop runs again unless EndModalLoop has cleared the
        // flag; a nonzero exit code ends the loop at once.
        if (loop.exec(QEventLoop::DialogExec) != 0)
            break;
    }
    // Removal is by value rather than by popping, so it stays correct even if loops end out of
    // order.
    ModalStack().erase(std::remove(ModalStack().begin(), ModalStack().end(), this), ModalStack().end());
    ModalLoops().erase(this);
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    // The result is always stored. When no loop is running yet, clearing the flag alone makes a
    // later RunModalLoop return this result at once.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        auto found = ModalLoops().find(this);
        if (found != ModalLoops().end())
            found->second->quit();
    }
}

// ---------------------------------------------------------------------------
// Text

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    // A null string is sent as an empty string so WM_SETTEXT handlers never receive null.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString != nullptr ? lpszString : ""));
    ::SetWindowText(m_hWnd, lpszString); // the title seen through the message core
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return static_cast<int>(
        SendMessage(WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpszStringBuf)));
}

void CWnd::GetWindowText(CString& rString) const
{
    // Asks for the length first and sizes the buffer to it. For "abc" the length is 3, the buffer
    // holds 3 characters, and 4 is passed to allow the terminator. ReleaseBuffer then trims to the
    // count actually copied.
    int length = GetWindowTextLength();
    if (length <= 0)
    {
        rString.Empty();
        return;
    }
    LPTSTR buffer = rString.GetBuffer(length);
    int copied = GetWindowText(buffer, length + 1);
    rString.ReleaseBuffer(copied);
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(SendMessage(WM_GETTEXTLENGTH));
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    // A missing item gives an empty string, provided the buffer has room for one character, and a
    // return of 0.
    if (CWnd* pItem = GetDlgItem(nID))
        return pItem->GetWindowText(lpStr, nMaxCount);
    if (lpStr != nullptr && nMaxCount > 0)
        lpStr[0] = '\0';
    return 0;
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    // With bSigned the value is shown as a signed int, so 0xFFFFFFFF prints as "-1", or as
    // "4294967295" when unsigned. 32 bytes hold either form.
    char text[32];
    if (bSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(nValue));
    else
        std::snprintf(text, sizeof text, "%u", nValue);
    SetDlgItemText(nID, text);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    CString text;
    GetDlgItemText(nID, text);
    const char* p = text;
    // Spaces and tabs are allowed before and after the number. A minus sign is accepted only when
    // bSigned, a plus sign never, and at least one digit is required. The whole remaining text
    // must be used up.
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (bSigned && *p == '-')
    {
        negative = true;
        ++p;
    }
    bool ok = *p >= '0' && *p <= '9';
    long long value = 0;
    while (ok && *p >= '0' && *p <= '9')
    {
        value = value * 10 + (*p - '0');
        // Stops at the first digit that takes the value past 0xFFFFFFFF, which also keeps the long
        // long from overflowing on very long input.
        if (value > 0xFFFFFFFFLL)
            ok = false;
        ++p;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '\0')
        ok = false;
    // Signed values must lie between -2147483648 and 2147483647. For example, "  -12 " parsed
    // signed gives value 12 and negative, so the result is the UINT form of -12, 4294967284, with
    // *lpTrans TRUE.
    if (ok && bSigned && value > (negative ? 2147483648LL : 2147483647LL))
        ok = false;
    if (lpTrans != nullptr)
        *lpTrans = ok ? TRUE : FALSE;
    // Any failure returns 0; only lpTrans tells that apart from a real zero.
    if (!ok)
        return 0;
    return static_cast<UINT>(negative ? -value : value);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return static_cast<UINT>(SendDlgItemMessage(nIDButton, BM_GETCHECK));
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // The range is inclusive, and every ID in it is sent BM_SETCHECK, checked only for
    // nIDCheckButton.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    // Returns the first checked button in the inclusive range, skipping IDs with no control, and 0
    // when none is checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (GetDlgItem(id) != nullptr && IsDlgButtonChecked(id))
            return id;
    return 0;
}

// ---------------------------------------------------------------------------
// Relations

CWnd* CWnd::GetDlgItem(int nID) const
{
    // May return a temporary wrapper that belongs to the record, so callers should not keep or
    // delete it as their own.
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const
{
    if (phWnd != nullptr)
        *phWnd = ::GetDlgItem(m_hWnd, nID);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    // Changes only the stored ID and returns the previous one, or 0 when the window has no record.
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr)
        return 0;
    int previous = static_cast<int>(record->id);
    record->id = static_cast<UINT>(nID);
    return previous;
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    WindowRecord* record = FindRecord(m_hWnd);
    WindowRecord* newParent = RecordOf(pWndNewParent);
    if (record == nullptr)
        return nullptr;
    // The previous parent is read before any link changes so it can be returned.
    CWnd* previous = GetParent();
    // The window leaves its old parent's child list before being linked anywhere else.
    if (WindowRecord* oldParent = FindRecord(record->parent))
        oldParent->children.erase(std::remove(oldParent->children.begin(), oldParent->children.end(), m_hWnd),
                                  oldParent->children.end());
    // A child window is appended to the new parent's children, so it becomes the last sibling in
    // tab and GW_ order. For a window that is not a child, only the owner changes.
    if (record->IsChildWindow())
    {
        record->parent = newParent != nullptr ? newParent->hWnd : nullptr;
        if (newParent != nullptr)
            newParent->children.push_back(m_hWnd);
        if (record->widget)
        {
            // QWidget::setParent hides the widget, so a widget that was visible to its old parent
            // is shown again afterwards.
            bool visible = record->widget->isVisibleTo(record->widget->parentWidget());
            record->widget->setParent(newParent != nullptr ? newParent->widget.data() : nullptr);
            if (visible)
                record->widget->show();
        }
    }
    else
        record->owner = newParent != nullptr ? newParent->hWnd : nullptr;
    return previous;
}

CWnd* CWnd::GetOwner() const
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr)
        return nullptr;
    // With no explicit owner, the parent acts as owner.
    return FromHandle(record->owner != nullptr ? record->owner : ::GetParent(m_hWnd));
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    if (WindowRecord* record = FindRecord(m_hWnd))
        record->owner = pOwnerWnd != nullptr ? pOwnerWnd->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    // Climbs parent links while the window is a child. A top-level window therefore returns
    // itself, and an unknown handle is returned unchanged.
    for (WindowRecord* record = FindRecord(hWnd); record != nullptr && record->IsChildWindow();
         record = FindRecord(hWnd))
        hWnd = record->parent;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetParentOwner() const
{
    HWND hWnd = m_hWnd;
    for (WindowRecord* record = FindRecord(hWnd); record != nullptr && record->IsChildWindow();
         record = FindRecord(hWnd))
        hWnd = record->parent;
    WindowRecord* top = FindRecord(hWnd);
    // Returns the top-level ancestor when it differs from this window; for a window that is
    // already top-level it falls back to the parent handle.
    return top != nullptr && top->hWnd != m_hWnd ? FromHandle(top->hWnd) : FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr)
        return nullptr;
    // GW_CHILD and GW_OWNER work for any window. Sibling commands need a child window with a known
    // parent and follow the order of the parent's child list.
    if (nCmd == GW_CHILD)
        return record->children.empty() ? nullptr : FromHandle(record->children.front());
    if (nCmd == GW_OWNER)
        return FromHandle(record->owner);
    WindowRecord* parent = FindRecord(record->parent);
    if (parent == nullptr || !record->IsChildWindow())
        return nullptr;
    const std::vector<HWND>& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), m_hWnd);
    switch (nCmd)
    {
    case GW_HWNDFIRST:
        return FromHandle(siblings.front());
    case GW_HWNDLAST:
        return FromHandle(siblings.back());
    case GW_HWNDNEXT:
        return at == siblings.end() || at + 1 == siblings.end() ? nullptr : FromHandle(*(at + 1));
    case GW_HWNDPREV:
        return at == siblings.end() || at == siblings.begin() ? nullptr : FromHandle(*(at - 1));
    default:
        return nullptr;
    }
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return GetWindow(nFlag);
}

CWnd* CWnd::GetTopWindow() const
{
    return GetWindow(GW_CHILD);
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    std::vector<HWND> controls;
    CollectControls(m_hWnd, controls);
    std::vector<HWND> stops;
    for (HWND control : controls)
        if (IsTabStop(control))
            stops.push_back(control);
    if (stops.empty())
        return nullptr;
    // A null control, or one not among the collected controls, yields the first stop going forward
    // or the last going back.
    HWND current = pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr;
    auto at = std::find(controls.begin(), controls.end(), current);
    if (at == controls.end())
        return FromHandle(bPrevious ? stops.back() : stops.front());
    size_t index = static_cast<size_t>(at - controls.begin());
    // Walks the controls circularly from the current one. For [A, B, C] with stops A and C,
    // forward from B reaches C at step 1. Backward from A wraps to C. If no other control is a
    // stop, the current control is returned at the last step when it is itself a stop.
    for (size_t step = 1; step <= controls.size(); ++step)
    {
        size_t next =
            bPrevious ? (index + controls.size() - step) % controls.size() : (index + step) % controls.size();
        if (IsTabStop(controls[next]))
            return FromHandle(controls[next]);
    }
    return nullptr;
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    WindowRecord* record = FindRecord(m_hWnd);
    WindowRecord* control = RecordOf(pWndCtl);
    if (record == nullptr || control == nullptr)
        return nullptr;
    // Only this window's direct children are searched; controls nested in other containers are not
    // found and yield null.
    const std::vector<HWND>& siblings = record->children;
    auto at = std::find(siblings.begin(), siblings.end(), control->hWnd);
    if (at == siblings.end())
        return nullptr;
    // The group runs from the control with WS_GROUP up to the next one.
    size_t index = static_cast<size_t>(at - siblings.begin());
    // The group starts at the nearest sibling at or before the control that has WS_GROUP, and ends
    // just before the next sibling after it that has WS_GROUP.
    size_t first = index;
    while (first > 0 && !(FindRecord(siblings[first])->style & WS_GROUP))
        --first;
    size_t last = index;
    while (last + 1 < siblings.size() && !(FindRecord(siblings[last + 1])->style & WS_GROUP))
        ++last;
    size_t count = last - first + 1;
    // Cycles within the group and takes the next visible, enabled sibling, ignoring WS_TABSTOP.
    // For [R1(group), R2, R3, E(group)], forward from R3 gives first 0, last 2 and count 3, so
    // step 1 lands on R1.
    for (size_t step = 1; step <= count; ++step)
    {
        size_t offset = index - first;
        size_t next = first + (bPrevious ? (offset + count - step) % count : (offset + step) % count);
        WindowRecord* candidate = FindRecord(siblings[next]);
        if (candidate != nullptr && candidate->widget && candidate->widget->isVisible() &&
            candidate->widget->isEnabled())
            return FromHandle(siblings[next]);
    }
    // When no other member qualifies, the given control itself is returned.
    return pWndCtl;
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    // Returns null before a QApplication exists, or when the active Qt window has no record.
    if (QApplication::instance() == nullptr)
        return nullptr;
    WindowRecord* record = FindRecordOfWidget(QApplication::activeWindow());
    return record != nullptr ? FromHandle(record->hWnd) : nullptr;
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* previous = GetActiveWindow();
    if (WindowRecord* record = FindRecord(m_hWnd); record != nullptr && record->widget)
        ActivateTopLevel(record->widget.data());
    return previous;
}

CWnd* CWnd::GetForegroundWindow()
{
    // Foreground and active are the same here, and SetForegroundWindow always reports TRUE.
    return GetActiveWindow();
}

BOOL CWnd::SetForegroundWindow()
{
    SetActiveWindow();
    return TRUE;
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetDesktopWindow()
{
    // A single static object holds the desktop handle. Having no record, it is special-cased only
    // by GetWindowRect and GetClientRect.
    static CWnd desktop(kDesktopHandle);
    return &desktop;
}

// ---------------------------------------------------------------------------
// State

BOOL CWnd::ShowWindow(int nCmdShow)
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget)
        return FALSE;
    QWidget* widget = record->widget.data();
    // The return value is the visibility before the call, taken relative to the parent widget, or
    // to the widget itself when it is top-level.
    BOOL wasVisible =
        widget->isVisibleTo(widget->parentWidget() != nullptr ? widget->parentWidget() : widget) &&
        !widget->isHidden();
    switch (nCmdShow)
    {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    case SW_RESTORE:
        widget->showNormal();
        break;
    // Every other command, including SW_SHOW, SW_SHOWNA and SW_SHOWNOACTIVATE, just shows the
    // widget.
    default:
        widget->show();
        break;
    }
    // WS_VISIBLE in the stored style follows the request, so minimise and maximise also mark the
    // window visible.
    if (nCmdShow == SW_HIDE)
        record->style &= ~WS_VISIBLE;
    else
        record->style |= WS_VISIBLE;
    ::ShowWindow(m_hWnd, nCmdShow);
    // Only top-level windows are activated, and only for commands that allow activation.
    if (widget->isWindow() && nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
        nCmdShow != SW_SHOWMINNOACTIVE)
        ActivateTopLevel(widget);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    WindowRecord* record = FindRecord(m_hWnd);
    return record != nullptr && record->widget && record->widget->isVisible();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    WindowRecord* record = FindRecord(m_hWnd);
    return record != nullptr && record->widget && record->widget->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    WindowRecord* record = FindRecord(m_hWnd);
    return record != nullptr && record->widget && record->widget->isMaximized();
}

DWORD CWnd::GetStyle() const
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr)
        return 0;
    // WS_VISIBLE is taken from the widget's hidden state, and WS_DISABLED is added when the widget
    // is disabled. A WS_DISABLED bit already stored is never cleared here.
    DWORD style = record->style;
    if (record->widget)
    {
        style = record->widget->isHidden() ? (style & ~WS_VISIBLE) : (style | WS_VISIBLE);
        style = record->widget->testAttribute(Qt::WA_Disabled) && !(style & WS_DISABLED) ? style | WS_DISABLED
                                                                                         : style;
    }
    return style;
}

DWORD CWnd::GetExStyle() const
{
    WindowRecord* record = FindRecord(m_hWnd);
    return record != nullptr ? record->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr)
        return FALSE;
    DWORD oldStyle = record->style;
    DWORD newStyle = (oldStyle & ~dwRemove) | dwAdd;
    // Returns FALSE when the style would not change, so no side effects run.
    if (newStyle == oldStyle)
        return FALSE;
    record->style = newStyle;
    // Side effects run only for bits that actually flipped. For example, removing WS_VISIBLE from
    // a visible window hides it, and adding it shows it with SW_SHOWNA, without activation. The
    // impl is then told the old style.
    if ((newStyle ^ oldStyle) & WS_DISABLED)
        ::EnableWindow(m_hWnd, !(newStyle & WS_DISABLED));
    if ((newStyle ^ oldStyle) & WS_VISIBLE)
        ShowWindow((newStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    if (record->impl)
        record->impl->StyleChanged(*record, oldStyle);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr)
        return FALSE;
    // Extended styles are only stored; changing them here has no visible effect.
    DWORD newStyle = (record->exStyle & ~dwRemove) | dwAdd;
    if (newStyle == record->exStyle)
        return FALSE;
    record->exStyle = newStyle;
    return TRUE;
}

void CWnd::UpdateWindow()
{
    // Schedules a repaint of the whole widget rather than painting at once.
    if (WindowRecord* record = FindRecord(m_hWnd); record != nullptr && record->widget)
        record->widget->update();
}

void CWnd::Invalidate(BOOL)
{
    UpdateWindow();
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL)
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget)
        return;
    // Within the window's WM_PAINT the paint in progress grows instead.
    if (PendingPaint* paint = CurrentPaint(m_hWnd))
    {
        // Coordinates are relative to the client widget, and a null rectangle means the whole
        // client area.
        paint->invalidated |= lpRect != nullptr ? ToQRect(*lpRect) : ClientWidgetOf(*record)->rect();
        return;
    }
    if (lpRect != nullptr)
        ClientWidgetOf(*record)->update(ToQRect(*lpRect));
    else
        ClientWidgetOf(*record)->update();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void*, UINT)
{
    InvalidateRect(lpRectUpdate);
    return TRUE;
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget)
        return;
    // The flag is stored in the record and also turns Qt updates off or on for the widget.
    record->redraw = bRedraw != FALSE;
    record->widget->setUpdatesEnabled(bRedraw != FALSE);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget)
        return;
    QWidget* widget = record->widget.data();
    QRect area;
    WindowRecord* owner = RecordOf(pAlternateOwner);
    // The centring area comes from the alternate owner if given, otherwise from the parent for a
    // child window or the owner for a top-level one, and is used only if that widget is visible.
    // Otherwise the primary screen is used.
    if (owner == nullptr)
        owner = FindRecord(record->IsChildWindow() ? record->parent : record->owner);
    if (owner != nullptr && owner->widget && owner->widget->isVisible())
    {
        QWidget* ownerWidget = owner->widget.data();
        area = QRect(ownerWidget->mapToGlobal(QPoint(0, 0)), ownerWidget->size());
    }
    else
        area = ScreenGeometry();
    QSize size = widget->isWindow() ? widget->frameGeometry().size() : widget->size();
    // For an area at 0,0 of 800 by 600, QRect::center is (399, 299), so a 200 by 100 window gets
    // its top-left at (299, 249). Child windows are then mapped into their parent's coordinates.
    QPoint topLeft(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2);
    if (widget->isWindow())
        widget->move(topLeft);
    else
        widget->move(widget->parentWidget()->mapFromGlobal(topLeft));
}

void CWnd::BringWindowToTop()
{
    if (WindowRecord* record = FindRecord(m_hWnd); record != nullptr && record->widget)
    {
        record->widget->raise();
        if (record->widget->isWindow())
            ActivateTopLevel(record->widget.data());
    }
}

void CWnd::SetFont(CFont* pFont, BOOL)
{
    WindowRecord* record = FindRecord(m_hWnd);
    // Null or empty fonts are ignored. The CFont pointer is stored so GetFont returns the same
    // object, and the impl applies the converted font.
    if (record == nullptr || pFont == nullptr || pFont->m_hObject == nullptr)
        return;
    record->font = pFont;
    if (record->impl)
        record->impl->SetFont(*record, FontOf(pFont->m_hObject));
}

CFont* CWnd::GetFont() const
{
    WindowRecord* record = FindRecord(m_hWnd);
    return record != nullptr ? record->font : nullptr;
}

// ---------------------------------------------------------------------------
// Geometry

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    // The desktop object reports the primary screen geometry.
    if (m_hWnd == kDesktopHandle)
    {
        *lpRect = FromQRect(ScreenGeometry());
        return;
    }
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget)
    {
        *lpRect = CRect();
        return;
    }
    QWidget* widget = record->widget.data();
    // Screen coordinates: a top-level window reports its frame, decorations included, and a child
    // reports its widget mapped to global coordinates. An unknown window gets an empty rectangle.
    if (widget->isWindow())
        *lpRect = FromQRect(widget->frameGeometry());
    else
        *lpRect = FromQRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    if (m_hWnd == kDesktopHandle)
    {
        QRect screen = ScreenGeometry();
        *lpRect = CRect(0, 0, screen.width(), screen.height());
        return;
    }
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget)
    {
        *lpRect = CRect();
        return;
    }
    // Always based at 0,0 and sized from the client widget, which the record's ClientWidgetOf
    // picks.
    QSize size = ClientWidgetOf(*record)->size();
    *lpRect = CRect(0, 0, size.width(), size.height());
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget || lpPoint == nullptr)
        return;
    QPoint point = ClientWidgetOf(*record)->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = point.x();
    lpPoint->y = point.y();
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    // Treats the left/top and right/bottom pairs as two POINTs, relying on RECT laying them out as
    // consecutive x,y pairs.
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->left));
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget || lpPoint == nullptr)
        return;
    QPoint point = ClientWidgetOf(*record)->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = point.x();
    lpPoint->y = point.y();
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->left));
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    MapWindowPoints(pwndTo, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    for (UINT i = 0; i < nCount; ++i)
    {
        // Points go through screen coordinates. A null target leaves them in screen coordinates.
        ClientToScreen(&lpPoint[i]);
        if (pwndTo != nullptr)
            pwndTo->ScreenToClient(&lpPoint[i]);
    }
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget)
        return;
    QWidget* widget = record->widget.data();
    // A top-level window is moved and resized separately. A child gets one setGeometry call whose
    // rectangle the impl may adjust. Negative sizes become 0, and the repaint flag is ignored.
    if (widget->isWindow())
    {
        widget->move(x, y);
        widget->resize(std::max(0, nWidth), std::max(0, nHeight));
    }
    else
        widget->setGeometry(record->impl
                                ? record->impl->AdjustGeometry(
                                      *record, QRect(x, y, std::max(0, nWidth), std::max(0, nHeight)))
                                : QRect(x, y, std::max(0, nWidth), std::max(0, nHeight)));
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    if (lpRect != nullptr)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                   bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    WindowRecord* record = FindRecord(m_hWnd);
    if (record == nullptr || !record->widget)
        return FALSE;
    QWidget* widget = record->widget.data();
    if (!(nFlags & SWP_NOZORDER) && pWndInsertAfter != nullptr)
    {
        HWND after = pWndInsertAfter->m_hWnd;
        // Topmost changes apply only to top-level windows. Changing Qt window flags hides a
        // visible widget, so it is shown again. WS_EX_TOPMOST is set to the requested state even
        // when the flag did not change.
        if (widget->isWindow() && (after == HWND_TOPMOST || after == HWND_NOTOPMOST))
        {
            bool topmost = after == HWND_TOPMOST;
            bool isTopmost = (widget->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
            if (topmost != isTopmost)
            {
                bool visible = widget->isVisible();
                widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
                if (visible)
                    widget->show();
            }
            record->exStyle =
                topmost ? (record->exStyle | WS_EX_TOPMOST) : (record->exStyle & ~WS_EX_TOPMOST);
        }
        else if (after == HWND_TOP)
            widget->raise();
        else if (after == HWND_BOTTOM)
            widget->lower();
        else if (WindowRecord* other = FindRecord(after);
                 other != nullptr && other->widget && !widget->isWindow())
            widget->stackUnder(other->widget.data());
    }
    // With both move and size allowed, MoveWindow applies its clamping and impl adjustment. A move
    // or resize alone goes straight to the widget.
    if (!(nFlags & SWP_NOMOVE) && !(nFlags & SWP_NOSIZE))
        MoveWindow(x, y, cx, cy);
    else if (!(nFlags & SWP_NOMOVE))
        widget->move(x, y);
    else if (!(nFlags & SWP_NOSIZE))
        widget->resize(std::max(0, cx), std::max(0, cy));
    // SWP_SHOWWINDOW takes precedence over SWP_HIDEWINDOW when both are given.
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow((nFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Data exchange

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    if (m_hWnd == nullptr)
        return FALSE; // no controls to exchange with
    CDataExchange dx(this, bSaveAndValidate);
    // The previous lockout is saved and restored, so nested UpdateData calls on different windows
    // leave the outer lockout in place.
    HWND previousLockout = LockoutWindow();
    SetLockoutWindow(m_hWnd);
    BOOL ok = FALSE;
    try
    {
        DoDataExchange(&dx);
        ok = TRUE;
    }
    catch (CException* e)
    {
        // A failed check has shown its message already.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError(MB_ICONEXCLAMATION);
        // Every caught exception is deleted here and the call returns FALSE; user exceptions are
        // not reported again.
        e->Delete();
    }
    SetLockoutWindow(previousLockout);
    return ok;
}

// The base class exchanges nothing, so UpdateData on a plain window succeeds with no effect.
void CWnd::DoDataExchange(CDataExchange*) {}

// ---------------------------------------------------------------------------
// Others

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    // Each request is recorded and counted before the optional handler is called, whether or not a
    // handler is installed.
    AFX_HELP_REQUEST request{dwData, nCmd, m_hWnd};
    g_lastHelpRequest = request;
    ++g_helpRequestCount;
    if (g_helpHandler != nullptr)
        g_helpHandler(request);
}

QWidget* CWnd::GetWidget() const
{
    WindowRecord* record = FindRecord(m_hWnd);
    return record != nullptr ? record->widget.data() : nullptr;
}

// ---------------------------------------------------------------------------
// Default handlers

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // Each handler from here to OnActivate ignores its arguments and passes the message currently
    // being dispatched to Default; the three that return a value return its result cast to their
    // type.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnNcDestroy()
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
BOOL CWnd::OnHelpInfo(HELPINFO*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnDropFiles(HDROP)
{
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

void CWnd::OnHelp()
{
    // The first window from the focus upwards that knows its help answers.
    for (HWND hWnd = ::GetFocus(); hWnd != nullptr; hWnd = ::GetParent(hWnd))
        if (::SendMessage(hWnd, WM_COMMANDHELP, 0, 0))
            return;
    // This window is asked next, and HELP_CONTENTS through WinHelp is the last resort.
    if (SendMessage(WM_COMMANDHELP, 0, 0))
        return;
    WinHelp(0, HELP_CONTENTS);
}

std::vector<CWnd*>& ui_detail::ModalStack()
{
    // Never deleted, like the modal loop map, and holds the running modal windows with the
    // innermost last.
    static auto* stack = new std::vector<CWnd*>;
    return *stack;
}

CWnd* AfxGetMainWnd()
{
    return g_pMainWnd;
}

void AfxSetMainWnd(CWnd* pMainWnd)
{
    g_pMainWnd = pMainWnd;
}

AFX_HELP_HANDLER AfxSetHelpHandler(AFX_HELP_HANDLER pfnHandler)
{
    // The previous handler is returned so the caller can restore it later.
    AFX_HELP_HANDLER previous = g_helpHandler;
    g_helpHandler = pfnHandler;
    return previous;
}

AFX_HELP_REQUEST AfxGetLastHelpRequest()
{
    return g_lastHelpRequest;
}

int AfxGetHelpRequestCount()
{
    return g_helpRequestCount;
}
