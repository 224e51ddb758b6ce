#pragma once
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "chart/logic/Document.h"
#include "chart/logic/Runs.h"
#include "chart/logic/Scene.h"

class QComboBox;
class QLabel;

namespace chart {

// Paints a scene, scaled to the widget and kept in proportion.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    void setScene(Scene scene);
    const Scene& scene() const { return scene_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Scene scene_;
};

// The chart program's one window: the pairs of the log in a list ("pairs"), the chart of the
// chosen one ("chart") and the reading status ("status").
class ChartWindow : public QWidget {
    Q_OBJECT
public:
    ChartWindow(LoadedLog log, std::optional<ContentInfo> content, std::string key, int fitDays,
                QWidget* parent = nullptr);
    const std::vector<Pair>& pairs() const { return pairs_; }
    void choosePair(int index);

private:
    LoadedLog log_;
    std::optional<ContentInfo> content_;
    std::string key_;
    int fitDays_;
    std::vector<Pair> pairs_;
    QComboBox* list_;
    ChartView* view_;
    QLabel* status_;
};

}  // namespace chart
