/*
 * Keeps a multi-field edit's content apart from any window. ParseFormat builds the fields and
 * separators, then SetCellWidths and Layout give each field its pixel start. The caret, typing,
 * key and undo methods all share the current field and caret cell. Typing a digit, Delete,
 * Backspace and clearing the selection call PrepareUndo; Undo restores its copy, and TakePrepared
 * reports that a copy was taken. The IPv4 checks read either a window text or a set of parsed
 * fields.
 */
#include "controls/multieditfields.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace multiedit
{
namespace
{
// Left margin of the first field, and the caret x while no field exists.
const int kFirstFieldX = 2;

bool IsHexDigit(UINT nChar)
{
    // The guard keeps values above ASCII away from std::isxdigit, whose argument must fit an
    // unsigned char.
    return nChar < 0x80 && std::isxdigit(static_cast<int>(nChar)) != 0;
}

bool IsDecimalDigit(UINT nChar)
{
    return nChar >= '0' && nChar <= '9';
}

bool IsCellCharacter(char ch)
{
    return ch == 'n' || ch == 'x';
}
} // namespace

// ---- Format and layout

void Fields::ParseFormat(LPCTSTR lpszFormat, bool strict)
{
    if (!m_fields.empty() || lpszFormat == NULL)
        return;
    // In strict mode, a format that does not start with a cell character yields no fields.
    if (strict && !IsCellCharacter(*lpszFormat))
        return;
    // The first field exists before reading starts, so a non-strict empty format gives one
    // zero-width field. Example: "nnn.nnn" gives two 'n' fields of width 3 and the separator ".".
    m_fields.emplace_back();
    for (LPCTSTR at = lpszFormat; *at != '\0'; ++at)
    {
        if (IsCellCharacter(*at))
        {
            m_fields.back().type = *at;
            ++m_fields.back().width;
            continue;
        }
        // Strict: a separator at the end, or one before another separator, ends the reading.
        if (strict && !IsCellCharacter(at[1]))
            break;
        m_separators.push_back(CString(*at, 1));
        m_fields.emplace_back();
    }
    m_undoTexts.assign(m_fields.size(), CString());
}

void Fields::SetCellWidths(int nDigitCellWidth, int nHexCellWidth)
{
    for (Field& field : m_fields)
        field.cellWidth = field.type == 'x' ? nHexCellWidth : nDigitCellWidth;
}

void Fields::Layout(const std::vector<int>& separatorWidths)
{
    // Cell widths must be set first. Example: cell width 7 and separator width 4 for "nnn.nnn"
    // give startX 2 and 2 + 3*7 + 4 = 27.
    int x = kFirstFieldX;
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        m_fields[i].startX = x;
        x += m_fields[i].width * m_fields[i].cellWidth;
        if (i < separatorWidths.size())
            x += separatorWidths[i];
    }
}

CString Fields::Separator(int nField) const
{
    // The last field has no separator after it, so its index gives an empty string.
    if (nField < 0 || nField >= static_cast<int>(m_separators.size()))
        return CString();
    return m_separators[static_cast<size_t>(nField)];
}

void Fields::SetFieldText(int nField, const CString& text)
{
    if (nField < 0 || nField >= Count())
        return;
    Field& field = At(nField);
    field.text = text.Left(field.width);
    field.text.MakeUpper();
}

// ---- Text

void Fields::SetText(const CString& value)
{
    if (value.IsEmpty())
        EmptyAll();
    else if (!m_fields.empty())
    {
        CString text = value;
        text.MakeUpper();
        CString accumulator;
        int nField = 0;
        int length = text.GetLength();
        for (int i = 0; i < length && nField < Count(); ++i)
        {
            char ch = text[i];
            Field& field = At(nField);
            if (IsHexDigit(static_cast<BYTE>(ch)))
            {
                // Reading stops at a hexadecimal letter in a decimal field, at a digit beyond the
                // field's width, or at any character other than this field's separator. The
                // collected digits are then dropped, and that field keeps its old text.
                if ((!IsDecimalDigit(static_cast<BYTE>(ch)) && field.type == 'n') ||
                    accumulator.GetLength() >= field.width)
                    break;
                accumulator += ch;
                if (i == length - 1)
                    field.text = accumulator;
                continue;
            }
            if (CString(ch, 1) != Separator(nField))
                break;
            field.text = accumulator;
            accumulator.Empty();
            if (nField == Count() - 1)
                break;
            ++nField;
            // A text ending in a separator empties the next field: "10." gives 10 and an empty
            // second field.
            if (i == length - 1)
                At(nField).text.Empty();
        }
    }
    MoveCaret(0, 0);
}

CString Fields::GetText(bool storeFilled)
{
    CString text;
    for (int i = 0; i < Count(); ++i)
    {
        Field& field = At(i);
        CString fieldText = field.text;
        // Only non-empty hexadecimal fields are padded: width 2 with "A" gives "0A".
        if (field.type == 'x' && !fieldText.IsEmpty() && fieldText.GetLength() < field.width)
            fieldText = CString('0', field.width - fieldText.GetLength()) + fieldText;
        if (storeFilled)
            field.text = fieldText;
        text += fieldText;
        if (i + 1 < Count())
            text += Separator(i);
    }
    return text;
}

int Fields::MaxLength() const
{
    int length = static_cast<int>(m_separators.size());
    for (const Field& field : m_fields)
        length += field.width;
    return length;
}

void Fields::FillHexFields()
{
    // Called for its side effect: the padded texts are written back into the fields, and the
    // joined text is dropped.
    GetText(true);
}

void Fields::EmptyAll()
{
    for (Field& field : m_fields)
        field.text.Empty();
}

// ---- Caret

int Fields::CaretPosition() const
{
    if (m_nCaretCell >= 0)
        return m_nCaretCell;
    return m_nCurrentField < Count() ? At(m_nCurrentField).text.GetLength() : 0;
}

int Fields::CaretX() const
{
    if (m_fields.empty())
        return kFirstFieldX;
    const Field& field = At(m_nCurrentField);
    return field.startX + CaretPosition() * field.cellWidth;
}

int Fields::MoveCaret(int nField, int nPosition)
{
    if (m_fields.empty())
        return kFirstFieldX;
    // The caret never stands past a field's text, and a position equal to the length is stored as
    // -1. Example: with text "19", MoveCaret(0, 5) gives caret cell -1 and previous cell 1.
    nField = std::clamp(nField, 0, Count() - 1);
    int length = At(nField).text.GetLength();
    nPosition = std::clamp(nPosition, 0, length);
    m_nCurrentField = nField;
    m_nCaretCell = nPosition < length ? nPosition : -1;
    m_nPreviousCell = nPosition - 1;
    return CaretX();
}

int Fields::PlaceAt(int x)
{
    m_bLastFieldEntered = false;
    if (m_fields.empty())
        return kFirstFieldX;
    int nField = 0;
    for (int i = 0; i < Count(); ++i)
        if (At(i).startX - 2 < x)
            nField = i;
    const Field& field = At(nField);
    int length = field.text.GetLength();
    int position = length;
    // Example: startX 27, cell width 7, text "168", x 36. The tests against 29 and 36 fail and 43
    // passes, so the caret goes to position 2.
    for (int k = 0; k < length; ++k)
        if (x < field.startX + k * field.cellWidth + 2)
        {
            position = k;
            break;
        }
    return MoveCaret(nField, position);
}

// ---- Editing

Typed Fields::TypeCharacter(UINT nChar)
{
    if (m_fields.empty())
        return Typed::Refused;
    Field& field = At(m_nCurrentField);
    bool isLastField = m_nCurrentField == Count() - 1;
    if (IsDecimalDigit(nChar) || (field.type == 'x' && IsHexDigit(nChar)))
    {
        // With the whole content selected, only the current field is cleared before the character
        // goes in.
        if (m_bSelectAll)
            field.text.Empty();
        // The caret cannot pass the text's end, so position reaches the width only when the field
        // is full; typing there is refused.
        int position = std::min(CaretPosition(), field.text.GetLength());
        // The caret stands after a full field.
        if (position >= field.width)
            return Typed::Refused;
        PrepareUndo();
        char ch = static_cast<char>(std::toupper(static_cast<int>(nChar)));
        if (position < field.text.GetLength())
            field.text.SetAt(position, ch);
        else
            field.text += ch;
        // Example: after a jump into a last field holding "255", typing '1' gives "155", which is
        // then cut to "1".
        if (m_bLastFieldEntered && isLastField)
        {
            // The first character after a separator jump replaces the last field.
            field.text = field.text.Left(1);
            m_bLastFieldEntered = false;
        }
        // Filling a non-last field's last cell moves the caret to the start of the next field.
        if (position == field.width - 1 && !isLastField)
            MoveCaret(m_nCurrentField + 1, 0);
        else
            MoveCaret(m_nCurrentField, position + 1);
        return Typed::Changed;
    }
    bool isSeparator = false;
    // Any of the format's separators counts, not only the current field's.
    for (const CString& separator : m_separators)
        if (!separator.IsEmpty() && static_cast<BYTE>(separator[0]) == nChar)
            isSeparator = true;
    if (!isSeparator)
        return Typed::Refused;
    if (isLastField)
        return Typed::Nothing;
    Typed result = Typed::Nothing;
    // A caret inside the text cuts what follows it: "192" with the caret before '9' becomes "1".
    if (m_nCaretCell > 0)
    {
        field.text = field.text.Left(m_nCaretCell);
        result = Typed::Changed;
    }
    // The jump needs a non-empty field and a caret not at its start; a caret at the end (-1)
    // qualifies.
    if (!field.text.IsEmpty() && m_nCaretCell != 0)
    {
        MoveCaret(m_nCurrentField + 1, 0);
        if (m_nCurrentField == Count() - 1)
            m_bLastFieldEntered = true;
        if (result == Typed::Nothing)
            result = Typed::Moved;
    }
    return result;
}

bool Fields::KeyLeft()
{
    if (m_fields.empty())
        return false;
    int position = CaretPosition();
    if (position > 0)
        MoveCaret(m_nCurrentField, position - 1);
    else if (m_nCurrentField > 0)
        MoveCaret(m_nCurrentField - 1, At(m_nCurrentField - 1).text.GetLength());
    else
        return false;
    return true;
}

bool Fields::KeyRight()
{
    if (m_fields.empty())
        return false;
    int position = CaretPosition();
    if (position < At(m_nCurrentField).text.GetLength())
        MoveCaret(m_nCurrentField, position + 1);
    else if (m_nCurrentField < Count() - 1)
        MoveCaret(m_nCurrentField + 1, 0);
    else
        return false;
    return true;
}

bool Fields::ClearSelection()
{
    PrepareUndo();
    EmptyAll();
    MoveCaret(0, 0);
    return true;
}

bool Fields::KeyDelete()
{
    if (m_fields.empty())
        return false;
    if (m_bSelectAll)
        return ClearSelection();
    if (m_nCaretCell == -1)
        return false;
    PrepareUndo();
    int position = m_nCaretCell;
    At(m_nCurrentField).text.Delete(position, 1);
    MoveCaret(m_nCurrentField, position);
    return true;
}

bool Fields::KeyBackspace()
{
    if (m_fields.empty())
        return false;
    if (m_bSelectAll)
        return ClearSelection();
    int position = CaretPosition();
    // At a field's start, Backspace only moves the caret to the previous field's end and reports
    // no change.
    if (position == 0)
    {
        if (m_nCurrentField > 0)
            MoveCaret(m_nCurrentField - 1, At(m_nCurrentField - 1).text.GetLength());
        return false;
    }
    PrepareUndo();
    At(m_nCurrentField).text.Delete(position - 1, 1);
    MoveCaret(m_nCurrentField, position - 1);
    return true;
}

// ---- Undo

void Fields::PrepareUndo()
{
    // Each call overwrites the previous copy, so undo reaches back one step only.
    m_undoTexts.resize(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_undoTexts[i] = m_fields[i].text;
    m_nUndoCaretX = CaretX();
    m_bPrepared = true;
}

bool Fields::Undo()
{
    bool restored = false;
    // A second Undo finds no difference and returns false, so there is no redo.
    for (size_t i = 0; i < m_fields.size() && i < m_undoTexts.size(); ++i)
        if (m_fields[i].text != m_undoTexts[i])
        {
            m_fields[i].text = m_undoTexts[i];
            restored = true;
        }
    if (restored)
        PlaceAt(m_nUndoCaretX);
    return restored;
}

int Fields::ChangedFieldCount() const
{
    int count = 0;
    for (size_t i = 0; i < m_fields.size() && i < m_undoTexts.size(); ++i)
        if (m_fields[i].text != m_undoTexts[i])
            ++count;
    return count;
}

// ---- IPv4 checks

UINT MessageOf(IpFault fault, const IpMessages& messages)
{
    switch (fault)
    {
    case IpFault::FieldMissing:
        return messages.fieldMissing;
    case IpFault::FieldRange:
        return messages.fieldRange;
    case IpFault::MaskGaps:
        return messages.maskGaps;
    default:
        return 0;
    }
}

bool IsContiguousMask(DWORD dwMask)
{
    // Leading one bits are shifted out, and any bit left over is a gap. 0xFFFFFF00 passes;
    // 0xFF00FF00 leaves 0x00FF0000 and fails.
    while (dwMask & 0x80000000UL)
        dwMask <<= 1;
    return dwMask == 0;
}

IpFault CheckIpText(const CString& text, bool mask)
{
    DWORD value32 = 0;
    int value = 0;
    int digits = 0;
    auto endField = [&]() -> IpFault
    {
        if (digits == 0)
            return IpFault::FieldMissing;
        if (value > 255)
            return IpFault::FieldRange;
        value32 = (value32 << 8) | static_cast<DWORD>(value);
        value = 0;
        digits = 0;
        return IpFault::None;
    };
    for (int i = 0; i < text.GetLength(); ++i)
    {
        char ch = text[i];
        if (ch == '.' || ch == ' ')
        {
            if (IpFault fault = endField(); fault != IpFault::None)
                return fault;
            continue;
        }
        // Every character counts as a digit through ch - '0'. Past 255 the value stops growing, so
        // it cannot overflow.
        if (value <= 255) // more digits cannot bring it back in range
            value = value * 10 + (ch - '0');
        ++digits;
    }
    if (IpFault fault = endField(); fault != IpFault::None)
        return fault;
    if (mask && value32 != 0 && !IsContiguousMask(value32))
        return IpFault::MaskGaps;
    return IpFault::None;
}

IpFault CheckIpFields(const Fields& fields, bool mask)
{
    DWORD value32 = 0;
    for (int i = 0; i < fields.Count(); ++i)
    {
        const CString& text = fields.At(i).text;
        // Fields are checked in order, so an earlier empty field is reported before a later range
        // fault.
        if (text.IsEmpty())
            return IpFault::FieldMissing;
        int value = std::atoi(text);
        if (value > 255)
            return IpFault::FieldRange;
        value32 = (value32 << 8) | static_cast<DWORD>(value);
    }
    if (mask && !IsContiguousMask(value32))
        return IpFault::MaskGaps;
    return IpFault::None;
}
} // namespace multiedit
