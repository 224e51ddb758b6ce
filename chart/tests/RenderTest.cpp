/*
 * Builds chart scenes from fixture logs or from points set by hand, then checks them as a raster
 * image, as SVG and as PDF. The image and SVG tests take their expected places, counts and texts
 * from the scene's own shapes, so a moved mark moves its check along with it. Image tests sample
 * single pixels at those places, SVG is read back as XML, and the PDF test asks external tools
 * about the written file. Some images are also saved to the render folder for viewing. The tests
 * share helpers but no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "SampleLog.h"
#include "SystemTools.h"

#include "chart/logic/Calendar.h"
#include "chart/logic/Content.h"
#include "chart/logic/Document.h"
#include "chart/logic/Runs.h"
#include "chart/view/Render.h"
#include "core/Settings.h"
#include "platform/qt/QtText.h"

using namespace chart;

namespace {
// The content folder is read before the log because its known names settle where a hyphenated
// module name ends in a log line. The chart shows the first pair by order of first run; at(0)
// throws if the log gave no pairs.
Scene sampleScene() {
    ContentInfo content = readContent(std::string(VANTARO_FIXTURES) + "/content", cipherKeySetting());
    LoadedLog log = loadLog(std::string(VANTARO_FIXTURES) + "/sample", false, cipherKeySetting(), content.known);
    return buildScene(chartInputFor(log, pairsOf(log.data).at(0), content, cipherKeySetting(), 0));
}
}  // namespace

TEST(Render, PngOfTheSampleLog) {
    Scene scene = sampleScene();
    QImage image = renderImage(scene);
    ASSERT_EQ(image.width(), 1280);
    ASSERT_EQ(image.height(), 820);
    // The folder has to exist before the save, since QImage does not create missing folders.
    QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
    ASSERT_TRUE(image.save(QStringLiteral(VANTARO_RENDER_DIR "/chart-sample.png")));
    // Every charted day's dot is drawn in black at its place; the crosses in red.
    int dots = 0, crosses = 0;
    for (const Shape& s : scene.shapes) {
        // Truncating the coordinates picks the pixel that contains the shape's first point. For
        // dots and crosses that point is the centre.
        QColor c = image.pixelColor(static_cast<int>(s.x1), static_cast<int>(s.y1));
        if (s.kind == Shape::Kind::Dot) {
            ++dots;
            // The sum runs from 0 for black to 765 for white, so below 150 means under 50 a
            // channel on average. That leaves some room for smoothed edges.
            EXPECT_LT(c.red() + c.green() + c.blue(), 150) << s.x1 << "," << s.y1;
        }
        // Crosses at x 1100 or further right are neither checked nor counted.
        if (s.kind == Shape::Kind::Cross && s.x1 < 1100) {
            ++crosses;
            // White, grey and black have about equal red and green, so a lead of 60 can only come
            // from a reddish pixel.
            EXPECT_GT(c.red(), c.green() + 60) << s.x1 << "," << s.y1;
        }
    }
    // Without these lower bounds an empty scene would pass, as the loop would check nothing.
    EXPECT_GT(dots, 20);
    EXPECT_GT(crosses, 20);
    // Away from the marks the paper is white.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

TEST(Render, SvgIsWellFormedAndHoldsTheChart) {
    Scene scene = sampleScene();
    std::string svg = svgOf(scene);
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    int circles = 0, texts = 0;
    QStringList words;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (xml.name() == QStringLiteral("circle")) ++circles;
            if (xml.name() == QStringLiteral("text")) {
                ++texts;
                // Reading the text moves the reader on to the closing tag. It also raises a reader
                // error if the text element holds child elements, which the check after the loop
                // then reports.
                words << xml.readElementText();
            }
        }
    }
    // Malformed XML ends the loop just as the end of the document does, so only the error state
    // tells the two apart.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    std::size_t dots = 0;
    // A true comparison adds 1. The totals match only if each dot becomes one circle and no other
    // shape is written as a circle.
    for (const Shape& s : scene.shapes) dots += s.kind == Shape::Kind::Dot;
    EXPECT_EQ(circles, static_cast<int>(dots));
    EXPECT_TRUE(words.contains(QStringLiteral("x1.5 per week")));
    EXPECT_TRUE(words.contains(QStringLiteral("/1.5 per week")));
    // The list compares whole strings, so the spacing between the three parts has to match too.
    EXPECT_TRUE(words.contains(QStringLiteral("Module: Grammar     Unit: Commas     Learner: Mary-Jane")));
}

TEST(Render, SvgTextIsEscapedAndUtf8) {
    Scene scene;
    scene.width = 100;
    scene.height = 50;
    Shape t;
    t.kind = Shape::Kind::Text;
    // Covers the markup characters, characters of one, two and three UTF-8 bytes, and a control
    // character. The expected output turns the tab into a question mark and keeps the rest
    // readable after unescaping.
    t.text = "A&B <C> \"D\" caf\u00E9 \u20AC \u0418\u0432\u0430\u043D tab\there";
    t.size = 10;
    scene.shapes.push_back(t);
    std::string svg = svgOf(scene);
    EXPECT_NE(
        svg.find(">A&amp;B &lt;C&gt; &quot;D&quot; caf\xc3\xa9 \xe2\x82\xac \u0418\u0432\u0430\u043D tab?here</text>"),
        std::string::npos)
        << svg;
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError());
}

namespace {
// Loads the log with no known names and charts it without content, so only the log lines
// themselves decide where module and unit divide.
Scene decideScene() {
    LoadedLog log = loadLog(std::string(VANTARO_FIXTURES) + "/decide", false, cipherKeySetting(), {});
    return buildScene(chartInputFor(log, pairsOf(log.data).at(0), std::nullopt, cipherKeySetting(), 0));
}
// Returns the shapes of one kind in scene order. The pointers lead into the scene's own vector, so
// the scene must outlive them and its shapes must not change meanwhile.
std::vector<const Shape*> shapesOf(const Scene& s, Shape::Kind kind) {
    std::vector<const Shape*> out;
    for (const Shape& shape : s.shapes)
        if (shape.kind == kind) out.push_back(&shape);
    return out;
}
// The tolerance covers the three channel differences together, not each one. Against 0, 140, 70
// the colour 20, 150, 80 differs by 20 + 10 + 10 = 40 and still passes.
bool near(QColor c, Color want, int tolerance = 40) {
    return std::abs(c.red() - want.r) + std::abs(c.green() - want.g) + std::abs(c.blue() - want.b) <= tolerance;
}
}  // namespace

TEST(Render, PngShowsThePhaseLineTheAimStarAndTheFlag) {
    Scene scene = decideScene();
    QImage image = renderImage(scene);
    QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
    ASSERT_TRUE(image.save(QStringLiteral(VANTARO_RENDER_DIR "/chart-decide.png")));
    auto pixel = [&](double x, double y) {
        return image.pixelColor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    };

    // The phase line: dark from top to bottom, where the grid alone is light.
    const Shape* phase = nullptr;
    // A phase line is recognised as a vertical line that starts at the plot's top and is wider
    // than 1.5. If several fit, the last one is kept.
    for (const Shape& s : scene.shapes)
        if (s.kind == Shape::Kind::Line && s.x1 == s.x2 && s.y1 == scene.plot.top && s.width > 1.5) phase = &s;
    ASSERT_TRUE(phase);
    // Well below the marks and off the grid's lines of the powers of ten.
    for (double y : {scene.plot.bottom - 20, scene.plot.bottom - 120, scene.plot.bottom - 175}) {
        // The line must average under 140 a channel, while 2.5 pixels to its right the picture
        // must average over 180. The gap between the limits shows a narrow dark line rather than a
        // shaded area.
        QColor c = pixel(std::floor(phase->x1), y);
        EXPECT_LT(c.red() + c.green() + c.blue(), 3 * 140) << "phase line at y " << y;
        QColor beside = pixel(phase->x1 + 2.5, y);
        EXPECT_GT(beside.red() + beside.green() + beside.blue(), 3 * 180) << "beside the phase line at y " << y;
    }
    // The aim star: green at its centre and at the inner part of a point.
    auto stars = shapesOf(scene, Shape::Kind::Star);
    ASSERT_FALSE(stars.empty());
    const Color green{0, 140, 70};
    EXPECT_TRUE(near(pixel(stars[0]->x1, stars[0]->y1), green));
    EXPECT_TRUE(near(pixel(stars[0]->x1, stars[0]->y1 - stars[0]->size * 0.7), green));
    // This point lies about 1.13 sizes from the centre (0.8 times the square root of 2), so it
    // must fall outside the star. A filled square of that size would fail here.
    EXPECT_FALSE(near(pixel(stars[0]->x1 + stars[0]->size * 0.8, stars[0]->y1 + stars[0]->size * 0.8), green));
    // Each flag: purple pennant and pole, above its day's dot.
    auto flags = shapesOf(scene, Shape::Kind::Flag);
    ASSERT_EQ(flags.size(), 3u);  // two on the chart, one in the legend
    const Color purple{150, 40, 180};
    for (const Shape* f : flags) {
        EXPECT_TRUE(near(pixel(f->x2 + 3, f->y2 + 4), purple)) << f->x2 << "," << f->y2;
        // The pole is sampled halfway up. It gets a tolerance of 120 because a thin line blends
        // with the paper when its edges are smoothed.
        EXPECT_TRUE(near(pixel(f->x1, (f->y1 + f->y2) / 2), purple, 120)) << "pole at " << f->x1;
    }
}

TEST(Render, RightWrongAndFloorAreTellApartInThePicture) {
    ChartInput input;
    input.points = {chart::testing::dayPoint(dayNumber(2026, 10, 5), 1, 1, 1)};  // all three on one spot
    Scene scene = buildScene(input);
    QImage image = renderImage(scene);
    const Shape* dot = shapesOf(scene, Shape::Kind::Dot).front();
    const Shape* cross = shapesOf(scene, Shape::Kind::Cross).front();
    auto pixel = [&](double x, double y) { return image.pixelColor(static_cast<int>(x), static_cast<int>(y)); };
    const double x = dot->x1, y = dot->y1;
    // The centre shows red only if the cross is painted after the dot. The arm tip is taken half a
    // pixel inside the cross's lower right end, where the dot no longer reaches.
    QColor centre = pixel(x, y), armTip = pixel(x + cross->size - 0.5, y + cross->size - 0.5);
    // One pixel inside the dot's top the diagonal arms have already spread apart, so the black
    // shows. Five pixels to the right the horizontal dash runs between the arms.
    QColor dotEdge = pixel(x, y - dot->size + 1), dashEnd = pixel(x + 5, y);
    EXPECT_GT(centre.red(), centre.green() + 60);                          // the red cross over the black dot
    EXPECT_GT(armTip.red(), armTip.green() + 60);                          // the cross's arm past the dot
    EXPECT_LT(dotEdge.red() + dotEdge.green() + dotEdge.blue(), 200);      // the dot around the cross
    EXPECT_LT(dashEnd.red() + dashEnd.green() + dashEnd.blue(), 3 * 120);  // the dash past both
    // A reddish pixel would have red well ahead of green, so a small difference rules out the
    // cross's colour.
    EXPECT_LT(std::abs(dashEnd.red() - dashEnd.green()), 30);              // grey, not red
}

TEST(Render, SvgParsesAndHoldsTheSameLabels) {
    Scene scene = decideScene();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("decide.svg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(svgOf(scene)));
    // Closing writes out the buffered bytes, so that xmllint reads the complete file.
    file.close();
    chart::testing::runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // Every text of the picture, in the same order: //text by XPath.
    QString shown =
        chart::testing::runTool(QStringLiteral("xmllint"),
                                {QStringLiteral("--xpath"), QStringLiteral("//*[local-name()='text']/text()"), path});
    QStringList expected;
    // Empty texts are left out because an element without content has no text node for XPath to
    // return.
    for (const Shape& s : scene.shapes)
        if (s.kind == Shape::Kind::Text && !s.text.empty()) expected << qtText(s.text);
    QString joined = expected.join(QLatin1Char('\n'));
    EXPECT_EQ(shown.trimmed(), joined.trimmed());
    for (const char* label : {"Timed practice", "Decision due since Dec 2:", "3 days below the aim line", "Aim 40",
                              "Nov 16: Timed practice", "Decision flag"})
        EXPECT_TRUE(expected.contains(QString::fromLatin1(label))) << label;
    int polygons = 0;
    QXmlStreamReader xml(QByteArray::fromStdString(svgOf(scene)));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("polygon")) ++polygons;
    // A star and a flag's pennant each take one polygon, and no other shape may add one.
    EXPECT_EQ(polygons,
              static_cast<int>(shapesOf(scene, Shape::Kind::Star).size() + shapesOf(scene, Shape::Kind::Flag).size()));
}

TEST(Render, PdfIsOnePage) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("decide.pdf")).toStdString();
    ASSERT_TRUE(writePdf(decideScene(), path, QStringLiteral("Reading / Sight-words")));
    QString info = chart::testing::runTool(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    EXPECT_EQ(chart::testing::pdfPages(QString::fromStdString(path)), 1) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Reading / Sight-words"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts (A4)"))) << info.toStdString();  // landscape
    // A path in a missing folder must be reported as a failure.
    EXPECT_FALSE(writePdf(decideScene(), dir.filePath(QStringLiteral("no/such/folder/x.pdf")).toStdString(),
                          QStringLiteral("x")));
}

// The scene keeps texts apart and inside the picture by measuring them itself; the measure must
// not fall short of the font the picture is drawn in.
TEST(Render, TheScenesMeasureOfATextIsThatOfTheFontDrawn) {
    ChartInput longLabels;
    const int sunday = dayNumber(2026, 11, 1);
    for (int d = 1; d <= 30; ++d) longLabels.points.push_back(chart::testing::dayPoint(sunday + d, 10 + d, 3));
    // The two phases start only a week apart, November 10 and 17, with long labels. The second
    // mixes Cyrillic, accented and Chinese characters with wide Latin letters to strain the
    // measure.
    longLabels.phases = {{sunday + 9, "Error correction and timed practice"},
                         {sunday + 16,
                          "\u0418\u0433\u0440\u0430 \u0441 \u043A\u0430\u0440\u0442\u043E\u0447\u043A"
                          "\u0430\u043C\u0438 \u00E9\u00E8 \u674E\u660E WWWWW mmmm"}};
    Scene drawn = buildScene(longLabels);
    QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
    ASSERT_TRUE(renderImage(drawn).save(QStringLiteral(VANTARO_RENDER_DIR "/chart-long-labels.png")));
    int measured = 0;
    for (const Scene& scene : {sampleScene(), decideScene(), drawn}) {
        for (const Shape& s : scene.shapes) {
            if (s.kind != Shape::Kind::Text || s.text.empty()) continue;
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(static_cast<int>(s.size));
            font.setBold(s.bold);
            // Qt silently substitutes another font when the named one is missing, and the widths
            // below would then be compared with the wrong font.
            ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
            const double real = QFontMetricsF(font).horizontalAdvance(qtText(s.text));
            const Box box = textBox(s);
            EXPECT_GE(box.right - box.left, real - 0.5) << s.text;
            // UTF-8 writes characters outside ASCII in bytes of 128 and above, which are negative
            // in a signed char.
            bool ascii = std::all_of(s.text.begin(), s.text.end(), [](char c) { return c > 0; });
            if (ascii) {
                // Only ASCII texts have an upper limit; others may be measured too wide. For a
                // real width of 100 the box must lie between 99.5 and 102.5.
                EXPECT_LE(box.right - box.left, real * 1.02 + 0.5) << s.text;
            }
            ++measured;
        }
    }
    EXPECT_GT(measured, 100);
}
