/*
 * Reads whole regular files into memory under a byte limit, opening them through OpenRegularFile
 * so that other file types are refused. ReadFileBytes first reads the size fstat reports straight
 * into the string. It then continues in 64 KiB pieces, which catches both growth during the read
 * and files that report no size, and checks the limit on every piece. CanReadFile applies the same
 * open and size checks without reading anything.
 */
#include "file_io.h"

#include "util/errno_text.h"
#include "util/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace scopra {
namespace {

void SetError(std::string* error, const std::string& what, int code) {
    if (error)
        *error = what + ": " + ErrnoText(code);
}

}  // namespace

// The limit is shown in whole MiB, rounded down: 64 << 20 gives "64", while a 1.5 MiB limit shows
// "1".
std::string TooLargeReason(size_t limit) {
    return "too large (more than " + std::to_string(limit >> 20) + " MiB)";
}

bool CanReadFile(const std::string& path, std::string* error, size_t limit) {
    std::string reason;
    FileDescriptor file = OpenRegularFile(path, &reason);
    if (!file.valid()) {
        if (error)
            *error = "cannot open " + path + ": " + reason;
        return false;
    }
    struct stat info {};
    // When fstat fails the size check is skipped, and the file counts as readable.
    if (::fstat(file.get(), &info) == 0 && static_cast<uint64_t>(info.st_size) > limit) {
        if (error)
            *error = "cannot read " + path + ": " + TooLargeReason(limit);
        return false;
    }
    return true;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error,
                                         size_t limit) {
    const auto tooLarge = [&]() -> std::optional<std::string> {
        if (error)
            *error = "cannot read " + path + ": " + TooLargeReason(limit);
        return std::nullopt;
    };
    std::string reason;
    FileDescriptor file = OpenRegularFile(path, &reason);
    if (!file.valid()) {
        if (error)
            *error = "cannot open " + path + ": " + reason;
        return std::nullopt;
    }
    struct stat info {};
    std::string bytes;
    // A reported size of zero skips straight to the chunked loop, so such a file is still read to
    // its end.
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0) {
        if (static_cast<uint64_t>(info.st_size) > limit)
            return tooLarge();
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
        // A short read means end of file was reached, so the chunked loop is not needed.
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
        // A file that grows while it is read (or reports no size) is held to the same limit.
        if (bytes.size() + static_cast<size_t>(n) > limit)
            return tooLarge();
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

}  // namespace scopra
