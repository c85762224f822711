// The PostgreSQL back end lives in a module library of its own beside the program, loaded
// only when a PostgreSQL index is asked for: libpq brings TLS, Kerberos and LDAP libraries
// with it, which every other start of the programs would pay for (util/sibling_module.h).
#pragma once

#include <memory>
#include <string>

#include "archive/index_store.h"
#include "archive/sqlite_store.h"

namespace scopra {

// The module's file name, beside the program.
inline constexpr char kPostgresModuleFile[] = "scopra-index-postgres.so";

// Its one entry point: opens the index (OpenPostgresIndex of postgres_store.h) and hands the
// caller the store, or throws IndexError. The number in the name changes whenever this
// signature or the IndexStore interface does, so a stale module is refused, not called.
inline constexpr char kPostgresEntryName[] = "scopra_index_postgres_v1";
using PostgresEntry = IndexStore* (*)(const std::string& connection, IndexAccess access);

// Loads the module and opens the index through it; throws IndexError, naming the module when
// it cannot be loaded.
std::unique_ptr<IndexStore> OpenPostgresIndexThroughModule(const std::string& connection,
                                                           IndexAccess access);

}  // namespace scopra
