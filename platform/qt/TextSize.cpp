#include "platform/qt/TextSize.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/qt/ProgramSettings.h"

namespace {

int nearestStep(int percent) {
    int best = TextSize::kSteps.front();
    for (int step : TextSize::kSteps)
        if (std::abs(step - percent) < std::abs(best - percent)) best = step;
    return best;
}

int scaled(int pixels, double factor) { return static_cast<int>(std::lround(pixels * factor)); }

// The edges multiplied, so that controls that touch at 100 % still touch.
QRect scaled(const QRect& r, double factor) {
    const int left = scaled(r.left(), factor), top = scaled(r.top(), factor);
    return QRect(left, top, scaled(r.left() + r.width(), factor) - left, scaled(r.top() + r.height(), factor) - top);
}

QFont scaled(QFont font, double factor) {
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0) font.setPixelSize(scaled(font.pixelSize(), factor));
    return font;
}

// A one-line caption of a label placed by hand made smaller, in half points, until it fits the
// label's width or its text room, both at the size given; no smaller than 8 points.
void fitCaption(QLabel& label, double factor) {
    if (label.wordWrap() || label.text().contains(QLatin1Char('\n'))) return;
    int room = label.contentsRect().width();
    bool known = false;
    const int kept = label.property(kTextRoom).toInt(&known);
    if (known) room = std::min(room, static_cast<int>(std::floor(kept * factor)));
    QFont font = label.font();
    if (font.pointSizeF() <= 0) return;
    const double start = font.pointSizeF();
    while (font.pointSizeF() > 8 && QFontMetrics(font).horizontalAdvance(label.text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font.pointSizeF() != start) label.setFont(font);
}

QKeySequence keypad(Qt::Key key) {
    return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key));
}

}  // namespace

TextSize& TextSize::shared() {
    static TextSize size(programsettings::textSize());
    return size;
}

TextSize::TextSize(int percent) : percent_(nearestStep(percent)) {}

void TextSize::larger() {
    auto next = std::upper_bound(kSteps.begin(), kSteps.end(), percent_);
    set(next == kSteps.end() ? kSteps.back() : *next);
}

void TextSize::smaller() {
    auto at = std::lower_bound(kSteps.begin(), kSteps.end(), percent_);
    set(at == kSteps.begin() ? kSteps.front() : *(at - 1));
}

void TextSize::reset() { set(100); }

void TextSize::set(int percent) {
    const int step = nearestStep(percent);
    if (step == percent_) return;
    percent_ = step;
    programsettings::setTextSize(step);
    const std::vector<WindowZoom*> now = watchers_;
    for (WindowZoom* zoom : now) zoom->follow();
}

void TextSize::unwatch(WindowZoom* zoom) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), zoom), watchers_.end());
}

WindowZoom* WindowZoom::attach(QWidget& window, std::function<void()> after, Sizing sizing) {
    return new WindowZoom(window, std::move(after), sizing);  // the window owns it
}

WindowZoom::WindowZoom(QWidget& window, std::function<void()> after, Sizing sizing)
    : QObject(&window), window_(window), after_(std::move(after)), sizing_(sizing) {
    setObjectName(QStringLiteral("textSize"));
    TextSize::shared().watch(this);
    window.installEventFilter(this);
    auto keys = [&](std::initializer_list<QKeySequence> sequences, void (TextSize::*step)()) {
        for (const QKeySequence& sequence : sequences) {
            auto* shortcut = new QShortcut(sequence, &window);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [step] { (TextSize::shared().*step)(); });
        }
    };
    // Ctrl+= too: on most keyboards + is the shifted =.
    keys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal), keypad(Qt::Key_Plus)},
         &TextSize::larger);
    keys({QKeySequence(Qt::CTRL | Qt::Key_Minus), keypad(Qt::Key_Minus)}, &TextSize::smaller);
    keys({QKeySequence(Qt::CTRL | Qt::Key_0), keypad(Qt::Key_0)}, &TextSize::reset);
}

WindowZoom::~WindowZoom() { TextSize::shared().unwatch(this); }

bool WindowZoom::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show) follow();
    // A pop-up menu made as it is wanted is polished before it is measured for its showing.
    if (watched == &window_ && event->type() == QEvent::ChildPolished && shown_ != 100 &&
        qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
        followMenus();
    return QObject::eventFilter(watched, event);
}

void WindowZoom::followMenus() {
    menus_.erase(std::remove_if(menus_.begin(), menus_.end(), [](const Menu& m) { return !m.menu; }), menus_.end());
    const double factor = shown_ / 100.0;
    for (QMenu* menu : window_.findChildren<QMenu*>()) {
        auto known = std::find_if(menus_.begin(), menus_.end(), [menu](const Menu& m) { return m.menu == menu; });
        if (known == menus_.end()) {
            // Not touched yet: its font now is its font at 100 %.
            if (shown_ == 100) continue;
            menus_.push_back(Menu{menu, menu->font(), menu->testAttribute(Qt::WA_SetFont)});
            known = menus_.end() - 1;
        }
        if (known->ownFont || shown_ != 100) menu->setFont(scaled(known->font, factor));
        else menu->setFont(QFont());
    }
}

void WindowZoom::capture() {
    captured_ = true;
    size_ = window_.size();
    lastSize_ = size_;
    fixedSize_ = window_.minimumSize() == window_.maximumSize();
    font_ = window_.font();
    ownFont_ = window_.testAttribute(Qt::WA_SetFont);
    // Controls placed by hand are the window's own children when it has no layout.
    const bool byHand = window_.layout() == nullptr;
    for (QWidget* w : window_.findChildren<QWidget*>()) {
        if (w->isWindow()) continue;
        Control c;
        c.widget = w;
        c.geometry = w->geometry();
        c.placed = byHand && w->parentWidget() == &window_;
        c.font = w->font();
        c.ownFont = w->testAttribute(Qt::WA_SetFont);
        if (c.placed || c.ownFont) controls_.push_back(c);
    }
}

void WindowZoom::follow() {
    const int percent = TextSize::shared().percent();
    if (percent == shown_) return;
    if (!captured_) capture();
    const double factor = percent / 100.0;
    const QRect before = window_.geometry();
    if (sizing_ == Sizing::Keep && shown_ == 100) {
        splits_.clear();
        for (QSplitter* s : window_.findChildren<QSplitter*>()) splits_.push_back(Split{s, s->sizes()});
    }

    if (ownFont_ || percent != 100) window_.setFont(scaled(font_, factor));
    else window_.setFont(QFont());
    for (const Control& c : controls_) {
        if (!c.widget) continue;
        if (c.ownFont) c.widget->setFont(scaled(c.font, factor));
        if (c.placed) c.widget->setGeometry(scaled(c.geometry, factor));
        if (auto* label = qobject_cast<QLabel*>(c.widget.data()); label && c.placed && c.ownFont && percent != 100)
            fitCaption(*label, factor);
    }
    if (sizing_ == Sizing::Keep) {
        // Laid out now, so that the splitters stand again exactly where they stood at 100 %.
        if (QLayout* layout = window_.layout()) layout->activate();
        if (percent == 100)
            for (const Split& s : splits_)
                if (auto* splitter = qobject_cast<QSplitter*>(s.splitter.data())) splitter->setSizes(s.sizes);
        shown_ = percent;
        followMenus();
        if (after_) after_();
        return;
    }
    if (fixedSize_) {
        window_.setFixedSize(QSize(scaled(size_.width(), factor), scaled(size_.height(), factor)));
    } else {
        // A window the learner has resized since is taken at its new size.
        if (window_.size() != lastSize_)
            size_ = QSize(scaled(window_.width(), 100.0 / shown_), scaled(window_.height(), 100.0 / shown_));
        window_.resize(scaled(size_.width(), factor), scaled(size_.height(), factor));
        lastSize_ = window_.size();
    }
    shown_ = percent;
    followMenus();
    if (after_) after_();

    // A window on the screen keeps its centre, as far as the screen has room.
    if (window_.isVisible()) {
        QRect placed(QPoint(), window_.size());
        placed.moveCenter(before.center());
        if (QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() - placed.width() + 1)));
            placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() - placed.height() + 1)));
        }
        window_.move(placed.topLeft() - (window_.geometry().topLeft() - window_.pos()));
    }
}
