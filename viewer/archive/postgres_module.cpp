/*
 * Loads the PostgreSQL module beside the program and opens the index through its entry point,
 * turning a module or symbol that cannot be found into an IndexError carrying the loader's
 * message.
 */
#include "archive/postgres_module.h"

#include "util/sibling_module.h"

namespace scopra {

std::unique_ptr<IndexStore> OpenPostgresIndexThroughModule(const std::string& connection,
                                                           IndexAccess access) {
    const SiblingModule module = LoadSiblingModule(kPostgresModuleFile, kPostgresEntryName);
    const auto entry = module.Entry<PostgresEntry>();
    if (entry == nullptr)
        throw IndexError("a PostgreSQL index needs the module " + module.path + ": " +
                         module.error);
    // The entry returns a raw pointer whose ownership passes to the caller, so it is taken into a
    // unique_ptr at once.
    return std::unique_ptr<IndexStore>(entry(connection, access));
}

}  // namespace scopra
