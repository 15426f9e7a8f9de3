// The trace text window: a read-only rich edit that appends the engine's
// lines, follows the end of the text unless the user has placed the caret
// elsewhere, and keeps itself to a line limit.
#pragma once

#include "platform/ui/richedit.h"

class CTraceTextCtrl : public CRichEditCtrl
{
public:
    virtual void Append(CString text);
    virtual void AppendFormatted(CString text, CHARFORMAT& format);
    virtual void MoveCaretToEnd();

    void Clear();
    void DeleteLeadingLines(int nLines);
    void ScrollToEnd();
    // Removes the oldest lines down to the limit, then appends the text.
    void AppendTrimmed(const CString& text, unsigned int nLimit);
};
