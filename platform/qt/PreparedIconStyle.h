#pragma once
#include <QProxyStyle>

// The application's style with the folder chooser's standard icons prepared when the program was
// built: the style's own images, decoded only when one is painted, and then only at the size
// painted. Qt's folder dialog otherwise decodes every one of them at 16, 32 and 128 pixels while
// it is built. Every other question goes to the style Qt would use.
class PreparedIconStyle : public QProxyStyle {
public:
    PreparedIconStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override;

private:
    bool prepared_;
};

// Makes PreparedIconStyle the application's style. Where a desktop icon theme may give the
// standard icons, its icons stay as the style looks them up. Call before the first window is
// made. Needs a QApplication.
void usePreparedStandardIcons();

// Installs it when made, for a wiring of members made in order.
struct PreparedStandardIcons {
    PreparedStandardIcons() { usePreparedStandardIcons(); }
};
