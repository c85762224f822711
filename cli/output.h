// Writing command output to stdout.
#pragma once

#include <string_view>

namespace scopra::cli {

// Writes the bytes to stdout (buffered).
void WriteOut(std::string_view text);
// Flushes stdout; false, with a message on stderr, when anything written could not be
// delivered (a full disk, a closed pipe).
bool FlushOut();

}  // namespace scopra::cli
