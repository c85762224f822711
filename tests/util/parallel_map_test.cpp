// The ordered parallel map: order, bounded lead, stopping, exceptions, and where each part
// runs. Also run under ThreadSanitizer.
#include "util/parallel_map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace scopra {
namespace {

using std::chrono::microseconds;

// A pause of 0 to 200 µs that differs from index to index, so that workers finish out of order.
microseconds PauseFor(size_t index) {
    return microseconds(std::minstd_rand(static_cast<unsigned>(index) + 1)() % 200);
}

ParallelOptions Threads(size_t threads, size_t ahead = 0) {
    ParallelOptions options;
    options.threads = threads;
    options.ahead = ahead;
    return options;
}

TEST(ParallelMapTest, DeliversEveryResultInOrderOnTheCallingThread) {
    for (const size_t threads : {1u, 2u, 8u}) {
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::string> delivered;
        bool elsewhere = false;
        const ParallelOutcome outcome = ParallelMap(
            300, Threads(threads),
            [] {
                return [](size_t i) {
                    std::this_thread::sleep_for(PauseFor(i));
                    return std::to_string(i);
                };
            },
            [&](size_t i, std::string&& result) {
                elsewhere |= std::this_thread::get_id() != caller;
                EXPECT_EQ(result, std::to_string(i));
                delivered.push_back(std::move(result));
                return true;
            });
        EXPECT_FALSE(elsewhere) << threads;
        EXPECT_EQ(outcome.delivered, 300u);
        EXPECT_FALSE(outcome.stopped);
        ASSERT_EQ(delivered.size(), 300u) << threads;
        for (size_t i = 0; i < delivered.size(); ++i) {
            ASSERT_EQ(delivered[i], std::to_string(i)) << threads;
        }
    }
}

// Each worker's state is made on the thread that uses it; with one thread that is the caller
// and no thread is started.
TEST(ParallelMapTest, WorkerStateStaysWithItsThread) {
    for (const size_t threads : {1u, 4u}) {
        std::mutex mutex;
        std::set<std::thread::id> made;
        std::atomic<bool> foreign{false};
        ParallelMap(
            200, Threads(threads),
            [&] {
                const std::thread::id home = std::this_thread::get_id();
                {
                    const std::lock_guard lock(mutex);
                    EXPECT_TRUE(made.insert(home).second) << "one worker per thread";
                }
                return [&foreign, home](size_t i) {
                    foreign = foreign || std::this_thread::get_id() != home;
                    std::this_thread::sleep_for(PauseFor(i));
                    return i;
                };
            },
            [](size_t, size_t) { return true; });
        EXPECT_FALSE(foreign);
        EXPECT_LE(made.size(), threads);
        if (threads == 1) {
            EXPECT_EQ(made, std::set<std::thread::id>{std::this_thread::get_id()});
        } else {
            EXPECT_EQ(made.count(std::this_thread::get_id()), 0u);
        }
    }
}

TEST(ParallelMapTest, NoIndicesRunsNothing) {
    bool made = false;
    bool delivered = false;
    for (const size_t threads : {1u, 4u}) {
        const ParallelOutcome outcome = ParallelMap(
            0, Threads(threads),
            [&] {
                made = true;
                return [](size_t i) { return i; };
            },
            [&](size_t, size_t) { return delivered = true; });
        EXPECT_EQ(outcome.delivered, 0u);
        EXPECT_FALSE(outcome.stopped);
    }
    EXPECT_FALSE(made);
    EXPECT_FALSE(delivered);
}

// A slow consumer holds the workers back: no index starts more than `ahead` in front of the
// results delivered.
TEST(ParallelMapTest, WorkersStayAtMostAheadInFrontOfTheDelivery) {
    constexpr size_t kAhead = 5;
    std::atomic<size_t> delivered{0};
    std::atomic<size_t> lead{0};
    ParallelMap(
        200, Threads(4, kAhead),
        [&] {
            return [&](size_t i) {
                const size_t done = delivered.load();
                size_t seen = lead.load();
                while (i - done > seen && !lead.compare_exchange_weak(seen, i - done)) {
                }
                return i;
            };
        },
        [&](size_t, size_t) {
            std::this_thread::sleep_for(microseconds(100));
            ++delivered;
            return true;
        });
    EXPECT_EQ(delivered.load(), 200u);
    EXPECT_LE(lead.load(), kAhead);
    EXPECT_GT(lead.load(), 0u);  // the workers did run ahead
}

// Stopping from the consumer or through the stop token: nothing more is delivered, and the
// workers start only what their lead allows.
TEST(ParallelMapTest, StopsMidWay) {
    struct Case {
        const char* how;
        size_t threads;
        bool token;
    };
    for (const Case c : {Case{"consumer", 1, false}, Case{"consumer", 4, false},
                         Case{"token", 1, true}, Case{"token", 4, true}}) {
        std::stop_source source;
        ParallelOptions options = Threads(c.threads, 8);
        options.stop = source.get_token();
        std::atomic<size_t> mapped{0};
        std::vector<size_t> delivered;
        const ParallelOutcome outcome = ParallelMap(
            10000, options,
            [&] {
                return [&](size_t i) {
                    ++mapped;
                    std::this_thread::sleep_for(PauseFor(i));
                    return i;
                };
            },
            [&](size_t i, size_t) {
                delivered.push_back(i);
                if (i == 20) {
                    if (!c.token) {
                        return false;
                    }
                    source.request_stop();
                }
                return true;
            });
        EXPECT_TRUE(outcome.stopped) << c.how << c.threads;
        EXPECT_EQ(outcome.delivered, 21u) << c.how << c.threads;
        ASSERT_EQ(delivered.size(), 21u) << c.how << c.threads;
        EXPECT_EQ(delivered.back(), 20u);
        EXPECT_LE(mapped.load(), 21u + 8u + c.threads) << c.how << c.threads;
    }
}

// A stop asked from another thread while every worker and the caller wait ends the map.
TEST(ParallelMapTest, StopFromAnotherThreadWakesEveryone) {
    std::stop_source source;
    ParallelOptions options = Threads(4, 2);
    options.stop = source.get_token();
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};
    std::thread stopper([&] {
        while (!started) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        source.request_stop();
        released = true;
    });
    const ParallelOutcome outcome = ParallelMap(
        1000, options,
        [&] {
            return [&](size_t i) {
                started = true;
                // Index 0 takes until after the stop: the caller waits for it, the workers for
                // room.
                while (i == 0 && !released) {
                    std::this_thread::sleep_for(microseconds(100));
                }
                return i;
            };
        },
        [](size_t, size_t) { return true; });
    stopper.join();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.delivered, 0u);

    // Asked before the map begins: nothing runs.
    bool made = false;
    for (const size_t threads : {1u, 4u}) {
        options.threads = threads;
        EXPECT_TRUE(ParallelMap(
                        10, options,
                        [&] {
                            made = true;
                            return [](size_t i) { return i; };
                        },
                        [](size_t, size_t) { return true; })
                        .stopped);
    }
    EXPECT_FALSE(made);
}

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An exception for one index reaches the caller after the results before it, as a plain loop
// would have it, and stops the rest.
TEST(ParallelMapTest, ExceptionReachesTheCallerInItsTurn) {
    for (const size_t threads : {1u, 3u}) {
        std::atomic<size_t> mapped{0};
        std::vector<size_t> delivered;
        try {
            ParallelMap(
                10000, Threads(threads, 6),
                [&] {
                    return [&](size_t i) {
                        ++mapped;
                        std::this_thread::sleep_for(PauseFor(i));
                        if (i == 37 || i == 40) {
                            throw Failure("index " + std::to_string(i));
                        }
                        return i;
                    };
                },
                [&](size_t i, size_t) {
                    delivered.push_back(i);
                    return true;
                });
            ADD_FAILURE() << "no exception";
        } catch (const Failure& error) {
            EXPECT_STREQ(error.what(), "index 37");
        }
        ASSERT_EQ(delivered.size(), 37u) << threads;
        EXPECT_EQ(delivered.back(), 36u);
        EXPECT_LE(mapped.load(), 37u + 6u + threads);
    }
}

// Making a worker may fail as well; and an exception from the consumer ends the map with
// every worker joined.
TEST(ParallelMapTest, ExceptionsFromMakingAWorkerOrDelivering) {
    for (const size_t threads : {1u, 4u}) {
        EXPECT_THROW(ParallelMap(
                         100, Threads(threads),
                         []() -> std::function<size_t(size_t)> { throw Failure("no device"); },
                         [](size_t, size_t) { return true; }),
                     Failure);
        EXPECT_THROW(ParallelMap(
                         100, Threads(threads), [] { return [](size_t i) { return i; }; },
                         [](size_t i, size_t) {
                             if (i == 5) {
                                 throw Failure("consumer");
                             }
                             return true;
                         }),
                     Failure);
    }
}

}  // namespace
}  // namespace scopra
