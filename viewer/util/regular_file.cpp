#include "util/regular_file.h"
#include "util/errno_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace scopra {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Reset(other.fd_);
        other.fd_ = -1;
    }
    return *this;
}

void FileDescriptor::Reset(int fd) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

FileDescriptor OpenRegularFile(int directory, const char* name, std::string* reason) {
    // O_NONBLOCK: opening a named pipe returns at once instead of waiting for a writer. On a
    // regular file the flag changes nothing, so it may stay set for the reads.
    FileDescriptor file(::openat(directory, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        if (reason)
            *reason = ErrnoText(errno);
        return file;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        if (reason)
            *reason = ErrnoText(errno);
        return FileDescriptor();
    }
    if (!S_ISREG(info.st_mode)) {
        if (reason)
            *reason = S_ISDIR(info.st_mode) ? ErrnoText(EISDIR) : kNotRegularFile;
        return FileDescriptor();
    }
    return file;
}

}  // namespace scopra
