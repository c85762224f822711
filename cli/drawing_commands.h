// The commands of the drawing part (drawing_part.h), which link Qt's GUI libraries.
#pragma once

#include <span>
#include <string_view>

namespace scopra::cli {

int DrawChart(std::span<const std::string_view> args);
int DrawPrint(std::span<const std::string_view> args);

}  // namespace scopra::cli
