// Whole-file reading and crash-safe writing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scopra {

// The bytes of a regular file; no value when it cannot be opened or read or is no regular
// file (a pipe, a device, a folder: see util/regular_file.h), with the reason in `error`.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error = nullptr);

// Writes `bytes` to a temporary file in the same folder, keeps the old file's permissions,
// and renames it over `path`. On any failure the old file stays as it was and false is
// returned. With `flushToDisk` the file and its folder are flushed as well, so that the new
// content also survives a power failure; output that can always be made again (an export)
// may leave that to the system.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr, bool flushToDisk = true);

}  // namespace scopra
