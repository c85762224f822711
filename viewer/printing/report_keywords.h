// The keywords a report file carries for archives: the components and batches of its
// protocols, each once, in the order they first appear.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace scopra {

// The keywords (UTF-8) of the protocols at `files`, joined by ", ", at most `limit` bytes:
// values that would go beyond it are left out, and the files behind the last one that fitted
// are not read. Only the head of each file is read (section BASIC comes first); a file that
// cannot be read adds nothing.
std::string ReportKeywords(const std::vector<std::string>& files, size_t limit = 512);

}  // namespace scopra
