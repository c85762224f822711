#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace scopra {

using TextMeasure = std::function<double(std::string_view text)>;

// Drops leading folders of the directory part, replacing them by ".../", until the measured
// width fits `maxWidth`; the last form is kept even when it is still too wide. A path without
// a directory part takes the current directory as its directory.
std::string ShortenPath(std::string_view path, const TextMeasure& measure, double maxWidth);

}  // namespace scopra
