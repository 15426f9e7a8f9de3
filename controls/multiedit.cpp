/*
 * Implements a self-drawn edit window split into fields that follow a format string, with
 * separators between them, its own caret, keyboard and mouse handling, whole-edit selection and
 * undo. The field text, caret position and layout live in m_fields, and this file turns window
 * messages into calls on it, then repaints and moves the caret. CMultiEditHolder subclasses an
 * existing dialog control: ConnectTo creates the edit as a child covering it. The holder then
 * passes focus down to the edit and colour requests up to the dialog, and the edit reports EN_
 * notifications under the holder's ID. Fonts are either owned by one edit or shared through a
 * static, counted record, which UseGlobalFont must join before Create.
 */
#include "controls/multiedit.h"

#include "platform/ui/caret.h"
#include "platform/ui/wndclass.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
// Text and caret are drawn kTextTop pixels from the top; the default widths stand in when a
// measured text extent comes back as zero.
const int kCaretWidth = 1;
const int kCaretHeight = 15;
const int kTextTop = 2;
const int kDefaultDigitCellWidth = 7;
const int kDefaultHexCellWidth = 9;
const int kDefaultSeparatorWidth = 3;

// The fonts of every edit that called UseGlobalFont: made by the first one
// created, deleted when the last one goes.
struct SharedFontRecord
{
    // users counts edits that joined the shared fonts and have not released them; ready is set by
    // the first such edit whose SetupFonts builds the fonts, after which later ones only copy the
    // pointers.
    int users = 0;
    BOOL ready = FALSE;
    CFont* separatorFont = nullptr;
    CFont* digitFont = nullptr;
    CFont* hexFont = nullptr;
    int digitCellWidth = 0;
    int hexCellWidth = 0;
};

// A function-local static, so one record is built on first use and every CMultiEdit sees the same
// one.
SharedFontRecord& SharedFonts()
{
    static SharedFontRecord record;
    return record;
}

// A font like the stock one with the given height and normal weight.
CFont* MakeFontFromStock(int nStockFont, int nHeight)
{
    // When the stock font cannot be had, logFont stays zeroed apart from height and weight. The
    // caller owns the returned font; ReleaseFonts deletes it.
    CFont stock;
    LOGFONT logFont{};
    if (stock.CreateStockObject(nStockFont))
        stock.GetLogFont(&logFont);
    logFont.lfHeight = nHeight;
    logFont.lfWeight = FW_NORMAL;
    auto* font = new CFont;
    font->CreateFontIndirect(&logFont);
    return font;
}
} // namespace

// ---------------------------------------------------------------------------
// CMultiEditHolder

IMPLEMENT_DYNAMIC(CMultiEditHolder, CWnd)

BEGIN_MESSAGE_MAP(CMultiEditHolder, CWnd)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_CTLCOLOREDIT, CMultiEditHolder::OnCtlColorEdit)
END_MESSAGE_MAP()

void CMultiEditHolder::OnSetFocus(CWnd*)
{
    // Tabbing or clicking onto the dialog's control therefore lands on the edit, when the edit's
    // window exists.
    if (m_pEdit != NULL && m_pEdit->GetSafeHwnd() != NULL)
        m_pEdit->SetFocus();
}

void CMultiEditHolder::OnKillFocus(CWnd*)
{
    // The focus only passes through to the edit, which notifies the dialog.
}

// OnPaint asks its parent, this holder, for a brush; the request goes on with the holder's own
// handle, so the dialog sees its own control. Without a parent 0 comes back and OnPaint fills with
// the window colour.
LRESULT CMultiEditHolder::OnCtlColorEdit(WPARAM wParam, LPARAM)
{
    CWnd* pParent = GetParent();
    if (pParent == NULL)
        return 0;
    return pParent->SendMessage(WM_CTLCOLOREDIT, wParam, reinterpret_cast<LPARAM>(m_hWnd));
}

// ---------------------------------------------------------------------------
// CMultiEdit

IMPLEMENT_DYNAMIC(CMultiEdit, CWnd)

BEGIN_MESSAGE_MAP(CMultiEdit, CWnd)
ON_WM_PAINT()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_ENABLE()
ON_WM_SHOWWINDOW()
ON_WM_GETDLGCODE()
ON_MESSAGE(WM_SETTEXT, CMultiEdit::OnSetText)
ON_MESSAGE(WM_GETTEXT, CMultiEdit::OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, CMultiEdit::OnGetTextLength)
END_MESSAGE_MAP()

CMultiEdit::CMultiEdit() = default;

// The holder is unsubclassed before deletion so the dialog's window gets back its own window
// procedure before the C++ object goes.
CMultiEdit::~CMultiEdit()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    ReleaseFonts();
    if (m_pHolder != NULL)
    {
        // The dialog's control stays the dialog's.
        if (m_pHolder->GetSafeHwnd() != NULL)
            m_pHolder->UnsubclassWindow();
        delete m_pHolder;
        m_pHolder = NULL;
    }
}

// In SetupFonts the digit font is the separator font itself, so only the separator and hex fonts
// are deleted. With three sharing edits, users goes 3, 2, 1, 0 and the fonts are deleted by the
// third; the record is then reset so a later sharing edit builds new fonts.
void CMultiEdit::ReleaseFonts()
{
    SharedFontRecord& shared = SharedFonts();
    if (m_bSharedFont)
    {
        m_bSharedFont = FALSE;
        if (shared.users > 0 && --shared.users == 0 && shared.ready)
        {
            delete shared.separatorFont; // also the digit font
            delete shared.hexFont;
            shared = SharedFontRecord{};
        }
    }
    else
    {
        delete m_pSeparatorFont;
        delete m_pHexFont;
    }
    m_pSeparatorFont = m_pDigitFont = m_pHexFont = NULL;
}

// Must come before Create, since SetupFonts reads m_bSharedFont; a second call does not count the
// edit twice.
void CMultiEdit::UseGlobalFont()
{
    if (m_bSharedFont)
        return;
    m_bSharedFont = TRUE;
    ++SharedFonts().users;
}

// Order matters here: fonts give the cell widths, separators are measured in the separator font,
// the layout uses both, and only then does SetWindowText go through OnSetText, which places the
// caret on that layout. A hosted edit gets a border.
BOOL CMultiEdit::Create(CFont* pFont, LPCTSTR lpszText, const RECT& rect, CWnd* pParent, LPCTSTR lpszFormat)
{
    if (pParent == NULL || lpszFormat == NULL)
        return FALSE;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (m_pHolder != NULL)
        style |= WS_BORDER;
    // Double-click messages, the I-beam cursor and the window background.
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_IBEAM),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    if (!CWnd::Create(lpszClass, "", style, rect, pParent, 0xFFFF))
        return FALSE;
    SetupFonts(pFont != NULL ? pFont : pParent->GetFont());
    // A format beginning or ending with a separator, or with two in a row,
    // gives a field without cells that takes no input.
    m_fields.ParseFormat(lpszFormat, false);
    m_fields.SetCellWidths(m_nDigitCellWidth, m_nHexCellWidth);
    m_separatorWidths.clear();
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(m_pSeparatorFont);
    for (const CString& separator : m_fields.Separators())
    {
        int width = dc.GetTextExtent(separator).cx;
        // A separator that measures zero wide, such as an empty one, still takes 3 pixels.
        m_separatorWidths.push_back(width > 0 ? width : kDefaultSeparatorWidth);
    }
    dc.SelectObject(pOld);
    m_fields.Layout(m_separatorWidths);
    GetClientRect(&m_rectClient);
    SetWindowText(lpszText != NULL ? lpszText : "");
    return TRUE;
}

// Fails when already connected. If Create fails after subclassing, m_pHolder stays set and the
// destructor undoes the subclassing. The text shown first is whatever TransferAndValidate stored
// while loading before the window existed.
BOOL CMultiEdit::ConnectTo(UINT nID, CWnd* pDialog, LPCTSTR lpszFormat)
{
    if (pDialog == NULL || m_pHolder != NULL)
        return FALSE;
    auto* holder = new CMultiEditHolder(nID, this);
    if (!holder->SubclassDlgItem(nID, pDialog))
    {
        delete holder;
        return FALSE;
    }
    m_pHolder = holder;
    // The dialog's control shows nothing of its own beneath the fields.
    holder->CWnd::SetWindowText("");
    CRect rect;
    holder->GetClientRect(&rect);
    if (!Create(pDialog->GetFont(), m_strStored, rect, holder, lpszFormat))
        return FALSE;
    // A control that has the focus already hands it on.
    if (::GetFocus() == holder->m_hWnd)
        SetFocus();
    return TRUE;
}

// Always reports success, and a null pDX does nothing. Loading keeps the value in m_strStored, so
// a later ConnectTo can show it.
int CMultiEdit::TransferAndValidate(CDataExchange* pDX, CString& value)
{
    if (pDX == NULL)
        return 1;
    if (pDX->m_bSaveAndValidate)
    {
        GetWindowText(value);
        // A failing exchange returns the focus to this edit.
        pDX->m_hWndLastControl = m_hWnd;
        pDX->m_bEditLastControl = FALSE;
    }
    else
    {
        m_strStored = value;
        if (m_hWnd != NULL)
            SetWindowText(value);
    }
    return 1;
}

// ---- Fonts

void CMultiEdit::SetupFonts(CFont* pFont)
{
    // A sharing edit whose record is ready copies its fonts and widths without measuring.
    // Otherwise "0" is measured in the given font, or in the DC's current font when none is given.
    // If "0" measures 7 by 16, digit cells are 7 wide and both new fonts are 16 high; zero extents
    // give 7 and 15 instead.
    SharedFontRecord& shared = SharedFonts();
    if (m_bSharedFont && shared.ready)
    {
        m_pSeparatorFont = shared.separatorFont;
        m_pDigitFont = shared.digitFont;
        m_pHexFont = shared.hexFont;
        m_nDigitCellWidth = shared.digitCellWidth;
        m_nHexCellWidth = shared.hexCellWidth;
        return;
    }
    CClientDC dc(this);
    CFont* pOld = pFont != NULL ? dc.SelectObject(pFont) : NULL;
    CSize zero = dc.GetTextExtent("0");
    m_nDigitCellWidth = zero.cx > 0 ? zero.cx : kDefaultDigitCellWidth;
    int height = zero.cy > 0 ? zero.cy : kCaretHeight;
    if (pFont != NULL)
        dc.SelectObject(pOld);

    m_pHexFont = MakeFontFromStock(ANSI_FIXED_FONT, height);
    m_pSeparatorFont = MakeFontFromStock(ANSI_VAR_FONT, height);
    m_pDigitFont = m_pSeparatorFont;
    pOld = dc.SelectObject(m_pHexFont);
    int hexWidth = dc.GetTextExtent("0").cx;
    m_nHexCellWidth = hexWidth > 0 ? hexWidth : kDefaultHexCellWidth;
    dc.SelectObject(pOld);

    if (m_bSharedFont)
    {
        shared.separatorFont = m_pSeparatorFont;
        shared.digitFont = m_pDigitFont;
        shared.hexFont = m_pHexFont;
        shared.digitCellWidth = m_nDigitCellWidth;
        shared.hexCellWidth = m_nHexCellWidth;
        shared.ready = TRUE;
    }
}

// ---- Fields and caret

CString CMultiEdit::GetFieldText(int nField) const
{
    // An out-of-range field number gives an empty string.
    if (nField < 0 || nField >= m_fields.Count())
        return CString();
    return m_fields.At(nField).text;
}

int CMultiEdit::GetCaretCell() const
{
    return m_fields.CaretPosition();
}

void CMultiEdit::ShowCaretAt(int x)
{
    // Does nothing unless this window owns the caret, so it can be called before the edit has
    // focus.
    if (m_hWnd != NULL && ::AfxGetCaretOwner() == m_hWnd)
        ::SetCaretPos(x, kTextTop);
}

void CMultiEdit::SetAllSelected(BOOL bSelectAll)
{
    // Repaints only when the selection state actually changes.
    if (m_fields.AllSelected() == (bSelectAll != FALSE))
        return;
    m_fields.SetAllSelected(bSelectAll != FALSE);
    Invalidate(FALSE);
}

// ---- Undo and notifications

void CMultiEdit::PrepareEditUndo()
{
    m_fields.PrepareUndo();
}

void CMultiEdit::EditUndo()
{
    if (!m_fields.Undo())
        return;
    Invalidate(FALSE);
    ShowCaretAt(m_fields.CaretX());
}

void CMultiEdit::NotifyParent(UINT nCode)
{
    // Notifications are sent only when hosted. WM_COMMAND carries the holder's dialog ID and
    // handle, so the dialog handles them as coming from its own control.
    if (m_pHolder == NULL || m_pHolder->GetSafeHwnd() == NULL)
        return;
    CWnd* pDialog = m_pHolder->GetParent();
    if (pDialog != NULL)
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(m_pHolder->m_nID, nCode),
                             reinterpret_cast<LPARAM>(m_pHolder->m_hWnd));
}

void CMultiEdit::NotifyChangedFields()
{
    // Nothing is sent unless TakePrepared reports a prepared change; then EN_CHANGE goes out once
    // per changed field, so a paste that alters two fields sends two.
    if (!m_fields.TakePrepared())
        return;
    for (int changed = m_fields.ChangedFieldCount(); changed > 0; --changed)
        NotifyParent(EN_CHANGE);
}

// ---- Copy, cut and paste hooks

void CMultiEdit::EditCopy()
{
    // Copy, cut and paste only beep here.
    MessageBeep(static_cast<UINT>(-1));
}

void CMultiEdit::EditCut()
{
    MessageBeep(static_cast<UINT>(-1));
}

void CMultiEdit::EditPaste()
{
    MessageBeep(static_cast<UINT>(-1));
}

// Acts only when the whole edit is selected. The store gets one entry per field; a cut also
// empties every field and puts the caret at the start.
void CMultiEdit::CopyToStore(std::vector<CString>& store, BOOL bCut)
{
    if (!m_fields.AllSelected())
    {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    SetAllSelected(FALSE);
    store.assign(static_cast<size_t>(m_fields.Count()), CString());
    for (int i = 0; i < m_fields.Count(); ++i)
    {
        store[static_cast<size_t>(i)] = m_fields.At(i).text;
        if (bCut)
            m_fields.At(i).text.Empty();
    }
    if (bCut)
        ShowCaretAt(m_fields.MoveCaret(0, 0));
    Invalidate(FALSE);
}

// A store whose texts are all empty, or that has no entries, is refused with a beep. Only the
// first min(field count, store size) fields are set: with four fields and three entries, the
// fourth keeps its text.
void CMultiEdit::PasteFromStore(const std::vector<CString>& store)
{
    bool empty = true;
    for (const CString& text : store)
        if (!text.IsEmpty())
            empty = false;
    if (empty)
    {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    SetAllSelected(FALSE);
    for (int i = 0; i < m_fields.Count() && i < static_cast<int>(store.size()); ++i)
        m_fields.SetFieldText(i, store[static_cast<size_t>(i)]);
    ShowCaretAt(m_fields.MoveCaret(0, 0));
    Invalidate(FALSE);
}

// ---- Window text

LRESULT CMultiEdit::OnSetText(WPARAM, LPARAM lParam)
{
    // Preparing and at once taking the undo state here, with no NotifyChangedFields, means text
    // set by the program sends no EN_CHANGE.
    m_fields.SetText(CString(reinterpret_cast<LPCTSTR>(lParam)));
    ShowCaretAt(m_fields.CaretX());
    Invalidate(FALSE);
    m_fields.PrepareUndo();
    m_fields.TakePrepared();
    return TRUE;
}

LRESULT CMultiEdit::OnGetText(WPARAM wParam, LPARAM lParam)
{
    // The text is cut to size−1 characters plus a terminator: a buffer of 6 and the text
    // "12.34.56" give "12.34" and a return of 5.
    auto* buffer = reinterpret_cast<LPTSTR>(lParam);
    int size = static_cast<int>(wParam);
    if (buffer == NULL || size <= 0)
        return 0;
    CString text = m_fields.GetText(true);
    int length = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

LRESULT CMultiEdit::OnGetTextLength(WPARAM, LPARAM)
{
    // Reports m_fields.MaxLength() rather than the length of the current text.
    return m_fields.MaxLength();
}

// ---- Painting

void CMultiEdit::OnPaint()
{
    // The layout is redone on every paint. The highlight, inset by 2 pixels, shows only while
    // everything is selected and the edit has focus; otherwise the parent's brush is used, falling
    // back to the window colour.
    CPaintDC dc(this);
    GetClientRect(&m_rectClient);
    m_fields.Layout(m_separatorWidths);
    bool focused = ::GetFocus() == m_hWnd;
    COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
    if (m_fields.AllSelected() && focused)
    {
        CRect highlight = m_rectClient;
        highlight.DeflateRect(2, 2);
        dc.FillSolidRect(&highlight, GetSysColor(COLOR_HIGHLIGHT));
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    else
    {
        HBRUSH hBrush = NULL;
        if (CWnd* pParent = GetParent())
            hBrush = reinterpret_cast<HBRUSH>(pParent->SendMessage(
                WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.m_hDC), reinterpret_cast<LPARAM>(m_hWnd)));
        if (hBrush != NULL)
            dc.FillRect(&m_rectClient, hBrush);
        else
            dc.FillSolidRect(&m_rectClient, GetSysColor(COLOR_WINDOW));
    }
    if (!m_bEnable)
        textColour = GetSysColor(COLOR_GRAYTEXT);
    dc.SetTextColor(textColour);
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_fields.Count(); ++i)
    {
        const multiedit::Field& field = m_fields.At(i);
        CFont* pOld = dc.SelectObject(field.type == 'x' ? m_pHexFont : m_pDigitFont);
        // Each character sits in its own fixed cell: a field at startX 10 with cellWidth 7 draws
        // at 10, 17 and 24, and with width 3 its separator follows at 31. Fields of type 'x' use
        // the fixed-pitch hex font.
        for (int k = 0; k < field.text.GetLength(); ++k)
            dc.TextOut(field.startX + k * field.cellWidth, kTextTop, CString(field.text[k], 1));
        dc.SelectObject(pOld);
        if (i + 1 < m_fields.Count())
        {
            pOld = dc.SelectObject(m_pSeparatorFont);
            dc.TextOut(field.startX + field.width * field.cellWidth, kTextTop, m_fields.Separator(i));
            dc.SelectObject(pOld);
        }
    }
}

// ---- Keyboard

UINT CMultiEdit::OnGetDlgCode()
{
    // A hosted edit leaves Tab to the dialog so it moves the focus; a stand-alone edit takes Tab
    // and passes it to its parent in OnChar.
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (m_pHolder == NULL)
        code |= DLGC_WANTTAB;
    return code;
}

void CMultiEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // With no fields every character is ignored. Tab returns early, so it neither clears the
    // selection nor sends notifications. The Backspace character reaches the shared ending, and
    // NotifyChangedFields there announces the deletion done in OnKeyDown.
    if (m_fields.Empty())
        return;
    switch (nChar)
    {
    case 3: // Ctrl+C
        EditCopy();
        break;
    case 24: // Ctrl+X
        PrepareEditUndo();
        EditCut();
        break;
    case 22: // Ctrl+V
        PrepareEditUndo();
        EditPaste();
        break;
    case 26: // Ctrl+Z
        EditUndo();
        break;
    case VK_TAB:
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_KEYDOWN, VK_TAB, MAKELPARAM(nRepCnt, nFlags));
        return;
    case VK_BACK:
        break; // handled as a key
    default:
        switch (m_fields.TypeCharacter(nChar))
        {
        case multiedit::Typed::Refused:
            MessageBeep(static_cast<UINT>(-1));
            break;
        case multiedit::Typed::Changed:
            Invalidate(FALSE);
            ShowCaretAt(m_fields.CaretX());
            break;
        case multiedit::Typed::Moved:
            ShowCaretAt(m_fields.CaretX());
            break;
        case multiedit::Typed::Nothing:
            break;
        }
        break;
    }
    SetAllSelected(FALSE);
    NotifyChangedFields();
}

void CMultiEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Shift, Page Up, Page Down, Up and Down go to the parent and are not used for editing.
    if (nChar == VK_SHIFT || nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_UP || nChar == VK_DOWN)
    {
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    bool changed = false;
    switch (nChar)
    {
    case VK_LEFT:
        m_fields.KeyLeft();
        break;
    case VK_RIGHT:
        m_fields.KeyRight();
        break;
    case VK_DELETE:
    {
        // Deleting with everything selected is announced at once.
        bool wasAllSelected = m_fields.AllSelected();
        changed = m_fields.KeyDelete();
        if (wasAllSelected)
            NotifyChangedFields();
        else
            m_fields.TakePrepared(); // a single character's deletion is not announced
        break;
    }
    case VK_BACK:
        changed = m_fields.KeyBackspace();
        break;
    default:
        // Other keys: their characters follow as WM_CHAR.
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Left and Right only move the caret, so no repaint is needed for them.
    if (changed)
        Invalidate(FALSE);
    ShowCaretAt(m_fields.CaretX());
    SetAllSelected(FALSE);
    if (nChar == VK_BACK)
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags); // its character follows and announces the change
}

void CMultiEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Shift key-up is passed on too, so the parent sees both halves of the key press.
    if (nChar == VK_SHIFT)
    {
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_KEYUP, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

// ---- Focus and mouse

void CMultiEdit::OnSetFocus(CWnd* pOldWnd)
{
    // The caret is made afresh on each focus gain, since OnKillFocus destroys it. Arriving focus
    // selects the whole edit and puts the caret at the start.
    CWnd::OnSetFocus(pOldWnd);
    ::CreateCaret(m_hWnd, NULL, kCaretWidth, kCaretHeight);
    ::ShowCaret(m_hWnd);
    m_fields.Layout(m_separatorWidths);
    ShowCaretAt(m_fields.MoveCaret(0, 0));
    m_fields.SetAllSelected(true);
    Invalidate(FALSE);
    NotifyParent(EN_SETFOCUS);
}

void CMultiEdit::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // Hex fields are filled out before the repaint that shows the unfocused state.
    m_fields.FillHexFields();
    ::HideCaret(m_hWnd);
    if (::AfxGetCaretOwner() == m_hWnd)
        ::DestroyCaret();
    Invalidate(FALSE);
    NotifyParent(EN_KILLFOCUS);
}

void CMultiEdit::OnLButtonDown(UINT, CPoint point)
{
    // A click clears the selection and puts the caret at the cell PlaceAt picks for x. Capture
    // lets OnMouseMove follow the drag.
    if (::GetFocus() != m_hWnd)
        SetFocus();
    SetAllSelected(FALSE);
    ShowCaretAt(m_fields.PlaceAt(point.x));
    m_nMouseDownX = point.x;
    SetCapture();
}

void CMultiEdit::OnMouseMove(UINT, CPoint point)
{
    if (::GetCapture() != m_hWnd)
        return;
    // Leaving the client area ends the drag. Moving further than one digit cell from the press
    // selects everything: with 7-pixel cells, pressing at 20 and moving to 28 (8 > 7) selects all.
    if (!m_rectClient.PtInRect(point))
    {
        ::ReleaseCapture();
        return;
    }
    if (std::abs(point.x - m_nMouseDownX) > m_nDigitCellWidth)
    {
        SetAllSelected(TRUE);
        ShowCaretAt(m_fields.MoveCaret(0, 0));
    }
}

void CMultiEdit::OnLButtonUp(UINT, CPoint)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CMultiEdit::OnLButtonDblClk(UINT, CPoint)
{
    // A double click selects the whole edit, as a drag does.
    SetAllSelected(TRUE);
    ShowCaretAt(m_fields.MoveCaret(0, 0));
}

void CMultiEdit::OnEnable(BOOL bEnable)
{
    // m_bEnable makes OnPaint draw gray text. The selection is cleared directly, so the repaint is
    // requested here.
    m_bEnable = bEnable;
    m_fields.SetAllSelected(false);
    Invalidate(FALSE);
}

void CMultiEdit::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // The dialog's control is shown and hidden along with the edit, so its border never stays
    // visible on its own.
    CWnd::OnShowWindow(bShow, nStatus);
    if (m_pHolder != NULL && m_pHolder->GetSafeHwnd() != NULL)
        m_pHolder->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
