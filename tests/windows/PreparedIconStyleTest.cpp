// The folder chooser's standard icons, prepared when built, paint what Qt's own paint: icon by
// icon at the sizes and in the modes a chooser asks for, and the whole chooser pixel by pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

#include "platform/qt/PreparedIconImages.h"
#include "platform/qt/PreparedIconStyle.h"
#include "platform/qt/QtText.h"
#include "platform/testing/TempFolder.h"

namespace {

QImage imageOf(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// The application's style for the length of a test, and the one before it again after.
class StyleInUse {
public:
    explicit StyleInUse(QStyle* style) : before_(QApplication::style()->name()) { QApplication::setStyle(style); }
    ~StyleInUse() { QApplication::setStyle(QStyleFactory::create(before_)); }
    StyleInUse(const StyleInUse&) = delete;
    StyleInUse& operator=(const StyleInUse&) = delete;

private:
    QString before_;
};

// A chooser as the program opens it, on a folder of a few folders, a file and a link to a
// folder, shown and drawn once its folder is read and nothing changes any more.
class Chooser {
public:
    explicit Chooser(const QString& folder)
        : dialog_(nullptr, QStringLiteral("Where do you want to store your data?")) {
        dialog_.setFileMode(QFileDialog::Directory);
        dialog_.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        // By way of a folder inside, so that both choosers have a step to go back to whichever
        // folder Qt opened them in (it opens where the last one was).
        dialog_.setDirectory(folder + QStringLiteral("/Zeta"));
        dialog_.setDirectory(folder);
        dialog_.resize(640, 420);
        dialog_.show();
    }
    QImage drawn() {
        QImage last;
        QElapsedTimer clock;
        clock.start();
        int same = 0;
        // Until four looks a tenth of a second apart agree: the folder's entries and their icons
        // come from a thread of Qt's.
        while (same < 4 && clock.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 100);
            QImage now = dialog_.grab().toImage();
            same = now == last ? same + 1 : 0;
            last = now;
        }
        return last;
    }

private:
    QFileDialog dialog_;
};

}  // namespace

TEST(PreparedIconStyle, EveryPreparedIconPaintsAsTheStylesOwn) {
    ASSERT_GT(kPreparedIconImageCount, 0);
    auto* prepared = new PreparedIconStyle;
    StyleInUse inUse(prepared);
    QStyle* own = prepared->baseStyle();
    int compared = 0;
    for (int i = 0; i < kPreparedIconImageCount; ++i) {
        const auto which = static_cast<QStyle::StandardPixmap>(kPreparedIconImages[i].pixmap);
        const QIcon ours = prepared->standardIcon(which, nullptr, nullptr);
        const QIcon qts = own->standardIcon(which, nullptr, nullptr);
        EXPECT_FALSE(ours.isNull());
        EXPECT_EQ(ours.availableSizes().size(), qts.availableSizes().size()) << which;
        // The sizes held, sizes between and beyond them, in every mode a control paints.
        for (int size : {12, 16, 22, 24, 32, 48, 64, 128, 256})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                const QSize asked(size, size);
                EXPECT_EQ(ours.actualSize(asked, mode), qts.actualSize(asked, mode)) << which << " at " << size;
                EXPECT_EQ(imageOf(ours.pixmap(asked, mode)), imageOf(qts.pixmap(asked, mode)))
                    << "standard pixmap " << which << " at " << size << " in mode " << mode;
                // And drawn at twice the pixels, as on a screen scaled by two.
                EXPECT_EQ(imageOf(ours.pixmap(asked, 2.0, mode)), imageOf(qts.pixmap(asked, 2.0, mode)))
                    << "standard pixmap " << which << " at " << size << " scaled by two, mode " << mode;
                // And painted into a place of that size, as views and buttons paint it.
                QImage oursPainted(size, size + 4, QImage::Format_ARGB32_Premultiplied);
                QImage qtsPainted(oursPainted.size(), oursPainted.format());
                oursPainted.fill(Qt::transparent);
                qtsPainted.fill(Qt::transparent);
                {
                    QPainter onOurs(&oursPainted), onQts(&qtsPainted);
                    ours.paint(&onOurs, oursPainted.rect(), Qt::AlignCenter, mode);
                    qts.paint(&onQts, qtsPainted.rect(), Qt::AlignCenter, mode);
                }
                EXPECT_EQ(oursPainted, qtsPainted) << "standard pixmap " << which << " painted at " << size;
                ++compared;
            }
    }
    EXPECT_GT(compared, 0);
}

TEST(PreparedIconStyle, OtherQuestionsGoToTheStyleQtChose) {
    const QString chosen = QApplication::style()->name();
    auto* prepared = new PreparedIconStyle;
    StyleInUse inUse(prepared);
    QStyle* own = prepared->baseStyle();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name(), chosen);
    EXPECT_EQ(prepared->pixelMetric(QStyle::PM_SmallIconSize), own->pixelMetric(QStyle::PM_SmallIconSize));
    EXPECT_EQ(prepared->standardPalette(), own->standardPalette());
    // A standard icon the chooser does not use is the style's own.
    const QIcon warning = prepared->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, nullptr);
    EXPECT_EQ(imageOf(warning.pixmap(32)), imageOf(own->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32)));
}

TEST(PreparedIconStyle, TheChooserLooksAsQtsOwn) {
    TempFolder folder;
    const QString root = qtPath(folder.path());
    for (const char* name : {"Lessons", "Records", "Spanish", "Zeta"})
        ASSERT_TRUE(QDir(root).mkdir(QString::fromLatin1(name)));
    QFile file(root + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/Lessons"), root + QStringLiteral("/Linked")));
    QApplication::setCursorFlashTime(0);  // the name field's caret stays, instead of blinking between looks

    // Qt's own chooser first, and it stays open, so that the second reads the same remembered
    // history as the first.
    Chooser qts(root);
    const QImage qtsImage = qts.drawn();
    StyleInUse inUse(new PreparedIconStyle);
    Chooser ours(root);
    const QImage ourImage = ours.drawn();
    ASSERT_FALSE(qtsImage.isNull());
    ASSERT_EQ(ourImage.size(), qtsImage.size());
    int differing = 0;
    QRect where;
    for (int y = 0; y < ourImage.height(); ++y)
        for (int x = 0; x < ourImage.width(); ++x)
            if (ourImage.pixel(x, y) != qtsImage.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(differing, 0) << "pixels that differ between Qt's own chooser and the program's, within " << where.x()
                            << "," << where.y() << " " << where.width() << "x" << where.height();
    if (differing) {
        QDir().mkpath(QStringLiteral(VANTARO_RENDER_DIR));
        qtsImage.save(QStringLiteral(VANTARO_RENDER_DIR "/chooser-qt.png"));
        ourImage.save(QStringLiteral(VANTARO_RENDER_DIR "/chooser-prepared.png"));
    }
}
