// The files a later start hands over, on their way to the viewer. A hand-over replaces the
// viewer's list; while a modal dialog of the program is open (print or export dialog, their
// progress windows and messages, the preferences), the list behind it must stay what the
// user sees, because the dialog's run covers exactly that list. So a hand-over that arrives
// then waits until no modal dialog is open any more; hand-overs that arrive meanwhile follow
// in their order.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>

class QWidget;

namespace scopra {

class InstanceChannel;
class TBrowserForm;

class HandOverGate : public QObject {
    Q_OBJECT
  public:
    // `viewer` is the window the files go to; it may run modally itself and does not hold
    // them back.
    explicit HandOverGate(QWidget* viewer, QObject* parent = nullptr);

    // Takes one start's files; they are passed on (filesReady) from the event loop as soon as
    // no modal dialog but the viewer is open.
    void Offer(const QStringList& paths);
    // Hand-overs still waiting.
    int Pending() const { return static_cast<int>(pending_.size()); }

  signals:
    void filesReady(const QStringList& paths);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool DialogOpen() const;
    void Schedule();
    void Deliver();

    QPointer<QWidget> viewer_;
    std::deque<QStringList> pending_;
    bool scheduled_ = false;
    bool watching_ = false;
};

// Connects the channel's hand-overs through a gate (owned by the channel) to the viewer, which
// shows them and comes forward. Returns the gate, to which the program's own command line is
// offered as well.
HandOverGate* ConnectHandOver(InstanceChannel& channel, TBrowserForm* viewer);

}  // namespace scopra
