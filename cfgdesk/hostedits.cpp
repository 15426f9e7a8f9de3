/*
 * Supplies the host dialogs' custom edits. CMultiEdit subclasses a dialog edit: ConnectTo parses a
 * format into m_fields, measures its fonts and lays a transparent canvas over the edit, whose
 * painting calls back PaintFields. Keys, characters, clicks, menu commands and the clipboard and
 * window-text messages all act on m_fields. Each then moves the caret, repaints and, on a change,
 * sends EN_UPDATE and EN_CHANGE to the parent. CIpEdit and CMacEdit pick the format and add checks
 * when dialog data is saved, CHostEditFiltered refuses typed and pasted characters by a filter set
 * and mode, and CComboBoxFiltered applies its m_edit's rule to a combo box.
 */
#include "cfgdesk/hostedits.h"

#include "cfgdesk/hostresources.h"
#include "platform/ui/caret.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cfgdesk
{
namespace
{
// The format is passed to ParseFormat. CheckFieldText reads field type 'n' as decimal digits and
// any other type as hexadecimal digits, and PaintFields draws type 'x' in the fixed font.
const char kIpFormat[] = "nnn.nnn.nnn.nnn";
const char kMacFormat[] = "xx-xx-xx-xx-xx-xx";
// CMacEdit::TransferAndValidate treats this transferred text as no address, matching it exactly
// and answering with 0.
const char kEmptyMacAddress[] = "-----";
// The host's messages of an IPv4 address's faults.
const multiedit::IpMessages kIpMessages = {IDS_HOST_IP_FIELD_MISSING, IDS_HOST_IP_FIELD_RANGE,
                                           IDS_HOST_MASK_NOT_CONTIGUOUS};
// The caret is 1 by 15 pixels, and its top matches the text's top, kTextTop, in both ShowCaretAt
// and PaintFields.
const int kCaretWidth = 1;
const int kCaretHeight = 15;
const int kTextTop = 2;

void Beep()
{
    // MessageBeep with 0xFFFFFFFF plays the simple speaker beep.
    MessageBeep(static_cast<UINT>(-1));
}

void ShowMessage(UINT nID)
{
    AfxMessageBox(nID, MB_OK);
}

// Copies the stock font's description, then sets only height and weight. If the stock object
// cannot be made, the description stays zeroed apart from those two. The passed font is returned.
CFont* MakeFontFromStock(CFont& font, int nStockFont, int nHeight)
{
    CFont stock;
    LOGFONT logFont{};
    if (stock.CreateStockObject(nStockFont))
        stock.GetLogFont(&logFont);
    logFont.lfHeight = nHeight;
    logFont.lfWeight = FW_NORMAL;
    font.CreateFontIndirect(&logFont);
    return &font;
}

// The text on the clipboard (CF_TEXT); FALSE without one.
BOOL ReadClipboardText(HWND hWnd, CString& text)
{
    // Once the clipboard is open it is closed on every path. strnlen bounded by GlobalSize keeps
    // the read inside the block even without a terminator.
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hWnd))
        return FALSE;
    BOOL found = FALSE;
    if (HANDLE hText = GetClipboardData(CF_TEXT))
    {
        SIZE_T size = GlobalSize(hText);
        if (const auto* data = static_cast<const char*>(GlobalLock(hText)); data != nullptr)
        {
            text = CString(data, static_cast<int>(strnlen(data, size)));
            GlobalUnlock(hText);
            found = TRUE;
        }
    }
    CloseClipboard();
    return found;
}

void WriteClipboardText(HWND hWnd, const CString& text)
{
    if (!OpenClipboard(hWnd))
        return;
    EmptyClipboard();
    // The block holds the text and its terminator. After SetClipboardData the clipboard owns it,
    // so it is not freed here.
    if (HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(text.GetLength()) + 1))
    {
        std::memcpy(GlobalLock(hText), static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()) + 1);
        GlobalUnlock(hText);
        SetClipboardData(CF_TEXT, hText);
    }
    CloseClipboard();
}
} // namespace

// ---------------------------------------------------------------------------
// The drawing surface over the dialog's edit: it draws the fields and lets
// clicks and the focus through to the edit.

class CMultiEditCanvas : public CWnd
{
public:
    // The edit owns this canvas through m_pCanvas and destroys it, so the raw pointer stays valid
    // for the canvas's life.
    explicit CMultiEditCanvas(CMultiEdit* pEdit) : m_pEdit(pEdit) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only painting is taken over: the canvas hands its DC and client rectangle to
        // PaintFields, and every other message gets the default handling.
        if (message == WM_PAINT)
        {
            CPaintDC dc(this);
            CRect rect;
            GetClientRect(&rect);
            m_pEdit->PaintFields(&dc, rect);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CMultiEdit* m_pEdit;
};

// ---------------------------------------------------------------------------
// CMultiEdit

IMPLEMENT_DYNAMIC(CMultiEdit, CEdit)

BEGIN_MESSAGE_MAP(CMultiEdit, CEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_ENABLE()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_SETTEXT, CMultiEdit::OnSetText)
ON_MESSAGE(WM_GETTEXT, CMultiEdit::OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, CMultiEdit::OnGetTextLength)
ON_MESSAGE(WM_CUT, CMultiEdit::OnCut)
ON_MESSAGE(WM_COPY, CMultiEdit::OnCopy)
ON_MESSAGE(WM_PASTE, CMultiEdit::OnPaste)
ON_COMMAND(ID_MULTIEDIT_UNDO, CMultiEdit::OnMenuUndo)
ON_COMMAND(ID_MULTIEDIT_CUT, CMultiEdit::OnMenuCut)
ON_COMMAND(ID_MULTIEDIT_COPY, CMultiEdit::OnMenuCopy)
ON_COMMAND(ID_MULTIEDIT_PASTE, CMultiEdit::OnMenuPaste)
ON_COMMAND(ID_MULTIEDIT_DELETE, CMultiEdit::OnMenuDelete)
ON_COMMAND(ID_MULTIEDIT_SELECT_ALL, CMultiEdit::OnMenuSelectAll)
END_MESSAGE_MAP()

CMultiEdit::CMultiEdit() = default;

CMultiEdit::~CMultiEdit()
{
    // The canvas window is destroyed before m_pCanvas deletes the object.
    if (m_pCanvas && m_pCanvas->GetSafeHwnd() != NULL)
        m_pCanvas->DestroyWindow();
}

BOOL CMultiEdit::ConnectTo(UINT nID, CWnd* pDialog, LPCTSTR lpszFormat)
{
    // Connecting is refused with a null dialog or format, when already attached, or when the
    // dialog item cannot be subclassed.
    if (pDialog == NULL || lpszFormat == NULL || m_hWnd != NULL || !SubclassDlgItem(nID, pDialog))
        return FALSE;
    m_nControlId = nID;
    // Every edit makes its own fonts: cells measured in the dialog's font
    // (decimal) and in a fixed font of its height (hexadecimal).
    CClientDC dc(this);
    CFont* pDialogFont = pDialog->GetFont();
    CFont* pOld = pDialogFont != NULL ? dc.SelectObject(pDialogFont) : NULL;
    CSize zero = dc.GetTextExtent("0");
    if (pDialogFont != NULL)
        dc.SelectObject(pOld);
    // Zero measurements fall back to a 15-pixel height, a 7-pixel digit cell and, below, a 9-pixel
    // hex cell.
    int height = zero.cy > 0 ? zero.cy : kCaretHeight;
    m_nDigitCellWidth = zero.cx > 0 ? zero.cx : 7;
    MakeFontFromStock(m_hexFont, ANSI_FIXED_FONT, height);
    MakeFontFromStock(m_digitFont, ANSI_VAR_FONT, height);
    // pOld now keeps the DC's original font, which is restored after the separators are measured.
    pOld = dc.SelectObject(&m_hexFont);
    int hexWidth = dc.GetTextExtent("0").cx;
    m_nHexCellWidth = hexWidth > 0 ? hexWidth : 9;
    // Cell widths must be set before Layout. Separators are measured in the digit font, the font
    // PaintFields draws them in.
    m_fields.ParseFormat(lpszFormat, true);
    m_fields.SetCellWidths(m_nDigitCellWidth, m_nHexCellWidth);
    dc.SelectObject(&m_digitFont);
    m_separatorWidths.clear();
    for (const CString& separator : m_fields.Separators())
        m_separatorWidths.push_back(dc.GetTextExtent(separator).cx);
    dc.SelectObject(pOld);
    m_fields.Layout(m_separatorWidths);

    CRect rect;
    GetClientRect(&rect);
    m_pCanvas = std::make_unique<CMultiEditCanvas>(this);
    // The canvas covers the edit's client area as it is at creation, with child ID 0xFFFF.
    m_pCanvas->CreateEx(WS_EX_TRANSPARENT, NULL, "", WS_CHILD | WS_VISIBLE, rect, this, 0xFFFF);
    // Starts with empty fields and an undo copy of that state.
    m_fields.SetText(CString());
    m_fields.PrepareUndo();
    return TRUE;
}

int CMultiEdit::TransferAndValidate(CDataExchange* pDX, CString& value)
{
    // This base version returns 1 on every path.
    if (pDX == NULL)
        return 1;
    if (pDX->m_bSaveAndValidate)
    {
        GetWindowText(value);
        // Marking this control as the last one lets a later Fail return focus here. With
        // m_bEditLastControl FALSE, its text is not selected as an ordinary edit's would be.
        pDX->m_hWndLastControl = m_hWnd;
        pDX->m_bEditLastControl = FALSE;
    }
    else
        SetWindowText(value);
    return 1;
}

BOOL CMultiEdit::CheckFieldText(const CString& text, int nField) const
{
    if (nField < 0 || nField >= m_fields.Count())
        return FALSE;
    const multiedit::Field& field = m_fields.At(nField);
    // Example for a decimal field of width 3: "25" passes, while "", "2555" and "2a" fail. The
    // ASCII test keeps isxdigit away from codes above 127.
    if (text.IsEmpty() || text.GetLength() > field.width)
        return FALSE;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        auto ch = static_cast<unsigned char>(text[i]);
        bool ok = field.type == 'n' ? (ch >= '0' && ch <= '9') : (ch < 0x80 && std::isxdigit(ch) != 0);
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

BOOL CMultiEdit::IsValidText(const CString& text) const
{
    // Split at the format's separators, in their order.
    int start = 0;
    for (int nField = 0; nField < m_fields.Count(); ++nField)
    {
        int end = text.GetLength();
        if (nField + 1 < m_fields.Count())
        {
            end = text.Find(m_fields.Separator(nField), start);
            if (end < 0)
                return FALSE;
        }
        if (!CheckFieldText(text.Mid(start, end - start), nField))
            return FALSE;
        start = end + 1;
    }
    // A format with no fields never validates.
    return m_fields.Count() > 0;
}

BOOL CMultiEdit::ValidateIpEdit()
{
    // The base accepts any text; CIpEdit replaces this check.
    return TRUE;
}

CString CMultiEdit::GetFieldText(int nField) const
{
    if (nField < 0 || nField >= m_fields.Count())
        return CString();
    return m_fields.At(nField).text;
}

void CMultiEdit::ShowCaretAt(int x)
{
    CRect client;
    GetClientRect(&client);
    // The caret moves only to a place inside the client area.
    if (m_hWnd != NULL && ::AfxGetCaretOwner() == m_hWnd && x >= client.left && x < client.right)
        ::SetCaretPos(x, kTextTop);
}

// EN_UPDATE goes to the parent before the repaint and EN_CHANGE after it, the order a standard
// edit uses. The second send first checks that this window still exists after the first notice was
// handled.
void CMultiEdit::NotifyChange()
{
    CWnd* pParent = GetParent();
    if (pParent != NULL)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(m_nControlId, EN_UPDATE),
                             reinterpret_cast<LPARAM>(m_hWnd));
    if (m_pCanvas && m_pCanvas->GetSafeHwnd() != NULL)
        m_pCanvas->InvalidateRect(NULL, FALSE);
    if (pParent != NULL && ::IsWindow(m_hWnd))
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(m_nControlId, EN_CHANGE),
                             reinterpret_cast<LPARAM>(m_hWnd));
}

// The parent picks the background brush as for a standard edit: WM_CTLCOLOREDIT when enabled,
// WM_CTLCOLORSTATIC when disabled. Without a brush, the system window or button-face colour is
// used.
void CMultiEdit::PaintFields(CDC* pDC, const CRect& rectClient)
{
    bool focused = ::GetFocus() == m_hWnd;
    CWnd* pParent = GetParent();
    UINT colourMessage = m_bEnable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    HBRUSH hBrush =
        pParent != NULL
            ? reinterpret_cast<HBRUSH>(pParent->SendMessage(
                  colourMessage, reinterpret_cast<WPARAM>(pDC->m_hDC), reinterpret_cast<LPARAM>(m_hWnd)))
            : NULL;
    if (hBrush != NULL)
        pDC->FillRect(&rectClient, hBrush);
    else
        pDC->FillSolidRect(&rectClient, GetSysColor(m_bEnable ? COLOR_WINDOW : COLOR_BTNFACE));
    COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
    // The whole-field highlight, inset 2 pixels, is shown only while the edit has the focus.
    // Disabled text is grey even then.
    if (m_fields.AllSelected() && focused)
    {
        CRect highlight = rectClient;
        highlight.DeflateRect(2, 2);
        pDC->FillSolidRect(&highlight, GetSysColor(COLOR_HIGHLIGHT));
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    if (!m_bEnable)
        textColour = GetSysColor(COLOR_GRAYTEXT);
    pDC->SetTextColor(textColour);
    pDC->SetBkMode(TRANSPARENT);
    // Layout is redone on each paint, before any positions are read.
    m_fields.Layout(m_separatorWidths);
    for (int i = 0; i < m_fields.Count(); ++i)
    {
        const multiedit::Field& field = m_fields.At(i);
        // A field is drawn only when its start is visible.
        if (field.startX >= rectClient.right)
            break;
        CFont* pOld = pDC->SelectObject(field.type == 'x' ? &m_hexFont : &m_digitFont);
        // Each character sits in its own cell: with startX 10 and cellWidth 7, the third character
        // is drawn at x 24.
        for (int k = 0; k < field.text.GetLength(); ++k)
            pDC->TextOut(field.startX + k * field.cellWidth, kTextTop, CString(field.text[k], 1));
        if (i + 1 < m_fields.Count())
        {
            pDC->SelectObject(&m_digitFont);
            // The separator follows the field's full width, not its current text. A width-3 field
            // at startX 10 with 7-pixel cells puts its separator at x 31.
            pDC->TextOut(field.startX + field.width * field.cellWidth, kTextTop, m_fields.Separator(i));
        }
        pDC->SelectObject(pOld);
    }
}

// ---- Commands

void CMultiEdit::SelectAll()
{
    // Selecting all also returns the caret to the start of the first field.
    m_fields.SetAllSelected(true);
    if (m_pCanvas)
        m_pCanvas->InvalidateRect(NULL, FALSE);
    ShowCaretAt(m_fields.MoveCaret(0, 0));
}

void CMultiEdit::EditCopy()
{
    // Copying works only on the whole selection; anything else beeps.
    if (!m_fields.AllSelected())
    {
        Beep();
        return;
    }
    WriteClipboardText(m_hWnd, m_fields.GetText(false));
}

void CMultiEdit::EditCut()
{
    // The undo copy is replaced before the selection check, so even a refused cut moves the undo
    // point.
    m_fields.PrepareUndo();
    if (!m_fields.AllSelected())
    {
        Beep();
        return;
    }
    m_fields.SetAllSelected(false);
    WriteClipboardText(m_hWnd, m_fields.GetText(false));
    m_fields.EmptyAll();
    ShowCaretAt(m_fields.MoveCaret(0, 0));
    NotifyChange();
}

void CMultiEdit::EditPaste()
{
    // A paste replaces all fields at once, and only when IsValidText finds the clipboard text fits
    // the format; a mismatch beeps. The change notice is still sent unless the clipboard had no
    // text.
    m_fields.PrepareUndo();
    CString text;
    if (!ReadClipboardText(m_hWnd, text))
    {
        Beep();
        return;
    }
    if (IsValidText(text))
    {
        m_fields.SetText(text);
        if (::GetFocus() == m_hWnd)
            ShowCaretAt(m_fields.CaretX());
    }
    else
        Beep();
    NotifyChange();
}

void CMultiEdit::EditUndo()
{
    // When there is nothing to undo, the caret does not move and no notice is sent.
    if (!m_fields.Undo())
        return;
    ShowCaretAt(m_fields.CaretX());
    NotifyChange();
}

void CMultiEdit::EditDelete()
{
    // The selection is dropped either way. Only a real change sends the notices; otherwise a
    // repaint clears the highlight.
    bool changed = m_fields.KeyDelete();
    m_fields.SetAllSelected(false);
    ShowCaretAt(m_fields.CaretX());
    if (changed)
        NotifyChange();
    else if (m_pCanvas)
        m_pCanvas->InvalidateRect(NULL, FALSE);
}

// Menu commands reach the same routines as the keys and the WM_CUT, WM_COPY and WM_PASTE messages.
void CMultiEdit::OnMenuUndo()
{
    EditUndo();
}

void CMultiEdit::OnMenuCut()
{
    EditCut();
}

void CMultiEdit::OnMenuCopy()
{
    EditCopy();
}

void CMultiEdit::OnMenuPaste()
{
    EditPaste();
}

void CMultiEdit::OnMenuDelete()
{
    EditDelete();
}

void CMultiEdit::OnMenuSelectAll()
{
    SelectAll();
}

LRESULT CMultiEdit::OnCut(WPARAM, LPARAM)
{
    EditCut();
    return 0;
}

LRESULT CMultiEdit::OnCopy(WPARAM, LPARAM)
{
    EditCopy();
    return 0;
}

LRESULT CMultiEdit::OnPaste(WPARAM, LPARAM)
{
    EditPaste();
    return 0;
}

void CMultiEdit::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_MULTIEDIT_POPUP))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == NULL)
        return;
    // Undo follows AnyChanged, and Cut, Copy and Delete need the whole selection. Paste needs
    // CF_TEXT on the clipboard, and Select All is offered only when not everything is selected.
    auto enable = [pPopup](UINT nID, bool on)
    { pPopup->EnableMenuItem(nID, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    bool all = m_fields.AllSelected();
    enable(ID_MULTIEDIT_UNDO, m_fields.AnyChanged());
    enable(ID_MULTIEDIT_CUT, all);
    enable(ID_MULTIEDIT_COPY, all);
    enable(ID_MULTIEDIT_DELETE, all);
    enable(ID_MULTIEDIT_PASTE, IsClipboardFormatAvailable(CF_TEXT) != FALSE);
    enable(ID_MULTIEDIT_SELECT_ALL, !all);
    // The chosen command returns to this window as WM_COMMAND, reaching the ON_COMMAND entries.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ---- Window text

LRESULT CMultiEdit::OnSetText(WPARAM, LPARAM lParam)
{
    // The undo copy is taken before the change.
    m_fields.PrepareUndo();
    // Field and caret are remembered so that, without focus, the caret goes back to where it was
    // once the new text is set.
    int field = m_fields.CurrentField();
    int position = m_fields.CaretPosition();
    m_fields.SetText(CString(reinterpret_cast<LPCTSTR>(lParam)));
    if (::GetFocus() == m_hWnd)
        ShowCaretAt(m_fields.CaretX());
    else
        m_fields.MoveCaret(field, position);
    NotifyChange();
    return TRUE;
}

LRESULT CMultiEdit::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<LPTSTR>(lParam);
    // Example: with a 16-character buffer, at most 15 characters are copied and terminated, and 15
    // is returned.
    int size = static_cast<int>(wParam);
    if (buffer == NULL || size <= 0)
        return 0;
    // Hexadecimal fields are read zero-filled; the fields keep their text.
    CString text = m_fields.GetText(false);
    int length = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

LRESULT CMultiEdit::OnGetTextLength(WPARAM, LPARAM)
{
    // Returns m_fields.MaxLength() rather than the current text's length; GetWindowText sizes its
    // buffer from this answer.
    return m_fields.MaxLength();
}

// ---- Keys and characters

void CMultiEdit::OnChar(UINT nChar, UINT, UINT)
{
    // Without fields, as before ConnectTo, every character is ignored.
    if (m_fields.Empty())
        return;
    switch (nChar)
    {
    case 1: // Ctrl+A
        SelectAll();
        return;
    case 3: // Ctrl+C: the selection stays
        EditCopy();
        return;
    case 24: // Ctrl+X
        EditCut();
        break;
    case 22: // Ctrl+V
        EditPaste();
        break;
    case 26: // Ctrl+Z
        EditUndo();
        break;
    // These keys arrive as characters too. Backspace is handled in OnKeyDown, and none of them
    // does anything here except clear the selection.
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        break;
    default:
        // A change or a caret move clears the selection, moves the caret and sends the notices,
        // even for a move alone, then returns. A refusal beeps and, like Nothing, falls through to
        // clearing the selection.
        switch (m_fields.TypeCharacter(nChar))
        {
        case multiedit::Typed::Refused:
            Beep();
            break;
        case multiedit::Typed::Changed:
        case multiedit::Typed::Moved:
            m_fields.SetAllSelected(false);
            ShowCaretAt(m_fields.CaretX());
            NotifyChange();
            return;
        case multiedit::Typed::Nothing:
            break;
        }
        break;
    }
    m_fields.SetAllSelected(false);
    if (m_pCanvas)
        m_pCanvas->InvalidateRect(NULL, FALSE);
}

void CMultiEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Arrow keys move the caret through m_fields, and the selection is then cleared below. Delete
    // and Backspace change fields and return early.
    switch (nChar)
    {
    case VK_LEFT:
        m_fields.KeyLeft();
        break;
    case VK_RIGHT:
        m_fields.KeyRight();
        break;
    case VK_DELETE:
        EditDelete();
        return;
    case VK_BACK:
    {
        bool changed = m_fields.KeyBackspace();
        m_fields.SetAllSelected(false);
        ShowCaretAt(m_fields.CaretX());
        if (changed)
            NotifyChange();
        else if (m_pCanvas)
            m_pCanvas->InvalidateRect(NULL, FALSE);
        return;
    }
    // Shift, page and vertical keys are passed on to the parent, with nRepCnt and nFlags packed
    // into the lParam.
    case VK_SHIFT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    default:
        // Characters follow as WM_CHAR.
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    m_fields.SetAllSelected(false);
    ShowCaretAt(m_fields.CaretX());
    if (m_pCanvas)
        m_pCanvas->InvalidateRect(NULL, FALSE);
}

// ---- Focus and mouse

void CMultiEdit::OnSetFocus(CWnd* pOldWnd)
{
    // The caret is created on every focus gain because OnKillFocus destroys it. Gaining focus
    // selects everything and puts the caret at the start.
    CEdit::OnSetFocus(pOldWnd);
    ::CreateCaret(m_hWnd, NULL, kCaretWidth, kCaretHeight);
    ::ShowCaret(m_hWnd);
    m_fields.Layout(m_separatorWidths);
    m_fields.SetAllSelected(true);
    ShowCaretAt(m_fields.MoveCaret(0, 0));
    if (m_pCanvas)
        m_pCanvas->InvalidateRect(NULL, FALSE);
}

void CMultiEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    // The caret is destroyed only if this window owns it.
    if (::AfxGetCaretOwner() == m_hWnd)
        ::DestroyCaret();
    m_fields.FillHexFields();
    m_fields.SetAllSelected(false);
    if (m_pCanvas)
        m_pCanvas->InvalidateRect(NULL, FALSE);
}

void CMultiEdit::OnLButtonDown(UINT, CPoint point)
{
    // Focusing first runs OnSetFocus, which selects all. The click then clears that selection and
    // places the caret through PlaceAt.
    if (::GetFocus() != m_hWnd)
        SetFocus();
    m_fields.SetAllSelected(false);
    ShowCaretAt(m_fields.PlaceAt(point.x));
    m_nMouseDownX = point.x;
    // Capture lets OnMouseMove see a drag.
    SetCapture();
    if (m_pCanvas)
        m_pCanvas->InvalidateRect(NULL, FALSE);
}

void CMultiEdit::OnMouseMove(UINT, CPoint point)
{
    if (::GetCapture() != m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // Leaving the client area ends the capture, so a drag beyond it changes nothing further.
    if (!client.PtInRect(point))
    {
        ::ReleaseCapture();
        return;
    }
    // A drag wider than one digit cell selects everything: with 7-pixel cells, moving 8 pixels
    // from the press does.
    if (std::abs(point.x - m_nMouseDownX) > m_nDigitCellWidth)
        SelectAll();
}

void CMultiEdit::OnLButtonUp(UINT, CPoint)
{
    // Only a capture this window holds is released.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CMultiEdit::OnLButtonDblClk(UINT, CPoint)
{
    SelectAll();
}

void CMultiEdit::OnEnable(BOOL bEnable)
{
    // The flag picks the colours in PaintFields.
    m_bEnable = bEnable;
    m_fields.SetAllSelected(false);
    if (m_pCanvas)
        m_pCanvas->InvalidateRect(NULL, FALSE);
}

// ---------------------------------------------------------------------------
// CIpEdit

IMPLEMENT_DYNAMIC(CIpEdit, CMultiEdit)

BOOL CIpEdit::ConnectTo(UINT nID, CWnd* pDialog)
{
    return CMultiEdit::ConnectTo(nID, pDialog, kIpFormat);
}

int CIpEdit::TransferAndValidate(CDataExchange* pDX, CString& address)
{
    CMultiEdit::TransferAndValidate(pDX, address);
    // Loading needs no check. On save the fields are checked with m_bMask, and a nonzero message
    // means a fault.
    if (pDX == NULL || !pDX->m_bSaveAndValidate)
        return 1;
    // No shortcut for an empty address: it lacks its fields.
    UINT nMessage = multiedit::MessageOf(multiedit::CheckIpFields(m_fields, m_bMask != FALSE), kIpMessages);
    if (nMessage == 0)
        return 1;
    // Fail throws, so nothing after it runs and the dialog stays on this control.
    ShowMessage(nMessage);
    pDX->Fail();
}

BOOL CIpEdit::ValidateIpEdit()
{
    CString text;
    GetWindowText(text);
    // The text "..." is accepted without further checks.
    if (text == "...")
        return TRUE;
    UINT nMessage = multiedit::MessageOf(multiedit::CheckIpText(text, m_bMask != FALSE), kIpMessages);
    if (nMessage == 0)
        return TRUE;
    ShowMessage(nMessage);
    return FALSE;
}

// ---------------------------------------------------------------------------
// CMacEdit

IMPLEMENT_DYNAMIC(CMacEdit, CMultiEdit)

BOOL CMacEdit::ConnectTo(UINT nID, CWnd* pDialog)
{
    return CMultiEdit::ConnectTo(nID, pDialog, kMacFormat);
}

int CMacEdit::TransferAndValidate(CDataExchange* pDX, CString& address)
{
    CMultiEdit::TransferAndValidate(pDX, address);
    // The empty address returns 0 right after the transfer, for loading and saving alike, before
    // any field check.
    if (address == kEmptyMacAddress)
        return 0;
    if (pDX == NULL || !pDX->m_bSaveAndValidate)
        return 1;
    // On save each field must hold text; Fail throws at the first empty one.
    for (int i = 0; i < m_fields.Count(); ++i)
        if (m_fields.At(i).text.IsEmpty())
        {
            ShowMessage(IDS_HOST_MAC_ADDRESS_EMPTY);
            pDX->Fail();
        }
    return 1;
}

// ---------------------------------------------------------------------------
// CHostEditFiltered

IMPLEMENT_DYNAMIC(CHostEditFiltered, CEdit)

BEGIN_MESSAGE_MAP(CHostEditFiltered, CEdit)
ON_WM_CHAR()
ON_MESSAGE(WM_PASTE, CHostEditFiltered::OnPaste)
END_MESSAGE_MAP()

CString CHostEditFiltered::GetPresetSet(int nIndex)
{
    // Index 0 is digits, 1 hexadecimal digits and 4 digits and dots. The null entry is built below
    // as every character from space to tilde.
    static const char* const kPresets[kPresetCount] = {
        "0123456789",
        "0123456789abcdefABCDEF",
        "0123456789*?%",
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-$",
        "0123456789.",
        "0123456789abcdefABCDEF:-/+",
        "0123456789.*",
        "0123456789abcdefABCDEF:-/+*",
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.$:",
        nullptr, // every printable ASCII character
    };
    // An index out of range gives an empty set.
    if (nIndex < 0 || nIndex >= kPresetCount)
        return CString();
    if (kPresets[nIndex] != nullptr)
        return kPresets[nIndex];
    CString printable;
    for (char ch = ' '; ch <= '~'; ++ch)
        printable += ch;
    return printable;
}

// Every preset is copied once into m_presets, which SelectFilterSet reads.
CHostEditFiltered::CHostEditFiltered()
{
    for (int i = 0; i < kPresetCount; ++i)
        m_presets.push_back(GetPresetSet(i));
    // The default is set 3 in allow mode 0: letters, digits, '_', '-' and '$'.
    SelectFilterSet(3);
}

// Mode 0 lists the characters allowed; any other mode lists the characters refused, as IsRefused
// reads it.
void CHostEditFiltered::SetFilter(const CString& strCharacters, int nMode)
{
    m_strFilter = strCharacters;
    m_nMode = nMode;
}

void CHostEditFiltered::SelectFilterSet(int nIndex)
{
    if (nIndex < 0 || nIndex >= kPresetCount)
        return;
    m_strFilter = m_presets[static_cast<size_t>(nIndex)];
    m_nMode = 0;
}

// Each listed character is first removed, then added back only when nMode matches the current
// mode. Example: with the digit set in mode 0, passing "." and 0 allows dots, while passing "5"
// and 1 removes '5', so it is refused.
void CHostEditFiltered::AdjustFilter(const CString& strCharacters, int nMode)
{
    for (int i = 0; i < strCharacters.GetLength(); ++i)
        m_strFilter.Remove(strCharacters[i]);
    if (nMode == m_nMode)
        m_strFilter += strCharacters;
}

BOOL CHostEditFiltered::SubclassEdit(UINT nID, CWnd* pParent)
{
    return SubclassDlgItem(nID, pParent);
}

// Trace in mode 0 with the digit set: '7' passes, 'a' is refused, and Backspace (8) and 0xE9 pass.
// In other modes only listed characters are refused.
BOOL CHostEditFiltered::IsRefused(UINT nChar) const
{
    // Zero and codes from 256 up are never listed.
    bool listed = nChar != 0 && nChar < 0x100 && m_strFilter.Find(static_cast<TCHAR>(nChar)) >= 0;
    if (m_nMode == 0)
        // Control characters pass, and so does every code from 128 up (a
        // signed character below 32).
        return !listed && static_cast<signed char>(nChar) >= 32;
    return listed;
}

void CHostEditFiltered::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsRefused(nChar))
    {
        OnBadInput();
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CHostEditFiltered::OnBadInput()
{
    NotifyBadInput(*this);
}

LRESULT CHostEditFiltered::OnPaste(WPARAM, LPARAM)
{
    CString text;
    if (!ReadClipboardText(m_hWnd, text))
        return 0;
    // The accepted characters replace the selection with undo turned off.
    ReplaceSel(AcceptedText(text), FALSE);
    return 0;
}

CString CHostEditFiltered::AcceptedText(const CString& strText) const
{
    // Only the accepted characters, control characters included in the rule.
    CString accepted;
    // Example in mode 0 with the digit set: "12a3" becomes "123".
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        bool listed = m_strFilter.Find(strText[i]) >= 0;
        if (m_nMode == 0 ? listed : !listed)
            accepted += strText[i];
    }
    return accepted;
}

// ---------------------------------------------------------------------------
// CComboBoxFiltered

IMPLEMENT_DYNAMIC(CComboBoxFiltered, CComboBox)

BEGIN_MESSAGE_MAP(CComboBoxFiltered, CComboBox)
ON_WM_CHAR()
ON_MESSAGE(WM_PASTE, CComboBoxFiltered::OnPaste)
END_MESSAGE_MAP()

BOOL CComboBoxFiltered::SubclassEdit(UINT nID, CWnd* pDialog)
{
    // A null dialog is refused before subclassing.
    return pDialog != NULL && SubclassDlgItem(nID, pDialog);
}

void CComboBoxFiltered::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The decision uses m_edit's filter and mode.
    if (m_edit.IsRefused(nChar))
    {
        NotifyBadInput(*this);
        return;
    }
    CComboBox::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CComboBoxFiltered::OnPaste(WPARAM, LPARAM)
{
    CString text;
    if (!ReadClipboardText(m_hWnd, text))
        return 0;
    // The accepted characters replace the edit part's selection, as typing
    // them would.
    const CString accepted = m_edit.AcceptedText(text);
    // GetEditSel packs the start in the low word and the end in the high word, and both are
    // clamped to the text. Example: "abcd" with 1 to 3 selected and "XY" accepted becomes "aXYd",
    // with the caret at 3.
    const DWORD selection = GetEditSel();
    CString current;
    GetWindowText(current);
    const int start = std::min<int>(LOWORD(selection), current.GetLength());
    const int end = std::clamp<int>(HIWORD(selection), start, current.GetLength());
    SetWindowText(current.Left(start) + accepted + current.Mid(end));
    SetEditSel(start + accepted.GetLength(), start + accepted.GetLength());
    // The parent hears edit-update and edit-change as after typing, and only when some character
    // went in.
    if (CWnd* pParent = GetParent(); pParent != NULL && !accepted.IsEmpty())
    {
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_EDITUPDATE),
                             reinterpret_cast<LPARAM>(m_hWnd));
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_EDITCHANGE),
                             reinterpret_cast<LPARAM>(m_hWnd));
    }
    return 0;
}
} // namespace cfgdesk
