#include "archive/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <span>
#include <string_view>
#include <utility>

#include "archive/name_keys.h"
#include "selection/protocol_name.h"

namespace scopra {
namespace {

// "SCPI": marks the file as an archive index of this suite.
constexpr int kApplicationId = 0x53435049;
// Waited on a locked file before SQLITE_BUSY comes back, which ErrorText reports as in use too
// long.
constexpr int kBusyMilliseconds = 10000;
// Characteristic rows written by one statement.
constexpr size_t kCharacteristicsPerInsert = 32;
// Above this many folders, a query narrowed by a name key walks the name index rather than
// the folders.
constexpr size_t kFoldersBeforeNameIndex = 64;

// Deleting a day folder cascades to its component folders, their protocols and those protocols'
// verdicts and characteristics, but only with foreign_keys on, as the constructor sets it.
// characteristic_key rows are never removed by a cascade.
constexpr const char* kSchema[] = {
    "CREATE TABLE day_folder(id INTEGER PRIMARY KEY, year BLOB NOT NULL, day BLOB NOT NULL,"
    " mtime INTEGER NOT NULL, UNIQUE(year, day))",
    "CREATE TABLE component_folder(id INTEGER PRIMARY KEY,"
    " day_id INTEGER NOT NULL REFERENCES day_folder(id) ON DELETE CASCADE,"
    " name BLOB NOT NULL, mtime INTEGER NOT NULL, unreadable INTEGER NOT NULL,"
    " UNIQUE(day_id, name))",
    "CREATE TABLE protocol(id INTEGER PRIMARY KEY,"
    " folder_id INTEGER NOT NULL REFERENCES component_folder(id) ON DELETE CASCADE,"
    " file_name BLOB NOT NULL, batch_key BLOB NOT NULL, number_key BLOB NOT NULL,"
    " number_key_reversed BLOB NOT NULL, size INTEGER NOT NULL, mtime INTEGER NOT NULL,"
    " inode INTEGER NOT NULL, readable INTEGER NOT NULL, error TEXT NOT NULL,"
    " time INTEGER NOT NULL, result INTEGER NOT NULL, caption BLOB NOT NULL,"
    " remark BLOB NOT NULL, error_code INTEGER NOT NULL, component BLOB NOT NULL,"
    " batch BLOB NOT NULL, part_index BLOB NOT NULL, device BLOB NOT NULL,"
    " program BLOB NOT NULL, UNIQUE(folder_id, file_name))",
    "CREATE INDEX protocol_batch ON protocol(batch_key)",
    "CREATE INDEX protocol_number ON protocol(number_key)",
    "CREATE INDEX protocol_number_reversed ON protocol(number_key_reversed)",
    "CREATE TABLE plugin_verdict(protocol_id INTEGER NOT NULL"
    " REFERENCES protocol(id) ON DELETE CASCADE, section INTEGER NOT NULL,"
    " result INTEGER NOT NULL, name BLOB NOT NULL, PRIMARY KEY(protocol_id, section))"
    " WITHOUT ROWID",
    "CREATE TABLE characteristic_key(id INTEGER PRIMARY KEY, key TEXT NOT NULL,"
    " unit TEXT NOT NULL, UNIQUE(key, unit))",
    "CREATE TABLE characteristic(protocol_id INTEGER NOT NULL"
    " REFERENCES protocol(id) ON DELETE CASCADE, key_id INTEGER NOT NULL"
    " REFERENCES characteristic_key(id), value REAL, PRIMARY KEY(protocol_id, key_id))"
    " WITHOUT ROWID",
};

// Steps from schema version n to n + 1, at index n - 1; none yet.
constexpr std::span<const char* const> kMigrations{};

// Owns one prepared statement. Each bind call takes the next parameter position, so calls must
// come in the order of the ? marks, after Reset when the statement is reused.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql, const std::string& where);
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Resets the cursor, drops old values and returns the position to the first parameter, so a
    // reused statement starts as new.
    Statement& Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        next_ = 1;
        return *this;
    }
    Statement& Int(int64_t value) {
        sqlite3_bind_int64(stmt_, next_++, value);
        return *this;
    }
    Statement& Real(double value) {
        sqlite3_bind_double(stmt_, next_++, value);
        return *this;
    }
    Statement& Blob(std::string_view value) {
        // An empty blob is bound as one, not as NULL.
        sqlite3_bind_blob(stmt_, next_++, value.empty() ? "" : value.data(),
                          static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as a NameKey result may be
    // passed.
    Statement& Text(std::string_view value) {
        sqlite3_bind_text(stmt_, next_++, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row.
    bool Step();
    // Steps until done, discarding any rows; an error throws from Step.
    void Run() {
        while (Step()) {
        }
    }
    int64_t ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
    double ColumnReal(int column) const { return sqlite3_column_double(stmt_, column); }
    // A NULL column gives an empty string; TEXT columns are read as raw bytes the same way.
    std::string ColumnBlob(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        const int size = sqlite3_column_bytes(stmt_, column);
        return data == nullptr ? std::string() : std::string(data, static_cast<size_t>(size));
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    // Only a reference: the string must outlive the statement, as SqliteStore::where_ does for
    // every statement built here.
    const std::string& where_;
    int next_ = 1;
};

// Turns a result code into a message prefixed by where. Extended codes are switched off after
// opening, so the primary codes matched here are the ones that arrive.
std::string ErrorText(sqlite3* db, int code, const std::string& where) {
    std::string text = where + ": ";
    switch (code) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            text += "damaged or no database (";
            text += sqlite3_errmsg(db);
            text += "); remove the file and build the index again";
            return text;
        case SQLITE_FULL:
            return text + "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return text + "in use by another program for too long";
        case SQLITE_READONLY:
            return text + "may not be written";
        case SQLITE_IOERR:
            // The system's reason is not kept reliably by the time the error comes back.
            return text +
                   "cannot read or write the file (a full disk, a file size limit, a "
                   "failing device); what was committed before stays";
        default:
            return text + sqlite3_errmsg(db);
    }
}

Statement::Statement(sqlite3* db, std::string_view sql, const std::string& where) : where_(where) {
    const int code =
        sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), 0, &stmt_, nullptr);
    if (code != SQLITE_OK)
        throw IndexError(ErrorText(db, code, where));
}

// Reads the failing code from the statement's own connection and throws, so callers never see an
// error code.
bool Statement::Step() {
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    throw IndexError(
        ErrorText(sqlite3_db_handle(stmt_), sqlite3_errcode(sqlite3_db_handle(stmt_)), where_));
}

// The folder ids as a JSON array, which the query takes apart with json_each: one
// parameter, however many folders.
std::string JsonIds(const std::vector<int64_t>& ids) {
    // Example: ids 3 and 17 give [3,17]; the comma goes in once text holds more than the opening
    // bracket. 24 bytes hold any int64 in decimal.
    std::string text = "[";
    for (int64_t id : ids) {
        if (text.size() > 1)
            text += ',';
        char buffer[24];
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, id).ptr);
    }
    return text + ']';
}

// The SQLite implementation of IndexStore; one connection, used without SQLite's mutex, so by one
// thread at a time.
class SqliteStore final : public IndexStore {
  public:
    SqliteStore(const std::string& path, IndexAccess access);
    // Statements are finalized before the close, so the connection can shut at once rather than
    // stay open for unfinalized statements.
    ~SqliteStore() override {
        manyCharacteristics_.reset();
        statements_.clear();
        sqlite3_close_v2(db_);
    }

    std::string Describe() const override { return where_; }
    std::vector<DayFolderRow> DayFolders() override;
    std::vector<ComponentFolderRow> ComponentFolders() override;
    std::vector<FileState> Files(int64_t componentFolderId) override;
    void Query(const ProtocolQuery& query, const std::function<void(IndexedRow&&)>& row) override;
    int64_t ProtocolCount() override;
    std::vector<CharacteristicEntry> Characteristics(int64_t componentFolderId,
                                                     const std::string& fileName) override;

    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
    // under the busy timeout, not midway through the changes.
    void Begin() override { Exec("BEGIN IMMEDIATE"); }
    void Commit() override { Exec("COMMIT"); }
    // Rolls back only while a transaction is open; the result is ignored so this can run during
    // unwinding.
    void Rollback() noexcept override {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    int64_t AddDayFolder(const std::string& year, const std::string& day) override;
    void SetDayFolderTime(int64_t id, int64_t mtime) override;
    void RemoveDayFolder(int64_t id) override;
    int64_t AddComponentFolder(int64_t dayId, const std::string& name) override;
    void SetComponentFolderState(int64_t id, int64_t mtime, bool unreadable) override;
    void RemoveComponentFolder(int64_t id) override;
    void PutProtocol(int64_t componentFolderId, const IndexedProtocol& protocol) override;
    void RemoveProtocol(int64_t componentFolderId, const std::string& fileName) override;

  private:
    void Exec(const char* sql) {
        char* message = nullptr;
        const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        sqlite3_free(message);
        if (code != SQLITE_OK)
            throw IndexError(ErrorText(db_, code, where_));
    }
    // The cache is keyed by the pointer, not the text: each string literal gets its own statement,
    // and SQL built at run time must not come here. The statement returned is already reset.
    Statement& Prepared(const char* sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end())
            it = statements_.emplace(sql, std::make_unique<Statement>(db_, sql, where_)).first;
        return it->second->Reset();
    }
    // Gives 0 when the statement returns no row.
    int64_t PragmaInt(const char* sql) {
        Statement statement(db_, sql, where_);
        return statement.Step() ? statement.ColumnInt(0) : 0;
    }
    void CheckSchema(IndexAccess access);
    int64_t KeyId(const std::string& key, const std::string& unit);

    std::string where_;
    sqlite3* db_ = nullptr;
    std::map<const char*, std::unique_ptr<Statement>> statements_;
    Statement& ManyCharacteristics();

    // Characteristic ids by key and unit, filled from the table on the first KeyId call and grown
    // by each insert.
    std::map<std::pair<std::string, std::string>, int64_t> keyIds_;
    // Kept apart from the cache since its SQL is built at run time.
    std::unique_ptr<Statement> manyCharacteristics_;
};

SqliteStore::SqliteStore(const std::string& path, IndexAccess access)
    : where_("SQLite index " + path) {
    // Only a writer may create the file, so a reader never leaves an empty one behind. NOFOLLOW
    // refuses a path that ends in a symbolic link.
    const int flags = (access == IndexAccess::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                    : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK && access == IndexAccess::Read) {
        // A reader that may not write the file (a shared index) still reads it.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                               nullptr);
    }
    // The message is taken before the handle is closed, since it reads the handle's error text.
    if (code != SQLITE_OK) {
        const std::string message = ErrorText(db_, code, where_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw IndexError(message);
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // A throwing constructor runs no destructor, so the connection is closed here by hand.
    try {
        CheckSchema(access);
        // Foreign keys are a setting of each connection; without it the cascades in the schema do
        // nothing.
        Exec("PRAGMA foreign_keys=ON");
        if (access == IndexAccess::Write) {
            // With the log, viewers keep reading while the indexer writes; the mode stays set in
            // the file for later connections.
            Exec("PRAGMA journal_mode=WAL");
            // With the log, NORMAL keeps the file whole on a crash; a power cut may lose the
            // last transactions, which the next update takes again.
            Exec("PRAGMA synchronous=NORMAL");
            // An update touches the name indexes all over: a larger cache saves rereading.
            Exec("PRAGMA cache_size=-65536");
        }
    } catch (...) {
        statements_.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

// Sorts the file into three cases: new and empty, foreign, or an index of some schema version.
void SqliteStore::CheckSchema(IndexAccess access) {
    const int64_t application = PragmaInt("PRAGMA application_id");
    const int64_t version = PragmaInt("PRAGMA user_version");
    const int64_t objects = PragmaInt("SELECT count(*) FROM sqlite_master");
    // All three zero means a new file: no id, no version, no tables.
    if (application == 0 && version == 0 && objects == 0) {
        if (access == IndexAccess::Read)
            throw IndexError(where_ + ": empty, no index built yet");
        Exec("BEGIN IMMEDIATE");
        try {
            // Another indexer may have created it meanwhile.
            if (PragmaInt("SELECT count(*) FROM sqlite_master") == 0) {
                for (const char* statement : kSchema)
                    Exec(statement);
                Exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
                Exec(("PRAGMA user_version=" + std::to_string(kIndexSchemaVersion)).c_str());
            }
            Exec("COMMIT");
        } catch (...) {
            Rollback();
            throw;
        }
        return;
    }
    // A file that has content but lacks this suite's application id is refused untouched.
    if (application != kApplicationId)
        throw IndexError(where_ + ": not an archive index (the file holds other data)");
    if (version > kIndexSchemaVersion)
        throw IndexError(where_ + ": written by a newer version of the suite (schema " +
                         std::to_string(version) + ", this program knows up to " +
                         std::to_string(kIndexSchemaVersion) + ")");
    // A migration runs only for a writer, from version 1 up, and only if every step is present;
    // with no steps, any older schema is refused.
    if (version < kIndexSchemaVersion) {
        if (access == IndexAccess::Read || version < 1 ||
            kMigrations.size() < static_cast<size_t>(kIndexSchemaVersion - 1))
            throw IndexError(where_ + ": of an older schema (" + std::to_string(version) +
                             "); scopra-cli index updates it");
        Exec("BEGIN IMMEDIATE");
        try {
            // Example: from version 1 to 3, steps 1 and 2 run kMigrations entries 0 and 1, in one
            // transaction with the new user_version.
            for (int64_t step = version; step < kIndexSchemaVersion; ++step)
                Exec(kMigrations[static_cast<size_t>(step - 1)]);
            Exec(("PRAGMA user_version=" + std::to_string(kIndexSchemaVersion)).c_str());
            Exec("COMMIT");
        } catch (...) {
            Rollback();
            throw;
        }
    }
}

std::vector<DayFolderRow> SqliteStore::DayFolders() {
    std::vector<DayFolderRow> rows;
    Statement& s = Prepared("SELECT id, year, day, mtime FROM day_folder");
    while (s.Step())
        rows.push_back({s.ColumnInt(0), s.ColumnBlob(1), s.ColumnBlob(2), s.ColumnInt(3)});
    return rows;
}

std::vector<ComponentFolderRow> SqliteStore::ComponentFolders() {
    std::vector<ComponentFolderRow> rows;
    Statement& s = Prepared("SELECT id, day_id, name, mtime, unreadable FROM component_folder");
    while (s.Step())
        rows.push_back(
            {s.ColumnInt(0), s.ColumnInt(1), s.ColumnBlob(2), s.ColumnInt(3), s.ColumnInt(4) != 0});
    return rows;
}

std::vector<FileState> SqliteStore::Files(int64_t componentFolderId) {
    std::vector<FileState> rows;
    Statement& s = Prepared("SELECT file_name, size, mtime, inode FROM protocol WHERE folder_id=?");
    s.Int(componentFolderId);
    while (s.Step())
        rows.push_back({s.ColumnBlob(0), s.ColumnInt(1), s.ColumnInt(2), s.ColumnInt(3)});
    return rows;
}

// Builds the SQL from the query's filters and reports each matching row through the callback; an
// empty folder list gives no rows and no database work.
void SqliteStore::Query(const ProtocolQuery& query, const std::function<void(IndexedRow&&)>& row) {
    if (query.folderIds.empty())
        return;
    const bool byName = query.batch || query.number || query.numberReversed;
    // The statement is put together from fixed pieces only; every value is a parameter.
    std::string sql =
        "SELECT folder_id, file_name, time, result, caption, remark FROM protocol WHERE ";
    // The unary plus keeps SQLite from using an index on folder_id, so with more than 64 folders
    // and a name range it walks a name-key index instead. Example: 65 folders with a batch range
    // give +folder_id.
    sql += byName && query.folderIds.size() > kFoldersBeforeNameIndex ? "+folder_id" : "folder_id";
    // Rows whose time is 0 are never returned.
    sql += " IN (SELECT value FROM json_each(?)) AND time<>0";
    sql += ResultCondition(query.result);
    // Each range is half-open, from inclusive and to exclusive; an empty to leaves it open above.
    const auto range = [&sql](const std::optional<KeyRange>& keys, const char* column) {
        if (!keys)
            return;
        sql += std::string(" AND ") + column + ">=?";
        if (!keys->to.empty())
            sql += std::string(" AND ") + column + "<?";
    };
    range(query.batch, "batch_key");
    range(query.number, "number_key");
    range(query.numberReversed, "number_key_reversed");

    // Built fresh for each call, since the SQL differs with the filters.
    Statement s(db_, sql, where_);
    s.Text(JsonIds(query.folderIds));
    // The binds follow the order in which the conditions were appended: the folder list first,
    // then batch, number and reversed number, each with from and, when set, to.
    for (const auto* keys : {&query.batch, &query.number, &query.numberReversed}) {
        if (*keys) {
            s.Blob((*keys)->from);
            if (!(*keys)->to.empty())
                s.Blob((*keys)->to);
        }
    }
    while (s.Step()) {
        // Time and result are narrowed to 32 bits.
        row(IndexedRow{s.ColumnInt(0), s.ColumnBlob(1), static_cast<int32_t>(s.ColumnInt(2)),
                       static_cast<int32_t>(s.ColumnInt(3)), s.ColumnBlob(4), s.ColumnBlob(5)});
    }
}

int64_t SqliteStore::ProtocolCount() {
    Statement& s = Prepared("SELECT count(*) FROM protocol");
    return s.Step() ? s.ColumnInt(0) : 0;
}

// Rows come in no fixed order, since the query has none. A file with no stored characteristics, or
// no such protocol row, gives an empty list.
std::vector<CharacteristicEntry> SqliteStore::Characteristics(int64_t componentFolderId,
                                                              const std::string& fileName) {
    std::vector<CharacteristicEntry> entries;
    Statement& s = Prepared(
        "SELECT k.key, c.value, k.unit FROM protocol p"
        " JOIN characteristic c ON c.protocol_id=p.id JOIN characteristic_key k ON k.id=c.key_id"
        " WHERE p.folder_id=? AND p.file_name=?");
    s.Int(componentFolderId).Blob(fileName);
    while (s.Step())
        entries.push_back({s.ColumnBlob(0), s.ColumnReal(1), s.ColumnBlob(2)});
    return entries;
}

// The time starts at -1 until SetDayFolderTime stores one. A duplicate year and day breaks the
// UNIQUE rule and throws.
int64_t SqliteStore::AddDayFolder(const std::string& year, const std::string& day) {
    Prepared("INSERT INTO day_folder(year, day, mtime) VALUES(?, ?, -1)")
        .Blob(year)
        .Blob(day)
        .Run();
    // The id of the row just inserted, valid since the insert ran on this connection.
    return sqlite3_last_insert_rowid(db_);
}

void SqliteStore::SetDayFolderTime(int64_t id, int64_t mtime) {
    Prepared("UPDATE day_folder SET mtime=? WHERE id=?").Int(mtime).Int(id).Run();
}

void SqliteStore::RemoveDayFolder(int64_t id) {
    Prepared("DELETE FROM day_folder WHERE id=?").Int(id).Run();
}

// As for day folders: time -1 and readable until SetComponentFolderState sets them; a duplicate
// name in the same day throws.
int64_t SqliteStore::AddComponentFolder(int64_t dayId, const std::string& name) {
    Prepared("INSERT INTO component_folder(day_id, name, mtime, unreadable) VALUES(?, ?, -1, 0)")
        .Int(dayId)
        .Blob(name)
        .Run();
    return sqlite3_last_insert_rowid(db_);
}

void SqliteStore::SetComponentFolderState(int64_t id, int64_t mtime, bool unreadable) {
    Prepared("UPDATE component_folder SET mtime=?, unreadable=? WHERE id=?")
        .Int(mtime)
        .Int(unreadable ? 1 : 0)
        .Int(id)
        .Run();
}

void SqliteStore::RemoveComponentFolder(int64_t id) {
    Prepared("DELETE FROM component_folder WHERE id=?").Int(id).Run();
}

// Gives the id for a key and unit, inserting a new characteristic_key row on first sight. The
// first call loads the whole table into keyIds_.
int64_t SqliteStore::KeyId(const std::string& key, const std::string& unit) {
    if (keyIds_.empty()) {
        Statement& s = Prepared("SELECT id, key, unit FROM characteristic_key");
        while (s.Step())
            keyIds_.emplace(std::pair(s.ColumnBlob(1), s.ColumnBlob(2)), s.ColumnInt(0));
    }
    auto it = keyIds_.find({key, unit});
    if (it != keyIds_.end())
        return it->second;
    Prepared("INSERT INTO characteristic_key(key, unit) VALUES(?, ?)").Text(key).Text(unit).Run();
    const int64_t id = sqlite3_last_insert_rowid(db_);
    keyIds_.emplace(std::pair(key, unit), id);
    return id;
}

// Replaces any earlier row of the same file: the delete cascades to its verdicts and
// characteristics, and the insert gives a new id. Duplicate characteristic keys keep their first
// value.
void SqliteStore::PutProtocol(int64_t componentFolderId, const IndexedProtocol& p) {
    RemoveProtocol(componentFolderId, p.file.name);
    const ProtocolNameParts parts = SplitProtocolName(p.file.name);
    Prepared(
        "INSERT INTO protocol(folder_id, file_name, batch_key, number_key, number_key_reversed,"
        " size, mtime, inode, readable, error, time, result, caption, remark, error_code,"
        " component, batch, part_index, device, program)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Int(componentFolderId)
        .Blob(p.file.name)
        .Blob(NameKey(parts.batch))
        .Blob(NameKey(parts.number))
        .Blob(ReversedNameKey(parts.number))
        .Int(p.file.size)
        .Int(p.file.mtime)
        .Int(p.file.inode)
        .Int(p.readable ? 1 : 0)
        .Text(p.error)
        .Int(p.time)
        .Int(p.result)
        .Blob(p.caption)
        .Blob(p.remark)
        .Int(p.errorCode)
        .Blob(p.component)
        .Blob(p.batch)
        .Blob(p.index)
        .Blob(p.device)
        .Blob(p.program)
        .Run();
    const int64_t id = sqlite3_last_insert_rowid(db_);
    for (const PluginVerdict& verdict : p.plugins) {
        // A second verdict for the same section replaces the first, so the last one wins.
        Prepared(
            "INSERT OR REPLACE INTO plugin_verdict(protocol_id, section, result, name)"
            " VALUES(?, ?, ?, ?)")
            .Int(id)
            .Int(verdict.section)
            .Int(verdict.result)
            .Blob(verdict.name)
            .Run();
    }
    // The first of a key that appears twice, as the readers' rule is; written many rows to a
    // statement.
    std::vector<std::pair<int64_t, double>> values;
    // A linear search per entry keeps the first value of each key.
    for (const CharacteristicEntry& entry : p.characteristics) {
        const int64_t key = KeyId(entry.key, entry.unit);
        if (std::none_of(values.begin(), values.end(),
                         [key](const auto& value) { return value.first == key; }))
            values.emplace_back(key, entry.value);
    }
    size_t next = 0;
    // Example: 70 values go as two inserts of 32 rows (0 to 31, 32 to 63), then 6 single-row
    // inserts for the rest.
    for (; next + kCharacteristicsPerInsert <= values.size(); next += kCharacteristicsPerInsert) {
        Statement& insert = ManyCharacteristics();
        for (size_t i = next; i < next + kCharacteristicsPerInsert; ++i)
            insert.Int(id).Int(values[i].first).Real(values[i].second);
        insert.Run();
    }
    for (; next < values.size(); ++next) {
        Prepared("INSERT INTO characteristic(protocol_id, key_id, value) VALUES(?, ?, ?)")
            .Int(id)
            .Int(values[next].first)
            .Real(values[next].second)
            .Run();
    }
}

// Builds the 32-row insert once per connection, 96 parameters, and returns it reset for binding.
Statement& SqliteStore::ManyCharacteristics() {
    if (!manyCharacteristics_) {
        std::string sql = "INSERT INTO characteristic(protocol_id, key_id, value) VALUES";
        for (size_t i = 0; i < kCharacteristicsPerInsert; ++i)
            sql += i == 0 ? "(?, ?, ?)" : ", (?, ?, ?)";
        manyCharacteristics_ = std::make_unique<Statement>(db_, sql, where_);
    }
    return manyCharacteristics_->Reset();
}

// Removing an absent file changes nothing; a present one takes its verdicts and characteristics
// with it.
void SqliteStore::RemoveProtocol(int64_t componentFolderId, const std::string& fileName) {
    Prepared("DELETE FROM protocol WHERE folder_id=? AND file_name=?")
        .Int(componentFolderId)
        .Blob(fileName)
        .Run();
}

}  // namespace

std::unique_ptr<IndexStore> OpenSqliteIndex(const std::string& path, IndexAccess access) {
    return std::make_unique<SqliteStore>(path, access);
}

}  // namespace scopra
