/*
 * Turns a data directory or a given string into an index location and opens it. The default SQLite
 * name hashes the data directory in its canonical form, so one folder reached through different
 * spellings or links maps to one cache file. A string with a PostgreSQL prefix goes to the
 * PostgreSQL module, and anything else is taken as a SQLite path.
 */
#include "archive/index_location.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "archive/postgres_module.h"
#include "selection/candidates.h"

namespace scopra {
namespace {

// FNV-1a, 64 bits: a stable file name for a path.
uint64_t PathHash(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : text) {
        // The bytes are hashed as unsigned, so the name does not depend on whether char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// An XDG_CACHE_HOME or HOME that is not absolute is ignored, and with neither the folder falls
// under /tmp.
std::string CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
        return std::string(cache) + "/scopra/index/";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && home[0] == '/' ? home : "/tmp") + "/.cache/scopra/index/";
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string IndexedDataDirectory(const std::string& dataDirectory) {
    std::error_code error;
    // weakly_canonical resolves the existing leading part and keeps the rest, so a data directory
    // that does not exist yet still gets a stable name; if that fails, the path is only made
    // absolute.
    std::filesystem::path path = std::filesystem::weakly_canonical(dataDirectory, error);
    if (error)
        path = std::filesystem::absolute(dataDirectory, error);
    return WithTrailingSeparator(path.string());
}

IndexLocation DefaultIndexLocation(const std::string& dataDirectory) {
    char name[32];
    // Sixteen hex digits plus ".sqlite" and the terminator take 24 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.sqlite",
                  static_cast<unsigned long long>(PathHash(IndexedDataDirectory(dataDirectory))));
    return {IndexLocation::Kind::Sqlite, CacheFolder() + name};
}

IndexLocation ParseIndexLocation(std::string_view text) {
    for (std::string_view prefix :
         {"postgresql://", "postgres://", "host=", "service=", "dbname=", "hostaddr="}) {
        if (StartsWith(text, prefix))
            return {IndexLocation::Kind::Postgres, std::string(text)};
    }
    return {IndexLocation::Kind::Sqlite, std::string(text)};
}

bool IndexMayExist(const IndexLocation& location) {
    if (location.kind == IndexLocation::Kind::Postgres)
        return true;
    struct stat info {};
    return ::stat(location.target.c_str(), &info) == 0;
}

std::unique_ptr<IndexStore> OpenIndex(const IndexLocation& location, IndexAccess access) {
    if (location.kind == IndexLocation::Kind::Postgres)
        return OpenPostgresIndexThroughModule(location.target, access);
    if (access == IndexAccess::Write) {
        // The default folder is the user's own.
        const std::filesystem::path folder = std::filesystem::path(location.target).parent_path();
        std::error_code error;
        // Only a missing folder is created and limited to its owner; an existing folder keeps its
        // permissions.
        if (!folder.empty() && !std::filesystem::exists(folder, error)) {
            std::filesystem::create_directories(folder, error);
            if (!error)
                std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
        }
    }
    return OpenSqliteIndex(location.target, access);
}

}  // namespace scopra
