/*
 * Appends trace text at the end of a rich edit control while respecting where the user left the
 * caret. Append notes the selection, and whether the caret sits on the last line, before
 * inserting. If the caret was there, the view follows the new end; otherwise the old selection is
 * restored. AppendTrimmed deletes the oldest lines beyond the limit first, so the text stays
 * bounded.
 */
#include "oxet/winoxet/tracetextctrl.h"

#include <algorithm>

void CTraceTextCtrl::Append(CString text)
{
    long selStart = 0;
    long selEnd = 0;
    GetSel(selStart, selEnd);
    const int lineCount = GetLineCount();
    // LineIndex(-1) is the start of the caret's line; equality with the last line's start means
    // the user is following the end.
    const int caretLineStart = LineIndex(-1);
    const int lastLineStart = LineIndex(lineCount - 1);

    MoveCaretToEnd();
    ReplaceSel(text, FALSE);

    if (caretLineStart == lastLineStart)
    {
        // Following the end: keep the new last line in view.
        const int newLastLineStart = LineIndex(GetLineCount() - 1);
        MoveCaretToEnd();
        const int lineFeeds = static_cast<int>(std::count(text.View().begin(), text.View().end(), '\n'));
        CPoint position = GetCharPos(newLastLineStart);
        CRect client;
        GetClientRect(&client);
        // Scrolls only when the new last line lies outside the client area, by the number of line
        // feeds added; text with two '\n' scrolls two lines.
        if (!client.PtInRect(position))
            LineScroll(lineFeeds, 0);
    }
    else
    {
        SetSel(selStart, selEnd);
    }
}

void CTraceTextCtrl::AppendFormatted(CString text, CHARFORMAT& format)
{
    SetSelectionCharFormat(format);
    Append(text);
}

void CTraceTextCtrl::MoveCaretToEnd()
{
    const long end = GetTextLength();
    SetSel(end, end);
}

void CTraceTextCtrl::Clear()
{
    SetWindowText("");
}

void CTraceTextCtrl::DeleteLeadingLines(int nLines)
{
    const int end = LineIndex(nLines);
    HideSelection(TRUE, FALSE);
    SetSel(0, end);
    ReplaceSel("", FALSE);
    HideSelection(FALSE, FALSE);
    MoveCaretToEnd();
}

void CTraceTextCtrl::ScrollToEnd()
{
    LineScroll(GetLineCount() - GetFirstVisibleLine() - 1, 0);
    MoveCaretToEnd();
}

void CTraceTextCtrl::AppendTrimmed(const CString& text, unsigned int nLimit)
{
    const unsigned int lineCount = static_cast<unsigned int>(GetLineCount());
    // Trimming happens before the append, so the new lines may take the count past nLimit; 1003
    // lines with limit 1000 deletes 3.
    if (lineCount > nLimit)
        DeleteLeadingLines(static_cast<int>(lineCount - nLimit));
    Append(text);
}
