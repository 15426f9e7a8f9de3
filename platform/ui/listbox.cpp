// List boxes and combo boxes.
#include "platform/ui/controlsimpl.h"
#include "platform/ui/editlimit.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QPainter>
#include <QStyledItemDelegate>

#include <cstring>

namespace ui_detail
{
namespace
{
// Lookups read their text from this role, so CString values come back built from the stored bytes
// and not from the QString that ToQt produced for display.
constexpr int kTextRole = Qt::UserRole + 1; // the item's text as Windows-1252 bytes
// Holds the per-item value set by LB_SETITEMDATA or CB_SETITEMDATA as a qulonglong; both Insert
// methods store 0 here, so GETITEMDATA on a fresh item returns 0.
constexpr int kDataRole = Qt::UserRole;

// A null text becomes an empty byte array, so an item added with a null pointer stores zero bytes;
// otherwise the bytes up to the first NUL are kept.
QByteArray AnsiBytes(LPCTSTR text)
{
    return QByteArray(text != nullptr ? text : "");
}

// The size is passed explicitly, so the CString holds exactly the stored bytes with no rescan for
// a terminator.
CString FromBytes(const QByteArray& bytes)
{
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

// Writes the text and a terminating NUL into the caller's buffer from lParam and returns the
// length without the NUL, e.g. "abc" writes 4 bytes and returns 3; a null buffer returns LB_ERR,
// which the combo box's CB_GETLBTEXT also passes back.
LRESULT CopyText(const CString& text, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<LPTSTR>(lParam);
    if (buffer == nullptr)
        return LB_ERR;
    std::memcpy(buffer, static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
    buffer[text.GetLength()] = '\0';
    return text.GetLength();
}

// Reports the popup opening and closing through onPopup, which ComboBoxImpl::Connect sets to send
// CBN_DROPDOWN and CBN_CLOSEUP.
class ComboWidget : public QComboBox
{
public:
    explicit ComboWidget(QWidget* parent) : QComboBox(parent) {}
    std::function<void(bool)> onPopup;
    void showPopup() override
    {
        // The callback runs before Qt shows the list, so items the parent changes while handling
        // the drop-down notification are already there when the popup appears.
        if (onPopup)
            onPopup(true);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        // Hiding comes first, so by the time the callback runs the popup is already closed.
        QComboBox::hidePopup();
        if (onPopup)
            onPopup(false);
    }
};

// Draws each row itself so that tab characters jump to the list box's tab stops, and sizes every
// row from the impl's itemHeight and horizontalExtent.
class ListBoxDelegate : public QStyledItemDelegate
{
public:
    ListBoxDelegate(ListBoxImpl* impl, QListWidget* view)
        : QStyledItemDelegate(view), m_impl(impl), m_view(view)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style draws the background, focus and selection with the text cleared; the text is
        // drawn afterwards, part by part, below.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QString text = opt.text;
        opt.text.clear();
        QStyle* style = m_view->style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, m_view);
        painter->save();
        // Disabled items take the disabled palette group; selected items use the highlighted-text
        // colour so the text stays readable on the selection background.
        QPalette::ColorGroup group =
            (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        painter->setPen(opt.palette.color(
            group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        QFontMetrics metrics(opt.font);
        // Tab stops are measured from this origin, 2 pixels in from the cell's left edge, not from
        // the edge itself.
        int origin = opt.rect.left() + 2;
        int x = origin;
        // Each part after the first starts at the next tab stop beyond where the previous part
        // ended; e.g. with no stops and a default of 48, "Name" 30 px wide ends at offset 30, so
        // the next part starts at origin + 48.
        const QStringList parts = text.split(QLatin1Char('\t'));
        for (int i = 0; i < parts.size(); ++i)
        {
            if (i > 0)
                x = origin + m_impl->NextTabStop(x - origin);
            // The width never drops below 1, so a part that starts past the right edge still gets
            // a non-empty rectangle.
            QRect area(x, opt.rect.top(), std::max(1, opt.rect.right() - x + 1), opt.rect.height());
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
            // Advancing by the measured width makes the next tab stop depend on where this part's
            // text actually ended.
            x += metrics.horizontalAdvance(parts[i]);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Uses the same formula as LB_GETITEMHEIGHT, so the height reported to callers matches the
        // height drawn: itemHeight when positive, else font height plus 2.
        int height = m_impl->itemHeight > 0 ? m_impl->itemHeight : QFontMetrics(option.font).height() + 2;
        // Rows are as wide as the viewport, or as horizontalExtent when that is larger; with
        // WS_HSCROLL an extent wider than the viewport brings up the scroll bar. Uniform item
        // sizes are enabled, so this one hint sets the size of every row.
        int width = std::max(m_impl->horizontalExtent, m_view->viewport()->width());
        return QSize(width, height);
    }

private:
    ListBoxImpl* m_impl;
    QListWidget* m_view;
};
} // namespace

// ---------------------------------------------------------------------------
// List box

QWidget* ListBoxImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    // Translates the window style bits into scroll-bar, selection-mode and frame settings on a new
    // QListWidget; the delegate gets this impl so it can read tab stops and sizes.
    list = new QListWidget(parent);
    list->setItemDelegate(new ListBoxDelegate(this, list));
    list->setUniformItemSizes(true);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy((record.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
    // LBS_DISABLENOSCROLL is tested first, so it keeps the vertical bar always shown even when
    // WS_VSCROLL is also set.
    list->setVerticalScrollBarPolicy((record.style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                     : (record.style & WS_VSCROLL)        ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The order of the tests sets precedence: LBS_NOSEL over everything, and LBS_EXTENDEDSEL over
    // LBS_MULTIPLESEL when both are set; with none of them the list allows a single selection.
    if (record.style & LBS_NOSEL)
        list->setSelectionMode(QAbstractItemView::NoSelection);
    else if (record.style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (record.style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The frame is dropped only when neither WS_BORDER nor WS_EX_CLIENTEDGE was asked for.
    if (!(record.style & WS_BORDER) && !(record.exStyle & WS_EX_CLIENTEDGE))
        list->setFrameShape(QFrame::NoFrame);
    SetFocusPolicy(list, record.style);
    return list;
}

void ListBoxImpl::Connect(WindowRecord& record)
{
    // The viewport, not the list widget itself, is mapped as the inner widget.
    MapInnerWidget(record, list->viewport());
    // 32 dialog units in pixels; NextTabStop falls back to this spacing when no usable stops are
    // set.
    defaultTabStop = DialogUnitsToPixelsX(record, 32);
    // The lambdas capture the handle and look the record up on every signal, so a signal arriving
    // after the window's record is gone finds null and sends nothing.
    HWND hWnd = record.hWnd;
    QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         // LBN_SELCHANGE goes out only with LBS_NOTIFY, outside destruction and
                         // while quiet is zero; DefaultProc makes its own selection changes under
                         // a QuietScope, which these checks are paired with.
                         if (current != nullptr && !current->destroying && current->quiet == 0 &&
                             (current->style & LBS_NOTIFY))
                             NotifyParent(*current, LBN_SELCHANGE);
                     });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         // The double-click handler checks LBS_NOTIFY and destruction but not
                         // quiet.
                         if (current != nullptr && !current->destroying && (current->style & LBS_NOTIFY))
                             NotifyParent(*current, LBN_DBLCLK);
                     });
}

CString ListBoxImpl::TextAt(int index) const
{
    // item() yields null for an out-of-range row, so such an index gives an empty CString.
    QListWidgetItem* item = list->item(index);
    return item != nullptr ? FromBytes(item->data(kTextRole).toByteArray()) : CString();
}

bool ListBoxImpl::MultipleSelection(const WindowRecord& record) const
{
    // Either multi-select style counts; this decides whether the single-selection messages
    // (LB_SETCURSEL) or the multi-selection ones (LB_SETSEL, LB_GETSELITEMS) are honoured.
    return (record.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// Returns the first explicit stop strictly beyond offset; past the last one, a single stop repeats
// at multiples of itself, two or more continue the spacing of the last two, and none uses
// defaultTabStop. Example: stops {40, 100}, offset 130: step 60, so 100 + (30 / 60 + 1) * 60 =
// 160.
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
        // Stops that do not increase would give a zero or negative step, so the default spacing is
        // used instead.
        if (step <= 0)
            step = defaultTabStop;
        return last + ((offset - last) / step + 1) * step;
    }
    // Keeps the division below from dividing by zero, e.g. when the single stop set is 0.
    if (interval <= 0)
        interval = 1;
    // Rounds up to the next multiple strictly beyond offset: interval 48, offset 50 gives 96, and
    // offset 48 also gives 96.
    return (offset / interval + 1) * interval;
}

int ListBoxImpl::Insert(WindowRecord& record, int index, LPCTSTR text)
{
    // An index outside 0..count, such as -1, appends; the return value is the row the item really
    // landed on. QuietScope wraps the change, and the handlers set up in Connect send nothing
    // while quiet is nonzero.
    QuietScope quiet(&record);
    int count = Count();
    if (index < 0 || index > count)
        index = count;
    // The display text goes through ToQt while the raw bytes and a zero item value are stored in
    // the two custom roles.
    auto* item = new QListWidgetItem(ToQt(text));
    item->setData(kTextRole, AnsiBytes(text));
    item->setData(kDataRole, QVariant::fromValue<qulonglong>(0));
    list->insertItem(index, item);
    return index;
}

// Acts as a user's choice and takes no QuietScope, so the selection-change notification fires;
// out-of-range rows are ignored, multi-select styles toggle the row and single-select moves the
// current row.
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
    // Going through LONG sign-extends wParam, so a WPARAM holding -1 becomes index -1 here.
    int index = static_cast<int>(static_cast<LONG>(wParam));
    auto textAt = [this](int i) { return TextAt(i); };
    switch (message)
    {
    case LB_ADDSTRING:
    {
        auto* text = reinterpret_cast<LPCTSTR>(lParam);
        // With LBS_SORT the position comes from SortedPosition over the existing item texts;
        // otherwise the string is appended.
        int position = (record.style & LBS_SORT) ? SortedPosition(Count(), textAt, text) : Count();
        return Insert(record, position, text);
    }
    case LB_INSERTSTRING:
        // Only indexes above the count are refused; a negative one passes to Insert, which appends
        // it, so -1 adds at the end.
        if (index > Count())
            return LB_ERR;
        return Insert(record, index, reinterpret_cast<LPCTSTR>(lParam));
    case LB_DELETESTRING:
    {
        if (index < 0 || index >= Count())
            return LB_ERR;
        QuietScope quiet(&record);
        // takeItem detaches the item and hands it over, so it is deleted here; the remaining count
        // is returned.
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
        // In multi-select styles this returns the caret row, not a selection; otherwise the first
        // selected row, or LB_ERR when nothing is selected.
        if (MultipleSelection(record))
            return list->currentRow();
        QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? LB_ERR : list->row(selected.front());
    }
    case LB_SETCURSEL:
    {
        // Refused for multi-select styles; an index that is out of range, including -1, clears the
        // selection and still returns LB_ERR.
        if (MultipleSelection(record))
            return LB_ERR;
        QuietScope quiet(&record);
        if (index < 0 || index >= Count())
        {
            list->clearSelection();
            return LB_ERR;
        }
        // The row is made current, selected explicitly and scrolled into view.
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
        // Here wParam is the select flag and lParam the row; a row of -1 applies the flag to every
        // item.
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
        // LB_SELITEMRANGE packs first and last into the low and high words of lParam and takes the
        // flag from wParam; the EX form takes first from wParam and last from lParam, and selects
        // only when first <= last. E.g. EX with 5 and 2 deselects rows 2 to 5.
        int first = message == LB_SELITEMRANGE ? LOWORD(lParam) : index;
        int last = message == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
        bool select = message == LB_SELITEMRANGE ? wParam != 0 : first <= last;
        if (first > last)
            std::swap(first, last);
        // The range is clipped to existing rows, so a negative start begins at 0 and a last beyond
        // the end stops at Count() - 1.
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
        // index is the caller's maximum from wParam; at most that many selected rows are written,
        // in ascending order, and the number written is returned.
        for (int i = 0; i < Count() && copied < index; ++i)
            if (list->item(i)->isSelected())
                buffer[copied++] = i;
        return copied;
    }
    case LB_FINDSTRING:
        // Both searches use the same helper; the final argument asks for an exact match only for
        // LB_FINDSTRINGEXACT.
        return FindItem(Count(), textAt, index, reinterpret_cast<LPCTSTR>(lParam), false);
    case LB_FINDSTRINGEXACT:
        return FindItem(Count(), textAt, index, reinterpret_cast<LPCTSTR>(lParam), true);
    case LB_SELECTSTRING:
    {
        int found = FindItem(Count(), textAt, index, reinterpret_cast<LPCTSTR>(lParam), false);
        if (found < 0)
            return LB_ERR;
        // In multi-select styles the found item is added to the selection and others are left as
        // they are; otherwise the request is routed through LB_SETCURSEL, so selection, current
        // row and scrolling follow that path.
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
        // An index of -1 stores the same value on every item.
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
        // The row hit at viewport point (1, 1) is taken as the top one; an empty list or a miss
        // returns 0.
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
        // wParam is the number of stops and lParam the array, in dialog units converted to pixels;
        // a count of 0 or a null array leaves no stops, so NextTabStop uses the default spacing.
        // The viewport is repainted to redraw with the new stops.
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
        // Negative extents are clamped to 0; relayout makes the delegate's sizeHint pick up the
        // new width.
        horizontalExtent = std::max(0, index);
        list->doItemsLayout();
        return 0;
    case LB_SETCOLUMNWIDTH:
        // The column width is accepted and ignored.
        return 0;
    case LB_GETITEMHEIGHT:
        return itemHeight > 0 ? itemHeight : QFontMetrics(list->font()).height() + 2;
    case LB_SETITEMHEIGHT:
        // Only the low word of lParam is used; setting 0 returns to the font-derived height, and
        // relayout applies the change.
        itemHeight = static_cast<int>(LOWORD(lParam));
        list->doItemsLayout();
        return 0;
    case LB_GETITEMRECT:
    {
        // Needs a non-null RECT pointer in lParam; the rectangle is in viewport coordinates.
        if (index < 0 || index >= Count() || lParam == 0)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = FromQRect(list->visualItemRect(list->item(index)));
        return 0;
    }
    case LB_ITEMFROMPOINT:
    {
        // lParam packs signed x and y. The result packs the row into the low word and 1 into the
        // high word when the point misses every item or lies outside the viewport; a miss reports
        // the last row, e.g. a point below five items gives row 4 with the flag set.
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
        // NoUpdate moves the caret without touching the selection.
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        return 0;
    }
    // The anchor is not tracked; both messages return 0.
    case LB_GETANCHORINDEX:
    case LB_SETANCHORINDEX:
        return 0;
    // Focus changes are forwarded without checking LBS_NOTIFY.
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
    // Asks the dialog to pass arrow keys and characters to the list instead of using them for
    // navigation.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// ---------------------------------------------------------------------------
// Combo box

QWidget* ComboBoxImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    // The combo is editable unless the style is a drop list; NoInsert keeps Enter in the edit
    // field from adding items, and at most 12 items show in the popup.
    auto* widget = new ComboWidget(parent);
    combo = widget;
    combo->setEditable(!IsDropList(record));
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    if (combo->lineEdit() != nullptr)
    {
        // Only editable combos have a line edit; its validator is given the address of limit
        // rather than its value, and the completer is removed so typing is not completed from the
        // items.
        combo->lineEdit()->setValidator(new LimitValidator(combo->lineEdit(), &limit));
        combo->setCompleter(nullptr);
    }
    SetFocusPolicy(combo, record.style);
    return combo;
}

void ComboBoxImpl::Connect(WindowRecord& record)
{
    HWND hWnd = record.hWnd;
    // Drop lists have no line edit, so they get no edit notifications. textEdited reports user
    // edits, which go out as CBN_EDITUPDATE and then CBN_EDITCHANGE.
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
                             // The record is looked up again after the first notification, since
                             // the parent's handling may have destroyed the window; null stops the
                             // second one.
                             if ((current = FindRecord(hWnd)) != nullptr)
                                 NotifyParent(*current, CBN_EDITCHANGE);
                         });
    }
    // currentIndexChanged also fires for changes the code makes, so the quiet check keeps
    // DefaultProc's own changes from sending CBN_SELCHANGE.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current == nullptr || current->destroying || current->quiet > 0)
                             return;
                         NotifyParent(*current, CBN_SELCHANGE);
                     });
    // activated marks a choice the user made; UserSelect emits it by hand so a simulated choice
    // sends CBN_SELENDOK too.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [hWnd]
                     {
                         WindowRecord* current = FindRecord(hWnd);
                         if (current != nullptr && !current->destroying && current->quiet == 0)
                             NotifyParent(*current, CBN_SELENDOK);
                     });
    // combo is always created as a ComboWidget in CreateWidget; popup notifications ignore quiet
    // and go out whenever the window is not being destroyed.
    static_cast<ComboWidget*>(combo)->onPopup = [hWnd](bool shown)
    {
        WindowRecord* current = FindRecord(hWnd);
        if (current != nullptr && !current->destroying)
            NotifyParent(*current, shown ? CBN_DROPDOWN : CBN_CLOSEUP);
    };
}

CString ComboBoxImpl::TextAt(int index) const
{
    // Out of range, including -1 when nothing is current, yields an empty CString; GetText relies
    // on this for a drop list with no selection.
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
    // The current index and edit text are saved before inserting so they can be put back below.
    int current = combo->currentIndex();
    QString editText = combo->isEditable() ? combo->currentText() : QString();
    combo->insertItem(index, ToQt(text));
    combo->setItemData(index, AnsiBytes(text), kTextRole);
    combo->setItemData(index, QVariant::fromValue<qulonglong>(0), kDataRole);
    // Adding strings selects nothing, as the control does.
    if (current < 0)
    {
        // When nothing was current before, any current item the insert produced is reset to -1 and
        // the typed text is restored.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(editText);
    }
    return index;
}

// setCurrentIndex alone does not emit activated, so it is emitted here; a changed index gives
// CBN_SELCHANGE first, then CBN_SELENDOK.
void ComboBoxImpl::UserSelect(WindowRecord&, int index)
{
    if (index < 0 || index >= Count())
        return;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Selecting everything first makes the insert replace the whole edit text, as a user's typing over
// a selection would.
void ComboBoxImpl::UserEditText(WindowRecord&, const CString& text)
{
    if (combo->lineEdit() == nullptr)
        return;
    combo->lineEdit()->selectAll();
    combo->lineEdit()->insert(ToQt(text));
}

LRESULT ComboBoxImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sign-extended as in the list box, so a WPARAM holding -1 becomes -1.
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
        // As for LB_INSERTSTRING, only indexes above the count are refused; negative ones append.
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
        // In an editable combo the edit text is cleared along with the items.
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
        // Out-of-range indexes, including -1, clear the current item and the edit text and return
        // CB_ERR.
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
        // A found string is selected through CB_SETCURSEL, under its QuietScope.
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
        // wParam 0 sets the fixed maximum written here instead of a zero limit.
        limit = wParam == 0 ? 0x7FFFFFFE : static_cast<UINT>(wParam);
        return TRUE;
    case CB_GETEDITSEL:
    {
        QLineEdit* edit = combo->lineEdit();
        // With no selected text both ends are the cursor position; with no line edit both are 0.
        // Each end is also stored through the optional DWORD pointers in wParam and lParam, and
        // the pair is returned packed.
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
        // The words are read as signed 16-bit values: a start of -1 deselects, an end of -1 runs
        // to the end of the text, and both are clipped to the length. E.g. length 5 with start 2
        // and end -1 selects 3 characters from 2.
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
        // Reports dropped while the popup's view is visible.
        return combo->view() != nullptr && combo->view()->isVisible();
    case CB_GETITEMHEIGHT:
        // The height is derived from the font each time; CB_SETITEMHEIGHT is ignored, the top
        // index is always 0 and CB_SETTOPINDEX only checks its index.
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
        // Stored as given and only reported back by CB_GETHORIZONTALEXTENT.
        horizontalExtent = index;
        return 0;
    case CB_GETDROPPEDWIDTH:
        // The popup view's minimum width, or the combo's own width when it has no view.
        return combo->view() != nullptr ? combo->view()->minimumWidth() : combo->width();
    case CB_SETDROPPEDWIDTH:
        if (combo->view() != nullptr)
            combo->view()->setMinimumWidth(index);
        // Returns the requested width.
        return index;
    case WM_SETFOCUS:
        NotifyParent(record, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyParent(record, CBN_KILLFOCUS);
        return 0;
    case WM_CHAR:
        // For editable combos, when SendClipboardMessageForKey reports true the character counts
        // as handled; otherwise it goes to the default handling.
        if (combo->lineEdit() != nullptr && SendClipboardMessageForKey(record, static_cast<BYTE>(wParam)))
            return 0;
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    {
        // Drop lists have no line edit, so these messages do nothing there; WM_CLEAR deletes the
        // edit field's selection.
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
    // A drop list reports the current item's stored bytes, empty when nothing is current; an
    // editable combo reports its edit text through FromQt.
    if (IsDropList(record))
        return TextAt(combo->currentIndex());
    return FromQt(combo->currentText());
}

void ComboBoxImpl::SetText(WindowRecord& record, const CString& text)
{
    if (IsDropList(record))
        return; // a drop-down list shows only its items
    // QuietScope wraps the change, and the line edit is checked before the program text is set.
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
    // The requested position and width are kept, but the height always comes from the combo's size
    // hint.
    adjusted.setHeight(combo->sizeHint().height());
    return adjusted;
}
} // namespace ui_detail

// ---------------------------------------------------------------------------
// Control classes

using namespace ui_detail;

// The wrapper methods below each send one message to the window and cast the result; the behaviour
// lives in DefaultProc above.
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Creates a window of class LISTBOX with no title.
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

// The length is asked for first; a negative result such as LB_ERR empties the string. Otherwise a
// buffer of that length is filled and released at exactly that length.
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
    // A single stop is sent as a one-element array through the address of the reference.
    return static_cast<BOOL>(SendMessage(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&cxEachStop)));
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    // The height goes in the low word of lParam, which is all LB_SETITEMHEIGHT reads.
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
    // The select flag goes in wParam and the index in lParam, as LB_SETSEL expects; an index of -1
    // applies to every item.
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
    // First and last are packed into 16-bit words of lParam, which LB_SELITEMRANGE unpacks.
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
    // The point is packed into lParam; the result's low word is the row and a nonzero high word
    // means outside.
    DWORD result = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELONG(pt.x, pt.y)));
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Creates a window of class COMBOBOX with no title.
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
    // Start and end are packed into words that CB_SETEDITSEL reads back as signed, so -1 keeps its
    // meaning of deselect or to the end.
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

// Same pattern as CListBox::GetText: a negative length empties the string, otherwise the buffer is
// filled at exactly that length.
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
    // The width goes in wParam; CB_SETDROPPEDWIDTH sets the popup view's minimum width.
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
    // A nonzero flag opens the popup and zero closes it, which also sends CBN_DROPDOWN or
    // CBN_CLOSEUP through ComboWidget.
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
    // Clear, Copy, Cut and Paste send WM_CLEAR, WM_COPY, WM_CUT and WM_PASTE, which act only when
    // the combo has a line edit.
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
