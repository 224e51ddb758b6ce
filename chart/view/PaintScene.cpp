/*
 * Draws a scene with a QPainter, shape by shape in the order of the list, so that later shapes
 * cover earlier ones. paintScene() works in the scene's own pixels; paintFitted() wraps it in a
 * shift and a scale, and renderImage() runs it unscaled on a new image.
 */
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "chart/view/Render.h"
#include "platform/qt/QtText.h"

namespace chart {
namespace {

QColor qColor(Color c) { return QColor(c.r, c.g, c.b); }

QPolygonF polygonOf(const Shape& s) {
    QPolygonF polygon;
    for (const ShapePoint& p : outlineOf(s)) polygon << QPointF(p.x, p.y);
    return polygon;
}

QFont fontFor(const Shape& s) {
    QFont font(QStringLiteral("Liberation Sans"));
    // Pixel sizes of fonts are whole numbers, so a fraction is cut off: 11.6 gives 11.
    font.setPixelSize(static_cast<int>(s.size));
    font.setBold(s.bold);
    return font;
}

void paintText(QPainter& p, const Shape& s) {
    const QString t = qtText(s.text);
    QFont font = fontFor(s);
    p.setFont(font);
    p.setPen(qColor(s.color));
    double width = QFontMetricsF(font).horizontalAdvance(t);
    // drawText() starts at the left end of the baseline, so the text is moved back by this much:
    // for a width of 40, 20 when centred and 40 when it ends at the point.
    double shift = s.anchor == Shape::Anchor::Middle ? width / 2 : s.anchor == Shape::Anchor::End ? width : 0;
    p.save();
    p.translate(s.x1, s.y1);
    // Turned after the move, so the text pivots on its own point and reads upwards; the shift then
    // runs along the turned baseline.
    if (s.vertical) p.rotate(-90);
    p.drawText(QPointF(-shift, 0), t);
    p.restore();
}

}  // namespace

void paintScene(QPainter& p, const Scene& scene) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Shape& s : scene.shapes) {
        QPen pen(qColor(s.color), s.width);
        // Qt's default square cap would lengthen each line by half its width at both ends.
        pen.setCapStyle(Qt::FlatCap);
        switch (s.kind) {
            case Shape::Kind::Line:
                if (s.dashed) pen.setDashPattern({6, 4});
                p.setPen(pen);
                p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
                break;
            case Shape::Kind::Dot:
                p.setPen(Qt::NoPen);
                p.setBrush(qColor(s.color));
                // The size is the radius, not the diameter.
                p.drawEllipse(QPointF(s.x1, s.y1), s.size, s.size);
                p.setBrush(Qt::NoBrush);
                break;
            case Shape::Kind::Cross:
                p.setPen(pen);
                p.drawLine(QPointF(s.x1 - s.size, s.y1 - s.size), QPointF(s.x1 + s.size, s.y1 + s.size));
                p.drawLine(QPointF(s.x1 - s.size, s.y1 + s.size), QPointF(s.x1 + s.size, s.y1 - s.size));
                break;
            case Shape::Kind::Text:
                paintText(p, s);
                break;
            case Shape::Kind::Star:
                p.setPen(Qt::NoPen);
                p.setBrush(qColor(s.color));
                p.drawPolygon(polygonOf(s));
                p.setBrush(Qt::NoBrush);
                break;
            case Shape::Kind::Flag:
                p.setPen(pen);
                // The pole is stroked with the pen; the outline after it is filled without one.
                p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
                p.setPen(Qt::NoPen);
                p.setBrush(qColor(s.color));
                p.drawPolygon(polygonOf(s));
                p.setBrush(Qt::NoBrush);
                break;
        }
    }
}

void paintFitted(QPainter& painter, const QRectF& target, const Scene& scene) {
    // An empty scene draws nothing and would divide by zero below.
    if (scene.width == 0 || scene.height == 0) return;
    // The tighter side decides. A scene of 800 by 600 in a target of 1000 by 600 keeps scale 1 and
    // is moved 100 to the right.
    double scale = std::min(target.width() / scene.width, target.height() / scene.height);
    painter.save();
    painter.translate(target.x() + (target.width() - scene.width * scale) / 2,
                      target.y() + (target.height() - scene.height * scale) / 2);
    painter.scale(scale, scale);
    paintScene(painter, scene);
    painter.restore();
}

QImage renderImage(const Scene& scene) {
    QImage image(scene.width, scene.height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintScene(painter, scene);
    painter.end();
    return image;
}

}  // namespace chart
