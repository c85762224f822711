#include "selection/archive_search.h"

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
        std::optional<ProtocolSummary> summary =
            ReadProtocolSummary(path, &outcome.bytesRead, &error);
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
