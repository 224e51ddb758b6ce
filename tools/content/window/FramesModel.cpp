#include "tools/content/window/FramesModel.h"

#include <QBrush>
#include <QFont>

FramesModel::FramesModel(CellEdit edit, QObject* parent) : QAbstractTableModel(parent), edit_(std::move(edit)) {}

void FramesModel::show(UnitPtr unit, bool editable) {
    const int before = rowCount();
    const int after = unit ? static_cast<int>(unit->text.frames.size()) : 0;
    if (before != after || unit_.get() == nullptr || unit.get() == nullptr || unit_->id != unit->id) {
        beginResetModel();
        unit_ = std::move(unit);
        editable_ = editable;
        endResetModel();
        return;
    }
    unit_ = std::move(unit);
    editable_ = editable;
    if (after > 0) emit dataChanged(index(0, 0), index(after - 1, 2));
}

int FramesModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !unit_) return 0;
    return static_cast<int>(unit_->text.frames.size());
}

int FramesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant FramesModel::data(const QModelIndex& index, int role) const {
    if (!unit_ || !index.isValid()) return {};
    const UnitFrame& frame = unit_->text.frames[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole) {
        if (index.column() == kNumber) return index.row() + 1;
        const auto& lines = index.column() == kQuestion ? frame.question : frame.answer;
        return QString::fromStdString(cellText(lines));
    }
    if (role == Qt::TextAlignmentRole && index.column() == kNumber)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignTop);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    if (role == Qt::ToolTipRole && index.column() == kAnswer && frame.answer.size() > kMaxAnswerLines)
        return tr("%1 answer lines: a frame shows at most 14.").arg(frame.answer.size());
    if (role == Qt::ForegroundRole && index.column() == kAnswer && frame.answer.size() > kMaxAnswerLines)
        return QBrush(Qt::darkRed);
    return {};
}

bool FramesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!unit_ || role != Qt::EditRole || index.column() == kNumber) return false;
    const std::string text = value.toString().toStdString();
    if (data(index, Qt::EditRole).toString().toStdString() == text) return false;
    edit_(index.row(), index.column() - 1, text);
    return true;
}

Qt::ItemFlags FramesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() != kNumber && editable_) f |= Qt::ItemIsEditable;
    return f;
}

QVariant FramesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case kNumber:
            return tr("No.");
        case kQuestion:
            return tr("Question");
        default:
            return tr("Answer");
    }
}
