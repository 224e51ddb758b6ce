#pragma once
#include <QFont>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class WindowZoom;

// A label's property: the width in pixels at 100 % its caption must keep within, where that is
// less than the label's own. A caption that would not fit at a larger size is made smaller.
inline constexpr const char* kTextRoom = "textRoom";

// The size of the text of every window, in percent of the size the windows were laid out for:
// one choice for the whole program, kept in its settings file.
class TextSize {
public:
    static constexpr std::array<int, 5> kSteps{100, 125, 150, 175, 200};

    // The program's one text size, read from the settings at its first use.
    static TextSize& shared();

    int percent() const { return percent_; }
    double factor() const { return percent_ / 100.0; }
    // One step larger or smaller, within 100 % and 200 %; or back to 100 %. Kept, and every
    // window that watches follows at once.
    void larger();
    void smaller();
    void reset();
    // The step nearest to percent.
    void set(int percent);

private:
    friend class WindowZoom;
    explicit TextSize(int percent);
    void watch(WindowZoom* zoom) { watchers_.push_back(zoom); }
    void unwatch(WindowZoom* zoom);

    int percent_ = 100;
    std::vector<WindowZoom*> watchers_;  // not owned: each leaves the list when it goes
};

// The text size in one window: Ctrl++, Ctrl+- and Ctrl+0 there change it, and the window follows
// it. The text and the window grow together: every font the window or a control sets, the
// window's size, and the place and size of each control placed by hand (in twips) are multiplied
// by the same factor; controls in a layout are left to it. Its menus and pop-up menus follow the
// text as well. At 100 % nothing of the window is touched, so that it stays exactly as laid out.
class WindowZoom : public QObject {
public:
    // Grow: the window is multiplied too. Keep: a window of layouts keeps the size it has, and its
    // layouts make room for the larger text (one that fills a screen at 100 % already).
    enum class Sizing { Grow, Keep };
    // after: what the window redoes once its fonts have changed (columns measured again, say).
    static WindowZoom* attach(QWidget& window, std::function<void()> after = {}, Sizing sizing = Sizing::Grow);
    ~WindowZoom() override;

    // The window at the text size now: done when it shows and at every change.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowZoom(QWidget& window, std::function<void()> after, Sizing sizing);
    void capture();
    // The window's menus at the text size now, those made since the last change as well.
    void followMenus();

    struct Control {
        QPointer<QWidget> widget;
        QRect geometry;
        bool placed = false;  // its place is its own, not a layout's
        QFont font;
        bool ownFont = false;
    };
    struct Menu {
        QPointer<QMenu> menu;
        QFont font;
        bool ownFont = false;
    };
    struct Split {
        QPointer<QWidget> splitter;
        QList<int> sizes;
    };
    QWidget& window_;
    std::function<void()> after_;
    Sizing sizing_;
    std::vector<Menu> menus_;
    std::vector<Split> splits_;  // the splitters as they stood at 100 %
    bool captured_ = false;
    std::vector<Control> controls_;
    QSize size_;      // at 100 %
    QSize lastSize_;  // as last set here
    bool fixedSize_ = false;
    QFont font_;
    bool ownFont_ = false;
    int shown_ = 100;  // the percent the window is at
};
