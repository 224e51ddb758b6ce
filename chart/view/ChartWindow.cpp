#include "chart/view/ChartWindow.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>

#include "chart/logic/Calendar.h"
#include "chart/logic/CsvExport.h"
#include "chart/logic/FrameView.h"
#include "chart/logic/Plural.h"
#include "chart/logic/WriteFile.h"
#include "chart/view/FrameTableWindow.h"
#include "chart/view/Render.h"
#include "files/NumberForms.h"
#include "platform/ProgramError.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TextSize.h"

namespace chart {
namespace {

const char* const kTitle = "Vantaro chart";

// A path in a box's text.
std::string pathText(const std::string& path) { return textOf(qtPath(path)); }

// A file name made of the pair's names, for the save dialog to start with.
QString suggestedName(const Pair& pair, const QString& extension) {
    QString name = qtText(pair.module) + QLatin1Char(' ') + qtText(pair.unit);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name + extension;
}

// The learner's folder of a log: the folder the drill program was started on, which holds the
// log's data folder; the log's own folder when that is not named data.
std::string learnersFolder(const std::string& logPath) {
    // Works on the text of the path alone. Both ann/data/record.txt and ann/record.txt give ann.
    const std::filesystem::path folder = std::filesystem::path(logPath).parent_path();
    return (folder.filename() == "data" ? folder.parent_path() : folder).string();
}

// The chart is a chart to a screen reader, not a bare panel.
QAccessibleInterface* chartAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("chart::ChartView") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

}  // namespace

// Without a folder the bare name is returned, as a slash in front of it would point to the root.
QString SaveFolder::start(const QString& name) const {
    return folder_.empty() ? name : qtPath(folder_) + QLatin1Char('/') + name;
}

// Keeps the folder of the file: out/chart.pdf gives out. A bare file name has no parent, which
// brings start back to the bare name.
void SaveFolder::savedAt(const std::string& path) { folder_ = std::filesystem::path(path).parent_path().string(); }

std::string SaveFolder::ask(QWidget* parent, const SaveDialog& dialog, const QString& caption, const QString& filter,
                            const QString& name) const {
    // A dialog that was set takes the place of Qt's and gets the same starting path; an empty
    // answer means Cancel to saveAs.
    if (dialog) return dialog(caption, filter, start(name));
    return pathOf(
        QFileDialog::getSaveFileName(parent, caption, start(name), filter, nullptr, QFileDialog::DontUseNativeDialog));
}

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chart"));
    setMinimumSize(640, 410);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    static const bool chartRole = [] {
        QAccessible::installFactory(chartAccessible);
        return true;
    }();
    (void)chartRole;
    setAccessibleName(QStringLiteral("Chart"));
}

void ChartView::setScene(Scene scene) {
    scene_ = std::move(scene);
    if (cursor_.day < scene_.plot.startDay || cursor_.day > scene_.plot.startDay + kChartDays)
        cursor_.day = scene_.plot.startDay;
    moveCursor(0, 1);
}

QPointF ChartView::cursorPoint() const {
    const PlotArea& a = scene_.plot;
    return widgetPointOf(a.left + (cursor_.day - a.startDay) * a.dayWidth,
                         a.top + (std::log10(kHighestRate) - std::log10(cursor_.rate)) * a.decade);
}

void ChartView::moveCursor(int days, double factor) {
    cursor_.day = std::clamp(cursor_.day + days, scene_.plot.startDay, scene_.plot.startDay + kChartDays);
    cursor_.rate = std::clamp(cursor_.rate * factor, kLowestRate, kHighestRate);
    // A screen reader says where the cross stands; the day counts from the chart's first.
    setAccessibleDescription(QStringLiteral("Day %1, %2 a minute. The arrows move, the menu key opens the day's menu.")
                                 .arg(cursor_.day - scene_.plot.startDay)
                                 .arg(cursor_.rate, 0, 'g', 3));
    update();
}

void ChartView::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
        case Qt::Key_Left:
            moveCursor(shift ? -7 : -1, 1);
            break;
        case Qt::Key_Right:
            moveCursor(shift ? 7 : 1, 1);
            break;
        case Qt::Key_Up:
            moveCursor(0, shift ? 10 : 2);
            break;
        case Qt::Key_Down:
            moveCursor(0, shift ? 0.1 : 0.5);
            break;
        case Qt::Key_Home:
            moveCursor(scene_.plot.startDay - cursor_.day, 1);
            break;
        case Qt::Key_End:
            moveCursor(scene_.plot.startDay + kChartDays - cursor_.day, 1);
            break;
        case Qt::Key_Menu:
            emit menuRequested(cursor_, mapToGlobal(cursorPoint().toPoint()));
            break;
        case Qt::Key_F10:
            if (shift) {
                emit menuRequested(cursor_, mapToGlobal(cursorPoint().toPoint()));
                break;
            }
            [[fallthrough]];
        default:
            QWidget::keyPressEvent(event);
    }
}

// A width of 0 means that no scene has been set yet.
QSize ChartView::sizeHint() const { return scene_.width ? QSize(scene_.width, scene_.height) : QSize(1280, 820); }

// The smaller ratio wins, so the whole scene fits and keeps its proportions. A view of 1240 by 615
// and a scene of 1280 by 820 give 0.97 and 0.75, hence 0.75. An empty scene gives 1, which avoids
// a division by zero here and in chartPointAt.
double ChartView::scale() const {
    if (scene_.width == 0 || scene_.height == 0) return 1;
    return std::min(width() / double(scene_.width), height() / double(scene_.height));
}

// The space left over is split evenly on both sides. At 0.75 in a view 1240 wide, a scene of 1280
// takes 960 and leaves 140 on each side, so scene x 100 lands at 140 + 75 = 215.
QPointF ChartView::widgetPointOf(double sceneX, double sceneY) const {
    double s = scale();
    return QPointF((width() - scene_.width * s) / 2 + sceneX * s, (height() - scene_.height * s) / 2 + sceneY * s);
}

// The inverse of widgetPointOf, built on it so that the two cannot drift apart: with the margin of
// 140 and the scale 0.75, widget x 215 gives (215 - 140) / 0.75 = 100.
std::optional<ChartPoint> ChartView::chartPointAt(QPointF widgetPoint) const {
    double s = scale();
    QPointF origin = widgetPointOf(0, 0);
    return chart::chartPointAt(scene_, (widgetPoint.x() - origin.x()) / s, (widgetPoint.y() - origin.y()) / s);
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintFitted(painter, QRectF(rect()), scene_);
    if (!hasFocus() || scene_.width == 0) return;
    // The keyboard's cross, and the focus with it.
    const QPointF at = cursorPoint();
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(QPointF(at.x() - 12, at.y()), QPointF(at.x() + 12, at.y()));
    painter.drawLine(QPointF(at.x(), at.y() - 12), QPointF(at.x(), at.y() + 12));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void ChartView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key comes as its own key, to the cross; this is the mouse's.
    if (event->reason() == QContextMenuEvent::Keyboard) return;
    if (auto at = chartPointAt(event->pos())) emit menuRequested(*at, event->globalPos());
}

ChartWindow::ChartWindow(LoadedLog log, std::optional<ContentInfo> content, std::string key, int fitDays,
                         QWidget* parent)
    : QMainWindow(parent, parent ? Qt::Window : Qt::WindowFlags()),
      log_(std::move(log)),
      content_(std::move(content)),
      key_(std::move(key)),
      fitDays_(fitDays),
      pairs_(pairsOf(log_.data)),
      list_(new QComboBox(this)),
      view_(new ChartView(this)),
      status_(new QLabel(this)),
      saveFolder_(learnersFolder(log_.path)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    list_->setObjectName(QStringLiteral("pairs"));
    // Long names must not widen the window past the screen.
    list_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list_->setMinimumContentsLength(24);
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Module and &unit:"), central);
    caption->setBuddy(list_);
    top->addWidget(caption);
    top->addWidget(list_, 1);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    layout->addWidget(status_);
    setCentralWidget(central);
    for (const Pair& p : pairs_)
        list_->addItem(qtText(p.module + " / " + p.unit + "  (" + counted(p.runs, "run", "runs") + ")"));
    status_->setText(qtText(statusLine(log_)));
    buildMenus();
    connect(list_, &QComboBox::currentIndexChanged, this, &ChartWindow::choosePair);
    connect(view_, &ChartView::menuRequested, this, [this](ChartPoint at, QPoint where) {
        if (auto menu = menuAt(at)) menu->exec(where);
    });
    if (!pairs_.empty()) choosePair(0);
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    resize(fittedSize(shown ? shown->availableGeometry().size() : QSize(1280, 800)));
    WindowZoom::attach(*this);
}

QSize ChartWindow::fittedSize(const QSize& available) {
    // Room for the frame and title bar the window manager adds.
    const QSize whole(1300, 940), frame(40, 60);
    // The order matters: the screen limits the size first and the smallest size is applied last,
    // so it wins on a tiny screen. 1366 by 768 leaves 1326 by 708, which gives 1300 by 708.
    return whole.boundedTo(available - frame).expandedTo(QSize(660, 500));
}

void ChartWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    auto add = [&](const QString& text, const char* name, const QKeySequence& keys, auto slot) {
        QAction* a = file->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The keys are given, not taken from the platform's standard keys: some platforms have no Quit.
    const QString png = QStringLiteral("PNG image (*.png)"), svg = QStringLiteral("SVG image (*.svg)");
    const QString pdf = QStringLiteral("PDF document (*.pdf)"), csv = QStringLiteral("CSV table (*.csv)");
    add(QStringLiteral("Save as &PNG..."), "savePng", QKeySequence(Qt::CTRL | Qt::Key_S), [this, png] {
        saveAs(QStringLiteral("Save the chart as PNG"), png, QStringLiteral(".png"),
               [this](const std::string& p) { return savePng(p); });
    });
    add(QStringLiteral("Save as &SVG..."), "saveSvg", QKeySequence(), [this, svg] {
        saveAs(QStringLiteral("Save the chart as SVG"), svg, QStringLiteral(".svg"),
               [this](const std::string& p) { return saveSvg(p); });
    });
    add(QStringLiteral("Save as P&DF..."), "savePdf", QKeySequence(), [this, pdf] {
        saveAs(QStringLiteral("Save the chart as PDF"), pdf, QStringLiteral(".pdf"),
               [this](const std::string& p) { return savePdf(p); });
    });
    add(QStringLiteral("Save as &CSV, every run..."), "saveCsv", QKeySequence(), [this, csv] {
        saveAs(QStringLiteral("Save every run as CSV"), csv, QStringLiteral(".csv"),
               [this](const std::string& p) { return saveCsv(p, false); });
    });
    add(QStringLiteral("Save as CSV, &best run of each day..."), "saveCsvBestOfDay", QKeySequence(), [this, csv] {
        saveAs(QStringLiteral("Save the best run of each day as CSV"), csv, QStringLiteral(".csv"),
               [this](const std::string& p) { return saveCsv(p, true); });
    });
    file->addSeparator();
    add(QStringLiteral("&Print..."), "print", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(); });
    file->addSeparator();
    add(QStringLiteral("&Close"), "close", QKeySequence(Qt::CTRL | Qt::Key_W), [this] { close(); });
    add(QStringLiteral("&Quit"), "quit", QKeySequence(Qt::CTRL | Qt::Key_Q), [] { QApplication::closeAllWindows(); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    QAction* frames = view->addAction(QStringLiteral("&Frames of this unit..."));
    frames->setObjectName(QStringLiteral("showFrames"));
    frames->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(frames, &QAction::triggered, this, [this] { showFrames(); });
}

FrameTableWindow* ChartWindow::showFrames() {
    if (currentPair() < 0) return nullptr;
    const Pair& pair = pairs_[static_cast<std::size_t>(currentPair())];
    const std::string folder = learnersFolder(log_.path);
    auto* window = new FrameTableWindow(
        frameTableContent(loadFrameTable(*disk_, folder, pair.module, pair.unit, content_, key_)), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->useSaveFolder(folder);
    if (saveDialog_) window->useSaveDialog(saveDialog_);
    window->show();
    return window;
}

// It is -1 for a log without pairs; callers test for that before they index pairs_.
int ChartWindow::currentPair() const { return list_->currentIndex(); }

void ChartWindow::choosePair(int index) {
    // Also turns away the -1 the list sends when nothing is chosen.
    if (index < 0 || index >= static_cast<int>(pairs_.size())) return;
    if (list_->currentIndex() != index) {
        list_->setCurrentIndex(index);  // its signal comes back here
        // Without this return the chart would be built twice, once by the signal and once here.
        return;
    }
    redraw();
}

// Needs a chosen pair: -1 becomes a huge index in the cast, and at() then throws.
ChartInput ChartWindow::currentInput() const {
    return chartInputFor(log_, pairs_.at(static_cast<std::size_t>(list_->currentIndex())), content_, key_, fitDays_);
}

void ChartWindow::redraw() {
    // Set before the check, so the status is brought up to date even when there is no pair to
    // draw.
    status_->setText(qtText(statusLine(log_)));
    if (currentPair() < 0) return;
    view_->setScene(buildScene(currentInput()));
}

void ChartWindow::complain(const std::string& text) { boxes_->ok(text, kTitle, BoxIcon::Critical); }

void ChartWindow::saveAs(const QString& caption, const QString& filter, const QString& extension,
                         const std::function<bool(const std::string&)>& save) {
    if (currentPair() < 0) return;
    const QString name = suggestedName(pairs_[static_cast<std::size_t>(currentPair())], extension);
    std::string path = saveFolder_.ask(this, saveDialog_, caption, filter, name);
    // The folder is remembered only after a file was written. A save that returns false has
    // already told the user why, so nothing more is said here.
    if (!path.empty() && save(path)) saveFolder_.savedAt(path);
}

bool ChartWindow::savePng(const std::string& path) {
    // The format is named, so a path typed without .png is still written as PNG. decodeName turns
    // the bytes of the path into the form Qt uses for file names.
    if (renderImage(view_->scene()).save(QFile::decodeName(QByteArray::fromStdString(path)), "PNG")) return true;
    complain("Cannot write " + pathText(path));
    return false;
}

bool ChartWindow::saveSvg(const std::string& path) {
    // Written from the scene on view, so the file shows the same chart as the window.
    if (writeFileBytes(path, svgOf(view_->scene()))) return true;
    complain("Cannot write " + pathText(path));
    return false;
}

bool ChartWindow::savePdf(const std::string& path) {
    const Pair& pair = pairs_.at(static_cast<std::size_t>(currentPair()));
    if (writePdf(view_->scene(), path, qtText(pair.module + " / " + pair.unit))) return true;
    complain("Cannot write " + pathText(path));
    return false;
}

bool ChartWindow::saveCsv(const std::string& path, bool bestOfDay) {
    const ChartInput input = currentInput();
    // The table is made from the log and not from the scene. It is written piece by piece, and
    // false from the callback makes writeFileFrom give up and keep the file that was there.
    if (writeFileFrom(path, [&](std::ostream& out) { return writeChartCsv(log_, input, bestOfDay, out); })) return true;
    complain("Cannot write " + pathText(path));
    return false;
}

// Kept apart from print so that a printer set up elsewhere can be used without the dialog.
bool ChartWindow::printOn(QPrinter& printer) {
    if (printScene(printer, view_->scene())) return true;
    complain("The chart could not be printed.");
    return false;
}

void ChartWindow::print() {
    if (currentPair() < 0) return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is made, which then opens with landscape already chosen and lets the
    // user change it.
    printer.setPageOrientation(QPageLayout::Landscape);
    const Pair& pair = pairs_[static_cast<std::size_t>(currentPair())];
    printer.setDocName(qtText(pair.module + " / " + pair.unit));
    QPrintDialog dialog(&printer, this);
    // The result can be dropped, as printOn reports a failure itself.
    if (dialog.exec() == QDialog::Accepted) printOn(printer);
}

// The caller owns the menu. It also has the window as parent, which is no conflict: a QObject that
// is deleted takes itself off its parent's list. Null means that there is no pair.
std::unique_ptr<QMenu> ChartWindow::menuAt(const ChartPoint& at) {
    if (currentPair() < 0) return nullptr;
    const Pair& pair = pairs_[static_cast<std::size_t>(currentPair())];
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("dayMenu"));
    QAction* day = menu->addAction(QString::fromStdString(shortDate(at.day)));
    // Serves as a heading and cannot be chosen.
    day->setEnabled(false);
    menu->addSeparator();
    QAction* phase = menu->addAction(QStringLiteral("New phase here..."));
    phase->setObjectName(QStringLiteral("newPhase"));
    // The day is copied, because the point passed in may be gone when the action is triggered.
    connect(phase, &QAction::triggered, this, [this, d = at.day] { askForPhase(d); });
    QAction* aim = menu->addAction(QStringLiteral("Set aim here..."));
    aim->setObjectName(QStringLiteral("setAim"));
    connect(aim, &QAction::triggered, this, [this, at] { askForAim(at); });
    // Taken from the notes in memory; a change made through the menu reads the file again.
    std::vector<PhaseMark> phases = log_.notes.notes.phasesOf(pair.module, pair.unit);
    bool hasAim = log_.notes.notes.aimOf(pair.module, pair.unit).has_value();
    if (!phases.empty() || hasAim) menu->addSeparator();
    for (const PhaseMark& p : phases) {
        QString text = QStringLiteral("Remove phase of %1").arg(QString::fromStdString(monthDay(p.day)));
        if (!p.label.empty()) text += QStringLiteral(": ") + qtText(p.label);
        QAction* remove = menu->addAction(text);
        remove->setObjectName(QStringLiteral("removePhase_%1").arg(QString::fromStdString(isoDate(p.day))));
        // The day alone tells removePhase which one is meant, within the pair chosen at that time.
        connect(remove, &QAction::triggered, this, [this, d = p.day] { removePhase(d); });
    }
    if (hasAim) {
        QAction* remove = menu->addAction(QStringLiteral("Remove aim"));
        remove->setObjectName(QStringLiteral("removeAim"));
        connect(remove, &QAction::triggered, this, [this] { removeAim(); });
    }
    return menu;
}

void ChartWindow::askForPhase(int day) {
    std::string label = boxes_->input(
        "Name of the phase that starts on " + shortDate(day) + " (what changes in the practice):", "New phase", "");
    // Cancel and an emptied box look the same here, so no phase without a name is made this way.
    if (!label.empty()) addPhase(day, label);
}

void ChartWindow::askForAim(const ChartPoint& at) {
    // Offers a rate a person would type: 44.6 becomes 45. Below 10 whole numbers would be too
    // coarse, as 1.4 would turn into 1.
    double shownRate = at.rate >= 10 ? std::round(at.rate) : roundTwoDecimals(at.rate);
    std::string text =
        boxes_->input("Right per minute to reach by " + shortDate(at.day) + ":", "Aim", minutesBoxNumber(shownRate));
    if (text.empty()) return;
    const TypedRate rate = typedRate(text);
    // Two failures are told apart: "lots" is no number at all, while 99999999999999999999 is one
    // that the notes cannot hold.
    if (!rate.number) {
        complain("\"" + text + "\" is no rate: give a number above 0, as 40 or 2.5.");
        return;
    }
    if (!rate.rate) {
        complain("The chart notes cannot hold the rate " + text + ": give one " + kNotedRates + ".");
        return;
    }
    setAim(*rate.rate, at.day);
}

// Gives true only when the change is in the file and on the chart. Every failure is reported here
// and leaves both the notes in memory and the drawn scene as they were.
bool ChartWindow::changeNotes(const std::function<void(ChartNotes&, const Pair&)>& change) {
    if (currentPair() < 0) return false;
    const Pair& pair = pairs_[static_cast<std::size_t>(currentPair())];
    // Both names become fields of the note's line. They are checked before the file is touched,
    // since a line that could not be read back would be lost to the program.
    for (const auto& [what, name] :
         {std::pair{"The module name", &pair.module}, std::pair{"The unit name", &pair.unit}})
        if (std::string problem = noteTextProblem(what, *name); !problem.empty()) {
            complain(problem + "; no note can be written for this unit.");
            return false;
        }
    // Read again: another window or a script may have written notes since.
    NotesFile file = readNotesFile(log_.notes.path);
    // Stops before writing, as notes that could not be read would be overwritten by an incomplete
    // set.
    if (!file.problem.empty()) {
        complain(textOf(QString::fromLocal8Bit(file.problem.c_str())) + "; the chart notes were left as they are.");
        return false;
    }
    // Works on the local copy, so a failed write below has nothing to undo in log_.
    change(file.notes, pair);
    try {
        writeNotes(*disk_, file.path, file.notes);
    } catch (const ProgramError& e) {
        complain("Cannot write " + pathText(file.path) + ": " + e.description() + " (error " +
                 std::to_string(e.number()) + ").");
        return false;
    }
    // The first note may have made the file, so the value from before the write can be out of
    // date.
    file.exists = true;
    // Only reached after a successful write. The copy also brings in the lines others wrote
    // meanwhile, and the redraw then shows them.
    log_.notes = std::move(file);
    redraw();
    return true;
}

bool ChartWindow::addPhase(int day, const std::string& label) {
    // Checked before changeNotes, so a label with a tab is refused without reading or writing the
    // file.
    if (std::string problem = noteTextProblem("The name of the phase", label); !problem.empty()) {
        complain(problem + ".");
        return false;
    }
    return changeNotes([&](ChartNotes& notes, const Pair& p) { notes.addPhase(p.module, p.unit, day, label); });
}

bool ChartWindow::removePhase(int day) {
    return changeNotes([&](ChartNotes& notes, const Pair& p) { notes.removePhase(p.module, p.unit, day); });
}

bool ChartWindow::setAim(double rate, int day) {
    // Repeated here although askForAim tests the typed text, because a direct call with 1e20 does
    // not pass through that box.
    if (!rateText(rate)) {
        complain("The chart notes cannot hold the rate " + logNumber(rate) + ": give one " + kNotedRates + ".");
        return false;
    }
    return changeNotes([&](ChartNotes& notes, const Pair& p) { notes.setAim(p.module, p.unit, rate, day); });
}

bool ChartWindow::removeAim() {
    // A removal takes the same path as an addition, so it too keeps what others have written to
    // the file since.
    return changeNotes([&](ChartNotes& notes, const Pair& p) { notes.removeAim(p.module, p.unit); });
}

}  // namespace chart
