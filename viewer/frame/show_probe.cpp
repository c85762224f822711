#include "frame/show_probe.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace scopra {
namespace {

class FirstPaintProbe : public QObject {
  public:
    explicit FirstPaintProbe(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // Queued: the report follows the end of this paint and its flush to the screen.
            QMetaObject::invokeMethod(
                this,
                [] {
                    static constexpr char kLine[] = "shown\n";
                    [[maybe_unused]] ssize_t written =
                        ::write(STDOUT_FILENO, kLine, sizeof kLine - 1);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool reported_ = false;
};

}  // namespace

bool QuitAfterShowRequested() {
    return qEnvironmentVariable("SCOPRA_QUIT_AFTER_SHOW") == QLatin1String("1");
}

void QuitAfterFirstShow(QWidget* window) {
    new FirstPaintProbe(window);  // owned by the window
}

}  // namespace scopra
