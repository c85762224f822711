// Writes beyond a size fail as on a full disk, for the life of the object: the process's file
// size limit is lowered (child processes inherit it) and the signal that would end the
// process is ignored, as a full disk sends none. Both are put back at the end.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace scopra::test {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        if (getrlimit(RLIMIT_FSIZE, &saved_) == 0) {
            struct rlimit limit = saved_;
            limit.rlim_cur = bytes;
            active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test cannot show anything then).
    bool Active() const { return active_; }
    // Ends the limit before the object does.
    void Lift() {
        if (active_) {
            setrlimit(RLIMIT_FSIZE, &saved_);
            active_ = false;
        }
        if (!lifted_) {
            std::signal(SIGXFSZ, handler_);
            lifted_ = true;
        }
    }

  private:
    void (*handler_)(int);
    struct rlimit saved_ {};
    bool active_ = false;
    bool lifted_ = false;
};

}  // namespace scopra::test
