// The baselines of the start-up benchmark: the least a Qt Widgets program does to show one
// window, with the same hook as the viewer (SCOPRA_QUIT_AFTER_SHOW=1: "shown", then quit).
// With --text the window holds a label and a button, so that its first paint has to load the
// fonts as every window with text does.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

#include "frame/show_probe.h"

int main(int argc, char* argv[]) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(209, 172);
    if (withText) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Minimal"), &window));
        layout->addWidget(new QPushButton(QStringLiteral("Quit"), &window));
    }
    if (scopra::QuitAfterShowRequested()) {
        scopra::QuitAfterFirstShow(&window);
    }
    window.show();
    return QApplication::exec();
}
