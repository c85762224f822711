#include "selection/archive_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>

#include "selection/basic_summary.h"
#include "selection/candidates.h"
#include "util/parallel_map.h"

namespace scopra {
namespace {

// Splits a candidate path below `dataDir` into its folder (relative, without the trailing
// separator) and its file name.
void SplitCandidate(const std::string& dataDir, const std::string& path, FoundProtocol& found) {
    const size_t slash = path.rfind('/');
    found.fileName = path.substr(slash + 1);
    const size_t folderStart = path.compare(0, dataDir.size(), dataDir) == 0 ? dataDir.size() : 0;
    found.folder = slash > folderStart ? path.substr(folderStart, slash - folderStart) : "";
}

// The folder of the candidates being read, kept open while they follow each other.
class OpenFolder {
  public:
    OpenFolder() = default;
    ~OpenFolder() { Close(); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // The descriptor of `folder`, or -1 when it cannot be opened.
    int For(std::string_view folder) {
        if (fd_ < 0 || folder != path_) {
            Close();
            path_.assign(folder);
            fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        return fd_;
    }

  private:
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    std::string path_;
    int fd_ = -1;
};

// What reading one candidate gave.
struct HeadResult {
    std::optional<ProtocolSummary> summary;
    std::string error;
};

void ReadCandidate(const std::string& path, OpenFolder& folder, std::atomic<size_t>& bytesRead,
                   HeadResult& result) {
    size_t bytes = 0;
    const size_t slash = path.rfind('/');
    const int directory =
        slash == std::string::npos ? -1 : folder.For(std::string_view(path).substr(0, slash));
    if (directory >= 0)
        result.summary =
            ReadProtocolSummaryAt(directory, path.c_str() + slash + 1, &bytes, &result.error);
    else
        result.summary = ReadProtocolSummary(path, &bytes, &result.error);
    bytesRead.fetch_add(bytes, std::memory_order_relaxed);
}

// Reads the heads of the candidates in batches of consecutive ones (mostly of one folder), so
// that handing a batch over costs little next to its reads. Most of a search's time is spent
// in the file system (opening a file, fetching its first block); with several batches read at
// once that time overlaps.
class BatchReader {
  public:
    BatchReader(const std::vector<std::string>& candidates, size_t batch,
                std::atomic<size_t>& bytesRead)
        : candidates_(candidates), batch_(batch), bytesRead_(bytesRead) {}

    std::vector<HeadResult> operator()(size_t number) {
        const size_t first = number * batch_;
        const size_t end = std::min(first + batch_, candidates_.size());
        std::vector<HeadResult> results(end - first);
        for (size_t i = first; i < end; ++i) {
            HeadResult& result = results[i - first];
            try {
                ReadCandidate(candidates_[i], folder_, bytesRead_, result);
            } catch (const std::exception& error) {
                result.summary.reset();
                result.error = error.what();
            }
        }
        return results;
    }

  private:
    const std::vector<std::string>& candidates_;
    size_t batch_;
    std::atomic<size_t>& bytesRead_;
    OpenFolder folder_;  // each reading thread its own
};

// Candidates per batch when several threads read; the calling thread alone reads one at a
// time, each just before the caller takes it.
constexpr size_t kBatch = 32;
// Batches read ahead of the caller at most: a cancelled search stops soon, and the results
// waiting take little memory.
constexpr size_t kAheadBatches = 16;

// Reading threads for a search: a few batches' worth of candidates pay for starting them.
// Measured on 20 000 protocols with the walk itself on four threads, six readers beat four
// on a warm cache (67 against 84 ms) and on a cold one (476 against 612 ms); eight were
// slower again on a warm cache (the readers then mostly contend in the kernel over opening
// and closing files).
size_t ReaderCount(size_t candidates) {
    constexpr size_t kMostReaders = 6;
    constexpr size_t kCandidatesPerReader = 2 * kBatch;
    return std::min({kMostReaders, HardwareThreads(), candidates / kCandidatesPerReader});
}

}  // namespace

std::string FoundPath(const std::string& dataDirectory, const FoundProtocol& found) {
    std::string path = WithTrailingSeparator(dataDirectory) + found.folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + found.fileName;
}

SearchOutcome SearchCandidates(const SearchCriteria& criteria,
                               const std::vector<std::string>& candidates,
                               const SearchObserver& observer) {
    const std::string dataDir = WithTrailingSeparator(criteria.dataDirectory);
    SearchOutcome outcome;
    outcome.candidates = candidates.size();
    outcome.found.reserve(candidates.size());

    // The caller takes candidate `index` with its head read; false when cancelled before it.
    const auto take = [&](size_t index, HeadResult& head) {
        if (observer.cancelled && observer.cancelled()) {
            outcome.cancelled = true;
            return false;
        }
        const std::string& path = candidates[index];
        if (observer.candidate)
            observer.candidate(index, candidates.size(), path);
        ++outcome.read;
        std::optional<ProtocolSummary>& summary = head.summary;
        if (!summary) {
            outcome.unreadable.emplace_back(path, std::move(head.error));
        } else if (summary->time != 0 && PassesResultFilter(summary->result, criteria.result)) {
            FoundProtocol found;
            SplitCandidate(dataDir, path, found);
            found.time = summary->time;
            found.result = summary->result;
            found.caption = std::move(summary->caption);
            found.remark = std::move(summary->remark);
            if (observer.found)
                observer.found(found);
            outcome.found.push_back(std::move(found));
        }
        return true;
    };

    // A small search reads on the calling thread; a larger one on reading threads.
    ParallelOptions options;
    options.threads = ReaderCount(candidates.size());
    options.ahead = kAheadBatches;
    const size_t batch = options.threads > 1 ? kBatch : 1;
    std::atomic<size_t> bytesRead{0};
    ParallelMap((candidates.size() + batch - 1) / batch, options,
                [&] { return BatchReader(candidates, batch, bytesRead); },
                [&](size_t number, std::vector<HeadResult>&& heads) {
                    for (size_t i = 0; i < heads.size(); ++i) {
                        if (!take(number * batch + i, heads[i]))
                            return false;
                    }
                    return true;
                });
    // Reads already under way when the search ended count as well.
    outcome.bytesRead = bytesRead.load();
    return outcome;
}

SearchOutcome SearchArchive(const SearchCriteria& criteria, const SearchObserver& observer) {
    return SearchCandidates(criteria, CollectCandidates(criteria, observer.cancelled), observer);
}

}  // namespace scopra
