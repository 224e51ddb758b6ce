#pragma once
#include <QMainWindow>
#include <QMessageBox>
#include <functional>
#include <memory>
#include <optional>

#include "tools/content/ContentDraft.h"
#include "tools/content/DraftProblems.h"
#include "tools/content/window/DraftCommand.h"

class Disk;
class FolderClaim;
class FramesModel;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;
class QTimer;
class QTreeWidget;
class QUndoStack;
class SideEditor;

// The content window: the modules and units of a content folder as a tree, the chosen unit's
// aim, switches and frames, and the problems the content check finds, brought up to date as the
// teacher types. Every change is a step of the undo stack; Save writes only what changed.
class ContentWindow : public QMainWindow {
    Q_OBJECT
public:
    ContentWindow(Disk& disk, std::string key, QWidget* parent = nullptr);
    ~ContentWindow() override;

    // The questions the window asks, replaceable for tests.
    enum class PathKind { OpenFolder, NewFolder, ImportFile, ExportFile };
    std::function<QMessageBox::StandardButton(const QString& text, QMessageBox::StandardButtons,
                                              QMessageBox::StandardButton)>
        ask;
    std::function<std::optional<QString>(const QString& label, const QString& value)> askText;
    std::function<QString(PathKind)> choosePath;
    std::function<bool(int /*rows*/, class ImportDialog&)> runImportDialog;
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;

    bool openFolder(const QString& folder);
    void newFolder(const QString& folder);
    bool save();
    // A table (.tsv, .tab, .csv) goes into the chosen unit; any other file is a deck of another
    // program, laid out as the import command lays it out into new modules and units.
    void importFile(const QString& path);
    void exportUnit(const QString& path);
    void tryInVantaro();
    void toggleCipher();
    void refreshProblems();

    const ContentDraft& draft() const { return draft_; }
    const DraftReport& report() const { return report_; }
    const WindowPlace& place() const { return place_; }
    QUndoStack* undoStack() const { return undo_; }
    QTreeWidget* tree() const { return tree_; }
    QTableView* frames() const { return frames_; }
    QListWidget* problems() const { return problems_; }
    QLineEdit* aim() const { return aim_; }
    QCheckBox* norand() const { return norand_; }
    QCheckBox* noskip() const { return noskip_; }
    QLabel* counts() const { return counts_; }
    QAction* action(const QString& objectName) const;

    // Goes to the place of a problem of the list, by its row.
    void goToProblem(int row);
    void choose(const WindowPlace& place);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void importDeckFile(const QString& path);
    void change(const QString& text, ContentDraft next, WindowPlace after, int mergeKey = 0);
    void showDraft(const ContentDraft& draft, const WindowPlace& place);
    void fillTree();
    void fillUnit();
    void scheduleProblems();
    bool askToKeepChanges();
    const UnitDraft* currentUnit() const;
    bool unitEditable() const;
    std::vector<int> selectedFrames() const;
    void setStatus(const QString& text);

    // Tree actions.
    void addModule();
    void addUnit();
    void renameChosen();
    void removeChosen();
    void moveChosen(int by);
    // Frame actions.
    void addFrame(bool atEnd);
    void duplicateFrames();
    void removeFrames();
    void moveFrames(int by);
    void cutFrames();
    void copyFrames();
    void pasteFrames();
    void commitSideEditor(int column, bool typing = false);
    void commitEdits();

    Disk& disk_;
    std::string key_;
    ContentDraft draft_;
    std::optional<ContentDraft> typed_;  // the draft with a cell being typed, not yet taken
    DraftOrigins origins_;
    DraftReport report_;
    WindowPlace place_;
    std::unique_ptr<FolderClaim> claim_;
    bool folderOpen_ = false;

    QUndoStack* undo_;
    QTreeWidget* tree_;
    QLineEdit* aim_;
    QCheckBox* norand_;
    QCheckBox* noskip_;
    QLabel* counts_;
    QTableView* frames_;
    FramesModel* model_;
    SideEditor* question_;
    SideEditor* answer_;
    QLabel* sideTitle_;
    QListWidget* problems_;
    QLabel* problemsTitle_;
    QTimer* problemTimer_;
    QAction* cipherAction_ = nullptr;
    bool filling_ = false;
};
