#include "selection/archive_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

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
    OpenFolder folder;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (observer.cancelled && observer.cancelled()) {
            outcome.cancelled = true;
            break;
        }
        const std::string& path = candidates[i];
        if (observer.candidate)
            observer.candidate(i, candidates.size(), path);
        ++outcome.read;
        std::string error;
        std::optional<ProtocolSummary> summary;
        const size_t slash = path.rfind('/');
        const int directory =
            slash == std::string::npos ? -1 : folder.For(std::string_view(path).substr(0, slash));
        if (directory >= 0)
            summary = ReadProtocolSummaryAt(directory, path.c_str() + slash + 1, &outcome.bytesRead,
                                            &error);
        else
            summary = ReadProtocolSummary(path, &outcome.bytesRead, &error);
        if (!summary) {
            outcome.unreadable.emplace_back(path, error);
            continue;
        }
        if (summary->time == 0 || !PassesResultFilter(summary->result, criteria.result))
            continue;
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
    return outcome;
}

SearchOutcome SearchArchive(const SearchCriteria& criteria, const SearchObserver& observer) {
    return SearchCandidates(criteria, CollectCandidates(criteria), observer);
}

}  // namespace scopra
