// Static texts, buttons, edits, list boxes, combo boxes and scroll bars.
#include "platform/ui/controlsimpl.h"
#include "platform/ui/dialogimpl.h"
#include "platform/ui/gdi.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QValidator>

#include <cctype>
#include <cstring>

namespace ui_detail
{
namespace
{
constexpr int kTextRole = Qt::UserRole + 1; // the item's text as Windows-1252 bytes
constexpr int kDataRole = Qt::UserRole;
// Set on an edit while the program sets its text: no limit applies then.
constexpr char kProgramText[] = "afxProgramText";

void SetProgramText(QLineEdit* edit, const QString& text)
{
    edit->setProperty(kProgramText, true);
    edit->setText(text);
    edit->setProperty(kProgramText, false);
}

QByteArray AnsiBytes(LPCTSTR text)
{
    return QByteArray(text != nullptr ? text : "");
}

CString FromBytes(const QByteArray& bytes)
{
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

LRESULT CopyText(const CString& text, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<LPTSTR>(lParam);
    if (buffer == nullptr)
        return LB_ERR;
    std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
    buffer[text.GetLength()] = '\0';
    return text.GetLength();
}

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

class ComboWidget : public QComboBox
{
public:
    explicit ComboWidget(QWidget* parent) : QComboBox(parent) {}
    std::function<void(bool)> onPopup;
    void showPopup() override
    {
        if (onPopup)
            onPopup(true);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (onPopup)
            onPopup(false);
    }
};

class ListBoxDelegate : public QStyledItemDelegate
{
public:
    ListBoxDelegate(ListBoxImpl* impl, QListWidget* view)
        : QStyledItemDelegate(view), m_impl(impl), m_view(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QString text = opt.text;
        opt.text.clear();
        QStyle* style = m_view->style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, m_view);
        painter->save();
        QPalette::ColorGroup group =
            (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        painter->setPen(opt.palette.color(
            group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        QFontMetrics metrics(opt.font);
        int origin = opt.rect.left() + 2;
        int x = origin;
        const QStringList parts = text.split(QLatin1Char('\t'));
        for (int i = 0; i < parts.size(); ++i)
        {
            if (i > 0)
                x = origin + m_impl->NextTabStop(x - origin);
            QRect area(x, opt.rect.top(), std::max(1, opt.rect.right() - x + 1), opt.rect.height());
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
            x += metrics.horizontalAdvance(parts[i]);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        int height = m_impl->itemHeight > 0 ? m_impl->itemHeight : QFontMetrics(option.font).height() + 2;
        int width = std::max(m_impl->horizontalExtent, m_view->viewport()->width());
        return QSize(width, height);
    }

private:
    ListBoxImpl* m_impl;
    QListWidget* m_view;
};
} // namespace

void SetFocusPolicy(QWidget* widget, DWORD style)
{
    widget->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
}

void SetScrollBarPolicies(QAbstractScrollArea* area, DWORD style)
{
    area->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int FindItem(int count, const std::function<CString(int)>& textAt, int nStartAfter, LPCTSTR text, bool exact)
{
    if (count <= 0 || text == nullptr)
        return -1;
    int first = (nStartAfter < 0 || nStartAfter >= count) ? 0 : nStartAfter + 1;
    size_t length = std::strlen(text);
    for (int step = 0; step < count; ++step)
    {
        int index = (first + step) % count;
        CString item = textAt(index);
        if (exact)
        {
            if (AfxCompareNoCase(item, text) == 0)
                return index;
        }
        else if (static_cast<size_t>(item.GetLength()) >= length &&
                 AfxCompareNoCase(item.Left(static_cast<int>(length)), text) == 0)
            return index;
    }
    return -1;
}

int SortedPosition(int count, const std::function<CString(int)>& textAt, LPCTSTR text)
{
    int low = 0;
    int high = count;
    while (low < high)
    {
        int middle = (low + high) / 2;
        if (AfxCompareNoCase(textAt(middle), text) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

QString StripMnemonic(const QString& text)
{
    QString result;
    for (int i = 0; i < text.size(); ++i)
    {
        if (text[i] == QLatin1Char('&'))
        {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
            {
                result += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        result += text[i];
    }
    return result;
}

int DialogUnitsToPixelsX(const WindowRecord& control, int units)
{
    if (DialogImpl* dialog = DialogImplOf(control.parent))
        return dialog->DialogUnitsToPixels(units, 0).x();
    int average = control.widget ? QFontMetrics(control.widget->font()).averageCharWidth() : 6;
    return (units * average + 2) / 4;
}

// ---------------------------------------------------------------------------
// Static

QWidget* StaticImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    DWORD type = record.style & SS_TYPEMASK;
    switch (type)
    {
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(type == SS_ETCHEDHORZ   ? QFrame::HLine
                             : type == SS_ETCHEDVERT ? QFrame::VLine
                                                     : QFrame::Box);
        frame->setFrameShadow(type == SS_BLACKFRAME ? QFrame::Plain : QFrame::Sunken);
        return frame;
    }
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    {
        auto* frame = new QFrame(parent);
        frame->setAutoFillBackground(true);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, type == SS_BLACKRECT  ? QColor(Qt::black)
                                           : type == SS_GRAYRECT ? palette.color(QPalette::Mid)
                                                                 : QColor(Qt::white));
        frame->setPalette(palette);
        return frame;
    }
    default:
        break;
    }
    auto* label = new QLabel(parent);
    Qt::Alignment alignment = type == SS_CENTER  ? Qt::AlignHCenter
                              : type == SS_RIGHT ? Qt::AlignRight
                                                 : Qt::AlignLeft;
    alignment |= (record.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(alignment);
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    label->setTextFormat(Qt::PlainText);
    if (record.style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (record.style & WS_BORDER)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

LRESULT StaticImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_LBUTTONUP:
        if (record.style & SS_NOTIFY)
            NotifyParent(record, STN_CLICKED);
        break;
    case WM_LBUTTONDBLCLK:
        if (record.style & SS_NOTIFY)
            NotifyParent(record, STN_DBLCLK);
        break;
    default:
        break;
    }
    return ControlImpl::DefaultProc(record, message, wParam, lParam);
}

CString StaticImpl::GetText(const WindowRecord&) const
{
    return text;
}

void StaticImpl::SetText(WindowRecord& record, const CString& newText)
{
    text = newText;
    Apply(record);
}

void StaticImpl::Apply(WindowRecord& record)
{
    auto* label = qobject_cast<QLabel*>(record.widget.data());
    if (label == nullptr)
        return;
    if (bitmap != nullptr)
    {
        label->setPixmap(PixmapOf(bitmap));
        return;
    }
    QString converted = ToQt(text);
    bool noPrefix = (record.style & SS_NOPREFIX) != 0;
    if (noPrefix)
        label->setText(converted);
    else if (hasBuddy)
        label->setText(converted);
    else
        label->setText(StripMnemonic(converted));
}

void StaticImpl::SetBuddy(WindowRecord& record, QWidget* buddy)
{
    auto* label = qobject_cast<QLabel*>(record.widget.data());
    if (label == nullptr || (record.style & SS_NOPREFIX))
        return;
    label->setBuddy(buddy);
    hasBuddy = buddy != nullptr;
    Apply(record);
}

void StaticImpl::SetBitmap(WindowRecord& record, HBITMAP hBitmap)
{
    bitmap = hBitmap;
    Apply(record);
}

std::unique_ptr<CWnd> StaticImpl::MakeWrapper() const
{
    return std::make_unique<CStatic>();
}

UINT StaticImpl::DialogCode(const WindowRecord&) const
{
    return DLGC_STATIC;
}

void LinkLabelBuddies(const std::vector<HWND>& controls)
{
    for (size_t i = 0; i < controls.size(); ++i)
    {
        WindowRecord* record = FindRecord(controls[i]);
        if (record == nullptr || record->kind != WindowKind::Static)
            continue;
        auto* impl = record->Impl<StaticImpl>();
        if (impl == nullptr || impl->text.Find('&') < 0)
            continue;
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            WindowRecord* next = FindRecord(controls[j]);
            if (next == nullptr || next->kind == WindowKind::Static ||
                (next->kind == WindowKind::Button && (next->style & BS_TYPEMASK) == BS_GROUPBOX))
                continue;
            impl->SetBuddy(*record, FocusTarget(*next));
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Button

bool ButtonImpl::IsCheckBox(const WindowRecord& record) const
{
    UINT type = Type(record);
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool ButtonImpl::IsRadio(const WindowRecord& record) const
{
    UINT type = Type(record);
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

QWidget* ButtonImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    QWidget* widget = nullptr;
    if (Type(record) == BS_GROUPBOX)
    {
        auto* group = new QGroupBox(parent);
        group->setFocusPolicy(Qt::NoFocus);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        return group;
    }
    if (IsCheckBox(record) && !(record.style & BS_PUSHLIKE))
    {
        auto* check = new QCheckBox(parent);
        check->setTristate(Type(record) == BS_3STATE || Type(record) == BS_AUTO3STATE);
        widget = check;
    }
    else if (IsRadio(record) && !(record.style & BS_PUSHLIKE))
    {
        auto* radio = new QRadioButton(parent);
        radio->setAutoExclusive(false);
        widget = radio;
    }
    else
    {
        auto* push = new QPushButton(parent);
        push->setAutoDefault(false);
        if (IsCheckBox(record) || IsRadio(record))
            push->setCheckable(true);
        widget = push;
    }
    if (record.style & BS_LEFTTEXT)
        widget->setLayoutDirection(Qt::RightToLeft);
    SetFocusPolicy(widget, record.style);
    return widget;
}

void ButtonImpl::Connect(WindowRecord& record)
{
    auto* button = qobject_cast<QAbstractButton*>(record.widget.data());
    if (button == nullptr)
        return;
    HWND hWnd = record.hWnd;
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current != nullptr && !current->destroying)
                             if (auto* impl = current->Impl<ButtonImpl>())
                                 impl->OnClicked(*current);
                     });
}

void ButtonImpl::SetCheckState(WindowRecord& record, int state)
{
    checkState = state;
    auto* button = qobject_cast<QAbstractButton*>(record.widget.data());
    if (button == nullptr)
        return;
    QuietScope quiet(&record);
    QSignalBlocker blocker(button);
    if (auto* check = qobject_cast<QCheckBox*>(button))
        check->setCheckState(state == BST_CHECKED         ? Qt::Checked
                             : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
    else if (button->isCheckable())
        button->setChecked(state != BST_UNCHECKED);
}

void ButtonImpl::UncheckGroupSiblings(WindowRecord& record)
{
    WindowRecord* parent = FindRecord(record.parent);
    if (parent == nullptr)
        return;
    const std::vector<HWND>& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), record.hWnd);
    if (at == siblings.end())
        return;
    size_t index = static_cast<size_t>(at - siblings.begin());
    size_t first = index;
    while (first > 0 && !(FindRecord(siblings[first])->style & WS_GROUP))
        --first;
    for (size_t i = first; i < siblings.size(); ++i)
    {
        WindowRecord* sibling = FindRecord(siblings[i]);
        if (i > first && (sibling->style & WS_GROUP))
            break;
        if (sibling == &record || sibling->kind != WindowKind::Button)
            continue;
        auto* impl = sibling->Impl<ButtonImpl>();
        if (impl != nullptr && impl->Type(*sibling) == BS_AUTORADIOBUTTON &&
            impl->checkState != BST_UNCHECKED)
            impl->SetCheckState(*sibling, BST_UNCHECKED);
    }
}

void ButtonImpl::OnClicked(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    switch (Type(record))
    {
    case BS_AUTOCHECKBOX:
        SetCheckState(record, checkState == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        SetCheckState(record, checkState == BST_UNCHECKED ? BST_CHECKED
                              : checkState == BST_CHECKED ? BST_INDETERMINATE
                                                          : BST_UNCHECKED);
        break;
    case BS_AUTORADIOBUTTON:
        SetCheckState(record, BST_CHECKED);
        UncheckGroupSiblings(record);
        break;
    case BS_CHECKBOX:
    case BS_3STATE:
    case BS_RADIOBUTTON:
        SetCheckState(record, checkState); // the owner decides
        break;
    default:
        break;
    }
    if (FindRecord(hWnd) != nullptr)
        NotifyParent(record, BN_CLICKED);
}

LRESULT ButtonImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* button = qobject_cast<QAbstractButton*>(record.widget.data());
    switch (message)
    {
    case BM_GETCHECK:
        return (IsCheckBox(record) || IsRadio(record)) ? checkState : 0;
    case BM_SETCHECK:
        if (IsCheckBox(record) || IsRadio(record))
            SetCheckState(record, static_cast<int>(wParam) == BST_INDETERMINATE &&
                                          (Type(record) == BS_3STATE || Type(record) == BS_AUTO3STATE)
                                      ? BST_INDETERMINATE
                                      : (wParam != 0 ? BST_CHECKED : BST_UNCHECKED));
        return 0;
    case BM_GETSTATE:
    {
        UINT state = static_cast<UINT>(checkState);
        if (highlighted || (button != nullptr && button->isDown()))
            state |= BST_PUSHED;
        if (record.widget && record.widget->hasFocus())
            state |= BST_FOCUS;
        return state;
    }
    case BM_SETSTATE:
        highlighted = wParam != 0;
        if (button != nullptr)
            button->setDown(highlighted);
        return 0;
    case BM_SETSTYLE:
    {
        DWORD oldStyle = record.style;
        record.style = (record.style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        StyleChanged(record, oldStyle);
        return 0;
    }
    case BM_CLICK:
        if (record.widget && record.widget->isEnabled())
        {
            if (button != nullptr)
                button->click();
            else
                OnClicked(record);
        }
        return 0;
    case BM_SETIMAGE:
    {
        HBITMAP previous = bitmap;
        bitmap = reinterpret_cast<HBITMAP>(lParam);
        if (button != nullptr)
            button->setIcon(QIcon(PixmapOf(bitmap)));
        return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(bitmap);
    case WM_SETFOCUS:
        if (record.style & BS_NOTIFY)
            NotifyParent(record, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (record.style & BS_NOTIFY)
            NotifyParent(record, BN_KILLFOCUS);
        return 0;
    default:
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
}

CString ButtonImpl::GetText(const WindowRecord& record) const
{
    if (auto* group = qobject_cast<QGroupBox*>(record.widget.data()))
        return FromQt(group->title());
    if (auto* button = qobject_cast<QAbstractButton*>(record.widget.data()))
        return FromQt(button->text());
    return CString();
}

void ButtonImpl::SetText(WindowRecord& record, const CString& text)
{
    if (auto* group = qobject_cast<QGroupBox*>(record.widget.data()))
        group->setTitle(ToQt(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(record.widget.data()))
        button->setText(ToQt(text));
}

std::unique_ptr<CWnd> ButtonImpl::MakeWrapper() const
{
    return std::make_unique<CButton>();
}

UINT ButtonImpl::DialogCode(const WindowRecord& record) const
{
    switch (Type(record))
    {
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

void ButtonImpl::StyleChanged(WindowRecord& record, DWORD)
{
    if (auto* push = qobject_cast<QPushButton*>(record.widget.data()))
        push->setDefault(Type(record) == BS_DEFPUSHBUTTON);
}

// ---------------------------------------------------------------------------
// Edit

QWidget* EditImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    if (record.style & ES_MULTILINE)
    {
        multi = new QPlainTextEdit(parent);
        multi->setTabChangesFocus(true);
        multi->setLineWrapMode((record.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                               : QPlainTextEdit::WidgetWidth);
        SetScrollBarPolicies(multi, record.style);
        multi->setReadOnly((record.style & ES_READONLY) != 0);
        if (!(record.style & WS_BORDER) && !(record.exStyle & WS_EX_CLIENTEDGE))
            multi->setFrameShape(QFrame::NoFrame);
        limit = 0x7FFFFFFE;
        SetFocusPolicy(multi, record.style);
        return multi;
    }
    line = new QLineEdit(parent);
    line->setValidator(new LimitValidator(line, &limit));
    if (record.style & ES_PASSWORD)
    {
        passwordChar = '*';
        line->setEchoMode(QLineEdit::Password);
    }
    line->setReadOnly((record.style & ES_READONLY) != 0);
    line->setFrame((record.style & WS_BORDER) || (record.exStyle & WS_EX_CLIENTEDGE));
    Qt::Alignment alignment = (record.style & ES_RIGHT)    ? Qt::AlignRight
                              : (record.style & ES_CENTER) ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    line->setAlignment(alignment | Qt::AlignVCenter);
    SetFocusPolicy(line, record.style);
    return line;
}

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

void EditImpl::Connect(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    auto changed = [hWnd]
    {
        WindowRecord* current = FindRecord(hWnd);
        if (current == nullptr || current->destroying || current->quiet > 0)
            return;
        NotifyParent(*current, EN_UPDATE);
        if ((current = FindRecord(hWnd)) != nullptr)
            NotifyParent(*current, EN_CHANGE);
    };
    if (line != nullptr)
        QObject::connect(line, &QLineEdit::textChanged, line, changed);
    else
    {
        QObject::connect(multi, &QPlainTextEdit::textChanged, multi, changed);
        MapInnerWidget(record, multi->viewport());
    }
}

int EditImpl::ToWindowsPosition(int position) const
{
    return multi != nullptr ? ui_detail::ToWindowsPosition(multi->toPlainText(), position) : position;
}

int EditImpl::FromWindowsPosition(int position) const
{
    return multi != nullptr ? ui_detail::FromWindowsPosition(multi->toPlainText(), position) : position;
}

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
    int qtStart = std::min(FromWindowsPosition(start), length);
    int qtEnd = end < 0 ? length : std::min(FromWindowsPosition(end), length);
    cursor.setPosition(qtStart);
    cursor.setPosition(qtEnd, QTextCursor::KeepAnchor);
    multi->setTextCursor(cursor);
}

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

LRESULT EditImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CHAR:
    {
        BYTE ch = static_cast<BYTE>(wParam);
        if (ch >= 0x20 && !(record.style & ES_READONLY))
        {
            if ((record.style & ES_NUMBER) && !std::isdigit(ch))
            {
                MessageBeep(0);
                return 0;
            }
            if (multi != nullptr && !multi->textCursor().hasSelection() &&
                static_cast<UINT>(GetText(record).GetLength()) >= limit)
            {
                MessageBeep(0);
                return 0;
            }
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
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELONG(start, end);
    }
    case EM_SETSEL:
        SetSelection(static_cast<int>(static_cast<LONG>(wParam)),
                     static_cast<int>(static_cast<LONG>(lParam)));
        return 0;
    case EM_REPLACESEL:
    {
        QString text = multi != nullptr ? ToQtMultiline(reinterpret_cast<LPCTSTR>(lParam))
                                        : ToQt(reinterpret_cast<LPCTSTR>(lParam));
        if (line != nullptr)
            line->insert(text);
        else
            multi->insertPlainText(text);
        return 0;
    }
    case EM_LIMITTEXT:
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
        record.style = wParam ? (record.style | ES_READONLY) : (record.style & ~ES_READONLY);
        if (line != nullptr)
            line->setReadOnly(wParam != 0);
        else
            multi->setReadOnly(wParam != 0);
        return TRUE;
    case EM_SETPASSWORDCHAR:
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
        int lineNumber = LineFromChar(static_cast<int>(static_cast<LONG>(wParam)));
        return LineText(lineNumber).GetLength();
    }
    case EM_GETLINE:
    {
        auto* buffer = reinterpret_cast<LPTSTR>(lParam);
        if (buffer == nullptr)
            return 0;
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
    return line != nullptr ? FromQt(line->text()) : FromQtMultiline(multi->toPlainText());
}

void EditImpl::SetText(WindowRecord& record, const CString& text)
{
    if (line != nullptr)
    {
        // Setting the text notifies EN_CHANGE, as the control does.
        SetProgramText(line, ToQt(text));
        line->setModified(false);
        return;
    }
    QuietScope quiet(&record); // a multi-line edit does not notify
    multi->setPlainText(ToQtMultiline(text));
    multi->document()->setModified(false);
}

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
    if (multi != nullptr && (record.style & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
    return code;
}

void EditImpl::StyleChanged(WindowRecord& record, DWORD oldStyle)
{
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
        passwordChar = (record.style & ES_PASSWORD) ? '*' : 0;
        line->setEchoMode(passwordChar != 0 ? QLineEdit::Password : QLineEdit::Normal);
    }
}

// ---------------------------------------------------------------------------
// List box

QWidget* ListBoxImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    list = new QListWidget(parent);
    list->setItemDelegate(new ListBoxDelegate(this, list));
    list->setUniformItemSizes(true);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy((record.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy((record.style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                     : (record.style & WS_VSCROLL)        ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (record.style & LBS_NOSEL)
        list->setSelectionMode(QAbstractItemView::NoSelection);
    else if (record.style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (record.style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    if (!(record.style & WS_BORDER) && !(record.exStyle & WS_EX_CLIENTEDGE))
        list->setFrameShape(QFrame::NoFrame);
    SetFocusPolicy(list, record.style);
    return list;
}

void ListBoxImpl::Connect(WindowRecord& record)
{
    MapInnerWidget(record, list->viewport());
    defaultTabStop = DialogUnitsToPixelsX(record, 32);
    HWND hWnd = record.hWnd;
    QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current != nullptr && !current->destroying && current->quiet == 0 &&
                             (current->style & LBS_NOTIFY))
                             NotifyParent(*current, LBN_SELCHANGE);
                     });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current != nullptr && !current->destroying && (current->style & LBS_NOTIFY))
                             NotifyParent(*current, LBN_DBLCLK);
                     });
}

CString ListBoxImpl::TextAt(int index) const
{
    QListWidgetItem* item = list->item(index);
    return item != nullptr ? FromBytes(item->data(kTextRole).toByteArray()) : CString();
}

bool ListBoxImpl::MultipleSelection(const WindowRecord& record) const
{
    return (record.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

int ListBoxImpl::NextTabStop(int offset) const
{
    for (int stop : tabStops)
        if (stop > offset)
            return stop;
    int interval = defaultTabStop;
    if (tabStops.size() == 1)
        interval = tabStops.front();
    else if (tabStops.size() > 1)
    {
        int last = tabStops.back();
        int step = last - tabStops[tabStops.size() - 2];
        if (step <= 0)
            step = defaultTabStop;
        return last + ((offset - last) / step + 1) * step;
    }
    if (interval <= 0)
        interval = 1;
    return (offset / interval + 1) * interval;
}

int ListBoxImpl::Insert(WindowRecord& record, int index, LPCTSTR text)
{
    QuietScope quiet(&record);
    int count = Count();
    if (index < 0 || index > count)
        index = count;
    auto* item = new QListWidgetItem(ToQt(text));
    item->setData(kTextRole, AnsiBytes(text));
    item->setData(kDataRole, QVariant::fromValue<qulonglong>(0));
    list->insertItem(index, item);
    return index;
}

void ListBoxImpl::UserSelect(WindowRecord& record, int index)
{
    if (index < 0 || index >= Count())
        return;
    if (MultipleSelection(record))
        list->item(index)->setSelected(!list->item(index)->isSelected());
    else
        list->setCurrentRow(index);
}

LRESULT ListBoxImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(static_cast<LONG>(wParam));
    auto textAt = [this](int i) { return TextAt(i); };
    switch (message)
    {
    case LB_ADDSTRING:
    {
        auto* text = reinterpret_cast<LPCTSTR>(lParam);
        int position = (record.style & LBS_SORT) ? SortedPosition(Count(), textAt, text) : Count();
        return Insert(record, position, text);
    }
    case LB_INSERTSTRING:
        if (index > Count())
            return LB_ERR;
        return Insert(record, index, reinterpret_cast<LPCTSTR>(lParam));
    case LB_DELETESTRING:
    {
        if (index < 0 || index >= Count())
            return LB_ERR;
        QuietScope quiet(&record);
        delete list->takeItem(index);
        return Count();
    }
    case LB_RESETCONTENT:
    {
        QuietScope quiet(&record);
        list->clear();
        return 0;
    }
    case LB_GETCOUNT:
        return Count();
    case LB_GETTEXT:
        if (index < 0 || index >= Count())
            return LB_ERR;
        return CopyText(TextAt(index), lParam);
    case LB_GETTEXTLEN:
        if (index < 0 || index >= Count())
            return LB_ERR;
        return TextAt(index).GetLength();
    case LB_GETCURSEL:
    {
        if (MultipleSelection(record))
            return list->currentRow();
        QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? LB_ERR : list->row(selected.front());
    }
    case LB_SETCURSEL:
    {
        if (MultipleSelection(record))
            return LB_ERR;
        QuietScope quiet(&record);
        if (index < 0 || index >= Count())
        {
            list->clearSelection();
            return LB_ERR;
        }
        list->setCurrentRow(index);
        list->item(index)->setSelected(true);
        list->scrollToItem(list->item(index));
        return index;
    }
    case LB_GETSEL:
        if (index < 0 || index >= Count())
            return LB_ERR;
        return list->item(index)->isSelected() ? 1 : 0;
    case LB_SETSEL:
    {
        if (!MultipleSelection(record))
            return LB_ERR;
        QuietScope quiet(&record);
        int target = static_cast<int>(static_cast<LONG>(lParam));
        if (target == -1)
        {
            for (int i = 0; i < Count(); ++i)
                list->item(i)->setSelected(wParam != 0);
            return 0;
        }
        if (target < 0 || target >= Count())
            return LB_ERR;
        list->item(target)->setSelected(wParam != 0);
        return 0;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
    {
        if (!MultipleSelection(record))
            return LB_ERR;
        QuietScope quiet(&record);
        int first = message == LB_SELITEMRANGE ? LOWORD(lParam) : index;
        int last = message == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
        bool select = message == LB_SELITEMRANGE ? wParam != 0 : first <= last;
        if (first > last)
            std::swap(first, last);
        for (int i = std::max(0, first); i <= last && i < Count(); ++i)
            list->item(i)->setSelected(select);
        return 0;
    }
    case LB_GETSELCOUNT:
        if (!MultipleSelection(record))
            return LB_ERR;
        return list->selectedItems().size();
    case LB_GETSELITEMS:
    {
        if (!MultipleSelection(record))
            return LB_ERR;
        auto* buffer = reinterpret_cast<int*>(lParam);
        int copied = 0;
        for (int i = 0; i < Count() && copied < index; ++i)
            if (list->item(i)->isSelected())
                buffer[copied++] = i;
        return copied;
    }
    case LB_FINDSTRING:
        return FindItem(Count(), textAt, index, reinterpret_cast<LPCTSTR>(lParam), false);
    case LB_FINDSTRINGEXACT:
        return FindItem(Count(), textAt, index, reinterpret_cast<LPCTSTR>(lParam), true);
    case LB_SELECTSTRING:
    {
        int found = FindItem(Count(), textAt, index, reinterpret_cast<LPCTSTR>(lParam), false);
        if (found < 0)
            return LB_ERR;
        if (MultipleSelection(record))
        {
            QuietScope quiet(&record);
            list->item(found)->setSelected(true);
            return found;
        }
        return DefaultProc(record, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
    case LB_GETITEMDATA:
        if (index < 0 || index >= Count())
            return LB_ERR;
        return static_cast<LRESULT>(list->item(index)->data(kDataRole).toULongLong());
    case LB_SETITEMDATA:
        if (index == -1)
        {
            for (int i = 0; i < Count(); ++i)
                list->item(i)->setData(kDataRole,
                                       QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
            return 0;
        }
        if (index < 0 || index >= Count())
            return LB_ERR;
        list->item(index)->setData(kDataRole,
                                   QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
        return 0;
    case LB_GETTOPINDEX:
    {
        QModelIndex top = list->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LB_SETTOPINDEX:
        if (index < 0 || index >= Count())
            return LB_ERR;
        list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_SETTABSTOPS:
    {
        tabStops.clear();
        auto* stops = reinterpret_cast<const int*>(lParam);
        for (int i = 0; i < index && stops != nullptr; ++i)
            tabStops.push_back(DialogUnitsToPixelsX(record, stops[i]));
        list->viewport()->update();
        return TRUE;
    }
    case LB_GETHORIZONTALEXTENT:
        return horizontalExtent;
    case LB_SETHORIZONTALEXTENT:
        horizontalExtent = std::max(0, index);
        list->doItemsLayout();
        return 0;
    case LB_SETCOLUMNWIDTH:
        return 0;
    case LB_GETITEMHEIGHT:
        return itemHeight > 0 ? itemHeight : QFontMetrics(list->font()).height() + 2;
    case LB_SETITEMHEIGHT:
        itemHeight = static_cast<int>(LOWORD(lParam));
        list->doItemsLayout();
        return 0;
    case LB_GETITEMRECT:
    {
        if (index < 0 || index >= Count() || lParam == 0)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = FromQRect(list->visualItemRect(list->item(index)));
        return 0;
    }
    case LB_ITEMFROMPOINT:
    {
        QPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        QModelIndex hit = list->indexAt(point);
        bool outside = !hit.isValid() || !list->viewport()->rect().contains(point);
        int row = hit.isValid() ? hit.row() : std::max(0, Count() - 1);
        return MAKELONG(row, outside ? 1 : 0);
    }
    case LB_GETCARETINDEX:
        return list->currentRow();
    case LB_SETCARETINDEX:
    {
        if (index < 0 || index >= Count())
            return LB_ERR;
        QuietScope quiet(&record);
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        return 0;
    }
    case LB_GETANCHORINDEX:
    case LB_SETANCHORINDEX:
        return 0;
    case WM_SETFOCUS:
        NotifyParent(record, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(record, LBN_KILLFOCUS);
        return 0;
    default:
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
}

std::unique_ptr<CWnd> ListBoxImpl::MakeWrapper() const
{
    return std::make_unique<CListBox>();
}

UINT ListBoxImpl::DialogCode(const WindowRecord&) const
{
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// ---------------------------------------------------------------------------
// Combo box

QWidget* ComboBoxImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    auto* widget = new ComboWidget(parent);
    combo = widget;
    combo->setEditable(!IsDropList(record));
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    if (combo->lineEdit() != nullptr)
    {
        combo->lineEdit()->setValidator(new LimitValidator(combo->lineEdit(), &limit));
        combo->setCompleter(nullptr);
    }
    SetFocusPolicy(combo, record.style);
    return combo;
}

void ComboBoxImpl::Connect(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    if (combo->lineEdit() != nullptr)
    {
        MapInnerWidget(record, combo->lineEdit());
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                         [hWnd]
                         {
                             WindowRecord* current = FindRecord(hWnd);
                             if (current == nullptr || current->destroying || current->quiet > 0)
                                 return;
                             NotifyParent(*current, CBN_EDITUPDATE);
                             if ((current = FindRecord(hWnd)) != nullptr)
                                 NotifyParent(*current, CBN_EDITCHANGE);
                         });
    }
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current == nullptr || current->destroying || current->quiet > 0)
                             return;
                         NotifyParent(*current, CBN_SELCHANGE);
                     });
    QObject::connect(combo, &QComboBox::activated, combo,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current != nullptr && !current->destroying && current->quiet == 0)
                             NotifyParent(*current, CBN_SELENDOK);
                     });
    static_cast<ComboWidget*>(combo)->onPopup = [hWnd](bool shown)
    {
        WindowRecord* current = FindRecord(hWnd);
        if (current != nullptr && !current->destroying)
            NotifyParent(*current, shown ? CBN_DROPDOWN : CBN_CLOSEUP);
    };
}

CString ComboBoxImpl::TextAt(int index) const
{
    if (index < 0 || index >= combo->count())
        return CString();
    return FromBytes(combo->itemData(index, kTextRole).toByteArray());
}

int ComboBoxImpl::Insert(WindowRecord& record, int index, LPCTSTR text)
{
    QuietScope quiet(&record);
    int count = Count();
    if (index < 0 || index > count)
        index = count;
    int current = combo->currentIndex();
    QString editText = combo->isEditable() ? combo->currentText() : QString();
    combo->insertItem(index, ToQt(text));
    combo->setItemData(index, AnsiBytes(text), kTextRole);
    combo->setItemData(index, QVariant::fromValue<qulonglong>(0), kDataRole);
    // Adding strings selects nothing, as the control does.
    if (current < 0)
    {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(editText);
    }
    return index;
}

void ComboBoxImpl::UserSelect(WindowRecord&, int index)
{
    if (index < 0 || index >= Count())
        return;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void ComboBoxImpl::UserEditText(WindowRecord&, const CString& text)
{
    if (combo->lineEdit() == nullptr)
        return;
    combo->lineEdit()->selectAll();
    combo->lineEdit()->insert(ToQt(text));
}

LRESULT ComboBoxImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(static_cast<LONG>(wParam));
    auto textAt = [this](int i) { return TextAt(i); };
    switch (message)
    {
    case CB_ADDSTRING:
    {
        auto* text = reinterpret_cast<LPCTSTR>(lParam);
        int position = (record.style & CBS_SORT) ? SortedPosition(Count(), textAt, text) : Count();
        return Insert(record, position, text);
    }
    case CB_INSERTSTRING:
        if (index > Count())
            return CB_ERR;
        return Insert(record, index, reinterpret_cast<LPCTSTR>(lParam));
    case CB_DELETESTRING:
    {
        if (index < 0 || index >= Count())
            return CB_ERR;
        QuietScope quiet(&record);
        combo->removeItem(index);
        return Count();
    }
    case CB_RESETCONTENT:
    {
        QuietScope quiet(&record);
        combo->clear();
        if (combo->isEditable())
            combo->setEditText(QString());
        return CB_OKAY;
    }
    case CB_GETCOUNT:
        return Count();
    case CB_GETCURSEL:
        return combo->currentIndex();
    case CB_SETCURSEL:
    {
        QuietScope quiet(&record);
        if (index < 0 || index >= Count())
        {
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->setEditText(QString());
            return CB_ERR;
        }
        combo->setCurrentIndex(index);
        return index;
    }
    case CB_GETLBTEXT:
        if (index < 0 || index >= Count())
            return CB_ERR;
        return CopyText(TextAt(index), lParam);
    case CB_GETLBTEXTLEN:
        if (index < 0 || index >= Count())
            return CB_ERR;
        return TextAt(index).GetLength();
    case CB_FINDSTRING:
        return FindItem(Count(), textAt, index, reinterpret_cast<LPCTSTR>(lParam), false);
    case CB_FINDSTRINGEXACT:
        return FindItem(Count(), textAt, index, reinterpret_cast<LPCTSTR>(lParam), true);
    case CB_SELECTSTRING:
    {
        int found = FindItem(Count(), textAt, index, reinterpret_cast<LPCTSTR>(lParam), false);
        if (found < 0)
            return CB_ERR;
        return DefaultProc(record, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
    case CB_GETITEMDATA:
        if (index < 0 || index >= Count())
            return CB_ERR;
        return static_cast<LRESULT>(combo->itemData(index, kDataRole).toULongLong());
    case CB_SETITEMDATA:
        if (index < 0 || index >= Count())
            return CB_ERR;
        combo->setItemData(index, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)),
                           kDataRole);
        return CB_OKAY;
    case CB_LIMITTEXT:
        limit = wParam == 0 ? 0x7FFFFFFE : static_cast<UINT>(wParam);
        return TRUE;
    case CB_GETEDITSEL:
    {
        QLineEdit* edit = combo->lineEdit();
        int start =
            edit != nullptr ? (edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition()) : 0;
        int end = edit != nullptr ? (edit->hasSelectedText() ? edit->selectionEnd() : start) : 0;
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELONG(start, end);
    }
    case CB_SETEDITSEL:
    {
        QLineEdit* edit = combo->lineEdit();
        if (edit == nullptr)
            return CB_ERR;
        int start = static_cast<SHORT>(LOWORD(lParam));
        int end = static_cast<SHORT>(HIWORD(lParam));
        int length = static_cast<int>(edit->text().size());
        if (start < 0)
            edit->deselect();
        else
            edit->setSelection(std::min(start, length),
                               (end < 0 ? length : std::min(end, length)) - std::min(start, length));
        return TRUE;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            combo->showPopup();
        else
            combo->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return combo->view() != nullptr && combo->view()->isVisible();
    case CB_GETITEMHEIGHT:
        return QFontMetrics(combo->font()).height() + 2;
    case CB_SETITEMHEIGHT:
        return 0;
    case CB_GETTOPINDEX:
        return 0;
    case CB_SETTOPINDEX:
        return index >= 0 && index < Count() ? 0 : CB_ERR;
    case CB_GETHORIZONTALEXTENT:
        return horizontalExtent;
    case CB_SETHORIZONTALEXTENT:
        horizontalExtent = index;
        return 0;
    case CB_GETDROPPEDWIDTH:
        return combo->view() != nullptr ? combo->view()->minimumWidth() : combo->width();
    case CB_SETDROPPEDWIDTH:
        if (combo->view() != nullptr)
            combo->view()->setMinimumWidth(index);
        return index;
    case WM_SETFOCUS:
        NotifyParent(record, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(record, CBN_KILLFOCUS);
        return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    {
        QLineEdit* edit = combo->lineEdit();
        if (edit == nullptr)
            return 0;
        if (message == WM_CUT)
            edit->cut();
        else if (message == WM_COPY)
            edit->copy();
        else if (message == WM_PASTE)
            edit->paste();
        else
            edit->del();
        return 0;
    }
    default:
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
}

CString ComboBoxImpl::GetText(const WindowRecord& record) const
{
    if (IsDropList(record))
        return TextAt(combo->currentIndex());
    return FromQt(combo->currentText());
}

void ComboBoxImpl::SetText(WindowRecord& record, const CString& text)
{
    if (IsDropList(record))
        return; // a drop-down list shows only its items
    QuietScope quiet(&record);
    if (combo->lineEdit() != nullptr)
        SetProgramText(combo->lineEdit(), ToQt(text));
}

std::unique_ptr<CWnd> ComboBoxImpl::MakeWrapper() const
{
    return std::make_unique<CComboBox>();
}

UINT ComboBoxImpl::DialogCode(const WindowRecord&) const
{
    return DLGC_WANTCHARS | DLGC_WANTARROWS;
}

QRect ComboBoxImpl::AdjustGeometry(const WindowRecord&, const QRect& requested) const
{
    QRect adjusted = requested;
    adjusted.setHeight(combo->sizeHint().height());
    return adjusted;
}

// ---------------------------------------------------------------------------
// Scroll bar

QWidget* ScrollBarImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    bar = new QScrollBar((record.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    bar->setRange(0, 0);
    return bar;
}

void ScrollBarImpl::Connect(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                     [hWnd](int action)
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current == nullptr || current->destroying || current->quiet > 0)
                             return;
                         auto* impl = current->Impl<ScrollBarImpl>();
                         UINT code = SB_ENDSCROLL;
                         switch (action)
                         {
                         case QAbstractSlider::SliderSingleStepAdd:
                             code = SB_LINEDOWN;
                             break;
                         case QAbstractSlider::SliderSingleStepSub:
                             code = SB_LINEUP;
                             break;
                         case QAbstractSlider::SliderPageStepAdd:
                             code = SB_PAGEDOWN;
                             break;
                         case QAbstractSlider::SliderPageStepSub:
                             code = SB_PAGEUP;
                             break;
                         case QAbstractSlider::SliderToMinimum:
                             code = SB_TOP;
                             break;
                         case QAbstractSlider::SliderToMaximum:
                             code = SB_BOTTOM;
                             break;
                         case QAbstractSlider::SliderMove:
                             code = SB_THUMBTRACK;
                             break;
                         default:
                             return;
                         }
                         UINT message = impl->bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
                         ScrollParent(*current, message, code, impl->bar->sliderPosition());
                     });
}

std::unique_ptr<CWnd> ScrollBarImpl::MakeWrapper() const
{
    return std::make_unique<CScrollBar>();
}

namespace
{
struct RegisterStandardControls
{
    RegisterStandardControls()
    {
        RegisterControlClass("STATIC", WindowKind::Static, [] { return std::make_unique<StaticImpl>(); });
        RegisterControlClass("BUTTON", WindowKind::Button, [] { return std::make_unique<ButtonImpl>(); });
        RegisterControlClass("EDIT", WindowKind::Edit, [] { return std::make_unique<EditImpl>(); });
        RegisterControlClass("LISTBOX", WindowKind::ListBox, [] { return std::make_unique<ListBoxImpl>(); });
        RegisterControlClass("COMBOBOX", WindowKind::ComboBox,
                             [] { return std::make_unique<ComboBoxImpl>(); });
        RegisterControlClass("SCROLLBAR", WindowKind::ScrollBar,
                             [] { return std::make_unique<ScrollBarImpl>(); });
    }
} g_registerStandardControls;
} // namespace
} // namespace ui_detail

// ---------------------------------------------------------------------------
// Control classes

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    WindowRecord* record = FindRecord(m_hWnd);
    auto* impl = record != nullptr ? record->Impl<StaticImpl>() : nullptr;
    if (impl == nullptr)
        return nullptr;
    HBITMAP previous = impl->bitmap;
    impl->SetBitmap(*record, hBitmap);
    return previous;
}

HBITMAP CStatic::GetBitmap() const
{
    WindowRecord* record = FindRecord(m_hWnd);
    auto* impl = record != nullptr ? record->Impl<StaticImpl>() : nullptr;
    return impl != nullptr ? impl->bitmap : nullptr;
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}

void CButton::SetState(BOOL bHighlight)
{
    SendMessage(BM_SETSTATE, bHighlight);
}

int CButton::GetCheck() const
{
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int nCheck)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

UINT CButton::GetButtonStyle() const
{
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    SendMessage(BM_SETSTYLE, nStyle, bRedraw);
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    return reinterpret_cast<HBITMAP>(
        SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

void CButton::Click()
{
    SendMessage(BM_CLICK);
}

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
    SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines);
}

void CEdit::LimitText(int nChars)
{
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
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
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

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const
{
    return static_cast<int>(SendMessage(LB_GETCOUNT));
}

int CListBox::GetHorizontalExtent() const
{
    return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT));
}

void CListBox::SetHorizontalExtent(int cxExtent)
{
    SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(cxExtent));
}

int CListBox::GetTopIndex() const
{
    return static_cast<int>(SendMessage(LB_GETTOPINDEX));
}

int CListBox::SetTopIndex(int nIndex)
{
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return static_cast<int>(
        SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

void* CListBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CListBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return static_cast<int>(
        SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

int CListBox::GetSel(int nIndex) const
{
    return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex)));
}

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    return static_cast<int>(
        SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    int length = GetTextLen(nIndex);
    if (length < 0)
    {
        rString.Empty();
        return;
    }
    LPTSTR buffer = rString.GetBuffer(length);
    GetText(nIndex, buffer);
    rString.ReleaseBuffer(length);
}

int CListBox::GetTextLen(int nIndex) const
{
    return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
}

void CListBox::SetColumnWidth(int cxWidth)
{
    SendMessage(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(cxWidth));
}

BOOL CListBox::SetTabStops(int nTabStops, LPINT rgTabStops)
{
    return static_cast<BOOL>(
        SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(nTabStops), reinterpret_cast<LPARAM>(rgTabStops)));
}

void CListBox::SetTabStops()
{
    SendMessage(LB_SETTABSTOPS, 0, 0);
}

BOOL CListBox::SetTabStops(const int& cxEachStop)
{
    return static_cast<BOOL>(SendMessage(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&cxEachStop)));
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return static_cast<int>(
        SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELONG(cyItemHeight, 0)));
}

int CListBox::GetItemHeight(int nIndex) const
{
    return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

int CListBox::GetCaretIndex() const
{
    return static_cast<int>(SendMessage(LB_GETCARETINDEX));
}

int CListBox::SetCaretIndex(int nIndex, BOOL bScroll)
{
    return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), MAKELONG(bScroll, 0)));
}

int CListBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(LB_GETCURSEL));
}

int CListBox::SetCurSel(int nSelect)
{
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex));
}

int CListBox::GetSelCount() const
{
    return static_cast<int>(SendMessage(LB_GETSELCOUNT));
}

int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const
{
    return static_cast<int>(
        SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
}

int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem)
{
    return static_cast<int>(
        SendMessage(LB_SELITEMRANGE, static_cast<WPARAM>(bSelect), MAKELONG(nFirstItem, nLastItem)));
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
}

int CListBox::DeleteString(UINT nIndex)
{
    return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex));
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    return static_cast<int>(
        SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
}

void CListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT);
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    return static_cast<int>(
        SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart),
                                        reinterpret_cast<LPARAM>(lpszFind)));
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    return static_cast<int>(
        SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    DWORD result = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELONG(pt.x, pt.y)));
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const
{
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int nSelect)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

DWORD CComboBox::GetEditSel() const
{
    return static_cast<DWORD>(SendMessage(CB_GETEDITSEL));
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)));
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)));
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return static_cast<int>(
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

void* CComboBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CComboBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    return static_cast<int>(
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    int length = GetLBTextLen(nIndex);
    if (length < 0)
    {
        rString.Empty();
        return;
    }
    LPTSTR buffer = rString.GetBuffer(length);
    GetLBText(nIndex, buffer);
    rString.ReleaseBuffer(length);
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return static_cast<int>(
        SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELONG(cyItemHeight, 0)));
}

int CComboBox::GetItemHeight(int nIndex) const
{
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

int CComboBox::GetTopIndex() const
{
    return static_cast<int>(SendMessage(CB_GETTOPINDEX));
}

int CComboBox::SetTopIndex(int nIndex)
{
    return static_cast<int>(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}

int CComboBox::GetDroppedWidth() const
{
    return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH));
}

int CComboBox::SetDroppedWidth(UINT nWidth)
{
    return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, nWidth));
}

void CComboBox::SetHorizontalExtent(UINT nExtent)
{
    SendMessage(CB_SETHORIZONTALEXTENT, nExtent);
}

UINT CComboBox::GetHorizontalExtent() const
{
    return static_cast<UINT>(SendMessage(CB_GETHORIZONTALEXTENT));
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt));
}

BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::DeleteString(UINT nIndex)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex));
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)));
}

void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    return static_cast<int>(
        SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart),
                                        reinterpret_cast<LPARAM>(lpszFind)));
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
}

void CComboBox::Clear()
{
    SendMessage(WM_CLEAR);
}

void CComboBox::Copy()
{
    SendMessage(WM_COPY);
}

void CComboBox::Cut()
{
    SendMessage(WM_CUT);
}

void CComboBox::Paste()
{
    SendMessage(WM_PASTE);
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", NULL, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const
{
    ScrollBarImpl* impl = ImplOf<ScrollBarImpl>(m_hWnd);
    return impl != nullptr ? impl->bar->value() : 0;
}

int CScrollBar::SetScrollPos(int nPos, BOOL)
{
    WindowRecord* record = nullptr;
    ScrollBarImpl* impl = ImplOf<ScrollBarImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return 0;
    QuietScope quiet(record);
    int previous = impl->bar->value();
    impl->bar->setValue(nPos);
    return previous;
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    ScrollBarImpl* impl = ImplOf<ScrollBarImpl>(m_hWnd);
    if (lpMinPos != nullptr)
        *lpMinPos = impl != nullptr ? impl->bar->minimum() : 0;
    if (lpMaxPos != nullptr)
        *lpMaxPos = impl != nullptr ? impl->bar->maximum() : 0;
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL)
{
    WindowRecord* record = nullptr;
    ScrollBarImpl* impl = ImplOf<ScrollBarImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return;
    QuietScope quiet(record);
    impl->bar->setRange(nMinPos, nMaxPos);
}
