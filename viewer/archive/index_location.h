// Where the index of a data directory lives, and opening it.
//
// By default each data directory has its own SQLite file in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache; then scopra/index/), named after a hash of the data
// directory's absolute path. `--index FILE` names another file; `--index postgresql://...`
// (or postgres://, or a libpq key=value string starting with "host=", "service=" or
// "dbname=") a PostgreSQL database. Passwords never go into a location: libpq reads them from
// the password file (PGPASSFILE, ~/.pgpass) or the service file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "archive/index_store.h"
#include "archive/sqlite_store.h"

namespace scopra {

struct IndexLocation {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    std::string target;  // the file, or the libpq connection string
};

// The data directory as the index knows it: absolute, links resolved where it exists, with
// a trailing "/".
std::string IndexedDataDirectory(const std::string& dataDirectory);

IndexLocation DefaultIndexLocation(const std::string& dataDirectory);
IndexLocation ParseIndexLocation(std::string_view text);

// Whether an index can be there at all: a SQLite file that exists, or any PostgreSQL one.
bool IndexMayExist(const IndexLocation& location);

// Throws IndexError (also for a connection string that holds a password).
std::unique_ptr<IndexStore> OpenIndex(const IndexLocation& location, IndexAccess access);

}  // namespace scopra
