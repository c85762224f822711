// The diagnostic line for a file that cannot be read.
#pragma once

#include <string>
#include <string_view>

namespace scopra::cli {

// "scopra-cli: cannot read FILE: REASON", REASON taken from the reader's error text.
std::string CannotReadLine(std::string_view path, std::string_view error);

}  // namespace scopra::cli
