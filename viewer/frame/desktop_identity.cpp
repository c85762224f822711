/*
 * Gives the application its name, its desktop entry and the suite icon on every window.
 */
#include "frame/desktop_identity.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace scopra {

QIcon SuiteIcon() {
    // Drawn here rather than left to an icon plug-in, which a system may lack.
    QSvgRenderer picture(QStringLiteral(":/icons/com.ostrak.Scopra.svg"));
    QIcon icon;
    if (!picture.isValid()) {
        return icon;
    }
    // Renders the SVG into five transparent square pixmaps so that Qt can pick a fitting size. An
    // invalid resource leaves the icon null.
    for (const int size : {16, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        picture.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void SetDesktopIdentity(const QString& applicationName, const QString& desktopEntry) {
    QApplication::setApplicationName(applicationName);
    QGuiApplication::setDesktopFileName(desktopEntry);
    QApplication::setWindowIcon(SuiteIcon());
}

}  // namespace scopra
