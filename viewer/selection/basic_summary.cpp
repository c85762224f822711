#include "selection/basic_summary.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "util/text.h"

namespace scopra {
namespace {

// BASIC sits at the head of a protocol and takes a few hundred bytes; later reads grow so
// that an unusual file with BASIC far down still takes few calls.
constexpr size_t kFirstChunk = 1024;
constexpr size_t kLargestChunk = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool IsSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

}  // namespace

std::optional<std::string> ReadThroughFirstBasic(const std::string& path, size_t* bytesRead,
                                                 std::string* error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        if (error)
            *error = std::strerror(errno);
        return std::nullopt;
    }
    std::setvbuf(file.get(), nullptr, _IONBF, 0);

    std::string buffer;
    size_t lineStart = 0;  // first byte of the line not yet looked at
    bool inBasic = false;
    bool atEnd = false;
    size_t chunk = kFirstChunk;
    while (!atEnd) {
        const size_t old = buffer.size();
        buffer.resize(old + chunk);
        const size_t got = std::fread(buffer.data() + old, 1, chunk, file.get());
        buffer.resize(old + got);
        if (bytesRead)
            *bytesRead += got;
        if (got < chunk) {
            if (std::ferror(file.get())) {
                if (error)
                    *error = std::strerror(errno);
                return std::nullopt;
            }
            atEnd = true;
        }
        chunk = std::min(chunk * 2, kLargestChunk);

        // Look at every complete line (the last line of the file needs no line end).
        while (lineStart < buffer.size()) {
            size_t lineEnd = buffer.find_first_of("\r\n", lineStart);
            if (lineEnd == std::string::npos) {
                if (!atEnd)
                    break;
                lineEnd = buffer.size();
            }
            std::string_view line(buffer.data() + lineStart, lineEnd - lineStart);
            if (IsSectionHeader(line)) {
                if (inBasic) {
                    buffer.resize(lineStart);
                    return buffer;
                }
                inBasic = EqualsNoCase(line.substr(1, line.size() - 2), "BASIC");
            }
            lineStart = lineEnd + 1;  // a CR LF pair leaves an empty line, which INI skips
        }
    }
    return buffer;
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

}  // namespace scopra
