#include "chart/view/ClassWindow.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "chart/logic/Calendar.h"
#include "chart/logic/HardestFrames.h"
#include "chart/logic/WriteFile.h"
#include "chart/view/FrameTableWindow.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TextSize.h"

namespace chart {
namespace {

constexpr int kSortRole = Qt::UserRole;
// Set on the item of column 0 only: the row's index into table_.rows.
constexpr int kRowRole = Qt::UserRole + 1;

// What each column sorts by: numbers as numbers, dates by day; an empty cell sorts last.
QVariant sortValue(const ClassRow& r, std::size_t column, const QString& shown) {
    // No value gives an invalid QVariant, which Qt puts after the valid ones in an ascending sort.
    auto optional = [](const auto& value) { return value ? QVariant(*value) : QVariant(); };
    // The numbers are positions in classCells(), and fill() uses the same ones; a change in the
    // order of the columns must be made in both places.
    switch (column) {
        case 4:
            return QVariant(static_cast<qulonglong>(r.runs));
        case 5:
            // Day 0 counts as no run here, unlike the optional days below, where only a missing
            // value is empty.
            return r.lastRunDay ? QVariant(r.lastRunDay) : QVariant();
        case 6:
            return QVariant(r.lastRight);
        case 7:
            return QVariant(r.lastWrong);
        case 8:
            return optional(r.rightFactor);
        case 9:
            return optional(r.wrongFactor);
        case 10:
            return optional(r.aimMetDay);
        case 11:
            return r.decision ? QVariant(r.decision->sinceDay) : QVariant();
        default:
            // Folded, "bert" sorts between "Anna" and "Carl"; by plain character codes it would
            // come after both.
            return QVariant(shown.toCaseFolded());
    }
}

// A header of two words or more in two lines, parted at the space nearest its middle.
QString inTwoLines(QString text) {
    qsizetype best = -1;
    // Twice the position is compared with the length, which avoids halves. In "last run day", 12
    // long, the spaces at 4 and 8 are equally near, and the first one wins: "last" above "run
    // day".
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0; at = text.indexOf(QLatin1Char(' '), at + 1))
        if (best < 0 || std::abs(2 * at - text.size()) < std::abs(2 * best - text.size())) best = at;
    // A single word has no space and stays as it is.
    if (best >= 0) text[best] = QLatin1Char('\n');
    return text;
}

// A table view whose size hint is the whole table: every column at its contents' width (the
// header's or the cells'), every row.
class WholeTableView : public QTableView {
public:
    using QTableView::QTableView;
    QSize sizeHint() const override {
        // Without a model there is nothing to measure.
        if (!model()) return QTableView::sizeHint();
        int width = 0;
        for (int c = 0; c < model()->columnCount(); ++c)
            width += std::max(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c));
        const int frame = 2 * frameWidth();
        // The hidden vertical header still keeps the row heights, so its length is the height of
        // all rows together; its width is left out of the sum.
        return {width + frame, horizontalHeader()->sizeHint().height() + verticalHeader()->length() + frame};
    }
};

}  // namespace

ClassWindow::ClassWindow(ClassSource source, ClassTable table, QWidget* parent)
    : QMainWindow(parent),
      source_(std::move(source)),
      table_(std::move(table)),
      model_(new QStandardItemModel(this)),
      view_(new WholeTableView(this)),
      status_(new QLabel(this)),
      saveFolder_(source_.folder) {
    setWindowTitle(QStringLiteral("Vantaro chart: class"));
    view_->setObjectName(QStringLiteral("learners"));
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    model_->setSortRole(kSortRole);
    view_->setModel(model_);
    view_->setSortingEnabled(true);
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // the table's own order at first
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    // Tab goes on from the table; the arrows walk it, Return opens the row's chart.
    view_->setTabKeyNavigation(false);
    view_->setAccessibleName(QStringLiteral("Learners"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* hint =
        new QLabel(QStringLiteral("Double-click a row, or press Return on it, to open that learner's chart."), central);
    layout->addWidget(hint);
    layout->addWidget(view_, 1);
    layout->addWidget(status_);
    setCentralWidget(central);
    buildMenus();
    // A double click, or Return on the current row.
    connect(view_, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (int row = tableRowOf(index.row()); row >= 0) openChart(row);
    });
    fill();
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    fitTo(shown ? shown->availableGeometry().size() : QSize(1280, 800));
    // The columns measured again for the larger text.
    WindowZoom::attach(*this, [this] { view_->resizeColumnsToContents(); });
}

void ClassWindow::fitTo(const QSize& available) {
    // Room for the frame and title bar the window manager adds.
    const QSize room = available - QSize(40, 60);
    // The columns measured again with the style's own frames and margins.
    ensurePolished();
    view_->resizeColumnsToContents();
    QSize wanted = sizeHint();
    // Where the rows or the columns do not all fit, a scroll bar takes room of its own.
    if (wanted.height() > room.height()) wanted.rwidth() += view_->verticalScrollBar()->sizeHint().width();
    // This check comes second because the vertical bar's width may be what makes the columns too
    // wide: with 1240 of room, 1235 wanted and a bar of 16, the 1251 calls for a horizontal bar
    // too.
    if (wanted.width() > room.width()) wanted.rheight() += view_->horizontalScrollBar()->sizeHint().height();
    // The minimum is applied last and wins over the room: a screen of 500 by 280 leaves 460 by
    // 220, yet the window gets 480 by 240.
    resize(wanted.boundedTo(room).expandedTo(QSize(480, 240)));
}

void ClassWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* save = file->addAction(QStringLiteral("Save as &CSV..."));
    save->setObjectName(QStringLiteral("saveCsv"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] {
        const QString caption = QStringLiteral("Save the class table as CSV"), name = QStringLiteral("class.csv");
        const QString filter = QStringLiteral("CSV table (*.csv)");
        std::string path = saveFolder_.ask(this, saveDialog_, caption, filter, name);
        if (!path.empty() && saveCsv(path)) saveFolder_.savedAt(path);
    });
    QAction* again = file->addAction(QStringLiteral("&Read the folder again"));
    again->setObjectName(QStringLiteral("reload"));
    again->setShortcut(QKeySequence(Qt::Key_F5));
    connect(again, &QAction::triggered, this, &ClassWindow::reload);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [] { QApplication::closeAllWindows(); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    QAction* hardest = view->addAction(QStringLiteral("&Hardest frames..."));
    hardest->setObjectName(QStringLiteral("showHardest"));
    hardest->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(hardest, &QAction::triggered, this, [this] { showHardestFrames(); });
}

FrameTableWindow* ClassWindow::showHardestFrames() {
    auto* window = new FrameTableWindow(
        hardestFramesContent(loadHardestFrames(source_.folder, source_.content, source_.key)), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->useSaveFolder(source_.folder);
    if (saveDialog_) window->useSaveDialog(saveDialog_);
    window->show();
    return window;
}

void ClassWindow::fill() {
    const std::vector<std::string>& columns = classColumns();
    model_->clear();
    model_->setColumnCount(static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c)
        model_->setHeaderData(static_cast<int>(c), Qt::Horizontal, qtText(columns[c]));
    for (std::size_t r = 0; r < table_.rows.size(); ++r) {
        const ClassRow& row = table_.rows[r];
        std::vector<std::string> cells = classCells(row);
        QList<QStandardItem*> items;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // Folder names are the file system's bytes; the rest is the log's text.
            QString shown = c == 1 ? QFile::decodeName(QByteArray::fromStdString(shownFolder(row))) : qtText(cells[c]);
            auto* item = new QStandardItem(shown);
            if (c == 1) item->setToolTip(QFile::decodeName(QByteArray::fromStdString(cells[c])));
            item->setData(sortValue(row, c, shown), kSortRole);
            if (c >= 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A screen reader reads a cell with its column, and an empty one as none.
            item->setData(
                qtText(columns[c]) + QStringLiteral(": ") + (shown.isEmpty() ? QStringLiteral("none") : shown),
                Qt::AccessibleTextRole);
            // The two cells a teacher looks for, in the chart's colours.
            if (c == 11 && row.decision) {
                item->setToolTip(qtText(row.decision->text));
                item->setForeground(QColor(150, 40, 180));
            }
            if (c == 10 && row.aimMetDay) item->setForeground(QColor(0, 140, 70));
            if ((c == 10 && row.aimMetDay) || (c == 11 && row.decision)) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            items.push_back(item);
        }
        items.front()->setData(static_cast<int>(r), kRowRole);
        model_->appendRow(items);
    }
    // A column of short numbers or dates need not be as wide as its name: where the header is
    // wider than the cells, it takes two lines.
    const QAbstractItemView* cells = view_;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (view_->horizontalHeader()->sectionSizeHint(c) > cells->sizeHintForColumn(c))
            model_->setHeaderData(c, Qt::Horizontal, inTwoLines(model_->headerData(c, Qt::Horizontal).toString()));
    view_->resizeColumnsToContents();
    status_->setText(qtText(classStatus(table_)));
}

// Sorting reorders the model itself, so a view row is also a model row. A row out of range has no
// data and gives -1.
int ClassWindow::tableRowOf(int viewRow) const {
    QVariant row = model_->data(model_->index(viewRow, 0), kRowRole);
    return row.isValid() ? row.toInt() : -1;
}

// Reads the learner's log afresh, so the chart may show runs that came after the table was loaded.
// Returns null for a row out of range or, after a box, for a log that could not be loaded.
ChartWindow* ClassWindow::openChart(int tableRow) {
    if (tableRow < 0 || tableRow >= static_cast<int>(table_.rows.size())) return nullptr;
    const ClassRow& row = table_.rows[static_cast<std::size_t>(tableRow)];
    LoadedLog log = loadLog(row.folder.path, source_.preferEnciphered, source_.key,
                            source_.content ? source_.content->known : KnownNames{});
    if (!log.problem.empty()) {
        QMessageBox::critical(this, windowTitle(), QString::fromLocal8Bit(log.problem.c_str()));
        return nullptr;
    }
    auto* window = new ChartWindow(std::move(log), source_.content, source_.key, source_.fitDays, this);
    // The window deletes itself when closed, and goes with this window at the latest, so the
    // returned pointer must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto index = findPair(window->pairs(), row.module, row.unit);
    // When the pair is no longer in the log, the window keeps the pair it chose itself.
    if (index) window->choosePair(static_cast<int>(*index));
    window->show();
    return window;
}

bool ClassWindow::saveCsv(const std::string& path) {
    if (writeFileBytes(path, classCsv(table_))) return true;
    QMessageBox::critical(this, windowTitle(), QStringLiteral("Cannot write ") + QFile::decodeName(path.c_str()));
    return false;
}

// Indices into table_.rows taken before this call no longer hold. Chart windows already open keep
// their own log.
void ClassWindow::reload() {
    table_ = loadClass(source_.folder, source_.content, source_.key, source_.fitDays, source_.preferEnciphered);
    fill();
}

}  // namespace chart
