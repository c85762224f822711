#include "frame/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace scopra {

SingleInstanceLock::SingleInstanceLock(std::string lockFile) : path_(std::move(lockFile)) {}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) {
        close(fd_);  // releases the lock; the file stays for the next start
    }
}

std::string SingleInstanceLock::DefaultLockFile() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    std::filesystem::path folder = runtime != nullptr && *runtime != '\0'
                                       ? std::filesystem::path(runtime)
                                       : std::filesystem::temp_directory_path(error);
    if (folder.empty()) {
        folder = "/tmp";
    }
    return (folder / "Tarvex").string();
}

bool SingleInstanceLock::TryAcquire() {
    if (fd_ >= 0) {
        return true;
    }
    int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return true;
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    fd_ = fd;
    return true;
}

}  // namespace scopra
