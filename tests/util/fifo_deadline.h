// A named pipe without a writer blocks whoever opens it for reading. The suite's readers
// refuse pipes; should that check ever break, a test would hang until ctest's time-out. A
// FifoDeadline opens the pipe as a writer after a short deadline and closes it again, so the
// blocked reader sees the pipe's end and the test fails at once, saying why.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace scopra::test {

class FifoDeadline {
  public:
    explicit FifoDeadline(std::string path,
                          std::chrono::milliseconds deadline = std::chrono::seconds(5))
        : path_(std::move(path)), thread_([this, deadline] { Watch(deadline); }) {}
    FifoDeadline(const FifoDeadline&) = delete;
    FifoDeadline& operator=(const FifoDeadline&) = delete;
    ~FifoDeadline() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
        EXPECT_FALSE(released_) << path_ << " was opened for reading: a pipe blocked a reader";
    }

  private:
    void Watch(std::chrono::milliseconds deadline) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, deadline, [this] { return done_; }))
            return;
        // Opening for reading and writing never blocks on Linux and gives the pipe a writer.
        const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            released_ = true;
            ::close(fd);
        }
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool released_ = false;
    std::thread thread_;
};

}  // namespace scopra::test
