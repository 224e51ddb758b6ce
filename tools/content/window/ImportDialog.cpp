#include "tools/content/window/ImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

ImportDialog::ImportDialog(ImportSource source, QWidget* parent) : QDialog(parent), source_(std::move(source)) {
    setWindowTitle(tr("Import"));
    auto* layout = new QVBoxLayout(this);
    auto* what = new QLabel(tr("%1: %2 rows. The first %3 are shown.")
                                .arg(QString::fromStdString(source_.source))
                                .arg(source_.rows.size())
                                .arg(std::min<std::size_t>(source_.rows.size(), kPreviewRows)),
                            this);
    what->setWordWrap(true);
    layout->addWidget(what);
    for (const auto& w : source_.warnings) layout->addWidget(new QLabel(QString::fromStdString(w), this));
    auto* form = new QFormLayout;
    header_ = new QCheckBox(tr("The first row names the columns"), this);
    header_->setVisible(source_.table);
    question_ = new QComboBox(this);
    answer_ = new QComboBox(this);
    question_->setAccessibleName(tr("Question column"));
    answer_->setAccessibleName(tr("Answer column"));
    form->addRow(header_);
    form->addRow(tr("&Question column:"), question_);
    form->addRow(tr("&Answer column:"), answer_);
    layout->addLayout(form);
    preview_ = new QTableWidget(this);
    preview_->setAccessibleName(tr("Preview of the first rows"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(preview_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(header_, &QCheckBox::toggled, this, &ImportDialog::fill);
    std::size_t columns = 0;
    for (const auto& row : source_.rows) columns = std::max(columns, row.size());
    for (std::size_t c = 0; c < std::max<std::size_t>(columns, 2); ++c) {
        question_->addItem(tr("Column %1").arg(c + 1));
        answer_->addItem(tr("Column %1").arg(c + 1));
    }
    question_->setCurrentIndex(0);
    answer_->setCurrentIndex(1);
    fill();
    resize(720, 480);
}

void ImportDialog::fill() {
    const bool header = source_.table && header_->isChecked();
    const std::size_t first = header ? 1 : 0;
    const std::size_t shown =
        std::min(source_.rows.size() > first ? source_.rows.size() - first : 0, static_cast<std::size_t>(kPreviewRows));
    const int columns = question_->count();
    preview_->clear();
    preview_->setColumnCount(columns);
    preview_->setRowCount(static_cast<int>(shown));
    QStringList names;
    for (int c = 0; c < columns; ++c) {
        const auto& top = source_.rows.empty() ? std::vector<std::string>{} : source_.rows.front();
        names << (header && static_cast<std::size_t>(c) < top.size()
                      ? QString::fromStdString(top[static_cast<std::size_t>(c)])
                      : tr("Column %1").arg(c + 1));
    }
    preview_->setHorizontalHeaderLabels(names);
    for (int c = 0; c < columns; ++c) {
        question_->setItemText(c, names[c]);
        answer_->setItemText(c, names[c]);
    }
    for (std::size_t r = 0; r < shown; ++r) {
        const auto& row = source_.rows[first + r];
        for (std::size_t c = 0; c < row.size(); ++c)
            preview_->setItem(static_cast<int>(r), static_cast<int>(c),
                              new QTableWidgetItem(QString::fromStdString(row[c])));
    }
    preview_->resizeRowsToContents();
}

std::vector<std::vector<std::string>> ImportDialog::rows() const {
    const bool header = source_.table && header_ && header_->isChecked() && !source_.rows.empty();
    return {source_.rows.begin() + (header ? 1 : 0), source_.rows.end()};
}

int ImportDialog::questionColumn() const { return question_ ? question_->currentIndex() : 0; }
int ImportDialog::answerColumn() const { return answer_ ? answer_->currentIndex() : 1; }
