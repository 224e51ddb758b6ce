#include "tools/content/window/ContentWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

#include "files/FileLines.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "platform/qt/Keyboard.h"
#include "platform/qt/TextSize.h"
#include "tools/content/DraftDeck.h"
#include "tools/content/DraftEdits.h"
#include "tools/content/DraftSave.h"
#include "tools/content/FolderClaim.h"
#include "tools/content/Table.h"
#include "tools/content/window/CellEditor.h"
#include "tools/content/window/DeckImportDialog.h"
#include "tools/content/window/FramesModel.h"
#include "tools/content/window/ImportDialog.h"

namespace {

constexpr int kMergeAim = 1;
// Typing in one cell of the side editor: one key per frame and column.
constexpr int kMergeCell = 16;
constexpr int kKindRole = Qt::UserRole + 1;

QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }

QString describe(const ProgramError& e) {
    QString where = q(e.file());
    if (e.line() > 0) where += ":" + QString::number(e.line());
    return where.isEmpty() ? q(e.description()) : where + ": " + q(e.description());
}

// A path as the problems list shows it: from the content folder.
QString shownPath(const std::string& folder, const std::string& path) {
    const std::string prefix = folder + "/";
    return q(path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path);
}

// A number in the form of the counts ("1,500").
QString grouped(int n) {
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, ',');
    return digits;
}

// Tab in the frames table walks its cells; from the last cell (Shift+Tab from the first) and
// with Ctrl from any cell it goes on to the next control, so that no table of 1,500 frames is a trap.
class LeaveTableByTab : public QObject {
public:
    LeaveTableByTab(QTableView* table, std::vector<QWidget*> order) : QObject(table), order_(std::move(order)) {
        table->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        auto* table = static_cast<QTableView*>(watched);
        const QModelIndex at = table->currentIndex();
        const int rows = table->model()->rowCount(), columns = table->model()->columnCount();
        const bool edge = !at.isValid() || (back ? at.row() == 0 && at.column() == 0
                                                 : at.row() == rows - 1 && at.column() == columns - 1);
        if (!edge && !(key->modifiers() & Qt::ControlModifier)) return false;
        const int here = static_cast<int>(std::find(order_.begin(), order_.end(), table) - order_.begin());
        const int step = back ? -1 : 1;
        const int count = static_cast<int>(order_.size());
        for (int k = 1; k < count; ++k) {
            const int to = (here + step * k + count) % count;
            QWidget* next = order_[static_cast<std::size_t>(to)];
            if (next->isEnabled() && next->isVisible()) {
                next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }

private:
    std::vector<QWidget*> order_;
};

}  // namespace

ContentWindow::ContentWindow(Disk& disk, std::string key, QWidget* parent)
    : QMainWindow(parent), disk_(disk), key_(std::move(key)) {
    setObjectName("contentWindow");
    undo_ = new QUndoStack(this);
    // The questions at the text size of the window, the focus shown from the start.
    ask = [this](const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preferred) {
        QMessageBox box(QMessageBox::Question, tr("Vantaro Content"), text, buttons, this);
        box.setDefaultButton(preferred);
        WindowZoom::attach(box);
        showFocusFromStart(&box);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    askText = [this](const QString& label, const QString& value) -> std::optional<QString> {
        QInputDialog dialog(this);
        dialog.setWindowTitle(tr("Vantaro Content"));
        dialog.setLabelText(label);
        dialog.setTextValue(value);
        WindowZoom::attach(dialog, [&dialog] { dialog.adjustSize(); });
        showFocusFromStart(&dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    };
    choosePath = [this](PathKind kind) {
        switch (kind) {
            case PathKind::OpenFolder:
                return QFileDialog::getExistingDirectory(this, tr("Open a content folder"));
            case PathKind::NewFolder:
                return QFileDialog::getSaveFileName(this, tr("New content folder"), {}, {}, nullptr,
                                                    QFileDialog::ShowDirsOnly);
            case PathKind::ImportFile:
                return QFileDialog::getOpenFileName(
                    this, tr("Import"), {},
                    tr("Everything the import reads (*.tsv *.tab *.csv *.kvtml *.apkg *.colpkg *.cards *.txt);;"
                       "Tables (*.tsv *.tab *.csv);;KVTML (*.kvtml);;Anki packages (*.apkg *.colpkg);;"
                       "Mnemosyne cards (*.cards);;Text exports and copied tables (*.txt);;All files (*)"));
            case PathKind::ExportFile:
                return QFileDialog::getSaveFileName(this, tr("Export the unit"), {}, tr("Tables (*.tsv *.csv)"));
        }
        return QString();
    };
    runImportDialog = [](int, ImportDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    startProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };

    // Left the tree, right the unit, below the problems.
    tree_ = new QTreeWidget;
    tree_->setHeaderLabel(tr("Modules and units"));
    tree_->setAccessibleName(tr("Modules and units"));
    tree_->setObjectName("tree");

    aim_ = new QLineEdit;
    aim_->setAccessibleName(tr("Aim"));
    aim_->setObjectName("aim");
    norand_ = new QCheckBox(tr("In file order (norand)"));
    norand_->setObjectName("norand");
    noskip_ = new QCheckBox(tr("Hide Remove (noskip)"));
    noskip_->setObjectName("noskip");
    counts_ = new QLabel;
    counts_->setObjectName("counts");
    // At a large text size the counts go onto a second line rather than take the tree's room.
    counts_->setWordWrap(true);
    model_ = new FramesModel(
        [this](int frame, int column, const std::string& text) {
            change(tr("Edit frame %1").arg(frame + 1),
                   edits::setCell(draft_, place_.module, place_.unit, frame, column, text),
                   WindowPlace{place_.module, place_.unit, frame, column + 1});
        },
        this);
    frames_ = new QTableView;
    frames_->setObjectName("frames");
    frames_->setAccessibleName(tr("Frames"));
    frames_->setModel(model_);
    auto* delegate = new CellDelegate(frames_);
    frames_->setItemDelegate(delegate);
    // A cell being typed in is checked as it stands, before Tab takes it.
    connect(delegate, &CellDelegate::typing, this, [this](const QModelIndex& index, const QString& text) {
        if (!unitEditable() || index.column() < FramesModel::kQuestion) return;
        typed_ = edits::setCell(draft_, place_.module, place_.unit, index.row(), index.column() - 1, s(text));
        scheduleProblems();
    });
    // Escape leaves the cell as it was, and the problems with it.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] {
        if (!typed_) return;
        typed_.reset();
        scheduleProblems();
    });
    frames_->setSelectionBehavior(QAbstractItemView::SelectItems);
    frames_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    frames_->verticalHeader()->hide();
    frames_->horizontalHeader()->setSectionResizeMode(FramesModel::kNumber, QHeaderView::ResizeToContents);
    frames_->horizontalHeader()->setSectionResizeMode(FramesModel::kQuestion, QHeaderView::Stretch);
    frames_->horizontalHeader()->setSectionResizeMode(FramesModel::kAnswer, QHeaderView::Stretch);
    frames_->setWordWrap(true);

    question_ = new SideEditor;
    question_->setObjectName("sideQuestion");
    question_->setAccessibleName(tr("Question of the frame"));
    answer_ = new SideEditor;
    answer_->setObjectName("sideAnswer");
    answer_->setAccessibleName(tr("Answer of the frame"));
    sideTitle_ = new QLabel;
    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(sideTitle_);
    auto* qLabel = new QLabel(tr("&Question:"));
    qLabel->setBuddy(question_);
    sideLayout->addWidget(qLabel);
    sideLayout->addWidget(question_);
    auto* aLabel = new QLabel(tr("A&nswer:"));
    aLabel->setBuddy(answer_);
    sideLayout->addWidget(aLabel);
    sideLayout->addWidget(answer_);

    auto* unitPane = new QWidget;
    auto* unitLayout = new QVBoxLayout(unitPane);
    auto* top = new QFormLayout;
    auto* aimLabel = new QLabel(tr("A&im:"));
    aimLabel->setBuddy(aim_);
    top->addRow(aimLabel, aim_);
    auto* switches = new QHBoxLayout;
    switches->addWidget(norand_);
    switches->addWidget(noskip_);
    // The counts take the rest of the row, at its right end, and a second line only when the
    // row has no room for one.
    switches->addWidget(counts_, 1);
    counts_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addRow(switches);
    unitLayout->addLayout(top);
    auto* tableAndSide = new QSplitter(Qt::Horizontal);
    tableAndSide->addWidget(frames_);
    tableAndSide->addWidget(side);
    tableAndSide->setStretchFactor(0, 3);
    tableAndSide->setStretchFactor(1, 1);
    unitLayout->addWidget(tableAndSide, 1);

    problems_ = new QListWidget;
    problems_->setObjectName("problems");
    problems_->setAccessibleName(tr("Problems"));
    problemsTitle_ = new QLabel(tr("Problems"));
    problemsTitle_->setBuddy(problems_);
    auto* below = new QWidget;
    auto* belowLayout = new QVBoxLayout(below);
    belowLayout->setContentsMargins(4, 0, 4, 0);
    belowLayout->addWidget(problemsTitle_);
    belowLayout->addWidget(problems_);

    auto* leftRight = new QSplitter(Qt::Horizontal);
    leftRight->addWidget(tree_);
    leftRight->addWidget(unitPane);
    leftRight->setStretchFactor(1, 3);
    leftRight->setSizes({260, 1000});
    auto* upDown = new QSplitter(Qt::Vertical);
    upDown->addWidget(leftRight);
    upDown->addWidget(below);
    upDown->setStretchFactor(0, 3);
    upDown->setSizes({540, 160});
    setCentralWidget(upDown);

    problemTimer_ = new QTimer(this);
    problemTimer_->setSingleShot(true);
    problemTimer_->setInterval(250);
    connect(problemTimer_, &QTimer::timeout, this, &ContentWindow::refreshProblems);

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_ || !item) return;
        WindowPlace p;
        if (item->parent()) {
            p.module = tree_->indexOfTopLevelItem(item->parent());
            p.unit = item->parent()->indexOfChild(item);
        } else {
            p.module = tree_->indexOfTopLevelItem(item);
        }
        p.frame = 0;
        place_ = p;
        fillUnit();
    });
    connect(aim_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!unitEditable()) return;
        change(tr("Edit the aim"), edits::setAim(draft_, place_.module, place_.unit, s(text)), place_, kMergeAim);
    });
    auto switched = [this] {
        if (!unitEditable()) return;
        change(tr("Change the switches"),
               edits::setSwitches(draft_, place_.module, place_.unit, norand_->isChecked(), noskip_->isChecked()),
               place_);
    };
    connect(norand_, &QCheckBox::clicked, this, switched);
    connect(noskip_, &QCheckBox::clicked, this, switched);
    connect(frames_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (filling_) return;
        place_.frame = index.isValid() ? index.row() : -1;
        if (index.isValid()) place_.column = std::max(1, index.column());
        const UnitDraft* unit = currentUnit();
        const bool has = unit && place_.frame >= 0 && place_.frame < static_cast<int>(unit->text.frames.size());
        // The editor being typed in keeps its text and cursor: the draft holds the same text.
        const UnitFrame* frame = has ? &unit->text.frames[static_cast<std::size_t>(place_.frame)] : nullptr;
        const QString questionText = frame ? q(cellText(frame->question)) : QString();
        const QString answerText = frame ? q(cellText(frame->answer)) : QString();
        if (question_->toPlainText() != questionText) question_->setPlainText(questionText);
        if (answer_->toPlainText() != answerText) answer_->setPlainText(answerText);
        question_->setEnabled(has && unitEditable());
        answer_->setEnabled(has && unitEditable());
        sideTitle_->setText(has ? tr("Frame %1").arg(place_.frame + 1) : tr("No frame chosen"));
    });
    connect(question_, &SideEditor::committed, this, [this] { commitSideEditor(0); });
    connect(answer_, &SideEditor::committed, this, [this] { commitSideEditor(1); });
    // Typing in the side editor changes the frame as it goes, one undo step a cell, so that the
    // problems follow the text.
    connect(question_, &QPlainTextEdit::textChanged, this, [this] {
        if (question_->hasFocus()) commitSideEditor(0, true);
    });
    connect(answer_, &QPlainTextEdit::textChanged, this, [this] {
        if (answer_->hasFocus()) commitSideEditor(1, true);
    });
    connect(problems_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { goToProblem(problems_->row(item)); });
    connect(problems_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goToProblem(problems_->row(item)); });
    connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });

    buildMenus();
    setWindowIcon(QApplication::windowIcon());
    setWindowTitle(tr("Vantaro Content") + "[*]");
    resize(1280, 760);

    // By keyboard: Tab from the tree through the unit to the problems; the side editor gives Tab
    // on, as the cell editor does; Return toggles a switch as Space does.
    question_->setTabChangesFocus(true);
    answer_->setTabChangesFocus(true);
    pressOnReturn(norand_);
    pressOnReturn(noskip_);
    const std::vector<QWidget*> order{tree_, aim_, norand_, noskip_, frames_, question_, answer_, problems_};
    for (std::size_t k = 1; k < order.size(); ++k) setTabOrder(order[k - 1], order[k]);
    new LeaveTableByTab(frames_, order);
    showFocusFromStart(this);
    // The window fills a small screen already: a larger text takes its room from the layouts.
    WindowZoom::attach(
        *this, [this] { frames_->resizeRowsToContents(); }, WindowZoom::Sizing::Keep);
    setStatus(tr("Open a content folder, or make a new one (File menu)."));
    showDraft(draft_, place_);
}

ContentWindow::~ContentWindow() {
    // The side editors lose the focus while the window goes: nothing is taken from them then.
    disconnect(question_, nullptr, this, nullptr);
    disconnect(answer_, nullptr, this, nullptr);
}

QAction* ContentWindow::action(const QString& objectName) const { return findChild<QAction*>(objectName); }

void ContentWindow::buildMenus() {
    auto add = [this](QMenu* menu, const QString& name, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        if (!keys.isEmpty()) a->setShortcut(keys);
        // What is typed in a cell or the side editor counts before the action.
        connect(a, &QAction::triggered, this, [this, slot] {
            commitEdits();
            slot();
        });
        return a;
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    add(file, "newFolder", tr("&New folder..."), QKeySequence::New, [this] {
        if (!askToKeepChanges()) return;
        const QString folder = choosePath(PathKind::NewFolder);
        if (!folder.isEmpty()) newFolder(folder);
    });
    add(file, "open", tr("&Open..."), QKeySequence::Open, [this] {
        if (!askToKeepChanges()) return;
        const QString folder = choosePath(PathKind::OpenFolder);
        if (!folder.isEmpty()) openFolder(folder);
    });
    add(file, "save", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    file->addSeparator();
    add(file, "import", tr("&Import..."), QKeySequence(Qt::CTRL | Qt::Key_I), [this] {
        const QString path = choosePath(PathKind::ImportFile);
        if (!path.isEmpty()) importFile(path);
    });
    add(file, "export", tr("&Export..."), QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        const QString path = choosePath(PathKind::ExportFile);
        if (!path.isEmpty()) exportUnit(path);
    });
    file->addSeparator();
    cipherAction_ = add(file, "cipher", tr("Encipher this folder"), QKeySequence(), [this] { toggleCipher(); });
    add(file, "try", tr("&Try in Vantaro"), QKeySequence(Qt::Key_F5), [this] { tryInVantaro(); });
    file->addSeparator();
    add(file, "quit", tr("&Quit"), QKeySequence::Quit, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* undo = undo_->createUndoAction(this, tr("&Undo"));
    undo->setObjectName("undo");
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undo_->createRedoAction(this, tr("&Redo"));
    redo->setObjectName("redo");
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    add(edit, "cut", tr("Cu&t frames"), QKeySequence::Cut, [this] { cutFrames(); });
    add(edit, "copy", tr("&Copy frames"), QKeySequence::Copy, [this] { copyFrames(); });
    add(edit, "paste", tr("&Paste frames"), QKeySequence::Paste, [this] { pasteFrames(); });
    edit->addSeparator();
    add(edit, "addFrame", tr("&Add a frame at the end"), QKeySequence(Qt::CTRL | Qt::Key_Return),
        [this] { addFrame(true); });
    add(edit, "insertFrame", tr("&Insert a frame"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return),
        [this] { addFrame(false); });
    add(edit, "duplicateFrames", tr("&Duplicate frames"), QKeySequence(Qt::CTRL | Qt::Key_D),
        [this] { duplicateFrames(); });
    add(edit, "removeFrames", tr("Re&move frames"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
        [this] { removeFrames(); });
    add(edit, "frameUp", tr("Move frames &up"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up),
        [this] { moveFrames(-1); });
    add(edit, "frameDown", tr("Move frames do&wn"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down),
        [this] { moveFrames(1); });

    QMenu* content = menuBar()->addMenu(tr("&Content"));
    add(content, "addModule", tr("Add a &module..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M),
        [this] { addModule(); });
    add(content, "addUnit", tr("Add a &unit..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U),
        [this] { addUnit(); });
    // F2 renames in the tree; in the frames table it opens the cell.
    QAction* rename = add(content, "rename", tr("&Rename..."), QKeySequence(Qt::Key_F2), [this] { renameChosen(); });
    rename->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tree_->addAction(rename);
    add(content, "remove", tr("R&emove..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
        [this] { removeChosen(); });
    add(content, "moveUp", tr("Move u&p"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Up), [this] { moveChosen(-1); });
    add(content, "moveDown", tr("Move &down"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down),
        [this] { moveChosen(1); });
    content->addSeparator();
    add(content, "goTree", tr("Go to the &tree"), QKeySequence(Qt::ALT | Qt::Key_1), [this] { tree_->setFocus(); });
    add(content, "goFrames", tr("Go to the &frames"), QKeySequence(Qt::ALT | Qt::Key_2),
        [this] { frames_->setFocus(); });
    add(content, "goProblems", tr("Go to the p&roblems"), QKeySequence(Qt::ALT | Qt::Key_3),
        [this] { problems_->setFocus(); });
}

void ContentWindow::setStatus(const QString& text) { statusBar()->showMessage(text); }

const UnitDraft* ContentWindow::currentUnit() const {
    if (place_.module < 0 || place_.module >= static_cast<int>(draft_.modules.size())) return nullptr;
    const auto& units = draft_.modules[static_cast<std::size_t>(place_.module)].units;
    if (place_.unit < 0 || place_.unit >= static_cast<int>(units.size())) return nullptr;
    return units[static_cast<std::size_t>(place_.unit)].get();
}

bool ContentWindow::unitEditable() const {
    const UnitDraft* unit = currentUnit();
    return unit && !unit->unreadable && !filling_;
}

void ContentWindow::change(const QString& text, ContentDraft next, WindowPlace after, int mergeKey) {
    undo_->push(new DraftCommand(
        text, draft_, std::move(next), place_, after,
        [this](const ContentDraft& d, const WindowPlace& p) { showDraft(d, p); }, mergeKey));
}

void ContentWindow::showDraft(const ContentDraft& draft, const WindowPlace& place) {
    typed_.reset();
    draft_ = draft;
    place_ = place;
    fillTree();
    fillUnit();
    if (cipherAction_)
        cipherAction_->setText(draft_.encrypted ? tr("Store as plain text") : tr("Encipher this folder"));
    scheduleProblems();
}

void ContentWindow::fillTree() {
    filling_ = true;
    tree_->clear();
    QTreeWidgetItem* current = nullptr;
    for (std::size_t m = 0; m < draft_.modules.size(); ++m) {
        const ModuleDraft& module = draft_.modules[m];
        auto* item = new QTreeWidgetItem(tree_, {q(module.name)});
        item->setData(0, kKindRole, 0);
        if (static_cast<int>(m) == place_.module && place_.unit < 0) current = item;
        for (std::size_t u = 0; u < module.units.size(); ++u) {
            auto* child = new QTreeWidgetItem(item, {q(module.units[u]->name)});
            child->setData(0, kKindRole, 1);
            if (static_cast<int>(m) == place_.module && static_cast<int>(u) == place_.unit) current = child;
        }
    }
    tree_->expandAll();
    if (current) tree_->setCurrentItem(current);
    filling_ = false;
}

void ContentWindow::fillUnit() {
    filling_ = true;
    const UnitDraft* unit = currentUnit();
    UnitPtr shared;
    if (unit)
        shared = draft_.modules[static_cast<std::size_t>(place_.module)].units[static_cast<std::size_t>(place_.unit)];
    const bool editable = unit && !unit->unreadable;
    const bool sameRows = model_->unit() && shared && model_->unit()->id == shared->id &&
                          model_->rowCount() == static_cast<int>(shared->text.frames.size());
    model_->show(shared, editable);
    if (aim_->text() != (unit ? q(unit->text.aim) : QString())) aim_->setText(unit ? q(unit->text.aim) : QString());
    aim_->setEnabled(editable);
    norand_->setEnabled(editable);
    noskip_->setEnabled(editable);
    norand_->setChecked(unit && keepsFileOrder(unit->text));
    noskip_->setChecked(unit && hidesRemove(unit->text));
    if (unit) {
        std::size_t longest = 0;
        for (const auto& f : unit->text.frames) longest = std::max(longest, f.answer.size());
        counts_->setText(tr("%1 of %2 frames · answer lines: at most %3 of %4")
                             .arg(grouped(static_cast<int>(unit->text.frames.size())), grouped(kMaxFrames))
                             .arg(longest)
                             .arg(kMaxAnswerLines));
    } else {
        counts_->setText(place_.module >= 0 ? tr("Choose a unit of the module, or add one.") : QString());
    }
    // A whole unit of 1,500 frames is measured when it is shown; while it is edited, the frame
    // that changed.
    if (sameRows && place_.frame >= 0 && place_.frame < model_->rowCount()) {
        // The frames chosen and their neighbours: a move changes the row it passes.
        std::vector<int> rows = selectedFrames();
        rows.push_back(place_.frame);
        const int first = std::max(0, *std::min_element(rows.begin(), rows.end()) - 1);
        const int last = std::min(model_->rowCount() - 1, *std::max_element(rows.begin(), rows.end()) + 1);
        for (int r = first; r <= last; ++r) frames_->resizeRowToContents(r);
    } else {
        frames_->resizeRowsToContents();
    }
    const int rows = model_->rowCount();
    filling_ = false;
    if (rows > 0) {
        const int row = std::clamp(place_.frame, 0, rows - 1);
        frames_->setCurrentIndex(model_->index(row, std::clamp(place_.column, 1, 2)));
    } else {
        frames_->setCurrentIndex({});
        question_->clear();
        answer_->clear();
        question_->setEnabled(false);
        answer_->setEnabled(false);
        sideTitle_->setText(tr("No frame chosen"));
    }
}

void ContentWindow::scheduleProblems() { problemTimer_->start(); }

void ContentWindow::refreshProblems() {
    problemTimer_->stop();
    problems_->clear();
    if (!folderOpen_) {
        report_ = {};
        problemsTitle_->setText(tr("Problems"));
        return;
    }
    try {
        report_ = draftProblems(disk_, typed_ ? *typed_ : draft_, origins_, key_);
    } catch (const ProgramError& e) {
        report_ = {};
        problems_->addItem(tr("The folder cannot be checked: %1").arg(describe(e)));
        return;
    }
    for (const DraftProblem& p : report_.problems) {
        QString text = shownPath(draft_.folder, p.problem.file);
        if (p.problem.line > 0) text += ":" + QString::number(p.problem.line);
        text += p.problem.severity == Severity::Error     ? tr(": error: ")
                : p.problem.severity == Severity::Warning ? tr(": warning: ")
                                                          : tr(": note: ");
        text += q(p.problem.what);
        auto* item = new QListWidgetItem(text, problems_);
        item->setToolTip(text);
    }
    const CheckReport& c = report_.check;
    const auto errors = std::count_if(report_.problems.begin(), report_.problems.end(),
                                      [](const DraftProblem& p) { return p.problem.severity == Severity::Error; });
    auto counted = [](long long n, const QString& one, const QString& many) {
        return QString::number(n) + " " + (n == 1 ? one : many);
    };
    problemsTitle_->setText(tr("&Problems: %1, %2 (%3, %4, %5)")
                                .arg(counted(errors, tr("error"), tr("errors")))
                                .arg(counted(c.warnings(), tr("warning"), tr("warnings")))
                                .arg(counted(c.modules, tr("module"), tr("modules")))
                                .arg(counted(c.units, tr("unit"), tr("units")))
                                .arg(counted(c.frames, tr("frame"), tr("frames"))));
}

void ContentWindow::choose(const WindowPlace& place) {
    place_ = place;
    fillTree();
    fillUnit();
}

void ContentWindow::goToProblem(int row) {
    if (row < 0 || row >= static_cast<int>(report_.problems.size())) return;
    const DraftPlace& at = report_.problems[static_cast<std::size_t>(row)].place;
    if (at.module < 0) return;
    WindowPlace p{at.module, at.unit, std::max(0, at.frame), at.column >= 0 ? at.column + 1 : 1};
    choose(p);
    switch (at.kind) {
        case DraftPlace::Kind::Aim:
            aim_->setFocus();
            break;
        case DraftPlace::Kind::Switches:
            norand_->setFocus();
            break;
        case DraftPlace::Kind::Cell:
            frames_->setFocus();
            frames_->setCurrentIndex(model_->index(at.frame, at.column + 1));
            break;
        default:
            tree_->setFocus();
            break;
    }
}

bool ContentWindow::askToKeepChanges() {
    if (undo_->isClean()) return true;
    const auto answer = ask(tr("The folder has changes that are not saved. Save them?"),
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save) return save();
    return answer == QMessageBox::Discard;
}

void ContentWindow::closeEvent(QCloseEvent* event) {
    commitEdits();
    if (askToKeepChanges()) event->accept();
    else event->ignore();
}

bool ContentWindow::openFolder(const QString& folder) {
    std::string notes;
    try {
        auto claim = std::make_unique<FolderClaim>(disk_, s(folder), key_, notes);
        OpenedFolder opened = openContentFolder(disk_, s(folder), key_);
        claim_ = std::move(claim);
        origins_ = std::move(opened.origins);
        folderOpen_ = true;
        undo_->clear();
        showDraft(opened.draft,
                  WindowPlace{opened.draft.modules.empty() ? -1 : 0,
                              !opened.draft.modules.empty() && !opened.draft.modules[0].units.empty() ? 0 : -1, 0, 1});
        refreshProblems();
        setWindowTitle(tr("Vantaro Content - %1").arg(folder) + "[*]");
        setWindowModified(false);
        setStatus(notes.empty() ? tr("Opened %1.").arg(QFileInfo(folder).fileName()) : q(notes).trimmed());
        return true;
    } catch (const ProgramError& e) {
        ask(tr("The folder cannot be opened: %1").arg(describe(e)), QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
}

void ContentWindow::newFolder(const QString& folder) {
    if (disk_.fileExists(s(QDir(folder).filePath("modules.txt")))) {
        setStatus(tr("%1 holds content already: it is opened.").arg(folder));
        openFolder(folder);
        return;
    }
    std::string notes;
    claim_.reset();
    ContentDraft fresh;
    fresh.folder = s(QDir::cleanPath(folder));
    origins_ = {};
    folderOpen_ = true;
    undo_->clear();
    showDraft(fresh, WindowPlace{});
    refreshProblems();
    setWindowTitle(tr("Vantaro Content - %1").arg(folder) + "[*]");
    setStatus(tr("A new content folder: add a module (Ctrl+Shift+M) and its units (Ctrl+Shift+U), then save."));
}

bool ContentWindow::save() {
    commitEdits();
    if (!folderOpen_) return false;
    refreshProblems();
    if (report_.saveBlocked()) {
        ask(tr("The folder is not saved: the problems marked first keep it from being written as it stands. "
               "Change them, then save again."),
            QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    try {
        SavePlan plan = planSave(disk_, draft_, origins_, key_);
        if (!plan.changedOnDisk.empty()) {
            QStringList files;
            for (const auto& f : plan.changedOnDisk) files << shownPath(draft_.folder, f);
            const auto answer = ask(tr("These files changed on the disk since they were opened: %1. "
                                       "Write over them with what the window holds?")
                                        .arg(files.join(", ")),
                                    QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
            if (answer != QMessageBox::Save) {
                setStatus(tr("Not saved: the files on the disk stay as they are."));
                return false;
            }
        }
        if (!claim_ && disk_.entryExists(draft_.folder)) {
            std::string notes;
            claim_ = std::make_unique<FolderClaim>(disk_, draft_.folder, key_, notes);
        }
        if (plan.empty()) {
            undo_->setClean();
            setStatus(tr("Nothing changed: no file written."));
            return true;
        }
        plan.change.apply(disk_);
        if (!claim_) {
            std::string notes;
            claim_ = std::make_unique<FolderClaim>(disk_, draft_.folder, key_, notes);
        }
        origins_ = std::move(plan.after);
        undo_->setClean();
        QString status = tr("Saved: %1 files written, %2 removed.").arg(plan.written.size()).arg(plan.removed.size());
        for (const auto& f : plan.becameUtf8)
            status +=
                " " + tr("%1 is now UTF-8: a new character has no Windows-1252 code.").arg(shownPath(draft_.folder, f));
        setStatus(status);
        refreshProblems();
        return true;
    } catch (const ProgramError& e) {
        ask(tr("The folder is not saved, and every file stays as it was: %1").arg(describe(e)), QMessageBox::Ok,
            QMessageBox::Ok);
        setStatus(tr("Not saved: %1").arg(describe(e)));
        return false;
    }
}

void ContentWindow::importFile(const QString& path) {
    if (!importsAsTable(s(path))) {
        importDeckFile(path);
        return;
    }
    if (!unitEditable()) {
        ask(tr("Choose the unit the frames go into first (add one with Ctrl+Shift+U)."), QMessageBox::Ok,
            QMessageBox::Ok);
        return;
    }
    try {
        ImportDialog dialog(readImportSource(disk_, s(path)), this);
        WindowZoom::attach(dialog, {}, WindowZoom::Sizing::Keep);
        showFocusFromStart(&dialog);
        if (!runImportDialog(0, dialog)) return;
        const std::vector<UnitFrame> frames =
            framesOfRows(dialog.rows(), dialog.questionColumn(), dialog.answerColumn());
        const int at = static_cast<int>(currentUnit()->text.frames.size());
        change(tr("Import %1 frames").arg(frames.size()),
               edits::insertFrames(draft_, place_.module, place_.unit, at, frames),
               WindowPlace{place_.module, place_.unit, at, 1});
        setStatus(tr("Imported %1 frames from %2.").arg(frames.size()).arg(path));
    } catch (const ProgramError& e) {
        ask(tr("The file cannot be imported: %1").arg(describe(e)), QMessageBox::Ok, QMessageBox::Ok);
    }
}

void ContentWindow::importDeckFile(const QString& path) {
    if (!folderOpen_) {
        ask(tr("Open or make a content folder first: the deck becomes modules and units of it."), QMessageBox::Ok,
            QMessageBox::Ok);
        return;
    }
    const std::string file = s(path);
    DeckImportDialog dialog(
        path,
        [file](const DeckOptions& options, const std::optional<std::string>& module) {
            return readDeckSource(file, options, module, ImportDialog::kPreviewRows);
        },
        this);
    WindowZoom::attach(dialog, {}, WindowZoom::Sizing::Keep);
    showFocusFromStart(&dialog);
    if (!runImportDialog(0, dialog)) return;
    const ImportSource* source = dialog.current();
    if (!source) return;
    try {
        const DraftDeck added = addDeckToDraft(draft_, *source->deck, dialog.module());
        change(tr("Import %1").arg(QFileInfo(path).fileName()), added.draft,
               WindowPlace{added.firstModule, added.firstUnit, 0, 1});
        QString status = tr("Imported %1 frames into %2 units from %3.").arg(added.frames).arg(added.units).arg(path);
        for (const auto& note : added.notes) status += " " + q(note);
        setStatus(status);
    } catch (const ProgramError& e) {
        ask(tr("The deck cannot be imported: %1").arg(describe(e)), QMessageBox::Ok, QMessageBox::Ok);
    }
}

void ContentWindow::exportUnit(const QString& path) {
    const UnitDraft* unit = currentUnit();
    if (!unit) return;
    const TableFormat format = tableFormatOfPath(s(path)).value_or(TableFormat::Tsv);
    std::vector<std::vector<std::string>> rows{{"Question", "Answer"}};
    for (const auto& f : unit->text.frames) rows.push_back({cellText(f.question), cellText(f.answer)});
    try {
        writeFileLines(disk_, s(path), tableRecords(rows, format));
        setStatus(tr("Wrote %1: %2 rows.").arg(path).arg(unit->text.frames.size()));
    } catch (const ProgramError& e) {
        ask(tr("The table cannot be written: %1").arg(describe(e)), QMessageBox::Ok, QMessageBox::Ok);
    }
}

void ContentWindow::toggleCipher() {
    if (!folderOpen_) return;
    const bool encipher = !draft_.encrypted;
    change(encipher ? tr("Encipher this folder") : tr("Store as plain text"), edits::setEncrypted(draft_, encipher),
           place_);
    setStatus(encipher ? tr("The folder is saved enciphered; a line the cipher cannot take shows as a problem.")
                       : tr("The folder is saved as plain text."));
}

void ContentWindow::tryInVantaro() {
    if (!folderOpen_) return;
    if (!undo_->isClean()) {
        const auto answer = ask(tr("Vantaro drills the folder as it is saved. Save the changes first?"),
                                QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Save);
        if (answer != QMessageBox::Save || !save()) return;
    }
    // The drill program beside this one, else the one the system finds; the folder is one
    // argument of its own, never read by a shell.
    QString program = QDir(QCoreApplication::applicationDirPath()).filePath("vantaro");
    if (!QFileInfo(program).isExecutable()) program = "vantaro";
    if (startProgram(program, {q(draft_.folder)})) setStatus(tr("Vantaro started on %1.").arg(q(draft_.folder)));
    else ask(tr("Vantaro could not be started (%1).").arg(program), QMessageBox::Ok, QMessageBox::Ok);
}

void ContentWindow::addModule() {
    if (!folderOpen_) return;
    const auto name = askText(tr("Name of the new module:"), QString());
    if (!name || name->isEmpty()) return;
    const int at = place_.module < 0 ? static_cast<int>(draft_.modules.size()) : place_.module + 1;
    change(tr("Add the module %1").arg(*name), edits::addModule(draft_, at, s(*name)), WindowPlace{at, -1, 0, 1});
}

void ContentWindow::addUnit() {
    if (place_.module < 0) return;
    const auto name = askText(tr("Name of the new unit:"), QString());
    if (!name || name->isEmpty()) return;
    const auto& units = draft_.modules[static_cast<std::size_t>(place_.module)].units;
    const int at = place_.unit < 0 ? static_cast<int>(units.size()) : place_.unit + 1;
    change(tr("Add the unit %1").arg(*name), edits::addUnit(draft_, place_.module, at, s(*name)),
           WindowPlace{place_.module, at, 0, 1});
}

void ContentWindow::renameChosen() {
    if (place_.module < 0) return;
    const UnitDraft* chosen = currentUnit();
    const bool unit = chosen != nullptr;
    const std::string old = chosen ? chosen->name : draft_.modules[static_cast<std::size_t>(place_.module)].name;
    const auto name = askText(unit ? tr("New name of the unit:") : tr("New name of the module:"), q(old));
    if (!name || s(*name) == old) return;
    change(tr("Rename %1").arg(q(old)),
           unit ? edits::renameUnit(draft_, place_.module, place_.unit, s(*name))
                : edits::renameModule(draft_, place_.module, s(*name)),
           place_);
}

void ContentWindow::removeChosen() {
    if (place_.module < 0) return;
    const UnitDraft* chosen = currentUnit();
    const bool unit = chosen != nullptr;
    const QString name = q(chosen ? chosen->name : draft_.modules[static_cast<std::size_t>(place_.module)].name);
    const auto answer = ask(unit ? tr("Remove the unit %1 and its frames? Save removes its file.").arg(name)
                                 : tr("Remove the module %1 with all its units? Save removes their files.").arg(name),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    change(tr("Remove %1").arg(name),
           unit ? edits::removeUnit(draft_, place_.module, place_.unit) : edits::removeModule(draft_, place_.module),
           WindowPlace{unit ? place_.module : -1, -1, 0, 1});
}

void ContentWindow::moveChosen(int by) {
    if (place_.module < 0) return;
    if (place_.unit >= 0) {
        const int count = static_cast<int>(draft_.modules[static_cast<std::size_t>(place_.module)].units.size());
        const int to = place_.unit + by;
        if (to < 0 || to >= count) return;
        change(tr("Move the unit"), edits::moveUnit(draft_, place_.module, place_.unit, to),
               WindowPlace{place_.module, to, place_.frame, place_.column});
        return;
    }
    const int to = place_.module + by;
    if (to < 0 || to >= static_cast<int>(draft_.modules.size())) return;
    change(tr("Move the module"), edits::moveModule(draft_, place_.module, to), WindowPlace{to, -1, 0, 1});
}

std::vector<int> ContentWindow::selectedFrames() const {
    std::vector<int> rows;
    for (const QModelIndex& index : frames_->selectionModel()->selectedIndexes()) rows.push_back(index.row());
    if (rows.empty() && frames_->currentIndex().isValid()) rows.push_back(frames_->currentIndex().row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ContentWindow::addFrame(bool atEnd) {
    if (!unitEditable()) return;
    const int count = static_cast<int>(currentUnit()->text.frames.size());
    const int at = atEnd || place_.frame < 0 ? count : std::min(place_.frame, count);
    change(atEnd ? tr("Add a frame") : tr("Insert a frame"),
           edits::insertFrames(draft_, place_.module, place_.unit, at, {UnitFrame{}}),
           WindowPlace{place_.module, place_.unit, at, 1});
    frames_->setFocus();
}

void ContentWindow::duplicateFrames() {
    if (!unitEditable()) return;
    const std::vector<int> rows = selectedFrames();
    if (rows.empty()) return;
    std::vector<UnitFrame> copies;
    for (int r : rows) copies.push_back(currentUnit()->text.frames[static_cast<std::size_t>(r)]);
    const int at = rows.back() + 1;
    change(tr("Duplicate frames"), edits::insertFrames(draft_, place_.module, place_.unit, at, copies),
           WindowPlace{place_.module, place_.unit, at, place_.column});
}

void ContentWindow::removeFrames() {
    if (!unitEditable()) return;
    const std::vector<int> rows = selectedFrames();
    if (rows.empty()) return;
    ContentDraft next = draft_;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        next = edits::removeFrames(next, place_.module, place_.unit, *it, 1);
    change(tr("Remove frames"), std::move(next), WindowPlace{place_.module, place_.unit, rows.front(), place_.column});
}

void ContentWindow::moveFrames(int by) {
    if (!unitEditable()) return;
    const std::vector<int> rows = selectedFrames();
    if (rows.empty() || rows.back() - rows.front() + 1 != static_cast<int>(rows.size())) return;
    const int count = static_cast<int>(currentUnit()->text.frames.size());
    const int to = rows.front() + by;
    if (to < 0 || to + static_cast<int>(rows.size()) > count) return;
    change(tr("Move frames"),
           edits::moveFrames(draft_, place_.module, place_.unit, rows.front(), static_cast<int>(rows.size()), to),
           WindowPlace{place_.module, place_.unit, place_.frame + by, place_.column});
}

void ContentWindow::copyFrames() {
    const UnitDraft* unit = currentUnit();
    if (!unit) return;
    std::vector<UnitFrame> frames;
    for (int r : selectedFrames()) frames.push_back(unit->text.frames[static_cast<std::size_t>(r)]);
    if (frames.empty()) return;
    QApplication::clipboard()->setText(q(framesAsTsv(frames)));
    setStatus(tr("%1 frames copied as tab-separated text.").arg(frames.size()));
}

void ContentWindow::cutFrames() {
    if (!unitEditable()) return;
    copyFrames();
    removeFrames();
}

void ContentWindow::pasteFrames() {
    if (!unitEditable()) return;
    try {
        const std::vector<UnitFrame> frames = framesOfTsv(s(QApplication::clipboard()->text()));
        if (frames.empty()) return;
        const int count = static_cast<int>(currentUnit()->text.frames.size());
        const int at = place_.frame < 0 ? count : std::min(place_.frame + 1, count);
        change(tr("Paste frames"), edits::insertFrames(draft_, place_.module, place_.unit, at, frames),
               WindowPlace{place_.module, place_.unit, at, 1});
    } catch (const ProgramError& e) {
        setStatus(tr("Nothing pasted: %1").arg(describe(e)));
    }
}

void ContentWindow::commitEdits() {
    if (QWidget* editor = frames_->indexWidget(frames_->currentIndex()))
        frames_->itemDelegate()->setModelData(editor, model_, frames_->currentIndex());
    commitSideEditor(0);
    commitSideEditor(1);
}

void ContentWindow::commitSideEditor(int column, bool typing) {
    if (!unitEditable()) return;
    const UnitDraft* unit = currentUnit();
    if (place_.frame < 0 || place_.frame >= static_cast<int>(unit->text.frames.size())) return;
    SideEditor* editor = column == 0 ? question_ : answer_;
    if (!editor->isEnabled()) return;
    const UnitFrame& frame = unit->text.frames[static_cast<std::size_t>(place_.frame)];
    const std::string text = s(editor->toPlainText());
    if (text == cellText(column == 0 ? frame.question : frame.answer)) return;
    change(tr("Edit frame %1").arg(place_.frame + 1),
           edits::setCell(draft_, place_.module, place_.unit, place_.frame, column, text),
           WindowPlace{place_.module, place_.unit, place_.frame, column + 1},
           typing ? kMergeCell + 2 * place_.frame + column : 0);
}
