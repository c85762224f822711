// The archive index: what it holds and the one interface its back ends (SQLite for one desk,
// PostgreSQL for a plant) implement.
//
// The index is a cache of the archive, never its truth. It mirrors the folder tree
// data directory / year / day / component / protocol: for each day and component folder the
// modification time it had when its listing was last taken in full, for each protocol the
// size, modification time and inode it had when it was read, and what was read. A folder
// whose time is unknown (kNotFresh) is read from the files by every search until the next
// update has taken it again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "selection/search_criteria.h"

namespace scopra {

// The schema this program writes; older ones are migrated on opening for writing, newer
// ones are refused.
inline constexpr int kIndexSchemaVersion = 1;

// A folder time that never equals a folder's real one: the folder must be read again.
inline constexpr int64_t kNotFresh = -1;

// Anything the index cannot do, with a message for the user that names the index.
class IndexError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct DayFolderRow {
    int64_t id = 0;
    std::string year;  // folder names as they stand (native bytes)
    std::string day;
    int64_t mtime = kNotFresh;  // nanoseconds since the epoch
};

struct ComponentFolderRow {
    int64_t id = 0;
    int64_t dayId = 0;
    std::string name;
    int64_t mtime = kNotFresh;
    bool unreadable = false;  // holds a file that could not be read: never answered from here
};

// What is kept of a protocol file's state: it is read again when any of these changes.
struct FileState {
    std::string name;
    int64_t size = 0;
    int64_t mtime = kNotFresh;
    int64_t inode = 0;
    bool operator==(const FileState&) const = default;
};

struct PluginVerdict {
    int32_t section = 0;  // n of PLUGINn
    int32_t result = 0;
    std::string name;
};

struct CharacteristicEntry {
    std::string key;
    double value = 0;
    std::string unit;
};

// One protocol as the index keeps it.
struct IndexedProtocol {
    FileState file;
    bool readable = true;
    std::string error;  // why it could not be read
    // What the search reads of the head (see selection/basic_summary.h).
    int32_t time = 0;
    int32_t result = 0;
    std::string caption;
    std::string remark;
    // The rest of the record (see protocol/measurement_protocol.h).
    int32_t errorCode = 0;
    std::string component;
    std::string batch;
    std::string index;
    std::string device;
    std::string program;
    std::vector<PluginVerdict> plugins;
    std::vector<CharacteristicEntry> characteristics;
};

// Keys of the file names the index looks names up by: letters a to z in upper case, every
// other byte as it stands (see name_keys.h).
struct KeyRange {
    std::string from;  // inclusive
    std::string to;    // exclusive; empty: no upper bound
};

// The protocols of some component folders: those with a Time whose result passes, narrowed
// (never widened) by the name keys; the caller applies the exact patterns.
struct ProtocolQuery {
    std::vector<int64_t> folderIds;
    ResultFilter result = ResultFilter::IoAndNio;
    std::optional<KeyRange> batch;
    std::optional<KeyRange> number;
    std::optional<KeyRange> numberReversed;
};

// The condition on the stored result that `filter` asks for (" AND ..."; empty for both), in
// SQL both back ends speak.
inline const char* ResultCondition(ResultFilter filter) {
    switch (filter) {
        case ResultFilter::OnlyIo:
            return " AND result=0";
        case ResultFilter::OnlyNio:
            return " AND result<>0";
        case ResultFilter::PluginNio:
            return " AND (result&2)<>0";
        case ResultFilter::IoAndNio:
            break;
    }
    return "";
}

struct IndexedRow {
    int64_t folderId = 0;
    std::string fileName;
    int32_t time = 0;
    int32_t result = 0;
    std::string caption;
    std::string remark;
};

class IndexStore {
  public:
    IndexStore() = default;
    virtual ~IndexStore() = default;
    IndexStore(const IndexStore&) = delete;
    IndexStore& operator=(const IndexStore&) = delete;

    // "SQLite index FILE" or "PostgreSQL index DATABASE on HOST", for messages.
    virtual std::string Describe() const = 0;

    virtual std::vector<DayFolderRow> DayFolders() = 0;
    virtual std::vector<ComponentFolderRow> ComponentFolders() = 0;
    virtual std::vector<FileState> Files(int64_t componentFolderId) = 0;
    virtual void Query(const ProtocolQuery& query,
                       const std::function<void(IndexedRow&&)>& row) = 0;
    virtual int64_t ProtocolCount() = 0;
    // The characteristics kept of one protocol (in no particular order).
    virtual std::vector<CharacteristicEntry> Characteristics(int64_t componentFolderId,
                                                             const std::string& fileName) = 0;

    // Writing, between Begin and Commit; a failure throws IndexError and leaves the index as
    // it was before Begin. Ids are those of the rows above.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() noexcept = 0;
    virtual int64_t AddDayFolder(const std::string& year, const std::string& day) = 0;
    virtual void SetDayFolderTime(int64_t id, int64_t mtime) = 0;
    virtual void RemoveDayFolder(int64_t id) = 0;  // with its component folders and protocols
    virtual int64_t AddComponentFolder(int64_t dayId, const std::string& name) = 0;
    virtual void SetComponentFolderState(int64_t id, int64_t mtime, bool unreadable) = 0;
    virtual void RemoveComponentFolder(int64_t id) = 0;  // with its protocols
    // Adds or replaces the protocol of that file name in the folder.
    virtual void PutProtocol(int64_t componentFolderId, const IndexedProtocol& protocol) = 0;
    virtual void RemoveProtocol(int64_t componentFolderId, const std::string& fileName) = 0;
};

}  // namespace scopra
