// The PostgreSQL module's entry point (postgres_module.h): the one symbol the module exports.
#include <type_traits>

#include "archive/postgres_module.h"
#include "archive/postgres_store.h"

// Named as kPostgresEntryName says. The store goes to the caller, which owns it from here.
extern "C" __attribute__((visibility("default"))) scopra::IndexStore* scopra_index_postgres_v1(
    const std::string& connection, scopra::IndexAccess access) {
    static_assert(std::is_same_v<decltype(&scopra_index_postgres_v1), scopra::PostgresEntry>);
    return scopra::OpenPostgresIndex(connection, access).release();
}
