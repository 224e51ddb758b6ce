#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <utility>

#include "platform/qt/QtBoxes.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "platform/testing/TempFolder.h"

TEST(QtText, TextsAreUtf8BothWays) {
    for (const char* text : {"Ann", "Zo\u00EB", "\u201CHi\u201D \u2013 \u20AC", "\u0418\u0432\u0430\u043D",
                             "\u674E\u660E", "smile \U0001F600"}) {
        EXPECT_EQ(qtText(text), QString::fromUtf8(text)) << text;
        EXPECT_EQ(textOf(qtText(text)), text) << text;
    }
    EXPECT_EQ(textOf(QString(QChar(0x20AC))), "\xE2\x82\xAC");
}

TEST(QtText, PathsAreTheFileSystemsBytes) {
    const std::string path = "/home/\u0438\u0432\u0430\u043D/Donn\u00E9es/\u0423\u0440\u043E\u043A\u0438";
    EXPECT_EQ(qtPath(path), QString::fromUtf8(path.c_str()));
    EXPECT_EQ(pathOf(qtPath(path)), path);
    EXPECT_EQ(pathOf(QString::fromUtf8("Le\u00E7ons d'\u00E9t\u00E9")), "Le\xC3\xA7ons d'\xC3\xA9t\xC3\xA9");
}

TEST(Twips, FifteenTwipsAPixel) {
    EXPECT_EQ(twips(9480), 632);
    EXPECT_EQ(twips(15), 1);
    EXPECT_EQ(twips(0), 0);
    EXPECT_EQ(twipsRect(840, 2760, 1215, 495), QRect(56, 184, 81, 33));
}

namespace {
// Answers the next modal box from inside its own event loop, after checking what it shows. Waits
// for the box to come up, since a dialog may take a while to build; gives up after five seconds.
template <typename Check>
void whenModal(Check check, int attempt = 0) {
    QTimer::singleShot(20, qApp, [check, attempt] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && attempt < 250) {
            whenModal(check, attempt + 1);
            return;
        }
        if (!modal) {
            ADD_FAILURE() << "no modal box came up";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
            return;
        }
        check(modal);
    });
}
}  // namespace

TEST(QtBoxes, MessageBoxShowsTextTitleIconButtonsAndDefault) {
    QtBoxes boxes;
    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Error #505-Put a floppy disk in the drive"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Vantaro"));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Ok));
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(boxes.message("Error #505-Put a floppy disk in the drive", "Vantaro", BoxButtons::OkCancel,
                            BoxIcon::Exclamation, BoxDefault::First),
              BoxAnswer::Cancel);
}

TEST(QtBoxes, YesNoBoxWithTheSecondButtonAsDefault) {
    QtBoxes boxes;
    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("first\nsecond"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(boxes.message("first\rsecond", "Pellwick", BoxButtons::YesNo, BoxIcon::None, BoxDefault::Second),
              BoxAnswer::Yes);
}

TEST(QtBoxes, InputBoxGivesTheTextOrEmptyOnCancel) {
    QtBoxes boxes;
    whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("What is your name?"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pellwick"));
        dialog->setTextValue(QString::fromUtf8(" Zo\u00EB "));
        dialog->accept();
    });
    EXPECT_EQ(boxes.input("What is your name?", "Pellwick", ""), " Zo\u00EB ");
    // A name beyond Windows-1252 comes back whole, never as "?".
    whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(QString::fromUtf8("\u0418\u0432\u0430\u043D \u674E\u660E"));
        dialog->accept();
    });
    EXPECT_EQ(boxes.input("What is your name?", "Pellwick", ""), "\u0418\u0432\u0430\u043D \u674E\u660E");
    whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(boxes.input("What is your name?", "Pellwick", "x"), "");
}

TEST(QtBoxes, FolderChooserShowsThePromptAndGivesNothingOnCancel) {
    QtBoxes boxes;
    whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* prompt = dialog->findChild<QLabel*>(QStringLiteral("prompt"));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->text(), QStringLiteral("Where do you want to store your data?"));
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        dialog->reject();
    });
    EXPECT_EQ(boxes.chooseFolder("Where do you want to store your data?"), "");
}

namespace {
// A home folder, a working folder and Qt's settings of the test's own (no folder that Qt's file
// dialogs showed last, as on a fresh machine; tests running beside it keep theirs); everything as
// it was afterwards.
class FreshChooser : public ::testing::Test {
protected:
    void SetUp() override {
        savedHome_ = qgetenv("HOME");
        savedWorking_ = QDir::currentPath();
        qputenv("HOME", QByteArray::fromStdString(home.path()));
        QDir::setCurrent(qtPath(working.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtPath(settings.path()));
    }
    void TearDown() override {
        qputenv("HOME", savedHome_);
        QDir::setCurrent(savedWorking_);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    static void setLastVisited(const QString& url) {
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        if (url.isEmpty()) settings.remove(QStringLiteral("FileDialog/lastVisited"));
        else settings.setValue(QStringLiteral("FileDialog/lastVisited"), url);
    }
    // The folder the chooser shows when it comes up, and what it gives on a bare Return.
    std::pair<QString, std::string> openAndAccept(const std::function<void(QFileDialog&)>& before = {}) {
        QtBoxes boxes;
        QString shown;
        whenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            shown = dialog->directory().absolutePath();
            if (before) before(*dialog);
            static_cast<QDialog*>(dialog)->accept();  // as Return on an empty path field
        });
        std::string chosen = boxes.chooseFolder("Where do you want to store your data?");
        return {shown, chosen};
    }

    TempFolder home, working, settings;

private:
    QByteArray savedHome_;
    QString savedWorking_;
};
}  // namespace

TEST_F(FreshChooser, OpensOnTheHomeFolderNeverOnTheWorkingFolder) {
    EXPECT_EQ(chooserStartFolder(), qtPath(home.path()));
    auto [shown, chosen] = openAndAccept();
    EXPECT_EQ(shown, qtPath(home.path()));
    // A bare Return takes the folder shown: the home folder, not the one the program started in.
    EXPECT_EQ(chosen, home.path());
}

TEST_F(FreshChooser, AFolderInAnyLanguageComesBackAsTheFileSystemsBytes) {
    const std::string folder = home / "Donn\u00E9es/\u0423\u0440\u043E\u043A\u0438";
    makeFolder(home / "Donn\u00E9es");
    makeFolder(folder);
    // The path typed into the chooser's path field, as a learner does.
    auto [shown, chosen] = openAndAccept([&](QFileDialog& dialog) {
        auto* path = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(path, nullptr);
        path->setText(qtPath(folder));
    });
    EXPECT_EQ(shown, qtPath(home.path()));
    EXPECT_EQ(chosen, folder);
    EXPECT_TRUE(pathExists(chosen));
    // The next start opens in the folder chosen, though the chooser showed its parent: a bare
    // Return takes it again.
    EXPECT_EQ(chooserStartFolder(), qtPath(folder));
    EXPECT_EQ(openAndAccept(), std::make_pair(qtPath(folder), folder));
}

TEST_F(FreshChooser, OpensWhereQtsDialogsWereLastWhenThatFolderIsThere) {
    makeFolder(home / "lessons");
    setLastVisited(QUrl::fromLocalFile(qtPath(home / "lessons")).toString());
    EXPECT_EQ(chooserStartFolder(), qtPath(home / "lessons"));
    EXPECT_EQ(openAndAccept().first, qtPath(home / "lessons"));
    // A last folder that is gone leads home again.
    setLastVisited(QUrl::fromLocalFile(qtPath(home / "gone")).toString());
    EXPECT_EQ(chooserStartFolder(), qtPath(home.path()));
}
