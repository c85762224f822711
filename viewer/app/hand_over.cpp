#include "app/hand_over.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "display/browser_form.h"
#include "frame/instance_channel.h"

namespace scopra {

HandOverGate::HandOverGate(QWidget* viewer, QObject* parent) : QObject(parent), viewer_(viewer) {}

void HandOverGate::Offer(const QStringList& paths) {
    pending_.push_back(paths);
    Schedule();
}

bool HandOverGate::DialogOpen() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != viewer_;
}

void HandOverGate::Schedule() {
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, &HandOverGate::Deliver);
    }
}

void HandOverGate::Deliver() {
    scheduled_ = false;
    if (pending_.empty()) {
        return;
    }
    if (DialogOpen()) {
        // Looked at again whenever a window closes (a dialog is hidden when it closes).
        if (!watching_) {
            qApp->installEventFilter(this);
            watching_ = true;
        }
        return;
    }
    if (watching_) {
        qApp->removeEventFilter(this);
        watching_ = false;
    }
    const QStringList paths = pending_.front();
    pending_.pop_front();
    // The viewer may run modally on these files, in an event loop of its own: the next
    // hand-over is looked at from there.
    if (!pending_.empty()) {
        Schedule();
    }
    emit filesReady(paths);
}

bool HandOverGate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        // The modal state is up to date once the hide has been handled.
        Schedule();
    }
    return QObject::eventFilter(watched, event);
}

HandOverGate* ConnectHandOver(InstanceChannel& channel, TBrowserForm* viewer) {
    auto* gate = new HandOverGate(viewer, &channel);
    QObject::connect(&channel, &InstanceChannel::filesReceived, gate, &HandOverGate::Offer);
    QObject::connect(gate, &HandOverGate::filesReady, viewer,
                     &TBrowserForm::ShowProtocolsFromOutside);
    return gate;
}

}  // namespace scopra
