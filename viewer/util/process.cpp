#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace scopra {
namespace {

// Everything posix_spawn needs, prepared before any fork so that the intermediate process
// only has to call posix_spawn and _exit.
class SpawnSetup {
  public:
    SpawnSetup(const std::string& program, const std::vector<std::string>& arguments) {
        argv_.reserve(arguments.size() + 2);
        argv_.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments) {
            argv_.push_back(const_cast<char*>(argument.c_str()));
        }
        argv_.push_back(nullptr);

        posix_spawnattr_init(&attributes_);
        posix_spawn_file_actions_init(&actions_);
        // The child starts with no blocked signals and every signal at its default action,
        // whatever the caller's threads have set up.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // Only the standard streams are passed on: an inherited descriptor (such as the
        // lock that keeps a second viewer from starting) must not outlive the caller.
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
#endif
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // 0 when started; the error number of posix_spawn otherwise (including a failed exec).
    int Spawn(pid_t* pid) const {
        return posix_spawn(pid, argv_[0], &actions_, &attributes_, argv_.data(), environ);
    }

  private:
    std::vector<char*> argv_;
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

// Waits for `pid`; its exit code, 128 + the signal that ended it, or 0 when the status is
// not available (a caller that ignores SIGCHLD has the system reap its children).
int WaitFor(pid_t pid) {
    int status = 0;
    for (;;) {
        pid_t result = ::waitpid(pid, &status, 0);
        if (result == pid)
            break;
        if (result < 0 && errno == EINTR)
            continue;
        return 0;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 0;
}

bool ReadByte(int fd, char* byte) {
    for (;;) {
        ssize_t n = ::read(fd, byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 1;
    }
}

}  // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               bool waitForEnd) {
    if (program.empty())
        return -1;
    SpawnSetup setup(program, arguments);
    pid_t pid = 0;
    if (waitForEnd) {
        if (setup.Spawn(&pid) != 0)
            return -1;
        return WaitFor(pid);
    }

    // Not waited for: a short-lived intermediate process starts the program and ends at once,
    // so the program is adopted and reaped by the system and never stays behind as a zombie
    // of ours. Nothing is left running in this process either (no reaper thread that a
    // plug-in library could be unloaded under). The intermediate reports through a pipe
    // whether the start succeeded.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    pid_t intermediate = ::fork();
    if (intermediate < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    if (intermediate == 0) {
        ::close(report[0]);
        pid_t child = 0;
        char started = setup.Spawn(&child) == 0 ? 1 : 0;
        [[maybe_unused]] ssize_t written = ::write(report[1], &started, 1);
        ::_exit(0);
    }
    ::close(report[1]);
    char started = 0;
    bool reported = ReadByte(report[0], &started);
    ::close(report[0]);
    WaitFor(intermediate);
    return reported && started == 1 ? 0 : -1;
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace scopra
