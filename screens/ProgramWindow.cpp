#include "screens/ProgramWindow.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "core/Module1.h"
#include "platform/ProgramEnd.h"
#include "platform/qt/Keyboard.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TextSize.h"
#include "platform/qt/Twips.h"

ProgramWindow::ProgramWindow(Module1& m, const char* name, const char* caption, int widthTwips, int heightTwips)
    : QWidget(nullptr), m_(m) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
    setFixedSize(twips(widthTwips), twips(heightTwips));
    // Ctrl++, Ctrl+- and Ctrl+0; the controls are measured when the size first differs from 100 %.
    WindowZoom::attach(*this);
}

void ProgramWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // endNow does not return, so the event has to be accepted before it.
    m_.sys.end.endNow();
}

void ProgramWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    // Also when a window comes back after a click of the mouse, which hides the frame.
    showFocusFromStart(this);
    QWidget::showEvent(event);
}

void ProgramWindow::prepareToShow() {
    winId();
    grab();  // every control drawn once, off the screen: styles, layouts, the faces of its fonts
    // The image the window system keeps of the window, made now instead of when it first shows;
    // nothing is drawn into it, and its first showing paints it whole.
    if (QBackingStore* image = backingStore()) {
        image->resize(size());
        image->beginPaint(QRegion(rect()));
        image->endPaint();
    }
}

void ProgramWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The window is painted whole when it shows again, into an image made for it then. The size
    // is 0 by 0: an invalid QSize() would ask for an image of 65535 by 65535.
    if (!keepImage_)
        if (QBackingStore* image = backingStore()) image->resize(QSize(0, 0));
}

QLabel* ProgramWindow::addLabel(const QString& name, const std::string& text, int left, int top, int width,
                                int height) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(twipsRect(left, top, width, height));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCaption(label, text);
    return label;
}

void ProgramWindow::addLogo(const LogoLabel& initial, const LogoLabel& rest, int keepClearFrom) {
    QLabel* big =
        addLabel(QString::fromLatin1(initial.name), "V", initial.left, initial.top, initial.width, initial.height);
    applyFont(big, {"Times New Roman", initial.points});
    QLabel* small = addLabel(QString::fromLatin1(rest.name), "antaro", rest.left, rest.top, rest.width, rest.height);
    FontSpec spec{"Times New Roman", rest.points, false, true};
    QFont font = fontOf(spec);
    int room = small->width();
    if (keepClearFrom > rest.left) room = std::min(room, twips(keepClearFrom - rest.left));
    while (font.pointSizeF() > 8 && QFontMetrics(font).horizontalAdvance(small->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    small->setFont(font);
    small->setProperty(kTextRoom, room);  // a larger text size fits the name into the same room
}

QPushButton* ProgramWindow::addButton(const QString& name, const std::string& caption, int left, int top, int width,
                                      int height) {
    auto* button = new QPushButton(qtText(caption), this);
    button->setObjectName(name);
    button->setGeometry(twipsRect(left, top, width, height));
    button->setAutoDefault(false);
    pressOnReturn(button);
    return button;
}

QString indexedName(const char* set, int index) {
    return QString::fromLatin1(set) + QLatin1Char('_') + QString::number(index);
}

void setCaption(QLabel* label, const std::string& text) {
    QString s = qtText(text);
    // The pairs go first: with single carriage returns replaced before them, "a\r\nb" would become
    // two line breaks instead of one.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar(u'\r'), QChar(u'\n'));
    // Keeps QLabel from taking text such as "<b>" for markup, which its automatic format would do.
    label->setTextFormat(Qt::PlainText);
    label->setText(s);
}

void applyFont(QWidget* control, const FontSpec& spec) { control->setFont(fontOf(spec)); }
