#include "chart/view/ChartWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "chart/view/Render.h"
#include "platform/qt/QtText.h"

namespace chart {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chart"));
    setMinimumSize(640, 410);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::setScene(Scene scene) {
    scene_ = std::move(scene);
    update();
}

QSize ChartView::sizeHint() const { return scene_.width ? QSize(scene_.width, scene_.height) : QSize(1280, 820); }

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (scene_.width == 0 || scene_.height == 0) return;
    double scale = std::min(width() / double(scene_.width), height() / double(scene_.height));
    painter.translate((width() - scene_.width * scale) / 2, (height() - scene_.height * scale) / 2);
    painter.scale(scale, scale);
    paintScene(painter, scene_);
}

ChartWindow::ChartWindow(LoadedLog log, std::optional<ContentInfo> content, std::string key, int fitDays,
                         QWidget* parent)
    : QWidget(parent),
      log_(std::move(log)),
      content_(std::move(content)),
      key_(std::move(key)),
      fitDays_(fitDays),
      pairs_(pairsOf(log_.data.runs)),
      list_(new QComboBox(this)),
      view_(new ChartView(this)),
      status_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Vantaro chart"));
    list_->setObjectName(QStringLiteral("pairs"));
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Module and unit:"), this);
    top->addWidget(caption);
    top->addWidget(list_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    layout->addWidget(status_);
    for (const Pair& p : pairs_)
        list_->addItem(qtText(p.module) + QStringLiteral(" / ") + qtText(p.unit) +
                       QStringLiteral("  (%1 runs)").arg(p.runs));
    status_->setText(qtText(statusLine(log_)));
    connect(list_, &QComboBox::currentIndexChanged, this, &ChartWindow::choosePair);
    if (!pairs_.empty()) choosePair(0);
    resize(1300, 900);
}

void ChartWindow::choosePair(int index) {
    if (index < 0 || index >= static_cast<int>(pairs_.size())) return;
    if (list_->currentIndex() != index) {
        list_->setCurrentIndex(index);  // its signal comes back here
        return;
    }
    view_->setScene(buildScene(chartInputFor(log_, pairs_[index], content_, key_, fitDays_)));
}

}  // namespace chart
