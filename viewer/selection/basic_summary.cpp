#include "selection/basic_summary.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "util/errno_text.h"
#include "util/line_end.h"
#include "util/regular_file.h"
#include "util/text.h"

namespace scopra {
namespace {

// BASIC sits at the head of a protocol and takes a few hundred bytes; later reads grow so
// that an unusual file with BASIC far down still takes few calls.
constexpr size_t kFirstChunk = 1024;
constexpr size_t kLargestChunk = 64 * 1024;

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

bool IsSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Reads chunks through `read` (the count read into the buffer given, or -1 on an error with
// errno set) up to the end of the first BASIC section, as described in the header.
template <typename ReadChunk>
std::optional<std::string> ReadHeadWith(ReadChunk&& read, size_t* bytesRead, std::string* error) {
    std::string buffer;
    size_t lineStart = 0;  // the first line not looked at yet
    size_t searched = 0;   // no line end between lineStart and here: each byte is looked at once
    bool inBasic = false;
    size_t chunk = kFirstChunk;
    for (;;) {
        const size_t want = std::min(chunk, kSummaryReadLimit - buffer.size());
        const size_t old = buffer.size();
        buffer.resize(old + want);
        const ssize_t got = read(buffer.data() + old, want);
        if (got < 0) {
            if (error)
                *error = ErrnoText(errno);
            return std::nullopt;
        }
        buffer.resize(old + static_cast<size_t>(got));
        if (bytesRead)
            *bytesRead += static_cast<size_t>(got);
        const bool atEnd = static_cast<size_t>(got) < want;
        chunk = std::min(chunk * 2, kLargestChunk);

        // The complete lines read so far; a line without a line end is complete only at the
        // end of the file.
        for (;;) {
            const size_t end = FindLineEnd(buffer, searched);
            if (end == buffer.size() && !atEnd) {
                searched = end;
                break;
            }
            const std::string_view line(buffer.data() + lineStart, end - lineStart);
            if (IsSectionHeader(line)) {
                if (inBasic) {
                    buffer.resize(lineStart);
                    return buffer;
                }
                inBasic = EqualsNoCase(line.substr(1, line.size() - 2), "BASIC");
            }
            if (end == buffer.size())
                return buffer;
            lineStart = searched = end + 1;
        }
        if (buffer.size() >= kSummaryReadLimit) {
            // What lies beyond the limit is left unread, and so is the line it cuts.
            buffer.resize(lineStart);
            return buffer;
        }
    }
}

std::optional<std::string> ReadHead(FileDescriptor file, const std::string& reason,
                                    size_t* bytesRead, std::string* error) {
    if (!file.valid()) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    return ReadHeadWith([&](char* data, size_t size) { return ReadFully(file.get(), data, size); },
                        bytesRead, error);
}

}  // namespace

std::optional<std::string> ReadThroughFirstBasic(const std::string& path, size_t* bytesRead,
                                                 std::string* error) {
    std::string reason;
    FileDescriptor file = OpenRegularFile(path, &reason);
    return ReadHead(std::move(file), reason, bytesRead, error);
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

ProtocolSummary SummaryFromFileBytes(std::string_view bytes) {
    size_t offset = 0;
    std::optional<std::string> prefix = ReadHeadWith(
        [&](char* data, size_t size) {
            const size_t count = std::min(size, bytes.size() - offset);
            std::memcpy(data, bytes.data() + offset, count);
            offset += count;
            return static_cast<ssize_t>(count);
        },
        nullptr, nullptr);
    return SummaryFromIni(ProtocolIni::FromBytes(std::move(*prefix)));
}

std::optional<ProtocolSummary> ReadProtocolSummaryAt(int directory, const char* name,
                                                     size_t* bytesRead, std::string* error) {
    std::string reason;
    FileDescriptor file = OpenRegularFile(directory, name, &reason);
    std::optional<std::string> prefix = ReadHead(std::move(file), reason, bytesRead, error);
    if (!prefix)
        return std::nullopt;
    return SummaryFromIni(ProtocolIni::FromBytes(std::move(*prefix)));
}

}  // namespace scopra
