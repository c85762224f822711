/*
 * Builds one index record from a protocol file. The file is opened in its folder, stat'ed, and
 * read once, and the same bytes feed both the head summary and the full protocol parser.
 * SettledTime decides whether the modification time may be kept. Files above the size limit yield
 * only the head fields.
 */
#include "archive/protocol_reading.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "analytics/characteristics.h"
#include "archive/folder_times.h"
#include "protocol/load_protocol.h"
#include "selection/basic_summary.h"
#include "util/errno_text.h"
#include "util/regular_file.h"

namespace scopra {
namespace {

// File systems keep times in ticks of up to a few milliseconds (a second or two on some
// network shares); a folder or file younger than this may still change within its tick.
constexpr int64_t kSettleNanoseconds = int64_t{2'000'000'000};

// Reads up to size bytes, retrying on EINTR and short reads; at end of file the buffer shrinks to
// what arrived. False means a read failed, with errno left for the caller.
bool ReadAll(int fd, size_t size, std::string& bytes) {
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.data() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return true;
}

}  // namespace

// Example: with now at 100 s, a time of 99.5 s lies after 98 s and gives kNotFresh, while 97 s is
// kept; a time ahead of the clock also gives kNotFresh.
int64_t SettledTime(int64_t mtimeNanoseconds) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t nowNanoseconds = int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    return mtimeNanoseconds > nowNanoseconds - kSettleNanoseconds ? kNotFresh : mtimeNanoseconds;
}

IndexedProtocol ReadIndexedProtocol(int directory, const std::string& name, size_t* bytesRead) {
    IndexedProtocol p;
    p.file.name = name;
    FileDescriptor file = OpenRegularFile(directory, name.c_str(), &p.error);
    struct stat info {};
    // If opening failed, OpenRegularFile has already set the error; only an fstat failure on an
    // open file takes its text from errno.
    if (!file.valid() || ::fstat(file.get(), &info) != 0) {
        if (file.valid())
            p.error = ErrnoText(errno);
        p.readable = false;
        return p;
    }
    p.file.size = info.st_size;
    p.file.mtime = SettledTime(FileTime(info));
    p.file.inode = static_cast<int64_t>(info.st_ino);

    const size_t size = static_cast<size_t>(info.st_size);
    // A file at or below kIndexedFileLimit is read whole; a larger one only up to
    // kSummaryReadLimit.
    const bool whole = size <= kIndexedFileLimit;
    std::string bytes;
    // One more byte than the size shows a file that grew meanwhile.
    if (!ReadAll(file.get(), whole ? size + 1 : kSummaryReadLimit, bytes)) {
        p.error = ErrnoText(errno);
        p.readable = false;
        p.file.mtime = kNotFresh;  // read again next time, whatever its state
        return p;
    }
    if (bytesRead)
        *bytesRead += bytes.size();

    const ProtocolSummary summary = SummaryFromFileBytes(bytes);
    p.time = summary.time;
    p.result = summary.result;
    p.caption = summary.caption;
    p.remark = summary.remark;

    // Must follow the summary: the bytes are moved into the parser here and are not usable
    // afterwards.
    const MeasurementProtocol record =
        ReadProtocol(ProtocolIni::FromBytes(std::move(bytes)), name, ProtocolParts::WithoutCurve);
    p.errorCode = record.basics.errorCode;
    p.component = record.basics.component;
    p.batch = record.basics.batch;
    p.index = record.basics.index;
    p.device = record.basics.device;
    p.program = record.basics.program;
    // Plug-in verdicts and characteristics come only from a whole read; a head alone could give a
    // partial list.
    if (whole) {
        for (const PluginResult& plugin : record.plugins)
            p.plugins.push_back({plugin.section, plugin.result, plugin.name});
        for (CharacteristicValue& value : ExtractCharacteristics(record))
            p.characteristics.push_back({std::move(value.key), value.value, std::move(value.unit)});
    }
    return p;
}

}  // namespace scopra
