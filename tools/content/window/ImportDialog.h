#pragma once
#include <QDialog>

#include "tools/content/ImportSource.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

// The rows of a file to import, the first of them shown, and the columns that make the question
// and the answer; a table's first row may name its columns. A deck of another program shows in
// DeckImportDialog, made on this one so that the window runs both alike.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(ImportSource source, QWidget* parent = nullptr);

    // The rows taken, without the header row when it is one.
    std::vector<std::vector<std::string>> rows() const;
    int questionColumn() const;
    int answerColumn() const;
    QCheckBox* headerBox() const { return header_; }
    QComboBox* questionBox() const { return question_; }
    QComboBox* answerBox() const { return answer_; }

    static constexpr int kPreviewRows = 10;

protected:
    // For DeckImportDialog: a dialog without the table's widgets.
    explicit ImportDialog(QWidget* parent) : QDialog(parent) {}

private:
    void fill();

    ImportSource source_;
    QCheckBox* header_ = nullptr;
    QComboBox* question_ = nullptr;
    QComboBox* answer_ = nullptr;
    QTableWidget* preview_ = nullptr;
};
