/*
 * Routes commands and update requests through chained message maps, shows the wait cursor only on
 * the GUI thread, and applies update-command UI state to a menu item or a control. OnCmdMsg walks
 * from the object's own map through each base map via pfnGetBaseMap, using AfxFindMessageEntry to
 * match message, code and id. When handler info is requested, it records the target and thunk
 * instead of calling the handler. CCmdUI::DoUpdate routes twice: first so an update handler can
 * set the item's state, then, if nothing enabled or disabled it, to ask whether any command
 * handler exists.
 */
#include "platform/ui/cmdtarget.h"
#include "platform/ui/menu.h"
#include "platform/ui/wnd.h"
#include "platform/ui/controls.h"

#include <QApplication>
#include <QCursor>
#include <QThread>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The lone null-pfn entry ends every scan, and the null base map ends the chain here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMessage, UINT nCode,
                                            UINT nID)
{
    // The first match in table order wins, and the id range is inclusive: an entry with nID 100
    // and nLastID 105 matches ids 100 through 105.
    for (; lpEntry->pfn != nullptr; ++lpEntry)
    {
        if (lpEntry->nMessage == nMessage && lpEntry->nCode == nCode && nID >= lpEntry->nID &&
            nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The message number travels in the high word (WM_NOTIFY, reflected
    // messages); plain commands have none.
    UINT code = static_cast<UINT>(nCode);
    UINT message = 0;
    // CN_UPDATE_COMMAND_UI is matched whole. Any other code, such as MAKELONG(c, WM_NOTIFY), is
    // split into message WM_NOTIFY and code c, and a zero high word means WM_COMMAND.
    if (code != CN_UPDATE_COMMAND_UI)
    {
        message = HIWORD(code);
        code = LOWORD(code);
    }
    if (message == 0)
        message = WM_COMMAND;

    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
    {
        const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message, code, nID);
        if (entry == nullptr)
            continue;
        // Only reports that a handler exists; the handler is not run.
        if (pHandlerInfo != nullptr)
        {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pmf = entry->pfn;
            return TRUE;
        }
        AFX_MSGCALL call;
        call.nMessage = message;
        call.nID = nID;
        call.nCode = code;
        call.pExtra = pExtra;
        // The thunk's own result is returned as is, so a FALSE after a match never falls through
        // to base maps.
        return entry->pfn(this, call);
    }
    return FALSE;
}

namespace
{
// The cursor belongs to the GUI thread; work on other threads leaves it alone.
bool OnCursorThread()
{
    QCoreApplication* application = QApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}
} // namespace

void CCmdTarget::BeginWaitCursor()
{
    if (OnCursorThread())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void CCmdTarget::EndWaitCursor()
{
    // Pops an override only when one is active, so an End without a matching Begin does nothing.
    if (OnCursorThread() && QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}

void CCmdTarget::RestoreWaitCursor()
{
    // Sets the hourglass only when no override remains, so it never stacks a second one.
    if (OnCursorThread() && QApplication::overrideCursor() == nullptr)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

// ---------------------------------------------------------------------------
// CCmdUI

CCmdUI::CCmdUI() = default;
CCmdUI::~CCmdUI() = default;

void CCmdUI::Enable(BOOL bOn)
{
    // Items that open a submenu are left unchanged; m_nIndex is a position.
    if (m_pMenu != nullptr)
    {
        if (m_pSubMenu == nullptr)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
    else if (m_pOther != nullptr)
    {
        // A control that loses the enabled state hands the focus on.
        if (!bOn && CWnd::GetFocus() == m_pOther)
        {
            // Focus is moved on before EnableWindow, while the control can still hand it over.
            if (CWnd* pParent = m_pOther->GetParent())
                pParent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set even without a menu or control; DoUpdate reads it to see whether a handler decided
    // enablement.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != nullptr)
    {
        if (m_pSubMenu == nullptr)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    else if (m_pOther != nullptr && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu != nullptr)
    {
        if (m_pSubMenu == nullptr)
        {
            UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
            // Drops bitmap, owner-draw and separator style so the item becomes plain text, keeping
            // flags such as checked or grayed.
            state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR);
            m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
        }
    }
    else if (m_pOther != nullptr)
        m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Ids of 0 and ids whose low word is 0xFFFF are never routed.
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE; // separators and popups are not updated
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, NULL);
    if (bDisableIfNoHndler && !m_bEnableChanged)
    {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        // A handler-info query only looks up a command handler without running it, so the item is
        // enabled exactly when one exists.
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}
