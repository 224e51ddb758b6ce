#pragma once
#include <QImage>
#include <string>

#include "chart/logic/Scene.h"

class QPainter;

namespace chart {

// Draws the scene with painter, whose coordinates are the scene's pixels.
void paintScene(QPainter& painter, const Scene& scene);
// The scene on a white image of its own size.
QImage renderImage(const Scene& scene);
// The scene as an SVG document (UTF-8), written as text without Qt's SVG module.
std::string svgOf(const Scene& scene);

}  // namespace chart
