// Whether the caller may change a file in place (read it, change it, write it back through a
// new file renamed over it). One rule for both sides of a write-back: the plug-ins refuse a
// protocol by it before they read it, and the host asks it before it passes a protocol to a
// plug-in that writes into protocols, so that a refusal is named rather than silent.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace scopra {

// Why the file at `path` may not be changed in place by the caller; no value when it may.
// Refused are: a missing file, a symbolic link, anything but a regular file, a file the caller
// may not write (see MayChangeFile), one with more than one hard link (replacing it would
// split the links), one whose folder the caller may not write (the new file is made there),
// and one whose owner or group the new file could not keep. The reason is a short English
// phrase without the path ("write-protected").
std::optional<std::string> WriteBackRefusal(const std::string& path);

// The same for an open file: `info` is what fstat says of it (its type, links and owner are
// taken from there, so that the answer is about the file actually opened).
std::optional<std::string> WriteBackRefusal(const std::string& path, const struct stat& info);

}  // namespace scopra
