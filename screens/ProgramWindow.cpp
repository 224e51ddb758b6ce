#include "screens/ProgramWindow.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <vector>

#include "core/Module1.h"
#include "platform/ProgramEnd.h"
#include "platform/qt/Cp1252.h"
#include "platform/qt/Twips.h"

namespace {

// Every printable character of Windows-1252, the text of most content.
QString printableCharacters() {
    QString text;
    for (char16_t c = 0x20; c < 0x7F; ++c) text += QChar(c);
    text += fromCp1252(
        "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99"
        "\x9A\x9B\x9C\x9E\x9F");
    for (char16_t c = 0xA0; c <= 0xFF; ++c) text += QChar(c);
    return text;
}

// The font's face opened and each character's glyph made and kept in the font's cache, as
// painting a window does for the characters it meets first.
void loadGlyphs(const QFont& font) {
    static const QString characters = printableCharacters();
    const QFontMetrics metrics(font);
    QPixmap canvas(metrics.horizontalAdvance(characters) + 1, metrics.height() + 1);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.drawText(0, metrics.ascent(), characters);
}

}  // namespace

ProgramWindow::ProgramWindow(Module1& m, const char* name, const char* caption, int widthTwips, int heightTwips)
    : QWidget(nullptr), m_(m) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
    setFixedSize(twips(widthTwips), twips(heightTwips));
}

void ProgramWindow::closeEvent(QCloseEvent* event) {
    event->accept();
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
    QWidget::showEvent(event);
}

void ProgramWindow::prepareToShow() {
    winId();
    if (QBackingStore* image = backingStore(); image && image->size() != size()) image->resize(size());
    grab();  // every control drawn once, off the screen
    std::vector<QFont> fonts;
    QList<QWidget*> controls = findChildren<QWidget*>();
    controls.prepend(this);
    for (QWidget* control : controls)
        if (std::find(fonts.begin(), fonts.end(), control->font()) == fonts.end()) fonts.push_back(control->font());
    for (const QFont& font : fonts) loadGlyphs(font);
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
}

QPushButton* ProgramWindow::addButton(const QString& name, const std::string& caption, int left, int top, int width,
                                      int height) {
    auto* button = new QPushButton(fromCp1252(caption), this);
    button->setObjectName(name);
    button->setGeometry(twipsRect(left, top, width, height));
    button->setAutoDefault(false);
    return button;
}

QString indexedName(const char* set, int index) {
    return QString::fromLatin1(set) + QLatin1Char('_') + QString::number(index);
}

void setCaption(QLabel* label, const std::string& text) {
    QString s = fromCp1252(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar(u'\r'), QChar(u'\n'));
    label->setTextFormat(Qt::PlainText);
    label->setText(s);
}

void applyFont(QWidget* control, const FontSpec& spec) { control->setFont(fontOf(spec)); }
