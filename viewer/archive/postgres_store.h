// The archive index in a PostgreSQL database: one index for a plant, updated by one indexer
// and read by any number of viewers (which may use a role that can only read).
//
// The connection string goes to libpq as it stands, so TLS, host, port and user are set as
// libpq sets them (the string, PG* variables, the service file). A string that holds a
// password is refused: passwords belong in the password file or the service file. Every
// statement sends its values as parameters. The tables carry the prefix "scopra_", so the
// index may share a database with other data.
#pragma once

#include <memory>
#include <string>

#include "archive/index_store.h"
#include "archive/sqlite_store.h"

namespace scopra {

std::unique_ptr<IndexStore> OpenPostgresIndex(const std::string& connection, IndexAccess access);

}  // namespace scopra
