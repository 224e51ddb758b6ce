#include "drill/window/Fluency.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>

#include "core/ContentPaths.h"
#include "core/Module1.h"
#include "files/SpeechFile.h"
#include "platform/ProgramError.h"
#include "platform/qt/LiveText.h"
#include "platform/qt/ProgramSettings.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "screens/Screens.h"

namespace {

constexpr int kTickMs = 1000;
const FontSpec kFixedFont{"Courier New", 9.75, true};

// The system's window background and window text, as a text box has them.
void windowColours(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    label->setPalette(palette);
    // A label paints no background of its own, so without this the Window colour set above would
    // not show.
    label->setAutoFillBackground(true);
}

}  // namespace

// The digits run from 0 and end at 4 (74 % 10), so with the star the text is 76 characters long.
std::string Fluency::ruler() {
    std::string text;
    for (int i = 0; i < 75; ++i) text += static_cast<char>('0' + i % 10);
    return text + "*";
}

Fluency::Fluency(Module1& m, Screens& screens)
    : ProgramWindow(m, "Fluency", "Fluency", 9345, 7515), screens_(screens), readAloud_(m.sys.speech) {
    keepImageWhileHidden();
    // Controls without a font of their own take the classic dialog font.
    applyFont(this, {"MS Sans Serif", 8.25});
    Unit_ = addLabel("Unit", "Unit ____ Screen", 2940, 0, 4575, 255);
    applyFont(Unit_, {"MS Sans Serif", 8.25, true});

    QuestionBox_ = addLabel("QuestionBox", ruler(), 120, 240, 9135, 1455);
    applyFont(QuestionBox_, kFixedFont);
    windowColours(QuestionBox_);
    // A screen reader says the question and the answer as they appear; the timer shows nothing.
    makeLive(QuestionBox_);

    Scratch_ = new QPlainTextEdit(this);
    Scratch_->setObjectName("Scratch");
    Scratch_->setGeometry(twipsRect(120, 1800, 9135, 1695));
    // Tab moves on to the next control, as in every other box of the program; it types nothing.
    Scratch_->setTabChangesFocus(true);
    Scratch_->setAccessibleName(QStringLiteral("Scratch"));
    applyFont(Scratch_, kFixedFont);

    for (int i = 0; i < kAnswerLines; ++i) {
        QLabel* line =
            addLabel(indexedName("AnswerBox", i), i == 0 ? ruler() : "Label2", 120, 3600 + 240 * i, 9135, 255);
        applyFont(line, kFixedFont);
        windowColours(line);
        makeLive(line);
        AnswerBox_[static_cast<std::size_t>(i)] = line;
    }

    Answer_ = addButton("Answer", "&Answer", 120, 7080, 855, 375);
    Right_ = addButton("Right", "&Right", 120, 7080, 855, 375);
    Wrong_ = addButton("Wrong", "&Wrong", 960, 7080, 855, 375);
    Previous_ = addButton("Previous", "&Previous", 1800, 7080, 855, 375);
    Skip_ = addButton("Skip", "R&emove", 2640, 7080, 855, 375);
    Stop_ = addButton("Stop", "&Stop", 3480, 7080, 855, 375);
    connect(Answer_, &QPushButton::clicked, this, [this] { run_.answer(); });
    connect(Right_, &QPushButton::clicked, this, [this] { run_.right(); });
    connect(Wrong_, &QPushButton::clicked, this, [this] { run_.wrong(); });
    connect(Previous_, &QPushButton::clicked, this, [this] { run_.previous(); });
    connect(Skip_, &QPushButton::clicked, this, [this] { run_.remove(); });
    connect(Stop_, &QPushButton::clicked, this, [this] { run_.stop(); });

    setTabOrder(Right_, Wrong_);
    setTabOrder(Wrong_, Answer_);
    setTabOrder(Answer_, Skip_);
    setTabOrder(Skip_, Scratch_);
    setTabOrder(Scratch_, Previous_);
    setTabOrder(Previous_, Stop_);
    addReadAloud();

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName("Timer1");
    Timer1_->setTimerType(Qt::PreciseTimer);
    Timer1_->setInterval(kTickMs);
    connect(Timer1_, &QTimer::timeout, this, [this] { run_.timerFired(); });
}

void Fluency::addReadAloud() {
    // Right of the buttons, where none of them ever stands.
    readAloudBox_ = new QCheckBox(qtText("Read a&loud"), this);
    readAloudBox_->setObjectName("ReadAloud");
    readAloudBox_->setGeometry(twipsRect(4560, 7080, 1575, 375));
    setTabOrder(Stop_, readAloudBox_);
    if (const std::string why = readAloud_.unavailable(); !why.empty()) {
        closeReadAloud(why);
        return;
    }
    readAloudBox_->setChecked(programsettings::readAloud());
    readAloud_.setOn(readAloudBox_->isChecked());
    connect(readAloudBox_, &QCheckBox::toggled, this, &Fluency::readAloudChanged);
}

void Fluency::readAloudChanged(bool on) {
    programsettings::setReadAloud(on);
    if (on) takeModuleVoice();
    readAloud_.setOn(on);
    if (const std::string why = readAloud_.unavailable(); on && !why.empty()) closeReadAloud(why);
}

void Fluency::closeReadAloud(const std::string& why) {
    readAloud_.setOn(false);
    {
        // Shown off, but the learner's choice stays kept for a start where speech works.
        const QSignalBlocker quiet(readAloudBox_);
        readAloudBox_->setChecked(false);
    }
    readAloudBox_->setEnabled(false);
    const QString text = qtText("Read aloud is not available: " + why);
    readAloudBox_->setToolTip(text);
    readAloudBox_->setAccessibleDescription(text);
}

void Fluency::takeModuleVoice() {
    // A module without its own voice, or whose file cannot be read, speaks the desktop's language.
    std::string locale;
    try {
        locale =
            readSpeechLocale(m_.sys.disk, speechFilePath(contentPlace(m_), entry(m_.s.modulenames, m_.s.modulenum)));
    } catch (const ProgramError&) {
    }
    readAloud_.setLocale(locale);
}

void Fluency::clearFrame(const std::string& unitCaption) {
    if (readAloud_.on()) takeModuleVoice();
    Scratch_->clear();
    setCaption(QuestionBox_, "");
    setCaption(Unit_, unitCaption);
}

void Fluency::showQuestion(const std::string& question) {
    Scratch_->setFocus();
    const QString before = QuestionBox_->text();
    setCaption(QuestionBox_, question);
    for (QLabel* line : AnswerBox_) setCaption(line, "");
    Scratch_->clear();
    announceText(QuestionBox_, before);
    // The box that has the focus carries the question as its description, which a screen reader
    // says when it changes.
    Scratch_->setAccessibleDescription(QuestionBox_->text());
    readAloud_.question(question);
    closeReadAloudIfSilent();
}

void Fluency::closeReadAloudIfSilent() {
    if (readAloud_.on())
        if (const std::string why = readAloud_.unavailable(); !why.empty()) closeReadAloud(why);
}

void Fluency::showAnswer(const AnswerLines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) setCaption(AnswerBox_[i], std::string(lines[i]));
    // The answer is said line by line, after the lines all stand.
    QStringList said;
    for (QLabel* line : AnswerBox_)
        if (!line->text().isEmpty()) {
            announceText(line, QString());
            said << line->text();
        }
    Scratch_->setAccessibleDescription(said.join(QLatin1Char('\n')));
    readAloud_.answer(lines);
    closeReadAloudIfSilent();
}

void Fluency::showButtons(const DrillButtons& buttons) {
    Answer_->setVisible(buttons.answer);
    Right_->setVisible(buttons.right);
    Wrong_->setVisible(buttons.wrong);
    Skip_->setVisible(buttons.remove);
}

// Starting with next also makes it the repeating interval: after a start with 400 ms the timer
// goes on every 400 ms until it is started anew or stopTimer1 puts 1000 back.
void Fluency::startTimer1(std::chrono::milliseconds next) { Timer1_->start(next); }

void Fluency::stopTimer1() {
    // Stopped first, as a new interval on a running timer would restart its count.
    Timer1_->stop();
    // A stopped timer waits with its whole second.
    Timer1_->setInterval(kTickMs);
}

void Fluency::showWindow() { show(); }

void Fluency::hideWindow() { hide(); }

void Fluency::noRun() { screens_.practiceAgain(); }

void Fluency::showNotice() { screens_.showNotice(); }

void Fluency::hideNotice() { screens_.hideNotice(); }

void Fluency::runEnded() { screens_.summaryAfterRun(); }
