#pragma once
#include <string>
#include <vector>

#include <QMainWindow>
#include <QVariant>

#include "chart/logic/FrameView.h"
#include "chart/logic/HardestFrames.h"
#include "chart/view/ChartWindow.h"

class QLabel;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace chart {

// What a table of frames shows: its cells as the CSV has them, and what each cell sorts by.
struct FrameTableContent {
    QString title;
    QString tableName;  // the table's objectName
    QString accessibleName;
    std::string summary;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<QVariant>> sortValues;  // an invalid value sorts last
    std::vector<int> numberColumns;                 // shown to the right
    std::vector<std::vector<bool>> good;            // cells in the chart's green, bold: "fluent"
    std::string csv;
    QString csvName;  // the name the save dialog suggests
};

FrameTableContent frameTableContent(const FrameReport& table);
FrameTableContent hardestFramesContent(const HardestFrames& table);

// A window of one frame table: the summary above it ("summary"), the table ("frames" or
// "hardestFrames"), sortable by any column and at first in the table's own order (hardest
// first); File saves it as CSV and closes the window.
class FrameTableWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit FrameTableWindow(FrameTableContent content, QWidget* parent = nullptr);
    QTableView* tableView() const { return view_; }
    const FrameTableContent& content() const { return content_; }
    bool saveCsv(const std::string& path);
    void useSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }
    void useSaveFolder(const std::string& folder) { saveFolder_ = SaveFolder(folder); }

private:
    FrameTableContent content_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* view_;
    QLabel* summary_;
    SaveDialog saveDialog_;
    SaveFolder saveFolder_;
};

}  // namespace chart
