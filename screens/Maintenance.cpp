#include "screens/Maintenance.h"

#include <QListWidget>
#include <QPushButton>

#include "core/Module1.h"
#include "files/SafeNames.h"
#include "platform/Boxes.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "screens/Form2.h"
#include "screens/Screens.h"

namespace {
constexpr const char* kInvalidFilename = "Error #504-Invalid filename";
// The file list box's pattern "*.skp", as the suffix the disk matches.
constexpr const char* kRemovalListSuffix = ".skp";
// Where a list entry keeps the file name's bytes exactly as the disk gave them.
constexpr int kNameRole = Qt::UserRole;
}  // namespace

Maintenance::Maintenance(Module1& m, Screens& screens)
    : ProgramWindow(m, "Maintenance", "Maintenance", 10185, 7245), screens_(screens) {
    // The classic window font, as on the other windows.
    applyFont(this, {"MS Sans Serif", 8.25});
    addLabel(QStringLiteral("Label1"), "Select the file that you wish to remove.", 720, 120, 6735, 255);

    File1_ = new QListWidget(this);
    File1_->setObjectName(QStringLiteral("File1"));
    File1_->setGeometry(twipsRect(720, 480, 3495, 3405));
    File1_->setSelectionMode(QAbstractItemView::SingleSelection);
    File1_->setAccessibleName(QStringLiteral("Removal lists"));
    File1_->setAccessibleDescription(QStringLiteral("Select the file that you wish to remove."));

    QPushButton* del = addButton(QStringLiteral("Command1"), "Delete", 4440, 480, 2415, 615);
    QPushButton* exit = addButton(QStringLiteral("Command2"), "Exit", 4440, 1200, 2415, 615);
    connect(del, &QPushButton::clicked, this, &Maintenance::Command1_Click);
    connect(exit, &QPushButton::clicked, this, &Maintenance::Command2_Click);

    folder_ = m_.dataPath("");
    pattern_ = kRemovalListSuffix;
    failureShownAtLoad_ = !listOrReport(true);
}

void Maintenance::fillList() {
    File1_->clear();
    for (const std::string& name : m_.sys.disk.listFiles(folder_, pattern_)) {
        auto* item = new QListWidgetItem(qtPath(name), File1_);
        item->setData(kNameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    }
}

bool Maintenance::listOrReport(bool report) {
    try {
        fillList();
        return true;
    } catch (const ProgramError& e) {
        File1_->clear();
        if (report)
            m_.sys.boxes.ok("The folder " + folder_ + " cannot be listed: " + e.description() + ".", kProgramTitle,
                            BoxIcon::Exclamation);
        return false;
    }
}

void Maintenance::refreshList() {
    // The opening that loaded the window refreshes at once; its failure has had its box.
    bool report = !failureShownAtLoad_;
    failureShownAtLoad_ = false;
    listOrReport(report);
}

std::string Maintenance::selectedName() const {
    const QList<QListWidgetItem*> selected = File1_->selectedItems();
    if (selected.isEmpty()) return {};
    QByteArray bytes = selected.front()->data(kNameRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void Maintenance::Command1_Click() {
    failureShownAtLoad_ = false;
    try {
        std::string name = selectedName();
        // Only a bare name of this folder may be deleted.
        if (name.empty() || !isSafeName(name)) throw ProgramError::of(errnum::BadFileNameOrNumber);
        m_.sys.disk.deleteFile(folder_ + name);
        fillList();
    } catch (const ProgramError&) {
        m_.sys.boxes.ok(kInvalidFilename, kProgramTitle);
        refreshList();
    }
}

void Maintenance::Command2_Click() {
    hide();
    screens_.form2().show();
}
