#pragma once
#include <QObject>
#include <vector>

class QAbstractButton;
class QWidget;

// Return and Enter press a focused button, as Space does; without this only a dialog's buttons
// take Return.
void pressOnReturn(QAbstractButton* button);

// The focus frame shows as the window shows, not only after the first Tab: a learner who uses no
// mouse sees at once where the keys go.
void showFocusFromStart(QWidget* window);

// Buttons that stand in rows and columns, walked with the arrow keys: Left and Right go through
// them in reading order, Up and Down to the nearest button of the row above or below. Hidden
// buttons are passed over; at the edge the focus stays.
class ButtonGrid : public QObject {
public:
    // rows: the buttons as they stand, each row from left to right; a null is an empty place.
    ButtonGrid(QObject* parent, std::vector<std::vector<QAbstractButton*>> rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool placeOf(const QObject* button, int& row, int& column) const;
    QAbstractButton* usable(int row, int column) const;
    QAbstractButton* along(int row, int column, int step) const;
    QAbstractButton* across(int row, int column, int step) const;

    std::vector<std::vector<QAbstractButton*>> rows_;
};
