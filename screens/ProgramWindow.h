#pragma once
#include <QWidget>
#include <string>

class Module1;
class QLabel;
class QPushButton;
struct FontSpec;

// A main window of the program: loaded once, then only shown and hidden, placed in the centre
// of the screen when first shown. Closing it by its title bar ends the program at once. A hidden
// window gives back the image the window system keeps of it (about a megabyte), unless it is one
// the unit start shows, where the time to make it again would count.
class ProgramWindow : public QWidget {
public:
    ProgramWindow(Module1& m, const char* name, const char* caption, int widthTwips, int heightTwips);

    // Makes ahead what the window's first showing would make while the learner waits: its
    // native window and the window system's image of it, its styles and layouts, the faces of
    // its fonts and the glyphs of its design captions. (Drawing every character of every font
    // it uses as well cost 0.8 MB of glyph caches and gained nothing that could be measured.)
    void prepareToShow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // For the windows of the unit start: the image stays while the window is hidden.
    void keepImageWhileHidden() { keepImage_ = true; }

    // Controls placed in twips; objectName is the control's name.
    QLabel* addLabel(const QString& name, const std::string& text, int left, int top, int width, int height);
    // The product logo in two labels: the initial large, the rest of the name in italics beside
    // it, made smaller where the name would not fit its label.
    struct LogoLabel {
        const char* name;
        int left, top, width, height;
        double points;
    };
    // keepClearFrom: a left edge in twips (of the trademark mark) that the name must not reach.
    void addLogo(const LogoLabel& initial, const LogoLabel& rest, int keepClearFrom = 0);
    QPushButton* addButton(const QString& name, const std::string& caption, int left, int top, int width, int height);

    Module1& m_;

private:
    bool placed_ = false;
    bool keepImage_ = false;
};

// Name of an element of an indexed set of controls: "Command1_3".
QString indexedName(const char* set, int index);
// A label's caption from program text: a carriage return starts a new line.
void setCaption(QLabel* label, const std::string& text);
void applyFont(QWidget* control, const FontSpec& spec);
