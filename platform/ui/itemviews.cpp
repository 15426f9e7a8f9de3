/*
 * Qt-side helpers for the item-view controls. VetoSelectionModel passes each current-index and
 * selection change to callbacks and drops the change when a callback returns true; the Apply
 * methods then carry out a change without consulting them. LabelEditDelegate runs in-place label
 * editing and reports its start and end through callbacks, where a null text means the edit was
 * cancelled. ItemMouseWatcher filters a view's viewport mouse events to report when a press on an
 * item turns into a drag.
 */
#include "platform/ui/itemviews.h"
#include "platform/ui/controlsimpl.h"

#include <QApplication>
#include <QMouseEvent>

namespace ui_detail
{
void VetoSelectionModel::setCurrentIndex(const QModelIndex& index, SelectionFlags command)
{
    // A callback returning true swallows the change; passThrough, set by ApplyCurrent, skips the
    // callback.
    if (!passThrough && onSetCurrent && onSetCurrent(index, command))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

void VetoSelectionModel::select(const QModelIndex& index, SelectionFlags command)
{
    // A single index goes through the selection overload, so onSelect sees both forms.
    select(QItemSelection(index, index), command);
}

void VetoSelectionModel::select(const QItemSelection& selection, SelectionFlags command)
{
    if (!passThrough && onSelect && onSelect(selection, command))
        return;
    QItemSelectionModel::select(selection, command);
}

void VetoSelectionModel::ApplyCurrent(const QModelIndex& index, SelectionFlags command)
{
    // The earlier value is restored, so an Apply call nested inside another keeps the outer state.
    bool previous = passThrough;
    passThrough = true;
    QItemSelectionModel::setCurrentIndex(index, command);
    passThrough = previous;
}

void VetoSelectionModel::ApplySelect(const QItemSelection& selection, SelectionFlags command)
{
    bool previous = passThrough;
    passThrough = true;
    QItemSelectionModel::select(selection, command);
    passThrough = previous;
}

void UseSelectionModel(QTreeWidget* tree, VetoSelectionModel* selection)
{
    // String-based SIGNAL/SLOT is used because the private _q_selectionChanged slot can only be
    // reached by name.
    tree->setSelectionModel(selection);
    // The widget follows its first selection model only; its own slot keeps
    // the items' selected flags (and itemSelectionChanged) right.
    QObject::connect(selection, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), tree,
                     SLOT(_q_selectionChanged(QItemSelection, QItemSelection)));
}

QWidget* LabelEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    // onBegin returning false cancels the edit, since a null editor means no editing.
    if (onBegin && !onBegin(index))
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(true);
    // The flag is reset for each editor so destroyEditor can tell whether setModelData ran.
    m_committed = false;
    if (onEditorCreated)
        onEditorCreated(editor);
    (void)option;
    return editor;
}

void LabelEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
    {
        line->setText(index.data(Qt::DisplayRole).toString());
        line->selectAll();
    }
}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr)
        return;
    m_committed = true;
    CString text = FromQt(line->text());
    // onEnd returning false rejects the new label, and the model keeps the old text.
    if (!onEnd || onEnd(index, &text))
        model->setData(index, line->text(), Qt::DisplayRole);
}

void LabelEditDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // An editor destroyed without a commit reports a cancel to onEnd with a null text.
    if (!m_committed && onEnd)
        onEnd(index, nullptr);
    m_committed = false;
    QStyledItemDelegate::destroyEditor(editor, index);
}

ItemMouseWatcher::ItemMouseWatcher(QAbstractItemView* view, HWND hWnd)
    : QObject(view), m_view(view), m_hWnd(hWnd)
{
    view->viewport()->installEventFilter(this);
}

bool ItemMouseWatcher::eventFilter(QObject*, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Records the press; a drag can start only from a press on a valid item.
        m_pressPoint = mouse->position().toPoint();
        m_pressIndex = m_view->indexAt(m_pressPoint);
        m_button = mouse->button();
        m_dragStarted = false;
        break;
    }
    case QEvent::MouseMove:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_button == Qt::NoButton || m_dragStarted || !m_pressIndex.isValid())
            break;
        // Movement must reach the platform drag distance in Manhattan length: with a distance of
        // 10, a move of (6,5) gives 11 and starts the drag.
        if ((mouse->position().toPoint() - m_pressPoint).manhattanLength() <
            QApplication::startDragDistance())
            break;
        m_dragStarted = true;
        if (onBeginDrag)
            onBeginDrag(m_pressIndex, m_pressPoint, m_button == Qt::RightButton);
        // The move that starts the drag is consumed and never reaches the view; m_dragStarted
        // limits it to one onBeginDrag per press.
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Releasing the button ends tracking until the next press.
        m_button = Qt::NoButton;
        m_pressIndex = QPersistentModelIndex();
        break;
    default:
        break;
    }
    (void)m_hWnd;
    // Every other event passes on to the view unchanged.
    return false;
}
} // namespace ui_detail
