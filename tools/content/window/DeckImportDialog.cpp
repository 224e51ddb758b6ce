#include "tools/content/window/DeckImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ProgramError.h"

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }

QString described(const ProgramError& e) {
    QString where = q(e.file());
    if (e.line() > 0) where += ":" + QString::number(e.line());
    return where.isEmpty() ? q(e.description()) : where + ": " + q(e.description());
}

}  // namespace

DeckImportDialog::DeckImportDialog(QString path, Read read, QWidget* parent)
    : ImportDialog(parent), path_(std::move(path)), read_(std::move(read)) {
    setWindowTitle(tr("Import a deck"));
    auto* layout = new QVBoxLayout(this);
    what_ = new QLabel(this);
    what_->setWordWrap(true);
    what_->setObjectName("deckWhat");
    layout->addWidget(what_);

    auto* form = new QFormLayout;
    format_ = new QComboBox(this);
    format_->setAccessibleName(tr("Format"));
    format_->addItem(tr("By the file's name and contents"), -1);
    const std::pair<DeckFormat, QString> formats[] = {
        {DeckFormat::Kvtml, tr("KVTML (Parley, KWordQuiz, KHangMan)")},
        {DeckFormat::AnkiPackage, tr("Anki package (.apkg, .colpkg)")},
        {DeckFormat::AnkiText, tr("Anki text export")},
        {DeckFormat::MnemosyneCards, tr("Mnemosyne cards (.cards)")},
        {DeckFormat::MnemosyneText, tr("Mnemosyne text export")},
        {DeckFormat::Table, tr("Copied table with a separator")},
    };
    for (const auto& [format, name] : formats) format_->addItem(name, static_cast<int>(format));
    side_ = new QSpinBox(this);
    side_->setRange(0, 99);
    side_->setAccessibleName(tr("Question side (KVTML)"));
    extras_ = new QCheckBox(tr("Comments and pronunciations as further answer lines (KVTML)"), this);
    questionField_ = new QLineEdit(this);
    questionField_->setPlaceholderText(tr("the first field"));
    questionField_->setAccessibleName(tr("Question field (Anki)"));
    answerField_ = new QLineEdit(this);
    answerField_->setPlaceholderText(tr("the second field"));
    answerField_->setAccessibleName(tr("Answer field (Anki)"));
    separator_ = new QLineEdit(this);
    separator_->setPlaceholderText(tr("a tab"));
    separator_->setAccessibleName(tr("Separator (copied table)"));
    module_ = new QLineEdit(this);
    module_->setPlaceholderText(tr("the deck's title"));
    module_->setAccessibleName(tr("Module"));
    form->addRow(tr("&Format:"), format_);
    form->addRow(tr("&Question side (KVTML, from 0):"), side_);
    form->addRow(extras_);
    form->addRow(tr("Question &field (Anki):"), questionField_);
    form->addRow(tr("Ans&wer field (Anki):"), answerField_);
    form->addRow(tr("&Separator (copied table):"), separator_);
    form->addRow(tr("&Module:"), module_);
    layout->addLayout(form);

    notes_ = new QListWidget(this);
    notes_->setAccessibleName(tr("What the import tells"));
    notes_->setMaximumHeight(110);
    notes_->setWordWrap(true);
    notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(notes_);
    preview_ = new QTableWidget(this);
    preview_->setAccessibleName(tr("Preview of the first frames"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(preview_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &DeckImportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Text options are read again once the typing pauses, or at OK.
    typing_ = new QTimer(this);
    typing_->setSingleShot(true);
    typing_->setInterval(400);
    connect(typing_, &QTimer::timeout, this, &DeckImportDialog::reread);
    for (QLineEdit* edit : {questionField_, answerField_, separator_, module_})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            stale_ = true;
            typing_->start();
        });
    connect(format_, &QComboBox::currentIndexChanged, this, &DeckImportDialog::reread);
    connect(side_, &QSpinBox::valueChanged, this, &DeckImportDialog::reread);
    connect(extras_, &QCheckBox::toggled, this, &DeckImportDialog::reread);
    reread();
    resize(760, 560);
}

DeckOptions DeckImportDialog::options() const {
    DeckOptions o;
    const int format = format_->currentData().toInt();
    if (format >= 0) o.format = static_cast<DeckFormat>(format);
    o.questionSide = side_->value();
    o.extras = extras_->isChecked();
    if (!questionField_->text().isEmpty() || !answerField_->text().isEmpty())
        o.fields = {s(questionField_->text()), s(answerField_->text())};
    if (!separator_->text().isEmpty()) {
        o.separator = s(separator_->text());
        // A separator named makes any file a copied table, as on the command line.
        if (!o.format) o.format = DeckFormat::Table;
    }
    return o;
}

std::optional<std::string> DeckImportDialog::module() const {
    const QString name = module_->text();
    if (name.trimmed().isEmpty()) return std::nullopt;
    return s(name);
}

QString DeckImportDialog::error() const { return error_; }

void DeckImportDialog::reread() {
    typing_->stop();
    stale_ = false;
    const DeckOptions o = options();
    source_.reset();
    error_.clear();
    if (o.fields.size() == 2 && (o.fields[0].empty() || o.fields[1].empty())) {
        error_ = tr("Name both fields, the question's and the answer's, or neither.");
    } else {
        try {
            source_ = read_(o, module());
        } catch (const ProgramError& e) {
            error_ = described(e);
        }
    }
    fill();
}

void DeckImportDialog::fill() {
    notes_->clear();
    preview_->clear();
    ok_->setEnabled(source_.has_value());
    if (!source_) {
        what_->setText(tr("%1 cannot be imported so: %2").arg(path_, error_));
        preview_->setRowCount(0);
        preview_->setColumnCount(0);
        return;
    }
    const ImportSource& src = *source_;
    const auto count = [](std::size_t n, const QString& one, const QString& many) {
        return QString::number(n) + " " + (n == 1 ? one : many);
    };
    what_->setText(tr("%1: %2 in %3 of %4. The first %5 are shown.")
                       .arg(path_, count(src.frames, tr("frame"), tr("frames")),
                            count(src.units, tr("unit"), tr("units")), count(src.modules, tr("module"), tr("modules")))
                       .arg(src.rows.size()));
    for (const auto& w : src.warnings) notes_->addItem(tr("warning: %1").arg(q(w)));
    for (const auto& n : src.notes) notes_->addItem(tr("note: %1").arg(q(n)));
    preview_->setColumnCount(4);
    preview_->setHorizontalHeaderLabels({tr("Module"), tr("Unit"), tr("Question"), tr("Answer")});
    preview_->setRowCount(static_cast<int>(src.rows.size()));
    for (std::size_t r = 0; r < src.rows.size(); ++r)
        for (std::size_t c = 0; c < src.rows[r].size() && c < 4; ++c)
            preview_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(q(src.rows[r][c])));
    preview_->resizeRowsToContents();
}

const ImportSource* DeckImportDialog::current() {
    if (stale_) reread();
    return deckSource();
}

void DeckImportDialog::accept() {
    if (current()) ImportDialog::accept();
}
