#pragma once
#include <functional>

#include "tools/content/ImportSource.h"
#include "tools/content/window/ImportDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

// A deck of another program before it is taken: the reader's options as the import command
// takes them (the format, KVTML's question side and extras, Anki's field names, a copied table's
// separator, the module's name), the modules and units it makes with their first frames, and what
// the reader and the layout tell. Each change of an option reads the file again.
class DeckImportDialog : public ImportDialog {
    Q_OBJECT
public:
    using Read = std::function<ImportSource(const DeckOptions&, const std::optional<std::string>& module)>;
    DeckImportDialog(QString path, Read read, QWidget* parent = nullptr);

    // The file read with the options as they stand; what went wrong shows in the dialog.
    void reread();
    // The deck as read last, when that read went well.
    const ImportSource* deckSource() const { return source_ ? &*source_ : nullptr; }
    // The same, read again first when an option was typed since.
    const ImportSource* current();
    std::optional<std::string> module() const;
    DeckOptions options() const;
    QString error() const;

    QComboBox* formatBox() const { return format_; }
    QSpinBox* questionSideBox() const { return side_; }
    QCheckBox* extrasBox() const { return extras_; }
    QLineEdit* questionFieldEdit() const { return questionField_; }
    QLineEdit* answerFieldEdit() const { return answerField_; }
    QLineEdit* separatorEdit() const { return separator_; }
    QLineEdit* moduleEdit() const { return module_; }
    QListWidget* notesList() const { return notes_; }
    QTableWidget* preview() const { return preview_; }

    void accept() override;

private:
    void fill();

    QString path_;
    Read read_;
    std::optional<ImportSource> source_;
    QString error_;
    bool stale_ = false;  // a text option typed since the last read
    QComboBox* format_;
    QSpinBox* side_;
    QCheckBox* extras_;
    QLineEdit* questionField_;
    QLineEdit* answerField_;
    QLineEdit* separator_;
    QLineEdit* module_;
    QLabel* what_;
    QListWidget* notes_;
    QTableWidget* preview_;
    QPushButton* ok_;
    QTimer* typing_;
};
