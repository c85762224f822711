// The archive index in one SQLite file: the embedded back end for one desk.
//
// Write-ahead logging, so that searches read while the indexer writes; every update is one
// transaction or several, each atomic, so that a killed indexer leaves the index as its last
// commit left it. The file carries the suite's application id and the schema version; a file
// of another program or of a newer schema is refused and never changed.
#pragma once

#include <memory>
#include <string>

#include "archive/index_store.h"

namespace scopra {

enum class IndexAccess { Read, Write };

// Opens the index file (Write: creates it when missing, migrates an older schema). Throws
// IndexError with a message naming the file when it cannot be used.
std::unique_ptr<IndexStore> OpenSqliteIndex(const std::string& path, IndexAccess access);

}  // namespace scopra
