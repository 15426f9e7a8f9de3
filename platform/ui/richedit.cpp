/*
 * Puts CRichEditCtrl on a QPlainTextEdit. RichEditImpl owns the widget and the control's own state
 * (event mask, text limit, options) and is registered under two class names. Each CRichEditCtrl
 * method finds the impl from m_hWnd with ImplOf and returns a neutral value (0, FALSE or an empty
 * string) when the handle has no RichEditImpl. Character positions pass through ToWindows and
 * FromWindows, because Windows counts each line end as two characters and Qt as one. CHARFORMAT
 * values go through ToTextFormat and FromTextFormat. Text changes reach the parent as EN_UPDATE
 * and EN_CHANGE only for the bits set in the event mask.
 */
#include "platform/ui/richedit.h"
#include "platform/ui/uiinternal.h"

#include <QScrollBar>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstring>

namespace ui_detail
{
class RichEditImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override
    {
        // A plain-text editor: it keeps character formats, and its layout
        // costs the same whatever the length of the text, so a window that
        // appends at its end and drops its first lines stays fast.
        edit = new QPlainTextEdit(parent);
        // Tab moves the focus instead of inserting a tab.
        edit->setTabChangesFocus(true);
        edit->setReadOnly((record.style & ES_READONLY) != 0);
        // ES_AUTOHSCROLL turns off wrapping. Without it, lines wrap at the widget width.
        edit->setLineWrapMode((record.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                              : QPlainTextEdit::WidgetWidth);
        SetScrollBarPolicies(edit, record.style);
        SetFocusPolicy(edit, record.style);
        // A frame is drawn only with WS_BORDER or WS_EX_CLIENTEDGE.
        if (!(record.style & WS_BORDER) && !(record.exStyle & WS_EX_CLIENTEDGE))
            edit->setFrameShape(QFrame::NoFrame);
        return edit;
    }

    void Connect(WindowRecord& record) override
    {
        MapInnerWidget(record, edit->viewport());
        // The handler captures the handle, not the record, and looks the record up on each change.
        // The record may be gone or being destroyed, and a positive quiet count marks text the
        // program set itself.
        HWND hWnd = record.hWnd;
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                         [hWnd]
                         {
                             WindowRecord* current = FindRecord(hWnd);
                             if (current == nullptr || current->destroying || current->quiet > 0)
                                 return;
                             auto* impl = current->Impl<RichEditImpl>();
                             if (impl->eventMask & ENM_UPDATE)
                                 NotifyParent(*current, EN_UPDATE);
                             // The record is looked up again after EN_UPDATE, because the parent's
                             // handler may have destroyed the control. The impl pointer is then
                             // used only when the record still exists.
                             if ((current = FindRecord(hWnd)) != nullptr && (impl->eventMask & ENM_CHANGE))
                                 NotifyParent(*current, EN_CHANGE);
                         });
    }

    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_SETFOCUS:
            NotifyParent(record, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            NotifyParent(record, EN_KILLFOCUS);
            return 0;
        case WM_CONTEXTMENU:
            MarkDefaultReached(record, message);
            return 0;
        case WM_CHAR:
            // A printable character (0x20 and up) is refused with a beep when nothing is selected
            // and the text is already at the limit. Example: limit 10, text of 10 characters,
            // typing 'a' beeps. Control characters such as backspace still pass, and typing over a
            // selection is allowed.
            if (static_cast<BYTE>(wParam) >= 0x20 && !edit->textCursor().hasSelection() &&
                GetText(record).GetLength() >= limit)
            {
                MessageBeep(0);
                return 0;
            }
            return ControlImpl::DefaultProc(record, message, wParam, lParam);
        default:
            return ControlImpl::DefaultProc(record, message, wParam, lParam);
        }
    }

    CString GetText(const WindowRecord&) const override { return FromQtMultiline(edit->toPlainText()); }

    // The QuietScope covers the textChanged handler, so setting text sends no notifications. The
    // modified flag is cleared, so GetModify is FALSE right after.
    void SetText(WindowRecord& record, const CString& text) override
    {
        QuietScope quiet(&record);
        edit->setPlainText(ToQtMultiline(text));
        edit->document()->setModified(false);
    }

    std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CRichEditCtrl>(); }
    UINT DialogCode(const WindowRecord& record) const override
    {
        // With ES_WANTRETURN, the control asks for every key, so Enter reaches the editor and not
        // the dialog's default button.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((record.style & ES_WANTRETURN) ? DLGC_WANTALLKEYS : 0);
    }

    // Windows positions count a line end as two characters (CR LF). Both
    // conversions go through the document's blocks, so they cost the same
    // whatever the length of the text.
    int ToWindows(int position) const
    {
        // Each block before the position adds one character, one line end becoming CR LF. Example:
        // in "ab", newline, "cd", Qt position 4 ('d') is in block 1, so the Windows position is 5.
        // A position past the end counts every line end.
        QTextBlock block = edit->document()->findBlock(position);
        return position + (block.isValid() ? block.blockNumber() : edit->document()->blockCount() - 1);
    }
    int FromWindows(int position) const
    {
        QTextDocument* document = edit->document();
        // Block n starts at Windows position block.position()+n. The search finds the last block
        // starting at or before the given position. Example: "ab", newline, "cd", Windows 5. Block
        // 1 starts at 3+1 = 4, which is at most 5, so low = 1, offset is 1 and the result is 4.
        int low = 0;
        int high = document->blockCount() - 1;
        while (low < high) // the last block whose Windows start is at or before position
        {
            // Rounding up makes low move forward each time the test passes, so the loop ends.
            int middle = (low + high + 1) / 2;
            if (document->findBlockByNumber(middle).position() + middle <= position)
                low = middle;
            else
                high = middle - 1;
        }
        QTextBlock block = document->findBlockByNumber(low);
        int offset = position - (block.position() + low);
        if (offset < 0)
            return 0;
        // An offset past the line's text is clamped to the line end. Both the CR (Windows 2) and
        // the LF (Windows 3) after "ab" map to Qt position 2. A negative position gives 0.
        return block.position() + std::min(offset, static_cast<int>(block.length()) - 1);
    }
    // Characters of the text, without the document's closing paragraph mark.
    int TextLength() const { return edit->document()->characterCount() - 1; }

    // Created with a parent, so the Qt parent widget owns and deletes it.
    QPlainTextEdit* edit = nullptr;
    // ENM_ bits. It starts at 0, so the parent gets no EN_UPDATE or EN_CHANGE until SetEventMask
    // is called.
    DWORD eventMask = 0;
    // Counted on the text GetText returns. LimitText(0) makes it 65536.
    long limit = 32767;
    // ECO_ bits kept for GetOptions. Only ECO_READONLY changes the widget.
    DWORD options = 0;
};

namespace
{
// A static object, so both class names are registered before main runs. Each name builds a new
// RichEditImpl.
struct RegisterRichEdit
{
    RegisterRichEdit()
    {
        RegisterControlClass(RICHEDIT_CLASS, WindowKind::RichEdit,
                             [] { return std::make_unique<RichEditImpl>(); });
        RegisterControlClass("RICHEDIT", WindowKind::RichEdit,
                             [] { return std::make_unique<RichEditImpl>(); });
    }
} g_registerRichEdit;

// Only attributes named in dwMask are set. Unset properties stay unset, so merging or resolving
// the result leaves them as they were.
QTextCharFormat ToTextFormat(const CHARFORMAT& cf)
{
    QTextCharFormat format;
    if (cf.dwMask & CFM_BOLD)
        format.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (cf.dwMask & CFM_ITALIC)
        format.setFontItalic((cf.dwEffects & CFE_ITALIC) != 0);
    if (cf.dwMask & CFM_UNDERLINE)
        format.setFontUnderline((cf.dwEffects & CFE_UNDERLINE) != 0);
    if (cf.dwMask & CFM_STRIKEOUT)
        format.setFontStrikeOut((cf.dwEffects & CFE_STRIKEOUT) != 0);
    if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0)
        format.setFontPointSize(cf.yHeight / 20.0);
    if (cf.dwMask & CFM_COLOR)
    {
        if (cf.dwEffects & CFE_AUTOCOLOR)
            format.clearForeground();
        else
            format.setForeground(ToQColor(cf.crTextColor));
    }
    if ((cf.dwMask & CFM_FACE) && cf.szFaceName[0] != '\0')
    {
        LOGFONT logFont{};
        // The face name is copied into a zeroed LOGFONT, at most LF_FACESIZE-1 characters, so it
        // stays terminated. ToQFont then turns it into a family name.
        size_t length = strnlen(cf.szFaceName, LF_FACESIZE - 1);
        std::memcpy(logFont.lfFaceName, cf.szFaceName, length);
        logFont.lfPitchAndFamily = cf.bPitchAndFamily;
        format.setFontFamilies(QStringList{ToQFont(logFont).family()});
    }
    return format;
}

void FromTextFormat(const QTextCharFormat& format, const QFont& font, CHARFORMAT& cf)
{
    // Every attribute is reported as valid.
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
    QFont shown = format.font();
    // A format that names no family takes the whole fallback font, so bold, italic and the other
    // effects come from it too.
    if (format.fontFamilies().toStringList().isEmpty())
        shown = font;
    cf.dwEffects = (shown.bold() ? CFE_BOLD : 0) | (shown.italic() ? CFE_ITALIC : 0) |
                   (shown.underline() ? CFE_UNDERLINE : 0) | (shown.strikeOut() ? CFE_STRIKEOUT : 0);
    double points = format.fontPointSize() > 0 ? format.fontPointSize() : font.pointSizeF();
    // Points to twips, rounded: 12 pt gives 240, and 9.75 pt gives 195.5, stored as 195.
    cf.yHeight = static_cast<LONG>(points * 20 + 0.5);
    if (format.hasProperty(QTextFormat::ForegroundBrush))
    {
        cf.crTextColor = FromQColor(format.foreground().color());
    }
    else
    {
        // No foreground property means the text follows the palette, reported as CFE_AUTOCOLOR
        // with colour 0.
        cf.dwEffects |= CFE_AUTOCOLOR;
        cf.crTextColor = 0;
    }
    CString face = FromQt(shown.family());
    size_t length = std::min(static_cast<size_t>(face.GetLength()), static_cast<size_t>(LF_FACESIZE - 1));
    // The face is cut to LF_FACESIZE-1 characters and terminated below.
    std::memcpy(cf.szFaceName, static_cast<LPCTSTR>(face), length);
    cf.szFaceName[length] = '\0';
}
} // namespace
} // namespace ui_detail

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Goes through the class registered above, so a RichEditImpl backs the window.
    return CWnd::Create(RICHEDIT_CLASS, NULL, dwStyle, rect, pParentWnd, nID);
}

BOOL CRichEditCtrl::CanUndo() const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    return impl != nullptr && impl->edit->document()->isUndoAvailable();
}

int CRichEditCtrl::GetLineCount() const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    // Counts paragraphs, not wrapped screen lines. An empty control still has one block, so the
    // count is 1.
    return impl != nullptr ? impl->edit->document()->blockCount() : 0;
}

BOOL CRichEditCtrl::GetModify() const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    return impl != nullptr && impl->edit->document()->isModified();
}

void CRichEditCtrl::SetModify(BOOL bModified)
{
    if (RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd))
        impl->edit->document()->setModified(bModified != FALSE);
}

void CRichEditCtrl::GetSel(CHARRANGE& cr) const
{
    long start = 0, end = 0;
    GetSel(start, end);
    cr.cpMin = static_cast<LONG>(start);
    cr.cpMax = static_cast<LONG>(end);
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
    {
        nStartChar = nEndChar = 0;
        return;
    }
    QTextCursor cursor = impl->edit->textCursor();
    // Qt gives start at or before end whatever the direction of the selection. Both are turned
    // into Windows positions.
    nStartChar = impl->ToWindows(cursor.selectionStart());
    nEndChar = impl->ToWindows(cursor.selectionEnd());
}

CString CRichEditCtrl::GetSelText() const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    return impl != nullptr ? FromQtMultiline(impl->edit->textCursor().selectedText()) : CString();
}

long CRichEditCtrl::GetTextLength() const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    // Example: "ab", newline, "cd" has 5 Qt characters, and ToWindows(5) adds 1 for the line end,
    // giving 6.
    return impl != nullptr ? impl->ToWindows(impl->TextLength()) : 0;
}

int CRichEditCtrl::GetFirstVisibleLine() const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    // The block at the viewport's top-left corner. With wrapping on, this is a paragraph number,
    // not a screen line.
    QTextCursor cursor = impl->edit->cursorForPosition(QPoint(0, 0));
    return cursor.blockNumber();
}

CPoint CRichEditCtrl::GetCharPos(long lChar) const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return CPoint(0, 0);
    QTextCursor cursor(impl->edit->document());
    // Positions past the end are clamped to the end of the text. The point is in viewport
    // coordinates.
    cursor.setPosition(std::min(impl->FromWindows(static_cast<int>(lChar)), impl->TextLength()));
    QRect rect = impl->edit->cursorRect(cursor);
    return CPoint(rect.left(), rect.top());
}

long CRichEditCtrl::GetLimitText() const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    return impl != nullptr ? impl->limit : 0;
}

void CRichEditCtrl::LimitText(long nChars)
{
    if (RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd))
        impl->limit = nChars == 0 ? 65536 : nChars;
}

int CRichEditCtrl::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr || lpszBuffer == nullptr || nMaxLength <= 0)
        return 0;
    QTextBlock block = impl->edit->document()->findBlockByNumber(nIndex);
    if (!block.isValid())
        return 0;
    // The block's text has no line end. At most nMaxLength characters are copied, with no
    // terminator, and the count is returned. An unknown line gives 0.
    CString text = FromQt(block.text());
    int count = std::min(text.GetLength(), nMaxLength);
    std::memcpy(lpszBuffer, static_cast<LPCTSTR>(text), static_cast<size_t>(count));
    return count;
}

long CRichEditCtrl::LineFromChar(long nIndex) const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    // A negative index means the caret's line. Other indexes are Windows positions.
    int position =
        nIndex < 0 ? impl->edit->textCursor().position() : impl->FromWindows(static_cast<int>(nIndex));
    return impl->edit->document()->findBlock(position).blockNumber();
}

int CRichEditCtrl::LineIndex(int nLine) const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return -1;
    // A negative line means the caret's line. The result is the line start as a Windows position,
    // or -1 for a line that doesn't exist.
    if (nLine < 0)
        nLine = impl->edit->textCursor().blockNumber();
    QTextBlock block = impl->edit->document()->findBlockByNumber(nLine);
    return block.isValid() ? impl->ToWindows(block.position()) : -1;
}

int CRichEditCtrl::LineLength(int nLine) const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    // nLine goes through LineFromChar, so it acts as a character index: the line containing that
    // character is measured. A negative value measures the caret's line. The length leaves out the
    // line end.
    QTextBlock block = impl->edit->document()->findBlockByNumber(LineFromChar(nLine < 0 ? -1 : nLine));
    return block.isValid() ? static_cast<int>(block.text().size()) : 0;
}

void CRichEditCtrl::LineScroll(int nLines, int nChars)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return;
    QScrollBar* vertical = impl->edit->verticalScrollBar();
    vertical->setValue(vertical->value() + nLines); // the plain-text editor scrolls by lines
    QScrollBar* horizontal = impl->edit->horizontalScrollBar();
    // The horizontal bar counts pixels, so nChars is scaled by the font's average character width.
    horizontal->setValue(horizontal->value() + nChars * QFontMetrics(impl->edit->font()).averageCharWidth());
}

void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return;
    // A change that cannot be undone empties the undo history, as the
    // control's undo buffer would no longer fit the text; it also keeps the
    // history from growing with a window that only the program writes.
    QTextDocument* document = impl->edit->document();
    const bool undo = document->isUndoRedoEnabled();
    if (!bCanUndo && undo)
        document->setUndoRedoEnabled(false);
    // Replaces the selection, or inserts at the caret. It runs without a QuietScope, so EN_UPDATE
    // and EN_CHANGE go out as the mask allows.
    impl->edit->insertPlainText(ToQtMultiline(lpszNewText));
    // Undo is switched back on only when it was on before the call.
    if (!bCanUndo && undo)
        document->setUndoRedoEnabled(true);
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly)
{
    WindowRecord* record = nullptr;
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return FALSE;
    impl->edit->setReadOnly(bReadOnly != FALSE);
    // The record's style is kept in step so later style checks see ES_READONLY.
    record->style = bReadOnly ? (record->style | ES_READONLY) : (record->style & ~ES_READONLY);
    return TRUE;
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return;
    QTextCursor cursor = impl->edit->textCursor();
    int length = impl->TextLength();
    // A negative start removes the selection and keeps the caret where it is.
    if (nStartChar < 0)
    {
        cursor.clearSelection();
        impl->edit->setTextCursor(cursor);
        return;
    }
    int start = std::min(impl->FromWindows(static_cast<int>(nStartChar)), length);
    // A negative end selects to the end, so SetSel(0, -1) selects everything. The anchor goes at
    // the start and the caret at the end, so a start after the end gives a backward selection.
    int end = nEndChar < 0 ? length : std::min(impl->FromWindows(static_cast<int>(nEndChar)), length);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    impl->edit->setTextCursor(cursor);
}

void CRichEditCtrl::SetSel(CHARRANGE& cr)
{
    SetSel(cr.cpMin, cr.cpMax);
}

void CRichEditCtrl::HideSelection(BOOL, BOOL) {}

DWORD CRichEditCtrl::GetEventMask() const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    return impl != nullptr ? impl->eventMask : 0;
}

DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    // The previous mask is returned so a caller can put it back.
    DWORD previous = impl->eventMask;
    impl->eventMask = dwEventMask;
    return previous;
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    QPalette palette = impl->edit->palette();
    QColor previous = palette.color(QPalette::Base);
    palette.setColor(QPalette::Base,
                     bSysColor ? QApplication::palette().color(QPalette::Base) : ToQColor(cr));
    impl->edit->setPalette(palette);
    return FromQColor(previous);
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    QTextCharFormat format;
    // The format carries the default font's families, so FromTextFormat reads the effects from it.
    // A colour set through SetDefaultCharFormat lives in the palette, so this still reports
    // CFE_AUTOCOLOR.
    format.setFont(impl->edit->document()->defaultFont());
    FromTextFormat(format, impl->edit->document()->defaultFont(), cf);
    return cf.dwMask;
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return FALSE;
    QTextCharFormat format = ToTextFormat(cf);
    QFont font = impl->edit->document()->defaultFont();
    // resolve fills the properties cf left out from the current default font, so only the masked
    // attributes change. The widget font is set as well.
    font = format.font().resolve(font);
    impl->edit->document()->setDefaultFont(font);
    impl->edit->setFont(font);
    if (cf.dwMask & CFM_COLOR)
    {
        QPalette palette = impl->edit->palette();
        // The default colour goes into the palette's text role. CFE_AUTOCOLOR takes the
        // application's text colour.
        palette.setColor(QPalette::Text, (cf.dwEffects & CFE_AUTOCOLOR)
                                             ? QApplication::palette().color(QPalette::Text)
                                             : ToQColor(cf.crTextColor));
        impl->edit->setPalette(palette);
    }
    return TRUE;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    // The format at the caret. Where it names no family, the document's default font fills in.
    FromTextFormat(impl->edit->textCursor().charFormat(), impl->edit->document()->defaultFont(), cf);
    return cf.dwMask;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return FALSE;
    QTextCursor cursor = impl->edit->textCursor();
    cursor.mergeCharFormat(ToTextFormat(cf));
    // The second merge goes through the editor's own cursor, so text typed next also gets the
    // format.
    impl->edit->mergeCurrentCharFormat(ToTextFormat(cf));
    return TRUE;
}

BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return FALSE;
    QTextCursor cursor = impl->edit->textCursor();
    // Works on a copy of the cursor, so the selection the user sees doesn't change.
    cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(ToTextFormat(cf));
    return TRUE;
}

UINT CRichEditCtrl::GetOptions() const
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    return impl != nullptr ? impl->options : 0;
}

void CRichEditCtrl::SetOptions(WORD wOp, DWORD dwFlags)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr)
        return;
    switch (wOp)
    {
    case ECOOP_SET:
        impl->options = dwFlags;
        break;
    case ECOOP_OR:
        impl->options |= dwFlags;
        break;
    case ECOOP_AND:
        impl->options &= dwFlags;
        break;
    case ECOOP_XOR:
        impl->options ^= dwFlags;
        break;
    default:
        // An unknown operation changes nothing, and read-only is left alone.
        return;
    }
    // Read-only is set from ECO_READONLY after every operation, replacing any earlier SetReadOnly.
    impl->edit->setReadOnly((impl->options & ECO_READONLY) != 0);
}

long CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM& es)
{
    WindowRecord* record = nullptr;
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd, &record);
    if (impl == nullptr || es.pfnCallback == nullptr)
        return 0;
    // Only the low four bits are checked for the format. Anything other than plain text sets
    // dwError to -1 and returns 0.
    if ((nFormat & 0xF) != SF_TEXT)
    {
        es.dwError = static_cast<DWORD>(-1); // only plain text is read
        return 0;
    }
    CString text;
    BYTE buffer[4096];
    for (;;)
    {
        LONG read = 0;
        // Reads in 4096-byte chunks until the callback reports an error or no bytes. The min below
        // guards against a count larger than the buffer.
        es.dwError = es.pfnCallback(es.dwCookie, buffer, static_cast<LONG>(sizeof buffer), &read);
        if (es.dwError != 0 || read <= 0)
            break;
        text += CString(reinterpret_cast<const char*>(buffer),
                        static_cast<int>(std::min<LONG>(read, sizeof buffer)));
    }
    if (nFormat & SFF_SELECTION)
        ReplaceSel(text);
    else
    {
        // SetText is quiet, so EN_CHANGE is sent here when the mask asks for it. No EN_UPDATE is
        // sent.
        impl->SetText(*record, text);
        if (impl->eventMask & ENM_CHANGE)
            NotifyParent(*record, EN_CHANGE);
    }
    // The number of characters read, not the callback's dwError.
    return text.GetLength();
}

long CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM& es)
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr || es.pfnCallback == nullptr)
        return 0;
    // Whatever the format, only SFF_SELECTION is looked at, and the text is written as plain text.
    CString text = (nFormat & SFF_SELECTION) ? GetSelText() : FromQtMultiline(impl->edit->toPlainText());
    long written = 0;
    es.dwError = 0;
    while (written < text.GetLength())
    {
        // The callback may take fewer bytes than offered. The next chunk starts after the bytes it
        // took, and the loop stops on an error or zero bytes.
        LONG chunk = std::min<LONG>(4096, text.GetLength() - written);
        LONG done = 0;
        es.dwError = es.pfnCallback(
            es.dwCookie, reinterpret_cast<LPBYTE>(const_cast<char*>(static_cast<LPCTSTR>(text) + written)),
            chunk, &done);
        if (es.dwError != 0 || done <= 0)
            break;
        written += done;
    }
    return written;
}

BOOL CRichEditCtrl::Undo()
{
    RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd);
    if (impl == nullptr || !impl->edit->document()->isUndoAvailable())
        return FALSE;
    // Returns FALSE above when there is nothing to undo.
    impl->edit->undo();
    return TRUE;
}

void CRichEditCtrl::EmptyUndoBuffer()
{
    // Clears both the undo and the redo history.
    if (RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd))
        impl->edit->document()->clearUndoRedoStacks();
}

void CRichEditCtrl::Clear()
{
    if (RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd))
        impl->edit->textCursor().removeSelectedText();
}

void CRichEditCtrl::Copy()
{
    if (RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd))
        impl->edit->copy();
}

void CRichEditCtrl::Cut()
{
    if (RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd))
        impl->edit->cut();
}

void CRichEditCtrl::Paste()
{
    if (RichEditImpl* impl = ImplOf<RichEditImpl>(m_hWnd))
        impl->edit->paste();
}
