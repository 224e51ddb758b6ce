// A minimal Qt program that opens the folder chooser the program opens (Qt's own directory
// dialog, not the system's): how much of the program's start-up is the chooser itself.
#include <QApplication>
#include <QFileDialog>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFileDialog dialog(nullptr, QStringLiteral("Where do you want to store your data?"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
