// Command targets and message maps.
//
// A class that receives messages derives from CCmdTarget, declares
// DECLARE_MESSAGE_MAP() and lists its handlers between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP in its source file. Each entry binds a message, a command id
// (or id range) and a notification code to a member function; the member is
// named without its class (ON_BN_CLICKED(IDC_ADD, OnAdd)) and may be private.
// A message not found in a class's map is looked up in its base class's map.
#pragma once

#include "platform/afx/afx.h"
#include "platform/ui/uitypes.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
class CScrollBar;
struct AFX_DISPMAP;
using HDROP = HANDLE;

// What a handler thunk receives: the window message, or the command id, code
// and extra data of a routed command; lResult is the message's result.
struct AFX_MSGCALL
{
    // Set by OnCmdMsg to the message taken from nCode's high word, or WM_COMMAND when that word is
    // zero.
    UINT nMessage = 0;
    // wParam and lParam carry a window message's own parameters. OnCmdMsg leaves them at zero, so
    // entries that decode them (ON_MESSAGE, ON_WM_*) get meaningful values only from a caller that
    // fills them.
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // The routed id; range thunks pass it on so one member can tell which id in nID..nLastID
    // fired.
    UINT nID = 0;
    // The notification code left after OnCmdMsg has split off the message word.
    UINT nCode = 0;
    // A CCmdUI* for update requests and an AFX_NOTIFY* for WM_NOTIFY entries. The thunks cast it
    // without checking, so the caller must pass the type the matching entry expects.
    void* pExtra = nullptr;
    // Written by thunks whose member returns a value (ON_MESSAGE, ON_WM_CREATE and the like); it
    // stays 0 otherwise.
    LRESULT lResult = 0;
};

// Calls the handler; returns TRUE when the message was handled.
using AFX_PMSG = BOOL (*)(CCmdTarget* pTarget, AFX_MSGCALL& call);

// One row of a message map, built in place by the ON_ macros. AfxFindMessageEntry matches nMessage
// and nCode exactly and nID within nID..nLastID, so a single-id entry repeats the id and
// window-message entries use 0..0.
struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;                  // window message, WM_COMMAND or WM_NOTIFY (+WM_REFLECT_BASE)
    UINT nCode;                     // control notification code or CN_UPDATE_COMMAND_UI
    UINT nID;                       // first control or command id (0 for window messages)
    UINT nLastID;                   // last id of a range
    const UINT* pRegisteredMessage; // ON_REGISTERED_MESSAGE: the variable holding its number
    AFX_PMSG pfn;                   // NULL ends the map
};

// A class's own table plus the link to its base class's table. OnCmdMsg follows pfnGetBaseMap
// until it is null.
struct AFX_MSGMAP
{
    // Returns the base class's map. END_MESSAGE_MAP fills it with TheBaseClass::GetThisMessageMap,
    // and CCmdTarget's own map leaves it null.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // Points at the first entry of an array that ends with a null-pfn entry.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Extra data of a routed WM_NOTIFY.
struct AFX_NOTIFY
{
    // The member writes the notification's result through this pointer.
    LRESULT* pResult;
    // The notification header, handed to the member unchanged.
    NMHDR* pNMHDR;
};

// Filled instead of calling the handler when a caller only asks who would
// handle a command.
struct AFX_CMDHANDLERINFO
{
    // Set to the object on which OnCmdMsg was called.
    CCmdTarget* pTarget;
    // The entry's thunk, not a member-function pointer; calling it with pTarget and a filled
    // AFX_MSGCALL runs the member.
    AFX_PMSG pmf;
};

// Root of the message-map chain. Its own map is empty and has no base, so a chain built by
// BEGIN_MESSAGE_MAP from a class derived from it ends here, and OnCmdMsg returns FALSE for
// anything the derived maps lack.
class AFX_EXT_CLASS CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command (nCode CN_COMMAND, CN_UPDATE_COMMAND_UI, or
    // MAKELONG(code, WM_NOTIFY / WM_COMMAND + WM_REFLECT_BASE ...)) through
    // this object's message map. TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The hourglass while a long operation runs.
    void BeginWaitCursor();
    // Pops one wait cursor pushed by BeginWaitCursor. Qt override cursors stack, so two Begin
    // calls need two End calls before the normal cursor shows again.
    void EndWaitCursor();
    // Puts the hourglass back only when no override cursor is active, for instance after something
    // else restored it; it never adds a second one.
    void RestoreWaitCursor();

    // ---- Automation (dispatch maps: platform/ui/oledisp.h)
    void EnableAutomation() {}
    // Called when the last client released an object made for automation;
    // deletes the object.
    virtual void OnFinalRelease();
    // The put (get) accessor of a property that cannot be set (read):
    // throws COleDispatchException "not supported".
    void SetNotSupported();
    void GetNotSupported();
    static const AFX_DISPMAP* GetThisDispatchMap();
    virtual const AFX_DISPMAP* GetDispatchMap() const;

protected:
    // Each class with DECLARE_MESSAGE_MAP hides this static with its own. A derived class's
    // END_MESSAGE_MAP names the base class's version to link the chain.
    static const AFX_MSGMAP* GetThisMessageMap();
    // Virtual so that OnCmdMsg, which runs in CCmdTarget, starts from the most derived class's
    // map.
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Gives CWnd and CCmdUI access to the protected map functions.
    friend class CWnd;
    friend class CCmdUI;
};

// The entry of a map that handles nMessage with nCode for nID, or NULL.
AFX_EXT_API const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMessage,
                                                        UINT nCode, UINT nID);

// Update-command UI: one object per menu item, tool button or control whose
// state a command's update handler sets.
class AFX_EXT_CLASS CCmdUI
{
public:
    CCmdUI();
    virtual ~CCmdUI();

    // For a menu item, sets the enabled state by position. For a control, it first moves the focus
    // away if the control is focused and about to be disabled. Sets m_bEnableChanged in every
    // case.
    virtual void Enable(BOOL bOn = TRUE);
    // For a menu item, any nonzero value checks it, so 2 also shows as checked. A control gets the
    // value through BM_SETCHECK only if its WM_GETDLGCODE answer contains DLGC_BUTTON.
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    // Goes through SetCheck with 1 or 0, so it follows SetCheck's rules for menus and button
    // controls.
    virtual void SetRadio(BOOL bOn = TRUE);
    // A menu item keeps its other state flags but loses bitmap, owner-draw and separator style. A
    // control gets the text as its window text.
    virtual void SetText(LPCTSTR lpszText);
    // Makes the update thunk return FALSE, so OnCmdMsg reports the request as unhandled to its
    // caller.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's handlers; with bDisableIfNoHndler, an item whose command
    // nobody handles is disabled.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // The command id that DoUpdate routes; 0, or a low word of 0xFFFF, makes DoUpdate skip the
    // item.
    UINT m_nID = 0;
    // Position of the item in m_pMenu; every menu call uses it with MF_BYPOSITION.
    UINT m_nIndex = 0;
    // When set, the object stands for a menu item and m_pOther is ignored.
    CMenu* m_pMenu = nullptr;
    // Non-null when the item opens a submenu; Enable, SetCheck and SetText then leave the menu
    // unchanged.
    CMenu* m_pSubMenu = nullptr;
    // The control that is updated when m_pMenu is null.
    CWnd* m_pOther = nullptr;
    UINT m_nIndexMax = 0;
    // Cleared by DoUpdate before routing and set by Enable. TRUE afterwards means an update
    // handler chose the state, so no automatic disabling follows.
    BOOL m_bEnableChanged = FALSE;
    // Reset by the update thunks before the member runs, so a value left over from an earlier item
    // cannot turn a handled request into an unhandled one.
    BOOL m_bContinueRouting = FALSE;
};

// ---------------------------------------------------------------------------
// Declaring and defining message maps

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    virtual const AFX_MSGMAP* GetMessageMap() const;

// Defines GetMessageMap and GetThisMessageMap and opens the static entry array. The ON_ entries
// follow, each ending with its own comma, and END_MESSAGE_MAP closes the array and the function.
// Because the thunks are lambdas inside a member function of theClass, they may call its private
// members. ThisClass serves AFX_THIS, and the static_assert stops compilation if either class is
// incomplete. The array and map are function-local statics, built once on the first call.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                        \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                          \
    {                                                                                                        \
        using ThisClass = theClass;                                                                          \
        using TheBaseClass = baseClass;                                                                      \
        static_assert(sizeof(ThisClass) > 0 && sizeof(TheBaseClass) > 0);                                    \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Appends the null-pfn terminator that AfxFindMessageEntry stops on, then links the map to
// TheBaseClass::GetThisMessageMap. That name is looked up from the base class, so a base without
// its own map falls back to its nearest ancestor's map.
#define END_MESSAGE_MAP()                                                                                    \
    {                                                                                                        \
        0, 0, 0, 0, nullptr, nullptr                                                                         \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

// The target as the class whose map holds the entry.
#define AFX_THIS(t) static_cast<ThisClass*>(t)

// ---------------------------------------------------------------------------
// Commands and control notifications (WM_COMMAND)

#define ON_COMMAND(id, memberFxn)                                                                            \
    {WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL&) -> BOOL                                                                 \
     {                                                                                                       \
         AFX_THIS(t)->memberFxn();                                                                           \
         return TRUE;                                                                                        \
     }},

// Like ON_COMMAND, but the member takes the id and returns a value. A false return becomes FALSE,
// which OnCmdMsg hands to its caller as unhandled without trying base maps.
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    {WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL { return AFX_THIS(t)->memberFxn(c.nID) ? TRUE : FALSE; }},

// Matches any id from id to idLast inclusive, for example 200..209 for ten buttons, and passes the
// id that fired to the member.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    {WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         AFX_THIS(t)->memberFxn(c.nID);                                                                      \
         return TRUE;                                                                                        \
     }},

// Range form of ON_COMMAND_EX: the member gets the id, and its result decides whether the command
// counts as handled.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                           \
    {WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL { return AFX_THIS(t)->memberFxn(c.nID) ? TRUE : FALSE; }},

// Matches CN_UPDATE_COMMAND_UI, which OnCmdMsg keeps unsplit, and expects pExtra to be the CCmdUI
// that DoUpdate passes. The thunk clears m_bContinueRouting, runs the member, and returns FALSE if
// the member called ContinueRouting, so DoUpdate's result tells whether the item was taken.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    {WM_COMMAND,                                                                                             \
     CN_UPDATE_COMMAND_UI,                                                                                   \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         CCmdUI* pCmdUI = static_cast<CCmdUI*>(c.pExtra);                                                    \
         pCmdUI->m_bContinueRouting = FALSE;                                                                 \
         AFX_THIS(t)->memberFxn(pCmdUI);                                                                     \
         return pCmdUI->m_bContinueRouting ? FALSE : TRUE;                                                   \
     }},

// Range form; the thunk passes only the CCmdUI, whose m_nID holds the id that DoUpdate routed.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND,                                                                                             \
     CN_UPDATE_COMMAND_UI,                                                                                   \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         CCmdUI* pCmdUI = static_cast<CCmdUI*>(c.pExtra);                                                    \
         pCmdUI->m_bContinueRouting = FALSE;                                                                 \
         AFX_THIS(t)->memberFxn(pCmdUI);                                                                     \
         return pCmdUI->m_bContinueRouting ? FALSE : TRUE;                                                   \
     }},

// Matches one id with a control notification code. The code is cut to a WORD because OnCmdMsg
// compares against the low word of its nCode.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    {WM_COMMAND,                                                                                             \
     static_cast<WORD>(wNotifyCode),                                                                         \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL&) -> BOOL                                                                 \
     {                                                                                                       \
         AFX_THIS(t)->memberFxn();                                                                           \
         return TRUE;                                                                                        \
     }},

// Range form of ON_CONTROL; the member gets the id that fired.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                 \
    {WM_COMMAND,                                                                                             \
     static_cast<WORD>(wNotifyCode),                                                                         \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         AFX_THIS(t)->memberFxn(c.nID);                                                                      \
         return TRUE;                                                                                        \
     }},

// Shorthands for ON_CONTROL with a fixed notification code. Each binds a single id to a member
// that takes no arguments and always counts as handled.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// A control's own notification, handled by the control's class.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                           \
    {WM_COMMAND + WM_REFLECT_BASE,                                                                           \
     static_cast<WORD>(wNotifyCode),                                                                         \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL&) -> BOOL                                                                 \
     {                                                                                                       \
         AFX_THIS(t)->memberFxn();                                                                           \
         return TRUE;                                                                                        \
     }},

// Reflected form whose member returns a value; false yields FALSE. Reflected entries use ids 0..0,
// so they match only a lookup with nID 0 whose nCode carries WM_COMMAND + WM_REFLECT_BASE in its
// high word.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                                        \
    {WM_COMMAND + WM_REFLECT_BASE,                                                                           \
     static_cast<WORD>(wNotifyCode),                                                                         \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL&) -> BOOL { return AFX_THIS(t)->memberFxn() ? TRUE : FALSE; }},

// ---------------------------------------------------------------------------
// Notifications (WM_NOTIFY)

#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    {WM_NOTIFY,                                                                                              \
     static_cast<WORD>(static_cast<int>(wNotifyCode)),                                                       \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);                                           \
         AFX_THIS(t)->memberFxn(pNotify->pNMHDR, pNotify->pResult);                                          \
         return TRUE;                                                                                        \
     }},

// The member gets the id, header and result pointer, and returns whether it handled the
// notification. The code passes through int and then WORD so a negative code still matches: -2
// becomes 0xFFFE, the same low word OnCmdMsg takes from MAKELONG(-2, WM_NOTIFY).
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                             \
    {WM_NOTIFY,                                                                                              \
     static_cast<WORD>(static_cast<int>(wNotifyCode)),                                                       \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);                                           \
         return AFX_THIS(t)->memberFxn(c.nID, pNotify->pNMHDR, pNotify->pResult) ? TRUE : FALSE;             \
     }},

// A range of ids for one notification code; the member gets the id first, and the entry always
// counts as handled.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    {WM_NOTIFY,                                                                                              \
     static_cast<WORD>(static_cast<int>(wNotifyCode)),                                                       \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);                                           \
         AFX_THIS(t)->memberFxn(c.nID, pNotify->pNMHDR, pNotify->pResult);                                   \
         return TRUE;                                                                                        \
     }},

// A notification handled by the sending control's own class. It uses ids 0..0 and the message
// WM_NOTIFY + WM_REFLECT_BASE, which must arrive in nCode's high word.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    {WM_NOTIFY + WM_REFLECT_BASE,                                                                            \
     static_cast<WORD>(static_cast<int>(wNotifyCode)),                                                       \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);                                           \
         AFX_THIS(t)->memberFxn(pNotify->pNMHDR, pNotify->pResult);                                          \
         return TRUE;                                                                                        \
     }},

// Reflected notification whose member's result decides whether it counts as handled.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                         \
    {WM_NOTIFY + WM_REFLECT_BASE,                                                                            \
     static_cast<WORD>(static_cast<int>(wNotifyCode)),                                                       \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);                                           \
         return AFX_THIS(t)->memberFxn(pNotify->pNMHDR, pNotify->pResult) ? TRUE : FALSE;                    \
     }},

// ---------------------------------------------------------------------------
// Window messages

// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                                                       \
    {static_cast<UINT>(message),                                                                             \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         c.lResult = AFX_THIS(t)->memberFxn(c.wParam, c.lParam);                                             \
         return TRUE;                                                                                        \
     }},

// nMessageVariable holds the number RegisterWindowMessage gave.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                   \
    {0xC000,                                                                                                 \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     &(nMessageVariable),                                                                                    \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         c.lResult = AFX_THIS(t)->memberFxn(c.wParam, c.lParam);                                             \
         return TRUE;                                                                                        \
     }},

// Builds the entry shared by the ON_WM_ macros: code and ids of 0, and a thunk that runs body and
// reports the message as handled. The (void)c keeps bodies that ignore c free of an
// unused-parameter warning, and lResult stays 0 unless body assigns it.
#define AFX_WM_ENTRY(message, body)                                                                          \
    {message,                                                                                                \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CCmdTarget* t, AFX_MSGCALL& c) -> BOOL                                                               \
     {                                                                                                       \
         (void)c;                                                                                            \
         body;                                                                                               \
         return TRUE;                                                                                        \
     }},

// lParam carries the CREATESTRUCT pointer, and OnCreate's return becomes lResult.
#define ON_WM_CREATE()                                                                                       \
    AFX_WM_ENTRY(WM_CREATE, c.lResult = AFX_THIS(t)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam)))
// These members take no arguments; a match always counts as handled.
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, AFX_THIS(t)->OnDestroy())
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, AFX_THIS(t)->OnNcDestroy())
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, AFX_THIS(t)->OnClose())
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, AFX_THIS(t)->OnPaint())
// Passes the size type from wParam and the signed low and high words of lParam; for example,
// lParam 0x00C80140 gives 320 and 200.
#define ON_WM_SIZE()                                                                                         \
    AFX_WM_ENTRY(WM_SIZE, AFX_THIS(t)->OnSize(static_cast<UINT>(c.wParam), GET_X_LPARAM(c.lParam),           \
                                              GET_Y_LPARAM(c.lParam)))
// The position comes from lParam's words, sign-extended, so a low word of 0xFFF6 gives -10.
#define ON_WM_MOVE()                                                                                         \
    AFX_WM_ENTRY(WM_MOVE, AFX_THIS(t)->OnMove(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)))
// The handle in wParam is turned into a CWnd by CWnd::FromHandle; for WM_SETFOCUS it is the window
// that lost the focus, and it may be null.
#define ON_WM_SETFOCUS()                                                                                     \
    AFX_WM_ENTRY(WM_SETFOCUS, AFX_THIS(t)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
// For WM_KILLFOCUS, the handle in wParam is the window that receives the focus.
#define ON_WM_KILLFOCUS()                                                                                    \
    AFX_WM_ENTRY(WM_KILLFOCUS, AFX_THIS(t)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
// wParam is the show flag and lParam the status code, both passed on as they are.
#define ON_WM_SHOWWINDOW()                                                                                   \
    AFX_WM_ENTRY(WM_SHOWWINDOW,                                                                              \
                 AFX_THIS(t)->OnShowWindow(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam)))
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, AFX_THIS(t)->OnEnable(static_cast<BOOL>(c.wParam)))
// The member gets the timer id from wParam.
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, AFX_THIS(t)->OnTimer(static_cast<UINT_PTR>(c.wParam)))
// Passes wParam as the key code, then lParam's low word (repeat count) and high word (flags), in
// the order the key members take them.
#define AFX_WM_KEY_ENTRY(message, memberFxn)                                                                 \
    AFX_WM_ENTRY(message,                                                                                    \
                 AFX_THIS(t)->memberFxn(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_KEYDOWN() AFX_WM_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_WM_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_WM_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_WM_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_WM_KEY_ENTRY(WM_SYSCHAR, OnSysChar)
// Passes wParam's key-state flags and the pointer position that CPoint builds from lParam.
#define AFX_WM_MOUSE_ENTRY(message, memberFxn)                                                               \
    AFX_WM_ENTRY(message, AFX_THIS(t)->memberFxn(static_cast<UINT>(c.wParam), CPoint(c.lParam)))
#define ON_WM_MOUSEMOVE() AFX_WM_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// Key states come from the low word. The high word is cast to short so a backward rotation stays
// negative; for example, 0xFF88 gives -120. The member's return becomes lResult.
#define ON_WM_MOUSEWHEEL()                                                                                   \
    AFX_WM_ENTRY(WM_MOUSEWHEEL, c.lResult = AFX_THIS(t)->OnMouseWheel(LOWORD(c.wParam),                      \
                                                                      static_cast<short>(HIWORD(c.wParam)),  \
                                                                      CPoint(c.lParam)))
// wParam is the window handle turned into a CWnd, and lParam is the position.
#define ON_WM_CONTEXTMENU()                                                                                  \
    AFX_WM_ENTRY(WM_CONTEXTMENU, AFX_THIS(t)->OnContextMenu(                                                 \
                                     CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), CPoint(c.lParam)))
// The low word of wParam is the scroll code and the high word the position as a signed short. The
// handle in lParam becomes the scroll bar passed to the member.
#define AFX_WM_SCROLL_ENTRY(message, memberFxn)                                                              \
    AFX_WM_ENTRY(message, AFX_THIS(t)->memberFxn(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)),     \
                                                 reinterpret_cast<CScrollBar*>(                              \
                                                     CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)))))
#define ON_WM_HSCROLL() AFX_WM_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_WM_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)
// Passes the command from wParam and lParam unchanged.
#define ON_WM_SYSCOMMAND()                                                                                   \
    AFX_WM_ENTRY(WM_SYSCOMMAND, AFX_THIS(t)->OnSysCommand(static_cast<UINT>(c.wParam), c.lParam))
// lParam is the HELPINFO pointer, and OnHelpInfo's return goes into lResult.
#define ON_WM_HELPINFO()                                                                                     \
    AFX_WM_ENTRY(WM_HELP, c.lResult = AFX_THIS(t)->OnHelpInfo(reinterpret_cast<HELPINFO*>(c.lParam)))
// The drop handle is taken from wParam.
#define ON_WM_DROPFILES()                                                                                    \
    AFX_WM_ENTRY(WM_DROPFILES, AFX_THIS(t)->OnDropFiles(reinterpret_cast<HDROP>(c.wParam)))
// The returned code becomes lResult; CCmdUI::SetCheck checks a control's answer for DLGC_BUTTON
// before it sends BM_SETCHECK.
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, c.lResult = AFX_THIS(t)->OnGetDlgCode())
// The handle in lParam is turned into a CWnd by CWnd::FromHandle.
#define ON_WM_CAPTURECHANGED()                                                                               \
    AFX_WM_ENTRY(WM_CAPTURECHANGED,                                                                          \
                 AFX_THIS(t)->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam))))
// The low word of wParam is the activation state, the high word the minimized flag, and lParam the
// other window.
#define ON_WM_ACTIVATE()                                                                                     \
    AFX_WM_ENTRY(WM_ACTIVATE, AFX_THIS(t)->OnActivate(LOWORD(c.wParam),                                      \
                                                      CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)),    \
                                                      static_cast<BOOL>(HIWORD(c.wParam))))
