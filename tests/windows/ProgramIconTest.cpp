#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include "desktop/ProgramIcon.h"
#include "drill/window/Fluency.h"
#include "screens/Form1.h"
#include "screens/Form2.h"
#include "screens/Form3.h"
#include "screens/Maintenance.h"
#include "screens/Screens.h"
#include "screens/Summary.h"
#include "tests/support/TestWorld.h"

// The icon is built into the program, so a program that was never installed shows it too.
TEST(ProgramIcon, IsBuiltInAtBothSizesAsADrawingOnAClearGround) {
    QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {48, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        QImage image = icon.pixmap(size, size).toImage();
        // Stops the test on another size: a smaller image would put the pixel positions below
        // outside it.
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "a corner of the rounded tile, at " << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << "the middle, at " << size;
        QList<QRgb> colours;
        // The step is 3 at size 48 and 16 at size 256, so both sizes give a grid of 16 by 16
        // samples.
        for (int y = 0; y < size; y += size / 16)
            for (int x = 0; x < size; x += size / 16)
                if (!colours.contains(image.pixel(x, y))) colours.append(image.pixel(x, y));
        EXPECT_GT(colours.size(), 8) << "a drawing, not a plain square, at " << size;
    }
}

TEST(ProgramIcon, EveryWindowOfTheProgramCarriesIt) {
    const QIcon before = QGuiApplication::windowIcon();
    const QString entryBefore = QGuiApplication::desktopFileName();
    useProgramIdentity("vantaro");
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("vantaro"));

    PlainWorld world;
    Screens screens(world.m);
    const QWidget* windows[] = {&screens.form1(),   &screens.form2(),   &screens.form3(),
                                &screens.fluency(), &screens.summary(), &screens.maintenance()};
    // Compared as images, since QIcon has no equality of its own.
    const QImage expected = programIcon().pixmap(48, 48).toImage();
    for (const QWidget* window : windows) {
        EXPECT_EQ(window->windowIcon().pixmap(48, 48).toImage(), expected) << window->objectName().toStdString();
    }
    QGuiApplication::setWindowIcon(before);
    QGuiApplication::setDesktopFileName(entryBefore);
}

// The pixels built in are the rendered PNGs' as Qt shows them from the files, at both sizes.
TEST(ProgramIcon, IsThePixelsOfItsRenderedFiles) {
    const QIcon icon = programIcon();
    for (int size : {48, 256}) {
        const QImage file(QStringLiteral(VANTARO_ICON_DIR "/%1x%1/vantaro.png").arg(size));
        ASSERT_FALSE(file.isNull()) << size;
        QIcon fromFile;
        fromFile.addFile(QStringLiteral(VANTARO_ICON_DIR "/%1x%1/vantaro.png").arg(size), QSize(size, size));
        EXPECT_EQ(icon.pixmap(size, size).toImage(), fromFile.pixmap(size, size).toImage()) << size;
    }
}
