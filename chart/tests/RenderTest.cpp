#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QXmlStreamReader>

#include "chart/logic/Content.h"
#include "chart/logic/Document.h"
#include "chart/logic/Runs.h"
#include "chart/view/Render.h"
#include "core/Settings.h"

using namespace chart;

namespace {
Scene sampleScene() {
    ContentInfo content = readContent(std::string(VANTARO_FIXTURES) + "/content", cipherKeySetting());
    LoadedLog log = loadLog(std::string(VANTARO_FIXTURES) + "/sample", false, cipherKeySetting(), content.known);
    return buildScene(chartInputFor(log, pairsOf(log.data.runs).at(0), content, cipherKeySetting(), 0));
}
}  // namespace

TEST(Render, PngOfTheSampleLog) {
    Scene scene = sampleScene();
    QImage image = renderImage(scene);
    ASSERT_EQ(image.width(), 1280);
    ASSERT_EQ(image.height(), 820);
    QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
    ASSERT_TRUE(image.save(QStringLiteral(VANTARO_RENDER_DIR "/chart-sample.png")));
    // Every charted day's dot is drawn in black at its place; the crosses in red.
    int dots = 0, crosses = 0;
    for (const Shape& s : scene.shapes) {
        QColor c = image.pixelColor(static_cast<int>(s.x1), static_cast<int>(s.y1));
        if (s.kind == Shape::Kind::Dot) {
            ++dots;
            EXPECT_LT(c.red() + c.green() + c.blue(), 150) << s.x1 << "," << s.y1;
        }
        if (s.kind == Shape::Kind::Cross && s.x1 < 1100) {
            ++crosses;
            EXPECT_GT(c.red(), c.green() + 60) << s.x1 << "," << s.y1;
        }
    }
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
                words << xml.readElementText();
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    std::size_t dots = 0;
    for (const Shape& s : scene.shapes) dots += s.kind == Shape::Kind::Dot;
    EXPECT_EQ(circles, static_cast<int>(dots));
    EXPECT_TRUE(words.contains(QStringLiteral("x1.5 per week")));
    EXPECT_TRUE(words.contains(QStringLiteral("/1.5 per week")));
    EXPECT_TRUE(words.contains(QStringLiteral("Module: Grammar     Unit: Commas     Learner: Mary-Jane")));
}

TEST(Render, SvgTextIsEscapedAndUtf8) {
    Scene scene;
    scene.width = 100;
    scene.height = 50;
    Shape t;
    t.kind = Shape::Kind::Text;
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
