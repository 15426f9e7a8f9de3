#include "controls/multiedit.h"

#include "platform/ui/caret.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
const int kCaretWidth = 1;
const int kCaretHeight = 15;
const int kTextTop = 2;
const int kFirstFieldX = 2;
const int kDefaultDigitCellWidth = 7;
const int kDefaultHexCellWidth = 9;
const int kDefaultSeparatorWidth = 3;

// The fonts of every edit that called UseGlobalFont: made by the first one
// created, deleted when the last one goes.
struct SharedFontRecord
{
    int users = 0;
    BOOL ready = FALSE;
    CFont* separatorFont = nullptr;
    CFont* digitFont = nullptr;
    CFont* hexFont = nullptr;
    int digitCellWidth = 0;
    int hexCellWidth = 0;
};

SharedFontRecord& SharedFonts()
{
    static SharedFontRecord record;
    return record;
}

bool IsHexDigit(UINT nChar)
{
    return nChar < 0x80 && std::isxdigit(static_cast<int>(nChar)) != 0;
}

bool IsDecimalDigit(UINT nChar)
{
    return nChar >= '0' && nChar <= '9';
}

// A font like the stock one with the given height and normal weight.
CFont* MakeFontFromStock(int nStockFont, int nHeight)
{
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
    if (m_pEdit != NULL && m_pEdit->GetSafeHwnd() != NULL)
        m_pEdit->SetFocus();
}

void CMultiEditHolder::OnKillFocus(CWnd*)
{
    // The focus only passes through to the edit, which notifies the dialog.
}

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

CMultiEdit::~CMultiEdit()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    ResetFields();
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

void CMultiEdit::ResetFields()
{
    for (FieldType* field : m_fields)
        delete field;
    m_fields.clear();
    m_undoTexts.clear();
    m_separators.clear();
    m_separatorWidths.clear();
}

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

void CMultiEdit::UseGlobalFont()
{
    if (m_bSharedFont)
        return;
    m_bSharedFont = TRUE;
    ++SharedFonts().users;
}

BOOL CMultiEdit::Create(CFont* pFont, LPCTSTR lpszText, const RECT& rect, CWnd* pParent, LPCTSTR lpszFormat)
{
    if (pParent == NULL || lpszFormat == NULL)
        return FALSE;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    if (m_pHolder != NULL)
        style |= WS_BORDER;
    if (!CWnd::Create(NULL, "", style, rect, pParent, 0xFFFF))
        return FALSE;
    SetupFonts(pFont != NULL ? pFont : pParent->GetFont());
    ParseFormatString(lpszFormat);
    GetClientRect(&m_rectClient);
    LayoutFields();
    SetWindowText(lpszText != NULL ? lpszText : "");
    return TRUE;
}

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

// ---- Format and fonts

void CMultiEdit::ParseFormatString(LPCTSTR lpszFormat)
{
    if (!m_fields.empty() || lpszFormat == NULL)
        return;
    auto* field = new FieldType;
    m_fields.push_back(field);
    for (LPCTSTR at = lpszFormat; *at != '\0'; ++at)
    {
        if (*at == 'n' || *at == 'x')
        {
            field->type = *at;
            ++field->width;
            continue;
        }
        m_separators.push_back(CString(*at, 1));
        field = new FieldType;
        m_fields.push_back(field);
    }
    // A field without cells (a format beginning or ending with a separator,
    // or two in a row) keeps the decimal type and takes no input.
    for (FieldType* each : m_fields)
    {
        each->font = each->type == 'x' ? m_pHexFont : m_pDigitFont;
        each->cellWidth = each->type == 'x' ? m_nHexCellWidth : m_nDigitCellWidth;
    }
    m_undoTexts.assign(m_fields.size(), CString());
    m_separatorWidths.clear();
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(m_pSeparatorFont);
    for (const CString& separator : m_separators)
    {
        int width = dc.GetTextExtent(separator).cx;
        m_separatorWidths.push_back(width > 0 ? width : kDefaultSeparatorWidth);
    }
    dc.SelectObject(pOld);
}

void CMultiEdit::SetupFonts(CFont* pFont)
{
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

int CMultiEdit::SeparatorWidth(int nField) const
{
    if (nField < 0 || nField >= static_cast<int>(m_separatorWidths.size()))
        return kDefaultSeparatorWidth;
    return m_separatorWidths[static_cast<size_t>(nField)];
}

CString CMultiEdit::GetSeparator(int nField) const
{
    if (nField < 0 || nField >= static_cast<int>(m_separators.size()))
        return CString();
    return m_separators[static_cast<size_t>(nField)];
}

void CMultiEdit::LayoutFields()
{
    int x = kFirstFieldX;
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        m_fields[i]->startX = x;
        x += m_fields[i]->width * m_fields[i]->cellWidth;
        if (i + 1 < m_fields.size())
            x += SeparatorWidth(static_cast<int>(i));
    }
}

// ---- Fields and caret

CString CMultiEdit::GetFieldText(int nField) const
{
    if (nField < 0 || nField >= GetFieldCount())
        return CString();
    return m_fields[static_cast<size_t>(nField)]->text;
}

void CMultiEdit::SetFieldText(int nField, const CString& text)
{
    if (nField < 0 || nField >= GetFieldCount())
        return;
    FieldType* field = m_fields[static_cast<size_t>(nField)];
    field->text = text.Left(field->width);
    field->text.MakeUpper();
}

int CMultiEdit::GetCaretCell() const
{
    if (m_nCaretCell >= 0)
        return m_nCaretCell;
    return m_nCurrentField < GetFieldCount()
               ? m_fields[static_cast<size_t>(m_nCurrentField)]->text.GetLength()
               : 0;
}

void CMultiEdit::MoveCaret(int nField, int nPosition)
{
    if (m_fields.empty())
        return;
    nField = std::clamp(nField, 0, GetFieldCount() - 1);
    const FieldType* field = m_fields[static_cast<size_t>(nField)];
    int length = field->text.GetLength();
    nPosition = std::clamp(nPosition, 0, length);
    m_nCurrentField = nField;
    m_nCaretCell = nPosition < length ? nPosition : -1;
    m_nPreviousCell = nPosition - 1;
    if (::AfxGetCaretOwner() == m_hWnd && m_hWnd != NULL)
        ::SetCaretPos(field->startX + nPosition * field->cellWidth, kTextTop);
}

void CMultiEdit::SetEditDetails(int x)
{
    if (m_fields.empty())
        return;
    int nField = 0;
    for (int i = 0; i < GetFieldCount(); ++i)
        if (m_fields[static_cast<size_t>(i)]->startX - 2 < x)
            nField = i;
    const FieldType* field = m_fields[static_cast<size_t>(nField)];
    int length = field->text.GetLength();
    int position = length;
    for (int k = 0; k < length; ++k)
        if (x < field->startX + k * field->cellWidth + 2)
        {
            position = k;
            break;
        }
    MoveCaret(nField, position);
    m_bLastFieldEntered = FALSE;
}

void CMultiEdit::PadHexFields()
{
    for (FieldType* field : m_fields)
        if (field->type == 'x' && !field->text.IsEmpty() && field->text.GetLength() < field->width)
            field->text = CString('0', field->width - field->text.GetLength()) + field->text;
}

void CMultiEdit::SetAllSelected(BOOL bSelectAll)
{
    if (m_bSelectAll == bSelectAll)
        return;
    m_bSelectAll = bSelectAll;
    Invalidate(FALSE);
}

// ---- Undo and notifications

void CMultiEdit::PrepareEditUndo()
{
    m_undoTexts.resize(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_undoTexts[i] = m_fields[i]->text;
    m_nUndoCaretX = 0;
    if (m_nCurrentField < GetFieldCount())
    {
        const FieldType* field = m_fields[static_cast<size_t>(m_nCurrentField)];
        m_nUndoCaretX = field->startX + GetCaretCell() * field->cellWidth;
    }
    m_bEditPrepared = TRUE;
}

void CMultiEdit::EditUndo()
{
    bool restored = false;
    for (size_t i = 0; i < m_fields.size() && i < m_undoTexts.size(); ++i)
        if (m_fields[i]->text != m_undoTexts[i])
        {
            m_fields[i]->text = m_undoTexts[i];
            restored = true;
        }
    if (!restored)
        return;
    Invalidate(FALSE);
    SetEditDetails(m_nUndoCaretX);
}

CWnd* CMultiEdit::GetNotifyWindow()
{
    return m_pHolder != NULL ? static_cast<CWnd*>(m_pHolder) : this;
}

void CMultiEdit::NotifyParent(UINT nCode)
{
    if (m_pHolder == NULL || m_pHolder->GetSafeHwnd() == NULL)
        return;
    CWnd* pDialog = m_pHolder->GetParent();
    if (pDialog != NULL)
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(m_pHolder->m_nID, nCode),
                             reinterpret_cast<LPARAM>(m_pHolder->m_hWnd));
}

void CMultiEdit::NotifyChangedFields()
{
    if (!m_bEditPrepared)
        return;
    m_bEditPrepared = FALSE;
    for (size_t i = 0; i < m_fields.size() && i < m_undoTexts.size(); ++i)
        if (m_fields[i]->text != m_undoTexts[i])
            NotifyParent(EN_CHANGE);
}

// ---- Copy, cut and paste hooks

void CMultiEdit::EditCopy()
{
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

void CMultiEdit::CopyToStore(std::vector<CString>& store, BOOL bCut)
{
    if (!m_bSelectAll)
    {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    SetAllSelected(FALSE);
    store.assign(m_fields.size(), CString());
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        store[i] = m_fields[i]->text;
        if (bCut)
            m_fields[i]->text.Empty();
    }
    if (bCut)
        MoveCaret(0, 0);
    Invalidate(FALSE);
}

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
    for (size_t i = 0; i < m_fields.size() && i < store.size(); ++i)
        SetFieldText(static_cast<int>(i), store[i]);
    MoveCaret(0, 0);
    Invalidate(FALSE);
}

// ---- Window text

LRESULT CMultiEdit::OnSetText(WPARAM, LPARAM lParam)
{
    CString text(reinterpret_cast<LPCTSTR>(lParam));
    if (text.IsEmpty())
    {
        for (FieldType* field : m_fields)
            field->text.Empty();
    }
    else if (!m_fields.empty())
    {
        text.MakeUpper();
        CString accumulator;
        int nField = 0;
        int length = text.GetLength();
        for (int i = 0; i < length && nField < GetFieldCount(); ++i)
        {
            char ch = text[i];
            FieldType* field = m_fields[static_cast<size_t>(nField)];
            if (IsHexDigit(static_cast<BYTE>(ch)))
            {
                if ((!IsDecimalDigit(static_cast<BYTE>(ch)) && field->type == 'n') ||
                    accumulator.GetLength() >= field->width)
                    break;
                accumulator += ch;
                if (i == length - 1)
                    field->text = accumulator;
                continue;
            }
            if (CString(ch, 1) != GetSeparator(nField))
                break;
            field->text = accumulator;
            accumulator.Empty();
            if (nField == GetFieldCount() - 1)
                break;
            ++nField;
            if (i == length - 1)
                m_fields[static_cast<size_t>(nField)]->text.Empty();
        }
    }
    MoveCaret(0, 0);
    Invalidate(FALSE);
    PrepareEditUndo();
    m_bEditPrepared = FALSE;
    return TRUE;
}

LRESULT CMultiEdit::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<LPTSTR>(lParam);
    int size = static_cast<int>(wParam);
    if (buffer == NULL || size <= 0)
        return 0;
    PadHexFields();
    CString text;
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        text += m_fields[i]->text;
        if (i + 1 < m_fields.size())
            text += GetSeparator(static_cast<int>(i));
    }
    int length = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

LRESULT CMultiEdit::OnGetTextLength(WPARAM, LPARAM)
{
    int length = static_cast<int>(m_separators.size());
    for (const FieldType* field : m_fields)
        length += field->width;
    return length;
}

// ---- Painting

void CMultiEdit::OnPaint()
{
    CPaintDC dc(this);
    GetClientRect(&m_rectClient);
    LayoutFields();
    bool focused = ::GetFocus() == m_hWnd;
    COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
    if (m_bSelectAll && focused)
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
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        const FieldType* field = m_fields[i];
        CFont* pOld = dc.SelectObject(field->font);
        for (int k = 0; k < field->text.GetLength(); ++k)
            dc.TextOut(field->startX + k * field->cellWidth, kTextTop, CString(field->text[k], 1));
        dc.SelectObject(pOld);
        if (i + 1 < m_fields.size())
        {
            pOld = dc.SelectObject(m_pSeparatorFont);
            dc.TextOut(field->startX + field->width * field->cellWidth, kTextTop,
                       GetSeparator(static_cast<int>(i)));
            dc.SelectObject(pOld);
        }
    }
}

// ---- Keyboard

UINT CMultiEdit::OnGetDlgCode()
{
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (m_pHolder == NULL)
        code |= DLGC_WANTTAB;
    return code;
}

void CMultiEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    if (m_fields.empty())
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
    {
        FieldType* field = m_fields[static_cast<size_t>(m_nCurrentField)];
        bool isLastField = m_nCurrentField == GetFieldCount() - 1;
        if (IsDecimalDigit(nChar) || (field->type == 'x' && IsHexDigit(nChar)))
        {
            if (m_bSelectAll)
                field->text.Empty();
            int position = std::min(GetCaretCell(), field->text.GetLength());
            if (position >= field->width)
            {
                MessageBeep(static_cast<UINT>(-1));
                break;
            }
            PrepareEditUndo();
            char ch = static_cast<char>(std::toupper(static_cast<int>(nChar)));
            if (position < field->text.GetLength())
                field->text.SetAt(position, ch);
            else
                field->text += ch;
            if (m_bLastFieldEntered && isLastField)
            {
                field->text = field->text.Left(1);
                m_bLastFieldEntered = FALSE;
            }
            if (position == field->width - 1 && !isLastField)
                MoveCaret(m_nCurrentField + 1, 0);
            else
                MoveCaret(m_nCurrentField, position + 1);
            Invalidate(FALSE);
            break;
        }
        int separator = -1;
        for (size_t i = 0; i < m_separators.size(); ++i)
            if (!m_separators[i].IsEmpty() && static_cast<BYTE>(m_separators[i][0]) == nChar)
                separator = static_cast<int>(i);
        if (separator >= 0)
        {
            if (isLastField)
                break;
            if (m_nCaretCell > 0)
            {
                field->text = field->text.Left(m_nCaretCell);
                Invalidate(FALSE);
            }
            if (!field->text.IsEmpty() && m_nCaretCell != 0)
            {
                MoveCaret(m_nCurrentField + 1, 0);
                if (m_nCurrentField == GetFieldCount() - 1)
                    m_bLastFieldEntered = TRUE;
            }
            break;
        }
        MessageBeep(static_cast<UINT>(-1));
        break;
    }
    }
    SetAllSelected(FALSE);
    NotifyChangedFields();
}

void CMultiEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SHIFT || nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_UP || nChar == VK_DOWN)
    {
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    if (m_fields.empty())
    {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    FieldType* field = m_fields[static_cast<size_t>(m_nCurrentField)];
    int position = GetCaretCell();
    switch (nChar)
    {
    case VK_LEFT:
        if (position > 0)
            MoveCaret(m_nCurrentField, position - 1);
        else if (m_nCurrentField > 0)
            MoveCaret(m_nCurrentField - 1,
                      m_fields[static_cast<size_t>(m_nCurrentField - 1)]->text.GetLength());
        break;
    case VK_RIGHT:
        if (position < field->text.GetLength())
            MoveCaret(m_nCurrentField, position + 1);
        else if (m_nCurrentField < GetFieldCount() - 1)
            MoveCaret(m_nCurrentField + 1, 0);
        break;
    case VK_DELETE:
        if (m_bSelectAll)
        {
            PrepareEditUndo();
            for (FieldType* each : m_fields)
                each->text.Empty();
            MoveCaret(0, 0);
            Invalidate(FALSE);
            NotifyChangedFields();
        }
        else if (m_nCaretCell != -1)
        {
            PrepareEditUndo();
            field->text.Delete(m_nCaretCell, 1);
            m_bEditPrepared = FALSE; // a single character's deletion is not announced
            MoveCaret(m_nCurrentField, position);
            Invalidate(FALSE);
        }
        break;
    case VK_BACK:
        if (m_bSelectAll)
        {
            PrepareEditUndo();
            for (FieldType* each : m_fields)
                each->text.Empty();
            MoveCaret(0, 0);
            Invalidate(FALSE);
        }
        else if (position == 0)
        {
            if (m_nCurrentField > 0)
                MoveCaret(m_nCurrentField - 1,
                          m_fields[static_cast<size_t>(m_nCurrentField - 1)]->text.GetLength());
        }
        else
        {
            PrepareEditUndo();
            field->text.Delete(position - 1, 1);
            MoveCaret(m_nCurrentField, position - 1);
            Invalidate(FALSE);
        }
        break;
    default:
        // Other keys: their characters follow as WM_CHAR.
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    SetAllSelected(FALSE);
    if (nChar == VK_BACK)
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags); // its character follows and announces the change
}

void CMultiEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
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
    CWnd::OnSetFocus(pOldWnd);
    ::CreateCaret(m_hWnd, NULL, kCaretWidth, kCaretHeight);
    ::ShowCaret(m_hWnd);
    LayoutFields();
    MoveCaret(0, 0);
    m_bSelectAll = TRUE;
    Invalidate(FALSE);
    NotifyParent(EN_SETFOCUS);
}

void CMultiEdit::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    PadHexFields();
    ::HideCaret(m_hWnd);
    if (::AfxGetCaretOwner() == m_hWnd)
        ::DestroyCaret();
    Invalidate(FALSE);
    NotifyParent(EN_KILLFOCUS);
}

void CMultiEdit::OnLButtonDown(UINT, CPoint point)
{
    if (::GetFocus() != m_hWnd)
        SetFocus();
    SetAllSelected(FALSE);
    SetEditDetails(point.x);
    m_nMouseDownX = point.x;
    SetCapture();
}

void CMultiEdit::OnMouseMove(UINT, CPoint point)
{
    if (::GetCapture() != m_hWnd)
        return;
    if (!m_rectClient.PtInRect(point))
    {
        ::ReleaseCapture();
        return;
    }
    if (std::abs(point.x - m_nMouseDownX) > m_nDigitCellWidth)
    {
        SetAllSelected(TRUE);
        MoveCaret(0, 0);
    }
}

void CMultiEdit::OnLButtonUp(UINT, CPoint)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CMultiEdit::OnLButtonDblClk(UINT, CPoint)
{
    SetAllSelected(TRUE);
    MoveCaret(0, 0);
}

void CMultiEdit::OnEnable(BOOL bEnable)
{
    m_bEnable = bEnable;
    m_bSelectAll = FALSE;
    Invalidate(FALSE);
}

void CMultiEdit::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd::OnShowWindow(bShow, nStatus);
    if (m_pHolder != NULL && m_pHolder->GetSafeHwnd() != NULL)
        m_pHolder->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
