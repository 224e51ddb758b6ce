#pragma once
#include <QDialog>

#include "tools/content/ImportSource.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

// The rows of a file to import, the first of them shown, and the columns that make the question
// and the answer; a table's first row may name its columns.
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

private:
    void fill();

    ImportSource source_;
    QCheckBox* header_;
    QComboBox* question_;
    QComboBox* answer_;
    QTableWidget* preview_;
};
