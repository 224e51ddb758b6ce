#include "platform/qt/LiveText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

constexpr const char* kLive = "vantaroLiveText";

class LiveLabel : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LiveLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? shown() : name;
    }

    // The text, read only: no selection, no caret of its own.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString shown() const { return static_cast<const QLabel*>(widget())->text(); }
};

QAccessibleInterface* liveLabels(const QString& key, QObject* object) {
    if (key == QLatin1String("QLabel") && object && object->property(kLive).toBool())
        return new LiveLabel(static_cast<QLabel*>(object));
    return nullptr;
}

}  // namespace

void makeLive(QLabel* label) {
    static const bool installed = [] {
        QAccessible::installFactory(liveLabels);
        return true;
    }();
    (void)installed;
    label->setProperty(kLive, true);
    // An interface made for the label before (by an event of its first text) is made again.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
    if (made && !dynamic_cast<LiveLabel*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void announceText(QLabel* label, const QString& before) {
    QAccessibleTextUpdateEvent changed(label, 0, before, label->text());
    QAccessible::updateAccessibility(&changed);
}
