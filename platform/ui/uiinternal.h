// Inside platform/ui: the record kept for every window handle, the control
// behaviours behind the window classes, and the Qt conversions. Not part of
// the library's interface.
#pragma once

#include "platform/ui/wnd.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractScrollArea;

class CWnd;
struct DialogResource;

namespace ui_detail
{
struct WindowRecord;

// The behaviour of one window class: creates the widget, keeps the control's
// data, turns the widget's signals into notifications and gives the class's
// default processing of messages.
class ControlImpl
{
public:
    virtual ~ControlImpl();
    virtual QWidget* CreateWidget(WindowRecord& record, QWidget* parent) = 0;
    // After the handle exists: connect the widget's signals.
    virtual void Connect(WindowRecord& record);
    // The class's processing of a message no handler took.
    virtual LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam);
    virtual CString GetText(const WindowRecord& record) const;
    virtual void SetText(WindowRecord& record, const CString& text);
    // A wrapper object of the class's CWnd type (CEdit for edits...).
    virtual std::unique_ptr<CWnd> MakeWrapper() const;
    // Dialog code (WM_GETDLGCODE) of the control.
    virtual UINT DialogCode(const WindowRecord& record) const;
    // The widget that takes the focus (an inner edit of a combo box...).
    virtual QWidget* FocusWidget(const WindowRecord& record) const;
    // Style bits changed by ModifyStyle.
    virtual void StyleChanged(WindowRecord& record, DWORD oldStyle);
    virtual void SetFont(WindowRecord& record, const QFont& font);
    // The geometry the widget takes for a requested one (a combo box keeps
    // its own height; the template's height includes its list).
    virtual QRect AdjustGeometry(const WindowRecord& record, const QRect& requested) const;
    // Takes over a widget made elsewhere (a label editor); false when the
    // class cannot.
    virtual bool Adopt(WindowRecord& record, QWidget* widget);
};

enum class WindowKind
{
    Window,
    Dialog,
    Static,
    Button,
    Edit,
    ListBox,
    ComboBox,
    ScrollBar,
    ListView,
    TreeView,
    Tab,
    UpDown,
    Trackbar,
    Progress,
    RichEdit,
};

struct WindowRecord
{
    HWND hWnd = nullptr;
    WindowKind kind = WindowKind::Window;
    std::string className;
    QPointer<QWidget> widget;
    HWND parent = nullptr; // child windows
    HWND owner = nullptr;  // popup windows
    std::vector<HWND> children;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    CWnd* permanent = nullptr;
    std::unique_ptr<CWnd> wrapper;
    std::unique_ptr<ControlImpl> impl;
    CFont* font = nullptr;
    int quiet = 0;            // changes made by the program: no user notifications
    bool destroying = false;  // DestroyWindow has begun
    bool destroySent = false; // WM_DESTROY already delivered
    bool redraw = true;

    template <class T> T* Impl() const { return dynamic_cast<T*>(impl.get()); }
    bool IsChildWindow() const { return (style & WS_CHILD) != 0; }
};

// Keeps record->quiet raised for a scope (programmatic changes).
class QuietScope
{
public:
    explicit QuietScope(WindowRecord* record) : m_record(record)
    {
        if (m_record)
            ++m_record->quiet;
    }
    ~QuietScope()
    {
        if (m_record)
            --m_record->quiet;
    }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    WindowRecord* m_record;
};

// ---- Records
WindowRecord* FindRecord(HWND hWnd);
// The behaviour of type Impl behind a handle (NULL when there is none or it
// is of another type); record, when given, receives the window's record.
template <class Impl> Impl* ImplOf(HWND hWnd, WindowRecord** record = nullptr)
{
    WindowRecord* found = FindRecord(hWnd);
    if (record != nullptr)
        *record = found;
    return found != nullptr ? found->Impl<Impl>() : nullptr;
}
// The record of a widget or of the nearest ancestor that has one.
WindowRecord* FindRecordOfWidget(const QObject* object);
// Maps an inner widget (viewport, inner edit) to its control's handle.
void MapInnerWidget(WindowRecord& record, QWidget* inner);
std::vector<HWND> DescendantsPostOrder(HWND hWnd);

// ---- Creation
struct CreateParams
{
    DWORD exStyle = 0;
    std::string className;
    CString windowName;
    DWORD style = 0;
    QRect rect; // pixels in the parent's client area (or the screen)
    bool useDefaultPosition = false;
    HWND parent = nullptr; // parent for WS_CHILD, else owner
    UINT id = 0;
    LPVOID param = nullptr;
    const DialogResource* dialog = nullptr; // dialogs: the template
    QFont font;
    bool hasFont = false;
};
// Creates the window; pWnd (may be NULL) becomes its permanent object before
// WM_CREATE. Returns the handle or NULL.
HWND CreateWindowRecord(const CreateParams& params, CWnd* pWnd);
// Destroys a window and its descendants (WM_DESTROY parents first,
// WM_NCDESTROY children first).
BOOL DestroyWindowTree(HWND hWnd);
std::unique_ptr<ControlImpl> MakeControlImpl(const std::string& className, WindowKind& kind);
void RegisterControlClass(const char* className, WindowKind kind,
                          std::function<std::unique_ptr<ControlImpl>()> make);
// A control's widget takes the focus by tab (WS_TABSTOP), else by click.
void SetFocusPolicy(QWidget* widget, DWORD style);
// A scrolling control's scroll bars as WS_VSCROLL and WS_HSCROLL ask for them.
void SetScrollBarPolicies(QAbstractScrollArea* area, DWORD style);

// ---- Messages
LRESULT CallWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sends WM_COMMAND with nCode from the control to its parent.
void NotifyParent(WindowRecord& record, UINT nCode);
// Sends WM_NOTIFY (header filled in) to the parent; returns its result.
LRESULT NotifyParent(WindowRecord& record, NMHDR& header, UINT nCode);
// The notification of a common control for a mouse button message:
// NM_CLICK (WM_LBUTTONUP), NM_DBLCLK (WM_LBUTTONDBLCLK) or NM_RCLICK.
UINT ClickNotification(UINT message);
// Tells the parent of a common control that it gained (WM_SETFOCUS) or lost
// the focus: NM_SETFOCUS or NM_KILLFOCUS. Returns 0, the message's result.
LRESULT NotifyFocusChange(WindowRecord& record, UINT message);
// Sends a scroll message (WM_HSCROLL/WM_VSCROLL) from a control to its parent.
void ScrollParent(WindowRecord& record, UINT message, UINT nCode, int nPos);
// Thread-wide lock-out of notifications during UpdateData.
HWND LockoutWindow();
void SetLockoutWindow(HWND hWnd);

// While a key or mouse message from Qt is dispatched: whether the default
// processing was reached (then the widget handles the event itself).
bool MarkDefaultReached(WindowRecord& record, UINT message);
// The widget's own handling of a key message sent by the program.
void SynthesizeKey(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Keyboard state and mouse capture
SHORT KeyStateOf(int nVirtKey);
// Tests: the modifier keys that GetKeyState reports (active FALSE: the real ones).
void SetKeyboardStateForTest(bool active, Qt::KeyboardModifiers modifiers);
HWND CaptureWindow();
void SetCaptureWindow(HWND hWnd);
QWidget* ClientWidgetOf(const WindowRecord& record);

// ---- Focus and activation
void ActivateTopLevel(QWidget* widget);
QWidget* FocusTarget(const WindowRecord& record);

// ---- Drawing objects
QFont ToQFont(const struct LOGFONT& logFont);
// The font of a dialog template ("MS Sans Serif" 8 becomes the desktop's
// interface font at 8 points).
QFont DialogFont(const char* faceName, int pointSize);
QFont FontOf(HFONT hFont);
QPixmap PixmapOf(HBITMAP hBitmap);
HBITMAP NewBitmapHandle(const QPixmap& pixmap);
void DeleteBitmapHandle(HBITMAP hBitmap);
QPixmap PixmapFromResource(LPCTSTR lpszName);
// An image of an image list as an icon (null for none).
QIcon ImageListIcon(const class CImageList* pImageList, int nImage);
QPixmap ImageListPixmap(const class CImageList* pImageList, int nImage);
// A new image list holding one image (drag images of items).
class CImageList* NewDragImageList(const QPixmap& pixmap);

// ---- Conversions
QString ToQt(const char* ansi);
QString ToQt(const CString& ansi);
CString FromQt(const QString& text);
QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);
// Windows line ends ("\r\n") in and out of multi-line widgets.
// Ctrl+C, Ctrl+X and Ctrl+V typed into an edit (or a combo box's edit part)
// become WM_COPY, WM_CUT and WM_PASTE sent to the window, so that a subclass
// sees every paste; true when ch was one of them.
bool SendClipboardMessageForKey(WindowRecord& record, BYTE ch);
// Gives a window created with a class name of AfxRegisterWndClass its
// cursor and background.
void ApplyWindowClass(WindowRecord& record);
// The standard cursor set on the widget, or NULL.
HCURSOR CursorOfWidget(const QWidget* widget);
// A paint of a window in progress, announced as WM_PAINT before the widget
// paints: what it covers, whether the window procedure let the standard
// painting run (Default), and what it invalidated meanwhile.
struct PendingPaint
{
    HWND hWnd = nullptr;
    QRect rect;
    bool defaultReached = false;
    QRegion invalidated;
    PendingPaint* previous = nullptr;
};
PendingPaint* CurrentPaint(HWND hWnd);
// Sends WM_PAINT for the paint event of the window's client widget; false
// when the widget must not paint now (the window procedure did not let it,
// or it asked for more to be painted, which a new paint event covers).
bool AnnouncePaint(HWND hWnd, QWidget* client, const QRect& rect);
QString ToQtMultiline(const CString& ansi);
CString FromQtMultiline(const QString& text);
// Character positions in a multi-line widget's text and in the Windows text,
// where each line end ("\r\n") counts two.
int ToWindowsPosition(const QString& text, int position);
int FromWindowsPosition(const QString& text, int position);
// "&File" mnemonics are shared; literal text escapes '&'.
QString MnemonicText(const CString& text, bool noPrefix);
QRect ToQRect(const RECT& rect);
CRect FromQRect(const QRect& rect);

// The application (created when the first window is).
void EnsureApplication();
// Scripted choices for popup menus and other modal UI of tests.
struct PendingChoice;

// The windows of the running modal loops, innermost last.
std::vector<CWnd*>& ModalStack();
std::vector<struct MenuItemSnapshot> SnapshotMenu(HMENU hMenu);

// The dialog keyboard interface for a dialog window.
BOOL DialogKeyboard(CWnd* pDialog, MSG* pMsg);
} // namespace ui_detail
