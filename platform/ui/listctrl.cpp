/*
 * Presents a list-view control on top of a QTreeWidget. Each row is a top-level item: column texts
 * sit in every column, and the row's data, stored state bits and image index sit in custom roles
 * on column 0. Selection and focus live only in the view's selection model. ListViewImpl builds
 * the widget and links selection-model, delegate, header and mouse callbacks to parent
 * notifications; its DefaultProc answers window messages, and the CListCtrl methods look it up by
 * window handle. State changes pass through ChangeState and RawChange (LVN_ITEMCHANGING, then
 * LVN_ITEMCHANGED), and user changes through ApplyUserChange. Since a parent may destroy the
 * window during any notification, the record is looked up again by handle after each one.
 */
#include "platform/ui/listctrl.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/itemviews.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cstring>
#include <set>

namespace ui_detail
{
namespace
{
// Holds each column's text as a QByteArray of the caller's characters, which TextOf reads back;
// the displayed QString is set separately with setText.
constexpr int kTextRole = Qt::UserRole + 1;
// The row's LPARAM, kept as a qlonglong on column 0 and read back by DataOf, SortItems and the
// drawing request.
constexpr int kDataRole = Qt::UserRole + 2;
// StateOf merges this stored value with selection and focus, which it reads live from the view.
constexpr int kStateRole = Qt::UserRole + 3; // the states the view does not keep itself
// The row's image index on column 0, -1 when InsertRow got none; ApplyImages reads it again
// whenever an image list changes.
constexpr int kImageRole = Qt::UserRole + 4;
// These two bits are always masked off before anything is stored in kStateRole, so the selection
// model stays their only source.
constexpr UINT kViewStates = LVIS_SELECTED | LVIS_FOCUSED;

// A row selected, deselected or toggled by a selection-model command.
void ApplySelectionCommand(std::set<int>& rows, int row, QItemSelectionModel::SelectionFlags command)
{
    // Select is tested first, so a command carrying both Select and Toggle inserts. For example,
    // Select|Rows adds row 4, Deselect removes it, and Toggle flips it.
    if (command & QItemSelectionModel::Select)
        rows.insert(row);
    else if (command & QItemSelectionModel::Deselect)
        rows.erase(row);
    else if (command & QItemSelectionModel::Toggle)
    {
        // erase returns the number removed, so a row that was absent (0) is inserted instead.
        if (!rows.erase(row))
            rows.insert(row);
    }
}

// The tree of a list control: in owner-drawn report view each row is a
// drawing request (WM_DRAWITEM) to the list's parent; a parent that does
// not draw it has the request reflected to the list's DrawItem.
class ListTreeWidget : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Each paint is announced to the list's window procedure as WM_PAINT
    // first; the standard painting follows its Default().
    bool viewportEvent(QEvent* event) override
    {
        // Only paint events are announced; every other viewport event goes straight to Qt.
        if (event->type() == QEvent::Paint)
        {
            // The record is found again for each paint, and a window being destroyed paints
            // without any announcement.
            WindowRecord* record = FindRecordOfWidget(this);
            // When AnnouncePaint returns false the event is reported as handled, so Qt's own
            // painting is skipped for it.
            if (record != nullptr && !record->destroying &&
                !AnnouncePaint(record->hWnd, viewport(), static_cast<QPaintEvent*>(event)->rect()))
                return true;
        }
        return QTreeWidget::viewportEvent(event);
    }

    // Draws a row either the standard Qt way or, for owner-drawn report lists, by filling a
    // DRAWITEMSTRUCT and sending it out.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override
    {
        WindowRecord* record = FindRecordOfWidget(this);
        // Any other style, a missing or dying record, or an invalid index falls back to Qt's row
        // painting.
        if (record == nullptr || record->destroying || !(record->style & LVS_OWNERDRAWFIXED) ||
            (record->style & LVS_TYPEMASK) != LVS_REPORT || !index.isValid())
        {
            QTreeWidget::drawRow(painter, option, index);
            return;
        }
        HWND hWnd = record->hWnd;
        HWND hWndParent = record->parent;
        int row = index.row();
        // A row with no item draws nothing at all, not even the standard row.
        QTreeWidgetItem* item = topLevelItem(row);
        if (item == nullptr)
            return;
        // The item rectangle spans every column, shifted by the horizontal scroll. Example: widths
        // 100 and 50 with offset 30 give left -30 and right 120.
        int width = 0;
        for (int column = 0; column < columnCount(); ++column)
            width += columnWidth(column);
        DRAWITEMSTRUCT request{};
        request.CtlType = ODT_LISTVIEW;
        request.CtlID = record->id;
        request.itemID = static_cast<UINT>(row);
        request.itemAction = ODA_DRAWENTIRE;
        // Rows are selected whole, so column 0 stands for the row.
        if (selectionModel()->isSelected(model()->index(row, 0)))
            request.itemState |= ODS_SELECTED;
        // ODS_FOCUS needs both the current row and keyboard focus on the tree, unlike StateOf's
        // LVIS_FOCUSED, which ignores keyboard focus.
        if (currentIndex().isValid() && currentIndex().row() == row && hasFocus())
            request.itemState |= ODS_FOCUS;
        request.hwndItem = hWnd;
        // The hDC field carries the QPainter pointer, so the handler draws through the painter Qt
        // passed to drawRow.
        request.hDC = painter;
        // QRect bottoms are inclusive and RECT bottoms exclusive, hence the +1.
        request.rcItem = CRect(-horizontalOffset(), option.rect.top(), width - horizontalOffset(),
                               option.rect.bottom() + 1);
        request.itemData = static_cast<ULONG_PTR>(item->data(0, kDataRole).toLongLong());
        LRESULT drawn = 0;
        if (hWndParent != nullptr)
            drawn = ::SendMessage(hWndParent, WM_DRAWITEM, request.CtlID, reinterpret_cast<LPARAM>(&request));
        // A zero result reflects the request to the list's own wrapper, but only when a permanent
        // CWnd exists for the handle.
        if (drawn == 0)
            if (CWnd* pList = CWnd::FromHandlePermanent(hWnd))
                pList->OnChildNotify(WM_DRAWITEM, request.CtlID, reinterpret_cast<LPARAM>(&request), nullptr);
    }
};
} // namespace

// Per-window list-view state held beside the QTreeWidget. The fields are public because the
// CListCtrl methods read and write them directly through ImplOf.
class ListViewImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Windows of this class get a CListCtrl as their wrapper object.
    std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CListCtrl>(); }
    // The list keeps arrow keys and typed characters instead of handing them to dialog navigation.
    UINT DialogCode(const WindowRecord&) const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

    int Count() const { return tree->topLevelItemCount(); }
    QTreeWidgetItem* Item(int row) const
    {
        // Returns null for any out-of-range row; callers throughout use this as their validity
        // check.
        return row >= 0 && row < Count() ? tree->topLevelItem(row) : nullptr;
    }
    // Returns the stored bits plus LVIS_SELECTED and LVIS_FOCUSED read from the view, or 0 for a
    // missing row.
    UINT StateOf(int row) const;
    // Returns 0 for a missing row, which cannot be told apart from a stored 0.
    LPARAM DataOf(int row) const;
    // A row as the label-edit notifications describe it (without its text).
    NMLVDISPINFO LabelEditInfo(int row) const;
    CString TextOf(int row, int column) const;
    void SetText(WindowRecord& record, int row, int column, LPCTSTR text);
    void SetImage(int row, int image);
    // Announces and applies a state change; false when the parent refused.
    bool ChangeState(WindowRecord& record, int row, UINT state, UINT mask);
    // The user's change of the focused row (-2: unchanged) and selected rows.
    void ApplyUserChange(WindowRecord& record, int newCurrent, const std::set<int>& newSelection);
    std::set<int> SelectedRows() const;
    int InsertRow(WindowRecord& record, const LVITEM& item);
    void ApplyImages();
    void ApplyColumnAlignment(int row, int column);
    // Owner drawing switched on or off: the rows are drawn again.
    void StyleChanged(WindowRecord&, DWORD) override { tree->viewport()->update(); }

    QTreeWidget* tree = nullptr;
    VetoSelectionModel* selection = nullptr;
    LabelEditDelegate* delegate = nullptr;
    // Wrapper objects indexed by LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE.
    CImageList* imageLists[3] = {nullptr, nullptr, nullptr};
    // Raw handles last passed with LVM_SETIMAGELIST, using the same indices as imageLists.
    HIMAGELIST imageHandles[3] = {nullptr, nullptr, nullptr};
    // CLR_NONE in these three colors means unset, and the getters then fall back to the palette.
    COLORREF background = CLR_NONE;
    COLORREF textColor = CLR_NONE;
    COLORREF textBackground = CLR_NONE;
    // Of the extended style bits, only LVS_EX_CHECKBOXES changes anything in this code.
    DWORD extendedStyle = 0;
    // One LVCFMT value per column, kept in step by InsertColumn and DeleteColumn.
    std::vector<int> columnFormats;
    HWND hWnd = nullptr;
    // The EDIT window adopted for the active label editor; it stays set after editing ends, so
    // GetEditControl checks IsWindow.
    HWND editorHandle = nullptr;

private:
    // Moves one row to an exact new state, with the two item-change notifications around it.
    bool RawChange(WindowRecord& record, int row, UINT newState);
};

// Builds a flat tree with no expansion and whole-row selection, and maps the list's window styles
// onto Qt settings.
QWidget* ListViewImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    tree = new ListTreeWidget(parent);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    // No columns exist until InsertColumn or the first InsertRow adds one.
    tree->setColumnCount(0);
    tree->header()->setStretchLastSection(false);
    // Header sections can be clicked, and so raise LVN_COLUMNCLICK, unless LVS_NOSORTHEADER is
    // set.
    tree->header()->setSectionsClickable(!(record.style & LVS_NOSORTHEADER));
    tree->header()->setSectionsMovable(false);
    // The header shows only in report view and only without LVS_NOCOLUMNHEADER.
    tree->setHeaderHidden((record.style & LVS_NOCOLUMNHEADER) != 0 ||
                          (record.style & LVS_TYPEMASK) != LVS_REPORT);
    tree->setSelectionMode((record.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                          : QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts on a click on an already selected row or on the edit key, and only with
    // LVS_EDITLABELS; the delegate's onBegin still asks the parent.
    tree->setEditTriggers((record.style & LVS_EDITLABELS)
                              ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    SetFocusPolicy(tree, record.style);
    tree->setHorizontalScrollBarPolicy((record.style & LVS_NOSCROLL) ? Qt::ScrollBarAlwaysOff
                                                                     : Qt::ScrollBarAsNeeded);
    // A frame is drawn only when the style asks for a border or client edge.
    if (!(record.style & WS_BORDER) && !(record.exStyle & WS_EX_CLIENTEDGE))
        tree->setFrameShape(QFrame::NoFrame);
    // Replaces the default selection model so that user changes reach onSetCurrent and onSelect
    // before they take effect.
    selection = new VetoSelectionModel(tree->model(), tree);
    UseSelectionModel(tree, selection);
    delegate = new LabelEditDelegate(tree);
    tree->setItemDelegate(delegate);
    return tree;
}

// Hooks the Qt callbacks to parent notifications; it must run after CreateWidget, since it uses
// tree, selection and delegate.
void ListViewImpl::Connect(WindowRecord& record)
{
    hWnd = record.hWnd;
    // Callbacks capture the handle, not the record, and look the record up on each call, because
    // the window may be gone by then.
    HWND handle = record.hWnd;
    MapInnerWidget(record, tree->viewport());
    // Runs an action only while the record exists and is not being destroyed.
    auto withRecord = [handle](auto action)
    {
        WindowRecord* current = FindRecord(handle);
        if (current != nullptr && !current->destroying)
            action(*current, *current->Impl<ListViewImpl>());
    };
    // Turns a user change of the current row into a full target selection for ApplyUserChange. It
    // returns false, doing nothing, when the record is gone or quiet is above zero.
    selection->onSetCurrent =
        [this, handle](const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr || current->quiet > 0)
            return false;
        // Clear starts from an empty set. Example: with rows {1,3} selected, ClearAndSelect on row
        // 5 gives {5}, while Toggle on row 3 gives {1}.
        std::set<int> rows = (command & QItemSelectionModel::Clear) ? std::set<int>() : SelectedRows();
        if (index.isValid())
            ApplySelectionCommand(rows, index.row(), command);
        // An invalid index passes -1, so no row keeps the focus.
        ApplyUserChange(*current, index.isValid() ? index.row() : -1, rows);
        return true;
    };
    // The same as onSetCurrent for range selections, except that -2 leaves the focused row as it
    // is.
    selection->onSelect =
        [this, handle](const QItemSelection& chosen, QItemSelectionModel::SelectionFlags command)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr || current->quiet > 0)
            return false;
        std::set<int> rows = (command & QItemSelectionModel::Clear) ? std::set<int>() : SelectedRows();
        for (const QModelIndex& index : chosen.indexes())
            ApplySelectionCommand(rows, index.row(), command);
        ApplyUserChange(*current, -2, rows);
        return true;
    };
    // A header click becomes LVN_COLUMNCLICK, with iItem -1 and the clicked section as iSubItem.
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree,
                     [withRecord](int section)
                     {
                         withRecord(
                             [section](WindowRecord& current, ListViewImpl&)
                             {
                                 NMLISTVIEW notify{};
                                 notify.iItem = -1;
                                 notify.iSubItem = section;
                                 NotifyParent(current, notify.hdr, LVN_COLUMNCLICK);
                             });
                     });
    // Editing may begin only when the parent returns 0 to LVN_BEGINLABELEDIT.
    delegate->onBegin = [handle](const QModelIndex& index)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr)
            return false;
        NMLVDISPINFO notify = current->Impl<ListViewImpl>()->LabelEditInfo(index.row());
        return NotifyParent(*current, notify.hdr, LVN_BEGINLABELEDIT) == 0;
    };
    // A null text means the edit was cancelled, and the parent then sees a null pszText.
    delegate->onEnd = [handle](const QModelIndex& index, const CString* text)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr)
            return false;
        auto* impl = current->Impl<ListViewImpl>();
        NMLVDISPINFO notify = impl->LabelEditInfo(index.row());
        // The text is copied so the parent gets a writable buffer; the buffer is released only
        // after the parent returns.
        CString copy = text != nullptr ? *text : CString();
        notify.item.pszText = text != nullptr ? copy.GetBuffer(copy.GetLength()) : nullptr;
        bool accepted = NotifyParent(*current, notify.hdr, LVN_ENDLABELEDIT) != 0;
        if (text != nullptr)
            copy.ReleaseBuffer();
        // The record is looked up again because the parent ran in between. Only the stored text
        // role is written here.
        if (accepted && text != nullptr && (current = FindRecord(handle)) != nullptr)
        {
            impl = current->Impl<ListViewImpl>();
            impl->Item(index.row())->setData(0, kTextRole, QByteArray(static_cast<LPCTSTR>(*text)));
        }
        // Returns true only when the parent accepted an edit that was not cancelled.
        return accepted && text != nullptr;
    };
    // The editor is adopted as an EDIT child window with id 1, which is how GetEditControl can
    // later find it.
    delegate->onEditorCreated = [handle](QLineEdit* editor)
    {
        if (WindowRecord* current = FindRecord(handle))
            current->Impl<ListViewImpl>()->editorHandle = AdoptWidget("EDIT", editor, handle, 1);
    };
    // Drag gestures on items become LVN_BEGINDRAG, or LVN_BEGINRDRAG for the right button,
    // carrying the row, point and data.
    auto* watcher = new ItemMouseWatcher(tree, handle);
    watcher->onBeginDrag = [handle](const QModelIndex& index, QPoint point, bool right)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr)
            return;
        NMLISTVIEW notify{};
        notify.iItem = index.row();
        notify.ptAction = POINT{point.x(), point.y()};
        notify.lParam = current->Impl<ListViewImpl>()->DataOf(index.row());
        NotifyParent(*current, notify.hdr, right ? LVN_BEGINRDRAG : LVN_BEGINDRAG);
    };
}

UINT ListViewImpl::StateOf(int row) const
{
    QTreeWidgetItem* item = Item(row);
    if (item == nullptr)
        return 0;
    // Any view bits are masked off, so only the live selection model can set them.
    UINT state = item->data(0, kStateRole).toUInt() & ~kViewStates;
    if (tree->selectionModel()->isSelected(tree->indexFromItem(item)))
        state |= LVIS_SELECTED;
    // Focus here means the current row, whether or not the tree has keyboard focus.
    if (tree->currentIndex().isValid() && tree->currentIndex().row() == row)
        state |= LVIS_FOCUSED;
    return state;
}

LPARAM ListViewImpl::DataOf(int row) const
{
    QTreeWidgetItem* item = Item(row);
    return item != nullptr ? static_cast<LPARAM>(item->data(0, kDataRole).toLongLong()) : 0;
}

// Sets the mask to LVIF_TEXT|LVIF_PARAM but leaves pszText null; onEnd fills it.
NMLVDISPINFO ListViewImpl::LabelEditInfo(int row) const
{
    NMLVDISPINFO notify{};
    notify.item.mask = LVIF_TEXT | LVIF_PARAM;
    notify.item.iItem = row;
    notify.item.lParam = DataOf(row);
    return notify;
}

CString ListViewImpl::TextOf(int row, int column) const
{
    QTreeWidgetItem* item = Item(row);
    if (item == nullptr || column < 0)
        return CString();
    // Reads the bytes with their explicit length. A column that never got text yields an empty
    // string.
    QByteArray bytes = item->data(column, kTextRole).toByteArray();
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

// Copies the column's LVCFMT justification onto one cell, e.g. LVCFMT_RIGHT gives
// AlignRight|AlignVCenter. Columns beyond columnFormats are left as they are.
void ListViewImpl::ApplyColumnAlignment(int row, int column)
{
    QTreeWidgetItem* item = Item(row);
    if (item == nullptr || column < 0 || static_cast<size_t>(column) >= columnFormats.size())
        return;
    int format = columnFormats[static_cast<size_t>(column)] & LVCFMT_JUSTIFYMASK;
    Qt::Alignment alignment = format == LVCFMT_RIGHT    ? Qt::AlignRight
                              : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    item->setTextAlignment(column, alignment | Qt::AlignVCenter);
}

// Sets one cell's displayed and stored text, adding columns when the column lies past the current
// count.
void ListViewImpl::SetText(WindowRecord& record, int row, int column, LPCTSTR text)
{
    QTreeWidgetItem* item = Item(row);
    if (item == nullptr || column < 0)
        return;
    QuietScope quiet(&record);
    // Writing column 3 of a two-column tree raises the column count to 4.
    if (column >= tree->columnCount())
        tree->setColumnCount(column + 1);
    item->setText(column, ToQt(text));
    // A null text is stored as an empty byte array.
    item->setData(column, kTextRole, QByteArray(text != nullptr ? text : ""));
    ApplyColumnAlignment(row, column);
}

// Stores the image index and sets the icon from the small image list, or from the normal list when
// there is no small one.
void ListViewImpl::SetImage(int row, int image)
{
    QTreeWidgetItem* item = Item(row);
    if (item == nullptr)
        return;
    item->setData(0, kImageRole, image);
    CImageList* list =
        imageLists[LVSIL_SMALL] != nullptr ? imageLists[LVSIL_SMALL] : imageLists[LVSIL_NORMAL];
    item->setIcon(0, ImageListIcon(list, image));
}

// Sets every row's icon again from its stored index, then sizes icons from the chosen list.
void ListViewImpl::ApplyImages()
{
    for (int row = 0; row < Count(); ++row)
        SetImage(row, Item(row)->data(0, kImageRole).toInt());
    CImageList* list =
        imageLists[LVSIL_SMALL] != nullptr ? imageLists[LVSIL_SMALL] : imageLists[LVSIL_NORMAL];
    int cx = 0, cy = 0;
    // The icon size stays unchanged when there is no list or its size cannot be read.
    if (list != nullptr && list->GetIconSize(cx, cy))
        tree->setIconSize(QSize(cx, cy));
}

// Returns the selected rows in ascending order, checked on column 0.
std::set<int> ListViewImpl::SelectedRows() const
{
    std::set<int> rows;
    for (int row = 0; row < Count(); ++row)
        if (tree->selectionModel()->isSelected(tree->model()->index(row, 0)))
            rows.insert(row);
    return rows;
}

// An unchanged state returns true with no notifications. A nonzero reply to LVN_ITEMCHANGING
// vetoes the change and returns false.
bool ListViewImpl::RawChange(WindowRecord& record, int row, UINT newState)
{
    UINT oldState = StateOf(row);
    if (oldState == newState)
        return true;
    HWND handle = record.hWnd;
    NMLISTVIEW notify{};
    notify.iItem = row;
    notify.uNewState = newState;
    notify.uOldState = oldState;
    notify.uChanged = LVIF_STATE;
    notify.lParam = DataOf(row);
    if (NotifyParent(record, notify.hdr, LVN_ITEMCHANGING) != 0)
        return false;
    // The parent may have destroyed the window or removed the row, so both are checked again
    // before anything is applied.
    WindowRecord* current = FindRecord(handle);
    if (current == nullptr || Item(row) == nullptr)
        return false;
    {
        QuietScope quiet(current);
        QTreeWidgetItem* item = Item(row);
        QModelIndex index = tree->model()->index(row, 0);
        // The XOR picks only the bits that differ. Example: old SELECTED|FOCUSED and new FOCUSED
        // gives SELECTED, so the row is deselected.
        if ((oldState ^ newState) & LVIS_SELECTED)
            selection->ApplySelect(
                QItemSelection(index, index),
                ((newState & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                    QItemSelectionModel::Rows);
        // Losing the focus clears the current index only when this row is still current.
        if ((oldState ^ newState) & LVIS_FOCUSED)
        {
            if (newState & LVIS_FOCUSED)
                selection->ApplyCurrent(index, QItemSelectionModel::NoUpdate);
            else if (tree->currentIndex().row() == row)
                selection->ApplyCurrent(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        item->setData(0, kStateRole, newState & ~kViewStates);
        QFont font = item->font(0);
        // A cut row gets the disabled text brush in every column; otherwise the brush is reset to
        // the default.
        QBrush foreground =
            (newState & LVIS_CUT) ? tree->palette().brush(QPalette::Disabled, QPalette::Text) : QBrush();
        for (int column = 0; column < tree->columnCount(); ++column)
            item->setForeground(column, foreground);
        // Drop highlighting colors only column 0's background.
        if (newState & LVIS_DROPHILITED)
            item->setBackground(0, tree->palette().brush(QPalette::Highlight));
        else
            item->setBackground(0, QBrush());
        // The state-image index sits in bits 12 and up, and index 2 means checked;
        // INDEXTOSTATEIMAGEMASK(2) is 0x2000, and 0x2000 >> 12 is 2.
        if (extendedStyle & LVS_EX_CHECKBOXES)
            item->setCheckState(0,
                                ((newState & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
    }
    // The header is cleared so the second notification starts from a fresh NMHDR.
    notify.hdr = NMHDR{};
    NotifyParent(*current, notify.hdr, LVN_ITEMCHANGED);
    return true;
}

// Applies state & mask over the row's current state, first making the other rows give up what only
// one row may hold.
bool ListViewImpl::ChangeState(WindowRecord& record, int row, UINT state, UINT mask)
{
    if (Item(row) == nullptr)
        return false;
    UINT oldState = StateOf(row);
    // Example: old SELECTED|FOCUSED, state 0, mask LVIS_SELECTED gives FOCUSED.
    UINT newState = (oldState & ~mask) | (state & mask);
    HWND handle = record.hWnd;
    // Only one row has the focus, and one the selection in single-selection lists.
    if ((newState & LVIS_FOCUSED) && !(oldState & LVIS_FOCUSED))
    {
        // The row that had the focus loses it first, with its own notification pair, and a veto
        // there stops the whole change.
        int focused = tree->currentIndex().isValid() ? tree->currentIndex().row() : -1;
        if (focused >= 0 && focused != row && !RawChange(record, focused, StateOf(focused) & ~LVIS_FOCUSED))
            return false;
    }
    // In single-selection lists every other selected row is deselected first, each one able to
    // veto.
    if ((newState & LVIS_SELECTED) && !(oldState & LVIS_SELECTED) && (record.style & LVS_SINGLESEL))
        for (int other : SelectedRows())
            if (other != row && !RawChange(record, other, StateOf(other) & ~LVIS_SELECTED))
                return false;
    WindowRecord* current = FindRecord(handle);
    // The target is worked out again from StateOf, because earlier notifications may have changed
    // this row.
    return current != nullptr && RawChange(*current, row, (StateOf(row) & ~mask) | (state & mask));
}

// Brings the view to a target selection and focus row, one row at a time through RawChange, so the
// parent sees each change and can veto it.
void ListViewImpl::ApplyUserChange(WindowRecord& record, int newCurrent, const std::set<int>& newSelection)
{
    HWND handle = record.hWnd;
    int oldCurrent = tree->currentIndex().isValid() ? tree->currentIndex().row() : -1;
    // -2 keeps the current focused row, and -1 leaves no row focused.
    int focusRow = newCurrent == -2 ? oldCurrent : newCurrent;
    // The candidates are every row that is selected now or will be, plus the old and new focus
    // rows.
    std::set<int> rows = SelectedRows();
    rows.insert(newSelection.begin(), newSelection.end());
    if (oldCurrent >= 0)
        rows.insert(oldCurrent);
    if (focusRow >= 0)
        rows.insert(focusRow);
    // Keeps the row's stored bits, selects the row only if newSelection holds it, and focuses only
    // focusRow.
    auto wanted = [&](int row)
    {
        return (StateOf(row) & ~kViewStates) | (newSelection.count(row) ? LVIS_SELECTED : 0) |
               (row == focusRow ? LVIS_FOCUSED : 0);
    };
    // Rows that lose a state first, then rows that gain one.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int row : rows)
        {
            // Stops as soon as the window or the row is gone.
            WindowRecord* current = FindRecord(handle);
            if (current == nullptr || Item(row) == nullptr)
                return;
            UINT oldState = StateOf(row);
            UINT newState = wanted(row);
            bool loses = (oldState & ~newState & kViewStates) != 0;
            // A row that loses any view bit is handled in pass 0, even if it gains another; all
            // other rows wait for pass 1.
            if (oldState == newState || (pass == 0) != loses)
                continue;
            // A veto ends the whole change, and the rest of the rows stay as they were.
            if (!RawChange(*current, row, newState))
                return;
        }
    }
    if (focusRow >= 0)
        tree->scrollToItem(Item(focusRow));
}

// Adds one row and returns where it went, without any item-change notifications.
int ListViewImpl::InsertRow(WindowRecord& record, const LVITEM& item)
{
    QuietScope quiet(&record);
    int count = Count();
    // The requested position is clamped, so iItem 10 in a 3-row list gives row 3.
    int row = std::clamp(item.iItem, 0, count);
    // Callback text and a missing text both count as empty.
    CString text = (item.mask & LVIF_TEXT) && item.pszText != nullptr && item.pszText != LPSTR_TEXTCALLBACK
                       ? CString(item.pszText)
                       : CString();
    // In sorted lists the position ignores iItem: the row goes before the first row that compares
    // after it (case-insensitive), so equal texts go after existing ones. Example: ascending
    // "apple","cherry" with "Banana" gives row 1.
    if (record.style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
    {
        bool descending = (record.style & LVS_SORTDESCENDING) != 0;
        row = 0;
        while (row < count)
        {
            int order = AfxCompareNoCase(TextOf(row, 0), text);
            if (descending ? order < 0 : order > 0)
                break;
            ++row;
        }
    }
    // The first row gives a column-less tree its first column.
    if (tree->columnCount() == 0)
        tree->setColumnCount(1);
    auto* widgetItem = new QTreeWidgetItem;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (record.style & LVS_EDITLABELS)
        flags |= Qt::ItemIsEditable;
    if (extendedStyle & LVS_EX_CHECKBOXES)
        flags |= Qt::ItemIsUserCheckable;
    widgetItem->setFlags(flags);
    widgetItem->setData(0, kDataRole, static_cast<qlonglong>((item.mask & LVIF_PARAM) ? item.lParam : 0));
    // Only the non-view bits of state & stateMask are stored.
    widgetItem->setData(0, kStateRole,
                        (item.mask & LVIF_STATE) ? (item.state & item.stateMask & ~kViewStates) : 0u);
    tree->insertTopLevelItem(row, widgetItem);
    // The text and image are set after insertion, since Item(row) must already exist.
    SetText(record, row, 0, text);
    SetImage(row, (item.mask & LVIF_IMAGE) ? item.iImage : -1);
    // Selection and focus from the LVITEM are applied directly, with no LVN_ITEMCHANGING or
    // LVN_ITEMCHANGED.
    if ((item.mask & LVIF_STATE) && (item.state & item.stateMask & kViewStates))
    {
        QModelIndex index = tree->model()->index(row, 0);
        if (item.state & item.stateMask & LVIS_SELECTED)
            selection->ApplySelect(QItemSelection(index, index),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (item.state & item.stateMask & LVIS_FOCUSED)
            selection->ApplyCurrent(index, QItemSelectionModel::NoUpdate);
    }
    return row;
}

// Default handling for the list's messages; any message not listed goes to ControlImpl.
LRESULT ListViewImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        // Records on the pending paint, when there is one, that default processing was reached.
        if (PendingPaint* paint = CurrentPaint(record.hWnd))
            paint->defaultReached = true;
        return 0;
    case LVM_GETBKCOLOR:
        return background != CLR_NONE ? background : FromQColor(tree->palette().color(QPalette::Base));
    case LVM_SETBKCOLOR:
    {
        // Setting CLR_NONE leaves the palette's base color as it was while the getter falls back
        // to it.
        background = static_cast<COLORREF>(lParam);
        QPalette palette = tree->palette();
        if (background != CLR_NONE)
            palette.setColor(QPalette::Base, ToQColor(background));
        tree->setPalette(palette);
        return TRUE;
    }
    case LVM_GETTEXTCOLOR:
        return textColor != CLR_NONE ? textColor : FromQColor(tree->palette().color(QPalette::Text));
    case LVM_SETTEXTCOLOR:
    {
        textColor = static_cast<COLORREF>(lParam);
        QPalette palette = tree->palette();
        palette.setColor(QPalette::Text, ToQColor(textColor));
        tree->setPalette(palette);
        return TRUE;
    }
    case LVM_GETTEXTBKCOLOR:
        return textBackground != CLR_NONE ? textBackground
                                          : FromQColor(tree->palette().color(QPalette::Base));
    // Only stored and returned; nothing here paints with it.
    case LVM_SETTEXTBKCOLOR:
        textBackground = static_cast<COLORREF>(lParam);
        return TRUE;
    case LVM_GETIMAGELIST:
        // wParam must be an LVSIL_ value; anything larger gets 0.
        return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(imageHandles[wParam]) : 0;
    case LVM_SETIMAGELIST:
    {
        if (wParam > LVSIL_STATE)
            return 0;
        HIMAGELIST previous = imageHandles[wParam];
        imageHandles[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        // The wrapper is kept only when its handle matches the new one, so a raw handle alone
        // leaves that slot with no wrapper and the rows with no icons from it.
        if (imageLists[wParam] == nullptr || imageLists[wParam]->m_hImageList != imageHandles[wParam])
            imageLists[wParam] = nullptr;
        ApplyImages();
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_KEYDOWN:
    {
        // LVN_KEYDOWN is sent before default key handling, and nothing more happens if the window
        // did not survive the parent.
        NMLVKEYDOWN notify{};
        notify.wVKey = static_cast<WORD>(wParam);
        NotifyParent(record, notify.hdr, LVN_KEYDOWN);
        if (FindRecord(notify.hdr.hwndFrom) == nullptr)
            return 0;
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    {
        // Default handling runs first, then the click notification reports the row and column
        // under the point, or -1 over empty space.
        LRESULT result = ControlImpl::DefaultProc(record, message, wParam, lParam);
        NMLISTVIEW notify{};
        QModelIndex hit = tree->indexAt(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        notify.iItem = hit.isValid() ? hit.row() : -1;
        notify.iSubItem = hit.isValid() ? hit.column() : 0;
        notify.ptAction = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        NotifyParent(record, notify.hdr, ClickNotification(message));
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return NotifyFocusChange(record, message);
    default:
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
}

namespace
{
// A static instance registers the list-view class when the program is initialised.
struct RegisterListView
{
    RegisterListView()
    {
        RegisterControlClass(WC_LISTVIEW, WindowKind::ListView,
                             [] { return std::make_unique<ListViewImpl>(); });
    }
} g_registerListView;
} // namespace

// For the driver: a row chosen by the user.
void ListViewUserSelect(WindowRecord& record, int row)
{
    // Acts as a user click on a row, which becomes the focused and only selected row, with the
    // same notifications and vetoes.
    if (auto* impl = record.Impl<ListViewImpl>(); impl != nullptr && impl->Item(row) != nullptr)
        impl->ApplyUserChange(record, row, {row});
}

// Selects the row first, then sends NM_DBLCLK only if the window survived the selection
// notifications.
void ListViewUserDoubleClick(WindowRecord& record, int row)
{
    ListViewUserSelect(record, row);
    if (FindRecord(record.hWnd) == nullptr)
        return;
    NMLISTVIEW notify{};
    notify.iItem = row;
    NotifyParent(record, notify.hdr, NM_DBLCLK);
}

// Returns the column-0 texts in row order, or nothing when the record holds no list.
std::vector<CString> ListViewTexts(const WindowRecord& record)
{
    std::vector<CString> texts;
    if (auto* impl = record.Impl<ListViewImpl>())
        for (int row = 0; row < impl->Count(); ++row)
            texts.push_back(impl->TextOf(row, 0));
    return texts;
}
} // namespace ui_detail

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// Handles a reflected WM_DRAWITEM by calling DrawItem, which draws nothing in this class; every
// other message goes to CWnd.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    auto* request = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    // Requests not meant for a list view are left unhandled.
    if (request == nullptr || request->CtlType != ODT_LISTVIEW)
        return FALSE;
    DrawItem(request);
    if (pResult != nullptr)
        *pResult = TRUE;
    return TRUE;
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEW, NULL, dwStyle, rect, pParentWnd, nID);
}

// The color accessors go through messages, so DefaultProc holds their logic.
COLORREF CListCtrl::GetBkColor() const
{
    return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
}

BOOL CListCtrl::SetBkColor(COLORREF cr)
{
    return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

COLORREF CListCtrl::GetTextColor() const
{
    return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR));
}

BOOL CListCtrl::SetTextColor(COLORREF cr)
{
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr)));
}

COLORREF CListCtrl::GetTextBkColor() const
{
    return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR));
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr)
{
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

// Returns the stored wrapper, or null for a bad index or a non-list window.
CImageList* CListCtrl::GetImageList(int nImageList) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || nImageList < 0 || nImageList > LVSIL_STATE)
        return nullptr;
    return impl->imageLists[nImageList];
}

// Stores the wrapper before the message, so the handler finds a matching handle, then stores it
// again afterwards and sets the icons.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || nImageListType < 0 || nImageListType > LVSIL_STATE)
        return nullptr;
    CImageList* previous = impl->imageLists[nImageListType];
    impl->imageLists[nImageListType] = pImageList;
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                reinterpret_cast<LPARAM>(pImageList != nullptr ? pImageList->m_hImageList : nullptr));
    impl->imageLists[nImageListType] = pImageList;
    impl->ApplyImages();
    return previous;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    return impl != nullptr ? impl->extendedStyle : 0;
}

// Replaces the whole extended style. Existing rows gain or lose their checkbox flag, and their
// check state comes from the state-image index.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    DWORD previous = impl->extendedStyle;
    impl->extendedStyle = dwNewStyle;
    for (int row = 0; row < impl->Count(); ++row)
    {
        QTreeWidgetItem* item = impl->Item(row);
        item->setFlags((dwNewStyle & LVS_EX_CHECKBOXES) ? (item->flags() | Qt::ItemIsUserCheckable)
                                                        : (item->flags() & ~Qt::ItemIsUserCheckable));
        if (dwNewStyle & LVS_EX_CHECKBOXES)
            item->setCheckState(0, ((impl->StateOf(row) & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked
                                                                                           : Qt::Unchecked);
    }
    return previous;
}

int CListCtrl::GetItemCount() const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    return impl != nullptr ? impl->Count() : 0;
}

// Text is copied truncated and NUL-terminated, e.g. cchTextMax 4 and "hello" give "hel". Image,
// param and state always come from the row, whatever iSubItem is.
BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || pItem == nullptr || impl->Item(pItem->iItem) == nullptr)
        return FALSE;
    if ((pItem->mask & LVIF_TEXT) && pItem->pszText != nullptr && pItem->cchTextMax > 0)
    {
        CString text = impl->TextOf(pItem->iItem, pItem->iSubItem);
        int length = std::min(text.GetLength(), pItem->cchTextMax - 1);
        std::memcpy(pItem->pszText, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
        pItem->pszText[length] = '\0';
    }
    if (pItem->mask & LVIF_IMAGE)
        pItem->iImage = impl->Item(pItem->iItem)->data(0, kImageRole).toInt();
    if (pItem->mask & LVIF_PARAM)
        pItem->lParam = impl->DataOf(pItem->iItem);
    if (pItem->mask & LVIF_STATE)
        pItem->state = impl->StateOf(pItem->iItem) & pItem->stateMask;
    return TRUE;
}

// Text may go to any subitem, but image and param only to subitem 0. A state change comes last,
// and its result is the return value.
BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    WindowRecord* record = nullptr;
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd, &record);
    if (impl == nullptr || pItem == nullptr || impl->Item(pItem->iItem) == nullptr)
        return FALSE;
    if (pItem->mask & LVIF_TEXT)
        impl->SetText(*record, pItem->iItem, pItem->iSubItem, pItem->pszText);
    if ((pItem->mask & LVIF_IMAGE) && pItem->iSubItem == 0)
        impl->SetImage(pItem->iItem, pItem->iImage);
    if ((pItem->mask & LVIF_PARAM) && pItem->iSubItem == 0)
        impl->Item(pItem->iItem)->setData(0, kDataRole, static_cast<qlonglong>(pItem->lParam));
    if (pItem->mask & LVIF_STATE)
        return impl->ChangeState(*record, pItem->iItem, pItem->state, pItem->stateMask);
    return TRUE;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    // Field order follows LVITEM: mask, iItem, iSubItem, state, stateMask, pszText, cchTextMax,
    // iImage, lParam, iIndent.
    LVITEM item{nMask, nItem,  nSubItem, nState, nStateMask, const_cast<LPTSTR>(lpszItem),
                0,     nImage, lParam,   0};
    return SetItem(&item);
}

// Finds the next row that has every requested state flag. With no flags the very next row matches.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr)
        return -1;
    UINT wanted = static_cast<UINT>(nFlags) & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    // LVNI_ABOVE searches backward; any other direction searches forward.
    int step = (nFlags & LVNI_ABOVE) ? -1 : 1;
    // A negative start begins at the first row, or the last one going backward; otherwise the
    // search starts just past nItem.
    int row = nItem < 0 ? (step > 0 ? 0 : impl->Count() - 1) : nItem + step;
    for (; row >= 0 && row < impl->Count(); row += step)
    {
        UINT state = impl->StateOf(row);
        UINT have = ((state & LVIS_FOCUSED) ? LVNI_FOCUSED : 0) |
                    ((state & LVIS_SELECTED) ? LVNI_SELECTED : 0) | ((state & LVIS_CUT) ? LVNI_CUT : 0) |
                    ((state & LVIS_DROPHILITED) ? LVNI_DROPHILITED : 0);
        if ((have & wanted) == wanted)
            return row;
    }
    return -1;
}

// POSITION holds row + 1, so "no selection" becomes a null position.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int row = GetNextItem(-1, LVNI_SELECTED);
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(row + 1));
}

// Returns the row held in pos and moves pos to the next selected row. Example: pos 3 gives row 2.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    int row = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    int next = GetNextItem(row, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
    return row;
}

// LVIR_LABEL and LVIR_ICON cover column 0 only; every other code gives the whole row across all
// columns.
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || lpRect == nullptr || impl->Item(nItem) == nullptr)
        return FALSE;
    // Coordinates are those of the viewport.
    QRect rect = impl->tree->visualItemRect(impl->Item(nItem));
    if (nCode == LVIR_LABEL || nCode == LVIR_ICON)
    {
        // The state image comes before the icon, so both rectangles start after its width.
        rect.setWidth(impl->tree->columnWidth(0));
        // A row's state image comes first, then its icon, then its label.
        int stateWidth = 0;
        int stateHeight = 0;
        if (CImageList* pStateList = impl->imageLists[LVSIL_STATE];
            pStateList != nullptr && pStateList->GetIconSize(stateWidth, stateHeight))
            rect.setLeft(rect.left() + stateWidth);
        int icon = impl->tree->iconSize().width();
        // The icon rectangle is one icon wide; the label starts after the icon only when the row
        // has one.
        if (nCode == LVIR_ICON)
            rect.setWidth(icon);
        else if (!impl->Item(nItem)->icon(0).isNull())
            rect.setLeft(rect.left() + icon);
    }
    else
    {
        int width = 0;
        for (int column = 0; column < impl->tree->columnCount(); ++column)
            width += impl->tree->columnWidth(column);
        rect.setWidth(width);
    }
    *lpRect = FromQRect(rect);
    return TRUE;
}

int CListCtrl::GetStringWidth(LPCTSTR lpsz) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    return impl != nullptr ? QFontMetrics(impl->tree->font()).horizontalAdvance(ToQt(lpsz)) : 0;
}

// Returns the editor's wrapper only while the adopted EDIT window still exists.
CEdit* CListCtrl::GetEditControl() const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || !IsWindow(impl->editorHandle))
        return nullptr;
    return dynamic_cast<CEdit*>(CWnd::FromHandle(impl->editorHandle));
}

// Requires LVS_EDITLABELS, moves the focus to the list, then asks the tree to edit column 0.
CEdit* CListCtrl::EditLabel(int nItem)
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || impl->Item(nItem) == nullptr || !(GetStyle() & LVS_EDITLABELS))
        return nullptr;
    SetFocus();
    impl->tree->editItem(impl->Item(nItem), 0);
    return GetEditControl();
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || pColumn == nullptr || nCol < 0 || nCol >= impl->tree->columnCount())
        return FALSE;
    // Reads the format from columnFormats, indexed like the tree's columns.
    if (pColumn->mask & LVCF_FMT)
        pColumn->fmt = impl->columnFormats[static_cast<size_t>(nCol)];
    if (pColumn->mask & LVCF_WIDTH)
        pColumn->cx = impl->tree->columnWidth(nCol);
    if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText != nullptr && pColumn->cchTextMax > 0)
    {
        CString text = FromQt(impl->tree->headerItem()->text(nCol));
        int length = std::min(text.GetLength(), pColumn->cchTextMax - 1);
        std::memcpy(pColumn->pszText, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
        pColumn->pszText[length] = '\0';
    }
    if (pColumn->mask & LVCF_SUBITEM)
        pColumn->iSubItem = nCol;
    return TRUE;
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || pColumn == nullptr || nCol < 0 || nCol >= impl->tree->columnCount())
        return FALSE;
    // A new format is applied to the cells of that column in every row.
    if (pColumn->mask & LVCF_FMT)
    {
        impl->columnFormats[static_cast<size_t>(nCol)] = pColumn->fmt;
        for (int row = 0; row < impl->Count(); ++row)
            impl->ApplyColumnAlignment(row, nCol);
    }
    if (pColumn->mask & LVCF_WIDTH)
        impl->tree->setColumnWidth(nCol, pColumn->cx);
    if (pColumn->mask & LVCF_TEXT)
        impl->tree->headerItem()->setText(nCol, ToQt(pColumn->pszText));
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    return impl != nullptr && nCol >= 0 && nCol < impl->tree->columnCount() ? impl->tree->columnWidth(nCol)
                                                                            : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || nCol < 0 || nCol >= impl->tree->columnCount())
        return FALSE;
    // LVSCW_AUTOSIZE fits the contents; LVSCW_AUTOSIZE_USEHEADER also leaves room for the header
    // text. Any other negative width becomes 0.
    if (cx == LVSCW_AUTOSIZE)
        impl->tree->resizeColumnToContents(nCol);
    else if (cx == LVSCW_AUTOSIZE_USEHEADER)
    {
        impl->tree->resizeColumnToContents(nCol);
        int header = impl->tree->header()->sectionSizeHint(nCol);
        impl->tree->setColumnWidth(nCol, std::max(impl->tree->columnWidth(nCol), header));
    }
    else
        impl->tree->setColumnWidth(nCol, std::max(0, cx));
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    // The top row is the one under the viewport point (1,1), and 0 when there is none.
    QModelIndex top = impl->tree->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CListCtrl::GetCountPerPage() const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    // Uses row 0's height, or the font height + 4 in an empty list. Example: a 200-pixel viewport
    // with 20-pixel rows gives 10.
    int rowHeight = impl->Count() > 0 ? impl->tree->visualItemRect(impl->Item(0)).height()
                                      : QFontMetrics(impl->tree->font()).height() + 4;
    return rowHeight > 0 ? impl->tree->viewport()->height() / rowHeight : 0;
}

BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem)
{
    if (pItem == nullptr)
        return FALSE;
    return SetItemState(nItem, pItem->state, pItem->stateMask);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    WindowRecord* record = nullptr;
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return FALSE;
    // -1 applies the change to every row, finding the record again before each one.
    if (nItem == -1)
    {
        BOOL all = TRUE;
        for (int row = 0; row < impl->Count(); ++row)
        {
            record = FindRecord(m_hWnd);
            if (record == nullptr)
                return FALSE;
            // ChangeState comes first in the && so that every row is tried even after a failure;
            // the result is FALSE if any row failed.
            all = impl->ChangeState(*record, row, nState, nMask) && all;
        }
        return all;
    }
    return impl->ChangeState(*record, nItem, nState, nMask);
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    return impl != nullptr ? impl->StateOf(nItem) & nMask : 0;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    return impl != nullptr ? impl->TextOf(nItem, nSubItem) : CString();
}

// Copies at most nLen - 1 characters plus a terminator and returns the number copied.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    if (lpszText == nullptr || nLen <= 0)
        return 0;
    CString text = GetItemText(nItem, nSubItem);
    int length = std::min(text.GetLength(), nLen - 1);
    std::memcpy(lpszText, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
    lpszText[length] = '\0';
    return length;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    WindowRecord* record = nullptr;
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd, &record);
    if (impl == nullptr || impl->Item(nItem) == nullptr || nSubItem < 0)
        return FALSE;
    impl->SetText(*record, nItem, nSubItem, lpszText);
    return TRUE;
}

// The item count is not preallocated; the call has no effect.
void CListCtrl::SetItemCount(int) {}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || impl->Item(nItem) == nullptr)
        return FALSE;
    impl->Item(nItem)->setData(0, kDataRole, static_cast<qlonglong>(dwData));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    return impl != nullptr ? static_cast<DWORD_PTR>(impl->DataOf(nItem)) : 0;
}

UINT CListCtrl::GetSelectedCount() const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    return impl != nullptr ? static_cast<UINT>(impl->SelectedRows().size()) : 0;
}

BOOL CListCtrl::GetCheck(int nItem) const
{
    // State-image index 2 means checked.
    return (GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    // Index 2 checks and index 1 unchecks; the box shows only with LVS_EX_CHECKBOXES.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::InsertItem(const LVITEM* pItem)
{
    WindowRecord* record = nullptr;
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd, &record);
    // A negative position is refused, although InsertRow would clamp it.
    if (impl == nullptr || pItem == nullptr || pItem->iItem < 0)
        return -1;
    // LVN_INSERTITEM reports the row where the item actually went, which in sorted lists may
    // differ from iItem.
    int row = impl->InsertRow(*record, *pItem);
    NMLISTVIEW notify{};
    notify.iItem = row;
    notify.lParam = impl->DataOf(row);
    NotifyParent(*record, notify.hdr, LVN_INSERTITEM);
    return row;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    LVITEM item{nMask, nItem, 0, nState, nStateMask, const_cast<LPTSTR>(lpszItem), 0, nImage, lParam, 0};
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    WindowRecord* record = nullptr;
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd, &record);
    if (impl == nullptr || impl->Item(nItem) == nullptr)
        return FALSE;
    // LVN_DELETEITEM is sent while the row still exists, so the parent can read its data.
    NMLISTVIEW notify{};
    notify.iItem = nItem;
    notify.lParam = impl->DataOf(nItem);
    NotifyParent(*record, notify.hdr, LVN_DELETEITEM);
    // The parent may have destroyed the window or removed rows, so both are checked again.
    if ((record = FindRecord(m_hWnd)) == nullptr || impl->Item(nItem) == nullptr)
        return FALSE;
    QuietScope quiet(record);
    // Taking the current row out moves the current row, and with it the
    // selection, to a neighbour; the other rows keep the selection they had.
    std::vector<QTreeWidgetItem*> selectedItems;
    // Other selected rows are remembered as item pointers, because row numbers shift when one is
    // taken out.
    for (int row : impl->SelectedRows())
        if (row != nItem)
            selectedItems.push_back(impl->Item(row));
    delete impl->tree->takeTopLevelItem(nItem);
    // The selection is rebuilt quietly, so no item-change notifications follow the deletion.
    impl->tree->selectionModel()->clearSelection();
    for (QTreeWidgetItem* item : selectedItems)
    {
        QModelIndex index = impl->tree->indexFromItem(item);
        impl->selection->ApplySelect(QItemSelection(index, index),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    WindowRecord* record = nullptr;
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return FALSE;
    NMLISTVIEW notify{};
    notify.iItem = -1;
    // A nonzero reply to LVN_DELETEALLITEMS suppresses the per-row LVN_DELETEITEM notifications.
    bool quietly = NotifyParent(*record, notify.hdr, LVN_DELETEALLITEMS) != 0;
    for (int row = 0; !quietly && row < impl->Count(); ++row)
    {
        NMLISTVIEW item{};
        item.iItem = row;
        item.lParam = impl->DataOf(row);
        if ((record = FindRecord(m_hWnd)) == nullptr)
            return FALSE;
        NotifyParent(*record, item.hdr, LVN_DELETEITEM);
    }
    if ((record = FindRecord(m_hWnd)) == nullptr)
        return FALSE;
    QuietScope quiet(record);
    impl->tree->clear();
    return TRUE;
}

// Searches from the row after nStart. Example: 5 rows and nStart 2 check rows 3,4, or 3,4,0,1,2
// with LVFI_WRAP. With LVFI_PARAM only the data is compared; otherwise column 0 text, exactly or
// as a prefix, ignoring case.
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || pFindInfo == nullptr)
        return -1;
    int count = impl->Count();
    int first = nStart + 1;
    int steps = (pFindInfo->flags & LVFI_WRAP) ? count : count - first;
    for (int step = 0; step < steps; ++step)
    {
        // max(1, count) keeps the modulo from dividing by zero.
        int row = (first + step) % std::max(1, count);
        if (pFindInfo->flags & LVFI_PARAM)
        {
            if (impl->DataOf(row) == pFindInfo->lParam)
                return row;
            continue;
        }
        if (pFindInfo->psz == nullptr)
            continue;
        CString text = impl->TextOf(row, 0);
        if (pFindInfo->flags & LVFI_PARTIAL)
        {
            // A partial match compares the first strlen(psz) characters of the row text.
            int length = static_cast<int>(std::strlen(pFindInfo->psz));
            if (AfxCompareNoCase(text.Left(length), pFindInfo->psz) == 0)
                return row;
        }
        else if (AfxCompareNoCase(text, pFindInfo->psz) == 0)
            return row;
    }
    return -1;
}

// Orders the rows by the caller's comparison of their item data and keeps the selection and
// current row with their items. The sort is stable, so rows that compare equal keep their order.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    WindowRecord* record = nullptr;
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd, &record);
    if (impl == nullptr || pfnCompare == nullptr)
        return FALSE;
    QuietScope quiet(record);
    QTreeWidgetItem* current = impl->tree->currentItem();
    std::vector<QTreeWidgetItem*> items;
    std::vector<bool> selected;
    // The selection is read before any row is taken out: taking the current
    // row moves the current row, and with it the selection, to the next one.
    for (int row = 0; row < impl->tree->topLevelItemCount(); ++row)
    {
        QTreeWidgetItem* item = impl->tree->topLevelItem(row);
        items.push_back(item);
        selected.push_back(impl->tree->selectionModel()->isSelected(impl->tree->indexFromItem(item)));
    }
    // Items are only taken out of the tree, not deleted; the items vector keeps them until they
    // are added back.
    while (impl->tree->topLevelItemCount() > 0)
        impl->tree->takeTopLevelItem(0);
    impl->tree->selectionModel()->clearSelection();
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b)
                     {
                         return pfnCompare(static_cast<LPARAM>(items[a]->data(0, kDataRole).toLongLong()),
                                           static_cast<LPARAM>(items[b]->data(0, kDataRole).toLongLong()),
                                           static_cast<LPARAM>(dwData)) < 0;
                     });
    for (size_t index : order)
        impl->tree->addTopLevelItem(items[index]);
    // Selection is restored only after every item is back, since indices are valid only once items
    // are in the tree.
    for (size_t index : order)
    {
        QModelIndex modelIndex = impl->tree->indexFromItem(items[index]);
        if (selected[index])
            impl->selection->ApplySelect(QItemSelection(modelIndex, modelIndex),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (current != nullptr)
        impl->selection->ApplyCurrent(impl->tree->indexFromItem(current), QItemSelectionModel::NoUpdate);
    return TRUE;
}

// Missed points are classed as above, below or nowhere, and iSubItem is then left untouched. On a
// row, the icon is hit only in column 0, only when the row has an icon, and only left of the
// icon's end.
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || pHitTestInfo == nullptr)
        return -1;
    QPoint point(pHitTestInfo->pt.x, pHitTestInfo->pt.y);
    QModelIndex index = impl->tree->indexAt(point);
    if (!index.isValid())
    {
        QRect area = impl->tree->viewport()->rect();
        pHitTestInfo->flags = point.y() < 0                ? LVHT_ABOVE
                              : point.y() >= area.height() ? LVHT_BELOW
                                                           : LVHT_NOWHERE;
        pHitTestInfo->iItem = -1;
        return -1;
    }
    bool onIcon = !impl->Item(index.row())->icon(0).isNull() && index.column() == 0 &&
                  point.x() < impl->tree->visualRect(index).left() + impl->tree->iconSize().width();
    pHitTestInfo->flags = onIcon ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    pHitTestInfo->iItem = index.row();
    pHitTestInfo->iSubItem = index.column();
    return index.row();
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    int row = HitTest(&info);
    if (pFlags != nullptr)
        *pFlags = info.flags;
    return row;
}

// The partial-visibility flag is ignored; the row is always scrolled fully into view.
BOOL CListCtrl::EnsureVisible(int nItem, BOOL)
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || impl->Item(nItem) == nullptr)
        return FALSE;
    impl->tree->scrollToItem(impl->Item(nItem));
    return TRUE;
}

// The sizes are added to the scroll-bar values, which QScrollBar keeps within its range.
BOOL CListCtrl::Scroll(CSize size)
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr)
        return FALSE;
    impl->tree->horizontalScrollBar()->setValue(impl->tree->horizontalScrollBar()->value() + size.cx);
    impl->tree->verticalScrollBar()->setValue(impl->tree->verticalScrollBar()->value() + size.cy);
    return TRUE;
}

// The whole control is invalidated, whatever range was asked for.
BOOL CListCtrl::RedrawItems(int, int)
{
    Invalidate();
    return TRUE;
}

BOOL CListCtrl::Update(int)
{
    Invalidate();
    return TRUE;
}

// Nothing is arranged here; the call always reports success.
BOOL CListCtrl::Arrange(UINT)
{
    return TRUE;
}

// Inserts a column by moving header texts, widths and cell texts one place right. Example: with 3
// columns, inserting at 1 copies column 2 to 3 and 1 to 2, then empties column 1.
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    WindowRecord* record = nullptr;
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd, &record);
    if (impl == nullptr || pColumn == nullptr || nCol < 0)
        return -1;
    QuietScope quiet(record);
    QTreeWidget* tree = impl->tree;
    int count = static_cast<int>(impl->columnFormats.size());
    // A position past the end becomes an append.
    nCol = std::min(nCol, count);
    // The texts of the later columns move one place right.
    tree->setColumnCount(count + 1);
    QTreeWidgetItem* header = tree->headerItem();
    for (int column = count; column > nCol; --column)
    {
        header->setText(column, header->text(column - 1));
        tree->setColumnWidth(column, tree->columnWidth(column - 1));
        for (int row = 0; row < impl->Count(); ++row)
        {
            QTreeWidgetItem* item = impl->Item(row);
            item->setText(column, item->text(column - 1));
            item->setData(column, kTextRole, item->data(column - 1, kTextRole));
        }
    }
    // The new column's cells are emptied only when it went before existing columns; an appended
    // column starts empty.
    for (int row = 0; row < impl->Count(); ++row)
        if (nCol < count)
        {
            impl->Item(row)->setText(nCol, QString());
            impl->Item(row)->setData(nCol, kTextRole, QByteArray());
        }
    impl->columnFormats.insert(impl->columnFormats.begin() + nCol,
                               (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT);
    header->setText(nCol, (pColumn->mask & LVCF_TEXT) ? ToQt(pColumn->pszText) : QString());
    int format = impl->columnFormats[static_cast<size_t>(nCol)] & LVCFMT_JUSTIFYMASK;
    header->setTextAlignment(nCol, (format == LVCFMT_RIGHT    ? Qt::AlignRight
                                    : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                              : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
    // Without a usable width a column gets 100.
    tree->setColumnWidth(nCol, (pColumn->mask & LVCF_WIDTH) && pColumn->cx >= 0 ? pColumn->cx : 100);
    return nCol;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.fmt = nFormat;
    column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
    // -1 for the width or the subitem means "not given", and that field is left out of the mask.
    if (nWidth != -1)
    {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1)
    {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

// Moves every later column one place left, then drops the last one.
BOOL CListCtrl::DeleteColumn(int nCol)
{
    WindowRecord* record = nullptr;
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd, &record);
    int count = impl != nullptr ? static_cast<int>(impl->columnFormats.size()) : 0;
    if (impl == nullptr || nCol < 0 || nCol >= count)
        return FALSE;
    QuietScope quiet(record);
    QTreeWidget* tree = impl->tree;
    QTreeWidgetItem* header = tree->headerItem();
    for (int column = nCol; column + 1 < count; ++column)
    {
        header->setText(column, header->text(column + 1));
        tree->setColumnWidth(column, tree->columnWidth(column + 1));
        for (int row = 0; row < impl->Count(); ++row)
        {
            QTreeWidgetItem* item = impl->Item(row);
            item->setText(column, item->text(column + 1));
            item->setData(column, kTextRole, item->data(column + 1, kTextRole));
        }
    }
    impl->columnFormats.erase(impl->columnFormats.begin() + nCol);
    tree->setColumnCount(count - 1);
    return TRUE;
}

// Grabs the pixels of the row's column 0 from the viewport; lpPoint gets that area's top-left
// corner in viewport coordinates.
CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint)
{
    ListViewImpl* impl = ImplOf<ListViewImpl>(m_hWnd);
    if (impl == nullptr || impl->Item(nItem) == nullptr)
        return nullptr;
    QRect rect = impl->tree->visualItemRect(impl->Item(nItem));
    rect.setWidth(impl->tree->columnWidth(0));
    QPixmap pixmap = impl->tree->viewport()->grab(rect);
    if (lpPoint != nullptr)
        *lpPoint = POINT{rect.left(), rect.top()};
    return NewDragImageList(pixmap);
}
