/*
 * Brings the index in line with the data directory in one pass. Run removes vanished days, then
 * PlanDay and PlanComponent compare each day and component folder with its stored time, adjust the
 * folder and protocol rows, and queue files whose stored state differs. ReadAndWrite reads them in
 * batches on several threads and writes them in queue order. A folder's settled time is written
 * only after all its queued files, and a day's only after all its folders, so an interrupted
 * update leaves them kNotFresh for the next one to redo.
 */
#include "archive/index_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <unordered_map>
#include <utility>

#include "archive/folder_times.h"
#include "archive/protocol_reading.h"
#include "selection/candidates.h"
#include "util/parallel_map.h"
#include "util/regular_file.h"
#include "util/wildcard.h"

namespace scopra {
namespace {

// A component folder being updated: its files to read, and what is written once they are.
struct FolderWork {
    int64_t id = 0;
    std::string path;  // ends in "/"
    // What SettledTime gives for the folder's time; it is stored when the last queued file is
    // written.
    int64_t settledTime = kNotFresh;
    size_t day = 0;      // index into the days' work
    size_t waiting = 0;  // files not yet written
    bool unreadable = false;
};

struct DayWork {
    int64_t id = 0;
    // Set to kNotFresh once PlanDay has marked the day stale, so FinishDay writes only when the
    // value changes.
    int64_t storedTime = kNotFresh;
    int64_t settledTime = kNotFresh;
    size_t waiting = 0;   // component folders not yet finished
    bool listed = false;  // all its component folders were planned
};

struct FileRead {
    size_t folder = 0;  // index into the folders' work
    std::string name;
};

// Files per hand-over to the reading threads, and the threads: reading and parsing whole
// protocols costs more than the writes, so it runs beside them.
constexpr size_t kReadBatch = 16;
constexpr size_t kMostReaders = 6;

class Updater {
  public:
    // Store and options are held by reference and must outlive the Updater, which UpdateIndex uses
    // only as a temporary.
    Updater(const std::string& dataDirectory, IndexStore& store, const UpdateOptions& options)
        : dataDir_(WithTrailingSeparator(dataDirectory)), store_(store), options_(options) {}

    UpdateReport Run();

  private:
    // Asks the stop callback until it first says yes, and from then on stays stopped without
    // asking again.
    bool Stopped() {
        if (!report_.stopped && options_.stop && options_.stop())
            report_.stopped = true;
        return report_.stopped;
    }
    // Counts a write; commits once enough are waiting.
    void Wrote() {
        // With filesPerCommit at 0 or 1, every write commits on its own.
        if (++pending_ >= options_.filesPerCommit) {
            store_.Commit();
            store_.Begin();
            pending_ = 0;
        }
    }
    void PlanDay(const std::string& year, const std::string& day, DayFolderRow* stored);
    void PlanComponent(const std::string& path, const ComponentFolderRow& stored, size_t day);
    void ReadAndWrite();
    void FinishFolder(FolderWork& folder);
    void FinishDay(DayWork& day);

    std::string dataDir_;
    IndexStore& store_;
    const UpdateOptions& options_;
    UpdateReport report_;
    size_t pending_ = 0;
    // Stored component rows grouped by day id; PlanDay replaces a day's list when it lists that
    // day again.
    std::unordered_map<int64_t, std::vector<ComponentFolderRow>> components_;  // by day id
    std::vector<DayWork> days_;
    std::vector<FolderWork> folders_;
    std::vector<FileRead> reads_;
};

UpdateReport Updater::Run() {
    std::vector<std::pair<std::string, std::string>> days;
    // The binary searches below need days ordered by year and then by day, which holds when the
    // listings come back sorted.
    for (const std::string& year : ListEntries(dataDir_, EntryKind::Folders)) {
        for (const std::string& day : ListEntries(dataDir_ + year + '/', EntryKind::Folders))
            days.emplace_back(year, day);
    }
    std::map<std::pair<std::string, std::string>, DayFolderRow> storedDays;
    for (DayFolderRow& row : store_.DayFolders())
        storedDays.emplace(std::pair(row.year, row.day), std::move(row));
    for (ComponentFolderRow& row : store_.ComponentFolders())
        components_[row.dayId].push_back(std::move(row));

    // One open transaction that Wrote commits and reopens; a throw rolls back only the writes
    // since the last commit and passes the error on.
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
        // First what changed, folder by folder (listings and file states), then the files
        // to read, read on several threads and written in the folders' order.
        size_t done = 0;
        // On a stop, the remaining days are neither planned nor counted and no files are read, but
        // everything planned so far is still committed.
        for (const auto& [year, day] : days) {
            if (Stopped())
                break;
            auto stored = storedDays.find({year, day});
            PlanDay(year, day, stored == storedDays.end() ? nullptr : &stored->second);
            ++report_.dayFolders;
            if (options_.progress)
                options_.progress(++done, days.size());
        }
        if (!report_.stopped)
            ReadAndWrite();
        store_.Commit();
    } catch (...) {
        store_.Rollback();
        throw;
    }
    return report_;
}

void Updater::PlanDay(const std::string& year, const std::string& day, DayFolderRow* stored) {
    const std::string dayPath = dataDir_ + year + '/' + day + '/';
    const int64_t dayTime = FolderTime(dayPath);
    if (dayTime == kNotFresh)
        return;  // gone since it was listed: the next update removes it

    DayWork work;
    if (stored) {
        work.id = stored->id;
        work.storedTime = stored->mtime;
    } else {
        work.id = store_.AddDayFolder(year, day);
        Wrote();
    }
    work.settledTime = SettledTime(dayTime);
    std::vector<ComponentFolderRow>& known = components_[work.id];
    // A day whose stored time is unknown or has changed is listed again. Its time is first stored
    // as kNotFresh, so a stop or a failure leaves it stale. Then rows for missing component
    // folders are removed, and new names are added with time kNotFresh.
    if (work.storedTime == kNotFresh || work.storedTime != dayTime) {
        if (work.storedTime != kNotFresh) {
            work.storedTime = kNotFresh;
            store_.SetDayFolderTime(work.id, kNotFresh);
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
                folder.id = store_.AddComponentFolder(work.id, name);
                folder.dayId = work.id;
                folder.name = name;
                Wrote();
                now.push_back(std::move(folder));
            }
        }
        known = std::move(now);
    }
    // Folders refer to their day by index, because days_ grows as later days are planned.
    const size_t index = days_.size();
    days_.push_back(work);
    for (const ComponentFolderRow& folder : known) {
        if (Stopped())
            return;  // the day stays unfinished
        PlanComponent(dayPath + folder.name + '/', folder, index);
    }
    // This is set only after every folder is planned, so FinishFolder cannot finish the day early;
    // a day with nothing waiting is finished here.
    days_[index].listed = true;
    if (days_[index].waiting == 0)
        FinishDay(days_[index]);
}

void Updater::PlanComponent(const std::string& path, const ComponentFolderRow& stored, size_t day) {
    // The folder's time is taken before its listing: whatever changes after it makes the
    // folder stale again.
    const int64_t folderTime = FolderTime(path);
    if (folderTime == kNotFresh)
        return;
    // The folder is skipped, and not counted, when its stored time matches, it held no unreadable
    // file, and no rescan is asked. The path ends in "/", so entries in rescanFolders must end in
    // "/" as well.
    if (!options_.rescanFiles && !options_.rescanFolders.contains(path) &&
        stored.mtime != kNotFresh && stored.mtime == folderTime && !stored.unreadable)
        return;
    ++report_.componentFolders;
    // The folder is marked stale before its protocols change, so a stop midway never leaves it
    // looking fresh.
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

    std::vector<std::string> names;
    for (std::string& name : ListEntries(path, EntryKind::Files)) {
        // Only *.txt names count as protocols; stored protocols whose names are gone are removed.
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
    FolderWork work;
    work.id = stored.id;
    work.path = path;
    work.settledTime = SettledTime(folderTime);
    work.day = day;
    const size_t index = folders_.size();
    for (std::string& name : names) {
        auto it = known.find(name);
        // A known file is skipped only when its size, time and inode all still match. For example,
        // a file rewritten to the same size but with a new time is read again. Unknown files,
        // files stored as kNotFresh and files whose stat fails are queued.
        if (it != known.end() && it->second.mtime != kNotFresh) {
            struct stat info {};
            if (::fstatat(folder.get(), name.c_str(), &info, 0) == 0 &&
                FileState{name, info.st_size, FileTime(info), static_cast<int64_t>(info.st_ino)} ==
                    it->second)
                continue;
        }
        reads_.push_back({index, std::move(name)});
        ++work.waiting;
    }
    // The folder counts toward its day even when nothing is queued; FinishFolder then releases it
    // at once.
    ++days_[day].waiting;
    folders_.push_back(std::move(work));
    if (folders_.back().waiting == 0)
        FinishFolder(folders_.back());
}

void Updater::ReadAndWrite() {
    ParallelOptions parallel;
    // For 100 queued files this gives 7 batches and min(6, cores, 7) threads. With no files there
    // are 0 batches.
    parallel.threads = std::min({kMostReaders, HardwareThreads(), reads_.size() / kReadBatch + 1});
    const size_t batches = (reads_.size() + kReadBatch - 1) / kReadBatch;
    std::atomic<size_t> bytesRead{0};
    ParallelMap(
        batches, parallel,
        [&] {
            return [&](size_t batch) {
                std::vector<IndexedProtocol> read;
                const size_t end = std::min(reads_.size(), (batch + 1) * kReadBatch);
                for (size_t i = batch * kReadBatch; i < end; ++i) {
                    const FileRead& file = reads_[i];
                    size_t bytes = 0;
                    read.push_back(ReadIndexedProtocol(
                        AT_FDCWD, folders_[file.folder].path + file.name, &bytes));
                    read.back().file.name = file.name;
                    bytesRead.fetch_add(bytes, std::memory_order_relaxed);
                }
                return read;
            };
        },
        [&](size_t batch, std::vector<IndexedProtocol>&& read) {
            // batch * kReadBatch + i maps item i back to its queue entry, so each batch must
            // arrive whole and in queue order.
            for (size_t i = 0; i < read.size(); ++i) {
                // After a stop nothing more is written; folders with files still waiting are never
                // finished and stay kNotFresh.
                if (Stopped())
                    return false;
                const IndexedProtocol& protocol = read[i];
                FolderWork& folder = folders_[reads_[batch * kReadBatch + i].folder];
                ++report_.filesRead;
                // A file stored with time kNotFresh is queued again by the next update.
                if (protocol.readable && protocol.file.mtime == kNotFresh)
                    ++report_.unsettled;
                if (!protocol.readable) {
                    // One unreadable file marks the whole folder, which PlanComponent then plans
                    // again on every update.
                    folder.unreadable = true;
                    ++report_.unreadable;
                    if (options_.unreadable)
                        options_.unreadable(folder.path + protocol.file.name, protocol.error);
                }
                store_.PutProtocol(folder.id, protocol);
                Wrote();
                if (--folder.waiting == 0)
                    FinishFolder(folder);
            }
            if (options_.progress)
                options_.progress(report_.filesRead, reads_.size());
            return true;
        });
    report_.bytesRead += bytesRead.load();
}

void Updater::FinishFolder(FolderWork& folder) {
    if (folder.settledTime == kNotFresh)
        ++report_.unsettled;
    store_.SetComponentFolderState(folder.id, folder.settledTime, folder.unreadable);
    Wrote();
    DayWork& day = days_[folder.day];
    if (--day.waiting == 0 && day.listed)
        FinishDay(day);
}

void Updater::FinishDay(DayWork& day) {
    if (day.settledTime == kNotFresh)
        ++report_.unsettled;
    // When PlanDay marked the day stale, storedTime is kNotFresh, so the settled time is written
    // whenever it differs.
    if (day.storedTime != day.settledTime) {
        store_.SetDayFolderTime(day.id, day.settledTime);
        Wrote();
    }
}

}  // namespace

UpdateReport UpdateIndex(const std::string& dataDirectory, IndexStore& store,
                         const UpdateOptions& options) {
    return Updater(dataDirectory, store, options).Run();
}

}  // namespace scopra
