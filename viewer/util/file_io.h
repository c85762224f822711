// Whole-file reading (writing: util/atomic_file.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scopra {

// The bytes of a regular file; no value when it cannot be opened or read or is no regular
// file (a pipe, a device, a folder: see util/regular_file.h), with the reason in `error`.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error = nullptr);

}  // namespace scopra
