#include "platform/qt/PreparedIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <map>
#include <vector>

#include "platform/qt/PreparedIconImages.h"

namespace {

// An icon of prepared images. At a screen's own pixels it decodes only the image that Qt's icon
// of the same images would choose for the size asked (the smallest at least as large in area,
// else the largest), into an icon of Qt's own engine, which then scales, greys out and caches as
// Qt's icons do; on a scaled screen all its images go into one such icon, which chooses as Qt's.
class PreparedIconEngine : public QIconEngine {
public:
    explicit PreparedIconEngine(std::vector<const PreparedIconImage*> images) : images_(std::move(images)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        if (ratio == 1.0) painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
        else all().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const PreparedIconImage* image = chosen(size);
        if (!image) return {};
        QSize actual(image->width, image->height);
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const PreparedIconImage* image = chosen(size);
        if (!image) return {};
        QIcon& one = one_[image];
        if (one.isNull()) one.addPixmap(decoded(*image));
        return one.pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (scale == 1.0) return pixmap(size, mode, state);
        return all().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (mode != QIcon::Normal || state != QIcon::Off) return all().availableSizes(mode, state);
        QList<QSize> sizes;
        for (const PreparedIconImage* image : images_) sizes.append(QSize(image->width, image->height));
        return sizes;
    }
    bool isNull() override { return images_.empty(); }
    QIconEngine* clone() const override { return new PreparedIconEngine(images_); }
    void virtual_hook(int id, void* data) override {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto* arg = static_cast<QIconEngine::ScaledPixmapArgument*>(data);
            arg->pixmap = scaledPixmap(arg->size, arg->mode, arg->state, arg->scale);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    static QPixmap decoded(const PreparedIconImage& image) {
        QPixmap pixmap;
        pixmap.loadFromData(image.png, static_cast<uint>(image.bytes), "PNG");
        return pixmap;
    }
    static long long area(int width, int height) { return static_cast<long long>(width) * height; }
    const PreparedIconImage* chosen(const QSize& size) const {
        const long long wanted = area(size.width(), size.height());
        const PreparedIconImage *smallestEnough = nullptr, *largest = nullptr;
        for (const PreparedIconImage* image : images_) {
            const long long a = area(image->width, image->height);
            if (a >= wanted && (!smallestEnough || a < area(smallestEnough->width, smallestEnough->height)))
                smallestEnough = image;
            if (!largest || a > area(largest->width, largest->height)) largest = image;
        }
        return smallestEnough ? smallestEnough : largest;
    }
    QIcon& all() {
        if (all_.isNull())
            for (const PreparedIconImage* image : images_) all_.addPixmap(decoded(*image));
        return all_;
    }

    std::vector<const PreparedIconImage*> images_;
    QIcon all_;
    std::map<const PreparedIconImage*, QIcon> one_;
};

// Whether the standard icons are the style's built-in images here: no desktop icon theme of
// their names is asked first (the fallback theme holds applications' icons, not these).
bool builtInIconsShown() {
    if (!QGuiApplication::desktopSettingsAware()) return true;
    const QString theme = QIcon::themeName();
    return theme.isEmpty() || theme == QLatin1String("hicolor");
}

}  // namespace

// The style Qt chose (by -style, QT_STYLE_OVERRIDE or the desktop) answers everything else.
PreparedIconStyle::PreparedIconStyle() : QProxyStyle(QApplication::style()), prepared_(builtInIconsShown()) {}

QIcon PreparedIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    if (prepared_) {
        std::vector<const PreparedIconImage*> images;
        for (int i = 0; i < kPreparedIconImageCount; ++i)
            if (kPreparedIconImages[i].pixmap == static_cast<int>(which)) images.push_back(&kPreparedIconImages[i]);
        if (!images.empty()) return QIcon(new PreparedIconEngine(std::move(images)));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

void usePreparedStandardIcons() { QApplication::setStyle(new PreparedIconStyle); }
