#include "selection/basic_summary.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "util/text.h"

namespace scopra {
namespace {

// BASIC sits at the head of a protocol and takes a few hundred bytes; later reads grow so
// that an unusual file with BASIC far down still takes few calls.
constexpr size_t kFirstChunk = 1024;
constexpr size_t kLargestChunk = 64 * 1024;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Fills `size` bytes unless the file ends first; the count read, or -1 on an error.
ssize_t ReadFully(int fd, char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// The first CR or LF at or after `pos`, or npos.
size_t LineEnd(const std::string& text, size_t pos) {
    for (; pos < text.size(); ++pos) {
        if (text[pos] == '\r' || text[pos] == '\n')
            return pos;
    }
    return std::string::npos;
}

bool IsSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Reads from an open file, which it closes.

std::optional<std::string> ReadFrom(int fd, size_t* bytesRead, std::string* error) {
    FileDescriptor file(fd);
    if (file.get() < 0) {
        if (error)
            *error = std::strerror(errno);
        return std::nullopt;
    }
    // Only the head of the file is wanted: no read-ahead of the curve rows behind it.
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_RANDOM);

    std::string buffer;
    size_t scan = 0;  // where the search for the next "[" goes on
    bool inBasic = false;
    bool atEnd = false;
    size_t chunk = kFirstChunk;
    while (!atEnd) {
        const size_t old = buffer.size();
        buffer.resize(old + chunk);
        const ssize_t got = ReadFully(file.get(), buffer.data() + old, chunk);
        if (got < 0) {
            if (error)
                *error = std::strerror(errno);
            return std::nullopt;
        }
        buffer.resize(old + static_cast<size_t>(got));
        if (bytesRead)
            *bytesRead += static_cast<size_t>(got);
        atEnd = static_cast<size_t>(got) < chunk;
        chunk = std::min(chunk * 2, kLargestChunk);

        // A section header is a line that starts with "[" and ends with "]": jump from one
        // "[" to the next and look closer only where one starts a line. A line without a line
        // end is complete only at the end of the file.
        while (const void* found = std::memchr(buffer.data() + scan, '[', buffer.size() - scan)) {
            const size_t open =
                static_cast<size_t>(static_cast<const char*>(found) - buffer.data());
            if (open > 0 && buffer[open - 1] != '\r' && buffer[open - 1] != '\n') {
                scan = open + 1;
                continue;
            }
            size_t lineEnd = LineEnd(buffer, open);
            if (lineEnd == std::string::npos) {
                if (!atEnd) {
                    scan = open;  // look again when more has been read
                    break;
                }
                lineEnd = buffer.size();
            }
            const std::string_view line(buffer.data() + open, lineEnd - open);
            if (IsSectionHeader(line)) {
                if (inBasic) {
                    buffer.resize(open);
                    return buffer;
                }
                inBasic = EqualsNoCase(line.substr(1, line.size() - 2), "BASIC");
            }
            scan = lineEnd;
        }
        if (scan < buffer.size() && buffer[scan] != '[')
            scan = buffer.size();
    }
    return buffer;
}

}  // namespace

std::optional<std::string> ReadThroughFirstBasic(const std::string& path, size_t* bytesRead,
                                                 std::string* error) {
    return ReadFrom(::open(path.c_str(), O_RDONLY | O_CLOEXEC), bytesRead, error);
}

ProtocolSummary SummaryFromIni(const ProtocolIni& ini) {
    ProtocolSummary summary;
    summary.time = ini.ReadInteger("BASIC", "Time", 0);
    summary.result = ini.ReadInteger("BASIC", "Result", 0);
    summary.caption = ini.ReadString("BASIC", "Caption", "");
    summary.remark = ini.ReadString("BASIC", "Remark", "");
    return summary;
}

std::optional<ProtocolSummary> ReadProtocolSummary(const std::string& path, size_t* bytesRead,
                                                   std::string* error) {
    std::optional<std::string> prefix = ReadThroughFirstBasic(path, bytesRead, error);
    if (!prefix)
        return std::nullopt;
    return SummaryFromIni(ProtocolIni::FromBytes(std::move(*prefix)));
}

std::optional<ProtocolSummary> ReadProtocolSummaryAt(int directory, const char* name,
                                                     size_t* bytesRead, std::string* error) {
    std::optional<std::string> prefix =
        ReadFrom(::openat(directory, name, O_RDONLY | O_CLOEXEC), bytesRead, error);
    if (!prefix)
        return std::nullopt;
    return SummaryFromIni(ProtocolIni::FromBytes(std::move(*prefix)));
}

}  // namespace scopra
