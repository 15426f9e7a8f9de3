// Sliders, up-down controls, progress bars, tab controls and plain windows.
#include "platform/ui/controlsimpl.h"
#include "platform/ui/imagelist.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace ui_detail
{
namespace
{
// A window of the system's own kind: a plain widget whose paint events
// become WM_PAINT (a window that draws itself handles it).
class PlainWindowWidget : public QWidget
{
public:
    PlainWindowWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

protected:
    // Qt's paint event becomes a WM_PAINT sent to the window's own handle, so the handle's window
    // procedure does all the drawing; the event's region is not passed on. Nothing is sent if the
    // handle has no record or the window is being destroyed.
    void paintEvent(QPaintEvent*) override
    {
        if (WindowRecord* record = FindRecordOfWidget(this); record != nullptr && !record->destroying)
            ::SendMessage(record->hWnd, WM_PAINT, 0, 0);
    }
};

// Implementation used for windows of the "AFXWND" class (see the registration at the end of the
// namespace); it turns the Win32 style bits into Qt window flags.
class PlainWindowImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override
    {
        // Child windows keep empty flags and become ordinary widgets inside the parent.
        Qt::WindowFlags flags;
        if (!(record.style & WS_CHILD))
        {
            // A top-level window gets a title bar only when every bit of WS_CAPTION is set; any
            // other style makes it frameless.
            flags = Qt::Window;
            if ((record.style & WS_CAPTION) != WS_CAPTION)
                flags |= Qt::FramelessWindowHint;
            if (record.exStyle & WS_EX_TOOLWINDOW)
                flags |= Qt::Tool;
            if (record.exStyle & WS_EX_TOPMOST)
                flags |= Qt::WindowStaysOnTopHint;
        }
        auto* widget = new PlainWindowWidget(parent, flags);
        // SetFocusPolicy runs first so that the transparent-child branch below can override it
        // with NoFocus.
        SetFocusPolicy(widget, record.style);
        // A transparent child only draws: clicks and the focus go to what
        // lies beneath it.
        if ((record.exStyle & WS_EX_TRANSPARENT) && (record.style & WS_CHILD))
        {
            // Mouse events pass through this widget to the widget beneath it, as the comment above
            // describes.
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget->setFocusPolicy(Qt::NoFocus);
        }
        return widget;
    }
};

// ---------------------------------------------------------------------------
// Up-down: two arrow buttons beside (or inside) the buddy.

class UpDownWidget : public QWidget
{
public:
    // Two auto-repeating arrow buttons share the widget equally, with no margins or spacing. While
    // a button is held it keeps emitting clicked, and each clicked becomes one UpDownImpl::Step.
    UpDownWidget(QWidget* parent, bool horizontal) : QWidget(parent)
    {
        first = new QToolButton(this);
        second = new QToolButton(this);
        first->setArrowType(horizontal ? Qt::LeftArrow : Qt::UpArrow);
        second->setArrowType(horizontal ? Qt::RightArrow : Qt::DownArrow);
        for (QToolButton* button : {first, second})
        {
            button->setAutoRepeat(true);
            // Neither the buttons nor the widget take focus, so clicking the arrows leaves the
            // keyboard focus where it was.
            button->setFocusPolicy(Qt::NoFocus);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        }
        // The layout direction follows UDS_HORZ, so the first button is on the left or on top.
        QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                        : static_cast<QBoxLayout*>(new QVBoxLayout(this));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(first);
        layout->addWidget(second);
        setFocusPolicy(Qt::NoFocus);
    }
    QToolButton* first;  // up (vertical) or left (horizontal)
    QToolButton* second; // down or right
};

// ---------------------------------------------------------------------------
// Tab control: a tab bar over a frame; the pages are the parent's windows.

class TabBarWidget : public QTabBar
{
public:
    // The base line is off because TabControlWidget::paintEvent draws the frame itself. When the
    // tabs do not fit, scroll buttons appear instead of extra rows.
    TabBarWidget(QWidget* parent, TabImpl* impl) : QTabBar(parent), m_impl(impl)
    {
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(true);
    }

protected:
    // A left click on a tab other than the current one first asks the parent through
    // TCN_SELCHANGING. A nonzero reply vetoes the change, and the event is swallowed so QTabBar
    // never switches. Otherwise QTabBar handles the click, and the currentChanged connection in
    // TabImpl::Connect sends TCN_SELCHANGE.
    void mousePressEvent(QMouseEvent* event) override
    {
        int index = tabAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex())
        {
            WindowRecord* record = FindRecord(m_impl->hWnd);
            if (record != nullptr && m_impl->AskChanging(*record))
            {
                event->accept();
                return;
            }
        }
        QTabBar::mousePressEvent(event);
    }
    // Left and Right go through UserSelect, so the parent can veto them. At either end, or with no
    // tabs, the key is still consumed and the selection does not wrap; all other keys keep
    // QTabBar's handling.
    void keyPressEvent(QKeyEvent* event) override
    {
        int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step != 0 && count() > 0)
        {
            int index = currentIndex() + step;
            if (index >= 0 && index < count())
                if (WindowRecord* record = FindRecord(m_impl->hWnd))
                    m_impl->UserSelect(*record, index);
            event->accept();
            return;
        }
        QTabBar::keyPressEvent(event);
    }
    // The wheel is ignored, so scrolling over the bar never changes the tab and the event goes on
    // to the parent widget.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    // The TabImpl that created the bar. Its hWnd is set in TabImpl::Connect, and the record is
    // looked up again from that handle on each event.
    TabImpl* m_impl;
};

// The bar fills the strip along the top and the frame is painted below it. Focus requests on the
// control go to the bar through the focus proxy.
class TabControlWidget : public QWidget
{
public:
    TabControlWidget(QWidget* parent, TabImpl* impl) : QWidget(parent)
    {
        bar = new TabBarWidget(this, impl);
        setFocusProxy(bar);
    }
    QTabBar* bar;

    // With no tabs, the size hint would collapse the strip, so the height comes from the font
    // instead: a font height of 16 gives 24.
    int BarHeight() const
    {
        return bar->count() > 0 ? bar->sizeHint().height() : bar->fontMetrics().height() + 8;
    }

protected:
    // The bar always sits at (0,0) of the control, so bar coordinates equal control coordinates;
    // GetItemRect and HitTest rely on this.
    void resizeEvent(QResizeEvent*) override { bar->setGeometry(0, 0, width(), BarHeight()); }
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        // The frame starts one pixel above the bar's bottom so that its top edge runs under the
        // tabs. With a 24-pixel bar in a 200-high control, the frame covers y 23 with a height of
        // 177.
        option.rect = QRect(0, BarHeight() - 1, width(), height() - BarHeight() + 1);
        option.shape = QTabBar::RoundedNorth;
        option.tabBarSize = bar->sizeHint();
        option.tabBarRect = bar->geometry();
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
    }
};
} // namespace

// ---------------------------------------------------------------------------
// Trackbar

QWidget* TrackbarImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    // Defaults before any TBM_ message arrives: range 0..100, page step 20, line step 1.
    slider = new QSlider((record.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setPageStep(20);
    slider->setSingleStep(1);
    // The tick style bits are checked in order, so TBS_NOTICKS wins over TBS_BOTH, and TBS_BOTH
    // wins over TBS_TOP; with none of them the ticks go below.
    if (record.style & TBS_NOTICKS)
        slider->setTickPosition(QSlider::NoTicks);
    else if (record.style & TBS_BOTH)
        slider->setTickPosition(QSlider::TicksBothSides);
    else if (record.style & TBS_TOP)
        slider->setTickPosition(QSlider::TicksAbove);
    else
        slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval((record.style & TBS_AUTOTICKS) ? 1 : 0);
    SetFocusPolicy(slider, record.style);
    return slider;
}

// The lambdas capture the handle, not the record, and look the record up again each time, because
// the window may be gone by the time a signal fires. The notify lambda skips notifications while
// quiet > 0, which the TBM_ setters raise, so only changes made by the user reach the parent.
void TrackbarImpl::Connect(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    auto notify = [hWnd](UINT code, bool end)
    {
        WindowRecord* current = FindRecord(hWnd);
        if (current == nullptr || current->destroying || current->quiet > 0)
            return;
        auto* impl = current->Impl<TrackbarImpl>();
        // The scroll message follows the slider's orientation: WM_VSCROLL for vertical, WM_HSCROLL
        // otherwise.
        UINT message = impl->slider->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
        ScrollParent(*current, message, code, impl->slider->sliderPosition());
        // The parent's handler for the first message may destroy the control, so the record is
        // found again before TB_ENDTRACK is sent.
        if (end && (current = FindRecord(hWnd)) != nullptr)
            ScrollParent(*current, message, TB_ENDTRACK, impl->slider->sliderPosition());
    };
    // actionTriggered fires before the value changes. It records which TB_ code the coming
    // valueChanged should report, for example a Page Down key giving SliderPageStepAdd and so
    // TB_PAGEDOWN.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider,
                     [hWnd](int action)
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current == nullptr)
                             return;
                         auto* impl = current->Impl<TrackbarImpl>();
                         switch (action)
                         {
                         case QAbstractSlider::SliderSingleStepAdd:
                             impl->pendingCode = TB_LINEDOWN;
                             break;
                         case QAbstractSlider::SliderSingleStepSub:
                             impl->pendingCode = TB_LINEUP;
                             break;
                         case QAbstractSlider::SliderPageStepAdd:
                             impl->pendingCode = TB_PAGEDOWN;
                             break;
                         case QAbstractSlider::SliderPageStepSub:
                             impl->pendingCode = TB_PAGEUP;
                             break;
                         case QAbstractSlider::SliderToMinimum:
                             impl->pendingCode = TB_TOP;
                             break;
                         case QAbstractSlider::SliderToMaximum:
                             impl->pendingCode = TB_BOTTOM;
                             break;
                         default:
                             impl->pendingCode = TB_THUMBTRACK;
                             break;
                         }
                     });
    // While the thumb is held, every change reports TB_THUMBTRACK with no end. Otherwise the
    // pending code is sent and TB_ENDTRACK follows, so Page Down gives WM_HSCROLL(TB_PAGEDOWN) and
    // then WM_HSCROLL(TB_ENDTRACK).
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider,
                     [hWnd, notify]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current == nullptr)
                             return;
                         auto* impl = current->Impl<TrackbarImpl>();
                         bool dragging = impl->slider->isSliderDown();
                         notify(dragging ? TB_THUMBTRACK : impl->pendingCode, !dragging);
                         // Resetting the code means a change with no preceding action, such as one
                         // made during a quiet setter, does not reuse a stale code later.
                         impl->pendingCode = TB_THUMBTRACK;
                     });
    // Releasing the thumb always ends a drag with TB_THUMBPOSITION and then TB_ENDTRACK, even when
    // the value did not change.
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider,
                     [notify] { notify(TB_THUMBPOSITION, true); });
}

void TrackbarImpl::UserMove(WindowRecord& record, int position)
{
    (void)record;
    // The code must be set before setValue, because the valueChanged handler reads it and then
    // resets it.
    pendingCode = TB_THUMBPOSITION;
    slider->setValue(position);
}

// Every setter that can change the value runs under QuietScope. Qt clamps the value when the range
// changes, and without the scope that clamp would reach the parent as a user scroll.
LRESULT TrackbarImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case TBM_GETPOS:
        return slider->value();
    case TBM_SETPOS:
    {
        QuietScope quiet(&record);
        slider->setValue(static_cast<int>(lParam));
        return 0;
    }
    case TBM_GETRANGEMIN:
        return slider->minimum();
    case TBM_GETRANGEMAX:
        return slider->maximum();
    case TBM_SETRANGE:
    {
        QuietScope quiet(&record);
        // Both ends are signed 16-bit halves of lParam: 0x0064FFF6 gives a minimum of -10 and a
        // maximum of 100.
        slider->setRange(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        return 0;
    }
    case TBM_SETRANGEMIN:
    {
        QuietScope quiet(&record);
        slider->setMinimum(static_cast<int>(lParam));
        return 0;
    }
    case TBM_SETRANGEMAX:
    {
        QuietScope quiet(&record);
        slider->setMaximum(static_cast<int>(lParam));
        return 0;
    }
    // No tick is placed at the given position; the message only turns on ticks at every step if
    // they were off, and it reports TRUE.
    case TBM_SETTIC:
        if (slider->tickInterval() == 0)
            slider->setTickInterval(1);
        return TRUE;
    case TBM_SETTICFREQ:
        slider->setTickInterval(static_cast<int>(wParam));
        return 0;
    case TBM_CLEARTICS:
        slider->setTickInterval(0);
        return 0;
    case TBM_SETPAGESIZE:
    {
        // TBM_SETPAGESIZE and TBM_SETLINESIZE both answer with the step size they replaced.
        int previous = slider->pageStep();
        slider->setPageStep(static_cast<int>(lParam));
        return previous;
    }
    case TBM_GETPAGESIZE:
        return slider->pageStep();
    case TBM_SETLINESIZE:
    {
        int previous = slider->singleStep();
        slider->setSingleStep(static_cast<int>(lParam));
        return previous;
    }
    case TBM_GETLINESIZE:
        return slider->singleStep();
    default:
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
}

std::unique_ptr<CWnd> TrackbarImpl::MakeWrapper() const
{
    return std::make_unique<CSliderCtrl>();
}

// ---------------------------------------------------------------------------
// Up-down

QWidget* UpDownImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    return new UpDownWidget(parent, (record.style & UDS_HORZ) != 0);
}

// The first button is "up" for a vertical control (+1) but "left" for a horizontal one (-1). Step
// may invert the direction again when the range runs backwards.
void UpDownImpl::Connect(WindowRecord& record)
{
    auto* widget = static_cast<UpDownWidget*>(record.widget.data());
    HWND hWnd = record.hWnd;
    bool horizontal = (record.style & UDS_HORZ) != 0;
    QObject::connect(widget->first, &QToolButton::clicked, widget,
                     [hWnd, horizontal]
                     {
                         if (WindowRecord* current = FindRecord(hWnd))
                             current->Impl<UpDownImpl>()->Step(*current, horizontal ? -1 : 1);
                     });
    QObject::connect(widget->second, &QToolButton::clicked, widget,
                     [hWnd, horizontal]
                     {
                         if (WindowRecord* current = FindRecord(hWnd))
                             current->Impl<UpDownImpl>()->Step(*current, horizontal ? 1 : -1);
                     });
    // With UDS_AUTOBUDDY the buddy is the sibling just before this control in the parent's child
    // order; a control that is the first child gets no buddy.
    if (record.style & UDS_AUTOBUDDY)
    {
        // The buddy is the window before this one.
        if (WindowRecord* parent = FindRecord(record.parent))
        {
            auto at = std::find(parent->children.begin(), parent->children.end(), record.hWnd);
            if (at != parent->children.end() && at != parent->children.begin())
                SetBuddy(record, *(at - 1));
        }
    }
}

// The handle is stored even when it has no record, but the arrows and the buddy are laid out only
// when both have widgets. SetBuddy(nullptr) just clears the buddy.
void UpDownImpl::SetBuddy(WindowRecord& record, HWND newBuddy)
{
    buddy = newBuddy;
    WindowRecord* buddyRecord = FindRecord(buddy);
    if (buddyRecord == nullptr || !buddyRecord->widget || !record.widget)
        return;
    if (record.style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))
    {
        // The arrows take the buddy's height at its edge; the buddy narrows.
        QRect area = buddyRecord->widget->geometry();
        // The arrows keep their own width capped at the buddy's height, with at least 12, or 16
        // when they have no width yet. For a 100x20 buddy at (10,5) and a 30-wide control, the
        // width is 20, so the buddy shrinks to 80 wide.
        int width =
            std::max(12, record.widget->width() > 0 ? std::min(record.widget->width(), area.height()) : 16);
        area.setWidth(std::max(1, area.width() - width));
        if (record.style & UDS_ALIGNLEFT)
        {
            // With left alignment the arrows take the buddy's old left edge (x 10 in the example)
            // and the buddy moves right to x 30. With right alignment the arrows start at x 90,
            // just past the shrunken buddy.
            record.widget->setGeometry(area.left(), area.top(), width, area.height());
            area.moveLeft(area.left() + width);
        }
        else
            record.widget->setGeometry(area.right() + 1, area.top(), width, area.height());
        buddyRecord->widget->setGeometry(area);
    }
    if (record.style & UDS_SETBUDDYINT)
        UpdateBuddy(record);
}

// Writes the position into the buddy only for UDS_SETBUDDYINT. In base 16 the result is "0x" plus
// at least four upper-case digits, so 255 becomes "0x00FF"; a negative position is shown as its
// unsigned bits.
void UpDownImpl::UpdateBuddy(WindowRecord& record)
{
    if (!(record.style & UDS_SETBUDDYINT) || buddy == nullptr)
        return;
    QString text;
    if (base == 16)
        text = QStringLiteral("0x%1")
                   .arg(static_cast<uint>(position), 4, 16, QLatin1Char('0'))
                   .toUpper()
                   .replace(QStringLiteral("0X"), QStringLiteral("0x"));
    else if (record.style & UDS_NOTHOUSANDS)
        text = QString::number(position);
    else
    {
        // Groups of three digits, as the control shows them.
        QString digits = QString::number(std::abs(static_cast<long long>(position)));
        // Commas are inserted from the right every three digits: "1234567" becomes "1234,567",
        // then "1,234,567". The absolute value is taken in long long so that INT_MIN does not
        // overflow.
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
        text = position < 0 ? QLatin1Char('-') + digits : digits;
    }
    if (CWnd* pBuddy = CWnd::FromHandle(buddy))
        pBuddy->SetWindowText(FromQt(text));
}

// Without a buddy integer, the stored position is the answer. Otherwise the buddy's text is parsed
// after dropping commas and trimming; strtol in base 16 also accepts a leading "0x". Empty text or
// trailing characters set error and keep the stored position.
int UpDownImpl::ReadPosition(const WindowRecord& record, bool& error) const
{
    error = false;
    if (!(record.style & UDS_SETBUDDYINT) || buddy == nullptr)
        return position;
    CWnd* pBuddy = CWnd::FromHandle(buddy);
    if (pBuddy == nullptr)
        return position;
    CString text;
    pBuddy->GetWindowText(text);
    text.Remove(',');
    text.Trim();
    char* end = nullptr;
    long value = std::strtol(text, &end, base == 16 ? 16 : 10);
    if (text.IsEmpty() || end == nullptr || *end != '\0')
    {
        error = true;
        return position;
    }
    // The range may run backwards, so the bounds are ordered first. An out-of-range value sets
    // error and is clamped: with range 0..100, "1,500" gives 100.
    int low = std::min(lower, upper);
    int high = std::max(lower, upper);
    if (value < low || value > high)
    {
        error = true;
        return static_cast<int>(std::clamp<long>(value, low, high));
    }
    return static_cast<int>(value);
}

// Starting from the buddy's text means an edit typed into the buddy is the base of the step. A
// zero-width range does nothing and sends nothing.
void UpDownImpl::Step(WindowRecord& record, int direction)
{
    if (lower == upper)
        return;
    bool error = false;
    int current = ReadPosition(record, error);
    // The up (or right) arrow moves towards the upper end of the range.
    int delta = upper > lower ? direction : -direction;
    NMUPDOWN notify{};
    notify.iPos = current;
    notify.iDelta = delta;
    // A nonzero reply to UDN_DELTAPOS cancels the step. The parent may also rewrite iDelta, which
    // is why the move below reads notify.iDelta rather than delta.
    if (NotifyParent(record, notify.hdr, UDN_DELTAPOS) != 0)
        return;
    // The parent's handler may have destroyed the control, so the record is looked up again before
    // it is used.
    WindowRecord* again = FindRecord(record.hWnd);
    if (again == nullptr)
        return;
    int low = std::min(lower, upper);
    int high = std::max(lower, upper);
    int next = current + notify.iDelta;
    // Past an end, UDS_WRAP jumps to the other end; otherwise the position stops at the end. With
    // range 0..10 at 10, a step of +1 gives 0 with wrap and 10 without.
    if (next > high)
        next = (again->style & UDS_WRAP) ? low : high;
    else if (next < low)
        next = (again->style & UDS_WRAP) ? high : low;
    position = next;
    UpdateBuddy(*again);
    UINT message = (again->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // The parent gets SB_THUMBPOSITION and then SB_ENDSCROLL. The record is found again between
    // the two, since the first message may destroy the control.
    ScrollParent(*again, message, SB_THUMBPOSITION, position);
    if ((again = FindRecord(record.hWnd)) != nullptr)
        ScrollParent(*again, message, SB_ENDSCROLL, position);
}

std::unique_ptr<CWnd> UpDownImpl::MakeWrapper() const
{
    return std::make_unique<CSpinButtonCtrl>();
}

// ---------------------------------------------------------------------------
// Progress

QWidget* ProgressImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setOrientation((record.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    Apply();
    return bar;
}

// QProgressBar needs minimum <= maximum, so a reversed range is ordered here. The shown value is
// clamped into it, while the stored position keeps whatever the setters put there.
void ProgressImpl::Apply()
{
    bar->setRange(std::min(lower, upper), std::max(lower, upper));
    bar->setValue(std::clamp(position, std::min(lower, upper), std::max(lower, upper)));
}

std::unique_ptr<CWnd> ProgressImpl::MakeWrapper() const
{
    return std::make_unique<CProgressCtrl>();
}

// ---------------------------------------------------------------------------
// Tab

QWidget* TabImpl::CreateWidget(WindowRecord&, QWidget* parent)
{
    auto* widget = new TabControlWidget(parent, this);
    // tabs is the inner bar. All of TabImpl and CTabCtrl work on it, and the parent widget is
    // reached through tabs->parentWidget().
    tabs = widget->bar;
    tabs->setFocusPolicy(Qt::StrongFocus);
    return widget;
}

void TabImpl::Connect(WindowRecord& record)
{
    // The stored handle lets TabBarWidget find the record from its own events.
    hWnd = record.hWnd;
    MapInnerWidget(record, tabs);
    HWND handle = record.hWnd;
    // A selection change reaches the parent as TCN_SELCHANGE unless it happens under a QuietScope,
    // as in SetCurSel, InsertItem and DeleteItem.
    QObject::connect(tabs, &QTabBar::currentChanged, tabs,
                     [handle]
                     {
                         WindowRecord* current = FindRecord(handle);
                         if (current == nullptr || current->destroying || current->quiet > 0)
                             return;
                         NMHDR header{};
                         NotifyParent(*current, header, TCN_SELCHANGE);
                     });
    // NM_CLICK does not check quiet; it is sent for any click Qt reports on the bar, including a
    // click on the current tab.
    QObject::connect(tabs, &QTabBar::tabBarClicked, tabs,
                     [handle]
                     {
                         WindowRecord* current = FindRecord(handle);
                         if (current == nullptr || current->destroying)
                             return;
                         NMHDR header{};
                         NotifyParent(*current, header, NM_CLICK);
                     });
}

QWidget* TabImpl::FocusWidget(const WindowRecord&) const
{
    return tabs;
}

// True means the parent vetoed the change by answering TCN_SELCHANGING with a nonzero value.
bool TabImpl::AskChanging(WindowRecord& record)
{
    NMHDR header{};
    return NotifyParent(record, header, TCN_SELCHANGING) != 0;
}

// Returns false for an invalid index, for the current index, for a veto, or when the parent's
// handler destroyed the control. Only a real switch returns true.
bool TabImpl::UserSelect(WindowRecord& record, int index)
{
    if (index < 0 || index >= tabs->count() || index == tabs->currentIndex())
        return false;
    HWND handle = record.hWnd;
    if (AskChanging(record))
        return false;
    if (FindRecord(handle) == nullptr)
        return false;
    // No QuietScope here, so the currentChanged connection sends TCN_SELCHANGE after the switch.
    tabs->setCurrentIndex(index); // TCN_SELCHANGE follows
    return true;
}

// The page area sits 4 pixels inside the left, right and bottom edges, and 3 pixels below the bar.
// A 300x200 window with a 24-pixel bar gives a 292x169 area at (4,27).
QRect TabImpl::DisplayArea(const QRect& window) const
{
    auto* widget = static_cast<TabControlWidget*>(tabs->parentWidget());
    int top = widget->BarHeight();
    return window.adjusted(4, top + 3, -4, -4);
}

std::unique_ptr<CWnd> TabImpl::MakeWrapper() const
{
    return std::make_unique<CTabCtrl>();
}

namespace
{
// A static object whose constructor runs during static initialisation. It maps each class name to
// its kind and to a factory, and the factory makes a fresh impl for every window of that class.
struct RegisterCommonControls
{
    RegisterCommonControls()
    {
        RegisterControlClass("AFXWND", WindowKind::Window,
                             [] { return std::make_unique<PlainWindowImpl>(); });
        RegisterControlClass(TRACKBAR_CLASS, WindowKind::Trackbar,
                             [] { return std::make_unique<TrackbarImpl>(); });
        RegisterControlClass(UPDOWN_CLASS, WindowKind::UpDown, [] { return std::make_unique<UpDownImpl>(); });
        RegisterControlClass(PROGRESS_CLASS, WindowKind::Progress,
                             [] { return std::make_unique<ProgressImpl>(); });
        RegisterControlClass(WC_TABCONTROL, WindowKind::Tab, [] { return std::make_unique<TabImpl>(); });
    }
} g_registerCommonControls;
} // namespace
} // namespace ui_detail

// ---------------------------------------------------------------------------
// Control classes

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASS, NULL, dwStyle, rect, pParentWnd, nID);
}
int CSliderCtrl::GetLineSize() const
{
    return static_cast<int>(SendMessage(TBM_GETLINESIZE));
}
int CSliderCtrl::SetLineSize(int nSize)
{
    return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, nSize));
}
int CSliderCtrl::GetPageSize() const
{
    return static_cast<int>(SendMessage(TBM_GETPAGESIZE));
}
int CSliderCtrl::SetPageSize(int nSize)
{
    return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, nSize));
}
int CSliderCtrl::GetRangeMax() const
{
    return static_cast<int>(SendMessage(TBM_GETRANGEMAX));
}
int CSliderCtrl::GetRangeMin() const
{
    return static_cast<int>(SendMessage(TBM_GETRANGEMIN));
}
void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw)
{
    SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(bRedraw), nMin);
}
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw)
{
    SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax);
}
// The minimum is set first without a redraw. If it passes the current maximum, QSlider raises the
// maximum with it, and the second call then fixes the maximum, so 0..100 to 200..300 ends as
// 200..300.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    SetRangeMin(nMin, FALSE);
    SetRangeMax(nMax, bRedraw);
}
int CSliderCtrl::GetPos() const
{
    return static_cast<int>(SendMessage(TBM_GETPOS));
}
// TBM_SETPOS runs under QuietScope, so moving the thumb from code never notifies the parent.
void CSliderCtrl::SetPos(int nPos)
{
    SendMessage(TBM_SETPOS, TRUE, nPos);
}
BOOL CSliderCtrl::SetTic(int nTic)
{
    return static_cast<BOOL>(SendMessage(TBM_SETTIC, 0, nTic));
}
void CSliderCtrl::SetTicFreq(int nFreq)
{
    SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(nFreq));
}
void CSliderCtrl::ClearTics(BOOL bRedraw)
{
    SendMessage(TBM_CLEARTICS, static_cast<WPARAM>(bRedraw));
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASS, NULL, dwStyle, rect, pParentWnd, nID);
}
// Copies nAccel entries, where a negative count copies none but still succeeds; only a missing
// impl or a null array fails.
BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel)
{
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd);
    if (impl == nullptr || pAccel == nullptr)
        return FALSE;
    impl->accelerations.assign(pAccel, pAccel + std::max(0, nAccel));
    return TRUE;
}
// Copies at most nAccel entries into pAccel (none if it is null) and returns how many are stored,
// so a call with null pAccel asks for the count.
UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const
{
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    UINT count = static_cast<UINT>(impl->accelerations.size());
    for (UINT i = 0; pAccel != nullptr && i < count && static_cast<int>(i) < nAccel; ++i)
        pAccel[i] = impl->accelerations[i];
    return count;
}
// Only 10 and 16 are taken; any other base returns 0 and leaves the base as it was. The buddy's
// text is rewritten in the new base.
int CSpinButtonCtrl::SetBase(int nBase)
{
    WindowRecord* record = nullptr;
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd, &record);
    if (impl == nullptr || (nBase != 10 && nBase != 16))
        return 0;
    int previous = impl->base;
    impl->base = nBase;
    impl->UpdateBuddy(*record);
    return previous;
}
UINT CSpinButtonCtrl::GetBase() const
{
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd);
    return impl != nullptr ? static_cast<UINT>(impl->base) : 10;
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    WindowRecord* record = nullptr;
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return nullptr;
    CWnd* previous = CWnd::FromHandle(impl->buddy);
    impl->SetBuddy(*record, pWndBuddy != nullptr ? pWndBuddy->m_hWnd : nullptr);
    return previous;
}
CWnd* CSpinButtonCtrl::GetBuddy() const
{
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd);
    return impl != nullptr ? CWnd::FromHandle(impl->buddy) : nullptr;
}
int CSpinButtonCtrl::GetPos() const
{
    WindowRecord* record = nullptr;
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return 0;
    bool error = false;
    int position = impl->ReadPosition(*record, error);
    // The low word holds the position cut to 16 bits and the high word is 1 on a read error. With
    // buddy text "abc" and a stored position of 5, the result is 0x00010005.
    return MAKELONG(static_cast<WORD>(position), error ? 1 : 0);
}
int CSpinButtonCtrl::SetPos(int nPos)
{
    WindowRecord* record = nullptr;
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return 0;
    int previous = impl->position;
    // The position is clamped into the ordered range and the buddy shows it, but the parent is not
    // notified. The previous value is returned.
    impl->position = std::clamp(nPos, std::min(impl->lower, impl->upper), std::max(impl->lower, impl->upper));
    impl->UpdateBuddy(*record);
    return previous;
}
void CSpinButtonCtrl::SetRange(short nLower, short nUpper)
{
    SetRange32(nLower, nUpper);
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd);
    if (impl == nullptr)
        return;
    impl->lower = nLower;
    impl->upper = nUpper;
    // The range is stored as given, so lower may exceed upper; only the stored position is clamped
    // into it.
    impl->position = std::clamp(impl->position, std::min(nLower, nUpper), std::max(nLower, nUpper));
}
DWORD CSpinButtonCtrl::GetRange() const
{
    int lower = 0, upper = 0;
    GetRange32(lower, upper);
    // The upper bound goes in the low word and the lower bound in the high word: lower -1 with
    // upper 10 gives 0xFFFF000A.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(upper), static_cast<WORD>(lower)));
}
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    GetRange32(lower, upper);
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    UpDownImpl* impl = ImplOf<UpDownImpl>(m_hWnd);
    lower = impl != nullptr ? impl->lower : 0;
    upper = impl != nullptr ? impl->upper : 0;
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASS, NULL, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short nLower, short nUpper)
{
    SetRange32(nLower, nUpper);
}
void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (ProgressImpl* impl = ImplOf<ProgressImpl>(m_hWnd))
    {
        impl->lower = nLower;
        impl->upper = nUpper;
        // Only the shown value is clamped to the new range; the stored position is left as it was.
        impl->Apply();
    }
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    ProgressImpl* impl = ImplOf<ProgressImpl>(m_hWnd);
    nLower = impl != nullptr ? impl->lower : 0;
    nUpper = impl != nullptr ? impl->upper : 0;
}
int CProgressCtrl::GetPos() const
{
    ProgressImpl* impl = ImplOf<ProgressImpl>(m_hWnd);
    return impl != nullptr ? impl->position : 0;
}
int CProgressCtrl::OffsetPos(int nPos)
{
    // Returns the position before the offset, like SetPos.
    return SetPos(GetPos() + nPos);
}
int CProgressCtrl::SetPos(int nPos)
{
    ProgressImpl* impl = ImplOf<ProgressImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    int previous = impl->position;
    impl->position = std::clamp(nPos, std::min(impl->lower, impl->upper), std::max(impl->lower, impl->upper));
    impl->Apply();
    return previous;
}
int CProgressCtrl::SetStep(int nStep)
{
    ProgressImpl* impl = ImplOf<ProgressImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    int previous = impl->step;
    impl->step = nStep;
    return previous;
}
// Past the top, the position starts again at the low end: with range 0..100, step 10 and position
// 95, the next is 0. A negative step below the bottom stops at the low end instead.
int CProgressCtrl::StepIt()
{
    ProgressImpl* impl = ImplOf<ProgressImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    int previous = impl->position;
    int next = previous + impl->step;
    int high = std::max(impl->lower, impl->upper);
    int low = std::min(impl->lower, impl->upper);
    if (next > high)
        next = low; // past the end it starts again
    impl->position = std::clamp(next, low, high);
    impl->Apply();
    return previous;
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TABCONTROL, NULL, dwStyle, rect, pParentWnd, nID);
}
CImageList* CTabCtrl::GetImageList() const
{
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd);
    return impl != nullptr ? impl->imageList : nullptr;
}
// itemImages runs parallel to the tabs, so every tab is given its icon again from the new list. A
// null list clears all icons, while the stored indices are kept.
CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd);
    if (impl == nullptr)
        return nullptr;
    CImageList* previous = impl->imageList;
    impl->imageList = pImageList;
    for (int i = 0; i < impl->tabs->count(); ++i)
        impl->tabs->setTabIcon(i, pImageList != nullptr
                                      ? ImageListIcon(pImageList, impl->itemImages[static_cast<size_t>(i)])
                                      : QIcon());
    return previous;
}
int CTabCtrl::GetItemCount() const
{
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd);
    return impl != nullptr ? impl->tabs->count() : 0;
}
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const
{
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd);
    if (impl == nullptr || pTabCtrlItem == nullptr || nItem < 0 || nItem >= impl->tabs->count())
        return FALSE;
    if ((pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText != nullptr && pTabCtrlItem->cchTextMax > 0)
    {
        // The stored text has its '&' doubled (see SetItem), so the mnemonic step returns the text
        // the caller gave. It is copied cut to cchTextMax-1 characters plus a terminator: with a
        // limit of 4, "Options" becomes "Opt".
        CString text = FromQt(StripMnemonic(impl->tabs->tabText(nItem)));
        int length = std::min(text.GetLength(), pTabCtrlItem->cchTextMax - 1);
        std::memcpy(pTabCtrlItem->pszText, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
        pTabCtrlItem->pszText[length] = '\0';
    }
    if (pTabCtrlItem->mask & TCIF_IMAGE)
        pTabCtrlItem->iImage = impl->itemImages[static_cast<size_t>(nItem)];
    if (pTabCtrlItem->mask & TCIF_PARAM)
        pTabCtrlItem->lParam = impl->itemData[static_cast<size_t>(nItem)];
    return TRUE;
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem)
{
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd);
    if (impl == nullptr || pTabCtrlItem == nullptr || nItem < 0 || nItem >= impl->tabs->count())
        return FALSE;
    // '&' is doubled so that QTabBar shows it as a literal character instead of taking it as a
    // mnemonic.
    if (pTabCtrlItem->mask & TCIF_TEXT)
        impl->tabs->setTabText(nItem,
                               ToQt(pTabCtrlItem->pszText).replace(QLatin1Char('&'), QLatin1String("&&")));
    if (pTabCtrlItem->mask & TCIF_IMAGE)
    {
        // The image index is kept even without an image list, so a later SetImageList can use it.
        impl->itemImages[static_cast<size_t>(nItem)] = pTabCtrlItem->iImage;
        if (impl->imageList != nullptr)
            impl->tabs->setTabIcon(nItem, ImageListIcon(impl->imageList, pTabCtrlItem->iImage));
    }
    if (pTabCtrlItem->mask & TCIF_PARAM)
        impl->itemData[static_cast<size_t>(nItem)] = pTabCtrlItem->lParam;
    return TRUE;
}
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd);
    if (impl == nullptr || lpRect == nullptr || nItem < 0 || nItem >= impl->tabs->count())
        return FALSE;
    *lpRect = FromQRect(impl->tabs->tabRect(nItem));
    return TRUE;
}
int CTabCtrl::GetCurSel() const
{
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd);
    return impl != nullptr ? impl->tabs->currentIndex() : -1;
}
int CTabCtrl::SetCurSel(int nItem)
{
    WindowRecord* record = nullptr;
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd, &record);
    if (impl == nullptr || nItem < 0 || nItem >= impl->tabs->count())
        return -1;
    int previous = impl->tabs->currentIndex();
    // The QuietScope keeps this change from sending TCN_SELCHANGE. SetCurFocus below is the way
    // that notifies the parent.
    QuietScope quiet(record);
    impl->tabs->setCurrentIndex(nItem);
    return previous;
}
int CTabCtrl::GetCurFocus() const
{
    return GetCurSel();
}
void CTabCtrl::SetCurFocus(int nItem)
{
    WindowRecord* record = nullptr;
    if (TabImpl* impl = ImplOf<TabImpl>(m_hWnd, &record))
        impl->UserSelect(*record, nItem);
}
CSize CTabCtrl::SetItemSize(CSize size)
{
    // Only returns the given size; the size of the tabs stays as QTabBar lays them out.
    return size;
}
int CTabCtrl::GetRowCount() const
{
    // Always one row, because the bar scrolls instead of wrapping.
    return 1;
}
LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem)
{
    WindowRecord* record = nullptr;
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd, &record);
    if (impl == nullptr || pTabCtrlItem == nullptr || nItem < 0)
        return -1;
    QuietScope quiet(record);
    // An index past the end appends the tab. The parallel vectors grow before the tab is inserted,
    // so they already line up if insertTab changes the selection, which the QuietScope keeps from
    // reaching the parent.
    nItem = std::min(nItem, impl->tabs->count());
    QString text = (pTabCtrlItem->mask & TCIF_TEXT) ? ToQt(pTabCtrlItem->pszText) : QString();
    int image = (pTabCtrlItem->mask & TCIF_IMAGE) ? pTabCtrlItem->iImage : -1;
    impl->itemImages.insert(impl->itemImages.begin() + nItem, image);
    impl->itemData.insert(impl->itemData.begin() + nItem,
                          (pTabCtrlItem->mask & TCIF_PARAM) ? pTabCtrlItem->lParam : 0);
    int index = impl->tabs->insertTab(nItem, text.replace(QLatin1Char('&'), QLatin1String("&&")));
    if (impl->imageList != nullptr && image >= 0)
        impl->tabs->setTabIcon(index, ImageListIcon(impl->imageList, image));
    // The repaint is needed because the frame depends on BarHeight, which changes once the first
    // tab exists.
    if (record->widget)
        record->widget->update();
    return index;
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    // TCITEM's fields in order: mask, state, state mask, text, text limit, image and lParam; an
    // image of -1 means no icon.
    TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPTSTR>(lpszItem), 0, -1, 0};
    return InsertItem(nItem, &item);
}
LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    TCITEM item{TCIF_TEXT | TCIF_IMAGE, 0, 0, const_cast<LPTSTR>(lpszItem), 0, nImage, 0};
    return InsertItem(nItem, &item);
}
LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam)
{
    TCITEM item{nMask, 0, 0, const_cast<LPTSTR>(lpszItem), 0, nImage, lParam};
    return InsertItem(nItem, &item);
}
BOOL CTabCtrl::DeleteItem(int nItem)
{
    WindowRecord* record = nullptr;
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd, &record);
    if (impl == nullptr || nItem < 0 || nItem >= impl->tabs->count())
        return FALSE;
    // Removing the current tab moves the selection. The QuietScope keeps that move from sending
    // TCN_SELCHANGE, and the vectors are erased at the same index so they stay parallel to the
    // tabs.
    QuietScope quiet(record);
    impl->tabs->removeTab(nItem);
    impl->itemImages.erase(impl->itemImages.begin() + nItem);
    impl->itemData.erase(impl->itemData.begin() + nItem);
    return TRUE;
}
BOOL CTabCtrl::DeleteAllItems()
{
    // Deletes from the last tab back to the first and always reports success.
    while (GetItemCount() > 0)
        DeleteItem(GetItemCount() - 1);
    return TRUE;
}
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect)
{
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd);
    if (impl == nullptr || lpRect == nullptr)
        return;
    QRect window = ToQRect(*lpRect);
    // The insets are measured on a 1000x1000 probe: with a 24-pixel bar the area is (4,27) to
    // (995,995), giving insets of 4, 27, 4 and 4. bLarger grows the given rect by them, and
    // otherwise it shrinks by them.
    QRect display = impl->DisplayArea(QRect(0, 0, 1000, 1000));
    int left = display.left(), top = display.top(), right = 1000 - display.right() - 1,
        bottom = 1000 - display.bottom() - 1;
    if (bLarger)
        window.adjust(-left, -top, right, bottom);
    else
        window.adjust(left, top, -right, -bottom);
    *lpRect = FromQRect(window);
}
int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const
{
    TabImpl* impl = ImplOf<TabImpl>(m_hWnd);
    if (impl == nullptr || pHitTestInfo == nullptr)
        return -1;
    // The point is taken in control coordinates, which equal the bar's because the bar sits at
    // (0,0). Only two answers exist: a tab (TCHT_ONITEMLABEL) or nothing, returned as -1 with
    // TCHT_NOWHERE.
    int index = impl->tabs->tabAt(QPoint(pHitTestInfo->pt.x, pHitTestInfo->pt.y));
    pHitTestInfo->flags = index >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
    return index;
}
