#pragma once
#include <QAbstractTableModel>
#include <functional>

#include "tools/content/ContentDraft.h"

// The frames of the chosen unit as a table: number, question, answer. An edit of a cell goes
// to the window as a change of the draft (undoable); the model only shows.
class FramesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using CellEdit = std::function<void(int frame, int column, const std::string& text)>;
    explicit FramesModel(CellEdit edit, QObject* parent = nullptr);

    void show(UnitPtr unit, bool editable);
    const UnitDraft* unit() const { return unit_.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static constexpr int kNumber = 0;
    static constexpr int kQuestion = 1;
    static constexpr int kAnswer = 2;

private:
    CellEdit edit_;
    UnitPtr unit_;
    bool editable_ = true;
};
