// One QApplication per test program (on the offscreen platform that ctest sets).
#pragma once

#include <QApplication>

namespace scopra::test {

inline QApplication& EnsureApp() {
    static int argc = 1;
    static char name[] = "display-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return app;
}

}  // namespace scopra::test
