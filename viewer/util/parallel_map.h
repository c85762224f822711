// The one way the Qt-free core runs work in parallel: an ordered parallel map. Worker threads
// map the indices 0 .. count-1, and the calling thread receives the results in index order,
// exactly as if it had run the loop itself: a consumer written for a plain loop (progress,
// cancelling, lists that must keep their order) needs no locking of its own.
//
// Memory stays bounded: workers run at most `ahead` indices in front of the delivery, so a
// slow consumer holds back the workers instead of a growing pile of results. Stopping (the
// consumer says so, or the stop token is asked) starts no further index; work under way
// finishes and is dropped. An exception thrown for an index stops the remaining work and is
// rethrown on the calling thread once the results before that index are delivered.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

namespace scopra {

struct ParallelOptions {
    // Worker threads at most (never more than there are indices). With one, everything runs
    // on the calling thread and no thread is started.
    size_t threads = 1;
    // Indices started but not yet delivered, at most; 0 means four per thread.
    size_t ahead = 0;
    // Asked from any thread: no further index is started and nothing more is delivered.
    std::stop_token stop;
};

struct ParallelOutcome {
    size_t delivered = 0;  // results handed to `deliver`
    bool stopped = false;  // ended before the last index (consumer or stop token)
};

// The threads the machine runs at once (at least 1).
size_t HardwareThreads();

namespace parallel_detail {

// The bookkeeping shared by the workers and the caller; results themselves stay in the
// caller's slots, handed over under this queue's lock.
class OrderedQueue {
  public:
    OrderedQueue(size_t count, size_t ahead, const std::stop_token& stop);
    ~OrderedQueue();
    OrderedQueue(const OrderedQueue&) = delete;
    OrderedQueue& operator=(const OrderedQueue&) = delete;

    // Worker side. The next index to map; none when all are taken or the map ends.
    std::optional<size_t> Claim();
    // The result of `index` is in its slot.
    void Done(size_t index);
    // Mapping `index` threw; no further index is started.
    void Fail(size_t index, std::exception_ptr error);

    // Caller side. Waits until `index` can be delivered.
    enum class Turn { Ready, Failed, Stopped };
    Turn WaitFor(size_t index);
    // The caller has taken the result of `index` out of its slot.
    void Delivered(size_t index);
    std::exception_ptr Failure();
    // Starts no further index and delivers nothing more.
    void Stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Runs `work` on up to `count` threads (fewer when the system has no more to give) and joins
// them when destroyed, after stopping `queue`.
class WorkerThreads {
  public:
    WorkerThreads(OrderedQueue& queue, size_t count, const std::function<void()>& work);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    size_t Count() const;

  private:
    struct Threads;
    OrderedQueue& queue_;
    std::unique_ptr<Threads> threads_;
};

// The map on the calling thread: the loop the workers share, run by one.
template <typename MakeWorker, typename Deliver>
ParallelOutcome MapHere(size_t count, const std::stop_token& stop, MakeWorker& makeWorker,
                        Deliver& deliver) {
    ParallelOutcome outcome;
    if (count == 0 || stop.stop_requested()) {
        outcome.stopped = count > 0;
        return outcome;
    }
    auto worker = makeWorker();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && stop.stop_requested()) {
            outcome.stopped = true;
            break;
        }
        ++outcome.delivered;
        if (!deliver(i, worker(i))) {
            outcome.stopped = i + 1 < count;
            break;
        }
    }
    return outcome;
}

}  // namespace parallel_detail

// Maps the indices 0 .. count-1. `makeWorker()` is called on a worker thread before its first
// index and returns the function that maps one index there (`Result worker(size_t)`), so
// that what it holds (an open folder, a painter) stays with that thread and is released
// there. `deliver(index, Result&&)` is called on the calling thread for 0, 1, 2, ... in
// turn; returning false stops the map.
template <typename MakeWorker, typename Deliver>
ParallelOutcome ParallelMap(size_t count, const ParallelOptions& options, MakeWorker&& makeWorker,
                            Deliver&& deliver) {
    using Worker = std::invoke_result_t<MakeWorker&>;
    using Result = std::invoke_result_t<Worker&, size_t>;
    using Turn = parallel_detail::OrderedQueue::Turn;
    const size_t threads = std::min(options.threads, count);
    if (threads <= 1) {
        return parallel_detail::MapHere(count, options.stop, makeWorker, deliver);
    }

    const size_t ahead = options.ahead > 0 ? options.ahead : 4 * threads;
    parallel_detail::OrderedQueue queue(count, ahead, options.stop);
    std::vector<std::optional<Result>> waiting(ahead);
    const std::function<void()> work = [&] {
        std::optional<size_t> index = queue.Claim();
        if (!index) {
            return;
        }
        try {
            auto worker = makeWorker();
            do {
                waiting[*index % ahead].emplace(worker(*index));
                queue.Done(*index);
            } while ((index = queue.Claim()));
        } catch (...) {
            queue.Fail(*index, std::current_exception());
        }
    };
    ParallelOutcome outcome;
    std::exception_ptr failure;
    {
        const parallel_detail::WorkerThreads workers(queue, threads, work);
        if (workers.Count() == 0) {
            // No thread to be had: the map runs here.
            return parallel_detail::MapHere(count, options.stop, makeWorker, deliver);
        }
        for (size_t i = 0; i < count; ++i) {
            const Turn turn = queue.WaitFor(i);
            if (turn == Turn::Failed) {
                failure = queue.Failure();
                break;
            }
            if (turn == Turn::Stopped) {
                outcome.stopped = true;
                break;
            }
            Result result = std::move(*waiting[i % ahead]);
            waiting[i % ahead].reset();
            queue.Delivered(i);
            ++outcome.delivered;
            if (!deliver(i, std::move(result))) {
                outcome.stopped = i + 1 < count;
                break;
            }
        }
    }  // the workers stop and are joined here, also when `deliver` throws
    if (failure) {
        std::rethrow_exception(failure);
    }
    return outcome;
}

}  // namespace scopra
