#include "file_io.h"

#include "util/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace scopra {
namespace {

void SetError(std::string* error, const std::string& what, int code) {
    if (error)
        *error = what + ": " + std::strerror(code);
}

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool Close() {
        if (fd_ < 0)
            return true;
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

  private:
    int fd_;
};

// The process's file-creation mask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
        }
    }
    return 022;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A link is written through: the file it points to is replaced, the link stays.
std::string ResolvedTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

void SyncFolder(const std::string& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error) {
    std::string reason;
    FileDescriptor file = OpenRegularFile(path, &reason);
    if (!file.valid()) {
        if (error)
            *error = "cannot open " + path + ": " + reason;
        return std::nullopt;
    }
    struct stat info {};
    std::string bytes;
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0) {
        // Read straight into the text, without a bounce buffer; what the file may have grown
        // since fstat is read below.
        const auto expected = static_cast<size_t>(info.st_size);
        bytes.resize(expected);
        size_t got = 0;
        while (got < expected) {
            ssize_t n = ::read(file.get(), bytes.data() + got, expected - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                SetError(error, "cannot read " + path, errno);
                return std::nullopt;
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
        if (got < expected)
            return bytes;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetError(error, "cannot read " + path, errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         bool flushToDisk) {
    std::string target = ResolvedTarget(path);
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) {
        SetError(error, "no file name in " + path, EISDIR);
        return false;
    }

    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        SetError(error, "not a regular file: " + path, EISDIR);
        return false;
    }

    std::string temp =
        (slash == std::string::npos ? std::string() : folder) + "." + name + ".XXXXXX";
    Descriptor file(::mkostemp(temp.data(), O_CLOEXEC));
    if (file.get() < 0) {
        SetError(error, "cannot create a temporary file beside " + path, errno);
        return false;
    }
    auto fail = [&](const std::string& what) {
        int code = errno;
        file.Close();
        ::unlink(temp.c_str());
        SetError(error, what, code);
        return false;
    };

    // The new file gets the old one's permissions (and owner, where allowed); a new file the
    // permissions of any newly created file.
    mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        [[maybe_unused]] int ignored = ::fchown(file.get(), old.st_uid, old.st_gid);
    }
    if (::fchmod(file.get(), mode) != 0)
        return fail("cannot set the permissions of " + temp);
    if (!WriteAll(file.get(), bytes))
        return fail("cannot write " + temp);
    if (flushToDisk && ::fsync(file.get()) != 0)
        return fail("cannot flush " + temp);
    if (!file.Close())
        return fail("cannot close " + temp);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail("cannot replace " + path);
    if (flushToDisk)
        SyncFolder(folder);
    return true;
}

}  // namespace scopra
