// Shortening the event file while the plug-in that records events may append to it, with or
// without a lock: nothing it appends at any moment is lost (util/log_shortening.h).
#pragma once

#include <optional>
#include <string>

namespace scopra::events {

// Shortens the event file at `path` to the records that start in its last kMaximumFileSize
// bytes (ShortenedStart), zero bytes written as blanks. Returns the stored bytes this call
// wrote into the file (or the whole file when it is left as it is); no value, with the
// reason in `error`, when it could not be read or replaced (it then stays as it was).
std::optional<std::string> ShortenEventFile(const std::string& path, std::string* error = nullptr);

}  // namespace scopra::events
