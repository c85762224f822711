#include "util/parallel_map.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace scopra {

size_t HardwareThreads() {
    return std::max<size_t>(1, std::thread::hardware_concurrency());
}

namespace parallel_detail {

struct OrderedQueue::State {
    State(size_t indices, size_t lead) : count(indices), ahead(lead), ready(lead, false) {}

    std::mutex mutex;
    std::condition_variable room;     // an index may be started, or the map ends
    std::condition_variable arrived;  // a result is in its slot, a mapping failed, or stopped
    const size_t count;
    const size_t ahead;
    std::vector<bool> ready;  // per slot: holds a result not yet delivered
    size_t next = 0;          // the next index to start
    size_t delivered = 0;     // indices delivered
    // The index the caller waits for, if it waits: only its arrival wakes the caller, so
    // that results finished out of order cost no wake-up each.
    std::optional<size_t> awaited;
    bool noMoreStarts = false;
    bool stopped = false;
    std::optional<size_t> failedIndex;
    std::exception_ptr failure;
    // Last, so that a stop asked before the map began finds everything above in place.
    std::optional<std::stop_callback<std::function<void()>>> onStop;
};

OrderedQueue::OrderedQueue(size_t count, size_t ahead, const std::stop_token& stop)
    : state_(std::make_unique<State>(count, ahead)) {
    state_->onStop.emplace(stop, [this] { Stop(); });
}

OrderedQueue::~OrderedQueue() {
    state_->onStop.reset();  // no stop arrives while the state goes
}

std::optional<size_t> OrderedQueue::Claim() {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    s.room.wait(lock, [&] {
        return s.noMoreStarts || s.next >= s.count || s.next < s.delivered + s.ahead;
    });
    if (s.noMoreStarts || s.next >= s.count) {
        return std::nullopt;
    }
    return s.next++;
}

void OrderedQueue::Done(size_t index) {
    State& s = *state_;
    bool awaited = false;
    {
        const std::lock_guard lock(s.mutex);
        s.ready[index % s.ahead] = true;
        awaited = s.awaited == index;
    }
    if (awaited) {
        s.arrived.notify_one();
    }
}

void OrderedQueue::Fail(size_t index, std::exception_ptr error) {
    State& s = *state_;
    {
        const std::lock_guard lock(s.mutex);
        // The lowest index that failed is the one a loop would have met first.
        if (!s.failedIndex || index < *s.failedIndex) {
            s.failedIndex = index;
            s.failure = std::move(error);
        }
        s.noMoreStarts = true;
    }
    s.room.notify_all();
    s.arrived.notify_one();
}

OrderedQueue::Turn OrderedQueue::WaitFor(size_t index) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    s.awaited = index;
    s.arrived.wait(lock,
                   [&] { return s.stopped || s.ready[index % s.ahead] || s.failedIndex == index; });
    s.awaited.reset();
    if (s.stopped) {
        return Turn::Stopped;
    }
    return s.ready[index % s.ahead] ? Turn::Ready : Turn::Failed;
}

void OrderedQueue::Delivered(size_t index) {
    State& s = *state_;
    {
        const std::lock_guard lock(s.mutex);
        s.ready[index % s.ahead] = false;
        s.delivered = index + 1;
    }
    s.room.notify_one();
}

std::exception_ptr OrderedQueue::Failure() {
    const std::lock_guard lock(state_->mutex);
    return state_->failure;
}

void OrderedQueue::Stop() {
    State& s = *state_;
    {
        const std::lock_guard lock(s.mutex);
        s.noMoreStarts = true;
        s.stopped = true;
    }
    s.room.notify_all();
    s.arrived.notify_one();
}

struct WorkerThreads::Threads {
    std::vector<std::thread> running;
};

WorkerThreads::WorkerThreads(OrderedQueue& queue, size_t count, const std::function<void()>& work)
    : queue_(queue), threads_(std::make_unique<Threads>()) {
    threads_->running.reserve(count);
    try {
        for (size_t t = 0; t < count; ++t) {
            threads_->running.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No further thread to be had: those started share the work.
    }
}

WorkerThreads::~WorkerThreads() {
    queue_.Stop();
    for (std::thread& thread : threads_->running) {
        thread.join();
    }
}

size_t WorkerThreads::Count() const {
    return threads_->running.size();
}

}  // namespace parallel_detail
}  // namespace scopra
