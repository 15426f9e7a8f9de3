// Inside platform/ui: the window classes of frames, the MDI client and MDI
// children, control bars and drawn views, and the menu bar of a frame.
#pragma once

#include "platform/ui/uiinternal.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

#include <map>

class QMenu;

namespace ui_detail
{
// Window class names of the framework.
inline constexpr const char* kFrameClass = "AfxFrameOrView";
inline constexpr const char* kViewClass = "AfxView";
inline constexpr const char* kMDIClientClass = "MDICLIENT";
inline constexpr const char* kMDIChildClass = "AfxMDIChild";
inline constexpr const char* kControlBarClass = "AfxControlBar";

// A frame's window: a plain widget with the menu bar across its top.
class FrameImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    // Shows the menu (NULL: none) in the menu bar; popups are filled from
    // the menu when they open, after WM_INITMENUPOPUP to the frame.
    void SetMenu(WindowRecord& record, HMENU hMenu);
    // The height the menu bar takes (0 without a menu).
    int MenuBarHeight() const;

    QPointer<QMenuBar> menuBar;
    HMENU menu = nullptr;
};

FrameImpl* FrameImplOf(HWND hWnd);

// Fills a Qt menu from a menu of the menu model; commands go to hWndOwner
// as WM_COMMAND, hovering shows their prompt in its status bar.
void FillMenuFromModel(QMenu* qmenu, HMENU hMenu, HWND hWndOwner);

// The MDI client: the area that holds the child frames.
class MDIClientImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;

    QMdiArea* Area() const;
    // The child frame of a subwindow, and the subwindow of a child.
    HWND ChildOf(QMdiSubWindow* subWindow) const;
    QMdiSubWindow* SubWindowOf(HWND hWndChild) const;
    // Makes hWndRequested (or, when it cannot be, the current subwindow, the
    // previous child or the newest) the active child, with WM_MDIACTIVATE to
    // both children and the main frame's menu and title updated.
    void SyncActiveChild(WindowRecord& record, HWND hWndRequested = nullptr);
    // Children in creation order.
    std::vector<HWND> Children() const;

    HWND activeChild = nullptr;
    std::vector<std::pair<QPointer<QMdiSubWindow>, HWND>> subWindows;

private:
    QPointer<QMdiArea> m_area;
};

MDIClientImpl* MDIClientImplOf(HWND hWnd);

// An MDI child frame: its widget is the content of a subwindow of the MDI
// client's area.
class MDIChildImpl : public FrameImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    QRect AdjustGeometry(const WindowRecord& record, const QRect& requested) const override;

    QPointer<QMdiSubWindow> subWindow;
};

MDIChildImpl* MDIChildImplOf(HWND hWnd);
} // namespace ui_detail
