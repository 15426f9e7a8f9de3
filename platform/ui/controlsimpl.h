// Inside platform/ui: the behaviours of the standard and common controls.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/uiinternal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>

class QAbstractButton;

namespace ui_detail
{
// Case-insensitive search of a list of items, Windows style: after
// nStartAfter, wrapping round; prefix or whole text.
int FindItem(int count, const std::function<CString(int)>& textAt, int nStartAfter, LPCTSTR text, bool exact);
// Where a sorted list inserts a text (after equal texts).
int SortedPosition(int count, const std::function<CString(int)>& textAt, LPCTSTR text);
// The text of a label without its mnemonic marks.
QString StripMnemonic(const QString& text);
// Horizontal dialog units to pixels for a control (its dialog's units).
int DialogUnitsToPixelsX(const WindowRecord& control, int units);

class StaticImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override;
    CString GetText(const WindowRecord& record) const override;
    void SetText(WindowRecord& record, const CString& text) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    UINT DialogCode(const WindowRecord& record) const override;
    void SetBuddy(WindowRecord& record, QWidget* buddy);
    void SetBitmap(WindowRecord& record, HBITMAP hBitmap);

    CString text;
    HBITMAP bitmap = nullptr;
    bool hasBuddy = false;

private:
    void Apply(WindowRecord& record);
};

// The widget of an owner-drawn button: a push button whose painting is a
// drawing request (WM_DRAWITEM) to its parent (ownerdraw.cpp).
QWidget* CreateOwnerDrawButton(WindowRecord& record, QWidget* parent);

class ButtonImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override;
    CString GetText(const WindowRecord& record) const override;
    void SetText(WindowRecord& record, const CString& text) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    UINT DialogCode(const WindowRecord& record) const override;
    void StyleChanged(WindowRecord& record, DWORD oldStyle) override;

    UINT Type(const WindowRecord& record) const { return record.style & BS_TYPEMASK; }
    bool IsCheckBox(const WindowRecord& record) const;
    bool IsRadio(const WindowRecord& record) const;
    void SetCheckState(WindowRecord& record, int state);
    // A click of the user (or BM_CLICK): state changes of automatic buttons,
    // then BN_CLICKED.
    void OnClicked(WindowRecord& record);

    int checkState = BST_UNCHECKED;
    bool highlighted = false;
    HBITMAP bitmap = nullptr;

private:
    void UncheckGroupSiblings(WindowRecord& record);
};

class EditImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override;
    CString GetText(const WindowRecord& record) const override;
    void SetText(WindowRecord& record, const CString& text) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    UINT DialogCode(const WindowRecord& record) const override;
    void StyleChanged(WindowRecord& record, DWORD oldStyle) override;

    bool Adopt(WindowRecord& record, QWidget* widget) override;
    // Text typed by the user replacing the whole content.
    void UserReplaceText(WindowRecord& record, const CString& text);

    QLineEdit* line = nullptr;
    QPlainTextEdit* multi = nullptr;
    UINT limit = 30000;
    char passwordChar = 0;

private:
    // Positions in Windows characters ("\r\n" counts two) and in Qt's.
    int ToWindowsPosition(int position) const;
    int FromWindowsPosition(int position) const;
    void GetSelection(int& start, int& end) const;
    void SetSelection(int start, int end);
    int LineCount() const;
    int LineIndex(int line) const;
    int LineFromChar(int index) const;
    CString LineText(int line) const;
};

class ListBoxImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    UINT DialogCode(const WindowRecord& record) const override;

    int Count() const { return list->count(); }
    CString TextAt(int index) const;
    bool MultipleSelection(const WindowRecord& record) const;
    // Tab stop after an offset in pixels.
    int NextTabStop(int offset) const;
    // A selection by the user (LBN_SELCHANGE follows).
    void UserSelect(WindowRecord& record, int index);

    QListWidget* list = nullptr;
    int horizontalExtent = 0;
    int itemHeight = 0;
    std::vector<int> tabStops; // pixels; empty: every 32 dialog units
    int defaultTabStop = 48;

private:
    int Insert(WindowRecord& record, int index, LPCTSTR text);
};

class ComboBoxImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override;
    CString GetText(const WindowRecord& record) const override;
    void SetText(WindowRecord& record, const CString& text) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    UINT DialogCode(const WindowRecord& record) const override;
    QRect AdjustGeometry(const WindowRecord& record, const QRect& requested) const override;

    int Count() const { return combo->count(); }
    CString TextAt(int index) const;
    bool IsDropList(const WindowRecord& record) const { return (record.style & 0x3) == CBS_DROPDOWNLIST; }
    void UserSelect(WindowRecord& record, int index);
    void UserEditText(WindowRecord& record, const CString& text);

    QComboBox* combo = nullptr;
    UINT limit = 30000;
    int horizontalExtent = 0;

private:
    int Insert(WindowRecord& record, int index, LPCTSTR text);
};

class ScrollBarImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    QScrollBar* bar = nullptr;
};

class TrackbarImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    // The user moves the thumb to a position (scroll messages follow).
    void UserMove(WindowRecord& record, int position);

    QSlider* slider = nullptr;
    int pendingCode = TB_THUMBTRACK;
};

class UpDownImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    // An arrow pressed: +1 up (right), -1 down (left).
    void Step(WindowRecord& record, int direction);
    void SetBuddy(WindowRecord& record, HWND buddy);
    void UpdateBuddy(WindowRecord& record);
    int ReadPosition(const WindowRecord& record, bool& error) const;

    HWND buddy = nullptr;
    int lower = 100; // the control's default range runs from 100 down to 0
    int upper = 0;
    int position = 0;
    int base = 10;
    std::vector<UDACCEL> accelerations;
};

class ProgressImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    QProgressBar* bar = nullptr;
    int lower = 0;
    int upper = 100;
    int position = 0;
    int step = 10;
    void Apply();
};

class TabImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    std::unique_ptr<CWnd> MakeWrapper() const override;
    QWidget* FocusWidget(const WindowRecord& record) const override;
    // Asks the parent (TCN_SELCHANGING); TRUE when it refuses.
    bool AskChanging(WindowRecord& record);
    // The user selects a tab: TCN_SELCHANGING, the change, TCN_SELCHANGE.
    bool UserSelect(WindowRecord& record, int index);
    QRect DisplayArea(const QRect& window) const;

    QTabBar* tabs = nullptr;
    std::vector<LPARAM> itemData;
    std::vector<int> itemImages;
    CImageList* imageList = nullptr;
    HWND hWnd = nullptr;
};
} // namespace ui_detail
