// Single- and multi-line edit controls.
#include "platform/ui/controlsimpl.h"
#include "platform/ui/editlimit.h"

#include <QTextBlock>

#include <cctype>
#include <cstring>

namespace ui_detail
{
// Raises the kProgramText property around setText so that LimitValidator::validate accepts the
// whole text, then lowers it so later typing is cut to the limit again. setText still emits
// textChanged, so the lambda from Connect notifies the parent unless a QuietScope is active.
void SetProgramText(QLineEdit* edit, const QString& text)
{
    edit->setProperty(kProgramText, true);
    edit->setText(text);
    edit->setProperty(kProgramText, false);
}

// ---------------------------------------------------------------------------
// Edit

QWidget* EditImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    // ES_MULTILINE picks a QPlainTextEdit kept in multi; otherwise a QLineEdit is kept in line.
    // The methods below test line or multi to choose between the two.
    if (record.style & ES_MULTILINE)
    {
        multi = new QPlainTextEdit(parent);
        // Tab moves focus to the next control instead of inserting a tab character.
        multi->setTabChangesFocus(true);
        // With ES_AUTOHSCROLL long lines scroll sideways; without it they wrap at the widget's
        // width.
        multi->setLineWrapMode((record.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                               : QPlainTextEdit::WidgetWidth);
        SetScrollBarPolicies(multi, record.style);
        multi->setReadOnly((record.style & ES_READONLY) != 0);
        // The frame is kept only when WS_BORDER or WS_EX_CLIENTEDGE is given.
        if (!(record.style & WS_BORDER) && !(record.exStyle & WS_EX_CLIENTEDGE))
            multi->setFrameShape(QFrame::NoFrame);
        // A multi-line edit has no validator; WM_CHAR in DefaultProc checks this limit instead.
        limit = 0x7FFFFFFE;
        SetFocusPolicy(multi, record.style);
        return multi;
    }
    line = new QLineEdit(parent);
    // The validator reads the limit through a pointer, so a later EM_LIMITTEXT takes effect
    // without replacing the validator.
    line->setValidator(new LimitValidator(line, &limit));
    if (record.style & ES_PASSWORD)
    {
        // passwordChar only answers EM_GETPASSWORDCHAR; the masking itself is done by the Password
        // echo mode.
        passwordChar = '*';
        line->setEchoMode(QLineEdit::Password);
    }
    line->setReadOnly((record.style & ES_READONLY) != 0);
    line->setFrame((record.style & WS_BORDER) || (record.exStyle & WS_EX_CLIENTEDGE));
    // ES_RIGHT wins when both ES_RIGHT and ES_CENTER are set; the text is always centred
    // vertically.
    Qt::Alignment alignment = (record.style & ES_RIGHT)    ? Qt::AlignRight
                              : (record.style & ES_CENTER) ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    line->setAlignment(alignment | Qt::AlignVCenter);
    SetFocusPolicy(line, record.style);
    return line;
}

// Takes over a widget made elsewhere. It fails for anything but a QLineEdit or QPlainTextEdit, and
// a single-line one gets the same limit validator that CreateWidget adds.
bool EditImpl::Adopt(WindowRecord&, QWidget* widget)
{
    line = qobject_cast<QLineEdit*>(widget);
    multi = qobject_cast<QPlainTextEdit*>(widget);
    if (line == nullptr && multi == nullptr)
        return false;
    if (line != nullptr)
        line->setValidator(new LimitValidator(line, &limit));
    return true;
}

// The lambda captures the HWND, not the record, and looks it up on each change, so a signal
// arriving after the window is gone does nothing. Changes are muted while the window is being
// destroyed or a QuietScope is active.
void EditImpl::Connect(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    auto changed = [hWnd]
    {
        WindowRecord* current = FindRecord(hWnd);
        if (current == nullptr || current->destroying || current->quiet > 0)
            return;
        NotifyParent(*current, EN_UPDATE);
        // Looked up again because the parent's EN_UPDATE handler may have destroyed the control.
        if ((current = FindRecord(hWnd)) != nullptr)
            NotifyParent(*current, EN_CHANGE);
    };
    if (line != nullptr)
        QObject::connect(line, &QLineEdit::textChanged, line, changed);
    else
    {
        QObject::connect(multi, &QPlainTextEdit::textChanged, multi, changed);
        // A QPlainTextEdit receives mouse and paint events on its viewport, so the viewport is
        // mapped to this record as well as the outer widget.
        MapInnerWidget(record, multi->viewport());
    }
}

// Only a multi-line edit converts, using its whole plain text; a single-line edit uses the same
// index on both sides.
int EditImpl::ToWindowsPosition(int position) const
{
    return multi != nullptr ? ui_detail::ToWindowsPosition(multi->toPlainText(), position) : position;
}

int EditImpl::FromWindowsPosition(int position) const
{
    return multi != nullptr ? ui_detail::FromWindowsPosition(multi->toPlainText(), position) : position;
}

// With no selection both ends are the caret position, so EM_GETSEL then reports where the caret
// is. Multi-line positions are converted to the Windows form.
void EditImpl::GetSelection(int& start, int& end) const
{
    if (line != nullptr)
    {
        if (line->hasSelectedText())
        {
            start = line->selectionStart();
            end = line->selectionEnd();
        }
        else
            start = end = line->cursorPosition();
        return;
    }
    QTextCursor cursor = multi->textCursor();
    start = ToWindowsPosition(cursor.selectionStart());
    end = ToWindowsPosition(cursor.selectionEnd());
}

// A negative start clears the selection. A negative end, or one past the text, selects to the end:
// for "hello", SetSelection(2, -1) sets end to 5 and selects "llo".
void EditImpl::SetSelection(int start, int end)
{
    if (line != nullptr)
    {
        int length = static_cast<int>(line->text().size());
        if (start < 0)
        {
            line->deselect();
            return;
        }
        if (end < 0 || end > length)
            end = length;
        start = std::min(start, length);
        line->setSelection(start, end - start);
        return;
    }
    QTextCursor cursor = multi->textCursor();
    int length = static_cast<int>(multi->toPlainText().size());
    if (start < 0)
    {
        cursor.clearSelection();
        multi->setTextCursor(cursor);
        return;
    }
    // Positions are converted to Qt form and clamped to the length. The anchor goes to start and
    // the cursor to end, so start and end keep their order.
    int qtStart = std::min(FromWindowsPosition(start), length);
    int qtEnd = end < 0 ? length : std::min(FromWindowsPosition(end), length);
    cursor.setPosition(qtStart);
    cursor.setPosition(qtEnd, QTextCursor::KeepAnchor);
    multi->setTextCursor(cursor);
}

// A single-line edit always has one line; a multi-line one counts document blocks, which are split
// at line breaks, not at wrapped lines on screen.
int EditImpl::LineCount() const
{
    return multi != nullptr ? multi->document()->blockCount() : 1;
}

int EditImpl::LineIndex(int lineNumber) const
{
    if (multi == nullptr)
        return lineNumber <= 0 ? 0 : -1;
    if (lineNumber < 0)
        lineNumber = multi->textCursor().blockNumber();
    QTextBlock block = multi->document()->findBlockByNumber(lineNumber);
    return block.isValid() ? ToWindowsPosition(block.position()) : -1;
}

int EditImpl::LineFromChar(int index) const
{
    if (multi == nullptr)
        return 0;
    // A negative index means the caret's position.
    int position = index < 0 ? multi->textCursor().position() : FromWindowsPosition(index);
    return multi->document()->findBlock(position).blockNumber();
}

CString EditImpl::LineText(int lineNumber) const
{
    if (multi == nullptr)
        return lineNumber == 0 ? FromQt(line->text()) : CString();
    QTextBlock block = multi->document()->findBlockByNumber(lineNumber);
    return block.isValid() ? FromQt(block.text()) : CString();
}

// The control characters of Ctrl+C, Ctrl+X and Ctrl+V become WM_COPY, WM_CUT and WM_PASTE sent to
// the window itself, so a handler for those messages also sees the keys.
bool SendClipboardMessageForKey(WindowRecord& record, BYTE ch)
{
    UINT message = ch == 0x03 ? WM_COPY : ch == 0x18 ? WM_CUT : ch == 0x16 ? WM_PASTE : 0;
    if (message == 0)
        return false;
    ::SendMessage(record.hWnd, message, 0, 0);
    return true;
}

LRESULT EditImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CHAR:
    {
        // Only the low byte of wParam is used.
        BYTE ch = static_cast<BYTE>(wParam);
        if (SendClipboardMessageForKey(record, ch))
            return 0;
        // Filtering applies only to printable characters in an editable control; backspace and
        // other control characters pass straight on.
        if (ch >= 0x20 && !(record.style & ES_READONLY))
        {
            if ((record.style & ES_NUMBER) && !std::isdigit(ch))
            {
                MessageBeep(0);
                return 0;
            }
            // The multi-line limit: with no selection, a character is refused once the text is at
            // the limit. With a selection it replaces the selection and is allowed.
            if (multi != nullptr && !multi->textCursor().hasSelection() &&
                static_cast<UINT>(GetText(record).GetLength()) >= limit)
            {
                MessageBeep(0);
                return 0;
            }
            // When the case change alters the character, a new WM_CHAR carries the converted one
            // and the original is dropped. With ES_UPPERCASE, 'a' sends 'A'; toupper leaves 'A'
            // unchanged, so that one reaches ControlImpl.
            BYTE converted = ch;
            if (record.style & ES_UPPERCASE)
                converted = static_cast<BYTE>(std::toupper(ch));
            else if (record.style & ES_LOWERCASE)
                converted = static_cast<BYTE>(std::tolower(ch));
            if (converted != ch)
            {
                SynthesizeKey(record, WM_CHAR, converted, lParam);
                return 0;
            }
        }
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
    case WM_SETFOCUS:
        NotifyParent(record, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(record, EN_KILLFOCUS);
        return 0;
    case WM_CONTEXTMENU:
        MarkDefaultReached(record, message); // the edit's own menu
        return 0;
    case EM_GETSEL:
    {
        int start = 0, end = 0;
        GetSelection(start, end);
        // Either pointer may be null. The return value packs start into the low and end into the
        // high word, while the pointers get the full values.
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELONG(start, end);
    }
    case EM_SETSEL:
        // Cast through LONG so that -1 arrives as a negative int and clears the selection in
        // SetSelection.
        SetSelection(static_cast<int>(static_cast<LONG>(wParam)),
                     static_cast<int>(static_cast<LONG>(lParam)));
        return 0;
    case EM_REPLACESEL:
    {
        // Inserts over the selection or at the caret; wParam is not read. In a single-line edit
        // the insert goes through the limit validator.
        QString text = multi != nullptr ? ToQtMultiline(reinterpret_cast<LPCTSTR>(lParam))
                                        : ToQt(reinterpret_cast<LPCTSTR>(lParam));
        if (line != nullptr)
            line->insert(text);
        else
            multi->insertPlainText(text);
        return 0;
    }
    case EM_LIMITTEXT:
        // Zero restores the largest limit, 0x7FFFFFFE.
        limit = wParam == 0 ? 0x7FFFFFFE : static_cast<UINT>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return limit;
    case EM_GETMODIFY:
        return line != nullptr ? line->isModified() : multi->document()->isModified();
    case EM_SETMODIFY:
        if (line != nullptr)
            line->setModified(wParam != 0);
        else
            multi->document()->setModified(wParam != 0);
        return 0;
    case EM_SETREADONLY:
        // ES_READONLY in the style is kept in step with the widget, because the WM_CHAR check and
        // StyleChanged read the style.
        record.style = wParam ? (record.style | ES_READONLY) : (record.style & ~ES_READONLY);
        if (line != nullptr)
            line->setReadOnly(wParam != 0);
        else
            multi->setReadOnly(wParam != 0);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        // Any nonzero character switches a single-line edit to Password echo and zero switches it
        // back; a multi-line edit only records it.
        passwordChar = static_cast<char>(wParam);
        if (line != nullptr)
            line->setEchoMode(passwordChar != 0 ? QLineEdit::Password : QLineEdit::Normal);
        record.style = passwordChar != 0 ? (record.style | ES_PASSWORD) : (record.style & ~ES_PASSWORD);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<BYTE>(passwordChar);
    case EM_CANUNDO:
        return line != nullptr ? line->isUndoAvailable() : multi->document()->isUndoAvailable();
    case EM_UNDO:
    case WM_UNDO:
    {
        // Read before undoing, so the result tells whether there was anything to undo.
        bool available = line != nullptr ? line->isUndoAvailable() : multi->document()->isUndoAvailable();
        if (line != nullptr)
            line->undo();
        else
            multi->undo();
        return available;
    }
    case EM_EMPTYUNDOBUFFER:
        if (multi != nullptr)
            multi->document()->clearUndoRedoStacks();
        else
        {
            // A QLineEdit is reset to its own text through SetProgramText, which drops its undo
            // history. QuietScope keeps EN_CHANGE from the parent, and the selection and modified
            // flag are saved first and put back after.
            QuietScope quiet(&record);
            int start = 0, end = 0;
            GetSelection(start, end);
            bool modified = line->isModified();
            QString text = line->text();
            SetProgramText(line, text); // drops the undo history
            line->setModified(modified);
            SetSelection(start, end);
        }
        return 0;
    case EM_GETLINECOUNT:
        return LineCount();
    case EM_LINEINDEX:
        return LineIndex(static_cast<int>(static_cast<LONG>(wParam)));
    case EM_LINEFROMCHAR:
        return LineFromChar(static_cast<int>(static_cast<LONG>(wParam)));
    case EM_LINELENGTH:
    {
        // wParam is a character index, not a line number; -1 means the caret's line.
        int lineNumber = LineFromChar(static_cast<int>(static_cast<LONG>(wParam)));
        return LineText(lineNumber).GetLength();
    }
    case EM_GETLINE:
    {
        auto* buffer = reinterpret_cast<LPTSTR>(lParam);
        if (buffer == nullptr)
            return 0;
        // On entry the buffer's first WORD holds its capacity, as CEdit::GetLine writes it. The
        // copied text overwrites it without a NUL: with capacity 10 and line "abc", 3 is copied
        // and returned.
        WORD size = 0;
        std::memcpy(&size, buffer, sizeof size);
        CString text = LineText(static_cast<int>(wParam));
        int count = std::min(static_cast<int>(size), text.GetLength());
        std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(count));
        return count;
    }
    case EM_LINESCROLL:
        if (multi != nullptr)
        {
            // lParam scrolls by lines; wParam counts characters, turned into pixels by the average
            // character width, so 3 characters at width 7 move 21 pixels. A single-line edit
            // ignores both and still returns TRUE.
            multi->verticalScrollBar()->setValue(multi->verticalScrollBar()->value() +
                                                 static_cast<int>(lParam));
            multi->horizontalScrollBar()->setValue(multi->horizontalScrollBar()->value() +
                                                   static_cast<int>(wParam) *
                                                       QFontMetrics(multi->font()).averageCharWidth());
        }
        return TRUE;
    case EM_SCROLLCARET:
        if (multi != nullptr)
            multi->ensureCursorVisible();
        return TRUE;
    case EM_SETMARGINS:
    {
        // Only the sides named in wParam change, and EC_USEFONTINFO means 2 pixels. A single-line
        // edit sets text margins, a multi-line one contents margins; top and bottom become 0.
        QMargins margins = line != nullptr ? line->textMargins() : multi->contentsMargins();
        int left = margins.left(), right = margins.right();
        if (wParam & EC_LEFTMARGIN)
            left = LOWORD(lParam) == EC_USEFONTINFO ? 2 : LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN)
            right = HIWORD(lParam) == EC_USEFONTINFO ? 2 : HIWORD(lParam);
        if (line != nullptr)
            line->setTextMargins(left, 0, right, 0);
        else
            multi->setContentsMargins(left, 0, right, 0);
        return 0;
    }
    case EM_GETMARGINS:
    {
        QMargins margins = line != nullptr ? line->textMargins() : multi->contentsMargins();
        // Left in the low word and right in the high word, the layout EM_SETMARGINS takes.
        return MAKELONG(margins.left(), margins.right());
    }
    case WM_CUT:
        if (line != nullptr)
            line->cut();
        else
            multi->cut();
        return 0;
    case WM_COPY:
        if (line != nullptr)
            line->copy();
        else
            multi->copy();
        return 0;
    case WM_PASTE:
        if (line != nullptr)
            line->paste();
        else
            multi->paste();
        return 0;
    case WM_CLEAR:
        if (line != nullptr)
            line->del();
        else
            multi->textCursor().removeSelectedText();
        return 0;
    default:
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
}

CString EditImpl::GetText(const WindowRecord&) const
{
    // Multi-line text is converted with FromQtMultiline, the counterpart of ToQtMultiline used
    // when setting it.
    return line != nullptr ? FromQt(line->text()) : FromQtMultiline(multi->toPlainText());
}

void EditImpl::SetText(WindowRecord& record, const CString& text)
{
    // Program text passes the typing limit. Both branches clear the modified flag after setting
    // the text.
    if (line != nullptr)
    {
        // Setting the text notifies EN_CHANGE, as the control does.
        SetProgramText(line, ToQt(text));
        line->setModified(false);
        return;
    }
    // The multi-line text is set under a QuietScope, so no EN_UPDATE or EN_CHANGE is sent.
    QuietScope quiet(&record); // a multi-line edit does not notify
    multi->setPlainText(ToQtMultiline(text));
    multi->document()->setModified(false);
}

// Acts as if the user retyped everything: insert goes through the undo history and, in a
// single-line edit, the limit validator; the change notifies and marks the text modified.
void EditImpl::UserReplaceText(WindowRecord&, const CString& text)
{
    if (line != nullptr)
    {
        line->selectAll();
        line->insert(ToQt(text));
        line->setModified(true);
        return;
    }
    multi->selectAll();
    multi->insertPlainText(ToQtMultiline(text));
    multi->document()->setModified(true);
}

std::unique_ptr<CWnd> EditImpl::MakeWrapper() const
{
    return std::make_unique<CEdit>();
}

UINT EditImpl::DialogCode(const WindowRecord& record) const
{
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // With ES_WANTRETURN a multi-line edit also asks for all keys, so Enter stays with the edit
    // instead of the dialog.
    if (multi != nullptr && (record.style & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
    return code;
}

void EditImpl::StyleChanged(WindowRecord& record, DWORD oldStyle)
{
    // XOR keeps only the bits that flipped.
    DWORD changed = record.style ^ oldStyle;
    if ((changed & ES_READONLY) != 0)
    {
        if (line != nullptr)
            line->setReadOnly((record.style & ES_READONLY) != 0);
        else
            multi->setReadOnly((record.style & ES_READONLY) != 0);
    }
    if ((changed & ES_PASSWORD) != 0 && line != nullptr)
    {
        // Resets passwordChar to '*' or 0, replacing any character set by EM_SETPASSWORDCHAR; a
        // multi-line edit is left alone.
        passwordChar = (record.style & ES_PASSWORD) ? '*' : 0;
        line->setEchoMode(passwordChar != 0 ? QLineEdit::Password : QLineEdit::Normal);
    }
}
} // namespace ui_detail

// ---------------------------------------------------------------------------
// Control classes

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::CanUndo() const
{
    return static_cast<BOOL>(SendMessage(EM_CANUNDO));
}

int CEdit::GetLineCount() const
{
    return static_cast<int>(SendMessage(EM_GETLINECOUNT));
}

BOOL CEdit::GetModify() const
{
    return static_cast<BOOL>(SendMessage(EM_GETMODIFY));
}

void CEdit::SetModify(BOOL bModified)
{
    SendMessage(EM_SETMODIFY, bModified);
}

DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(SendMessage(EM_GETSEL));
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD start = 0, end = 0;
    // Passing pointers gives the full positions, which the packed 16-bit return of EM_GETSEL would
    // cut.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT));
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    // Needs room for the capacity WORD, so a buffer under 2 characters gives 0. The capacity is
    // clamped to 0xFFFF; the copied line is not NUL-terminated.
    if (lpszBuffer == nullptr || nMaxLength < 2)
        return 0;
    WORD size = static_cast<WORD>(std::min(nMaxLength, 0xFFFF));
    std::memcpy(lpszBuffer, &size, sizeof size);
    return static_cast<int>(
        SendMessage(EM_GETLINE, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

int CEdit::LineFromChar(int nIndex) const
{
    return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex)));
}

int CEdit::LineIndex(int nLine) const
{
    return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine)));
}

int CEdit::LineLength(int nLine) const
{
    return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(nLine)));
}

void CEdit::LineScroll(int nLines, int nChars)
{
    // Characters go in wParam and lines in lParam, the order the EM_LINESCROLL handler reads.
    SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines);
}

void CEdit::LimitText(int nChars)
{
    // Zero restores the largest limit.
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars));
}

void CEdit::SetLimitText(UINT nMax)
{
    SendMessage(EM_SETLIMITTEXT, nMax);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}

void CEdit::SetPasswordChar(TCHAR ch)
{
    // Only the low byte of ch is sent.
    SendMessage(EM_SETPASSWORDCHAR, static_cast<BYTE>(ch));
}

TCHAR CEdit::GetPasswordChar() const
{
    return static_cast<TCHAR>(SendMessage(EM_GETPASSWORDCHAR));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    // The third argument is not used.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    // Each word is sign-extended through SHORT, so 0xFFFF becomes -1: 0xFFFF0000 gives start 0 and
    // end -1, selecting everything.
    SetSel(static_cast<SHORT>(LOWORD(dwSelection)), static_cast<SHORT>(HIWORD(dwSelection)), bNoScroll);
}

void CEdit::SetMargins(UINT nLeft, UINT nRight)
{
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
}

DWORD CEdit::GetMargins() const
{
    return static_cast<DWORD>(SendMessage(EM_GETMARGINS));
}

BOOL CEdit::Undo()
{
    return static_cast<BOOL>(SendMessage(EM_UNDO));
}

void CEdit::EmptyUndoBuffer()
{
    SendMessage(EM_EMPTYUNDOBUFFER);
}

void CEdit::Clear()
{
    SendMessage(WM_CLEAR);
}

void CEdit::Copy()
{
    SendMessage(WM_COPY);
}

void CEdit::Cut()
{
    SendMessage(WM_CUT);
}

void CEdit::Paste()
{
    SendMessage(WM_PASTE);
}
