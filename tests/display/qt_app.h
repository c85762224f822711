// One QApplication per test program (on the offscreen platform that ctest sets). It is never
// destroyed: tearing Qt down from the exit handlers, after the tests, helps nobody and can
// crash on objects Qt made along the way (input devices).
//
// The offscreen screen is a desktop of 1280 x 1024 pixels (Qt's own default is 800 x 600),
// so that windows open at the sizes they have on the desktops they are looked at.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace scopra::test {

inline QApplication& EnsureApp() {
    static int argc = 1;
    static char name[] = "display-test";
    static char* argv[] = {name, nullptr};
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    static QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/scopra-screens-XXXXXX.json"));
    if (platform.isEmpty() || platform == "offscreen") {
        if (screens.open()) {
            screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1280,
                "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            screens.flush();
            qputenv("QT_QPA_PLATFORM",
                    "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace scopra::test
