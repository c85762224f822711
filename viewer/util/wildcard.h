#pragma once

#include <string_view>

namespace scopra {

// Case-insensitive match of `text` against `pattern` (Windows-1252 letters compared in upper
// case). "?" stands for exactly one character. A pattern with a single "*" and no "?" after
// it matches when the text begins with the part before the "*" and the first occurrence of
// the part after it in the rest of the text is that rest's ending (so *123 does not match
// 123123). Patterns with several "*", or a "?" after a "*", take the common reading: "*" is
// any run of characters.
bool WildcardMatch(std::string_view text, std::string_view pattern);

}  // namespace scopra
