// The one way a window runs long work: off the GUI thread, on Qt's thread pool (QtConcurrent)
// with a QFutureWatcher, one job at a time. While the job runs, `progress` comes a few dozen
// times a second so that the window shows what the job has published (in atomics or under a
// lock of their own); `finished` comes on the GUI thread once the job has returned. The
// window asks the job to stop through the stop token the job reads. The GUI thread never
// waits for the job and never processes events itself, so it stays responsive and cannot be
// re-entered by its own work; the window ignores or disables what would start a second run.
//
// A job must not wait for the GUI thread. Destroying the object, or the application's event
// loop ending, asks the job to stop and waits for it, so no job outlives the windows whose
// objects it uses.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <stop_token>

namespace scopra {

class BackgroundWork : public QObject {
    Q_OBJECT
  public:
    using Job = std::function<void(std::stop_token stop)>;

    explicit BackgroundWork(QObject* parent = nullptr);
    ~BackgroundWork() override;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Starts `job`; false (and nothing starts) while a job runs or its end is not yet told.
    bool Start(Job job);
    // From Start until `finished` has been emitted.
    bool Running() const { return running_; }
    // Asks the running job to stop.
    void Cancel();
    // Blocks until the job has returned (`finished` still comes through the event loop).
    void Wait();

  signals:
    // Now and then while the job runs, and once more just before `finished`.
    void progress();
    // The job has returned; everything it wrote is visible here. An exception it threw is
    // rethrown on the GUI thread first, as if the window had run the job itself.
    void finished();

  private:
    // On the pool's thread: runs job_, then tells its end through ended_.
    void RunJob();
    void JobEnded();

    QFutureWatcher<void> watcher_;
    QTimer tick_;
    std::stop_source stop_;
    Job job_;
    bool running_ = false;
    // Written by the job as its last act, read by JobEnded: the hand-over of what it wrote.
    std::atomic<bool> ended_{false};
    std::exception_ptr failure_;
};

}  // namespace scopra
