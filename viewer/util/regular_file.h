// Opening files for reading that may be anything a folder can hold.
//
// Archive folders are filled by other programs and users: a name ending in ".txt" may be a
// named pipe (whose open and read wait for a writer that never comes) or a link to a device
// such as /dev/zero (which never ends). Readers therefore open without blocking and check the
// type on the open descriptor (no gap between a check and the open), and read regular files
// only.
#pragma once

#include <fcntl.h>

#include <string>
#include <string_view>

namespace scopra {

// The reason given for a file that is not a regular file.
inline constexpr std::string_view kNotRegularFile = "not a regular file";

// An open descriptor that is closed with its owner.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void Reset(int fd = -1);

  private:
    int fd_ = -1;
};

// Opens `name` for reading, relative to the open folder `directory` (AT_FDCWD: the current
// directory, or `name` is absolute), when it is a regular file; links are followed. An
// invalid descriptor otherwise, with `reason` set to the system's text ("Is a directory" for a
// folder) or kNotRegularFile.
FileDescriptor OpenRegularFile(int directory, const char* name, std::string* reason = nullptr);

inline FileDescriptor OpenRegularFile(const std::string& path, std::string* reason = nullptr) {
    return OpenRegularFile(AT_FDCWD, path.c_str(), reason);
}

}  // namespace scopra
