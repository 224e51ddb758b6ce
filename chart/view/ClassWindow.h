#pragma once
#include <optional>
#include <string>

#include <QMainWindow>

#include "chart/logic/ClassView.h"
#include "chart/view/ChartWindow.h"

class QLabel;
class QStandardItemModel;
class QTableView;

namespace chart {

// Where a class view reads from, so that it can read again.
struct ClassSource {
    std::string folder;
    std::optional<ContentInfo> content;
    std::string key;
    int fitDays = 0;
    bool preferEnciphered = false;
};

// The class view: one row per learner and module/unit ("learners"), sortable by any column; a
// double click opens that learner's chart. The File menu saves the table as CSV and reads the
// folder again.
class ClassWindow : public QMainWindow {
    Q_OBJECT
public:
    ClassWindow(ClassSource source, ClassTable table, QWidget* parent = nullptr);
    QTableView* tableView() const { return view_; }
    const ClassTable& table() const { return table_; }
    // The index into table().rows of a row of the view, whatever its sorting.
    int tableRowOf(int viewRow) const;
    // Opens the chart of a row of table(), that pair chosen.
    ChartWindow* openChart(int tableRow);
    bool saveCsv(const std::string& path);
    void reload();
    // Sizes the window to the table, every column as wide as its contents and every row shown, as
    // far as a screen with that much room holds it.
    void fitTo(const QSize& available);
    void useSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }
    // Each unit's hardest frames across the class, read from the learners' frames.txt, in a
    // window of its own (View, Ctrl+H).
    FrameTableWindow* showHardestFrames();

private:
    void fill();
    void buildMenus();

    ClassSource source_;
    ClassTable table_;
    QStandardItemModel* model_;
    QTableView* view_;
    QLabel* status_;
    SaveDialog saveDialog_;
    SaveFolder saveFolder_;
};

}  // namespace chart
