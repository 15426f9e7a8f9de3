// Static texts and scroll bars, the helpers the standard controls share, and
// the registration of the standard control window classes.
#include "platform/ui/controlsimpl.h"
#include "platform/ui/dialogimpl.h"
#include "platform/ui/gdi.h"

#include <QFrame>

#include <cstring>

namespace ui_detail
{
// Controls with WS_TABSTOP get StrongFocus, so they take focus from both Tab and clicks; all
// others take focus only from a click.
void SetFocusPolicy(QWidget* widget, DWORD style)
{
    widget->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
}

void SetScrollBarPolicies(QAbstractScrollArea* area, DWORD style)
{
    // Each scroll bar shows only as needed when its style bit is set, and is otherwise always
    // hidden.
    area->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// Walks the list once through textAt, comparing case-insensitively and wrapping past the end. In
// exact mode it compares the whole item; otherwise it matches items that begin with text. It
// returns the first matching index, or -1 for an empty list, null text or no match.
int FindItem(int count, const std::function<CString(int)>& textAt, int nStartAfter, LPCTSTR text, bool exact)
{
    if (count <= 0 || text == nullptr)
        return -1;
    // An out-of-range start, including -1, begins at item 0. Otherwise the search begins right
    // after nStartAfter. Example: count 5, nStartAfter 3 visits 4, 0, 1, 2, 3, so the start item
    // itself is checked last.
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

// Binary search for the insertion point after every item that compares less than or equal to text,
// so equal entries keep their insertion order. Example: "a","b","b","c" with text "b": middle 2
// gives low 3, middle 3 gives high 3, so the result is 3. Items must already be sorted
// case-insensitively.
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

// Drops each single '&' mnemonic marker and turns "&&" into one literal '&'. Example: "&Save &&
// Exit" becomes "Save & Exit". A lone trailing '&' is dropped.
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

// Uses the parent dialog's own conversion when there is one. Otherwise it uses the control font's
// average character width, or 6 with no widget, rounding to nearest. Example: 10 units at width 7
// gives (70+2)/4 = 18.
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
    // The masked type decides the widget: frame and rectangle types become a plain QFrame, and
    // every other type becomes a QLabel.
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
        // Only the black frame is drawn flat; gray, white and etched shapes are sunken.
        frame->setFrameShadow(type == SS_BLACKFRAME ? QFrame::Plain : QFrame::Sunken);
        return frame;
    }
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    {
        auto* frame = new QFrame(parent);
        // Auto-fill is required, or the Window color set below would never be painted. Gray takes
        // the palette's Mid color.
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
    // Text stays at the top unless SS_CENTERIMAGE asks for vertical centering.
    alignment |= (record.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(alignment);
    // Only the three basic text types wrap; every other label type stays on one line.
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    // Plain text keeps markup-like captions from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    // SS_SUNKEN wins over WS_BORDER when both are set.
    if (record.style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (record.style & WS_BORDER)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// With SS_NOTIFY, the control tells its parent about a release as STN_CLICKED and a double click
// as STN_DBLCLK. Every message still goes on to the base default procedure.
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
    // Returns the stored caption, so the '&' markers that Apply may strip from the display are
    // kept.
    return text;
}

void StaticImpl::SetText(WindowRecord& record, const CString& newText)
{
    text = newText;
    Apply(record);
}

// Pushes the stored state into the QLabel. It does nothing for the QFrame-based types. A bitmap
// takes precedence over text.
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
    // The raw text, '&' included, is shown under SS_NOPREFIX or when a buddy is set, because a
    // QLabel with a buddy uses '&' as its shortcut marker. Otherwise the markers are stripped so
    // they don't show.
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
    // SS_NOPREFIX labels never get a buddy, so their '&' stays literal. Passing a null buddy
    // clears hasBuddy, and Apply then strips the markers again.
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

// For each static control whose text holds '&', this binds its mnemonic to the first later control
// in the list. It skips other statics and group boxes. The list order therefore decides the
// target. A label with no later candidate stays unbound.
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
// Scroll bar

QWidget* ScrollBarImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    // The range stays 0..0 until SetScrollRange widens it.
    bar = new QScrollBar((record.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    bar->setRange(0, 0);
    return bar;
}

void ScrollBarImpl::Connect(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    // The handler captures the handle, not the record, and looks the record up on every action. A
    // destroyed or destroying control is ignored. So is one whose quiet count is positive, as it
    // is during the QuietScope in SetScrollPos and SetScrollRange.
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
                         // Actions with no scroll code, such as SliderNoAction, send nothing.
                         default:
                             return;
                         }
                         UINT message = impl->bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
                         // Uses sliderPosition rather than value, so a drag reports where the
                         // thumb is before the value settles. Vertical bars send WM_VSCROLL and
                         // horizontal ones WM_HSCROLL.
                         ScrollParent(*current, message, code, impl->bar->sliderPosition());
                     });
}

std::unique_ptr<CWnd> ScrollBarImpl::MakeWrapper() const
{
    return std::make_unique<CScrollBar>();
}

namespace
{
// The static instance's constructor runs during static initialization and maps each of the six
// class names to its kind and a factory for its implementation.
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
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Goes through the generic creation path under the "STATIC" class name registered above.
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Returns the bitmap it replaced, or null when the window is not a live static control.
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

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", NULL, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const
{
    // Reads 0 when the handle is not a live scroll bar.
    ScrollBarImpl* impl = ImplOf<ScrollBarImpl>(m_hWnd);
    return impl != nullptr ? impl->bar->value() : 0;
}

int CScrollBar::SetScrollPos(int nPos, BOOL)
{
    WindowRecord* record = nullptr;
    ScrollBarImpl* impl = ImplOf<ScrollBarImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return 0;
    // Holds the quiet scope for the change, so the Connect handler, which skips while quiet is
    // positive, sends nothing.
    QuietScope quiet(record);
    int previous = impl->bar->value();
    // QScrollBar clamps to its range. Example: with range 0..100, SetScrollPos(150) stores 100 and
    // returns the old value. The redraw flag is ignored.
    impl->bar->setValue(nPos);
    return previous;
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    ScrollBarImpl* impl = ImplOf<ScrollBarImpl>(m_hWnd);
    // A null output pointer is skipped, and both bounds read 0 when the handle is not a scroll
    // bar.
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
    // If nMaxPos is below nMinPos, Qt makes nMinPos the only allowed value and clamps the current
    // position to it.
    impl->bar->setRange(nMinPos, nMaxPos);
}
