#include "platform/qt/Keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <cstdlib>

namespace {

class ReturnPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled()) return false;
        button->animateClick();
        return true;
    }
};

bool shown(const QAbstractButton* button) {
    return button && button->isVisibleTo(button->window()) && button->isEnabled();
}

}  // namespace

void pressOnReturn(QAbstractButton* button) { button->installEventFilter(new ReturnPresses(button)); }

namespace {

// Qt takes the mark away as a window is shown; it is set again at every showing.
class FocusFromStart : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) static_cast<QWidget*>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

}  // namespace

void showFocusFromStart(QWidget* window) {
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    const QString name = QStringLiteral("focusFromStart");
    if (window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new FocusFromStart(window);
    filter->setObjectName(name);
    window->installEventFilter(filter);
}

ButtonGrid::ButtonGrid(QObject* parent, std::vector<std::vector<QAbstractButton*>> rows)
    : QObject(parent), rows_(std::move(rows)) {
    for (const auto& row : rows_)
        for (QAbstractButton* button : row)
            if (button) button->installEventFilter(this);
}

bool ButtonGrid::placeOf(const QObject* button, int& row, int& column) const {
    for (std::size_t r = 0; r < rows_.size(); ++r)
        for (std::size_t c = 0; c < rows_[r].size(); ++c)
            if (rows_[r][c] == button) {
                row = static_cast<int>(r);
                column = static_cast<int>(c);
                return true;
            }
    return false;
}

QAbstractButton* ButtonGrid::usable(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size())) return nullptr;
    QAbstractButton* button = cells[static_cast<std::size_t>(column)];
    return shown(button) ? button : nullptr;
}

QAbstractButton* ButtonGrid::along(int row, int column, int step) const {
    // Reading order: on along the row, then into the next row.
    for (;;) {
        column += step;
        if (column < 0) {
            if (--row < 0) return nullptr;
            column = static_cast<int>(rows_[static_cast<std::size_t>(row)].size()) - 1;
        } else if (column >= static_cast<int>(rows_[static_cast<std::size_t>(row)].size())) {
            if (++row >= static_cast<int>(rows_.size())) return nullptr;
            column = 0;
        }
        if (QAbstractButton* button = usable(row, column)) return button;
    }
}

QAbstractButton* ButtonGrid::across(int row, int column, int step) const {
    // The nearest shown button of the next row that has one, the same column first.
    for (row += step; row >= 0 && row < static_cast<int>(rows_.size()); row += step) {
        const int width = static_cast<int>(rows_[static_cast<std::size_t>(row)].size());
        QAbstractButton* best = nullptr;
        int distance = 0;
        for (int c = 0; c < width; ++c) {
            QAbstractButton* button = usable(row, c);
            if (button && (!best || std::abs(c - column) < distance)) {
                best = button;
                distance = std::abs(c - column);
            }
        }
        if (best) return best;
    }
    return nullptr;
}

bool ButtonGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    int row = 0, column = 0;
    if (!placeOf(watched, row, column)) return false;
    QAbstractButton* next = nullptr;
    switch (key->key()) {
        case Qt::Key_Left:
            next = along(row, column, -1);
            break;
        case Qt::Key_Right:
            next = along(row, column, 1);
            break;
        case Qt::Key_Up:
            next = across(row, column, -1);
            break;
        case Qt::Key_Down:
            next = across(row, column, 1);
            break;
        default:
            return false;
    }
    if (next) {
        next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        next->setFocus(Qt::TabFocusReason);
    }
    return true;  // the arrows stay in the grid, also at its edge
}
