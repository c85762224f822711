// Reading one protocol file for the index: the head summary exactly as the search reads it,
// the rest of the record and its characteristics, and the file's state, all from one read.
#pragma once

#include <string>

#include "archive/index_store.h"

namespace scopra {

// Files above this are indexed with their head only (no characteristics, no plug-in
// verdicts): enough for the search, which never reads further.
inline constexpr size_t kIndexedFileLimit = size_t{16} << 20;

// Reads `name` in the open folder `directory`. A file that cannot be read gives a record
// with `readable` false and the reason in `error`. `bytesRead` grows by what was read.
IndexedProtocol ReadIndexedProtocol(int directory, const std::string& name, size_t* bytesRead);

// A file's modification time as the index keeps it: kNotFresh while it lies so close to now
// that a change within the same clock tick could still follow unseen.
int64_t SettledTime(int64_t mtimeNanoseconds);

}  // namespace scopra
