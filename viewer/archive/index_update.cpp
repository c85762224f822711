#include "archive/index_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <unordered_map>
#include <utility>

#include "archive/folder_times.h"
#include "archive/protocol_reading.h"
#include "selection/candidates.h"
#include "util/regular_file.h"
#include "util/wildcard.h"

namespace scopra {
namespace {

class Updater {
  public:
    Updater(const std::string& dataDirectory, IndexStore& store, const UpdateOptions& options)
        : dataDir_(WithTrailingSeparator(dataDirectory)), store_(store), options_(options) {}

    UpdateReport Run();

  private:
    bool Stopped() {
        if (!report_.stopped && options_.stop && options_.stop())
            report_.stopped = true;
        return report_.stopped;
    }
    // Counts a write; commits once enough are waiting.
    void Wrote() {
        if (++pending_ >= options_.filesPerCommit) {
            store_.Commit();
            store_.Begin();
            pending_ = 0;
        }
    }
    void UpdateDay(const std::string& year, const std::string& day, DayFolderRow* stored);
    void UpdateComponent(const std::string& path, const ComponentFolderRow& stored);

    std::string dataDir_;
    IndexStore& store_;
    const UpdateOptions& options_;
    UpdateReport report_;
    size_t pending_ = 0;
    std::unordered_map<int64_t, std::vector<ComponentFolderRow>> components_;  // by day id
};

UpdateReport Updater::Run() {
    std::vector<std::pair<std::string, std::string>> days;
    for (const std::string& year : ListEntries(dataDir_, EntryKind::Folders)) {
        for (const std::string& day : ListEntries(dataDir_ + year + '/', EntryKind::Folders))
            days.emplace_back(year, day);
    }
    std::map<std::pair<std::string, std::string>, DayFolderRow> storedDays;
    for (DayFolderRow& row : store_.DayFolders())
        storedDays.emplace(std::pair(row.year, row.day), std::move(row));
    for (ComponentFolderRow& row : store_.ComponentFolders())
        components_[row.dayId].push_back(std::move(row));

    store_.Begin();
    try {
        // Day folders that are gone (with their year folders).
        for (auto it = storedDays.begin(); it != storedDays.end();) {
            if (std::binary_search(days.begin(), days.end(), it->first)) {
                ++it;
            } else {
                store_.RemoveDayFolder(it->second.id);
                Wrote();
                it = storedDays.erase(it);
            }
        }
        size_t done = 0;
        for (const auto& [year, day] : days) {
            if (Stopped())
                break;
            auto stored = storedDays.find({year, day});
            UpdateDay(year, day, stored == storedDays.end() ? nullptr : &stored->second);
            ++report_.dayFolders;
            if (options_.progress)
                options_.progress(++done, days.size());
        }
        store_.Commit();
    } catch (...) {
        store_.Rollback();
        throw;
    }
    return report_;
}

void Updater::UpdateDay(const std::string& year, const std::string& day, DayFolderRow* stored) {
    const std::string dayPath = dataDir_ + year + '/' + day + '/';
    const int64_t dayTime = FolderTime(dayPath);
    if (dayTime == kNotFresh)
        return;  // gone since it was listed: the next update removes it

    DayFolderRow row;
    if (stored) {
        row = *stored;
    } else {
        row.id = store_.AddDayFolder(year, day);
        Wrote();
    }
    std::vector<ComponentFolderRow>& known = components_[row.id];
    int64_t storedTime = row.mtime;
    if (row.mtime == kNotFresh || row.mtime != dayTime) {
        if (storedTime != kNotFresh) {
            storedTime = kNotFresh;
            store_.SetDayFolderTime(row.id, kNotFresh);
            Wrote();
        }
        const std::vector<std::string> listed = ListEntries(dayPath, EntryKind::Folders);
        std::vector<ComponentFolderRow> now;
        for (ComponentFolderRow& folder : known) {
            if (std::binary_search(listed.begin(), listed.end(), folder.name)) {
                now.push_back(std::move(folder));
            } else {
                store_.RemoveComponentFolder(folder.id);
                Wrote();
            }
        }
        for (const std::string& name : listed) {
            const bool have = std::any_of(now.begin(), now.end(),
                                          [&](const auto& folder) { return folder.name == name; });
            if (!have) {
                ComponentFolderRow folder;
                folder.id = store_.AddComponentFolder(row.id, name);
                folder.dayId = row.id;
                folder.name = name;
                Wrote();
                now.push_back(std::move(folder));
            }
        }
        known = std::move(now);
    }
    bool complete = true;
    for (const ComponentFolderRow& folder : known) {
        if (Stopped()) {
            complete = false;
            break;
        }
        UpdateComponent(dayPath + folder.name + '/', folder);
        complete = complete && !report_.stopped;
    }
    if (complete && storedTime != SettledTime(dayTime)) {
        store_.SetDayFolderTime(row.id, SettledTime(dayTime));
        Wrote();
    }
}

void Updater::UpdateComponent(const std::string& path, const ComponentFolderRow& stored) {
    // The folder's time is taken before its listing: whatever changes after it makes the
    // folder stale again.
    const int64_t folderTime = FolderTime(path);
    if (folderTime == kNotFresh)
        return;
    if (!options_.rescanFiles && !options_.rescanFolders.contains(path) &&
        stored.mtime != kNotFresh && stored.mtime == folderTime && !stored.unreadable)
        return;
    ++report_.componentFolders;
    if (stored.mtime != kNotFresh) {
        store_.SetComponentFolderState(stored.id, kNotFresh, stored.unreadable);
        Wrote();
    }

    std::map<std::string, FileState> known;
    for (FileState& state : store_.Files(stored.id))
        known.emplace(state.name, std::move(state));
    const FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return;  // gone or closed to us meanwhile: stays stale

    bool unreadable = false;
    std::vector<std::string> names;
    for (std::string& name : ListEntries(path, EntryKind::Files)) {
        if (WildcardMatch(name, "*.txt"))
            names.push_back(std::move(name));
    }
    for (const auto& [name, state] : known) {
        if (!std::binary_search(names.begin(), names.end(), name)) {
            store_.RemoveProtocol(stored.id, name);
            ++report_.filesRemoved;
            Wrote();
        }
    }
    for (const std::string& name : names) {
        if (Stopped())
            return;
        auto it = known.find(name);
        if (it != known.end() && it->second.mtime != kNotFresh) {
            struct stat info {};
            if (::fstatat(folder.get(), name.c_str(), &info, 0) == 0 &&
                FileState{name, info.st_size, FileTime(info), static_cast<int64_t>(info.st_ino)} ==
                    it->second)
                continue;
        }
        IndexedProtocol protocol = ReadIndexedProtocol(folder.get(), name, &report_.bytesRead);
        ++report_.filesRead;
        if (!protocol.readable) {
            unreadable = true;
            ++report_.unreadable;
            if (options_.unreadable)
                options_.unreadable(path + name, protocol.error);
        }
        store_.PutProtocol(stored.id, protocol);
        Wrote();
    }
    store_.SetComponentFolderState(stored.id, SettledTime(folderTime), unreadable);
    Wrote();
}

}  // namespace

UpdateReport UpdateIndex(const std::string& dataDirectory, IndexStore& store,
                         const UpdateOptions& options) {
    return Updater(dataDirectory, store, options).Run();
}

}  // namespace scopra
