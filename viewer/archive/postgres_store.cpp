/*
 * Implements IndexStore on a PostgreSQL database through libpq. The constructor parses the
 * connection string, refuses a password in it, connects, and checks or creates the schema. It then
 * either makes the session read-only or takes a session advisory lock so that only one indexer
 * writes. Every statement goes through Exec, which prepares it once per session and waits for its
 * result, or through Send, which inside a transaction queues writes in pipeline mode and checks
 * their results in batches in Drain. Params builds the parameters and Result wraps a PGresult and
 * decodes its text cells.
 */
#include "archive/postgres_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "archive/name_keys.h"
#include "selection/protocol_name.h"

namespace scopra {
namespace {

// Held by the one indexer of a database for its session.
constexpr int64_t kIndexerLock = 0x53435049;
// Above this many folder ids, a query with a name range writes folder_id+0, so the planner cannot
// use the folder's index and goes in through a name key's index instead.
constexpr size_t kFoldersBeforeNameIndex = 64;

// Run once through PQexec at creation. ON DELETE CASCADE lets removing a day folder take its
// component folders, protocols, verdicts and characteristics with it, and bytea keeps names as raw
// bytes.
constexpr const char* kSchema =
    "CREATE TABLE scopra_meta(key text PRIMARY KEY, value text NOT NULL);"
    "CREATE TABLE scopra_day_folder(id bigserial PRIMARY KEY, year bytea NOT NULL,"
    " day bytea NOT NULL, mtime bigint NOT NULL, UNIQUE(year, day));"
    "CREATE TABLE scopra_component_folder(id bigserial PRIMARY KEY,"
    " day_id bigint NOT NULL REFERENCES scopra_day_folder(id) ON DELETE CASCADE,"
    " name bytea NOT NULL, mtime bigint NOT NULL, unreadable boolean NOT NULL,"
    " UNIQUE(day_id, name));"
    "CREATE TABLE scopra_protocol(id bigserial PRIMARY KEY,"
    " folder_id bigint NOT NULL REFERENCES scopra_component_folder(id) ON DELETE CASCADE,"
    " file_name bytea NOT NULL, batch_key bytea NOT NULL, number_key bytea NOT NULL,"
    " number_key_reversed bytea NOT NULL, size bigint NOT NULL, mtime bigint NOT NULL,"
    " inode bigint NOT NULL, readable boolean NOT NULL, error text NOT NULL,"
    " time integer NOT NULL, result integer NOT NULL, caption bytea NOT NULL,"
    " remark bytea NOT NULL, error_code integer NOT NULL, component bytea NOT NULL,"
    " batch bytea NOT NULL, part_index bytea NOT NULL, device bytea NOT NULL,"
    " program bytea NOT NULL, UNIQUE(folder_id, file_name));"
    "CREATE INDEX scopra_protocol_batch ON scopra_protocol(batch_key);"
    "CREATE INDEX scopra_protocol_number ON scopra_protocol(number_key);"
    "CREATE INDEX scopra_protocol_number_reversed ON scopra_protocol(number_key_reversed);"
    "CREATE TABLE scopra_plugin_verdict(protocol_id bigint NOT NULL"
    " REFERENCES scopra_protocol(id) ON DELETE CASCADE, section integer NOT NULL,"
    " result integer NOT NULL, name bytea NOT NULL, PRIMARY KEY(protocol_id, section));"
    "CREATE TABLE scopra_characteristic_key(id bigserial PRIMARY KEY, key text NOT NULL,"
    " unit text NOT NULL, UNIQUE(key, unit));"
    // A protocol's characteristics in one row: keys (of scopra_characteristic_key) and values
    // side by side. A row per value would cost PostgreSQL some 80 bytes each, ten times
    // the value; unnest(key_ids, vals) gives the pairs back.
    "CREATE TABLE scopra_characteristic(protocol_id bigint PRIMARY KEY"
    " REFERENCES scopra_protocol(id) ON DELETE CASCADE, key_ids integer[] NOT NULL,"
    " vals double precision[] NOT NULL);";

// Parameters of one statement: numbers and texts in text form, bytes in binary form.
class Params {
  public:
    // 24 bytes hold any int64 in decimal with its sign (at most 20 characters); format 0 is text.
    Params& Int(int64_t value) {
        char buffer[24];
        return Add(std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr),
                   0);
    }
    Params& Text(std::string value) { return Add(std::move(value), 0); }
    // Format 1 sends the bytes as binary with an explicit length, so any byte, zero included,
    // reaches a bytea column unchanged.
    Params& Bytes(std::string value) { return Add(std::move(value), 1); }

    int Count() const { return static_cast<int>(values_.size()); }
    // The pointers point into values_, so the Params must outlive the call that uses them; c_str
    // ends each value with the zero byte text parameters need.
    std::vector<const char*> Values() const {
        std::vector<const char*> values;
        for (const std::string& value : values_)
            values.push_back(value.c_str());
        return values;
    }
    // The server reads lengths only for binary parameters; for text ones the terminating zero byte
    // marks the end.
    std::vector<int> Lengths() const {
        std::vector<int> lengths;
        for (const std::string& value : values_)
            lengths.push_back(static_cast<int>(value.size()));
        return lengths;
    }
    const std::vector<int>& Formats() const { return formats_; }

  private:
    Params& Add(std::string value, int format) {
        values_.push_back(std::move(value));
        formats_.push_back(format);
        return *this;
    }
    // values_ and formats_ grow together in Add, so index i of both describes parameter $i+1.
    std::vector<std::string> values_;
    std::vector<int> formats_;
};

class Result {
  public:
    // Owns the PGresult and clears it exactly once; moving leaves the source holding null.
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}

    ExecStatusType Status() const { return PQresultStatus(result_); }
    int Rows() const { return PQntuples(result_); }
    // Uses PQgetlength, so a value is not cut short at a zero byte.
    std::string_view Cell(int row, int column) const {
        return {PQgetvalue(result_, row, column),
                static_cast<size_t>(PQgetlength(result_, row, column))};
    }
    // A cell that does not parse leaves 0, and so does a NULL cell, which libpq returns as an
    // empty string.
    int64_t Int(int row, int column) const {
        int64_t value = 0;
        const std::string_view text = Cell(row, column);
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    // Booleans come back in text form as "t" or "f".
    bool Bool(int row, int column) const { return Cell(row, column) == "t"; }
    // A bytea column in the hex form "\x4142".
    std::string Bytes(int row, int column) const {
        const std::string_view text = Cell(row, column);
        std::string bytes;
        // Skips the two-character "\x" prefix and decodes two hex digits per byte, so "\x0aff"
        // gives the bytes 0x0a and 0xff; a cell shorter than two characters gives an empty string.
        if (text.size() < 2)
            return bytes;
        bytes.reserve((text.size() - 2) / 2);
        // (c | 0x20) lowers A to F into a to f, so hex digits of either case decode.
        const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        for (size_t i = 2; i + 1 < text.size(); i += 2)
            bytes += static_cast<char>(nibble(text[i]) * 16 + nibble(text[i + 1]));
        return bytes;
    }

  private:
    PGresult* result_;
};

// An array literal of numbers ("{1,2.5,NaN}").
template <typename T>
std::string ArrayLiteral(const std::vector<T>& values) {
    std::string text = "{";
    for (const T& value : values) {
        // text holds only "{" until the first element, so a comma goes before every element but
        // the first.
        if (text.size() > 1)
            text += ',';
        // PostgreSQL spells non-finite floats NaN, Infinity and -Infinity, which to_chars would
        // not write.
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(value)) {
                text += "NaN";
                continue;
            }
            if (std::isinf(value)) {
                text += value > 0 ? "Infinity" : "-Infinity";
                continue;
            }
        }
        // to_chars without a precision writes the shortest text that reads back to the same value,
        // and 32 bytes hold that for any double or int64.
        char buffer[32];
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    }
    return text + '}';
}

// An array literal of byte strings, each in bytea's hex form.
std::string ByteArrayLiteral(const std::vector<std::string>& values) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "{";
    for (const std::string& value : values) {
        if (text.size() > 1)
            text += ',';
        // Each element is quoted and begins with a doubled backslash, which the array syntax reads
        // as one, so the server sees the bytea hex form: the bytes 0x41 and 0x0a become "\\x410a".
        text += "\"\\\\x";
        for (char c : value) {
            text += kHex[static_cast<unsigned char>(c) >> 4];
            text += kHex[static_cast<unsigned char>(c) & 15];
        }
        text += '"';
    }
    return text + '}';
}

class PostgresStore final : public IndexStore {
  public:
    PostgresStore(const std::string& connection, IndexAccess access);

    // where_ names the database and host and holds no password, since one in the connection string
    // is refused.
    std::string Describe() const override { return where_; }
    std::vector<DayFolderRow> DayFolders() override;
    std::vector<ComponentFolderRow> ComponentFolders() override;
    std::vector<FileState> Files(int64_t componentFolderId) override;
    void Query(const ProtocolQuery& query, const std::function<void(IndexedRow&&)>& row) override;
    std::vector<CharacteristicEntry> Characteristics(int64_t componentFolderId,
                                                     const std::string& fileName) override;
    int64_t ProtocolCount() override {
        return Exec("SELECT count(*) FROM scopra_protocol").Int(0, 0);
    }

    // Inside a transaction, writes that return nothing go out in a pipeline: sent one after
    // another without waiting, their results checked together (at the latest at the commit).
    void Begin() override {
        Exec("BEGIN");
        // Pipeline mode is entered only after BEGIN has run; if entering fails, Send runs each
        // write through Exec instead.
        pipeline_ = PQenterPipelineMode(Conn()) == 1;
    }
    void Commit() override {
        // Draining before COMMIT makes a queued write that failed throw before the commit is sent.
        LeavePipeline();
        Exec("COMMIT");
    }
    // An error while draining is dropped by leaving pipeline mode directly; ROLLBACK is sent only
    // when the session is not idle, and its result is discarded, so nothing is thrown.
    void Rollback() noexcept override {
        try {
            LeavePipeline();
        } catch (const IndexError&) {
            PQexitPipelineMode(Conn());
            pipeline_ = false;
        }
        if (PQtransactionStatus(Conn()) != PQTRANS_IDLE)
            PQclear(PQexec(Conn(), "ROLLBACK"));
    }
    int64_t AddDayFolder(const std::string& year, const std::string& day) override {
        // A new folder starts with mtime -1 until its time is set, and its id is needed at once,
        // so it goes through Exec, not the pipeline.
        return Exec(
                   "INSERT INTO scopra_day_folder(year, day, mtime) VALUES($1, $2, -1)"
                   " RETURNING id",
                   Params().Bytes(year).Bytes(day))
            .Int(0, 0);
    }
    void SetDayFolderTime(int64_t id, int64_t mtime) override {
        Send("UPDATE scopra_day_folder SET mtime=$1 WHERE id=$2", Params().Int(mtime).Int(id));
    }
    void RemoveDayFolder(int64_t id) override {
        Send("DELETE FROM scopra_day_folder WHERE id=$1", Params().Int(id));
    }
    int64_t AddComponentFolder(int64_t dayId, const std::string& name) override {
        return Exec(
                   "INSERT INTO scopra_component_folder(day_id, name, mtime, unreadable)"
                   " VALUES($1, $2, -1, false) RETURNING id",
                   Params().Int(dayId).Bytes(name))
            .Int(0, 0);
    }
    void SetComponentFolderState(int64_t id, int64_t mtime, bool unreadable) override {
        // The boolean goes in text form as "true" or "false".
        Send("UPDATE scopra_component_folder SET mtime=$1, unreadable=$2 WHERE id=$3",
             Params().Int(mtime).Text(unreadable ? "true" : "false").Int(id));
    }
    void RemoveComponentFolder(int64_t id) override {
        Send("DELETE FROM scopra_component_folder WHERE id=$1", Params().Int(id));
    }
    void PutProtocol(int64_t componentFolderId, const IndexedProtocol& protocol) override;
    // Removing the row cascades to its verdicts and characteristics.
    void RemoveProtocol(int64_t componentFolderId, const std::string& fileName) override {
        Send("DELETE FROM scopra_protocol WHERE folder_id=$1 AND file_name=$2",
             Params().Int(componentFolderId).Bytes(fileName));
    }

  private:
    // Leaves any pipeline, runs the prepared statement and waits for its result; a failure throws
    // through Fail.
    Result Exec(const char* sql, const Params& params = Params());
    // A write whose result is only checked: pipelined inside a transaction.
    void Send(const char* sql, const Params& params);
    // Returns the session's name for the statement text, preparing it on first use.
    const std::string& PreparedName(const char* sql, int parameters);
    // Checks the results of what was sent.
    void Drain();
    void LeavePipeline() {
        if (pipeline_) {
            Drain();
            PQexitPipelineMode(Conn());
            pipeline_ = false;
        }
    }
    // Always throws, so callers need no code after it.
    [[noreturn]] void Fail();
    int64_t KeyId(const std::string& key, const std::string& unit);
    // Runs in the constructor before the read-only setting or the indexer lock.
    void CheckSchema(IndexAccess access);

    std::string where_;
    // Closed however the store ends, also when its constructor throws after connecting.
    struct ConnectionClose {
        void operator()(PGconn* connection) const { PQfinish(connection); }
    };
    // A failed PQconnectdb still yields a connection object, which is owned here from the moment
    // it is made.
    std::unique_ptr<PGconn, ConnectionClose> connection_;
    PGconn* Conn() const { return connection_.get(); }
    // Caches characteristic key ids per (key, unit) for the session, so each pair reaches the
    // server once.
    std::map<std::pair<std::string, std::string>, int64_t> keyIds_;
    std::map<std::string, std::string> prepared_;  // statement text: name
    // True only while libpq is in pipeline mode; it is set only from a successful
    // PQenterPipelineMode.
    bool pipeline_ = false;
    size_t queued_ = 0;  // sent in the pipeline, results not yet read
};

PostgresStore::PostgresStore(const std::string& connection, IndexAccess access) {
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &parseError);
    if (options == nullptr) {
        std::string message = "PostgreSQL index: the connection string does not parse";
        if (parseError != nullptr) {
            message += std::string(": ") + parseError;
            PQfreemem(parseError);
        }
        throw IndexError(message);
    }
    std::string database;
    std::string host;
    bool password = false;
    // Only dbname, host and password are read from the parsed options; an empty value counts as
    // unset.
    for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        const std::string_view keyword = option->keyword;
        const bool set = option->val != nullptr && option->val[0] != '\0';
        if (keyword == "password" && set)
            password = true;
        if (keyword == "dbname" && set)
            database = option->val;
        if (keyword == "host" && set)
            host = option->val;
    }
    PQconninfoFree(options);
    where_ = "PostgreSQL index" + (database.empty() ? std::string() : " " + database) +
             (host.empty() ? std::string() : " on " + host);
    // The check comes before connecting, so a password in the string is never sent.
    if (password)
        throw IndexError(where_ +
                         ": the connection string holds a password; put it in the password "
                         "file (PGPASSFILE, ~/.pgpass) or a service file instead");

    connection_.reset(PQconnectdb(connection.c_str()));
    if (PQstatus(Conn()) != CONNECTION_OK) {
        // libpq's message ends in newlines, which are trimmed so the message fits on one line.
        std::string message = where_ + ": cannot connect: " + PQerrorMessage(Conn());
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        throw IndexError(message);
    }
    // Notices below warning level are no longer sent to this client.
    Exec("SET client_min_messages=warning");
    CheckSchema(access);
    // A reader makes every later transaction read-only. A writer tries the session advisory lock
    // without waiting, throws if another session holds it, and keeps it until the connection
    // closes.
    if (access == IndexAccess::Read) {
        Exec("SET default_transaction_read_only=on");
    } else if (!Exec("SELECT pg_try_advisory_lock($1)", Params().Int(kIndexerLock)).Bool(0, 0)) {
        throw IndexError(where_ + ": another indexer is updating it");
    }
}

// Every statement is prepared once per session (the texts are this file's constants), so
// the server plans the many writes of an update once.
const std::string& PostgresStore::PreparedName(const char* sql, int parameters) {
    // Keyed by the statement's text, with names s0, s1 and on in order of first use. PQprepare
    // waits for its result, which pipeline mode does not allow, so Exec and Send leave the
    // pipeline before calling this.
    auto prepared = prepared_.find(sql);
    if (prepared == prepared_.end()) {
        const std::string name = "s" + std::to_string(prepared_.size());
        Result made(PQprepare(Conn(), name.c_str(), sql, parameters, nullptr));
        if (made.Status() != PGRES_COMMAND_OK)
            Fail();
        prepared = prepared_.emplace(sql, name).first;
    }
    return prepared->second;
}

Result PostgresStore::Exec(const char* sql, const Params& params) {
    // A statement whose result is wanted waits for the pipeline and runs on its own.
    const bool pipelined = pipeline_;
    LeavePipeline();
    const std::vector<const char*> values = params.Values();
    const std::vector<int> lengths = params.Lengths();
    const std::string& name = PreparedName(sql, params.Count());
    Result result(PQexecPrepared(Conn(), name.c_str(), params.Count(), values.data(),
                                 lengths.data(), params.Formats().data(), 0));
    const ExecStatusType status = result.Status();
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        Fail();
    if (pipelined)
        pipeline_ = PQenterPipelineMode(Conn()) == 1;
    return result;
}

void PostgresStore::Send(const char* sql, const Params& params) {
    // Outside a transaction, or when pipeline mode could not be entered, the write runs at once
    // through Exec.
    if (!pipeline_) {
        Exec(sql, params);
        return;
    }
    // A text not yet prepared forces a trip out of the pipeline to prepare it, after which the
    // pipeline is entered again; only the first Send of each text pays for this.
    if (!prepared_.contains(sql)) {
        LeavePipeline();
        PreparedName(sql, params.Count());
        pipeline_ = PQenterPipelineMode(Conn()) == 1;
        if (!pipeline_) {
            Exec(sql, params);
            return;
        }
    }
    const std::vector<const char*> values = params.Values();
    const std::vector<int> lengths = params.Lengths();
    if (PQsendQueryPrepared(Conn(), prepared_.at(sql).c_str(), params.Count(), values.data(),
                            lengths.data(), params.Formats().data(), 0) != 1)
        Fail();
    // Results are read now and then, so that neither side's buffers fill up.
    if (++queued_ >= 256)
        Drain();
}

void PostgresStore::Drain() {
    if (queued_ == 0)
        return;
    queued_ = 0;
    // PQpipelineSync closes the batch, and results are read until its PGRES_PIPELINE_SYNC arrives;
    // a null from PQgetResult only separates one statement's results from the next.
    if (PQpipelineSync(Conn()) != 1)
        Fail();
    std::string failure;
    for (;;) {
        PGresult* result = PQgetResult(Conn());
        if (result == nullptr) {
            if (PQstatus(Conn()) != CONNECTION_OK)
                Fail();
            continue;  // the end of one statement's results
        }
        const ExecStatusType status = PQresultStatus(result);
        // Only the first fatal error is kept: after one statement fails, the server aborts the
        // rest of the batch up to the sync, and their results carry no message of their own.
        if (status == PGRES_FATAL_ERROR && failure.empty())
            failure = PQresultErrorMessage(result);
        PQclear(result);
        if (status == PGRES_PIPELINE_SYNC)
            break;
    }
    // A lost connection takes precedence over a statement's error message.
    if (PQstatus(Conn()) != CONNECTION_OK)
        Fail();
    if (!failure.empty()) {
        while (!failure.empty() && failure.back() == '\n')
            failure.pop_back();
        throw IndexError(where_ + ": " + failure);
    }
}

void PostgresStore::Fail() {
    std::string message = PQerrorMessage(Conn());
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    // PQstatus tells a lost connection from a statement that failed on a live one.
    if (PQstatus(Conn()) != CONNECTION_OK)
        throw IndexError(where_ + ": the connection to the server was lost (" + message + ")");
    throw IndexError(where_ + ": " + message);
}

void PostgresStore::CheckSchema(IndexAccess access) {
    // The table scopra_meta marks a database whose tables were created here.
    const bool ours = Exec("SELECT to_regclass('scopra_meta') IS NOT NULL").Bool(0, 0);
    if (!ours) {
        // A scopra_protocol table without scopra_meta belongs to something else, and it is refused
        // rather than written over.
        if (Exec("SELECT to_regclass('scopra_protocol') IS NOT NULL").Bool(0, 0))
            throw IndexError(where_ + ": its tables scopra_* are not an archive index");
        if (access == IndexAccess::Read)
            throw IndexError(where_ + ": no index built yet");
        // Creation runs in its own transaction under a transaction-level advisory lock, with a key
        // other than the indexer's session lock, and the existence check is repeated under that
        // lock. Of two writers starting at once, the second finds the tables made; the lock ends
        // with COMMIT or ROLLBACK.
        Exec("BEGIN");
        try {
            // Two indexers starting at once create it once.
            Exec("SELECT pg_advisory_xact_lock($1)", Params().Int(kIndexerLock + 1));
            if (!Exec("SELECT to_regclass('scopra_meta') IS NOT NULL").Bool(0, 0)) {
                Result created(PQexec(Conn(), kSchema));  // several statements: no parameters
                if (created.Status() != PGRES_COMMAND_OK)
                    throw IndexError(where_ +
                                     ": cannot create the index: " + PQerrorMessage(Conn()));
                // The schema version is stored as text and read back through Result::Int.
                Exec("INSERT INTO scopra_meta(key, value) VALUES('schema', $1)",
                     Params().Int(kIndexSchemaVersion));
            }
            Exec("COMMIT");
        } catch (...) {
            // Ends the open transaction before the error goes on to the caller.
            Rollback();
            throw;
        }
        return;
    }
    const Result version = Exec("SELECT value FROM scopra_meta WHERE key='schema'");
    // A missing or duplicated schema row reads as 0, which falls under the unknown-schema error;
    // older and newer versions are both refused.
    const int64_t schema = version.Rows() == 1 ? version.Int(0, 0) : 0;
    if (schema > kIndexSchemaVersion)
        throw IndexError(where_ + ": written by a newer version of the suite (schema " +
                         std::to_string(schema) + ", this program knows up to " +
                         std::to_string(kIndexSchemaVersion) + ")");
    if (schema < kIndexSchemaVersion)
        throw IndexError(where_ + ": of an unknown schema (" + std::to_string(schema) + ")");
}

std::vector<DayFolderRow> PostgresStore::DayFolders() {
    // bytea columns come back in hex text form and are decoded by Result::Bytes.
    const Result r = Exec("SELECT id, year, day, mtime FROM scopra_day_folder");
    std::vector<DayFolderRow> rows;
    rows.reserve(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i)
        rows.push_back({r.Int(i, 0), r.Bytes(i, 1), r.Bytes(i, 2), r.Int(i, 3)});
    return rows;
}

std::vector<ComponentFolderRow> PostgresStore::ComponentFolders() {
    const Result r =
        Exec("SELECT id, day_id, name, mtime, unreadable FROM scopra_component_folder");
    std::vector<ComponentFolderRow> rows;
    rows.reserve(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i)
        rows.push_back({r.Int(i, 0), r.Int(i, 1), r.Bytes(i, 2), r.Int(i, 3), r.Bool(i, 4)});
    return rows;
}

std::vector<FileState> PostgresStore::Files(int64_t componentFolderId) {
    const Result r = Exec(
        "SELECT file_name, size, mtime, inode FROM scopra_protocol"
        " WHERE folder_id=$1",
        Params().Int(componentFolderId));
    std::vector<FileState> rows;
    rows.reserve(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i)
        rows.push_back({r.Bytes(i, 0), r.Int(i, 1), r.Int(i, 2), r.Int(i, 3)});
    return rows;
}

void PostgresStore::Query(const ProtocolQuery& query,
                          const std::function<void(IndexedRow&&)>& row) {
    // No folder ids: no statement is sent and no row is handed over.
    if (query.folderIds.empty())
        return;
    // byName is true when any key range narrows the query; only then can the name indexes help.
    const bool byName = query.batch || query.number || query.numberReversed;
    // Put together from fixed pieces only; every value is a parameter.
    std::string sql =
        "SELECT folder_id, file_name, time, result, caption, remark FROM scopra_protocol WHERE ";
    // With many folders and a name to look up, the name's index is the better way in.
    sql += byName && query.folderIds.size() > kFoldersBeforeNameIndex ? "folder_id+0" : "folder_id";
    // Rows whose time is 0 are never returned.
    sql += "=ANY($1::bigint[]) AND time<>0";
    sql += ResultCondition(query.result);
    Params params;
    // The folder ids go as one array-literal text parameter $1, cast to bigint[] in the SQL.
    params.Text(ArrayLiteral(query.folderIds));
    // Parameter numbers continue from $2 in the order the ranges are added. Each range adds a
    // lower bound and, when to is not empty, an upper bound; to is empty only for a prefix made
    // wholly of 0xff bytes. A batch range from "AB" to "AC" alone gives "batch_key>=$2 AND
    // batch_key<$3".
    int next = 2;
    const auto range = [&](const std::optional<KeyRange>& keys, const char* column) {
        if (!keys)
            return;
        sql += std::string(" AND ") + column + ">=$" + std::to_string(next++);
        params.Bytes(keys->from);
        if (!keys->to.empty()) {
            sql += std::string(" AND ") + column + "<$" + std::to_string(next++);
            params.Bytes(keys->to);
        }
    };
    range(query.batch, "batch_key");
    range(query.number, "number_key");
    range(query.numberReversed, "number_key_reversed");
    // Each distinct combination of ranges and result condition is its own text, so each is
    // prepared once per session.
    const Result r = Exec(sql.c_str(), params);
    for (int i = 0; i < r.Rows(); ++i) {
        // time and result are integer columns, so narrowing them to int32 loses nothing.
        row(IndexedRow{r.Int(i, 0), r.Bytes(i, 1), static_cast<int32_t>(r.Int(i, 2)),
                       static_cast<int32_t>(r.Int(i, 3)), r.Bytes(i, 4), r.Bytes(i, 5)});
    }
}

std::vector<CharacteristicEntry> PostgresStore::Characteristics(int64_t componentFolderId,
                                                                const std::string& fileName) {
    // unnest over the two arrays yields (key id, value) pairs, joined to the key table for each
    // pair's key and unit; the query sets no row order.
    const Result r = Exec(
        "SELECT k.key, u.v, k.unit FROM scopra_protocol p"
        " JOIN scopra_characteristic c ON c.protocol_id=p.id,"
        " unnest(c.key_ids, c.vals) AS u(k, v) JOIN scopra_characteristic_key k ON k.id=u.k"
        " WHERE p.folder_id=$1 AND p.file_name=$2",
        Params().Int(componentFolderId).Bytes(fileName));
    std::vector<CharacteristicEntry> entries;
    for (int i = 0; i < r.Rows(); ++i) {
        double value = 0;
        const std::string_view text = r.Cell(i, 1);
        // Values come back as text; one that from_chars cannot parse leaves 0.
        std::from_chars(text.data(), text.data() + text.size(), value);
        entries.push_back({std::string(r.Cell(i, 0)), value, std::string(r.Cell(i, 2))});
    }
    return entries;
}

int64_t PostgresStore::KeyId(const std::string& key, const std::string& unit) {
    auto it = keyIds_.find({key, unit});
    if (it != keyIds_.end())
        return it->second;
    // DO UPDATE is used, and not DO NOTHING, so that RETURNING also gives the id of a pair already
    // stored.
    const int64_t id = Exec(
                           "INSERT INTO scopra_characteristic_key(key, unit) VALUES($1, $2)"
                           " ON CONFLICT(key, unit) DO UPDATE SET key=EXCLUDED.key RETURNING id",
                           Params().Text(key).Text(unit))
                           .Int(0, 0);
    keyIds_.emplace(std::pair(key, unit), id);
    return id;
}

void PostgresStore::PutProtocol(int64_t componentFolderId, const IndexedProtocol& p) {
    // Deleting first (with its cascade) makes PutProtocol both add and replace; the delete and the
    // insert reach the pipeline in that order.
    RemoveProtocol(componentFolderId, p.file.name);
    std::vector<int64_t> keys;
    std::vector<double> values;
    for (const CharacteristicEntry& entry : p.characteristics) {
        const int64_t key = KeyId(entry.key, entry.unit);
        // The first of a key that appears twice, as the reader's rule is.
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            continue;
        keys.push_back(key);
        values.push_back(entry.value);
    }
    std::vector<int64_t> sections;
    std::vector<int64_t> results;
    std::vector<std::string> names;
    for (const PluginVerdict& verdict : p.plugins) {
        // Verdicts keep the first of each section too, since section is part of the verdict
        // table's primary key.
        if (std::find(sections.begin(), sections.end(), verdict.section) != sections.end())
            continue;
        sections.push_back(verdict.section);
        results.push_back(verdict.result);
        names.push_back(verdict.name);
    }
    const ProtocolNameParts parts = SplitProtocolName(p.file.name);
    // One statement inserts the protocol and, through the id it returns, its characteristics row
    // (only when there are keys) and one verdict row per unnested triple; with no verdicts, unnest
    // gives no rows.
    Send(
        "WITH p AS (INSERT INTO scopra_protocol(folder_id, file_name, batch_key, number_key,"
        " number_key_reversed, size, mtime, inode, readable, error, time, result, caption,"
        " remark, error_code, component, batch, part_index, device, program)"
        " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17,"
        " $18, $19, $20) RETURNING id),"
        " c AS (INSERT INTO scopra_characteristic(protocol_id, key_ids, vals)"
        " SELECT p.id, $21::int[], $22::float8[] FROM p WHERE cardinality($21::int[]) > 0)"
        " INSERT INTO scopra_plugin_verdict(protocol_id, section, result, name)"
        " SELECT p.id, u.s, u.r, u.n FROM p, unnest($23::int[], $24::int[], $25::bytea[])"
        " AS u(s, r, n)",
        Params()
            .Int(componentFolderId)
            .Bytes(p.file.name)
            .Bytes(NameKey(parts.batch))
            .Bytes(NameKey(parts.number))
            .Bytes(ReversedNameKey(parts.number))
            .Int(p.file.size)
            .Int(p.file.mtime)
            .Int(p.file.inode)
            .Text(p.readable ? "true" : "false")
            .Text(p.error)
            .Int(p.time)
            .Int(p.result)
            .Bytes(p.caption)
            .Bytes(p.remark)
            .Int(p.errorCode)
            .Bytes(p.component)
            .Bytes(p.batch)
            .Bytes(p.index)
            .Bytes(p.device)
            .Bytes(p.program)
            .Text(ArrayLiteral(keys))
            .Text(ArrayLiteral(values))
            .Text(ArrayLiteral(sections))
            .Text(ArrayLiteral(results))
            .Text(ByteArrayLiteral(names)));
}

}  // namespace

// Any IndexError from the constructor passes to the caller; on success the store comes back owned.
std::unique_ptr<IndexStore> OpenPostgresIndex(const std::string& connection, IndexAccess access) {
    return std::make_unique<PostgresStore>(connection, access);
}

}  // namespace scopra
