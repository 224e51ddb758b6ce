/*
 * Puts a scene on a single page, of a PDF file or of a printer: each function opens a painter on
 * its device, fits the scene into the printable area and returns false when painting cannot begin
 * or end.
 */
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "chart/view/Render.h"

namespace chart {

bool writePdf(const Scene& scene, const std::string& path, const QString& title) {
    QPdfWriter pdf(QFile::decodeName(QByteArray::fromStdString(path)));
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("vantaro-chart"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    // Set before the size is read, since width() and height() count pixels at this resolution: 277
    // mm between the margins is about 1636.
    pdf.setResolution(150);
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    paintFitted(painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())), scene);
    return painter.end();
}

bool printScene(QPrinter& printer, const Scene& scene) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the top left of the page's printable part.
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    paintFitted(painter, QRectF(0, 0, printable.width(), printable.height()), scene);
    return painter.end();
}

}  // namespace chart
