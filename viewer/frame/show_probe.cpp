#include "frame/show_probe.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace scopra {
namespace {

class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(QWidget* window, std::function<void()> then, int latestMs)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
        if (latestMs >= 0) {
            QTimer::singleShot(latestMs, this, [this] { Run(); });
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            // Queued: it follows the end of this paint and its flush to the screen.
            QMetaObject::invokeMethod(
                this, [this] { Run(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void Run() {
        if (!then_) {
            return;
        }
        const std::function<void()> then = std::exchange(then_, nullptr);
        parent()->removeEventFilter(this);
        then();
    }

    std::function<void()> then_;
    bool queued_ = false;
};

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> then, int latestMs) {
    new FirstPaintWatch(window, std::move(then), latestMs);  // owned by the window
}

bool QuitAfterShowRequested() {
    return qEnvironmentVariable("SCOPRA_QUIT_AFTER_SHOW") == QLatin1String("1");
}

void QuitAfterFirstShow(QWidget* window) {
    // Event filters run last installed first: this one's report is queued before the work of
    // any AfterFirstPaint installed earlier, and the quit behind that work.
    AfterFirstPaint(
        window,
        [] {
            static constexpr char kLine[] = "shown\n";
            [[maybe_unused]] ssize_t written = ::write(STDOUT_FILENO, kLine, sizeof kLine - 1);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::quit(); },
                Qt::QueuedConnection);
        },
        -1);
}

}  // namespace scopra
