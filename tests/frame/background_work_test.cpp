// The way windows run long work: one job at a time off the GUI thread, progress while it
// runs, its end told on the GUI thread, cancelling through the stop token, and no job left
// running when the object goes.
#include "frame/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "qt_test_environment.h"

namespace scopra {
namespace {

void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(BackgroundWork, RunsOneJobAtATimeAndTellsItsEnd) {
    BackgroundWork work;
    int progress = 0;
    int finished = 0;
    QObject::connect(&work, &BackgroundWork::progress, [&] { ++progress; });
    QObject::connect(&work, &BackgroundWork::finished, [&] {
        EXPECT_FALSE(work.Running());
        ++finished;
    });
    std::atomic<bool> release{false};
    std::thread::id ranOn;
    int result = 0;
    ASSERT_TRUE(work.Start([&](const std::stop_token&) {
        ranOn = std::this_thread::get_id();
        while (!release)
            Pause();
        result = 42;
    }));
    EXPECT_TRUE(work.Running());
    EXPECT_FALSE(work.Start([](const std::stop_token&) { ADD_FAILURE() << "second job ran"; }));

    ASSERT_TRUE(test::WaitUntil([&] { return progress >= 2; }));  // the window keeps its turn
    EXPECT_EQ(finished, 0);
    release = true;
    ASSERT_TRUE(test::WaitUntil([&] { return finished == 1; }));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(result, 42);

    // The next job may start once the end was told.
    ASSERT_TRUE(work.Start([&](const std::stop_token&) { result = 7; }));
    ASSERT_TRUE(test::WaitUntil([&] { return finished == 2; }));
    EXPECT_EQ(result, 7);
}

TEST(BackgroundWork, CancelReachesTheJobAndTheEndWaitsForIt) {
    std::atomic<bool> started{false};
    bool stopped = false;
    const auto untilStopped = [&](const std::stop_token& stop) {
        started = true;
        while (!stop.stop_requested())
            Pause();
        stopped = true;
    };
    {
        BackgroundWork work;
        ASSERT_TRUE(work.Start(untilStopped));
        ASSERT_TRUE(test::WaitUntil([&] { return started.load(); }));
    }
    EXPECT_TRUE(stopped);  // the end asked the job to stop and waited for it

    started = false;
    stopped = false;
    BackgroundWork work;
    bool finished = false;
    QObject::connect(&work, &BackgroundWork::finished, [&] { finished = true; });
    ASSERT_TRUE(work.Start(untilStopped));
    ASSERT_TRUE(test::WaitUntil([&] { return started.load(); }));
    work.Cancel();
    ASSERT_TRUE(test::WaitUntil([&] { return finished; }));
    EXPECT_TRUE(stopped);
}

}  // namespace
}  // namespace scopra
