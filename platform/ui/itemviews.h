// Inside platform/ui: what the list and tree controls share: selection
// changes that the parent may refuse, label editing with the parent's
// consent, and the start of a drag.
#pragma once

#include "platform/ui/uiinternal.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace ui_detail
{
// A selection model that lets the control decide on every change the user
// makes (clicks, keys); changes made by the control itself pass straight.
class VetoSelectionModel : public QItemSelectionModel
{
public:
    explicit VetoSelectionModel(QAbstractItemModel* model, QObject* parent)
        : QItemSelectionModel(model, parent)
    {
    }

    // The user moves the current index (and selection): return true when the
    // control took care of it (applied or refused).
    std::function<bool(const QModelIndex& index, SelectionFlags command)> onSetCurrent;
    std::function<bool(const QItemSelection& selection, SelectionFlags command)> onSelect;
    bool passThrough = false;

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override;
    void select(const QModelIndex& index, SelectionFlags command) override;
    void select(const QItemSelection& selection, SelectionFlags command) override;

    // Changes made by the control.
    void ApplyCurrent(const QModelIndex& index, SelectionFlags command);
    void ApplySelect(const QItemSelection& selection, SelectionFlags command);
};

// Label editing: the parent is asked before (begin) and after (end).
class LabelEditDelegate : public QStyledItemDelegate
{
public:
    explicit LabelEditDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    // Return false to refuse the edit.
    std::function<bool(const QModelIndex& index)> onBegin;
    // text NULL: cancelled. Return true to accept the new text.
    std::function<bool(const QModelIndex& index, const CString* text)> onEnd;
    std::function<void(QLineEdit* editor)> onEditorCreated;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    mutable bool m_committed = false;
};

// Watches a view's viewport for the start of a drag (a press and a move
// beyond the drag distance) and for clicks.
class ItemMouseWatcher : public QObject
{
public:
    ItemMouseWatcher(QAbstractItemView* view, HWND hWnd);
    std::function<void(const QModelIndex& index, QPoint point, bool right)> onBeginDrag;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
    HWND m_hWnd;
    QPoint m_pressPoint;
    QPersistentModelIndex m_pressIndex;
    Qt::MouseButton m_button = Qt::NoButton;
    bool m_dragStarted = false;
};

// Gives the tree widget the selection model, keeping the widget's own view
// of which items are selected in step with it.
void UseSelectionModel(QTreeWidget* tree, VetoSelectionModel* selection);

// Makes an existing widget (a label editor) a window of the class.
HWND AdoptWidget(const char* className, QWidget* widget, HWND parent, UINT id);
} // namespace ui_detail
