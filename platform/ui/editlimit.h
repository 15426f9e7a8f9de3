// Inside platform/ui: the typing limit of single-line edits, shared by edit
// controls and the edit field of combo boxes.
#pragma once

#include "platform/ui/uiinternal.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace ui_detail
{
// Set on an edit while the program sets its text: no limit applies then.
inline constexpr char kProgramText[] = "afxProgramText";

// Sets an edit's text as the program does, past any typing limit.
void SetProgramText(QLineEdit* edit, const QString& text);

// Typing stays within the limit: what the user adds is cut to the room left
// (a paste keeps its beginning). Text set by the program may be longer, and
// shortening it is always allowed.
class LimitValidator : public QValidator
{
public:
    LimitValidator(QLineEdit* edit, const UINT* limit) : QValidator(edit), m_edit(edit), m_limit(limit)
    {
        // The text and selection before each change.
        auto track = [this]
        {
            m_lastText = m_edit->text();
            m_lastSelection = m_edit->selectedText().size();
        };
        connect(edit, &QLineEdit::textChanged, this, track);
        connect(edit, &QLineEdit::selectionChanged, this, track);
        connect(edit, &QLineEdit::cursorPositionChanged, this, track);
        track();
    }

    State validate(QString& input, int& pos) const override
    {
        if (m_edit->property(kProgramText).toBool())
            return Acceptable;
        qsizetype kept = m_lastText.size() - m_lastSelection;
        qsizetype added = input.size() - kept;
        qsizetype limit = static_cast<qsizetype>(std::min<UINT>(*m_limit, 0x7FFFFFFE));
        if (added <= 0 || input.size() <= limit)
            return Acceptable;
        qsizetype excess = added - std::max<qsizetype>(0, limit - kept);
        if (excess <= 0)
            return Acceptable;
        qsizetype end = std::clamp<qsizetype>(pos, excess, input.size());
        input.remove(end - excess, excess);
        pos = static_cast<int>(end - excess);
        return Acceptable;
    }

private:
    QLineEdit* m_edit;
    const UINT* m_limit;
    QString m_lastText;
    qsizetype m_lastSelection = 0;
};
} // namespace ui_detail
