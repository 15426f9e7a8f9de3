// The content of a multi-field masked edit without its window: the fields
// of the format, their separators, the caret's field and cell, the
// selection of the whole content and the one-step undo, with the typing,
// key and text rules. The library's CMultiEdit and the host program's own
// multi-field edit, which does not load the library, both keep their
// content in one; this source is compiled into both and nothing of it is
// exported.
#pragma once

#include "platform/afx/afx.h"

#include <vector>

namespace multiedit
{
// One field of the format.
struct Field
{
    char type = 'n';   // 'n' decimal digit cells, 'x' hexadecimal digit cells
    CString text;      // at most width characters, hexadecimal letters upper case
    int width = 0;     // number of cells
    int startX = 0;    // x of the first cell in client pixels
    int cellWidth = 0; // pixels per cell
};

// What a typed character did.
enum class Typed
{
    Nothing, // no change (a separator where it does nothing)
    Moved,   // the caret moved to the next field
    Changed, // a field's text changed
    Refused, // the edit beeps
};

class Fields
{
public:
    // Reads the format: each 'n' or 'x' adds a cell to the current field,
    // every other character becomes the separator after it and starts the
    // next field. Strict (the host's rule): the format must begin with 'n'
    // or 'x' and every separator be followed by one, else reading stops.
    // A second reading is ignored while fields exist.
    void ParseFormat(LPCTSTR lpszFormat, bool strict);
    // Cell widths of the decimal and hexadecimal fields.
    void SetCellWidths(int nDigitCellWidth, int nHexCellWidth);
    // The x of each field's first cell from x = 2, each separator adding
    // its width.
    void Layout(const std::vector<int>& separatorWidths);

    int Count() const { return static_cast<int>(m_fields.size()); }
    bool Empty() const { return m_fields.empty(); }
    Field& At(int nField) { return m_fields[static_cast<size_t>(nField)]; }
    const Field& At(int nField) const { return m_fields[static_cast<size_t>(nField)]; }
    const std::vector<CString>& Separators() const { return m_separators; }
    CString Separator(int nField) const; // the one after field nField
    void SetFieldText(int nField, const CString& text);

    // The text: an empty text empties every field; any other is read into
    // the fields it reaches (a field interrupted by a stop keeps its text,
    // and so do the fields after it). The caret goes to the first field.
    void SetText(const CString& text);
    // The fields joined with their separators, non-empty hexadecimal fields
    // filled with leading zeros (stored back into the fields when asked).
    CString GetText(bool storeFilled);
    // The sum of the field widths and the separators: the length query.
    int MaxLength() const;
    void FillHexFields();
    void EmptyAll();

    // ---- Caret
    int CurrentField() const { return m_nCurrentField; }
    // The caret's position in the current field (0 = before its first cell).
    int CaretPosition() const;
    int CaretCell() const { return m_nCaretCell; }
    // Moves the caret to a position (clamped) of a field; returns its x.
    int MoveCaret(int nField, int nPosition);
    // The caret at client x: the last field whose start less 2 lies left of
    // x, the first cell whose boundary plus 2 lies right of it; returns the
    // caret's x. Clears the last-field-entered flag.
    int PlaceAt(int x);
    int CaretX() const;

    bool AllSelected() const { return m_bSelectAll; }
    void SetAllSelected(bool bSelectAll) { m_bSelectAll = bSelectAll; }

    // ---- Editing
    Typed TypeCharacter(UINT nChar);
    // Left and Right keys: true when the caret moved.
    bool KeyLeft();
    bool KeyRight();
    // Delete and Backspace keys: true when the content changed.
    bool KeyDelete();
    bool KeyBackspace();

    // ---- Undo
    void PrepareUndo();
    // Whether an undo copy was taken since the last call (an edit began).
    bool TakePrepared()
    {
        bool prepared = m_bPrepared;
        m_bPrepared = false;
        return prepared;
    }
    // Restores the fields that differ from the undo copy; true when any did
    // (the caret is then back where it was).
    bool Undo();
    // The fields whose text differs from the undo copy.
    int ChangedFieldCount() const;
    bool AnyChanged() const { return ChangedFieldCount() > 0; }

private:
    // Delete or Backspace on the whole content: every field emptied.
    bool ClearSelection();

    std::vector<Field> m_fields;
    std::vector<CString> m_separators;
    std::vector<CString> m_undoTexts;
    int m_nUndoCaretX = 0;
    int m_nCurrentField = 0;
    int m_nCaretCell = -1;    // the character the caret stands before; -1 after the last
    int m_nPreviousCell = -1; // the character before the caret; -1 at the start
    bool m_bLastFieldEntered = false;
    bool m_bSelectAll = false;
    bool m_bPrepared = false;
};

// The checks of an IPv4 address edit's text, shared by the library's and the
// host's edits.
enum class IpFault
{
    None,
    FieldMissing, // a field without digits
    FieldRange,   // a field above 255
    MaskGaps,     // a mask whose one bits do not all lead
};
// The message of each fault (string resource ids); MessageOf gives 0 for
// IpFault::None.
struct IpMessages
{
    UINT fieldMissing;
    UINT fieldRange;
    UINT maskGaps;
};
UINT MessageOf(IpFault fault, const IpMessages& messages);
// Whether the one bits of a mask all lead (0 passes).
bool IsContiguousMask(DWORD dwMask);
// The focus-loss check of a window text: '.' and ' ' end fields, every other
// character counts as a decimal digit; in mask mode a non-zero mask must be
// contiguous.
IpFault CheckIpText(const CString& text, bool mask);
// The transfer check of the four fields: an empty field, a field above 255,
// then in mask mode the whole 32-bit mask.
IpFault CheckIpFields(const Fields& fields, bool mask);
} // namespace multiedit
