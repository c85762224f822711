#include "frame/background_work.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace scopra {
namespace {

// Often enough for a moving bar and a growing list, seldom enough to cost nothing.
constexpr int kProgressIntervalMs = 25;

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
    running_ = true;
    stop_ = std::stop_source();
    ended_.store(false, std::memory_order_relaxed);
    failure_ = nullptr;
    watcher_.setFuture(QtConcurrent::run([this, job = std::move(job), stop = stop_.get_token()] {
        try {
            job(stop);
        } catch (...) {
            failure_ = std::current_exception();
        }
        ended_.store(true, std::memory_order_release);
    }));
    tick_.start();
    return true;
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
    if (std::exception_ptr failure = std::exchange(failure_, nullptr)) {
        std::rethrow_exception(failure);
    }
    emit progress();
    emit finished();
}

}  // namespace scopra
