// Writing command output to stdout.
#pragma once

#include <string_view>

namespace scopra::cli {

// Writes the bytes to stdout (buffered).
void WriteOut(std::string_view text);
// Flushes stdout; false when anything written could not be delivered.
bool FlushOut();

}  // namespace scopra::cli
