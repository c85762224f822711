#pragma once

#include <string_view>

namespace scopra {

// Case-insensitive match of `text` against `pattern` with "*" (any run of characters) and
// "?" (exactly one character).
bool WildcardMatch(std::string_view text, std::string_view pattern);

}  // namespace scopra
