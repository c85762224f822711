#include "frame/background_work.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <mutex>
#include <utility>

namespace scopra {
namespace {

// Often enough for a moving bar and a growing list, seldom enough to cost nothing.
constexpr int kProgressIntervalMs = 25;

// Qt's thread pool is not built with ThreadSanitizer, which therefore cannot see it hand a job
// over and would take everything the job reads for a race. In builds with it a lock it does
// see stands for the hand-over: Start() holds it until the job is queued, and the job takes it
// before it reads anything Start() wrote. Other builds never touch it.
#if defined(__SANITIZE_THREAD__)
constexpr bool kShowHandOver = true;
#else
constexpr bool kShowHandOver = false;
#endif
std::mutex handOver;

}  // namespace

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {
    tick_.setInterval(kProgressIntervalMs);
    connect(&tick_, &QTimer::timeout, this, &BackgroundWork::progress);
    connect(&watcher_, &QFutureWatcher<void>::finished, this, &BackgroundWork::JobEnded);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            Cancel();
            Wait();
        });
    }
}

BackgroundWork::~BackgroundWork() {
    Cancel();
    Wait();
}

bool BackgroundWork::Start(Job job) {
    if (running_) {
        return false;
    }
    std::unique_lock shownHandOver(handOver, std::defer_lock);
    if constexpr (kShowHandOver) {
        shownHandOver.lock();
    }
    running_ = true;
    stop_ = std::stop_source();
    job_ = std::move(job);
    ended_.store(false, std::memory_order_relaxed);
    failure_ = nullptr;
    // The pool is handed only this object: the job and its stop token are members, written
    // above, before the hand-over.
    watcher_.setFuture(QtConcurrent::run(&BackgroundWork::RunJob, this));
    tick_.start();
    return true;
}

void BackgroundWork::RunJob() {
    if constexpr (kShowHandOver) {
        const std::lock_guard handedOver(handOver);
    }
    try {
        job_(stop_.get_token());
    } catch (...) {
        failure_ = std::current_exception();
    }
    ended_.store(true, std::memory_order_release);
}

void BackgroundWork::Cancel() {
    stop_.request_stop();
}

void BackgroundWork::Wait() {
    watcher_.waitForFinished();
}

void BackgroundWork::JobEnded() {
    if (!running_ || !ended_.load(std::memory_order_acquire)) {
        return;
    }
    tick_.stop();
    running_ = false;
    job_ = nullptr;  // what it holds goes here, on the GUI thread
    if (std::exception_ptr failure = std::exchange(failure_, nullptr)) {
        std::rethrow_exception(failure);
    }
    emit progress();
    emit finished();
}

}  // namespace scopra
