#pragma once
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

// A cell of several lines, edited in place in the frames table: Return makes a new line, Tab and
// a click elsewhere take the text, Escape leaves the cell as it was.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
signals:
    // The text of a cell being typed, before it is taken: the problems follow it.
    void typing(const QModelIndex& index, const QString& text) const;
};

// The side editor of a cell: the text is taken when the focus leaves it or on Ctrl+Return.
class SideEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
signals:
    void committed();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
