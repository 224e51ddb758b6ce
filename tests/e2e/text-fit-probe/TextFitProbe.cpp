// Loaded into a program as QT_QPA_GENERIC_PLUGINS=textfitprobe:REPORT, it watches every label
// and button as it is drawn and appends a line to REPORT the first time a caption is seen:
//   fits WINDOW CLASS NAME "TEXT" needs WxH has WxH in FACE POINTS
//   cut  ...the same, for a caption wider or taller than the room its control gives it
// The face is the one the font database resolved, the one the text is really drawn in.
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGenericPlugin>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextStream>

namespace {

struct Room {
    QSize needs;
    QSize has;
};

QSize linesSize(const QFontMetrics& metrics, const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    return {width, static_cast<int>(lines.size()) * metrics.height()};
}

Room roomOf(const QLabel& label) {
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetrics metrics(label.font());
    if (!label.wordWrap()) return {linesSize(metrics, label.text()), room.size()};
    // A wrapped caption is cut when a word is wider than the label or the lines overflow it.
    const QRect wrapped =
        metrics.boundingRect(room, static_cast<int>(label.alignment()) | Qt::TextWordWrap, label.text());
    return {wrapped.size(), room.size()};
}

Room roomOf(QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    QString shown = button.text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QChar(1), QLatin1Char('&'));
    return {linesSize(QFontMetrics(button.font()), shown), room.size()};
}

QString quoted(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

class TextFitProbe : public QObject {
public:
    explicit TextFitProbe(const QString& reportPath) : report_(reportPath) {
        report_.open(QIODevice::Append | QIODevice::Text);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->pixmap().isNull())
                check(*label, label->text(), roomOf(*label));
            else if (auto* button = qobject_cast<QPushButton*>(watched))
                check(*button, button->text(), roomOf(*button));
        }
        return false;
    }

private:
    void check(const QWidget& control, const QString& text, const Room& room) {
        if (text.trimmed().isEmpty() || !control.isVisible()) return;
        const QString window = control.window()->windowTitle();
        const QString key = window + QChar(0) + control.objectName() + QChar(0) + text + QChar(0) +
                            QString::number(control.width()) + QChar(0) + control.font().toString();
        if (seen_.contains(key)) return;
        seen_.insert(key);
        const bool fits = room.needs.width() <= room.has.width() && room.needs.height() <= room.has.height();
        const QFontInfo face(control.font());
        QTextStream out(&report_);
        out << (fits ? "fits " : "cut  ") << quoted(window) << ' ' << control.metaObject()->className() << ' '
            << (control.objectName().isEmpty() ? QStringLiteral("-") : control.objectName()) << ' ' << quoted(text)
            << " needs " << room.needs.width() << 'x' << room.needs.height() << " has " << room.has.width() << 'x'
            << room.has.height() << " in " << quoted(face.family()) << ' ' << face.pointSizeF() << '\n';
        out.flush();
        report_.flush();
    }

    QFile report_;
    QSet<QString> seen_;
};

}  // namespace

class TextFitProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "textfitprobe.json")
public:
    QObject* create(const QString& key, const QString& reportPath) override {
        if (key.compare(QLatin1String("textfitprobe"), Qt::CaseInsensitive) != 0) return nullptr;
        return new TextFitProbe(reportPath);
    }
};

#include "TextFitProbe.moc"
