#include "drill/window/Fluency.h"

#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/ContentErrors.h"
#include "core/Module1.h"
#include "drill/FrameInstructions.h"
#include "files/RecordLog.h"
#include "files/RemovalList.h"
#include "files/UnitFile.h"
#include "platform/Boxes.h"
#include "platform/ProgramError.h"
#include "platform/Random.h"
#include "platform/qt/Twips.h"
#include "screens/Form2.h"
#include "screens/Screens.h"
#include "screens/Summary.h"

namespace {

constexpr int kTickMs = 1000;
const FontSpec kFixedFont{"Courier New", 9.75, true};

// The system's window background and window text, as a text box has them.
void windowColours(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

}  // namespace

std::string Fluency::ruler() {
    std::string text;
    for (int i = 0; i < 75; ++i) text += static_cast<char>('0' + i % 10);
    return text + "*";
}

Fluency::Fluency(Module1& m, Screens& screens) : ProgramWindow(m, "Fluency", "Fluency", 9345, 7515), screens_(screens) {
    // Controls without a font of their own take the classic dialog font.
    applyFont(this, {"MS Sans Serif", 8.25});
    Unit_ = addLabel("Unit", "Unit ____ Screen", 2940, 0, 4575, 255);
    applyFont(Unit_, {"MS Sans Serif", 8.25, true});

    QuestionBox_ = addLabel("QuestionBox", ruler(), 120, 240, 9135, 1455);
    applyFont(QuestionBox_, kFixedFont);
    windowColours(QuestionBox_);

    Scratch_ = new QPlainTextEdit(this);
    Scratch_->setObjectName("Scratch");
    Scratch_->setGeometry(twipsRect(120, 1800, 9135, 1695));
    applyFont(Scratch_, kFixedFont);

    for (int i = 0; i < kAnswerLines; ++i) {
        QLabel* line =
            addLabel(indexedName("AnswerBox", i), i == 0 ? ruler() : "Label2", 120, 3600 + 240 * i, 9135, 255);
        applyFont(line, kFixedFont);
        windowColours(line);
        AnswerBox_[static_cast<std::size_t>(i)] = line;
    }

    Answer_ = addButton("Answer", "&Answer", 120, 7080, 855, 375);
    Right_ = addButton("Right", "&Right", 120, 7080, 855, 375);
    Wrong_ = addButton("Wrong", "&Wrong", 960, 7080, 855, 375);
    Previous_ = addButton("Previous", "&Previous", 1800, 7080, 855, 375);
    Skip_ = addButton("Skip", "R&emove", 2640, 7080, 855, 375);
    Stop_ = addButton("Stop", "&Stop", 3480, 7080, 855, 375);
    connect(Answer_, &QPushButton::clicked, this, &Fluency::Answer_Click);
    connect(Right_, &QPushButton::clicked, this, &Fluency::Right_Click);
    connect(Wrong_, &QPushButton::clicked, this, &Fluency::Wrong_Click);
    connect(Previous_, &QPushButton::clicked, this, &Fluency::Previous_Click);
    connect(Skip_, &QPushButton::clicked, this, &Fluency::Skip_Click);
    connect(Stop_, &QPushButton::clicked, this, &Fluency::Stop_Click);

    setTabOrder(Right_, Wrong_);
    setTabOrder(Wrong_, Answer_);
    setTabOrder(Answer_, Skip_);
    setTabOrder(Skip_, Scratch_);
    setTabOrder(Scratch_, Previous_);
    setTabOrder(Previous_, Stop_);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName("Timer1");
    Timer1_->setTimerType(Qt::PreciseTimer);
    Timer1_->setInterval(kTickMs);
    connect(Timer1_, &QTimer::timeout, this, &Fluency::Timer1_Timeout);
}

bool Fluency::initalizefluency() {
    m_.sys.random.seedFromClock();
    Scratch_->clear();
    setCaption(QuestionBox_, "");
    m_.s.numright = 0;
    m_.s.numwrong = 0;
    m_.s.numremoved = 0;
    drill_.pos = -1;
    Timer1_->stop();
    Timer1_->setInterval(kTickMs);
    setCaption(Unit_, "The Current Unit is: " + entry(m_.s.unitnames, m_.s.unitnum));

    try {
        countframes(m_, drill_);
        loadframes(m_, drill_);
        shuffleframes(drill_, m_.sys.random);
        loadremoved(m_, drill_);
    } catch (const ProgramError& error) {
        // A unit that cannot be read: say which file and what is wrong, and go back to the units.
        Timer1_->stop();
        if (error.isContentError() || !error.file().empty()) showContentError(m_, error);
        else showContentError(m_, ProgramError::content(unitFilePath(m_), 0, error.description()));
        m_.resetcounts();
        screens_.form2().show();
        return false;
    }
    m_.s.framesleft = static_cast<std::int16_t>(m_.s.framesleft - drill_.removedcount);

    if (drill_.removedcount < drill_.framecount) {
        show();
        nextframe();
        Timer1_->start();
        return true;
    }
    m_.sys.boxes.ok("All the frames are removed from this deck.", kProgramTitle);
    m_.resetcounts();
    screens_.form2().show();
    return false;
}

void Fluency::abandonStart() {
    Timer1_->stop();
    hide();
    m_.resetcounts();
}

void Fluency::nextframe() {
    Scratch_->setFocus();
    int frame = ::nextframe(drill_, m_.sys.random, deck_);
    if (frame < 0) {
        noFramesRemaining();
        return;
    }
    showframe(frame);
}

void Fluency::showframe(int frame) {
    const Frame& row = drill_.frames[static_cast<std::size_t>(frame)];
    setCaption(QuestionBox_, frameInstruction(row.type) + row.question);
    for (QLabel* line : AnswerBox_) setCaption(line, "");
    Scratch_->clear();
    Answer_->show();
    Right_->hide();
    Wrong_->hide();
    Skip_->hide();
}

void Fluency::noFramesRemaining() {
    Timer1_->stop();
    m_.sys.boxes.ok("There are no frames remaining in this deck.", kProgramTitle);
    enddrill();
}

void Fluency::Answer_Click() {
    const Frame& row = drill_.frames[static_cast<std::size_t>(drill_.order[static_cast<std::size_t>(drill_.pos)])];
    for (int i = 0; i < kAnswerLines; ++i)
        setCaption(AnswerBox_[static_cast<std::size_t>(i)], row.answers[static_cast<std::size_t>(i)]);
    Right_->show();
    Wrong_->show();
    Skip_->setVisible(drill_.removable);
    Answer_->hide();
}

void Fluency::Right_Click() {
    ++m_.s.numright;
    nextframe();
}

void Fluency::Wrong_Click() {
    ++m_.s.numwrong;
    nextframe();
}

void Fluency::Previous_Click() {
    stepback(drill_);
    nextframe();
}

void Fluency::Skip_Click() {
    const std::int16_t frame = drill_.order[static_cast<std::size_t>(drill_.pos)];
    // The append may ask for the disk; no tick may end the run while its box is open. The timer
    // goes on afterwards with what was left of its second, so removals cost no counted time.
    const int left = Timer1_->remainingTime();
    Timer1_->stop();
    appendremoved(m_, frame);
    Timer1_->start(left < 0 ? kTickMs : left);

    ++drill_.removedcount;
    drill_.removed[static_cast<std::size_t>(drill_.removedcount)] = frame;
    ++m_.s.numremoved;
    --m_.s.framesleft;
    if (m_.s.framesleft > 0) {
        nextframe();
        return;
    }
    noFramesRemaining();
}

void Fluency::Stop_Click() {
    Timer1_->stop();
    enddrill();
}

void Fluency::Timer1_Timeout() {
    // A second resumed after a pause runs short once; from then on the ticks are whole seconds.
    if (Timer1_->interval() != kTickMs) Timer1_->setInterval(kTickMs);
    Timer1_Timer();
}

void Fluency::Timer1_Timer() {
    ++m_.s.elapsed;
    if (m_.s.timelimit != -1 && m_.s.elapsed >= m_.s.timelimit) {
        Timer1_->stop();
        enddrill();
    }
}

void Fluency::enddrill() {
    clearrun(drill_);
    writerecord(m_);
    hide();
    Summary& summary = screens_.summary();
    summary.screenrefresh();
    summary.show();
}

void Fluency::Deck::stopTimer() { window_.Timer1_->stop(); }
void Fluency::Deck::startTimer() { window_.Timer1_->start(kTickMs); }
void Fluency::Deck::reloadRemoved() { loadremoved(window_.m_, window_.drill_); }
