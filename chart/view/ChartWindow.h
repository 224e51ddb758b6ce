#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QWidget>

#include "chart/logic/Document.h"
#include "chart/logic/Runs.h"
#include "chart/logic/Scene.h"
#include "platform/PosixDisk.h"
#include "platform/qt/QtBoxes.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPrinter;

namespace chart {

class FrameTableWindow;

// Paints a scene, scaled to the widget and kept in proportion; a right click on the plot asks
// for the menu of that day. By keyboard, a cross on the plot stands for the mouse: the arrows move
// it a day or a rate step, Home and End to the first and last day, and the menu key or Shift+F10
// asks for the menu of the day under it.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    void setScene(Scene scene);
    const Scene& scene() const { return scene_; }
    QSize sizeHint() const override;
    // Widget pixels a scene pixel.
    double scale() const;
    // The day and rate under a point of the widget; nothing off the plot.
    std::optional<ChartPoint> chartPointAt(QPointF widgetPoint) const;
    // Where a point of the scene lies in the widget.
    QPointF widgetPointOf(double sceneX, double sceneY) const;
    // The day and rate under the keyboard's cross.
    ChartPoint cursor() const { return cursor_; }

signals:
    void menuRequested(chart::ChartPoint at, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveCursor(int days, double factor);
    QPointF cursorPoint() const;

    Scene scene_;
    ChartPoint cursor_{0, 1};
};

// Asks where to save, starting at start (a folder and the name suggested in it): the path chosen,
// empty on Cancel.
using SaveDialog = std::function<std::string(const QString& caption, const QString& filter, const QString& start)>;

// Where a save dialog opens: a folder given at first, then the folder last saved in.
class SaveFolder {
public:
    explicit SaveFolder(std::string folder) : folder_(std::move(folder)) {}
    // The path the dialog starts at: name in the folder.
    QString start(const QString& name) const;
    // A file was saved at path: the next dialog opens in its folder.
    void savedAt(const std::string& path);
    // Asks with dialog, or with Qt's own save dialog when there is none.
    std::string ask(QWidget* parent, const SaveDialog& dialog, const QString& caption, const QString& filter,
                    const QString& name) const;

private:
    std::string folder_;
};

// The chart program's window for one learner: the pairs of the log in a list ("pairs"), the
// chart of the chosen one ("chart"), the reading status ("status"), a File menu that saves and
// prints what is shown, and on the chart a right-click menu that adds and removes phase changes
// and the aim (written to the chart notes).
class ChartWindow : public QMainWindow {
    Q_OBJECT
public:
    ChartWindow(LoadedLog log, std::optional<ContentInfo> content, std::string key, int fitDays,
                QWidget* parent = nullptr);
    const std::vector<Pair>& pairs() const { return pairs_; }
    void choosePair(int index);
    int currentPair() const;
    const LoadedLog& log() const { return log_; }
    // The size the window opens at on a screen with that much room: the whole chart when it fits,
    // else as much as the screen holds.
    static QSize fittedSize(const QSize& available);

    // Stand-ins for the dialogs, for tests.
    void useBoxes(Boxes& boxes) { boxes_ = &boxes; }
    void useDisk(Disk& disk) { disk_ = &disk; }
    void useSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }

    // What the File menu's entries do, once the path is known; false (and a box) on failure.
    bool savePng(const std::string& path);
    bool saveSvg(const std::string& path);
    bool savePdf(const std::string& path);
    bool saveCsv(const std::string& path, bool bestOfDay);
    bool printOn(QPrinter& printer);

    // The frame table of the chosen pair from the learner's frames.txt, in a window of its own
    // (View, Ctrl+F); nothing when no pair is chosen.
    FrameTableWindow* showFrames();

    // The right-click menu of a day of the chart.
    std::unique_ptr<QMenu> menuAt(const ChartPoint& at);
    // Changes of the chart notes of the chosen pair: chart.txt is read again, changed and written
    // whole. False, with a box that says why, when it cannot be.
    bool addPhase(int day, const std::string& label);
    bool removePhase(int day);
    bool setAim(double rate, int day);
    bool removeAim();

private:
    void buildMenus();
    void redraw();
    ChartInput currentInput() const;
    void askForPhase(int day);
    void askForAim(const ChartPoint& at);
    void saveAs(const QString& caption, const QString& filter, const QString& extension,
                const std::function<bool(const std::string&)>& save);
    void print();
    bool changeNotes(const std::function<void(ChartNotes&, const Pair&)>& change);
    void complain(const std::string& text);

    LoadedLog log_;
    std::optional<ContentInfo> content_;
    std::string key_;
    int fitDays_;
    std::vector<Pair> pairs_;
    QComboBox* list_;
    ChartView* view_;
    QLabel* status_;
    QtBoxes qtBoxes_;
    PosixDisk posixDisk_;
    Boxes* boxes_ = &qtBoxes_;
    Disk* disk_ = &posixDisk_;
    SaveDialog saveDialog_;
    SaveFolder saveFolder_;
};

}  // namespace chart
