#pragma once
#include <QImage>
#include <string>

#include "chart/logic/Scene.h"

class QPainter;
class QPrinter;
class QRectF;
class QString;

namespace chart {

// Draws the scene with painter, whose coordinates are the scene's pixels.
void paintScene(QPainter& painter, const Scene& scene);
// Draws the scene into target, scaled to fit it and kept in proportion, centred.
void paintFitted(QPainter& painter, const QRectF& target, const Scene& scene);
// The scene on a white image of its own size.
QImage renderImage(const Scene& scene);
// The scene as an SVG document (UTF-8), written as text without Qt's SVG module.
std::string svgOf(const Scene& scene);
// The scene on one landscape A4 page of a PDF file, with title as the document's title; false
// when the file cannot be written.
bool writePdf(const Scene& scene, const std::string& path, const QString& title);
// The scene on the printer's page, one page; false when the printer cannot be painted on.
bool printScene(QPrinter& printer, const Scene& scene);

}  // namespace chart
