#include "platform/qt/QtBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

#include <vector>

#include "platform/qt/Keyboard.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TextSize.h"

namespace {
QString boxText(const std::string& text) {
    // A carriage return starts a new line in a box, as in a label.
    QString s = qtText(text);
    // The pair goes first: "a\r\nb" must become one line break, and replacing the lone \r first
    // would make it two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar(u'\r'), QChar(u'\n'));
    return s;
}

// The prompt stands above the folder tree, not only in the title bar.
void showPromptAboveTree(QFileDialog& dialog, const QString& prompt) {
    // Relies on the dialog being laid out by Qt in a grid; with another layout the dialog stays as
    // it is and the prompt shows only in its title.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid) return;
    struct Placed {
        QLayoutItem* item;
        int row, column, rowSpan, columnSpan;
    };
    // A grid cannot insert a row, so every item is taken out and put back one row lower.
    std::vector<Placed> items;
    while (grid->count() > 0) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // The position is read before takeAt, which removes the item and moves the next one to
        // index 0.
        grid->getItemPosition(0, &row, &column, &rowSpan, &columnSpan);
        items.push_back({grid->takeAt(0), row, column, rowSpan, columnSpan});
    }
    auto* label = new QLabel(prompt, &dialog);
    label->setObjectName(QStringLiteral("prompt"));
    // A column span of -1 reaches to the grid's right edge, however many columns there are.
    grid->addWidget(label, 0, 0, 1, -1);
    for (const auto& p : items) grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
}
}  // namespace

QString chooserStartFolder() {
    // Where Qt's own file dialogs keep the folder they showed last.
    const QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    // With nothing stored the URL is empty, which is no local file, so the home folder is used; so
    // it is when the stored folder has since been deleted.
    const QUrl last = settings.value(QStringLiteral("FileDialog/lastVisited")).toUrl();
    if (last.isLocalFile() && QDir(last.toLocalFile()).exists()) return last.toLocalFile();
    return QDir::homePath();
}

BoxAnswer QtBoxes::message(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon icon,
                           BoxDefault defaultButton) {
    QMessageBox box;
    WindowZoom::attach(box);  // the identification's question and every other box at the text size
    box.setText(boxText(text));
    box.setWindowTitle(qtText(title));
    switch (icon) {
        case BoxIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case BoxIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case BoxIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
    }
    QMessageBox::StandardButton first = QMessageBox::Ok, second = QMessageBox::NoButton;
    switch (buttons) {
        case BoxButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case BoxButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            second = QMessageBox::Cancel;
            break;
        case BoxButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            first = QMessageBox::Yes;
            second = QMessageBox::No;
            box.setEscapeButton(QMessageBox::No);
            break;
    }
    box.setDefaultButton(defaultButton == BoxDefault::Second && second != QMessageBox::NoButton ? second : first);
    showFocusFromStart(&box);
    int result = box.exec();
    switch (result) {
        case QMessageBox::Ok:
            return BoxAnswer::Ok;
        case QMessageBox::Yes:
            return BoxAnswer::Yes;
        case QMessageBox::No:
            return BoxAnswer::No;
        default:
            return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
}

std::string QtBoxes::input(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    // QInputDialog::getText's own steps, with the text size of the other windows and the focus
    // shown from the start.
    QInputDialog dialog;
    dialog.setWindowTitle(qtText(title));
    dialog.setLabelText(boxText(prompt));
    dialog.setTextValue(qtText(defaultText));
    dialog.setTextEchoMode(QLineEdit::Normal);
    WindowZoom::attach(dialog, [&dialog] { dialog.adjustSize(); });
    showFocusFromStart(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::string();
    return textOf(dialog.textValue());
}

std::string QtBoxes::chooseFolder(const std::string& prompt) {
    QFileDialog dialog(owner_, qtText(prompt));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    showPromptAboveTree(dialog, qtText(prompt));
    dialog.setDirectory(chooserStartFolder());
    showFocusFromStart(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    // Qt keeps the folder its dialog shows last; the one chosen, also when its path was typed,
    // is where the next start opens, so that a bare Return takes it again.
    dialog.setDirectory(chosen);
    return pathOf(chosen);
}
