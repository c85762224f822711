// Whole-file reading (writing: util/atomic_file.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scopra {

// Far above any protocol, settings or event file a device or this suite writes, far below
// what would strain a desktop's memory: a file above it is refused, never read.
inline constexpr size_t kMaxFileBytes = size_t{64} << 20;

// The bytes of a regular file; no value when it cannot be opened or read, is no regular file
// (a pipe, a device, a folder: see util/regular_file.h) or holds more than `limit` bytes,
// with the reason in `error`.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error = nullptr,
                                         size_t limit = kMaxFileBytes);

// Whether ReadFileBytes would take the file (a regular file it may open, within the limit),
// without reading it; the reason in `error` when not.
bool CanReadFile(const std::string& path, std::string* error = nullptr,
                 size_t limit = kMaxFileBytes);

// The reason given for a file above the limit ("too large (more than 64 MiB)").
std::string TooLargeReason(size_t limit);

}  // namespace scopra
