/*
 * Implements the tree-view control on top of a QTreeWidget. TreeViewImpl builds the widget and
 * turns Qt signals, selection-model hooks, label-editor hooks and mouse-watcher callbacks into
 * notifications sent to the parent. An HTREEITEM is a raw QTreeWidgetItem pointer, and each
 * CTreeCtrl method first validates it against the impl's set of live items. Text, item data, the
 * stored state bits and the image indices are kept in item roles. Changes the code makes itself
 * run inside QuietScope, so the hooks ignore them. After every NotifyParent call the code looks
 * the window up again by handle and re-checks its items, because the parent's handler may destroy
 * either.
 */
#include "platform/ui/treectrl.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/itemviews.h"

#include <QApplication>
#include <QHeaderView>

#include <cstring>
#include <set>

namespace ui_detail
{
namespace
{
// Holds the item text as bytes; GetItemText returns it, and TVI_SORT and SortChildren compare it.
constexpr int kTextRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole + 2;
// Holds only the stored state bits. TVIS_SELECTED, TVIS_EXPANDED and TVIS_DROPHILITED are left out
// because StateOf reads them live from the widget.
constexpr int kStateRole = Qt::UserRole + 3;
constexpr int kImageRole = Qt::UserRole + 4;
constexpr int kSelectedImageRole = Qt::UserRole + 5;
} // namespace

class TreeViewImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    void Connect(WindowRecord& record) override;
    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CTreeCtrl>(); }
    UINT DialogCode(const WindowRecord&) const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

    QTreeWidgetItem* ItemOf(HTREEITEM hItem) const
    {
        auto* item = reinterpret_cast<QTreeWidgetItem*>(hItem);
        // A handle is valid only while its item is in items. A deleted or foreign pointer gives
        // nullptr and is never dereferenced.
        return items.count(item) ? item : nullptr;
    }
    static HTREEITEM HandleOf(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }
    QTreeWidgetItem* ParentOf(HTREEITEM hParent) const
    {
        // A null handle or TVI_ROOT means the top level, that is, the invisible root. Any other
        // handle must name a live item.
        return hParent == nullptr || hParent == TVI_ROOT ? tree->invisibleRootItem() : ItemOf(hParent);
    }
    UINT StateOf(QTreeWidgetItem* item) const;
    void ApplyState(QTreeWidgetItem* item, UINT state, UINT mask);
    void ShowImage(QTreeWidgetItem* item);
    TVITEM Describe(QTreeWidgetItem* item) const;
    // Asks the parent (TVN_SELCHANGING) and selects: false when refused.
    bool ChangeSelection(WindowRecord& record, QTreeWidgetItem* item, UINT action);
    void Forget(QTreeWidgetItem* item);
    void NotifyDeletion(WindowRecord& record, QTreeWidgetItem* item);

    QTreeWidget* tree = nullptr;
    VetoSelectionModel* selection = nullptr;
    LabelEditDelegate* delegate = nullptr;
    // Every live item at any depth. Forget removes items from this set before they are deleted.
    std::set<QTreeWidgetItem*> items;
    // Indexed by TVSIL_ type; only the TVSIL_NORMAL list supplies the icons that ShowImage draws.
    CImageList* imageLists[3] = {nullptr, nullptr, nullptr};
    QTreeWidgetItem* dropTarget = nullptr;
    HWND hWnd = nullptr;
    // The handle of the label editor wrapped as an EDIT window. GetEditControl uses it only while
    // it is still a window.
    HWND editorHandle = nullptr;
};

QWidget* TreeViewImpl::CreateWidget(WindowRecord& record, QWidget* parent)
{
    tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setUniformRowHeights(true);
    tree->setRootIsDecorated((record.style & TVS_LINESATROOT) != 0);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setExpandsOnDoubleClick(true);
    // Labels are editable only with TVS_EDITLABELS, by clicking a selected item or pressing the
    // edit key.
    tree->setEditTriggers((record.style & TVS_EDITLABELS)
                              ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    SetFocusPolicy(tree, record.style);
    // The frame is dropped unless the style asks for WS_BORDER or WS_EX_CLIENTEDGE.
    if (!(record.style & WS_BORDER) && !(record.exStyle & WS_EX_CLIENTEDGE))
        tree->setFrameShape(QFrame::NoFrame);
    tree->header()->setStretchLastSection(true);
    // This selection model routes every current and selection change through the onSetCurrent and
    // onSelect hooks set in Connect.
    selection = new VetoSelectionModel(tree->model(), tree);
    UseSelectionModel(tree, selection);
    delegate = new LabelEditDelegate(tree);
    tree->setItemDelegate(delegate);
    return tree;
}

void TreeViewImpl::Connect(WindowRecord& record)
{
    hWnd = record.hWnd;
    // Each callback captures the handle, not the record, and looks the record up on every call,
    // since the window may be gone by then.
    HWND handle = record.hWnd;
    MapInnerWidget(record, tree->viewport());
    // A user-driven change of the current item goes to ChangeSelection, which asks the parent and
    // applies the change itself under QuietScope; the hook then returns true. It returns false
    // when the window is gone or quiet.
    selection->onSetCurrent = [this, handle](const QModelIndex& index, QItemSelectionModel::SelectionFlags)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr || current->quiet > 0)
            return false;
        QTreeWidgetItem* item = tree->itemFromIndex(index);
        // A change made while any mouse button is held counts as TVC_BYMOUSE; any other counts as
        // TVC_BYKEYBOARD.
        UINT action = QGuiApplication::mouseButtons() != Qt::NoButton ? TVC_BYMOUSE : TVC_BYKEYBOARD;
        ChangeSelection(*current, item, action);
        return true;
    };
    // Returns true when the requested selection holds any item other than the current one.
    // Selection here only ever follows the current item.
    selection->onSelect = [this, handle](const QItemSelection& chosen, QItemSelectionModel::SelectionFlags)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr || current->quiet > 0)
            return false;
        // Only the current item is ever selected; anything else was refused.
        for (const QModelIndex& index : chosen.indexes())
            if (tree->itemFromIndex(index) != tree->currentItem())
                return true;
        return false;
    };
    // Qt has already expanded or collapsed the item when this runs. A nonzero answer to
    // TVN_ITEMEXPANDING reverses that change under QuietScope, so no second notification follows,
    // and TVN_ITEMEXPANDED is not sent.
    auto expansion = [handle](QTreeWidgetItem* item, bool expanded)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr || current->quiet > 0 || current->destroying)
            return;
        auto* impl = current->Impl<TreeViewImpl>();
        NMTREEVIEW notify{};
        notify.action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
        notify.itemNew = impl->Describe(item);
        if (NotifyParent(*current, notify.hdr, TVN_ITEMEXPANDING) != 0)
        {
            // Before undoing, the code re-checks that the window and the item survived the
            // parent's handler.
            if ((current = FindRecord(handle)) != nullptr && impl->ItemOf(HandleOf(item)) != nullptr)
            {
                QuietScope quiet(current);
                item->setExpanded(!expanded); // refused
            }
            return;
        }
        if ((current = FindRecord(handle)) == nullptr || impl->ItemOf(HandleOf(item)) == nullptr)
            return;
        // TVN_ITEMEXPANDED gets a freshly built description, since the first handler may have
        // changed the item.
        notify = NMTREEVIEW{};
        notify.action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
        notify.itemNew = impl->Describe(item);
        NotifyParent(*current, notify.hdr, TVN_ITEMEXPANDED);
    };
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                     [expansion](QTreeWidgetItem* item) { expansion(item, true); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                     [expansion](QTreeWidgetItem* item) { expansion(item, false); });
    delegate->onBegin = [handle](const QModelIndex& index)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr)
            return false;
        auto* impl = current->Impl<TreeViewImpl>();
        NMTVDISPINFO notify{};
        notify.item = impl->Describe(impl->tree->itemFromIndex(index));
        // A nonzero answer to TVN_BEGINLABELEDIT cancels the edit.
        return NotifyParent(*current, notify.hdr, TVN_BEGINLABELEDIT) == 0;
    };
    delegate->onEnd = [handle](const QModelIndex& index, const CString* text)
    {
        WindowRecord* current = FindRecord(handle);
        if (current == nullptr)
            return false;
        auto* impl = current->Impl<TreeViewImpl>();
        QTreeWidgetItem* item = impl->tree->itemFromIndex(index);
        NMTVDISPINFO notify{};
        notify.item = impl->Describe(item);
        // A null text means the edit was cancelled. The parent gets a writable copy of the text,
        // so the caller's string is not touched.
        CString copy = text != nullptr ? *text : CString();
        notify.item.pszText = text != nullptr ? copy.GetBuffer(copy.GetLength()) : nullptr;
        bool accepted = NotifyParent(*current, notify.hdr, TVN_ENDLABELEDIT) != 0;
        if (text != nullptr)
            copy.ReleaseBuffer();
        // Only an accepted edit with text updates kTextRole, and only if the window and item
        // survived the notification. The result is true only in that case.
        if (accepted && text != nullptr && FindRecord(handle) != nullptr &&
            impl->ItemOf(HandleOf(item)) != nullptr)
            item->setData(0, kTextRole, QByteArray(static_cast<LPCTSTR>(*text)));
        return accepted && text != nullptr;
    };
    delegate->onEditorCreated = [handle](QLineEdit* editor)
    {
        if (WindowRecord* current = FindRecord(handle))
            current->Impl<TreeViewImpl>()->editorHandle = AdoptWidget("EDIT", editor, handle, 1);
    };
    auto* watcher = new ItemMouseWatcher(tree, handle);
    watcher->onBeginDrag = [handle](const QModelIndex& index, QPoint point, bool right)
    {
        WindowRecord* current = FindRecord(handle);
        // TVS_DISABLEDRAGDROP suppresses both drag notifications. A drag with the right button
        // sends TVN_BEGINRDRAG instead.
        if (current == nullptr || (current->style & TVS_DISABLEDRAGDROP))
            return;
        auto* impl = current->Impl<TreeViewImpl>();
        NMTREEVIEW notify{};
        notify.action = TVC_BYMOUSE;
        notify.itemNew = impl->Describe(impl->tree->itemFromIndex(index));
        notify.ptDrag = POINT{point.x(), point.y()};
        NotifyParent(*current, notify.hdr, right ? TVN_BEGINRDRAG : TVN_BEGINDRAG);
    };
}

UINT TreeViewImpl::StateOf(QTreeWidgetItem* item) const
{
    if (item == nullptr)
        return 0;
    // Stored bits are read with the live bits cleared, then rebuilt. An item counts as selected
    // only if it is both current and selected in the model.
    UINT state = item->data(0, kStateRole).toUInt() & ~(TVIS_SELECTED | TVIS_EXPANDED | TVIS_DROPHILITED);
    if (item == tree->currentItem() && tree->selectionModel()->isSelected(tree->indexFromItem(item)))
        state |= TVIS_SELECTED;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    if (item == dropTarget)
        state |= TVIS_DROPHILITED;
    return state;
}

void TreeViewImpl::ApplyState(QTreeWidgetItem* item, UINT state, UINT mask)
{
    UINT stored = item->data(0, kStateRole).toUInt();
    // Only the bits in mask change. For example, with TVIS_BOLD stored, state 0 and mask TVIS_CUT,
    // bold stays on and cut is cleared.
    stored = (stored & ~mask) | (state & mask);
    item->setData(0, kStateRole, stored & ~(TVIS_SELECTED | TVIS_EXPANDED | TVIS_DROPHILITED));
    QFont font = item->font(0);
    font.setBold((stored & TVIS_BOLD) != 0);
    item->setFont(0, font);
    // A cut item is drawn in the palette's disabled text brush; any other item gets the default
    // brush back.
    item->setForeground(0, (stored & TVIS_CUT) ? tree->palette().brush(QPalette::Disabled, QPalette::Text)
                                               : QBrush());
    // TVIS_EXPANDED is never stored: it is applied straight to the widget.
    if (mask & TVIS_EXPANDED)
        item->setExpanded((state & TVIS_EXPANDED) != 0);
}

void TreeViewImpl::ShowImage(QTreeWidgetItem* item)
{
    // The current item shows its selected image and every other item shows its normal image, so
    // ShowImage must run again when the current item changes.
    bool selected = item == tree->currentItem();
    int image = item->data(0, selected ? kSelectedImageRole : kImageRole).toInt();
    item->setIcon(0, ImageListIcon(imageLists[TVSIL_NORMAL], image));
}

TVITEM TreeViewImpl::Describe(QTreeWidgetItem* item) const
{
    TVITEM described{};
    if (item == nullptr)
        return described;
    // The description carries no text. stateMask 0xFFFF marks every state bit as valid. A null
    // item gives an all-zero TVITEM.
    described.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    described.hItem = HandleOf(item);
    described.state = StateOf(item);
    described.stateMask = 0xFFFF;
    described.iImage = item->data(0, kImageRole).toInt();
    described.iSelectedImage = item->data(0, kSelectedImageRole).toInt();
    described.cChildren = item->childCount();
    described.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
    return described;
}

bool TreeViewImpl::ChangeSelection(WindowRecord& record, QTreeWidgetItem* item, UINT action)
{
    QTreeWidgetItem* old = tree->currentItem();
    // A current item that is not selected does not count as the old selection.
    if (old != nullptr && !tree->selectionModel()->isSelected(tree->indexFromItem(old)))
        old = nullptr;
    // Choosing the item already selected sends no notifications and reports success.
    if (item == old)
        return true;
    HWND handle = record.hWnd;
    NMTREEVIEW notify{};
    notify.action = action;
    notify.itemOld = Describe(old);
    notify.itemNew = Describe(item);
    // A nonzero answer to TVN_SELCHANGING refuses the change, and nothing is altered.
    if (NotifyParent(record, notify.hdr, TVN_SELCHANGING) != 0)
        return false;
    WindowRecord* current = FindRecord(handle);
    if (current == nullptr)
        return false;
    if (item != nullptr && ItemOf(HandleOf(item)) == nullptr)
        return false; // deleted meanwhile
    {
        // The programmatic changes below run quiet, so onSetCurrent and onSelect do not treat them
        // as user actions.
        QuietScope quiet(current);
        if (item != nullptr)
        {
            selection->ApplyCurrent(tree->indexFromItem(item), QItemSelectionModel::ClearAndSelect);
            tree->scrollToItem(item);
        }
        else
        {
            // A null item clears both the selection and the current index, leaving nothing
            // selected.
            selection->ApplySelect(QItemSelection(), QItemSelectionModel::Clear);
            selection->ApplyCurrent(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        // Both items' icons are redrawn so each switches between its normal and selected image;
        // the old item is redrawn only if it still exists.
        if (old != nullptr && ItemOf(HandleOf(old)) != nullptr)
            ShowImage(old);
        if (item != nullptr)
            ShowImage(item);
    }
    notify = NMTREEVIEW{};
    notify.action = action;
    // If the parent deleted the old item during TVN_SELCHANGING, itemOld is sent empty.
    notify.itemOld = Describe(old != nullptr && ItemOf(HandleOf(old)) != nullptr ? old : nullptr);
    notify.itemNew = Describe(item);
    NotifyParent(*current, notify.hdr, TVN_SELCHANGED);
    return true;
}

void TreeViewImpl::Forget(QTreeWidgetItem* item)
{
    // Descendants are dropped first, so every handle in the subtree becomes invalid before the
    // items are deleted.
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    items.erase(item);
    if (dropTarget == item)
        dropTarget = nullptr;
}

void TreeViewImpl::NotifyDeletion(WindowRecord& record, QTreeWidgetItem* item)
{
    // Descendants are notified before their parent, depth first, while all of them still exist.
    for (int i = 0; i < item->childCount(); ++i)
        NotifyDeletion(record, item->child(i));
    NMTREEVIEW notify{};
    notify.itemOld = Describe(item);
    NotifyParent(record, notify.hdr, TVN_DELETEITEM);
}

LRESULT TreeViewImpl::DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
    {
        HWND handle = record.hWnd;
        NMTVKEYDOWN notify{};
        notify.wVKey = static_cast<WORD>(wParam);
        // TVN_KEYDOWN goes out before the default handling, which is skipped if the parent
        // destroyed the window.
        NotifyParent(record, notify.hdr, TVN_KEYDOWN);
        if (FindRecord(handle) == nullptr)
            return 0;
        return ControlImpl::DefaultProc(record, message, wParam, lParam);
    }
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    {
        // The default handling runs first, so the click notification reports the state after the
        // click.
        LRESULT result = ControlImpl::DefaultProc(record, message, wParam, lParam);
        NMHDR header{};
        NotifyParent(record, header, ClickNotification(message));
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
struct RegisterTreeView
{
    RegisterTreeView()
    {
        RegisterControlClass(WC_TREEVIEW, WindowKind::TreeView,
                             [] { return std::make_unique<TreeViewImpl>(); });
    }
} g_registerTreeView;
} // namespace

// For the driver: an item chosen by the user.
void TreeViewUserSelect(WindowRecord& record, HTREEITEM hItem)
{
    // Simulates a user's choice: it sends TVC_BYMOUSE notifications, and an invalid handle does
    // nothing.
    auto* impl = record.Impl<TreeViewImpl>();
    if (impl != nullptr && impl->ItemOf(hItem) != nullptr)
        impl->ChangeSelection(record, impl->ItemOf(hItem), TVC_BYMOUSE);
}
} // namespace ui_detail

using namespace ui_detail;

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TREEVIEW, NULL, dwStyle, rect, pParentWnd, nID);
}

UINT CTreeCtrl::GetCount() const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    // Counts every live item, including children of collapsed items.
    return impl != nullptr ? static_cast<UINT>(impl->items.size()) : 0;
}

UINT CTreeCtrl::GetIndent() const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    return impl != nullptr ? static_cast<UINT>(impl->tree->indentation()) : 0;
}

void CTreeCtrl::SetIndent(UINT nIndent)
{
    if (TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd))
        impl->tree->setIndentation(static_cast<int>(nIndent));
}

CImageList* CTreeCtrl::GetImageList(UINT nImageList) const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    // nImageList is unsigned, so only 0 through TVSIL_STATE can index the array.
    return impl != nullptr && nImageList <= TVSIL_STATE ? impl->imageLists[nImageList] : nullptr;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    if (impl == nullptr || nImageListType < 0 || nImageListType > TVSIL_STATE)
        return nullptr;
    CImageList* previous = impl->imageLists[nImageListType];
    impl->imageLists[nImageListType] = pImageList;
    int cx = 0, cy = 0;
    // Only the normal list sets the tree's icon size. Every item is then redrawn with the new
    // list, and the previous list is returned.
    if (nImageListType == TVSIL_NORMAL && pImageList != nullptr && pImageList->GetIconSize(cx, cy))
        impl->tree->setIconSize(QSize(cx, cy));
    for (QTreeWidgetItem* item : impl->items)
        impl->ShowImage(item);
    return previous;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    if (impl == nullptr)
        return nullptr;
    QTreeWidget* tree = impl->tree;
    QTreeWidgetItem* item = impl->ItemOf(hItem);
    auto handle = [](QTreeWidgetItem* result) { return TreeViewImpl::HandleOf(result); };
    switch (nCode)
    {
    case TVGN_ROOT:
        return tree->topLevelItemCount() > 0 ? handle(tree->topLevelItem(0)) : nullptr;
    case TVGN_CHILD:
    {
        // A null handle or TVI_ROOT asks for the first top-level item; an invalid handle gives
        // nullptr.
        QTreeWidgetItem* parent = hItem == nullptr || hItem == TVI_ROOT ? tree->invisibleRootItem() : item;
        return parent != nullptr && parent->childCount() > 0 ? handle(parent->child(0)) : nullptr;
    }
    case TVGN_NEXT:
    case TVGN_PREVIOUS:
    {
        if (item == nullptr)
            return nullptr;
        QTreeWidgetItem* parent = item->parent() != nullptr ? item->parent() : tree->invisibleRootItem();
        // The sibling is found by index. For example, TVGN_PREVIOUS on a first child computes -1
        // and returns nullptr.
        int index = parent->indexOfChild(item) + (nCode == TVGN_NEXT ? 1 : -1);
        return index >= 0 && index < parent->childCount() ? handle(parent->child(index)) : nullptr;
    }
    case TVGN_PARENT:
        return item != nullptr && item->parent() != nullptr ? handle(item->parent()) : nullptr;
    case TVGN_FIRSTVISIBLE:
        // The first visible item is the one under viewport point (1, 1).
        return handle(tree->itemAt(QPoint(1, 1)));
    case TVGN_NEXTVISIBLE:
        return item != nullptr ? handle(tree->itemBelow(item)) : nullptr;
    case TVGN_PREVIOUSVISIBLE:
        return item != nullptr ? handle(tree->itemAbove(item)) : nullptr;
    case TVGN_LASTVISIBLE:
    {
        QTreeWidgetItem* last =
            tree->topLevelItemCount() > 0 ? tree->topLevelItem(tree->topLevelItemCount() - 1) : nullptr;
        // Descends through the last child only while the item is expanded, so the result is the
        // last row actually shown.
        while (last != nullptr && last->isExpanded() && last->childCount() > 0)
            last = last->child(last->childCount() - 1);
        return handle(last);
    }
    case TVGN_DROPHILITE:
        return handle(impl->dropTarget);
    case TVGN_CARET:
    {
        QTreeWidgetItem* current = tree->currentItem();
        // The caret counts only when the current item is also selected.
        return current != nullptr && tree->selectionModel()->isSelected(tree->indexFromItem(current))
                   ? handle(current)
                   : nullptr;
    }
    default:
        return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_CHILD);
}
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_NEXT);
}
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PREVIOUS);
}
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PARENT);
}
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_NEXTVISIBLE);
}
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE);
}
HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    return GetNextItem(nullptr, TVGN_CARET);
}
HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    return GetNextItem(nullptr, TVGN_DROPHILITE);
}
HTREEITEM CTreeCtrl::GetRootItem() const
{
    return GetNextItem(nullptr, TVGN_ROOT);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    if (item == nullptr)
        return FALSE;
    // An item with no children still counts as having them when SetItem or InsertItem set
    // cChildren, which turns on the indicator.
    return item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

UINT CTreeCtrl::GetVisibleCount() const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    if (impl == nullptr)
        return 0;
    // With an empty tree the row height is estimated from the font. Otherwise it is the first
    // row's height, at least 1. For example, a 200-pixel viewport with 18-pixel rows gives 11.
    int rowHeight = QFontMetrics(impl->tree->font()).height() + 2;
    if (impl->tree->topLevelItemCount() > 0)
        rowHeight = std::max(1, impl->tree->visualItemRect(impl->tree->topLevelItem(0)).height());
    return static_cast<UINT>(impl->tree->viewport()->height() / rowHeight);
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr && pItem != nullptr ? impl->ItemOf(pItem->hItem) : nullptr;
    if (item == nullptr)
        return FALSE;
    if ((pItem->mask & TVIF_TEXT) && pItem->pszText != nullptr && pItem->cchTextMax > 0)
    {
        CString text = GetItemText(pItem->hItem);
        // The text is truncated to cchTextMax - 1 and terminated. For example, cchTextMax 4 and
        // "Hello" give "Hel".
        int length = std::min(text.GetLength(), pItem->cchTextMax - 1);
        std::memcpy(pItem->pszText, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
        pItem->pszText[length] = '\0';
    }
    TVITEM described = impl->Describe(item);
    if (pItem->mask & TVIF_IMAGE)
        pItem->iImage = described.iImage;
    if (pItem->mask & TVIF_SELECTEDIMAGE)
        pItem->iSelectedImage = described.iSelectedImage;
    if (pItem->mask & TVIF_STATE)
        pItem->state = described.state & pItem->stateMask;
    if (pItem->mask & TVIF_PARAM)
        pItem->lParam = described.lParam;
    if (pItem->mask & TVIF_CHILDREN)
        pItem->cChildren = ItemHasChildren(pItem->hItem) ? 1 : 0;
    return TRUE;
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem)
{
    WindowRecord* record = nullptr;
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd, &record);
    QTreeWidgetItem* item = impl != nullptr && pItem != nullptr ? impl->ItemOf(pItem->hItem) : nullptr;
    if (item == nullptr)
        return FALSE;
    // Changes made here send no notifications.
    QuietScope quiet(record);
    if ((pItem->mask & TVIF_TEXT) && pItem->pszText != nullptr)
    {
        item->setText(0, ToQt(pItem->pszText));
        item->setData(0, kTextRole, QByteArray(pItem->pszText));
    }
    if (pItem->mask & TVIF_IMAGE)
        item->setData(0, kImageRole, pItem->iImage);
    if (pItem->mask & TVIF_SELECTEDIMAGE)
        item->setData(0, kSelectedImageRole, pItem->iSelectedImage);
    if (pItem->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        impl->ShowImage(item);
    if (pItem->mask & TVIF_PARAM)
        item->setData(0, kDataRole, static_cast<qlonglong>(pItem->lParam));
    if (pItem->mask & TVIF_STATE)
        impl->ApplyState(item, pItem->state, pItem->stateMask & ~TVIS_SELECTED);
    if (pItem->mask & TVIF_CHILDREN)
        item->setChildIndicatorPolicy(pItem->cChildren != 0
                                          ? QTreeWidgetItem::ShowIndicator
                                          : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return TRUE;
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage,
                        UINT nState, UINT nStateMask, LPARAM lParam)
{
    // Fields in TVITEM order: mask, hItem, state, stateMask, pszText, cchTextMax, iImage,
    // iSelectedImage, cChildren, lParam.
    TVITEM item{nMask, hItem,  nState,         nStateMask, const_cast<LPTSTR>(lpszItem),
                0,     nImage, nSelectedImage, 0,          lParam};
    return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    if (item == nullptr)
        return CString();
    QByteArray bytes = item->data(0, kTextRole).toByteArray();
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEM item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    if (!GetItem(&item))
        return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    return item != nullptr ? impl->StateOf(item) & nStateMask : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    // Selecting goes through SelectItem, with its notifications, and the drop highlight goes
    // through SelectDropTarget. Clearing TVIS_SELECTED through this call leaves the selection as
    // it was.
    if ((nStateMask & TVIS_SELECTED) && (nState & TVIS_SELECTED))
        SelectItem(hItem);
    if (nStateMask & TVIS_DROPHILITED)
        SelectDropTarget((nState & TVIS_DROPHILITED) ? hItem : nullptr);
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED),
                   0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toLongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    if (item == nullptr || lpRect == nullptr)
        return FALSE;
    QRect rect = impl->tree->visualItemRect(item);
    if (rect.isEmpty())
        return FALSE;
    if (bTextOnly)
    {
        // The text-only rectangle starts past the icon plus 4 pixels and spans the text width plus
        // 6. The full rectangle is stretched left to x = 0.
        int icon = item->icon(0).isNull() ? 0 : impl->tree->iconSize().width() + 4;
        int width = QFontMetrics(impl->tree->font()).horizontalAdvance(item->text(0)) + 6;
        rect = QRect(rect.left() + icon, rect.top(), width, rect.height());
    }
    else
        rect.setLeft(0);
    *lpRect = FromQRect(rect);
    return TRUE;
}

CEdit* CTreeCtrl::GetEditControl() const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    if (impl == nullptr || !IsWindow(impl->editorHandle))
        return nullptr;
    return dynamic_cast<CEdit*>(CWnd::FromHandle(impl->editorHandle));
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct)
{
    WindowRecord* record = nullptr;
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd, &record);
    if (impl == nullptr || lpInsertStruct == nullptr)
        return nullptr;
    // An invalid parent handle fails; null or TVI_ROOT inserts at the top level.
    QTreeWidgetItem* parent = impl->ParentOf(lpInsertStruct->hParent);
    if (parent == nullptr)
        return nullptr;
    QuietScope quiet(record);
    const TVITEM& source = lpInsertStruct->item;
    CString text =
        (source.mask & TVIF_TEXT) && source.pszText != nullptr ? CString(source.pszText) : CString();
    // Appending is the default, used for TVI_LAST, for null and for an unusable sibling handle.
    int index = parent->childCount();
    HTREEITEM after = lpInsertStruct->hInsertAfter;
    if (after == TVI_FIRST)
        index = 0;
    else if (after == TVI_SORT)
    {
        index = 0;
        while (index < parent->childCount())
        {
            QByteArray bytes = parent->child(index)->data(0, kTextRole).toByteArray();
            if (AfxCompareNoCase(CString(bytes.constData(), static_cast<int>(bytes.size())), text) > 0)
                break;
            ++index;
        }
    }
    else if (after != TVI_LAST && after != nullptr)
    {
        QTreeWidgetItem* sibling = impl->ItemOf(after);
        // The sibling must share the new item's parent; top-level items report a null parent,
        // hence the comparison with nullptr.
        if (sibling != nullptr &&
            sibling->parent() == (parent == impl->tree->invisibleRootItem() ? nullptr : parent))
            index = parent->indexOfChild(sibling) + 1;
    }
    auto* item = new QTreeWidgetItem;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (GetStyle() & TVS_EDITLABELS)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    item->setText(0, ToQt(text));
    item->setData(0, kTextRole, QByteArray(static_cast<LPCTSTR>(text)));
    item->setData(0, kDataRole, static_cast<qlonglong>((source.mask & TVIF_PARAM) ? source.lParam : 0));
    item->setData(0, kImageRole, (source.mask & TVIF_IMAGE) ? source.iImage : 0);
    // Without TVIF_SELECTEDIMAGE the selected image follows iImage when TVIF_IMAGE is set, and 0
    // otherwise.
    item->setData(0, kSelectedImageRole,
                  (source.mask & TVIF_SELECTEDIMAGE) ? source.iSelectedImage
                                                     : ((source.mask & TVIF_IMAGE) ? source.iImage : 0));
    parent->insertChild(index, item);
    // The item is registered before ApplyState and ShowImage run. Selection and drop highlight
    // from the insert request are ignored.
    impl->items.insert(item);
    if (source.mask & TVIF_STATE)
        impl->ApplyState(item, source.state, source.stateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED));
    if ((source.mask & TVIF_CHILDREN) && source.cChildren != 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    impl->ShowImage(item);
    return TreeViewImpl::HandleOf(item);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCT insert{hParent, hInsertAfter,
                          TVITEM{nMask, nullptr, nState, nStateMask, const_cast<LPTSTR>(lpszItem), 0, nImage,
                                 nSelectedImage, 0, lParam}};
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                      hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    // A null handle or TVI_ROOT deletes every item.
    if (hItem == TVI_ROOT || hItem == nullptr)
        return DeleteAllItems();
    WindowRecord* record = nullptr;
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd, &record);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    if (item == nullptr)
        return FALSE;
    HWND handle = m_hWnd;
    // TVN_DELETEITEM goes out for the whole subtree before anything is removed. The parent may
    // destroy the window or the item, so both are checked again.
    impl->NotifyDeletion(*record, item);
    if ((record = FindRecord(handle)) == nullptr || impl->ItemOf(hItem) == nullptr)
        return FALSE;
    QTreeWidgetItem* selected = impl->tree->currentItem();
    bool selectionGoes = false;
    // The selection is lost if the current item is the deleted item or one of its descendants.
    for (QTreeWidgetItem* walk = selected; walk != nullptr; walk = walk->parent())
        selectionGoes = selectionGoes || walk == item;
    {
        QuietScope quiet(record);
        // Handles are dropped from items before deletion, so they are invalid from then on.
        impl->Forget(item);
        delete item;
    }
    // The selection moves on, as the control does when its item goes.
    if (selectionGoes && (record = FindRecord(handle)) != nullptr)
    {
        // Whichever item Qt made current after the deletion becomes the new selection. The
        // selection is cleared quietly first, so ChangeSelection reports it with an empty itemOld.
        QTreeWidgetItem* next = impl->tree->currentItem();
        {
            QuietScope quiet(record);
            impl->selection->ApplySelect(QItemSelection(), QItemSelectionModel::Clear);
            impl->selection->ApplyCurrent(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        if (next != nullptr && impl->ItemOf(TreeViewImpl::HandleOf(next)) != nullptr)
            impl->ChangeSelection(*record, next, TVC_UNKNOWN);
    }
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    WindowRecord* record = nullptr;
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return FALSE;
    HWND handle = m_hWnd;
    for (int i = 0; i < impl->tree->topLevelItemCount(); ++i)
    {
        // The record is looked up again before each subtree is notified, since the parent's
        // handler may destroy the window.
        if ((record = FindRecord(handle)) == nullptr)
            return FALSE;
        impl->NotifyDeletion(*record, impl->tree->topLevelItem(i));
    }
    if ((record = FindRecord(handle)) == nullptr)
        return FALSE;
    QuietScope quiet(record);
    impl->items.clear();
    impl->dropTarget = nullptr;
    impl->tree->clear();
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    WindowRecord* record = nullptr;
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd, &record);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    if (item == nullptr)
        return FALSE;
    QuietScope quiet(record);
    // Only the low two bits choose the action; the change is quiet, so it sends no expand
    // notifications.
    switch (nCode & 0x3)
    {
    case TVE_EXPAND:
        item->setExpanded(true);
        break;
    case TVE_COLLAPSE:
        item->setExpanded(false);
        break;
    case TVE_TOGGLE:
        item->setExpanded(!item->isExpanded());
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    switch (nCode)
    {
    case TVGN_CARET:
        return SelectItem(hItem);
    case TVGN_DROPHILITE:
        return SelectDropTarget(hItem);
    case TVGN_FIRSTVISIBLE:
        return SelectSetFirstVisible(hItem);
    default:
        return FALSE;
    }
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    WindowRecord* record = nullptr;
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd, &record);
    if (impl == nullptr)
        return FALSE;
    QTreeWidgetItem* item = impl->ItemOf(hItem);
    // A null handle clears the selection; a non-null invalid handle fails without notifying.
    if (hItem != nullptr && item == nullptr)
        return FALSE;
    return impl->ChangeSelection(*record, item, TVC_UNKNOWN);
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    if (impl == nullptr)
        return FALSE;
    QTreeWidgetItem* item = impl->ItemOf(hItem);
    // The old highlight is always removed, so a null or invalid handle just clears the drop
    // target.
    if (impl->dropTarget != nullptr)
        impl->dropTarget->setBackground(0, QBrush());
    impl->dropTarget = item;
    if (item != nullptr)
        item->setBackground(0, impl->tree->palette().brush(QPalette::Highlight));
    return TRUE;
}

BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem)
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    if (item == nullptr)
        return FALSE;
    // Scrolls so the item is the top row; nothing is expanded.
    impl->tree->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return TRUE;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    // Fails without TVS_EDITLABELS. The tree takes focus before the editor opens, and the wrapped
    // editor is returned if one now exists.
    if (item == nullptr || !(GetStyle() & TVS_EDITLABELS))
        return nullptr;
    SetFocus();
    impl->tree->editItem(item, 0);
    return GetEditControl();
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info{};
    info.pt = pt;
    HTREEITEM hItem = HitTest(&info);
    if (pFlags != nullptr)
        *pFlags = info.flags;
    return hItem;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    if (impl == nullptr || pHitTestInfo == nullptr)
        return nullptr;
    QPoint point(pHitTestInfo->pt.x, pHitTestInfo->pt.y);
    QRect area = impl->tree->viewport()->rect();
    pHitTestInfo->hItem = nullptr;
    // Points outside the viewport get only a position flag and no item.
    if (point.y() < 0)
        pHitTestInfo->flags = TVHT_ABOVE;
    else if (point.y() >= area.height())
        pHitTestInfo->flags = TVHT_BELOW;
    else if (point.x() < 0)
        pHitTestInfo->flags = TVHT_TOLEFT;
    else if (point.x() >= area.width())
        pHitTestInfo->flags = TVHT_TORIGHT;
    else
        pHitTestInfo->flags = TVHT_NOWHERE;
    if (pHitTestInfo->flags != TVHT_NOWHERE)
        return nullptr;
    QTreeWidgetItem* item = impl->tree->itemAt(point);
    if (item == nullptr)
        return nullptr;
    QRect rect = impl->tree->visualItemRect(item);
    int iconWidth = item->icon(0).isNull() ? 0 : impl->tree->iconSize().width();
    int textWidth = QFontMetrics(impl->tree->font()).horizontalAdvance(item->text(0)) + 6;
    // Left of the row, the last indentation's width counts as the expand button for an item with
    // children; anything further left is indent.
    if (point.x() < rect.left())
        pHitTestInfo->flags = item->childCount() > 0 && point.x() >= rect.left() - impl->tree->indentation()
                                  ? TVHT_ONITEMBUTTON
                                  : TVHT_ONITEMINDENT;
    else if (point.x() < rect.left() + iconWidth)
        pHitTestInfo->flags = TVHT_ONITEMICON;
    else if (point.x() < rect.left() + iconWidth + textWidth)
        pHitTestInfo->flags = TVHT_ONITEMLABEL;
    else
        pHitTestInfo->flags = TVHT_ONITEMRIGHT;
    pHitTestInfo->hItem = TreeViewImpl::HandleOf(item);
    return pHitTestInfo->hItem;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    if (item == nullptr)
        return nullptr;
    CRect rect;
    if (!GetItemRect(hItem, &rect, TRUE))
        return nullptr;
    QRect area = ToQRect(rect);
    int icon = item->icon(0).isNull() ? 0 : impl->tree->iconSize().width() + 4;
    // The grabbed area is widened left over the icon, so the drag image shows icon and text
    // together.
    area.setLeft(area.left() - icon);
    return NewDragImageList(impl->tree->viewport()->grab(area));
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem)
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* parent = impl != nullptr ? impl->ParentOf(hItem) : nullptr;
    if (parent == nullptr)
        return FALSE;
    WindowRecord* record = FindRecord(m_hWnd);
    QuietScope quiet(record);
    // Only the direct children are sorted, case-insensitively by kTextRole and stably, so equal
    // texts keep their order. Grandchildren move with their parents.
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](QTreeWidgetItem* a, QTreeWidgetItem* b)
                     {
                         QByteArray left = a->data(0, kTextRole).toByteArray();
                         QByteArray right = b->data(0, kTextRole).toByteArray();
                         return AfxCompareNoCase(left.constData(), right.constData()) < 0;
                     });
    parent->addChildren(children);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    QTreeWidgetItem* item = impl != nullptr ? impl->ItemOf(hItem) : nullptr;
    if (item == nullptr)
        return FALSE;
    // Ancestors are expanded quietly, so no expand notifications are sent.
    QuietScope quiet(FindRecord(m_hWnd));
    for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
        parent->setExpanded(true);
    impl->tree->scrollToItem(item);
    return TRUE;
}

BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB pSort)
{
    TreeViewImpl* impl = ImplOf<TreeViewImpl>(m_hWnd);
    if (impl == nullptr || pSort == nullptr || pSort->lpfnCompare == nullptr)
        return FALSE;
    QTreeWidgetItem* parent = impl->ParentOf(pSort->hParent);
    if (parent == nullptr)
        return FALSE;
    QuietScope quiet(FindRecord(m_hWnd));
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [pSort](QTreeWidgetItem* a, QTreeWidgetItem* b)
                     {
                         // The caller's callback compares the items' lParam values and returns a
                         // negative number when a belongs first. The sort is stable.
                         return pSort->lpfnCompare(static_cast<LPARAM>(a->data(0, kDataRole).toLongLong()),
                                                   static_cast<LPARAM>(b->data(0, kDataRole).toLongLong()),
                                                   pSort->lParam) < 0;
                     });
    parent->addChildren(children);
    return TRUE;
}
