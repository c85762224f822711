// What follows a window's first paint runs once, after that paint, or after a time limit
// when the window is never painted.
#include "frame/show_probe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include "qt_test_environment.h"

namespace scopra {
namespace {

// Counts the paints the window has had.
class PaintCounter : public QWidget {
  public:
    int paints = 0;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QWidget::event(event);
    }
};

// Runs the event loop until `done` or `ms` have passed.
template <typename Done>
void RunEvents(Done done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST(AfterFirstPaint, RunsOnceAfterThePaint) {
    PaintCounter window;
    int runs = 0;
    int paintsSeen = -1;
    AfterFirstPaint(&window, [&] {
        ++runs;
        paintsSeen = window.paints;
    });
    QApplication::processEvents();
    EXPECT_EQ(runs, 0) << "not before the window is shown and painted";
    window.show();
    RunEvents([&] { return runs > 0; }, 5000);
    EXPECT_EQ(runs, 1);
    EXPECT_GE(paintsSeen, 1);
    window.update();
    window.repaint();
    RunEvents([] { return false; }, 1200);  // beyond the time limit as well
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstPaint, RunsAfterTheTimeLimitWhenNothingIsPainted) {
    PaintCounter window;  // never shown
    int runs = 0;
    AfterFirstPaint(
        &window, [&] { ++runs; }, 50);
    RunEvents([&] { return runs > 0; }, 5000);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(window.paints, 0);
    // Without a time limit it waits for the paint.
    int waiting = 0;
    AfterFirstPaint(
        &window, [&] { ++waiting; }, -1);
    RunEvents([] { return false; }, 200);
    EXPECT_EQ(waiting, 0);
    window.show();
    RunEvents([&] { return waiting > 0; }, 5000);
    EXPECT_EQ(waiting, 1);
}

}  // namespace
}  // namespace scopra
