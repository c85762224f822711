// Shortening a file that other processes keep appending to, without losing what they append
// while it is shortened. Writers may lock the file (flock) or not: one that appends without a
// lock (O_APPEND) may add an entry at any moment, also to the old file after the new, shorter
// one has replaced it (it opened the file before the rename), and one that locks may wait for
// the lock on the old file and then append to it.
//
// So the file is read under the lock, its kept part written to a new file that replaces it
// (crash-safe, as every replacement in the suite), and the lock released; then, once no
// other process holds the old file open any more, whatever was appended to it after the part
// that was read is carried over to the end of the new file. Nothing appended at any moment is
// lost or doubled; entries carried over follow those appended to the new file meanwhile.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scopra {

struct LogShortening {
    // Where the kept part of the file starts, given the file's whole content; no value leaves
    // the file as it is.
    std::function<std::optional<size_t>(std::string_view content)> keepFrom;
    // How far `content` holds complete entries: a writer without a lock may be in the middle
    // of one at the end. The rest is carried over once that writer has finished. Not set: the
    // whole content.
    std::function<size_t(std::string_view content)> completeUpTo;
    // The bytes as the new file holds them, applied to the kept part and to what is carried
    // over separately (so a rule byte by byte). Not set: unchanged.
    std::function<std::string(std::string_view bytes)> rewrite;
};

// Shortens the file at `path` by `rule` (the write-back rule of util/write_back_rule.h must
// allow changing it). Returns what this call wrote into the file (the kept part and what was
// carried over), or the whole content when the rule leaves it as it is; no value, with the
// reason in `error`, when it could not be read or replaced (it then stays as it was).
// `settle` bounds the wait for writers that still hold the old file open; what they append
// later goes to a file that no longer has a name.
std::optional<std::string> ShortenLogFile(
    const std::string& path, const LogShortening& rule, std::string* error = nullptr,
    std::chrono::milliseconds settle = std::chrono::seconds(5));

}  // namespace scopra
