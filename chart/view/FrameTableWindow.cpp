#include "chart/view/FrameTableWindow.h"

#include <algorithm>

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "chart/logic/WriteFile.h"
#include "platform/qt/QtText.h"

namespace chart {
namespace {

constexpr int kSortRole = Qt::UserRole;

QVariant count(std::size_t n) { return QVariant(static_cast<qulonglong>(n)); }
QVariant optional(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant text(const std::string& s) { return QVariant(qtText(s).toCaseFolded()); }

}  // namespace

FrameTableContent frameTableContent(const FrameReport& table) {
    FrameTableContent c;
    c.title = qtText("Vantaro chart: frames of " + table.module + " / " + table.unit);
    c.tableName = QStringLiteral("frames");
    c.accessibleName = qtText("Frames of " + table.module + " / " + table.unit + ", hardest first");
    c.summary = frameTableSummary(table);
    c.columns = frameColumns();
    c.numberColumns = {0, 2, 3, 4, 5, 6};
    for (const FrameRow& r : table.rows) {
        c.cells.push_back(frameCells(r));
        c.sortValues.push_back({QVariant(r.frame), text(r.question), count(r.timings), count(r.practice),
                                count(r.wrong), optional(r.rightPercent), optional(r.medianMs), text(r.lastMarks),
                                // Fluent ones first when sorted up, as the other columns put high values last.
                                QVariant(r.fluent ? 0 : 1), r.note.empty() ? QVariant() : text(r.note)});
        std::vector<bool> good(c.columns.size(), false);
        good[8] = r.fluent;
        c.good.push_back(std::move(good));
    }
    c.csv = frameCsv(table);
    QString name = qtText(table.module + " " + table.unit + " frames.csv");
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    c.csvName = name;
    return c;
}

FrameTableContent hardestFramesContent(const HardestFrames& table) {
    FrameTableContent c;
    c.title = QStringLiteral("Vantaro chart: hardest frames");
    c.tableName = QStringLiteral("hardestFrames");
    c.accessibleName = QStringLiteral("Hardest frames of each unit across the class");
    c.summary = "Hardest frames: each unit's " + std::to_string(kHardestListed) +
                " frames marked wrong most often in timings, with how many learners missed each. " +
                hardestStatus(table) + ".";
    c.columns = hardestColumns();
    c.numberColumns = {2, 3, 5, 6};
    for (const HardFrame& r : table.rows) {
        c.cells.push_back(hardestCells(r));
        c.sortValues.push_back({text(r.module), text(r.unit), count(r.rank), QVariant(r.frame), text(r.question),
                                count(r.wrong), count(r.learners), QVariant(r.fingerprint)});
    }
    c.csv = hardestCsv(table);
    c.csvName = QStringLiteral("hardest frames.csv");
    return c;
}

FrameTableWindow::FrameTableWindow(FrameTableContent content, QWidget* parent)
    : QMainWindow(parent, parent ? Qt::Window : Qt::WindowFlags()),
      content_(std::move(content)),
      model_(new QStandardItemModel(this)),
      sorted_(new QSortFilterProxyModel(this)),
      view_(new QTableView(this)),
      summary_(new QLabel(this)),
      saveFolder_(std::string()) {
    setWindowTitle(content_.title);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    summary_->setText(qtText(content_.summary));
    summary_->setAccessibleName(QStringLiteral("About this table"));
    view_->setObjectName(content_.tableName);
    view_->setAccessibleName(content_.accessibleName);
    view_->setAccessibleDescription(qtText(content_.summary));
    model_->setColumnCount(static_cast<int>(content_.columns.size()));
    for (std::size_t c = 0; c < content_.columns.size(); ++c)
        model_->setHeaderData(static_cast<int>(c), Qt::Horizontal, qtText(content_.columns[c]));
    for (std::size_t r = 0; r < content_.cells.size(); ++r) {
        QList<QStandardItem*> items;
        for (std::size_t c = 0; c < content_.cells[r].size(); ++c) {
            auto* item = new QStandardItem(qtText(content_.cells[r][c]));
            item->setData(content_.sortValues[r][c], kSortRole);
            if (std::count(content_.numberColumns.begin(), content_.numberColumns.end(), static_cast<int>(c)))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (r < content_.good.size() && c < content_.good[r].size() && content_.good[r][c]) {
                item->setForeground(QColor(0, 140, 70));
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            items.push_back(item);
        }
        model_->appendRow(items);
    }
    // The model keeps the table's order; the proxy sorts, and sorts back to it by no column.
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(kSortRole);
    view_->setModel(sorted_);
    view_->setSortingEnabled(true);
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // hardest first, as the table comes
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTabKeyNavigation(false);  // Tab leaves the table, arrows move in it
    view_->verticalHeader()->hide();
    view_->resizeColumnsToContents();
    view_->horizontalHeader()->setStretchLastSection(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    const int keyed = std::min(10, model_->columnCount());
    const QString keys =
        keyed == 10 ? QStringLiteral("Ctrl+1 to Ctrl+9 and Ctrl+0") : QStringLiteral("Ctrl+1 to Ctrl+%1").arg(keyed);
    auto* hint =
        new QLabel(QStringLiteral("Click a column's header, or press %1, to sort by it (again: the other way); "
                                  "Ctrl+R puts the hardest first again.")
                       .arg(keys),
                   central);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setWordWrap(true);
    layout->addWidget(summary_);
    layout->addWidget(view_, 1);
    layout->addWidget(hint);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* save = file->addAction(QStringLiteral("Save as &CSV..."));
    save->setObjectName(QStringLiteral("saveCsv"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] {
        const QString caption = QStringLiteral("Save the table as CSV"), filter = QStringLiteral("CSV table (*.csv)");
        std::string path = saveFolder_.ask(this, saveDialog_, caption, filter, content_.csvName);
        if (!path.empty() && saveCsv(path)) saveFolder_.savedAt(path);
    });
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("close"));
    close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
    connect(close, &QAction::triggered, this, &QWidget::close);

    // Sorting by keyboard: Ctrl and the column's number toggles its order, Ctrl+R the table's own.
    QMenu* sort = menuBar()->addMenu(QStringLiteral("&Sort"));
    sort->setObjectName(QStringLiteral("sortMenu"));
    for (int c = 0; c < model_->columnCount() && c < 10; ++c) {
        QAction* by = sort->addAction(QStringLiteral("By ") + qtText(content_.columns[static_cast<std::size_t>(c)]));
        by->setObjectName(QStringLiteral("sortBy_%1").arg(c));
        by->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + (c + 1) % 10)));
        connect(by, &QAction::triggered, this, [this, c] {
            QHeaderView* header = view_->horizontalHeader();
            const bool up = header->sortIndicatorSection() != c || header->sortIndicatorOrder() == Qt::DescendingOrder;
            view_->sortByColumn(c, up ? Qt::AscendingOrder : Qt::DescendingOrder);
        });
    }
    QAction* hardest = sort->addAction(QStringLiteral("&Hardest first"));
    hardest->setObjectName(QStringLiteral("sortHardest"));
    hardest->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(hardest, &QAction::triggered, this, [this] {
        view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        sorted_->sort(-1);
    });
    view_->setFocus();
    resize(std::min(1200, view_->horizontalHeader()->length() + 60), 560);
}

bool FrameTableWindow::saveCsv(const std::string& path) {
    if (writeFileBytes(path, content_.csv)) return true;
    QMessageBox::critical(this, windowTitle(), QStringLiteral("Cannot write ") + QFile::decodeName(path.c_str()));
    return false;
}

}  // namespace chart
