// One QApplication per test program (on the offscreen platform that ctest sets). It is never
// destroyed: tearing Qt down from the exit handlers, after the tests, helps nobody and can
// crash on objects Qt made along the way (input devices).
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
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace scopra::test
