#include "selection/archive_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "selection/basic_summary.h"
#include "selection/candidates.h"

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

// Reads the heads of the candidates on several threads while the caller takes the results in
// candidate order. Most of a search's time is spent in the file system (opening a file,
// fetching its first block); with several reads under way that time overlaps. The readers
// take the candidates in batches of consecutive ones (mostly of one folder), so that handing
// over costs little, and stay at most kAheadBatches batches ahead of the caller, so that a
// cancelled search stops soon and the results waiting take little memory.
class HeadReaders {
  public:
    static constexpr size_t kBatch = 32;
    static constexpr size_t kAheadBatches = 16;

    HeadReaders(const std::vector<std::string>& candidates, size_t threads)
        : candidates_(candidates), ring_(kAheadBatches) {
        for (Batch& batch : ring_)
            batch.results.resize(kBatch);
        threads_.reserve(threads);
        try {
            for (size_t t = 0; t < threads; ++t)
                threads_.emplace_back([this] { Run(); });
        } catch (...) {
            Finish();  // the threads already started end; the caller reads on its own
            throw;
        }
    }
    ~HeadReaders() { Finish(); }
    HeadReaders(const HeadReaders&) = delete;
    HeadReaders& operator=(const HeadReaders&) = delete;

    // The result of candidate `index`, once it is read. Called for 0, 1, 2, ... in turn.
    HeadResult& Take(size_t index) {
        Batch& batch = ring_[(index / kBatch) % kAheadBatches];
        if (index % kBatch == 0) {
            std::unique_lock lock(mutex_);
            batchReady_.wait(lock, [&] { return batch.ready; });
        }
        return batch.results[index % kBatch];
    }
    // The caller is done with candidate `index`.
    void Release(size_t index) {
        if (index % kBatch != kBatch - 1 && index + 1 != candidates_.size())
            return;
        {
            std::lock_guard lock(mutex_);
            ring_[(index / kBatch) % kAheadBatches].ready = false;
            consumed_ = index / kBatch + 1;
        }
        roomFree_.notify_all();
    }

    // Stops and waits for the readers (reads under way finish); the bytes they read in all.
    size_t Finish() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        roomFree_.notify_all();
        for (std::thread& thread : threads_) {
            if (thread.joinable())
                thread.join();
        }
        return bytesRead_.load();
    }

  private:
    struct Batch {
        std::vector<HeadResult> results;
        bool ready = false;  // guarded by mutex_
    };

    void Run() {
        OpenFolder folder;  // each reader its own
        for (;;) {
            size_t number = 0;
            {
                std::unique_lock lock(mutex_);
                number = nextBatch_++;
                if (number * kBatch >= candidates_.size())
                    return;
                roomFree_.wait(lock, [&] { return stop_ || number < consumed_ + kAheadBatches; });
                if (stop_)
                    return;
            }
            Batch& batch = ring_[number % kAheadBatches];
            const size_t first = number * kBatch;
            const size_t end = std::min(first + kBatch, candidates_.size());
            for (size_t i = first; i < end; ++i) {
                HeadResult& result = batch.results[i - first];
                result = HeadResult();
                try {
                    ReadCandidate(candidates_[i], folder, bytesRead_, result);
                } catch (const std::exception& error) {
                    result.summary.reset();
                    result.error = error.what();
                }
            }
            {
                std::lock_guard lock(mutex_);
                batch.ready = true;
            }
            batchReady_.notify_one();
        }
    }

    const std::vector<std::string>& candidates_;
    std::vector<Batch> ring_;
    std::mutex mutex_;
    std::condition_variable batchReady_;  // a batch was read
    std::condition_variable roomFree_;    // the caller is done with a batch, or the end came
    size_t nextBatch_ = 0;                // the next batch a reader takes
    size_t consumed_ = 0;                 // batches the caller is done with
    bool stop_ = false;
    std::atomic<size_t> bytesRead_{0};
    std::vector<std::thread> threads_;
};

// Reading threads for a search: a few batches' worth of candidates pay for starting them.
// Measured on 20 000 protocols with the walk itself on four threads, six readers beat four
// on a warm cache (67 against 84 ms) and on a cold one (476 against 612 ms); eight were
// slower again on a warm cache (the readers then mostly contend in the kernel over opening
// and closing files).
size_t ReaderCount(size_t candidates) {
    constexpr size_t kMostReaders = 6;
    constexpr size_t kCandidatesPerReader = 2 * HeadReaders::kBatch;
    const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    return std::min({kMostReaders, cores, candidates / kCandidatesPerReader});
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

    // A small search reads on the calling thread; a larger one on reading threads.
    const size_t readers = ReaderCount(candidates.size());
    std::optional<HeadReaders> pool;
    if (readers > 1) {
        try {
            pool.emplace(candidates, readers);
        } catch (const std::system_error&) {
            pool.reset();  // no thread to be had: read here
        }
    }
    OpenFolder folder;
    std::atomic<size_t> bytesRead{0};
    HeadResult own;

    for (size_t i = 0; i < candidates.size(); ++i) {
        if (observer.cancelled && observer.cancelled()) {
            outcome.cancelled = true;
            break;
        }
        const std::string& path = candidates[i];
        if (observer.candidate)
            observer.candidate(i, candidates.size(), path);
        ++outcome.read;
        HeadResult* head = &own;
        if (pool) {
            head = &pool->Take(i);
        } else {
            own = HeadResult();
            ReadCandidate(path, folder, bytesRead, own);
        }
        std::optional<ProtocolSummary>& summary = head->summary;
        if (!summary) {
            outcome.unreadable.emplace_back(path, std::move(head->error));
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
        if (pool)
            pool->Release(i);
    }
    // Reads already under way when the search ended count as well.
    outcome.bytesRead = pool ? pool->Finish() : bytesRead.load();
    return outcome;
}

SearchOutcome SearchArchive(const SearchCriteria& criteria, const SearchObserver& observer) {
    return SearchCandidates(criteria, CollectCandidates(criteria), observer);
}

}  // namespace scopra
