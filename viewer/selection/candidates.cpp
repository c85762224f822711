#include "selection/candidates.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>

#include "selection/protocol_name.h"
#include "util/parallel_map.h"
#include "util/wildcard.h"

namespace scopra {
namespace {

std::optional<int> Digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// The protocols of one day folder that the criteria let through, components and files in
// name order.
void CollectDayFolder(const std::string& dayPath, const SearchCriteria& criteria,
                      std::vector<std::string>& out) {
    for (const std::string& component : ListEntries(dayPath, EntryKind::Folders)) {
        if (!WildcardMatch(component, criteria.componentPattern))
            continue;
        std::string componentPath = dayPath;
        componentPath += '/';
        componentPath += component;
        componentPath += '/';
        CollectComponentFolder(componentPath, criteria, out);
    }
}

// Threads for walking `dayFolders` folders: a handful of folders each pays for starting one;
// beyond four the listings mostly contend in the kernel.
size_t WalkThreads(size_t dayFolders) {
    constexpr size_t kMostThreads = 4;
    constexpr size_t kFoldersPerThread = 16;
    return std::max<size_t>(
        1, std::min({kMostThreads, HardwareThreads(), dayFolders / kFoldersPerThread}));
}
// Day folders are handed over in groups of consecutive ones: a single folder's listing is
// too short to pay for a hand-over of its own.
constexpr size_t kFoldersPerGroup = 8;

}  // namespace

bool DayFolderAllowed(const std::string& path, const DateSelection& dates) {
    if (dates.mode != DateMode::DateWindow)
        return true;
    std::optional<CalendarDay> day = DayFolderDate(path);
    return !day || (*day >= dates.first && *day <= dates.last);
}

void CollectComponentFolder(const std::string& componentPath, const SearchCriteria& criteria,
                            std::vector<std::string>& out) {
    for (const std::string& file : ListEntries(componentPath, EntryKind::Files)) {
        if (WildcardMatch(file, "*.txt") &&
            MatchProtocolName(file, criteria.batchPattern, criteria.numberPattern))
            out.push_back(componentPath + file);
    }
}

std::string WithTrailingSeparator(std::string_view directory) {
    std::string result(directory);
    if (result.empty() || result.back() != '/')
        result += '/';
    return result;
}

std::optional<CalendarDay> DayFolderDate(std::string_view path) {
    if (path.size() < 9)
        return std::nullopt;
    const size_t n = path.size();
    std::optional<int> day = Digits(path.substr(n - 2, 2));
    std::optional<int> month = Digits(path.substr(n - 4, 2));
    std::optional<int> year = Digits(path.substr(n - 9, 4));
    if (!day || !month || !year)
        return std::nullopt;
    CalendarDay date{*year, *month, *day};
    if (!IsValidCalendarDay(date))
        return std::nullopt;
    return date;
}

std::string DayFolderName(const CalendarDay& day) {
    std::string name;
    AppendTwoDigits(name, day.year / 100);
    AppendTwoDigits(name, day.year);
    name += '/';
    AppendTwoDigits(name, day.month);
    AppendTwoDigits(name, day.day);
    name += '/';
    return name;
}

std::vector<std::string> ListEntries(const std::string& directory, EntryKind kind) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || entry->d_name[0] == '\0')
            continue;
        // The listing tells the kind of most entries; links (followed, as everywhere) and file
        // systems that do not tell need a look at the entry itself.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder =
                ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder == (kind == EntryKind::Folders))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> CollectCandidates(const SearchCriteria& criteria,
                                           const std::function<bool()>& cancelled) {
    const std::string dataDir = WithTrailingSeparator(criteria.dataDirectory);

    std::vector<std::string> dayFolders;
    if (criteria.dates.mode == DateMode::OneDay) {
        std::string folder = dataDir + DayFolderName(criteria.dates.first);
        folder.pop_back();
        dayFolders.push_back(std::move(folder));
    } else {
        for (const std::string& year : ListEntries(dataDir, EntryKind::Folders)) {
            const std::string yearPath = dataDir + year + '/';
            for (const std::string& day : ListEntries(yearPath, EntryKind::Folders)) {
                std::string dayPath = yearPath + day;
                if (DayFolderAllowed(dayPath, criteria.dates))
                    dayFolders.push_back(std::move(dayPath));
            }
        }
    }

    // Listing folders is mostly time in the kernel, and listings of different folders do
    // not wait for each other: the day folders are listed on a few threads, and their
    // candidates join the list in the order of the folders.
    // Every candidate ends in the list anyway, so the listing threads need not wait for the
    // list to take what they found.
    std::vector<std::string> candidates;
    const size_t groups = (dayFolders.size() + kFoldersPerGroup - 1) / kFoldersPerGroup;
    ParallelOptions options;
    options.threads = WalkThreads(dayFolders.size());
    options.ahead = std::max<size_t>(1, groups);
    ParallelMap(
        groups, options,
        [&] {
            return [&](size_t group) {
                std::vector<std::string> found;
                const size_t end = std::min(dayFolders.size(), (group + 1) * kFoldersPerGroup);
                for (size_t day = group * kFoldersPerGroup; day < end; ++day)
                    CollectDayFolder(dayFolders[day], criteria, found);
                return found;
            };
        },
        [&](size_t, std::vector<std::string>&& found) {
            if (cancelled && cancelled())
                return false;
            if (candidates.empty())
                candidates = std::move(found);
            else
                std::move(found.begin(), found.end(), std::back_inserter(candidates));
            return true;
        });
    return candidates;
}

}  // namespace scopra
